// What a changed or dropped Oracle column, key or index takes with it: foreign keys over the
// column, indexes and checks that name it, the XML and spatial indexes of a primary key's
// table, virtual columns whose expression uses it, and the sub-items of a new table.

#include "script/oracle/oracle_make_script_engine.h"

#include "script/compare_links.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_table.h"
#include "model/schema.h"
#include "model/table.h"
#include "model/view.h"

namespace orv {

using D = TDescription;

namespace {

/// The quoted column list of an index or constraint.
std::string ColumnListText(const TBasicObject* Item) {
  // Items that hold no column list give an empty text, in which no quoted name can be found.
  if (const auto* object = dynamic_cast<const TConstraintObject*>(Item))
    return object->DisplayColumns(nullptr, true, false);
  return {};
}

/// Whether the list names the whole column in double quotes: a column whose name is a prefix
/// of another never matches.
bool Mentions(const TBasicObject* Item, const std::string& Column, bool IgnoreCase) {
  std::string text = ColumnListText(Item);
  std::string name = "\"" + Column + "\"";
  // Both texts are lowered or neither is, so with IgnoreCase "Id" finds "ID" and without it the
  // case must agree.
  if (IgnoreCase) {
    text = LowerCaseAscii(text);
    name = LowerCaseAscii(name);
  }
  return text.find(name) != std::string::npos;
}

// Mentions and the clause searches add the quotes themselves, so a name that came quoted must be
// stripped first or it would be searched with two pairs. Both quotes are required: a lone quote
// character is returned as it is.
std::string BareName(const std::string& Name) {
  if (Name.size() >= 2 && Name.front() == '"' && Name.back() == '"')
    return Name.substr(1, Name.size() - 2);
  return Name;
}

} // namespace

// Queues the drops of what stands on a target column and, unless the request is for drops alone,
// the matching creates from the source. Foreign keys come first, then virtual columns, indexes and
// finally checks and views. Nothing is written here: the steps go to the scripter's drop and
// create sorters.
void TOracle_MakeScriptEngine::DropAndRecreateKey(TColumn* TgtCol, TColumn* SrcCol,
                                                  TBaseObject* SrcTable, TBaseObject* TgtTable,
                                                  TKeyRecreateRequest Request) {
  if (!TgtCol || !FScripter)
    return;
  // The column's own table is preferred; TgtTable is used for the search only when the column does
  // not know its table.
  TBaseTable* table = TgtCol->InTable ? TgtCol->InTable : dynamic_cast<TBaseTable*>(TgtTable);
  if (!table)
    return;
  const bool ignore_case = IgnoreCase();
  const std::string column_name = BareName(TgtCol->ColName);
  // Callers such as DropVirtualColumnsUsing pass no source side. It is looked up here, the table
  // by display name and then the column by name, because the creates need it.
  if (!Request.DropOnly && (!SrcCol || !SrcTable)) {
    if (!SrcTable && FSourceSchema)
      for (TObject* item : FSourceSchema->Tables())
        if (auto* candidate = dynamic_cast<TBaseTable*>(item);
            candidate && candidate->DisplayName() == table->DisplayName())
          SrcTable = candidate;
    if (!SrcCol)
      if (auto* source_table = dynamic_cast<TBaseTable*>(SrcTable))
        for (TObject* item : source_table->Columns())
          if (auto* column = dynamic_cast<TColumn*>(item);
              column && NameEquals(column->ColName, TgtCol->ColName, ignore_case))
            SrcCol = column;
  }
  // With no source column there is nothing to build the items on again, so the request turns into
  // a drop.
  if (!SrcCol && !Request.DropOnly)
    Request.DropOnly = true;
  auto* source_table = dynamic_cast<TBaseTable*>(SrcTable);
  TDependSorter2* drop = FScripter->DependSortDrop();
  TDependSorter2* create = FScripter->DependSortCreate();
  for (TObject* item : table->ForeignKeys()) {
    auto* fk = dynamic_cast<TForeignKey*>(item);
    if (!fk)
      continue;
    for (TObject* c : fk->Columns()) {
      const auto* column = dynamic_cast<const TBaseColumn*>(c);
      // One matching column is enough to involve a key of several columns: a key over (A, B) is
      // dropped when B changes. AllItems skips the name test.
      if (!column ||
          (!Request.AllItems && !NameEquals(BareName(column->ColName), column_name, ignore_case)))
        continue;
      ProtectDrop(drop, fk, TgtTable, D::tdDropRefFK);
      // A key is created again only when the source table has a counterpart; one that exists in
      // the target alone is just dropped.
      if (!Request.DropOnly && source_table)
        if (TForeignKey* source_fk = FindTableFK(fk, source_table))
          ProtectCreate(create, source_fk, source_table, D::tdCreateRefFK);
    }
  }
  // This can come back into DropAndRecreateKey for each virtual column found, since WithKeys is
  // true, so indexes over those columns are handled too.
  if (Request.WithComputedColumns)
    DropVirtualColumnsUsing(column_name, table, true);
  if (Request.AllItems || Request.DropOnly || Request.WithIndexes)
    for (TObject* item : table->Indexes()) {
      auto* index = dynamic_cast<TIndex*>(item);
      if (!index || (!Request.AllItems && !Mentions(index, column_name, ignore_case)))
        continue;
      D action = D::tdDropIndex;
      if (index->IndexType == TIndexType::itPrimary) {
        // Oracle refuses to drop a primary key that foreign keys still refer to, so the keys of
        // other tables pointing at this one are protected before the drop is queued.
        if (FTargetSchema)
          ProtectReferencingFKs(&FTargetSchema->Tables(), table, index->IndexName(), 1, false);
        action = D::tdDropPK;
      } else if (index->IndexType == TIndexType::itXML) {
        action = D::tdDropXMLIndex;
      }
      ProtectDrop(drop, index, TgtTable, action);
      // Called for each index, but it acts on a primary key alone; for other index types it
      // returns at once.
      ProtectIndexDependents(index, TgtTable, Request.KeepPK, Request.DropOnly);
    }
  if ((Request.WithIndexes || !Request.DropOnly) && source_table) {
    // The source is searched by the source column's own name. After a rename from QTY to AMOUNT,
    // the target's indexes are found under QTY and the source's under AMOUNT.
    const std::string source_name = SrcCol ? BareName(SrcCol->ColName) : column_name;
    for (TObject* item : source_table->Indexes()) {
      auto* index = dynamic_cast<TIndex*>(item);
      if (!index || (!Request.AllItems && !Mentions(index, source_name, ignore_case)))
        continue;
      // The create action has to suit the index type just as the drop action did: primary key, XML
      // index, or an ordinary table item for the rest.
      D action = D::tdCreateTableItem;
      if (index->IndexType == TIndexType::itPrimary) {
        if (FSourceSchema)
          ProtectReferencingFKs(&FSourceSchema->Tables(), source_table, index->IndexName(), 1,
                                false);
        action = D::tdCreateTablePK;
      } else if (index->IndexType == TIndexType::itXML) {
        action = D::tdCreatePXMLIndex;
      }
      ProtectCreate(create, index, source_table, action);
    }
  }
  // Lets a caller handle keys and indexes without pulling in checks, constraints and views.
  if (Request.NoDependents)
    return;
  RecreateKeyDependents(TgtCol, table, SrcTable, Request.DropOnly, true);
  if (TgtTable) {
    // The order matters: the first call deals with the dependent views, and the second goes
    // through the steps then in the list and cancels creates that are not needed.
    RecreateDependentSchemaBoundViews(TgtTable);
    CheckForSchemaBoundPermDrops();
  }
}

void TOracle_MakeScriptEngine::RecreateKeyDependents(TBasicObject* Column,
                                                     TBaseObject* TargetTable,
                                                     TBaseObject* SourceTable, bool DropOnly,
                                                     bool ByColumn) {
  auto* table = dynamic_cast<TBaseTable*>(TargetTable);
  if (!table || !FScripter)
    return;
  // The body runs inside Guarded under this method's name and table. Its early return leaves the
  // lambda and so the rest of the work.
  Guarded("RecreateKeyDependents", table, [&] {
    auto* column = dynamic_cast<TColumn*>(Column);
    auto* source_table = dynamic_cast<TBaseTable*>(SourceTable);
    const bool ignore_case = IgnoreCase();
    TDependSorter2* drop = FScripter->DependSortDrop();
    TDependSorter2* create = FScripter->DependSortCreate();
    const std::string name = column ? BareName(column->ColName) : std::string();
    if (DropOnly && ByColumn && column)
      for (TObject* item : table->Constraints()) {
        auto* constraint = dynamic_cast<TConstraint*>(item);
        if (constraint && ColumnListText(constraint).find(name) != std::string::npos)
          ProtectDrop(drop, constraint, table, D::tdDropConstraint);
      }
    // The checks below are handled only when a real column was given, even if ByColumn is false.
    if (!column)
      return;
    for (TObject* item : table->CheckConstraints()) {
      auto* check = dynamic_cast<TConstraint*>(item);
      if (!check)
        continue;
      // By column, a check is taken when its condition holds the quoted name: "QTY" is found in
      // "QTY" > 0 but not in "QTY_MAX" > 0. When ByColumn is false, every check of the table is
      // taken.
      if (ByColumn) {
        std::string clause = check->CheckClause;
        std::string quoted = "\"" + name + "\"";
        if (ignore_case) {
          clause = LowerCaseAscii(clause);
          quoted = LowerCaseAscii(quoted);
        }
        if (clause.find(quoted) == std::string::npos)
          continue;
      }
      ProtectDrop(drop, check, table, D::tdDropConstraint);
      if (DropOnly || !source_table)
        continue;
      // The source's check is matched by display name without regard to case, and the first match
      // ends the search. A check with no counterpart is dropped and not created again.
      for (TObject* s : source_table->CheckConstraints())
        if (auto* candidate = dynamic_cast<TConstraint*>(s);
            candidate && SameText(candidate->DisplayName(), check->DisplayName())) {
          ProtectCreate(create, candidate, source_table, D::tdCreateTableItem);
          break;
        }
    }
  });
}

void TOracle_MakeScriptEngine::ProtectIndexDependents(TBasicObject* Key, TBaseObject* DropParent,
                                                      bool FlagA, bool FlagB) {
  if (!FScripter || !Key)
    return;
  // The primary key is an index of type itPrimary, or (as Oracle keeps it) a primary-key
  // constraint with its enforcing index.
  TOracleTable* table = nullptr;
  // Both forms are accepted and lead to the same table; any other key leaves table null and the
  // method ends without queuing anything.
  if (const auto* index = dynamic_cast<const TIndex*>(Key);
      index && index->IndexType == TIndexType::itPrimary)
    table = dynamic_cast<TOracleTable*>(index->InTableView);
  else if (const auto* constraint = dynamic_cast<const TConstraint*>(Key);
           constraint && constraint->ConstraintType == TConstraintType::ctPrimary)
    table = dynamic_cast<TOracleTable*>(constraint->InTable);
  if (!table)
    return;
  // Either flag suppresses the creates. DropAndRecreateKey passes its KeepPK and DropOnly here.
  const bool drop_only = FlagA || FlagB;
  for (TObject* item : table->Indexes()) {
    auto* index = dynamic_cast<TIndex*>(item);
    if (!index)
      continue;
    if (index->IndexType == TIndexType::itXML) {
      // The drop is filed under the parent the caller gave, while the create is filed under the
      // table that holds the key. XML and spatial indexes differ in their actions, so each has its
      // own branch.
      FScripter->NewDropScript(index, DropParent, D::tdDropXMLIndex);
      if (!drop_only)
        FScripter->NewCreateScript(index, table, D::tdCreatePXMLIndex);
    } else if (index->IndexType == TIndexType::itSpatial) {
      FScripter->NewDropScript(index, DropParent, D::tdDropSpatialIndex);
      if (!drop_only)
        FScripter->NewCreateScript(index, table, D::tdCreateTableItem);
    }
  }
}

void TOracle_MakeScriptEngine::DropVirtualColumnsUsing(const std::string& ColName,
                                                       TBaseObject* Table, bool WithKeys) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !FScripter)
    return;
  auto* source_table = dynamic_cast<TBaseTable*>(LocateSrcTable(table));
  // A table that exists in the source but is not kept in the target needs no separate column
  // steps. With no source table the method goes on, and the columns are dropped without a
  // counterpart.
  if (source_table && !IsKeptInTarget(source_table, TObjectType::otTable, false))
    return;
  // The search ignores case whatever the options say. For column Price the text sought is "price"
  // with its quotes, so an expression over "PRICE" matches and one over "PRICE_NET" does not.
  const std::string wanted = LowerCaseAscii("\"" + BareName(ColName) + "\"");
  for (TObject* item : table->Columns()) {
    auto* column = dynamic_cast<TOracleColumn*>(item);
    if (!column || !column->VirtualColumn ||
        LowerCaseAscii(column->DefaultValue).find(wanted) == std::string::npos)
      continue;
    // A virtual column keeps its expression in DefaultValue, which is why that text was searched.
    // The counterpart is the source's column, and without it the column is dropped for good.
    TColumn* counterpart = source_table ? FindCol(column, source_table) : nullptr;
    FScripter->NewDropScript(column, table, D::tdDropComputedColumn);
    if (counterpart)
      FScripter->NewCreateScript(counterpart, source_table, D::tdCreateColumn);
    // Indexes and keys over the virtual column go with it. With a counterpart they are dropped and
    // rebuilt (DropOnly false, WithIndexes true); without one the request is a plain drop.
    if (WithKeys)
      DropAndRecreateKey(
          column, nullptr, nullptr, table,
          {.DropOnly = counterpart == nullptr, .WithIndexes = counterpart != nullptr});
    // A table-creation update is queued for each virtual column that was dropped.
    FScripter->NewScript(nullptr, source_table, nullptr, table, D::tdNone,
                         D::tdUpdateTableCreates, false);
  }
}

// Queues what a new table needs beside its own CREATE TABLE: triggers go straight to the scripter,
// while properties and permissions pass through ProtectCreate into the create sorter.
void TOracle_MakeScriptEngine::ScriptNewTableSubItems(TBaseObject* Table) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !FScripter)
    return;
  for (TObject* item : table->Triggers())
    if (auto* trigger = dynamic_cast<TBasicObject*>(item))
      FScripter->NewCreateScript(trigger, table, D::tdCreateTrigger);
  TDependSorter2* create = FScripter->DependSortCreate();
  for (TObject* item : table->Properties())
    ProtectCreate(create, dynamic_cast<TBasicObject*>(item), table, D::tdCreateExtProp);
  for (TObject* item : table->Permissions())
    ProtectCreate(create, dynamic_cast<TBasicObject*>(item), table, D::tdCreatePerm);
}

void TOracle_MakeScriptEngine::CheckForSchemaBoundPermDrops() {
  TBaseList* steps = FScripter ? FScripter->DependentList() : nullptr;
  if (!steps)
    return;
  for (TObject* object : *steps) {
    auto* step = dynamic_cast<TDependItem*>(object);
    // Only steps that drop a schema-bound view and would create it again are of interest; a create
    // already cancelled is passed over, so running this twice changes nothing for it.
    if (!step || step->DropAction != D::tdDropSchemaBoundView || step->CreateAction == D::tdNone)
      continue;
    // The source object is preferred, and the target one is used when the source side is empty or
    // not a TBaseObject.
    TBasicObject* item =
        dynamic_cast<TBaseObject*>(step->SrcDepend) ? step->SrcDepend : step->TgtDepend;
    auto* view = dynamic_cast<TBaseView*>(item);
    // RebuildAll is cleared before the question is asked, so it ends up true just for a view found
    // changed here and not from an earlier pass.
    if (view)
      view->RebuildAll = false;
    if (IsObjectChanged(dynamic_cast<TBaseObject*>(item), TObjectType::otView, true)) {
      if (view)
        view->RebuildAll = true;
      // A view that has changed loses its create in this step, while the drop stays queued.
      step->CreateAction = D::tdNone;
    }
  }
}

} // namespace orv
