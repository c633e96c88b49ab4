// Triggers between dialects. A SQL Server trigger becomes one MySQL trigger per event, its
// transition tables inserted and deleted the row references NEW and OLD. A trigger of any
// other direction is not given back as a definition: a commented-out text would script as an
// invalid statement. The caller gets a remark with the source lines for manual conversion.

#include "mapping/map_parser.h"

#include "core/text_compare.h"
#include "mapping/routine_text.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace orv {

namespace {

using TCode = std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>;
using TMatchData = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

TCode Compile(const std::string& Pattern) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern.data()), Pattern.size(),
                    PCRE2_CASELESS | PCRE2_DOTALL, &error, &offset, nullptr);
  if (!code)
    throw std::logic_error("Trigger rewrite pattern does not compile: " + Pattern);
  return TCode(code, &pcre2_code_free);
}

// Every match of Pattern in Text replaced by Replacement (as written: no group references).
std::string ReplaceAll(const std::string& Pattern, const std::string& Text,
                       const std::string& Replacement) {
  TCode code = Compile(Pattern);
  TMatchData match(pcre2_match_data_create_from_pattern(code.get(), nullptr),
                   &pcre2_match_data_free);
  std::string out;
  size_t at = 0;
  while (at <= Text.size()) {
    const int found = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(Text.data()),
                                  Text.size(), at, 0, match.get(), nullptr);
    if (found < 0)
      break;
    const PCRE2_SIZE* range = pcre2_get_ovector_pointer(match.get());
    out.append(Text, at, range[0] - at);
    out += Replacement;
    at = range[1] > range[0] ? range[1] : range[1] + 1;
    if (range[1] == range[0] && range[0] < Text.size())
      out += Text[range[0]];
  }
  if (at < Text.size())
    out.append(Text, at, std::string::npos);
  return out;
}

// Escapes the characters that mean something in a pattern.
std::string QuotePattern(std::string_view Text) {
  std::string out;
  for (char c : Text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
      out += '\\';
    out += c;
  }
  return out;
}

const std::string kClauseEnds = "WHERE|INNER|LEFT|RIGHT|FULL|CROSS|JOIN|GROUP|ORDER|HAVING|UNION|LIMIT";
// FROM inserted / FROM deleted, with an optional alias that is no keyword of the query.
const std::string kSourceClause = "\\bFROM\\s+(inserted|deleted)\\b(\\s+(?:AS\\s+)?(?!(?:" +
                                  kClauseEnds + ")\\b)([A-Za-z0-9_\\[\\]`\"]+))?";

struct TNoCaseLess {
  bool operator()(const std::string& A, const std::string& B) const {
    return LowerCaseAscii(A) < LowerCaseAscii(B);
  }
};

// The body of a SQL Server trigger in MySQL's row references.
std::string RewriteTransitionTables(const std::string& Body) {
  std::string text = Body;
  // Aliases of the transition tables, case ignored; a later alias of one name wins.
  std::map<std::string, std::string, TNoCaseLess> aliases;
  {
    TCode code = Compile(kSourceClause);
    TMatchData match(pcre2_match_data_create_from_pattern(code.get(), nullptr),
                     &pcre2_match_data_free);
    size_t at = 0;
    while (at < text.size()) {
      const int found = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()),
                                    text.size(), at, 0, match.get(), nullptr);
      if (found < 0)
        break;
      const PCRE2_SIZE* range = pcre2_get_ovector_pointer(match.get());
      const std::string table = text.substr(range[2], range[3] - range[2]);
      const std::string row = SameText(table, "inserted") ? "NEW" : "OLD";
      if (found > 3 && range[6] != PCRE2_UNSET) {
        const std::string alias = text.substr(range[6], range[7] - range[6]);
        aliases[alias] = row;
        std::string bare;
        for (char c : alias)
          if (c != '[' && c != ']' && c != '`' && c != '"')
            bare += c;
        if (bare != alias && !bare.empty()) {
          aliases[bare] = row;
          // The body's converter quotes an alias and the names that use it apart: AS [x] may
          // read AS `x` while [x].col stays, so every quoted form of the alias is one.
          aliases["`" + bare + "`"] = row;
          aliases["[" + bare + "]"] = row;
        }
      }
      at = range[1] > range[0] ? range[1] : range[1] + 1;
    }
  }
  for (const auto& [alias, row] : aliases)
    text = ReplaceAll("(?<![A-Za-z0-9_])" + QuotePattern(alias) + "\\s*\\.", text, row + ".");
  text = ReplaceAll("\\binserted\\s*\\.", text, "NEW.");
  text = ReplaceAll("\\bdeleted\\s*\\.", text, "OLD.");
  // The FROM clause over a transition table goes; what follows it stays.
  text = ReplaceAll("\\bFROM\\s+(?:inserted|deleted)\\b(?:\\s+(?:AS\\s+)?(?!(?:" + kClauseEnds +
                        ")\\b)[A-Za-z0-9_\\[\\]`\"]+)?(?=\\s*(?:WHERE|(?:" + kClauseEnds +
                        ")\\b|;|$))",
                    text, "");
  return TMapParser::RequoteIdentifier(text, TProcessStyle::psMySQL);
}

std::string EventSuffix(const std::string& Event) {
  if (Event == "INSERT")
    return "_ins";
  if (Event == "UPDATE")
    return "_upd";
  if (Event == "DELETE")
    return "_del";
  return "_" + LowerCaseAscii(Event);
}

// The trigger's name for one of several events: the suffix goes inside a closing quote.
std::string EventTriggerName(const std::string& Name, const std::string& Suffix) {
  if (Name.size() >= 2) {
    const char open = Name.front();
    const char close = Name.back();
    if ((open == '`' && close == '`') || (open == '"' && close == '"') ||
        (open == '[' && close == ']'))
      return Name.substr(0, Name.size() - 1) + Suffix + close;
  }
  return Name + Suffix;
}

} // namespace

bool TMapParser::ReadTriggerHeader(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  FTriggerMap.Clear();
  FTriggerMap.TriggerName.clear();
  FTriggerMap.TargetName.clear();
  std::string timing;
  std::string event;
  bool timing_seen = false;
  TTriggerMapItem* item = &FTriggerMap.Add();
  const auto finish_event = [&](bool NewItem) {
    std::string text = event;
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    while (!text.empty() && text.front() == ' ')
      text.erase(0, 1);
    if (text.empty())
      throw std::logic_error(
          "Trigger Header in MappingParser2 must have EventText, likely trapped unknown item");
    item->Event = UpperCaseAscii(text);
    if (item->Timing.empty())
      item->Timing = timing;
    event.clear();
    if (NewItem)
      item = &FTriggerMap.Add();
  };
  for (;;) {
    NextElement();
    if (FEOF)
      return false;
    if (FToken == tkWhiteSpace || FToken == tkLineComment || FToken == '\t' ||
        FToken == tkBlockComment)
      continue;
    const bool comma = CurrentBreak() == TTokenBreak::tbComma;
    if (FTriggerMap.TriggerName.empty()) {
      FTriggerMap.TriggerName = MapDottedName(FElement, CvtFrom, CvtTo);
      continue;
    }
    if (FTriggerMap.TargetName.empty()) {
      if (!SameText(FElement, "on"))
        FTriggerMap.TargetName = MapDottedName(FElement, CvtFrom, CvtTo);
      continue;
    }
    if (SameText(FElement, "as") || SameText(FElement, "begin")) {
      finish_event(false);
      return true;
    }
    const bool timing_word = IsOneOfWords(FElement, "after,for,instead");
    if (!timing_word && !SameText(FElement, "with")) {
      if (SameText(FElement, "not")) {
        const std::string read = MatchWordSequence({"not", "for", "replication"});
        if (read.empty())
          continue; // NOT FOR REPLICATION adds no event
        event = read;
        continue;
      }
      if (!event.empty())
        event += ' ';
      event += FElement;
      if (comma)
        finish_event(true);
      continue;
    }
    if (timing_word) {
      timing_seen = true;
      timing = UpperCaseAscii(FElement);
      item->Timing = timing;
      if (SameText(FElement, "instead")) {
        MatchWordSequence({"INSTEAD", "OF"});
        timing = item->Timing = "INSTEAD OF";
      }
      if (CurrentBreak() == TTokenBreak::tbComma && !event.empty())
        finish_event(true);
      continue;
    }
    // WITH: APPEND after the timing, module options before it.
    if (timing_seen) {
      MatchWordSequence({"WITH", "APPEND"});
      continue;
    }
    if (!MatchWordSequence({"WITH", "NATIVE_COMPILATION|SCHEMABINDING|ENCRYPTION"}).empty() &&
        SameText(FElement, "execute")) {
      NextElement();
      while (!FEOF && IsSpaceOrComment())
        NextElement();
      if (FEOF || !SameText(FElement, "as"))
        throw std::logic_error("Unexpected EXECUTE without the AS");
      NextElement();
      while (!FEOF && IsSpaceOrComment())
        NextElement();
    }
  }
}

static std::string DialectName(TProcessStyle Style) {
  switch (Style) {
  case TProcessStyle::psSQLServer:
  case TProcessStyle::psSQLServer25:
    return "SQL Server";
  case TProcessStyle::psMySQL:
    return "MySQL";
  case TProcessStyle::psOracle:
    return "Oracle";
  case TProcessStyle::psPG:
    return "PostgreSQL";
  case TProcessStyle::psDefault:
    return "Unknown";
  }
  return "Unknown";
}

// Text as lines, each with "-- " in front, joined with CR LF, trailing blanks removed. A line
// break that ends the text starts no line of its own.
static std::string CommentedLines(const std::string& Text) {
  std::string out = "-- ";
  size_t size = Text.size();
  if (size > 0 && Text[size - 1] == '\n')
    --size;
  if (size > 0 && Text[size - 1] == '\r')
    --size;
  for (size_t i = 0; i < size; ++i) {
    const char c = Text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    if (c == '\r' && i + 1 < size && Text[i + 1] == '\n')
      ++i;
    out += "\r\n-- ";
  }
  while (!out.empty() && static_cast<unsigned char>(out.back()) < 33)
    out.pop_back();
  return out;
}

bool TMapParser::CvtTrigger(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  if (IsSqlServerStyle(CvtFrom) && CvtTo == TProcessStyle::psMySQL) {
    HoldStr().clear();
    bool header = false;
    try {
      header = ReadTriggerHeader(CvtFrom, CvtTo);
    } catch (const std::logic_error& e) {
      // A header this reader does not know: said, not thrown, so other objects go on.
      FNoDefinition = true;
      AddRemark("Trigger " + (FTriggerMap.TriggerName.empty() ? std::string("(unnamed)")
                                                              : FTriggerMap.TriggerName) +
                ": " + e.what());
      return true;
    }
    if (!header) {
      FNoDefinition = true;
      AddRemark("the trigger header has no AS: nothing was translated");
      return true;
    }
    // Several statements after FOR EACH ROW need a block around them, or every one after the
    // first would run on its own when the script is deployed: a body without BEGIN gets one.
    std::string comments;
    SkipWhiteSpace(comments, /*Append=*/false);
    const bool wrap =
        !AtEof() && !(CurrentToken() == tkSymbol && SameText(CurrentElement(), "begin"));
    Processed() = wrap ? "BEGIN\r\n" + comments : comments;
    if (!AtEof())
      ReuseElement();
    CvtBlock(CvtFrom, CvtTo, false);
    if (wrap) {
      if (!AtLineStart(Processed()))
        Processed() += "\r\n";
      Processed() += "END";
    }
    std::string body = Processed();
    TrimRightWhite(body);
    while (!body.empty() && static_cast<unsigned char>(body.front()) <= ' ')
      body.erase(0, 1);
    body = RewriteTransitionTables(body);
    const bool several = FTriggerMap.Count() > 1;
    std::string out;
    bool first = true;
    for (int i = 0; i < FTriggerMap.Count(); ++i) {
      const TTriggerMapItem& item = FTriggerMap.Items(i);
      if (item.Ignore || item.Event.empty())
        continue;
      const std::string name = several ? EventTriggerName(FTriggerMap.TriggerName,
                                                          EventSuffix(item.Event))
                                       : FTriggerMap.TriggerName;
      // MySQL fires only BEFORE or AFTER a row event: FOR is AFTER there.
      const std::string timing = item.Timing == "FOR" ? "AFTER" : item.Timing;
      if (timing == "INSTEAD OF")
        AddRemark("MySQL has no INSTEAD OF triggers: " + name + " needs manual conversion");
      out += first ? "TRIGGER " : "\r\n\r\n\r\nCREATE TRIGGER ";
      out += name + " " + timing + " " + item.Event + " ON " + FTriggerMap.TargetName +
             "\r\nFOR EACH ROW\r\n" + body;
      first = false;
    }
    Processed() = out;
    return true;
  }
  std::string source = "CREATE ";
  if (HoldStr().find_first_not_of(" \t\r\n") != std::string::npos)
    source += HoldStr();
  HoldStr().clear();
  source += WrittenElement();
  for (;;) {
    NextElement();
    if (AtEof())
      break;
    source += WrittenElement();
  }
  // No definition, rather than the source's lines commented out as one: a trigger whose text is
  // comments alone would be compared and scripted as if it were the translation, and its script
  // would be a CREATE TRIGGER over no body, which the target's server refuses. The source's
  // text goes with the warning instead, where the user reads it to convert it by hand.
  AddRemark("Automatic " + DialectName(CvtFrom) + " to " + DialectName(CvtTo) +
            " trigger conversion is not implemented yet. Original definition below for manual "
            "conversion:\r\n" +
            CommentedLines(source));
  FNoDefinition = true;
  return true;
}

} // namespace orv
