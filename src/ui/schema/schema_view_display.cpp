// What the schema view shows for a selected tree node: the details panel for an object, the
// group list (drawn by the item filter panel) for a group or owner; the filter drop-down that
// hosts the item filter panel; the drop texts and the back history.

#include "ui/schema/schema_view.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/filter_list.h"
#include "project/base_project.h"
#include "project/project_list.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view_panels.h"
#include "ui/schema/schema_view_panel_rules.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

#include <algorithm>

namespace orv::ui {

void TfSchemaView::NodeSelected(const std::string& ItemName, TBaseObject* ItemObject, int, bool CtrlOnly) {
  AddTrace(3326);
  if (!IsTreeReady(true) || !FDetailsPanel)
    return;
  TLTabBarItem& first = *FDetailsTab;
  if (ItemObject) {
    if (!CtrlOnly) {
      first.Hint = "Details of " + ItemName;
      if (FPanels)
        FPanels->pGroupInfo->hide();
      FDetailsPanel->show();
      FDetailsPanel->SetObject(ItemObject);
      FDetailsPanel->SaveLayout();
      FGroupShownBeforeTab = false;
      if (FTabBar->SelectedTab() != &first)
        SelectBarTab(&first);
      FDetailsPanel->SetSearchPanel(1);
    }
    // An object is not a group: its list goes, even when a Ctrl+click keeps the details as
    // they were.
    if (FPanels)
      FPanels->vGroupInfo->hide();
    if (FSearch->SearchActive() && Action("mDeepSearch")->isChecked())
      FDetailsPanel->SetSearchHighlight(FindEdit()->text().toStdString(), Action("mRegEx")->isChecked(),
                                        !Action("mCase")->isChecked());
    FTabBar->setToolTip(QString());
    return;
  }
  // A group or an owner: the first tab names it, and shows its list.
  first.Hint = "Details of " + ItemName;
  if (!CtrlOnly && FTabBar->SelectedTab() != &first)
    SelectBarTab(&first);
  ShowGroupLevel(ItemName);
  FTabBar->setToolTip(QString());
}

void TfSchemaView::ShowGroupLevel(const std::string& ItemName) {
  AddTrace(3332);
  if (!FTree || !FPanels)
    return;
  const std::string name = ItemName.empty() ? FTree->GetNodeText(FTree->FocusedNode()) : ItemName;
  FDetailsPanel->hide();
  std::string parent;
  const int focused = FTree->FocusedNode();
  if (focused >= 0 && !FTree->IsFirstConstants())
    parent = FTree->GetNodeText(FTree->Nodes().Node(focused).Parent);
  BuildObjectDisplay(name, parent);
  QWidget* panel = FPanels->pGroupInfo;
  if (panel->parentWidget() != FSchemaInfo) {
    panel->setParent(FSchemaInfo);
    static_cast<QBoxLayout*>(FSchemaInfo->layout())->addWidget(panel, 1);
  }
  FPanels->SetGroupList(&FGroupList);
  FPanels->ShowGroupRows(static_cast<int>(FGroupList.size()));
  panel->show();
  FPanels->vGroupInfo->show();
  panel->raise();
  if (FPanels->vGroupInfo->isVisible() && FPanels->vGroupInfo->focusPolicy() != Qt::NoFocus)
    FPanels->vGroupInfo->setFocus();
}

TGroupInfoView* TfSchemaView::GroupInfo() const { return FPanels ? FPanels->vGroupInfo : nullptr; }

void TfSchemaView::BuildFilterButton() {
  FFilterButton = new TKivoPanelButton(FPM);
  FFilterButton->setObjectName("bFilter");
  FFilterButton->setText("Filter");
  FFilterButton->setToolTip("Apply a range of different filters to the schema results.\n"
                            "Use the persist option to save the filter so it loads every time you run this project.");
  FFilterButton->setEnabled(false);
  FPM->layout()->addWidget(FFilterButton);
  FFilterButton->OnDropped = [this](QObject*) {
    QToolTip::hideText();
    if (FPanels && IsTreeReady(true))
      FPanels->pSettingsDrop();
  };
  FFilterButton->OnClosed = [this](QObject*) {
    if (!FPanels || !IsTreeReady(true))
      return;
    FPanels->pSettingsClose();
    ApplyItemFilter();
  };
}

// Applying the filter also brings a group list on screen up to date.
void TfSchemaView::ApplyItemFilter() { FSearch->ApplyFilter(); }

void TfSchemaView::FilterApplied() {
  if (FDetailsPanel)
    FDetailsPanel->SetFilterHighlight();
  if (QWidget* group = GroupPanel(); group && group->isVisible() && FTree->FocusedNode() >= 0)
    ShowGroupLevel("");
  TLTabBarItem* selected = FTabBar->SelectedTab();
  if (!selected)
    return;
  if (FTabBar->IndexOf(selected) > 0) {
    ShowQueryTab(*selected);
    return;
  }
  const int focused = FTree->FocusedNode();
  if (focused < 0 || !FTree->Nodes().FullyVisible(focused))
    FTree->MakeFirstFocusNode(false);
}

void TfSchemaView::RegExSwitched(bool On) {
  if (FPanels)
    FPanels->SetRegExState(On);
  if (FTabBar->SelectedTab() && FDetailsPanel)
    FDetailsPanel->SetRegEx(On);
}


QWidget* TfSchemaView::GroupPanel() const { return FPanels ? FPanels->pGroupInfo : nullptr; }

void TfSchemaView::LoadPanels() {
  if (!FPanels) {
    FPanels = new TfSchemaViewPanels(Widget());
    TSchemaViewPanelsHost& host = FPanels->Host;
    host.FilterClosed = [this] {
      if (IsTreeReady(true))
        ApplyItemFilter();
    };
    host.GoToObject = [this](const std::string& Name) {
      if (IsTreeReady(true) && FTree)
        FTree->FindItem(Name);
    };
    host.CaseSensitive = [this](bool Pressed) {
      if (!IsTreeReady(false))
        return;
      FSearch->SetCaseSensitive(Pressed);
      ApplyItemFilter();
    };
    host.GenerateDependsList = [this] { GenerateDependsList(); };
    host.GenerateStarViewList = [this] { GenerateStarViewList(); };
    host.GenerateArticles = [this] { GenerateArticles(); };
    host.PrintReport = [this](TTabPrintAction Report) { PrintReport(Report); };
    // The search box's quick filter row, the case button and the drop-down live in the panel.
    TItemFilterHooks& hooks = FSearch->ItemFilter;
    hooks.SetRemoteTextFilter = [this](const std::string& Text, int Object, int Operator, bool CaseSensitive) {
      FPanels->SetRemoteTextFilter(Text, Object, Operator, CaseSensitive);
    };
    hooks.RemoteClearAll = [this] { FPanels->RemoteClearAll(); };
    hooks.GetRemoteFilter = [this] { return FPanels->GetRemoteFilter(); };
    hooks.SetCaseButton = [this](bool Pressed) { FPanels->SetCaseState(Pressed); };
    hooks.ShowFilterPanel = [this](bool Show) {
      if (Show)
        FFilterButton->ShowPanel();
      else
        FFilterButton->HidePanel();
      return FFilterButton->IsPanelVislble();
    };
    hooks.FilterPanelShown = [this] { return FFilterButton->IsPanelVislble(); };
    host.ClientHeight = [this] { return Widget() ? Widget()->height() : 0; };
    host.ClientWidth = [this] { return Widget() ? Widget()->width() : 0; };
    FPanels->pSettings->setParent(Widget());
    FPanels->pSettings->hide();
    FPanels->pDisplay->setParent(Widget());
    FPanels->pDisplay->hide();
  }
  FPanels->Project = GetCurrentProject();
  FPanels->CurPMItem = FEntry;
  FPanels->SchemaFilter = FSchemaFilter;
  FPanels->SetGroupList(&FGroupList);
  FFilterButton->SetDropDownPanel(FPanels->pSettings);
  FFilterButton->setEnabled(true);
  FPrintButton->SetDropDownPanel(FPanels->dpPrint);
  try {
    FPanels->InitFilterMgr();
    FPanels->DisplayFilterMgr();
  } catch (const std::exception& e) {
    // The filter panel cannot be set up (no project or list): the tree shows unfiltered.
    AddCaughtDiagnostic("schema view", std::string("The item filter panel could not be set up: ") + e.what());
  }
  FPanels->SetAllColors();
}

void TfSchemaView::BuildObjectDisplay(const std::string& ObjectName, const std::string& ItemFilter) {
  AddTrace(3315);
  FGroupList.clear();
  if (ObjectName.empty() || !FSchema)
    return;
  TBaseList* objects = nullptr;
  FSchema->BaseListLoop(
      [&](TBaseList& List, void*, void*) {
        AddTrace(3314);
        if (AnsiLowerCase(List.ListName) != AnsiLowerCase(ObjectName))
          return true;
        objects = &List;
        return false;
      },
      nullptr, nullptr);
  FGroupList.push_back(ObjectName);
  if (!objects)
    return;
  const bool owners_first = FTree && !FTree->IsFirstConstants();
  const bool filtering = FSchemaFilter && FSchemaFilter->HasFilters();
  for (TObject* item : *objects) {
    auto* object = dynamic_cast<TBaseObject*>(item);
    if (!object)
      continue;
    if (owners_first && object->CleanOwner() != ItemFilter)
      continue;
    if (!filtering) {
      FGroupList.push_back(object->DisplayName());
      continue;
    }
    TFilterCompareValues values;
    TFilterList::EmptySearchValues(values);
    values.ObjectType = FSchema->CvtObjectType(object->ObjectType(), false, false);
    values.Name = object->DisplayName();
    values.ObjectName = object->GetName();
    values.SchemaName = object->CleanOwner();
    try {
      values.Data = ObjectText(*object);
    } catch (const std::exception&) {
      // An object the writer cannot describe is matched on its names alone.
      AddCaughtDiagnostic("schema view", "An object's text for the filter could not be made");
    }
    values.Active = true;
    const bool hit = FSchemaFilter->Eval(values);
    const bool shown = FSchemaFilter->FilterAction == TFilterAction::faInclude ? hit : !hit;
    FGroupList.push_back(shown ? object->DisplayName() : kGroupPlainMark + object->DisplayName());
  }
}

std::string TfSchemaView::CalcDropNodeText(int Node) const {
  if (!FTree || Node < 0)
    return {};
  TObject* object = FTree->GetDragObject(Node);
  if (auto* column = dynamic_cast<TColumn*>(object))
    return column->ColName;
  if (auto* schema_object = dynamic_cast<TBaseObject*>(object))
    return schema_object->DisplayName();
  return FTree->GetNodeText(Node);
}

void TfSchemaView::AddBack(const std::string& Text) {
  if (Text.empty())
    return;
  // A place visited again moves to the end: going back steps over it once.
  const std::string key = AnsiLowerCase(Text);
  FBackList.erase(std::remove_if(FBackList.begin(), FBackList.end(),
                                 [&](const std::string& Entry) { return AnsiLowerCase(Entry) == key; }),
                  FBackList.end());
  FBackList.push_back(Text);
}

std::string TfSchemaView::GetBack() {
  if (FBackList.empty())
    return {};
  // The last entry is the current place; the one before it is where to go.
  FBackList.pop_back();
  return FBackList.empty() ? std::string() : FBackList.back();
}

} // namespace orv::ui
