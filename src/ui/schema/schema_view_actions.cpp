// The schema view's actions and menus: the action list with its captions, hints and keys, the
// button row's commands, the main menus the window shows while the tab is active, the search
// box's drop-down and the Actions menu that starts the text generators.

#include "ui/schema/schema_view.h"

#include "ui/dialogs/popup_drop_controls.h"

#include "core/diagnostics.h"
#include "core/trace_ids.h"
#include "model/base_schema.h"
#include "model/schema.h"
#include "model/sqlserver/sql_schema.h"
#include "project/base_project.h"
#include "script/dependency_list.h"
#include "script/migration_reference.h"
#include "script/repair_script.h"
#include "script/table_json_layout.h"
#include "script/view_refresh_scripts.h"
#include "script/view_text.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/dialogs/alerts_panel.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

namespace orv::ui {

namespace {

// Shared by every message sent through Toast in this file: 6000 ms keeps one on screen for six
// seconds.
constexpr int kActionsToastMs = 6000;

/// One action of the list: its name, caption, hint, key and whether its key is the view's own
/// (handled by the view's key handler, since the details panel answers the same key).
struct TViewActionRow {
  // The key that ties a row to its handler: BuildCommands looks the same text up in its run map,
  // and Action(...) finds the finished action by it. The spelling, case included, has to match in
  // all of these places.
  const char* Name;
  // May be empty: aToggleRegEx and aCaseSensitive carry only a hint.
  const char* Caption;
  const char* Hint;
  QKeyCombination Key;
  // True keeps the key on the action for display but narrows its shortcut context to the widget,
  // so Qt does not fire it across the window beside the view's key handler.
  bool KeyByHandler;
};

// Stands in the Key column for actions that are reached only by button, menu or code.
constexpr QKeyCombination kNoKey{};

const char* const kEditHint = "Open an Edit Project tab.\r\n\r\nChanges made to the edit project are not "
                              "automatically reflected here. After saving the changes click Refresh.";

// A new row also needs an entry of the same name in BuildCommands' run map. The order here is the
// order in which the actions are added; buttons and menus pick theirs by name and do not depend on
// it.
const TViewActionRow kViewActions[] = {
    {"aRefreshSchema", "Refresh", "Reload the schema from the server", Qt::Key_F5, false},
    {"aEditSchemaProject", "Edit Project", kEditHint, Qt::CTRL | Qt::Key_E, false},
    {"aSnapshot", "Snapshot", "Save the current schema as a snapshot", kNoKey, false},
    {"aNewQry", "New Query", "Create a new Query tab", Qt::CTRL | Qt::Key_N, false},
    {"aMakeQuery", "Create Query", "Create Select statement for current object", Qt::CTRL | Qt::SHIFT | Qt::Key_Q,
     false},
    {"aRunQuery", "Run Query", "Run the current query", Qt::Key_F6, false},
    {"aNextObject", "Next Object", "", Qt::CTRL | Qt::Key_Down, false},
    {"aPrevObject", "Prev Object", "", Qt::CTRL | Qt::Key_Up, false},
    {"aNextChild", "Next Child", "", Qt::CTRL | Qt::ALT | Qt::Key_Down, false},
    {"aPrevChild", "Prev Child", "", Qt::CTRL | Qt::ALT | Qt::Key_Up, false},
    {"aExpandContractTree", "Expand All", "", kNoKey, false},
    {"aFocusTree", "Focus Tree", "", Qt::CTRL | Qt::Key_L, false},
    {"aFindorFilter", "Find or Filter", "", Qt::CTRL | Qt::SHIFT | Qt::Key_F, false},
    {"aShowFilter", "Show Filter", "", Qt::Key_F4, false},
    {"aNextSearch", "Next", "", Qt::Key_F8, false},
    {"aPrevSearch", "Find Previous", "", Qt::SHIFT | Qt::Key_F8, false},
    {"aGotoDef", "Go to Item", "", Qt::Key_F12, true},
    {"aBack", "Go Back", "", Qt::ALT | Qt::Key_Minus, true},
    {"aSwitchResults", "Switch Window Pane", "", Qt::Key_F7, true},
    {"aToggleRegEx", "", "Toggle RegEx for filters and searches", Qt::ALT | Qt::Key_R, true},
    {"aCaseSensitive", "", "Toggle case sensitive filters", Qt::SHIFT | Qt::ALT | Qt::Key_C, true},
    {"aLoadTabs", "Load Tabs", "", Qt::CTRL | Qt::SHIFT | Qt::Key_L, false},
    {"aSaveTabs", "Save Tabs", "", Qt::CTRL | Qt::SHIFT | Qt::Key_S, false},
    {"aClearTabs", "Clear Tabs", "", Qt::CTRL | Qt::ALT | Qt::Key_C, false},
    {"aPrintTree", "Schema Tree", "", kNoKey, false},
    {"aPrintObject", "Current Object", "", kNoKey, false},
    {"aShowDepend", "List Dependencies", "", kNoKey, false},
    {"aFixDatabase", "Fix Database", "Show scrpts for fixing a problem database", kNoKey, false},
};

} // namespace

// Creates things in the order they depend on each other: first the table's actions, then the
// search options, then the button row. BuildPopups is called in the middle of the row, because the
// menus need the actions and the Actions button needs its menu. Search gets its widgets once they
// all exist.
void TfSchemaView::BuildCommands() {
  // Handlers by action name. The lambdas capture this and read members such as FTree and
  // FDetailsPanel when they run, not now, so a tree or panel that is set later is still found.
  // That is why those handlers test the pointer on each call.
  std::map<std::string, std::function<void()>> run = {
      {"aRefreshSchema", [this] { Refresh(); }},
      {"aEditSchemaProject", [this] { EditProject(); }},
      {"aSnapshot", [this] { Snapshot(); }},
      {"aNewQry",
       [this] {
         AddTrace(3301);
         // An empty text opens the new query tab without a script, where the generators below pass
         // theirs.
         NewQry("");
       }},
      {"aMakeQuery", [this] { MakeQuery(); }},
      {"aRunQuery", [this] { RunQuery(); }},
      {"aNextObject", [this] { if (IsTreeReady(true) && FTree) Walk([this] { FTree->NextObject(true); }); }},
      {"aPrevObject", [this] { if (IsTreeReady(true) && FTree) Walk([this] { FTree->PrevObject(true); }); }},
      {"aNextChild", [this] { if (IsTreeReady(true) && FTree) Walk([this] { FTree->NextObject(false); }); }},
      {"aPrevChild", [this] { if (IsTreeReady(true) && FTree) Walk([this] { FTree->PrevObject(false); }); }},
      {"aExpandContractTree",
       [this] {
         if (!IsTreeReady(true) || !FTree)
           return;
         // The tree is switched first and asked afterwards, so the caption names the next step:
         // once everything is expanded the action reads "Contract All". Menu entries made by
         // MenuItem keep their own wording and do not follow this change.
         FTree->ExpandContract();
         Action("aExpandContractTree")->setText(FTree->CurrentlyExpanded() ? "Contract All" : "Expand All");
       }},
      {"aFocusTree", [this] { if (FTree && FTree->View()->isVisible()) FTree->View()->setFocus(); }},
      {"aFindorFilter", [this] { if (FindEdit()->isVisible()) FindEdit()->setFocus(); }},
      {"aShowFilter", [this] { FSearch->ToggleFilterPanel(); }},
      {"aNextSearch", [this] { FSearch->FindNext(false); }},
      {"aPrevSearch", [this] { FSearch->FindNext(true); }},
      {"aGotoDef", [this] { if (IsTreeReady(true) && FDetailsPanel) FDetailsPanel->GotoDefinition(); }},
      {"aBack", [this] { if (IsTreeReady(true) && FDetailsPanel) FDetailsPanel->GotoBack(); }},
      {"aSwitchResults", [this] { SwitchPane(); }},
      {"aToggleRegEx",
       [this] {
         // The menu option's check mark holds the current state, so its opposite is the state
         // asked for: with mRegEx checked, SetRegEx receives false.
         if (IsTreeReady(false))
           FSearch->SetRegEx(!Action("mRegEx")->isChecked());
       }},
      {"aCaseSensitive",
       [this] {
         if (!IsTreeReady(false))
           return;
         // Same inversion as for the regular expression toggle. The bFilterClosed call comes after
         // the new setting, so it works with the changed case rule.
         FSearch->SetCaseSensitive(!Action("mCase")->isChecked());
         FSearch->bFilterClosed(false);
       }},
      {"aLoadTabs", [this] { DoLoadCustomTabs(); }},
      {"aSaveTabs", [this] { DoSaveCustomTabs(); }},
      {"aClearTabs", [this] { DoClearAllTabs(); }},
      {"aPrintTree", [this] { PrintReport(TTabPrintAction::tpaSCSource); }},
      {"aPrintObject", [this] { PrintReport(TTabPrintAction::tpaSCSelectedObject); }},
      {"aShowDepend", [this] { GenerateDependsList(); }},
      {"aFixDatabase", [this] { FixDatabase(); }},
  };
  for (const TViewActionRow& row : kViewActions) {
    // The lookup with [] adds an empty function for a name that has no handler instead of failing,
    // so a row and its map entry must be added or renamed together.
    QAction* action = AddAction(row.Name, row.Caption, row.Hint, QKeySequence(row.Key), run[row.Name]);
    // A key the details panel answers too: the view's key handler takes it, never a second
    // shortcut of the same key.
    if (row.KeyByHandler)
      action->setShortcutContext(Qt::WidgetShortcut);
  }
  // Start states for actions that depend on the situation. Menu entries made later by MenuItem
  // copy these states and then follow each change, so code elsewhere needs to switch only the
  // action itself.
  Action("aFixDatabase")->setVisible(false);
  Action("aRunQuery")->setEnabled(false);
  Action("aMakeQuery")->setEnabled(false);

  // The search box's options, in its drop-down.
  for (const char* name : {"mIgnoreSchema", "mDeepSearch", "mCase", "mRegEx"})
    AddAction(name, name, "", {}, [] {})->setCheckable(true);
  // The loop above used each option's name as its caption too; the wording the user sees is set
  // here. Their run functions are empty because the options mainly hold a check mark; only mCase
  // and mRegEx get a reaction, connected below.
  Action("mIgnoreSchema")->setText("Ignore Schema/Owner Name");
  Action("mDeepSearch")->setText("Search in content");
  // Content search is on from the start; the other three options start unchecked.
  Action("mDeepSearch")->setChecked(true);
  Action("mCase")->setText("Case Sensitive");
  Action("mRegEx")->setText("Use Regular Expression");
  // Alt+C and Alt+R reach the view's key handler; the menu only shows them.
  for (auto [name, key] : {std::pair{"mCase", Qt::ALT | Qt::Key_C}, std::pair{"mRegEx", Qt::ALT | Qt::Key_R}}) {
    // Set for display in the drop-down. With the widget context on the next line, the key does not
    // also act as a window-wide shortcut that could clash with the key handler.
    Action(name)->setShortcut(QKeySequence(key));
    Action(name)->setShortcutContext(Qt::WidgetShortcut);
  }
  // Uses triggered rather than toggled: Qt sends triggered for a user's click or trigger(), but
  // not for setChecked. Code that only brings the check mark up to date therefore does not run the
  // filter again. Qt flips the mark before the signal, so Checked is already the new state.
  QObject::connect(Action("mCase"), &QAction::triggered, Widget(), [this](bool Checked) {
    if (!IsTreeReady(false))
      return;
    FSearch->SetCaseSensitive(Checked);
    FSearch->bFilterClosed(false);
  });
  QObject::connect(Action("mRegEx"), &QAction::triggered, Widget(), [this](bool Checked) {
    if (IsTreeReady(false))
      FSearch->SetRegEx(Checked);
  });

  // The button row.
  AddButton("bRefresh", Action("aRefreshSchema"));
  // The print choices drop down from the item filter panel, bound on every load.
  FPrintButton = new TKivoPanelButton(FPM);
  FPrintButton->setObjectName("bPrint");
  FPrintButton->setText("Print");
  FPrintButton->setToolTip("Print the schema");
  FPM->layout()->addWidget(FPrintButton);
  AddButton("bSnapshot", Action("aSnapshot"));
  // The action has an empty run function because a click has nothing to run: InstantPopup, set
  // below, opens the menu at once.
  QToolButton* actions = AddButton("bActions", AddAction("aActions", "Actions", "General actions to apply to the object", {}, [] {}));
  AddButton("bNewQuery", Action("aNewQry"));
  // Added now and hidden at once, so it holds its position in the row and appears right after New
  // Query whenever it is shown.
  AddButton("bRunQuery", Action("aRunQuery"))->hide();
  // Has to run before setMenu, since it creates FActionsMenu, and after the action table and the
  // search options, since it puts those actions into the menus. It also builds FFilterMenu and the
  // main menus.
  BuildPopups();
  actions->setMenu(FActionsMenu);
  actions->setPopupMode(QToolButton::InstantPopup);

  // Takes up the free width, so everything added after this line sits at the right end of the row.
  // The cast is unchecked and relies on FPM having a horizontal box layout.
  static_cast<QHBoxLayout*>(FPM->layout())->addStretch();
  auto* not_found = new QLabel("Not Found", FPM);
  not_found->setObjectName("lNotFound");
  not_found->hide();
  FPM->layout()->addWidget(not_found);
  // Hides the label five seconds after a start. Nothing starts it here; label and timer go to
  // FSearch together in Attach. Starting a QTimer that is already running begins its interval
  // again, so a repeated miss keeps the label up for the full time.
  auto* not_found_timer = new QTimer(Widget());
  not_found_timer->setObjectName("tNotFound");
  not_found_timer->setInterval(5000);
  not_found_timer->setSingleShot(true);
  QObject::connect(not_found_timer, &QTimer::timeout, not_found, &QLabel::hide);
  // From the right: bSearch, bAddFilter, eFind, bRegEx, then bFilter, bDisplayOptions, bAlerts.
  QToolButton* alerts = AddButton("bAlerts", AddAction("aAlerts", "Alerts", "Display alerts relating to the load or schema compare", {}, [this] {
    if (!FAlerts)
      return;
    // Looked up at click time, because the button does not exist yet while this lambda is being
    // created as an argument of AddButton.
    QToolButton* button = Button("bAlerts");
    // Placed by hand: the alert list pops up under its button.
    FAlerts->move(button->mapToGlobal(QPoint(0, button->height())));
    // Moved first and shown second, so the list does not flash at its old position. The button
    // works as a toggle: a click while the list is visible hides it.
    FAlerts->setVisible(!FAlerts->isVisible());
  }));
  alerts->hide();
  // The custom-tab management drop-down; its panel is the view's own, bound with the custom tabs.
  FDisplayOptionsButton = new TKivoPanelButton(FPM);
  FDisplayOptionsButton->setObjectName("bDisplayOptions");
  FDisplayOptionsButton->setText("Tabs");
  FDisplayOptionsButton->setToolTip("Manage custom tabs for this project.\nSave tabs and content to file (Ctrl+Shift+S)\n"
                                    "Load any past tabs from file (Ctrl+Shift+L)\nOptionally persist tabs across sessions.");
  FPM->layout()->addWidget(FDisplayOptionsButton);
  // Runs the same toggle as aShowFilter, so the button's action and F4 have the same effect on the
  // filter panel.
  AddAction("aFilter", "Filter",
            "Apply a range of different filters to the schema results.\nUse the persist "
            "option to save the filter so it loads every time you run this project.",
            {}, [this] { FSearch->ToggleFilterPanel(); });
  BuildFilterButton();
  auto* progress = new QProgressBar(FPM);
  progress->setObjectName("pbFilter");
  // A range of 0 to 0 makes Qt draw a moving busy bar without a percentage, which suits work whose
  // length is not known.
  progress->setRange(0, 0);
  progress->setMaximumWidth(80);
  progress->hide();
  FPM->layout()->addWidget(progress);
  // A wider gap between the drop-down buttons and the search controls.
  FPM->layout()->addItem(new QSpacerItem(5, 1));
  // The handler reads the button's own check state. A checkable action flips before it triggers,
  // and the button mirrors its default action, so isChecked() already gives the new setting.
  QToolButton* regex = AddButton("bRegEx", AddAction("aRegExButton", ".*", "Toggle RegEx for filters and searches", {},
                                                     [this] {
                                                       if (IsTreeReady(false))
                                                         FSearch->SetRegEx(Button("bRegEx")->isChecked());
                                                     }));
  // Without this the button would not hold a pressed state and the handler above would read false
  // on every click.
  regex->defaultAction()->setCheckable(true);
  auto* find = new QLineEdit(FPM);
  find->setObjectName("eFind");
  find->setPlaceholderText("Filter");
  find->setAccessibleName("Filter or Search Objects");
  find->setMinimumWidth(220);
  find->setToolTip("Filter or Search the object tree\n\nToggle Search in Content to search within object contents\n"
                   "Press Shift+Enter to apply filter to object names only.\n\n"
                   "As filter automatically adds new filter, use F4 to view active filters");
  QAction* magnifier = find->addAction(Widget()->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                       QLineEdit::LeadingPosition);
  magnifier->setObjectName("eFindLeft");
  // The pictures' buttons are read by their actions' words.
  magnifier->setText("Filter Menu");
  // The point (0, height) is the box's lower left corner, so the menu opens directly below it.
  // FFilterMenu was created by BuildPopups earlier in this method.
  QObject::connect(magnifier, &QAction::triggered, Widget(),
                   [this, find] { FFilterMenu->popup(find->mapToGlobal(QPoint(0, find->height()))); });
  QAction* clear = find->addAction(Widget()->style()->standardIcon(QStyle::SP_LineEditClearButton),
                                   QLineEdit::TrailingPosition);
  clear->setObjectName("eFindRight");
  clear->setText("Clear");
  // Hidden at the start because the box is empty; FSearch receives the action in Attach below.
  clear->setVisible(false);
  QObject::connect(clear, &QAction::triggered, Widget(), [this] { FSearch->eFindRightButtonClick(); });
  FPM->layout()->addWidget(find);
  // Hands over plain pointers to widgets that belong to their Qt parents, so FSearch must not use
  // them after the view's widgets are gone. The call has to follow the creation of each one;
  // Summary is null because this row has no such widget.
  FSearch->Attach({.Find = find, .Clear = clear, .NotFound = not_found, .NotFoundTimer = not_found_timer,
                   .Summary = nullptr, .Progress = progress});
  // The Shift key is read when the click runs, with queryKeyboardModifiers, which asks for the
  // keyboard's real state instead of the one remembered from the last event. Shift passes true.
  AddButton("bAddFilter", AddAction("aAddFilter", "Add Filter",
                                    "Apply as Filter \nShift+Click to apply filter to object names\nSee Filters for more details", {},
                                    [this] { FSearch->bAddFilterClick(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier); }));
  AddButton("bSearch", AddAction("aSearch", "Search",
                                 "Search down the object tree \nShift+Click to force look in objects names only\n"
                                 "Ctrl+Enter to search instead of filter\nF8 to Find again and Shift+F8 to Find Previous again",
                                 {}, [this] { FSearch->FindNext(false); }));
}

QAction* TfSchemaView::MenuItem(QMenu* Menu, const char* Caption, const char* ActionName) {
  // A menu item of its own caption that runs the action and follows its state.
  QAction* action = RequiredMenuAction(Action(ActionName), "TfSchemaView", ActionName);
  QAction* item = Menu->addAction(QString::fromUtf8(Caption));
  // Puts an "m" in front of the whole action name: aRefreshSchema gives maRefreshSchema.
  item->setObjectName(QString("m") + ActionName);
  item->setShortcut(action->shortcut());
  // The item only displays the key. If item and action both answered it in one window, Qt would
  // treat the shortcut as ambiguous and run neither.
  item->setShortcutContext(Qt::WidgetShortcut);
  item->setEnabled(action->isEnabled());
  item->setVisible(action->isVisible());
  // Goes through the action instead of calling the handler, so menu, button and key share one
  // path, and a disabled action does nothing.
  QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
  // The item is the connection's context object, so the link ends when the item is deleted. The
  // state flows one way, from action to item, and the caption is left out on purpose of the menu's
  // own wording.
  QObject::connect(action, &QAction::changed, item, [item, action] {
    item->setEnabled(action->isEnabled());
    item->setVisible(action->isVisible());
  });
  return item;
}

void TfSchemaView::BuildPopups() {
  FFilterMenu = new QMenu(Widget());
  FFilterMenu->setObjectName("popFilter");
  // These are the option actions themselves, not copies, so the check marks shown here are the
  // ones the handlers in BuildCommands read.
  FFilterMenu->addAction(Action("mIgnoreSchema"));
  FFilterMenu->addAction(Action("mDeepSearch"));
  FFilterMenu->addSeparator();
  FFilterMenu->addAction(Action("mCase"));
  FFilterMenu->addAction(Action("mRegEx"));

  FActionsMenu = new QMenu(Widget());
  FActionsMenu->setObjectName("popActions");
  FActionsMenu->addAction(Action("aShowDepend"));
  // Makes an entry that has no action of its own in the view's list. It returns the entry so the
  // caller can still adjust it, and the function is moved into the connection, which keeps it
  // alive.
  auto item = [this](const char* Name, const char* Caption, std::function<void()> Run) {
    QAction* made = FActionsMenu->addAction(QString::fromUtf8(Caption));
    made->setObjectName(Name);
    QObject::connect(made, &QAction::triggered, Widget(), [Run = std::move(Run)] { Run(); });
    return made;
  };
  item("RefreshViews1", "Refresh * Views", [this] { GenerateStarViewList(); });
  item("ReplicationScript1", "Replication Script", [this] { GenerateArticles(); })->setEnabled(false);
  item("GenerateLaravelMigration1", "Generate Laravel Migration", [this] {
    // Shift held at the click asks for the table's JSON layout.
    GenerateLaravelMigration(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
  });
  // The action is its own menu item: hidden with it, and disabled whenever the menu opens.
  FActionsMenu->addAction(Action("aFixDatabase"));
  QObject::connect(FActionsMenu, &QMenu::aboutToShow, Widget(), [this] { Action("aFixDatabase")->setEnabled(false); });
  BuildMainMenus();
}

void TfSchemaView::BuildMainMenus() {
  auto menu = [this](const char* Title, const char* Name, int MergeGroup) {
    auto* made = new QMenu(QString::fromUtf8(Title), Widget());
    made->setObjectName(Name);
    // A dynamic property for the window that merges these menus: File has 0, Edit 1, and Search
    // and Query share 2. Their order in FMainMenus is the order of the calls below.
    made->setProperty("GroupIndex", MergeGroup);
    FMainMenus.append(made);
    return made;
  };
  QMenu* file = menu("&File", "mFile", 0);
  MenuItem(file, "Refresh", "aRefreshSchema");
  MenuItem(file, "Save As Snapshot", "aSnapshot");
  file->addSeparator();
  MenuItem(file, "Print Schema Tree", "aPrintTree");
  MenuItem(file, "Print Current Object", "aPrintObject");
  file->addSeparator();
  QAction* exit = file->addAction("Exit");
  exit->setObjectName("mExit");
  // window() climbs to the top-level widget, so Exit closes the whole window and not just this
  // tab. The queued call lets the menu's handler finish before the close can destroy the objects
  // it runs in.
  QObject::connect(exit, &QAction::triggered, Widget(), [this] {
    // A close request to the window, after this handler has returned.
    if (QWidget* window = Widget() ? Widget()->window() : nullptr)
      QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
  });
  QMenu* edit = menu("&Edit", "mEdit", 1);
  MenuItem(edit, "Edit Project", "aEditSchemaProject");
  edit->addSeparator();
  MenuItem(edit, "Tree Next Object", "aNextObject");
  MenuItem(edit, "Tree Next Child", "aNextChild");
  MenuItem(edit, "Tree Previous Object", "aPrevObject");
  MenuItem(edit, "Tree Previous Child", "aPrevChild");
  // The caption names both directions because it stays fixed while the action's own text changes.
  MenuItem(edit, "Expand/Contract All", "aExpandContractTree");
  MenuItem(edit, "Focus Tree", "aFocusTree");
  QMenu* search = menu("&Search", "mSearch", 2);
  MenuItem(search, "Find or Filter", "aFindorFilter");
  MenuItem(search, "Show/Hide Filters", "aShowFilter");
  search->addSeparator();
  MenuItem(search, "Next", "aNextSearch");
  MenuItem(search, "Find Previous", "aPrevSearch");
  search->addSeparator();
  MenuItem(search, "Go to Item", "aGotoDef");
  MenuItem(search, "Go Back", "aBack");
  QMenu* query = menu("Query", "mQuery", 2);
  MenuItem(query, "New Query", "aNewQry");
  MenuItem(query, "Create Query", "aMakeQuery");
  MenuItem(query, "Run Query", "aRunQuery");
  query->addSeparator();
  MenuItem(query, "List Dependencies", "aShowDepend");
}

// Titles are compared exactly, with the ampersand of the access key: "&File" is found, "File" is
// not, while "Query" has no ampersand. The first match wins, and an unknown title gives null.
QMenu* TfSchemaView::MainMenu(const std::string& Title) const {
  for (QMenu* menu : FMainMenus)
    if (menu && menu->title().toStdString() == Title)
      return menu;
  return nullptr;
}

void TfSchemaView::Toast(const std::string& Text) { Dlg().Toast(Text, kActionsToastMs); }

// ---- The Actions menu ----

void TfSchemaView::GenerateDependsList() {
  if (!IsTreeReady(true) || !FTree)
    return;
  // A negative number means that no node has the focus; 0 is a valid node.
  const int node = FTree->FocusedNode();
  if (node < 0) {
    Toast(kSelectAnObject);
    return;
  }
  try {
    TBaseObject* object = FTree->GetSchemaObject(node);
    // The search box's current text goes into the list as well, so the result can differ for the
    // same object. An empty result is replaced by a sentence, so the panel does not come up blank.
    std::string text = DependencyListText(FSchema, object, FindEdit()->text().toStdString());
    if (text.empty())
      text = "No dependencies found";
    UpdateTxtPanel(2, "Dependency", text);
  } catch (const std::exception&) {
    // A list that cannot be built shows nothing, as the generator's callers expect.
    AddCaughtDiagnostic("schema view", "The dependency list could not be built", TDiagnosticTell::dtTellUser);
  }
}

void TfSchemaView::GenerateStarViewList() {
  // The project and its options are dereferenced below, so both are tested before the script is
  // built.
  TBaseProject* project = GetCurrentProject();
  if (!IsTreeReady(true) || !FSchema || !project || !project->Options())
    return;
  try {
    // A result that is not Ok carries its explanation in Toast. Here that text goes to the result
    // panel, not to a passing message as in the table generators below.
    const TViewText script = StarViewRefreshScript(*FSchema, *project->Options(), FSystemSettings);
    if (script.Ok())
      NewQry(script.Text);
    else
      UpdateTxtPanel(2, "Refresh Star Views", script.Toast);
  } catch (const std::exception&) {
    // A script that cannot be built shows nothing, as the generator's callers expect.
    AddCaughtDiagnostic("schema view", "The star view refresh script could not be built",
                        TDiagnosticTell::dtTellUser);
  }
}

void TfSchemaView::GenerateArticles() {
  TBaseProject* project = GetCurrentProject();
  if (!IsTreeReady(true) || !FSchema || !project || !project->Options())
    return;
  try {
    // Each script opens its own query tab: three scripts give three tabs, and an empty list opens
    // none.
    for (const std::string& script : ReplicationArticleScripts(*FSchema, *project->Options(), FSystemSettings))
      NewQry(script);
  } catch (const std::exception& e) {
    AddCaughtDiagnostic("schema view", "The replication article scripts could not be built",
                        TDiagnosticTell::dtTellUser);
    // Unlike the two generators above, this one also shows the exception's own text to the user.
    Toast(e.what());
  }
}

void TfSchemaView::GenerateLaravelMigration(bool ShiftDown) {
  // Shift selects the JSON layout, which opens as a query tab; without it the migration text opens
  // as a document.
  if (ShiftDown)
    MakeJsonTable();
  else
    MakeLaravelTable();
}

void TfSchemaView::MakeJsonTable() {
  if (!IsTreeReady(true) || !FTree)
    return;
  // Both facts are passed on as they are, including a null details pointer, so the helper decides
  // whether a layout is possible and words the refusal.
  const TViewText layout =
      TableJsonLayoutFor(FTree->FocusedNode() >= 0, FDetailsPanel ? FDetailsPanel->Details() : nullptr);
  if (!layout.Ok()) {
    Toast(layout.Toast);
    return;
  }
  NewQry(layout.Text);
}

void TfSchemaView::MakeLaravelTable() {
  if (!IsTreeReady(true) || !FTree)
    return;
  const int node = FTree->FocusedNode();
  // The node is tested before each tree call, so the tree is not asked about a negative index.
  // Without a focused node the helper gets false, null and an empty text, and its refusal is shown
  // as a toast.
  const TViewText doc = MigrationReferenceFor(node >= 0, node >= 0 ? FTree->GetSchemaObject(node) : nullptr,
                                              node >= 0 ? FTree->GetNodeText(node) : std::string(), FSchema);
  if (!doc.Ok()) {
    Toast(doc.Toast);
    return;
  }
  NewDoc(doc.Title, doc.Text);
}

void TfSchemaView::FixDatabase() {
  TBaseProject* project = GetCurrentProject();
  // A missing project is passed on as a null schema. The check's refusal is the only guard before
  // project is dereferenced further down, so it has to stay ahead of that code.
  const TViewText check = DatabaseRepairPrecheck(project ? project->SourceSchema() : nullptr);
  if (!check.Ok()) {
    Toast(check.Toast);
    return;
  }
  std::optional<std::string> answer;
  // When AskText is set it replaces the dialog, so the method can run without a window waiting for
  // input. Both ways offer check.Text as the suggested name.
  if (AskText) {
    answer = AskText("Fix Database", "Database name for repair script:", check.Text);
  } else if (Dlg().PopEdit(FBase, "Database name for repair script:", "Fix Database", "", check.Text) == mrOk) {
    answer = Dlg().FirstResponse();
  }
  // No answer means the dialog was cancelled, and the method ends without a message. An empty name
  // is still an answer and goes on to DatabaseRepairFor.
  if (!answer)
    return;
  const TViewText doc = DatabaseRepairFor(*project->SourceSchema(), *answer);
  if (!doc.Ok()) {
    Toast(doc.Toast);
    return;
  }
  NewDoc(doc.Title, doc.Text);
}

} // namespace orv::ui
