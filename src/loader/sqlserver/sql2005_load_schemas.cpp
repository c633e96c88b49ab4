// TSQL2005Load: the database schemas, the sort of the lists only the 2005+ model has, and the
// small query helpers of the database-level families.

#include "loader/sqlserver/sql2005_load.h"

#include "loader/sqlserver/sql2005_database_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_server_version.h"
#include "mapping/data_map_list.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include "core/string_list.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv {

namespace {

// Fills the schema part of the model, sorts lists that are already filled and offers two query
// helpers to the other families. LoadSchemas works in two steps: it takes the schema names from
// the connection as one text, then opens a statement on the connection's shared query and turns
// each row into a model object. CountProbe uses that same query, so a family has to call it before
// opening its own statement. SortSQL2005Lists sends nothing to the server and belongs after the
// lists are loaded. Exceptions caught in the loading and sorting steps end as alerts or a failed
// family, not as a crash of the load.
std::string Lower(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Text;
}

// What the connection answers when it could not read the schema names.
constexpr const char* kSchemaListError = "Error during list load.";

} // namespace

std::string TSQL2005Load::ObjFilter(const std::string& NameColumn, const std::string& OwnerColumn,
                                    const std::string& Kind) const {
  return FConnect->GetObjFilterQuery(NameColumn, OwnerColumn, Kind);
}

// A result without rows counts as 0. The query is closed before the return because the caller goes
// on to open its own statement on it.
int32_t TSQL2005Load::CountProbe(const std::string& Statement, TErrorState Severity,
                                 const std::string& Message) {
  OpenLines({Statement});
  const int32_t total = FConnect->FQ()->Eof() ? 0 : Int(0, 0, Severity, Message);
  FConnect->FQ()->Close();
  return total;
}

bool TSQL2005Load::LoadSchemas() {
  TraceFamily(TSQL2005Trace::trSchemas);
  TSQLSvrSchema& schema = SqlSchema();
  // A failure in this first step costs only the names text: an alert is added and the rows below
  // are still read. When the call throws, SchemasList keeps the value it had before.
  try {
    std::string list = FConnect->SchemaList();
    // The connection's failure text is never kept as if it were the list.
    if (list == kSchemaListError) {
      AddAlert("The schema names of the database could not be read", TErrorState::esBad,
               "Schema");
      list.clear();
    }
    schema.SchemasList = list;
  } catch (const std::exception& e) {
    AddAlert(fmt::format("The schema names of the database could not be read: {}", e.what()),
             TErrorState::esBad, "Schema");
  }
  // The names text is already stored at this point, so a stopped family still leaves SchemasList
  // filled and counts as a success.
  if (FConnect->IsStopLoad("Schema"))
    return true;
  bool result = true;
  try {
    // Without LoadSystemDatabases both the name and the owner part of the filter look at the
    // schema's own name.
    const std::string owner_column = FConnectInfo->LoadSystemDatabases ? "dp.name" : "s.name";
    const TBaseTableOptions* table_options = LoadOptions ? LoadOptions->TableOptions() : nullptr;
    OpenLines(SchemasStatement(ObjFilter("s.name", owner_column, "schema"),
                               table_options && table_options->IgnoreReplicationSettings));
    // Stays null when there are no load options or when the compare options are of another class;
    // the dbo exception further down is then skipped.
    const auto* compare = dynamic_cast<const TSQLSvrCompareOptions*>(
        LoadOptions ? LoadOptions->CompareOptions() : nullptr);
    TDataMapList* map_list = schema.GetFuncMapList();
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Schema", counter)) {
        result = false;
        break;
      }
      auto item = std::make_unique<TDBSchema>();
      item->SetID(Int(0, 0));
      item->SchemaName =
          Str(1, TErrorState::esBad,
              fmt::format("Schema Name is Null for Database Schema ID {} ", item->ID()));
      item->SetName(item->SchemaName);
      item->SetPrincipal(Str(2));
      // Only the lookup lists get the lower-case form. The item keeps the spelling of the catalog.
      const std::string lower = Lower(item->SchemaName);
      if (SchemaList())
        SchemaList()->Add(lower);
      if (map_list)
        map_list->SchemaList().Add(lower);
      // dbo, guest, INFORMATION_SCHEMA and sys, and the fixed database role schemas.
      item->IsSystem = item->ID() < 5 || item->ID() > 16383;
      // Has to follow the ID rule above, which already marked ID 1 as a system schema. With
      // IgnoreDBO off, ID 1 becomes a user schema again, while ID 4 stays a system one.
      if (compare && !compare->IgnoreDBO && item->ID() == 1)
        item->IsSystem = false;
      schema.Schemas().Add(std::move(item));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Schema");
  }
  return result;
}

bool TSQL2005Load::SortSQL2005Lists() {
  TSQLSvrSchema& schema = SqlSchema();
  // Names are sorted first, then the permissions and properties of the list's items.
  const auto sort = [&](TBaseList& List) {
    List.SortNameList();
    schema.SortPermsAndProps(List);
  };
  try {
    for (TBaseList* list :
         {&schema.Assemblies(), &schema.XMLSchemaCollections(), &schema.MessageTypes(),
          &schema.Contracts(), &schema.Queues(), &schema.Services(), &schema.Routes(),
          &schema.RemoteServiceBindings(), &schema.Schemas(), &schema.PartitionFunctions(),
          &schema.PartitionSchemes(), &schema.Certificates(), &schema.AsymmetricKeys(),
          &schema.SymmetricKeys(), &schema.EventNotifications()})
      sort(*list);
    // Stop lists don't go through the lambda, because their own SortStopLists runs between the two
    // usual steps.
    if (InVersionSet(FVersion, TSQLVersionSet::vs10AndLater)) {
      schema.Stoplists().SortNameList();
      schema.SortStopLists();
      schema.SortPermsAndProps(schema.Stoplists());
      sort(schema.PlanGuides());
      sort(schema.BrokerPriorities());
    }
    if (InVersionSet(FVersion, TSQLVersionSet::vs11AndLater))
      sort(schema.Sequences());
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Sorting Schema");
    return false;
  }
  return true;
}

} // namespace orv
