// The schema view's search and filter: the search box (Enter filters, Ctrl+Enter searches, the
// clear button), the case and regular-expression switches, the filter panel's drop-down, the
// filter application of message 35073 with the summary above the tree, and the filter list's
// export.

#include "ui/schema/schema_view.h"

#include "ui/schema/schema_view_panels.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "model/filter_list.h"
#include "model/sqlserver/sql_schema.h"
#include "project/base_project.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/filter_manager.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeView>

#include <fmt/format.h>

namespace orv::ui {

namespace {

/// "Including 1 object of 12" / "Excluding 2 objects of 12".
std::string FilterSummaryText(bool Include, int Count, int Total) {
  return fmt::format("{} {} object{} of {}", Include ? "Including" : "Excluding", Count, Count == 1 ? "" : "s", Total);
}

/// Restores the cursor whatever way the filter run ends.
class TFilterCursor {
public:
  TFilterCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TFilterCursor() { QApplication::restoreOverrideCursor(); }
  TFilterCursor(const TFilterCursor&) = delete;
  TFilterCursor& operator=(const TFilterCursor&) = delete;
};

} // namespace

// ---- Searching ----

void TfSchemaView::FindNext(bool Backwards) {
  if (!IsTreeReady(true) || !FTree)
    return;
  const std::string text = FFind->text().toStdString();
  if (TrimmedText(text).empty())
    return;
  FSearchActive = true;
  TFindFeatures features;
  if (Action("mDeepSearch")->isChecked())
    features.Include(TFindFeature::ffDeepSearch);
  if (Action("mCase")->isChecked())
    features.Include(TFindFeature::ffCaseSensitive);
  if (Action("mIgnoreSchema")->isChecked())
    features.Include(TFindFeature::ffIgnoreName);
  if (Backwards)
    features.Include(TFindFeature::ffBackwards);
  FTree->SetForceRegEx(Action("mRegEx")->isChecked());
  // A hit shows its object even when Ctrl is down (Ctrl+Enter): a find is no Ctrl+click.
  bool found = false;
  Walk([&] { found = FTree->SearchItem(text, features); });
  if (found) {
    FNotFound->hide();
    return;
  }
  // A miss is shown for five seconds.
  FNotFound->show();
  if (auto* timer = Widget()->findChild<QTimer*>("tNotFound"))
    timer->start();
}

// ---- The search box ----

void TfSchemaView::FindOrFilterKeys() {
  // Enter and Ctrl+Enter reach the view before the line edit answers them.
  class TFindKeys : public QObject {
  public:
    explicit TFindKeys(TfSchemaView& View, QObject* Parent) : QObject(Parent), FView(View) {}
    bool eventFilter(QObject* Watched, QEvent* Event) override {
      if (Event->type() == QEvent::KeyPress && FView.eFindKeyDown(static_cast<QKeyEvent*>(Event)))
        return true;
      return QObject::eventFilter(Watched, Event);
    }

  private:
    TfSchemaView& FView;
  };
  FFind->installEventFilter(new TFindKeys(*this, FFind));
}

bool TfSchemaView::eFindKeyDown(QKeyEvent* Event) {
  const int key = Event->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter)
    return key == Qt::Key_Escape;
  if (!IsTreeReady(true))
    return true;
  const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (mods == Qt::ControlModifier) {
    QCoreApplication::processEvents();
    FindNext(false);
    return true;
  }
  if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
    return true;
  if (!FFind->text().isEmpty()) {
    bAddFilterClick(mods == Qt::ShiftModifier);
    return true;
  }
  ShowClearButton(false);
  RemoveTextFilter();
  bFilterClosed(false);
  return true;
}

void TfSchemaView::bAddFilterClick(bool ShiftDown) {
  QCoreApplication::processEvents();
  if (!IsTreeReady(true) || FFind->text().isEmpty())
    return;
  ShowClearButton(true);
  // Shift, or "Search in content" off, filters on the names only.
  const bool names_only = ShiftDown || !Action("mDeepSearch")->isChecked();
  ApplyTextFilter(FFind->text().toStdString(),
                  static_cast<int>(names_only ? TFilterObject::fioObject : TFilterObject::fioData));
  bFilterClosed(false);
}

void TfSchemaView::eFindRightButtonClick() {
  if (!IsTreeReady(true))
    return;
  const std::string applied = TextFilter();
  if (!applied.empty() && applied != FFind->text().toStdString()) {
    FFind->setText(QString::fromStdString(applied));
    return;
  }
  FFind->clear();
  ShowClearButton(false);
  RemoveTextFilter();
  bFilterClosed(false);
}

void TfSchemaView::ShowClearButton(bool Show) {
  if (FClearFind)
    FClearFind->setVisible(Show);
}

bool TfSchemaView::ClearButtonShown() const { return FClearFind && FClearFind->isVisible(); }

void TfSchemaView::ApplyTextFilter(const std::string& Text, int Object) {
  const int contains = static_cast<int>(TFilterOperator::foContains);
  const bool case_sensitive = Action("mCase")->isChecked();
  if (ItemFilter.SetRemoteTextFilter) {
    ItemFilter.SetRemoteTextFilter(Text, Object, contains, case_sensitive);
    return;
  }
  if (!FSchemaFilter)
    return;
  if (!FTextFilter)
    FTextFilter = std::make_unique<TFilterManager>();
  FTextFilter->Project = GetCurrentProject();
  FTextFilter->CompareFilter = FSchemaFilter;
  FTextFilter->SetForceRegEx(FSchemaFilter->ForceRegEx);
  FTextFilter->RefreshCalcList();
  // The first quick filter of an empty list shows what it finds.
  if (FSchemaFilter->Count() == 0)
    FSchemaFilter->FilterAction = TFilterAction::faInclude;
  FSchemaFilter->GlobalCaseSensitive = case_sensitive;
  FTextFilter->SetRemoteTextFilter(Text, Object, contains);
}

void TfSchemaView::RemoveTextFilter() {
  if (ItemFilter.RemoteClearAll) {
    ItemFilter.RemoteClearAll();
    return;
  }
  if (!FSchemaFilter)
    return;
  if (!FTextFilter)
    FTextFilter = std::make_unique<TFilterManager>();
  FTextFilter->Project = GetCurrentProject();
  FTextFilter->CompareFilter = FSchemaFilter;
  FTextFilter->RefreshCalcList();
  FTextFilter->ClearRemoteFilter();
}

std::string TfSchemaView::TextFilter() const {
  if (ItemFilter.GetRemoteFilter)
    return ItemFilter.GetRemoteFilter();
  if (!FSchemaFilter)
    return {};
  for (int i = 0; i < FSchemaFilter->Count(); ++i)
    if (FSchemaFilter->GetItem(i)->RemoteFilter)
      return FSchemaFilter->GetItem(i)->Value;
  return {};
}

void TfSchemaView::LoadSearchState() {
  if (FFilterSummary) {
    FFilterSummary->hide();
    FFilterSummary->clear();
  }
  SetRegEx(FSchemaFilter && FSchemaFilter->ForceRegEx);
  if (const std::string applied = TextFilter(); !applied.empty()) {
    FFind->setText(QString::fromStdString(applied));
    ShowClearButton(true);
  }
  // Replication articles exist only for a SQL Server publisher.
  auto* sql = dynamic_cast<TSQLSvrBaseSchema*>(FSchema);
  if (QAction* articles = FActionsMenu ? FActionsMenu->findChild<QAction*>("ReplicationScript1") : nullptr)
    articles->setEnabled(sql && sql->IsPublisher);
}

// ---- Case and regular expressions ----

void TfSchemaView::SetCaseSensitive(bool On) {
  if (FDestroying)
    return;
  Action("mCase")->setChecked(On);
  if (ItemFilter.SetCaseButton)
    ItemFilter.SetCaseButton(On);
  if (!FSchemaFilter)
    return;
  FSchemaFilter->GlobalCaseSensitive = On;
  for (int i = 0; i < FSchemaFilter->Count(); ++i)
    FSchemaFilter->GetItem(i)->IgnoreCase = !On;
}

void TfSchemaView::SetRegEx(bool On) {
  if (FDestroying)
    return;
  try {
    if (QToolButton* button = Button("bRegEx"))
      button->defaultAction()->setChecked(On);
    Action("mRegEx")->setChecked(On);
    if (FSchemaFilter)
      FSchemaFilter->ForceRegEx = On;
    if (FPanels)
      FPanels->SetRegExState(On);
    if (FTree)
      FTree->SetForceRegEx(On);
    if (FTabBar->SelectedTab() && FDetailsPanel)
      FDetailsPanel->SetRegEx(On);
  } catch (const std::exception&) {
    // The switch is a preference of the next search; a panel that cannot take it keeps its own.
    AddCaughtDiagnostic("schema view", "The regular-expression switch could not be set");
  }
}

// ---- The filter panel and applying the filter ----

void TfSchemaView::ToggleFilterPanel() {
  if (!IsTreeReady(true))
    return;
  if (ItemFilter.FilterPanelShown && ItemFilter.FilterPanelShown()) {
    if (ItemFilter.ShowFilterPanel)
      ItemFilter.ShowFilterPanel(false);
    return;
  }
  FShowingFilter = true;
  if (ItemFilter.ShowFilterPanel && ItemFilter.ShowFilterPanel(true))
    QToolTip::hideText();
}

void TfSchemaView::bFilterClosed(bool FromPanel) {
  AddTrace(3312);
  if (!IsTreeReady(true))
    return;
  if (FSchemaFilter)
    Action("mCase")->setChecked(FSchemaFilter->GlobalCaseSensitive);
  if (FShowingFilter || !FromPanel)
    PostWindowMessage(Widget(), wmApplyFilter);
  FShowingFilter = false;
}

void TfSchemaView::ApplyFilter() { ApplyFilterMsg(0, {}); }

void TfSchemaView::ApplyFilterMsg(int WParam, const std::string& Name) {
  AddTrace(3302);
  if (FClosing || !IsTreeReady(true) || !FSchemaFilter || !FTree)
    return;
  TFilterCursor cursor;
  if (WParam == 1) {
    FTree->FindItem(Name);
    return;
  }
  FFilterProgress->show();
  try {
    FTree->View()->setUpdatesEnabled(false);
    FTree->ApplyFilter();
    if (FTree->TotalFiltered() < 1) {
      FFilterSummary->hide();
      FFilterSummary->clear();
    } else {
      const bool include = FSchemaFilter->FilterAction == TFilterAction::faInclude;
      const int count = include ? FTree->TotalAfterFilter() - FTree->TotalConstAfterFilter() : FTree->TotalFiltered();
      FFilterSummary->setText(QString::fromStdString(FilterSummaryText(include, count, FTree->TotalLevel1())));
      FFilterSummary->show();
    }
    FTree->View()->setUpdatesEnabled(true);
    if (FDetailsPanel)
      FDetailsPanel->SetFilterHighlight();
    if (QWidget* group = GroupPanel(); group && group->isVisible() && FTree->FocusedNode() >= 0)
      ShowGroupLevel("");
    if (TLTabBarItem* selected = FTabBar->SelectedTab()) {
      if (FTabBar->IndexOf(selected) > 0) {
        ShowQueryTab(*selected);
      } else {
        const int focused = FTree->FocusedNode();
        if (focused < 0 || !FTree->Nodes().FullyVisible(focused))
          FTree->MakeFirstFocusNode(false);
      }
    }
  } catch (const std::exception&) {
    // A filter the tree cannot apply leaves the tree as it was shown.
    AddCaughtDiagnostic("schema view", "Applying the filter failed", TDiagnosticTell::dtTellUser);
  }
  FTree->View()->setUpdatesEnabled(true);
  FFilterProgress->hide();
}

std::string TfSchemaView::FilterSummary() const {
  return FFilterSummary && FFilterSummary->isVisibleTo(Widget()) ? FFilterSummary->text().toStdString() : std::string();
}

// ---- The filter file ----

void TfSchemaView::ExportFilter() {
  if (!IsTreeReady(true) || !FSchemaFilter || !FEntry)
    return;
  const std::string proposed = fmt::format("DVF_{}.xml", FEntry->ProjectName);
  const std::string file = AskFilterFile ? AskFilterFile(proposed)
                                         : QFileDialog::getSaveFileName(Widget(), {}, QString::fromStdString(proposed),
                                                                        "XML (*.xml)")
                                               .toStdString();
  if (file.empty())
    return;
  std::string error;
  try {
    if (!FSchemaFilter->ExportList(file))
      error = FSchemaFilter->LastError().empty() ? fmt::format("\"{}\" could not be written", file)
                                                 : FSchemaFilter->LastError();
  } catch (const EFilterFile& e) {
    error = e.what();
  }
  if (!error.empty())
    Toast("Save filter failed: " + error);
}

} // namespace orv::ui
