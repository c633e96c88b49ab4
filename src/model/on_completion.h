#pragma once
// TOnCompletion of TCompleteItem: the actions a project runs when a comparison finishes, their
// output file names, their identities and the hash that protects a stored script.

#include "core/collection.h"

#include <optional>
#include <string>

namespace orv {

ORV_ENUM(TCompAction, caDisplaySync, caSyncSave, caExecuteSync, caCompReport, caSchemaReport,
         caDataReport, caEmailFile, caEmailLog, caRunProject, caRunAfterScript, caSaveSnap,
         caSaveSrcSnap, caSaveTgtSnap, caCloseTab, caBulkDataExport, caExecScript2, caQuit)
ORV_ENUM(TCompErrorAction, caNotDefined, caContinue, caStopOnError)
ORV_ENUM(TCompLogAction, laDiscard, laSaveToDisk, laEmailLog, laEmailLogAsAtt)
ORV_ENUM(TCompPrintAction, paSchemaSrc, paCompSchema, paCoSchemaDetail, paData, paDataDetail,
         paScript, paSchemaTgt)

class TCompleteItem;
class TOnCompletion;

/// What completion steps need of the project that owns them: the expansion of file-name
/// macros. The projects subsystem implements it.
class TCompletionProject {
public:
  virtual ~TCompletionProject() = default;
  /// Value with its macros expanded for ACompItem (nil: the project's own log).
  virtual std::string GenerateFilename(const std::string& Value, const TCompleteItem* ACompItem,
                                       bool BlankSchemaInfo, bool NoFileStrip) const = 0;
};

/// What completion steps need of the user's preferences.
class TCompletionSettings {
public:
  virtual ~TCompletionSettings() = default;
  /// The folder scripts are saved to; with or without a trailing separator.
  virtual std::string ScriptFolder() const = 0;
};

class TCompleteItem : public TCollectionItem {
  ORV_CLASS(TCompleteItem, TCollectionItem)
public:
  TCompleteItem();

  /// The kind's ordinal, 99 for caQuit, -1 when no action is chosen.
  int32_t ActionID = -1;
  TCompPrintAction PrintAction = TCompPrintAction::paSchemaSrc;
  /// A file name with macros, a project name, or the export folder, by kind.
  std::string ItemName;
  TCompErrorAction ErrorAction = TCompErrorAction::caNotDefined;
  TCompLogAction LogAction = TCompLogAction::laDiscard;
  int32_t ErrorThreshold = 0;
  bool HideTab = false;
  /// 0 none, 1 "Not Equal", 2 "In Src", 3 "Different", 4 "In Tgt".
  int32_t BulkExportStyle = 0;
  int32_t BulkExportMode = 0;
  std::string ExecScript;
  /// GetHashScript of ExecScript when it was last edited.
  std::string ExecScriptHash;
  /// 0 requires the hash check before running.
  int32_t ExecScriptState = 0;
  bool ExecScriptOnSrc = false;
  int32_t ExecScriptWait = 60;
  bool ExecAlways = true;
  std::string EmailTo;
  std::string EmailCC;
  std::string EmailBCC;
  std::string Subject;
  std::string Body;
  /// Comma list of attachments; "{" OCID "}" refers to another action's file.
  std::string AttachmentList;
  int32_t RunState = 0;
  bool EmailOnDiff = false;
  /// The identity of the action within the project, computed at creation.
  int32_t OCID = 0;

  // Not persisted.
  TCompleteItem* NextOnCom = nullptr;
  bool Done = false;
  std::string ActualFileName;
  bool FileRenamePending = false;
  int32_t ProjectItemID = -1;
  /// 0 to 9998, drawn at creation; the "%1" file-name macro.
  int32_t RandomNum() const { return FRandomNum; }
  /// The preferences of the owning list, or nil.
  const TCompletionSettings* SystemSettings() const;

  /// The kind; nothing when no action is chosen.
  std::optional<TCompAction> Action() const;
  /// The action a stored ActionID gives, as Action reads it; none for a number that is no action.
  static std::optional<TCompAction> ActionOfID(int32_t ID);
  /// Stores the kind (99 for caQuit) and returns the item.
  TCompleteItem& SetAnAction(TCompAction AAction);
  /// ActionID, with the quit action's 99 read as 20 (its row in the editor).
  int32_t GetActionID() const { return ActionID == 99 ? 20 : ActionID; }
  /// The owning list, or nil.
  TOnCompletion* OnComp() const;

  /// ItemName expanded for this item; empty outside a list with a project.
  std::string GetSaveName(bool BlankName) const;
  /// ItemName expanded, in the script folder when it names none, with "." + DefaultExt when it
  /// has no extension.
  std::string GetFullSaveName(const std::string& DefaultExt) const;
  std::string CalcFileName(const std::string& Value, const TCompleteItem* ACompItem,
                           bool BlankSchemaInfo, bool NoFileStrip) const;
  /// The number between the first "{" and the next "}"; -1 when there is none.
  static int32_t GetFileNameOCID(const std::string& ARef);

  std::string BulkStyle() const;
  /// "Save All <style> rows to <folder>/" for a bulk export with a folder; else empty.
  std::string BulkDetails() const;
  /// 8 upper-case hex digits protecting ExecScript against edits outside the editor.
  std::string GetHashScript() const;

  /// Copies the settings of another item; its identity and EmailOnDiff stay this item's own.
  void Assign(const TPersistent* Source) override;

private:
  int32_t FRandomNum = 0;
};

class TOnCompletion : public TBaseCollection {
  ORV_CLASS(TOnCompletion, TBaseCollection)
public:
  explicit TOnCompletion(const TCompletionProject* OwnerProject = nullptr,
                         const TCompletionSettings* ASystemSettings = nullptr);
  ~TOnCompletion() override;

  bool Active = false;
  bool ActiveLog = false;
  bool AppendLog = false;
  /// The log file name, with file-name macros.
  std::string LogFileName;

  // The runner's state; not persisted.
  std::string SrcServDB;
  std::string TgtServDB;
  int32_t LastCompFail = 0;
  int32_t LastCompError = 0;
  int32_t LastErrorCount = 0;
  // Rows with a difference after a data comparison: a table may hold more than 2^31 rows.
  int64_t LastDErrorCount = 0;
  bool WantStop = false;

  const TCompletionProject* OwnerProject() const { return FOwnerProject; }
  const TCompletionSettings* SystemSettings() const { return FSystemSettings; }
  /// LogFileName expanded by the project; throws std::logic_error without a project.
  std::string ActualLogFilename() const;

  TCompleteItem* Add() { return static_cast<TCompleteItem*>(TCollection::Add()); }

protected:
  /// A new step whose identity is already taken gets another one: other steps refer to it by
  /// its OCID, so two equal ones would mix up their files.
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

public:
  TCompleteItem* GetItem(int Index) const { return ItemAs<TCompleteItem>(Index); }
  void SetItem(int Index, const TCompleteItem& Value) { GetItem(Index)->Assign(&Value); }
  /// The first item with that OCID, or nil.
  TCompleteItem* GetItemFromOCID(int32_t AOCID) const;
  bool HasExecScript() const;
  void ResetDoneList();

private:
  const TCompletionProject* FOwnerProject;
  const TCompletionSettings* FSystemSettings;
};

/// The key of the stored-script check: the file named by ORV_SCRIPT_GUARD_KEY_FILE (mode 0600),
/// else the built-in default. Throws naming the file when it is unusable.
std::string ScriptGuardKey();

} // namespace orv
