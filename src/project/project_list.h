#pragma once
// TProjectListItem, TProjectList and TInternalProjectMgr: one entry per project file with what
// the project manager shows without opening it, the run state of that project, and the stored
// content of the project list file.

#include "project/project_groups.h"
#include "project/project_types.h"

#include "model/connection.h"

#include "core/collection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace orv {

class TBaseProject;
class TCompleteItem;
class TFilterList;
class TManagePreferences;
class TSystemLayoutCfg;
class TProjectList;

ORV_ENUM(TSortStyle, ssGroupRunDate, ssGroupName, ssProjectName, ssRunDate)
ORV_ENUM(TRunStyle, rsNormal, rsRefreshSchema, rsRefreshData)
ORV_ENUM(TScriptDisplay, sdAlways, sdOnError, sdNever)
ORV_ENUM(TSyncOnComp, socNone, socShow, socRun, socSave, socPrint, socHistoryRun)

class TProjectListItem : public TCollectionItem {
  ORV_CLASS(TProjectListItem, TCollectionItem)
public:
  TProjectListItem();
  ~TProjectListItem() override;

  // ---- Stored ----
  /// Unique in the list; layouts and history items refer to it. -1 until the list gives one.
  int32_t ID = -1;
  std::string ProjectName;
  std::string ProjectFilename;
  int32_t ProjectGroupID = 0;
  TProjectType ProjectType = TProjectType::ptSchemaCompare;
  const std::string& Source() const { return FSource; }
  void SetSource(const std::string& Value);
  TConnectType SourceType = TConnectType::ctSQLServer;
  const std::string& Target() const { return FTarget; }
  void SetTarget(const std::string& Value);
  TConnectType TargetType = TConnectType::ctSQLServer;
  TDateTime LastRun = 0;
  TDateTime LastSaved() const { return FLastSaved; }
  void SetLastSaved(TDateTime Value);
  /// False whenever the source is a snapshot, backup or folder.
  bool AskSrcPassword() const;
  void SetAskSrcPassword(bool Value) { FAskSrcPassword = Value; }
  bool AskTgtPassword() const;
  void SetAskTgtPassword(bool Value) { FAskTgtPassword = Value; }
  bool Selected = false;
  int32_t Favourite = 0;
  int32_t CompareCfgID = -1;
  bool AutoDeletePrint = true;
  bool AutoDeleteDS = true;
  bool AutoSaveScript = false;
  bool AutoRefresh = false;
  /// The real filter list, or while the list is being written and the filter is not to be
  /// kept, an empty stand-in.
  TFilterList* FilterList() const;
  TFilterList* DataFilterList() const;
  bool IgnoreDependents = false;
  bool AllowDependDrops = false;
  bool HasOnCompletion = false;
  std::string ScriptDisplayCfg;
  int32_t LastLoadState = 0;
  bool IsNew = false;

  // ---- Status and run state (not stored) ----
  TItemStatus ItemStatus = TItemStatus::psNone;
  TItemStatus DataItemStatus = TItemStatus::psNone;
  std::string AlertMsg, AlertMsgTarget, CompletedStatusMsg, UpdateMsg;
  int32_t ErrorState = 0;
  bool Running = false, DataRunning = false, Loading = false, Comparing = false,
       DataComparing = false, Connecting = false, Scripting = false, DataScripting = false,
       GeneratingScript = false, Printing = false, Emailing = false, SkipRequested = false,
       Updated = false, DataUpdated = false;
  int64_t ProgressPosition = 0, ProgressTotal = 0;
  TDateTime StartedRun = 0;
  TRunStyle RunStyle = TRunStyle::rsNormal;
  TScriptDisplay ScriptDisplay = TScriptDisplay::sdAlways;
  TSyncOnComp SOC = TSyncOnComp::socNone;
  bool AutoRunScript = false, CloseSchemaTab = false, CloseDataTab = false, AsSingleScript = false,
       AsHistory = false, AsCmdDone = false, PreventOnComp = false, IsOnCComplete = false,
       DoDefaultLog = false, SwitchActive = false, DidSwitch = false;
  TCompleteItem* NextOnCom() const { return FNextOnCom; }
  /// The quit step (ActionID 99) also ends everything.
  void SetNextOnCom(TCompleteItem* Value);
  bool EnditAll() const { return FEnditAll; }
  std::string FileToPrint, PrintName, ScriptFilename;
  int32_t PrintType = 0;
  /// Known while the program runs; never stored.
  std::string SourcePassword, TargetPassword;
  std::string OverrideSrcServer, OverrideTgtServer, OverrideSrcUser, OverrideTgtUser, OverrideSrcDB,
      OverrideTgtDB, OverrideSrcPassword, OverrideTgtPassword;
  bool IsChanged = false;
  bool Saved() const { return FSaved; }
  /// True also clears IsNew and IsChanged.
  void SetSaved(bool Value);
  bool IsDup = false, IsTemporary = false, ScheduleForDelete = false, AlsoRemoveFile = false,
       IsGroupChanged = false, WarnInEdit = false, FilterListUsed = false, IsV5Import = false,
       ForceProjectNameChange = false, RevertPathToStd = false;
  /// A new, temporary or deleted entry lives only while the program runs: the list file never
  /// holds it.
  bool WrittenToFile() const override { return !IsNew && !IsTemporary && !ScheduleForDelete; }
  std::string OldFilename, NewFileName;
  int32_t NodeIndex = 0;
  const std::string& ShortSource() const { return FShortSource; }
  const std::string& ShortTarget() const { return FShortTarget; }
  /// Sets the short forms apart from Source and Target (which otherwise give them).
  void SetShortForms(const std::string& ShortSource, const std::string& ShortTarget) {
    FShortSource = ShortSource;
    FShortTarget = ShortTarget;
  }
  TTabType TabType() const;
  TBaseConnection* TmpConnect = nullptr;

  // ---- Script viewer settings, kept in ScriptDisplayCfg ----
  int32_t ScriptFontSize() const;
  void SetScriptFontSize(int32_t Value);
  bool ScriptFlag(int Position) const;
  void SetScriptFlag(int Position, bool Value);
  bool Script_ShowSpecial() const { return ScriptFlag(3); }
  bool Script_CaseSens() const { return ScriptFlag(4); }
  bool Script_Whole() const { return ScriptFlag(5); }
  bool Script_WrapS() const { return ScriptFlag(6); }
  bool Script_RegEx() const { return ScriptFlag(7); }
  bool Script_WW() const { return ScriptFlag(8); }

  // ---- Operations ----
  TProjectList* OwnerCollection() const;
  TProjectList* ProjectList() const { return OwnerCollection(); }
  /// Assign with the filters when the source's filter is to be kept.
  void Assign(const TPersistent* Source) override;
  void Assign(const TPersistent* Source, bool WithFilter);
  /// Copies a loaded project's data into the entry; nil does nothing.
  void AssignProjectData(const TBaseProject* AProject);
  /// Whether no other entry of the list has that name (ASCII case ignored) or a name that gives
  /// the same project file name.
  bool AllowProjectName(const std::string& AName) const { return ProjectNameClash(AName).empty(); }
  /// Why AName cannot be this entry's name, naming the entry that has it or its file name;
  /// empty when it can.
  std::string ProjectNameClash(const std::string& AName) const;
  bool SetUntitledName();
  /// A free name for a copy of the project; empty when none was found.
  std::string CreateDupName(const std::string& AName, const std::string& OrgFile) const;
  std::string ProjectTypeText() const;
  static std::string ExtractServer(const std::string& Value);
  static std::string ExtractDB(const std::string& Value);
  bool HasSourcePassword() const;
  bool HasTargetPassword() const;
  void ResetVariables(bool PreserveSwitchState);
  std::string SourceAndTarget() const { return FSource + " - " + FTarget; }
  void SetStatus(TItemStatus AStatus, const std::string& AMsg);
  bool HasConnectionOverrides() const;
  void ClearConnectionOverrides();
  bool IsActive() const;
  void AddUnSelected(const std::string& ObjName, int32_t AID);
  bool IsUnselected(const std::string& ObjName) const;
  void RemoveUnselected(const std::string& ObjName);
  void ClearUnselected() { FUnSelectedObjects.clear(); }
  /// The folder part of ProjectFilename, with its delimiter.
  std::string ProjectPath() const;
  /// Points ProjectFilename at the file of the same name in NewPath when that exists.
  bool ChangeProjectPath(const std::string& NewPath);

  int32_t DisplayPosition() const { return FDisplayPosition; }
  void SetDisplayPosition(int32_t Value) { FDisplayPosition = Value; }

private:
  std::string FSource, FTarget, FShortSource, FShortTarget;
  TDateTime FLastSaved = 0;
  bool FAskSrcPassword = true, FAskTgtPassword = true;
  std::unique_ptr<TFilterList> FFilterList, FDataFilterList, FHoldFilterList, FHoldDataFilterList;
  TCompleteItem* FNextOnCom = nullptr;
  bool FEnditAll = false;
  bool FSaved = false;
  int32_t FDisplayPosition = 0;
  std::map<std::string, int32_t> FUnSelectedObjects;
};

class TProjectList : public TBaseCollection {
  ORV_CLASS(TProjectList, TBaseCollection)
public:
  explicit TProjectList(TManagePreferences* AManagePreferences = nullptr,
                        TSystemLayoutCfg* ASysLayout = nullptr);

  TSystemLayoutCfg* SysLayout() const { return FSysLayout; }
  TManagePreferences* ManagePreferences() const { return FManagePreferences; }
  /// True while the list file is being written.
  bool Saving = false;
  /// Whether the running program still refers to an entry (a tab loading or editing it): the
  /// clean-up before a save then leaves it in the list, though not in the file. Empty: none is.
  std::function<bool(const TProjectListItem*)> EntryInUse;

  /// A new entry with a fresh ID and an untitled name, marked IsNew.
  TProjectListItem* Add();
  /// The ID a new entry gets: above every ID in the list and above every ID given before, so
  /// that the ID of a deleted project is never given again.
  int32_t NextID() const;
  /// Never lowers the mark: IDs below Value count as given.
  void RaiseNextID(int32_t Value);
  /// Counts UsedID as given, so that only IDs above it are given from now on.
  void RaisePastID(int32_t UsedID);
  /// Gives out NextID and moves the mark past it.
  int32_t TakeNewID();
  TProjectListItem* GetItem(int Index) const { return ItemAs<TProjectListItem>(Index); }
  /// The user's delete: removes the entry, first deleting its project file when the
  /// preferences or the entry ask for it. The entry goes in every case; the result is why its
  /// file was refused or could not be deleted (empty otherwise). An index out of range does
  /// nothing.
  std::string Delete(int Index);
  /// Deletes the entry's project file, but only a regular ".xlp" file inside the project folder
  /// (links resolved, never deleted through one) and never for a temporary entry. Empty when
  /// the file was deleted or there was none; else why it stays.
  std::string DeleteUnderlyingFile(int Index);
  /// Removes and frees the entry and leaves its project file alone, whatever the preferences
  /// say: the clean-up before a save drops entries this way.
  void RemoveEntry(int Index);
  TProjectListItem* FindByID(int32_t ProjectID) const;
  TProjectListItem* FindByName(const std::string& AProjectName) const;
  TProjectListItem* FindByFilename(const std::string& AFilename) const;
  void SetSelect(int32_t GroupID, bool Action);
  /// Makes sure every entry's group exists and marks the groups in use.
  void SetActiveGroups(TProjectGroups& AProjectGroup);
  int CountInGroup(int32_t GroupID) const;
  int RunningCount() const;
  std::string GetProjectCommaList(const TProjectListItem* ExcludeValue) const;
  void MakeFavourite(int Index);
  void ClearFavourite(int Index);
  virtual void Sort(TSortStyle SortStyle, bool Ascending);
  void Loaded() override;

  /// Checks that a file is a project of the older generation and reads its name and type:
  /// 0 missing or too short, 1 valid, 2 not valid; ErrMsg says why.
  static int ValidateProject(const std::string& AFilename, std::string& ErrMsg,
                             std::string& AProjectName, TProjectType& AProjectType);
  /// Makes an entry for an older project file (temporary unless DoAdd); false with ErrMsg on
  /// failure, or with CurItem on the entry that already has the name.
  bool ImportV6Project(const std::string& Filename, TProjectListItem*& CurItem, std::string& ErrMsg,
                       bool DoAdd);

private:
  TManagePreferences* FManagePreferences;
  TSystemLayoutCfg* FSysLayout;
  int32_t FNextID = 0;
};

/// The stored content of the project list file.
class TInternalProjectMgr : public TPersistent {
  ORV_CLASS(TInternalProjectMgr, TPersistent)
public:
  explicit TInternalProjectMgr(TManagePreferences* AManagePreferences = nullptr,
                               TSystemLayoutCfg* ASysLayout = nullptr);
  ~TInternalProjectMgr() override;

  TProjectList* ProjectList() const { return FProjectList.get(); }
  TProjectListSettings* ProjectSettings() const { return FProjectSettings.get(); }
  TProjectGroups* ProjectGroups() const { return FProjectGroups.get(); }
  TServerList* ServerList() const { return FServerList.get(); }

  static constexpr const char* kRootName = "ProjectManager";

private:
  std::unique_ptr<TProjectList> FProjectList;
  std::unique_ptr<TProjectListSettings> FProjectSettings;
  std::unique_ptr<TProjectGroups> FProjectGroups;
  std::unique_ptr<TServerList> FServerList;
};

} // namespace orv
