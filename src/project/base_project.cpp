#include "project/base_project.h"

#include "project/project_file_check.h"

#include "project/data_compare_project.h"
#include "project/options.h"
#include "project/view_projects.h"

#include "model/connection.h"
#include "model/filter_list.h"
#include "model/map_list.h"
#include "model/mysql_connection.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/schema.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"

#include "core/class_registry.h"
#include "core/manage_preferences.h"
#include "core/object_copy.h"
#include "core/pf_xml.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "core/xml_reader.h"

#include <fmt/format.h>

#include <chrono>
#include <random>
#include <stdexcept>

namespace orv {

namespace fs = std::filesystem;

// ---- Reflection ---------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseProject)
void TBaseProject::DeclareProperties(TClassBuilder<TBaseProject>& B) {
  B.Prop("ProjectName", &TBaseProject::ProjectName, &TBaseProject::SetProjectName);
  B.Prop("ProjectType", &TBaseProject::ProjectType, &TBaseProject::SetProjectType);
  B.Prop("SourceType", &TBaseProject::SourceType, &TBaseProject::SetSourceType);
  B.ReadOnly("SourceConnection", &TBaseProject::SourceConnection);
  B.Prop("Options", &TBaseProject::Options, &TBaseProject::SetOptions);
  B.Prop("ObjectLoadFilter", &TBaseProject::ObjectLoadFilter, &TBaseProject::SetObjectLoadFilter);
  B.Prop("ColumnLoadFilter", &TBaseProject::ColumnLoadFilter, &TBaseProject::SetColumnLoadFilter);
  B.ReadOnly("OnCompletion", &TBaseProject::OnCompletion);
  B.Prop("SoundOnDone", &TBaseProject::SoundOnDone, &TBaseProject::SetSoundOnDone);
}

ORV_IMPLEMENT_CLASS(TSmallProject)
void TSmallProject::DeclareProperties(TClassBuilder<TSmallProject>&) {}

ORV_IMPLEMENT_CLASS(TStandardProject)
void TStandardProject::DeclareProperties(TClassBuilder<TStandardProject>& B) {
  B.ReadOnly("MapList", &TBaseProject::MapList);
  B.Prop("AutoRefreshAfterCompare", &TBaseProject::AutoRefreshAfterCompare,
         &TBaseProject::SetAutoRefreshAfterCompare);
  B.Prop("GroupID", &TBaseProject::GroupID, &TBaseProject::SetGroupID);
}

// ---- Helpers ------------------------------------------------------------------------------

static std::string WithDelimiter(std::string Folder) {
  if (!Folder.empty() && Folder.back() != '/')
    Folder += '/';
  return Folder;
}

static bool FolderExists(const std::string& Path) {
  std::error_code ec;
  return !Path.empty() && fs::is_directory(Path, ec);
}

static bool FileExists(const std::string& Path) {
  std::error_code ec;
  return !Path.empty() && fs::is_regular_file(Path, ec);
}

static TDateTime FileTimeToDateTime(fs::file_time_type Time) {
  using namespace std::chrono;
  auto sys = file_clock::to_sys(Time);
  double ms = static_cast<double>(duration_cast<milliseconds>(sys.time_since_epoch()).count());
  return 25569.0 + ms / 86400000.0;
}

/// Cuts Text to at most MaxChars code points, never inside a UTF-8 sequence.
static std::string CutCodePoints(const std::string& Text, size_t MaxChars) {
  size_t chars = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if ((static_cast<unsigned char>(Text[i]) & 0xC0) == 0x80)
      continue;
    if (chars == MaxChars)
      return Text.substr(0, i);
    ++chars;
  }
  return Text;
}

/// Cuts Text to at most MaxBytes bytes, never inside a UTF-8 sequence.
static std::string CutBytes(const std::string& Text, size_t MaxBytes) {
  if (Text.size() <= MaxBytes)
    return Text;
  size_t cut = MaxBytes;
  while (cut > 0 && (static_cast<unsigned char>(Text[cut]) & 0xC0) == 0x80)
    --cut;
  return Text.substr(0, cut);
}

std::string MakeValidFileName(const std::string& Source, bool AllowPath, bool RemoveDots) {
  std::string out;
  out.reserve(Source.size());
  for (char c : Source) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '<' || c == '>' || c == '|' || c == '"' || c == '/' || c == '*' || c == '?')
      continue;
    if (!AllowPath && (c == '\\' || c == ':'))
      continue;
    if (RemoveDots && c == '.')
      continue;
    // Control characters make names that no shell or dialog shows faithfully.
    if (u < 0x20 || u == 0x7F)
      continue;
    out += c;
  }
  return CutCodePoints(out, 254);
}

void CopyFilterCompareValues(const TFilterCompareValues& Source, TFilterCompareValues& Dest) {
  Dest.ObjectType = Source.ObjectType;
  Dest.Name = Source.Name;
  Dest.ObjectName = Source.ObjectName;
  Dest.SchemaName = Source.SchemaName;
  Dest.Data = Source.Data;
  Dest.Result = Source.Result;
  Dest.Active = Source.Active;
}

// ---- Construction -------------------------------------------------------------------------

static std::string DrawLogRandom() {
  std::mt19937 gen(static_cast<unsigned>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device{}()));
  return std::to_string(std::uniform_int_distribution<int>(0, 9998)(gen));
}

TBaseProject::TBaseProject(TComponent* AOwner, TPreferences* ASystemSettings)
    : FOwner(AOwner), FMapList(std::make_unique<TMapList>(AOwner)), FPreferences(ASystemSettings),
      FLogRandom(DrawLogRandom()) {
  FOnCompletion = std::make_unique<TOnCompletion>(this, this);
  if (FPreferences && FPreferences->LarchFolders())
    ExtProjectFolder = FPreferences->LarchFolders()->ProjectFolder;
}

TBaseProject::~TBaseProject() {
  FSourceConnection.reset();
  FSrcScriptManager.reset();
  FSourceSchema.reset();
  FMapList.reset();
  FOptions.reset();
  FOnCompletion.reset();
}

TItemStatus TBaseProject::CreateProject(TProjectType LoadProjectType,
                                        std::unique_ptr<TBaseProject>& Project,
                                        TPreferences* APreferences) {
  Project.reset();
  switch (LoadProjectType) {
  case TProjectType::ptSchemaCompare:
    Project = std::make_unique<TSchemaCompareProject>(nullptr, APreferences);
    break;
  case TProjectType::ptDataCompare:
    Project = std::make_unique<TDataCompareProject>(nullptr, APreferences);
    break;
  case TProjectType::ptSchemaView:
    Project = std::make_unique<TSchemaViewProject>(nullptr, APreferences);
    break;
  case TProjectType::ptSnapshot:
    Project = std::make_unique<TSnapProject>(nullptr, APreferences);
    break;
  case TProjectType::ptHelpBuilder:
  case TProjectType::ptNone:
    return TItemStatus::psInternalFail;
  }
  if (!Project)
    return TItemStatus::psInternalFail;
  Project->SetProjectType(LoadProjectType);
  if (APreferences) {
    if (APreferences->LarchFolders())
      Project->SetFilePath(APreferences->LarchFolders()->ProjectFolder);
    if (const TGeneralSettings* general = APreferences->GeneralSettings()) {
      Project->SetAutoRefreshAfterCompare(general->AutoRefreshAfterCompare);
      Project->SetPersistCustomTabs(general->DefaultPersistCustomTabs);
    }
  }
  return TItemStatus::psNone;
}

TItemStatus TBaseProject::CreateAndLoadProject(const std::string& Filename,
                                               TProjectType LoadProjectType,
                                               std::unique_ptr<TBaseProject>& AProject,
                                               TPreferences* APreferences) {
  AProject.reset();
  std::string resolved = Filename;
  if (!FileExists(resolved)) {
    const std::string name = fs::path(Filename).filename().string();
    // A variant with underscores for blanks beside the missing file is reported as missing,
    // not loaded in its place and not looked for in the project folder: which of the two the
    // user means is not ours to guess.
    if (!name.empty() &&
        Utility::Helper::PreferUnderscoredFile(name, fs::path(Filename).parent_path()) != name)
      return TItemStatus::psMissing;
    if (APreferences && APreferences->LarchFolders() && !name.empty()) {
      std::string in_folder = WithDelimiter(APreferences->LarchFolders()->ProjectFolder) + name;
      if (FileExists(in_folder))
        resolved = in_folder;
    }
    if (!FileExists(resolved))
      return TItemStatus::psMissing;
  }
  TItemStatus status = CreateProject(LoadProjectType, AProject, APreferences);
  if (status != TItemStatus::psNone)
    return status;
  AProject->SetFullFileName(resolved);
  // A connection kind the file names that is none of the program's fails the load with the
  // setter's text in ProcessError, not as an exception out of here: the bulk scanner's thread
  // and the window's commands that open projects would end the program on it.
  if (!AProject->LoadProject())
    return TItemStatus::psLoadFailed;
  for (const TBaseConnection* side : {AProject->SourceConnection(), AProject->TargetConnection()})
    if (side && !side->IsLoadTypeConsistent()) {
      AProject.reset();
      return TItemStatus::psLoadFailed;
    }
  AProject->RefreshCurrentDateTime();
  return TItemStatus::psNone;
}

TItemStatus LoadProjectFile(const std::string& Filename, TProjectType LoadProjectType,
                            std::unique_ptr<TBaseProject>& AProject,
                            TManagePreferences& APreferences) {
  return TBaseProject::CreateAndLoadProject(Filename, LoadProjectType, AProject,
                                            APreferences.Preferences());
}

std::string TBaseProject::ItemStatusText(int AValue) {
  static const char* const kTexts[] = {"None",        "Missing",           "Load Failed",
                                       "Cnt Failed?", "Internal Fail",     "Schema  Load Complete",
                                       "Has a Msg",   "Password Required", "Data ompare Complete"};
  if (AValue < 0 || AValue >= static_cast<int>(std::size(kTexts)))
    return "Undefined and a problem";
  return kTexts[AValue];
}

// ---- Names --------------------------------------------------------------------------------

void TBaseProject::SetFilename(const std::string& Value) {
  std::string trimmed(Utility::Helper::TrimText(Value));
  if (trimmed == FFilename)
    return;
  FFilename = std::move(trimmed);
  if (FIsLoaded)
    FProjectNameChanged = true;
}

void TBaseProject::SetProjectName(const std::string& Value) {
  if (Value == FProjectName)
    return;
  FProjectName = Value;
  if (FIsLoaded)
    FProjectNameChanged = true;
  UpdateFilename();
}

std::string ProjectFileNameFor(const std::string& ProjectName) {
  // The name plus the extension must fit one directory entry (255 bytes). The file name setter
  // trims, so the trimmed text is what the file is really called.
  std::string name = MakeValidFileName(ProjectName, /*AllowPath=*/false, /*RemoveDots=*/false);
  name = CutBytes(name, 255 - std::string_view(kProjectFileExt).size());
  return std::string(Utility::Helper::TrimText(name));
}

std::optional<std::string> StoredProjectName(const std::string& AFilename) {
  if (!FileExists(AFilename))
    return std::nullopt;
  TLoadXML xml;
  xml.LoadFromFile(AFilename);
  if (!xml.LoadXML() || !xml.TopNode())
    return std::nullopt;
  for (const TXMLItem* child = xml.TopNode()->Child; child; child = child->Next)
    if (SameText(child->NodeName, "ProjectName"))
      return child->NodeContent;
  return std::nullopt;
}

void TBaseProject::UpdateFilename() { SetFilename(ProjectFileNameFor(FProjectName)); }

void TBaseProject::SetFilePath(const std::string& Value) { FFilePath = WithDelimiter(Value); }

void TBaseProject::SetFullFileName(const std::string& Value) {
  fs::path path(Value);
  std::string folder = path.parent_path().string();
  SetFilePath(folder.empty() ? std::string() : folder + "/");
  SetFilename(path.has_extension() ? path.stem().string() : path.filename().string());
}

// ---- Connections and options --------------------------------------------------------------

template <class T> static std::unique_ptr<TBaseConnection> MakeConnection() {
  return std::make_unique<T>();
}

struct TConnectionKind {
  std::string_view ClassName;
  std::unique_ptr<TBaseConnection> (*Make)();
};

// The kinds a project can connect to, by the type name its file stores. A fixed table, not the
// class registry: a file must not make the program build an object of any class it names.
static constexpr TConnectionKind kConnectionKinds[] = {
    {"TSQLConnection", &MakeConnection<TSQLConnection>},
    {"TOracleConnection", &MakeConnection<TOracleConnection>},
    {"TMySQLConnection", &MakeConnection<TMySQLConnection>},
    {"TPGConnection", &MakeConnection<TPGConnection>},
    {"TSnapshotConnection", &MakeConnection<TSnapshotConnection>},
};

std::unique_ptr<TBaseConnection> TBaseProject::CreateConnection(const std::string& ClassName) {
  for (const TConnectionKind& kind : kConnectionKinds)
    if (kind.ClassName == ClassName)
      return kind.Make();
  throw std::runtime_error("Cannot create source type because cannot find Connection.Types." + ClassName);
}

void TBaseProject::SetSourceType(const std::string& Value) {
  if (Value == FSourceType)
    return;
  // Built before the old one goes, so that a failure leaves the project as it was and the
  // project never points at a freed connection.
  std::unique_ptr<TBaseConnection> made = Value.empty() ? nullptr : CreateConnection(Value);
  FSourceConnection = std::move(made);
  FSourceType = Value;
}

void TBaseProject::SetOptions(std::unique_ptr<TOptions> Value) { FOptions = std::move(Value); }

void TBaseProject::ReplaceOptions(int OptionsType) {
  const auto type = static_cast<TOptionsType>(OptionsType);
  if (FOptions && FOptions->OptionsType() == type)
    return;
  auto options = std::make_unique<TOptions>();
  options->ExternalFolder = ExtProjectFolder;
  options->SetOptionsType(type); // throws and leaves the old set when the type cannot be set
  FOptions = std::move(options);
}

void TBaseProject::CreateViewOptions() {
  if (IsCompareProject() || !FSourceConnection)
    return;
  switch (FSourceConnection->GetLoadType()) {
  case TLoadType::ltSQLServer:
    return ReplaceOptions(static_cast<int>(TOptionsType::otSSView));
  case TLoadType::ltOracle:
    return ReplaceOptions(static_cast<int>(TOptionsType::otOraView));
  case TLoadType::ltMySQL:
    return ReplaceOptions(static_cast<int>(TOptionsType::otMySQLView));
  case TLoadType::ltPostgres:
    return ReplaceOptions(static_cast<int>(TOptionsType::otPGView));
  }
  throw std::runtime_error(
      "The Source Connection Load Type is not a value that can be used to define options");
}

void TBaseProject::CreateOptions() { CreateViewOptions(); }

bool TBaseProject::PartOfSchema(int ID) const {
  return FSourceSchema && FSourceSchema->ObjectIDPartofSchema(ID);
}

void TBaseProject::SetSourceSchema(std::unique_ptr<TSchema> NewSchema, bool DoingSwitch) {
  if (!NewSchema)
    return;
  // A switch has taken the old schema out already; otherwise it is freed here (a destructor
  // does not throw, so the swap cannot fail half-way).
  (void)DoingSwitch;
  FSourceSchema.reset();
  FSourceSchema = std::move(NewSchema);
}

std::string TBaseProject::GetSourceDatabase() const {
  return FSourceConnection ? FSourceConnection->Database() : std::string();
}

bool TBaseProject::IsAppendLog() const { return FOnCompletion && FOnCompletion->AppendLog; }

std::string TBaseProject::SourceAndTarget() const {
  std::string text = FSourceConnection ? FSourceConnection->DisplayName() : std::string();
  if (const TBaseConnection* target = TargetConnection())
    text += " - " + target->DisplayName();
  return text;
}

std::string TBaseProject::ScriptFolder() const {
  if (!FPreferences || !FPreferences->LarchFolders())
    return {};
  return FPreferences->LarchFolders()->ScriptFolder;
}

// ---- Print requests, errors, time stamps ---------------------------------------------------

TPrintData TBaseProject::GetAndRemovePrintItem() {
  if (FPrintList.empty())
    throw std::runtime_error("A call was made to print with no print item in the project");
  TPrintData first = FPrintList.front();
  FPrintList.erase(FPrintList.begin());
  return first;
}

void TBaseProject::RemovePrintItem(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FPrintList.size()))
    return;
  FPrintList.erase(FPrintList.begin() + AIndex);
}

void TBaseProject::SetCmdError(int32_t ACount, const std::string& AMsg, const std::string& AFirstMsg) {
  FCmdErrors.FScriptErrorCount = ACount;
  FCmdErrors.FLastMsg = AMsg;
  FCmdErrors.FFirstMsg = AFirstMsg.empty() ? AMsg : AFirstMsg;
  FCmdErrors.FStopped.clear();
}

TDateTime TBaseProject::GetCurrentProjectTS() const {
  if (FFilename.empty())
    return 0;
  std::error_code ec;
  auto time = fs::last_write_time(FullFileName(), ec);
  return ec ? 0 : FileTimeToDateTime(time);
}

void TBaseProject::RefreshCurrentDateTime() {
  TDateTime stamp = GetCurrentProjectTS();
  if (stamp != 0)
    FFileDateTimestamp = stamp;
}

bool TBaseProject::HasCurrentDateTimeChanged() const {
  TDateTime stamp = GetCurrentProjectTS();
  return stamp != 0 && stamp > FFileDateTimestamp;
}

// ---- Load and save ------------------------------------------------------------------------

namespace {

/// The Options element of a project file read into options that are already of the project's
/// kind: the file's root holds it, and this object publishes nothing else.
class TProjectOptionsReader : public TPersistent {
  ORV_CLASS(TProjectOptionsReader, TPersistent)
public:
  TOptions* Options() const { return FOptions; }
  TOptions* FOptions = nullptr;
};

ORV_IMPLEMENT_CLASS(TProjectOptionsReader)
void TProjectOptionsReader::DeclareProperties(TClassBuilder<TProjectOptionsReader>& B) {
  B.ReadOnly("Options", &TProjectOptionsReader::Options);
}

} // namespace

void TBaseProject::ReadUntypedOptions(const std::string& File) {
  // A snapshot project has no options of its own.
  const TProjectType type = ProjectType();
  if (type != TProjectType::ptSchemaCompare && type != TProjectType::ptDataCompare &&
      type != TProjectType::ptSchemaView)
    return;
  if (FOptions && FOptions->OptionsType() != TOptionsType::otNone)
    return;
  // Options of no type hold none of the option groups, so an element written by hand without
  // its OptionsType, or without the Class attributes the program writes, lost what it set.
  // The project's connections give the type; the element is read again into options of it,
  // and what it leaves out keeps the defaults of that kind.
  try {
    CreateOptions();
  } catch (const std::exception&) {
    return; // connections that make no options (a cross-dialect PostgreSQL pair) keep none
  }
  if (!FOptions || FOptions->OptionsType() == TOptionsType::otNone)
    return;
  TProjectOptionsReader reader;
  reader.FOptions = FOptions.get();
  TPFXML xml;
  if (!xml.LoadObjectFromFile(kProjectRootName, File, &reader))
    FProcessError = fmt::format("\"{}\": its Options cannot be read: {}", File, xml.LastError());
}

static void DropBlankMapItems(TMapList& Map) {
  for (int i = Map.Count() - 1; i >= 0; --i)
    if (Map.GetItem(i)->SourceName().empty() && Map.GetItem(i)->TargetName().empty())
      Map.Delete(i);
}

bool TBaseProject::LoadProject() {
  FProcessError.clear();
  if (!FolderExists(FFilePath)) {
    FProcessError = fmt::format("The project path {} no longer exists", FFilePath);
    return false;
  }
  if (!FileExists(FullFileName())) {
    FProcessError = fmt::format("The project file {} no longer exists", FFilePath + FFilename);
    return false;
  }
  // Reading the name renames the project (the file name follows it), so the file read is
  // remembered for the messages.
  const std::string file = FullFileName();
  TPFXML xml;
  bool ok = xml.LoadObjectFromFile(kProjectRootName, file, this);
  if (!ok) {
    // The reader names the file for parse errors; a refused value (a connection class that is
    // none) comes without it.
    const std::string& why = xml.LastError();
    if (why.empty())
      FProcessError = fmt::format("The project file {} cannot be read", file);
    else if (why.find(file) == std::string::npos)
      FProcessError = fmt::format("\"{}\": {}", file, why);
    else
      FProcessError = why;
  }
  // A connection value that is no value (a port "42x85") would connect elsewhere than the file
  // says, to a default port and perhaps another server's database: the file is refused.
  if (ok)
    for (const TUnreadableValue& value : xml.UnreadableValues()) {
      const char* side = value.Object == FSourceConnection.get() ? "source"
                         : value.Object == TargetConnection()     ? "target"
                                                                  : nullptr;
      if (!side)
        continue;
      FProcessError = fmt::format("\"{}\": the {} connection's {} \"{}\" is not {}", file, side, value.Property,
                                  value.Text, value.Expected);
      ok = false;
      break;
    }
  FFileWarnings.clear();
  if (ok) {
    FOwnFile = file;
    ReadUntypedOptions(file);
    // Files of other versions keep loading; what this one does not read is told, not dropped.
    FFileWarnings = UnreadProjectElements(file, *this);
  }
  FPasswordNotice = xml.PasswordNotice();
  DropBlankMapItems(*FMapList);
  RefreshCurrentDateTime();
  for (TBaseConnection* side : {FSourceConnection.get(), TargetConnection()})
    if (side)
      side->ConnectDataChanged = false;
  FIsLoaded = ok;
  return ok;
}

void TBaseProject::HoldSecrets(TBaseConnection* Connection,
                               std::vector<std::pair<const TPropInfo*, std::string>>& Held) {
  Held.clear();
  if (!Connection || Connection->SavePassword())
    return;
  // Every secret of the connection follows its save-password choice, not only Password.
  const bool changed = Connection->ConnectDataChanged;
  const bool password_set = Connection->PasswordSet;
  for (const TPropInfo* prop : Connection->ClassType().PublishedProperties()) {
    if (!prop->Type().IsString() || !ContainsText(prop->Name(), "password") || !prop->HasSetter())
      continue;
    Held.emplace_back(prop, prop->GetStr(*Connection));
    prop->SetStr(*Connection, "");
  }
  Connection->ConnectDataChanged = changed;
  Connection->PasswordSet = password_set;
}

void TBaseProject::RestoreSecrets(TBaseConnection* Connection,
                                  std::vector<std::pair<const TPropInfo*, std::string>>& Held) {
  if (!Connection) {
    Held.clear();
    return;
  }
  const bool changed = Connection->ConnectDataChanged;
  const bool password_set = Connection->PasswordSet;
  for (auto& [prop, value] : Held)
    prop->SetStr(*Connection, value);
  Connection->ConnectDataChanged = changed;
  Connection->PasswordSet = password_set;
  Held.clear();
}

bool TBaseProject::BeforeSave() {
  if (!FolderExists(FFilePath)) {
    FProcessError = fmt::format("The project path {} no longer exists", FFilePath);
    return false;
  }
  if (FFilename.empty())
    UpdateFilename();
  if (FFilename.empty()) {
    FProcessError = "The project file name is blank, please ensure the project name is not empty";
    return false;
  }
  HoldSecrets(FSourceConnection.get(), FHoldSrcSecrets);
  return true;
}

void TBaseProject::AfterSave() { RestoreSecrets(FSourceConnection.get(), FHoldSrcSecrets); }

std::string TBaseProject::FileOwnerClash() const {
  // Names that differ only in characters a file name cannot hold ("a/b", "ab") give one file:
  // the second project saved would silently replace the first.
  const std::string file = FullFileName();
  if (file == FOwnFile)
    return {};
  const std::optional<std::string> owner = StoredProjectName(file);
  if (!owner || *owner == FProjectName)
    return {};
  return fmt::format("The project \"{}\" is not saved: its file \"{}\" belongs to the project "
                     "\"{}\". Give one of them another name",
                     FProjectName, file, *owner);
}

bool TBaseProject::SaveProject(bool UseFormattedStyle) {
  if (!BeforeSave())
    return false;
  if (std::string clash = FileOwnerClash(); !clash.empty()) {
    AfterSave();
    FProcessError = std::move(clash);
    return false;
  }
  FProcessError.clear();
  FProjectNameChanged = false;
  if (FMapList->Active())
    for (int i = FMapList->Count() - 1; i >= 0; --i)
      if (FMapList->GetItem(i)->SourceIsNew && FMapList->GetItem(i)->TargetIsNew)
        FMapList->Delete(i);
  bool ok = false;
  try {
    TPFXML xml;
    xml.SetAddCRLF(UseFormattedStyle);
    ok = xml.SaveObjectToFile(kProjectRootName, FullFileName(), this);
    if (ok)
      FOwnFile = FullFileName();
    else
      FProcessError = xml.LastError();
  } catch (const std::exception& e) {
    FProcessError = fmt::format("cannot save \"{}\": {}", FullFileName(), e.what());
  }
  RefreshCurrentDateTime();
  AfterSave();
  return ok;
}

// ---- Copy ---------------------------------------------------------------------------------

void TBaseProject::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TBaseProject*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  const TProjectType own_type = FProjectType;
  CopyObjectProperties(src, this);
  FProjectType = own_type;
  SetFilename(src->Filename());
  FIsLoaded = src->IsLoaded();
  LastRun = src->LastRun;
  FProcessError = src->ProcessError();
  ProjectID = src->ProjectID;
  RunAsCmdLine = src->RunAsCmdLine;
  RunAction = src->RunAction;
  FIgnoreDependents = src->IgnoreDependents();
  AllowDependDrop = src->AllowDependDrop;
  SetFilePath(src->FilePath());
  FPersistCustomTabs = src->PersistCustomTabs();
}

} // namespace orv
