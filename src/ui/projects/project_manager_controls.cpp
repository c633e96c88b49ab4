// The project manager's controls: its actions, toolbar, filter panel, list header and menus.

#include "ui/projects/project_manager_form.h"

#include "ui/base/form_actions.h"

#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/hints_types.h"
#include "ui/projects/pm_form_widget.h"
#include "ui/projects/pm_panels.h"
#include "ui/projects/pm_renderer.h"
#include "ui/projects/pm_search.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/row_list_viewport.h"

#include "project/history_list.h"
#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include "core/diagnostics.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace orv::ui {

namespace {

// Caption, icon, tooltip, checkable and enabled state come from the action through
// setDefaultAction, and a click triggers that action, so no click handler is connected here. The
// action must already be registered: Action() returns null for an unknown name, and the button
// would then have no command. AParent owns the button.
QToolButton* MakeToolButton(QWidget* AParent, QAction* AAction, const char* AName, int AWidth, int AHeight) {
  auto* button = new QToolButton(AParent);
  button->setObjectName(AName);
  button->setDefaultAction(AAction);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  button->setIconSize(QSize(24, 24));
  // The form's width is the least; a caption wider in the button's font widens it.
  button->setFixedHeight(AHeight);
  button->setMinimumWidth(AWidth);
  // Fixed makes the layout take the button's size hint, raised to the minimum width above, so the
  // button keeps its width however wide the bar becomes.
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return button;
}

// A column of the filter panel: the widget Top px below the panel's top edge.
QVBoxLayout* FilterColumn(QWidget* AWidget, int ATop) {
  // Made without a parent: the caller has to pass it to addLayout, which takes ownership. The
  // trailing stretch takes the height below the widget, so ATop alone decides where the widget
  // sits.
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, ATop, 0, 0);
  column->setSpacing(0);
  column->addWidget(AWidget, 0, Qt::AlignTop);
  column->addStretch(1);
  return column;
}

// Unlike MakeToolButton this ties the button to no action: it shows an icon only, and the caller
// has to connect its click. The fixed 20 px square leaves 2 px on each side of the 16 px icon.
QToolButton* SmallButton(QWidget* AParent, const char* AName, const char* AIcon, const char* AHint) {
  auto* button = new QToolButton(AParent);
  button->setObjectName(AName);
  button->setIcon(MasterIcons().Icon(AIcon, 16));
  button->setToolTip(QString::fromUtf8(AHint));
  button->setAutoRaise(true);
  button->setFixedSize(20, 20);
  return button;
}

} // namespace

// Returns null for a name that AddAction has not stored. Callers in this file use the result at
// once, so a name has to match its registration exactly, including the leading "a".
QAction* TfProjectManager::Action(const std::string& AName) const {
  const auto found = FActions.find(AName);
  return found == FActions.end() ? nullptr : found->second;
}

// Creates the action as a child of FWidget, which therefore owns it, and files it under AName for
// Action(). Registering a name twice would redirect the lookup to the new action while the first
// stayed alive under FWidget. The returned pointer lets BuildActions chain a shortcut.
QAction* TfProjectManager::AddAction(const char* AName, const char* ACaption, const char* AHint,
                                     const char* AIcon) {
  auto* action = new QAction(QString::fromUtf8(ACaption), FWidget);
  action->setObjectName(AName);
  // Null and empty are treated alike. An action with no tooltip of its own shows its caption
  // instead, which is Qt's default.
  if (AHint && *AHint)
    action->setToolTip(QString::fromUtf8(AHint));
  if (AIcon && *AIcon)
    action->setIcon(MasterIcons().Icon(AIcon, 24));
  FActions[AName] = action;
  return action;
}

// Has to run before the toolbar, header and menus are built, since they all fetch their commands
// through Action(). Inside, the order counts too: actions are added first, then made checkable,
// then their shortcuts are attached to the form, and the handlers are connected last.
void TfProjectManager::BuildActions() {
  // Comes before the first AddAction, which looks its icon up by name immediately and not when the
  // icon is painted.
  RegisterProjectIcons();
  // FWidget is the connection's context object, so the handlers, which capture this, are
  // disconnected when the widget is destroyed. The wrapper also drops the checked flag that
  // triggered() carries; a handler that needs the state reads it from the action.
  auto on = [this](const char* AName, std::function<void()> AHandler) {
    QObject::connect(Action(AName), &QAction::triggered, FWidget, [AHandler = std::move(AHandler)] { AHandler(); });
  };
  AddAction("aNewProject", "&New Project", "Create a new project", "file-plus")->setShortcut(QKeySequence("Ctrl+N"));
  AddAction("aDuplicate", "&Duplicate", "Copy the selected project and create a new project using the copied details.", "copy");
  AddAction("aImport", "Import", "Import a project.\r\rIf you delete a project it can be added back into the project list by using import.", "upload");
  AddAction("aExport", "Export", "Copy the current project to a new location. Basically this is the same a copying from File Manager.", "folder-arrow-down");
  AddAction("aRunProject", "Run", "Execute the selected project.", "circle-play");
  AddAction("aEditProject", "Edit", "Edit the selected project", "pen-to-square")->setShortcut(QKeySequence("Ctrl+Return"));
  AddAction("aFindAndRun", "Find and Run", "", "circle-play");
  AddAction("aSkipTables", "S&kip Tables...", "Switch the compare of single tables of the running data compare off",
            "");
  AddAction("aHistory", "History", "Show a list of recent project activity", "rectangle-history")->setShortcut(QKeySequence("Ctrl+H"));
  AddAction("aDeleteProject", "Delete Project", "", "trash-can");
  AddAction("aMarkFavorite", "Mark as Favorite", "", "");
  AddAction("aCollapseAll", "Collapse All Groups", "", "");
  AddAction("aExpandAllGroups", "Expand All Groups", "", "");
  AddAction("aRunAllChecked", "Run All Checked", "Run All Checked Projects", "circle-play");
  AddAction("aEditAllChecked", "Edit All Checked", "Edit All Checked Projects", "pen-to-square");
  AddAction("aDeleteAllChecked", "Delete All Checked", "Delete All Checked Projects", "trash-can");
  AddAction("aRepair", "Maintain Project List", "", "list-check");
  AddAction("aBulkImport", "Bulk Import", "", "up-from-bracket");
  AddAction("aSort", "Sort", "Sort List", "circle-sort");
  AddAction("aFilter", "Filter", "Change the way the Project List is displayed\rRestrict to specific project types, remove or display Project Groups", "filter")->setShortcut(QKeySequence("F4"));
  AddAction("aApplyFilter", "&Find text", "", "magnifying-glass")->setShortcut(QKeySequence("Ctrl+F"));
  AddAction("aShowGroups", "Show in Groups", "Show project items in groups", "");
  AddAction("aUseRegEx", "Use RegEx", "When using text filter apply using RegEx", "");
  // A checkable action flips its state before triggered() is emitted, so a handler already sees
  // the new value. The toolbar buttons for aFilter and aHistory take the checkable state over and
  // stay pressed while the action is checked.
  for (const char* checkable : {"aHistory", "aRepair", "aBulkImport", "aFilter", "aShowGroups", "aUseRegEx"})
    Action(checkable)->setCheckable(true);
  for (auto& [name, action] : FActions)
    if (!action->shortcut().isEmpty()) {
      // Limits the key to times when the keyboard focus is in the form or one of its children, so
      // the same key can mean something else on another tab.
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      // Being a child object of FWidget does not make a shortcut work; the action also has to be
      // in the widget's action list. Actions without a shortcut are left out. The loop sees only
      // shortcuts set before it runs, so a new one belongs in the AddAction block above.
      FWidget->addAction(action);
    }
  on("aNewProject", [this] { NewProject(); });
  on("aDuplicate", [this] {
    // Projects() is null while the form has no files manager, so the guard covers both a missing
    // and an empty list.
    if (Projects() && Projects()->Count() > 0) {
      // The focused row is made the focused item first, so that the check and the copy work on
      // what the user sees highlighted. A group row, or no focused row, gives null here; the
      // previously focused item then stays and CheckFocusedProject decides.
      if (TProjectListItem* item = ItemOfRow(FList->FocusedIndex()))
        SetFocusedItem(item, false);
      if (CheckFocusedProject())
        DupProject(nullptr);
    }
  });
  on("aImport", [this] { aImportExecute(); });
  on("aExport", [this] { aExportExecute(); });
  on("aRunProject", [this] { aRunProjectExecute(); });
  on("aEditProject", [this] {
    // The tests short-circuit: CheckFocusedProject is not called for a missing or empty list.
    if (Projects() && Projects()->Count() > 0 && CheckFocusedProject())
      EditProject(nullptr);
  });
  on("aFindAndRun", [this] { aFindAndRunExecute(); });
  on("aSkipTables", [this] { aSkipTablesExecute(); });
  on("aHistory", [this] { aHistoryExecute(); });
  on("aRepair", [this] { aRepairExecute(); });
  on("aBulkImport", [this] { aBulkImportExecute(); });
  on("aDeleteProject", [this] {
    // A focused project takes precedence over a group. Without one, the focused row may be a group
    // header: GroupIDOfRow gives its ID, or -1 for an item row or no row. A group with ID 0
    // therefore counts as a valid target, and -1 does nothing.
    if (FFocusedItem)
      DeleteProject(nullptr);
    else if (int32_t group = GroupIDOfRow(FList->FocusedIndex()); group >= 0)
      GroupAction(TActionType::atDelete, group);
  });
  on("aMarkFavorite", [this] { aMarkFavoriteExecute(); });
  on("aCollapseAll", [this] { aCollapseAllExecute(); });
  on("aExpandAllGroups", [this] { aExpandAllGroupsExecute(); });
  // The header's run, edit and delete buttons trigger these three actions, so the test for a
  // missing or empty list covers the menu command and the button alike.
  on("aRunAllChecked", [this] {
    if (Projects() && Projects()->Count() > 0)
      ProcessCheckedNodes(TActionType::atRun, true);
  });
  on("aEditAllChecked", [this] {
    if (Projects() && Projects()->Count() > 0)
      ProcessCheckedNodes(TActionType::atEdit, true);
  });
  on("aDeleteAllChecked", [this] {
    if (Projects() && Projects()->Count() > 0)
      ProcessCheckedNodes(TActionType::atDelete, false);
  });
  on("aFilter", [this] { aFilterExecute(); });
  // The menu's "Show in Groups" is the filter panel's check box.
  on("aShowGroups", [this] {
    // setChecked emits toggled() but not clicked(), and the check box is connected through
    // clicked(). That is why ManageFilters has to be called explicitly on the next line.
    cbGroups->setChecked(Action("aShowGroups")->isChecked());
    ManageFilters(false);
  });
  on("aApplyFilter", [this] { aApplyFilterExecute(); });
}

void TfProjectManager::BuildToolbar() {
  PM = new QWidget(FWidget);
  PM->setObjectName("PM");
  PM->setFixedHeight(65);
  // The order is relied on further down by position: index 2 is Import and 3 is Export for the
  // longer tooltips, and from index 4 (Run) the gaps widen. Inserting or moving an entry means
  // adjusting those numbers.
  static const std::pair<const char*, const char*> kButtons[] = {
      {"aNewProject", "bNewProject"}, {"aDuplicate", "bDuplicate"}, {"aImport", "bImport"},
      {"aExport", "bExport"},         {"aRunProject", "bRun"},      {"aEditProject", "bEdit"},
  };
  for (const auto& [action, name] : kButtons)
    FToolButtons.push_back(MakeToolButton(PM, Action(action), name, 90, 55));
  // Has to follow MakeToolButton, because setDefaultAction puts the action's own shorter tooltip
  // on the button.
  FToolButtons[2]->setToolTip("Import a project and add to the project list.\r\n\r\nIf you delete a project it "
                              "can be added back \r\ninto the project list by using import.");
  FToolButtons[3]->setToolTip("Copy the current project to a new file location. \r\nBasically this is the same "
                              "a copying from File Manager.");
  eFind = new QLineEdit(PM);
  eFind->setObjectName("eFind");
  eFind->setPlaceholderText("Filter List");
  eFind->setToolTip("Filter projects. Shortcuts: /sc Schema Compare, /dc Data Compare, /sv Schema View; /s "
                    "source only; /t target only; /r regex.");
  eFind->setFixedHeight(26);
  eFind->setAccessibleName("Filter List");
  QAction* find = eFind->addAction(MasterIcons().Icon("magnifying-glass", 16), QLineEdit::LeadingPosition);
  // The field's icon button is read by its action's words.
  find->setText("Filter List");
  QObject::connect(find, &QAction::triggered, FWidget, [this] { aApplyFilterExecute(); });
  FFindClear = eFind->addAction(MasterIcons().Icon("xmark", 16), QLineEdit::TrailingPosition);
  FFindClear->setText("Clear Filter");
  // The field starts empty and textChanged fires only on a change, so the initial hidden state has
  // to be set by hand.
  FFindClear->setVisible(false);
  QObject::connect(FFindClear, &QAction::triggered, FWidget, [this] { eFindRightButtonClick(); });
  // textChanged also fires when code sets the text, unlike textEdited, so the clear button stays
  // in step with a filter that was not typed.
  QObject::connect(eFind, &QLineEdit::textChanged, FWidget,
                   [this](const QString& AText) { FFindClear->setVisible(!AText.isEmpty()); });
  // FWidget sees the field's events, key presses among them, before the field itself handles them.
  eFind->installEventFilter(FWidget);
  // Filter and History are kept out of FToolButtons because the loop below lays that list out at
  // the left, while these two belong after the search field.
  bFilter = MakeToolButton(PM, Action("aFilter"), "bFilter", 60, 55);
  bHistory = MakeToolButton(PM, Action("aHistory"), "bHistory", 60, 55);
  // The bar asks the form for no width of its own: a narrow form overlaps its end, as before.
  PM->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(PM);
  // Top and bottom margins leave 56 of the bar's 65 px, enough for the 55 px buttons.
  row->setContentsMargins(4, 5, 4, 4);
  row->setSpacing(0);
  // New Project, then Duplicate, Import and Export 4 px apart; Run and Edit 6 px apart.
  for (size_t i = 0; i < FToolButtons.size(); ++i) {
    // Gaps before buttons 1 to 3 are 4 px, before 4 and 5 they are 6 px: 24 px in all. With six
    // buttons at their 90 px minimum and the left margin of 4, the group ends at 568 px.
    if (i > 0)
      row->addSpacing(i >= 4 ? 6 : 4);
    row->addWidget(FToolButtons[i], 0, Qt::AlignTop);
  }
  // The search field is 208 px where there is room, else what is left 12 px after the buttons
  // and 8 before Filter (it asks for no width of its own, and takes the room first).
  row->addSpacing(12);
  // This spacer gets room only once the field has reached its maximum. With buttons at their
  // minimum widths, a 1118 px form has 580 px used up to here and 134 px from the field's end to
  // the right edge. Of the 404 px between, the field takes 208 and the spacer 196, which keeps the
  // field beside Filter.
  row->addStretch(0);
  eFind->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  eFind->setMaximumWidth(208);
  row->addWidget(eFind, 1);
  row->addSpacing(8);
  row->addWidget(bFilter, 0, Qt::AlignTop);
  row->addSpacing(2);
  row->addWidget(bHistory, 0, Qt::AlignTop);
}

// The panel starts hidden. Its type buttons and check boxes do no filtering themselves: each click
// ends in ManageFilters(false), and the sort box goes to cbSortListChange.
void TfProjectManager::BuildFilterPanel() {
  pFilter = new QWidget(FWidget);
  pFilter->setObjectName("pFilter");
  pFilter->setFixedHeight(45);
  pFilter->hide();
  lFilterFrom = new QLabel("Filter from list:", pFilter);
  auto toggle = [this](const char* AName, const char* ACaption, const char* AHint, const char* AIcon) {
    auto* button = new QToolButton(pFilter);
    button->setObjectName(AName);
    button->setText(QString::fromUtf8(ACaption));
    button->setToolTip(QString::fromUtf8(AHint));
    button->setIcon(MasterIcons().Icon(AIcon, 16));
    button->setCheckable(true);
    button->setFixedHeight(32);
    // clicked() is emitted for the user's clicks and not for setChecked, so code can set the
    // buttons' states without starting a filter pass for each one.
    QObject::connect(button, &QToolButton::clicked, FWidget, [this] { ManageFilters(false); });
    return button;
  };
  bSchemaFilter = toggle("bSchemaFilter", "Schema Compare", "Hide Schema Compare projects", "schema-compare-24");
  bDatafilter = toggle("bDatafilter", "Data Compare", "Hide Data Compare Projects", "data-compare-24");
  bViewFilter = toggle("bViewFilter", "Schema View", "Hide Schema View projects", "schema-view-24");
  bUnchecked = toggle("bUnchecked", "Show Checked", "Show checked projects", "square-check");
  cbGroups = new QCheckBox("Show in Groups", pFilter);
  cbGroups->setObjectName("cbGroups");
  cbGroups->setToolTip("Show project items in groups");
  cbGroups->setChecked(true);
  cbUseRegEx = new QCheckBox("Use RegEx", pFilter);
  cbUseRegEx->setObjectName("cbUseRegEx");
  cbUseRegEx->setToolTip("When using text filter apply using RegEx");
  QObject::connect(cbGroups, &QCheckBox::clicked, FWidget, [this] { ManageFilters(false); });
  QObject::connect(cbUseRegEx, &QCheckBox::clicked, FWidget, [this] { ManageFilters(false); });
  cbSortList = new QComboBox(pFilter);
  cbSortList->setObjectName("cbSortList");
  // The position is the sort choice: BuildMenus repeats the same four captions in the same order
  // and selects by index. Both lists have to change together.
  cbSortList->addItems({"By Run Date Recent", "By Run Date Oldest", "By Name Ascending", "By Name Descending"});
  cbSortList->setToolTip("Sort the project list");
  // activated() reports a choice by the user, even of the entry already shown, and stays silent on
  // setCurrentIndex. Code that changes the index has to call cbSortListChange itself, as the Sort
  // menu does.
  QObject::connect(cbSortList, &QComboBox::activated, FWidget, [this] { cbSortListChange(); });
  LayFilterPanel();
}

void TfProjectManager::LayFilterPanel() {
  pFilter->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(pFilter);
  row->setContentsMargins(8, 0, 10, 0);
  // With zero spacing the visible gaps come solely from the spacers added below, so each can be
  // sized on its own.
  row->setSpacing(0);
  // The gaps between the type buttons and after them follow the captions (ArrangeFilterPanel).
  auto gap = [this, row](int AWidth) {
    auto* spacer = new QSpacerItem(AWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addSpacerItem(spacer);
    // FFilterGaps ends up with five entries in row order: one after each of the four toggle
    // buttons (15 px) and one after the check boxes (25 px). The layout owns the spacers; the
    // vector only points at them, so it must not be used once the row is gone.
    FFilterGaps.push_back(spacer);
  };
  row->addLayout(FilterColumn(lFilterFrom, 14));
  row->addSpacing(10);
  // A top offset of 6 and the fixed height of 32 end at 38 px, inside the 45 px panel. The other
  // columns use their own offsets, 14 for the label and 8 for the sort box, to line up with these
  // buttons.
  for (QToolButton* button : {bSchemaFilter, bDatafilter, bViewFilter, bUnchecked}) {
    row->addLayout(FilterColumn(button, 6));
    gap(15);
  }
  // The two boxes share a column, the second 20 px below the first (their frames overlap
  // where the font makes them taller than that; the second ends at the panel's edge).
  auto* boxes = new QGridLayout;
  // Both boxes go into cell 0,0, which a grid allows, so they overlap instead of pushing each
  // other down. The first starts at 4 px and the second at 4 + 20 = 24 px, leaving it 21 px of the
  // panel's height.
  boxes->setContentsMargins(0, 4, 0, 0);
  boxes->setSpacing(0);
  boxes->addWidget(cbGroups, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  auto* second = new QVBoxLayout;
  second->setContentsMargins(0, 20, 0, 0);
  second->addWidget(cbUseRegEx, 0, Qt::AlignLeft | Qt::AlignTop);
  boxes->addLayout(second, 0, 0);
  row->addLayout(boxes);
  gap(25);
  // Takes the spare width, which holds the sort box at the right edge, 10 px in.
  row->addStretch(1);
  row->addLayout(FilterColumn(cbSortList, 8));
}

void TfProjectManager::BuildHeader() {
  pHeader = new QWidget(FWidget);
  pHeader->setObjectName("pHeader");
  pHeader->setFixedHeight(30);
  pHeader->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  iExpandCollapse = SmallButton(pHeader, "iExpandCollapse", "angle-down", "Expand/Contract all groups");
  iAllCheck = SmallButton(pHeader, "iAllCheck", "square-check", "Check All Projects");
  iAllUnCheck = SmallButton(pHeader, "iAllUnCheck", "square", "De-check All Projects");
  lProject = new QLabel("Project", pHeader);
  lProject->setObjectName("lProject");
  lDetail = new QLabel("Project Details", pHeader);
  lDetail->setObjectName("lDetail");
  // The font is made bold before adjustSize, because no layout sizes these labels and the width is
  // measured here. AlignHeaderLabels measures lDetail again but centres lProject by the width set
  // here, so a later change of its text or font needs another adjustSize.
  for (QLabel* label : {lProject, lDetail}) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->adjustSize();
  }
  iGroupRun = SmallButton(pHeader, "iGroupRun", "circle-play", "Run All Checked");
  bEditAll = SmallButton(pHeader, "bEditAll", "pen-to-square", "Edit All Checked");
  iDeleteGroup = SmallButton(pHeader, "iDeleteGroup", "trash-can", "Delete All Checked");
  // The labels stay out of the row: they follow the list's painted columns (AlignHeaderLabels).
  FHeaderRow = new QHBoxLayout(pHeader);
  // FormResize sets these margins again, with the width of a docked side pane added on the right:
  // 24 + 450 = 474 px while the history pane is docked. A change to the numbers has to be made in
  // both places.
  FHeaderRow->setContentsMargins(8, 5, 24, 5);
  FHeaderRow->setSpacing(0);
  FHeaderRow->addWidget(iExpandCollapse);
  FHeaderRow->addSpacing(4);
  FHeaderRow->addWidget(iAllCheck);
  FHeaderRow->addSpacing(2);
  FHeaderRow->addWidget(iAllUnCheck);
  // The stretch splits the check and expand buttons from the commands at the right; the two labels
  // float over the space it leaves.
  FHeaderRow->addStretch(1);
  FHeaderRow->addWidget(bEditAll);
  FHeaderRow->addSpacing(4);
  FHeaderRow->addWidget(iGroupRun);
  FHeaderRow->addSpacing(4);
  FHeaderRow->addWidget(iDeleteGroup);
  // The buttons go through the actions and do not call the handlers directly, so the actions' own
  // list checks apply. The actions must exist by now, or there is nothing to connect to.
  QObject::connect(iGroupRun, &QToolButton::clicked, Action("aRunAllChecked"), &QAction::trigger);
  QObject::connect(bEditAll, &QToolButton::clicked, Action("aEditAllChecked"), &QAction::trigger);
  QObject::connect(iDeleteGroup, &QToolButton::clicked, Action("aDeleteAllChecked"), &QAction::trigger);
  QObject::connect(iAllCheck, &QToolButton::clicked, FWidget, [this] {
    MarkProjectListItems(-1, true);
    InvalidateList();
  });
  QObject::connect(iAllUnCheck, &QToolButton::clicked, FWidget, [this] {
    MarkProjectListItems(-1, false);
    InvalidateList();
  });
  QObject::connect(iExpandCollapse, &QToolButton::clicked, FWidget, [this] {
    // One button serves two commands, chosen by the FExpandShowsDown flag and not by the icon:
    // false expands all groups, true collapses them.
    if (!FExpandShowsDown)
      aExpandAllGroupsExecute();
    else
      aCollapseAllExecute();
  });
}

// The menu mixes two kinds of entry. Those added with popMenu->addAction(Action(...)) are the
// command itself and follow its enabled state and caption. Those made by add() are separate
// entries under another caption.
void TfProjectManager::BuildMenus() {
  popMenu = new QMenu(FWidget);
  popMenu->setObjectName("popMenu");
  auto add = [this](const char* ACaption, const char* AAction) {
    QAction* entry = popMenu->addAction(QString::fromUtf8(ACaption));
    // Only the click is forwarded. The new entry does not follow the action's enabled state, icon
    // or shortcut; trigger() on a disabled action does nothing, though the entry itself can still
    // look available.
    QObject::connect(entry, &QAction::triggered, Action(AAction), &QAction::trigger);
    return entry;
  };
  add("&Run Project", "aRunProject");
  add("&Edit Project", "aEditProject");
  popMenu->addAction(Action("aSkipTables"));
  popMenu->addSeparator();
  popMenu->addAction(Action("aNewProject"));
  add("&Duplicate Project", "aDuplicate");
  popMenu->addAction(Action("aDeleteProject"));
  add("&Import Project", "aImport");
  add("E&xport Project", "aExport");
  popMenu->addSeparator();
  popMenu->addAction(Action("aMarkFavorite"));
  popMenu->addAction(Action("aFindAndRun"));
  popMenu->addSeparator();
  QMenu* sort = popMenu->addMenu("Sort");
  int index = 0;
  for (const char* caption : {"By Run Date Recent", "By Run Date Oldest", "By Name Ascending", "By Name Descending"}) {
    // index is captured by value, so each entry keeps its own number although the counter moves
    // on: "By Name Ascending" holds 2. A capture by reference would refer to a local that is gone
    // when the menu is used.
    QObject::connect(sort->addAction(caption), &QAction::triggered, FWidget, [this, index] {
      cbSortList->setCurrentIndex(index);
      // Needed because setCurrentIndex does not emit activated(), the signal the sort box is
      // connected through.
      cbSortListChange();
    });
    ++index;
  }
  FChangeGroupMenu = popMenu->addMenu("Change Group");
  FChangeGroupMenu->addAction("Default");
  // aboutToShow comes before the menu is displayed, on every opening, so PopMenuPopup can still
  // bring the entries up to date for the current row.
  QObject::connect(popMenu, &QMenu::aboutToShow, FWidget, [this] { PopMenuPopup(); });
  BuildMainMenus();
}

void TfProjectManager::BuildMainMenus() {
  auto menu = [this](const char* ATitle, const char* AName) {
    auto* made = new QMenu(QString::fromUtf8(ATitle), FWidget);
    made->setObjectName(AName);
    // The order of the menu() calls is kept here and is the order in which Menus() reports the
    // titles. FWidget owns the menus.
    FMainMenus.push_back(made);
    return made;
  };
  // An item of its own caption that shows its command's key, picture and state.
  auto add = [this](QMenu* AMenu, const char* ACaption, const char* AAction) {
    // The entry is named after its action with an "m" in front: aEditProject gives maEditProject.
    // The joined string is a temporary that lives only until this statement ends.
    return AddMenuItem(AMenu, (std::string("m") + AAction).c_str(), ACaption,
                       RequiredMenuAction(Action(AAction), "TfProjectManager", AAction));
  };
  // The form's own action as the menu's item.
  auto own = [this](QMenu* AMenu, const char* AAction) {
    // Shares one QAction between this menu, the popup menu and the toolbar, so its checked and
    // enabled states are the same wherever it appears.
    AMenu->addAction(RequiredMenuAction(Action(AAction), "TfProjectManager", AAction));
  };
  QMenu* file = menu("&File", "mFile");
  own(file, "aNewProject");
  add(file, "&Edit Project", "aEditProject");
  add(file, "&Run Project", "aRunProject");
  add(file, "&Duplicate Project", "aDuplicate");
  file->addSeparator();
  add(file, "Import Project", "aImport");
  add(file, "Export Project", "aExport");
  own(file, "aDeleteProject");
  file->addSeparator();
  QAction* exit = file->addAction("E&xit");
  exit->setObjectName("mExit");
  // The close request goes to the window through its event loop, as the user's would.
  QObject::connect(exit, &QAction::triggered, FWidget, [this] {
    // The window is looked up when Exit is chosen, not when the menu is built, since the form may
    // have been placed in another window by then. As the timer's context object the window also
    // cancels the call if it is destroyed first.
    if (QWidget* window = FWidget ? FWidget->window() : nullptr)
      QTimer::singleShot(0, window, [window] { window->close(); });
  });

  QMenu* edit = menu("&Edit", "mEdit");
  own(edit, "aShowGroups");
  own(edit, "aExpandAllGroups");
  own(edit, "aCollapseAll");
  own(edit, "aHistory");
  // The Preferences lookup that follows happens once, while the menu is built, so the window must
  // already have its aPreferences action as a direct child. If none is found this separator is
  // last, and QMenu by default does not show a trailing separator.
  edit->addSeparator();
  // The window's own Preferences; a form without the window has none.
  if (QWidget* window = FWidget->window(); window && window != FWidget)
    if (auto* preferences = window->findChild<QAction*>("aPreferences", Qt::FindDirectChildrenOnly))
      edit->addAction(preferences);

  QMenu* search = menu("&Search", "mSearch");
  add(search, "Show/Hide Filters", "aFilter");
  own(search, "aApplyFilter");

  QMenu* tools = menu("&Tools", "mTools");
  own(tools, "aRepair");
  own(tools, "aBulkImport");
}

// Titles come back with their mnemonic marks, so the first is "&File" and not "File". Before
// BuildMainMenus has run the result is empty.
std::vector<std::string> TfProjectManager::Menus() const {
  std::vector<std::string> titles;
  for (const QMenu* made : FMainMenus)
    titles.push_back(made->title().toStdString());
  return titles;
}

} // namespace orv::ui
