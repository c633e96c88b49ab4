// The schema view's tab bar: "Schema Details" first, then query, document and text tabs, each
// with a details form of its own in query mode; selecting, closing and reusing them, the query
// commands of the selected tab and the switch between its two panes.

#include "ui/schema/schema_view.h"

#include "ui/schema/custom_tabs.h"

#include "app/control_unit.h"
#include "core/diagnostics.h"
#include "core/trace_ids.h"
#include "project/base_project.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include <QtGui/QAction>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

namespace orv::ui {

namespace {

// The custom tabs write these tags as plain numbers in AddBarTab and SetBarTabKind (0 for a query,
// 2 for a document), so a change here must be made there too.
constexpr int kQueryTabTag = 0;
constexpr int kDocumentTabTag = 2;
constexpr int kTextTabIcon = 37;

// Tells tabs apart by tag alone. TabBarTabSelected asks this before it compares with FDetailsTab,
// so the details tab needs a tag other than 0 and 2: with either it would go to ShowQueryTab,
// which finds no form for it and hides the tab.
bool IsQueryOrDocTab(const TLTabBarItem& Item) { return Item.Tag == kQueryTabTag || Item.Tag == kDocumentTabTag; }

// Null when the form has no data page or holds another kind of widget there, so callers test the
// result first.
TDataPage* TabQueryPage(const TfSchemaDetails& Form) { return qobject_cast<TDataPage*>(Form.DataPage()); }


/// Whether the widget can take the focus now.
bool CanFocusPane(const QWidget* Widget) {
  // isVisible is also false when a parent is hidden, so a pane on a page that is not in front does
  // not count.
  return Widget && Widget->isVisible() && Widget->isEnabled() && Widget->focusPolicy() != Qt::NoFocus;
}

} // namespace
void TfSchemaView::BindTreeDrops(TfSchemaDetails& Details) {
  // The tree is read when a drop asks for its source, not when the form is made, so the answer
  // follows the current tree and focus. Without a focused node it is null.
  if (TDataPage* page = TabQueryPage(Details))
    page->DropSourceObject = [this]() -> const TBaseObject* {
      const int node = FTree ? FTree->FocusedNode() : -1;
      return node >= 0 ? FTree->GetSchemaObject(node) : nullptr;
    };
}


void TfSchemaView::WireTabBar() {
  // The details tab is entered with ID 0 and no form. TabForm therefore gives null for it, and
  // code that wants its panel must take FDetailsPanel, as SwitchPane does.
  FViewTabs[FDetailsTab] = {0, nullptr};
  // InstallCustomTabHooks later copies these two handlers and wraps them. Setting them again after
  // that would drop the custom tabs' part.
  FTabBar->OnTabSelected = [this](TLTabBarItem* Item) { TabBarTabSelected(Item, !FTabSelectByView); };
  FTabBar->OnTabClosing = [this](TLTabBarItem& Item) { return TabBarTabCloseQuery(Item); };
}

// Selects a tab on the view's behalf: while the flag is set, the selection handler gets ByUser
// false and does not move the tree. The earlier value is put back instead of false, so a selection
// nested in another leaves the outer one's flag set.
void TfSchemaView::SelectBarTab(TLTabBarItem* Item) {
  const bool was = FTabSelectByView;
  FTabSelectByView = true;
  FTabBar->SetSelectedTab(Item);
  FTabSelectByView = was;
}

TfSchemaDetails* TfSchemaView::TabForm(const TLTabBarItem* Item) const {
  auto found = FViewTabs.find(Item);
  return found == FViewTabs.end() ? nullptr : found->second.Form.data();
}

// Returns -1 for a tab the view does not know, since 0 is the details tab's own ID.
int TfSchemaView::TabItemID(const TLTabBarItem* Item) const {
  auto found = FViewTabs.find(Item);
  return found == FViewTabs.end() ? -1 : found->second.ID;
}

// ---- Selecting ----

void TfSchemaView::TabBarTabSelected(TLTabBarItem* Item, bool ByUser) {
  AddTrace(3336);
  if (FDestroying)
    return;
  FTabBar->StopDrag();
  if (!Item || !IsTreeReady(true))
    return;
  try {
    if (IsQueryOrDocTab(*Item)) {
      ShowQueryTab(*Item);
      return;
    }
    if (Item != FDetailsTab)
      return;
    // The tab forms share the layout of FSchemaInfo with one another, so one left visible would
    // take up room beside the details.
    for (auto& [tab, view_tab] : FViewTabs)
      if (view_tab.Form)
        view_tab.Form->hide();
    ShowQueryButtons(false);
    // Back to what the first tab showed: the group list or the details.
    QWidget* group = GroupPanel();
    // The flag was set by ShowQueryTab when it hid the group list. Example: group list showing,
    // query tab selected (flag true, list hidden), first tab selected again: the list returns and
    // the flag is cleared below, ready for the next round.
    if (FGroupShownBeforeTab && group)
      group->show();
    else if (FDetailsPanel && !(group && group->isVisible()))
      FDetailsPanel->show();
    FGroupShownBeforeTab = false;
    // Only a user's own click goes on to the tree; a selection made by the view or during a load
    // must leave the tree's focus and the group list alone.
    if (ByUser && !FInLoad)
      TabBarDblClick();
  } catch (const std::exception&) {
    // A tab that cannot be shown leaves the bar as the user set it.
    AddCaughtDiagnostic("schema view", "Showing a tab failed");
  }
}

// Puts one tab's form where the details or the group list were: these and the other forms are
// hidden first, then the form is laid out, shown and given the focus.
void TfSchemaView::ShowQueryTab(TLTabBarItem& Item) {
  TfSchemaDetails* form = TabForm(&Item);
  if (!form) {
    AddCaughtDiagnostic("schema view", "Expected the Query tab to have a form in data");
    Item.Visible = false;
    FTabBar->Relayout();
    return;
  }
  if (FDetailsPanel)
    FDetailsPanel->hide();
  if (QWidget* group = GroupPanel()) {
    // The old value is kept by the "or": going from one query tab to a second, the list is already
    // hidden and isVisibleTo gives false, yet the first tab must still bring it back. isVisibleTo
    // looks only as far as the view's widget, so the answer holds while the whole view is hidden.
    FGroupShownBeforeTab = FGroupShownBeforeTab || group->isVisibleTo(Widget());
    group->hide();
  }
  for (auto& [tab, view_tab] : FViewTabs)
    if (view_tab.Form && view_tab.Form != form)
      view_tab.Form->hide();
  const bool query = Item.Tag == kQueryTabTag;
  ShowQueryButtons(query);
  form->SetLayout();
  form->show();
  TDataPage* page = TabQueryPage(*form);
  if (!page)
    return;
  form->Pages()->setCurrentWidget(page->parentWidget());
  if (query)
    form->SetSearchPanel(0);
  if (CanFocusPane(&page->Editor()))
    page->Editor().setFocus();
}

void TfSchemaView::ShowQueryButtons(bool On) {
  Button("bRunQuery")->setVisible(On);
  Action("aRunQuery")->setEnabled(On);
  Action("aMakeQuery")->setEnabled(On);
}

// Also called when the user selects the first tab, so a selection and a double click do the same:
// go to the focused object, or show the group list when no object has the focus.
void TfSchemaView::TabBarDblClick() {
  AddTrace(3334);
  if (!IsTreeReady(true) || !FTree || FTabBar->SelectedTab() != FDetailsTab || !FTree->isVisible())
    return;
  const int focused = FTree->FocusedNode();
  if (focused >= 0 && FTree->IsFocusAnObject()) {
    FTree->FindSchemaNode(focused);
    return;
  }
  ShowGroupLevel("");
}

// ---- Closing ----

bool TfSchemaView::TabBarTabCloseQuery(TLTabBarItem& Item) {
  AddTrace(3335);
  // "Schema Details" never closes.
  if (&Item == FDetailsTab || !IsQueryOrDocTab(Item))
    return false;
  // The question comes before any change, so a refusal leaves form, entry and tab as they were.
  // While the view closes or is destroyed nothing is asked.
  auto found = FViewTabs.find(&Item);
  if (found != FViewTabs.end()) {
    if (TfSchemaDetails* form = found->second.Form) {
      // Unsaved edits of a large file are asked about; keeping them keeps the tab.
      if (!FClosing && !FDestroying && !form->CloseQuery())
        return false;
      form->hide();
      // The form may be inside its own key handler (Ctrl+Shift+W): it goes once that returns.
      form->deleteLater();
    }
    // Entries are keyed by the item's address, so this one must go before the bar gives up the
    // item.
    FViewTabs.erase(found);
  }
  return true;
}

void TfSchemaView::CloseAllQueryTabs() {
  AddTrace(3319);
  // The tabs are gathered first because each close shifts the positions of those after it. A tab
  // whose close is refused stays, and the loop goes on with the next.
  std::vector<TLTabBarItem*> closing;
  for (int at = 0; at < FTabBar->Count(); ++at)
    if (IsQueryOrDocTab(FTabBar->Tab(at)) && &FTabBar->Tab(at) != FDetailsTab)
      closing.push_back(&FTabBar->Tab(at));
  for (TLTabBarItem* tab : closing)
    FTabBar->TryCloseTab(*tab);
}

// ---- New tabs ----

TfSchemaDetails* TfSchemaView::MakeTabForm(bool Query) {
  TBaseProject* project = GetCurrentProject();
  auto* form = new TfSchemaDetails(FSchemaInfo, FSystemSettings);
  // Qt shows a widget added to a visible layout unless it was hidden explicitly. Without this call
  // a new form would appear beside the current panel before its tab is selected.
  form->hide();
  // The layout makes the form a child of FSchemaInfo, which deletes it at the latest when it goes
  // itself.
  FSchemaInfo->layout()->addWidget(form);
  form->CurPMItem = FEntry;
  form->FProject = project;
  form->ViewLayout = FViewLayout;
  form->SchemaFilter = FSchemaFilter;
  form->HostKeyDown = [this](QKeyEvent* Event) { return FormKeyDown(Event); };
  form->AddBack = [this](const std::string& Text) { AddBack(Text); };
  form->GetBack = [this] { return GetBack(); };
  form->FindItem = [this](const std::string& Text) { return FTree && FTree->FindItem(Text); };
  form->UseHostActions(Action("aFocusTree"), Action("aSwitchResults"));
  form->HostScriptManager = [this] { return DisplayScriptManager(); };
  TScriptManager* manager = nullptr;
  try {
    manager = DisplayScriptManager();
  } catch (const std::exception&) {
    // No writer for this schema: the tab holds its text without object descriptions.
    AddCaughtDiagnostic("schema view", "A query tab was made without the display script manager");
  }
  form->BindScriptManager(FSchema, manager);
  // The calls below look up the form's data page, so the page has to be attached before them.
  AttachDataPage(*form, FEntry, project, FSchema, FViewLayout, &FTabs.Control());
  BindTreeDrops(*form);
  // Query mode: the data page alone, without the details tabs.
  form->TabBar()->hide();
  if (TDataPage* page = TabQueryPage(*form)) {
    form->Pages()->setCurrentWidget(page->parentWidget());
    page->SetDetails(nullptr);
  }
  form->SetAllColors();
  (void)Query;
  return form;
}

TLTabBarItem& TfSchemaView::AddFormTab(const std::string& Caption, int Tag, TfSchemaDetails* Form) {
  TLTabBarItem& tab = FTabBar->AddTab(Caption);
  tab.Tag = Tag;
  tab.ImageIndex = kTextTabIcon;
  // The entry must be there before the tab is selected, because ShowQueryTab finds the form
  // through it.
  FViewTabs[&tab] = {FNextTabID++, Form};
  return tab;
}

void TfSchemaView::NewQry(const std::string& Qry) {
  AddTrace(3324);
  if (!IsTreeReady(true))
    return;
  // With custom tabs the manager has its tab built through AddBarTab, which uses MakeTabForm and
  // AddFormTab as the lines below do.
  if (TCustomTabMgr* custom_tabs = CustomTabs()) {
    // Query tabs belong to the custom tabs, which keep them with the project.
    custom_tabs->CreateNewTab("Query", Qry);
    custom_tabs->SetLastTabAsSelected();
    ShowQueryButtons(true);
    return;
  }
  TfSchemaDetails* form = MakeTabForm(true);
  // The panel shows its data page alone, in the layout's editor settings.
  form->SetQuery(Qry, false);
  SelectBarTab(&AddFormTab("Query", kQueryTabTag, form));
  ShowQueryButtons(true);
}

void TfSchemaView::NewDoc(const std::string& Title, const std::string& TxtData) {
  AddTrace(3324);
  if (!IsTreeReady(true))
    return;
  if (TCustomTabMgr* custom_tabs = CustomTabs()) {
    custom_tabs->CreateNewDocumentTab(Title, TxtData);
    custom_tabs->SetLastTabAsSelected();
    ShowQueryButtons(false);
    return;
  }
  TfSchemaDetails* form = MakeTabForm(false);
  form->SetQuery(TxtData, true);
  SelectBarTab(&AddFormTab(Title, kDocumentTabTag, form));
  ShowQueryButtons(false);
}

// Unlike NewDoc this never goes through the custom tab manager, so the panel has no custom tab ID
// and the manager neither fills nor saves it.
void TfSchemaView::NewTxtPanel(const std::string& Title, const std::string& TxtData) {
  AddTrace(3325);
  if (!IsTreeReady(true))
    return;
  TfSchemaDetails* form = MakeTabForm(false);
  form->SetQuery(TxtData, true);
  TLTabBarItem& tab = AddFormTab(Title, kDocumentTabTag, form);
  // AddFormTab leaves this mark unset; UpdateTxtPanel recognises a reusable panel by it.
  FViewTabs[&tab].TextPanel = true;
  SelectBarTab(&tab);
}

void TfSchemaView::UpdateTxtPanel(int TagValue, const std::string& Title, const std::string& TxtData) {
  AddTrace(3337);
  // Only a text panel is reused: a document tab of the same tag keeps its own text.
  for (int at = 0; at < FTabBar->Count(); ++at) {
    TLTabBarItem& tab = FTabBar->Tab(at);
    auto found = FViewTabs.find(&tab);
    if (tab.Tag != TagValue || found == FViewTabs.end() || !found->second.TextPanel)
      continue;
    if (TfSchemaDetails* form = found->second.Form)
      if (TDataPage* page = TabQueryPage(*form))
        page->SetQuery(TxtData, true);
    // A panel already in front is shown directly instead of being selected again. With several
    // panels open, the first match on the bar takes the text; Title is used only when a new one is
    // made.
    if (FTabBar->SelectedTab() == &tab)
      ShowQueryTab(tab);
    else
      SelectBarTab(&tab);
    return;
  }
  NewTxtPanel(Title, TxtData);
}

// ---- Query commands ----

void TfSchemaView::MakeQuery() {
  if (!IsTreeReady(true) || !FTree)
    return;
  TLTabBarItem* selected = FTabBar->SelectedTab();
  TfSchemaDetails* form = TabForm(selected);
  if (!selected || selected->Tag != kQueryTabTag || !form)
    return;
  if (TDataPage* page = TabQueryPage(*form))
    page->MakeNewQuery(FTree->GetSchemaObject(FTree->FocusedNode()));
}

void TfSchemaView::RunQuery() {
  AddTrace(3305);
  if (!IsTreeReady(true))
    return;
  TLTabBarItem* selected = FTabBar->SelectedTab();
  if (!selected)
    return;
  if (selected->Tag == kQueryTabTag) {
    if (TfSchemaDetails* form = TabForm(selected))
      if (TDataPage* page = TabQueryPage(*form))
        page->RunQuery();
    return;
  }
  // Document tabs end here, as does the details tab unless its data page is the selected one.
  if (selected != FDetailsTab || !FDetailsPanel || FDetailsPanel->SelectedTabID() != dtData)
    return;
  if (TDataPage* page = TabQueryPage(*FDetailsPanel)) {
    page->SetDataLoadFocus(true);
    if (CanFocusPane(&page->Grid()))
      page->Grid().setFocus();
  }
}

void TfSchemaView::SwitchPane() {
  if (!IsTreeReady(true))
    return;
  TLTabBarItem* selected = FTabBar->SelectedTab();
  if (!selected)
    return;
  QWidget* first = nullptr;
  QWidget* second = nullptr;
  TfSchemaDetails* form = selected == FDetailsTab ? FDetailsPanel : TabForm(selected);
  if (!form || (selected != FDetailsTab && selected->Tag != kQueryTabTag))
    return;
  TDataPage* page = TabQueryPage(*form);
  // A query tab switches between editor and result grid, and so does the details tab on its data
  // page; on its other pages the pair is grid and properties.
  if (selected != FDetailsTab || form->SelectedTabID() == dtData) {
    if (!page)
      return;
    first = &page->Editor();
    second = &page->Grid();
  } else {
    first = form->Grid();
    second = form->Props();
  }
  QWidget* focus = QApplication::focusWidget();
  // The focus often sits in a child of a pane, such as a cell's editor, so descendants count as
  // the pane itself.
  const bool in_first = focus && (focus == first || first->isAncestorOf(focus));
  const bool in_second = focus && (focus == second || second->isAncestorOf(focus));
  // Nothing happens when the focus is in neither pane.
  if (in_first && CanFocusPane(second))
    second->setFocus();
  else if (in_second && CanFocusPane(first))
    first->setFocus();
}

} // namespace orv::ui
