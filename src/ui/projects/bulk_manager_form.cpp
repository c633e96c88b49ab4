/*
 * Drives a two-page window that searches a folder tree for project files and adds the ticked ones
 * to the project list. FormInit has to run before any real work: it creates the finder, without
 * which the scan, cancel, filter, reset and add handlers do nothing. A scan reports its progress
 * through OnFlowCallback and ends in SearchFinished, which refills the rows and, unless it failed,
 * turns to the results page. Filtering and resetting enumerate the finder's existing scan list
 * again instead of searching the disk. The rows hold the ticks while the user works, and
 * aAddExecute copies them to the scan items just before the import.
 */
#include "ui/projects/bulk_manager_form.h"

#include "ui/dialogs/dialog_services.h"
#include "ui/projects/bulk_filter_bar.h"
#include "ui/projects/pm_icons.h"
#include "ui/theme/svg_icons.h"

#include "core/utility_helper.h"
#include "core/main_thread_queue.h"
#include "project/project_files_manager.h"

#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace orv::ui {

namespace {

// AHint and AIcon may be null and are then left out, but AText must point to a string, since its
// first character is read to choose the button style.
QToolButton* BulkFlatButton(QWidget* AParent, const char* AName, const char* AText, const char* AHint,
                            const char* AIcon) {
  auto* button = new QToolButton(AParent);
  button->setObjectName(AName);
  button->setText(QString::fromUtf8(AText));
  if (AHint)
    button->setToolTip(QString::fromUtf8(AHint));
  if (AIcon)
    button->setIcon(MasterIcons().Icon(AIcon, 16));
  // An empty text, as bClose passes, gives an icon-only button; "Back" gives the icon with the
  // text beside it.
  button->setToolButtonStyle(*AText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  button->setAutoRaise(true);
  return button;
}

QPushButton* BulkButton(QWidget* AParent, const char* AName, const char* AText, const char* AHint) {
  auto* button = new QPushButton(QString::fromUtf8(AText), AParent);
  button->setObjectName(AName);
  if (AHint)
    button->setToolTip(QString::fromUtf8(AHint));
  return button;
}

std::string Counted(int ACount, const char* AWord) {
  return std::to_string(ACount) + " " + Utility::Helper::Pluralize(AWord, ACount);
}

} // namespace

TfBulkManager::TfBulkManager(QWidget* AOwner, TMainThreadQueue& AQueue, TBulkFormServices AServices)
    : QWidget(AOwner), FQueue(AQueue), FServices(std::move(AServices)) {
  // AServices has already been moved from, so the member is the one to complete and use from here
  // on.
  FillBulkFormServices(FServices, this, kTimedMs);
  RegisterProjectIcons();
  setObjectName("fBulkManager");
  resize(591, 831);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QHBoxLayout* topRow = AddTitleBand(this, outer, "Bulk Project Loader");
  QWidget* top = topRow->parentWidget();
  bBack = BulkFlatButton(top, "bBack", "Back", "Return to search page", "angle-right");
  bForward = BulkFlatButton(top, "bForward", "Forward", nullptr, "circle-right");
  bClose = BulkFlatButton(top, "bClose", "", "Close the repair view", "xmark");
  connect(bBack, &QToolButton::clicked, this, [this] { aBackExecute(); });
  connect(bForward, &QToolButton::clicked, this, [this] { aForwardExecute(); });
  connect(bClose, &QToolButton::clicked, this, [this] { aCloseExecute(); });
  topRow->addWidget(bBack);
  topRow->addWidget(bForward);
  topRow->addWidget(bClose);
  bBack->hide();
  bForward->hide();

  // The order in which pages are added is their index: search is 0 and results is 1. ShowPage and
  // its callers rely on these numbers.
  Cards = new QStackedWidget(this);
  Cards->setObjectName("Cards");
  outer->addWidget(Cards, 1);

  // The search page.
  auto* search = new QWidget(Cards);
  search->setObjectName("cStartup");
  auto* searchColumn = new QVBoxLayout(search);
  auto* intro = new QLabel("Search folder and sub folders for SQL Larch project files (*.XLP) to be imported into the "
                           "project list.",
                           search);
  intro->setWordWrap(true);
  searchColumn->addWidget(intro);
  auto* findRow = new QHBoxLayout;
  eFind = new QLineEdit(search);
  eFind->setObjectName("eFind");
  bBrowse = BulkButton(search, "bBrowse", "&Browse", "Select a folder to begin search");
  bScan = BulkButton(search, "bScan", "&Scan", nullptr);
  connect(bBrowse, &QPushButton::clicked, this, [this] { aBrowseExecute(); });
  connect(bScan, &QPushButton::clicked, this, [this] { aApplyExecute(); });
  findRow->addWidget(eFind, 1);
  findRow->addWidget(bBrowse);
  findRow->addWidget(bScan);
  searchColumn->addLayout(findRow);
  gbAction = new QGroupBox("Processing", search);
  gbAction->setObjectName("gbAction");
  auto* actionColumn = new QVBoxLayout(gbAction);
  lTitle = new QLabel("Searching for project files", gbAction);
  lTitle->setObjectName("lTitle");
  pb = new QProgressBar(gbAction);
  pb->setObjectName("pb");
  // An equal minimum and maximum makes Qt draw a busy indicator, which suits a search whose total
  // is not known at the start.
  pb->setRange(0, 0);
  pb->setTextVisible(false);
  bCancel = BulkButton(gbAction, "bCancel", "Cancel", nullptr);
  connect(bCancel, &QPushButton::clicked, this, [this] { aCancelExecute(); });
  actionColumn->addWidget(lTitle);
  actionColumn->addWidget(pb);
  actionColumn->addWidget(bCancel, 0, Qt::AlignRight);
  gbAction->hide();
  searchColumn->addWidget(gbAction);
  searchColumn->addStretch();
  Cards->addWidget(search);

  // The results page.
  auto* results = new QWidget(Cards);
  results->setObjectName("cDetails");
  auto* resultsColumn = new QVBoxLayout(results);
  resultsColumn->setContentsMargins(0, 0, 0, 0);
  auto* filter = new QGroupBox(" Filter ", results);
  filter->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(filter);
  grid->addWidget(new QLabel("Find", filter), 0, 0);
  eSearch = new QLineEdit(filter);
  eSearch->setObjectName("eSearch");
  grid->addWidget(eSearch, 0, 1, 1, 3);
  // The checks are appended in a fixed order, and ApplyTypeFilter pairs them with project types by
  // position, so TypeChecks must not be reordered or added to elsewhere.
  cbProjTypes = MakeTypeFilterButton(filter, TypeChecks);
  grid->addWidget(cbProjTypes, 0, 4);
  bApply = BulkButton(filter, "bApply", "Apply", nullptr);
  connect(bApply, &QPushButton::clicked, this, [this] { aFilterExecute(); });
  grid->addWidget(bApply, 0, 5);
  grid->addWidget(new QLabel("Find In", filter), 1, 0);
  cbServer = new QCheckBox("Server", filter);
  cbServer->setObjectName("cbServer");
  cbServer->setToolTip("Search in the server name");
  cbDatabase = new QCheckBox("Database", filter);
  cbDatabase->setObjectName("cbDatabase");
  cbDatabase->setToolTip("Search in database name");
  cbName = new QCheckBox("Name", filter);
  cbName->setObjectName("cbName");
  cbName->setToolTip("Search in project name");
  cbSide = new QComboBox(filter);
  cbSide->setObjectName("cbSide");
  // SideTextFilter goes by index, not by text: 1 is the source, 2 the target and anything else
  // both. A new or moved entry needs a matching change there.
  cbSide->addItems({"Both", "Source", "Target"});
  grid->addWidget(cbServer, 1, 1);
  grid->addWidget(cbDatabase, 1, 2);
  grid->addWidget(cbName, 1, 3);
  grid->addWidget(cbSide, 1, 4);
  bReset = BulkButton(filter, "bReset", "Reset", "Clear filter");
  bReset->hide();
  connect(bReset, &QPushButton::clicked, this, [this] { aResetExecute(); });
  grid->addWidget(bReset, 1, 5);
  cbWholeWord = new QCheckBox("Whole words", filter);
  cbWholeWord->setObjectName("cbWholeWord");
  cbCaseSensitive = new QCheckBox("Case sensitive", filter);
  cbCaseSensitive->setObjectName("cbCaseSensitive");
  cbIgnoreExists = new QCheckBox("Hide existing projects", filter);
  cbIgnoreExists->setObjectName("cbIgnoreExists");
  cbIgnoreExists->setToolTip("Project names must be unique in the project list and this filters out matcing names");
  grid->addWidget(cbWholeWord, 2, 1);
  grid->addWidget(cbCaseSensitive, 2, 2);
  grid->addWidget(cbIgnoreExists, 2, 3, 1, 2);
  resultsColumn->addWidget(filter);
  auto* action = new QGroupBox("Action", results);
  action->setObjectName("GroupBox2");
  auto* actionRow = new QHBoxLayout(action);
  lSelected = new QLabel("None checked", action);
  lSelected->setObjectName("lSelected");
  bAddProjects = BulkButton(action, "bAddProjects", "Add Projects", "Add Selected Projects to the Project Manager");
  connect(bAddProjects, &QPushButton::clicked, this, [this] { aAddExecute(); });
  actionRow->addWidget(lSelected, 1);
  actionRow->addWidget(bAddProjects);
  resultsColumn->addWidget(action);
  const TScanList list = MakeScanList(results, TScanRowsModel::TKind::kBulk, 164);
  vtList = list.View;
  FRows = list.Rows;
  // Keeps the "checked" label in step with the ticks whenever the row model reports a change.
  FRows->OnCheckChanged = [this] { RefreshSelected(); };
  HeaderCheck = list.HeaderCheck;
  resultsColumn->addWidget(vtList, 1);
  Cards->addWidget(results);
}

// The flag is cleared first so that a finish report arriving during teardown finds it false. Once
// the member itself is gone the weak pointer has expired, and the same test in the callback
// catches that too.
TfBulkManager::~TfBulkManager() {
  *FAlive = false;
  if (!FFinder)
    return;
  // The search's own teardown stops and joins it; nothing of it reaches the window any more.
  FFinder->OnFinishedTask = nullptr;
  FFinder->OnFlowCallback = nullptr;
  // Released here rather than with the other members, so that the finder ends while the widgets
  // still exist.
  FFinder.reset();
}

// AProjectFilesMgr must not be null, as it is used at once. A second call replaces the finder and
// empties the rows, so the results of an earlier scan are not carried over.
void TfBulkManager::FormInit(TPreferences* APreferences, TProjectFilesManager* AProjectFilesMgr) {
  ShowPage(0);
  FPreferences = APreferences;
  FProjectFilesMgr = AProjectFilesMgr;
  // ShowPage above may just have revealed Forward on the strength of an earlier finder's results.
  // That finder is about to be replaced, so both buttons are hidden again.
  bBack->hide();
  bForward->hide();
  if (!FProjectFilesMgr->ProjectList())
    FProjectFilesMgr->Load();
  FFinder = std::make_unique<TFinder>(FProjectFilesMgr, FPreferences);
  // The callback holds a weak pointer beside the raw this, and touches this only after the flag
  // has shown that the window is still there.
  std::weak_ptr<bool> alive = FAlive;
  FFinder->OnFinishedTask = [this, alive](TScanTask ATask, const std::string& AInfo) {
    if (!alive.expired() && *alive.lock())
      SearchFinished(ATask, AInfo);
  };
  FFinder->OnFlowCallback = [this](TScanTask ATask, int APos, int ATotal) {
    if (APos <= 0)
      return;
    // A find report with APos 12 reads "Found 12 files"; other tasks show both numbers, so 3 and
    // 40 read "Checking 3 of 40". Positions of zero or less have already returned and leave the
    // title as it was.
    gbAction->setTitle(ATask == TScanTask::stFind ? QString(" Processing - Found %1 files ").arg(APos)
                                                  : QString(" Processing - Checking %1 of %2 ").arg(APos).arg(ATotal));
    // Draws at once instead of waiting for the event loop, so the new count shows even if the
    // caller goes straight on working.
    gbAction->repaint();
  };
  pb->setEnabled(false);
  gbAction->hide();
  bCancel->show();
  FIsLoaded = true;
  FRows->SetItems({}, false);
  for (QAction* check : TypeChecks)
    check->setChecked(true);
}

void TfBulkManager::HideAndWait() {
  // Nothing is waited for here: the search is asked to stop, and its end comes after the
  // window (see the destructor).
  if (FFinder)
    FFinder->CancelProcess();
  hide();
  close();
}

void TfBulkManager::ShowTimerMsg(QWidget* AControl, const std::string& AText) {
  FTimedMessage = AText;
  Dlg().ShowTimerMsg(AControl, AText, kTimedMs, 0x0000FF);
}

void TfBulkManager::ShowPage(int AIndex) {
  Cards->setCurrentIndex(AIndex);
  bBack->setVisible(AIndex == 1);
  // Forward is offered only from the search page and only while there are results to return to.
  // After a scan with five finds, Back leaves it visible; with an empty scan list it stays hidden.
  bForward->setVisible(AIndex == 0 && FFinder && !FFinder->ScanList().empty());
}

void TfBulkManager::aApplyExecute() {
  if (!FFinder)
    return;
  if (eFind->text().trimmed().isEmpty()) {
    ShowTimerMsg(eFind, "A blank path is not allowed");
    return;
  }
  bForward->hide();
  // Both buttons stay disabled while the search runs, so a second one cannot be started from here.
  // SearchFinished enables them again on success and on error.
  bScan->setEnabled(false);
  bBrowse->setEnabled(false);
  pb->setEnabled(true);
  gbAction->setTitle(" Processing - Started ");
  gbAction->show();
  // Withdraws a stop request left from an earlier search, before the new one begins.
  FFinder->SetIsCancel(false);
  // The rows are emptied before the list they were filled from, so the view does not go on showing
  // items that the finder has dropped.
  FRows->SetItems({}, false);
  FFinder->ScanList().clear();
  FFinder->FindProjects(eFind->text().toStdString(), true);
}

void TfBulkManager::aBrowseExecute() {
  const QString start = eFind->text().isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                            : eFind->text();
  const QString folder = QFileDialog::getExistingDirectory(this, "Locate", start);
  // Cancelling the folder dialog returns an empty string, and the path already typed is then kept.
  if (!folder.isEmpty())
    eFind->setText(folder);
}

void TfBulkManager::aCancelExecute() {
  // Asked, not waited for: the search's end arrives as its report.
  if (FFinder)
    FFinder->CancelProcess();
}

// The controls are restored before the outcome is looked at, so a failed search can be started
// again. Any task other than stError counts as a result and opens the results page, even when
// nothing was found.
void TfBulkManager::SearchFinished(TScanTask ATask, const std::string& AInfo) {
  bScan->setEnabled(true);
  bBrowse->setEnabled(true);
  pb->setEnabled(false);
  gbAction->hide();
  if (ATask == TScanTask::stError) {
    ShowTimerMsg(eFind, AInfo);
    return;
  }
  // Runs before the page turns, so that the results appear unfiltered and without settings from
  // the previous scan's search text or type checks.
  aResetExecute();
  ShowPage(1);
}

void TfBulkManager::aFilterExecute() {
  if (!FFinder)
    return;
  const bool anyType = AnyTypeChecked(TypeChecks);
  const std::string text = eSearch->text().toStdString();
  // Text alone or a ticked type alone is enough. With neither, the rows on show stay as they are.
  if (text.empty() && !anyType) {
    ShowTimerMsg(eSearch, "A filter is required to apply");
    return;
  }
  if (anyType)
    ApplyTypeFilter(*FFinder, TypeChecks, cbWholeWord, cbCaseSensitive);
  FFinder->ExcludeMatchName = cbIgnoreExists->isChecked();
  // Starts from no text filter, so that a side chosen in an earlier Apply does not stay in force
  // once the search box is empty.
  FFinder->TextFilter = TBulkHandler::TTextfilter::tfNone;
  if (!text.empty()) {
    // Each field is written whether ticked or not, which replaces the text of an earlier Apply.
    // With "sales" typed, Server and Name ticked and the side box at 1, the server and name
    // filters become "sales", the database filter is emptied and the source side is searched.
    FFinder->SetServerFilter(cbServer->isChecked() ? text : std::string());
    FFinder->SetDBFilter(cbDatabase->isChecked() ? text : std::string());
    FFinder->PName = cbName->isChecked() ? text : std::string();
    FFinder->TextFilter = SideTextFilter(cbSide->currentIndex());
  }
  FRows->SetItems(FFinder->GetEnumerator(TBulkHandler::TScanFilter::sfFilter).ToArray(), false);
  HeaderCheck->setChecked(false);
  bReset->show();
}

// Shows the whole scan list again and is also the first filling after a scan. The side,
// whole-word, case and hide-existing choices are left alone, so the next Apply still uses them.
void TfBulkManager::aResetExecute() {
  if (!FFinder)
    return;
  FRows->SetItems(FFinder->GetEnumerator(TBulkHandler::TScanFilter::sfNone).ToArray(), true);
  bReset->hide();
  eSearch->clear();
  for (QCheckBox* box : {cbServer, cbDatabase, cbName})
    box->setChecked(true);
  for (QAction* check : TypeChecks)
    check->setChecked(true);
  RefreshSelected();
}

void TfBulkManager::RefreshSelected() {
  const int count = FRows->CheckedCount();
  lSelected->setText(count == 0 ? QString("None checked")
                                : QString::fromStdString(Counted(count, "Project") + " checked"));
}

void TfBulkManager::aAddExecute() {
  if (!FFinder)
    return;
  // Clears the marks of an earlier Add first; otherwise items that a filter has since taken out of
  // the rows could still count as chosen.
  FFinder->ClearChecked();
  // The import takes no arguments, so the ticks have to be carried over to the scan items. Rows
  // without an item are passed over.
  for (int row = 0; row < int(FRows->Items().size()); ++row)
    if (FRows->IsChecked(row) && FRows->Items()[size_t(row)])
      FRows->Items()[size_t(row)]->CheckedState = TScanItem::TCheckedState::csChecked;
  if (FRows->CheckedCount() == 0) {
    FServices.Toast("At least one project must be checked for Add");
    return;
  }
  if (!FServices.Ask("This will automatically add checked projects.\r\nContinue?", "Confirm"))
    return;
  const int imported = FFinder->ImportCheckedProjects();
  // An error text takes precedence over the count, so the number imported is not reported after a
  // failure.
  if (!FFinder->ErrorTxt().empty())
    FServices.Toast("Import failed with " + FFinder->ErrorTxt());
  else
    FServices.Toast("Imported " + Counted(imported, "project"));
  FRows->Repaint();
  // Also called after a failed import, so a listener must not read the call as proof of success.
  if (OnImported)
    OnImported();
}

void TfBulkManager::aBackExecute() { ShowPage(0); }
void TfBulkManager::aForwardExecute() { ShowPage(1); }

// Goes back to the search page first, so the window is there when next shown. Hiding is left to
// the owner: with OnRequestHide unset, the window stays on screen.
void TfBulkManager::aCloseExecute() {
  ShowPage(0);
  if (OnRequestHide)
    OnRequestHide();
}

} // namespace orv::ui
