// TSQL2005Load: views and their columns, procedures, functions, triggers and synonyms.

#include "loader/sqlserver/sql2005_load.h"
#include "core/diagnostics.h"
#include "loader/sqlserver/sql_trigger_attach.h"

#include "loader/sqlserver/sql2005_module_text.h"
#include "loader/sqlserver/sql_connection_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_server_version.h"
#include "mapping/map_parser.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

namespace orv {

using VS = TSQLVersionSet;
using enum TSQLServerVersion;

// Gathers the compare and table switches that the procedure and trigger statements take. With no
// LoadOptions both pointers are null, each test below short-circuits or casts null to null, and
// the result has its flags false. A caller therefore needs no check of its own before it asks.
TSQLModuleStatementOptions TSQL2005Load::ModuleOptions() const {
  TSQLModuleStatementOptions o;
  const TBaseTableOptions* table = LoadOptions ? LoadOptions->TableOptions() : nullptr;
  const TBaseCompareOptions* compare = LoadOptions ? LoadOptions->CompareOptions() : nullptr;
  o.IgnoreReplicationSettings = table && table->IgnoreReplicationSettings;
  // This flag records the kind of table options, not a setting in them: it is true when the object
  // behind the base pointer is a TCustomSQLSvrTableOptions.
  o.SQLServerTableOptions = dynamic_cast<const TCustomSQLSvrTableOptions*>(table) != nullptr;
  o.IgnoreInsteadTriggers = compare && compare->IgnoreINSTEAD_Triggers;
  o.IgnoreDiagramProperties =
      dynamic_cast<const TSQLSvrCompareOptions*>(compare) && compare->IgnoreDiagramProperties;
  o.IgnoreUserOnlyPermissions = compare && compare->IgnoreUserOnlyPermissions;
  return o;
}

// Fills the columns that simple catalog rows share: 0 for the id, 1 for the name, 2 for the owner,
// and 3 and 4 for the quoted-identifier and ANSI-nulls settings of a complex definition. A
// statement read through here must keep that order. On false the object may be half filled,
// because the fields set before the exception keep their values, so the caller should drop it.
bool TSQL2005Load::ReadBaseObjectRow(TBaseObject& Object, const std::string& Kind,
                                     int SystemColumn) {
  try {
    Object.SetID(Int(0, 0));
    Object.SetName(Str(1, TErrorState::esBad, fmt::format("Name is Null for a {}", Kind)));
    Object.SetOwner(Str(2, TErrorState::esBad,
                        fmt::format("Owner is Null for {} {}", Kind, Object.GetName())));
    if (auto* definition = dynamic_cast<TBaseDefinition*>(&Object))
      definition->SetDefinition({});
    // Zero or a negative SystemColumn means that the row carries no system flag. Column 0 is the
    // id, so it can stand for none without losing a real position.
    if (SystemColumn > 0)
      Object.SetSystemObject(Int(SystemColumn, 0) == 1);
    if (auto* complex = dynamic_cast<TComplexDefinition*>(&Object)) {
      complex->Quoted = Int(3, 0) == 1;
      complex->AnsiNulls = Int(4, 0) == 1;
      complex->Encrypted = false;
    }
    return true;
  } catch (const std::exception& e) {
    AddAlert(fmt::format("A {} row could not be read: {}", Kind, e.what()), TErrorState::esBad, "Value Assign");
    return false;
  }
}

// Turns the text column of a module row into the object's definition. False tells the caller to
// leave the module out, and the loaders here answer it by moving to the next row. ID, owner and
// name must be set before the call, since the replacement definition is built from the id and the
// name correction from the other two.
bool TSQL2005Load::ReadModuleDefinition(TComplexDefinition& Object, int Column, TObjStyle Style,
                                        bool FixName) {
  std::string text = IsNull(Column) ? std::string() : Str(Column);
  // A null and an empty text are treated alike, as a module whose source the server does not give
  // out. With IgnoreEncryption set it is skipped; otherwise it stays in the model with a
  // definition made from its id and with Encrypted set.
  if (text.empty()) {
    const TBaseCompareOptions* compare = LoadOptions ? LoadOptions->CompareOptions() : nullptr;
    if (compare && compare->IgnoreEncryption)
      return false;
    Object.SetDefinition(EncryptedDefinition(Object.ID()));
    Object.Encrypted = true;
    return true;
  }
  // The stored text can still carry the name the module was created under, as sp_rename does not
  // rewrite it. An empty or unchanged result of FixDefName leaves the text alone and raises no
  // alert, so the warning appears just for modules whose text really changed.
  if (FixName) {
    const std::string fixed = FixDefName(text, Object.GetOwner(), Object.GetName());
    if (!fixed.empty() && fixed != text) {
      AddAlert(fmt::format("{} was renamed without changing actual definition. This has been "
                           "auto corrected.",
                           Object.GetName()),
               TErrorState::esWarning, "Schema Generation");
      text = fixed;
    }
  }
  auto* script = dynamic_cast<TSQLSvrScriptOptions*>(LoadOptions ? LoadOptions->ScriptOptions()
                                                                 : nullptr);
  // This runs after the name correction, so the clause goes into the text that will be kept.
  // Without a map parser the option has no effect here and the text stays as read.
  if (script && script->AddWithEncryption && MapParser()) {
    text = MapParser()->InsertWithEncryption(text, Style);
    AddAlert(fmt::format("The object {} has been changed to include WITH ENCRYPTION",
                         Object.GetName()),
             TErrorState::esWarning, "Schema Generation");
  }
  Object.SetDefinition(text);
  // Encrypted tells whether the source could be read, not whether the definition has the clause.
  // It is false even when WITH ENCRYPTION was inserted just above.
  Object.Encrypted = false;
  return true;
}

// Reads the principal from column 3 and then three neighbouring columns that start at DateColumn.
// With DateColumn 4, as views and procedures pass it, the modified date is column 4, Quoted column
// 5 and AnsiNulls column 6. A null column leaves the object's own default in place, so the
// statement must keep these three side by side.
void TSQL2005Load::ReadModuleHeader(TComplexDefinition& Object, int DateColumn) {
  if (!IsNull(3))
    Object.SetPrincipal(Str(3));
  if (!IsNull(DateColumn))
    try {
      Object.SetModified(FConnect->FQ()->FieldAsDateTime(DateColumn, 0));
    } catch (const std::exception&) {
      // A date that cannot be converted leaves the modification date as it was.
      AddCaughtDiagnostic("load", "A module's modified date could not be read");
    }
  if (!IsNull(DateColumn + 1))
    Object.Quoted = Bool(DateColumn + 1);
  if (!IsNull(DateColumn + 2))
    Object.AnsiNulls = Bool(DateColumn + 2);
}

// ---- views ----

static std::unique_ptr<TSQLView> NewView(TSQLServerVersion Version) {
  // Picks the model class by server version. A version not named here, sv9 among them, gets the
  // 2005 view, so a new version has to be added to a case or it is modelled as the oldest one.
  switch (Version) {
  case sv22:
  case sv25: return std::make_unique<TSQL2022View>();
  case sv11:
  case sv14:
  case sv16:
  case sv17:
  case sv19: return std::make_unique<TSQL2012View>();
  case sv10: return std::make_unique<TSQL2008View>();
  case svAZ: return std::make_unique<TSQLAzureView>();
  case svAZ12: return std::make_unique<TSQLAzure12View>();
  default: return std::make_unique<TSQL2005View>();
  }
}

// Reads one view per row and adds it to the schema by id. LoadViewColumns later walks that same
// list, so this has to run first. A switched-off family returns true and counts as done, while a
// cancelled one returns false and keeps the views already added.
bool TSQL2005Load::LoadViews() {
  TraceFamily(TSQL2005Trace::trViews);
  if (FConnect->IsStopLoad("View"))
    return true;
  bool result = true;
  TSQLSvrSchema& schema = SqlSchema();
  try {
    OpenLines(ViewsStatement(Context("v.name", "s.name", "view")));
    TGeneralQuery& query = *FConnect->FQ();
    // The ledger columns are asked for by name, and just for the versions in this set. The flag is
    // worked out once, before the loop, because the version does not change between rows.
    const bool ledger = InVersionSet(FVersion, VS::vs22OnPremises);
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Views", counter)) {
        result = false;
        break;
      }
      std::unique_ptr<TSQLView> view = NewView(FVersion);
      view->SetHasExtDef(true);
      view->ParentSchema = &schema;
      view->SetID(Int(0, 0));
      view->SetName(Str(1, TErrorState::esBad, fmt::format("Name is Null in View ID {}", view->ID()),
                        view->GetName()));
      // The continue statements in this loop still advance the query, because Next stands in the
      // loop header. The unfinished view is freed with its unique_ptr.
      if (IsNull(2))
        continue; // a view without a schema cannot be named in a script
      view->SetOwner(Str(2));
      ReadModuleHeader(*view, 4);
      if (!IsNull(7))
        view->SchemaBound = Bool(7);
      view->ViewMetadata = Bool(8);
      view->WithCheck = Bool(9);
      if (ledger) {
        view->LedgerType = query.FieldByNameAsInt("ledger_view_type", -1);
        view->IsDroppedLedger = query.FieldByNameAsBool("is_dropped_ledger_view", false);
      }
      // The name and owner set above feed the correction of a renamed view's text. A false result
      // drops the view before it reaches the schema, so its columns find no view to join later.
      if (!ReadModuleDefinition(*view, 10, TObjStyle::osOther, /*FixName=*/true))
        continue;
      view->SetSystemObject(Bool(11));
      view->Valid = true;
      // The id is copied out before the call because the order in which arguments are evaluated is
      // not fixed: view->ID() beside std::move(view) could run on a pointer that has already been
      // emptied.
      const int32_t id = view->ID();
      schema.Views().AddByID(id, std::move(view));
    }
    query.Close();
  } catch (const std::exception& e) {
    // A failed family reports no completion: only a finished or cancelled one does.
    return FailFamily(e, "Views");
  }
  // A cancelled loop comes through here too, and a cancel that arrives after the last row still
  // turns the result false.
  if (CancelProcess("Views Loaded", 1, 1))
    result = false;
  return result;
}

// The default is the 2008 column and sv9 is named on its own, the reverse of NewView. Later
// on-premises versions therefore get the sparse, column-set and filestream fields that
// ReadViewColumn fills.
static std::unique_ptr<TSQLColumn> NewViewColumn(TSQLServerVersion Version) {
  switch (Version) {
  case svAZ: return std::make_unique<TSQLAzureColumn>();
  case svAZ12: return std::make_unique<TSQLAzure12Column>();
  case sv9: return std::make_unique<TSQL2005Column>();
  default: return std::make_unique<TSQL2008Column>();
  }
}

// Builds one column from the current row and leaves the query where it is; LoadViewColumns does
// the stepping. Most values are read by position and a few by field name, so reordering the select
// list of ViewColumnsStatement means changing the numbers here.
std::unique_ptr<TSQLColumn> TSQL2005Load::ReadViewColumn() {
  TGeneralQuery& query = *FConnect->FQ();
  std::unique_ptr<TSQLColumn> column = NewViewColumn(FVersion);
  column->ID = Int(0, 0);
  column->ColPos = Int(1, 0);
  column->ColName = Str(2, TErrorState::esBad, "ColName is Null in ");
  column->SetDataType(query.FieldByNameAsString("user_defined_type", ""));
  column->BaseType = query.FieldByNameAsString("base_system_type", "");
  // The type id in column 3 is kept just for a user-defined type. A built-in type gets -1,
  // whatever id its row holds.
  column->UDTType = query.FieldByNameAsBool("is_user_defined", false) ? Int(3, -1) : -1;
  column->Precision = Int(6, 0);
  column->Scale = Int(7, 0);
  column->SetRawSize(Int(5, 0));
  column->Computed = Bool(14);
  column->SetComputedValue(Str(22));
  column->Collation = Str(8);
  column->Nullable = Bool(9);
  column->DefaultID = Int(10, 0);
  // An id of 0 means that no default is attached, and the name, owner and text columns are then
  // not read. The rule and the XML collection below follow the same convention.
  if (column->DefaultID != 0) {
    column->SetDefaultName(Str(17));
    column->SetDefaultOwner(Str(18));
    // A bound default object is named by owner and name, each bracket-quoted.
    column->DefaultValue = IsNull(19) ? QuoteSQLServerObject(Str(18), Str(17)) : Str(19);
  }
  column->RuleID = Int(11, 0);
  if (column->RuleID != 0) {
    column->RuleName = Str(20);
    column->RuleOwner = Str(21);
  }
  column->IdentitySettings = Str(12);
  // There is no separate identity flag in use: a non-empty settings text in column 12 is what
  // makes the column an identity column.
  column->Identity = !column->IdentitySettings.empty();
  column->NotForReplication = Int(13, 0) == 1;
  column->GUIDCol = Bool(15);
  // For svAZ the column ends here, so ANSI padding, XML collection and sparse settings keep their
  // defaults. Persisted is set before the return because the shared assignment further down is not
  // reached.
  if (FVersion == svAZ) {
    column->Persisted = Bool(27);
    return column;
  }
  column->AnsiPadded = Bool(16);
  column->CollectionID = Int(23, 0);
  if (column->CollectionID != 0) {
    column->CollectionName = Str(24);
    column->CollectionOwner = Str(25);
  }
  // The type name is lowered in a copy, so that XML and xml both match while the column keeps its
  // own spelling. The cast to unsigned char matters because tolower is undefined for negative char
  // values.
  std::string type = column->GetDataType();
  for (char& c : type)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  column->IsXMLDocument = type == "xml" && Bool(26);
  column->Persisted = Bool(27);
  // The cast decides whether columns 29 to 31 are read at all, as a TSQL2005Column has no place
  // for them. Filestream is left out for svAZ12.
  if (auto* c2008 = dynamic_cast<TSQL2008Column*>(column.get())) {
    c2008->IsSparse = Bool(29);
    c2008->IsColumnSet = Bool(30);
    if (FVersion != svAZ12)
      c2008->IsFilestream = Bool(31);
  }
  return column;
}

// Joins column rows to the loaded views in one forward pass, without a lookup. Both the view list
// and the rows must come in ascending object id order; a row that arrives after its view has been
// passed is skipped. The views have to be in the schema before this is called.
bool TSQL2005Load::LoadViewColumns() {
  TraceFamily(TSQL2005Trace::trViewColumns);
  if (FConnect->IsStopLoad("View"))
    return true;
  bool result = true;
  try {
    TSQLCatalogContext context = Context("", "", "");
    const std::string column_filter = FConnect->GetColFilterQuery("Col.Name");
    if (!column_filter.empty())
      context.ColumnFilter = " AND " + column_filter;
    OpenLines(ViewColumnsStatement(context));
    TGeneralQuery& query = *FConnect->FQ();
    const TBaseList& views = SqlSchema().Views();
    for (int i = 0; i < views.Count(); ++i) {
      // The cancel check is made at every second view, by position in the list, and not for each
      // column row.
      if (i % 2 == 0 && CancelProcess("Loading View Columns", static_cast<uint32_t>(i), 1)) {
        result = false;
        break;
      }
      if (query.Eof())
        break;
      auto* view = dynamic_cast<TSQLView*>(views[i]);
      if (!view)
        continue;
      // Rows with an id below the current view belong to views that are not in the list, for
      // example ones that were skipped. With views 5 and 9 and rows 5, 5, 7, 9, view 5 takes two
      // rows, then view 9 steps over row 7 and takes row 9.
      while (!query.Eof() && Int(0, 0) < view->ID())
        query.Next();
      // Stops on the first row of another view and leaves it unread for the next turn. A view
      // without rows falls through both loops and consumes nothing.
      while (!query.Eof() && Int(0, 0) == view->ID()) {
        view->Columns().Add(ReadViewColumn());
        query.Next();
      }
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "View Columns");
  }
  return result;
}

// ---- procedures and functions ----

static std::unique_ptr<TSQLStoredProcedure> NewProcedure(TSQLServerVersion Version) {
  // LoadNumberedProcedures casts to TSQL2005StoredProcedure and passes over what does not match,
  // so the class chosen here also decides whether a procedure can take numbered members.
  switch (Version) {
  case sv9:
  case sv10:
  case sv11: return std::make_unique<TSQL2005StoredProcedure>();
  case svAZ: return std::make_unique<TSQLStoredProcedure>();
  case svAZ12: return std::make_unique<TSQLAzureStoredProcedure>();
  default: return std::make_unique<TSQL2014StoredProcedure>();
  }
}

// Follows the same course as LoadViews, with the module switches from ModuleOptions shaping the
// statement. Rows are added in the order the server returns them, and LoadNumberedProcedures
// depends on that order being ascending by id.
bool TSQL2005Load::LoadProcedures() {
  TraceFamily(TSQL2005Trace::trProcedures);
  if (FConnect->IsStopLoad("Stored Procedure"))
    return true;
  bool result = true;
  TSQLSvrSchema& schema = SqlSchema();
  try {
    OpenLines(ProceduresStatement(Context("p.name", "s.name", "stored procedure"),
                                  ModuleOptions()));
    TGeneralQuery& query = *FConnect->FQ();
    const bool native = InVersionSet(FVersion, VS::vs14AndLater);
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Procedures", counter)) {
        result = false;
        break;
      }
      std::unique_ptr<TSQLStoredProcedure> procedure = NewProcedure(FVersion);
      procedure->ParentSchema = &schema;
      procedure->SetHasExtDef(true);
      // Each procedure starts as a plain SQL one. LoadNumberedProcedures changes the type later
      // for those that turn out to have numbered members.
      procedure->ProcedureType = TProcedureType::ptSQL;
      procedure->SetID(Int(0, 0));
      procedure->SetName(Str(1, TErrorState::esBad,
                             fmt::format("Name is Null in Stored Procedures ID {}", procedure->ID()),
                             procedure->GetName()));
      if (IsNull(2))
        continue;
      procedure->SetOwner(Str(2));
      ReadModuleHeader(*procedure, 4);
      if (!ReadModuleDefinition(*procedure, 7, TObjStyle::osProc, /*FixName=*/true))
        continue;
      procedure->SetSystemObject(Bool(8));
      // Column 9 is read just for versions in the 2014-and-later set; for others NativeCompile
      // keeps its default.
      if (native)
        procedure->NativeCompile = Bool(9);
      schema.Procedures().Add(std::move(procedure));
    }
    query.Close();
  } catch (const std::exception& e) {
    // A failed family reports no completion: only a finished or cancelled one does.
    return FailFamily(e, "Procedures");
  }
  if (CancelProcess("Procedures Loaded", 1, 1))
    result = false;
  return result;
}

// Adds the numbered members to procedures that LoadProcedures has already stored, by the same
// forward merge as the view columns. It needs the procedure list and the rows in ascending id
// order.
bool TSQL2005Load::LoadNumberedProcedures() {
  TraceFamily(TSQL2005Trace::trNumberedProcedures);
  if (FVersion == svAZ || FVersion == svAZ12)
    return true;
  try {
    // Opening has its own try block, so that a refusal here counts as an empty family. An error
    // while the rows are being read goes to the outer handler instead and fails the family.
    OpenLines(NumberedProceduresStatement());
  } catch (const std::exception&) {
    // Servers that refuse the view have no numbered procedures to offer.
    FConnect->FQ()->Close();
    return true;
  }
  bool result = true;
  try {
    TGeneralQuery& query = *FConnect->FQ();
    const TBaseList& procedures = SqlSchema().Procedures();
    for (int i = 0; i < procedures.Count(); ++i) {
      if (i % 2 == 0 && CancelProcess("Loading Numbered Procedures", static_cast<uint32_t>(i), 1)) {
        result = false;
        break;
      }
      if (query.Eof())
        break;
      auto* procedure = dynamic_cast<TSQL2005StoredProcedure*>(procedures[i]);
      if (!procedure)
        continue;
      while (!query.Eof() && Int(0, 0) < procedure->ID())
        query.Next();
      while (!query.Eof() && Int(0, 0) == procedure->ID()) {
        // Column 1 is the member's number and column 2 its text. A null text is stored as an empty
        // string, so the member itself is not lost.
        procedure->AddNumberedProcedure(Int(1, 0), IsNull(2) ? std::string() : Str(2));
        procedure->ProcedureType = TProcedureType::ptNumbered;
        query.Next();
      }
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Numbered Procedures");
  }
  return result;
}

// Loads functions row by row, reading the header columns itself instead of through
// ReadModuleHeader. Unlike views and procedures, a row with a null owner is not skipped here: it
// is reported and loading goes on.
bool TSQL2005Load::LoadFunctions() {
  TraceFamily(TSQL2005Trace::trFunctions);
  if (FConnect->IsStopLoad("Function"))
    return true;
  bool result = true;
  TSQLSvrSchema& schema = SqlSchema();
  try {
    OpenLines(FunctionsStatement(Context("f.name", "s.name", "function")));
    TGeneralQuery& query = *FConnect->FQ();
    const bool null_input = InVersionSet(FVersion, VS::vs10AndLater);
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Functions", counter)) {
        result = false;
        break;
      }
      // The pointer has the 2005 type, so both classes share the code below. NullOnNullInput is
      // read from column 11 under the same flag that chose the 2008 class.
      std::unique_ptr<TSQL2005UserFunction> function;
      if (null_input)
        function = std::make_unique<TSQL2008UserFunction>();
      else
        function = std::make_unique<TSQL2005UserFunction>();
      function->ParentSchema = &schema;
      function->SetHasExtDef(true);
      function->SetID(Int(0, 0));
      function->SetName(Str(1, TErrorState::esBad,
                            fmt::format("Name is Null in User function ID {}", function->ID()),
                            function->GetName()));
      function->SetOwner(Str(2, TErrorState::esBad,
                             fmt::format("Owner is Null in {}", function->GetName()),
                             function->GetOwner()));
      function->SetPrincipal(Str(3));
      if (!IsNull(4))
        try {
          function->SetModified(query.FieldAsDateTime(4, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "A function's modified date could not be read");
        }
      function->Quoted = Bool(5);
      function->AnsiNulls = Bool(6);
      function->SchemaBound = Bool(7);
      if (!ReadModuleDefinition(*function, 8, TObjStyle::osFunc, /*FixName=*/true))
        continue;
      const std::string type = Str(9);
      // IF is an inline function and FN a scalar one. Every other code falls to ftTable, so TF, a
      // multi-statement table function, ends there after failing both tests.
      function->FunctionType = type == "IF"   ? TFunctionType::ftInline
                               : type == "FN" ? TFunctionType::ftScalar
                                              : TFunctionType::ftTable;
      function->SetSystemObject(Bool(10));
      if (null_input)
        function->NullOnNullInput = Bool(11);
      schema.Functions().Add(std::move(function));
    }
    query.Close();
  } catch (const std::exception& e) {
    // A failed family reports no completion: only a finished or cancelled one does.
    return FailFamily(e, "Functions");
  }
  if (CancelProcess("Functions Loaded", 1, 1))
    result = false;
  return result;
}

// ---- triggers ----

std::unique_ptr<TSQLTrigger> TSQL2005Load::NewTrigger() const {
  switch (FVersion) {
  case sv9: return std::make_unique<TSQL2005Trigger>();
  case svAZ: return std::make_unique<TSQLAZTrigger>();
  case sv10:
  case sv11: return std::make_unique<TSQL2008Trigger>();
  default: return std::make_unique<TSQL2014Trigger>();
  }
}

// Trigger and Index are passed by reference so that the attach call can take the trigger over and
// move the caller's position. An exception becomes an alert and false, which costs this one
// trigger and lets LoadTriggers go on with the next.
bool TSQL2005Load::AttachTriggerToParent(std::unique_ptr<TSQLTrigger>& Trigger, int& Index) {
  try {
    return AttachSQLTriggerToParent(SqlSchema(), Trigger, Index);
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Map Triggers");
    return false;
  }
}

// The statement can return several rows for one trigger, one per event. The first row of an id
// builds the trigger and attaches it to its parent; the rows that follow just add their event.
// Tables and views should be loaded before, since the triggers are attached to objects in the
// schema.
bool TSQL2005Load::LoadTriggers() {
  TraceFamily(TSQL2005Trace::trTriggers);
  if (FConnect->IsStopLoad("Trigger"))
    return true;
  bool result = true;
  const TBaseCompareOptions* compare = LoadOptions ? LoadOptions->CompareOptions() : nullptr;
  const bool events = FVersion != sv9;
  // Without compare options, or with trigger order ignored, the first, last and group columns are
  // not read and keep their defaults.
  const bool order = compare && !compare->IgnoreDML_TriggerOrder;
  try {
    OpenLines(TriggersStatement(Context("t.name", "s.name", "trigger"), ModuleOptions()));
    TGeneralQuery& query = *FConnect->FQ();
    // These positions outlive the single row, so the attach call receives for each trigger the
    // position left by the previous one with the same kind of owner.
    int indexes[3] = {0, 0, 0};
    TSQLTrigger* in_hand = nullptr;
    int32_t previous = -1;
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Triggers", counter, 1)) {
        result = false;
        break;
      }
      const int32_t id = Int(0, 0);
      // A change of id marks a new trigger, which works as long as the rows of one trigger are
      // adjacent. Counter grows here and not per row, so progress counts triggers and not events.
      if (id != previous) {
        ++counter;
        previous = id;
        // Cleared before anything can skip the trigger. If the old pointer stayed, the further
        // event rows of a skipped trigger would be added to the trigger before it.
        in_hand = nullptr;
        std::unique_ptr<TSQLTrigger> trigger = NewTrigger();
        trigger->SetHasExtDef(true);
        trigger->SetID(id);
        trigger->SetName(Str(1, TErrorState::esBad,
                             fmt::format("Name is Null in Trigger ID {}", id), trigger->GetName()));
        // A null or zero parent id marks a trigger on the database itself. Such a trigger gets no
        // owner and no parent name, and is typed as a DDL trigger below.
        const bool has_parent = !IsNull(11) && Int(11, 0) != 0;
        if (!IsNull(9) && has_parent)
          trigger->SetOwner(Str(9));
        if (!IsNull(3))
          try {
            trigger->SetModified(query.FieldAsDateTime(3, 0));
          } catch (const std::exception&) {
            // An unreadable modified date stays unset: it is shown, never compared or scripted.
            AddCaughtDiagnostic("load", "A trigger's modified date could not be read");
          }
        if (!IsNull(4))
          trigger->Quoted = Bool(4);
        if (!IsNull(5))
          trigger->AnsiNulls = Bool(5);
        if (!ReadModuleDefinition(*trigger, 6, TObjStyle::osTrigger, /*FixName=*/false))
          continue; // its further event rows find no trigger in hand
        trigger->ParentID = Int(2, 0);
        // Column 7 has three answers: null for the database, true for a table and false for a
        // view. The null test must come first, or a database trigger would be read as belonging to
        // a view.
        trigger->TriggerOwner = IsNull(7)   ? TTriggerOwner::toDB
                                : Bool(7)   ? TTriggerOwner::toTable
                                            : TTriggerOwner::toView;
        trigger->TriggerType = TTriggerType::ttSQL;
        trigger->SetSystemObject(Bool(8));
        // The column holds the disabled flag, hence the negation.
        trigger->Enabled = !Bool(12);
        if (!IsNull(9) && !IsNull(10) && has_parent) {
          trigger->OwnerOwner = Str(9);
          trigger->OwnerName = Str(10);
        }
        if (!has_parent)
          trigger->SetObjectType(TObjectType::otDDLTrigger);
        trigger->IsInsteadOf = Bool(13);
        if (events) {
          if (order) {
            trigger->IsFirst = Bool(14);
            trigger->IsLast = Bool(15);
            trigger->GroupType = Int(16, 0);
            trigger->GroupTypeDesc = Str(17);
          }
          ReadTriggerEvent(*trigger);
        }
        // The plain pointer is taken before the attach call, which may empty the unique_ptr. It is
        // used afterwards just when the call reports success; otherwise in_hand stays null and the
        // remaining event rows are ignored.
        TSQLTrigger* kept = trigger.get();
        int& index = indexes[static_cast<int>(trigger->TriggerOwner) % 3];
        if (AttachTriggerToParent(trigger, index))
          in_hand = kept;
      } else if (in_hand && events) {
        ReadTriggerEvent(*in_hand);
      }
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Triggers");
  }
  return result;
}

// Sets one flag per call and clears none, so the events of a trigger add up over its rows: a row
// with INSERT and one with UPDATE leave both flags set. Other event names, such as those of DDL
// triggers, change nothing.
void TSQL2005Load::ReadTriggerEvent(TSQLTrigger& Trigger) {
  if (IsNull(18))
    return;
  std::string event = Str(18);
  for (char& c : event)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (event == "INSERT")
    Trigger.IsInsert = true;
  else if (event == "UPDATE")
    Trigger.IsUpdate = true;
  else if (event == "DELETE")
    Trigger.IsDelete = true;
}

// ---- synonyms ----

bool TSQL2005Load::LoadSynonyms() {
  TraceFamily(TSQL2005Trace::trSynonyms);
  if (FConnect->IsStopLoad("Synonym"))
    return true;
  bool result = true;
  try {
    // A count is read first, so that a database without synonyms ends here and the progress
    // display has a total. The count takes no filter, so the loop may finish with fewer rows than
    // total.
    OpenLines({"Select Count(*) From sys.synonyms WITH (NOLOCK)"});
    const int32_t total = FConnect->FQ()->Eof() ? 0 : Int(0, 0);
    FConnect->FQ()->Close();
    if (total == 0)
      return true;
    OpenLines(SynonymsStatement(Context("s.name", "ss.name", "synonym")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Synonyms", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto synonym = std::make_unique<TSQLSynonym>();
      synonym->SetID(Int(0, 0));
      synonym->SetName(Str(1, TErrorState::esBad, "Name is Null in "));
      synonym->SetOwner(Str(2, TErrorState::esBad, "Owner is Null in "));
      if (!IsNull(3))
        try {
          synonym->SetModified(query.FieldAsDateTime(3, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "A synonym's modified date could not be read");
        }
      // A synonym is described by the object it points to, not by a module text, which is why
      // ReadModuleDefinition is not used and the definition is set empty below.
      synonym->Reference = Str(4, TErrorState::esBad,
                               fmt::format("Reference Object is Null for Synonym {} ",
                                           synonym->GetName()));
      synonym->SetDefinition({});
      SqlSchema().Synonyms().Add(std::move(synonym));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Synonyms");
  }
  return result;
}

} // namespace orv
