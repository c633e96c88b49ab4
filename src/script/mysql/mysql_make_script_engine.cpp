/*
 * Turns the differences between a source schema, the wanted state, and a target schema, the one to
 * be changed, into MySQL script steps queued on FScripter. Whole objects are dispatched by kind to
 * be dropped, created or altered, while the parts of a changed table go through the TableMod_
 * methods. Keys, indexes and checks that hold one another are queued through a drop sorter and a
 * create sorter, since one statement may be asked for by several changes. A table that no ALTER
 * can bring into line is rebuilt, and FInRebuild is set for that time so that the key methods
 * leave out what goes with the old table.
 */
#include "script/mysql/mysql_make_script_engine.h"

#include "script/compare_links.h"
#include "script/mysql/mysql_quote.h"
#include "script/mysql/mysql_script_manager.h"
#include "script/mysql/mysql_table_script.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_table.h"
#include "model/permission.h"
#include "model/role.h"
#include "model/routines.h"
#include "model/schema.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/base_project.h"
#include "project/mysql_options.h"
#include "project/options.h"

#include <fmt/format.h>

namespace orv {

using D = TDescription;
using S = TObjectStatus;

std::unique_ptr<TScriptManager> TMySQL_MakeScriptEngine::CreateManager() {
  return std::make_unique<TMySQLScriptManager>(FSourceSchema, FTargetSchema, FSystemSettings,
                                               false);
}

// The table is built once, on the first call, and shared by every engine of this class, so it must
// not depend on the state of one instance. Each entry pairs a side with an action, and the side
// alone decides where the step is placed: a role's create sits on the drop side and its drop on
// the create side, so roles exist before the other creates and outlast them.
const TDialectSteps& TMySQL_MakeScriptEngine::Steps() const {
  static const TDialectSteps steps = [] {
    TDialectSteps s;
    // Late drops are placed as creates so that they run after the creates.
    s.Drops[TObjectType::otRole] = {TStepSide::ssCreate, D::tdDropRole};
    s.Drops[TObjectType::otPartitionFunction] = {TStepSide::ssCreate, D::tdDropPartitionLater};
    s.Drops[TObjectType::otPartitionScheme] = {TStepSide::ssCreate, D::tdDropPartitionLater};
    s.Creates[TObjectType::otView] = {TStepSide::ssCreate, D::tdCreateView};
    s.Creates[TObjectType::otRule] = {TStepSide::ssCreate, D::tdCreateRule};
    s.Creates[TObjectType::otSchema] = {TStepSide::ssCreate, D::tdCreateSchema};
    // An early create is placed as a drop.
    s.Creates[TObjectType::otRole] = {TStepSide::ssDrop, D::tdCreateRole};
    return s;
  }();
  return steps;
}

// This is the case rule handed to NameEquals and Mentions. Comparisons made with SameText do not
// consult it and disregard case whatever it says, which suits key, index and check names.
bool TMySQL_MakeScriptEngine::IgnoreCase() const { return IgnoreNCase; }

// True means the object has been dealt with here, false leaves it to the step of its kind. A null
// object answers true, as there is nothing left to write for it.
bool TMySQL_MakeScriptEngine::ScriptDropItem(TMakeItem&, TCompareResult&, TBaseObject* Object) {
  if (!Object)
    return true;
  switch (Object->ObjectType()) {
  case TObjectType::otTable:
    Trace(9310);
    // Keys of other tables that reference this one would make the server refuse DROP TABLE, so
    // they are protected first. DropOnly is true because the table they point at does not come
    // back.
    if (FTargetSchema)
      ProtectReferencingFKs(&FTargetSchema->Tables(), Object, "", 0, true);
    // The table's own foreign keys are queued before the table itself, so that two dropped tables
    // that reference each other do not block one another.
    FScripter->NewDropScript(Object, nullptr, D::tdDropAllFKs);
    FScripter->NewDropScript(Object, nullptr, D::tdDropTable);
    return true;
  case TObjectType::otView:
    FScripter->NewDropScript(Object, nullptr, D::tdDropView);
    return true;
  case TObjectType::otSchema:
    // The drop action is passed in the second action slot, where other calls put creates and
    // alters, and the object stands as both source and target.
    FScripter->NewScript(Object, nullptr, Object, nullptr, D::tdNone, D::tdDropSchema, false);
    return true;
  default:
    return false;
  }
}

// Only tables are written in full here. Views and the other kinds return false, so the step of
// their kind creates them; returning true for one of them would leave it out of the script.
bool TMySQL_MakeScriptEngine::ScriptCreateItem(TMakeItem&, TCompareResult&, TBaseObject* Object) {
  if (!Object)
    return true;
  if (Object->ObjectType() == TObjectType::otView) {
    // The view is still created (by the kind's step); the alert tells that its text goes
    // out in the clear where the platform cannot encrypt it.
    if (const auto* view = dynamic_cast<const TBaseView*>(Object);
        view && view->Encrypted && FTargetSchema && FTargetSchema->SchemaLevel() == 2006)
      FScripter->AddAlert(TErrorState::esWarning, "Encrypted Object",
                          fmt::format("{} View is to be encrypted and this is not supported on "
                                      "this platform",
                                      view->DisplayName()),
                          -1, "", false);
    return false;
  }
  if (Object->ObjectType() != TObjectType::otTable)
    return false;
  Trace(9311);
  if (FTargetSchema)
    ProtectReferencingFKs(&FTargetSchema->Tables(), Object, "", 0, false);
  AddNeededColumnUDTs(Object);
  // Foreign key names are unique within a database, not within a table. A dangling key elsewhere
  // in the target that bears the name of one of the new table's keys must therefore go, or the
  // server would reject the new key as a duplicate.
  if (const auto* table = dynamic_cast<const TBaseTable*>(Object))
    DropDanglingNamesakes(*table);
  FScripter->NewCreateScript(Object, nullptr, D::tdCreateObject);
  ScriptNewTableSubItems(Object);
  return true;
}

// A new table's CREATE TABLE holds each column's own check with the column: only the
// table's other checks follow it, with its triggers.
void TMySQL_MakeScriptEngine::ScriptNewTableSubItems(TBaseObject* Table) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !FScripter)
    return;
  // Checks need the create sorter and are passed over without one, while the triggers below are
  // queued either way. The test compares pointers: a check is left out when MySQLColumnCheck hands
  // back this very object, because CREATE TABLE already holds it and it would otherwise be added
  // twice.
  if (TDependSorter2* sorter = FScripter->DependSortCreate())
    for (TObject* item : table->CheckConstraints())
      if (auto* check = dynamic_cast<TConstraint*>(item);
          check && MySQLColumnCheck(table, check->ConstraintName) != check)
        ProtectCreate(sorter, check, table, D::tdCreateTableItem);
  for (TObject* trigger : table->Triggers())
    FScripter->NewCreateScript(dynamic_cast<TBasicObject*>(trigger), table, D::tdCreateTrigger);
}

// ReCreate is an answer for tables only: ScriptModifiedTable resets it and then decides it. The
// other two branches leave it as the caller passed it.
void TMySQL_MakeScriptEngine::ScriptAlterItem(TMakeItem& Item, TCompareResult& Result,
                                              bool& ReCreate) {
  switch (Item.ObjectKind) {
  case TObjectType::otTable:
    Trace(9312);
    ScriptModifiedTable(Result, ReCreate, false);
    return;
  case TObjectType::otDDLTrigger:
    ScriptModifiedTrigger(Result);
    return;
  default:
    // Either the general setting or the item's own flag forces a full drop and create, in which
    // case the single differences are not looked at.
    ScriptModifiedObject(Result, DropAndRecreateForced() || Item.ForceRecreate);
    return;
  }
}

// ---- Changed tables ------------------------------------------------------------------------

bool TMySQL_MakeScriptEngine::AutoIncrementChanged(const TBaseTable& Source,
                                                   const TBaseTable& Target) {
  // Answers whether the counter can and should be raised by an ALTER. With source 100 and target
  // 50 the answer is true; with source 50 and target 100 an alert is raised and the answer is
  // false; equal values give false without an alert. It is also false when the options are missing
  // or ignore the counter, or when either side is not a TMySQLTable.
  const auto* options =
      FProject && FProject->Options()
          ? dynamic_cast<const TMySQLTableOptions*>(FProject->Options()->GetTableOptions())
          : nullptr;
  const auto* s = dynamic_cast<const TMySQLTable*>(&Source);
  const auto* t = dynamic_cast<const TMySQLTable*>(&Target);
  if (!options || options->IgnoreAutoInc || !s || !t)
    return false;
  // InnoDB does not set the counter below values already in use by rows, so a smaller source value
  // is reported instead of being written as an ALTER that would not take effect.
  if (s->AutoInc < t->AutoInc) {
    FScripter->AddAlert(TErrorState::esBad, "Auto Increment",
                        fmt::format("{} has Source Auto Increment {} is smaller than Target at {} "
                                    "and cannot be updated. See options to exclude from compare",
                                    s->DisplayName(), s->AutoInc, t->AutoInc),
                        -1, s->DisplayName(), false);
    return false;
  }
  return s->AutoInc != t->AutoInc;
}

// The MySQL reasons for a rebuild are gathered first, because the base method takes ReCreate and
// works from it. Each test can only set the flag, so their order does not matter. Without options,
// or when a side is not a TMySQLTable, the tests are skipped and the base method starts from
// false.
bool TMySQL_MakeScriptEngine::ScriptModifiedTable(TCompareResult& ResValue, bool& ReCreate,
                                                  bool CheckOnly) {
  ReCreate = false;
  auto* source = dynamic_cast<TMySQLTable*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TMySQLTable*>(TargetOf(ResValue));
  const auto* options =
      FProject && FProject->Options()
          ? dynamic_cast<const TMySQLTableOptions*>(FProject->Options()->GetTableOptions())
          : nullptr;
  if (options && source && target) {
    if (!options->IgnoreCollation && (source->BaseCollation != target->BaseCollation ||
                                      source->BaseCharSet != target->BaseCharSet))
      ReCreate = true;
    if (!options->IgnorePartitions) {
      const TBaseList& sp = source->Partitions();
      const TBaseList& tp = target->Partitions();
      if (sp.Count() != tp.Count())
        ReCreate = true;
      // Partitions are compared by position, name included: p0, p1 against p1, p0 is a change
      // although both sides hold the same names. When the counts differ, or the collation has
      // already called for a rebuild, the loop does not run at all.
      for (int i = 0; !ReCreate && i < sp.Count() && i < tp.Count(); ++i) {
        const auto* a = sp.As<TMySQLTablePartition>(i);
        const auto* b = tp.As<TMySQLTablePartition>(i);
        // Any change of the partitioning (method, expression, bounds, sub-partitions) is
        // written by the rebuild: the table's CREATE carries the whole clause.
        if (a && b &&
            (a->PMethod != b->PMethod || a->Expression != b->Expression ||
             a->Description != b->Description || a->GetName() != b->GetName() ||
             a->SubPMethod != b->SubPMethod || a->SubExpression != b->SubExpression ||
             a->SubName != b->SubName))
          ReCreate = true;
      }
    }
    // A new storage engine is a new table: the rebuild keeps the rows.
    if (!options->IgnoreEngine && LowerCaseAscii(source->Engine) != LowerCaseAscii(target->Engine))
      ReCreate = true;
    // ALTER TABLE drops and adds keys one statement at a time, and the server refuses to
    // drop the last key over an AUTO_INCREMENT column: such a change of keys is a rebuild.
    if (LosesAutoIncrementKey(*source, *target))
      ReCreate = true;
    // An option of the target that no ALTER takes back goes with a rebuild.
    if (source->CreateOptions != target->CreateOptions &&
        !TMySQLTableScript::CreateOptionsChange(*source, *target))
      ReCreate = true;
  }
  const bool answer = TMakeScriptEngine::ScriptModifiedTable(ResValue, ReCreate, CheckOnly);
  // The flag is read again after the base call. The table-level ALTER statements below are meant
  // for a table that stays in place, so neither a rebuild nor a CheckOnly call queues them.
  if (ReCreate || CheckOnly || !source || !target)
    return answer;
  // Both table-level changes are written: one left out would stay a difference.
  if (AutoIncrementChanged(*source, *target))
    FScripter->NewScript(source, source, target, target, D::tdNone, D::tdAlterAutoInc, false);
  // The comment's ALTER carries the create options too.
  if (source->TableComment != target->TableComment || source->CreateOptions != target->CreateOptions)
    FScripter->NewScript(source, source, target, target, D::tdNone, D::tdAlterComment, false);
  return answer;
}

// Whether Index holds Column as the server counts a key over an AUTO_INCREMENT column: as its
// first part in InnoDB, as any part in the other engines.
static bool KeysColumn(const TMySQLTable& Table, const TIndex& Index, const std::string& Column) {
  // Only primary and plain indexes can count; a spatial index, for example, is passed over here. A
  // unique index is told by IsUnique and not by its type, so it is not shut out by this test.
  if (Index.IndexType != TIndexType::itPrimary && Index.IndexType != TIndexType::itIndex)
    return false;
  const bool innodb = LowerCaseAscii(Table.Engine) == "innodb";
  // Take an AUTO_INCREMENT column id and an index (region, id). The part is found at i = 1, so the
  // answer is false for InnoDB and true for another engine such as MyISAM. The first part of that
  // name settles it.
  for (int i = 0; i < Index.Columns().Count(); ++i)
    if (const auto* part = Index.Columns().As<TBaseColumn>(i); part && SameText(part->ColName, Column))
      return !innodb || i == 0;
  return false;
}

// Strict equality, used to tell that an index survives the change untouched. Two primary keys
// match whatever their names, other indexes need the same name without regard to case, and the
// column lists must be equal as text. Comments are compared only when both sides are MySQL
// indexes.
static bool SameIndex(const TIndex& A, const TIndex& B) {
  const auto* a = dynamic_cast<const TMySQLIndex*>(&A);
  const auto* b = dynamic_cast<const TMySQLIndex*>(&B);
  return A.IndexType == B.IndexType && A.IsUnique == B.IsUnique && (A.IsPK() || SameText(A.IndexName(), B.IndexName())) &&
         A.IsPK() == B.IsPK() && A.DisplayColumns(nullptr, true, false) == B.DisplayColumns(nullptr, true, false) &&
         (!a || !b || a->Comment == b->Comment);
}

// Looks for one target index over the AUTO_INCREMENT column that the source keeps unchanged, since
// that index carries the column while the others are dropped and added. If the target has PRIMARY
// (id) and the source PRIMARY (id, region), nothing is kept and the answer is true. If both also
// have a plain index ix (id), that one match makes it false and the table can be altered in place.
bool TMySQL_MakeScriptEngine::LosesAutoIncrementKey(const TMySQLTable& Source, const TMySQLTable& Target) {
  const TColumn* column = nullptr;
  for (const TObject* item : Target.Columns())
    if (const auto* c = dynamic_cast<const TColumn*>(item); c && c->Identity)
      column = c;
  if (!column)
    return false;
  bool keyed = false;
  for (const TObject* item : Target.Indexes()) {
    const auto* index = dynamic_cast<const TIndex*>(item);
    if (!index || !KeysColumn(Target, *index, column->ColName))
      continue;
    keyed = true;
    for (const TObject* other : Source.Indexes())
      if (const auto* kept = dynamic_cast<const TIndex*>(other); kept && SameIndex(*kept, *index))
        return false;
  }
  // Reached when no keyed index was found unchanged. If the target had no key over the column at
  // all, there was none to lose and the answer is false.
  return keyed;
}

// The flag must be up before the base method runs, because the calls made during a rebuild reach
// DropAndRecreateKey and RecreateKeyDependents, which read it to skip statements the old table's
// drop makes needless.
void TMySQL_MakeScriptEngine::ScriptReCreateTable(TCompareResult& ResValue,
                                                  TDescription NewAction) {
  FInRebuild = true;
  // The destructor lowers the flag on every way out, an exception included. If it stayed up, later
  // tables altered in place would lose the drops and creates of their keys and checks.
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FInRebuild};
  // The rebuild writes the source's checks itself, after the new table takes the old name.
  TMakeScriptEngine::ScriptReCreateTable(ResValue, NewAction);
  // The rebuilt table's own dangling keys go with the old table, before the copy gets its keys.
  if (const auto* source = dynamic_cast<const TBaseTable*>(SourceOf(ResValue)))
    DropDanglingNamesakes(*source, dynamic_cast<const TBaseTable*>(TargetOf(ResValue)));
}

// All target tables are searched, as the name has to be free in the whole database.
// DanglingForeignKeys() is a list apart from ForeignKeys(), so these keys would be missed by code
// that walks only the latter. Rebuilt names a table to leave out, because its keys vanish with it;
// null leaves out none.
void TMySQL_MakeScriptEngine::DropDanglingNamesake(const TForeignKey& Key, const TBaseTable* Rebuilt) {
  if (!FTargetSchema || !FScripter)
    return;
  for (TObject* item : FTargetSchema->Tables()) {
    auto* table = dynamic_cast<TMySQLTable*>(item);
    if (!table || table == Rebuilt)
      continue;
    // The server compares foreign key names without regard to case.
    for (TObject* dangling : table->DanglingForeignKeys())
      if (auto* fk = dynamic_cast<TForeignKey*>(dangling); fk && SameText(fk->KeyName, Key.KeyName))
        ProtectDrop(FScripter->DependSortDrop(), fk, table, D::tdDropRefFK);
  }
}

void TMySQL_MakeScriptEngine::DropDanglingNamesakes(const TBaseTable& SourceTable, const TBaseTable* Rebuilt) {
  for (const TObject* item : SourceTable.ForeignKeys())
    if (const auto* fk = dynamic_cast<const TForeignKey*>(item))
      DropDanglingNamesake(*fk, Rebuilt);
}

// The base method goes first, and only a part it did not handle is dropped here. False means that
// nothing was queued, for want of a target part or of a scripter.
bool TMySQL_MakeScriptEngine::TableMod_CheckRemove(TCompareResult& Item, TCompareResult& ResValue) {
  if (TMakeScriptEngine::TableMod_CheckRemove(Item, ResValue))
    return true;
  auto* table = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  TBasicObject* target = TargetOf(Item);
  if (!target || !FScripter)
    return false;
  TDependSorter2* drop = FScripter->DependSortDrop();
  if (auto* index = dynamic_cast<TIndex*>(target)) {
    // Whatever stands on the index is protected along with it: keys of other tables that reference
    // its columns, spatial indexes when it is the primary key, and the table's own foreign keys.
    // Without them the server would refuse the DROP INDEX. The source table is passed on so that
    // the keys it still has are made again.
    if (FTargetSchema)
      ProtectReferencingFKs(&FTargetSchema->Tables(), index->InTableView, index->IndexName(), 1,
                            false);
    ProtectIndexDependents(index, index->InTableView, false);
    ProtectForeignKeysOverIndex(*index, table, dynamic_cast<TBaseTable*>(SourceOf(ResValue)));
    ProtectDrop(drop, index, table, D::tdDropIndex);
    return true;
  }
  ProtectDrop(drop, target, table, D::tdDropTableItem);
  return true;
}

// Mode 1 means that Name is an index name. It is turned here into a call with mode 2, where Name
// is a column; every other mode goes to the base method as it is. The base method is called by its
// qualified name, so the translated call does not come back to this override.
void TMySQL_MakeScriptEngine::ProtectReferencingFKs(TBaseList* TableList, TBaseObject* Table,
                                                    const std::string& Name, int Mode, bool DropOnly) {
  if (Mode != 1) {
    TMakeScriptEngine::ProtectReferencingFKs(TableList, Table, Name, Mode, DropOnly);
    return;
  }
  // The server refuses to drop the last index over the columns another table's key references:
  // every key that references the index's leading column is protected, a few more than need.
  const auto* table = dynamic_cast<const TBaseTable*>(Table);
  if (!table)
    return;
  // For an index ix_code (code, region) the call becomes mode 2 with the name code. PRIMARY is
  // accepted for the primary key whatever name the model holds for it. The first match that has a
  // leading column ends the search; if there is no match, no key is protected.
  for (const TObject* item : table->Indexes())
    if (const auto* index = dynamic_cast<const TIndex*>(item);
        index && (SameText(index->IndexName(), Name) || (index->IsPK() && SameText(Name, "PRIMARY"))))
      if (const auto* lead = index->Columns().Empty() ? nullptr : index->Columns().As<TBaseColumn>(0)) {
        TMakeScriptEngine::ProtectReferencingFKs(TableList, Table, lead->ColName, 2, DropOnly);
        return;
      }
}

// The server refuses to drop the index a foreign key of the table stands on, the primary key
// too: the key goes before the index and, when the source has it, comes back once the
// source's indexes are made.
void TMySQL_MakeScriptEngine::ProtectForeignKeysOverIndex(TIndex& Index, TBaseTable* Table,
                                                          TBaseTable* SourceTable) {
  if (!Table || !FScripter)
    return;
  const bool ignore_case = IgnoreCase();
  // The key's columns must be the first parts of the index, in the same order. An index (a, b, c)
  // carries a key on (a) or (a, b), but not one on (b) or (b, a). A key without columns stands on
  // nothing.
  const auto stands_on = [&](const TForeignKey& Key) {
    if (Key.Columns().Empty() || Key.Columns().Count() > Index.Columns().Count())
      return false;
    for (int i = 0; i < Key.Columns().Count(); ++i) {
      const auto* key = Key.Columns().As<TBaseColumn>(i);
      const auto* part = Index.Columns().As<TBaseColumn>(i);
      if (!key || !part || !NameEquals(key->ColName, part->ColName, ignore_case))
        return false;
    }
    return true;
  };
  for (TObject* item : Table->ForeignKeys()) {
    auto* fk = dynamic_cast<TForeignKey*>(item);
    if (!fk || !stands_on(*fk))
      continue;
    // The key goes even if another index of the table could carry it meanwhile, as no such index
    // is looked for. It comes back from the source's definition and not from the target's, so a
    // key that changed as well returns in its new form.
    ProtectDrop(FScripter->DependSortDrop(), fk, Table, D::tdDropRefFK);
    if (SourceTable)
      if (TForeignKey* source_fk = FindTableFK(fk, SourceTable))
        ProtectCreate(FScripter->DependSortCreate(), source_fk, SourceTable, D::tdCreateRefFK);
  }
  // A dangling key holds its index as any key does; it is not made again.
  if (auto* table = dynamic_cast<TMySQLTable*>(Table))
    for (TObject* item : table->DanglingForeignKeys())
      if (auto* fk = dynamic_cast<TForeignKey*>(item); fk && stands_on(*fk))
        ProtectDrop(FScripter->DependSortDrop(), fk, Table, D::tdDropRefFK);
}

// Whether Index leads with the key's columns, in the key's order: the server lets the key
// stand on it. The server compares column and key names without regard to case.
static bool ServesKey(const TIndex& Index, const TForeignKey& Key) {
  // Stricter than the test in ProtectForeignKeysOverIndex, because here the question is whether
  // the server would accept the index for the key and not merely whether the two overlap. Spatial
  // indexes are out, and so is an index with fewer parts than the key has columns.
  if (Index.IndexType == TIndexType::itSpatial || Key.Columns().Empty() ||
      Key.Columns().Count() > Index.Columns().Count())
    return false;
  for (int i = 0; i < Key.Columns().Count(); ++i) {
    const auto* key = Key.Columns().As<TBaseColumn>(i);
    const auto* part = Index.Columns().As<TBaseColumn>(i);
    // A part with a Size covers only the beginning of the column, as in name(10), and MySQL does
    // not take such a part for a foreign key. A part that is not a TMySQLConstraintCol carries no
    // size to test.
    const auto* my_part = dynamic_cast<const TMySQLConstraintCol*>(part);
    if (!key || !part || !SameText(key->ColName, part->ColName) || (my_part && !my_part->Size.empty()))
      return false;
  }
  return true;
}

// The index the server made for a key of Table that nothing else served: a plain index of
// the key's name over exactly its columns, beside no other index the key could stand on.
static const TForeignKey* KeyOfServerMadeIndex(const TBaseTable& Table, const TIndex& Index) {
  // A unique index or one with a comment cannot be the server's own work, since the server adds a
  // plain index without a comment. Such an index is left to be written like any other.
  const auto* my_index = dynamic_cast<const TMySQLIndex*>(&Index);
  if (Index.IndexType != TIndexType::itIndex || Index.IsUnique || (my_index && !my_index->Comment.empty()))
    return nullptr;
  for (const TObject* item : Table.ForeignKeys()) {
    const auto* fk = dynamic_cast<const TForeignKey*>(item);
    if (!fk || !SameText(fk->KeyName, Index.IndexName()) || fk->Columns().Count() != Index.Columns().Count() ||
        !ServesKey(Index, *fk))
      continue;
    // Take a key fk_cust on (customer_id) and an index fk_cust (customer_id). Alone, that index is
    // taken as made by the server. Beside an index (customer_id, placed_on) the server would not
    // have needed to make one, so the answer is null. The pointer test keeps the index from being
    // counted as its own rival.
    for (const TObject* other : Table.Indexes())
      if (const auto* index = dynamic_cast<const TIndex*>(other); index && index != &Index && ServesKey(*index, *fk))
        return nullptr;
    return fk;
  }
  return nullptr;
}

// True lets TableMod_CheckNew leave an index out of the script, so it must hold only when the
// script is sure to add the key that brings the index. If keys or names are ignored in the
// comparison, that key might not be written and the index would be missing, hence the early false.
bool TMySQL_MakeScriptEngine::LeftToTheNewKey(const TIndex& Index, const TBaseTable* SourceTable,
                                              const TBaseTable* TargetTable) {
  const TBaseTableOptions* options =
      FProject && FProject->Options() ? FProject->Options()->GetTableOptions() : nullptr;
  if (!SourceTable || !TargetTable || !options || options->IgnoreForeignKeys || options->IgnoreForeignKeyNames ||
      options->IgnoreAllIndexesAndConstraints || options->IgnoreIndexAndConstraintNames)
    return false;
  // For a new key fk_cust with its index fk_cust, writing the key alone gives both. If the target
  // already has a key of that name or over those columns, the index is written by itself.
  const TForeignKey* key = KeyOfServerMadeIndex(*SourceTable, Index);
  if (!key)
    return false;
  // The script adds the key only when the target has none of its name or columns.
  for (const TObject* item : TargetTable->ForeignKeys())
    if (const auto* fk = dynamic_cast<const TForeignKey*>(item);
        fk && (SameText(fk->KeyName, key->KeyName) ||
               fk->DisplayColumns(nullptr, true, false) == key->DisplayColumns(nullptr, true, false)))
      return false;
  return true;
}

// The namesake is dropped before the base call because a true answer from it returns at once, and
// a drop asked for afterwards would be missed.
bool TMySQL_MakeScriptEngine::TableMod_CheckNew(TCompareResult& Item, TCompareResult& ResValue) {
  if (const auto* fk = dynamic_cast<const TForeignKey*>(SourceOf(Item)))
    DropDanglingNamesake(*fk);
  if (TMakeScriptEngine::TableMod_CheckNew(Item, ResValue))
    return true;
  auto* table = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  TBasicObject* source = SourceOf(Item);
  if (!source || !FScripter)
    return false;
  // Parts that are not indexes need no protection against other changes and are queued directly.
  // Indexes go through the create sorter, because the recreation of a key or column may ask for
  // the same index.
  auto* index = dynamic_cast<TIndex*>(source);
  if (!index) {
    FScripter->NewCreateScript(source, table, D::tdCreateTableItem);
    return true;
  }
  // The key the script adds makes its index as the server made the source's, named after it.
  if (LeftToTheNewKey(*index, table, dynamic_cast<TBaseTable*>(TargetOf(ResValue))))
    return true;
  // The primary key has its own create action, and DidCreatePK records that one has been queued
  // for the table.
  if (index->IndexType == TIndexType::itPrimary) {
    ProtectCreate(FScripter->DependSortCreate(), index, table, D::tdCreateTablePK);
    DidCreatePK = true;
  } else {
    ProtectCreate(FScripter->DependSortCreate(), index, table, D::tdCreateTableItem);
  }
  return true;
}

bool TMySQL_MakeScriptEngine::TableMod_CheckModified(TCompareResult& Item,
                                                     TCompareResult& ResValue) {
  auto* source_table = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  auto* target_table = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  // A trigger runs under the sql_mode it was created with: only a new one takes another.
  if (auto* trigger = dynamic_cast<TMySQLTrigger*>(SourceOf(Item));
      trigger && FScripter && !Item.DefinitionModified && Item.Changed("SqlMode")) {
    // This path is taken only if the definition itself is unchanged. When the definition differs
    // too, the trigger is left to the ordinary handling below, so that it is not replaced twice.
    FScripter->NewDropScript(TargetOf(Item), target_table, D::tdDropTrigger);
    FScripter->NewCreateScript(trigger, source_table, D::tdCreateTrigger);
    return true;
  }
  // Unlike in the methods for removed and new parts, a true answer from the base call does not end
  // the work here. It is kept and given back by several of the branches below, which add the MySQL
  // steps in any case.
  const bool framework = TMakeScriptEngine::TableMod_CheckModified(Item, ResValue);
  if (!FScripter)
    return framework;
  TBasicObject* source = SourceOf(Item);
  TBasicObject* target = TargetOf(Item);
  TDependSorter2* drop = FScripter->DependSortDrop();
  TDependSorter2* create = FScripter->DependSortCreate();
  bool sub_properties = false;
  // A full-text index that changed its class is dropped and created. One without listed
  // differences gets the alter action. Otherwise its differences are written one by one, and if
  // none of them called for a statement the index is queued from the source alone.
  if (dynamic_cast<TMySQLFullTextIndex*>(source)) {
    if (target && &source->ClassType() != &target->ClassType()) {
      RecreateFullTextIndex(source_table, target_table, false, true);
      sub_properties = true;
    } else if (Item.Properties().Empty()) {
      RecreateFullTextIndex(source_table, target_table, true, false);
    } else if (!ProcessTableSubItems(&Item.Properties(), source_table, target_table, 0)) {
      RecreateFullTextIndex(source_table, nullptr, false, false);
    }
  } else if ((Item.ConstraintModified || Item.CheckConstraintModified) &&
             dynamic_cast<TConstraint*>(source)) {
    // A changed constraint is replaced, not altered. Keys of other tables can reference a key
    // constraint but not a check, so they are protected only for ConstraintModified; DropOnly is
    // false, so they return afterwards.
    auto* target_constraint = dynamic_cast<TConstraint*>(target);
    if (Item.ConstraintModified && FTargetSchema && target_constraint)
      ProtectReferencingFKs(&FTargetSchema->Tables(), target_constraint->InTable,
                            target_constraint->ConstraintName, 1, false);
    ProtectDrop(drop, target, target_table, D::tdDropConstraint);
    ProtectCreate(create, source, source_table, D::tdCreateTableItem);
    return true;
  } else if (Item.ConstraintModified || Item.CheckConstraintModified ||
             (Item.IndexModified && dynamic_cast<TIndex*>(source))) {
    // MySQL has no statement that alters a foreign key in place, so a change of rule, column or
    // reference is a drop from the target and a create from the source.
    if (dynamic_cast<TForeignKey*>(source)) {
      ProtectDrop(drop, target, target_table, D::tdDropRefFK);
      ProtectCreate(create, source, source_table, D::tdCreateRefFK);
      return framework;
    }
    auto* target_index = dynamic_cast<TIndex*>(target);
    if ((Item.IndexModified || Item.ConstraintModified) && target_index && FTargetSchema)
      ProtectReferencingFKs(&FTargetSchema->Tables(), target_index->InTableView,
                            target_index->IndexName(), 1, false);
    auto* source_index = dynamic_cast<TIndex*>(source);
    if (!source_index) {
      FScripter->NewScript(source, source_table, target, target_table, D::tdNone,
                           D::tdAlterTableItem, false);
      return framework;
    }
    // Spatial dependents and the table's own foreign keys are protected with the old index. Both
    // helpers also queue the source's version for creation, so nothing that the source keeps is
    // lost when the index is replaced.
    if (target_index) {
      ProtectIndexDependents(target_index, target_index->InTableView, false);
      ProtectForeignKeysOverIndex(*target_index, target_table, source_table);
    }
    if (source_index->IsPK()) {
      ProtectDrop(drop, target, target_table, D::tdDropPK);
      ProtectCreate(create, source, source_table, D::tdCreateTablePK);
    } else {
      ProtectDrop(drop, target, target_table, D::tdDropIndex);
      ProtectCreate(create, source, source_table, D::tdCreateTableItem);
    }
    return framework;
  } else if (dynamic_cast<TForeignKey*>(source) && Item.FKModified) {
    ProtectDrop(drop, target, target_table, D::tdDropRefFK);
    ProtectCreate(create, source, source_table, D::tdCreateRefFK);
    return true;
  }
  if ((Item.SubPropertyModified || sub_properties) && !Item.Properties().Empty()) {
    ProcessTableSubItems(&Item.Properties(), source_table, target_table, 0);
    return true;
  }
  if (dynamic_cast<TExtendedProperty*>(source) || dynamic_cast<TPermission*>(source))
    FScripter->NewScript(source, source_table, target, target_table, D::tdNone,
                         D::tdAlterTableItem, false);
  return true;
}

// The status is told from the target's side. osAdded means that only the target has the part, so
// it is dropped; osDeleted means that only the source has it, so it is created. Swapping the two
// would reverse the script. The answer is true as soon as one part was added, deleted or modified.
bool TMySQL_MakeScriptEngine::ProcessTableSubItems(TBaseList* Groups, TBaseObject* SourceTable,
                                                   TBaseObject* TargetTable, int) {
  if (!Groups || !FScripter)
    return false;
  bool any = false;
  TDependSorter2* drop = FScripter->DependSortDrop();
  TDependSorter2* create = FScripter->DependSortCreate();
  ForEachSubResult(*Groups, [&](TCompareResult& Sub) {
    TBasicObject* source = SourceOf(Sub);
    TBasicObject* target = TargetOf(Sub);
    // A full-text column has no statement of its own, since MySQL defines the columns of a
    // FULLTEXT index as one list. A change of a column therefore acts on the FullTextIndex that
    // holds it: adding body to an index over title means dropping the index and creating it over
    // both.
    const auto* source_column = dynamic_cast<TMySQLFullTextColumn*>(source);
    const auto* target_column = dynamic_cast<TMySQLFullTextColumn*>(target);
    switch (Sub.Status()) {
    case S::osAdded:
      any = true;
      if (target_column)
        FScripter->NewDropScript(target_column->FullTextIndex, TargetTable,
                                 D::tdDropFullTextIndex);
      else
        FScripter->NewScript(nullptr, nullptr, target, TargetTable, D::tdNone,
                             D::tdDropTableItem, true);
      break;
    case S::osDeleted:
      any = true;
      if (source_column)
        FScripter->NewCreateScript(source_column->FullTextIndex, SourceTable,
                                   D::tdCreateFullTextIndex);
      else
        FScripter->NewScript(source, SourceTable, target, TargetTable, D::tdNone,
                             D::tdCreateTableItem, false);
      break;
    case S::osModified:
      any = true;
      // Foreign keys go through the sorters, unlike the other parts here, because a changed column
      // or index may ask for the same key to be dropped and made again.
      if (dynamic_cast<TForeignKey*>(source)) {
        ProtectDrop(drop, target, TargetTable, D::tdDropRefFK);
        ProtectCreate(create, source, SourceTable, D::tdCreateRefFK);
      } else if (source_column && target_column) {
        FScripter->NewDropScript(target_column->FullTextIndex, TargetTable,
                                 D::tdDropFullTextIndex);
        FScripter->NewCreateScript(source_column->FullTextIndex, SourceTable,
                                   D::tdCreateFullTextIndex);
      } else {
        FScripter->NewScript(source, SourceTable, target, TargetTable, D::tdNone,
                             D::tdAlterTableItem, false);
      }
      break;
    case S::osSame:
    case S::osColOrderDiffers:
      break;
    }
  });
  return any;
}

// With a target table the work is queued as two scripts, the drop half and then the create or
// alter half, so that each can take its own place in the run. Without WithDrop the first one
// carries no action.
void TMySQL_MakeScriptEngine::RecreateFullTextIndex(TBaseTable* SourceTable,
                                                    TBaseTable* TargetTable, bool AsAlter,
                                                    bool WithDrop) {
  if (!FScripter || !SourceTable)
    return;
  const D create = AsAlter ? D::tdAlterFullTextIndex : D::tdCreateFullTextIndex;
  const D drop = WithDrop ? D::tdDropFullTextIndex : D::tdNone;
  TFullTextIndex* source_fti = SourceTable->GetFTI();
  if (TargetTable) {
    TFullTextIndex* target_fti = TargetTable->GetFTI();
    FScripter->NewScript(source_fti, SourceTable, target_fti, TargetTable, drop, D::tdNone, false);
    FScripter->NewScript(source_fti, SourceTable, target_fti, TargetTable, D::tdNone, create,
                         false);
    return;
  }
  // Without a target table the index is queued only if the source table has a primary key and
  // CheckSourceTableItem accepts it; otherwise nothing is written.
  if (SourceTable->PK() && CheckSourceTableItem(SourceTable->PK(), SourceTable))
    FScripter->NewScript(source_fti, SourceTable, nullptr, nullptr, D::tdNone, create, false);
}

// ---- Keys and indexes around a change ------------------------------------------------------

/// Whether an index or constraint names the column (back-quoted) in its columns or check.
static bool Mentions(const TBasicObject* Item, const std::string& Column, bool IgnoreCase) {
  // The search is a plain text search, so the quotes are what keeps it exact: `id` is not found in
  // `order_id`, while a bare id would be. An item that is neither a constraint nor a constraint
  // object leaves the text empty and does not match.
  std::string text;
  if (const auto* constraint = dynamic_cast<const TConstraint*>(Item))
    text = constraint->DisplayColumns(nullptr, true, false) + " " + constraint->CheckClause;
  else if (const auto* object = dynamic_cast<const TConstraintObject*>(Item))
    text = object->DisplayColumns(nullptr, true, false);
  std::string name = MySQLQuoteIdent(Column);
  if (IgnoreCase) {
    text = LowerCaseAscii(text);
    name = LowerCaseAscii(name);
  }
  return text.find(name) != std::string::npos;
}

// True when the target table has a column of the name (a generated column made again).
static bool TargetHasColumnNamed(const TBaseObject* Table, const std::string& Name) {
  const auto* table = dynamic_cast<const TBaseTable*>(Table);
  if (!table)
    return false;
  for (const TObject* item : table->Columns())
    if (const auto* column = dynamic_cast<const TColumn*>(item); column && SameText(column->ColName, Name))
      return true;
  return false;
}

// Clears the way for a change of TgtCol by dropping what the server would not let it change under,
// and queues the source's versions to follow. In Request, AllItems widens the work from the column
// to the whole table, DropOnly leaves out what should come back, KeepPK spares the primary key and
// NoDependents stops before the checks. Without TgtCol only the generated column case does any
// work.
void TMySQL_MakeScriptEngine::DropAndRecreateKey(TColumn* TgtCol, TColumn* SrcCol,
                                                 TBaseObject* SrcTable, TBaseObject* TgtTable,
                                                 TKeyRecreateRequest Request) {
  if (!FScripter)
    return;
  // A generated column that changed is dropped and added again: the indexes the source has
  // over it, dropped with the target's column, come back once it is there.
  if (!TgtCol && SrcCol && SrcCol->Computed && !Request.DropOnly) {
    // If the target has no column of that name, the column is wholly new and is not being made
    // again, so no index is queued for it here.
    auto* source_table = dynamic_cast<TBaseTable*>(SrcTable);
    if (source_table && TargetHasColumnNamed(TgtTable, SrcCol->ColName))
      for (TObject* item : source_table->Indexes())
        if (auto* index = dynamic_cast<TIndex*>(item); index && Mentions(index, SrcCol->ColName, IgnoreCase()))
          ProtectCreate(FScripter->DependSortCreate(), index, source_table,
                        index->IndexType == TIndexType::itPrimary ? D::tdCreateTablePK
                                                                  : D::tdCreateTableItem);
    return;
  }
  if (!TgtCol)
    return;
  // A rebuilt table's keys, indexes and foreign keys go with the old table when it is dropped,
  // and the copy is created with the source's: a key dropped first is a statement the rebuild
  // makes needless, and the last key over an AUTO_INCREMENT column cannot be dropped at all.
  if (FInRebuild && Request.AllItems)
    return;
  TBaseTable* table = TgtCol->InTable ? TgtCol->InTable : dynamic_cast<TBaseTable*>(TgtTable);
  if (!table)
    return;
  const bool ignore_case = IgnoreCase();
  // A caller may pass only the target's side. What is to come back must be read from the source,
  // so the missing table is looked up by its display name and the missing column by its name
  // within that table.
  if (!Request.DropOnly && (!SrcCol || !SrcTable)) {
    // The last source table of the name, found from the end of the list.
    if (!SrcTable && FSourceSchema) {
      const std::string name = table->DisplayName();
      const TBaseList& tables = FSourceSchema->Tables();
      for (int i = tables.Count() - 1; i >= 0 && !SrcTable; --i)
        if (auto* candidate = dynamic_cast<TBaseTable*>(tables.Get(i));
            candidate && candidate->DisplayName() == name)
          SrcTable = candidate;
    }
    if (!SrcCol)
      if (auto* source_table = dynamic_cast<TBaseTable*>(SrcTable))
        for (TObject* item : source_table->Columns())
          if (auto* column = dynamic_cast<TColumn*>(item);
              column && NameEquals(column->ColName, TgtCol->ColName, ignore_case))
            SrcCol = column;
    // The source no longer has the column, so nothing over it can return. Setting DropOnly has a
    // second effect: it turns on the index drops below, which a plain change of the column does
    // not need.
    if (!SrcCol)
      Request.DropOnly = true;
  }
  TDependSorter2* drop = FScripter->DependSortDrop();
  TDependSorter2* create = FScripter->DependSortCreate();
  auto* source_table = dynamic_cast<TBaseTable*>(SrcTable);
  // The server keeps a column of a dangling key from being dropped or changed as it keeps
  // any key's: the key goes first, and the comparison never asks for it again.
  if (auto* my_table = dynamic_cast<TMySQLTable*>(table))
    for (TObject* item : my_table->DanglingForeignKeys()) {
      auto* fk = dynamic_cast<TForeignKey*>(item);
      if (!fk)
        continue;
      for (TObject* c : fk->Columns())
        if (const auto* column = dynamic_cast<const TBaseColumn*>(c);
            column && NameEquals(column->ColName, TgtCol->ColName, ignore_case))
          ProtectDrop(drop, fk, TgtTable, D::tdDropRefFK);
    }
  for (TObject* item : table->ForeignKeys()) {
    auto* fk = dynamic_cast<TForeignKey*>(item);
    if (!fk)
      continue;
    for (TObject* c : fk->Columns()) {
      const auto* column = dynamic_cast<const TBaseColumn*>(c);
      // A key with two matching columns is asked for twice, and with AllItems once for each of its
      // columns. That is why the requests go through the sorters, which keep one statement for
      // repeated requests.
      if (!column ||
          (!Request.AllItems && !NameEquals(column->ColName, TgtCol->ColName, ignore_case)))
        continue;
      ProtectDrop(drop, fk, TgtTable, D::tdDropRefFK);
      if (!Request.DropOnly && source_table)
        if (TForeignKey* source_fk = FindTableFK(fk, source_table))
          ProtectCreate(create, source_fk, source_table, D::tdCreateRefFK);
    }
  }
  // MODIFY and CHANGE keep a column's indexes: they are dropped and made again only when the
  // column goes or the whole table is rebuilt.
  const bool indexes = Request.AllItems || Request.DropOnly;
  if (indexes)
    for (TObject* item : table->Indexes()) {
      auto* index = dynamic_cast<TIndex*>(item);
      if (!index || (!Request.AllItems && !Mentions(index, TgtCol->ColName, ignore_case)))
        continue;
      if (index->IndexType == TIndexType::itPrimary) {
        // Skipping the primary key also skips its dependents: the keys that reference it and the
        // spatial indexes stay as they are.
        if (Request.KeepPK)
          continue;
        if (FTargetSchema)
          ProtectReferencingFKs(&FTargetSchema->Tables(), table, index->IndexName(), 1, false);
        ProtectDrop(drop, index, TgtTable, D::tdDropPK);
      } else {
        ProtectDrop(drop, index, TgtTable, D::tdDropIndex);
      }
      // The table's keys that stand on the index go before it, those the source keeps come
      // back after its indexes.
      ProtectForeignKeysOverIndex(*index, table, source_table);
      ProtectIndexDependents(index, TgtTable, Request.KeepPK);
    }
  // As AllItems is false here, the index drops above ran because of DropOnly, so in effect
  // WithIndexes decides. With DropOnly and WithIndexes the source's indexes over the column are
  // made again; with DropOnly alone they stay dropped. The source's name for the column is
  // preferred, because the source's indexes are written with it.
  if (indexes && !Request.AllItems && (Request.WithIndexes || !Request.DropOnly) && source_table) {
    const std::string name = SrcCol ? SrcCol->ColName : TgtCol->ColName;
    for (TObject* item : source_table->Indexes()) {
      auto* index = dynamic_cast<TIndex*>(item);
      if (!index || !Mentions(index, name, ignore_case))
        continue;
      ProtectCreate(create, index, source_table,
                    index->IndexType == TIndexType::itPrimary ? D::tdCreateTablePK
                                                              : D::tdCreateTableItem);
    }
  }
  if (Request.NoDependents)
    return;
  RecreateKeyDependents(TgtCol, table, SrcTable, Request.DropOnly, true);
  CheckForSchemaBoundPermDrops();
}

// ByColumn limits the work to the constraints that mention the column; without it all of the
// table's constraints are taken. The unnamed argument is not read: whether a check comes back
// depends only on the source having one of its name.
void TMySQL_MakeScriptEngine::RecreateKeyDependents(TBasicObject* Column, TBaseObject* TargetTable,
                                                    TBaseObject* SourceTable, bool,
                                                    bool ByColumn) {
  // A rebuilt table goes whole: its checks are created again after it.
  if (FInRebuild || !FScripter)
    return;
  auto* table = dynamic_cast<TBaseTable*>(TargetTable);
  auto* column = dynamic_cast<TColumn*>(Column);
  if (!table || !column)
    return;
  auto* source_table = dynamic_cast<TBaseTable*>(SourceTable);
  const bool ignore_case = IgnoreCase();
  // The source's check is found by name alone, so a check whose clause changed comes back with the
  // new clause. Null means that the source has none, and the constraint is dropped for good.
  const auto source_check = [&](const TConstraint& Check) -> TBasicObject* {
    if (!source_table)
      return nullptr;
    for (TObject* item : source_table->CheckConstraints())
      if (auto* candidate = dynamic_cast<TConstraint*>(item);
          candidate && SameText(candidate->ConstraintName, Check.ConstraintName))
        return candidate;
    return nullptr;
  };
  // The two lists are cast to their common base so that one loop can walk both, and a constraint
  // is treated alike whichever list holds it.
  for (const TCustomList* list : {static_cast<const TCustomList*>(&table->Constraints()),
                                  static_cast<const TCustomList*>(&table->CheckConstraints())}) {
    for (TObject* item : *list) {
      auto* constraint = dynamic_cast<TConstraint*>(item);
      if (!constraint || (ByColumn && !Mentions(constraint, column->ColName, ignore_case)))
        continue;
      // Only the constraints over the column go; those the source keeps come back. Both
      // through the sorters, where the comparison asks for a check's own drop and create:
      // a check is dropped and made once, however many changes ask for it.
      ProtectDrop(FScripter->DependSortDrop(), constraint, table, D::tdDropConstraint);
      if (TBasicObject* keep = source_check(*constraint))
        ProtectCreate(FScripter->DependSortCreate(), keep, source_table, D::tdCreateTableItem);
    }
  }
}

// Only the primary key has dependents in this sense, namely the spatial indexes of the same table.
// For any other index the call does nothing, so callers need not test the type first.
void TMySQL_MakeScriptEngine::ProtectIndexDependents(TIndex* Index, TBaseObject* DropParent,
                                                     bool DropOnly) {
  if (!Index || Index->IndexType != TIndexType::itPrimary || !FScripter)
    return;
  auto* table = dynamic_cast<TMySQLTable*>(Index->InTableView);
  if (!table)
    return;
  // Through the sorters, so that a spatial index another change drops too is dropped once;
  // the source's index of the name comes back, where the source keeps one.
  TBaseTable* source_table = nullptr;
  if (FSourceSchema)
    for (TObject* item : FSourceSchema->Tables())
      if (auto* candidate = dynamic_cast<TBaseTable*>(item);
          candidate && NameEquals(candidate->DisplayName(), table->DisplayName(), IgnoreCase()))
        source_table = candidate;
  // If the primary key of a table goes and the table has a spatial index sp_loc, sp_loc is dropped
  // too and the source's sp_loc is queued for creation. With DropOnly, or without a source table
  // of the same name, only the drop is queued.
  for (TObject* item : table->Indexes()) {
    auto* index = dynamic_cast<TIndex*>(item);
    if (!index || index->IndexType != TIndexType::itSpatial)
      continue;
    ProtectDrop(FScripter->DependSortDrop(), index, DropParent, D::tdDropIndex);
    if (DropOnly || !source_table)
      continue;
    for (TObject* kept : source_table->Indexes())
      if (auto* source_index = dynamic_cast<TIndex*>(kept);
          source_index && SameText(source_index->IndexName(), index->IndexName()))
        ProtectCreate(FScripter->DependSortCreate(), source_index, source_table, D::tdCreateTableItem);
  }
}

// A null item answers true, as if it were already there, so a caller does not set out to create
// it. An item that is neither an index nor a column answers false, as does a missing target
// schema.
bool TMySQL_MakeScriptEngine::TargetHasTableItem(const TBasicObject* Item, int ItemKind) {
  if (!Item)
    return true;
  std::string table_name;
  if (const auto* index = dynamic_cast<const TIndex*>(Item))
    table_name = index->InTableView ? index->InTableView->GetName() : std::string();
  else if (const auto* column = dynamic_cast<const TColumn*>(Item))
    table_name = column->InTable ? column->InTable->GetName() : std::string();
  else
    return false;
  if (!FTargetSchema)
    return false;
  const bool ignore_case = IgnoreCase();
  for (TObject* t : FTargetSchema->Tables()) {
    const auto* table = dynamic_cast<const TBaseTable*>(t);
    if (!table || !NameEquals(table->GetName(), table_name, ignore_case))
      continue;
    // Kinds 1 and 2 look among the table's indexes and kind 3 among its columns; any other kind
    // finds nothing. Two primary keys match whatever their names, since a table can have only one.
    if (ItemKind == 1 || ItemKind == 2) {
      const auto* wanted = dynamic_cast<const TIndex*>(Item);
      for (TObject* i : table->Indexes())
        if (const auto* index = dynamic_cast<const TIndex*>(i);
            index && wanted &&
            ((wanted->IsPK() && index->IsPK()) ||
             NameEquals(index->IndexName(), wanted->IndexName(), ignore_case)))
          return true;
    } else if (ItemKind == 3) {
      const auto* wanted = dynamic_cast<const TColumn*>(Item);
      for (TObject* c : table->Columns())
        if (const auto* column = dynamic_cast<const TColumn*>(c);
            column && wanted && NameEquals(column->ColName, wanted->ColName, ignore_case))
          return true;
    }
  }
  return false;
}

// Referenced chooses the end of the key to compare: the table it points at, or the table that owns
// it. A key whose end on that side is not resolved matches no table.
bool TMySQL_MakeScriptEngine::FKMatchesTable(const TForeignKey* FK, const TBaseTable* Table,
                                             bool Referenced) {
  if (!FK || !Table)
    return false;
  const TBaseTable* side = Referenced ? FK->RefTable : FK->FKTable;
  if (!side)
    return false;
  return NameEquals(side->DisplayName(), Table->DisplayName(), IgnoreCase());
}

// ---- Other objects -------------------------------------------------------------------------

bool TMySQL_MakeScriptEngine::ScriptModifiedObject(TCompareResult& Result, bool Forced) {
  // Differences in the object's parts are written first, each with its own action. The whole
  // object is dropped and created only when its definition requires it or when no part accounted
  // for the change; counted keeps track of that.
  auto* source = dynamic_cast<TBaseObject*>(SourceOf(Result));
  auto* target = dynamic_cast<TBaseObject*>(TargetOf(Result));
  if (!FScripter)
    return false;
  const bool is_view = dynamic_cast<TBaseView*>(source) != nullptr;
  const auto drop_create = [&] {
    FScripter->NewDropScript(target, nullptr, is_view ? D::tdDropView : D::tdDropObject);
    FScripter->NewCreateScript(source, nullptr, is_view ? D::tdCreateView : D::tdCreateObject);
  };
  // A forced replacement uses the general object actions, for views too, and returns before any
  // difference is read. The false answer here does not mean that nothing was queued.
  if (Forced) {
    FScripter->NewDropScript(target, nullptr, D::tdDropObject);
    FScripter->NewCreateScript(source, nullptr, D::tdCreateObject);
    return false;
  }
  bool counted = false;
  ForEachSubResult(Result, [&](TCompareResult& Sub) {
    TBasicObject* sub_source = SourceOf(Sub);
    TBasicObject* sub_target = TargetOf(Sub);
    const bool view_index = dynamic_cast<TIndex*>(sub_source ? sub_source : sub_target) &&
                            dynamic_cast<TMySQLView*>(source ? source : target);
    if (Sub.Status() == S::osAdded && sub_target) {
      D action = D::tdNone;
      if (dynamic_cast<TExtendedProperty*>(sub_target))
        action = D::tdDropProperty;
      else if (dynamic_cast<TPermission*>(sub_target))
        action = D::tdDropPerm;
      else if (view_index)
        action = static_cast<TIndex*>(sub_target)->IsClustered ? D::tdDropViewIndex
                                                                : D::tdDropViewSecIndex;
      else if (dynamic_cast<TUserFunction*>(sub_target)) {
        // Column expressions that use the function are dealt with before its drop is queued,
        // because the function cannot be taken away from under them.
        RecreateDependentColumnExpressions(dynamic_cast<TBaseObject*>(sub_target));
        action = D::tdDropObjectItem;
      }
      // A part of a kind not listed above has no drop of its own. It leaves counted false, so the
      // fallback below can still replace the whole object.
      if (action != D::tdNone) {
        FScripter->NewDropScript(sub_target, target, action);
        counted = true;
      }
    } else if (Sub.Status() == S::osDeleted && sub_source) {
      D action = D::tdCreateObjectItem;
      if (dynamic_cast<TTrigger*>(sub_source) && dynamic_cast<TMySQLView*>(source))
        action = D::tdCreateViewTrigger;
      else if (dynamic_cast<TExtendedProperty*>(sub_source))
        action = D::tdCreateExtProp;
      else if (dynamic_cast<TPermission*>(sub_source))
        action = D::tdCreatePerm;
      else if (view_index)
        action = D::tdCreateViewIndex;
      FScripter->NewCreateScript(sub_source, source, action);
      counted = true;
    } else if (Sub.Status() == S::osModified && sub_source) {
      if (dynamic_cast<TExtendedProperty*>(sub_source)) {
        FScripter->NewCreateScript(sub_source, source, D::tdAlterExtProp);
      } else if (dynamic_cast<TPermission*>(sub_source)) {
        FScripter->NewScript(sub_source, source, sub_target, target, D::tdNone, D::tdAlterPerm,
                             false);
      } else if (view_index) {
        FScripter->NewDropScript(sub_target, target,
                                 static_cast<TIndex*>(sub_source)->IsClustered
                                     ? D::tdDropViewIndex
                                     : D::tdDropViewSecIndex);
        FScripter->NewCreateScript(sub_source, source, D::tdCreateViewIndex);
      } else if (dynamic_cast<TUserFunction*>(sub_source)) {
        if (auto* f = dynamic_cast<TBaseObject*>(sub_target))
          RecreateDependentColumnExpressions(f);
        FScripter->NewScript(sub_source, source, sub_target, target, D::tdNone,
                             D::tdAlterObjectItem, false);
      }
      counted = true;
    }
  });
  const auto* definition = dynamic_cast<const TBaseDefinition*>(source);
  // A changed definition that carries an extended part is replaced even if statements for single
  // parts have been queued already. For other definitions the replacement depends on the next
  // test, which applies only while nothing has been counted.
  if (Result.DefinitionModified && definition && definition->HasExtDef()) {
    drop_create();
    counted = true;
  }
  if (!counted && Result.AnyChanged()) {
    drop_create();
    counted = true;
  }
  // Reached when nothing has been queued and only a property below the object differs. A change of
  // the principal alone is written as a change of owner, which spares the object; anything else
  // replaces it, after the column expressions that use it if it is a function.
  if (!counted && Result.SubPropertyModified && source && target) {
    if (Result.Changed("Principal") && source->Principal() != target->Principal()) {
      FScripter->NewScript(source, nullptr, target, nullptr, D::tdAlterAuth, D::tdNone, false);
    } else {
      if (auto* f = dynamic_cast<TUserFunction*>(target); f && FTargetSchema)
        RecreateDependentColumnExpressions(f);
      drop_create();
    }
    return true;
  }
  return counted;
}

// The enabled state is queued as a step of its own, and the trigger then goes through the general
// handling in any case. The answer comes from that handling alone, so it does not tell whether the
// state was changed.
bool TMySQL_MakeScriptEngine::ScriptModifiedTrigger(TCompareResult& Result) {
  auto* source = dynamic_cast<TTrigger*>(SourceOf(Result));
  auto* target = dynamic_cast<TTrigger*>(TargetOf(Result));
  if (source && target && source->Enabled != target->Enabled && FScripter)
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone,
                         source->Enabled ? D::tdEnableTrigger : D::tdDisableTrigger, false);
  return ScriptModifiedObject(Result, false);
}

} // namespace orv
