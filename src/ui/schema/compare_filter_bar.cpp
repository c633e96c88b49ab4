/*
 * Turns what the user types, clicks or presses around a schema compare tab into settings of one
 * filter panel item, and those settings into a run over the result rows. Loaded() has to come
 * first: it makes that item and applies the stored filter in one go. Later changes pass through
 * bFilterClosed(), which posts a message; HandleMessage() answers it with DeferredFilter(), and
 * ContinueFilterRun() works through the rows in slices until FilterRunEnded() unlocks the tab.
 * FFiltering marks such a run, and the handlers test it. Find is separate: it moves the tree's
 * focus and changes no filter.
 */
#include "ui/schema/compare_filter_bar.h"

#include "core/diagnostics.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "model/filter_list.h"
#include "project/layouts.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/base/shared_images.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/pm_icons.h"
#include "ui/schema/compare_display.h"
#include "ui/schema/compare_item.h"
#include "ui/schema/result_filter.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/theme/svg_icons.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/small_controls.h"
#include "ui/widgets/sql_highlighter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

#include <algorithm>

namespace orv::ui {

/// The find's pattern engine, kept between searches.
class TFindMatcherHolder {
public:
  TFindMatcher Matcher;
};

namespace {

constexpr const char* kFilterHint =
    "Apply as Filter to everything (Ctrl+F)\r\n\nShift+Click to apply filter to object names\r\n\nSee Filters for more "
    "details";

/// Enter and Esc in the find box.
class TFindBoxKeys : public QObject {
public:
  TFindBoxKeys(TCompareFilterBar& Bar, QObject* Parent) : QObject(Parent), FBar(Bar) {}

protected:
  // Installed on the edit box, so it sees a key before the box does. Returning true swallows the
  // key, returning false lets the box handle it.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress)
      return QObject::eventFilter(Watched, Event);
    auto* key = static_cast<QKeyEvent*>(Event);
    // During a run Enter and Esc start nothing here; the key simply goes on to the edit box.
    if (FBar.Filtering())
      return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Shift+Enter limits the filter to object names, as Shift+Click on the filter button does.
      FBar.DoFilter(key->modifiers().testFlag(Qt::ShiftModifier));
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      FBar.ClearFindBox(/*Force=*/true);
      return true;
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  TCompareFilterBar& FBar;
};

} // namespace

// The order matters: BuildActions() hands its actions to buttons and a menu that BuildControls()
// makes, so these must exist by then.
TCompareFilterBar::TCompareFilterBar(TfSchemaCompare& Tab) : QObject(Tab.Widget()), FTab(Tab) {
  FMatcher = std::make_unique<TFindMatcherHolder>();
  BuildControls();
  BuildActions();
  WireCountButtons();
}

TCompareFilterBar::~TCompareFilterBar() {
  *FAlive = false;
  // A run that had not ended gives the cursor back; its next slice never runs.
  if (FFiltering)
    QApplication::restoreOverrideCursor();
}

// The gate for handlers that change the filter: no refresh pending, an entry loaded, the panel
// item made by Loaded(), and no run under way.
bool TCompareFilterBar::Ready() const { return !FTab.FPending && FTab.FEntry && FItem && !FFiltering; }

// ---- Making ----

void TCompareFilterBar::BuildControls() {
  QWidget* pm = FTab.FPM;
  auto* tools = static_cast<QBoxLayout*>(pm->layout());
  int at = tools->indexOf(FTab.FActions.Button("iAdded"));
  // Each control goes in just before the "iAdded" button and moves the position on by one, so the
  // order of the insert calls is the order on the panel.
  auto insert = [&](QWidget* Control) { tools->insertWidget(at++, Control); };

  // The program's own pictures: the find box's, the arrows and the filter's.
  RegisterProjectIcons();
  eFind = new QLineEdit(pm);
  eFind->setObjectName("eFind");
  eFind->setPlaceholderText("Find");
  eFind->setAccessibleName("Find");
  eFind->setToolTip("Filter result ");
  eFind->setMinimumWidth(160);
  eFind->installEventFilter(new TFindBoxKeys(*this, eFind));
  FindOptionsButton = eFind->addAction(MasterIcons().Icon("magnifying-glass"), QLineEdit::LeadingPosition);
  FindOptionsButton->setToolTip("Find Options");
  ClearButton = eFind->addAction(MasterIcons().Icon("circle-xmark"), QLineEdit::TrailingPosition);
  ClearButton->setToolTip("Clear filter (Esc)");
  ClearButton->setVisible(false);
  insert(eFind);

  popFind = new QMenu(eFind);
  popFind->setObjectName("popFind");
  mIgnoreSchemaName = popFind->addAction("&Ignore Schema/Owner Name");
  mIgnoreSchemaName->setObjectName("mIgnoreSchemaName");
  mIgnoreSchemaName->setCheckable(true);
  mDeepSearch = popFind->addAction("Search Object Contents");
  mDeepSearch->setObjectName("mDeepSearch");
  mDeepSearch->setCheckable(true);
  mDeepSearch->setChecked(true);
  popFind->addSeparator();
  mCaseSensitive = popFind->addAction("Case Sensitive");
  mCaseSensitive->setObjectName("mCaseSensitive");
  mCaseSensitive->setCheckable(true);
  mCaseSensitive->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
  mCaseSensitive->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The shortcut's context is a widget with its children, so the action is added to the tab's
  // widget as well; with the menu alone Alt+C would not work across the tab.
  FTab.Widget()->addAction(mCaseSensitive);
  connect(FindOptionsButton, &QAction::triggered, this,
          [this] { popFind->popup(eFind->mapToGlobal(QPoint(0, eFind->height()))); });
  // Clears without force, so a click on an edit that was never applied may first bring back the
  // applied text; see ClearFindBox().
  connect(ClearButton, &QAction::triggered, this, [this] {
    if (!FFiltering && !FTab.FPending && FTab.FEntry)
      ClearFindBox();
  });

  // Makes a tool button, places it at the next position and registers it under its object name.
  auto tool = [&](const char* Name) {
    auto* button = new QToolButton(pm);
    button->setObjectName(Name);
    button->setAutoRaise(true);
    insert(button);
    FTab.FActions.Register(Name, button);
    return button;
  };
  bAddFilter = tool("bAddFilter");
  bPrev = tool("bPrev");
  bNext = tool("bNext");
  bRegEx = tool("bRegEx");

  bFilter = new TKivoPanelButton(pm);
  bFilter->setObjectName("bFilter");
  bFilter->setText("Filter");
  bFilter->setIcon(MasterIcons().Icon(FFilterImage));
  bFilter->setToolTip(kFilterHint);
  insert(bFilter);
  // Despite its name this is the Cancel button. It stays hidden except while DeferredFilter() has
  // a run going.
  bApplyFilter = tool("bApplyFilter");
  bApplyFilter->setText("Cancel");
  bApplyFilter->setToolTip("Cancel running filter. Filters already applied remain.");
  bApplyFilter->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bApplyFilter->hide();
  // Sets a flag and no more: the run reads it through the source's Cancelled function and ends by
  // its normal path, which restores the controls.
  connect(bApplyFilter, &QToolButton::clicked, this, [this] { FCancelFilter = true; });
  pbFilter = new TKivoProgress(pm);
  pbFilter->setObjectName("pbFilter");
  pbFilter->setMaximumWidth(80);
  pbFilter->setTextVisible(false);
  pbFilter->hide();
  insert(pbFilter);
  if (QWidget* info = FTab.FInfo; info && info->layout()) {
    // On the panel's second line, which the panel grows to while the note shows: in a line of
    // its own above the names it covered them.
    auto* rows = static_cast<QBoxLayout*>(info->layout());
    // Takes the second line when the info panel has one that is itself a layout, otherwise the
    // outer layout.
    auto* row = rows->count() > 1 && rows->itemAt(1)->layout() ? static_cast<QBoxLayout*>(rows->itemAt(1)->layout())
                                                              : rows;
    lFilter = new QLabel(info);
    lFilter->setObjectName("lFilterInfo");
    lFilter->setStyleSheet("color: #c00000;");
    lFilter->hide();
    // Goes before the last item of the line; the max keeps the position at 0 when the line is
    // empty.
    row->insertWidget(std::max(0, row->count() - 1), lFilter);
  }
  // Opening and closing the drop-down both lead back here: the first prepares the panel, the
  // second starts a run if the filter changed.
  bFilter->OnDropped = [this](QObject*) { bFilterDropped(); };
  bFilter->OnClosed = [this](QObject*) { bFilterClosed(); };
}

void TCompareFilterBar::BuildActions() {
  FTab.AddAction("aFind", "Find text", "", QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
    if (FItem)
      eFind->setFocus();
  });
  QAction* do_filter = FTab.AddAction("aDoFilter", "Filter", kFilterHint, {}, [this] {
    // The action's signal carries no modifier keys, so Shift is asked for at the moment it fires.
    DoFilter(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
  });
  do_filter->setIcon(MasterIcons().Icon("filter"));
  bAddFilter->setDefaultAction(do_filter);
  // F4 toggles the panel. It does nothing before the first load, when the button has no panel yet,
  // or during a run.
  QAction* filter = FTab.AddAction("aFilter", "Filter", kFilterHint, QKeySequence(Qt::Key_F4), [this] {
    if (!FItem || FFiltering)
      return;
    if (bFilter->IsPanelVislble())
      bFilter->HidePanel();
    else
      bFilter->ShowPanel();
  });
  filter->setIconText("Show/Hide Filters");
  filter->setIcon(MasterIcons().Icon(FFilterImage));
  QAction* next = FTab.AddAction("aNextSearch", "Next Search",
                                 "Search everything forwards from current selection (F8)\r\n\nUse Find options to "
                                 "configure search",
                                 QKeySequence(Qt::Key_F8), [this] {
                                   if (FFiltering)
                                     return;
                                   DoFind(true);
                                   FActiveSearch = true;
                                   FTab.FTree->setFocus();
                                 });
  next->setIcon(MasterIcons().Icon("circle-arrow-down"));
  bNext->setDefaultAction(next);
  QAction* prev = FTab.AddAction("aPrevSearch", "Previous Search",
                                 "Search backwards from current selection (Shift+F8)\r\n\nUse Find options to "
                                 "configure search",
                                 QKeySequence(Qt::SHIFT | Qt::Key_F8), [this] {
                                   if (FFiltering)
                                     return;
                                   DoFind(false);
                                   FActiveSearch = true;
                                   FTab.FTree->setFocus();
                                 });
  prev->setIcon(MasterIcons().Icon("circle-arrow-up"));
  bPrev->setDefaultAction(prev);
  // The trigger handler is empty because the work hangs on toggled, which also fires when code
  // changes the check state, for instance after a filter file was loaded.
  QAction* regex = FTab.AddAction("aRegEx", "Search using RegEx", "Search using RegEx commands",
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), [] {});
  regex->setCheckable(true);
  regex->setIconText(".*");
  regex->setIcon(SmallImage(84));
  connect(regex, &QAction::toggled, this, [this](bool Value) { SetRegExUiState(Value); });
  bRegEx->setDefaultAction(regex);
  bRegEx->setToolButtonStyle(Qt::ToolButtonIconOnly);
  mRegEx = regex;
  popFind->addAction(regex);
  // F3 and Shift+F3 in the tree find next and previous.
  auto* tree_next = new QAction(FTab.FTree);
  tree_next->setShortcut(QKeySequence(Qt::Key_F3));
  // Works just while the tree itself has the focus, so F3 stays free for other widgets of the tab.
  tree_next->setShortcutContext(Qt::WidgetShortcut);
  FTab.FTree->addAction(tree_next);
  connect(tree_next, &QAction::triggered, this, [this] {
    FActiveSearch = true;
    DoFind(true);
  });
  auto* tree_prev = new QAction(FTab.FTree);
  tree_prev->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  tree_prev->setShortcutContext(Qt::WidgetShortcut);
  FTab.FTree->addAction(tree_prev);
  connect(tree_prev, &QAction::triggered, this, [this] {
    FActiveSearch = true;
    DoFind(false);
  });
}

void TCompareFilterBar::WireCountButtons() {
  for (const char* name : {"iAdded", "iDiff", "iDelete", "iSum"}) {
    QToolButton* count = FTab.FActions.Button(name);
    count->setCheckable(true);
    // Listens to clicked, not toggled: SyncCounters sets these buttons with setChecked(), which
    // emits no clicked, so following the panel does not start another filter change.
    connect(count, &QToolButton::clicked, this, [this, count] { CountClicked(count); });
  }
  FTab.FActions.Button("iSum")->setToolTip("Number of objects that are equal\r\nClick to filter and hide this difference "
                                    "type.\r\nThese objects do not change.");
  FTab.FActions.Button("iDiff")->setToolTip("Number of different objects\r\nClick to filter and hide this difference "
                                     "type.\r\nDifferent objects will be altered or drop and created\r\nin the target "
                                     "when scripting source to target.");
}

// ---- Loading ----

void TCompareFilterBar::Loaded() {
  // Called when results are in. The panel item is made at the first load and kept; later loads
  // give it the new project, filter, entry and layout, then apply the filter again.
  if (!FTab.FEntry)
    return;
  if (!FItem) {
    FItem = new TfCompareItem(FTab.Widget());
    TCompareItemHost& host = FItem->Host;
    // The callbacks that sort, group, lay out or refocus the rows are ignored during a filter run,
    // because the run walks a list of row pointers taken at its start.
    host.ChangeGroupStyle = [this](int Style) {
      if (!FFiltering)
        FTab.ChangeGroupStyle(Style);
    };
    host.GoSort = [this](int Column, bool Desc, bool FromClick) {
      if (!FFiltering)
        FTab.GoSort(Column, Desc, FromClick);
    };
    host.SaveLayout = [this] { FTab.SaveLayout(); };
    host.SetLayout = [this] {
      if (!FFiltering)
        FTab.LayoutTree();
    };
    host.MakeFirstFocusNode = [this](bool Force) {
      if (!FFiltering)
        FTab.MakeFirstFocusNode(Force);
    };
    host.FilterClosed = [this] {
      // A loaded filter file brings its own regular-expression switch.
      const bool regex = FTab.FCompareFilter && FTab.FCompareFilter->ForceRegEx;
      // Setting the check state runs SetRegExUiState() through toggled, so the panel and the
      // display follow before the filter is judged as changed.
      if (mRegEx->isChecked() != regex)
        mRegEx->setChecked(regex);
      bFilterClosed();
    };
    host.SyncCounters = [this](bool Sum, bool Added, bool Diff, bool Delete) {
      FTab.FActions.Button("iSum")->setChecked(Sum);
      FTab.FActions.Button("iAdded")->setChecked(Added);
      FTab.FActions.Button("iDiff")->setChecked(Diff);
      FTab.FActions.Button("iDelete")->setChecked(Delete);
    };
    host.RepaintTree = [this] {
      FTab.FModel->ShowModDate = FTab.FLayout && FTab.FLayout->ShowModDate;
      FTab.FModel->RowsChanged();
    };
    host.ResultsHeight = [this] {
      QWidget* results = FTab.Widget()->findChild<QWidget*>("pResults");
      return results ? results->height() : 0;
    };
    FItem->pSettings->setParent(FTab.Widget());
    FItem->pSettings->hide();
    FItem->pDisplay->setParent(FTab.Widget());
    FItem->pDisplay->hide();
    bFilter->SetDropDownPanel(FItem->pSettings);
  }
  // Set at each load, since the item outlives the results and would otherwise keep pointing at
  // those of the previous load.
  FItem->Project = FTab.Project();
  FItem->CompareFilter = FTab.FCompareFilter;
  FItem->CurPMItem = FTab.FEntry;
  FItem->CompareLayout = FTab.FLayout;
  FItem->SysLayout = FTab.FTabs.ProjectFilesMgr ? FTab.FTabs.ProjectFilesMgr->SysLayout() : nullptr;
  try {
    FItem->InitFilterMgr();
    FItem->DisplayFilterMgr();
  } catch (const std::exception& e) {
    // The filter panel cannot be set up (no project or list): the tab shows its rows unfiltered.
    AddCaughtDiagnostic("schema compare", std::string("The filter panel could not be set up: ") + e.what());
  }
  if (FTab.FLayout)
    FItem->SetDisplayGroup(static_cast<int>(FTab.FLayout->GroupStyle), FTab.FLayout);
  // The end of a run shows every tool of the panel: the run's own controls go again.
  bFilter->show();
  bApplyFilter->hide();
  pbFilter->hide();
  // False also reads the applied text filter back into the find box, so the box shows what the
  // stored filter holds.
  SetFindLayout(false);
  const bool regex = FTab.FCompareFilter && FTab.FCompareFilter->ForceRegEx;
  // setChecked() emits toggled just on a change. With the state already right, the else branch
  // calls SetRegExUiState() directly, so the item and the display still receive it.
  if (mRegEx->isChecked() != regex)
    mRegEx->setChecked(regex);
  else
    SetRegExUiState(regex);
  ApplyFilter();
}

// ---- The filter run ----

TFilterRunSource TCompareFilterBar::FilterSource() {
  // Lists the rows in tree order and gives the run its callbacks. Hidden rows are included, so a
  // looser filter can show them again. A group index of -1 stands for the ungrouped list.
  TCompareRows& rows = FTab.FRows;
  TFilterRunSource source;
  if (rows.Grouped()) {
    for (int g = 0; g < rows.GroupCount(); ++g)
      for (int i = 0; i < rows.RowCount(g); ++i)
        source.Rows.push_back(rows.Row(g, i));
  } else {
    for (int i = 0; i < rows.RowCount(-1); ++i)
      source.Rows.push_back(rows.Row(-1, i));
  }
  const TSchemaCompareProject* project = FTab.Project();
  // Called by the run for the values of one side of a row; the object's definition is fetched
  // through the tab when it is asked for.
  source.Values = [this, project](const TResult& Row, bool FromTarget, bool WithData, TFilterCompareValues& Values) {
    return FillSideValues(Row, project, FromTarget, WithData,
                          [this](const TResult& R, bool Target) { return FTab.ObjectDefinition(R.CResult, Target); },
                          Values);
  };
  source.Entry = FTab.FEntry;
  std::shared_ptr<bool> alive = FAlive;
  // A close or a refresh that starts while the run yields frees the rows: the run stops there.
  source.Cancelled = [alive, this] { return !*alive || FCancelFilter || FTab.FClosing || FTab.FPending; };
  return source;
}

// Filters without yielding and without locking the tab, unlike DeferredFilter(). Loaded() uses it
// so that the rows are filtered before it returns.
void TCompareFilterBar::ApplyFilter() {
  if (FTab.FPending || !FTab.FCompareFilter)
    return;
  FTotalFiltered = 0;
  FTotalAfterFilter = 0;
  ShowFilterTotals(RunCompareFilter(*FTab.FCompareFilter, FilterSource()));
}

void TCompareFilterBar::ShowFilterTotals(const TFilterRunTotals& Totals) {
  // After a close or refresh has begun the totals belong to rows that are going away, so nothing
  // is shown.
  if (FTab.FClosing || FTab.FPending)
    return;
  FTotalFiltered = Totals.TotalFiltered;
  FTotalAfterFilter = Totals.TotalAfterFilter;
  FTab.ApplyRowVisibility();
  FTab.DisplayTotalChecked();
  // The label exists only when the tab had an info panel with a layout. An empty text hides it,
  // and the panel is then sized again.
  if (lFilter) {
    const std::string info = FilterInfoText(*FTab.FCompareFilter, FTotalFiltered, FTab.FRows.Total);
    lFilter->setText(QString::fromStdString(info));
    lFilter->setVisible(!info.empty());
    FTab.SetInfoLayoutSizes();
  }
  SetFilterImg();
}

// Locks the tab and starts a run in slices. What is set here, the cursor, the tree, the actions
// and the buttons, is undone in FilterRunEnded(), so each way out after this point has to reach
// it.
void TCompareFilterBar::DeferredFilter() {
  if (FTab.FPending || FFiltering)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FTab.FTree->setUpdatesEnabled(false);
  // A Cancel left over from an earlier run would otherwise stop this one at once.
  FCancelFilter = false;
  bFilter->hide();
  bApplyFilter->show();
  pbFilter->show();
  pbFilter->SetShowMarquee(true);
  // Nothing else of the tab may change the rows while the run yields to the window.
  FEnabledBeforeRun.clear();
  for (const auto& [name, action] : FTab.FActions.Actions()) {
    // Keeps each action's own state, so that one which was disabled before the run is still
    // disabled after it.
    FEnabledBeforeRun.emplace_back(action, action->isEnabled());
    action->setEnabled(false);
  }
  FTab.FTree->setEnabled(false);
  FFiltering = true;
  FTotalFiltered = 0;
  FTotalAfterFilter = 0;
  // With no filter there is nothing to run, but the tab is already locked; ending the run at once
  // releases it.
  if (!FTab.FCompareFilter) {
    FilterRunEnded();
    return;
  }
  TFilterRunSource source = FilterSource();
  // The run gives the window its turns between slices of rows, so Cancel can be pressed.
  source.YieldEvery = YieldEvery;
  // Does nothing, because the window gets its turn when RunSlice() returns and a zero timer calls
  // ContinueFilterRun() again.
  source.Yield = [] {};
  FRun = std::make_unique<TFilterRun>(*FTab.FCompareFilter, std::move(source));
  ContinueFilterRun(/*AfterYield=*/false);
}

// Runs one slice. While rows are left it schedules itself and returns with the tab still locked;
// otherwise, or after an exception, it falls through to FilterRunEnded().
void TCompareFilterBar::ContinueFilterRun(bool AfterYield) {
  bool more = false;
  try {
    if (AfterYield && OnFilterYield)
      OnFilterYield();
    more = FRun->RunSlice();
    if (more) {
      // The rest runs on a later turn; a bar that has gone by then runs nothing.
      QTimer::singleShot(0, this, [this] { ContinueFilterRun(/*AfterYield=*/true); });
      return;
    }
    ShowFilterTotals(FRun->Totals());
    if (!FTab.FClosing)
      FTab.SaveLayout();
  } catch (const std::exception& e) {
    // A failing run still gives the window back: the buttons, the tree and the cursor.
    AddCaughtDiagnostic("schema compare", std::string("The filter run failed: ") + e.what(),
                        TDiagnosticTell::dtTellUser);
  }
  FilterRunEnded();
}

void TCompareFilterBar::FilterRunEnded() {
  // The run goes first, and FFiltering is cleared before the focus is moved below; the callbacks
  // that test it would otherwise ignore what follows.
  FRun.reset();
  FFiltering = false;
  for (auto& [action, was] : FEnabledBeforeRun)
    if (action)
      action->setEnabled(was);
  FEnabledBeforeRun.clear();
  FTab.FTree->setEnabled(true);
  FTab.FTree->setUpdatesEnabled(true);
  bFilter->show();
  bApplyFilter->hide();
  pbFilter->SetShowMarquee(false);
  pbFilter->hide();
  // Holding Ctrl as the run ends leaves the focus where it was. A closing or refreshing tab is not
  // refocused either.
  if (!FTab.FClosing && !FTab.FPending && !QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier))
    FTab.MakeFirstFocusNode(false);
  FTab.FTree->viewport()->update();
  // Qt keeps override cursors on a stack, so this must match the one set in DeferredFilter()
  // exactly once.
  QApplication::restoreOverrideCursor();
}

// Takes the message posted by bFilterClosed() and returns true for it; any other event is left to
// the caller.
bool TCompareFilterBar::HandleMessage(QEvent* Event) {
  if (static_cast<int>(Event->type()) != wmDeferredFilter)
    return false;
  DeferredFilter();
  return true;
}

void TCompareFilterBar::bFilterDropped() {
  if (FTab.FPending || !FTab.FEntry || !FItem)
    return;
  QToolTip::hideText();
  FItem->pSettingsDrop();
}

void TCompareFilterBar::bFilterClosed() {
  if (FTab.FPending || !FTab.FEntry || !FItem || FFiltering)
    return;
  // Posted rather than called, so the panel finishes closing before the run locks the tab. Qt
  // takes ownership of the event. A message that arrives while a run is going is dropped by
  // DeferredFilter().
  if (FItem->FilterChanged())
    QCoreApplication::postEvent(FTab.Widget(), new TWindowMessageEvent(wmDeferredFilter));
  FItem->pSettingsClose();
}

void TCompareFilterBar::SetFilterImg() {
  const TFilterList* filter = FTab.FCompareFilter;
  if (FTab.FPending || !filter)
    return;
  // Counts the selection actions before and after the filter too, so the button can show "Filter
  // *" although no filter row exists.
  const bool any = filter->HasFilters() || filter->PreSelectAction != TSelectAction::saNone ||
                   filter->PostSelectAction != TSelectAction::saNone;
  FFilterImage = any ? "filters" : "filter-list";
  const QIcon picture = MasterIcons().Icon(FFilterImage);
  bFilter->setIcon(picture);
  FTab.Action("aFilter")->setIcon(picture);
  bFilter->setText(any ? "Filter *" : "Filter");
}

void TCompareFilterBar::AddSearchTerms(TLarchCmpPanel& Panel) {
  // The filter's own definition rows reach the display through the display itself.
  if (!FActiveSearch)
    return;
  // The flag serves one call: the find text is highlighted in the result loaded next, and a later
  // result needs a new search or filter to set it again.
  FActiveSearch = false;
  if (mDeepSearch->isChecked() && !eFind->text().isEmpty())
    Panel.AddSearchTerm(eFind->text().toStdString(),
                        bRegEx->isChecked() ? THighlightOperator::hoRegEx : THighlightOperator::hoContains,
                        !mCaseSensitive->isChecked());
}

// ---- The quick filter and the count buttons ----

void TCompareFilterBar::DoFilter(bool ShiftHeld) {
  // Applies the find text as a filter, or clears the text filter when the box is empty. The run
  // itself starts through bFilterClosed(), and only if the filter really changed.
  if (!Ready())
    return;
  const std::string text = eFind->text().toStdString();
  if (!text.empty()) {
    FActiveSearch = true;
    ClearButton->setVisible(true);
    const bool contents = mDeepSearch->isChecked() && !ShiftHeld;
    // Shift also unchecks the menu item. With "Search Object Contents" on, Shift+Enter gives
    // contents = false, so the filter uses fioObject, and a later plain Enter does the same until
    // the item is checked again.
    mDeepSearch->setChecked(contents);
    FItem->SetRemoteTextFilter(text, static_cast<int>(contents ? TFilterObject::fioData : TFilterObject::fioObject),
                               static_cast<int>(TFilterOperator::foContains), mCaseSensitive->isChecked());
  } else {
    FActiveSearch = false;
    ClearButton->setVisible(false);
    FItem->RemoteClearAll();
  }
  bFilterClosed();
  if (FTab.FTree->isVisible())
    FTab.FTree->setFocus();
}

void TCompareFilterBar::ClearFindBox(bool Force) {
  if (!FItem)
    return;
  const std::string applied = FItem->GetRemoteFilter();
  // For example, with "cust" applied and "custom" typed, the first unforced call puts "cust" back
  // and the second clears it. Esc passes Force and clears at once.
  if (!Force && eFind->text().toStdString() != applied && !applied.empty()) {
    // An edit that was never applied is undone first.
    eFind->setText(QString::fromStdString(applied));
    return;
  }
  eFind->clear();
  ClearButton->setVisible(false);
  FActiveSearch = false;
  FItem->RemoteClearAll();
  bFilterClosed();
  if (!Force)
    return;
  // Esc: back to the tree, its focused row in view.
  const QModelIndex current = FTab.FTree->currentIndex();
  // A negative bottom means the row lies wholly above the viewport; in that case alone the tree
  // scrolls.
  if (current.isValid() && FTab.FTree->visualRect(current).bottom() < 0)
    FTab.FTree->scrollTo(current);
  if (FTab.FTree->isVisible())
    FTab.FTree->setFocus();
}

void TCompareFilterBar::CountClicked(QToolButton* Count) {
  if (!Ready())
    return;
  // Pairs each counter with its result button on the filter panel: "iAdded" is what the target
  // lacks, "iDelete" what the source lacks.
  const std::pair<const char*, QToolButton*> pairs[] = {{"iAdded", FItem->bNotInTarget},
                                                        {"iDiff", FItem->bDifferent},
                                                        {"iDelete", FItem->bNotInSource},
                                                        {"iSum", FItem->bSame}};
  for (const auto& [name, result] : pairs)
    if (FTab.FActions.Button(name) == Count) {
      result->setChecked(Count->isChecked());
      FItem->SetResultFilter(result, /*FromCounter=*/true);
    }
  bFilterClosed();
}

// ---- Find ----

void TCompareFilterBar::SetRegExUiState(bool Value) {
  // setChecked() comes back here through toggled. The check state then equals Value, so the nested
  // call goes no deeper.
  if (mRegEx->isChecked() != Value)
    mRegEx->setChecked(Value);
  if (FItem)
    FItem->SetRegExState(Value);
  // The display's find bar shows the state on its "Use RegEx" box too.
  if (FTab.FCD)
    FTab.FCD->SetRegExState(Value);
}

void TCompareFilterBar::Closing() {
  // Set before the early return, so that a run in progress stops even when no text filter has to
  // be cleared.
  FCancelFilter = true;
  const TPreferences* settings = FTab.FSystemSettings;
  // The filters are cleared only when the preference says text filters are not kept and the
  // visible clear button shows that one is applied.
  if (!FItem || !ClearButton->isVisible() || !settings || !settings->GeneralSettings()->NoPersistTextFilter)
    return;
  try {
    FItem->bClearAllClick();
  } catch (const std::exception& e) {
    // Clearing the filters of a closing tab: the close goes on, the reason is recorded.
    AddCaughtDiagnostic("schema compare", std::string("The text filter could not be cleared: ") + e.what());
  }
}

// Active true, as a find passes, just shows the controls and leaves the typed text alone; false
// also reloads the text from the applied filter.
void TCompareFilterBar::SetFindLayout(bool Active) {
  for (QWidget* control : {static_cast<QWidget*>(eFind), static_cast<QWidget*>(bAddFilter),
                           static_cast<QWidget*>(bNext), static_cast<QWidget*>(bPrev)})
    control->show();
  if (Active || !FItem)
    return;
  const std::string applied = FItem->GetRemoteFilter();
  eFind->setText(QString::fromStdString(applied));
  FActiveSearch = !applied.empty();
  ClearButton->setVisible(!applied.empty());
}

// Packs the find options into one set of bits. Searching backwards with contents on gives
// kFindBackwards | kFindDeepSearch.
void TCompareFilterBar::DoFind(bool Forward) {
  int features = 0;
  if (!Forward)
    features |= kFindBackwards;
  if (mDeepSearch->isChecked())
    features |= kFindDeepSearch;
  if (mCaseSensitive->isChecked())
    features |= kFindCaseSensitive;
  if (mIgnoreSchemaName->isChecked())
    features |= kFindIgnoreOwner;
  FindText(eFind->text().toStdString(), features);
}

void TCompareFilterBar::FindText(const std::string& FindValue, int FindFeatures) {
  if (FTab.FPending || IsBlank(FindValue))
    return;
  SetFindLayout(true);
  // The visible rows in tree order, a group row as nil.
  const TCompareRows& rows = FTab.FRows;
  // Group rows keep their place in the list. Two groups with 2 and 3 visible rows give 7 nodes and
  // group_at {0, 3}; the second visible row of the second group is node 5.
  std::vector<const TResult*> nodes;
  std::vector<int> group_at;
  if (rows.Grouped()) {
    for (int g = 0; g < rows.GroupCount(); ++g) {
      group_at.push_back(static_cast<int>(nodes.size()));
      nodes.push_back(nullptr);
      for (int i = 0; i < rows.RowCount(g); ++i)
        if (const TResult* row = rows.Row(g, i); row->Visible)
          nodes.push_back(row);
    }
  } else {
    for (int i = 0; i < rows.RowCount(-1); ++i)
      if (const TResult* row = rows.Row(-1, i); row->Visible)
        nodes.push_back(row);
  }
  // Stays -1 when no row has the focus or the focused row is hidden by the filter and so not in
  // the list.
  int focused = -1;
  const QModelIndex current = FTab.FTree->currentIndex();
  if (const TResultGroup* group = FTab.FModel->GroupAt(current); group && current.row() < static_cast<int>(group_at.size()))
    focused = group_at[current.row()];
  else if (const TResult* row = FTab.FModel->RowAt(current)) {
    auto it = std::find(nodes.begin(), nodes.end(), row);
    if (it != nodes.end())
      focused = static_cast<int>(it - nodes.begin());
  }
  TFindRequest request;
  request.Text = FindValue;
  request.Features = FindFeatures;
  request.RegEx = bRegEx->isChecked();
  // Passed as a function, so the finder can ask for an object's text when it needs it instead of
  // having it collected for the whole list.
  request.Definition = [this](const TResult& Row, bool FromTarget) {
    return FTab.ObjectDefinition(Row.CResult, FromTarget);
  };
  const int hit = FindNextRow(nodes, focused, request, FMatcher->Matcher);
  // A negative hit means nothing was found, and a nil node is a group row; in both cases the focus
  // stays where it is.
  if (hit >= 0 && nodes[hit])
    FTab.SetNewFocusNode(nodes[hit]);
}

void TCompareFilterBar::SetAllColors() {
  if (FItem)
    FItem->SetAllColors();
}

} // namespace orv::ui
