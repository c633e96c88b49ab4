// What the schema view shows for a selected tree node: the details panel for an object, the
// group list for a group or owner; the drop texts and the back history.

#include "ui/schema/schema_view.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/filter_list.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <algorithm>

namespace orv::ui {

namespace {

constexpr const char* kFilteredMark = "%%";

} // namespace

void TfSchemaView::NodeSelected(const std::string& ItemName, TBaseObject* ItemObject, int, bool CtrlOnly) {
  AddTrace(3326);
  if (!IsTreeReady(true) || !FDetailsPanel)
    return;
  TLTabBarItem& first = *FDetailsTab;
  if (ItemObject) {
    if (!CtrlOnly) {
      FDetailsPanel->setToolTip(QString::fromStdString("Details of " + ItemName));
      FGroupInfo->hide();
      FDetailsPanel->show();
      FDetailsPanel->SetObject(ItemObject);
      FDetailsPanel->SaveLayout();
      FGroupShownBeforeTab = false;
      if (FTabBar->SelectedTab() != &first)
        SelectBarTab(&first);
      FDetailsPanel->SetSearchPanel(1);
    }
    if (FSearchActive && Action("mDeepSearch")->isChecked())
      FDetailsPanel->SetSearchHighlight(FFind->text().toStdString(), Action("mRegEx")->isChecked(),
                                        !Action("mCase")->isChecked());
    return;
  }
  if (!CtrlOnly && FTabBar->SelectedTab() != &first)
    SelectBarTab(&first);
  ShowGroupLevel(ItemName);
}

void TfSchemaView::ShowGroupLevel(const std::string& ItemName) {
  AddTrace(3332);
  if (!FTree)
    return;
  const std::string name = ItemName.empty() ? FTree->GetNodeText(FTree->FocusedNode()) : ItemName;
  FDetailsPanel->hide();
  std::string parent;
  const int focused = FTree->FocusedNode();
  if (focused >= 0 && !FTree->IsFirstConstants())
    parent = FTree->GetNodeText(FTree->Nodes().Node(focused).Parent);
  BuildObjectDisplay(name, parent);
  FGroupInfo->clear();
  // Stand-in: a plain list; "%%" rows are shown as plain, not clickable, lines.
  for (size_t at = 1; at < FGroupList.size(); ++at) {
    const std::string& line = FGroupList[at];
    const bool filtered = line.rfind(kFilteredMark, 0) == 0;
    auto* item = new QListWidgetItem(QString::fromStdString(filtered ? line.substr(2) : line), FGroupInfo);
    if (filtered) {
      item->setFlags(Qt::NoItemFlags);
      item->setData(Qt::UserRole, 1);
    }
  }
  FGroupInfo->show();
  FGroupInfo->raise();
}

void TfSchemaView::BuildObjectDisplay(const std::string& ObjectName, const std::string& ItemFilter) {
  AddTrace(3315);
  FGroupList.clear();
  if (ObjectName.empty() || !FSchema)
    return;
  TBaseList* objects = nullptr;
  FSchema->BaseListLoop(
      [&](TBaseList& List, void*, void*) {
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
    FGroupList.push_back(shown ? object->DisplayName() : kFilteredMark + object->DisplayName());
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
