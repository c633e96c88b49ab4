// Changes to an existing Oracle table: columns added, changed, dropped and renamed, defaults,
// columns of object types, the primary key's state, renamed keys, and the recreate through a
// temporary copy that takes over the data.

#include "script/oracle/oracle_table_script.h"

#include "script/oracle/oracle_column_script.h"
#include "script/script_manager.h"

#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_table.h"
#include "model/udt.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

bool TOracleTableScript::DescribeColumnAdd(const TBaseList* ColItems) {
  if (!ColItems || ColItems->Empty())
    return false;
  if (!dynamic_cast<TColumn*>(ColItems->Get(0)))
    throw std::runtime_error("Scripting Add Column, the first item is not a column");
  AddStr(DescribeName(1), TEOC::teNo);
  AddStr(ISpaces() + "ADD (", TEOC::teNo);
  const int count = ColItems->Count();
  for (int i = 0; i < count; ++i) {
    auto* column = dynamic_cast<TColumn*>(ColItems->Get(i));
    if (!column)
      continue;
    // An identity column gets its values from the server, unless the server is too old for the
    // clause, which is then left out: the column is then NOT NULL without a value like any other.
    if (column->DefaultValue.empty() && !column->Nullable && (!column->Identity || !TargetHasIdentityColumns()))
      AddAlert(TErrorState::esWarning, "Not Null Col",
               fmt::format("Without a default the addition of {} into {} may fail", column->ColName,
                           column->InTable ? column->InTable->GetName() : std::string()),
               -1, column->ColName, false);
    AddStr(ISpaces() + DescribeColumn(column) + (i < count - 1 ? "," : ""), TEOC::teNo);
  }
  AddStr(ISpaces() + ")", TEOC::teSemi);
  return true;
}

bool TOracleTableScript::DescribeColumnAlter(TColumn* ColItem, int Mode, const std::string& OldName) {
  if (!ColItem)
    return false;
  std::unique_ptr<TOracleColumnScript> writer = CreateColumnScript(ColItem);
  writer->SetOptions(FOptions);
  writer->SetItems(*this);
  bool same_null = ColItem->Nullable;
  if (ColItem->InTable) {
    if (const auto* target = dynamic_cast<const TBaseSchema*>(FTargetSchema))
      if (auto* table = dynamic_cast<TBaseTable*>(
              target->FindTable(ColItem->InTable, false, MapName(ColItem->InTable->GetOwner(), true))))
        if (const auto* other = dynamic_cast<const TColumn*>(table->GetAColumn(ColItem->ColName, false)))
          same_null = other->Nullable == ColItem->Nullable;
  }
  switch (Mode) {
  case 0:
    writer->AsAlter = false;
    Script().Add(DescribeName(1));
    AddStr(fmt::format("{} MODIFY ({})", ISpaces(), OraTrim(writer->DescribeAsAlter(true, same_null))),
           TEOC::teSemi);
    break;
  case 1:
    writer->AsAlter = true;
    Script().Add(DescribeName(1));
    AddStr(fmt::format("MODIFY ({} NOT NULL)", OraTrim(writer->DescribeColName(false))), TEOC::teSemi);
    break;
  case 2:
    writer->AsAlter = true;
    writer->DescribeDefault();
    AddAllStrs(*writer, true, false);
    break;
  case 3:
    writer->DescribeDropDefault();
    AddAllStrs(*writer, true, false);
    break;
  case 300:
    Script().Add(DescribeName(1));
    // Both names as every other statement writes them: a lower-case or reserved name read
    // bare would name another column.
    AddStr(fmt::format("{} RENAME COLUMN {} TO {}", ISpaces(), Ident(OldName),
                       Ident(ColItem->ColName)),
           TEOC::teSemi);
    break;
  case 301:
    Script().Add(DescribeName(1));
    AddStr(fmt::format("{} MODIFY ({} NULL)", ISpaces(), QName(ColItem->ColName, true)), TEOC::teSemi);
    break;
  default:
    break;
  }
  return true;
}

bool TOracleTableScript::DescribeColumnDrop(TColumn* ColItem) {
  if (!ColItem)
    return false;
  AddStr(fmt::format("ALTER TABLE {} DROP COLUMN {}", DisplayObjectName(ColItem->InTable),
                     QName(ColItem->ColName, true)),
         TEOC::teSemi);
  AddAlert(TErrorState::esBad, "Drop Column",
           fmt::format("The Column {} on Table {} will be dropped and data loss may occur",
                       ColItem->ColName, DisplayObjectName(ColItem->InTable)),
           -1, "", false);
  return true;
}

bool TOracleTableScript::DescribeDefault(TColumn* ColItem) {
  const TBaseTableOptions* options = FOptions ? FOptions->GetTableOptions() : nullptr;
  if (!ColItem || (options && options->IgnoreDefaults))
    return true;
  std::unique_ptr<TOracleColumnScript> writer = CreateColumnScript(ColItem);
  writer->SetItems(*this);
  DoShowPrint(fmt::format("Default {}", ColItem->GetDefaultName()), false);
  writer->AsAlter = true;
  writer->DescribeDefault();
  AddAllStrs(*writer, true, false);
  return true;
}

/// Tells a failure that ends one statement of the script: the statement is missing, the lines
/// written before it stay, and the caller hears False.
void TOracleTableScript::FailedStatement(const std::string& What, const std::string& Object,
                                         const std::exception& Error) {
  AddAlert(TErrorState::esBad, What,
           fmt::format("The {} of {} could not be scripted: {}", LowerCaseAscii(What), Object,
                       Error.what()),
           -1, Object, false);
}

bool TOracleTableScript::DescribeAlterDataType(TColumn* CItem, bool AsCreate) {
  if (!CItem)
    return false;
  try {
    std::unique_ptr<TOracleColumnScript> writer = CreateColumnScript(CItem);
    writer->SetItems(*this);
    if (CItem->UDTType >= 0) {
      DoShowPrint(fmt::format("Convert UDT Data Type {}", DisplayObjectName(CItem->UDT)), true);
      const std::string column =
          OraTrimLeft(writer->DescribeColName(false)) + writer->DescribeDataType(!AsCreate);
      // Oracle changes a column's type with MODIFY; ALTER COLUMN is not Oracle.
      AddStr(fmt::format("ALTER TABLE {} MODIFY ({})", DisplayObjectName(CItem->InTable), column),
             TEOC::teSemi);
      if (AsCreate)
        AddAllStrs(*writer, false, true);
    }
  } catch (const std::exception& e) {
    FailedStatement("Data Type Change",
                    (CItem->InTable ? CItem->InTable->DisplayName() + "." : std::string()) +
                        CItem->ColName,
                    e);
    return false;
  }
  return true;
}

bool TOracleTableScript::SetPrimaryKeyState(const char* State) {
  TOracleTable* table = Table();
  if (!table)
    return false;
  try {
    for (TObject* item : table->Constraints())
      if (const auto* constraint = dynamic_cast<const TConstraint*>(item);
          constraint && constraint->ConstraintType == TConstraintType::ctPrimary) {
        AddStr(fmt::format("ALTER TABLE {} MODIFY CONSTRAINT {} {}", DisplayObjectName(table),
                           QName(constraint->ConstraintName, false), State),
               TEOC::teSemi);
        break;
      }
  } catch (const std::exception& e) {
    FailedStatement(std::string("Primary Key ") + (std::string(State) == "ENABLE" ? "Enable" : "Disable"),
                    table->DisplayName(), e);
    return false;
  }
  return true;
}

bool TOracleTableScript::DescribeDisableConstraint() { return SetPrimaryKeyState("DISABLE"); }
bool TOracleTableScript::DescribeEnableConstraint() { return SetPrimaryKeyState("ENABLE"); }

bool TOracleTableScript::DescribeRenameItem(TBasicObject* Source, TBasicObject* Target,
                                            TBasicObject*) {
  const std::string table = DisplayObjectName(GetScriptObject());
  if (auto* source = dynamic_cast<TConstraint*>(Source)) {
    auto* target = dynamic_cast<TConstraint*>(Target);
    if (!target)
      return false;
    if (ShowHints && IncludeAddionalObjects)
      AddStr("-- Rename constraint", TEOC::teNo);
    DoShowPrint(fmt::format("Rename {} constraint", target->DisplayName()), true);
    AddStr(fmt::format("ALTER TABLE {} RENAME CONSTRAINT {} TO {}", table,
                       QName(target->ConstraintName, true), QName(source->ConstraintName, true)),
           TEOC::teSemiCRLF);
    if (source->IsPK()) {
      // The key's index bears a name of its own, which need not be the constraint's (a key
      // made USING INDEX over an index of another name): it goes from the name it bears to the
      // source's, and not at all when the two agree or the server named the source's.
      const auto* old_key = dynamic_cast<const TOracleConstraint*>(target);
      const auto* new_key = dynamic_cast<const TOracleConstraint*>(source);
      const std::string from =
          old_key && !old_key->IndexName.empty() ? old_key->IndexName : target->ConstraintName;
      const std::string to =
          new_key && !new_key->IndexName.empty() ? new_key->IndexName : source->ConstraintName;
      const bool server_named = new_key && new_key->Indexed() && new_key->Indexed()->SysName;
      const auto* table_object = dynamic_cast<const TBaseObject*>(GetScriptObject());
      const std::string owner = table_object ? table_object->GetOwner() : std::string();
      if (!server_named && QName(from, true) != QName(to, true))
        AddStr(fmt::format("ALTER INDEX {}{} RENAME TO {}",
                           owner.empty() ? std::string() : MapOwner(owner, true, false, false),
                           QName(from, true), QName(to, true)),
               TEOC::teSemiCRLF);
    }
    return true;
  }
  if (auto* source = dynamic_cast<TForeignKey*>(Source)) {
    auto* target = dynamic_cast<TForeignKey*>(Target);
    if (!target)
      return false;
    if (ShowHints && IncludeAddionalObjects)
      AddStr("-- Rename foreign key", TEOC::teNo);
    DoShowPrint(fmt::format("{} Rename foreign key", target->DisplayName()), true);
    AddStr(fmt::format("ALTER TABLE {} RENAME CONSTRAINT {} TO {}", table,
                       QName(target->KeyName, true), QName(source->KeyName, true)),
           TEOC::teSemiCRLF);
    return true;
  }
  return false;
}

// ---- Recreate ------------------------------------------------------------------------------

bool TOracleTableScript::DescribeAsReCreate(TOracleTable* TargetTable) {
  ClearAllScript();
  TOracleTable* table = Table();
  if (!table || !TableNamesWritable(*this, *table))
    return false;
  // The recreate drops the old table: without a copy of its data it is refused.
  const bool external_mismatch =
      TargetTable && (table->ExternalName.empty() != TargetTable->ExternalName.empty());
  const bool no_copy = !InsertColumns || InsertColumns->Empty();
  if (!TargetTable || external_mismatch || no_copy) {
    const std::string why = !TargetTable ? "there is no target table to copy the data from"
                            : external_mismatch
                                ? "an external table and a heap table cannot take each other's data"
                                : "no column data is carried over";
    AddComment(fmt::format("{} cannot be recreated: {}", DisplayObjectName(table), why));
    AddAlert(TErrorState::esBad, "Recreate refused",
             fmt::format("The table {} is not recreated: {}; it is neither dropped nor renamed",
                         DisplayObjectName(table), why),
             -1, DisplayObjectName(table), false);
    return false;
  }
  ClearConsRenames();
  TempTableName = GenRecreateTableName(table->GetName());
  DoingReCreate = true;
  DoShowPrint(fmt::format("Generate {} to Recreate {}", TempTableName, table->GetName()), true);
  AsAlter = true;
  AddStr(DescribeName(0), TEOC::teNo);
  AsAlter = false;
  DescribeCols(table);
  DescribeNeededInlineConstraints(true);
  DescribeTableProperties(*table);
  if (table->ExternalName.empty())
    DescribeDataCopy(table);
  DescribeTableSwap(table);
  for (const TConsRename& rename : ConsRenames()) {
    const std::string rename_constraint =
        fmt::format("ALTER TABLE {} RENAME CONSTRAINT {} TO {}", DisplayObjectName(table),
                    QName(rename.Original, true), QName(rename.RenameTo, true));
    if (rename.ObjectType == TConstraintType::ctUnique ||
        rename.ObjectType == TConstraintType::ctPrimary)
      AddStr(fmt::format("ALTER INDEX {}.{} RENAME TO {}",
                         QName(MapName(table->GetOwner(), true), true), QName(rename.Original, true),
                         QName(rename.IndexRenameTo.empty() ? rename.RenameTo : rename.IndexRenameTo,
                               true)),
             TEOC::teSemiCRLF);
    if (rename.ObjectType == TConstraintType::ctUnique ||
        rename.ObjectType == TConstraintType::ctPrimary ||
        rename.ObjectType == TConstraintType::ctCheck)
      AddStr(rename_constraint, TEOC::teSemiCRLF);
  }
  AddStrs(PostScript(), TEOC::teNone);
  PostScript().Clear();
  GenEmbeddedTrigger(table);
  if (ShowComments)
    DescribeExtProperties(&table->Properties());
  if (ShowPermissions)
    DescribePermissions(&table->Permissions());
  return true;
}

bool TOracleTableScript::DescribeDataCopy(TOracleTable* Table) {
  if (!InsertColumns || InsertColumns->Empty()) {
    Script().Add("-- Internal Error: Cannot script data copy");
    return false;
  }
  // DDL is not rolled back: a copy that fails must not go on to drop the old table. The copy
  // runs in a block that drops its copy table again and raises the failure, under WHENEVER
  // SQLERROR EXIT, so SQL*Plus ends there with the old table and its rows in place.
  const std::string copy_table = DisplayObjectName(Table);
  std::string quoted_copy;
  for (const char c : copy_table)
    quoted_copy += c == '\'' ? std::string("''") : std::string(1, c);
  Script().Add("");
  Script().Add("WHENEVER SQLERROR EXIT FAILURE ROLLBACK");
  Script().Add("BEGIN");
  Script().Add(fmt::format("INSERT INTO {} ", copy_table));
  std::string into, select;
  for (const TObject* item : *InsertColumns) {
    const auto* column = dynamic_cast<const TInsertColumn*>(item);
    if (!column)
      continue;
    into += (into.empty() ? "" : ", ") + QName(column->SourceName, true);
    // A cast value is the engine's expression for the column (an old column, a conversion or
    // a literal) and goes in as it stands; a target name is a bare column name.
    select += (select.empty() ? "" : ", ") +
              (!column->IsTargetDefined      ? std::string("NULL")
               : !column->CastValue.empty() ? column->CastValue
                                            : QName(column->TargetName, false));
  }
  Script().Add(fmt::format("{}({})", ISpaces(), into));
  Script().Add(ISpaces() + "SELECT " + select);
  const std::string temp = TempTableName;
  TempTableName.clear();
  AddStr(fmt::format("{}FROM {}", ISpaces(), DisplayObjectName(Table)), TEOC::teSemi);
  TempTableName = temp;
  Script().Add("EXCEPTION WHEN OTHERS THEN");
  Script().Add(fmt::format("  EXECUTE IMMEDIATE 'DROP TABLE {}';", quoted_copy));
  Script().Add("  RAISE;");
  Script().Add("END;");
  Script().Add("/");
  Script().Add("WHENEVER SQLERROR CONTINUE");
  return true;
}

bool TOracleTableScript::DescribeTableSwap(TOracleTable* Table) {
  const std::string temp = TempTableName;
  TempTableName.clear();
  Script().Add("");
  AddStr(fmt::format("DROP TABLE {}", DisplayObjectName(Table)), TEOC::teSemi);
  TempTableName = temp;
  AddStr(fmt::format("ALTER TABLE {} RENAME TO {}", DisplayObjectName(Table),
                     QName(Table->GetName(), true)),
         TEOC::teSemiCRLF);
  TempTableName.clear();
  return true;
}

} // namespace orv
