#pragma once
// TfBulkManager: the bulk project loader over one TFinder. It searches a folder tree for
// project files, lists the valid ones with a filter, and adds the checked ones to the project
// list.

#include "ui/projects/repair_form.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeView;

namespace orv {
class TMainThreadQueue;
class TPreferences;
class TProjectFilesManager;
} // namespace orv

namespace orv::ui {

class TfBulkManager : public QWidget {
public:
  static constexpr int kTimedMs = 6000;
  TfBulkManager(QWidget* AOwner, TMainThreadQueue& AQueue, TBulkFormServices AServices = {});
  ~TfBulkManager() override;

  void FormInit(TPreferences* APreferences, TProjectFilesManager* AProjectFilesMgr);
  /// Hides and closes at once, the search asked to stop; a search still running ends after the
  /// window, which never waits on the window's events for it.
  void HideAndWait();
  bool ThreadRunning() const { return FFinder && FFinder->ThreadRunning(); }
  bool IsLoaded() const { return FIsLoaded; }
  TFinder* Finder() const { return FFinder.get(); }
  TScanRowsModel* Rows() const { return FRows; }
  std::string TimedMessage() const { return FTimedMessage; }
  std::function<void()> OnRequestHide;
  /// After an import: the owner refreshes its project list.
  std::function<void()> OnImported;

  void aApplyExecute();
  void aBrowseExecute();
  void aCancelExecute();
  void aFilterExecute();
  void aResetExecute();
  void aAddExecute();
  void aBackExecute();
  void aForwardExecute();
  void aCloseExecute();
  void ShowPage(int AIndex);

  QStackedWidget* Cards = nullptr;
  QToolButton *bClose = nullptr, *bBack = nullptr, *bForward = nullptr, *cbProjTypes = nullptr;
  std::vector<QAction*> TypeChecks;
  QLineEdit *eFind = nullptr, *eSearch = nullptr;
  QPushButton *bBrowse = nullptr, *bScan = nullptr, *bCancel = nullptr, *bApply = nullptr, *bReset = nullptr,
              *bAddProjects = nullptr;
  QGroupBox* gbAction = nullptr;
  QLabel *lTitle = nullptr, *lSelected = nullptr;
  QProgressBar* pb = nullptr;
  QCheckBox *cbServer = nullptr, *cbDatabase = nullptr, *cbName = nullptr, *cbWholeWord = nullptr,
            *cbCaseSensitive = nullptr, *cbIgnoreExists = nullptr;
  QComboBox* cbSide = nullptr;
  QTreeView* vtList = nullptr;
  QCheckBox* HeaderCheck = nullptr;

private:
  void SearchFinished(TScanTask ATask, const std::string& AInfo);
  void ShowTimerMsg(QWidget* AControl, const std::string& AText);
  void RefreshSelected();

  TMainThreadQueue& FQueue;
  TBulkFormServices FServices;
  TPreferences* FPreferences = nullptr;
  TProjectFilesManager* FProjectFilesMgr = nullptr;
  std::unique_ptr<TFinder> FFinder;
  TScanRowsModel* FRows = nullptr;
  bool FIsLoaded = false;
  std::string FTimedMessage;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace orv::ui
