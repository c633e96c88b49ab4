/*
 * Builds the wording a script run shows and logs, from its error counts, times and row texts, and
 * judges from a server's message whether the run can go on. The functions keep no state between
 * calls and work from their arguments alone. At the end of a run, TStdDataDisplay::RunDone strips
 * the stars from the last row's text and uses that as its summary, or falls back to the completion
 * text with the elapsed time. MaskSecrets searches for its keywords first and hands only texts
 * that hold one to TMasker, which rewrites them from left to right.
 */
#include "exec/script_run_texts.h"
#include "exec/interact.h"

#include "core/text_compare.h"
#include "core/visible_text.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cmath>

namespace orv {

// Entries must be lower case, because they are searched for in lowered text. The size must equal
// the number of entries: a surplus element would be an empty view, which is found in any text and
// would make every error fatal.
static constexpr std::array<std::string_view, 27> kFatalFragments = {
    "server has gone away",
    "lost connection to mysql server",
    "can't connect to mysql server",
    "cannot connect to mysql server",
    "could not connect to mysql server",
    "server is shutting down",
    "server shutdown in progress",
    "connection was forcibly closed",
    "forcibly closed by the remote host",
    "connection is broken",
    "connection is closed",
    "connection lost",
    "connection reset",
    "broken pipe",
    "transport-level error",
    "communication link failure",
    "communications link failure",
    "disk full",
    "limited disk space",
    "out of disk space",
    "no space left on device",
    "database or disk is full",
    "there is not enough space on the disk",
    "filegroup is full",
    "operating system error number 28",
    "got error 28",
    "errno: 28",
};

bool IsFatalScriptError(std::string_view Text) {
  const std::string lower = LowerCaseAscii(Text);
  for (std::string_view fragment : kFatalFragments)
    if (lower.find(fragment) != std::string::npos)
      return true;
  // The database name stands between these two parts, so no single fragment could match the
  // message.
  return lower.find("transaction log for database") != std::string::npos &&
         lower.find("is full") != std::string::npos;
}

std::string ScriptCompletedText(int Errors, const std::string& Elapsed) {
  // 0 gives "Script completed", 1 gives "Script completed with 1 error" and 3 gives "Script
  // completed with 3 errors".
  std::string text = Errors <= 0 ? std::string("Script completed")
                                 : fmt::format("Script completed with {} error{}", Errors,
                                               Errors >= 2 ? "s" : "");
  if (!Elapsed.empty())
    text += " in " + Elapsed;
  return text;
}

std::string RunElapsedText(TDateTime StartedRun, TDateTime Now) {
  if (StartedRun <= 0 || Now < StartedRun)
    return {};
  // A TDateTime difference is in days, hence 86400 seconds. The small addition keeps a difference
  // of exactly 5 seconds, computed as 4.9999999, from being floored to 4.
  const auto seconds = static_cast<long long>(std::floor((Now - StartedRun) * 86400.0 + 1e-6));
  // 3725 seconds give 01:02:05, and 360000 give 100:00:00, since the width is only a minimum.
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Drops spaces and control characters at both ends. The result is a view into the caller's text,
// so it must not outlive it. The unsigned cast keeps UTF-8 bytes above 127 from comparing as
// negative and being trimmed.
static std::string_view Trim(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) <= 32)
    Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= 32)
    Text.remove_suffix(1);
  return Text;
}

std::string StripStatusStars(std::string_view Text) {
  Text = Trim(Text);
  // Repeated groups go too, with the blanks between them: "*** *** Done ***" becomes "Done". A
  // text of just "***" becomes empty.
  while (Text.substr(0, 3) == "***")
    Text = Trim(Text.substr(3));
  // The size test must come first, as the subtraction would wrap around on a shorter text and
  // substr would throw.
  while (Text.size() >= 3 && Text.substr(Text.size() - 3) == "***")
    Text = Trim(Text.substr(0, Text.size() - 3));
  return std::string(Text);
}

std::string ConsecutiveErrorsStopText(int Errors) {
  return fmt::format("*** Script stopped after {} consecutive error{} ***", Errors,
                     Errors > 1 ? "s" : "");
}

// ---- masking -------------------------------------------------------------------------------

namespace {

// Underscore, $ and # count as part of a word, so "my_password" is one word and does not match the
// keyword "password".
bool IsWordChar(char C) {
  return std::isalnum(static_cast<unsigned char>(C)) != 0 || C == '_' || C == '$' || C == '#';
}

// FAt is the next character to read and FOut the text produced so far; the helpers advance both
// together. FText is only a view, so the source text must outlive the masker.
class TMasker {
public:
  explicit TMasker(std::string_view Text) : FText(Text) {}

  std::string Run() {
    while (FAt < FText.size()) {
      // Quoted text is copied whole, so a keyword inside a literal or a quoted name never starts
      // masking.
      if (FText[FAt] == '\'' || FText[FAt] == '"' || FText[FAt] == '`') {
        CopyQuoted();
        continue;
      }
      if (IsWordChar(FText[FAt]) && (FAt == 0 || !IsWordChar(FText[FAt - 1]))) {
        const std::string word = TakeWord();
        // Bare words are left alone here, so in "PASSWORD EXPIRE" the second word stays readable.
        if (SameText(word, "password") || SameText(word, "secret"))
          MaskValueAfter(/*BareWords=*/false);
        else if (SameText(word, "identified"))
          MaskIdentified();
        continue;
      }
      FOut += FText[FAt++];
    }
    return FOut;
  }

private:
  // The word is copied to FOut as well as returned, so a caller that wants to take it back must
  // restore both FAt and FOut. Returns an empty string when FAt is not on a word character.
  std::string TakeWord() {
    const std::size_t start = FAt;
    while (FAt < FText.size() && IsWordChar(FText[FAt]))
      ++FAt;
    FOut.append(FText.substr(start, FAt - start));
    return std::string(FText.substr(start, FAt - start));
  }
  void CopySpaces() {
    while (FAt < FText.size() && std::isspace(static_cast<unsigned char>(FText[FAt])))
      FOut += FText[FAt++];
  }
  // Returns the position just after the closing quote; From must be on the opening one. A doubled
  // quote stays inside the literal, so 'it''s' is read as one. A backslash skips the next
  // character, except between backticks.
  std::size_t QuotedEnd(std::size_t From) const {
    const char quote = FText[From];
    std::size_t at = From + 1;
    while (at < FText.size()) {
      if (FText[at] == '\\' && quote != '`') {
        at += 2;
        continue;
      }
      if (FText[at] == quote) {
        if (at + 1 < FText.size() && FText[at + 1] == quote) {
          at += 2;
          continue;
        }
        return at + 1;
      }
      ++at;
    }
    // Reached for an unclosed literal, which then runs to the end of the text. A final backslash
    // can carry the index past the end, so the size is returned instead.
    return FText.size();
  }
  void CopyQuoted() {
    const std::size_t end = QuotedEnd(FAt);
    FOut.append(FText.substr(FAt, end - FAt));
    FAt = end;
  }
  // The value after PASSWORD or SECRET: optional "=" and "(", then a quoted literal.
  void MaskValueAfter(bool BareWords) {
    CopySpaces();
    // Each sign is accepted at most once and in this order, so both "= 'x'" and "('x')" lead to
    // the literal.
    for (char punct : {'=', '('}) {
      if (FAt < FText.size() && FText[FAt] == punct) {
        FOut += FText[FAt++];
        CopySpaces();
      }
    }
    if (FAt >= FText.size())
      return;
    const char c = FText[FAt];
    if (c == '\'' || c == '"') {
      const std::size_t end = QuotedEnd(FAt);
      FOut += c;
      // The mask has a fixed length, so it does not tell how long the value was.
      FOut += "*****";
      // An unclosed 'abc becomes '***** without a closing quote. The first test keeps a lone
      // opening quote from being counted as its own end.
      if (end > FAt + 1 && FText[end - 1] == c)
        FOut += c;
      FAt = end;
      return;
    }
    if (BareWords && IsWordChar(c)) {
      while (FAt < FText.size() && IsWordChar(FText[FAt]))
        ++FAt;
      FOut += "*****";
    }
  }
  // IDENTIFIED [WITH plugin] BY|AS [PASSWORD] value.
  void MaskIdentified() {
    CopySpaces();
    if (FAt < FText.size() && IsWordChar(FText[FAt])) {
      // Both positions are kept because TakeWord writes while it reads; the words taken below may
      // turn out not to introduce a value.
      const std::size_t save_at = FAt;
      const std::size_t save_out = FOut.size();
      std::string word = TakeWord();
      if (SameText(word, "with")) {
        CopySpaces();
        if (FAt < FText.size() && (FText[FAt] == '\'' || FText[FAt] == '"' || FText[FAt] == '`'))
          CopyQuoted();
        else
          TakeWord();
        CopySpaces();
        word = FAt < FText.size() && IsWordChar(FText[FAt]) ? TakeWord() : std::string();
      }
      // For "IDENTIFIED EXTERNALLY" nothing is masked: the rewind undoes the words taken, and Run
      // then examines them afresh as ordinary text.
      if (!SameText(word, "by") && !SameText(word, "as")) {
        FAt = save_at;
        FOut.resize(save_out);
        return;
      }
      CopySpaces();
      if (FAt < FText.size() && IsWordChar(FText[FAt])) {
        const std::size_t word_at = FAt;
        const std::size_t word_out = FOut.size();
        if (SameText(TakeWord(), "password")) {
          MaskValueAfter(/*BareWords=*/false);
          return;
        }
        // The word was not PASSWORD, so it may be the secret itself. It has already been copied to
        // FOut and must be cut off again before masking: "BY abc" then becomes "BY *****".
        FAt = word_at;
        FOut.resize(word_out);
      }
      MaskValueAfter(/*BareWords=*/true);
    }
  }

  std::string_view FText;
  std::size_t FAt = 0;
  std::string FOut;
};

} // namespace

std::string MaskSecrets(std::string_view Text) {
  // Most texts hold none of the words: give them back at once.
  const std::string lower = LowerCaseAscii(Text);
  // This list must cover the keywords that TMasker::Run acts on, or a text holding only a new one
  // would be returned unmasked.
  if (lower.find("password") == std::string::npos && lower.find("secret") == std::string::npos &&
      lower.find("identified") == std::string::npos)
    return std::string(Text);
  return TMasker(Text).Run();
}

std::string ErrorWithStatementLines(std::string_view Error) {
  // The runner joins the server's message and its statement with "\r\nIn: "; whatever breaks a
  // line inside either is theirs, and a name's line feed must not start a line of the log.
  constexpr std::string_view kJoin = "\r\nIn: ";
  // The first join decides; a later one belongs to the statement and is passed through OneLineText
  // with it.
  const size_t join = Error.find(kJoin);
  if (join == std::string_view::npos)
    return OneLineText(Error);
  return OneLineText(Error.substr(0, join)) + "\nIn: " + OneLineText(Error.substr(join + kJoin.size()));
}

std::string DeploymentLogSummary(int Errors, const std::string& LastError, int LogScriptErrors) {
  if (Errors <= 0)
    return "No Errors occurred during deployment\n\n";
  std::string text = fmt::format("{} Error{} occurred during deployment\n", Errors, Errors > 1 ? "s" : "");
  // With errors logged in the results the log says no more here.
  if (LogScriptErrors == 0)
    text += "Logging Script Errors switched off (see project options/script)\nLast error recorded was:\n" +
            ErrorWithStatementLines(LastError) + "\n";
  return text + "\n";
}

// The checks run from the gravest shortfall down and the first that applies gives the text; an
// empty result means there is nothing to report.
std::string ScriptRunShortfall(const TScriptRunFigures& Figures, int64_t DeliveredExecuted, bool HasText,
                               const std::string& ScriptName) {
  const auto plural = [](int64_t Count) { return Count == 1 ? "" : "s"; };
  if (Figures.Ran == 0 && Figures.Failed == 0) {
    // An empty script that ran nothing is no shortfall.
    if (Figures.Statements == 0 && !HasText)
      return {};
    // A script that holds something and ran none of it deployed nothing, whatever else it said.
    if (Figures.Statements == 0)
      return fmt::format("No statement of {} was executed: none was read from it", ScriptName);
    return fmt::format("No statement of {} was executed, of the {} statement{} read from it", ScriptName,
                       Figures.Statements, plural(Figures.Statements));
  }
  // A failure is said by its own error.
  if (Figures.Failed > 0)
    return {};
  // With 3 of 5 statements run and no failure, the text says the run stopped after 3 of its 5
  // statements. A run that never reached its end is reported even when the counts agree.
  if (!Figures.ReachedEnd || Figures.Ran < Figures.Statements)
    return fmt::format("The run of {} stopped after {} of its {} statement{} without an error: the rest of it did "
                       "not run",
                       ScriptName, Figures.Ran, Figures.Statements, plural(Figures.Statements));
  // The run itself is complete here, but fewer batch results arrived than were executed, for
  // example 4 of 6.
  if (DeliveredExecuted < Figures.Executed)
    return fmt::format("Only {} of the {} batch{} {} executed were reported back: what became of the others is "
                       "not known",
                       DeliveredExecuted, Figures.Executed, Figures.Executed == 1 ? "" : "es", ScriptName);
  return {};
}

} // namespace orv
