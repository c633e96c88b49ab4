// Routine bodies written for SQL Server, in the target's terms: statements, SET options,
// declarations, IF, WHILE, CASE and REPEAT. The main target is MySQL, whose rules apply here:
// THEN and DO after conditions, END IF; and END WHILE; at block ends, ";" after every
// statement, comments that start "-- ", and strings without the N prefix.

#include "mapping/map_parser.h"

#include "core/text_compare.h"
#include "mapping/data_map_list.h"
#include "mapping/name_parts.h"
#include "mapping/routine_text.h"

namespace orv {

namespace {

constexpr std::string_view kSetOptions =
    "NOCOUNT,XACT_ABORT,ANSI_NULLS,ANSI_PADDING,ANSI_WARNINGS,ARITHABORT,"
    "CONCAT_NULL_YIELDS_NULL,QUOTED_IDENTIFIER,NUMERIC_ROUNDABORT,TRANSACTION";

// Words that end a declaration: the next statement begins.
constexpr std::string_view kDeclarationEnds =
    "ADD,ALTER,CASE,CHECK,CREATE,DECLARE,DELETE,DROP,EXIT,FETCH,FOR,IF,INSERT,KILL,LOAD,"
    "PROCEDURE,READ,RETURN,SELECT,TRUNC,TRUNCATE,UPDATE,USE,WHILE,WITH";

bool IsSsToMySQL(TProcessStyle From, TProcessStyle To) {
  return IsSqlServerStyle(From) && To == TProcessStyle::psMySQL;
}

bool IsWordToken(std::uint16_t Token) { return Token == tkSymbol || Token == '*'; }

// A string literal N'..' loses its N.
std::string WithoutNationalPrefix(const std::string& Element) {
  if (Element.size() > 1 && (Element[0] == 'N' || Element[0] == 'n') &&
      (Element[1] == '\'' || Element[1] == '"'))
    return Element.substr(1);
  return Element;
}

// How a SQL Server IF or WHILE reads in the target: the word after its condition and the
// words that close it.
struct TFlowWords {
  std::string_view Open;  // "THEN" / "DO"
  std::string_view Close; // "END IF;" / "END WHILE;"
  bool TakesElse;
};

constexpr TFlowWords kIfWords{"THEN", "END IF;", true};
constexpr TFlowWords kWhileWords{"DO", "END WHILE;", false};

} // namespace

std::string MappedTypeText(const TDataMapList* Maps, const std::string& Element,
                           TProcessStyle CvtTo) {
  if (!Maps)
    return Element;
  std::optional<TDataItemMap> row = Maps->MapSrc(StripQuoteChars(Element));
  if (!row)
    return Element;
  CheckSx(*row, CvtTo);
  return row->InternalType.empty() ? row->NewName : row->InternalType;
}

void TMapParser::WriteBlankElement(TProcessStyle CvtTo) {
  if (CvtTo == TProcessStyle::psMySQL && FToken == tkLineComment && FElement.size() > 2 &&
      FElement.compare(0, 3, "-- ") != 0)
    FElement = "-- " + FElement.substr(2);
  FProcessedScript += WrittenElement();
}

void TMapParser::WriteVariableElement(TProcessStyle CvtFrom) {
  const TTokenBreak ends = CurrentBreak();
  FProcessedScript += CvtVariableRef(FElement, CvtFrom, /*Register=*/true);
  FProcessedScript += BreakText(ends);
}

std::string TMapParser::TypeOrMappedName(TProcessStyle CvtFrom, TProcessStyle CvtTo,
                                         bool* IsType) const {
  std::optional<TDataItemMap> row;
  if (FDataMapList)
    row = FDataMapList->MapSrc(StripQuoteChars(FElement));
  if (IsType)
    *IsType = row.has_value();
  return row ? row->NewName : MapDottedName(FElement, CvtFrom, CvtTo);
}

int TMapParser::DepthBeforeElement() const {
  const TTokenBreak ends = CurrentBreak();
  return FBracketOpenCount - (ends == TTokenBreak::tbOpenBracket) +
         (ends == TTokenBreak::tbCloseBracket) - (FElement == "(") + (FElement == ")");
}

void TMapParser::TakeBodyElement() {
  if (!FEndStatements || FConditionOpen || FEOF || IsSpaceOrComment())
    return;
  const bool word = FToken == tkSymbol;
  if (word && IsOneOfWords(FElement, "begin,end"))
    return;
  FStatement.Take(FProcessedScript, FElement, word, CurrentBreak(), DepthBeforeElement());
}

void TMapParser::EndBodyStatement() {
  if (FEndStatements)
    FStatement.End(FProcessedScript);
  else
    EndStatementBefore(FProcessedScript, FProcessedScript.size());
}

bool TMapParser::BodyControlFlow(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  if (FEndStatements && SameText(FElement, "if") && FStatement.TakesIf())
    return false;
  return CvtControlFlow(CvtFrom, CvtTo);
}

void TMapParser::ConvertStatementElement(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  if (FEOF) // an element that was read is converted even when the text ends after it
    return;
  TakeBodyElement();
  const bool ss_my = IsSsToMySQL(CvtFrom, CvtTo);
  const TTokenBreak ends = CurrentBreak();
  if (IsLiteralToken(FToken)) {
    if (IsSqlServerStyle(CvtFrom) && FElement.rfind("@@", 0) == 0) {
      const std::string element = FElement;
      FProcessedScript += ConvertedWordText(element, ends, CvtFrom, CvtTo, /*AsVariable=*/true);
      return;
    }
    if (ss_my)
      FElement = WithoutNationalPrefix(FElement);
    FProcessedScript += WrittenElement();
    return;
  }
  if (IsSpaceOrComment()) {
    WriteBlankElement(CvtTo);
    return;
  }
  if (FToken == tkVariable) {
    WriteVariableElement(CvtFrom);
    return;
  }
  if (FToken == tkQuotedIdent) {
    if (SameText(FElement, "set")) {
      ConvertSetStatement(CvtFrom, CvtTo);
      return;
    }
    // A quoted name fills the place of a name after FROM, UPDATE, ...: a call may follow it.
    FLastWord = FElement;
    const std::string type = MappedTypeText(FDataMapList, FElement, CvtTo);
    FElement = type != FElement ? type : MapDottedName(FElement, CvtFrom, CvtTo);
    FProcessedScript += WrittenElement();
    return;
  }
  if (FElement == "(" || FElement == ")" || !IsWordToken(FToken)) {
    FProcessedScript += WrittenElement();
    return;
  }
  if (SameText(FElement, "set")) {
    ConvertSetStatement(CvtFrom, CvtTo);
    return;
  }
  if (SameText(FElement, "create")) {
    FProcessedScript += WrittenElement();
    std::string comments;
    SkipWhiteSpace(comments, /*Append=*/true);
    if (FEOF)
      return;
    if (SameText(FElement, "view")) {
      CvtView(CvtFrom, CvtTo); // writes its own object word
      return;
    }
    FProcessedScript += WrittenElement();
    if (SameText(FElement, "table"))
      CvtTable(CvtFrom, CvtTo);
    return;
  }
  if (SameText(FElement, "declare")) {
    ConvertDeclare(CvtFrom, CvtTo);
    return;
  }
  const std::string element = FElement;
  FProcessedScript += CvtBodyWord(element, ends, CvtFrom, CvtTo);
}

// SET: an option statement of SQL Server (SET NOCOUNT ON) has no meaning elsewhere and becomes
// a comment line; any other SET keeps its words, its variables converted.
void TMapParser::ConvertSetStatement(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  const bool ss_my = IsSsToMySQL(CvtFrom, CvtTo);
  std::string text = WrittenElement();
  bool option = false;
  const auto statement_ends = [this] {
    const TTokenBreak ends = CurrentBreak();
    return FElement == ";" || FElement.find_first_of("\r\n") != std::string::npos ||
           IsLineBreak(ends) || ends == TTokenBreak::tbSemiColon;
  };
  if (!statement_ends()) {
    bool decided = false;
    for (;;) {
      NextElement();
      if (FEOF)
        break;
      if (option && FToken == tkSymbol && IsStatementWord(FElement)) {
        // SET NOCOUNT ON SELECT ...: the next statement stays out of the comment.
        TrimRightBlanks(text);
        if (!EndsWithLineBreak(text))
          text += "\r\n";
        FProcessedScript += "-- " + text;
        ReuseElement();
        return;
      }
      if (FToken == tkVariable) {
        text += CvtVariableRef(FElement, CvtFrom, /*Register=*/true);
        text += BreakText(CurrentBreak());
      } else {
        if (ss_my && (FToken == tkString || FToken == tkHexNumber || FToken == 13))
          FElement = WithoutNationalPrefix(FElement);
        text += WrittenElement();
      }
      if (!decided && !IsSpaceOrComment()) {
        decided = true;
        option = IsSqlServerStyle(CvtFrom) && !IsSqlServerStyle(CvtTo) &&
                 IsOneOfWords(StripQuoteChars(FElement), kSetOptions);
        if (!option)
          break; // the rest of the statement is converted element by element
      }
      if (statement_ends())
        break;
    }
  }
  FProcessedScript += option ? "-- " + text : text;
  ConsumeElement();
}

bool TMapParser::ConvertDeclare(TProcessStyle CvtFrom, TProcessStyle CvtTo, bool WriteKeyword) {
  if (!FHoistDeclarations)
    return ConvertDeclaration(CvtFrom, CvtTo, WriteKeyword);
  // MySQL takes declarations only at the start of a block: they move to the body's start.
  EndBodyStatement();
  const size_t mark = FProcessedScript.size();
  const bool result = ConvertDeclaration(CvtFrom, CvtTo, WriteKeyword);
  std::string text = FProcessedScript.substr(mark);
  FProcessedScript.resize(mark);
  FStatement.Reset(); // the declaration ends where it goes
  TrimRightWhite(text);
  if (text.empty())
    return result;
  EndStatementAt(text, 0);
  FHoisted += text + "\r\n";
  return result;
}

bool TMapParser::ConvertDeclaration(TProcessStyle CvtFrom, TProcessStyle CvtTo,
                                    bool WriteKeyword) {
  if (WriteKeyword) {
    FProcessedScript += FElement;
    const std::string_view ends = BreakText(CurrentBreak());
    FProcessedScript += ends.empty() ? std::string_view(" ") : ends;
  }
  const bool to_mysql = CvtTo == TProcessStyle::psMySQL;
  bool name_seen = false;
  bool type_seen = false;
  bool reuse = false;
  bool fresh_keyword = false; // blanks right after a DECLARE written here go
  int depth = 0;
  // Writes Text with the current break; true when that break ends the declaration. Several
  // variables in one MySQL DECLARE would share the last one's type: each gets its own.
  const auto write = [&](const std::string& Text) {
    const TTokenBreak ends = CurrentBreak();
    FProcessedScript += Text;
    if (ends == TTokenBreak::tbComma && depth <= 0 && type_seen && to_mysql) {
      FProcessedScript += "; DECLARE ";
      name_seen = type_seen = false;
      fresh_keyword = true;
      return false;
    }
    FProcessedScript += BreakText(ends);
    return ends == TTokenBreak::tbSemiColon && depth <= 0;
  };
  for (;;) {
    if (!reuse)
      NextElement();
    reuse = false;
    if (FEOF)
      return false;
    if (FToken == tkWhiteSpace || FToken == '\t') {
      if (fresh_keyword && !IsLineBreak(CurrentBreak()))
        continue;
      if (write(FElement))
        return true;
      continue;
    }
    fresh_keyword = false;
    if (FToken == tkLineComment || FToken == tkBlockComment) {
      FProcessedScript += WrittenElement();
      continue;
    }
    if (FElement == "(" || FElement == ")") {
      depth += FElement == "(" ? 1 : -1;
      FProcessedScript += WrittenElement();
      continue;
    }
    if (FElement == ";") {
      FProcessedScript += WrittenElement();
      return true;
    }
    const bool word = IsWordToken(FToken);
    if (word && (IsOneOfWords(FElement, kDeclarationEnds) ||
                 (SameText(FElement, "set") &&
                  !(CvtFrom == TProcessStyle::psMySQL && name_seen)))) {
      // The next statement: its converter takes it from here.
      ReuseElement();
      return true;
    }
    if (word && SameText(FElement, "as")) {
      std::string comments;
      SkipWhiteSpace(comments, /*Append=*/true);
      if (FEOF)
        return false;
      type_seen = true;
      if (write(MappedTypeText(FDataMapList, FElement, CvtTo)))
        return true;
      continue;
    }
    if (!name_seen) {
      const std::string name = CvtVarName(FElement, CvtFrom);
      FProcessedScript += name;
      const std::string_view ends = BreakText(CurrentBreak());
      FProcessedScript += ends.empty() ? std::string_view(" ") : ends;
      name_seen = true;
      std::string comments;
      SkipWhiteSpace(comments, /*Append=*/true);
      if (FEOF)
        return false;
      reuse = true;
      continue;
    }
    if (!type_seen) {
      type_seen = true;
      if (write(MappedTypeText(FDataMapList, FElement, CvtTo)))
        return true;
      continue;
    }
    // An initial value: SQL Server writes "= v", MySQL "DEFAULT v".
    std::string text = FElement;
    if (FElement == "=" && to_mysql)
      text = "DEFAULT";
    else if (word && SameText(FElement, "default") && IsSqlServerStyle(CvtTo))
      text = "=";
    else if (FToken == tkVariable)
      text = CvtVariableRef(FElement, CvtFrom, /*Register=*/true);
    if (write(text))
      return true;
  }
}

bool TMapParser::CvtBlock(TProcessStyle CvtFrom, TProcessStyle CvtTo, bool) {
  const bool ss_my = IsSsToMySQL(CvtFrom, CvtTo);
  // Where hoisted declarations go: after the BEGIN that opens the body.
  std::string head = FProcessedScript;
  TrimRightWhite(head);
  const bool body_open =
      head.size() >= 5 && SameText(std::string_view(head).substr(head.size() - 5), "begin");
  size_t hoist_at = body_open ? FProcessedScript.size() : std::string::npos;
  // The BEGIN ... END nesting; a BEGIN that the routine converter wrote counts.
  int depth = body_open ? 1 : 0;
  FHoisted.clear();
  FHoistDeclarations = ss_my;
  FEndStatements = ss_my;
  FConditionOpen = false;
  FStatement.Reset();
  struct TReset {
    TMapParser& Parser;
    ~TReset() {
      Parser.FHoistDeclarations = false;
      Parser.FEndStatements = false;
      Parser.FConditionOpen = false;
    }
  } reset{*this};
  for (;;) {
    NextElement();
    if (FEOF)
      break;
    if (IsWordToken(FToken) && BodyControlFlow(CvtFrom, CvtTo))
      continue;
    if (IsWordToken(FToken) && SameText(FElement, "begin")) {
      if (ss_my)
        EndBodyStatement();
      ++depth;
      ConvertStatementElement(CvtFrom, CvtTo);
      if (hoist_at == std::string::npos)
        hoist_at = FProcessedScript.size();
      continue;
    }
    if (IsWordToken(FToken) && SameText(FElement, "end")) {
      if (ss_my)
        EndBodyStatement();
      const size_t at = FProcessedScript.size();
      ConvertStatementElement(CvtFrom, CvtTo);
      // A block inside the body is a statement of the block around it: END; in MySQL.
      if (--depth > 0 && ss_my)
        FStatement.Open(at, "end", FBracketOpenCount);
      continue;
    }
    ConvertStatementElement(CvtFrom, CvtTo);
  }
  if (ss_my) {
    EndBodyStatement(); // a body without its END: the routine converter closes the block
    if (!FHoisted.empty()) {
      if (hoist_at == std::string::npos || hoist_at > FProcessedScript.size())
        hoist_at = 0;
      if (hoist_at > 0 && !EndsWithLineBreak(std::string_view(FProcessedScript).substr(0, hoist_at)))
        FHoisted.insert(0, "\r\n");
      FProcessedScript.insert(hoist_at, FHoisted);
      FHoisted.clear();
    }
    FProcessedScript = DropNationalPrefixes(FProcessedScript);
  }
  return true;
}

bool TMapParser::ConvertIf(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  ConvertSqlServerFlow(CvtFrom, CvtTo, kIfWords.Open, kIfWords.Close, kIfWords.TakesElse);
  return true;
}

bool TMapParser::ConvertWhile(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  ConvertSqlServerFlow(CvtFrom, CvtTo, kWhileWords.Open, kWhileWords.Close,
                       kWhileWords.TakesElse);
  return true;
}

// IF c BEGIN ... END [ELSE ...] and WHILE c BEGIN ... END, or with one statement in place of
// the block; for MySQL: IF c THEN ... [ELSE ...] END IF; and WHILE c DO ... END WHILE;.
void TMapParser::ConvertSqlServerFlow(TProcessStyle CvtFrom, TProcessStyle CvtTo,
                                      std::string_view OpenWord, std::string_view CloseWords,
                                      bool TakesElse) {
  const bool to_mysql = CvtTo == TProcessStyle::psMySQL;
  bool close_pending = to_mysql;
  bool open_written = false;
  const int keyword_depth = DepthBeforeElement();
  if (FEndStatements)
    EndBodyStatement(); // the statement before the IF or WHILE
  if (!EndsWithText(FProcessedScript, WrittenElement()))
    FProcessedScript += WrittenElement();
  const auto open = [&] {
    if (!to_mysql || open_written)
      return;
    open_written = true;
    if (AtLineStart(FProcessedScript)) {
      TrimRightWhite(FProcessedScript);
      FProcessedScript += " ";
    } else if (FProcessedScript.back() != ' ') {
      FProcessedScript += " ";
    }
    FProcessedScript += OpenWord;
    FProcessedScript += "\r\n";
  };
  const auto close = [&] {
    if (!close_pending)
      return;
    close_pending = false;
    EndBodyStatement();
    if (!AtLineStart(FProcessedScript)) {
      TrimRightBlanks(FProcessedScript);
      FProcessedScript += "\r\n";
    }
    FProcessedScript += CloseWords;
    FProcessedScript += "\r\n";
  };
  const auto is_word = [this](std::string_view Word) {
    return IsWordToken(FToken) && SameText(FElement, Word);
  };
  // Whether the current element begins the statement after a one-statement branch. In a
  // MySQL body the statement's words decide; elsewhere the end of its line does.
  const auto begins_next = [&] {
    if (!FEndStatements || !IsWordToken(FToken))
      return false;
    if (SameText(FElement, "if"))
      return !FStatement.TakesIf();
    return IsOneOfWords(FElement, "begin,end,else,while") ||
           FStatement.StartsStatement(FElement, CurrentBreak(), DepthBeforeElement());
  };
  // Blanks after a one-statement branch in a MySQL body, held back until the statement
  // goes on: when it does not, they follow the end of the IF or WHILE.
  std::string held;
  // The held blanks after the END IF; or END WHILE; that ends its own line.
  const auto held_after_close = [&] {
    std::string text = std::move(held);
    held.clear();
    if (AtLineStart(FProcessedScript)) {
      const size_t line_end = text.find('\n');
      if (line_end != std::string::npos &&
          text.find_first_not_of(" \t\r") == line_end)
        text.erase(0, line_end + 1);
    }
    return text;
  };
  // One element of a one-statement branch (Begun once its first element is written); true
  // when the branch is over, and the element is read again when it belongs to what follows.
  const auto statement_part = [&](bool Begun) {
    if (IsSpaceOrComment()) {
      const size_t mark = FProcessedScript.size();
      ConvertStatementElement(CvtFrom, CvtTo);
      if (!FEndStatements)
        return AtLineStart(FProcessedScript);
      held += FProcessedScript.substr(mark);
      FProcessedScript.resize(mark);
      return false;
    }
    if (Begun && begins_next()) {
      ReuseElement();
      return true;
    }
    FProcessedScript += held;
    held.clear();
    if (FEndStatements && is_word("case")) {
      ConvertCase(CvtFrom, CvtTo); // an expression of the statement
      return false;
    }
    if (IsWordToken(FToken) && BodyControlFlow(CvtFrom, CvtTo))
      return true;
    const bool semicolon = FElement == ";" || CurrentBreak() == TTokenBreak::tbSemiColon;
    if (is_word("declare"))
      ConvertDeclare(CvtFrom, CvtTo);
    else
      ConvertStatementElement(CvtFrom, CvtTo);
    return semicolon || (!FEndStatements && AtLineStart(FProcessedScript));
  };
  // A branch: a block in BEGIN ... END, or one statement. The current element starts it.
  const auto branch = [&](bool Started) {
    bool first = Started;
    for (;;) {
      if (!first) {
        NextElement();
        if (FEOF)
          return;
      }
      first = false;
      if (IsSpaceOrComment()) {
        ConvertStatementElement(CvtFrom, CvtTo);
        continue;
      }
      if (!is_word("begin"))
        break;
      // The block: nested BEGIN ... END pairs are plain statement lists in MySQL.
      if (!to_mysql)
        ConvertStatementElement(CvtFrom, CvtTo);
      int depth = 1;
      for (;;) {
        NextElement();
        if (FEOF)
          return;
        if (IsSpaceOrComment()) {
          ConvertStatementElement(CvtFrom, CvtTo);
          continue;
        }
        if (is_word("begin")) {
          ++depth;
          if (to_mysql)
            EndBodyStatement();
          else
            ConvertStatementElement(CvtFrom, CvtTo);
          continue;
        }
        if (is_word("end")) {
          --depth;
          if (to_mysql)
            EndBodyStatement();
          else
            ConvertStatementElement(CvtFrom, CvtTo);
          if (depth == 0)
            return;
          continue;
        }
        if (IsWordToken(FToken) && BodyControlFlow(CvtFrom, CvtTo))
          continue;
        if (is_word("declare"))
          ConvertDeclare(CvtFrom, CvtTo);
        else
          ConvertStatementElement(CvtFrom, CvtTo);
      }
    }
    // One statement.
    for (bool first_part = true;; first_part = false) {
      if (!first_part) {
        NextElement();
        if (FEOF)
          return;
      }
      if (statement_part(/*Begun=*/!first_part))
        return;
    }
  };

  // The condition: up to BEGIN, a statement word, or anything after its line ended, outside
  // its brackets (IF EXISTS (SELECT ...) goes on). Its words belong to no statement.
  const auto ends_condition = [&](bool LineEnded) {
    if (is_word("begin"))
      return true;
    if (DepthBeforeElement() > keyword_depth)
      return false;
    return LineEnded ||
           (IsWordToken(FToken) && (IsStatementKeyword(FElement, CurrentBreak()) ||
                                    (IsStatementWord(FElement) && !SameText(FElement, "update"))));
  };
  bool line_ended = false;
  FConditionOpen = true;
  for (;;) {
    NextElement();
    if (FEOF) {
      FConditionOpen = false;
      close();
      return;
    }
    if (IsSpaceOrComment()) {
      ConvertStatementElement(CvtFrom, CvtTo);
      line_ended = line_ended || AtLineStart(FProcessedScript);
      continue;
    }
    if (ends_condition(line_ended))
      break;
    ConvertStatementElement(CvtFrom, CvtTo);
    line_ended = AtLineStart(FProcessedScript);
  }
  FConditionOpen = false;
  open();
  branch(/*Started=*/true);
  if (FEOF) {
    close();
    FProcessedScript += held_after_close();
    return;
  }
  // What follows the branch: an ELSE continues the statement; anything else is the caller's.
  std::string gap;
  for (;;) {
    NextElement();
    if (FEOF)
      break;
    if (!IsSpaceOrComment())
      break;
    const size_t mark = FProcessedScript.size();
    ConvertStatementElement(CvtFrom, CvtTo);
    gap += FProcessedScript.substr(mark);
    FProcessedScript.resize(mark);
  }
  if (TakesElse && !FEOF && is_word("else")) {
    if (to_mysql)
      EndBodyStatement();
    FProcessedScript += held + gap;
    held.clear();
    if (!AtLineStart(FProcessedScript)) {
      TrimRightBlanks(FProcessedScript);
      FProcessedScript += "\r\n";
    }
    FProcessedScript += FElement;
    FProcessedScript += "\r\n";
    branch(/*Started=*/false);
    close();
    FProcessedScript += held_after_close();
    return;
  }
  close();
  FProcessedScript += held_after_close();
  FProcessedScript += gap;
  if (!FEOF)
    ReuseElement();
}

bool TMapParser::ConvertCase(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  TakeBodyElement();
  if (!EndsWithText(FProcessedScript, WrittenElement()))
    FProcessedScript += WrittenElement();
  int depth = 0;
  for (;;) {
    NextElement();
    if (FEOF)
      return true;
    const bool word = IsWordToken(FToken);
    if (word && SameText(FElement, "begin")) {
      ++depth;
    } else if (word && SameText(FElement, "end")) {
      ConvertStatementElement(CvtFrom, CvtTo);
      if (depth == 0)
        return true;
      --depth;
      continue;
    } else if (word && !IsSpaceOrComment() && CvtControlFlow(CvtFrom, CvtTo)) {
      continue;
    } else if (word && SameText(FElement, "declare")) {
      ConvertDeclare(CvtFrom, CvtTo);
      continue;
    }
    ConvertStatementElement(CvtFrom, CvtTo);
  }
}

bool TMapParser::ConvertRepeat(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  if (!EndsWithText(FProcessedScript, WrittenElement()))
    FProcessedScript += WrittenElement();
  bool until_seen = false;
  for (;;) {
    NextElement();
    if (FEOF)
      return true;
    const bool word = IsWordToken(FToken);
    if (until_seen && word && SameText(FElement, "end")) {
      std::string comments;
      SkipWhiteSpace(comments, /*Append=*/true);
      if (FEOF) {
        FProcessedScript += "END";
        return true;
      }
      if (IsWordToken(FToken) && SameText(FElement, "repeat")) {
        FProcessedScript += "END ";
        FProcessedScript += WrittenElement();
        return true;
      }
      FProcessedScript += "END ";
      ReuseElement();
      continue;
    }
    if (!until_seen && word && SameText(FElement, "until")) {
      until_seen = true;
      ConvertStatementElement(CvtFrom, CvtTo);
      continue;
    }
    if (IsSpaceOrComment()) {
      ConvertStatementElement(CvtFrom, CvtTo);
      continue;
    }
    if (word && CvtControlFlow(CvtFrom, CvtTo))
      continue;
    if (word && SameText(FElement, "declare"))
      ConvertDeclare(CvtFrom, CvtTo);
    else
      ConvertStatementElement(CvtFrom, CvtTo);
  }
}

} // namespace orv
