// Changes to a table in place, one column at a time: add, drop, alter and rename columns,
// convert a column between a user-defined type and its base type, unbind and rebind an XML
// schema collection, and the defaults and rules of a column.

#include "script/sqlserver/sqlsvr_table_script.h"

#include "script/sqlserver/sqlsvr_column_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/alert_list.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema.h"
#include "model/table.h"
#include "model/udt.h"
#include "project/options.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace orv {

// Strips spaces and tabs, so that a column definition can follow an indent or "ALTER COLUMN"
// without a gap of its own: "  [a] int" becomes "[a] int". Text made of blanks alone becomes
// empty, which also keeps substr from being called with npos.
static std::string TrimLeft(const std::string& Value) {
  const std::size_t begin = Value.find_first_not_of(" \t");
  return begin == std::string::npos ? std::string() : Value.substr(begin);
}

// The test that has to come before any use of Column.InTable: BindingName and the alert texts
// dereference that pointer without looking. A column without a table raises an alert, and the
// caller gives up with false.
bool TSQLSvrTableScript::OwnerTableKnown(const TColumn& Column) {
  if (Column.InTable)
    return true;
  UnknownItemAlert("Column without a table", Column.ColName);
  return false;
}

// "column c of t", as the alert of a statement about a column names it.
static std::string ColumnOfTable(const TColumn* Column) {
  // Runs inside catch blocks, where the column or its table may be the very thing that is missing,
  // so each level of detail is tested before it is used.
  if (!Column)
    return "a column";
  if (!Column->InTable)
    return fmt::format("column {}", Column->ColName);
  return fmt::format("column {} of {}", Column->ColName, Column->InTable->DisplayName());
}

// With ScriptColumnsIndividually on, the guard asks for the column itself; otherwise, or without
// any options, it only asks for the table. The result is a line that has to stand directly before
// the guarded statement.
std::string TSQLSvrTableScript::ColumnGuard(const TColumn& Column) {
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  if (script && script->ScriptColumnsIndividually)
    return DescribeIfExists(GetScriptName(Column.InTable), false, gkColumn, Column.ColName);
  return DescribeIfExists(GetScriptName(Column.InTable), false, gkObject);
}

// Builds the name that sp_unbindefault and sp_unbindrule take, for instance [dbo].[Orders].[Qty],
// or [Orders].[Qty] when the owner is empty or ignored. The owner goes through MapName first, so
// the name fits the target. Requires InTable to be set.
std::string TSQLSvrTableScript::BindingName(const TColumn& Column) const {
  const std::string owner = Column.InTable->GetOwner();
  const std::string qualified =
      (owner.empty() || IgnoresOwners() ? std::string()
                                        : TSqlQuoteIdent(MapName(owner, true)) + ".") +
      TSqlQuoteIdent(Column.InTable->GetName()) + "." + TSqlQuoteIdent(Column.ColName);
  // The escape covers the finished name, because callers place it between the quotes of N'...'. An
  // apostrophe inside a table or column name would otherwise end the literal early.
  return TSqlEscapeLiteral(qualified);
}

// SQL Server rejects a new NOT NULL column without a default when the table already has rows.
// Timestamp, computed and identity columns are left out because the server fills them itself. This
// only warns; the caller still writes the statement.
void TSQLSvrTableScript::NotNullAlert(const TColumn& Column) {
  if (!Column.DefaultValue.empty() || Column.Nullable ||
      LowerCaseAscii(Column.GetDataType()) == "timestamp" || Column.Computed || Column.Identity)
    return;
  AddAlert(TErrorState::esBad, "Not Null Col",
           fmt::format("Without a default the addition of {} into {} may fail", Column.ColName,
                       Column.InTable ? Column.InTable->DisplayName() : std::string()),
           -1, Column.ColName, false);
}

// Writes one ALTER TABLE ... ADD for the whole list. An empty list gives false, since ADD with
// nothing after it is no valid statement.
bool TSQLSvrTableScript::DescribeColumnAdd(const TCustomList& ColItems) {
  if (ColItems.Count() == 0)
    return false;
  // The whole list is checked before the first line is written, so that a foreign item cannot
  // leave half a statement in the script.
  for (int i = 0; i < ColItems.Count(); ++i)
    if (!ColItems.As<TColumn>(i)) {
      TObject* item = ColItems.Get(i);
      UnknownItemAlert("Column to add", item ? item->ClassName() : std::string("nil"));
      return false;
    }
  AddStr(DescribeName(1, true) + " ADD", TEOC::teNo);
  for (int i = 0; i < ColItems.Count(); ++i) {
    auto* column = ColItems.As<TColumn>(i);
    if (!column)
      continue;
    NotNullAlert(*column);
    const std::string definition = TrimLeft(DescribeColumn(column));
    // A comma follows every definition but the last: with three columns, i + 1 < 3 holds for i = 0
    // and 1 and fails for i = 2.
    AddStr(fmt::format("{} {}{}", ISpaces(), definition, i + 1 < ColItems.Count() ? "," : ""),
           TEOC::teNo);
  }
  // The lines above end without a GO, as they are parts of one statement; the batch is closed
  // once, here.
  AddGo();
  return true;
}

bool TSQLSvrTableScript::DescribeColumnIndAdd(TColumn* ColItem) {
  if (!ColItem)
    return false;
  if (!OwnerTableKnown(*ColItem))
    return false;
  // The column's own "not exists" test stands before its ALTER TABLE; with guards off its
  // place stays as an empty line.
  const std::string guard =
      DescribeIfExists(GetScriptName(ColItem->InTable), true, gkColumn, ColItem->ColName);
  if (guard.empty())
    Resolve(TToStringList::ttNah).Add(std::string());
  else
    AddStr(guard, TEOC::teNo);
  AddStr(DescribeName(1, false) + " ADD", TEOC::teNo);
  NotNullAlert(*ColItem);
  AddStr(fmt::format("{} {}", ISpaces(), TrimLeft(DescribeColumn(ColItem))), TEOC::teNo);
  AddGo();
  return true;
}

// Writes the guard and the DROP COLUMN as one batch. SQL Server refuses to drop a column that
// still has a default constraint, so the text of DescribeDropDefault has to come earlier in the
// script.
bool TSQLSvrTableScript::DescribeColumnDrop(TColumn* ColItem) {
  if (!ColItem)
    return false;
  DoShowPrint(fmt::format("Dropping Column {}", ColItem->ColName), true);
  if (!OwnerTableKnown(*ColItem))
    return false;
  AddStr(ColumnGuard(*ColItem), TEOC::teNo);
  AddStr(fmt::format("ALTER TABLE {} DROP COLUMN {}", GetScriptName(ColItem->InTable),
                     Q(ColItem->ColName)),
         TEOC::teGO);
  // The data of the column goes with it, as in a rebuild that leaves the column out; a
  // computed column holds none.
  if (!ColItem->Computed)
    AddAlert(TErrorState::esBad, "Dropping Column",
             fmt::format("{} is DROPPING COLUMN \"{}\" and data may be lost.",
                         ColItem->InTable->DisplayName(), ColItem->ColName),
             -1, ColItem->ColName, true);
  return true;
}

// Mode selects the change: 0 writes the full definition anew, 300 renames, and the others switch
// one attribute. Mostly the lower number of a pair adds and the higher one drops (1 and 2, 10 and
// 20, 100 and 200), but for masking it is the reverse: 400 drops and 500 adds. False means that
// nothing was written.
bool TSQLSvrTableScript::DescribeColumnAlter(TColumn* ColItem, int Mode,
                                             const std::string& NewName) {
  if (!ColItem)
    return false;
  static const int kAzureOff[] = {1, 2, 3, 4, 10, 20, 100, 200};
  // At level 2006 the listed modes are refused, while 0, 300, 400 and 500 go on. Modes 3 and 4
  // have no case in the switch, so they give false at the other levels too.
  if (GenScriptAs == 2006 && std::find(std::begin(kAzureOff), std::end(kAzureOff), Mode) !=
                                 std::end(kAzureOff))
    return false;
  if (!OwnerTableKnown(*ColItem))
    return false;
  const std::string table = GetScriptName(ColItem->InTable);
  if (Mode == 300) {
    // The old name is a quoted path and the new one is bare, because sp_rename takes the new name
    // literally and brackets would become part of it. Renaming a to b in [dbo].[T] passes
    // N'[dbo].[T].[a]' and N'b'. This path returns before the guard, so a rename carries no
    // existence test.
    AddStr(fmt::format("exec sp_rename {}, {}, N'COLUMN'",
                       TSqlNLiteral(table + "." + TSqlQuoteIdent(ColItem->ColName)),
                       TSqlNLiteral(NewName)),
           TEOC::teGO);
    return true;
  }
  const std::string column = Q(ColItem->ColName);
  std::string clause;
  switch (Mode) {
  case 0: {
    // A column writer of its own composes the definition. It takes over this writer's options and
    // settings, and AsAlter has to be set before the call; only the returned string is used.
    TSQLSvrColumnScript writer(FSchema, FTargetSchema, ColItem, FMapList, FScriptMgr);
    writer.SetOptions(FOptions);
    writer.SetItems(*this);
    writer.AsAlter = true;
    clause = "ALTER COLUMN " + writer.DescribeAsAlter();
    break;
  }
  case 1:
    clause = "ALTER COLUMN " + column + " ADD ROWGUIDCOL";
    break;
  case 2:
    clause = "ALTER COLUMN " + column + " DROP ROWGUIDCOL";
    break;
  case 10:
    clause = "ALTER COLUMN " + column + " ADD NOT FOR REPLICATION";
    break;
  case 20:
    clause = "ALTER COLUMN " + column + " DROP NOT FOR REPLICATION";
    break;
  case 100:
    clause = "ALTER COLUMN " + column + " ADD SPARSE";
    break;
  case 200:
    clause = "ALTER COLUMN " + column + " DROP SPARSE";
    break;
  case 400:
    clause = "ALTER COLUMN " + column + " DROP MASKED";
    break;
  case 500: {
    // The mask function exists only on TSQL2008Column, hence the cast. It is written as a string
    // literal: default() becomes WITH (FUNCTION='default()').
    const auto* masked = dynamic_cast<const TSQL2008Column*>(ColItem);
    clause = masked && !masked->MaskFunction.empty()
                 ? fmt::format("ALTER COLUMN {} ADD MASKED WITH (FUNCTION={})", column,
                               TSqlLiteral(masked->MaskFunction))
                 : "ALTER COLUMN " + column + " ADD MASKED";
    break;
  }
  default:
    // An unknown change writes nothing rather than a guard over a bare ALTER TABLE.
    return false;
  }
  // Guard, ALTER TABLE and clause form one batch, so only the last line gets the GO. An IF has to
  // share a batch with the statement it governs; a GO after the guard would cut them apart.
  AddStr(ColumnGuard(*ColItem), TEOC::teNo);
  AddStr(DescribeName(1, false), TEOC::teNo);
  AddStr(fmt::format("{} {}", ISpaces(), TrimLeft(clause)), TEOC::teGO);
  return true;
}

// Moves a column off its user-defined type or back onto it, since SQL Server will not drop a type
// while a column uses it. AsCreate chooses the direction: it reaches DescribeDataType inverted,
// and only the way back also writes the default. A column with a negative UDTType needs no change
// and counts as success.
bool TSQLSvrTableScript::DescribeAlterDataType(TColumn* CItem, bool AsCreate) {
  try {
    if (!CItem)
      return true;
    std::unique_ptr<TSQLSvrColumnScript> writer = NewColumnScript(CItem);
    writer->SetItems(*this);
    if (CItem->UDTType >= 0) {
      DoShowPrint(fmt::format("Convert UDT Data Type {}",
                              CItem->UDT ? CItem->UDT->DisplayName() : CItem->GetDataType()),
                  true);
      // The definition is put together from name, type and additions before the table is checked;
      // nothing has been added to the script by then, so the early return leaves no partial
      // statement.
      const std::string definition = TrimLeft(writer->DescribeColName(false)) +
                                     writer->DescribeDataType(!AsCreate) +
                                     writer->DescribeAdditional(false, false);
      if (!OwnerTableKnown(*CItem))
        return false;
      AddStr(DescribeIfExists(GetScriptName(CItem->InTable), false, gkObject), TEOC::teNo);
      AddStr(fmt::format("ALTER TABLE {} ALTER COLUMN {}", GetScriptName(CItem->InTable),
                         definition),
             TEOC::teGO);
      if (AsCreate) {
        // The default's text is first built in the column writer's own sections and reaches this
        // script only through AddAllStrs, after the ALTER COLUMN it belongs to.
        writer->DescribeLegacyDefault(true);
        AddAllStrs(*writer, false, true);
      }
    }
    return true;
  } catch (const std::exception& error) {
    // An exception while composing the text ends here as an alert naming the column, and the
    // caller sees false instead of the exception.
    AlertNotWritten(fmt::format("The data-type change of {}", ColumnOfTable(CItem)), CItem ? CItem->ColName : std::string(), error);
    return false;
  }
}

// Takes a column off its XML schema collection (AsCreate false) or puts it back, because a
// collection cannot be dropped while a column is typed by it. Columns of another class and those
// with CollectionID 0 have no binding, so they return true with nothing written.
bool TSQLSvrTableScript::DescribeAlterXMLCollection(TColumn* CItem, TBasicObject* XML,
                                                    bool AsCreate) {
  try {
    auto* column = dynamic_cast<TSQLColumn*>(CItem);
    if (!column || column->CollectionID == 0)
      return true;
    std::unique_ptr<TSQLSvrColumnScript> writer = NewColumnScript(column);
    writer->SetItems(*this);
    if (!OwnerTableKnown(*column))
      return false;
    // Used only in the progress line; the statement takes its collection from the column, not from
    // the XML argument.
    const std::string collection = XML ? XML->DisplayName() : column->CollectionName;
    const std::string table = GetScriptName(column->InTable);
    if (AsCreate) {
      DoShowPrint(fmt::format("Rebind XML Collection {}", collection), true);
      const std::string definition = TrimLeft(writer->DescribeColName(false)) +
                                     writer->DescribeDataType(false) +
                                     writer->DescribeAdditional(false, false);
      AddStr(DescribeIfExists(table, false, gkObject), TEOC::teNo);
      AddStr(fmt::format("ALTER TABLE {} ALTER COLUMN {} ", table, definition), TEOC::teGO);
    } else {
      DoShowPrint(fmt::format("Unbind XML Collection {}", collection), true);
      const int32_t saved = column->CollectionID;
      // The writer works on this same column object, so the id is zeroed while the definition is
      // composed, which makes the column look like one without a collection. The id is put back
      // before the statement is added, because the model is shared with other writers.
      column->CollectionID = 0;
      const std::string definition = TrimLeft(writer->DescribeColName(false)) +
                                     writer->DescribeDataType(false) +
                                     writer->DescribeAdditional(false, false);
      column->CollectionID = saved;
      AddStr(DescribeIfExists(table, false, gkObject), TEOC::teNo);
      AddStr(fmt::format("ALTER TABLE {} ALTER COLUMN {}", table, definition), TEOC::teGO);
    }
    return true;
  } catch (const std::exception& error) {
    AlertNotWritten(fmt::format("The XML collection change of {}", ColumnOfTable(CItem)), CItem ? CItem->ColName : std::string(), error);
    return false;
  }
}

// Unbinds the defaults of columns whose type is among the schema's user-defined types. True means
// that at least one statement was written, so a table without such columns gives false, as does a
// missing table or schema.
bool TSQLSvrTableScript::DefaultNeedsToBeUnbound() {
  auto* table = dynamic_cast<TBaseTable*>(FScriptObject);
  const auto* schema = dynamic_cast<const TSQLSvrBaseSchema*>(FSchema);
  if (!table || !schema)
    return false;
  const TBaseCompareOptions* compare = CompareOpts();
  // Without compare options, names are matched regardless of case, so a column of type MONEYTYPE
  // finds the type MoneyType.
  const bool ignoreCase = !compare || compare->IgnoreObjectNameCase;
  auto fold = [ignoreCase](const std::string& Value) {
    return ignoreCase ? LowerCaseAscii(Value) : Value;
  };
  bool written = false;
  for (int i = 0; i < table->Columns().Count(); ++i) {
    auto* column = table->Columns().As<TColumn>(i);
    if (!column || column->UDTType == -1)
      continue;
    const bool prefixed = dynamic_cast<TSQL2005Column*>(column) ||
                          dynamic_cast<TSQLAzureColumn*>(column);
    const std::string prefix = prefixed ? TSqlQuoteIdent(column->UDTOwner) + "." : std::string();
    const std::string wanted = fold(prefix + TSqlQuoteIdent(column->GetDataType()));
    for (int k = 0; k < schema->UDTs().Count(); ++k) {
      const auto* udt = schema->UDTs().As<TUDT>(k);
      if (!udt || fold(prefix + TSqlQuoteIdent(udt->GetName())) != wanted)
        continue;
      if (!OwnerTableKnown(*column))
        return false;
      if (!IsAzureLevel()) {
        // Goes into the ttPre section rather than the current one, apart from the text the caller
        // is collecting there.
        AddStr(fmt::format("exec sp_unbindefault N'{}'", BindingName(*column)), TEOC::teGO,
               TToStringList::ttPre);
        written = true;
      }
      // The first matching type is enough; going on could write the same unbind twice for one
      // column.
      break;
    }
  }
  return written;
}

// Writes the column's default and its rule together, so IgnoreDefaults suppresses both here.
// DescribeRule writes the rule alone.
bool TSQLSvrTableScript::DescribeDefault(TColumn* ColItem) {
  if (!ColItem || (TableOpts() && TableOpts()->IgnoreDefaults))
    return true;
  TSQLSvrColumnScript writer(FSchema, FTargetSchema, ColItem, FMapList, FScriptMgr);
  writer.SetItems(*this);
  writer.DescribeDefault(2);
  writer.DescribeRule();
  AddAllStrs(writer, true, false);
  return true;
}

// The first character of DefaultValue tells two kinds apart. "[dbo].[Zero]" names a bound default
// object, which is unbound; "((0))" is an expression held by a constraint, which is dropped by
// name. UnbindOnly leaves constraints alone. An Azure level gets no unbind statement, and a column
// with neither kind gets nothing; both return true.
bool TSQLSvrTableScript::DescribeDropDefault(TColumn* CItem, bool UnbindOnly) {
  try {
    if (!CItem)
      return true;
    if (!CItem->DefaultValue.empty() && CItem->DefaultValue.front() == '[') {
      if (!OwnerTableKnown(*CItem))
        return false;
      if (!IsAzureLevel()) {
        DoShowPrint(fmt::format("Dropping Default binding from {}", CItem->GetDefaultName()),
                    true);
        AddStr(fmt::format("exec sp_unbindefault N'{}'", BindingName(*CItem)), TEOC::teGO);
      }
    } else if (!CItem->GetDefaultName().empty() && !UnbindOnly) {
      if (!OwnerTableKnown(*CItem))
        return false;
      const std::string name = CItem->GetDefaultName();
      DoShowPrint(fmt::format("Dropping Default Constraint {}", name), true);
      const std::string owner = CItem->InTable->GetOwner();
      // A constraint is an object in its table's schema, so the guard looks for it under the
      // table's mapped owner. The owner is passed as empty when the table has none or owners are
      // ignored.
      AddStr(DescribeIfExists(name, false, gkSchemaObject,
                              owner.empty() || IgnoresOwners() ? std::string()
                                                               : MapName(owner, true)),
             TEOC::teNo);
      AddStr(fmt::format("ALTER TABLE {} DROP CONSTRAINT {}", GetScriptName(CItem->InTable),
                         Q(name)),
             TEOC::teGO);
    }
    return true;
  } catch (const std::exception& error) {
    AlertNotWritten(fmt::format("The drop of the default of {}", ColumnOfTable(CItem)), CItem ? CItem->ColName : std::string(), error);
    return false;
  }
}

// An ignored binding, an Azure level or an empty rule name leaves the column writer empty, and
// merging it then adds no rule; the result is true all the same.
bool TSQLSvrTableScript::DescribeRule(TColumn* CItem) {
  try {
    if (!CItem)
      return true;
    TSQLSvrColumnScript writer(FSchema, FTargetSchema, CItem, FMapList, FScriptMgr);
    writer.SetItems(*this);
    if (!CItem->RuleName.empty() && !(TableOpts() && TableOpts()->IgnoreBindings) &&
        !IsAzureLevel())
      writer.DescribeRule();
    AddAllStrs(writer, true, false);
    return true;
  } catch (const std::exception& error) {
    AlertNotWritten(fmt::format("The rule binding of {}", ColumnOfTable(CItem)), CItem ? CItem->ColName : std::string(), error);
    return false;
  }
}

// Having nothing to unbind counts as success, which is why the missing column, the empty rule
// name, the option and the Azure level all return true before the table is checked.
bool TSQLSvrTableScript::DescribeDropRule(TColumn* CItem) {
  try {
    if (!CItem || CItem->RuleName.empty() || (TableOpts() && TableOpts()->IgnoreBindings) ||
        IsAzureLevel())
      return true;
    if (!OwnerTableKnown(*CItem))
      return false;
    DoShowPrint(fmt::format("Dropping Rule binding from {}", CItem->RuleName), true);
    AddStr(fmt::format("exec sp_unbindrule N'{}'", BindingName(*CItem)), TEOC::teGO);
    return true;
  } catch (const std::exception& error) {
    AlertNotWritten(fmt::format("The drop of the rule binding of {}", ColumnOfTable(CItem)), CItem ? CItem->ColName : std::string(), error);
    return false;
  }
}

// SQL Server refuses to alter a column while a default constraint hangs on it, so the default is
// dropped first when a dependency is being altered. The target side is preferred and the source
// side used only when there is no target. Items that are not columns are passed over. The result
// is true in every case, even when the drop reports false.
bool TSQLSvrTableScript::CheckForDependAction(TDependItem* Item, TDependStyle DepStyle) {
  if (DepStyle != TDependStyle::dpAltering || !Item)
    return true;
  auto* column = dynamic_cast<TColumn*>(Item->TgtDepend ? Item->TgtDepend : Item->SrcDepend);
  if (column && !column->DefaultValue.empty())
    DescribeDropDefault(column, false);
  return true;
}

} // namespace orv
