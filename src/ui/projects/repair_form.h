#pragma once
// TfRepair: the project list maintenance window over one TScanner. It checks every entry
// against its project file, repairs duplicated entry IDs on its own, lists the missing
// projects for removal, and replaces server, database, authentication, user and password of
// the checked projects, saving them through the controller.

#include "loader/control_types.h"
#include "project/bulk_scanner.h"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeView;

class QHBoxLayout;
class QVBoxLayout;
namespace orv {
class TBaseProject;
class TControlUnit;
class TMainThreadQueue;
class TPreferences;
class TProjectFilesManager;
} // namespace orv

namespace orv::ui {

/// The rows of a maintenance list: the items of the current view with their check marks.
class TScanRowsModel : public QAbstractTableModel {
public:
  /// Texts and colours of a row come from its item; a finder's rows read the loaded project.
  enum class TKind { kRepair, kBulk };
  explicit TScanRowsModel(TKind AKind, QObject* AParent = nullptr) : QAbstractTableModel(AParent), FKind(AKind) {}
  /// Shows AItems; rows that remain keep their check marks when AKeepChecks is set.
  void SetItems(std::vector<TScanItem*> AItems, bool AKeepChecks);
  const std::vector<TScanItem*>& Items() const { return FItems; }
  bool IsChecked(int ARow) const { return ARow >= 0 && ARow < int(FChecks.size()) && FChecks[size_t(ARow)]; }
  void SetChecked(int ARow, bool AValue);
  void CheckAll(bool AValue);
  int CheckedCount() const;
  void Repaint();
  std::function<void()> OnCheckChanged;

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole) const override;
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
  void sort(int AColumn, Qt::SortOrder AOrder) override;

  /// The row texts as shown (column 1 name, column 2 source/target) and the hint of column 1.
  static std::string NameText(const TScanItem& AItem, TKind AKind);
  static std::string SourceTargetText(const TScanItem& AItem, TKind AKind);
  static std::string HintText(const TScanItem& AItem, TKind AKind);
  /// 0 for the normal text colour, else a 0x00BBGGRR colour.
  static uint32_t RowColor(const TScanItem& AItem, TKind AKind);

private:
  TKind FKind;
  std::vector<TScanItem*> FItems;
  std::vector<char> FChecks;
};

/// The check box over the header of a list's first column: checking it checks every row,
/// clearing it clears every row, with the wait cursor while it runs.
QCheckBox* AttachHeaderCheck(QTreeView* AView, TScanRowsModel* ARows);

/// The list of found projects the bulk import and repair windows show: sortable rows over a
/// model of Kind, the header's check box, no sort until a header is clicked.
struct TScanList {
  QTreeView* View = nullptr;
  TScanRowsModel* Rows = nullptr;
  QCheckBox* HeaderCheck = nullptr;
};
TScanList MakeScanList(QWidget* Parent, TScanRowsModel::TKind Kind, int SecondColumnWidth);

/// A Yes/No confirmation and a toast; the window's dialogs when not given.
struct TBulkFormServices {
  std::function<bool(const std::string& AText, const std::string& ACaption)> Ask;
  std::function<void(const std::string& AText)> Toast;
};

/// Gives the services a window was not given the window's own dialogs (toasts of ToastMs).
void FillBulkFormServices(TBulkFormServices& Services, QWidget* Window, int ToastMs);

/// The light blue title band across the top of the bulk import and repair windows, added to
/// Outer: the title at 12 points, stretching; the buttons go into the returned row.
QHBoxLayout* AddTitleBand(QWidget* Window, QVBoxLayout* Outer, const char* Title);

class TfRepair : public QWidget {
public:
  static constexpr int kTimedMs = 6000;
  TfRepair(QWidget* AOwner, TControlUnit& AControl, TMainThreadQueue& AQueue, TBulkFormServices AServices = {});
  ~TfRepair() override;

  /// Shows the scan page and starts the scan of the whole list.
  void FormInit(TPreferences* APreferences, TProjectFilesManager* AProjectFilesMgr);
  void CancelScan();
  /// Hides and closes at once, the scan asked to stop; a scan or a save still running ends
  /// after the window, which never waits on the window's events for it.
  void HideAndWait();
  bool ThreadRunning() const;
  bool IsLoaded() const { return FIsLoaded; }
  std::function<void()> OnRequestHide;
  TScanner* Scanner() const { return FScanner.get(); }
  TScanRowsModel* Rows() const { return FRows; }
  std::string TimedMessage() const { return FTimedMessage; }

  void aApplyExecute();
  void aMissingExecute();
  void aResetExecute();
  void aRemoveMissingExecute();
  void aReplaceExecute();
  void aClearReplaceExecute();
  void aMoreExecute();
  void aCancelExecute();
  void aCloseExecute();

  QStackedWidget* Cards = nullptr;
  QLabel *lTitle = nullptr, *lMissing = nullptr;
  QProgressBar *pb = nullptr, *pbRepair = nullptr;
  QPushButton *bCancel = nullptr, *bApply = nullptr, *bReset = nullptr, *bMissing = nullptr, *bReplace = nullptr;
  QToolButton *bRemoveMissing = nullptr, *bClear = nullptr, *bMore = nullptr, *bClose = nullptr;
  QToolButton* cbProjTypes = nullptr;
  std::vector<QAction*> TypeChecks;
  QLineEdit *eSearch = nullptr, *eReplaceServer = nullptr, *eReplaceDatabase = nullptr, *eReplaceUser = nullptr,
            *eReplacePassword = nullptr;
  QCheckBox *cbWholeWord = nullptr, *cbCaseSensitive = nullptr;
  QComboBox *cbSide = nullptr, *cbAuthType = nullptr;
  QWidget* pHeader = nullptr;
  QGroupBox* gbReplace = nullptr;
  QTreeView* vtList = nullptr;
  QCheckBox* HeaderCheck = nullptr;

private:
  void ScanFinished(TScanTask ATask, const std::string& AInfo);
  void SaveRequired(TScanItem& AItem);
  void SaveReported(TCUAction AAction, const TBaseProject* AProject, TStatusResult AStatus, const std::string& AMsg);
  void ShowTimerMsg(QWidget* AControl, const std::string& AText);
  void SetView(TBulkHandler::TScanFilter AFilter, bool AKeepChecks);
  void MarkCheckedItems();

  TControlUnit& FControl;
  TMainThreadQueue& FQueue;
  TBulkFormServices FServices;
  TPreferences* FPreferences = nullptr;
  TProjectFilesManager* FProjectFilesMgr = nullptr;
  std::unique_ptr<TScanner> FScanner;
  TScanRowsModel* FRows = nullptr;
  QWidget* FMoreRows = nullptr;
  TBulkHandler::TScanFilter FCurrentFilter = TBulkHandler::TScanFilter::sfNone;
  bool FIsLoaded = false;
  bool FIsFix = false;
  int FSavingCount = 0;
  /// Names and messages of the saves that failed since the last finish.
  std::vector<std::string> FFailed;
  std::vector<TScanItem*> FFailedItems;
  /// The projects whose save has not reported yet.
  std::vector<const TBaseProject*> FSaving;
  /// Projects of saves still running when the window went; the saves' reports hold it.
  struct TInFlight {
    std::vector<std::unique_ptr<TBaseProject>> Projects;
  };
  std::shared_ptr<TInFlight> FInFlight = std::make_shared<TInFlight>();
  std::string FTimedMessage;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace orv::ui
