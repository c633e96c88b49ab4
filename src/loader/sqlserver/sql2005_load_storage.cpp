// TSQL2005Load: data spaces (file groups and partition schemes) and file tables.

#include "loader/sqlserver/sql2005_load.h"

#include "core/diagnostics.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "project/options.h"

#include <fmt/format.h>

#include <cctype>

namespace orv {

// Turns catalog rows into file spaces and file tables, using the connection's shared query for
// both. The data space step also sets the schema's DefaultFileGroup, which the table loader uses
// as the fallback for a table without a file group of its own, so it has to run before the tables
// are read. The two steps treat errors differently: a failed read of data spaces is reported but
// doesn't change the result, while one of file tables fails the family.
bool TSQL2005Load::LoadDataSpaces() {
  TraceFamily(TSQL2005Trace::trDataSpaces);
  // Becomes false only when the run is cancelled.
  bool result = true;
  try {
    OpenLines(DataSpacesStatement());
    TGeneralQuery& query = *FConnect->FQ();
    const TBaseCompareOptions* compare = LoadOptions ? LoadOptions->CompareOptions() : nullptr;
    const bool has_table_options = LoadOptions && LoadOptions->TableOptions();
    uint32_t counter = 0;
    for (; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Data Spaces", counter)) {
        result = false;
        break;
      }
      auto space = std::make_unique<TSQLFileSpace>();
      space->SetID(Int(0, -1, TErrorState::esBad, "ID is Null for DataSpace"));
      space->SetName(Str(1, TErrorState::esBad, "Name is Null for DataSpace"));
      std::string type = Str(2, TErrorState::esBad, "Type code is Null for DataSpace");
      // Upper case is needed for the comparison with "FG" below. The cast to unsigned char keeps
      // toupper defined for bytes above 127.
      for (char& c : type)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      space->TypeCode = type;
      space->IsDefault = Bool(3);
      // A default space of another type leaves DefaultFileGroup alone. For a default group named
      // DATA1, the text is empty when table options exist and IgnoreDefaultFileGroup is off;
      // otherwise it is "DATA1".
      if (space->IsDefault && space->TypeCode == "FG")
        SqlSchema().DefaultFileGroup =
            has_table_options && !(compare && compare->IgnoreDefaultFileGroup) ? std::string()
                                                                              : space->GetName();
      SqlSchema().FileSpaces().Add(std::move(space));
    }
    query.Close();
  } catch (const std::exception& e) {
    // Data spaces only name file groups: the load goes on without them.
    FailFamily(e, "File Data Spaces");
  }
  return result;
}

bool TSQL2005Load::LoadFileTables() {
  TraceFamily(TSQL2005Trace::trFileTables);
  if (FConnect->IsStopLoad("File Table"))
    return true;
  // A schema of an older class has no list for file tables, so there is nothing to load and the
  // step succeeds.
  auto* schema = dynamic_cast<TSQL2012Schema*>(Schema());
  if (!schema)
    return true;
  bool result = true;
  try {
    OpenLines(FileTablesStatement(Context("st.name", "sh.name", "filetable")));
    TGeneralQuery& query = *FConnect->FQ();
    uint32_t counter = 0;
    for (; !query.Eof(); query.Next()) {
      if (RowProgress("Loading File Tables", counter)) {
        result = false;
        break;
      }
      auto table = std::make_unique<TSQLFileTable>();
      table->SetID(Int(0, -1, TErrorState::esBad, "ID is Null for FileTable"));
      table->SetName(Str(1, TErrorState::esBad, "Name is Null for FileTable"));
      table->SetOwner(Str(2, TErrorState::esBad, "Owner is Null for FileTable"));
      table->Directory = Str(3, TErrorState::esBad, "Directoty is Null for FileTable");
      table->Filestream = Str(4, TErrorState::esBad, "Filestream is Null for FileTable");
      table->FTCollation = Str(5);
      table->IsEnabled = Bool(6);
      table->ParentSchema = schema;
      // Its partition comes from the model, as it does for a reloaded snapshot.
      table->SetTableView(schema, nullptr);
      schema->FileTables().Add(std::move(table));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "File Tables");
  }
  return result;
}

} // namespace orv
