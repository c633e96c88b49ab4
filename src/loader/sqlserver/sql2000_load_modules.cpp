// TSQLLoad: views, procedures, functions, triggers and user-defined data types of SQL Server 7
// and 2000 databases, the module definition reader over syscomments, the sysdepends
// dependencies and the diagrams kept in dtproperties.

#include "loader/sqlserver/sql2000_load.h"

#include "core/text_compare.h"
#include "loader/general_query.h"
#include "loader/sqlserver/sql2005_catalog_text.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_row_reader.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_view.h"

#include <fmt/format.h>

namespace orv {

using enum TSQL2000ModuleKind;

// Loads views, procedures, functions, triggers and user-defined types, along with dependencies and
// diagrams. LoadModules first fills the list of one kind and then opens a second statement, from
// which ReadDefinitions joins the source pieces by walking rows and list together in ascending
// order of ID. LoadTriggers instead fetches the text of one trigger at a time through a second
// query. Types look up their defaults and rules in the schema, and LoadDependencies walks the
// loaded module lists, so those have to be filled beforehand.
bool TSQLLoad::ReadDefinitions(const TBaseList& List, const std::string& ProgressText) {
  TGeneralQuery& query = Q();
  const int total = List.Count();
  for (int i = 0; i < total; ++i) {
    if (i % 10 == 0 && CancelProcess(ProgressText, static_cast<uint32_t>(i), total))
      return false;
    auto* object = List.As<TComplexDefinition>(i);
    try {
      std::string text;
      // Rows of modules that are not in the list (left out by the object filter) come first.
      while (!query.Eof() && Int(0) < object->ID())
        query.Next();
      // Joins the pieces of one definition. For rows 7, 7 and 9, module 7 receives two pieces and
      // the query waits on 9.
      while (!query.Eof() && Int(0) == object->ID()) {
        object->Encrypted = Int(2) != 0;
        // An encrypted module gets a fixed text in place of its pieces. It is assigned, not
        // appended, so several encrypted rows still give the text once.
        if (object->Encrypted)
          text = kSql2000EncryptedDefinition;
        else if (IsNull(1))
          AddAlert(fmt::format("{} Definition is Null", ProgressText), TErrorState::esBad,
                   object->GetName());
        else
          text += query.FieldAsString(1, "", false);
        query.Next();
      }
      // The mapping is made from the joined text, so it has to wait until the last piece has been
      // read.
      object->MappedDef =
          MapDef(text, TLoadType::ltSQLServer, true, IgnoreOwners, IgnoreAll, "", "");
      object->SetDefinition(text);
      object->SetHasExtDef(true);
    } catch (const std::exception& e) {
      AddAlert(e.what(), TErrorState::esBad, "Definition Load");
      return false;
    }
    // Tested after the current module is stored, so the one that used the last row still gets its
    // text. Modules after it have no rows, and the loop ends without touching them.
    if (query.Eof())
      break;
  }
  return true;
}

namespace {
// Holds what differs between the module kinds: the names for alerts and filters, the progress
// texts, and the field index handed to ReadBaseObjectRow. This lets LoadModules use one loop for
// the three kinds.
struct TModuleFamily {
  const char* Kind;
  const char* FilterKind;
  int SystemColumn;
  const char* LoopText;
  const char* DefinitionText;
  const char* Plural;
};
} // namespace

static const TModuleFamily& FamilyOf(TSQL2000ModuleKind Kind) {
  // Static objects, so the returned reference stays valid after the call.
  static const TModuleFamily views{"View", "view", 6, "Views", "Loading View Definitions",
                                   "Views"};
  static const TModuleFamily procedures{"Stored Procedure", "stored procedure", 5,
                                        "Procedures", "Loading Procedures Definitions",
                                        "Procedures"};
  static const TModuleFamily functions{"Function", "function", 7, "Loading Functions",
                                       "Functions Definitions", "Functions"};
  switch (Kind) {
  case mkView: return views;
  case mkProcedure: return procedures;
  // Anything but a view or a procedure ends here. Triggers have a loader of their own and do not
  // pass through this function.
  default: return functions;
  }
}

bool TSQLLoad::LoadModules(TSQL2000ModuleKind Kind) {
  const TModuleFamily& family = FamilyOf(Kind);
  if (FConnect->IsStopLoad(family.Kind))
    return true;
  TSQLSvrBaseSchema& schema = SqlSchema();
  // The last branch matches the default of FamilyOf and of the switch below; a new kind would need
  // a change in all three places.
  TBaseList& list = Kind == mkView        ? schema.Views()
                    : Kind == mkProcedure ? schema.Procedures()
                                          : schema.Functions();
  const bool system = FConnectInfo->LoadSystemDatabases;
  try {
    // The count is built without the name filter, so it serves as the upper end of the progress
    // display and as an early way out, not as the number of objects to expect.
    const int32_t total = Count(Sql2000ModuleCountStatement(Kind, system));
    if (total == 0)
      return true;
    OpenLines(Sql2000ModulesStatement(
        Kind, Context("sysobjects.name", "User_Name(sysobjects.uid)", family.FilterKind)));
    TGeneralQuery& query = Q();
    for (uint32_t counter = 1; !query.Eof(); ++counter, query.Next()) {
      if (Progress(family.LoopText, counter, total))
        break;
      std::unique_ptr<TComplexDefinition> object;
      switch (Kind) {
      case mkView: {
        auto view = std::make_unique<TSQLView>();
        view->ParentSchema = &schema;
        ReadBaseObjectRow(*view, family.Kind, family.SystemColumn);
        view->SchemaBound = Int(5) == 1;
        // The continue belongs to the for loop, not to the switch: the query moves to the next row
        // and the unfinished view is destroyed.
        if (RowKeyMissing(family.Kind))
          continue;
        object = std::move(view);
        break;
      }
      case mkProcedure: {
        auto procedure = std::make_unique<TSQLStoredProcedure>();
        procedure->ParentSchema = &schema;
        ReadBaseObjectRow(*procedure, family.Kind, family.SystemColumn);
        if (RowKeyMissing(family.Kind))
          continue;
        object = std::move(procedure);
        break;
      }
      default: {
        auto function = std::make_unique<TSQLUserFunction>();
        function->ParentSchema = &schema;
        ReadBaseObjectRow(*function, "User Defined Function", family.SystemColumn);
        if (RowKeyMissing("User Defined Function"))
          continue;
        function->SchemaBound = Int(5) == 1;
        const std::string xtype = TSQLRowReader{query}.Text(6);
        // Comparing rfind at position 0 with 0 tests for a prefix, so a type padded with blanks
        // still matches. "IF" gives an inline function and "FN" a scalar one; another type, such
        // as "TF", is taken as a table function.
        function->FunctionType = xtype.rfind("IF", 0) == 0   ? TFunctionType::ftInline
                                 : xtype.rfind("FN", 0) == 0 ? TFunctionType::ftScalar
                                                             : TFunctionType::ftTable;
        object = std::move(function);
        break;
      }
      }
      list.Add(std::move(object));
    }
    // The same query serves both statements, so the list of modules is closed before the
    // definitions are opened. That is why the texts are filled in afterwards and not row by row.
    query.Close();
    OpenLines(Sql2000DefinitionsStatement(Kind, system));
    const bool result = ReadDefinitions(list, family.DefinitionText);
    Q().Close();
    return result;
  } catch (const std::exception& e) {
    return FailFamily(e, family.Plural);
  }
}

bool TSQLLoad::LoadViews() {
  TraceFamily(TSQL2000Trace::trViews);
  return LoadModules(mkView);
}

bool TSQLLoad::LoadProcedures() {
  TraceFamily(TSQL2000Trace::trProcedures);
  return LoadModules(mkProcedure);
}

bool TSQLLoad::LoadFunctions() {
  TraceFamily(TSQL2000Trace::trFunctions);
  return LoadModules(mkFunction);
}

bool TSQLLoad::LoadTriggers() {
  TraceFamily(TSQL2000Trace::trTriggers);
  if (FConnect->IsStopLoad("Trigger"))
    return true;
  const bool system = FConnectInfo->LoadSystemDatabases;
  // The definition is read while the main query still stands on the trigger's row, hence a second
  // query. The closer is declared after the pointer and is therefore destroyed first, while the
  // pointer still exists.
  std::unique_ptr<TGeneralQuery> extra;
  const TQueryCloser close_extra(extra);
  try {
    extra = FConnect->CreateQuery();
    const int32_t total = Count(Sql2000ModuleCountStatement(mkTrigger, system));
    if (total == 0)
      return true;
    OpenLines(Sql2000ModulesStatement(
        mkTrigger, Context("sysobjects.name", "User_Name(sysobjects.uid)", "trigger")));
    TGeneralQuery& query = Q();
    // The positions for tables and views are kept apart and live outside the loop, so they carry
    // over from one trigger to the next.
    int table_index = 0, view_index = 0;
    for (uint32_t counter = 1; !query.Eof(); ++counter, query.Next()) {
      if (Progress("Loading Triggers", counter, total)) {
        query.Close();
        extra->Close();
        return false;
      }
      auto trigger = std::make_unique<TSQLTrigger>();
      ReadBaseObjectRow(*trigger, "Trigger", 7);
      // Skips the row before the definition query is run for it.
      if (RowKeyMissing("Trigger"))
        continue;
      trigger->ParentID = Int(5);
      trigger->TriggerOwner = Int(6) == 1 ? TTriggerOwner::toTable : TTriggerOwner::toView;
      trigger->TriggerType = TTriggerType::ttSQL;
      trigger->OwnerOwner = Str(9);
      trigger->OwnerName = Str(8);
      // The second query is reused for the triggers in turn, so the previous result and its
      // parameters are cleared before the new text is set.
      extra->Close();
      extra->ClearParams();
      extra->SetSQL(JoinCatalogLines(Sql2000TriggerDefinitionStatement(trigger->ID(), system)));
      extra->Open();
      std::string text;
      const TSQLRowReader row{*extra};
      // The pieces are joined as in ReadDefinitions, but the statement is limited to one trigger
      // ID, so the loop can run to the end of the result.
      for (; !extra->Eof(); extra->Next()) {
        trigger->Encrypted = row.Int(2) != 0;
        if (trigger->Encrypted)
          text = kSql2000EncryptedDefinition;
        else if (row.Null(1))
          AddAlert(fmt::format("{} Definition is Null", trigger->DisplayName()),
                   TErrorState::esBad, trigger->GetName());
        else
          text += row.Text(1);
      }
      extra->Close();
      trigger->SetDefinition(text);
      trigger->SetHasExtDef(true);
      // A trigger whose parent is not loaded is not kept.
      AttachTriggerToParent(trigger, trigger->TriggerOwner == TTriggerOwner::toTable
                                         ? table_index
                                         : view_index);
    }
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "Triggers");
  }
}

bool TSQLLoad::LoadUserDataTypes() {
  TraceFamily(TSQL2000Trace::trUserDataTypes);
  if (FConnect->IsStopLoad("User Defined Type"))
    return true;
  TSQLSvrBaseSchema& schema = SqlSchema();
  try {
    const int32_t total = Count(Sql2000UserTypesCountStatement());
    if (total == 0)
      return true;
    OpenLines(Sql2000UserTypesStatement(
        Context("systypes.name", "User_Name(systypes.uid)", "user defined type")));
    TGeneralQuery& query = Q();
    for (uint32_t counter = 1; !query.Eof(); ++counter, query.Next()) {
      if (Progress("Loading User Defined Data Types", counter, total)) {
        query.Close();
        return false;
      }
      auto type = std::make_unique<TSQL2000UDT>();
      type->ParentSchema = &schema;
      type->SetHasExtDef(true);
      ReadBaseObjectRow(*type, "User Defined Type", 0);
      if (RowKeyMissing("User Defined Type"))
        continue;
      if (IsNull(3)) {
        AddAlert(fmt::format("Data Type Value is Null for UDT {}", type->GetName()),
                 TErrorState::esBad, type->GetName());
      } else {
        // The base type has to be a built-in one; a code without a name is reported, and the type
        // is still added with an empty BaseType.
        type->BaseType = TSQL2005Load::ExternalGetTypeName(Int(3));
        if (type->BaseType.empty())
          AddAlert(fmt::format("UDT {} has the unknown base type code {}", type->GetName(),
                               Int(3)),
                   TErrorState::esBad, type->GetName());
      }
      // The commas make this a whole-word search. A decimal type with 10 digits and 2 decimals
      // keeps precision 10 and scale 2, while varchar gets 0 for both and is described by its raw
      // size. An empty base type is not in the list and takes the values from the row.
      if (std::string(",varchar,nvarchar,char,text,nchar,ntext,").find("," + type->BaseType +
                                                                       ",") == std::string::npos) {
        type->Precision = Int(5);
        type->Scale = Int(6);
      } else {
        type->Precision = type->Scale = 0;
      }
      type->SetRawSize(Int(4));
      type->Nullable = Int(7) != 0;
      type->SetDefaultName({});
      // The default is found among those already in the schema, so LoadConstraintsAndDefaults has
      // to run first. Name, owner and ID are set together, and just when a match exists; otherwise
      // the name stays empty.
      if (const int32_t default_id = Int(8); default_id != 0)
        for (TObject* item : schema.Defaults())
          if (auto* def = dynamic_cast<TBaseObject*>(item); def && def->ID() == default_id) {
            type->SetDefaultName(def->GetName());
            type->SetDefaultOwner(def->GetOwner());
            type->DefaultID = default_id;
            break;
          }
      type->RuleName.clear();
      // The rule follows the same pattern, with 0 meaning that none is bound.
      if (const int32_t rule_id = Int(9); rule_id != 0)
        for (TObject* item : schema.Rules())
          if (auto* rule = dynamic_cast<TBaseObject*>(item); rule && rule->ID() == rule_id) {
            type->RuleName = rule->GetName();
            type->RuleOwner = rule->GetOwner();
            type->RuleID = rule_id;
            break;
          }
      type->SetDefinition({});
      type->SetSystemObject(false);
      schema.UDTs().Add(std::move(type));
    }
    // Waits until the list of types is complete; a cancelled load returns earlier and does not get
    // here.
    schema.AssignUDTToObjects(true);
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "UDTs");
  }
}

// ---- dependencies and diagrams ----

bool TSQLLoad::LoadDependencies() {
  TraceFamily(TSQL2000Trace::trDependencies);
  TSQLSvrBaseSchema& schema = SqlSchema();
  try {
    OpenLines(Sql2000DependenciesStatement(FConnectInfo->LoadSystemDatabases));
    TGeneralQuery& query = Q();
    struct TModule {
      const TBaseList* List;
      int32_t Kind;
    };
    // The number is compared with field 2 of the rows, which are expected in order of kind and
    // then ID. The entries therefore have to stay in ascending order of that number, or rows of a
    // lower kind would be passed over before their list is reached.
    const TModule modules[] = {{&schema.Views(), 0}, {&schema.Procedures(), 1},
                               {&schema.Functions(), 3}};
    const int total = schema.Views().Count() + schema.Procedures().Count() +
                      schema.Functions().Count();
    TBaseList& dependencies = schema.DependencyList();
    // Counts through the three lists together, so that progress runs on without starting over for
    // each list.
    int i = 0;
    for (const TModule& module : modules)
      for (TObject* item : *module.List) {
        if (i % 10 == 0 &&
            CancelProcess("Loading Dependencies", static_cast<uint32_t>(i), total - 1)) {
          query.Close();
          return true;
        }
        ++i;
        // Leaves just the current list; the lists after it meet the same end of data and stop as
        // well.
        if (query.Eof())
          break;
        const int32_t id = static_cast<TBaseObject*>(item)->ID();
        // Rows of modules that are not loaded (triggers, filtered objects) are passed over.
        while (!query.Eof() &&
               (Int(2) < module.Kind || (Int(2) == module.Kind && Int(0) < id)))
          query.Next();
        // For procedure 200, rows (kind 0, ID 900) and (kind 1, ID 150) have been skipped by now,
        // and (kind 1, ID 200) is read here. A row of kind 3 would stay for the functions.
        while (!query.Eof() && Int(2) == module.Kind && Int(0) == id) {
          auto dependency = std::make_unique<TDependency>();
          dependency->ParentID = Int(0, -1);
          dependency->DependencyID = Int(1, -1);
          // Both pairs of fields receive the same two IDs: the module that refers, and the object
          // it refers to.
          dependency->ReferencingID = dependency->ParentID;
          dependency->ReferencedID = dependency->DependencyID;
          dependencies.Add(std::move(dependency));
          query.Next();
        }
      }
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "SQL Server Dependency Load");
  }
}

// Writes two upper-case digits per byte, the high half first: 167 gives 10 and 7, so "A7". No
// prefix is added, and an empty value gives an empty string.
static std::string HexOf(const db::TDbBytes& Bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(Bytes.size() * 2);
  for (const auto byte : Bytes) {
    // The conversion to unsigned keeps bytes from 128 upwards positive; a negative value would
    // index outside the digit table.
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 15];
  }
  return hex;
}

bool TSQLLoad::LoadDiagrams() {
  TraceFamily(TSQL2000Trace::trDiagrams);
  TSQLSvrBaseSchema& schema = SqlSchema();
  std::unique_ptr<TDiagram> diagram;
  try {
    if (Count(Sql2000DiagramsCountStatement()) == 0)
      return true;
    OpenLines(Sql2000DiagramsStatement(FVersion));
    TGeneralQuery& query = Q();
    while (!query.Eof()) {
      diagram = std::make_unique<TDiagram>();
      diagram->SetID(Int(0));
      const int32_t id = diagram->ID();
      // A diagram is spread over several rows, one per property, and is put together from the
      // adjacent rows with the same ID. Rows of one ID that were not adjacent would give two
      // diagrams.
      while (!query.Eof() && Int(0) == id) {
        if (IsNull(1))
          AddAlert(fmt::format("Diagram Name for Diagram ID {} is Null", id), TErrorState::esBad,
                   "Diagrams");
        // Lower-cased, so the names below match in whatever case the table stores them; a property
        // that is not listed is passed over.
        const std::string property = LowerCaseAscii(Str(1));
        const auto text = [&](int Column, const std::string& Alert) {
          // An empty alert text means that a null value is accepted without a report, as for the
          // schema bytes below.
          if (IsNull(Column) && !Alert.empty())
            AddAlert(Alert, TErrorState::esBad, "Diagrams");
          return Str(Column);
        };
        if (property == "dtgschemaguid") {
          diagram->SchemaGUID = text(2, fmt::format("Diagram GUID for Diagram {} is Null", id));
        } else if (property == "dtgschemaname") {
          diagram->SetName(text(2, fmt::format("Diagram Name for Diagram {} is Null", id)));
        } else if (property == "dtgdsrefbytes") {
          diagram->DSRefBytes =
              text(2, fmt::format("Diagram RefBytes for Diagram {} is Null", id));
          diagram->Version = text(4, fmt::format("Diagram Version for Diagram {} is Null", id));
        } else if (property == "dtgdsrefdata") {
          // The binary value is taken as raw bytes from field 3 and kept as hexadecimal text; null
          // becomes an empty string and is not reported.
          diagram->DSRefData = IsNull(3) ? std::string() : HexOf(query.Query().AsBytes(3));
        } else if (property == "dtgschemabytes") {
          diagram->SchemaBytes = text(2, {});
        } else if (property == "dtgschemadata") {
          diagram->SchemaData = IsNull(3) ? std::string() : HexOf(query.Query().AsBytes(3));
        }
        query.Next();
      }
      // The move leaves the pointer empty, and the next round fills it with a new diagram.
      schema.Diagrams().Add(std::move(diagram));
    }
    query.Close();
  } catch (const std::exception& e) {
    // An exception here ends in an alert, and diagrams added before it stay in the schema. The
    // result depends on the cancel check at the end.
    AddAlert(e.what(), TErrorState::esBad, "Diagrams");
    Q().Close();
  }
  return !CancelProcess("Loading Diagrams", 100, 100);
}

} // namespace orv
