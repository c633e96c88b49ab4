// Procedure and function headers between SQL Server, MySQL and Oracle: the parameter list in
// the target's form, FOR REPLICATION and MySQL's routine characteristics removed, RETURNS typed
// through the data-type map; a SQL Server body goes to the block converter, any other body is
// converted statement by statement here.
//
// Every element keeps its break in every direction: words of a header never run together.

#include "mapping/map_parser.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "mapping/data_map_list.h"
#include "mapping/func_params.h"
#include "mapping/name_parts.h"
#include "mapping/routine_text.h"

#include <stdexcept>

namespace orv {

static bool IsWord(std::uint16_t Token) { return Token == tkSymbol || Token == '*'; }

namespace {

// A routine's header as written so far, read past its comments and quoted names: where its
// last code ends (after the name, where an empty parameter list can go), and whether a
// parenthesis of its code opens a parameter list already.
struct THeaderCode {
  size_t End = std::string::npos;
  bool OpensList = false;
};

THeaderCode ReadHeaderCode(const std::string& Text, size_t From) {
  THeaderCode code;
  for (size_t at = From; at < Text.size();) {
    const char c = Text[at];
    const char next = at + 1 < Text.size() ? Text[at + 1] : '\0';
    if (c == '-' && next == '-') {
      at = Text.find_first_of("\r\n", at);
      continue;
    }
    if (c == '/' && next == '*') {
      const size_t close = Text.find("*/", at + 2);
      at = close == std::string::npos ? Text.size() : close + 2;
      continue;
    }
    if (c == '`' || c == '"' || c == '\'' || c == '[') {
      const size_t close = Text.find(c == '[' ? ']' : c, at + 1);
      at = close == std::string::npos ? Text.size() : close + 1;
      code.End = at;
      continue;
    }
    if (static_cast<unsigned char>(c) > ' ') {
      code.OpensList = code.OpensList || c == '(';
      code.End = at + 1;
    }
    ++at;
  }
  return code;
}

} // namespace

std::string TMapParser::MySQLReturnType() {
  // The type with its size and attributes, as the map reads a column's.
  std::string type = FElement + "(";
  for (int depth = 1; depth > 0;) {
    NextElement();
    if (FEOF)
      return type;
    type += FElement;
    const TTokenBreak ends = CurrentBreak();
    depth += ends == TTokenBreak::tbOpenBracket ? 1 : ends == TTokenBreak::tbCloseBracket ? -1 : 0;
    type += BreakText(ends);
  }
  std::string after;
  for (;;) {
    NextElement();
    if (FEOF)
      break;
    if (FState == TExtractState::exsWhiteSpace) {
      after += WrittenElement();
      continue;
    }
    if (!IsOneOfWords(FElement, "unsigned,signed,zerofill")) {
      FReuse = true; // the main loop reads it again
      break;
    }
    type += " " + FElement;
    after = std::string(BreakText(CurrentBreak()));
  }
  const std::optional<std::string> mapped = FDataMapList ? FDataMapList->MapTypeText(type) : std::nullopt;
  return mapped.value_or(type) + (after.empty() ? " " : after);
}

bool TMapParser::ConvertParamList(TProcessStyle CvtFrom, TProcessStyle CvtTo, bool IsProcedure) {
  if (FElement.empty())
    return false;
  const bool opens_here = CurrentBreak() == TTokenBreak::tbOpenBracket;
  const bool opens = FElement == "(" || opens_here;
  const bool first_is_param = IsProcedure && !opens && FElement[0] == '@';
  if (!opens && !first_is_param)
    return false;
  const bool from_ss = IsSqlServerStyle(CvtFrom);
  TFuncParams params;
  params.SetDataMapList(FDataMapList);
  params.SetCvtFrom(CvtFrom);
  params.SetCvtTo(CvtTo);
  int depth = 1;
  std::string text;
  std::string raw;
  bool line_break = false;
  bool closed = false;         // by a ")" that was a break
  bool closed_by_element = false;
  std::string end_word;
  const auto finish = [&] {
    if (!IsBlank(text))
      params.Add().SetValue(text);
    text.clear();
  };
  // An element of a parameter, then what its break does to the list.
  const auto take = [&]() {
    text += FElement;
    const TTokenBreak ends = CurrentBreak();
    if (IsLineBreak(ends))
      line_break = true;
    switch (ends) {
    case TTokenBreak::tbComma:
      if (depth == 1)
        finish();
      else
        text += ',';
      return false;
    case TTokenBreak::tbOpenBracket:
      ++depth;
      text += '(';
      return false;
    case TTokenBreak::tbCloseBracket:
      if (depth == 1) {
        finish();
        return true;
      }
      --depth;
      text += ')';
      return false;
    default:
      text += BreakText(ends);
      return false;
    }
  };

  if (opens_here) {
    FProcessedScript += FElement; // the routine's name, its bracket now the list's
    raw = "(";
  } else if (first_is_param) {
    raw = WrittenElement();
    closed = take();
  } else {
    raw = WrittenElement();
  }
  while (!closed && !closed_by_element && end_word.empty()) {
    NextElement();
    if (FEOF) {
      // A header cut off inside its list keeps what it had.
      FProcessedScript += raw;
      return true;
    }
    raw += WrittenElement();
    if (FToken == tkWhiteSpace) {
      if (CurrentBreak() == TTokenBreak::tbComma && depth == 1)
        finish();
      else if (IsLineBreak(CurrentBreak()))
        line_break = true;
      else if (!text.empty() && text.back() != ' ')
        text += ' ';
      continue;
    }
    if (FToken == '\t')
      continue;
    if (FToken == tkLineComment || FToken == tkBlockComment) {
      text += WrittenElement();
      continue;
    }
    if (FElement == "(") {
      ++depth;
      text += WrittenElement();
      continue;
    }
    if (FElement == ")") {
      if (depth == 1) {
        finish();
        closed_by_element = true;
        break;
      }
      --depth;
      text += WrittenElement();
      continue;
    }
    // NOT FOR REPLICATION ends the list as FOR REPLICATION does; a NOT of a parameter's own
    // (NOT NULL) stays in it.
    const bool not_for = IsWord(FToken) && SameText(FElement, "not") && WordAhead("for");
    if (IsProcedure && from_ss && !opens && IsWord(FToken) &&
        (IsOneOfWords(FElement, "as,begin,for,with") || not_for)) {
      finish();
      end_word = not_for ? std::string("for") : LowerCaseAscii(FElement);
      if (not_for) {
        std::string comments;
        SkipWhiteSpace(comments, /*Append=*/false); // onto the FOR
      }
      break;
    }
    closed = take();
  }

  const bool to_ss = IsSqlServerStyle(CvtTo);
  if (to_ss) {
    FProcessedScript += params.ExportAsSQLSvr(IsProcedure);
  } else if (CvtTo == TProcessStyle::psMySQL) {
    TrimRightBlanks(FProcessedScript);
    FProcessedScript += params.ExportAsMySQL();
  } else if (params.Count() > 0) {
    FProcessedScript += params.ExportAsOracle();
  }
  // The body's references follow the parameters' new names (@a and at_a); names that keep
  // their spelling are not registered.
  if (from_ss || to_ss)
    for (int i = 0; i < params.Count(); ++i)
      CvtVarName(params.Items(i).PName(), CvtFrom);

  if (closed_by_element) {
    FProcessedScript += BreakText(CurrentBreak());
  } else if (!end_word.empty()) {
    FProcessedScript += line_break ? "\r\n" : " ";
    if (end_word == "with") {
      ReadWithClause(FElement, CvtFrom, CvtTo, 0); // options of SQL Server only
    } else if (end_word == "for") {
      std::string comments;
      SkipWhiteSpace(comments, /*Append=*/false);
      if (!FEOF && SameText(FElement, "replication"))
        ConsumeElement();
      else if (!FEOF)
        ReuseElement();
    }
  }
  return true;
}

bool TMapParser::CopyReturnTable() {
  FProcessedScript += WrittenElement();
  int depth = CurrentBreak() == TTokenBreak::tbOpenBracket ? 1 : 0;
  for (;;) {
    NextElement();
    if (FEOF)
      return false;
    if (IsWord(FToken) && SameText(FElement, "as")) {
      ReuseElement(); // the header's end: the routine converter takes it
      return false;
    }
    FProcessedScript += WrittenElement();
    if (FElement == ";" || CurrentBreak() == TTokenBreak::tbSemiColon)
      return true;
    depth += (FElement == "(") + (CurrentBreak() == TTokenBreak::tbOpenBracket);
    const int closes = (FElement == ")") + (CurrentBreak() == TTokenBreak::tbCloseBracket);
    if (closes > 0) {
      depth -= closes;
      if (depth <= 0)
        return false;
    }
  }
}

bool TMapParser::CvtProcFunc(TProcessStyle CvtFrom, TProcessStyle CvtTo, bool IsFunction) {
  try {
    const bool from_ss = IsSqlServerStyle(CvtFrom);
    const bool from_my = CvtFrom == TProcessStyle::psMySQL;
    const bool to_ss = IsSqlServerStyle(CvtTo);
    const bool to_oracle = CvtTo == TProcessStyle::psOracle;
    const bool to_mysql = CvtTo == TProcessStyle::psMySQL;
    if (!IsBlank(FHoldStr))
      FProcessedScript += FHoldStr;
    FHoldStr.clear();
    const size_t start = FProcessedScript.size();
    FProcessedScript += WrittenElement();
    bool body = false;
    bool returns_seen = false;
    bool params_seen = false;
    bool begin_inserted = false;
    bool as_written = false;
    // MySQL's characteristics stand between the header and the first statement, also after
    // the AS that the first of them writes.
    bool statements_seen = false;
    int block_depth = 0;
    FoundBreak = 0;

    const auto separate = [&] {
      if (!FProcessedScript.empty() &&
          static_cast<unsigned char>(FProcessedScript.back()) > ' ')
        FProcessedScript += ' ';
    };
    // The SQL Server header ends at AS: the body goes to the block converter.
    const auto as_step = [&] {
      const THeaderCode header = ReadHeaderCode(FProcessedScript, start);
      if (!params_seen && !to_oracle && !header.OpensList) {
        // The helper puts the text before the last break anywhere in the header; only a
        // break that ends the header is the one "()" goes before. A comment that ends the
        // header's line (or stands on a line of its own before that break) would take it in:
        // then it goes right after the header's code.
        const size_t line_end = FProcessedScript.find_last_of("\r\n");
        const bool comment_before_break =
            header.End != std::string::npos && line_end != std::string::npos && header.End < line_end &&
            (FProcessedScript.find("--", header.End) < line_end || FProcessedScript.find("/*", header.End) < line_end);
        if (comment_before_break) {
          FProcessedScript.insert(header.End, "()");
        } else if (EndsWithLineBreak(FProcessedScript)) {
          FProcessedScript =
              Utility::Helper::InsertBeforeLineEnd("()", FProcessedScript, /*PairAware=*/true);
        } else {
          TrimRightBlanks(FProcessedScript);
          FProcessedScript += "()";
        }
      }
      std::string comments;
      SkipWhiteSpace(comments, /*Append=*/false);
      separate();
      if (to_oracle)
        FProcessedScript += "AS\r\n";
      if (!FEOF && IsWord(FToken) && SameText(FElement, "begin")) {
        FProcessedScript += comments;
        FProcessedScript += WrittenElement();
      } else {
        TrimRightBlanks(FProcessedScript);
        if (!EndsWithLineBreak(FProcessedScript) && !to_oracle)
          FProcessedScript += "\r\n";
        FProcessedScript += "BEGIN\r\n";
        FProcessedScript += comments;
        begin_inserted = true;
        if (!FEOF)
          ReuseElement(); // the first statement of the body is the block converter's
      }
      if (!FEOF)
        CvtBlock(CvtFrom, CvtTo, IsFunction);
    };
    // AS, IS or BEGIN before the body; true when the converter is done.
    const auto header_end = [&]() {
      if (from_ss && SameText(FElement, "as")) {
        as_step();
        return true;
      }
      const bool begin = SameText(FElement, "begin");
      if (begin && !as_written && (to_oracle || (to_ss && !IsFunction))) {
        separate();
        FProcessedScript += "AS ";
      }
      if (SameText(FElement, "is") && !to_oracle) {
        // Oracle's IS: AS for SQL Server, nothing for MySQL.
        if (to_mysql) {
          body = true;
          statements_seen = true;
          FoundBreak = -1;
          FProcessedScript += BreakText(CurrentBreak());
          return false;
        }
        FElement = "AS";
      }
      FProcessedScript += WrittenElement();
      body = true;
      statements_seen = true;
      FoundBreak = -1;
      if (begin)
        ++block_depth;
      return false;
    };
    const auto bracket_rule = [&] {
      params_seen = true;
      if (body || returns_seen) {
        FProcessedScript += WrittenElement();
        return;
      }
      if (!ConvertParamList(CvtFrom, CvtTo, !IsFunction))
        FProcessedScript += WrittenElement();
    };
    const auto characteristic_as = [&] {
      if (IsFunction || as_written)
        return;
      FProcessedScript += " AS";
      as_written = true;
      body = true;
    };

    for (;;) {
      NextElement();
      if (FEOF)
        break;
      const TTokenBreak ends = CurrentBreak();
      if (IsLiteralToken(FToken)) {
        FProcessedScript += WrittenElement();
        continue;
      }
      if (IsSpaceOrComment()) {
        WriteBlankElement(CvtTo);
        continue;
      }
      if (FToken == tkVariable) {
        if (!IsFunction && !body) {
          if (!ConvertParamList(CvtFrom, CvtTo, /*IsProcedure=*/true))
            FProcessedScript += WrittenElement();
          if (!FEOF && IsWord(FToken) && IsOneOfWords(FElement, "as,begin") && header_end())
            break;
          continue;
        }
        WriteVariableElement(CvtFrom);
        continue;
      }
      if (FToken == tkQuotedIdent) {
        bool type = false;
        FElement = TypeOrMappedName(CvtFrom, CvtTo, &type);
        if (ends == TTokenBreak::tbOpenBracket && !type)
          bracket_rule();
        else
          FProcessedScript += WrittenElement();
        continue;
      }
      if (FElement == "(") {
        bracket_rule();
        continue;
      }
      if (FElement == ")" || !IsWord(FToken)) {
        FProcessedScript += WrittenElement();
        continue;
      }

      const std::string& e = FElement;
      if (SameText(e, "with")) {
        if (body) {
          FProcessedScript += WrittenElement();
          continue;
        }
        ReadWithClause(FElement, CvtFrom, CvtTo, 0);
        FoundBreak = -1;
        if (!FEOF && IsOneOfWords(FElement, "as,begin") && header_end())
          break;
        continue;
      }
      if (from_ss && !body &&
          (IsOneOfWords(e, "for,replication") || (SameText(e, "not") && WordAhead("for")))) {
        if (SameText(e, "not")) {
          std::string comments;
          SkipWhiteSpace(comments, /*Append=*/false); // onto the FOR
        }
        if (SameText(e, "for") || SameText(e, "not")) {
          std::string comments;
          SkipWhiteSpace(comments, /*Append=*/false);
          if (!FEOF && !SameText(FElement, "replication"))
            ReuseElement();
        }
        continue;
      }
      if (SameText(e, "as") || SameText(e, "begin") ||
          (CvtFrom == TProcessStyle::psOracle && SameText(e, "is"))) {
        if (!body) {
          if (header_end())
            break;
          continue;
        }
        FProcessedScript += WrittenElement();
        statements_seen = true;
        if (SameText(e, "begin"))
          ++block_depth;
        continue;
      }
      if (body && SameText(e, "create")) {
        FProcessedScript += WrittenElement();
        std::string comments;
        SkipWhiteSpace(comments, /*Append=*/true);
        if (FEOF)
          break;
        if (SameText(FElement, "view")) {
          CvtView(CvtFrom, CvtTo);
          continue;
        }
        FProcessedScript += WrittenElement();
        if (SameText(FElement, "table"))
          CvtTable(CvtFrom, CvtTo);
        continue;
      }
      if (body && IsOneOfWords(e, "while,case,if")) {
        FProcessedScript += WrittenElement();
        ConvertFlowBlock(CvtFrom, CvtTo);
        continue;
      }
      if (SameText(e, "declare")) {
        ConvertDeclare(CvtFrom, CvtTo);
        body = true;
        statements_seen = true;
        continue;
      }
      if (SameText(e, "end")) {
        --block_depth;
        FProcessedScript += WrittenElement();
        continue;
      }
      if (from_my && (to_ss || to_oracle) && !statements_seen) {
        // MySQL's routine characteristics have no counterpart.
        static constexpr std::pair<std::string_view, std::string_view> kSkips[] = {
            {"sql", "INVOKER,DEFINER"}, {"language", "SQL"}, {"reads", "DATA"},
            {"modifies", "DATA"},       {"contains", "SQL"}, {"not", "DETERMINISTIC"},
            {"comment", "\"\""}};
        bool skipped = false;
        for (const auto& [word, upto] : kSkips) {
          if (!SameText(e, word))
            continue;
          const std::string element = e;
          if (!SkipPastWord(std::string(upto))) {
            FProcessedScript += element;
            break;
          }
          characteristic_as();
          FProcessedScript += BreakText(CurrentBreak());
          skipped = true;
          break;
        }
        if (skipped || FEOF)
          continue;
        if (SameText(e, "deterministic"))
          continue;
        if (SameText(e, "charset")) {
          std::string comments;
          SkipWhiteSpace(comments, /*Append=*/false); // the character set's name goes too
          continue;
        }
      }
      if (!body && !returns_seen && SameText(e, "returns")) {
        FProcessedScript += WrittenElement();
        returns_seen = true;
        if (!IsFunction)
          continue;
        std::string comments;
        SkipWhiteSpace(comments, /*Append=*/true);
        if (FEOF)
          break;
        const bool returns_table =
            from_ss && !FElement.empty() && (FElement[0] == '@' || SameText(FElement, "table"));
        if (returns_table && !to_ss)
          AddRemark(std::string(CvtTo == TProcessStyle::psMySQL ? "MySQL" : "Oracle") +
                    " has no table-valued functions: the function was carried over as written "
                    "and needs manual conversion");
        if (from_ss && !FElement.empty() && FElement[0] == '@') {
          FElement = CvtVarName(FElement, CvtFrom);
          CopyReturnTable();
          continue;
        }
        if (from_my && CurrentBreak() == TTokenBreak::tbOpenBracket) {
          FProcessedScript += MySQLReturnType();
          continue;
        }
        FElement = MappedTypeText(FDataMapList, FElement, CvtTo);
        FProcessedScript += WrittenElement();
        continue;
      }
      if (from_my && (to_ss || to_oracle) && !body &&
          IsOneOfWords(e, "select,update,return,delete")) {
        // A body without BEGIN.
        if (!IsFunction) {
          FProcessedScript += " AS \r\n";
          as_written = true;
        } else if (returns_seen) {
          if (!AtLineStart(FProcessedScript))
            FProcessedScript += "\r\n";
          if (to_ss) {
            FProcessedScript += "BEGIN\r\n";
            begin_inserted = true;
          } else {
            FProcessedScript += "AS\r\n";
            as_written = true;
          }
        }
        body = true;
        statements_seen = true;
        FProcessedScript += WrittenElement();
        continue;
      }
      if (!body && !returns_seen) {
        const std::string name =
            e.find('.') != std::string::npos ? MapDottedName(e, CvtFrom, CvtTo)
                                             : CvtVariableRef(e, CvtFrom, /*Register=*/false);
        FElement = name;
        if (ends == TTokenBreak::tbOpenBracket && !params_seen)
          bracket_rule(); // the routine's name and its parameter list
        else
          FProcessedScript += WrittenElement();
        continue;
      }
      const std::string element = e;
      FProcessedScript += ConvertedWordText(element, ends, CvtFrom, CvtTo, /*AsVariable=*/true);
    }
    if (body && CvtFrom == TProcessStyle::psOracle)
      AddRemark(std::string(IsFunction ? "function" : "procedure") +
                ": the PL/SQL body was carried over statement by statement, without translating "
                "its blocks");
    if (begin_inserted) {
      // The block converter ended the body's last statement.
      if (!AtLineStart(FProcessedScript))
        FProcessedScript += "\r\n";
      FProcessedScript += "END\r\n";
    }
    return true;
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
}

} // namespace orv
