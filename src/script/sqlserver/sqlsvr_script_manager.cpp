// The SQL Server script manager's construction, options and writer factory: the writer class
// by kind and the source schema's server generation, or by the class name an object gives,
// configured from the manager's own settings.

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "script/compare_links.h"
#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_script.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/rtti.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/catalog.h"
#include "model/definitions.h"
#include "model/sqlserver/sql_schema.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace orv {

// A full-text index's create is ordered with the other steps of its table, and those may come
// before the catalog the index names (a column moved onto a rebuilt type, a column added).
// A catalog needs nothing the create side makes, and its CREATE is written after the
// transaction, where the full-text indexes go too: created first, it stands ahead of them.
// The sorter may be the schema's and serve many runs, so the rule is added once.
static void CreateCatalogsFirst(TDependSorter2* Sorter) {
  if (!Sorter)
    return;
  using D = TDescription;
  // A rule counts as present only if both its class and its create action match, so a sorter
  // shared by several managers gains it once.
  for (const TExclusion& rule : Sorter->Exclusions())
    if (rule.ExcludeClass == &TCatalog::StaticClass() &&
        rule.ExcludeCreateAction == D::tdCreateCatalog)
      return;
  Sorter->AddExclusion(TCatalog::StaticClass(), D::tdCreateCatalog, D::tdNone,
                       /*IgnoreAction=*/false, /*IsEarly=*/true);
}

// A side that is not a SQL Server schema leaves its typed pointer null, and the factory then works
// with version svNA. The counters are inherited members, so they are set in the body and not in
// the initialiser list.
TSQLScriptManager::TSQLScriptManager(TSchema* SourceSchema, TSchema* TargetSchema,
                                     TPreferences* ASysSettings, bool DetectSource)
    : TScriptManager(SourceSchema, TargetSchema, ASysSettings, DetectSource),
      FSqlSchema(dynamic_cast<TSQLSvrBaseSchema*>(SourceSchema)),
      FSqlTargetSchema(dynamic_cast<TSQLSvrBaseSchema*>(TargetSchema)) {
  FTransactionCount = 0;
  FTotalTrans = 0;
  CreateCatalogsFirst(DependSortCreate());
}

TSQLScriptManager::~TSQLScriptManager() = default;

void TSQLScriptManager::SetOptions(TOptions* Value) { TScriptManager::SetOptions(Value); }

namespace {

// The order is part of the table lookup: a group's value less one is its column in kWriterTable,
// so vgSV8 is column 0 and vgSV10 column 2. vgNone would give -1 and must be ruled out first.
enum class TVersionGroup { vgNone, vgSV8, vgSV9, vgSV10 };

// Version 7 shares the writers of version 8. A version without a case of its own falls into the
// newest group, so a value added to the enum gets the SV10+ writers unless it is listed here.
TVersionGroup GroupOf(TSQLServerVersion Version) {
  switch (Version) {
  case TSQLServerVersion::sv7:
  case TSQLServerVersion::sv8:
    return TVersionGroup::vgSV8;
  case TSQLServerVersion::sv9:
    return TVersionGroup::vgSV9;
  case TSQLServerVersion::svNA:
    return TVersionGroup::vgNone;
  default:
    return TVersionGroup::vgSV10;
  }
}

// Used for error text only, and only after vgNone has been excluded; the default therefore stands
// for vgSV10.
const char* GroupName(TVersionGroup Group) {
  switch (Group) {
  case TVersionGroup::vgSV8:
    return "SV8";
  case TVersionGroup::vgSV9:
    return "SV9";
  default:
    return "SV10+";
  }
}

// The writer class of each kind for SV8, SV9 and SV10+ (sokByClass asks the object).
struct TWriterRow {
  TScriptObjectKind Kind;
  // Indexed by version group less one. An empty name means that the group has no writer for this
  // kind.
  std::array<const char*, 3> Classes;
};

constexpr TWriterRow kWriterTable[] = {
    {TScriptObjectKind::sokTable,
     {"TSQLSvrTableScript", "TSQLSvr2005TableScript", "TSQLSvr2008TableScript"}},
    {TScriptObjectKind::sokColumn,
     {"TSQLSvrColumnScript", "TSQLSvr2005ColumnScript", "TSQLSvr2005ColumnScript"}},
    {TScriptObjectKind::sokProperty,
     {"TSQLSvrPropertyScript", "TSQLSvrPropertyScript", "TSQLSvrPropertyScript"}},
    {TScriptObjectKind::sokProcedure,
     {"TSQLSvrSPScript", "TSQLSvr2005SPScript", "TSQLSvr2005SPScript"}},
    {TScriptObjectKind::sokUDT, {"TSQLSvrUDTScript", "TSQLSvr2005UDTScript", "TSQLSvr2008UDTScript"}},
    {TScriptObjectKind::sokView,
     {"TSQLSvrViewScript", "TSQLSvr2005ViewScript", "TSQLSvr2005ViewScript"}},
    {TScriptObjectKind::sokFunction,
     {"TSQLSvrFuncScript", "TSQLSvrFuncScript", "TSQLSvr2005FuncScript"}},
    {TScriptObjectKind::sokTrigger,
     {"TSQLSvrTriggerScript", "TSQLSvrTriggerScript", "TSQLSvrTriggerScript"}},
    {TScriptObjectKind::sokGeneral,
     {"TSQLSvrScript", "TSQLSvr2005TableScript", "TSQLSvr2008TableScript"}},
    {TScriptObjectKind::sokSearchPropertyList,
     {"", "TSQLSvrSearchPropertyListScript", "TSQLSvrSearchPropertyListScript"}},
};

// Takes ownership in either case: a SQL Server writer is handed on under its derived type, and any
// other is deleted when the parameter goes out of scope, with null returned.
std::unique_ptr<TSQLSvrScript> AsSqlWriter(std::unique_ptr<TBaseScript> Writer) {
  if (auto* sql = dynamic_cast<TSQLSvrScript*>(Writer.get())) {
    Writer.release();
    return std::unique_ptr<TSQLSvrScript>(sql);
  }
  return nullptr;
}

} // namespace

// Kind sokColumn with version sv9 gives group vgSV9, value 2, hence column 1 and
// TSQLSvr2005ColumnScript. The result is empty without a known version, for sokByClass, which has
// no row, and for an empty cell.
std::string TSQLScriptManager::WriterClassFor(TScriptObjectKind Kind) const {
  const TVersionGroup group =
      GroupOf(FSqlSchema ? FSqlSchema->SchemaVersion : TSQLServerVersion::svNA);
  if (group == TVersionGroup::vgNone)
    return {};
  for (const TWriterRow& row : kWriterTable)
    if (row.Kind == Kind)
      return row.Classes[static_cast<int>(group) - 1];
  return {};
}

// Never returns null: a writer that cannot be found or is not a TSQLSvrScript ends in an
// exception. Describe_DataAction and DescribeChangeDDLTrigger turn that into an alert, and
// GetDependentItems into false.
std::unique_ptr<TSQLSvrScript> TSQLScriptManager::CreateScriptObject(TBasicObject* Object,
                                                                     TScriptObjectKind Kind) {
  const TSQLServerVersion version = FSqlSchema ? FSqlSchema->SchemaVersion : TSQLServerVersion::svNA;
  const TVersionGroup group = GroupOf(version);
  std::unique_ptr<TSQLSvrScript> writer;
  auto create = [&](const std::string& Name) {
    return AsSqlWriter(ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, Name, FSchema,
                                                     FTargetSchema, Object, FMapList.get(), this));
  };
  if (group != TVersionGroup::vgNone) {
    if (Kind == TScriptObjectKind::sokByClass) {
      const auto* base = dynamic_cast<const TBaseObject*>(Object);
      const std::string name = base ? base->ScriptClass() : std::string();
      if (!name.empty())
        writer = create(name);
      // Covers an object that is not a TBaseObject, one that names no class, and a class whose
      // writer is not a SQL Server one. The message carries the class names to tell these apart.
      if (!writer) {
        std::string detail = "NA";
        if (Object)
          detail = Object->ClassName() + " " + name;
        throw std::runtime_error(fmt::format("Unknown Class Type {}: {}", GroupName(group), detail));
      }
    } else {
      const std::string name = WriterClassFor(Kind);
      if (!name.empty())
        writer = create(name);
    }
  }
  // Reached without a known version or when the table has no class. A search property list on sv8,
  // for instance, finds an empty cell and is reported as OType 10.
  if (!writer)
    throw std::runtime_error(fmt::format("No Script Object for OType {} and SV {}",
                                         static_cast<int>(Kind), static_cast<int>(version)));
  writer->SetOptions(FOptions);
  writer->BasicMode = BasicMode;
  writer->GenScriptMode = GenScriptMode;
  writer->GenScriptAs = GenScriptAs;
  writer->SetDependentList(DependentList());
  writer->AsFinalScript = AsFinalScript;
  writer->SpecialFeature = SpecialFeature;
  writer->SetAlerts(Alerts());
  writer->FShowExtended = ShowExtended;
  writer->FIncludeAddionalObjects = IncludeAddionalObjects;
  writer->FWithBrackets = WithBrackets;
  // This changes the manager's own field, not just the writer's, so the value stays for later
  // writers. Without compare options the field keeps what it had; IgnorePermissions set makes it
  // false.
  if (FOptions && FOptions->GetCompareOptions())
    ShowProperties = !FOptions->GetCompareOptions()->IgnorePermissions;
  writer->FShowProperties = ShowProperties;
  // Display options take precedence over script options, and comment hints need both AddComments
  // and the hint mode. With neither set of options, hmAsComment leaves the writer's own default in
  // place.
  const bool asComment = ScriptHintMode == THintMode::hmAsComment;
  if (FOptions && FOptions->DisplayOptions())
    writer->ShowHints = FOptions->DisplayOptions()->AddComments && asComment;
  else if (FOptions && FOptions->GetScriptOptions())
    writer->ShowHints = FOptions->GetScriptOptions()->AddComments && asComment;
  else if (!asComment)
    writer->ShowHints = false;
  // This can only turn PRINT hints off. Under hmAsPrint the writer keeps its default, and the
  // Prepare methods switch them on explicitly.
  if (ScriptHintMode != THintMode::hmAsPrint)
    writer->ShowPrint = false;
  return writer;
}

std::unique_ptr<TBaseScript> TSQLScriptManager::CreateScriptObject(TBasicObject* Object) {
  return CreateScriptObject(Object, TScriptObjectKind::sokByClass);
}

// True means that the writer could be asked, not that anything was added. ADependList is extended,
// and IDs it already holds are not added again.
bool TSQLScriptManager::GetDependentItems(TBasicObject* SchemaObject, TStringList& ADependList, bool IgnoreFK) {
  if (!dynamic_cast<TBaseObject*>(SchemaObject))
    return false;
  std::unique_ptr<TSQLSvrScript> writer;
  try {
    writer = CreateScriptObject(SchemaObject, TScriptObjectKind::sokByClass);
  } catch (const std::exception&) {
    return false; // objects without a writer (users) have no dependencies to add
  }
  // Set before the writer is asked for its names, as they are gathered under this setting.
  writer->ScriptWithMapping = true;
  TStringList names;
  writer->GetDependentItems(names, IgnoreFK);
  // The writers name what an object needs; the synchronisation engine finds results by ID.
  for (int i = 0; i < names.Count(); ++i)
    if (const std::string id = SourceIDOf(names[i], names.Objects(i)); !id.empty() && ADependList.IndexOf(id) < 0)
      ADependList.Add(id);
  return true;
}

// "[dbo].name" and "dbo.name" name the same object; names are found without regard to case, as
// SQL Server finds them.
static std::string DependencyKey(const std::string& Name) {
  // Removes every bracket, also one inside a name, then trims and lower-cases. "[dbo].[Orders]"
  // and "DBO.Orders" both become "dbo.orders". Stored names and looked-up names must both pass
  // through here, or they would not meet.
  std::string key;
  for (char c : Name)
    if (c != '[' && c != ']')
      key += c;
  return AnsiLowerCase(TrimmedText(key));
}

// The object that came with the name is used only if its own display name matches; otherwise the
// name is looked up in the index.
std::string TSQLScriptManager::SourceIDOf(const std::string& Name, const TObject* Named) {
  // A referenced table comes with its own object.
  if (const auto* object = dynamic_cast<const TBaseObject*>(Named);
      object && DependencyKey(object->DisplayName()) == DependencyKey(Name))
    return object->IDAsStr();
  if (!FSourceIDsBuilt && FSchema) {
    // The index is built once per manager, so objects added to or renamed in the schema afterwards
    // are not seen. Without a schema the flag stays false and the lookup finds nothing.
    FSourceIDsBuilt = true;
    // The object lists are found through the schema's published properties, so a list is indexed
    // only if it is published and derives from TBaseList.
    for (const TPropInfo* prop : FSchema->ClassType().PublishedProperties()) {
      if (prop->Kind() != TTypeKind::tkClass)
        continue;
      const auto* list = dynamic_cast<const TBaseList*>(prop->GetObject(*FSchema));
      if (!list)
        continue;
      // try_emplace keeps the first entry: if two objects share a key, the one in the earlier list
      // or position supplies the ID.
      for (const TObject* item : *list)
        if (const auto* object = dynamic_cast<const TBaseObject*>(item))
          FSourceIDsByName.try_emplace(DependencyKey(object->DisplayName()), object->IDAsStr());
    }
  }
  const auto found = FSourceIDsByName.find(DependencyKey(Name));
  return found == FSourceIDsByName.end() ? std::string() : found->second;
}

// Unlike CreateScriptObject, this returns null when the object names no registered class, and it
// ignores the schema version. Hints, alerts, brackets and the extended and permission switches are
// not set, so the caller must set those it needs. An exception during the lookup still reaches the
// caller, with the fixed text below.
std::unique_ptr<TSQLSvrScript> TSQLScriptManager::CreateScriptObjectByClass(TBasicObject* Object) {
  const auto* base = dynamic_cast<const TBaseObject*>(Object);
  if (!base)
    return nullptr;
  std::unique_ptr<TSQLSvrScript> writer;
  try {
    const std::string name = base->ScriptClass();
    if (!name.empty() && ScriptRegistry().HasWriter(TLoadType::ltSQLServer, name))
      writer = AsSqlWriter(ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, name, FSchema,
                                                         FTargetSchema, Object, FMapList.get(),
                                                         this));
  } catch (const std::exception&) {
    // A failing lookup is reported as this fixed internal error, whatever its own text.
    throw std::runtime_error("Internal error! A request has been made to generate a script for an "
                             "object that is of unknown type. Please contact support");
  }
  if (!writer)
    return nullptr;
  writer->SetOptions(FOptions);
  writer->BasicMode = BasicMode;
  writer->GenScriptMode = GenScriptMode;
  writer->GenScriptAs = GenScriptAs;
  writer->SetDependentList(DependentList());
  writer->SpecialFeature = SpecialFeature;
  return writer;
}

// Only an encrypted object whose definition contains the marker is refused. A null object, an
// unencrypted one, or an encrypted one whose definition lacks the marker gives true without an
// alert.
bool TSQLScriptManager::IsEncryptedScriptable(const TComplexDefinition* Object) {
  static const std::string kMarker =
      LowerCaseAscii("-- The object is encrypted using WITH ENCRYPTION\r\n");
  if (Object && Object->Encrypted &&
      LowerCaseAscii(Object->Definition()).find(kMarker) != std::string::npos) {
    AddAlert(TErrorState::esWarning, "Encrypted Object",
             fmt::format("{} is encrypted and cannot be scripted", Object->DisplayName()), -1, {},
             false);
    return false;
  }
  return true;
}

// The common switches apply to any writer; the cast guards those that exist only on TSQLSvrScript.
// Call this after the factory, whose hint settings it replaces.
void TSQLScriptManager::PrepareItemScriptObject(TBaseScript& Writer) const {
  Writer.IncludeTriggerinTable = true;
  Writer.ShowHints = ScriptHintMode == THintMode::hmAsComment;
  Writer.ScriptWithMapping = true;
  Writer.ShowPrint = ScriptHintMode == THintMode::hmAsPrint;
  if (auto* sql = dynamic_cast<TSQLSvrScript*>(&Writer)) {
    sql->FShowExtended = true;
    sql->FWithGO = true;
    sql->AddExistsDrops = false;
    sql->AddNotExistCheck = false;
  }
}

// Has to run before a manager for ltSQLServer is requested from the registry. The function only
// stores the factory; each request then builds a new manager, owned by the caller.
void RegisterSqlServerScriptManager() {
  ScriptRegistry().RegisterManager(
      TLoadType::ltSQLServer,
      [](TSchema* Source, TSchema* Target, TPreferences* Settings,
         bool DetectSource) -> std::unique_ptr<TScriptManager> {
        return std::make_unique<TSQLScriptManager>(Source, Target, Settings, DetectSource);
      });
}

} // namespace orv
