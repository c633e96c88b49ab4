/*
 * Writes the script that creates one Oracle table, along with its constraints, indexes and foreign
 * keys, and the statement that drops it. Describe opens CREATE TABLE, a column writer supplies the
 * line for each column, inline constraints follow, and DescribeTableProperties closes the
 * parenthesis, so these steps must keep their order. Pieces that belong later in the script wait
 * in PostScript, Indexes() and FNestedText until a later step places them. GenScriptMode decides
 * whether foreign keys, triggers, comments and permissions come with the table. A name that cannot
 * be written stops its statement, and a foreign key that fails with an exception becomes an alert.
 */
#include "script/oracle/oracle_table_script.h"

#include "script/oracle/oracle_column_script.h"

#include "model/base_schema.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_table.h"
#include "project/ora_options.h"
#include "project/options.h"

#include <fmt/format.h>

#include <cassert>
#include <stdexcept>

namespace orv {

TOracleTableScript::TOracleTableScript(TSchema* ASchema, TSchema* ATargetSchema,
                                       TBasicObject* AScriptObject, TMapList* AMapList,
                                       TScriptManager* ScriptMgr)
    : TOracleScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {}

TOracleTableScript::~TOracleTableScript() = default;

// Null when the script object is missing or is no Oracle table, so callers test the result before
// use.
TOracleTable* TOracleTableScript::Table() const {
  return dynamic_cast<TOracleTable*>(GetScriptObject());
}

// Style 0 leaves a parenthesis open for the column list, and DescribeTableProperties closes it;
// style 4 is the same start without the parenthesis. A style not listed gives an empty string.
std::string TOracleTableScript::DescribeName(int Style) {
  const std::string name = DisplayObjectName(GetScriptObject());
  // A global temporary table is made as one: a plain CREATE TABLE would make it a permanent
  // table that keeps every session's rows.
  const TOracleTable* table = Table();
  const char* create = table && table->Temporary ? "CREATE GLOBAL TEMPORARY TABLE" : "CREATE TABLE";
  switch (Style) {
  case 0: return fmt::format("{} {} (", create, name);
  case 1: return fmt::format("ALTER TABLE {}", name);
  case 2: return fmt::format("DROP TABLE {}", name);
  case 4: return fmt::format("{} {}", create, name);
  default: return {};
  }
}

// The column writers used here are made in this one place, so they get the same schemas, map list,
// alerts and dependent list. The caller still has to call SetItems, and set any further state such
// as TempTableName, before asking for text.
std::unique_ptr<TOracleColumnScript> TOracleTableScript::CreateColumnScript(TBasicObject* Column) const {
  auto writer =
      std::make_unique<TOracleColumnScript>(FSchema, FTargetSchema, Column, FMapList, FScriptMgr);
  writer->SetAlerts(Alerts());
  writer->SetDependentList(DependentList());
  return writer;
}

/// Whether every name the table's statements write can be written.
bool TableNamesWritable(TOracleScript& Writer, const TOracleTable& Table) {
  // The check runs before anything is written and stops at the first refusal. Hidden columns are
  // tested as well.
  if (!Writer.NameIsWritable(&Table))
    return false;
  for (const TObject* item : Table.Columns())
    if (const auto* column = dynamic_cast<const TColumn*>(item);
        column && !Writer.TextIsWritable(column->ColName, "column"))
      return false;
  return true;
}

// False means that the object is no Oracle table or has a name that cannot be written, and the
// script is then empty. True also covers a table left out for having no columns, which only the
// alert reveals.
bool TOracleTableScript::Describe() {
  ClearAllScript();
  TOracleTable* table = Table();
  if (!table || !TableNamesWritable(*this, *table))
    return false;
  // A table of no column the script can write (a catalog read only in part, a table of another
  // server's internal columns) would be CREATE TABLE t ( ), which Oracle refuses: it is left
  // out, said.
  bool has_column = false;
  // A hidden column does not count, so a table made up of hidden columns only is treated as having
  // none.
  for (const TObject* item : table->Columns())
    if (const auto* column = dynamic_cast<const TColumn*>(item); column && !column->HiddenColumn)
      has_column = true;
  // In gsmCompare mode the table goes on to be described even without columns.
  if (!has_column && GenScriptMode != TGenScriptMode::gsmCompare) {
    const std::string name = DisplayObjectName(table);
    AddAlert(TErrorState::esBad, "Table",
             fmt::format("The table {} has no columns and is left out of the script", name), -1,
             name, false);
    return true;
  }
  if (ShowHints)
    AddStr("-- Table Structure", TEOC::teNo);
  DoShowPrint(fmt::format("{} table", DisplayObjectName(table)), false);
  // From here to DescribeTableProperties the statement is open, so nothing that is a statement of
  // its own may be added to the main script in between. DescribeCols also has to come first
  // because it collects the nested-table and LOB text that DescribeTableProperties places.
  AddStr(DescribeName(0), TEOC::teNo);
  DescribeCols(table);
  DescribeNeededInlineConstraints(false);
  DescribeTableProperties(*table);
  // The indexes are gathered in Indexes() and added after the CREATE TABLE is complete, since each
  // is a statement that needs the table to exist.
  DescribeIndexesWithoutPK();
  AddStrs(Indexes(), TEOC::teNone);
  // In gsmScripter mode none of these is written with the table; the foreign keys have a separate
  // branch for that mode in DescribeFKs.
  if (GenScriptMode != TGenScriptMode::gsmScripter) {
    DescribeFKs();
    GenEmbeddedTrigger(table);
    if (ShowComments)
      DescribeExtProperties(&table->Properties());
    // Without compare options permissions are written, as long as ShowPermissions is on.
    const TBaseCompareOptions* compare = FOptions ? FOptions->GetCompareOptions() : nullptr;
    if (ShowPermissions && !(compare && compare->IgnorePermissions))
      DescribePermissions(&table->Permissions());
  }
  // The tablespace is looked up only where the answer means something: an empty catalog list
  // proves nothing, and automatic mapping chooses the name itself. The FileGroup tested may be one
  // that DescribeTableProperties took over from the key index. A missing tablespace raises an
  // alert, but the script is kept.
  const auto* target = dynamic_cast<const TBaseSchema*>(FTargetSchema);
  const TOraScriptOptions* script = OraScript();
  if (GenScriptMode == TGenScriptMode::gsmScripter && !table->FileGroup.empty() && target &&
      !IgnoresTablespaces() && !target->Catalogs().Empty() &&
      !(script && script->AutoMapTablespaces)) {
    bool found = false;
    for (const TObject* item : target->Catalogs())
      if (const auto* catalog = dynamic_cast<const TBaseObject*>(item);
          catalog && catalog->GetName() == table->FileGroup)
        found = true;
    if (!found)
      AddAlert(TErrorState::esBad, "No TableSpace",
               fmt::format("Tablespace {} for {} not found in Target", table->FileGroup,
                           DisplayObjectName(table)),
               -1, DisplayObjectName(table), false);
  }
  return true;
}

bool TOracleTableScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* table = dynamic_cast<TOracleTable*>(SchemaTargetObject);
  if (!table)
    return false;
  // The script is cleared before the checks, so missing options, which throw, and a refused name,
  // which returns false, both leave it empty.
  ClearAllScript();
  if (!FOptions)
    throw std::runtime_error(
        "You must have assigned options to describe a column (Engine\\Scripter\\OracleScript)");
  if (!NameIsWritable(table))
    return false;
  DoShowPrint(fmt::format("Dropping Table {}", DisplayObjectName(table)), true);
  AddStr(DescribeName(2), TEOC::teSemiCRLF);
  return true;
}

// Writes one line for each column and sorts what else the column writer gathered: nested-table
// text into FNestedText, the rest into this writer's lists. A column that yields no line is
// skipped without failing the table.
bool TOracleTableScript::DescribeCols(TOracleTable* CItem) {
  // Holds the columns' PostScript text during a re-create, so that it is added in one block after
  // the last column.
  TStringList collected;
  // Emptied on each run, or a second Describe would repeat the nested-table clauses of the first.
  FNestedText.clear();
  if (!CItem)
    return false;
  bool carried_hint = false;
  const int count = CItem->Columns().Count();
  for (int i = 0; i < count; ++i) {
    auto* column = CItem->Columns().As<TColumn>(i);
    if (!column)
      continue;
    std::unique_ptr<TOracleColumnScript> writer = CreateColumnScript(column);
    writer->SetItems(*this);
    writer->DoingReCreate = DoingReCreate;
    writer->AddExistsDrops = AddExistsDrops;
    // DefaultHint passes from one column writer to the next, and only a column that was written
    // updates it.
    writer->DefaultHint = carried_hint;
    writer->TempTableName = TempTableName;
    writer->ShareRenamesWith(*this);
    if (writer->Describe()) {
      std::string line = writer->ScriptAsSingleLine();
      // The comma goes by position, not by whether a later column is really written. Of three
      // columns where the third yields no line, the second ends with a comma that nothing follows;
      // that case is left to KillUnwantedComma after the loop.
      if (i < count - 1)
        line += ",";
      AddStr(line, TEOC::teNo);
      // The list is moved out and emptied before AddAllStrs runs, or its text would be carried
      // over both there and through collected.
      if (DoingReCreate) {
        AppendList(collected, writer->PostScript());
        writer->PostScript().Clear();
      }
      AddAllStrs(*writer, false, true);
      carried_hint = writer->DefaultHint;
      if (const std::string nested = writer->DescribeNested(); !nested.empty())
        FNestedText += (FNestedText.empty() ? "" : "\n") + nested;
    } else if (!writer->PostScript().Empty()) {
      // A column without a line of its own may still have follow-up text, which is kept and takes
      // the same two routes as above.
      if (DoingReCreate)
        AppendList(collected, writer->PostScript());
      else
        AddAllStrs(*writer, false, true);
    }
  }
  KillUnwantedComma();
  if (DoingReCreate)
    AddStrs(collected, TEOC::teNone, TToStringList::ttPost);
  return true;
}

// The column's line is returned and not added to the script, so the caller places it and adds any
// comma. Whatever else the writer gathered is merged through AddAllStrs.
std::string TOracleTableScript::DescribeColumn(TColumn* ColItem) {
  std::unique_ptr<TOracleColumnScript> writer = CreateColumnScript(ColItem);
  writer->SetItems(*this);
  writer->TempTableName = TempTableName;
  writer->Describe();
  AddAllStrs(*writer, false, false);
  return writer->ScriptAsSingleLine();
}

// With AsSelect the script is cleared and a full SELECT is built; without it the names and the
// FROM line are added to what the script already holds. The result is false on every path, so it
// does not tell whether the list was written.
bool TOracleTableScript::DescribeColumns(bool AsSelect) {
  TOracleTable* table = Table();
  if (AsSelect) {
    ClearAllScript();
    if (!table)
      return false;
    // Both kinds of options are demanded for the SELECT form only, and before its first line is
    // added.
    if (!FOptions)
      throw std::runtime_error(
          "You must have assigned options to describe a column (Engine\\Scripter\\OracleScript)");
    if (!FOptions->GetTableOptions())
      throw std::runtime_error("You must have assigned table options to describe a column "
                               "(Engine\\Scripter\\OracleScript)");
    AddStr("SELECT", TEOC::teNo);
  }
  if (!table)
    return false;
  bool listed = false;
  for (TObject* item : table->Columns()) {
    auto* column = dynamic_cast<TColumn*>(item);
    if (!column || column->HiddenColumn)
      continue;
    std::unique_ptr<TOracleColumnScript> writer = CreateColumnScript(column);
    writer->SetOptions(FOptions);
    writer->SetItems(*this);
    // The comma is put on the previous line once another column is known to follow, so the last
    // name has none: after A, adding B turns the lines into "A," and "B". The listed flag keeps
    // the comma off the SELECT line.
    if (listed && !Script().Empty())
      Script().SetStrings(Script().Count() - 1, Script()[Script().Count() - 1] + ",");
    AddStr(writer->DescribeColName(AsSelect), TEOC::teNo);
    listed = true;
  }
  AddStr(fmt::format("FROM {}", DisplayObjectName(table)), TEOC::teNo);
  return false;
}

bool TOracleTableScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  // IgnoreFK reaches only the base class; the columns are asked with a fixed false.
  TOracleScript::GetDependentItems(ADependList, IgnoreFK);
  if (TOracleTable* table = Table())
    for (TObject* item : table->Columns())
      if (auto* column = dynamic_cast<TColumn*>(item))
        GetDependentCols(column, ADependList);
  return true;
}

bool TOracleTableScript::GetDependentCols(TColumn* ColItem, TStringList& ADependList) {
  // This writer is made only to be asked for dependencies; no column text is produced.
  std::unique_ptr<TOracleColumnScript> writer = CreateColumnScript(ColItem);
  writer->SetItems(*this);
  writer->GetDependentItems(ADependList, false);
  return true;
}

// ---- Keys, checks and indexes --------------------------------------------------------------

bool TOracleTableScript::DescribePK() {
  // Walks the whole Constraints() list, so each constraint for which DescribeConstraint returns
  // text is written, not just the first.
  TOracleTable* table = Table();
  if (!table)
    return false;
  bool first = true;
  for (TObject* item : table->Constraints()) {
    auto* constraint = dynamic_cast<TConstraint*>(item);
    const std::string text = DescribeConstraint(constraint, table, false, false);
    if (text.empty())
      continue;
    // The heading waits for the first constraint that yields text, so a table without any gets no
    // empty heading. The printed message names that first constraint.
    if (first) {
      if (ShowHints)
        AddStr("-- Primary Key", TEOC::teNo);
      DoShowPrint(fmt::format("{} Primary Key", constraint->ConstraintName), false);
    }
    first = false;
    AddRow(text, false, true, true);
  }
  return true;
}

bool TOracleTableScript::DescribeCheckConstraints() {
  TOracleTable* table = Table();
  if (!table)
    return false;
  bool first = true;
  for (TObject* item : table->CheckConstraints()) {
    const std::string text = DescribeConstraint(dynamic_cast<TConstraint*>(item), table,
                                                GenerateInlineConstraints, false);
    if (text.empty())
      continue;
    // Inline checks stand inside the column list, where a heading or a message would break up the
    // CREATE TABLE.
    if (first && !GenerateInlineConstraints) {
      if (ShowHints)
        AddStr("-- Check Constraints", TEOC::teNo);
      DoShowPrint(fmt::format("Check Constraints for {}", DisplayObjectName(table)), false);
    }
    first = false;
    AddRow(text, false, true, true);
  }
  return true;
}

// Fills Indexes() and leaves the main script alone; Describe adds the list once the table is
// complete.
bool TOracleTableScript::DescribeIndexesWithoutPK() {
  TOracleTable* table = Table();
  if (!table)
    return false;
  if (const TOraTableOptions* options = OraTable();
      options && (options->IgnoreIndexesAndConstraints || options->IgnoreAllIndexesAndConstraints))
    return false;
  bool first = true;
  for (TObject* item : table->Indexes()) {
    auto* index = dynamic_cast<TIndex*>(item);
    // The primary key's index is left out because the key constraint creates it, and a second
    // CREATE INDEX on it would clash.
    if (!index || index->IsPK())
      continue;
    const std::string text =
        DescribeIndex(index, table, GenerateInlineConstraints, false, 2, false);
    if (first && !GenerateInlineConstraints && !text.empty()) {
      // The heading is inserted at the front of the list, so it stands above the index text
      // appended below.
      if (ShowHints)
        Indexes().Insert(0, "-- Indexes");
      DoShowPrint("Indexes", false);
    }
    if (text.empty())
      continue;
    first = false;
    // The semicolon is added here because Describe later copies the list with teNone, which adds
    // no ending.
    AppendLines(Indexes(), text + ";");
  }
  return true;
}

// ---- Foreign keys --------------------------------------------------------------------------

static bool IgnoresForeignKeys(const TOptions* Options) {
  // Missing options, or table options of another type, count as not ignoring foreign keys.
  const auto* table =
      Options ? dynamic_cast<const TOraTableOptions*>(Options->GetTableOptions()) : nullptr;
  return table && table->IgnoreForeignKeys;
}

// The result is false on every path, so callers cannot take it as a sign of failure.
bool TOracleTableScript::DescribeFKs() {
  TOracleTable* table = Table();
  if (!table || IgnoresForeignKeys(FOptions))
    return false;
  // Each key is handed on as a script item of its own, since the table it refers to may not exist
  // yet when this table is created.
  if (GenScriptMode == TGenScriptMode::gsmScripter) {
    for (TObject* item : table->ForeignKeys())
      if (auto* fk = dynamic_cast<TForeignKey*>(item))
        NewCreateScript(fk, table, TDescription::tdCreateRefFK);
    return false;
  }
  if (ShowHints && !table->ForeignKeys().Empty())
    AddStr("\n-- Foreign Keys", TEOC::teNo);
  // An item of another type becomes null in the cast, and DescribeFK passes over null.
  for (TObject* item : table->ForeignKeys())
    DescribeFK(dynamic_cast<TForeignKey*>(item), false);
  return false;
}

// The result is false on every path, so a catch block can return this call directly.
bool TOracleTableScript::ForeignKeyNotWritten(const TForeignKey& FItem,
                                               const std::exception& Error) {
  // The key is left out of the script and the alert says why; it names the table, since the
  // key's own name may hold what broke the statement (the error shows it escaped).
  const std::string table = FItem.FKTable ? FItem.FKTable->DisplayName() : std::string();
  AddAlert(TErrorState::esBad, "Foreign Key",
           fmt::format("A foreign key of {} is not scripted: {}", table, Error.what()), -1, table,
           false);
  return false;
}

bool TOracleTableScript::DescribeFK(TForeignKey* FItem, bool DescriptOnly) {
  if (!FItem)
    return false;
  // One bad key must not end the script for the whole table. WriteFK builds its statement in a
  // local string before AddStr, so an exception while building leaves no half-written ADD
  // CONSTRAINT.
  try {
    return WriteFK(*FItem, DescriptOnly);
  } catch (const std::exception& error) {
    return ForeignKeyNotWritten(*FItem, error);
  }
}

bool TOracleTableScript::WriteFK(TForeignKey& Key, bool DescriptOnly) {
  TForeignKey* FItem = &Key;
  // The mode is set so that the key goes to the main script, whatever an earlier step had chosen;
  // it is not put back afterwards.
  CurrentSetMode = TToStringList::ttStd;
  // DescriptOnly skips the ADD CONSTRAINT statement but still lets a disabled key reach
  // DescribeDisableFK below. The referenced name and owner are tested only when RefTable is null,
  // because only then are they written.
  if (!DescriptOnly) {
    // A name with a double quote would end the quoted name and write the rest as SQL.
    if (!TextIsWritable(FItem->KeyName, "foreign key") ||
        !ColumnNamesWritable(&FItem->Columns()) || !ColumnNamesWritable(&FItem->References()) ||
        (!FItem->RefTable && (!TextIsWritable(FItem->RefTableName, "table") ||
                              !TextIsWritable(FItem->RefTableOwner, "table owner"))))
      return false;
    DoShowPrint(fmt::format("{} Foreign Key", FItem->KeyName), false);
    std::string text = fmt::format("ALTER TABLE {} ADD CONSTRAINT {} FOREIGN KEY ({}) ",
                                   DisplayObjectName(FItem->FKTable), QName(FItem->KeyName, true),
                                   DisplayColumns(&FItem->Columns(), true, false));
    // Without a table object the stored owner and name are used. No separator is written between
    // them, so the text from MapOwner has to bring its own; an empty owner leaves the name
    // unqualified.
    if (FItem->RefTable)
      text += fmt::format("REFERENCES {} ", QName(DisplayObjectName(FItem->RefTable), true));
    else
      text += fmt::format("REFERENCES {}{} ",
                          FItem->RefTableOwner.empty()
                              ? std::string()
                              : MapOwner(FItem->RefTableOwner, true, false, false),
                          QName(FItem->RefTableName, true));
    text += fmt::format("({})", DisplayColumns(&FItem->References(), true, false));
    // Other actions add nothing, as Oracle's ON DELETE takes only these two and refuses the delete
    // by default.
    if (FItem->DeleteAction == TReferentialAction::raCascade)
      text += " ON DELETE CASCADE";
    else if (FItem->DeleteAction == TReferentialAction::raSetNull)
      text += " ON DELETE SET NULL";
    if (const auto* oracle = dynamic_cast<const TOracleForeignKey*>(FItem)) {
      // Deferred counts only together with Deferrable; on its own it adds no words.
      if (oracle->Deferrable && oracle->Deferred)
        text += " DEFERRABLE INITIALLY DEFERRED";
      else if (oracle->Deferrable)
        text += " DEFERRABLE";
      if (oracle->Rely)
        text += " RELY";
      // The key is still created without the update rule, so this is a warning and not an error.
      if (!oracle->LostUpdateRule.empty())
        AddAlert(TErrorState::esWarning, "Foreign Key",
                 fmt::format("Oracle has no ON UPDATE {}: the foreign key {} of {} is created "
                             "without it",
                             oracle->LostUpdateRule, QName(FItem->KeyName, true),
                             DisplayObjectName(FItem->FKTable)),
                 -1, DisplayObjectName(FItem->FKTable), false);
    }
    AddStr(text, TEOC::teSemi);
  }
  // Disabling is a second statement naming the constraint, so it has to come after the one that
  // adds it.
  if (FItem->Disabled)
    DescribeDisableFK(FItem);
  return true;
}

bool TOracleTableScript::DescribeDropFK(TForeignKey* FItem) {
  // The name is tested before the statement starts, and a refusal returns false without writing
  // anything.
  if (!FItem || IgnoresForeignKeys(FOptions) || !TextIsWritable(FItem->KeyName, "foreign key"))
    return false;
  return DescribeFKStatement(*FItem, "Dropping Foreign Key", "DROP");
}

bool TOracleTableScript::DescribeDisableFK(TForeignKey* FItem) {
  if (!FItem || IgnoresForeignKeys(FOptions))
    return false;
  return DescribeFKStatement(*FItem, "Disable Foreign Key", "DISABLE");
}

// Shared by drop and disable, which differ only in the verb: for table T and key K, "DROP" gives
// ALTER TABLE T DROP CONSTRAINT K. An exception while the names are written becomes an alert and a
// false result, as in DescribeFK.
bool TOracleTableScript::DescribeFKStatement(TForeignKey& FItem, const char* Print, const char* Verb) {
  try {
    DoShowPrint(fmt::format("{} {}", Print, FItem.KeyName), true);
    AddStr(fmt::format("ALTER TABLE {} {} CONSTRAINT {}", DisplayObjectName(FItem.FKTable), Verb,
                       QName(FItem.KeyName, true)),
           TEOC::teSemi);
  } catch (const std::exception& error) {
    return ForeignKeyNotWritten(FItem, error);
  }
  return true;
}

} // namespace orv
