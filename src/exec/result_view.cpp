/*
 * Turns the records of a run into what the user sees, saves and prints. TResultListModel keeps
 * FVisible, a list of indexes into the run's RowList, and fills it in passes: Schedule says when
 * the next pass is due, Flush adds rows within the limits from ResultThrottleParams, and the time
 * a pass took feeds into the next choice. Record tests and text cleaning are shared by the list
 * and the saved grid. The rest words the status line, finds the script line of a record and writes
 * scripts as RTF or HTML, both coloured through RtfColourOf.
 */
#include "exec/result_view.h"

#include "core/text_compare.h"
#include "exec/result_rows.h"
#include "exec/std_data_display.h"
#include "platform/safe_file.h"
#include "sqltext/sql_tokens.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace orv {

// ---- Records ---------------------------------------------------------------------------

bool IsErrorRecord(const TRowData& Row) {
  // A returned data row is never an error, whatever its second column holds, and a record with
  // fewer than two columns has no error flag to read.
  return Row.Status != static_cast<int32_t>(TDataStatus::dsRow) && Row.ColData.size() >= 2 &&
         Row.ColData[1] != "0";
}

bool IsCompletionRecord(const TRowData& Row) {
  // Records that carry a row number are ruled out, so a numbered message with the same wording is
  // not taken for the end of the run.
  return Row.RowNum == 0 && !Row.ColData.empty() &&
         StartsText("*** Script completed", TrimWhitespace(Row.ColData[0]));
}

bool IsPrintRecord(const TRowData& Row) {
  return Row.Status == static_cast<int32_t>(TDataStatus::dsPrint) ||
         Row.Status == static_cast<int32_t>(TDataStatus::dsBatchPrint);
}

// The result is well-formed UTF-8 without null characters: a null and each byte that starts no
// valid sequence become U+FFFD. AppendRtfText depends on this.
std::string CleanMessageText(std::string_view Text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(Text.size());
  size_t i = 0;
  while (i < Text.size()) {
    const auto c = static_cast<unsigned char>(Text[i]);
    if (c == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The length and the smallest value of a sequence, so that overlong forms, surrogates and
    // values past U+10FFFF count as ill-formed.
    int length = 0;
    uint32_t code = 0, least = 0;
    // The lead byte gives the length and the first bits. For C3 A9 that is length 2 and code 3;
    // the next byte adds 0x29, which makes 0xE9. A stray continuation byte matches no case and
    // keeps length 0.
    if ((c & 0xE0) == 0xC0) {
      length = 2, code = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, code = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, code = c & 0x07, least = 0x10000;
    }
    // The length is checked against the end of the text before any following byte is read, so a
    // sequence cut off at the end is ill-formed.
    bool valid = length > 0 && i + length <= Text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(Text[i + k]);
      if ((next & 0xC0) != 0x80)
        valid = false;
      else
        code = (code << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below the least value 0x80 for two bytes, and is refused here.
    if (valid && (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out += kReplacement;
      // Only one byte is skipped, so good text after a broken lead byte survives: E2 41 gives a
      // replacement and then "A".
      ++i;
      continue;
    }
    out.append(Text.substr(i, length));
    i += length;
  }
  return out;
}

std::string RecordRowText(const TRowData& Row) {
  if (Row.ColData.empty())
    return {};
  const std::string text = CleanMessageText(TrimWhitespace(Row.ColData[0]));
  // A numbered record shows its number behind the text, as in "Done (12)"; number 0 shows the text
  // alone.
  if (Row.RowNum != 0)
    return fmt::format("{} ({})", text, Row.RowNum);
  return text;
}

// ---- Throttle --------------------------------------------------------------------------

TResultThrottle ResultThrottleParams(int64_t Backlog, int64_t RowsInList, bool Running,
                                     int64_t RunMs, uint32_t LastFlushMs) {
  TResultThrottle t;
  if (Backlog <= 0)
    return t;
  // Backlog, run time and the last pass decide first, heaviest case on top. A backlog of 600 takes
  // the first set once the run has lasted 120000 ms, the second from 45000 ms, and before that the
  // third.
  if (Backlog >= 5000 || (RunMs >= 120000 && Backlog >= 512))
    t = {3, 32, 8, 90, 140};
  else if (Backlog >= 1800 || (RunMs >= 45000 && Backlog >= 256))
    t = {2, 64, 12, 35, 90};
  else if (Backlog >= 384 || LastFlushMs >= 90)
    t = {1, 96, 16, 0, 0};
  // From 100000 records in total, waiting and listed together, the size of the list decides
  // instead and replaces the choice above. A backlog of 1 behind 250000 listed rows still gets the
  // strictest set.
  const int64_t total = Backlog + RowsInList;
  if (total >= 250000)
    t = Running ? TResultThrottle{7, 24, 6, 170, 700} : TResultThrottle{7, 36, 8, 75, 700};
  else if (total >= 200000)
    t = Running ? TResultThrottle{6, 28, 7, 125, 450} : TResultThrottle{6, 40, 9, 55, 450};
  else if (total >= 150000)
    t = Running ? TResultThrottle{5, 32, 8, 85, 280} : TResultThrottle{5, 48, 10, 35, 280};
  else if (total >= 100000)
    t = Running ? TResultThrottle{4, 40, 10, 55, 160} : TResultThrottle{4, 56, 12, 20, 160};
  return t;
}

// ---- The list's rows -------------------------------------------------------------------

uint64_t TResultListModel::Now() const {
  if (TickMs)
    return TickMs();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

int64_t TResultListModel::RunMs() const {
  // A negative start means no run is being timed. A start later than the clock gives 0 as well, so
  // the unsigned subtraction cannot wrap.
  if (RunStartMs < 0)
    return 0;
  const uint64_t now = Now();
  return now > static_cast<uint64_t>(RunStartMs) ? static_cast<int64_t>(now) - RunStartMs : 0;
}

const TRowData* TResultListModel::RecordOf(int64_t ListIndex) const {
  if (!FRows || ListIndex < 0 || ListIndex >= RowCount())
    return nullptr;
  const int32_t source = FVisible[static_cast<size_t>(ListIndex)];
  // The second check covers records cleared while the list still holds their indexes.
  if (source < 0 || source >= FRows->RowCount())
    return nullptr;
  return FRows->RowList[static_cast<size_t>(source)].get();
}

static bool LastIsCompletion(const TResultRows& Rows) {
  return !Rows.RowList.empty() && IsCompletionRecord(*Rows.RowList.back());
}

std::vector<int32_t> TResultListModel::TargetSources() const {
  std::vector<int32_t> out;
  if (!FRows)
    return out;
  // Without the filter, list position and record index are the same number.
  if (!OnlyErrors) {
    out.resize(FRows->RowList.size());
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<int32_t>(i);
    return out;
  }
  // ErrorRows is ascending and the completion record is the last record, so the result stays in
  // run order.
  out = FRows->ErrorRows;
  if (LastIsCompletion(*FRows))
    out.push_back(FRows->RowCount() - 1);
  return out;
}

// Must equal the size of TargetSources, but is counted without building that list because Backlog
// asks for it often. Filtered, 5 errors and a completion record make 6.
int64_t TResultListModel::Target() const {
  if (!FRows)
    return 0;
  if (!OnlyErrors)
    return FRows->RowCount();
  return static_cast<int64_t>(FRows->ErrorRows.size()) + (LastIsCompletion(*FRows) ? 1 : 0);
}

// After the records are cleared the list can be longer than the target; that counts as no backlog.
int64_t TResultListModel::Backlog() const { return std::max<int64_t>(0, Target() - RowCount()); }

bool TResultListModel::Accepts(int32_t SourceIndex) const {
  if (!FRows || SourceIndex < 0 || SourceIndex >= FRows->RowCount())
    return false;
  const TRowData& row = *FRows->RowList[static_cast<size_t>(SourceIndex)];
  return !OnlyErrors || IsErrorRecord(row) || IsCompletionRecord(row);
}

// Listeners get the list position first and the record index second; with the filter on, the two
// differ.
void TResultListModel::Add(int32_t Source) {
  FVisible.push_back(Source);
  if (OnAdd)
    OnAdd(static_cast<int32_t>(FVisible.size() - 1), Source);
}

void TResultListModel::Clear() {
  FVisible.clear();
  if (OnClear)
    OnClear();
}

// Adds everything in one go, without the row and time limits of Flush.
void TResultListModel::Rebuild() {
  Clear();
  for (int32_t source : TargetSources())
    if (Accepts(source))
      Add(source);
}

// Starts following the end again and lets the first pass scroll at once. The listed rows, the
// filter and the run's start time are not touched.
void TResultListModel::ResetFlushState() {
  Following = true;
  FThrottleActive = false;
  FLastFlushMs = 0;
  FLastStatusTick = 0;
  FLastFollowTick = 0;
  FFollowedOnce = false;
}

TResultThrottle TResultListModel::CurrentThrottle() const {
  return ResultThrottleParams(Backlog(), RowCount(), Running, RunMs(), FLastFlushMs);
}

TResultListModel::TFlushOutcome TResultListModel::Flush() {
  TFlushOutcome out;
  if (!FRows)
    return out;
  const uint64_t start = Now();
  const int64_t backlog = Backlog();
  // Once nothing waits, the throttled state ends and the status line is refreshed so that its
  // message can go.
  if (backlog == 0) {
    out.ThrottleChanged = FThrottleActive;
    FThrottleActive = false;
    out.RefreshStatus = true;
    return out;
  }
  out.Params = CurrentThrottle();
  // Level 1 limits the passes but does not count as throttled for the status line.
  const bool active = out.Params.Level > 1;
  out.ThrottleChanged = active != FThrottleActive;
  FThrottleActive = active;

  const int64_t target = Target();
  const int64_t goal = std::min<int64_t>(target, RowCount() + out.Params.RowsPerPass);
  // The next records to add: with the filter the error records after those already listed,
  // then the completion record; else simply the next records.
  if (OnlyErrors) {
    const std::vector<int32_t> sources = TargetSources();
    // The position in the list doubles as the position in the sources, so listing continues where
    // the last pass ended.
    size_t next = FVisible.size();
    while (RowCount() < goal && next < sources.size()) {
      Add(sources[next++]);
      ++out.Added;
      // The clock is read after the add, so even a pass that is over its budget at once has moved
      // one row forward.
      if (Now() - start >= static_cast<uint64_t>(out.Params.BudgetMs))
        break;
    }
  } else {
    while (RowCount() < goal) {
      Add(static_cast<int32_t>(FVisible.size()));
      ++out.Added;
      if (Now() - start >= static_cast<uint64_t>(out.Params.BudgetMs))
        break;
    }
  }
  const uint64_t end = Now();
  if (Following && RowCount() > 0) {
    // Scrolling is spaced by FollowMs. FFollowedOnce exempts the first scroll, for which
    // FLastFollowTick holds no real time yet.
    const bool too_soon = out.Params.FollowMs != 0 && FFollowedOnce &&
                          end - FLastFollowTick < static_cast<uint64_t>(out.Params.FollowMs);
    if (!too_soon) {
      out.ScrollToEnd = true;
      FLastFollowTick = end;
      FFollowedOnce = true;
    }
  }
  out.DurationMs = static_cast<uint32_t>(end - start);
  FLastFlushMs = out.DurationMs;
  out.Remaining = Backlog();
  if (out.Remaining > 0) {
    out.ScheduleNext = true;
    // Set when the next pass has room for all the remaining rows.
    out.Invalidate = out.Params.RowsPerPass >= out.Remaining;
  }
  // A change of the throttled state shows at once; otherwise the status line is refreshed at most
  // every 500 ms while rows remain.
  if (out.ThrottleChanged || (out.Remaining > 0 && end - FLastStatusTick >= 500)) {
    out.RefreshStatus = true;
    FLastStatusTick = end;
  }
  return out;
}

TFlushSchedule TResultListModel::Schedule(int& DelayMs) const {
  DelayMs = 0;
  const int64_t backlog = Backlog();
  if (backlog == 0)
    return TFlushSchedule::fsNone;
  const TResultThrottle t = CurrentThrottle();
  int delay = t.DelayMs;
  // The first 12 rows never wait for the timer. Neither does a backlog that fits into one pass, as
  // long as the whole list stays below 100000 rows.
  if (RowCount() < 12 || (t.RowsPerPass >= backlog && backlog + RowCount() < 100000))
    delay = 0;
  DelayMs = delay;
  return delay == 0 ? TFlushSchedule::fsPostNow : TFlushSchedule::fsTimer;
}

// ---- Status line -----------------------------------------------------------------------

std::string ThousandsText(int64_t N) {
  if (N <= 0)
    return "0";
  std::string digits = std::to_string(N);
  std::string out;
  const size_t first = digits.size() % 3;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (i - first) % 3 == 0)
      out += ',';
    out += digits[i];
  }
  return out;
}

TRunnerStatus RunnerStatusLine(const TRunnerStatusInput& In) {
  const auto count = [&] {
    return std::pair{ThousandsText(In.Backlog), std::string(In.Backlog == 1 ? "" : "s")};
  };
  // The first matching state wins, so a message about saving, page counting or unsaved changes
  // hides those about buffered output.
  if (In.SavingInBackground)
    return {"Saving script...",
            "Execution waits for the edited script file to be safely written to disk first.", true};
  if (In.CalculatingPages)
    return {"Calculating Pages",
            "For large scripts loaded off disk a background process configures the document "
            "structure.\r\nSometimes this can take a little while and until done the EOF will "
            "only be the first page block.",
            true};
  if (In.Modified)
    return {"Edited script has unsaved changes",
            "Save or execute the script to persist the current file contents.", false};
  if (In.RunOrSaveActive && In.ThrottleActive && In.Backlog > 0) {
    const auto [n, s] = count();
    return {fmt::format("Live output throttled, {} message{} buffered", n, s),
            "High-frequency script output is being buffered so the UI can stay responsive.\r\n"
            "Buffered results continue to appear in smaller batches while execution runs.",
            true};
  }
  // A run that keeps up needs no message, and neither does an empty backlog. Past this point the
  // run is over and rows still wait.
  if (In.RunOrSaveActive || In.Backlog <= 0)
    return {};
  if (In.ThrottleLevel >= 2) {
    const auto [n, s] = count();
    return {fmt::format("Rendering buffered output, {} message{} remaining", n, s),
            "Execution is complete. The result view is catching up in smaller batches so the UI "
            "remains responsive.",
            false};
  }
  return {};
}

// ---- The script line of a record -------------------------------------------------------

static std::string NormalisedText(std::string_view Text) {
  // Makes a printed message comparable with the statement that printed it: quotes and semicolons
  // go, white space shrinks to single blanks and case is ignored. PRINT  'Done'; becomes "print
  // done", which contains "done".
  std::string out;
  out.reserve(Text.size());
  bool space = false;
  for (char ch : Text) {
    if (ch == '"' || ch == '\'' || ch == ';')
      continue;
    if (ch == '\t' || ch == '\n' || ch == '\r' || ch == ' ') {
      space = true;
      continue;
    }
    // A blank is written only when another character follows, so none is left at either end.
    if (space && !out.empty())
      out += ' ';
    space = false;
    out += ch;
  }
  return LowerCaseAscii(out);
}

int64_t ScriptLineOfRecord(const TRowData& Row, int64_t LineCount,
                           const std::function<std::string(int64_t)>& LineAt) {
  // The result counts from 1, with 0 for no known line. A "(line:" mark in the text comes first,
  // then for printed records a search of the script, then the record's own number.
  const std::string text = Row.ColData.empty() ? std::string() : Row.ColData[0];
  int64_t line = 0;
  const size_t at = LowerCaseAscii(text).find("(line:");
  if (at != std::string::npos) {
    // Only 30 characters from the mark are looked at, so a bracket closing much later is not taken
    // as its end.
    const std::string part = text.substr(at, 30);
    const size_t open = part.find('('), close = part.find(')');
    if (close != std::string::npos && close > open) {
      std::string inner = part.substr(open + 1, close - open - 1);
      inner = TrimmedText(inner.substr(5)); // "Line:" in any case
      char* end = nullptr;
      const long long value = inner.empty() ? 0 : std::strtoll(inner.c_str(), &end, 10);
      // The whole rest must be a number: "(Line: 42)" gives 42, while "(Line: 42 x)" gives 0. A
      // mark that cannot be read does not fall back to the record's number.
      if (end && *end == '\0' && value > 0)
        line = value;
    }
  } else if (IsPrintRecord(Row)) {
    const std::string wanted = NormalisedText(TrimWhitespace(text));
    int64_t best = 0, best_distance = -1;
    if (!wanted.empty() && LineAt) {
      for (int64_t i = 1; i <= LineCount; ++i) {
        const std::string candidate = NormalisedText(LineAt(i - 1));
        if (candidate.empty())
          continue;
        // Either text may contain the other, since a message can be part of its statement or span
        // more than one script line.
        if (candidate.find(wanted) == std::string::npos && wanted.find(candidate) == std::string::npos)
          continue;
        const int64_t distance = Row.RowNum >= 1 ? std::llabs(i - Row.RowNum) : i;
        if (best_distance < 0 || distance < best_distance) {
          best = i;
          best_distance = distance;
          if (distance == 0)
            break;
        }
      }
    }
    line = best > 0 ? best : (Row.RowNum > 0 ? Row.RowNum : 0);
  } else if (Row.RowNum > 0) {
    line = Row.RowNum;
  }
  // A script that got shorter cannot yield a line past its end. With a line count of 0 the number
  // is passed on unlimited.
  if (LineCount > 0)
    line = std::clamp<int64_t>(line, 0, LineCount);
  return line;
}

// ---- Saved forms -----------------------------------------------------------------------

std::string ResultRowsText(const std::vector<std::string>& RowTexts, std::string_view Suffix) {
  // Suffix follows every row, the last one included: "a" and "b" with ";" give "a;", a line break
  // and "b;". White space and control characters at the very end are then cut, even if they came
  // from Suffix.
  std::string out;
  for (size_t i = 0; i < RowTexts.size(); ++i) {
    if (i != 0)
      out += "\r\n";
    out += RowTexts[i];
    out += Suffix;
  }
  while (!out.empty() && static_cast<unsigned char>(out.back()) <= ' ')
    out.pop_back();
  return out;
}

static std::string BreaksAsHtml(std::string Text) {
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    // Only the pair of carriage return and line feed becomes a "<br>"; either one alone is copied
    // as it is.
    if (Text.compare(i, 2, "\r\n") == 0) {
      out += "<br>";
      ++i;
    } else {
      out += Text[i];
    }
  }
  return out;
}

std::string ResultGridText(const TResultRows& Rows, const std::vector<int32_t>& Sources,
                           TSaveStyle Style, bool IncHeader, bool ErrorsOnly) {
  const bool html = Style == TSaveStyle::ssHTML;
  std::vector<std::string> lines;
  if (html) {
    // UTF-8 with its charset named, so that any message text reads back as written.
    lines.emplace_back(
        "<html><head><meta charset=\"utf-8\"><style>body {font-family: Arial, Helvetica, "
        "sans-serif;text-decoration: none;background-color: #FFFFFF;padding: 0px;} .Error "
        "{color: #FF0000}</style></head><body>");
    lines.emplace_back("<table>");
  }
  if (IncHeader)
    lines.emplace_back(html ? "<tr><td>Results</td></tr>" : "Results ");
  for (int32_t source : Sources) {
    // Sources may be older than the records, so indexes out of range are passed over.
    if (source < 0 || source >= Rows.RowCount())
      continue;
    const TRowData& row = *Rows.RowList[static_cast<size_t>(source)];
    const bool error = IsErrorRecord(row);
    // The completion record is flagged when the run had errors, so it stays in an errors-only file
    // then and is left out after a clean run.
    if (ErrorsOnly && !error)
      continue;
    const std::string text = RecordRowText(row);
    if (!html) {
      lines.push_back(text);
      continue;
    }
    // Escaping comes first; the other way round the "<br>" tags would be escaped too.
    const std::string cell = BreaksAsHtml(HtmlEscape(text));
    // The second column can be read here because IsErrorRecord has already required two columns.
    if (error && row.ColData[1] == "1")
      lines.push_back("<tr><td><div class=\"error\">" + cell + "</div></td></tr>");
    else
      lines.push_back("<tr><td>" + cell + "</td></tr>");
  }
  if (html) {
    lines.emplace_back("</table>");
    lines.emplace_back("</body></html>");
  }
  std::string out;
  for (const std::string& line : lines)
    out += line + "\r\n";
  return out;
}

bool SaveResultGrid(const std::filesystem::path& FileName, const TResultRows& Rows,
                    const std::vector<int32_t>& Sources, TSaveStyle Style, bool IncHeader,
                    bool ErrorsOnly) {
  // With nothing to save, an existing file of that name is left as it was.
  if (Sources.empty())
    return false;
  platform::WriteFileAtomic(FileName, ResultGridText(Rows, Sources, Style, IncHeader, ErrorsOnly));
  return true;
}

// ---- RTF -------------------------------------------------------------------------------

namespace {

// Colour table entries (1-based in RTF) per token class.
int RtfColourOf(TSqlTokenClass Class) {
  // The numbers index both the colour table in WriteScriptRtf and kColours in ScriptPrintHtml, so
  // a new class needs an entry in both at the same place. 0 is the default text colour.
  switch (Class) {
  case TSqlTokenClass::stComment:
    return 1;
  case TSqlTokenClass::stString:
    return 2;
  case TSqlTokenClass::stReservedWord:
    return 3;
  case TSqlTokenClass::stFunction:
    return 4;
  case TSqlTokenClass::stDataType:
    return 5;
  case TSqlTokenClass::stVariable:
    return 6;
  case TSqlTokenClass::stNumber:
    return 7;
  case TSqlTokenClass::stSymbol:
    return 8;
  case TSqlTokenClass::stDelimitedIdentifier:
    return 9;
  default:
    return 0;
  }
}

void AppendRtfText(std::string& Out, std::string_view Text) {
  // The decoding below trusts the lead byte and reads on without bounds checks, which holds only
  // for cleaned text.
  const std::string clean = CleanMessageText(Text);
  size_t i = 0;
  while (i < clean.size()) {
    const auto c = static_cast<unsigned char>(clean[i]);
    if (c < 0x80) {
      // These three characters are RTF syntax and need a backslash. A tab becomes a control word,
      // and other control characters are dropped.
      if (c == '\\' || c == '{' || c == '}') {
        Out += '\\';
        Out += static_cast<char>(c);
      } else if (c == '\t') {
        Out += "\\tab ";
      } else if (c >= 0x20) {
        Out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    int length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    uint32_t code = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (int k = 1; k < length; ++k)
      code = (code << 6) | (static_cast<unsigned char>(clean[i + k]) & 0x3F);
    i += length;
    // \uN takes a signed 16-bit value; characters past the BMP go as a surrogate pair.
    auto unit = [&Out](uint32_t U) { Out += fmt::format("\\u{}?", static_cast<int16_t>(U)); };
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00, written as -10179 and -8704.
      code -= 0x10000;
      unit(0xD800 + (code >> 10));
      unit(0xDC00 + (code & 0x3FF));
    } else {
      unit(code);
    }
  }
}

} // namespace

void WriteScriptRtf(int64_t LineCount, const std::function<std::string(int64_t)>& LineAt,
                    TProcessStyle Style, const std::function<void(std::string_view)>& Out) {
  Out("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\r\n"
      "{\\colortbl ;\\red0\\green128\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
      "\\red255\\green0\\blue255;\\red0\\green128\\blue128;\\red128\\green0\\blue128;"
      "\\red128\\green0\\blue0;\\red128\\green128\\blue128;\\red0\\green0\\blue128;}\r\n"
      "\\f0\\fs20 ");
  // Carries an open block comment from one line to the next, so the lines must be tokenized in
  // order from the first.
  bool in_comment = false;
  std::string chunk;
  for (int64_t index = 0; index < LineCount; ++index) {
    const std::string line = LineAt(index);
    chunk.clear();
    int colour = 0;
    for (const TSqlToken& token : SqlLineTokens(line, Style, in_comment)) {
      const int wanted = RtfColourOf(token.Class);
      // A colour code is written only where the colour changes. Each line ends back at colour 0,
      // which is why the next one can start from 0.
      if (wanted != colour) {
        chunk += fmt::format("\\cf{} ", wanted);
        colour = wanted;
      }
      AppendRtfText(chunk, std::string_view(line).substr(token.Start, token.Length));
    }
    if (colour != 0)
      chunk += "\\cf0 ";
    // The break stands between lines, so the last line adds no empty paragraph.
    if (index + 1 < LineCount)
      chunk += "\\par\r\n";
    Out(chunk);
  }
  Out("\r\n}\r\n");
}

std::string ScriptPrintHtml(int64_t LineCount, const std::function<std::string(int64_t)>& LineAt,
                            TProcessStyle Style) {
  // The colours of the Rich Text's table, by the same entry numbers (0: the text's own).
  static constexpr const char* kColours[] = {"#000000", "#008000", "#FF0000", "#0000FF", "#FF00FF",
                                             "#008080", "#800080", "#800000", "#808080", "#000080"};
  const int digits = static_cast<int>(std::to_string(std::max<int64_t>(LineCount, 1)).size());
  std::string out = "<html><body style=\"background-color:#FFFFFF; color:#000000\"><pre>";
  bool in_comment = false;
  for (int64_t index = 0; index < LineCount; ++index) {
    const std::string line = LineAt(index);
    out += fmt::format("<span style=\"color:#808080\">{:>{}}  </span>", index + 1, digits);
    for (const TSqlToken& token : SqlLineTokens(line, Style, in_comment)) {
      const std::string text = HtmlEscape(std::string_view(line).substr(token.Start, token.Length));
      const int colour = RtfColourOf(token.Class);
      // Text in the default colour goes without a span, since the body already sets it.
      if (colour == 0)
        out += text;
      else
        out += fmt::format("<span style=\"color:{}\">{}</span>", kColours[colour], text);
    }
    out += "\n";
  }
  out += "</pre></body></html>";
  return out;
}

} // namespace orv
