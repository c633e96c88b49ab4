// The statement and routine header handlers of TDependencyExtract3; the column, constraint,
// index, key and table handlers are in def_depend_table.cpp.

#include "compare/def_depend_extract.h"

#include "compare/def_depend_text.h"

#include "core/text_compare.h"
#include "sqltext/lexor.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv {

using depend_text::OneOf;

namespace {

// Stands in for the buffer argument where a handler is called from code that has no buffer of its
// own to pass on.
const std::string kEmpty;

} // namespace

// ---- statements and routine headers ----------------------------------------------------------

ORV_DEPEND_HANDLER(TDependencyExtract3::CreateAlterMode) {
  if (Tracing())
    DoTrace(fmt::format("CreateAlterMode Step=enter Element={}", TraceText(FElement)));
  // The kind is fixed before the first read, because ProcessNextElement overwrites FElement. Pop
  // at the end needs the same item that was pushed.
  const TPopItem item = ElementIs("create") ? TPopItem::piCreate : TPopItem::piAlter;
  Push(item);
  // The body runs at least once, so the word CREATE or ALTER itself is left behind before the end
  // of the statement is tested.
  do {
    ProcessNextElement(buffer, Processed, currentToken);
    if (Tracing())
      DoTrace(fmt::format("CreateAlterMode Step=after-processnext State={} Element={} "
                          "TokenString={} Entire={} Ends={}",
                          EnumName(FState), TraceText(FElement), TraceText(TokenString()),
                          TraceText(EntireTokenString()), EnumName(Ends())));
  } while (!IsStatementEnd() && !IsBracketedEnd());
  Pop(item);
}

// Dispatches the elements of a DROP statement with piDrop on the stack for as long as it lasts.
// Handlers reached from here can tell from the stack that they stand inside a drop.
ORV_DEPEND_HANDLER(TDependencyExtract3::DropMode) {
  Push(TPopItem::piDrop);
  do
    ProcessNextElement(buffer, Processed, currentToken);
  while (!IsStatementEnd() && !IsBracketedEnd());
  Pop(TPopItem::piDrop);
}

// Reads an "@name type" list and records the types. The counter k is 1 only for the element right
// after an "@" name: in "@a int, @b T", reading "int" and "T" happens with k at 1, while "@b" is
// first read with k at 2 and sets it back on the next round.
void TDependencyExtract3::ReadFunctionParams() {
  // An empty list arrives as "(" with a closing break, and there is nothing to read in it.
  if (FElement == "(" && Ends() == TTokenBreak::tbCloseBracket)
    return;
  if (FElement == "(")
    NextElement();
  if (FElement == ")")
    return;
  int k = 1;
  bool read_next = true;
  do {
    if (!FElement.empty() && FElement.front() == '@')
      k = 1;
    // When AddDataType returned false it has already read one element past the type. That element
    // is examined in this round instead of being skipped by another read.
    if (read_next)
      NextElement();
    else
      read_next = true;
    if (k == 1 && IsNameOrCall())
      read_next = AddDataType(FElement);
    ++k;
  } while (!IsStatementEnd() && FBracketOpenCount != 0);
  // The break of the list's closing bracket must be forgotten, or the loop in CreateFunctionMode
  // would take it for its own end through IsBracketedEnd.
  ClearEnds();
}

void TDependencyExtract3::ReadRoutineParams(std::int32_t Depth) {
  // Parameters of the dialects without "@" names: [IN | OUT | INOUT] name type [, ...].
  int position = 0;
  // The caller has already read the first element of the list, so the first round examines it
  // without reading.
  bool read_next = false;
  for (;;) {
    if (read_next)
      NextElement();
    read_next = true;
    // Mode words do not count as names. In "p_id IN NUMBER, p_x OUT T_X", p_id is position 1 and
    // NUMBER position 2, so NUMBER goes to AddDataType; the comma sets the count back for p_x.
    if (IsNameOrCall() && !OneOf(FElement, {"in", "out", "inout", "nocopy"})) {
      ++position;
      if (position == 2)
        read_next = AddDataType(FElement);
    }
    if (Ends() == TTokenBreak::tbComma)
      position = 0;
    // Depth is the bracket count from before the list opened, so brackets nested inside a
    // parameter do not end the list.
    if (IsStatementEnd() || FBracketOpenCount <= Depth)
      break;
  }
  ClearEnds();
}

void TDependencyExtract3::ReadFunctionWithOptions() {
  do {
    NextElement();
    // EXECUTE AS has an AS of its own, which must not be taken for the AS before the body. In
    // "WITH EXECUTE AS OWNER AS BEGIN" the reads here pass EXECUTE, AS and OWNER, and the loop
    // stops at the second AS.
    if (OneOf(FElement, {"execute", "exec"})) {
      NextElement();
      if (ElementIs("as"))
        NextElement();
    }
  } while (!IsStatementEnd() && !OneOf(FElement, {"begin", "as", "is", "return"}));
}

// Reads from RETURNS or RETURN up to the body, recording the returned type or the columns of a
// returned table. BodyReached is the real answer: the caller goes on with the body when it is true
// and leaves its loop when it is false.
bool TDependencyExtract3::ReadReturnsClause(std::string& currentToken, TProcessedMode& Processed,
                                            bool& BodyReached) {
  BodyReached = false;
  const std::int32_t depth = FBracketOpenCount;
  int k = 1;
  bool read_next = true;
  // Outside SQL Server a RETURN after the type can itself be the body, with no AS or BEGIN before
  // it.
  const bool return_starts_body = FLang != TLoadType::ltSQLServer;
  for (;;) {
    if (read_next)
      NextElement();
    else
      read_next = true;
    if (ElementIs("table")) {
      Push(TPopItem::piTable);
      BodyReached = true;
      for (;;) {
        NextElement();
        // An opening bracket shows up in three ways: as a higher count, as the break of the last
        // token, or as an element of its own. Any of them starts the column list.
        if (FBracketOpenCount > depth || Ends() == TTokenBreak::tbOpenBracket ||
            FElement == "(") {
          do {
            if (FElement == "(")
              NextElement();
            // Keys, checks and indexes of the table have their handlers, as in a table's list.
            DispatchElement(kEmpty, Processed);
            // A state other than exsNone means that DispatchElement left the element unclaimed, so
            // it is read as the start of a column definition.
            if (FState != TExtractState::exsNone)
              CreateColumnMode(kEmpty, currentToken, Processed);
            NextElement();
          } while (!IsStatementEnd() && !IsBracketedEnd() && FBracketOpenCount > depth);
        }
        if (ElementIs("with")) {
          ReadFunctionWithOptions();
          if (ElementIs("return")) {
            // The statement behind RETURN is dispatched right here. BodyReached then goes back to
            // false, so that the caller stops and does not read a body a second time.
            ProcessNextElement(kEmpty, Processed, currentToken);
            BodyReached = false;
            Pop(TPopItem::piTable);
            return true;
          }
        }
        if (IsStatementEnd() || OneOf(FElement, {"begin", "as", "is"})) {
          Pop(TPopItem::piTable);
          break;
        }
      }
      if (!BodyReached)
        return true;
    }
    if (ElementIs("with"))
      ReadFunctionWithOptions();
    if (OneOf(FElement, {"as", "is", "begin"}) || (return_starts_body && ElementIs("return"))) {
      BodyReached = true;
      return true;
    }
    if (k == 1 && IsName())
      read_next = AddDataType(FElement);
    ++k;
    if (IsStatementEnd() || BodyReached)
      return true;
  }
}

// Step 1 reads the function's name, step 2 the parameters and the RETURNS clause, and later steps
// dispatch the body. The depth is taken before the first read, so that a bracket opened by the
// parameter list shows as a higher count.
ORV_DEPEND_HANDLER(TDependencyExtract3::CreateFunctionMode) {
  Push(TPopItem::piFunc);
  const std::int32_t depth = FBracketOpenCount;
  int step = 1;
  bool params_done = false;
  bool body_reached = false;
  do {
    NextElement();
    // In a nested drop only the name follows, so no header is looked for.
    if (step == 1 && IsNameOrCall() && IsNestedDrop())
      break;
    if (step > 1 && body_reached) {
      DispatchElement(buffer, Processed);
      if (FState != TExtractState::exsNone)
        ColumnMode(buffer, currentToken, Processed);
    }
    if (step == 2 && !params_done) {
      if (FLang == TLoadType::ltSQLServer)
        ReadFunctionParams();
      else if (FBracketOpenCount > depth)
        ReadRoutineParams(depth);
      params_done = true;
    }
    if (step == 2) {
      // A header without parameters stands on RETURN(S) already.
      if (!OneOf(FElement, {"returns", "return"}))
        NextElement();
      if (OneOf(FElement, {"returns", "return"}))
        ReadReturnsClause(currentToken, Processed, body_reached);
      if (!body_reached)
        break;
    }
    ++step;
  } while (!IsStatementEnd() && Ends() != TTokenBreak::tbSemiColon && !IsBracketedEnd());
  // The closing bracket that ended this loop would also end the loop of the calling handler, so
  // the break and the element are both cleared. End of text still shows through FEOF.
  Pop(TPopItem::piFunc);
  ClearEnds();
  ResetElement();
}

// Reads a SQL Server procedure header and stops on the AS before the body, on a WITH clause, or at
// the statement's end. For "@a int AS", AddDataType reads AS ahead and returns false, and the loop
// test sees it before anything reads on.
bool TDependencyExtract3::ProcessHeaderParamWithExec() {
  int k = 1;
  bool read_next = true;
  while (!IsStatementEnd() && !ElementIs("as")) {
    if (!FElement.empty() && FElement.front() == '@')
      k = 1;
    if (ElementIs("with")) {
      for (;;) {
        NextElement();
        if (ElementIs("replication") || IsStatementEnd() || ElementIs("as"))
          break;
        if (OneOf(FElement, {"exec", "execute"})) {
          // For "WITH EXECUTE AS OWNER AS" these reads pass the inner AS and OWNER and leave the
          // element on the AS that starts the body.
          NextElement();
          if (ElementIs("as"))
            NextElement();
          NextElement();
          break;
        }
      }
      break;
    }
    if (read_next)
      NextElement();
    else
      read_next = true;
    if (k == 1 && IsNameOrCall())
      read_next = AddDataType(FElement);
    ++k;
  }
  return true;
}

// The first element is the name. The header is read once, on the second element, after which
// body_started sends the rest to the dispatcher; an AS in second place means there are no
// parameters.
ORV_DEPEND_HANDLER(TDependencyExtract3::ProcedureMode) {
  Push(TPopItem::piProcedure);
  const std::int32_t depth = FBracketOpenCount;
  int position = 1;
  bool body_started = false;
  do {
    NextElement();
    if (position == 1 && IsNameOrCall() && IsNestedDrop())
      break;
    if (position > 1) {
      if (ElementIs("as")) {
        body_started = true;
      } else if (body_started) {
        DispatchElement(buffer, Processed);
        if (FState != TExtractState::exsNone)
          ColumnMode(buffer, currentToken, Processed);
      }
    }
    if (!body_started && position > 1) {
      if (FLang == TLoadType::ltSQLServer) {
        ProcessHeaderParamWithExec();
      } else if (FBracketOpenCount > depth) {
        ReadRoutineParams(depth);
      } else if (!OneOf(FElement, {"is", "as"})) {
        // No parameter list: the element already read belongs to the body.
        DispatchElement(buffer, Processed);
      }
      body_started = true;
    }
    if (TokenString() != ";")
      ++position;
  } while (!IsStatementEnd() && Ends() != TTokenBreak::tbSemiColon && !IsBracketedEnd());
  Pop(TPopItem::piProcedure);
  ClearEnds();
  ResetElement();
}

// Records the name after EXTERNAL NAME in the table list. An element other than NAME belongs to
// another clause and goes back to the dispatcher.
ORV_DEPEND_HANDLER(TDependencyExtract3::ExternalMode) {
  for (;;) {
    NextElement();
    if (!ElementIs("name")) {
      DispatchElement(buffer, Processed);
      return;
    }
    NextElement();
    if (IsName())
      AddTable(FElement);
    if (IsStatementEnd() || Ends() == TTokenBreak::tbSemiColon) {
      ResetElement();
      ClearEnds();
      return;
    }
  }
}

ORV_DEPEND_HANDLER(TDependencyExtract3::EndMode) { ResetElement(); }

namespace {

/// The text inside a string literal token ('a''b' or N'a''b'), its doubled quotes made single.
std::string LiteralContent(std::string_view Token) {
  if (!Token.empty() && (Token.front() == 'N' || Token.front() == 'n'))
    Token.remove_prefix(1);
  if (Token.empty() || Token.front() != '\'')
    return {};
  Token.remove_prefix(1);
  // An unterminated literal has no closing quote, so the last character is dropped only when it is
  // one.
  if (!Token.empty() && Token.back() == '\'')
    Token.remove_suffix(1);
  std::string out;
  for (std::size_t index = 0; index < Token.size(); ++index) {
    out += Token[index];
    if (Token[index] == '\'' && index + 1 < Token.size() && Token[index + 1] == '\'')
      ++index;
  }
  return out;
}

// The reverse of LiteralContent. ProcessObject later strips the outer quotes and halves the
// doubled ones before it reads the text.
std::string QuotedLiteral(std::string_view Content) {
  std::string out = "'";
  for (char c : Content) {
    out += c;
    if (c == '\'')
      out += '\'';
  }
  return out + "'";
}

} // namespace

void TDependencyExtract3::CollectDynamicSql(const std::string& buffer, TProcessedMode& Processed,
                                            bool& EndStatement) {
  // String literals joined by "+" are one statement: 'SELECT * FROM ' + 'T' reads SELECT * FROM T.
  std::string content = LiteralContent(TokenString());
  bool last_was_string = true;
  bool bracketed_end = false;
  while (!IsStatementEnd() && !IsBracketedEnd()) {
    NextElement();
    const bool literal = FState == TExtractState::exsLiteral;
    const bool symbol = FState == TExtractState::exsSymbol;
    // In 'a' + T the "+" leaves last_was_string false, so the symbol T is dispatched and
    // collecting ends. The text gathered so far is still queued below.
    if (!last_was_string && symbol) {
      DispatchElement(buffer, Processed);
      EndStatement = true;
      break;
    }
    // A variable is neither literal nor symbol and ends the statement text here, so 'SELECT * FROM
    // ' + @t queues only the first part.
    if (!literal && !(symbol && Ends() == TTokenBreak::tbNone))
      break;
    last_was_string = FToken == tkString;
    if (last_was_string)
      content += LiteralContent(TokenString());
    if (IsBracketedEnd())
      bracketed_end = true;
  }
  if (bracketed_end || IsBracketedEnd())
    EndStatement = true;
  // The text is queued, not read at once, because the lexer is still in the middle of the outer
  // script.
  FExecExtras.push_back(QuotedLiteral(content));
}

// Records what an EXECUTE calls: a name goes to the function list, a string literal to
// CollectDynamicSql. Without brackets at most one element after the callee is looked at, apart
// from the context words skipped below; with them, reading goes on to the closing bracket.
ORV_DEPEND_HANDLER(TDependencyExtract3::ExecMode) {
  bool in_bracket = Ends() == TTokenBreak::tbOpenBracket;
  int step = 1;
  for (;;) {
    NextElement();
    if (FElement == "(" || Ends() == TTokenBreak::tbOpenBracket)
      in_bracket = true;
    if (step == 1) {
      if (FState == TExtractState::exsLiteral) {
        bool end_statement = false;
        CollectDynamicSql(buffer, Processed, end_statement);
        if (end_statement)
          break;
      } else if (IsName() && !ElementIs("as")) {
        // EXECUTE AS switches the security context; it calls nothing.
        AddFunction(FElement);
      }
    }
    if (in_bracket && IsBracketedEnd())
      break;
    if (step < 2 || in_bracket) {
      ++step;
      if (IsStatementEnd())
        break;
      continue;
    }
    while (OneOf(FElement, {"as", "at", "login", "user", "caller", "data_source"}) &&
           !IsStatementEnd())
      NextElement();
    if (ElementIs("object")) {
      NextElement();
      if (IsName())
        AddTable(FElement);
    } else if (OneOf(FElement, {"type", "for", "xml"})) {
      NextElement();
    }
    break;
  }
  ResetElement();
}

// Names and calls that survive dispatch are recorded as columns and functions. An END still
// standing as the element is left untouched for the enclosing block.
ORV_DEPEND_HANDLER(TDependencyExtract3::PrintMode) {
  Push(TPopItem::piPrint);
  do {
    ProcessNextElement(buffer, Processed, currentToken);
    if (IsCall())
      AddFunction(FElement);
    else if (IsName())
      AddColumn(FElement);
  } while (!IsStatementEnd() && !ElementIs("end"));
  Pop(TPopItem::piPrint);
  if (!ElementIs("end")) {
    ClearEnds();
    ResetElement();
  }
}

} // namespace orv
