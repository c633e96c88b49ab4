#pragma once
// TfDropPanelHolder: the hidden container of the drop panels that a connection frame drops
// under its server and database edits: the server panel with its tree VT, and the database panel with
// its tree VTd, the label lInfo and the progress bar PB that show the database fetch. It also
// holds the filter manager's panels (object types, owners, text filter rows), which a host
// view takes into its own drop-down.
// (Formerly TfDPCntr in dp_cntr.h, the name older notes and reports use.)

#include "ui/projects/filter_manager.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QScrollArea;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QVBoxLayout;

namespace orv {
class TFilterList;
}

namespace orv::ui {

/// Reads the filter file FileName into Into (a list of its own, so that a file that does not
/// read leaves the caller's filter as it was); why it could not, empty when it did.
std::string ReadFilterFile(const std::string& FileName, TFilterList& Into);
/// Writes List as the filter file FileName; why it could not, empty when it did.
std::string WriteFilterFile(TFilterList& List, const std::string& FileName);

class TDBListInfo;
class TEditComboPanel;
class TFilterRowPanel;
class TKivoDropPanel;
class TServerListInfo;

class TfDropPanelHolder : public QWidget {
  Q_OBJECT
public:
  /// Owner is the connection frame; the container itself is never shown.
  explicit TfDropPanelHolder(QWidget* Owner = nullptr);

  TKivoDropPanel* ServerDropDownPanel = nullptr;
  QTreeView* VT = nullptr;
  TKivoDropPanel* DBDropDownPanel = nullptr;
  QTreeView* VTd = nullptr;
  QLabel* lInfo = nullptr;
  QProgressBar* PB = nullptr;

  /// A server list on VT, owned by the container.
  TServerListInfo* CreateSLI();
  /// A database list on VTd, owned by the container.
  TDBListInfo* CreateDBLI();

  /// Makes Edit drop the server panel and wires its drop and close to the list.
  void AttachServerEdit(TEditComboPanel* Edit, TServerListInfo* List);
  void AttachDatabaseEdit(TEditComboPanel* Edit, TDBListInfo* List);

  // ---- The filter manager (its panels are built in their own source file) ----
  QWidget* pObjectTree = nullptr;
  QTreeWidget* vtFilter = nullptr;
  QWidget* pOwner = nullptr;
  QTreeWidget* vtOwner = nullptr;
  QWidget* pFilterResults = nullptr;
  QScrollArea* SB = nullptr;
  /// The template row; every filter row is one of its kind.
  TFilterRowPanel* pBase = nullptr;
  QLabel* lNoFilter = nullptr;
  QLabel* lMsg = nullptr;
  QToolButton* bTextFilter = nullptr;
  QToolButton* bExcludeAll = nullptr;
  QToolButton* bIncludeAll = nullptr;
  QToolButton* bOExclude = nullptr;
  QToolButton* bOInclude = nullptr;
  /// Marks unapplied rows for 5 seconds.
  QTimer tNotSet;

  /// The filter list's writer: Project, CompareFilter, FilterActionIndex, AddAnS and
  /// FilterChanged are set and read through it.
  TFilterManager& Mgr() { return FMgr; }
  const TFilterManager& Mgr() const { return FMgr; }
  bool FilterChanged() const { return FMgr.FilterChanged; }
  void SetFilterChanged(bool Value) { FMgr.FilterChanged = Value; }
  void SetForceRegEx(bool Value) { FMgr.SetForceRegEx(Value); }

  void InitFilterMgr(bool HasCompareResult);
  void InitOwners(bool AsDataSelect);
  void DisplayFilterMgr();
  bool SetCompareFilter(const std::string& FilterText, int ID, bool IsSystemFilter);
  void SetTextFilterRow(int ID, const std::string& PrepText, int PrepMode, int PrepOper);
  void DeleteCompareFilter(int ID);
  void RefreshCalcList();
  void RefreshPanelDisplay(bool ForceResize, bool ForInsert);
  void ResizeItems();
  static constexpr int kMinRowWidth = 200;
  void NoFiltersMsg();
  void ChangeFilterAction(int Index);
  void ChangeFilterSelect(int Action);
  void ChangeOwnerSelect(int Action);
  void ClearAll();
  bool NotSetFilters();
  /// The timer's handler; hosts call it when their drop-down closes.
  void tNotSetTimer();
  bool SetRemoteTextFilter(const std::string& FilterValue, int FilterType, int OperType);
  std::string GetRemoteFilter() const { return FMgr.GetRemoteFilter(); }
  int GetRemoteID() const { return FMgr.GetRemoteID(); }
  void ClearRemoteFilter();
  /// The filter rows as shown, in list order.
  const std::vector<TFilterRowPanel*>& CalcItems() const { return FCalcItems; }
  /// The first control of row Row whose name begins with Prefix; nil outside the rows.
  QWidget* FindRowControl(int Row, const QString& Prefix) const;

private:
  void BuildFilterMgr();
  /// The row panels and the trees show the manager's state again.
  void SyncRows();
  void SyncTrees();
  void RowEdited(TFilterRowPanel* Row, bool LookIn);
  void ApplyRow(TFilterRowPanel* Row);

  TFilterManager FMgr;
  std::vector<TFilterRowPanel*> FCalcItems;
  QWidget* FRowHost = nullptr;
  QVBoxLayout* FRowColumn = nullptr;
};

} // namespace orv::ui
