// Advanced queues, which the tables and views steps leave out, and the families the Oracle
// model has no objects for (index types, transformations, operators): those only report.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_schema.h"

namespace orv {

bool TOracleLoad::LoadQueues() {
  if (FPhysicalConnect->IsStopLoad("Queue"))
    return true;
  TOracleSchema& schema = OraSchema();
  try {
    TGeneralQuery& q = OpenLines(OracleQueuesQuery(ObjFilter("q.name", "q.owner", "queue")));
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      auto queue = std::make_unique<TOracleQueue>();
      queue->SetOwner(row.Quoted(0));
      queue->SetName(row.Quoted(1));
      queue->QueueTable = row.Quoted(2);
      const std::string key = queue->DisplayName();
      schema.Queues().AddDict(key, std::move(queue));
    }
    q.Close();
  } catch (const std::exception& e) {
    // Without the queue list the load goes on; queue tables may then show as tables.
    FailStep(e, "Load Queues");
    return true;
  }
  return !CancelProcess("Loading Queues", 100, 100);
}

/// A family the model holds nothing for: only the progress report, where a cancel can land.
static bool ReportOnly(TOracleLoad& Load, const char* Text, const char* ObjectName) {
  try {
    return !Load.CancelProcess(Text, 100, 100);
  } catch (const std::exception& e) {
    Load.AddAlert(e.what(), TErrorState::esBad, ObjectName);
    if (TOraclePhysicalConnect* connect = Load.OracleConnect(); connect && connect->FQ())
      connect->FQ()->Close();
    return false;
  }
}

bool TOracleLoad::LoadIndexTypes() {
  return ReportOnly(*this, "Loading Load Index Types", "Index Types");
}

bool TOracleLoad::LoadTransformations() {
  return ReportOnly(*this, "Loading Transformations", "Load Transformations");
}

bool TOracleLoad::LoadOperators() { return ReportOnly(*this, "Loading Operators", "Load Operators"); }

} // namespace orv
