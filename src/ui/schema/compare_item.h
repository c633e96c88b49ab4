#pragma once
// TfCompareItem: the hidden holder of the schema compare tab's filter settings (pSettings: the
// filter header, the four compare-result buttons and the filter manager's panels) and display
// settings (pDisplay: grouping, sort, the date column and the layout commands), and of the
// saved item filter files "DCF_<project>.xml".

#include <QtWidgets/QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace orv {
class TBaseProject;
class TCompareLayout;
class TFilterList;
class TProjectListItem;
class TSystemLayoutCfg;
} // namespace orv

namespace orv::ui {

class TfDropPanelHolder;

/// What the compare item panel asks of its tab.
struct TCompareItemHost {
  std::function<void(int NewStyle)> ChangeGroupStyle;
  std::function<void(int HitCol, bool Desc, bool FromClick)> GoSort;
  std::function<void()> SaveLayout;
  std::function<void()> SetLayout;
  std::function<void(bool Force)> MakeFirstFocusNode;
  /// The filter drop-down closed (or a filter file was loaded): re-apply when changed.
  std::function<void()> FilterClosed;
  /// The counter buttons of the tab take these pressed states: iSum, iAdded, iDiff, iDelete.
  std::function<void(bool Sum, bool Added, bool Diff, bool Delete)> SyncCounters;
  /// The results tree repaints (the date column changed).
  std::function<void()> RepaintTree;
  /// The client height of the tab's results panel.
  std::function<int()> ResultsHeight;
};

class TfCompareItem : public QWidget {
  Q_OBJECT
public:
  explicit TfCompareItem(QWidget* Owner);
  ~TfCompareItem() override;

  TBaseProject* Project = nullptr;
  /// The tab's list; not owned.
  TFilterList* CompareFilter = nullptr;
  /// Its project name names the saved file.
  TProjectListItem* CurPMItem = nullptr;
  /// The tab's layout the display handlers read and write.
  TCompareLayout* CompareLayout = nullptr;
  /// The system layout that makes a layout the default.
  TSystemLayoutCfg* SysLayout = nullptr;
  TCompareItemHost Host;

  // ---- pSettings ----
  QWidget* pSettings = nullptr;
  QWidget* pTop = nullptr;
  QWidget* pBase = nullptr;
  QWidget* pFilter = nullptr;
  QWidget* pFilterResults = nullptr;
  QWidget* pOwner = nullptr;
  QComboBox* cbFilterAction = nullptr;
  QComboBox* cbPreFilter = nullptr;
  QComboBox* cbPostFilter = nullptr;
  QCheckBox* cbPersist = nullptr;
  QPushButton* bClearAll = nullptr;
  QToolButton* bLoadFilter = nullptr;
  QToolButton* bSaveFilter = nullptr;
  QToolButton* bCase = nullptr;
  QToolButton* bHelp1 = nullptr;
  QToolButton* bSame = nullptr;
  QToolButton* bNotInSource = nullptr;
  QToolButton* bDifferent = nullptr;
  QToolButton* bNotInTarget = nullptr;

  // ---- pDisplay ----
  QWidget* pDisplay = nullptr;
  QComboBox* cbGroup = nullptr;
  QComboBox* cbSort = nullptr;
  QCheckBox* cbDesc = nullptr;
  QCheckBox* cbShowModDate = nullptr;
  QCheckBox* cbAutoSave = nullptr;
  QCheckBox* cbSaveSort = nullptr;
  QPushButton* bSaveLayout = nullptr;
  QPushButton* bMakeDefault = nullptr;
  QPushButton* bRevert = nullptr;
  QPushButton* bReset = nullptr;
  QToolButton* bHelp = nullptr;
  QPushButton* bNewStyle = nullptr;
  QPushButton* bV5Style = nullptr;

  /// The filter manager; nil before the first InitFilterMgr.
  TfDropPanelHolder* FilterTree() const { return fFilterTree; }

  /// Creates and wires the filter manager on first use and initialises it.
  void InitFilterMgr();
  void DisplayFilterMgr();
  /// Shows the list's header values and rebuilds the filter rows.
  void SetFilterHeader(bool AsInitial);
  /// Shows the layout's grouping and sort; nothing for a style outside the groupings.
  void SetDisplayGroup(int CurrentStyle, TCompareLayout* CL);
  /// Writes the quick filter row; on an empty list the display action becomes Include first.
  bool SetRemoteTextFilter(const std::string& FilterValue, int FilterType, int FilterOper, bool IsCase);
  std::string GetRemoteFilter() const;
  /// Removes only the quick filter row.
  void RemoteClearAll();
  void SetRegExState(bool Active);
  /// Rebuilds the result row from the four result buttons. FromCounter: a counter button of
  /// the tab pressed the result button itself, so the counters are not synchronised.
  void SetResultFilter(QToolButton* Sender, bool FromCounter = false);
  void bClearAllClick();
  /// The filter drop-down opened / closed.
  void pSettingsDrop();
  void pSettingsClose();
  bool FilterChanged() const;
  void SetFilterChanged(bool Value) { FFilterChanged = Value; }
  void ResizeSettings();
  /// The separator lines of both panels in the colour layout's "Grid.Normal" background.
  void SetAllColors();

  /// Reads a saved filter file into a new list and, only when it reads, puts it in place of the
  /// tab's list; a failure is toasted naming the file and the list stays as it was.
  bool LoadFilterFile(const std::string& FileName);
  /// Writes the tab's list to FileName through a temporary file; a failure is toasted naming
  /// the file.
  bool SaveFilterFile(const std::string& FileName);
  /// The name the save dialog proposes: the name already chosen when it begins with "DCF",
  /// else "DCF_<project>.xml".
  std::string ProposedFilterName() const;

  /// The open and save dialogs (filter "XML|*.xml"); empty cancels. Tests put their own in
  /// their place.
  std::function<std::string()> AskOpenFile;
  std::function<std::string(const std::string& Proposed)> AskSaveFile;

private:
  void BuildSettings();
  void BuildDisplay();
  void SyncResultButtons();
  void SetCaseImage();

  TfDropPanelHolder* fFilterTree = nullptr;
  bool FFilterChanged = false;
  std::string FSaveName;
};

} // namespace orv::ui
