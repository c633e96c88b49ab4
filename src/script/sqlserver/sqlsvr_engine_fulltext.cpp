// The SQL Server engine's full-text objects: catalogs with the indexes that use them, search
// property lists, the full-text index of a dropped view, and the tidying after the walk that
// leaves no single full-text column row where its whole index or table is handled anyway.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

#include "script/compare_links.h"
#include "script/sqlserver/sqlsvr_engine_parts.h"

#include "core/text_compare.h"
#include "model/catalog.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "model/table.h"

#include <unordered_set>

namespace orv {

using D = TDescription;

namespace {

/// The index a catalog operation looks at: a table's first full-text index.
TFullTextIndex* FirstFullTextIndex(const TBaseTable& Table) {
  // An empty list gives null, which UsesCatalog accepts, so the lookup can feed that test
  // directly.
  return Table.FullTextIndexes().Count() > 0 ? Table.FullTextIndexes().As<TFullTextIndex>(0)
                                             : nullptr;
}

// Gives null for an object that is not a TSQL2005View, so list entries can be passed in unchecked,
// but the result must be tested.
TSQLFullTextIndex* ViewFullTextIndex(TObject* Object) {
  auto* view = dynamic_cast<TSQL2005View*>(Object);
  return view ? view->FullTextIndex() : nullptr;
}

// A null index uses no catalog, which lets the loops below treat tables and views without a
// full-text index as plain non-matches.
bool UsesCatalog(const TFullTextIndex* Index, const std::string& Catalog) {
  return Index && SameText(Index->Catalog, Catalog);
}

} // namespace

// Asks for the drop only when the index names a catalog; a view index with an empty Catalog is
// left out.
void TSQLSvr_MakeScriptEngine::DropViewFullTextIndex(TBaseObject* View) {
  TSQLFullTextIndex* index = ViewFullTextIndex(View);
  if (FScripter && index && !index->Catalog.empty())
    FScripter->NewDropScript(index, View, D::tdDropFullTextVIndex);
}

// Works by catalog name on both schemas in two independent passes: target indexes on the catalog
// get drop rows, then, with Recreate, source indexes on it get create rows. An index found only in
// the source therefore gets a create row without a drop, and one that uses another catalog in the
// source gets only the drop here.
void TSQLSvr_MakeScriptEngine::ScriptCatalogFullTextIndexes(TBaseObject* Catalog, bool Recreate) {
  if (!Catalog || !FScripter)
    return;
  const std::string name = Catalog->GetName();
  try {
    // A missing target schema skips the drops but not the creates further down.
    if (FTargetSchema) {
      for (TObject* object : FTargetSchema->Tables())
        if (auto* table = dynamic_cast<TBaseTable*>(object))
          if (TFullTextIndex* index = FirstFullTextIndex(*table); UsesCatalog(index, name))
            FScripter->NewDropScript(index, table, D::tdDropFullTextIndex);
      // Views are reached only through a TSQLSvrSchema; with another schema type the pass ends
      // after the tables.
      if (const auto* schema = dynamic_cast<const TSQLSvrSchema*>(FTargetSchema))
        if (TBaseList* views = schema->GetViews())
          for (TObject* view : *views)
            if (TSQLFullTextIndex* index = ViewFullTextIndex(view); UsesCatalog(index, name))
              FScripter->NewDropScript(index, dynamic_cast<TBaseObject*>(view),
                                       D::tdDropFullTextVIndex);
    }
    if (!Recreate || !FSourceSchema)
      return;
    for (TObject* object : FSourceSchema->Tables())
      if (auto* table = dynamic_cast<TBaseTable*>(object))
        if (TFullTextIndex* index = FirstFullTextIndex(*table); UsesCatalog(index, name))
          FScripter->NewCreateScript(index, table, D::tdCreateFullTextIndex);
    if (const auto* schema = dynamic_cast<const TSQLSvrSchema*>(FSourceSchema))
      if (TBaseList* views = schema->GetViews())
        for (TObject* view : *views)
          if (TSQLFullTextIndex* index = ViewFullTextIndex(view); UsesCatalog(index, name))
            FScripter->NewCreateScript(index, dynamic_cast<TBaseObject*>(view),
                                       D::tdCreateFullTextIndex);
  } catch (const std::exception& error) {
    // An exception ends the remaining work for this catalog and becomes an alert; rows asked for
    // before it are not taken back here.
    AlertStepFailed(*FScripter, Catalog, "Scripting the full-text indexes", &error);
  }
}

void TSQLSvr_MakeScriptEngine::ScriptNewCatalog(TCompareResult& ResValue) {
  auto* catalog = dynamic_cast<TCatalog*>(SourceOf(ResValue));
  if (catalog && FScripter)
    FScripter->NewCreateScript(catalog, nullptr, D::tdCreateCatalog);
}

/// Whether a changed catalog must be dropped and created again: ALTER FULLTEXT CATALOG can
/// only rebuild or reorganise it and switch its default and accent settings.
static bool CatalogNeedsRecreate(const TCompareResult& ResValue, const TCatalog& Source,
                                 const TCatalog& Target) {
  // One group with a nonzero TotalDifferent settles it: counts of 0, 0 and 2 give true at the
  // third group, before file group and owner are looked at.
  for (TObject* object : ResValue.Properties())
    if (auto* group = dynamic_cast<TCompareResultGroup*>(object); group && group->TotalDifferent)
      return true;
  return Source.GetFileGroup() != Target.GetFileGroup() || Source.GetOwner() != Target.GetOwner();
}

// Chooses between a single alter row and a full drop and create. Both sides must be present, or
// nothing is scripted.
void TSQLSvr_MakeScriptEngine::ScriptModifiedCatalog(TCompareResult& ResValue) {
  auto* source = dynamic_cast<TCatalog*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TBaseObject*>(TargetOf(ResValue));
  if (!source || !target || !FScripter)
    return;
  try {
    // A target that is not a TCatalog can't be compared, so it takes the drop and create path.
    const auto* target_catalog = dynamic_cast<const TCatalog*>(target);
    if (target_catalog && !CatalogNeedsRecreate(ResValue, *source, *target_catalog)) {
      FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterObject, false);
      return;
    }
    // SQL Server refuses to drop a catalog that still holds full-text indexes, so they have to go
    // as well. The source catalog is passed, and its name is what the target's indexes are matched
    // against.
    ScriptCatalogFullTextIndexes(source, /*Recreate=*/true);
    FScripter->NewDropScript(target, nullptr, D::tdDropCatalog);
    FScripter->NewCreateScript(source, nullptr, D::tdCreateCatalog);
  } catch (const std::exception& error) {
    AlertStepFailed(*FScripter, source, "Scripting the change", &error);
  }
}

// Detaches the list from the target's indexes first, because SQL Server will not drop a search
// property list that a full-text index still uses.
void TSQLSvr_MakeScriptEngine::ScriptDropSearchPropertyList(TCompareResult& ResValue) {
  auto* list = dynamic_cast<TSearchPropertyList*>(TargetOf(ResValue));
  // Search property lists came with SQL Server 2012.
  if (!list || !FScripter || !FTargetSchema || FTargetSchema->SchemaLevel() < 2012)
    return;
  try {
    for (TObject* object : FTargetSchema->Tables()) {
      auto* table = dynamic_cast<TBaseTable*>(object);
      if (!table)
        continue;
      // This goes through the table's whole list of full-text indexes, where the catalog functions
      // look at the first one only, and it compares the list name exactly.
      for (TObject* i : table->FullTextIndexes())
        if (auto* index = dynamic_cast<TSQL2012FullTextIndex*>(i);
            index && index->SearchPropertyList == list->GetName())
          FScripter->NewDropScript(index, table, D::tdSearchListOff);
    }
    FScripter->NewDropScript(list, nullptr, D::tdDropObject);
  } catch (const std::exception& error) {
    AlertStepFailed(*FScripter, list, "Scripting the drop", &error);
  }
}

// Takes two passes over the dependent list: the first gathers the objects handled whole, the
// second deletes column rows for them. Gathering first makes the result independent of whether the
// whole-index row stands before or after the column row.
void TSQLSvr_MakeScriptEngine::PruneFullTextColumnItems() {
  TBaseList* list = FScripter ? FScripter->DependentList() : nullptr;
  if (!list || (!FHasFTIColCreate && !FHasFTIColDrop))
    return;
  // The rows that handle a full-text index, or its whole table, as one piece; and the
  // objects they name on either side.
  std::unordered_set<const TObject*> source_side;
  std::unordered_set<const TObject*> target_side;
  bool collected = false;
  for (TObject* object : *list) {
    auto* item = dynamic_cast<TDependItem*>(object);
    if (!item || (item->DropAction != D::tdDropFullTextIndex &&
                  item->CreateAction != D::tdRecreateTable &&
                  item->CreateAction != D::tdCreateFullTextIndex &&
                  item->CreateAction != D::tdAlterFullTextIndex))
      continue;
    collected = true;
    source_side.insert({item->SrcDepend, item->SrcTable});
    target_side.insert({item->TgtDepend, item->TgtTable});
  }
  if (!collected)
    return;
  // Rows often fill one side only, so null gets into the sets. Left there, it would match a column
  // row whose own table is null and delete it.
  source_side.erase(nullptr);
  target_side.erase(nullptr);
  // The index moves on only when nothing was deleted. If row 1 goes, the former row 2 becomes row
  // 1 and is tested next; stepping on would skip it.
  for (int i = 0; i < list->Count();) {
    auto* item = list->As<TDependItem>(i);
    // Creates are judged by their source table and drops by their target table. A row carrying
    // both column actions counts as a create, so the target side is not asked.
    const bool redundant =
        item && ((item->CreateAction == D::tdCreateFullTextIndexCol &&
                  source_side.count(item->SrcTable)) ||
                 (item->CreateAction != D::tdCreateFullTextIndexCol &&
                  item->DropAction == D::tdDropFullTextIndexCol &&
                  target_side.count(item->TgtTable)));
    if (redundant)
      list->Delete(i);
    else
      ++i;
  }
}

} // namespace orv
