// The dependencies the server records between loaded objects, and the supplemental log groups
// of the loaded tables.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "core/text_compare.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"

#include <unordered_map>

namespace orv {

// Turns each catalog row into a link between two objects of the schema. Both ends are looked up
// among the objects already loaded, so this step has to follow the loading of the kinds listed in
// the lookup below. A row with either end missing is dropped without an alert.
bool TOracleLoad::LoadDependencies() {
  TOracleSchema& schema = OraSchema();
  try {
    // Triggers are indexed by the schema without keys: one map for the step.
    std::unordered_map<std::string, TBaseObject*> triggers;
    for (TObject* item : schema.Triggers())
      if (auto* trigger = dynamic_cast<TBaseObject*>(item))
        triggers.emplace(trigger->DisplayName(), trigger);
    // Maps the catalog's type name to the list that holds such objects and searches it by quoted
    // name. A type not listed, such as SYNONYM or TYPE BODY, has no list and yields null, which
    // makes the caller drop the row.
    const auto find = [&](const std::string& Type, const std::string& Key) -> TBaseObject* {
      const TBaseList* list = Type == "TYPE"           ? &schema.UDTs()
                              : Type == "PACKAGE"      ? &schema.Packages()
                              : Type == "PACKAGE BODY" ? &schema.PackageBodies()
                              : Type == "TABLE"        ? &schema.Tables()
                              : Type == "VIEW"         ? &schema.Views()
                              : Type == "PROCEDURE"    ? &schema.Procedures()
                              : Type == "SEQUENCE"     ? &schema.Sequences()
                              : Type == "FUNCTION"     ? &schema.Functions()
                                                       : nullptr;
      // Triggers match none of the names above, so they have to be answered from the map before
      // the final return, which would give null for them.
      if (Type == "TRIGGER") {
        auto found = triggers.find(Key);
        return found == triggers.end() ? nullptr : found->second;
      }
      return list ? dynamic_cast<TBaseObject*>(list->GetDict(Key)) : nullptr;
    };
    TGeneralQuery& q = OpenLines(OracleDependenciesQuery(ObjFilter("", "dep.owner", ""),
                                                         ObjFilter("", "dep.REFERENCED_OWNER", "")));
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      const std::string owner = row.Text(0), name = row.Text(1), type = row.Text(2);
      const std::string ref_owner = row.Text(3), ref_name = row.Text(4), ref_type = row.Text(5);
      // The upper-case copies serve only the comparison with the system owners; the recorded names
      // keep the catalog's spelling.
      const std::string upper_owner = UpperCaseAscii(owner), upper_ref = UpperCaseAscii(ref_owner);
      // Rows are rejected before the lookups if either side belongs to SYS, PUBLIC or XDB or has
      // no usable type. NON-EXISTENT is tested only on the referenced side.
      if (upper_owner == "SYS" || upper_owner == "PUBLIC" || upper_owner == "XDB" ||
          SameText(type, "UNDEFINED") || upper_ref == "PUBLIC" || upper_ref == "XDB" ||
          upper_ref == "SYS" || SameText(ref_type, "UNDEFINED") || SameText(ref_type, "NON-EXISTENT"))
        continue;
      const std::string referencing = owner + "." + name, referenced = ref_owner + "." + ref_name;
      // An object depending on itself says nothing; a package body on its package (same name,
      // another kind) does.
      if (referencing == referenced && type == ref_type)
        continue;
      // The lookup needs the quoted form "HR"."PAY", whereas the dependency stores the plain form
      // HR.PAY built above.
      TBaseObject* from = find(type, Quoted(owner) + "." + Quoted(name));
      TBaseObject* to = find(ref_type, Quoted(ref_owner) + "." + Quoted(ref_name));
      if (!from || !to)
        continue;
      auto dependency = std::make_unique<TDependency>();
      dependency->ReferencingName = referencing;
      dependency->ReferencedName = referenced;
      dependency->ReferencingObject = from;
      dependency->ReferencedObject = to;
      dependency->ReferencingID = from->OraID();
      dependency->ReferencedID = dependency->DependencyID = to->OraID();
      // Gives both objects the same identifiers that the dependency has just recorded, so that the
      // link can be resolved by ID as well as by pointer. An object that takes part in several
      // dependencies is simply given the same value again.
      from->SetID(from->OraID());
      to->SetID(to->OraID());
      schema.DependencyList().Add(std::move(dependency));
    }
    q.Close();
  } catch (const std::exception& e) {
    return FailStep(e, "Load Deps");
  }
  return !CancelProcess("Loading Dependencies", 100, 100);
}

// Builds one group from each run of rows with equal owner, table and group name, with one row per
// column. Every path through the loop moves the query on or leaves the loop. The tables must be
// loaded first, since each group is added to its table.
bool TOracleLoad::LoadLogGroups() {
  TOracleSchema& schema = OraSchema();
  bool result = true;
  try {
    TGeneralQuery& q = OpenLines(OracleLogGroupsQuery(ObjFilter("", "l.owner", "log group")));
    TOracleCatalogRow row(*this, q);
    const int total = schema.Tables().Count();
    int walked = 0;
    // The table last counted for progress. Progress runs by table, not by row or group: a table
    // with three consecutive groups adds one to walked, and cancellation is checked at tables 0,
    // 10, 20 and so on.
    const TOracleTable* ticked = nullptr;
    while (!q.Eof()) {
      auto* table = dynamic_cast<TOracleTable*>(schema.Tables().GetDict(
          row.QualifiedName(0, "Log group owner is null", 1, "Log group owner name is null")));
      if (!table) {
        q.Next();
        continue;
      }
      if (table != ticked) {
        ticked = table;
        if (walked % 10 == 0 && CancelProcess("Loading Log Groups", walked, total)) {
          // Leaves the loop instead of returning, so that the query is still closed below. The
          // false result then also skips the final progress call.
          result = false;
          break;
        }
        ++walked;
      }
      auto group = std::make_unique<TOracleLogGroup>();
      // Owner and name are those of the table, taken from the same two columns as the lookup; the
      // group's own name goes to LogGroup.
      group->SetOwner(row.Quoted(0, "Log group owner is null"));
      group->SetName(row.Quoted(1, "Log group owner name is null"));
      group->LogGroup = row.Quoted(2, "Log group name is null");
      const std::string type = row.Text(3, "Log group type is null");
      // The four fixed texts denote groups defined by a kind of column; any other text counts as a
      // user-defined group.
      group->LogGroupType = type == "PRIMARY KEY LOGGING"   ? TLogGroupType::lgPrimaryKey
                            : type == "UNIQUE KEY LOGGING"  ? TLogGroupType::lgUniqueKey
                            : type == "FOREIGN KEY LOGGING" ? TLogGroupType::lgForeignKey
                            : type == "ALL COLUMN LOGGING"  ? TLogGroupType::lgAllColumns
                                                            : TLogGroupType::lgUser;
      group->Always = row.Is(4, "ALWAYS");
      group->Generated = row.Is(5, "GENERATED NAME");
      // A group without a column list takes a single row and is added with no columns.
      if (row.IsNull(6)) {
        q.Next();
      } else {
        const std::string owner = group->GetOwner(), name = group->GetName();
        // The test comes last because the current row is already known to belong to the group and
        // to have a column. After Next, the end of the result is checked before the row is read
        // again.
        do {
          auto column = std::make_unique<TOracleLogColumn>();
          column->ColName = row.Text(6, "Log column name is null");
          column->Position = row.Int(7, 0, "Log column position is null");
          column->Logging = row.Is(8, "LOG");
          group->LogColumns().Add(std::move(column));
          q.Next();
        } while (!q.Eof() && row.Quoted(0) == owner && row.Quoted(1) == name &&
                 row.Quoted(2, "Log group name is null") == group->LogGroup);
      }
      table->LogGroups().Add(std::move(group));
    }
    q.Close();
  } catch (const std::exception& e) {
    return FailStep(e, "Load Log Groups");
  }
  if (result)
    result = !CancelProcess("Loading Log Groups", 100, 100);
  return result;
}

} // namespace orv
