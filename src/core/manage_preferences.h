#pragma once
// TManagePreferences: owns the preferences tree, seeds it with first-run values, loads and
// saves "LarchOptions.xml" in the project folder, converts an older "SystemSettings.xml" once,
// and rebuilds folders and file when neither can be used.

#include "core/core_types.h"
#include "core/legacy_settings.h"
#include "core/preferences.h"

#include <memory>
#include <string>

namespace orv {

class TPFXML;

ORV_ENUM(TPLoadState, plNone, plLoaded, plLegacy, plError, plRecreate)

inline constexpr const char* kLarchOptionsFile = "LarchOptions.xml";
inline constexpr const char* kLarchOptionsCoreName = "LarchOptions";

class TManagePreferences : public TPersistent {
  ORV_CLASS(TManagePreferences, TPersistent)
public:
  /// Needs core settings that already hold the project folder; they are not owned and must
  /// outlive the manager.
  explicit TManagePreferences(TLarchCoreSettings& ACoreSettings);
  ~TManagePreferences() override;

  TSystemSettings* LegacySettings() const { return FLegacySettings.get(); }
  TPreferences* Preferences() const { return FPreferences.get(); }
  const std::string& ErrorMsg() const { return FErrorMsg; }
  /// Empty, or why the last save of the settings file failed (it names the file).
  const std::string& SaveError() const { return FSaveError; }
  /// Empty, or what the last load did with a settings file it could not read: the file, why,
  /// the copy it kept, and that the settings start from their defaults. For the run to say.
  const std::string& ResetNotice() const { return FResetNotice; }
  TLarchCoreSettings& CoreSettings() const { return *FCoreSettings; }
  TPLoadState LoadState() const { return FLoadState; }
  void SetLoadState(TPLoadState Value) { FLoadState = Value; }
  bool Has7Convert() const { return FHas7Convert; }
  void SetHas7Convert(bool Value) { FHas7Convert = Value; }

  /// Loads "LarchOptions.xml" from SettingsPath (empty: the core settings' project folder),
  /// else converts an older file, else rebuilds. False when a rebuild failed or an older file
  /// could not be read. A settings file the reader rejects is kept as
  /// "LarchOptions.xml.unreadable" (then "….unreadable-2", and so on: no copy is overwritten)
  /// before anything replaces it, and ResetNotice says so.
  bool LoadSettings(const std::string& SettingsPath);
  /// Saves into the core settings' project folder.
  bool SaveSettings(TPFXML* AXML = nullptr);
  /// False with ErrorMsg "Your settings path was not found" when the folder does not exist.
  bool SaveSettings(const std::string& SettingsPath, TPFXML* AXML);
  /// Moves the project folder (creating it) and the sub-folders beneath it; the settings store
  /// is not written.
  bool SetFolders(const std::string& NewPath);
  /// Converts Path + "SystemSettings.xml" when it exists; false when there is none (state
  /// plNone) or it cannot be read (plError).
  bool LoadLegacySettings(const std::string& Path);
  void ConvertLegacySettings();
  void RecreateSettings(const std::string& Path);

  /// A manager of its own, holding the values this one holds now (copied as a save and a load
  /// would), over Over (a command thread's own copy of the core settings) or, without it, over
  /// the same core settings. Throws std::runtime_error naming what failed.
  std::unique_ptr<TManagePreferences> Snapshot(TLarchCoreSettings* Over = nullptr) const;

  TProjectType GetDefaultProjectType() const;
  /// The project-list file: "SLSS_ProjectList7.xml" when it exists, else "SLSS_ProjectList.xml"
  /// when that exists, else the "7.xml" form; sets Has7Convert to whether the "7.xml" form won.
  std::string GetProjectListFilename();
  /// As GetProjectListFilename for another folder (empty: the project folder), without
  /// touching Has7Convert; OnlyWithV6 always gives the ".xml" form.
  std::string GetListProspectiveFilename(const std::string& ANewPath, bool OnlyWithV6) const;

private:
  void SeedFirstRunValues();
  void KeepUnreadableFile(const std::string& File, const std::string& Why);

  std::unique_ptr<TSystemSettings> FLegacySettings;
  std::unique_ptr<TPreferences> FPreferences;
  std::string FSaveError;
  std::string FResetNotice;
  std::string FErrorMsg;
  TLarchCoreSettings* FCoreSettings;
  std::string FProjectFolder;
  TPLoadState FLoadState = TPLoadState::plNone;
  bool FHas7Convert = false;
};

/// Registers the settings classes (preferences tree, older settings, proxy and e-mail) that
/// files create by name. Calling it again does nothing.
void RegisterSettingsClasses();

} // namespace orv
