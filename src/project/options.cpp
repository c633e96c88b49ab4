#include "project/options.h"

#include "core/pf_xml.h"
#include "project/cross_options.h"
#include "project/mysql_options.h"
#include "project/ora_options.h"
#include "project/pg_options.h"
#include "core/object_copy.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <cassert>
#include <span>

namespace orv {

namespace {

using TClassFn = const TClass& (*)();

enum class TSetKind { skView, skCompare, skData };

// The option objects of one settable type. A nullptr class is an object the type has not.
struct TOptionSetPlan {
  TOptionsType Type;
  TSetKind Kind;
  /// The table and compare options take the set's view flag too (SQL Server-side sets).
  bool ViewFlagToTableAndCompare;
  TClassFn Load, Table, Compare, Display, Script, InternalScript;
  TClassFn DataMap = nullptr, DataCompare = nullptr, DataScript = nullptr;
  TClassFn InternalTable = nullptr, InternalCompare = nullptr;
};

template <class T> constexpr TClassFn C() { return &T::StaticClass; }

std::span<const TOptionSetPlan> Plans() {
  using enum TOptionsType;
  using enum TSetKind;
  static const TOptionSetPlan kPlans[] = {
      // Schema views: display options, no script options.
      {otSSView, skView, true, C<TSQLSvrLoadOptions>(), C<TSQLSvrTableViewOptions>(),
       C<TSQLSvrCompareOptions>(), C<TSQLSvrViewOptions>(), nullptr, C<TSQLSvrScriptOptions>()},
      {otOraView, skView, false, C<TOraLoadOptions>(), C<TOraTableViewOptions>(),
       C<TOraCompareOptions>(), C<TOraViewOptions>(), nullptr, C<TOraScriptOptions>()},
      {otMySQLView, skView, false, C<TMySQLLoadOptions>(), C<TMySQLTableOptions>(),
       C<TMySQLCompareOptions>(), C<TMySQLViewOptions>(), nullptr, C<TMySQLScriptOptions>()},
      {otPGView, skView, false, C<TPGLoadOptions>(), C<TPGTableOptions>(), C<TPGCompareOptions>(),
       C<TPGViewOptions>(), nullptr, C<TPGScriptOptions>()},
      // Schema comparisons of one dialect.
      {otSSComp, skCompare, true, C<TSQLSvrLoadOptions>(), C<TSQLSvrTableOptions>(),
       C<TSQLSvrCompareOptions>(), nullptr, C<TSQLSvrScriptOptions>(), C<TSQLSvrScriptOptions>()},
      {otOraComp, skCompare, false, C<TOraLoadOptions>(), C<TOraTableOptions>(),
       C<TOraCompareOptions>(), nullptr, C<TOraScriptOptions>(), C<TOraScriptOptions>()},
      {otMySQLComp, skCompare, false, C<TMySQLLoadOptions>(), C<TMySQLTableOptions>(),
       C<TMySQLCompareOptions>(), nullptr, C<TMySQLScriptOptions>(), C<TMySQLScriptOptions>()},
      {otPGComp, skCompare, false, C<TPGLoadOptions>(), C<TPGTableOptions>(),
       C<TPGCompareOptions>(), nullptr, C<TPGScriptOptions>(), C<TPGScriptOptions>()},
      // Schema comparisons between two dialects.
      {otSSOraComp, skCompare, true, C<TSQLSvrLoadOptions>(), C<TSSOraTableOptions>(),
       C<TSSOraCompareOptions>(), nullptr, C<TSSOraScriptOptions>(), C<TSSOraScriptOptions>()},
      {otSSMySQLComp, skCompare, true, C<TSQLSvrLoadOptions>(), C<TSSMySQLTableOptions>(),
       C<TSSMySQLCompareOptions>(), nullptr, C<TSSMySQLScriptOptions>(),
       C<TSSMySQLScriptOptions>()},
      {otOraMySQLComp, skCompare, true, C<TMySQLOraLoadOptions>(), C<TOraMySQLTableOptions>(),
       C<TOraMySQLCompareOptions>(), nullptr, C<TMyOraScriptOptions>(), C<TMyOraScriptOptions>()},
      {otOraSSComp, skCompare, true, C<TSQLSvrLoadOptions>(), C<TOraSSTableOptions>(),
       C<TOraSSCompareOptions>(), nullptr, C<TOraSSScriptOptions>(), C<TOraSSScriptOptions>()},
      {otMySQLSSComp, skCompare, true, C<TSQLSvrLoadOptions>(), C<TSSMySQLTableOptions>(),
       C<TMySQLSSCompareOptions>(), nullptr, C<TSSMySQLScriptOptions>(),
       C<TSSMySQLScriptOptions>()},
      {otMySQLOraComp, skCompare, true, C<TMySQLOraLoadOptions>(), C<TMySQLOraTableOptions>(),
       C<TMySQLOraCompareOptions>(), nullptr, C<TMyOraScriptOptions>(), C<TMyOraScriptOptions>()},
      // Data comparisons: the internal table, compare and script options are in use.
      {otSSDataComp, skData, false, C<TSQLSvrLoadOptions>(), nullptr, nullptr, nullptr, nullptr,
       C<TSQLSvrScriptOptions>(), C<TSQLSvrDataMapOptions>(), C<TSQLDataCompareOptions>(),
       C<TSQLSvrDataScriptOptions>(), C<TSQLSvrTableOptions>(), C<TSQLSvrCompareOptions>()},
      {otSSOraDataComp, skData, false, C<TSQLSvrLoadOptions>(), nullptr, nullptr, nullptr, nullptr,
       C<TSQLSvrScriptOptions>(), C<TSQLSvrDataMapOptions>(), C<TSQLDataCompareOptions>(),
       C<TSQLSvrDataScriptOptions>(), C<TSQLSvrTableOptions>(), C<TSQLSvrCompareOptions>()},
      {otSSMySQLDataComp, skData, false, C<TSQLSvrLoadOptions>(), nullptr, nullptr, nullptr,
       nullptr, C<TSQLSvrScriptOptions>(), C<TSQLSvrDataMapOptions>(), C<TSQLDataCompareOptions>(),
       C<TSQLSvrDataScriptOptions>(), C<TSQLSvrTableOptions>(), C<TSQLSvrCompareOptions>()},
      {otOraDataComp, skData, false, C<TOraLoadOptions>(), nullptr, nullptr, nullptr, nullptr,
       C<TOraScriptOptions>(), C<TOraDataMapOptions>(), C<TOraDataCompareOptions>(),
       C<TOraDataScriptOptions>(), C<TOraTableOptions>(), C<TOraCompareOptions>()},
      {otOraMySQLDataComp, skData, false, C<TOraLoadOptions>(), nullptr, nullptr, nullptr, nullptr,
       C<TOraScriptOptions>(), C<TOraDataMapOptions>(), C<TOraDataCompareOptions>(),
       C<TOraDataScriptOptions>(), C<TOraTableOptions>(), C<TOraCompareOptions>()},
      {otMySQLDataComp, skData, false, C<TMySQLLoadOptions>(), nullptr, nullptr, nullptr, nullptr,
       C<TMySQLScriptOptions>(), C<TMySQLDataMapOptions>(), C<TMySQLDataCompareOptions>(),
       C<TMySQLDataScriptOptions>(), C<TMySQLTableOptions>(), C<TBaseCompareOptions>()},
      {otPGDataComp, skData, false, C<TPGLoadOptions>(), nullptr, nullptr, nullptr, nullptr,
       C<TPGScriptOptions>(), C<TPGDataMapOptions>(), C<TPGDataCompareOptions>(),
       C<TPGDataScriptOptions>(), C<TPGTableOptions>(), C<TBaseCompareOptions>()},
  };
  return kPlans;
}

const TOptionSetPlan* FindPlan(TOptionsType Type) {
  for (const TOptionSetPlan& plan : Plans())
    if (plan.Type == Type)
      return &plan;
  return nullptr;
}

const char* AllowedListOf(TSetKind Kind) {
  switch (Kind) {
  case TSetKind::skView:
    return ",LoadOptions,TableOptions,DisplayOptions,";
  case TSetKind::skCompare:
    return ",LoadOptions,TableOptions,CompareOptions,ScriptOptions,";
  case TSetKind::skData:
    return ",DataMapOptions,DataCompareOptions,DataScriptOptions,DataExportOptions,";
  }
  return "";
}

template <class T> std::unique_ptr<T> Make(TClassFn Class) {
  if (!Class)
    return nullptr;
  std::unique_ptr<T> made = CreateAs<T>(Class());
  if (!made)
    throw std::logic_error(Class().Name() + " cannot serve as " + T::StaticClass().Name());
  return made;
}

std::string TypeDescription(TOptionsType Type) {
  const std::string& text = OptionsTypeText(Type);
  return text.empty() ? EnumName(Type) : EnumName(Type) + " (" + text + ")";
}

} // namespace

ORV_IMPLEMENT_CLASS(TOptions)
void TOptions::DeclareProperties(TClassBuilder<TOptions>& B) {
  B.Prop("OptionsType", &TOptions::OptionsType, &TOptions::SetOptionsType);
  B.ReadOnly("LoadOptions", &TOptions::LoadOptions);
  B.ReadOnly("TableOptions", &TOptions::GetTableOptions);
  B.ReadOnly("CompareOptions", &TOptions::GetCompareOptions);
  B.ReadOnly("DisplayOptions", &TOptions::DisplayOptions);
  B.ReadOnly("ScriptOptions", &TOptions::GetScriptOptions);
  B.ReadOnly("DataMapOptions", &TOptions::DataMapOptions);
  B.ReadOnly("DataCompareOptions", &TOptions::GetDataCompareOptions);
  B.ReadOnly("DataScriptOptions", &TOptions::GetDataScriptOptions);
  B.ReadOnly("DataExportOptions", &TOptions::DataExportOptions);
}

TOptions::TOptions() = default;
TOptions::~TOptions() = default;

void TOptions::SetOptionsType(TOptionsType Value) {
  if (Value == FOptionsType)
    return;
  const TOptionSetPlan* plan = IsSettableOptionsType(Value) ? FindPlan(Value) : nullptr;
  if (!plan)
    throw EOptionsError("options not defined for this type " + std::to_string(Ord(Value)));
  assert(IsViewOptionsType(Value) == (plan->Kind == TSetKind::skView) &&
         "the plans give the view types display options");

  // Everything is built before anything is replaced, so a failure leaves the set as it was.
  const bool view = IsViewOptionsType(Value);
  TObjects built;
  built.Load = Make<TBaseLoadOptions>(plan->Load);
  built.Table = Make<TBaseTableOptions>(plan->Table);
  built.Compare = Make<TBaseCompareOptions>(plan->Compare);
  built.Display = Make<TBaseViewOptions>(plan->Display);
  built.Script = Make<TScriptOptions>(plan->Script);
  built.InternalScript = Make<TScriptOptions>(plan->InternalScript);
  built.DataMap = Make<TBaseDataMapOptions>(plan->DataMap);
  built.DataCompare = Make<TBaseDataCompareOptions>(plan->DataCompare);
  built.DataScript = Make<TBaseDataScriptOptions>(plan->DataScript);
  built.InternalTable = Make<TBaseTableOptions>(plan->InternalTable);
  built.InternalCompare = Make<TBaseCompareOptions>(plan->InternalCompare);
  if (plan->Kind == TSetKind::skData)
    built.DataExport = std::make_unique<TBaseDataExportOptions>();

  built.Load->IsViewOptions = view;
  if (plan->ViewFlagToTableAndCompare) {
    built.Table->IsViewOptions = view;
    built.Compare->IsViewOptions = view;
  }
  // Not in use outside data comparisons, and not reached by LoadDefaults there.
  if (plan->Kind != TSetKind::skData)
    built.InternalScript->LoadDefaults();

  FObjects = std::move(built);
  FOptionsType = Value;
  IsViewOptions = view;
  const bool data = plan->Kind == TSetKind::skData;
  UseInternalScriptOptions = data;
  UseInternalTableOptions = data;
  UseInternalCompareOptions = data;
  FAllowedList = AllowedListOf(plan->Kind);
  LoadDefaults();
}

TBaseTableOptions* TOptions::GetTableOptions() const {
  TBaseTableOptions* table = UseInternalTableOptions && FObjects.InternalTable
                                 ? FObjects.InternalTable.get()
                                 : FObjects.Table.get();
  if (table) {
    table->AzureActive = AzureActive;
    table->Azure12Active = Azure12Active;
  }
  return table;
}

TBaseCompareOptions* TOptions::GetCompareOptions() const {
  return UseInternalCompareOptions && FObjects.InternalCompare ? FObjects.InternalCompare.get()
                                                               : FObjects.Compare.get();
}

TScriptOptions* TOptions::GetScriptOptions() const {
  return UseInternalScriptOptions && FObjects.InternalScript ? FObjects.InternalScript.get()
                                                             : FObjects.Script.get();
}

template <class F> void TOptions::ForEachObject(F Fn) const {
  TBaseOptions* objects[] = {LoadOptions(),           GetTableOptions(),      GetCompareOptions(),
                             DisplayOptions(),        GetScriptOptions(),     DataMapOptions(),
                             GetDataCompareOptions(), GetDataScriptOptions(), DataExportOptions()};
  for (TBaseOptions* o : objects)
    if (o)
      Fn(*o);
}

void TOptions::LoadBuiltInDefaults() {
  ForEachObject([](TBaseOptions& o) {
    // The factory tables list only the options whose default differs from a new object's:
    // every other option takes a new object's value first, so that none keeps an edit.
    if (const std::unique_ptr<TObject> fresh = o.ClassType().Create())
      CopyObjectProperties(fresh.get(), &o);
    o.LoadDefaults();
  });
}

void TOptions::LoadDefaults() {
  // The built-in defaults come first even when a default file follows: the file holds only
  // the stored options, and the unstored ones and the help rows must still be set.
  LoadBuiltInDefaults();
  if (!ExternalFolder.empty() && !DefaultOptionsFileName(FOptionsType).empty())
    LoadExternalDefaults();
}

std::filesystem::path TOptions::ResolveFileName(const std::string& AFilename) const {
  std::filesystem::path name(AFilename);
  if (name.has_parent_path())
    return name;
  if (ExternalFolder.empty())
    return {};
  return std::filesystem::path(ExternalFolder) / name;
}

std::unique_ptr<TOptions> TOptions::ReadFile(const std::filesystem::path& File) {
  auto loaded = std::make_unique<TOptions>();
  if (FOptionsType != TOptionsType::otNone) {
    loaded->ExternalFolder = ExternalFolder;
    loaded->Assign(this);
  }
  TPFXML xml;
  if (!xml.LoadObjectFromFile(kRootName, File, loaded.get())) {
    FLastError = fmt::format("Cannot read options from \"{}\": {}", File.string(), xml.LastError());
    return nullptr;
  }
  return loaded;
}

bool TOptions::LoadExternalDefaults() {
  FLastError.clear();
  const std::string& name = DefaultOptionsFileName(FOptionsType);
  if (ExternalFolder.empty() || name.empty()) {
    FLastError = "No default options file for " + TypeDescription(FOptionsType);
    return false;
  }
  const std::filesystem::path file = std::filesystem::path(ExternalFolder) / name;
  // Read into a set of its own without a folder, so that a file of another type can be
  // recognised and refused before it touches this set.
  auto loaded = std::make_unique<TOptions>();
  TPFXML xml;
  if (!xml.LoadObjectFromFile(kRootName, file, loaded.get())) {
    FLastError =
        fmt::format("Cannot read default options from \"{}\": {}", file.string(), xml.LastError());
    return false;
  }
  // The two directions of one pair of kinds (SQL Server and Oracle) share one default file: a
  // file either direction saved serves both, option by option as their names match.
  if (loaded->FOptionsType != FOptionsType && DefaultOptionsFileName(loaded->FOptionsType) != name) {
    FLastError = fmt::format("The default options file \"{}\" holds options of type {}, not {}; "
                             "it was not applied",
                             file.string(), TypeDescription(loaded->FOptionsType),
                             TypeDescription(FOptionsType));
    return false;
  }
  if (loaded->FOptionsType != FOptionsType) {
    // The other direction's file: each group takes the options of the same name, and this set
    // keeps its own type and option classes.
    const std::pair<const TObject*, TObject*> groups[] = {
        {loaded->LoadOptions(), LoadOptions()},
        {loaded->DisplayOptions(), DisplayOptions()},
        {loaded->DataMapOptions(), DataMapOptions()},
        {loaded->DataExportOptions(), DataExportOptions()},
        {loaded->GetDataCompareOptions(), GetDataCompareOptions()},
        {loaded->GetDataScriptOptions(), GetDataScriptOptions()},
        {loaded->GetTableOptions(), GetTableOptions()},
        {loaded->GetCompareOptions(), GetCompareOptions()},
        {loaded->GetScriptOptions(), GetScriptOptions()}};
    for (const auto& [from, to] : groups)
      if (from && to)
        CopyObjectProperties(from, to);
    return true;
  }
  CopyObjectProperties(loaded.get(), this);
  return true;
}

bool TOptions::SaveExternalDefaults() {
  FLastError.clear();
  const std::string& name = DefaultOptionsFileName(FOptionsType);
  if (ExternalFolder.empty() || name.empty()) {
    FLastError = "No default options file for " + TypeDescription(FOptionsType);
    return false;
  }
  return SaveOptions(name);
}

bool TOptions::ActualLoadOptions(const std::string& AFilename) {
  FLastError.clear();
  const std::filesystem::path file = ResolveFileName(AFilename);
  if (file.empty()) {
    FLastError = "No folder for the options file \"" + AFilename + "\"";
    return false;
  }
  std::unique_ptr<TOptions> loaded = ReadFile(file);
  if (!loaded)
    return false;
  Assign(loaded.get());
  return true;
}

bool TOptions::SaveOptions(const std::string& AFilename) {
  FLastError.clear();
  const std::filesystem::path file = ResolveFileName(AFilename);
  if (file.empty()) {
    FLastError = "No folder for the options file \"" + AFilename + "\"";
    return false;
  }
  TPFXML xml;
  try {
    if (xml.SaveObjectToFile(kRootName, file, this))
      return true;
    FLastError = xml.LastError();
  } catch (const std::exception& e) {
    FLastError = e.what();
  }
  if (FLastError.empty())
    FLastError = "Cannot write options to \"" + file.string() + "\"";
  return false;
}

bool TOptions::ThisOptionAllowed(const std::string& OptionName) const {
  if (OptionName.empty() || OptionName.find(',') != std::string::npos)
    return false;
  return FAllowedList.find("," + OptionName + ",") != std::string::npos;
}

bool TOptions::AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                            const std::string& ListName) const {
  // A mapped pair of different properties is always compared.
  if (SourcePropName != TargetPropName)
    return true;
  TBaseCompareOptions* compare = GetCompareOptions();
  if (compare && !compare->AllowListCompare(SourcePropName, TargetPropName, ListName))
    return false;
  TBaseOptions* askers[] = {LoadOptions(), GetTableOptions(), compare, GetDataCompareOptions()};
  for (TBaseOptions* o : askers) {
    if (!o)
      continue;
    o->AzureActive = AzureActive;
    o->Azure12Active = Azure12Active;
    if (!o->AllowCompare(SourcePropName, TargetPropName, ListName))
      return false;
  }
  return true;
}

void TOptions::SetSourceOriginalLevel(int32_t Value) {
  inherited::SetSourceOriginalLevel(Value);
  TBaseOptions* targets[] = {LoadOptions(),           GetTableOptions(),     GetCompareOptions(),
                             DisplayOptions(),        GetScriptOptions(),    DataMapOptions(),
                             GetDataCompareOptions(), GetDataScriptOptions()};
  for (TBaseOptions* o : targets)
    if (o)
      o->SetSourceOriginalLevel(Value);
}

void TOptions::SetTargetOriginalLevel(int32_t Value) {
  inherited::SetTargetOriginalLevel(Value);
  TBaseOptions* targets[] = {LoadOptions(),           GetTableOptions(),     GetCompareOptions(),
                             DisplayOptions(),        GetScriptOptions(),    DataMapOptions(),
                             GetDataCompareOptions(), GetDataScriptOptions()};
  for (TBaseOptions* o : targets)
    if (o)
      o->SetTargetOriginalLevel(Value);
}

void TOptions::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TOptions*>(Source);
  if (!other) {
    inherited::Assign(Source);
    return;
  }
  if (other == this)
    return;
  SetOptionsType(other->FOptionsType);
  CopyObjectProperties(other, this);
}

void TOptions::CopyDataScriptToScript() {
  TScriptOptions* script = GetScriptOptions();
  TBaseDataScriptOptions* data = GetDataScriptOptions();
  if (!script || !data)
    return;
  script->TransactionIsolation = data->TransactionIsolation;
  script->StopOnErrors = data->StopOnErrors;
  script->PreScript = data->PreScript;
  script->PostScript = data->PostScript;
  script->IndentSpaces = data->IndentSpaces;
}

} // namespace orv
