// TSQL2005Load: routines and triggers implemented in .NET assemblies, with the parameters and
// result columns of the routines merged in from two extra queries.

#include "loader/sqlserver/sql2005_load.h"

#include "core/diagnostics.h"
#include "loader/sqlserver/sql2005_module_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_row_reader.h"
#include "loader/sqlserver/sql_server_version.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_trigger.h"

#include "db/dialect_traits.h"

#include <fmt/format.h>

namespace orv {

using enum TSQLServerVersion;

namespace {

/// Value as the SQL Server dialect row quotes a literal; without the row's N prefix unless
/// Unicode.
std::string DefaultLiteral(const std::string& Value, bool Unicode) {
  // row is a local copy, so clearing its prefix affects this literal only and not the dialect's
  // other users.
  db::TDialectTraits row = db::DialectTraits(db::TDbProvider::dpSQLServer);
  if (!Unicode)
    row.LiteralPrefix = "";
  return db::QuoteLiteralFor(row, Value);
}

/// The default clause of a parameter: a literal of the base type's kind.
std::string DefaultClause(const std::string& Value, const std::string& BaseType) {
  // The commas around the name force a whole-word match: ",char," is not found inside ",nchar,". A
  // value of 5 becomes " = N'5'" for nvarchar, " = '5'" for varchar and " = 5" for int. An empty
  // base type gives ",,", which the doubled commas of the second list match, so its value is
  // quoted without the prefix.
  const std::string key = "," + BaseType + ",";
  if (std::string(",nchar,nvarchar,ntext,sql_variant,").find(key) != std::string::npos)
    return " = " + DefaultLiteral(Value, true);
  if (std::string(",binary,image,varbinary,,char,varchar,uniqueidentifier,text,,date,datetime,"
                  "datetime2,datetimeoffset,smalldatetime,time,,timestamp,")
          .find(key) != std::string::npos)
    return " = " + DefaultLiteral(Value, false);
  // Types in neither list get the value exactly as the catalog returned it, with no quoting. The
  // comparison is case-sensitive, so base type names have to arrive in lower case to be recognised
  // above.
  return " = " + Value;
}

/// Data type, owner and base type of a parameter or result column.
void ReadParamType(const TSQLRowReader& Row, TSQLParamColumn& Column, int TypeName, int Owner) {
  // Columns 2 to 6 mean the same in the parameter and the column query; only the positions of type
  // name and owner differ, which is why those two are passed in.
  if (!Row.Null(TypeName)) {
    Column.SetDataType(Row.Text(TypeName));
  } else {
    // Without a type name the id in column 2 is looked up instead. If that gives a name, UDTType
    // is set to -1; if not, the id itself is kept there so the type can still be identified.
    const std::string name = TSQL2005Load::ExternalGetTypeName(Row.Int(2));
    Column.SetDataType(name);
    Column.UDTType = name.empty() ? Row.Int(2) : -1;
  }
  if (!Row.Null(Owner))
    Column.UDTOwner = Row.Text(Owner);
  // DefaultClause chooses its quoting by BaseType, so a parameter has to pass through here before
  // its default is built.
  Column.BaseType = TSQL2005Load::ExternalGetTypeName(Row.Int(3));
  Column.Precision = Row.Int(5);
  Column.Scale = Row.Int(6);
  Column.SetRawSize(Row.Int(4));
}

} // namespace

// Fills the fields that procedures and functions have in common from the current row of the main
// query. The caller must not advance that query until it has read its own columns, 5 to 10, as
// well.
void TSQL2005Load::ReadCLRModuleRow(TComplexDefinition& Routine) {
  Routine.SetID(Int(0, 0));
  Routine.SetName(Str(1, TErrorState::esBad,
                      fmt::format("Name is Null in User Function ID {}", Routine.ID()),
                      Routine.GetName()));
  // The last argument is the fallback: a null owner raises an alert and leaves the routine's
  // present owner in place.
  Routine.SetOwner(Str(2, TErrorState::esBad, fmt::format("Owner is Null in {}", Routine.GetName()),
                       Routine.GetOwner()));
  Routine.SetPrincipal(Str(3));
  if (!IsNull(4))
    try {
      Routine.SetModified(FConnect->FQ()->FieldAsDateTime(4, 0));
    } catch (const std::exception&) {
      // An unreadable modified date stays unset: it is shown, never compared or scripted.
      AddCaughtDiagnostic("load", "A CLR routine's modified date could not be read");
    }
  Routine.SetDefinition({});
  Routine.Encrypted = false;
  Routine.SetSystemObject(Bool(11));
}

bool TSQL2005Load::LoadCLRFunctions() {
  TraceFamily(TSQL2005Trace::trCLRFunctions);
  if (FConnect->IsStopLoad("Function"))
    return true;
  TSQLSvrSchema& schema = SqlSchema();
  // Both pointers are still empty when close_extra takes them and are filled later. It is declared
  // after them so that its destructor runs before theirs on every way out, including the early
  // return and an exception.
  std::unique_ptr<TGeneralQuery> params, columns;
  const TQueryCloser close_extra(params, columns);
  bool result = true;
  try {
    const TSQLCatalogContext context = Context("f.name", "s.name", "function");
    OpenLines(CLRRoutinesStatement(context));
    TGeneralQuery& query = *FConnect->FQ();
    // With no routines there is nothing to merge into, so the two extra statements are not sent.
    if (query.Eof()) {
      query.Close();
      return true;
    }
    // The parameters and columns need query objects of their own because the main query stays open
    // on the routines while all three are read side by side.
    params = FConnect->CreateQuery();
    params->SetSQL(JoinCatalogLines(CLRParametersStatement(context)));
    params->Open();
    columns = FConnect->CreateQuery();
    columns->SetSQL(JoinCatalogLines(CLRColumnsStatement(context)));
    columns->Open();
    const TSQLRowReader param_row{*params}, column_row{*columns};
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading CLR Functions", counter)) {
        result = false;
        break;
      }
      const std::string type = Str(5);
      // These point into the routine created below. A null column_list also marks a routine that
      // is not table-valued, which the parameter and column steps both test.
      TBaseList* param_list = nullptr;
      TBaseList* column_list = nullptr;
      int32_t id = 0;
      if (type == "PC") {
        auto procedure = std::make_unique<TSQL2005StoredProcedure>();
        procedure->ParentSchema = &schema;
        ReadCLRModuleRow(*procedure);
        procedure->ExecuteAs = Str(10);
        procedure->Assembly = Str(6);
        procedure->AssemblyClass = Str(7);
        procedure->AssemblyMethod = Str(8);
        procedure->ProcedureType = TProcedureType::ptCLR;
        // The address and the id are taken before the move because the unique_ptr is null
        // afterwards. The object itself does not move, so param_list stays valid while the schema
        // holds the routine.
        param_list = &procedure->Params();
        id = procedure->ID();
        schema.Procedures().Add(std::move(procedure));
      } else {
        std::unique_ptr<TSQL2005UserFunction> function;
        if (InVersionSet(FVersion, TSQLVersionSet::vs10AndLater))
          function = std::make_unique<TSQL2008UserFunction>();
        else
          function = std::make_unique<TSQL2005UserFunction>();
        function->ParentSchema = &schema;
        ReadCLRModuleRow(*function);
        // Any type other than PC, FS and FT ends up as an aggregate, so a further routine type in
        // the statement would need a case of its own here.
        function->FunctionType = type == "FS"   ? TFunctionType::ftCLRScalar
                                 : type == "FT" ? TFunctionType::ftCLRTable
                                                : TFunctionType::ftAggregate;
        function->ExecuteAs = Str(10);
        function->Assembly = Str(6);
        function->AssemblyClass = Str(7);
        function->AssemblyMethod = Str(8);
        if (!IsNull(9))
          function->NullOnNullInput = Bool(9);
        param_list = &function->Params();
        if (type == "FT")
          column_list = &function->Columns();
        id = function->ID();
        schema.Functions().Add(std::move(function));
      }
      // The queries are merged on the routine id and must all be sorted by it in ascending order,
      // since no cursor goes back. With routines 10 and 30 and parameter rows 10, 10, 20, 30,
      // routine 10 takes two rows; for routine 30 the row of 20 is skipped here and one row is
      // taken.
      while (!params->Eof() && param_row.Int(0) < id)
        params->Next();
      // Next stands in the loop header so that the continue below still moves on; in the body it
      // would be bypassed and the loop would never end.
      for (; !params->Eof() && param_row.Int(0) == id; params->Next()) {
        const bool output = param_row.Bool(7);
        if (output && column_list)
          continue; // the table of a table-valued function comes as its columns
        auto param = std::make_unique<TSQLParamColumn>();
        param->ReturnParam = output;
        // A null name only raises an alert; the parameter is still added, so the number and order
        // of parameters stay as in the catalog.
        if (param_row.Null(1))
          AddAlert("Unknown CLR Function parameter name", TErrorState::esBad, "Value Assign");
        param->ColName = param_row.Text(1);
        ReadParamType(param_row, *param, 10, 9);
        if (!param_row.Null(8))
          param->DefaultValue = DefaultClause(param_row.Text(8), param->BaseType);
        // Column 11 is not read for sv9, where IsReadOnly keeps its initial value.
        if (FVersion != sv9)
          param->IsReadOnly = param_row.Bool(11);
        param_list->Add(std::move(param));
      }
      // Leaves the column cursor where it is; rows that belong to other routines are passed over
      // by the next table-valued function.
      if (!column_list)
        continue;
      while (!columns->Eof() && column_row.Int(0) < id)
        columns->Next();
      for (; !columns->Eof() && column_row.Int(0) == id; columns->Next()) {
        auto column = std::make_unique<TSQLParamColumn>();
        if (column_row.Null(1))
          AddAlert("Unknown CLR Function Table column name", TErrorState::esBad, "Value Assign");
        column->ColName = column_row.Text(1);
        ReadParamType(column_row, *column, 9, 8);
        column->Collation = column_row.Text(7);
        column->Nullable = column_row.Bool(10);
        column->IdentitySettings = column_row.Text(13);
        // Being an identity column is derived from the settings text: any non-empty text counts.
        column->Identity = !column->IdentitySettings.empty();
        column->GUIDCol = column_row.Bool(15);
        column_list->Add(std::move(column));
      }
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "CLR Functions");
  }
  return result;
}

bool TSQL2005Load::LoadCLRTriggers() {
  TraceFamily(TSQL2005Trace::trCLRTriggers);
  if (FConnect->IsStopLoad("Trigger"))
    return true;
  bool result = true;
  try {
    OpenLines(CLRTriggersStatement(Context("t.name", "s.name", "trigger")));
    TGeneralQuery& query = *FConnect->FQ();
    // One running index for each kind of trigger owner, kept outside the loop so that it carries
    // over from row to row.
    int indexes[3] = {0, 0, 0};
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading CLR Triggers", counter)) {
        result = false;
        break;
      }
      std::unique_ptr<TSQLTrigger> trigger = NewTrigger();
      trigger->SetID(Int(0, 0));
      trigger->SetName(Str(1, TErrorState::esBad,
                           fmt::format("Name is Null in Trigger ID {}", trigger->ID()),
                           trigger->GetName()));
      if (!IsNull(4))
        trigger->SetOwner(Str(4));
      if (!IsNull(5))
        try {
          trigger->SetModified(query.FieldAsDateTime(5, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "A CLR trigger's modified date could not be read");
        }
      trigger->ParentID = Int(2, 0);
      // Column 10 has three states: null is a database trigger, true a trigger on a table, false
      // one on a view.
      trigger->TriggerOwner = IsNull(10) ? TTriggerOwner::toDB
                              : Bool(10) ? TTriggerOwner::toTable
                                         : TTriggerOwner::toView;
      trigger->TriggerType = TTriggerType::ttCLR;
      trigger->SetSystemObject(Bool(15));
      trigger->Encrypted = false;
      // The catalog column says that the trigger is disabled, hence the negation.
      trigger->Enabled = !Bool(17);
      // The parent is named only for triggers on a table or view. Column 4 serves twice, as the
      // trigger's owner above and as the owner of its parent here.
      if (!IsNull(3) && !IsNull(4) && !IsNull(10)) {
        trigger->OwnerOwner = Str(4);
        trigger->OwnerName = Str(3);
      }
      trigger->ExecuteAs = Str(14, TErrorState::esBad,
                               fmt::format("ExecuteAs is Null in {}", trigger->GetName()),
                               trigger->ExecuteAs);
      trigger->IsInsteadOf = Bool(6);
      trigger->IsInsert = Bool(7);
      trigger->IsDelete = Bool(8);
      trigger->IsUpdate = Bool(9);
      trigger->Assembly = Str(11);
      trigger->AssemblyClass = Str(12);
      trigger->AssemblyMethod = Str(13);
      trigger->SetDefinition({});
      // A null in column 16 counts as 0 too, and so makes the trigger a DDL trigger.
      if (Int(16, 0) == 0)
        trigger->SetObjectType(TObjectType::otDDLTrigger);
      // The remainder keeps the subscript within the three slots. index is a reference, so a
      // change made through it is seen by the next trigger of the same owner kind.
      int& index = indexes[static_cast<int>(trigger->TriggerOwner) % 3];
      // This comes last because the trigger is handed over here; its owner, parent and object type
      // have to be set by then.
      AttachTriggerToParent(trigger, index);
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "CLR Triggers");
  }
  return result;
}

} // namespace orv
