// Checks of the name map before objects are matched: items whose owners no longer exist on
// their side are dropped for this run, with an alert; and the count of table and view names
// that would collide once a SQL Server source loses its owners.

#include "compare/compare_engine.h"
#include "compare/name_fold.h"

#include "core/trace_ids.h"

#include "core/alert_list.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/map_list.h"
#include "model/mysql/mysql_schema.h"
#include "model/oracle/oracle_schema.h"
#include "model/postgres/pg_schema_model.h"
#include "model/sqlserver/sql_schema.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <set>

namespace orv {

namespace {

bool ListHolds(const TBaseList& List, const std::string& Name, bool ByDisplayName) {
  for (TObject* item : List) {
    const auto* object = dynamic_cast<const TBaseObject*>(item);
    if (object && (ByDisplayName ? object->DisplayName() : object->GetName()) == Name)
      return true;
  }
  return false;
}

} // namespace

bool TCompareEngine::SchemaHasOwner(const std::string& Name, TCompareSide Side) const {
  const TSchema* schema = Side == TCompareSide::csSource ? FSourceSchema : FTargetSchema;
  if (const auto* sql = dynamic_cast<const TSQLSvrSchema*>(schema))
    return ListHolds(sql->Schemas(), Name, /*ByDisplayName=*/true);
  if (const auto* oracle = dynamic_cast<const TOracleSchema*>(schema)) {
    const std::unique_ptr<TStringList> owners = oracle->GetSchemaList();
    const std::string lower = FoldLower(Name);
    for (int owner_idx = 0; owners && owner_idx < owners->Count(); ++owner_idx)
      if (owners->Strings(owner_idx) == lower)
        return true;
    return false;
  }
  if (const auto* pg = dynamic_cast<const TPostgreSQLSchemaModel*>(schema))
    return ListHolds(pg->Schemas(), Name, /*ByDisplayName=*/false);
  if (const auto* base = dynamic_cast<const TBaseSchema*>(schema))
    return ListHolds(base->Users(), Name, /*ByDisplayName=*/true);
  return false;
}

bool TCompareEngine::CheckMapList() {
  AddTrace(4450);
  const TScriptOptions* script = FOptions->GetScriptOptions();
  if (dynamic_cast<const TOracleSchema*>(FTargetSchema) && script && script->AutoMapTablespaces)
    MapTablespaces();
  if (!FMapList->Active())
    return true;
  if (dynamic_cast<const TMySQLSchema*>(FSourceSchema) &&
      dynamic_cast<const TMySQLSchema*>(FTargetSchema))
    return true;
  const std::string header = "Source Schema Mapping change";
  int item_idx = 0;
  while (item_idx < FMapList->Count()) {
    const TMapItem* item = FMapList->GetItem(item_idx);
    if (!item) {
      ++item_idx;
      continue;
    }
    if (!SchemaHasOwner(item->SourceName(), TCompareSide::csSource)) {
      AddAlertTo(*FSourceSchema, header,
                 "The source schema no longer has \"" + item->SourceName() +
                     "\" and the associated mapping has been ignored");
      FMapList->Delete(item_idx);
      continue;
    }
    if (SchemaHasOwner(item->TargetName(), TCompareSide::csTarget)) {
      ++item_idx;
      continue;
    }
    AddAlertTo(*FTargetSchema, header,
               "The target schema no longer has \"" + item->TargetName() +
                   "\" and the associated mapping has been ignored");
    FMapList->Delete(item_idx);
  }
  FMappingActive = FMapList->Active() && FMapList->Count() > 0;
  return true;
}

int TCompareEngine::CountNonUniqueNames() const {
  const auto* sql = dynamic_cast<const TSQLSvrBaseSchema*>(FSourceSchema);
  if (!sql)
    return 0;
  const std::unique_ptr<TStringList> owners = sql->GetSchemaList();
  if (!owners || owners->Count() == 0 ||
      (owners->Count() == 1 && LowerCaseAscii(owners->Strings(0)) == "dbo"))
    return 0;
  std::set<std::string> seen;
  int count = 0;
  auto count_list = [&](const TBaseList& List) {
    for (TObject* item : List) {
      const auto* object = dynamic_cast<const TBaseObject*>(item);
      if (object && !seen.insert(FoldLower(object->GetName())).second)
        ++count;
    }
  };
  count_list(sql->Tables());
  count_list(sql->Views());
  return count;
}

} // namespace orv
