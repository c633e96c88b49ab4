#pragma once
// TfSnapshotConnect: the frame of a side read from a snapshot file: the file (with the
// recently used ones), and the preview of the snapshot's database type, server, database,
// creation time and filter state that the controller loads.

#include "core/core_types.h"
#include "ui/projects/connect_form.h"

#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace orv::ui {

class TClickLabel;

/// What the preview of a snapshot shows; the frame keeps a copy of the loaded schema's facts.
struct TSnapshotPreview {
  std::string ServerVersion;
  std::string ServerName;
  std::string DatabaseName;
  TDateTime Created = 0;
  bool IsFiltered = false;
  /// The file the facts were read from.
  std::string File;
};

class TfSnapshotConnect : public TfConnectForm {
  Q_OBJECT
public:
  TfSnapshotConnect(TTabManager* Tabs, QWidget* Owner);

  void UpdateServerItem(TServerListItem&) override {}
  int GetMinDisplayHeight() const override { return 200; }
  int GetMinDisplayWidth() const override { return 342; }
  bool GetIsComplete() const override;
  void LinkDropDownPanels() override;
  void RefreshData() override;
  void UpdateConnect() override;
  void CopyConnect(TBaseConnection& TargetConnect) override;
  void SwitchConnect(TBaseConnection& TargetConnect) override;
  void UpdateServerItemInfo() override {}
  bool ValidateDetails(bool WithMsgs) override;

  /// Asks the controller for the preview of the connection's file. While one runs, the load is
  /// remembered and starts once the running one reports its end (the last one asked wins).
  void LoadSnapshot();
  /// No file, no server: the frame starts over.
  void Reset();
  /// The file a remembered path stands for now; empty when there is none.
  std::string ValidateFolder(const std::string& Value);
  void DoLoadSnapPreview(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                         const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  void ShowSnapshotDetails();
  /// The file dialog ("Locate snapshot file").
  void LocateFile();
  /// A recent file was chosen from the list.
  void RecentChosen();
  /// The "Refresh" link.
  void RefreshClicked();
  bool IsLoadingPreview() const { return FIsLoadingPreview; }
  const TSnapshotPreview* Preview() const { return FPreview.get(); }
  /// How a file is picked (a file dialog; tests put their own): the folder, the start file.
  std::function<std::string(QWidget* Parent, const std::string& Folder, const std::string& Start)>
      ChooseFile;

  QComboBox* cbSnapshot = nullptr;
  QPushButton* bLocate = nullptr;
  TClickLabel* lRefresh = nullptr;
  QGroupBox* pSnapSource = nullptr;
  QLabel* lDBType = nullptr;
  QLabel* lSnapServer = nullptr;
  QLabel* lSnapDB = nullptr;
  QLabel* lSnapCreated = nullptr;
  QLabel* lIsfiltered = nullptr;
  QLabel* lNone = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;
  void CommandsCancelled() override;

private:
  void BuildLayout();
  std::string ListText() const;
  std::string ProjectFolder() const;

  void StartSupersedingLoad(TStatusResult AStatus, const TCommandData& Data);

  std::unique_ptr<TSnapshotPreview> FPreview;
  bool FIsLoadingPreview = false;
  /// A load was asked for while one ran.
  bool FLoadAgain = false;
  /// Counts the cancels: a restart posted before one finds it changed and does nothing.
  uint64_t FPreviewRound = 0;
};

} // namespace orv::ui
