// TSQL2005Load: partition functions with their parameter types and boundary values, and
// partition schemes with their destination file groups.

#include "loader/sqlserver/sql2005_load.h"

#include "core/diagnostics.h"
#include "loader/sqlserver/sql2005_database_text.h"
#include "loader/sqlserver/sql2005_family_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_row_reader.h"
#include "loader/sqlserver/sql_server_version.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_schema_versions.h"

#include <fmt/format.h>

#include <array>

namespace orv {

using enum TSQLServerVersion;

namespace {

// Loads partition functions and partition schemes from an open connection into the schema model.
// Each loader reads its main rows through the connection's shared query and opens extra queries
// for the detail rows, then walks them side by side in one pass, matching on the object's ID. That
// merge only moves forward, so it relies on main and detail rows both arriving in ascending ID
// order. An object joins the schema once its details are complete. A false result means the load
// was cancelled or failed, while a stopped family or an empty catalog counts as success.
bool IsLobParameterType(const std::string& BaseType) {
  static constexpr std::array kTypes = {"ntext", "image", "xml", "timestamp", "text"};
  for (const char* type : kTypes)
    if (BaseType == type)
      return true;
  return false;
}

} // namespace

// Builds one function per main row, pulling its parameters and boundaries from two detail queries
// that stay open for the whole loop. Functions added before a cancel or a bad boundary stay in the
// schema even though the result is false.
bool TSQL2005Load::LoadPartitionFunctions() {
  TraceFamily(TSQL2005Trace::trPartitionFunctions);
  if (FConnect->IsStopLoad("PartitionFunctions"))
    return true;
  bool result = true;
  std::unique_ptr<TGeneralQuery> params;
  std::unique_ptr<TGeneralQuery> values;
  // Declared after the two pointers, so it is destroyed before them, while the queries still
  // exist, on every return path and on an exception.
  const TQueryCloser close_extra(params, values);
  try {
    OpenLines(PartitionFunctionsStatement(FVersion));
    TGeneralQuery& query = *FConnect->FQ();
    // With no functions there is nothing to match, so the method leaves before creating the detail
    // queries.
    if (query.Eof()) {
      query.Close();
      return true;
    }
    params = FConnect->CreateQuery();
    values = FConnect->CreateQuery();
    if (!params || !values) {
      // Functions without their types and boundaries would script as different objects.
      AddAlert("No second query could be made to read the partition parameters and boundary "
               "values",
               TErrorState::esBad, "Partition Functions");
      query.Close();
      return false;
    }
    params->SetSQL(JoinCatalogLines(PartitionParametersStatement()));
    params->Open();
    values->SetSQL(JoinCatalogLines(RangeValuesStatement(FVersion)));
    values->Open();
    const TSQLRowReader param_row{*params};
    const TSQLRowReader value_row{*values};
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Partition Functions", counter)) {
        result = false;
        break;
      }
      auto function = std::make_unique<TPartitionFunction>();
      function->SetID(Int(0, 0));
      function->SetName(Str(1, TErrorState::esBad,
                            fmt::format("Name is Null in Partition Function ID {}",
                                        function->ID())));
      if (!IsNull(2))
        try {
          function->SetModified(query.FieldAsDateTime(2, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "A partition function's modified date could not be read");
        }
      function->RightBoundary = Bool(3);
      // Merge step: rows of lower IDs are skipped, then the rows of this ID are consumed. With
      // detail IDs 3, 5, 5, 7 and function 5, the 3 is passed over, both 5s are read and the
      // cursor rests on 7 for a later function. If the next ID is already higher, neither loop
      // runs and the function gets no parameters.
      while (!params->Eof() && param_row.Int(0) < function->ID())
        params->Next();
      for (; !params->Eof() && param_row.Int(0) == function->ID(); params->Next()) {
        TraceFamily(TSQL2005Trace::trPartitionFunctionParam);
        auto param = std::make_unique<TSQLParamColumn>();
        param->ReturnParam = false;
        param->ColName.clear();
        // Column 8, when filled, gives the type text directly and no ID lookup is made for it.
        if (!param_row.Null(8)) {
          param->SetDataType(param_row.Text(8));
        } else {
          const std::string name = ExternalGetTypeName(param_row.Int(2));
          param->SetDataType(name);
          // The numeric type ID is kept only when the lookup found no name, so the type can still
          // be identified; -1 marks a type that was resolved.
          param->UDTType = name.empty() ? param_row.Int(2) : -1;
        }
        param->UDTOwner.clear();
        param->BaseType = ExternalGetTypeName(param_row.Int(3));
        param->Precision = param_row.Int(5);
        param->Scale = param_row.Int(6);
        param->SetRawSize(param_row.Int(4));
        if (!param_row.Null(7))
          param->Collation = param_row.Text(7);
        // Copied before the move below, because param is empty afterwards and the check still
        // needs the type.
        const std::string base_type = param->BaseType;
        function->Params().Add(std::move(param));
        // Only a warning: the parameter has already been added and the function is still loaded.
        if (IsLobParameterType(base_type))
          AddAlert(fmt::format("Parameters of type {} for Partition functions are not valid",
                               base_type),
                   TErrorState::esWarning, function->GetName());
      }
      function->RangeList.clear();
      // Same forward merge as for the parameters, on an independent cursor, so the number of
      // boundaries need not match the number of parameters.
      while (!values->Eof() && value_row.Int(0) < function->ID())
        values->Next();
      for (; !values->Eof() && value_row.Int(0) == function->ID(); values->Next()) {
        // The null flag is passed apart from the text, so a NULL boundary can be told from an
        // empty string. No result means the value could not be turned into a literal.
        const std::optional<std::string> literal =
            BoundaryLiteral(value_row.Null(2), value_row.Text(3), value_row.Text(4));
        if (!literal) {
          // A boundary left out or guessed would script a different partitioning.
          AddAlert(fmt::format("Cannot convert a range value for Partition function {}: "
                               "boundary {} of type {} reads \"{}\"",
                               function->GetName(), value_row.Int(1), value_row.Text(3),
                               value_row.Text(4)),
                   TErrorState::esBad, function->GetName());
          result = false;
          break;
        }
        // The separator goes before every literal but the first: 10, 20 and 30 become "10, 20,
        // 30". Row order is kept, as it is the order of the boundaries.
        if (!function->RangeList.empty())
          function->RangeList += ", ";
        function->RangeList += *literal;
      }
      // The inner break left only the boundary loop; this one ends the load before the half-read
      // function can reach the schema.
      if (!result)
        break;
      function->SetDefinition({});
      SqlSchema().PartitionFunctions().Add(std::move(function));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Partition Functions");
  }
  return result;
}

// Follows the same pattern with a single detail query, which supplies the file groups of each
// scheme.
bool TSQL2005Load::LoadPartitionSchemes() {
  TraceFamily(TSQL2005Trace::trPartitionSchemes);
  if (FConnect->IsStopLoad("PartitionScheme"))
    return true;
  bool result = true;
  std::unique_ptr<TGeneralQuery> destinations;
  const TQueryCloser close_extra(destinations);
  try {
    OpenLines(PartitionSchemesStatement(FVersion));
    TGeneralQuery& query = *FConnect->FQ();
    // Success without a second query, since there is no scheme to find file groups for.
    if (query.Eof()) {
      query.Close();
      return true;
    }
    destinations = FConnect->CreateQuery();
    if (!destinations) {
      AddAlert("No second query could be made to read the partition scheme file groups",
               TErrorState::esBad, "Partition Schemes");
      query.Close();
      return false;
    }
    destinations->SetSQL(JoinCatalogLines(DestinationDataSpacesStatement()));
    destinations->Open();
    const TSQLRowReader row{*destinations};
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Partition Schemes", counter)) {
        result = false;
        break;
      }
      auto scheme = std::make_unique<TPartitionScheme>();
      scheme->SetID(Int(0, 0));
      scheme->SetName(Str(1, TErrorState::esBad,
                          fmt::format("Name is Null in Partition Schema ID {}", scheme->ID())));
      scheme->FunctionName = Str(2, TErrorState::esBad,
                                 fmt::format("FunctionName is Null in {}", scheme->GetName()));
      scheme->FileGroups.clear();
      // Skips file groups of schemes that come before this one in ID order; the loop after it
      // stops at the first row of a later scheme and leaves that row for its owner.
      while (!destinations->Eof() && row.Int(0) < scheme->ID())
        destinations->Next();
      for (; !destinations->Eof() && row.Int(0) == scheme->ID(); destinations->Next()) {
        if (!scheme->FileGroups.empty())
          scheme->FileGroups += ", ";
        // Repeated names are kept on purpose of position: rows FG1, FG2, FG1 give "FG1, FG2, FG1",
        // one entry per destination row.
        scheme->FileGroups += row.Text(2);
      }
      scheme->SetDefinition({});
      // Ownership passes to the schema here, so scheme must not be used after this line.
      SqlSchema().PartitionSchemes().Add(std::move(scheme));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Partition Schemes");
  }
  return result;
}

} // namespace orv
