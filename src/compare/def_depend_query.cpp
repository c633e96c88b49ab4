// The query clause, expression, function and join handlers of TDependencyExtract3.

#include "compare/def_depend_extract.h"

#include "compare/def_depend_text.h"

#include "core/text_compare.h"
#include "sqltext/lexor.h"

#include <algorithm>
#include <array>

namespace orv {

using depend_text::OneOf; using depend_text::HasRowPrefix; using depend_text::CleanRaw; using depend_text::WithoutTrailingDots;

namespace {

// Passed as buffer where a handler calls another without handing on its own text; as a named
// object it outlives each call that holds a reference to it.
const std::string kEmpty;

// Words that, inside the brackets after a name, show the name to be a table: AFunctionMode records
// Orders in "Orders (NOLOCK)" through AddTable instead of AddFunction. Keep the array size equal
// to the number of words: a larger size leaves empty entries, which an empty element would match.
constexpr std::array<std::string_view, 19> kCallHints = {
    "KEEPIDENTITY", "KEEPDEFAULTS", "HOLDLOCK", "IGNORE_CONSTRAINTS", "IGNORE_TRIGGERS",
    "NOLOCK", "NOWAIT", "PAGLOCK", "READCOMMITTED", "READCOMMITTEDLOCK", "READPAST",
    "REPEATABLEREAD", "ROWLOCK", "SERIALIZABLE", "SNAPSHOT", "TABLOCK", "TABLOCKX", "UPDLOCK",
    "XLOCK"};

bool IsCallHint(std::string_view Word) {
  return std::any_of(kCallHints.begin(), kCallHints.end(),
                     [&](std::string_view w) { return SameText(w, Word); });
}

} // namespace

// ---- query clauses ---------------------------------------------------------------------------

ORV_DEPEND_HANDLER(TDependencyExtract3::SelectMode) {
  // The bracket depth at the start marks the query's own level. Once a read drops the count below
  // it, the bracket around a subquery has closed, so the loop leaves before the element in hand is
  // taken for another column.
  const std::int32_t depth = FBracketOpenCount;
  Push(TPopItem::piSelect);
  do {
    ProcessNextElement(buffer, Processed, currentToken);
    if (FBracketOpenCount < depth)
      break;
    // Calls are tested first so that their name reaches AddFunction. With piTable anywhere on the
    // stack, what is read belongs to a table definition and goes to CreateColumnMode.
    if (IsCall())
      AFunctionMode(buffer, currentToken, Processed);
    else if (PopContains(TPopItem::piTable))
      CreateColumnMode(buffer, currentToken, Processed);
    else
      ColumnMode(buffer, currentToken, Processed);
  } while (!IsStatementEnd() && !IsBracketedEnd() && FBracketOpenCount >= depth);
  ResetElement();
  Pop(TPopItem::piSelect);
}

// The sort items are read just like a select list, with piSelect pushed, so each name passes
// through ColumnMode.
ORV_DEPEND_HANDLER(TDependencyExtract3::OrderMode) { SelectMode(kEmpty, currentToken, Processed); }

// Position 1 means the comma-separated source list is still being read; position 2 means something
// else has come and the rest is only read through. In "FROM a, b WHERE ...", a is recorded first,
// its comma makes the loop read and record b, and WHERE, which has no comma, moves position to 2
// for good.
ORV_DEPEND_HANDLER(TDependencyExtract3::FromMode) {
  Push(TPopItem::piFrom);
  const std::int32_t depth = FBracketOpenCount;
  ProcessNextElement(buffer, Processed, currentToken);
  RecordTableSource(buffer, currentToken, Processed);
  // A source that ends its statement ends the clause: the next statement is not read here.
  if (!IsStatementEnd() && !(Ends() == TTokenBreak::tbCloseBracket || FElement == ")")) {
    int position = 1;
    do {
      // When the first source already ended at its comma, no read is made here; an extra one would
      // consume the second source before the comma test below sees it.
      if (position > 1 || Ends() != TTokenBreak::tbComma)
        ProcessNextElement(kEmpty, Processed, currentToken);
      if (position == 1 && (Ends() == TTokenBreak::tbComma || FElement == ",")) {
        ProcessNextElement(buffer, Processed, currentToken);
        if (IsNameOrCall())
          RecordTableSource(buffer, currentToken, Processed);
        else
          position = 2;
      } else if (position == 1) {
        position = 2;
      }
    } while (!IsStatementEnd() && !IsBracketedEnd() && FBracketOpenCount >= depth);
  }
  Pop(TPopItem::piFrom);
  if (FLang == TLoadType::ltMySQL)
    ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::WhereMode) {
  Push(TPopItem::piWhere);
  // A bracket that follows WHERE directly is already in the count, so the base lies one lower. In
  // "WHERE (a = 1) AND b = 2" the count is 1 and the base 0, so the closing bracket brings the
  // count to 0 and b is still read. The base is never negative.
  const std::int32_t base = Ends() == TTokenBreak::tbOpenBracket
                                ? std::max(FBracketOpenCount - 1, 0)
                                : FBracketOpenCount;
  do {
    ProcessNextElement(buffer, Processed, currentToken);
    // As everywhere in these handlers, a true result from ProcessColumn or ProcessAlias means that
    // the element in hand must still be dispatched.
    if (IsCall())
      AFunctionMode(buffer, currentToken, Processed);
    else if (IsNameOrCall() && ProcessColumn())
      DispatchElement(buffer, Processed);
  } while (FBracketOpenCount >= base && !IsStatementEnd());
  Pop(TPopItem::piWhere);
}

// Reads plain names as columns until a bracket or the end of the clause. The clause's own words
// are tested before the name test, otherwise BY or ROLLUP would be recorded as columns.
ORV_DEPEND_HANDLER(TDependencyExtract3::GroupMode) {
  for (;;) {
    NextElement();
    if (OneOf(FElement, {"rollup", "cube", "grouping", "sets", "by"})) {
      // words of the clause itself
    } else if (OneOf(FElement, {"having", "order"})) {
      DispatchElement(buffer, Processed);
    } else if (FElement == "(" || Ends() == TTokenBreak::tbOpenBracket) {
      break;
    } else if (IsName()) {
      AddColumn(FElement);
    }
    if (IsStatementEnd() || IsBracketedEnd())
      return;
  }
  // Reached only through the break at a bracket; the clause end inside the loop returns directly.
  AddColumnsToClauseEnd();
}

// The meaning of ON depends on the innermost item of the stack: a join or merge condition, the
// table of an index, the storage or foreign key action of a table or constraint, or the ON COMMIT
// of a temporary table. Pushing the wrong item before reading therefore sends ON into the wrong
// branch.
ORV_DEPEND_HANDLER(TDependencyExtract3::OnMode) {
  if (IsLastPop({TPopItem::piFrom, TPopItem::piMerge})) {
    Push(TPopItem::piOn);
    // The condition also ends at a word that starts the next join or clause. That word is looked
    // up in the token text, not in FElement, which the handlers called in between may have reset.
    do {
      ProcessNextElement(buffer, Processed, currentToken);
      if (IsCall())
        AFunctionMode(buffer, currentToken, Processed);
      else if (IsName())
        AddColumn(FElement);
      if (IsStatementEnd() || IsBracketedEnd() || Ends() == TTokenBreak::tbComma ||
          Ends() == TTokenBreak::tbSemiColon)
        break;
    } while (!OneOf(TokenString(), {"left", "right", "inner", "outer", "group", "order"}));
    ResetElement();
    Pop(TPopItem::piOn);
    return;
  }
  // In "CREATE INDEX ix ON t (a, b)" the name after ON is the table; the rest of the statement is
  // read through ProcessNextElement.
  if (IsLastPop(TPopItem::piIndex)) {
    NextElement();
    DispatchElement(buffer, Processed);
    if (IsNameOrCall())
      AddTable(FElement);
    while (!IsStatementEnd())
      ProcessNextElement(buffer, Processed, currentToken);
    return;
  }
  if (IsLastPop({TPopItem::piTable, TPopItem::piConstraint})) {
    NextElement();
    // A foreign key's action (ON DELETE CASCADE, ON UPDATE NO ACTION, SET NULL, SET DEFAULT)
    // names nothing; the comma or bracket after it still ends the constraint or column.
    if (OneOf(FElement, {"delete", "update"})) {
      // The second read is made only for NO and SET, whose action has two words. "ON DELETE
      // CASCADE" is complete after one read, and another would run past the comma that ends the
      // constraint.
      NextElement();
      if (OneOf(FElement, {"no", "set"}))
        NextElement();
      ResetElement();
      return;
    }
    // Otherwise a file group, or a partition scheme with its column.
    if (IsNameOrCall())
      AddOther(FElement);
    // For "ON scheme(col)" only the scheme is recorded; the column in the bracket is read and
    // dropped.
    if (IsLastPop(TPopItem::piConstraint)) {
      if (Ends() == TTokenBreak::tbOpenBracket)
        NextElement();
      ResetElement();
      if (Ends() == TTokenBreak::tbCloseBracket)
        ClearEnds();
      return;
    }
    if (Ends() == TTokenBreak::tbOpenBracket)
      NextElement();
    ResetElement();
    ClearEnds();
    return;
  }
  if (IsLastPop(TPopItem::piCreate)) {
    // A temporary table's ON COMMIT DELETE | PRESERVE ROWS (Oracle, PostgreSQL), PRESERVE
    // DEFINITION or DROP names nothing; any other word after ON is read as it comes.
    NextElement();
    if (ElementIs("commit")) {
      // DELETE and PRESERVE are followed by one more word (ROWS or DEFINITION), which is read here
      // too; DROP stands alone.
      NextElement();
      if (OneOf(FElement, {"delete", "preserve"}))
        NextElement();
      ResetElement();
      return;
    }
    DispatchElement(buffer, Processed);
    return;
  }
  ResetElement();
}

// Reads the content of a bracket according to the innermost stack item: column definitions under
// piTable, table names under piFrom, otherwise columns. The guard bounds the recursion that nested
// brackets cause.
ORV_DEPEND_HANDLER(TDependencyExtract3::OpenBracket) {
  TNestingGuard guard(*this);
  const std::int32_t depth = FBracketOpenCount;
  if (Ends() == TTokenBreak::tbOpenBracket && FToken == '(') {
    // For a doubled bracket, "((", the token is cleared before the recursion; the inner call would
    // otherwise see the same '(' and call itself again without reading anything. If the inner call
    // returns with ')' as its token, the loop below is not entered.
    FToken = 0;
    OpenBracket(buffer, currentToken, Processed);
  }
  while (FToken != ')') {
    ProcessNextElement(buffer, Processed, currentToken);
    if (IsCall()) {
      AFunctionMode(buffer, currentToken, Processed);
      break;
    }
    if (IsLastPop(TPopItem::piTable)) {
      CreateColumnMode(buffer, currentToken, Processed);
    } else if (IsLastPop(TPopItem::piFrom)) {
      if (IsName())
        AddTable(FElement);
      if (ProcessAlias())
        DispatchElement(buffer, Processed);
    } else if (ProcessColumn()) {
      DispatchElement(buffer, Processed);
    }
    if (IsStatementEnd() || FBracketOpenCount < depth || IsBracketedEnd())
      break;
  }
  // The closing bracket has done its work here. Left in place, it would also end the loops of the
  // callers, which test for the same mark.
  if (Ends() == TTokenBreak::tbCloseBracket)
    ClearEnds();
  ResetElement();
  // After AS, INSERT and VALUES the word behind the bracket is no alias: in "INSERT t (a, b)
  // SELECT ..." the SELECT must stay available as a keyword.
  if (!IsLastPop({TPopItem::piAs, TPopItem::piInsert, TPopItem::piValues}) && ProcessAlias())
    DispatchElement(buffer, Processed);
}

// Within a column, AS is followed by one element, the alias. In a table's column list it starts a
// computed column, whose expression CheckMode reads with piAs pushed. Elsewhere everything up to
// the next comma, bracket end or statement end is read.
ORV_DEPEND_HANDLER(TDependencyExtract3::AsMode) {
  if (IsLastPop(TPopItem::piColumn)) {
    ProcessNextElement(buffer, Processed, currentToken);
    return;
  }
  if (IsLastPop(TPopItem::piTable)) {
    Push(TPopItem::piAs);
    CheckMode(buffer, currentToken, Processed);
    Pop(TPopItem::piAs);
    if (Ends() == TTokenBreak::tbCloseBracket)
      ClearEnds();
    return;
  }
  Push(TPopItem::piAs);
  do
    ProcessNextElement(buffer, Processed, currentToken);
  while (!IsStatementEnd() && !IsBracketedEnd() && Ends() != TTokenBreak::tbComma);
  Pop(TPopItem::piAs);
}

// WITH is decided by the innermost stack items, in order: table options, a column mask, a WITH
// inside OVER, TOP ... WITH TIES, a table hint, and last the common table expressions. The last
// case takes whatever the earlier ones leave, so a new meaning of WITH must be tested before it.
ORV_DEPEND_HANDLER(TDependencyExtract3::WithMode) {
  if (IsLastPop({TPopItem::piTable, TPopItem::piCreate})) {
    // The options end where their own bracket closes: inside the column list (a key's
    // WITH (FILLFACTOR = 80)) the column definitions after them are still to be read. Options
    // without a bracket (WITH FILLFACTOR = 80) end at the next comma.
    const bool bracketed = Ends() == TTokenBreak::tbOpenBracket;
    const std::int32_t depth = bracketed ? FBracketOpenCount : FBracketOpenCount + 1;
    do {
      NextElement();
      // The two reads step over the equals sign to the name, so "HISTORY_TABLE = dbo.h" records
      // dbo.h as a table.
      if (OneOf(FElement, {"history_table", "ledger_view"})) {
        NextElement();
        NextElement();
        if (IsName())
          AddTable(FElement);
      }
    } while (!IsStatementEnd() && FBracketOpenCount >= depth &&
             (bracketed || Ends() != TTokenBreak::tbComma));
    ResetElement();
    return;
  }
  if (IsLastPop(TPopItem::piMasked)) {
    do
      NextElement();
    while (!IsStatementEnd() && Ends() != TTokenBreak::tbComma && !IsBracketedEnd());
    ResetElement();
    return;
  }
  if (IsLastPop(TPopItem::piOver)) {
    ResetElement();
    return;
  }
  // TOP ... WITH TIES: after the row count the select list has begun, so the WITH is met
  // inside the column being read; taken for a common table expression it would swallow the
  // rest of the query with every table it names.
  if (IsLastPop({TPopItem::piAFunc, TPopItem::piSelect}) ||
      IsPopOrder({TPopItem::piColumn, TPopItem::piSelect})) {
    NextElement();
    if (!ElementIs("ties"))
      NextElement();
    DispatchElement(buffer, Processed);
    return;
  }
  // A table hint: WITH (NOLOCK) and the like.
  auto read_hint = [&] {
    ProcessNextElement(buffer, Processed, currentToken);
    ClearEnds();
    ResetElement();
  };
  // A bracket directly after WITH can only be a hint, as a common table expression starts with its
  // name.
  if (Ends() == TTokenBreak::tbOpenBracket) {
    read_hint();
    return;
  }
  // Common table expressions: WITH name [(columns)] AS (query) [, name ...] statement. Their
  // names are kept so that the statement's FROM does not record them as tables.
  for (;;) {
    NextElement();
    // The same hint, when the bracket arrives as an element of its own instead of ending the WITH.
    if (FElement == "(") {
      read_hint();
      return;
    }
    if (ElementIs("recursive"))
      NextElement();
    if (!IsNameOrCall() || IsStatementEnd())
      break;
    // The name is stored before its query is read, so a recursive query that selects from itself
    // already finds it in the list.
    FCteNames.push_back(CleanName(FElement));
    // A name that reads as a call carries a column list, "name (a, b) AS ...". The list only
    // renames the query's columns, so it is read past without recording anything.
    if (IsCall()) {
      while (!IsStatementEnd() && !IsBracketedEnd())
        NextElement();
      ClearEnds();
    }
    // Steps over AS, and over other words before it or after it, to the bracket that opens the
    // query.
    do
      NextElement();
    while (!IsStatementEnd() && FElement != "(" && Ends() != TTokenBreak::tbOpenBracket);
    if (IsStatementEnd())
      break;
    ProcessNextElement(buffer, Processed, currentToken);
    if (FElement == "(" || IsCall())
      while (!IsStatementEnd() && !IsBracketedEnd())
        ProcessNextElement(buffer, Processed, currentToken);
    NextElement();
    // An empty element that ends in a comma announces another expression. Any other element is the
    // first word of the main statement and is dispatched to its handler.
    if (FElement.empty() && Ends() == TTokenBreak::tbComma)
      continue;
    if (!FEOF)
      DispatchElement(buffer, Processed);
    break;
  }
  ResetElement();
}

// The row count is read and dropped. In "TOP (10) name" the mark of the closing bracket is cleared
// as well, since it would otherwise end the select list before name is read.
ORV_DEPEND_HANDLER(TDependencyExtract3::TopMode) {
  if (!IsLastPop({TPopItem::piSelect, TPopItem::piInsert}))
    return;
  const bool bracket = Ends() == TTokenBreak::tbOpenBracket || FElement == "(";
  NextElement();
  if (bracket)
    ClearEnds();
  ResetElement();
}

// ---- expressions -----------------------------------------------------------------------------

void TDependencyExtract3::GatherOracleStatement(std::string& Statement) const {
  // Appends the current piece of text, falling back from the element to the token and then to the
  // entire token. A space is added unless the piece ends in a blank or in punctuation, so "UPDATE"
  // and "t" give "UPDATE t " while "pkg." and "run" stay joined as "pkg.run ".
  std::string piece = FElement;
  if (piece.empty())
    piece = TokenString();
  if (piece.empty())
    piece = EntireTokenString();
  Statement += piece;
  // An empty string has no last character, and calling back() on it would be undefined.
  if (Statement.empty())
    return;
  const char last = Statement.back();
  if (std::string_view(" \t\r\n(),.;").find(last) == std::string_view::npos)
    Statement += ' ';
}

// Tries to take the element as a routine reference in an Oracle trigger; true means it is used up
// and ColumnMode must not read it again. Prefix belongs to the caller and carries a qualifier from
// one step to the next: "pkg." is held back, and the following "run" is recorded as pkg.run.
// Inside a SELECT the step does nothing and the ordinary column reading applies.
bool TDependencyExtract3::OracleTriggerStep(std::string& Prefix) {
  if (!InOracleTrigger() || PopContains(TPopItem::piSelect))
    return false;
  std::string cur = CleanRaw(FElement);
  if (cur.empty())
    cur = CleanRaw(TokenString());
  const bool function_like =
      IsCall() || (IsName() && Ends() == TTokenBreak::tbOpenBracket);
  auto handled = [&] {
    ResetElement();
    return true;
  };
  if (!Prefix.empty()) {
    if (!cur.empty()) {
      // The prefix is put in front only if the name does not already start with it, case ignored:
      // with prefix pkg, "run" becomes pkg.run and "PKG.run" stays as it is.
      const std::string full = LowerCaseAscii(cur).rfind(LowerCaseAscii(Prefix) + ".", 0) == 0
                                   ? cur
                                   : Prefix + "." + WithoutTrailingDots(cur);
      Prefix.clear();
      if (function_like) {
        AddFunction(full);
        // The arguments are read with a mode variable of their own, so what the handlers set in it
        // does not reach the caller.
        TProcessedMode processed = TProcessedMode::pmCheck;
        ProcessWithinFunction(kEmpty, processed, FElement);
        return handled();
      }
      // A name that HasRowPrefix accepts is not recorded as a routine and falls through to the
      // tests below.
      if (!HasRowPrefix(full)) {
        AddFunction(full);
        return handled();
      }
    } else if (TokenString() != ".") {
      // A lone dot keeps the prefix waiting for the rest of its name; any other token without an
      // element drops it, so that it is not attached to an unrelated name later.
      Prefix.clear();
    }
  }
  if (function_like) {
    AddFunction(FElement);
    TProcessedMode processed = TProcessedMode::pmCheck;
    ProcessWithinFunction(kEmpty, processed, FElement);
    return handled();
  }
  if (IsName() && FElement.find('.') != std::string::npos && !HasRowPrefix(CleanRaw(FElement))) {
    AddFunction(FElement);
    return handled();
  }
  // The name ends in a dot, so its second half is still to come; it is kept in Prefix until the
  // next step.
  if ((!cur.empty() && cur.back() == '.') || Ends() == TTokenBreak::tbFullStop) {
    const std::string bare = WithoutTrailingDots(cur);
    if (!HasRowPrefix(bare)) {
      Prefix = bare;
      return handled();
    }
  }
  const std::string raw = CleanRaw(TokenString());
  if (raw.find('.') != std::string::npos && !HasRowPrefix(raw)) {
    AddFunction(raw);
    return handled();
  }
  return false;
}

// Reads one item of a list up to its comma, statement end or closing bracket, with piColumn pushed
// so that AS and WITH know they stand inside a column.
ORV_DEPEND_HANDLER(TDependencyExtract3::ColumnMode) {
  TNestingGuard guard(*this);
  Push(TPopItem::piColumn);
  const bool oracle_trigger = InOracleTrigger();
  std::string prefix;
  std::string statement;
  // The text must be gathered before OracleTriggerStep, which resets the element it has handled.
  if (oracle_trigger)
    GatherOracleStatement(statement);
  if (!OracleTriggerStep(prefix)) {
    if (IsCall())
      AFunctionMode(buffer, currentToken, Processed);
    else if (ProcessColumn())
      DispatchElement(buffer, Processed);
  }
  // If the first element already ends the item, reading on would take in the beginning of the next
  // one.
  if (!(IsStatementEnd() || IsBracketedEnd() || Ends() == TTokenBreak::tbComma)) {
    const std::int32_t depth = FBracketOpenCount;
    do {
      ProcessNextElement(buffer, Processed, currentToken);
      if (oracle_trigger)
        GatherOracleStatement(statement);
      if (!OracleTriggerStep(prefix)) {
        if (IsCall())
          AFunctionMode(buffer, currentToken, Processed);
        else if (ProcessColumn())
          DispatchElement(buffer, Processed);
      }
      if (IsStatementEnd() || IsLocalBracketEnd(depth, false) ||
          (oracle_trigger && Ends() == TTokenBreak::tbSemiColon) ||
          (FElement.empty() && Ends() == TTokenBreak::tbComma))
        break;
    } while (!(IsStatementEnd() || IsBracketedEnd() || ElementIs("end")) &&
             Ends() != TTokenBreak::tbComma &&
             !(oracle_trigger && Ends() == TTokenBreak::tbSemiColon));
  }
  // Only now is the text of the whole item together, so references spread over several elements
  // can be found in it.
  if (oracle_trigger)
    ScanOracleStatements(statement);
  Pop(TPopItem::piColumn);
}

// Reads the arguments of a call and records its name afterwards, because a hint among the
// arguments turns the name into a table. The name is copied first, as each read replaces FElement.
ORV_DEPEND_HANDLER(TDependencyExtract3::AFunctionMode) {
  TNestingGuard guard(*this);
  std::string name = IsNameOrCall() ? FElement : std::string();
  // c.nodes(...) is a method of an xml column giving a rowset, not a routine to depend on.
  if (SameText(TokenString(), "nodes"))
    name.clear();
  bool alias = true;
  bool is_hint = false;
  Push(TPopItem::piSysFunc);
  const std::int32_t depth = FBracketOpenCount;
  while (!IsStatementEnd() && FBracketOpenCount >= depth) {
    NextElement();
    if (FElement == "(")
      continue;
    if (IsCallHint(FElement)) {
      is_hint = true;
      ResetElement();
      continue;
    }
    DispatchElement(buffer, Processed);
    // The count was taken with the call's own bracket open, so a ')' that brings it below depth is
    // the one that closes this call, not one nested in it.
    if (FToken == ')' && FBracketOpenCount < depth)
      break;
    if (IsCall()) {
      AFunctionMode(buffer, currentToken, Processed);
      break;
    }
    if (IsLastPop(TPopItem::piTable))
      CreateColumnMode(buffer, currentToken, Processed);
    else if (ProcessColumn())
      DispatchElement(buffer, Processed);
  }
  if (is_hint)
    AddTable(name);
  else
    AddFunction(name);
  Pop(TPopItem::piSysFunc);
  // Nothing that follows can be an alias inside an AS clause or when the call ends at a closing
  // bracket.
  if (IsLastPop(TPopItem::piAs) || (Ends() == TTokenBreak::tbCloseBracket && FToken == ')'))
    alias = false;
  if (Ends() == TTokenBreak::tbCloseBracket)
    ClearEnds();
  if (FElement == ")")
    ResetElement();
  if (alias && ProcessAlias())
    DispatchElement(buffer, Processed);
}

bool TDependencyExtract3::ProcessWithinFunction(const std::string& buffer,
                                                TProcessedMode& Processed,
                                                std::string& currentToken) {
  // Reads only the arguments: unlike AFunctionMode it records no name, so CastFunction and
  // OracleTriggerStep call AddFunction themselves before it. The result is always true.
  TNestingGuard guard(*this);
  const std::int32_t depth = FBracketOpenCount;
  do {
    ProcessNextElement(buffer, Processed, currentToken);
    if (FToken == ')' && FBracketOpenCount < depth)
      break;
    if (IsCall()) {
      AFunctionMode(buffer, currentToken, Processed);
      break;
    }
    if (IsLastPop(TPopItem::piTable))
      CreateColumnMode(buffer, currentToken, Processed);
    else if (ProcessColumn())
      DispatchElement(buffer, Processed);
  } while (!IsStatementEnd() && FBracketOpenCount >= depth);
  return true;
}

// For "CAST(price AS money)" position 1 records price as a column and the extra read steps to AS;
// the next pass reads money and records it as a data type.
ORV_DEPEND_HANDLER(TDependencyExtract3::CastFunction) {
  Push(TPopItem::piCast);
  const std::int32_t depth = FBracketOpenCount;
  int position = 1;
  do {
    ProcessNextElement(buffer, Processed, currentToken);
    if (position == 1) {
      if (IsCall()) {
        AddFunction(FElement);
        ProcessWithinFunction(buffer, Processed, currentToken);
      } else if (IsName()) {
        AddColumn(FElement);
      }
      NextElement();
    } else if (IsNameOrCall()) {
      AddDataType(FElement);
    }
    ++position;
  } while (!IsStatementEnd() && FBracketOpenCount >= depth);
  Pop(TPopItem::piCast);
  if (ProcessAlias())
    DispatchElement(buffer, Processed);
}

// The arguments are type, value and style. In "CONVERT(varchar, d, 120)" varchar goes to
// AddDataType, d is read as an expression and 120 is dropped.
ORV_DEPEND_HANDLER(TDependencyExtract3::ConvertFunction) {
  Push(TPopItem::piConvert);
  int position = 1;
  bool read_next = true;
  while (!IsStatementEnd()) {
    if (read_next)
      ProcessNextElement(buffer, Processed, currentToken);
    else
      read_next = true;
    // A bare comma is only a separator; it must not advance position, or the value would be taken
    // for the style.
    if (FElement.empty() && Ends() == TTokenBreak::tbComma)
      continue;
    if (position == 1) {
      // A false result keeps the element in hand, and the next pass treats it as the value without
      // reading again.
      read_next = AddDataType(FElement);
    } else if (position == 2) {
      if (IsCall())
        AFunctionMode(buffer, currentToken, Processed);
      else if (IsLastPop(TPopItem::piTable))
        CreateColumnMode(buffer, currentToken, Processed);
      else if (ProcessColumn())
        DispatchElement(buffer, Processed);
    } else if (position == 3) {
      ResetElement();
    } else {
      break;
    }
    if (Ends() == TTokenBreak::tbCloseBracket)
      break;
    ++position;
  }
  Pop(TPopItem::piConvert);
  if (ProcessAlias())
    DispatchElement(buffer, Processed);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::CaseMode) {
  Push(TPopItem::piCase);
  do {
    ProcessNextElement(buffer, Processed, currentToken);
    if (!FElement.empty()) {
      if (IsCall())
        AFunctionMode(buffer, currentToken, Processed);
      else if (IsName())
        AddColumn(FElement);
    }
  } while (!IsStatementEnd() && !SameText(TokenString(), "end") &&
           Ends() != TTokenBreak::tbSemiColon);
  Pop(TPopItem::piCase);
  // An alias is looked for only when nothing has ended the expression; after "END," the next word
  // belongs to the next column.
  const TTokenBreak ends = Ends();
  if (ends != TTokenBreak::tbComma && ends != TTokenBreak::tbCloseBracket &&
      ends != TTokenBreak::tbSemiColon && ProcessAlias())
    DispatchElement(buffer, Processed);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::CommaMode) { ResetElement(); }

// In a routine header IS means the same as AS and is rewritten to it, so the header reader has one
// word to look for. Elsewhere, as in "x IS NULL", it is dropped.
ORV_DEPEND_HANDLER(TDependencyExtract3::IsMode) {
  if (IsLastPop(TPopItem::piFunc))
    FElement = "AS";
  else
    ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::JoinMode) {
  // With piFrom on top of the stack, an ON read in the loop below takes the join condition branch
  // of OnMode.
  Push(TPopItem::piFrom);
  const std::int32_t depth = FBracketOpenCount;
  ProcessNextElement(buffer, Processed, currentToken);
  if (IsCall())
    AFunctionMode(buffer, currentToken, Processed);
  else if (IsName())
    AddTable(FElement);
  if (!IsBracketedEnd() && ProcessAlias())
    DispatchElement(buffer, Processed);
  if (!IsStatementEnd() && !(Ends() == TTokenBreak::tbCloseBracket || FElement == ")")) {
    do
      ProcessNextElement(buffer, Processed, currentToken);
    while (!IsStatementEnd() && !IsBracketedEnd() && FBracketOpenCount >= depth);
  }
  Pop(TPopItem::piFrom);
}

// The right side of APPLY is a source like any in FROM, be it a table or a call.
ORV_DEPEND_HANDLER(TDependencyExtract3::ApplyMode) { FromMode(buffer, currentToken, Processed); }

ORV_DEPEND_HANDLER(TDependencyExtract3::NextMode) {
  Push(TPopItem::piNext);
  const std::int32_t depth = FBracketOpenCount;
  // Every path through the body ends in a break, so it runs at most once; the loop lets each case
  // jump to the common ending.
  while (!IsStatementEnd()) {
    NextElement();
    if (!ElementIs("value")) {
      DispatchElement(buffer, Processed);
      break;
    }
    NextElement();
    if (!ElementIs("for")) {
      DispatchElement(buffer, Processed);
      break;
    }
    NextElement();
    if (IsName())
      AddTable(FElement);
    if (!IsStatementEnd() && Ends() != TTokenBreak::tbComma &&
        Ends() != TTokenBreak::tbCloseBracket) {
      NextElement();
      if (!ElementIs("over")) {
        DispatchElement(buffer, Processed);
        break;
      }
      // The window of OVER is read with NextElement alone, so none of its names is recorded.
      do
        NextElement();
      while (!IsStatementEnd() && !IsBracketedEnd() && FBracketOpenCount > depth);
    }
    break;
  }
  Pop(TPopItem::piNext);
  ResetElement();
  if (IsBracketedEnd())
    ClearEnds();
  // In "CAST(NEXT VALUE FOR s AS int)" the AS belongs to CastFunction, and looking for an alias
  // here would consume the type.
  if (!IsLastPop(TPopItem::piCast) && ProcessAlias())
    DispatchElement(buffer, Processed);
}

// In a trigger FOR introduces the events, and in a synonym it is left to the code that reads the
// synonym. Otherwise it is read here as FOR XML, FOR BROWSE or FOR JSON, or its words are
// dispatched one by one.
ORV_DEPEND_HANDLER(TDependencyExtract3::ForMode) {
  if (IsLastPop({TPopItem::piTrigger, TPopItem::piTriggerAction}) ||
      (IsLastPop(TPopItem::piWith) && PopContains(TPopItem::piTrigger))) {
    TriggerActionMode(buffer, currentToken, Processed);
    return;
  }
  if (IsLastPop(TPopItem::piSynonym))
    return;
  Push(TPopItem::piFor);
  while (!IsStatementEnd() && !IsBracketedEnd() && Ends() != TTokenBreak::tbComma) {
    NextElement();
    if (OneOf(FElement, {"xml", "browse"})) {
      while (!IsStatementEnd() && !IsBracketedEnd()) {
        NextElement();
        // Noted before the next read, which replaces the end mark.
        const bool bracket = Ends() == TTokenBreak::tbOpenBracket;
        if (OneOf(FElement, {"raw", "path", "root"})) {
          NextElement();
          if (bracket || FElement == "(")
            NextElement();
        } else if (ElementIs("xmlschema")) {
          NextElement();
          if (bracket && IsName())
            AddIndex(FElement);
        }
        if (!OneOf(FElement, {"auto", "explicit", "xmldata", "elements", "type", "binary",
                              "base64", "xsinil", "absent"}) &&
            Ends() != TTokenBreak::tbComma)
          break;
      }
      // A reserved word behind the options begins something new and is dispatched, since no later
      // read would return it.
      const TTokenBreak ends = Ends();
      if (ends != TTokenBreak::tbComma && ends != TTokenBreak::tbCloseBracket &&
          ends != TTokenBreak::tbSemiColon && FToken != ')' && FToken != ',' &&
          AliasWordTest(FElement))
        DispatchElement(buffer, Processed);
      break;
    }
    if (ElementIs("json")) {
      do
        NextElement();
      while (!IsStatementEnd() && !IsBracketedEnd() && Ends() != TTokenBreak::tbComma);
      break;
    }
    DispatchElement(buffer, Processed);
  }
  Pop(TPopItem::piFor);
  if (ProcessAlias())
    DispatchElement(buffer, Processed);
}

// The first argument names a table or view and may arrive in several pieces, which append joins
// with dots: "HR"."EMP_V" becomes HR.EMP_V. Quote marks and dots that come as tokens of their own
// are skipped. The later arguments are read as ordinary expressions.
ORV_DEPEND_HANDLER(TDependencyExtract3::MakeRefMode) {
  const std::int32_t depth = FBracketOpenCount;
  int argument = 1;
  std::string name;
  auto append = [&] {
    const std::string& token = TokenString();
    if (token == "\"" || token == "`" || token == ".")
      return;
    std::string part = FElement.empty() ? CleanRaw(token) : FElement;
    if (part.empty())
      return;
    name += name.empty() ? part : "." + part;
  };
  while (!IsStatementEnd() && FBracketOpenCount >= depth) {
    NextElement();
    if (FEOF)
      break;
    if (argument == 1) {
      append();
      // Only a comma at the call's own depth ends the name; it is recorded and the pieces are
      // cleared before the next argument.
      if (FBracketOpenCount == depth && Ends() == TTokenBreak::tbComma) {
        if (!name.empty())
          AddTable(name);
        name.clear();
        argument = 2;
        ResetElement();
        continue;
      }
    } else {
      DispatchElement(buffer, Processed);
      if (IsCall())
        AFunctionMode(buffer, currentToken, Processed);
      else if (ProcessColumn())
        DispatchElement(buffer, Processed);
    }
    if ((FToken == ')' || Ends() == TTokenBreak::tbCloseBracket) && FBracketOpenCount < depth) {
      // A call with a single argument has no comma, so its name is recorded at the closing
      // bracket.
      if (argument == 1 && !name.empty())
        AddTable(name);
      break;
    }
  }
  if (Ends() == TTokenBreak::tbCloseBracket)
    ClearEnds();
  ResetElement();
}

// This handler and the two after it do nothing: the element and the reading state stay as they are
// for the caller.
ORV_DEPEND_HANDLER(TDependencyExtract3::ContainsTableFunction) {}
ORV_DEPEND_HANDLER(TDependencyExtract3::PivotMode) {}
ORV_DEPEND_HANDLER(TDependencyExtract3::PredicateMode) {}

} // namespace orv
