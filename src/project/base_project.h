#pragma once
// TBaseProject with TSmallProject and TStandardProject: one job the user keeps, its connections,
// option set, name map, load filters and completion steps, and its ".xlp" project file.

#include "project/project_types.h"

#include "model/connection.h"
#include "model/map_list.h"
#include "model/on_completion.h"
#include "model/schema.h"
#include "project/options.h"

#include "core/collection.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TPreferences;
class TManagePreferences;
struct TFilterCompareValues;

/// The project file extension.
inline constexpr const char* kProjectFileExt = ".xlp";
/// The root element of a project file.
inline constexpr const char* kProjectRootName = "Project";

class TBaseProject : public TPersistent, public TCompletionProject, public TCompletionSettings {
  ORV_CLASS(TBaseProject, TPersistent)
public:
  explicit TBaseProject(TComponent* AOwner = nullptr, TPreferences* ASystemSettings = nullptr);
  ~TBaseProject() override;

  /// An empty project of the class that fits the type, in the preferences' project folder;
  /// psInternalFail (and nil) for the types that have no project class.
  static TItemStatus CreateProject(TProjectType LoadProjectType,
                                   std::unique_ptr<TBaseProject>& Project,
                                   TPreferences* APreferences);
  /// Creates the project of the caller's type and loads it from Filename. psMissing when no
  /// such file exists (here or in the project folder); psLoadFailed when it cannot be read
  /// (the project stays in AProject with ProcessError naming the file) or a connection's stored
  /// load type does not fit its class (AProject nil).
  static TItemStatus CreateAndLoadProject(const std::string& Filename, TProjectType LoadProjectType,
                                          std::unique_ptr<TBaseProject>& AProject,
                                          TPreferences* APreferences);
  static std::string ItemStatusText(int AValue);
  static std::string ItemStatusText(TItemStatus AValue) {
    return ItemStatusText(static_cast<int>(AValue));
  }

  // ---- Identity and file ----
  TComponent* Owner() const { return FOwner; }
  const std::string& Filename() const { return FFilename; }
  void SetFilename(const std::string& Value);
  const std::string& ProjectName() const { return FProjectName; }
  void SetProjectName(const std::string& Value);
  bool IsLoaded() const { return FIsLoaded; }
  void SetIsLoaded(bool Value) { FIsLoaded = Value; }
  virtual TProjectType GetProjectType() const { return FProjectType; }
  TProjectType ProjectType() const { return GetProjectType(); }
  void SetProjectType(TProjectType Value) { FProjectType = Value; }
  TDateTime LastRun = 0;
  int32_t GroupID() const { return FGroupID; }
  void SetGroupID(int32_t Value) { FGroupID = Value; }
  /// Always ends with a path delimiter (empty stays empty).
  const std::string& FilePath() const { return FFilePath; }
  void SetFilePath(const std::string& Value);
  std::string FullFileName() const { return FFilePath + FFilename + FileExt(); }
  void SetFullFileName(const std::string& Value);
  std::string FileExt() const { return GetFileExt(); }
  bool ProjectNameChanged() const { return FProjectNameChanged; }
  const std::string& ProcessError() const { return FProcessError; }
  /// Empty, or what the last load found unsafe about the file's stored passwords and what its
  /// next save does about it (TPFXML::PasswordNotice).
  const std::string& PasswordNotice() const { return FPasswordNotice; }
  /// What the last load of the project file passed over: elements that match no field of the
  /// object they sit in, list settings written where they are not read (UnreadProjectElements).
  const std::vector<std::string>& FileWarnings() const { return FFileWarnings; }
  void SetProcessError(const std::string& Value) { FProcessError = Value; }
  int32_t ProjectID = -1;
  bool RunAsCmdLine = false;
  TRunAction RunAction = TRunAction::raLoadSourceSchema;

  // ---- Connections, options and lists ----
  const std::string& SourceType() const { return FSourceType; }
  /// Replaces the source connection by a new object of the named connection class; throws
  /// std::runtime_error when the name is no connection class (the side then has none).
  void SetSourceType(const std::string& Value);
  TBaseConnection* SourceConnection() const { return FSourceConnection.get(); }
  virtual TBaseConnection* TargetConnection() const { return nullptr; }
  TOptions* Options() const { return FOptions.get(); }
  void SetOptions(std::unique_ptr<TOptions> Value);
  TMapList* MapList() const { return FMapList.get(); }
  TOnCompletion* OnCompletion() const { return FOnCompletion.get(); }
  const std::string& ColumnLoadFilter() const { return FColumnLoadFilter; }
  void SetColumnLoadFilter(const std::string& Value) { FColumnLoadFilter = Value; }
  const std::string& ObjectLoadFilter() const { return FObjectLoadFilter; }
  void SetObjectLoadFilter(const std::string& Value) { FObjectLoadFilter = Value; }
  TSoundOnDone SoundOnDone() const { return FSoundOnDone; }
  void SetSoundOnDone(TSoundOnDone Value) { FSoundOnDone = Value; }
  bool AutoRefreshAfterCompare() const { return FAutoRefreshAfterCompare; }
  void SetAutoRefreshAfterCompare(bool Value) { FAutoRefreshAfterCompare = Value; }
  bool PersistCustomTabs() const { return FPersistCustomTabs; }
  void SetPersistCustomTabs(bool Value) { FPersistCustomTabs = Value; }
  bool IgnoreDependents() const { return FIgnoreDependents; }
  void SetIgnoreDependents(bool Value) { FIgnoreDependents = Value; }
  int32_t MaxPacket = 0;
  std::string ExtProjectFolder;
  bool HasChanged = false;
  bool AllowDependDrop = false;
  std::string PrintFilename;
  TObject* BrowserObject = nullptr;
  TPreferences* Preferences() const { return FPreferences; }
  void SetPreferences(TPreferences* Value) { FPreferences = Value; }
  const std::string& LogRandom() const { return FLogRandom; }

  TSchema* SourceSchema() const { return FSourceSchema.get(); }
  /// Installs a loaded source schema; nil does nothing. Unless DoingSwitch, the old one is
  /// freed.
  void SetSourceSchema(std::unique_ptr<TSchema> NewSchema, bool DoingSwitch);
  /// Gives up the source schema without freeing it (the side switch keeps it alive).
  std::unique_ptr<TSchema> ReleaseSourceSchema() { return std::move(FSourceSchema); }
  TObject* SrcScriptManager() const { return FSrcScriptManager.get(); }
  void SetSrcScriptManager(std::unique_ptr<TObject> Value) { FSrcScriptManager = std::move(Value); }

  // ---- Computed ----
  bool IsCompareProject() const { return GetIsCompareProject(); }
  bool IsAppendLog() const;
  /// The source's display name, then " - " and the target's when there is a target.
  std::string SourceAndTarget() const;
  std::string SourceDatabase() const { return GetSourceDatabase(); }
  std::string TargetDatabase() const { return GetTargetDatabase(); }
  std::string LogFileName() const { return GetLogFileName(); }

  // ---- File-name macros ----
  /// Value with its macros expanded; throws std::runtime_error without preferences.
  std::string GenerateFilename(const std::string& Value, const TCompleteItem* ACompItem,
                               bool BlankSchemaInfo, bool NoFileStrip) const override;
  std::string ScriptFolder() const override;

  // ---- Load and save ----
  /// Reads FullFileName; false with ProcessError naming the file on failure.
  virtual bool LoadProject();
  /// Writes FullFileName (temporary file, then rename); false with ProcessError when refused
  /// or when the write fails, the previous file then left as it was.
  virtual bool SaveProject(bool UseFormattedStyle);
  /// (Re)creates Options for the connection types; keeps an option set of the fitting type.
  /// Throws std::runtime_error when the connections allow no option type.
  virtual void CreateOptions();
  virtual void ResetToBackupSchema() {}
  virtual bool PartOfSchema(int ID) const;
  virtual TResultTotals GetCompareTotals() const { return {}; }

  // ---- Print requests and command-line errors ----
  void AddPrintItem(const TPrintData& AItem) { FPrintList.push_back(AItem); }
  /// The oldest request, removed; throws std::runtime_error when there is none.
  TPrintData GetAndRemovePrintItem();
  void RemovePrintItem(int AIndex);
  const TPrintList& PrintList() const { return FPrintList; }
  void SetCmdError(int32_t ACount, const std::string& AMsg, const std::string& AFirstMsg = {});
  /// How the last script run stopped part-way (TCmdErrors::FStopped); empty: it did not.
  void SetCmdStopped(const std::string& How) { FCmdErrors.FStopped = How; }
  TCmdErrors ScriptErrors() const { return FCmdErrors; }
  /// The file this project was last read from or written to; empty for one never saved.
  const std::string& OwnFile() const { return FOwnFile; }

  // ---- File time stamp ----
  TDateTime FileDateTimestamp() const { return FFileDateTimestamp; }
  /// The project file's last-write time; 0 when there is no name or no file.
  TDateTime GetCurrentProjectTS() const;
  void RefreshCurrentDateTime();
  bool HasCurrentDateTimeChanged() const;

  void Assign(const TPersistent* Source) override;

protected:
  virtual std::string GetFileExt() const { return kProjectFileExt; }
  virtual bool GetIsCompareProject() const { return false; }
  virtual std::string GetSourceDatabase() const;
  virtual std::string GetTargetDatabase() const { return {}; }
  virtual void UpdateFilename();
  virtual bool BeforeSave();
  virtual void AfterSave();
  /// Why saving would replace another project's file; empty when the file is free or this
  /// project's own.
  std::string FileOwnerClash() const;
  virtual std::string GetLogFileName() const;

  /// A connection of the kind a project file names; for a kind that is none of the program's,
  /// throws "Cannot create source type because cannot find Connection.Types." + ClassName
  /// (the one text for either side).
  static std::unique_ptr<TBaseConnection> CreateConnection(const std::string& ClassName);
  /// The option type of a one-sided project for the source's load type.
  void CreateViewOptions();
  void ReplaceOptions(int OptionsType);
  /// Clears, and remembers, every secret of Connection when it does not save its password.
  void HoldSecrets(TBaseConnection* Connection,
                   std::vector<std::pair<const TPropInfo*, std::string>>& Held);
  static void RestoreSecrets(TBaseConnection* Connection,
                             std::vector<std::pair<const TPropInfo*, std::string>>& Held);
  std::unique_ptr<TBaseConnection> ReleaseSourceConnectionForSwitch() {
    return std::move(FSourceConnection);
  }
  void SetSourceConnectionForSwitch(std::unique_ptr<TBaseConnection> Connection, std::string Type) {
    FSourceConnection = std::move(Connection);
    FSourceType = std::move(Type);
  }

  TProjectType FProjectType = TProjectType::ptSchemaCompare;

private:
  TComponent* FOwner;
  std::string FFilename;
  std::string FProjectName;
  bool FIsLoaded = false;
  int32_t FGroupID = 0;
  std::string FFilePath;
  std::unique_ptr<TBaseConnection> FSourceConnection;
  std::string FSourceType;
  std::unique_ptr<TOptions> FOptions;
  std::string FPasswordNotice;
  std::vector<std::string> FFileWarnings;
  /// After a load: options of no type are made of the project's kind and the file's Options
  /// element is read into them.
  void ReadUntypedOptions(const std::string& File);
  std::string FProcessError;
  std::unique_ptr<TSchema> FSourceSchema;
  std::unique_ptr<TMapList> FMapList;
  std::string FColumnLoadFilter;
  std::string FObjectLoadFilter;
  std::unique_ptr<TOnCompletion> FOnCompletion;
  bool FAutoRefreshAfterCompare = false;
  std::vector<std::pair<const TPropInfo*, std::string>> FHoldSrcSecrets;
  TSoundOnDone FSoundOnDone = TSoundOnDone::sodNone;
  bool FProjectNameChanged = false;
  bool FPersistCustomTabs = true;
  TPreferences* FPreferences;
  std::string FLogRandom;
  bool FIgnoreDependents = false;
  mutable std::string FLogFileName;
  std::unique_ptr<TObject> FSrcScriptManager;
  TPrintList FPrintList;
  TDateTime FFileDateTimestamp = 0;
  TCmdErrors FCmdErrors;
  /// The file this object last read or wrote: saving over it needs no ownership check.
  std::string FOwnFile;
};

/// The base of the one-sided projects; it adds only the choice of stored properties.
class TSmallProject : public TBaseProject {
  ORV_CLASS(TSmallProject, TBaseProject)
public:
  using TBaseProject::TBaseProject;
};

/// The base of the two-sided projects; it adds only the choice of stored properties.
class TStandardProject : public TBaseProject {
  ORV_CLASS(TStandardProject, TBaseProject)
public:
  using TBaseProject::TBaseProject;
};

/// Text cleaned for use as a file name: no < > | " / * ?, no \ and : unless AllowPath, no
/// dots with RemoveDots, no control characters, at most 254 characters.
std::string MakeValidFileName(const std::string& Source, bool AllowPath, bool RemoveDots);

/// The file name (without folder and extension) a project of that name is saved under; two
/// names that give the same one would share a file.
std::string ProjectFileNameFor(const std::string& ProjectName);

/// The project name stored in a project file, or nothing when the file is missing or holds no
/// readable name.
std::optional<std::string> StoredProjectName(const std::string& AFilename);

/// CreateAndLoadProject with the preferences of a preferences manager.
TItemStatus LoadProjectFile(const std::string& Filename, TProjectType LoadProjectType,
                            std::unique_ptr<TBaseProject>& AProject,
                            TManagePreferences& APreferences);

void CopyFilterCompareValues(const TFilterCompareValues& Source, TFilterCompareValues& Dest);

} // namespace orv
