/*
 * Runs the tab of a data comparison: it builds the toolbar, find box, counters, summary and record
 * tabs, waits for a run, then shows its results or the reason there are none. FormInit puts the
 * tab into its waiting state through Pending; Flow answers the run while it works, and ThreadDone
 * takes its end and calls either Load or FailurePath. Load sorts the project's results, hands the
 * same list to the summary and fills the counters. Actions are registered by name, and the
 * buttons, menus and later code look them up by that name, so registration has to come first.
 * FPending, FLoaded, FClosing and FCancelCmd carry the state between these steps.
 */
#include "ui/data/data_compare.h"
#include "ui/base/shared_images.h"
#include "ui/widgets/tab_bar.h"
#include "ui/theme/svg_icons.h"
#include "ui/data/data_setup_paint.h"

#include "app/tab_closer.h"
#include "core/base_list.h"
#include "core/diagnostics.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "exec/run_log_lines.h"
#include "exec/data_exports.h"
#include "exec/data_run_log.h"
#include "model/base_schema.h"
#include "model/filter_list.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "ui/data/bulk_data_export.h"
#include "ui/data/dc_item.h"
#include "ui/dialogs/alerts_panel.h"
#include "model/schema.h"
#include "core/alert_list.h"
#include "ui/widgets/new_splitter.h"
#include <QtWidgets/QFrame>
#include "ui/data/data_cmp.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/dialogs/run_flow.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string_view>

namespace orv::ui {

namespace {

QString DataQS(const std::string& Text) { return QString::fromStdString(Text); }

constexpr int kDataToastMs = 6000;


// Source owner, then source name, letter case ignored: the order the summary starts in.
int CompareResultNames(const TObject* A, const TObject* B) {
  const auto* left = dynamic_cast<const TDC_Result*>(A);
  const auto* right = dynamic_cast<const TDC_Result*>(B);
  // An entry that is not a TDC_Result compares as equal to everything, so the sort has no opinion
  // on where it lands.
  if (!left || !right)
    return 0;
  // The \x01 between owner and name sorts below any printable character, so a shorter owner stays
  // ahead of a longer one that begins with it. "dbo" with "zeta" comes before "dbo2" with "alpha",
  // because \x01 is less than '2'; joined without the separator, "dbo2alpha" would come before
  // "dbozeta".
  const std::string left_key = AnsiLowerCase(left->SrcOwner) + '\x01' + AnsiLowerCase(left->SrcName);
  const std::string right_key = AnsiLowerCase(right->SrcOwner) + '\x01' + AnsiLowerCase(right->SrcName);
  return left_key.compare(right_key);
}

} // namespace

/// The tab's own widget: its posted messages go to the form.
class TDataCompareView : public QWidget {
public:
  TDataCompareView(TfDataCompare& Form, QWidget* Parent) : QWidget(Parent), FForm(Form) {}

protected:
  bool event(QEvent* Event) override {
    // The form sees each event of the widget first. True from HandleMessage ends the handling
    // here, and anything else takes QWidget's normal path, without which painting and layout of
    // the tab would stop working.
    if (FForm.HandleMessage(Event))
      return true;
    return QWidget::event(Event);
  }

private:
  TfDataCompare& FForm;
};

// ---- Making ----

TfDataCompare::TfDataCompare(TTabManager& Tabs, TTabItem& Tab, QWidget* Host)
    : FTabs(Tabs), FTab(Tab),
      FSummary(std::make_unique<TDataCompareSummary>(static_cast<TDataCompareSummaryHost&>(*this))) {
  // FSummary is already made by the initialiser list, and it has to be: BuildWidgets builds it
  // into the splitter and stores the find box's clear action in it.
  BuildWidgets(Host);
}

// The flags go first, so that code called during the teardown can tell that the form is going;
// Flow and ThreadDone both look at FClosing. The dimmer and the helper objects are released while
// the widget tree still stands, and FRoot is deleted last. Deleting a null pointer does nothing,
// so the last line also holds when the widget has already gone.
TfDataCompare::~TfDataCompare() {
  FDestroying = true;
  FClosing = true;
  *FAlive = false;
  if (FDimmer)
    Dlg().ClearDim(FDimmer);
  FCD.reset();
  FBulkData.reset();
  FDCItems.reset();
  FSummary.reset();
  delete FRoot.data();
}

QWidget* TfDataCompare::Widget() const { return FRoot; }

QAction* TfDataCompare::AddAction(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Key,
                                  std::function<void()> Handler) {
  return FActions.Add(Name, Caption, Hint, Key, std::move(Handler));
}

QToolButton* TfDataCompare::AddButton(const char* Name, QAction* Action) { return FActions.AddButton(FPM, Name, Action); }

// Gives the selected tab's place in FRecordItems, which is creation order and not the order on
// screen. "In Source" dragged to the front still gives 2. With no tab selected, or one not in the
// list, the answer is 0, the page of "All Records".
int TfDataCompare::RecordPage() const {
  const TLTabBarItem* selected = FRecordTabs ? FRecordTabs->SelectedTab() : nullptr;
  const auto found = std::find(FRecordItems.begin(), FRecordItems.end(), selected);
  return found == FRecordItems.end() ? 0 : static_cast<int>(found - FRecordItems.begin());
}

void TfDataCompare::BuildWidgets(QWidget* Host) {
  FRoot = new TDataCompareView(*this, Host);
  FActions.SetOwner(FRoot);
  FRoot->setObjectName("fDataCompare");
  FRoot->setWindowTitle("Data Compare");
  auto* column = new QVBoxLayout(FRoot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  FPM = new QWidget(FRoot);
  FPM->setObjectName("PM");
  FPM->setFixedHeight(70);
  auto* tools = new QHBoxLayout(FPM);
  tools->setContentsMargins(5, 5, 15, 3);
  tools->setSpacing(5);
  column->addWidget(FPM);

  AddButton("bScript", AddAction("aDataScript", "Script", "Generate deployment script for the target database.",
                                 QKeySequence(Qt::Key_F9), [this] {
                                   // FEntry is null until FormInit has run, hence the test. The
                                   // display mode is set before DoSync, the same order Load uses
                                   // when it scripts a history run.
                                   if (FEntry)
                                     FEntry->ScriptDisplay = TScriptDisplay::sdAlways;
                                   DoSync(TSyncOnComp::socNone);
                                 }));
  AddButton("bRefresh", AddAction("aDataRefresh", "Refresh", "Refresh the comparison by reloading the data and comparing",
                                  QKeySequence(Qt::Key_F5), [this] { Refresh(); }));
  AddAction("aPrintSummary", "Print Compare Summary", "", {}, [this] { PrintDataCompare(false); });
  AddAction("aPrintDetails", "Print Compare Details", "", {}, [this] { PrintDataCompare(true); });
  auto* print = AddButton("bPrint", AddAction("aDataPrint", "Print", "", QKeySequence::Print, [] {}));
  auto* print_menu = new QMenu(print);
  print_menu->addAction(Action("aPrintSummary"));
  print_menu->addAction(Action("aPrintDetails"));
  print->setMenu(print_menu);
  // With InstantPopup a click drops the menu and does not trigger the button's own action, which
  // is why the work sits in the two menu entries.
  print->setPopupMode(QToolButton::InstantPopup);

  struct TExportAction {
    const char* Name;
    const char* Caption;
    const char* Hint;
    int Kind;
  };
  static const TExportAction kExports[] = {
      {"aExportAll", "All Rows", "Export All rows including same data", dekAll},
      {"aExportInSrc", "In Source Rows", "Export selected Table/View In Source data", dekInSource},
      {"aExportInTgt", "In Target Rows", "Export selected Table/View In Target data", dekInTarget},
      {"aExportDiff", "Different Rows", "Export selected Table/View Difference data", dekDifferent},
      {"aExportNotEq", "All Not Equal Rows",
       "Export selected Table/View rows that have been added, deleted or changed", dekAllNotEqual},
      {"aExportBulk", "Bulk Export", "Perform bulk data export, selecting tables to export", dekBulk},
  };
  auto* exporting = AddButton("bExport", AddAction("aExport", "Export", "", {}, [] {}));
  // The same menu drops from the button and opens from the File menu.
  auto* export_menu = new QMenu("Export", exporting);
  export_menu->setObjectName("mExport");
  // Kept so that BuildMainMenus can hang this very menu under File; the two places share one set
  // of actions and check marks.
  FExportMenu = export_menu;
  // The lambda copies the kind out of the loop variable, because the reference named item no
  // longer exists when the action is triggered.
  for (const TExportAction& item : kExports)
    export_menu->addAction(AddAction(item.Name, item.Caption, item.Hint, {}, [this, kind = item.Kind] { ExportCommand(kind); }));
  export_menu->addSeparator();
  // Makes a checkable entry that writes its state straight into one of the form's bool members.
  // The work is done by the toggled connection, so the action's own handler is empty. Flag is kept
  // as a raw pointer and must outlive the connection, which ends with FRoot, its context object.
  auto add_option = [&](const char* Name, const char* Caption, const char* Hint, bool* Flag) {
    QAction* option = AddAction(Name, Caption, Hint, {}, [] {});
    option->setCheckable(true);
    QObject::connect(option, &QAction::toggled, FRoot, [Flag](bool On) { *Flag = On; });
    export_menu->addAction(option);
  };
  add_option("cbSaveAsHtml", "Save as HTML", "By default export saved data in CSV format. Check to save in HTML form",
             &SaveAsHtml);
  add_option("cbSideBySide", "Side by Side",
             "Exports the data using the side by side column layout\r\nPrimarily for difference data.", &SideBySide);
  add_option("cbOnlyChecked", "Only Checked", "Only export checked data rows rows", &OnlyChecked);
  exporting->setMenu(export_menu);
  exporting->setPopupMode(QToolButton::InstantPopup);

  AddButton("bEditProject",
            AddAction("aDataEdit", "Edit Project",
                      "Open an Edit Project tab.\r\n\r\nChanges made to the edit project are not automatically "
                      "reflected here. After saving the changes click Refresh.",
                      QKeySequence(Qt::CTRL | Qt::Key_E), [this] { Edit(); }));
  AddButton("bSelectAll", AddAction("aSelectAll", "Select All", "Check All differences for All objects", {},
                                    [this] { FSummary->SelectAllOfKind(0, true); }));
  AddButton("bSelectNone", AddAction("aSelectNone", "Select None", "Remove check for All differences for All objects", {},
                                     [this] { FSummary->SelectAllOfKind(0, false); }));
  AddAction("aSwitch", "Switch Window Focus", "", QKeySequence(Qt::Key_F7), [this] { SwitchFocus(); });
  tools->addStretch(1);

  FFind = new QLineEdit(FPM);
  FFind->setObjectName("bFind");
  FFind->setPlaceholderText("Find");
  FFind->setAccessibleName("Find table");
  FFind->setFixedWidth(200);
  // RunFind takes the direction first and the request to clear second: Return and F3 pass (true,
  // false), Shift+F3 passes (false, false), and the clear button of the find box passes (false,
  // true).
  QObject::connect(FFind, &QLineEdit::returnPressed, FRoot, [this] { FSummary->RunFind(true, false); });
  tools->addWidget(FFind);
  AddAction("aFind", "Find", "", QKeySequence::Find, [this] {
    if (FFind->isEnabled())
      FFind->setFocus();
  });
  AddAction("aFindNext", "Next", "", QKeySequence(Qt::Key_F3), [this] { FSummary->RunFind(true, false); });
  AddAction("aFindPrev", "Previous", "", QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FSummary->RunFind(false, false); });
  // The handler flips the flag and does not read the check mark, so flag and mark agree as long as
  // both start out false. Load resets the two together for that reason; changing one alone would
  // leave them opposite to each other.
  AddAction("aFindIgnoreName", "&Ignore Schema Name", "", {}, [this] { FSummary->FindIgnoreOwner = !FSummary->FindIgnoreOwner; })
      ->setCheckable(true);
  AddAction("aFindCaseSensitive", "Case Sensitive", "", {}, [this] { FSummary->FindCaseSensitive = !FSummary->FindCaseSensitive; })
      ->setCheckable(true);
  // The find box's left button drops its two options; its right button, shown once a search
  // ran, clears the search.
  RegisterDataSetupIcons();
  auto* find_options = new QMenu(FFind);
  find_options->setObjectName("popFindOptions");
  find_options->addAction(Action("aFindIgnoreName"));
  find_options->addAction(Action("aFindCaseSensitive"));
  QAction* find_left = FFind->addAction(MasterIcons().Icon("magnifying-glass", 16), QLineEdit::LeadingPosition);
  find_left->setText("Find options");
  QObject::connect(find_left, &QAction::triggered, FRoot,
                   [this, find_options] { find_options->popup(FFind->mapToGlobal(QPoint(0, FFind->height()))); });
  QAction* find_clear = FFind->addAction(MasterIcons().Icon("circle-xmark", 16), QLineEdit::TrailingPosition);
  find_clear->setObjectName("FindClear");
  find_clear->setText("Clear search");
  find_clear->setVisible(false);
  QObject::connect(find_clear, &QAction::triggered, FRoot, [this] { FSummary->RunFind(false, true); });
  FSummary->FindClearButton = find_clear;

  struct TFilterAction {
    const char* Action;
    const char* Button;
    const char* Caption;
    const char* Hint;
    int Filter;
    int Image;
  };
  // The counters are labelled as the schema tab's are, by the pictures of their kinds (the row
  // grid's outcome pictures): the minus for rows only in the target, the arrow for different
  // rows, the plus for rows only in the source, the equals for identical ones.
  static const TFilterAction kFilters[] = {
      {"aInTargetFilter", "iDelete", "In Target Filter", "Filter out results that contain In Target Differences", 2, 1},
      {"aDiffFilter", "iDiff", "Difference Filter", "Filter out results that contain Different Differences", 3, 3},
      {"aInSourceFilter", "iAdded", "In Source Filter", "Filter out results that contain In Source Differences", 1, 2},
      {"aEqualFilter", "iSum", "Equals Filter", "Filter out results that have no differences", 4, 0},
  };
  // Each row gives one action and one counter button. The button names are the ones SetStatus
  // looks up to write the counts, and it passes over a name it cannot find, so a rename here has
  // to be made there too. The filter number is copied into the lambda because the loop variable is
  // gone when the action fires.
  for (const TFilterAction& item : kFilters) {
    QAction* action = AddAction(item.Action, item.Caption, item.Hint, {}, [this, filter = item.Filter] {
      ToggleResultFilter(filter);
    });
    action->setCheckable(true);
    action->setIcon(SmallImage(item.Image));
    QToolButton* counter = AddButton(item.Button, action);
    counter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  AddButton("bDisplayOptions", AddAction("aDisplayOptions", "Display", "Manage results column layout",
                                         QKeySequence(Qt::Key_F4), [this] { ShowDisplayOptions(); }));
  // The button and the action are hidden separately, and LoadItemPanel shows or hides both from
  // one count. Changing just one of them would leave the menu and the toolbar disagreeing.
  QAction* alerts = AddAction("aAlerts", "Alerts", "Show Alerts from the data load or compare process.", {},
                              [this] { ShowAlerts(); });
  AddButton("bAlerts", alerts)->hide();
  // The menu item shows while the button does: only when there are alerts.
  alerts->setVisible(false);

  FInfo = new QWidget(FRoot);
  FInfo->setObjectName("pInfo");
  auto* info = new QHBoxLayout(FInfo);
  info->setContentsMargins(5, 2, 5, 2);
  FProjectLabel = new QLabel(FInfo);
  FProjectLabel->setObjectName("lProject");
  FSourceLabel = new QLabel(FInfo);
  FSourceLabel->setObjectName("lSource");
  FTargetLabel = new QLabel(FInfo);
  FTargetLabel->setObjectName("lTarget");
  FFilterLabel = new QLabel(FInfo);
  FFilterLabel->setObjectName("lFilter");
  FDoingOC = new QLabel(FInfo);
  FDoingOC->setObjectName("lDoingOC");
  FStatus = new QLabel(FInfo);
  FStatus->setObjectName("lStatus");
  for (QLabel* label : {FProjectLabel, FSourceLabel, FTargetLabel, FFilterLabel, FDoingOC, FStatus})
    info->addWidget(label);
  info->addStretch(1);
  FFilterLabel->hide();
  FDoingOC->hide();
  FStatus->hide();
  column->addWidget(FInfo);

  auto* split = new TNewSplitter(Qt::Vertical, FRoot);
  split->setObjectName("Splitter");
  FSplitter = split;
  FSummary->Build(split, FFind);
  // A QSplitter takes child widgets as its panes in the order they are added, and being created
  // with the splitter as parent is enough. Creating this pane after the summary was built puts it
  // below whatever the summary placed there.
  auto* lower = new QWidget(split);
  auto* lower_column = new QVBoxLayout(lower);
  lower_column->setContentsMargins(0, 0, 0, 0);
  // The program's tab bar: movable tabs, dragged only when selected and past 18 px, painted
  // in the look in use.
  FRecordTabs = new TLTabBar(lower);
  FRecordTabs->setObjectName("tabRecords");
  FRecordTabs->CloseButton = false;
  FRecordTabs->AllowTabMoving = true;
  FRecordTabs->DragOnlySelectedTab = true;
  FRecordTabs->DragThreshold = 18;
  // A tab's creation index is the page it shows, wherever it is moved to.
  for (const char* caption : {"All Records", "Different", "In Source", "In Target"})
    FRecordItems.push_back(&FRecordTabs->AddTab(caption));
  // The first tab is selected before OnTabSelected is assigned, so building the bar does not call
  // the handler.
  FRecordTabs->SetSelectedTab(FRecordItems.front());
  // One row of tabs, never squeezed away by the rows below it.
  FRecordTabs->setFixedHeight(FRecordTabs->sizeHint().height());
  lower_column->addWidget(FRecordTabs);
  FDetails = new QWidget(lower);
  FDetails->setObjectName("pDetails");
  auto* details = new QVBoxLayout(FDetails);
  details->setContentsMargins(0, 0, 0, 0);
  lower_column->addWidget(FDetails, 1);
  column->addWidget(split, 1);
  // The handler does nothing while FCD is null, as it is after Pending has dropped it for a
  // refresh. The page comes from RecordPage and not from the tab's position, so moving tabs does
  // not change what they show.
  FRecordTabs->OnTabSelected = [this](TLTabBarItem* Item) {
    if (FCD && Item)
      FCD->RefreshView(RecordPage());
  };
  BuildMainMenus();
}

// The tab's own menus in the window's menu bar, over the tab's actions.
void TfDataCompare::BuildMainMenus() {
  // Builds one menu from a list of names: an empty name makes a separator, "mExport" inserts the
  // shared export menu, and any other name must be a registered action. The File list "mExport",
  // "", "aExit" gives the export submenu, a line and Exit. This is why BuildWidgets calls
  // BuildMainMenus last and why aExit is added before the first menu is made.
  auto menu = [this](const char* Title, const char* Name, std::initializer_list<const char*> Actions) {
    auto* made = new QMenu(QString::fromUtf8(Title), FRoot);
    made->setObjectName(Name);
    for (const char* action : Actions) {
      if (!*action)
        made->addSeparator();
      else if (std::string_view(action) == "mExport")
        made->addMenu(FExportMenu);
      else
        made->addAction(RequiredMenuAction(Action(action), "TfDataCompare", action));
    }
    FMainMenus.append(made);
  };
  AddAction("aExit", "Exit", "", {}, [this] {
    // A close request to the window, after this handler has returned.
    if (QWidget* window = FRoot ? FRoot->window() : nullptr)
      QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
  });
  menu("&File", "mFile", {"mExport", "", "aExit"});
  menu("&Edit", "mEdit",
       {"aDataEdit", "aDataRefresh", "aDataScript", "", "aPrintSummary", "aPrintDetails", "", "aSelectAll",
        "aSelectNone", "aSwitch", "", "aDisplayOptions", "aAlerts"});
  menu("&Search", "mSearch", {"aFind", "aFindNext", "aFindPrev", "", "aFindIgnoreName", "aFindCaseSensitive"});
  menu("Filter", "mFilter", {"aEqualFilter", "aInSourceFilter", "aDiffFilter", "aInTargetFilter"});
}

QAction* TfDataCompare::Action(const std::string& Name) const { return FActions.Action(Name); }

QToolButton* TfDataCompare::Button(const std::string& Name) const { return FActions.Button(Name); }

TDataCompareProject* TfDataCompare::Project() const {
  return FLoaded ? dynamic_cast<TDataCompareProject*>(FTab.Project.get()) : nullptr;
}

TBaseProject* TfDataCompare::GetCurrentProject() const { return FLoaded ? FTab.Project.get() : nullptr; }

void TfDataCompare::SetActionsEnabled(bool Value) { FActions.SetAllEnabled(Value); }

// The window shows and hides the tab's page; the form keeps only its own state.
void TfDataCompare::Show() { TTabForm::Show(); }

void TfDataCompare::Hide() { TTabForm::Hide(); }

std::string TfDataCompare::WaitText() const {
  return FDimmer ? FDimmer->WaitText() : std::string();
}
// Like its neighbours, this gives the label's text just while the label is meant to be shown, so
// stale text behind a hidden label is not reported. isHidden is used because it stays false when
// merely a parent is hidden; the text is therefore still given while the tab is in the background.
std::string TfDataCompare::FilterText() const {
  return FFilterLabel && !FFilterLabel->isHidden() ? FFilterLabel->text().toStdString() : std::string();
}
std::string TfDataCompare::OnCText() const {
  return FDoingOC && !FDoingOC->isHidden() ? FDoingOC->text().toStdString() : std::string();
}
std::string TfDataCompare::StatusText() const {
  return FStatus && !FStatus->isHidden() ? FStatus->text().toStdString() : std::string();
}

// ---- Lifecycle ----

void TfDataCompare::FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) {
  // The entry and the preferences are stored before the two calls below, which use them:
  // SetCancelCmd reports to the tab manager through FEntry, and Pending reaches UpdateCaption,
  // which reads both.
  FEntry = Entry;
  FSystemSettings = Preferences ? Preferences->Preferences() : nullptr;
  SetCancelCmd(false);
  Pending(false);
}

// Setting and clearing the flag both mark the tab's action as done. Flow passes the flag on with
// each answer, and ThreadDone reads it to decide whether the delivered results are shown or
// dropped.
void TfDataCompare::SetCancelCmd(bool Value) {
  FCancelCmd = Value;
  if (FEntry)
    FTabs.SetTabAsActionDone(FEntry, TTabType::ttNA);
}

// Starts from the plain caption "DC" and improves it as far as the data allows. Two connections
// named A and B give "DC: A - B"; with TabDisplay at 1 the project name replaces that, while the
// hint still names the two databases. The result goes to the window title, to the tab and, when
// the tab has an item in the bar, to that item as well.
void TfDataCompare::UpdateCaption() {
  FCaption = "DC";
  std::string hint = "Comparing data of two databases";
  try {
    const TDataCompareProject* project = Project();
    const TBaseConnection* source = project ? project->SourceConnection() : nullptr;
    const TBaseConnection* target = project ? project->TargetConnection() : nullptr;
    if (source && target) {
      FCaption = fmt::format("DC: {} - {}", source->ShortDisplayName(), target->ShortDisplayName());
      hint = fmt::format("Data Compare: {} - {}", source->DisplayName(), target->DisplayName());
    }
    if (FSystemSettings && FSystemSettings->GeneralSettings()->TabDisplay == 1 && FEntry)
      FCaption = fmt::format("DC: {}", FEntry->ProjectName);
  } catch (const std::exception&) {
    // A connection that cannot name itself: the tab keeps the plain caption.
    AddCaughtDiagnostic("data compare", "The tab caption could not be made");
    // Set again because the exception can come after FCaption was assigned, for instance from the
    // DisplayName calls that make the hint.
    FCaption = "DC";
  }
  if (FRoot)
    FRoot->setWindowTitle(DataQS(FCaption));
  FTab.TabCaption = FCaption;
  FTab.TabHint = hint;
  // The bar item holds its own copy of caption and hint, so it is written too and the bar is told
  // about the change.
  if (TTabBarItem* bar = FTabs.FindTab(&FTab)) {
    bar->Caption = FCaption;
    bar->Hint = hint;
    if (FTabs.TabBar())
      FTabs.TabBar()->ItemChanged(bar);
  }
}

// Puts the tab into its waiting state: actions off, result widgets hidden, dimmer up. FPending
// stays true until Load gets past its checks, and ShowDisplayOptions refuses to open meanwhile.
// With AsRefresh the previous results are let go as well, so that the project can be run again.
void TfDataCompare::Pending(bool AsRefresh) {
  TDlg::HideButtons(FPM, true);
  FPM->setFixedHeight(70);
  FNoSync = false;
  FPending = true;
  FStatus->hide();
  SetScriptImage(kScriptImageWaiting);
  SetActionsEnabled(false);
  FDimmer = DimForRun(FDimmer, FRoot, "Waiting for Data Compare Results...");
  if (AsRefresh) {
    FCD.reset();
    FSelectionWriteFailure.clear();
    // Load gave the summary a pointer to the project's own result list. The summary has to drop it
    // here, before the project clears that list below, or it would be left pointing at freed
    // results.
    FSummary->SetResults(nullptr);
    if (FEntry)
      FEntry->ResetVariables(false);
    // The run refuses a project that still holds results: their files go, and the list.
    if (TDataCompareProject* project = Project()) {
      project->ClearDataCompareResults();
      project->SetDataCompareResults(nullptr);
    }
  }
  // These five widgets are the ones Load shows again. A widget hidden here and not shown there
  // would stay hidden after a good run.
  FInfo->hide();
  Tree()->hide();
  FRecordTabs->hide();
  FDetails->hide();
  FFind->hide();
  UpdateCaption();
}

void TfDataCompare::Flow(int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                         TStatusResult AStatus, bool& DoCancel, int64_t CurPos, int64_t TotalCount) {
  AnswerRunFlow({.Tabs = FTabs, .Entry = FEntry, .Dimmer = FDimmer, .Closing = FClosing, .Cancelling = FCancelCmd},
                Msg, AStatus, DoCancel, CurPos, TotalCount);
}

// Records the failure on the entry, raises an alert and shows the reason in the tab. An empty text
// becomes "Internal error", so that the status is not blank. Pending has hidden the info row, so
// it is shown again here, and the reason stays until the next Pending or Load hides FStatus.
void TfDataCompare::FailurePath(const std::string& Text, TStatusResult Status) {
  if (!FEntry)
    return;
  const std::string why = Text.empty() ? "Internal error" : Text;
  FEntry->SetStatus(TItemStatus::psLoadFailed, why);
  FTabs.ShowPMAlert(FEntry, why, Status, TTabAction::taClose, TTabType::ttNA);
  // The tab itself says why it shows no results: a failed run never looks like one that found
  // nothing to show.
  if (FInfo && FStatus) {
    FInfo->show();
    FStatus->setText(QString::fromStdString(why));
    FStatus->show();
  }
}

void TfDataCompare::ThreadDone(int, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                               const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
  // The end of a snapshot save is handled apart and returns before FThreadRunning is cleared, so
  // it does not count as the end of a comparison or touch the results on show.
  if (Action == TCUAction::taSaveSnapshot) {
    if (FClosing)
      return;
    ToastSnapshotEnd(Data, ConnectSide, AStatus, IsFailureStatus, kDataToastMs);
    return;
  }
  // Cleared before the FClosing test, so that a closing form also knows its run has ended.
  FThreadRunning = false;
  if (FClosing)
    return;
  // Whatever showing the finished run raises ends there: the user is told the results are
  // not shown.
  GuardRunEnd("data compare", "Showing a finished data comparison failed", "Could not generate Data Compare display ",
              kDataToastMs, [&] {
    // The cancel request is passed back to the caller before any of the early returns below.
    DoCancel = FCancelCmd;
    // A run the user cancelled changes nothing: the tab keeps waiting. The results it
    // delivered are taken and freed with their files, which nothing will show.
    if (FCancelCmd) {
      DropDeliveredResults(AProject);
      return;
    }
    if (!FEntry) {
      Dlg().Toast("Critical internal error - missing project manager item", kDataToastMs);
      return;
    }
    const std::string text = CommandText(Data);
    EndRunWait(FDimmer);
    FTabs.SetTabAsActionDone(FEntry, TTabType::ttNA);
    // The run is over whatever it found: a failed run must not leave the entry marked running,
    // which would refuse its next run and keep its progress text in the project manager.
    MarkRunOver(*FEntry);
    FEntry->DataRunning = false;
    FEntry->RunStyle = TRunStyle::rsNormal;
    // A report of these results ends here: loading them again would lose what the user chose
    // for the script and log the run a second time.
    if (Action == TCUAction::taPrint && FLoaded)
      return;
    // An entry without a project file has nothing to compare yet: its editor opens instead.
    if (Action == TCUAction::taEditProject) {
      TProjectListItem* entry = FEntry;
      FTabs.Closer().CloseTabByItem(entry, TTabType::ttDataCompare);
      FTabs.EditProjectEditTab(entry);
      return;
    }
    // Must come before the next test: Project() gives null while FLoaded is false, so a good first
    // run would otherwise be reported as failed. It is set for failed runs too.
    FLoaded = true;
    if (!AProject || !Project() || IsFailureStatus(AStatus)) {
      FailurePath(text, AStatus);
      return;
    }
    MarkRunLoaded(*FEntry);
    // Load throws when there is no entry and may raise other errors; GuardRunEnd around this block
    // turns them into a message to the user.
    Load();
    SelectLoadedRun(FTabs, FEntry, FRoot, text, AStatus);
  });
}

// The item panel is made on the first load and reused afterwards, being given the new project,
// layout and results each time. The alert count joins the target schema's alerts with the panel's
// group errors: 2 and 1 give 3, and the button and menu item appear; at 0 both are hidden.
// LoadAlerts comes before GroupErrors is counted, so that the count belongs to these results.
void TfDataCompare::LoadItemPanel(TDataCompareProject& AProject, const TBaseList& Results) {
  if (!FDCItems) {
    FDCItems = std::make_unique<TfDCItem>(FRoot);
    FDCItems->OnDisplayClosed = [this] { DisplayOptionsClosed(); };
  }
  FDCItems->Project = &AProject;
  FDCItems->DisplayFilterMgr(FLayout);
  FDCItems->LoadAlerts(&Results);
  const auto* target = dynamic_cast<const TSchema*>(AProject.TargetDataSchema());
  const int count = (target ? target->SchemaAlerts().Count() : 0) + FDCItems->GroupErrors()->Count();
  Button("bAlerts")->setVisible(count > 0);
  Action("aAlerts")->setVisible(count > 0);
  if (count > 0) {
    if (!FAlerts)
      FAlerts = new TfAlerts(FRoot);
    // An alerts panel left open from an earlier run is closed before it gets new content;
    // ShowAlerts opens it again on request.
    FAlerts->hide();
    FAlerts->Load(target ? &target->SchemaAlerts() : nullptr, FDCItems->GroupErrors());
  }
}

void TfDataCompare::ShowDisplayOptions() {
  if (!FDCItems || FPending)
    return;
  QFrame* panel = FDCItems->DisplayPanel();
  // The panel is filled from FLayout on each opening, and DisplayOptionsClosed stores the choices
  // back into the same layout, so both ends must keep using FLayout.
  FDCItems->DisplayFilterMgr(FLayout);
  QToolButton* button = Button("bDisplayOptions");
  // Placed by hand: the panel is a pop-up that drops under its button.
  panel->move(button->mapToGlobal(QPoint(0, button->height())));
  panel->show();
}

void TfDataCompare::DisplayOptionsClosed() {
  if (FDCItems)
    FDCItems->StoreDisplayOptions(FLayout);
}

TfAlerts* TfDataCompare::AlertsPanel() const { return FAlerts.data(); }

void TfDataCompare::ShowAlerts() {
  if (!FAlerts)
    return;
  FAlerts->setVisible(!FAlerts->isVisible());
  if (FAlerts->isVisible()) {
    // Placed by hand: the alerts panel floats over the tab's top right corner, half its size.
    FAlerts->resize(std::max(FRoot->width() / 2, 300), std::max(FRoot->height() / 2, 200));
    // Keeps a gap of 10 at the right edge. In a tab of 1200 by 800 the panel is 600 by 400 and
    // stands at x = 1200 - 600 - 10 = 590. In a tab 500 wide the minimum width of 300 applies and
    // x is 190.
    FAlerts->move(FRoot->width() - FAlerts->width() - 10, 80);
    FAlerts->raise();
  }
}

// Turns a result file into a name for the user: owner "dbo" and name "Orders" give "dbo.Orders",
// and an empty owner gives "Orders" alone. The first result with exactly this file name wins.
// Without a project, results or a match, the file name itself comes back.
std::string TfDataCompare::ResultNameOfFile(const std::string& File) const {
  const TDataCompareProject* project = Project();
  const TBaseList* results = project ? project->DataCompareResults() : nullptr;
  for (int i = 0; results && i < results->Count(); ++i)
    if (const auto* result = results->As<TDC_Result>(i); result && result->Filename == File)
      return result->SrcOwner.empty() ? result->SrcName : result->SrcOwner + "." + result->SrcName;
  return File;
}

// Frees what a cancelled run delivered. It reads FTab.Project because Project() is still null
// before the first load. Results belonging to a different project object are left alone, while a
// null AProject is taken to mean this tab's own.
void TfDataCompare::DropDeliveredResults(const TBaseProject* AProject) {
  auto* project = dynamic_cast<TDataCompareProject*>(FTab.Project.get());
  if (!project || (AProject && AProject != project))
    return;
  project->ClearDataCompareResults();
  project->SetDataCompareResults(nullptr);
}

// Takes the tab from waiting to showing results. The order matters: initial selection and sorting
// come before the list is shown, and the filter is applied before the info row reports on it. A
// missing entry throws, whereas a missing project, target schema or result list is recorded on the
// entry and ends the load.
void TfDataCompare::Load() {
  if (!FRoot)
    return;
  if (!FEntry)
    throw std::logic_error("No project item");
  TDlg::HideButtons(FPM, false);
  SetActionsEnabled(true);
  FNoSync = false;
  FDispOnComp = false;
  FWhenSyncAutoRun = false;
  FStatus->hide();
  TDataCompareProject* project = Project();
  // The project is tested first because the two later tests go through it. The first reason that
  // applies is the one recorded.
  const char* failure = !project                           ? "Could not load the project"
                        : !project->TargetDataSchema()     ? "Target Schema failed to load"
                        : !project->DataCompareResults()   ? "Data compare has no results"
                                                           : nullptr;
  if (failure) {
    FEntry->SetStatus(TItemStatus::psLoadFailed, failure);
    return;
  }
  FLayout = LoadedRunLayout(FTabs, *FEntry, FOwnLayout);
  FSummary->ResetCounts();
  FPending = false;
  FScriptingActive = false;
  FCompareFilter = FEntry->DataFilterList();
  SyncFilterButtons();
  // Eight times -1 shows the counter buttons without writing to them; RefreshTotals fills in the
  // real counts further down.
  SetStatus(-1, -1, -1, -1, -1, -1, -1, -1);
  FInfo->show();
  Tree()->show();
  FRecordTabs->show();
  FDetails->show();
  FFind->show();
  FBulkFolder.clear();

  TBaseList& results = *project->DataCompareResults();
  // Every table starts with the project's initial choice, whether its row is ever shown or not:
  // the script reads these flags.
  for (int i = 0; i < results.Count(); ++i)
    if (auto* result = results.As<TDC_Result>(i))
      ApplyInitialSelection(*result, *project);
  // The project's own list is sorted in place, before SetResults hands it to the summary below, so
  // the summary starts in this order.
  results.Sort(CompareResultNames);
  LoadItemPanel(*project, results);
  RefreshTotals();
  UpdateCaption();
  FSummary->SetResults(&results);
  FTotal = results.Count();
  SetLayout();
  SetAllColors();
  FSummary->ApplyFilter();
  // Has to follow ApplyFilter, because the filter label is made from the summary's filtered
  // counts.
  SetInfoLayout();
  // Every load starts the find without its two options.
  FSummary->FindIgnoreOwner = false;
  FSummary->FindCaseSensitive = false;
  for (const char* name : {"aFindIgnoreName", "aFindCaseSensitive"})
    if (QAction* option = Action(name))
      option->setChecked(false);
  // The completion object may be missing. The lock is taken when it exists and is active, the
  // entry does not prevent it, and its steps have not been done for this run.
  TOnCompletion* completion = project->OnCompletion();
  if (!FEntry->PreventOnComp && completion && completion->Active && !FEntry->IsOnCComplete)
    LockForOmComp(false, true);
  // The summary goes to the log once per run: not again when the On Completion steps of this
  // run have already been done.
  if (FEntry->RunStyle == TRunStyle::rsNormal && !FEntry->IsOnCComplete)
    WriteRunLog();
  // A run from the history scripts at once when it found differences.
  if (FEntry->AsHistory && !(completion && completion->Active)) {
    // FWhenSyncAutoRun is true just for the length of the DoSync call, so a later script started
    // by hand is not taken for an automatic one. With a total of 0 there is nothing to script, and
    // the entry stops counting as a history run.
    if (FCurrentTotalSelected >= 1) {
      FEntry->ScriptDisplay = TScriptDisplay::sdAlways;
      FWhenSyncAutoRun = true;
      DoSync(TSyncOnComp::socHistoryRun);
      FWhenSyncAutoRun = false;
    } else {
      FEntry->AsHistory = false;
    }
  }
}

void TfDataCompare::RefreshTotals() {
  const TDataCompareProject* project = Project();
  const TResultTotals totals = project ? project->GetCompareTotals() : TResultTotals{};
  FTotInSrc = totals.FInSource;
  FTotDiff = totals.FDifferent;
  FTotInTgt = totals.FInTarget;
  FNumInSrc = totals.FNumInSource;
  FNumDiff = totals.FNumDiff;
  FNumInTgt = totals.FNumInTarget;
  FNumSame = totals.FNumSame;
  // Identical rows are left out: 3 in source, 2 different and 1 in target give 6. Load compares
  // this sum with 1 to decide whether a history run has anything to script.
  FCurrentTotalSelected = FTotInSrc + FTotDiff + FTotInTgt;
  // SetStatus takes target-only before source-only, in the counts and in the totals alike. All
  // eight arguments are of the same integer type, so the compiler would not notice two of them
  // swapped.
  SetStatus(FNumSame, FNumDiff, FNumInTgt, FNumInSrc, FTotDiff, FCurrentTotalSelected, FTotInTgt, FTotInSrc);
}

void TfDataCompare::SetStatus(int64_t NumNotDiff, int64_t NumDiff, int64_t NumNIS, int64_t NumNIT, int64_t TotalDiff,
                              int64_t Total, int64_t TotalNIS, int64_t TotalNIT) {
  // "Not in target" is in source only; "not in source" is in target only.
  struct TCounter {
    const char* Name;
    const char* Spoken;
    std::pair<int64_t, int64_t> Counts;
  };
  const TCounter counters[] = {
      {"iSum", "Rows the same", {NumNotDiff, Total}},
      {"iAdded", "Rows only in source", {NumNIT, TotalNIT}},
      {"iDiff", "Rows that differ", {NumDiff, TotalDiff}},
      {"iDelete", "Rows only in target", {NumNIS, TotalNIS}},
  };
  // Tells real counts from the -1 placeholders: -1 - 1 - 1 is -3, which leaves the captions as
  // they are, while a comparison without differences gives 0 and is written.
  const bool captions = TotalDiff + TotalNIS + TotalNIT >= 0;
  for (const auto& [name, spoken, counts] : counters) {
    QToolButton* button = Button(name);
    if (!button)
      continue;
    if (captions) {
      // A count of 12 with a total of 340 gives the caption " 12" and the tooltip "Rows: 340". The
      // leading space keeps the number off the icon beside it.
      button->setText(DataQS(fmt::format(" {}", counts.first)));
      button->setToolTip(DataQS(fmt::format("Rows: {}", counts.second)));
      // The caption is a bare count: a screen reader says what it counts.
      button->setAccessibleName(DataQS(fmt::format("{}: {}", spoken, counts.first)));
    }
    button->setVisible(true);
  }
}

// Fills the info row. One label serves two messages, and an active script takes precedence: it
// returns before the filter is looked at, so read-only mode is not hidden behind a filter count.
void TfDataCompare::SetInfoLayout() {
  if (!FEntry)
    return;
  FProjectLabel->setText(DataQS(fmt::format("Data Compare: {}", FEntry->ProjectName)));
  FSourceLabel->setText(DataQS(FEntry->Source()));
  FTargetLabel->setText(DataQS(FEntry->Target()));
  if (FScriptingActive) {
    FFilterLabel->setText("Script active - Read Only Mode");
    FFilterLabel->show();
    FInfo->setFixedHeight(41);
    FPM->setFixedHeight(90);
    return;
  }
  // With 5 objects filtered and some left, the label reads "5 objects filtered from results"; 1
  // has its own singular text. Nothing left after the filter is tested first, so that message wins
  // even when a single object was filtered.
  if (const int filtered = FSummary->TotalFiltered(); filtered > 0) {
    FFilterLabel->setText(DataQS(FSummary->TotalAfterFilter() == 0 ? std::string("Everything has been filtered out")
                                 : filtered == 1                    ? "1 object filtered from results"
                                                                    : fmt::format("{} objects filtered from results", filtered)));
    FFilterLabel->show();
    FInfo->setFixedHeight(41);
    return;
  }
  FFilterLabel->hide();
  // Reached when neither a script nor a filter has something to say; the row is then one pixel
  // lower unless FDispOnComp is set.
  FInfo->setFixedHeight(FDispOnComp ? 41 : 40);
}

} // namespace orv::ui
