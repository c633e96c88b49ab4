// The column, constraint, index, key and table handlers of TDependencyExtract3.

#include "compare/def_depend_extract.h"

#include "compare/def_depend_text.h"

#include "core/text_compare.h"
#include "sqltext/lexor.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace orv {

using depend_text::OneOf;

namespace {

const std::string kNoElement;

/// The words of a column definition after its type that name no column: a sparse column's and
/// a column set's (SQL Server), a generated column's storage (STORED, VIRTUAL, PERSISTENT).
bool IsColumnOptionWord(TLoadType Lang, const std::string& Word) {
  if (Lang == TLoadType::ltSQLServer)
    return OneOf(Word, {"sparse", "column_set", "all_sparse_columns"});
  return OneOf(Word, {"stored", "virtual", "persistent"});
}

} // namespace

// ---- columns, constraints, indexes and keys --------------------------------------------------

ORV_DEPEND_HANDLER(TDependencyExtract3::CreateColumnMode) {
  TNestingGuard guard(*this);
  if (IsName())
    AddColumn(FElement);
  // A name that ends at a comma or a closing bracket stands in a column list (a table-level key
  // or UNIQUE constraint): no type follows it, and the next name is a column, not its type.
  // A closing bracket ends the list without a column.
  if ((IsName() && (Ends() == TTokenBreak::tbComma || Ends() == TTokenBreak::tbCloseBracket)) ||
      FElement == ")")
    return;
  int position = 1;
  bool read_next = true;
  do {
    if (read_next)
      NextElement();
    else
      read_next = true;
    if (position == 1) {
      if (ElementIs("as"))
        AsMode(buffer, currentToken, Processed);
      else
        read_next = AddDataType(FElement);
    } else {
      // The other dialects' GENERATED (an identity or a computed column) has no keyword of its
      // own; inside a column definition it reads as SQL Server's does.
      if (FLang != TLoadType::ltSQLServer && FToken != tkQuotedIdent && ElementIs("generated"))
        GeneratedMode(buffer, currentToken, Processed);
      else
        DispatchElement(buffer, Processed);
      if (IsCall()) {
        AFunctionMode(buffer, currentToken, Processed);
        ResetElement();
      } else if (IsName() && !(FToken != tkQuotedIdent && IsColumnOptionWord(FLang, FElement))) {
        AddColumn(FElement);
      }
    }
    ++position;
    if (IsStatementEnd())
      break;
  } while (Ends() != TTokenBreak::tbComma && !IsBracketedEnd() && TokenString() != ")");
}

ORV_DEPEND_HANDLER(TDependencyExtract3::CollateMode) {
  NextElement();
  ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::ConstraintMode) {
  Push(TPopItem::piConstraint);
  int position = 1;
  bool after_using = false;
  do {
    NextElement();
    if (position == 1) {
      if (IsNameOrCall())
        AddIndex(FElement);
    } else {
      DispatchKeyElement(buffer, Processed, after_using);
      if (FState == TExtractState::exsNone && Ends() == TTokenBreak::tbOpenBracket) {
        FElement = "(";
        DispatchElement(buffer, Processed);
      }
      if (FElement == ")")
        break;
      if (IsCall()) {
        AFunctionMode(buffer, currentToken, Processed);
        ResetElement();
      } else if (IsName()) {
        AddColumn(FElement);
      }
    }
    ++position;
    if (IsStatementEnd())
      break;
  } while (Ends() != TTokenBreak::tbComma && !IsBracketedEnd());
  Pop(TPopItem::piConstraint);
  FState = TExtractState::exsNone;
}

ORV_DEPEND_HANDLER(TDependencyExtract3::PrimaryKey) {
  if (IsLastPop(TPopItem::piFunc)) {
    NextElement();
    return;
  }
  Push(TPopItem::piPrimary);
  int position = 1;
  bool after_using = false;
  do {
    NextElement();
    if (position > 1 && OneOf(FElement, {"key", "clustered", "nonclustered", "unique"}) &&
        Ends() == TTokenBreak::tbOpenBracket)
      FElement = "(";
    DispatchKeyElement(buffer, Processed, after_using);
    ++position;
  } while (!IsStatementEnd() && Ends() != TTokenBreak::tbComma && !IsBracketedEnd());
  Pop(TPopItem::piPrimary);
  FState = TExtractState::exsNone;
}

ORV_DEPEND_HANDLER(TDependencyExtract3::ReferencesMode) {
  int position = 1;
  const std::int32_t depth = FBracketOpenCount;
  Push(TPopItem::piConstraint);
  do {
    NextElement();
    if (position == 1 && IsNameOrCall()) {
      AddForeignKey(FElement);
      AddTable(FElement);
    } else if (position == 2) {
      if (IsName())
        AddColumn(FElement);
      ClearEnds();
      ResetElement();
    }
    ++position;
  } while (!IsStatementEnd() && FBracketOpenCount > depth && !IsBracketedEnd());
  Pop(TPopItem::piConstraint);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::CheckMode) {
  const std::int32_t depth = FBracketOpenCount;
  do {
    NextElement();
    if (IsCall()) {
      DispatchElement(buffer, Processed);
      if (IsNameOrCall())
        AFunctionMode(buffer, currentToken, Processed);
    } else if (IsName()) {
      DispatchElement(buffer, Processed);
      if (IsName())
        AddColumn(FElement);
    }
  } while (!IsStatementEnd() && FBracketOpenCount >= depth && Ends() != TTokenBreak::tbComma);
  ResetElement();
}

void TDependencyExtract3::ReadIndexKeyList(bool ReadFirst) {
  const std::int32_t depth = FBracketOpenCount;
  TProcessedMode processed = TProcessedMode::pmCheck;
  bool read = ReadFirst;
  for (;;) {
    if (read)
      NextElement();
    read = true;
    if (IsCall())
      AFunctionMode(kNoElement, FElement, processed);
    else if (IsName())
      AddColumn(FElement);
    if (IsStatementEnd() || FBracketOpenCount < depth)
      break;
    if (Ends() == TTokenBreak::tbCloseBracket)
      break;
  }
  ClearEnds();
  ResetElement();
}

void TDependencyExtract3::ReadIndexOptions(const std::string& buffer, TProcessedMode& Processed) {
  if (ElementIs("include")) {
    if (Ends() == TTokenBreak::tbOpenBracket && FElement != "(")
      NextElement();
    ReadIndexKeyList(false);
    NextElement();
  }
  std::int32_t depth = FBracketOpenCount;
  if (ElementIs("with")) {
    do
      NextElement();
    while (!IsStatementEnd() && FBracketOpenCount >= depth);
    if (Ends() == TTokenBreak::tbCloseBracket || FElement == ")")
      NextElement();
  }
  depth = FBracketOpenCount;
  if (ElementIs("on")) {
    NextElement();
    if (FElement != "(")
      AddTable(FElement);
    do
      NextElement();
    while (!IsStatementEnd() && FBracketOpenCount > depth);
    if (Ends() == TTokenBreak::tbCloseBracket || FElement == ")")
      NextElement();
  }
  DispatchElement(buffer, Processed);
}

void TDependencyExtract3::ReadTableListIndex(bool NameRead) {
  // INDEX name [CLUSTERED | NONCLUSTERED [HASH]] [(columns)] [INCLUDE (columns)]
  // [WHERE filter] [WITH (options)] [ON file group or scheme (column)], or after a column's
  // type just INDEX name [CLUSTERED | NONCLUSTERED]. The names inside its brackets are columns,
  // except the options'; it ends at a comma of the list or at the list's closing bracket,
  // which the table's reader still has to see.
  const std::int32_t depth =
      FBracketOpenCount - (NameRead && Ends() == TTokenBreak::tbOpenBracket ? 1 : 0);
  if (!NameRead)
    NextElement();
  if (IsNameOrCall())
    AddIndex(FElement);
  bool options = false;
  bool on_read = false;
  while (!IsStatementEnd() && FBracketOpenCount >= depth &&
         !(FBracketOpenCount == depth && Ends() == TTokenBreak::tbComma)) {
    const bool opens = Ends() == TTokenBreak::tbOpenBracket;
    const bool at_list = FBracketOpenCount == depth + (opens ? 1 : 0);
    if (at_list && !FElement.empty())
      options = ElementIs("with");
    NextElement();
    if (FBracketOpenCount == depth && !on_read && ElementIs("on")) {
      NextElement();
      if (IsNameOrCall())
        AddOther(FElement);
      on_read = true;
      continue;
    }
    if (FBracketOpenCount > depth - (Ends() == TTokenBreak::tbCloseBracket ? 1 : 0) &&
        !options && IsName() && !OneOf(FElement, {"asc", "desc"}))
      AddColumn(FElement);
  }
  // A ")" read here closed the list: the table's reader ends on it.
  if (FElement != ")")
    ResetElement();
}

void TDependencyExtract3::DispatchKeyElement(const std::string& buffer, TProcessedMode& Processed,
                                             bool& AfterUsing) {
  // Only the INDEX right after a key's USING is its index clause: the INDEX of CREATE PRIMARY
  // XML INDEX, read while the PRIMARY is the newest item too, begins a statement of its own.
  const bool using_index = AfterUsing && ElementIs("index");
  AfterUsing = ElementIs("using");
  FKeyUsingIndex = using_index;
  DispatchElement(buffer, Processed);
  FKeyUsingIndex = false;
}

void TDependencyExtract3::ReadKeyIndexClause() {
  const bool bracketed = Ends() == TTokenBreak::tbOpenBracket;
  const std::int32_t depth = FBracketOpenCount - (bracketed ? 1 : 0);
  bool first = true;
  do {
    NextElement();
    // USING INDEX ix names an index of its own; the storage words name none.
    if (first && !bracketed && IsName() &&
        !OneOf(FElement, {"tablespace", "pctfree", "pctused", "initrans", "maxtrans", "storage",
                          "local", "global", "compress", "nocompress", "logging", "nologging",
                          "reverse", "parallel", "noparallel", "compute", "sort", "nosort",
                          "visible", "invisible", "online", "include", "with"}))
      AddIndex(FElement);
    first = false;
    if (bracketed && FBracketOpenCount <= depth)
      break;
  } while (!IsStatementEnd() && FBracketOpenCount >= depth &&
           !(FBracketOpenCount == depth && Ends() == TTokenBreak::tbComma));
  // A ")" read here closed the list: the table's reader ends on it.
  if (FElement != ")")
    ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::IndexMode) {
  if (IsLastPop(TPopItem::piTable)) {
    ReadTableListIndex(/*NameRead=*/false);
    return;
  }
  // A key's USING INDEX (Oracle, PostgreSQL).
  if (std::exchange(FKeyUsingIndex, false) &&
      IsLastPop({TPopItem::piPrimary, TPopItem::piConstraint})) {
    ReadKeyIndexClause();
    return;
  }
  Push(TPopItem::piIndex);
  const std::int32_t depth = FBracketOpenCount;
  int step = 1;
  for (;;) {
    NextElement();
    if (step == 1) {
      if (IsNameOrCall())
        AddIndex(FElement);
    } else if (step == 2) {
      if (!ElementIs("on")) {
        DoError("Expected ON in Create Index");
        break;
      }
      NextElement();
      if (IsNameOrCall())
        AddTable(FElement);
      if (FBracketOpenCount > depth) {
        ReadIndexKeyList(true);
        ++step;
      }
    } else if (step == 3) {
      ReadIndexKeyList(FElement == "(");
    } else if (step == 4) {
      ReadIndexOptions(buffer, Processed);
      break;
    } else {
      DispatchElement(buffer, Processed);
      break;
    }
    ++step;
    if (IsStatementEnd() || IsBracketedEnd())
      break;
  }
  Pop(TPopItem::piIndex);
  FState = TExtractState::exsNone;
}

ORV_DEPEND_HANDLER(TDependencyExtract3::XMLMode) {
  if (IsLastPop(TPopItem::piXML)) {
    NextElement();
    if (ElementIs("index")) {
      NextElement();
      if (IsName())
        AddIndex(FElement);
    }
    while (!IsStatementEnd() && !IsBracketedEnd())
      ProcessNextElement(buffer, Processed, currentToken);
    return;
  }
  if (!IsLastPop(TPopItem::piCreate))
    return;
  Push(TPopItem::piXML);
  NextElement();
  if (ElementIs("index")) {
    while (!IsStatementEnd() && !ElementIs("on"))
      NextElement();
    if (ElementIs("on")) {
      NextElement();
      // "dbo.t (x)" reads as a call in SQL Server text: it is still the table.
      if (IsNameOrCall())
        AddTable(FElement);
      // The indexed column's bracket belongs to the table, not to the end of the statement,
      // so that USING XML INDEX after it is still read here.
      if (IsCall()) {
        while (!IsStatementEnd() && !IsBracketedEnd())
          NextElement();
        ClearEnds();
        ResetElement();
      }
    }
  }
  while (!IsStatementEnd() && !IsBracketedEnd())
    ProcessNextElement(buffer, Processed, currentToken);
  Pop(TPopItem::piXML);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::ContentMode) {
  if (IsLastPop(TPopItem::piFrom))
    return;
  NextElement();
  if (IsNameOrCall())
    AddDataType(FElement);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::PeriodMode) {
  if (!IsLastPop(TPopItem::piTable))
    return;
  NextElement();
  if (!ElementIs("for"))
    return;
  NextElement();
  if (!ElementIs("system_time"))
    return;
  AddColumnsToClauseEnd();
  ResetElement();
  ClearEnds();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::PartitionsMode) {
  Push(TPopItem::piPartitions);
  // The mode ends with the clause, also when the clause throws.
  struct TPopPartitions {
    TDependencyExtract3& Extract;
    ~TPopPartitions() { Extract.Pop(TPopItem::piPartitions); }
  } pop{*this};
  ProcessNextElement(buffer, Processed, currentToken);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::ColumnEncMode) {
  Push(TPopItem::piColumnEncMode);
  int position = 1;
  do {
    NextElement();
    if (position == 1 && ElementIs("encryption")) {
      NextElement();
      if (!ElementIs("key"))
        break;
    } else if (position == 3 && ElementIs("with")) {
      NextElement();
      if (!ElementIs("values"))
        break;
    } else if (ElementIs("column_master_key")) {
      NextElement();
      NextElement();
      AddColumn(FElement);
    }
    ++position;
  } while (!IsStatementEnd() && !IsBracketedEnd());
  Pop(TPopItem::piColumnEncMode);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::ColumnEncKeyMode) {
  if (!IsLastPop(TPopItem::piColumnEncrypt)) {
    ResetElement();
    return;
  }
  const std::int32_t depth = FBracketOpenCount;
  int position = 1;
  do {
    NextElement();
    if (position == 1) {
      NextElement();
      if (IsName())
        AddColumn(FElement);
    }
    ++position;
  } while (!IsStatementEnd() && !IsBracketedEnd() && FBracketOpenCount >= depth);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::EncryptedMode) {
  if (IsLastPop(TPopItem::piTable)) {
    Push(TPopItem::piColumnEncrypt);
    int position = 1;
    for (;;) {
      NextElement();
      if (position == 1 && !ElementIs("with")) {
        DispatchElement(buffer, Processed);
        break;
      }
      if (position == 2 && FElement == "(") {
        ++position;
      } else {
        if (position > 2)
          DispatchElement(buffer, Processed);
        if (Ends() == TTokenBreak::tbOpenBracket)
          ++position;
        ++position;
      }
      if (IsStatementEnd())
        break;
      if (Ends() == TTokenBreak::tbComma || Ends() == TTokenBreak::tbCloseBracket ||
          FElement == ")")
        break;
    }
    Pop(TPopItem::piColumnEncrypt);
    ClearEnds();
  }
  ResetElement();
}

// ---- tables and column options ---------------------------------------------------------------

ORV_DEPEND_HANDLER(TDependencyExtract3::TableMode) {
  bool columns_open = IsLastPop(TPopItem::piAlter);
  int position = 1;
  // The bracket depth inside the column list once it has opened: a closing bracket ends the
  // table only when it closes the list itself, not the key list of a table-level PRIMARY KEY,
  // UNIQUE or CHECK, so the column definitions after such a constraint are still read.
  std::int32_t list_depth = -1;
  // A table type and a table variable have no name of their own: their list starts at once.
  if (IsLastPop({TPopItem::piUdt, TPopItem::piDeclare})) {
    columns_open = true;
    if (Ends() == TTokenBreak::tbOpenBracket || IsLastPop(TPopItem::piDeclare))
      position = 2;
    if (Ends() == TTokenBreak::tbOpenBracket)
      list_depth = FBracketOpenCount;
  }
  Push(TPopItem::piTable);
  do {
    NextElement();
    if (position >= 2 && FElement.empty() && Ends() == TTokenBreak::tbComma)
      continue;
    if (position == 1) {
      if (IsNameOrCall()) {
        FCreateTableName = AddTable(FElement);
        if (IsNestedDrop())
          break;
      }
      if (Ends() == TTokenBreak::tbOpenBracket || FElement == "(") {
        columns_open = true;
        list_depth = FBracketOpenCount;
      }
    } else if (FElement == "(") {
      columns_open = true;
      if (list_depth == -1)
        list_depth = FBracketOpenCount;
    } else if (columns_open && FLang == TLoadType::ltMySQL && IsName() &&
               FToken != tkQuotedIdent &&
               OneOf(FElement, {"key", "unique", "fulltext", "spatial"})) {
      // MySQL's KEY ix (columns) and UNIQUE, FULLTEXT or SPATIAL [KEY | INDEX] ix (columns)
      // are indexes, not columns (a column named `key` is quoted).
      if (!ElementIs("key"))
        NextElement();
      ReadTableListIndex(/*NameRead=*/!OneOf(FElement, {"key", "index"}));
    } else if (columns_open) {
      DispatchElement(buffer, Processed);
      if (FState != TExtractState::exsNone)
        CreateColumnMode(buffer, currentToken, Processed);
    }
    ++position;
  } while (!IsStatementEnd() && Ends() != TTokenBreak::tbSemiColon &&
           !(IsBracketedEnd() && (list_depth == -1 || FBracketOpenCount < list_depth)));
  Pop(TPopItem::piTable);
  ClearEnds();
  ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::GeneratedMode) {
  // GENERATED ALWAYS | BY DEFAULT [ON NULL] AS IDENTITY, GENERATED ALWAYS AS ROW START and the
  // like: the words name nothing; IDENTITY's options or a computed column's expression follow.
  const auto clause_word = [this] {
    return OneOf(FElement, {"always", "by", "default", "on", "null", "as", "row", "transaction_id",
                            "sequence_number", "start", "end", "hidden"});
  };
  do
    NextElement();
  while (clause_word() && !IsStatementEnd() && Ends() != TTokenBreak::tbComma &&
         !IsBracketedEnd());
  // A clause that ends the column (AS ROW START, then a comma) leaves its last word current:
  // it is no column of the table.
  if (clause_word()) {
    ResetElement();
    return;
  }
  if (ElementIs("identity")) {
    // IDENTITY ends the column, or its options follow in a bracket of their own.
    if (Ends() != TTokenBreak::tbOpenBracket) {
      if (IsStatementEnd() || Ends() == TTokenBreak::tbComma || IsBracketedEnd()) {
        ResetElement();
        return;
      }
      NextElement();
      if (FElement != "(") {
        DispatchElement(buffer, Processed);
        return;
      }
    }
    // The identity options (START WITH 1 INCREMENT BY 1) name nothing.
    const std::int32_t depth = FBracketOpenCount - 1;
    while (!IsStatementEnd() && FBracketOpenCount > depth)
      NextElement();
    ResetElement();
    return;
  }
  if (!IsStatementEnd() && Ends() != TTokenBreak::tbComma && !IsBracketedEnd())
    DispatchElement(buffer, Processed);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::MaskedMode) {
  if (IsLastPop(TPopItem::piFrom))
    return;
  Push(TPopItem::piMasked);
  do
    ProcessNextElement(kNoElement, Processed, currentToken);
  while (!IsStatementEnd() && Ends() != TTokenBreak::tbComma && !IsBracketedEnd());
  Pop(TPopItem::piMasked);
  ResetElement();
  ClearEnds();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::DefaultMode) {
  const std::int32_t depth = FBracketOpenCount;
  do {
    NextElement();
    if (ElementIs("next")) {
      NextElement();
      NextElement();
      NextElement();
      if (IsName())
        AddTable(FElement);
      ResetElement();
    } else if (IsName()) {
      DispatchElement(buffer, Processed);
      if (IsName())
        AddColumn(FElement);
    } else if (IsCall()) {
      DispatchElement(buffer, Processed);
      if (Ends() == TTokenBreak::tbOpenBracket)
        AFunctionMode(buffer, currentToken, Processed);
    }
  } while (!IsStatementEnd() && FBracketOpenCount >= depth && Ends() != TTokenBreak::tbComma);
  if (Ends() != TTokenBreak::tbComma)
    ClearEnds();
  ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::IncludeMode) {
  const std::int32_t depth = FBracketOpenCount;
  do {
    NextElement();
    if (IsCall())
      AFunctionMode(buffer, currentToken, Processed);
    else if (IsName())
      AddColumn(FElement);
    if (IsStatementEnd())
      break;
  } while (!IsLocalBracketEnd(depth, true));
  ClearEnds();
  ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::IgnoreFunc) {
  // IDENTITY without a bracket after it has no arguments to step over: reading on would
  // swallow the columns that follow.
  if (Ends() != TTokenBreak::tbOpenBracket) {
    ResetElement();
    return;
  }
  do
    NextElement();
  while (!IsStatementEnd() && !IsBracketedEnd());
  ResetElement();
  if (Ends() == TTokenBreak::tbCloseBracket)
    ClearEnds();
}

} // namespace orv
