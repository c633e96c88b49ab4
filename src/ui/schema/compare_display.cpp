/*
 * Shows one comparison result as a row of tabs above two pages: a side-by-side text panel, shared
 * by the definitions and the triggers, and a pair of grids. Initialise takes the compare options
 * first. Load then stores the two definition texts and the result, sets up the tabs, applies the
 * saved layout and ends in TabSelected, which fills the page. Later tab clicks reach TabSelected
 * through the bar's callback and work from the same stored texts and result pointer. The options
 * menu changes the panel at once and writes the choice to the host's layout, from which the next
 * Load reads it back.
 */
#include "ui/schema/compare_display.h"

#include "compare/compare_result.h"
#include "core/diagnostics.h"
#include "core/preferences.h"
#include "model/dependency.h"
#include "model/table.h"
#include "project/layouts.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "script/script_manager.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/schema/display_grid_view.h"
#include "ui/schema/display_search.h"
#include "ui/schema/display_search_terms.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/tab_bar.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <sstream>

namespace orv::ui {

namespace {

// Takes CR LF, a lone CR and a lone LF each as one line break. "a\r\n\r\nb" gives "a", an empty
// line and "b", so blank lines keep their place in the comparison.
std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // The LF of a CR LF pair is skipped here, or it would end a second, empty line. The bounds
      // test comes first because a CR can be the last character.
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
        ++i;
    } else {
      line += c;
    }
  }
  // A last line without a break is still added, while a closing break adds nothing: "a\n" gives
  // one line and an empty text gives none.
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

} // namespace

// Settings is kept as a plain pointer and read again in Initialise, so it has to live at least
// until then. It may be null, in which case the panel's tab width is left alone.
TfCompareDisplay::TfCompareDisplay(QWidget* Parent, TDisplayHost Host, TPreferences* Settings)
    : QWidget(Parent), FHost(std::move(Host)), FSystemSettings(Settings) {
  setObjectName("fCompareDisplay");
  BuildWidgets();
}

// The child widgets are deleted by the QWidget destructor, after this body, so the panel can still
// be used here. The flag is set first: Initialise, Load and TabSelected return at once if anything
// reaches them from now on.
TfCompareDisplay::~TfCompareDisplay() {
  FDestroying = true;
  if (FPanel)
    FPanel->DeactivateSearchHighlight();
}

// The handler hangs on triggered, which Qt emits for a user's choice or trigger() but not for
// setChecked(). Load can therefore set the check marks from the layout without running the
// handlers and writing the layout back. For an item that is not checkable the handler's argument
// is false and is ignored.
QAction* TfCompareDisplay::AddOption(const char* Name, const char* Caption, bool Checkable,
                                     std::function<void(bool)> Handler) {
  auto* action = FOptions->addAction(QString::fromUtf8(Caption));
  action->setObjectName(Name);
  action->setCheckable(Checkable);
  connect(action, &QAction::triggered, this, [Handler = std::move(Handler)](bool Checked) { Handler(Checked); });
  FOptionActions.emplace_back(Name, action);
  return action;
}

// Gives null for a name that neither this class nor the search has added. Callers here use the
// result without a test, so the names they pass must match those given to AddOption in
// BuildWidgets.
QAction* TfCompareDisplay::OptionAction(const std::string& Name) const {
  for (const auto& [name, action] : FOptionActions)
    if (name == Name)
      return action;
  // The items the search adds to the menu.
  return FOptions->findChild<QAction*>(QString::fromStdString(Name));
}

// Without a host callback or a layout the change is dropped: the option still works in this
// display but is not remembered. This alters the layout object only and does not call SaveLayout.
void TfCompareDisplay::WriteLayout(const std::function<void(TCompareLayout&)>& Change) {
  if (TCompareLayout* layout = FHost.Layout ? FHost.Layout() : nullptr)
    Change(*layout);
}

// The order of construction matters. The search needs the panel, the text page's column and the
// options menu, and SetAllColors needs the panel and the grids, so these two come last. Lambdas
// that read members made further down, such as FOptions in the grids' host, look them up when
// called.
void TfCompareDisplay::BuildWidgets() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar_row = new QWidget(this);
  auto* bar_layout = new QHBoxLayout(bar_row);
  bar_layout->setContentsMargins(0, 0, 0, 0);
  FTabBar = new TLTabBar(bar_row);
  FTabBar->setObjectName("TabBar");
  FTabBar->CloseButton = false;
  FTabBar->AllowTabMoving = true;
  FTabBar->DragOnlySelectedTab = true;
  FTabBar->DragThreshold = 18;
  bar_layout->addWidget(FTabBar, 1);
  FOptionsButton = new QToolButton(bar_row);
  FOptionsButton->setObjectName("bOptions");
  FOptionsButton->setText("Options");
  FOptionsButton->setToolTip("Display options");
  bar_layout->addWidget(FOptionsButton);
  column->addWidget(bar_row);
  // FItems is indexed by tab ID, not by place in the bar. The two agree only until the tabs are
  // moved, and IdOf leads from a tab back to its ID.
  for (int id = 0; id < kDisplayTabCount; ++id)
    FItems[id] = &FTabBar->AddTab(DisplayTabCaption(id));
  // StepTab and SelectTab only select a tab in the bar and leave it to this callback to fill the
  // page. While FLoading is set the bar's reports are ignored, because the tabs are then being
  // changed by code.
  FTabBar->OnTabSelected = [this](TLTabBarItem* Item) {
    if (FLoading)
      return;
    TabSelected(Item);
    FocusSelectedPage();
  };
  // The tab's layout keeps the order the user dropped the tabs in.
  FTabBar->OnTabMoved = [this](TLTabBarItem&) {
    if (FHost.SaveLayout)
      FHost.SaveLayout();
  };

  FPages = new QStackedWidget(this);
  FPages->setObjectName("PageList");
  column->addWidget(FPages, 1);
  auto* sql = new QWidget(FPages);
  sql->setObjectName("pSQL");
  auto* sql_column = new QVBoxLayout(sql);
  sql_column->setContentsMargins(0, 0, 0, 0);
  sql_column->setSpacing(0);
  FTitle = new QWidget(sql);
  FTitle->setObjectName("pTitle");
  auto* title = new QHBoxLayout(FTitle);
  title->setContentsMargins(3, 2, 3, 2);
  FSourceTitle = new QLabel(FTitle);
  FSourceTitle->setObjectName("lSourceTitle");
  FSourceTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FTargetTitle = new QLabel(FTitle);
  FTargetTitle->setObjectName("lTargetTitle");
  title->addWidget(FSourceTitle, 1);
  title->addSpacing(60);
  title->addWidget(FTargetTitle, 1);
  // Closes the title strip as unchecking "Show Title" does.
  auto* hide_title = new QToolButton(FTitle);
  hide_title->setObjectName("bHideTitle");
  hide_title->setText("Close");
  hide_title->setToolTip("Close extended display");
  hide_title->setAutoRaise(true);
  title->addWidget(hide_title);
  sql_column->addWidget(FTitle);
  FPanel = new TLarchCmpPanel(sql);
  FPanel->setObjectName("defCompare");
  FPanel->SetFindDialogMaker(FindDialogMaker());
  FPanel->SetReadOnly(true);
  FPanel->SetShowSyntaxColor(true);
  sql_column->addWidget(FPanel, 1);
  // The text page must be added first: it is page 0 and the grids are page 1, and ShowTexts,
  // TabSelected, FocusSelectedPage and the search host use these numbers.
  FPages->addWidget(sql);
  auto* grids = new QWidget(FPages);
  grids->setObjectName("pColumns");
  auto* grids_column = new QVBoxLayout(grids);
  grids_column->setContentsMargins(0, 0, 0, 0);
  TDisplayGridHost grid_host;
  // The manager is asked of the host at each call and not stored, so the grids get the one that is
  // current when they need it.
  grid_host.Manager = [this](TGridSide Side) {
    return FHost.ScriptManager ? FHost.ScriptManager(Side == TGridSide::gsTarget) : nullptr;
  };
  grid_host.OpenOptions = [this](QPoint Global) { FOptions->popup(Global); };
  FGrids = new TDisplayGrids(grids, std::move(grid_host));
  grids_column->addWidget(FGrids);
  FPages->addWidget(grids);

  FOptions = new QMenu(this);
  FOptions->setObjectName("popOptions");
  AddOption("mShowLineNumbers", "Show &Line Numbers", true, [this](bool On) {
    FPanel->SetShowLineNums(On);
    WriteLayout([On](TCompareLayout& L) { L.ShowLineNums = On; });
  });
  AddOption("mShowDiffsOnly", "Show Differences &Only", true, [this](bool On) {
    // The panel's own switch: it says so in its notice bar and compares again.
    FPanel->mSetDiff(OptionAction("mShowDiffsOnly"));
    WriteLayout([On](TCompareLayout& L) { L.ShowDiffsOnly = On; });
  });
  AddOption("mShowGraphicOverview", "Show &Graphic Overview", true, [this](bool On) {
    FPanel->AutoGraph = On;
    FPanel->ShowGraph(On);
    WriteLayout([On](TCompareLayout& L) { L.ShowGraphic = On; });
  });
  QAction* show_title = AddOption("mShowTitle", "Show Title", true, [this](bool On) {
    FTitle->setVisible(On);
    WriteLayout([On](TCompareLayout& L) { L.HideTitle = !On; });
  });
  // setChecked() runs no handler, so this start value is not written to the layout.
  show_title->setChecked(true);
  // The button sits inside the title strip and can be clicked only while the strip shows and the
  // item is checked, so the trigger unchecks it. Going through the item keeps strip, check mark
  // and layout in step.
  connect(hide_title, &QToolButton::clicked, show_title, &QAction::trigger);
  FOptions->addSeparator();
  AddOption("mIncreaseFontSize", "&Increase Font Size", false, [this](bool) {
    FPanel->Zoom(1);
    FGrids->StepFont(TGridFontStep::gfsLarger);
    WriteLayout([this](TCompareLayout& L) { L.FontSize = FPanel->FontSize(); });
  });
  AddOption("mDecreaseFontSize", "&Decrease Font Size", false, [this](bool) {
    FPanel->Zoom(-1);
    FGrids->StepFont(TGridFontStep::gfsSmaller);
    WriteLayout([this](TCompareLayout& L) { L.FontSize = FPanel->FontSize(); });
  });
  AddOption("mResetFontSize", "&Reset Font Size", false, [this](bool) {
    FPanel->ZoomRevert();
    FGrids->StepFont(TGridFontStep::gfsReset);
    WriteLayout([this](TCompareLayout& L) { L.FontSize = FPanel->FontSize(); });
  });
  FOptions->addSeparator();
  AddOption("ShowWhitespace1", "Show &Special Characters", true, [this](bool On) {
    ShowSpecialChars(On);
    WriteLayout([On](TCompareLayout& L) { L.ShowSpecialChars = On; });
  });
  AddOption("mKeepHigh", "Keep Filter Highlighting", true, [this](bool On) {
    FPanel->ChangeClear(On);
    WriteLayout([On](TCompareLayout& L) { L.KeepHighlight = On; });
  });
  connect(FOptionsButton, &QToolButton::clicked, this, [this] {
    FOptions->popup(FOptionsButton->mapToGlobal(QPoint(-5, FOptionsButton->height())));
  });
  TDisplaySearchHost search_host;
  search_host.TextPageShowing = [this] { return FPages->currentIndex() == 0; };
  search_host.WriteLayout = [this](const std::function<void(TCompareLayout&)>& Change) { WriteLayout(Change); };
  // Row 0 of the column is the title strip and row 1 the panel, so a strip put in at row 1 stands
  // between them.
  FSearch = new TDisplaySearch(*this, *FPanel, *sql_column, /*StripRow=*/1, *FOptions, std::move(search_host));
  // Alt+Right and Alt+Left step through the shown tabs, wherever the focus is in the display.
  for (const auto& [key, forward] : {std::pair{Qt::Key_Right, true}, std::pair{Qt::Key_Left, false}}) {
    auto* step = new QAction(this);
    step->setObjectName(forward ? "aNextTab" : "aPreviousTab");
    step->setShortcut(QKeySequence(Qt::ALT | key));
    step->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The capture copies forward into a variable of its own, as a structured binding cannot be
    // captured by plain name before C++20.
    connect(step, &QAction::triggered, this, [this, forward = forward] { StepTab(forward); });
    // A shortcut limited to a widget and its children works only once the action has been added to
    // that widget.
    addAction(step);
  }
  SetAllColors();
}

// Used by the menu item and by Load. The check mark is set here so that it also follows a call
// from Load; this does not run the item's handler again.
void TfCompareDisplay::ShowSpecialChars(bool On) {
  FPanel->PaneLeft().SetShowSpecialChars(On);
  FPanel->PaneRight().SetShowSpecialChars(On);
  OptionAction("ShowWhitespace1")->setChecked(On);
}

// Walks in the bar's present order, which the user may have changed, and stops at either end
// without wrapping round. If no shown tab lies in that direction, the selection stays.
void TfCompareDisplay::StepTab(bool Forward) {
  const int count = FTabBar->Count();
  if (count == 0)
    return;
  TLTabBarItem* selected = FTabBar->SelectedTab();
  const int at = selected ? FTabBar->IndexOf(selected) : -1;
  // The next shown tab after the selected one, or the first (last) when none is selected.
  for (int step = 1; step <= count; ++step) {
    // With five tabs, tab 1 selected and tab 2 hidden, a forward step tries index 2, passes it
    // over and selects index 3. With none selected, forward starts at index 0 and backward at
    // index 4.
    const int index = at < 0 ? (Forward ? step - 1 : count - step) : at + (Forward ? step : -step);
    if (index < 0 || index >= count)
      return;
    TLTabBarItem& tab = FTabBar->Tab(index);
    if (tab.Visible) {
      FTabBar->SetSelectedTab(&tab);
      return;
    }
  }
}

void TfCompareDisplay::FocusSelectedPage() {
  // The texts: the right pane when only it has lines; the grids: the source grid.
  QWidget* target = nullptr;
  // A pane holding only white space counts as empty. When both panes are empty, or both have
  // lines, the left one is taken.
  if (FPages->currentIndex() == 0) {
    auto has_lines = [](TCmpPane& Pane) { return Pane.Text().find_first_not_of(" \t\r\n") != std::string::npos; };
    target = !has_lines(FPanel->PaneLeft()) && has_lines(FPanel->PaneRight()) ? FPanel->PaneRight().Widget()
                                                                                : FPanel->PaneLeft().Widget();
  } else {
    target = FGrids->SourceGrid();
  }
  // When the chosen widget cannot take the focus, the focus stays where it was.
  if (target && target->isVisible() && target->isEnabled() && target->focusPolicy() != Qt::NoFocus)
    target->setFocus(Qt::TabFocusReason);
}

// Nothing is redrawn here: the values are used by the next Load or tab selection, so this belongs
// before Load. Options is kept as a pointer because Load reads it again, and it must outlive that
// use. Without compare options the panel keeps its ignore flags.
void TfCompareDisplay::Initialise(TSchema*, TSchema*, TOptions* Options) {
  if (FDestroying)
    return;
  FOptionsObject = Options;
  try {
    if (Options && Options->CompareOptions()) {
      const TBaseCompareOptions* compare = Options->CompareOptions();
      FPanel->IgnoreCase = compare->IgnoreScriptCase;
      FPanel->IgnoreSpaces = compare->IgnoreSpaces;
      FPanel->IgnoreTabs = compare->IgnoreTabs;
    }
    if (FSystemSettings && FSystemSettings->EditorSettings())
      FPanel->SetTabWidth(FSystemSettings->EditorSettings()->TabStops);
    FUseNameOrder = Options && Options->TableOptions() &&
                    Options->TableOptions()->SortColumnsBy == TSortColumnsBy::scColumnName;
    FIgnoreCase = Options && Options->CompareOptions() && Options->CompareOptions()->IgnoreObjectNameCase;
  } catch (const std::exception&) {
    // Options or settings that cannot be read (their families are another area's): the panel
    // falls back to ignoring case and white space, which a display can go on with.
    AddCaughtDiagnostic("schema compare", "The compare display's options could not be read");
    FPanel->IgnoreCase = FPanel->IgnoreSpaces = FPanel->IgnoreTabs = true;
    FUseNameOrder = false;
  }
  // The first table result after this starts on tab 0, not on the tab left over from an earlier
  // comparison.
  FLastTabSelected = 0;
}

// Compares addresses, so FItems must be refilled whenever the bar's tabs are made again.
// TabSelected ignores a tab that yields -1.
int TfCompareDisplay::IdOf(const TLTabBarItem* Item) const {
  for (int id = 0; id < kDisplayTabCount; ++id)
    if (FItems[id] == Item)
      return id;
  return -1;
}

// An ID out of range gives null, which SelectTab relies on.
TLTabBarItem* TfCompareDisplay::GetTabItem(int ID) const {
  return ID >= 0 && ID < kDisplayTabCount ? FItems[ID] : nullptr;
}

std::string TfCompareDisplay::SourceTitle() const { return FSourceTitle->text().toStdString(); }
std::string TfCompareDisplay::TargetTitle() const { return FTargetTitle->text().toStdString(); }
int TfCompareDisplay::PageIndex() const { return FPages->currentIndex(); }

std::vector<std::string> TfCompareDisplay::VisibleTabs() const {
  std::vector<std::string> tabs;
  for (int i = 0; i < FTabBar->Count(); ++i)
    if (FTabBar->Tab(i).Visible)
      tabs.push_back(FTabBar->Tab(i).Caption);
  return tabs;
}

// Order must hold each tab ID exactly once. An ID left out would leave its FItems entry pointing
// at a tab that has been removed. The selection goes with the old tabs, so Load selects a tab
// after this call.
void TfCompareDisplay::ArrangeTabs(const std::vector<int>& Order) {
  std::vector<int> current;
  for (int i = 0; i < FTabBar->Count(); ++i)
    current.push_back(IdOf(&FTabBar->Tab(i)));
  if (current == Order)
    return;
  // The bar has no move of its own: it is made again in the new order, each tab keeping its ID.
  std::array<TDisplayTabState, kDisplayTabCount> states;
  // The captions and visibility have to be copied before the deletion, since they live in the tabs
  // themselves.
  for (int id = 0; id < kDisplayTabCount; ++id)
    states[id] = {FItems[id]->Caption, FItems[id]->Visible};
  // During the rebuild FItems still points at removed tabs, so a selection reported by the bar
  // must not reach TabSelected.
  FLoading = true;
  while (FTabBar->Count() > 0)
    FTabBar->DeleteTab(FTabBar->Tab(0), false);
  for (int id : Order) {
    FItems[id] = &FTabBar->AddTab(states[id].Caption);
    FItems[id]->Visible = states[id].Visible;
  }
  FLoading = false;
}

// CR may be null, which leaves the two texts to be shown on tab 0. Only its pointer is kept, and
// the triggers and grids are read from it when their tab is selected, so the result must stay
// alive until the next Load or ClearResult.
void TfCompareDisplay::Load(const std::string& DefinitionA, const std::string& DefinitionB, const TCompareResult* CR) {
  if (FDestroying)
    return;
  FMasterDefSrc = DefinitionA;
  FMasterDefTgt = DefinitionB;
  FCR = CR;
  FPanel->ClearSearchTerm();
  // Only a result that is not a table takes this flag from the options again; for a table the
  // panel's value stands.
  if (CR && !IsTableResult(CR) && FOptionsObject && FOptionsObject->CompareOptions())
    FPanel->IgnoreSpaces = FOptionsObject->CompareOptions()->IgnoreSpaces;
  FCompareState = CompareStateOf(CR, FCompareState);
  TCompareLayout* layout = FHost.Layout ? FHost.Layout() : nullptr;

  // Tabs that do not apply to the result are hidden, not deleted, so the pointers in FItems stay
  // good from one result to the next.
  const std::array<TDisplayTabState, kDisplayTabCount> states = DisplayTabStates(CR, FTabsMode);
  FLoading = true;
  for (int id = 0; id < kDisplayTabCount; ++id) {
    FItems[id]->Caption = states[id].Caption;
    FItems[id]->Visible = states[id].Visible;
  }
  // The saved order is applied to table results only. The bar's present order is read as IDs, and
  // ArrangeTabs rebuilds the bar only if the saved order differs from it.
  if (IsTableResult(CR) && layout) {
    std::vector<int> order;
    for (int i = 0; i < FTabBar->Count(); ++i)
      order.push_back(IdOf(&FTabBar->Tab(i)));
    ArrangeTabs(ApplyTabsOrder(order, layout->TabsOrder));
  }
  // Moving from table to table keeps the user's tab: if tab 3 was open and the next table shows
  // it, it opens again, otherwise tab 0 does. A result of another kind opens on tab 0 and
  // TabSelected records that, so a table after it starts there too.
  int selected = IsTableResult(CR) ? FLastTabSelected : 0;
  if (selected < 0 || selected >= kDisplayTabCount || !FItems[selected]->Visible)
    selected = 0;
  FTabBar->SetSelectedTab(FItems[selected]);
  FTabBar->Relayout();
  FTabBar->update();
  FLoading = false;

  ShowSpecialChars(layout && layout->ShowSpecialChars);
  FPanel->PaneLeft().SetExceptionColor(ToQColor(TColorList::AsColor(5119, 10331647)));
  // Modes other than the three named here fall through to the SQL Server style.
  const TProcessStyle style = FTabsMode == TTabsMode::tmoOracle        ? TProcessStyle::psOracle
                              : FTabsMode == TTabsMode::tmoMySQL       ? TProcessStyle::psMySQL
                              : FTabsMode == TTabsMode::tmoPostgreSQL ? TProcessStyle::psPG
                                                                      : TProcessStyle::psSQLServer;
  FPanel->PaneLeft().SetSQLStyle(style);
  FPanel->PaneRight().SetSQLStyle(style);
  // These settings must be in place before TabSelected at the end, whose ShowTexts runs the
  // comparison with them. That is why ShowOnlyDiffs is simply assigned here, whereas the menu item
  // has the panel compare again. Without a layout the panel and the menu keep their present state.
  if (layout) {
    FPanel->ShowOnlyDiffs = layout->ShowDiffsOnly;
    FPanel->SetShowLineNums(layout->ShowLineNums);
    FPanel->AutoGraph = layout->ShowGraphic;
    FPanel->ShowGraph(layout->ShowGraphic);
    OptionAction("mShowDiffsOnly")->setChecked(layout->ShowDiffsOnly);
    OptionAction("mShowLineNumbers")->setChecked(layout->ShowLineNums);
    OptionAction("mShowGraphicOverview")->setChecked(layout->ShowGraphic);
    OptionAction("mShowTitle")->setChecked(!layout->HideTitle);
    OptionAction("mKeepHigh")->setChecked(layout->KeepHighlight);
    FPanel->ChangeClear(layout->KeepHighlight);
    // The text size the user last chose comes back with the layout when a display is made (a
    // grouping change or the next run makes one); 0 means none was ever chosen. Only the first
    // result takes it: the size then carries over from result to result, whichever way the
    // user changed it (the menu items, or Ctrl with the wheel or +/- in a pane).
    if (!FLayoutFontRead && layout->FontSize > 0 && layout->FontSize != FPanel->FontSize())
      FPanel->Zoom(layout->FontSize - FPanel->FontSize());
    // Set even when no zoom was needed, so a size the user chooses later is not applied a second
    // time. With 12 saved and 10 showing, the first result zooms by 2 and later ones leave the
    // size alone.
    FLayoutFontRead = true;
  }
  FSearch->Loaded(layout);
  // Read from the menu item and not from the layout, so that the user's present choice also holds
  // when there is no layout.
  FTitle->setVisible(OptionAction("mShowTitle")->isChecked());
  try {
    // Both titles are made before either label is touched, so a failure leaves the old pair and
    // not one new title beside one old.
    const TDisplayTitles titles = DisplayTitles(CR, FHost.Switched && FHost.Switched());
    FSourceTitle->setText(QString::fromStdString(titles.Source));
    FTargetTitle->setText(QString::fromStdString(titles.Target));
  } catch (const std::exception&) {
    // Titles that cannot be made for the result: a best-effort caption, so the titles keep
    // what they showed and the definitions are shown all the same.
    AddCaughtDiagnostic("schema compare", "The compare display's titles could not be made");
  }
  // Called directly because the page must be filled for the new result even when the selected tab
  // has not changed. Unlike a click on a tab, this call does not move the focus.
  TabSelected(FItems[selected]);
}

// Both sides must be set before Compare, which works on the pair. The definitions and the triggers
// share this one panel, so the text is set and compared afresh whenever either tab is selected.
void TfCompareDisplay::ShowTexts(const std::string& Left, const std::string& Right) {
  FPanel->LeftText = SplitLines(Left);
  FPanel->RightText = SplitLines(Right);
  FPanel->Compare();
  FPages->setCurrentIndex(0);
}

// A hidden tab or an unknown ID is ignored and the selection stays as it was.
void TfCompareDisplay::SelectTab(int ID) {
  if (TLTabBarItem* item = GetTabItem(ID); item && item->Visible)
    FTabBar->SetSelectedTab(item);
}

void TfCompareDisplay::TabSelected(TLTabBarItem* Item) {
  if (FDestroying || !Item)
    return;
  const int id = IdOf(Item);
  if (id < 0)
    return;
  if (id == dtSQL) {
    ShowTexts(FMasterDefSrc, FMasterDefTgt);
  } else if (id == dtTriggers) {
    // Declared outside the try so that a side already described survives a failure of the other:
    // if the target's manager throws, the source's triggers still appear beside an empty pane.
    std::string left, right;
    try {
      auto describe = [&](const TBasicObject* Object, bool Target) -> std::string {
        auto* table = dynamic_cast<const TBaseTable*>(Object);
        TScriptManager* manager = FHost.ScriptManager ? FHost.ScriptManager(Target) : nullptr;
        if (!table || !manager)
          return {};
        // The cast is needed because the result hands out const objects while Describe is given a
        // non-const one here.
        return manager->Describe(const_cast<TBaseTable*>(table), TDescription::tdTrigger);
      };
      if (FCR) {
        left = describe(FCR->Source(), false);
        right = describe(FCR->Target(), true);
      }
    } catch (const std::exception&) {
      // A script manager that cannot describe the triggers, reached from the tab bar (Qt): the
      // page shows what could be described, and the failure is recorded.
      AddCaughtDiagnostic("schema compare", "The triggers could not be described");
    }
    ShowTexts(left, right);
  } else {
    FPages->setCurrentIndex(1);
    // The result may be null here, after ClearResult or a Load without one.
    FGrids->ShowMode(FCR, GridModeOfTab(id), FUseNameOrder, FIgnoreCase);
  }
  // Must be set before SetPopOptions, which decides by this value which menu items to show.
  FLastTabSelected = id;
  SetPopOptions();
}

void TfCompareDisplay::SetPopOptions() {
  // Decided by tab, not by page: the triggers tab uses the same panel but does not offer these
  // items. Hiding an item leaves its check mark alone, so its state is there again when the
  // definitions tab returns.
  const bool text = FLastTabSelected == dtSQL;
  for (const char* name : {"mShowLineNumbers", "mShowDiffsOnly", "mShowGraphicOverview"})
    OptionAction(name)->setVisible(text);
  for (QAction* action : FSearch->TextOnlyActions())
    action->setVisible(text);
}

void TfCompareDisplay::SetAllColors() {
  for (TCmpPane* pane : {&FPanel->PaneLeft(), &FPanel->PaneRight()})
    pane->SetDifferenceLook(ToQColor(4868863), /*ABold=*/true);
  if (TColorList* colours = ColorList()) {
    try {
      // A name that cannot be read ends the block there, and the settings below it keep their old
      // values: a failure on "Editor.Find" also leaves the bracket colours as they were.
      FPanel->ApplyColorList(*colours);
      FPanel->SearchHighlightColor().Foreground = ToQColor(colours->FGColor("Editor.Find"));
      FPanel->SearchHighlightColor().Background = ToQColor(colours->BGColor("Editor.Find"));
      FPanel->BracketForeColor = colours->FGColor("Editor.BracketHighlight");
      FPanel->BracketColor = colours->BGColor("Editor.BracketHighlight");
    } catch (const std::exception&) {
      // A colour layout without one of the editor's names: the panel keeps what it had.
      AddCaughtDiagnostic("schema compare", "The compare display's colours could not be read");
    }
  }
  // Stands outside the try, so the grids are coloured even when there is no colour list or the
  // panel's colours failed.
  FGrids->SetAllColors();
}

} // namespace orv::ui

namespace orv::ui {

void TfCompareDisplay::AddSearchTerm(const std::string& Value, THighlightOperator Oper, bool IgnoreCase) {
  FSearch->AddSearchTerm(Value, Oper, IgnoreCase);
}

// For use before the result is freed, as FCR would otherwise point at a deleted object. The
// definition texts are kept, so the definitions tab can still be shown, while the triggers tab
// then comes up empty.
void TfCompareDisplay::ClearResult() {
  FCR = nullptr;
  FGrids->Clear();
}

void TfCompareDisplay::SetRegExState(bool On) { FSearch->SetRegExState(On); }

// The filter's operators and the highlighter's stand in the same order.
static_assert(static_cast<int>(THighlightOperator::hoNotInList) == static_cast<int>(TFilterOperator::foNotInList));

// A term marked AsRegEx gets hoRegEx whatever its Operator holds. The others are cast by number,
// so an operator added to one enum must be added at the same place in the other.
void TfCompareDisplay::AddFilterSearchTerms(const TFilterList* Filter) {
  for (const TDisplaySearchTerm& term : CompareFilterSearchTerms(Filter))
    AddSearchTerm(term.Value,
                  term.AsRegEx ? THighlightOperator::hoRegEx : static_cast<THighlightOperator>(term.Operator),
                  term.IgnoreCase);
}

} // namespace orv::ui
