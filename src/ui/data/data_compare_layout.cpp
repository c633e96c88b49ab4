// The data compare tab's summary layout: the column widths, order and alignment kept in and
// restored from the project's compare layout, the even widths and their sharing after a resize,
// and the focus timer that shows the focused table's rows once the focus has settled.
#include "ui/data/data_compare.h"

#include "core/base_list.h"
#include "core/diagnostics.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "project/dc_result.h"
#include "project/data_compare_project.h"
#include "ui/data/bulk_data_export.h"
#include "ui/data/data_cmp.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace orv::ui {

namespace {

constexpr int kFocusDelayMs = 15;
constexpr int kLayoutManualOption = 4;

/// Calls its handler when the watched widget is resized.
class TSummaryResizeWatch : public QObject {
public:
  TSummaryResizeWatch(QObject* Parent, std::function<void()> OnResize)
      : QObject(Parent), FOnResize(std::move(OnResize)) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Resize && FOnResize)
      FOnResize();
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> FOnResize;
};

} // namespace

void TfDataCompare::WatchSummaryWidth() {
  FTree->viewport()->installEventFilter(new TSummaryResizeWatch(FTree, [this] { FormResize(); }));
}

std::vector<int> TfDataCompare::SummaryWidths() const {
  std::vector<int> widths;
  for (int column = 0; column < kSummaryColumnCount; ++column)
    widths.push_back(FTree->columnWidth(column));
  return widths;
}

void TfDataCompare::ApplySummaryWidths(const std::vector<int>& Widths) {
  const bool was = FChangingColSize;
  FChangingColSize = true;
  for (int column = 0; column < kSummaryColumnCount && column < static_cast<int>(Widths.size()); ++column)
    FTree->setColumnWidth(column, std::max(Widths[static_cast<size_t>(column)], SummaryColumnMinimum(column)));
  FChangingColSize = was;
}

void TfDataCompare::SetEvenColumns(bool AllowProcessMsg) {
  if (FChangingColSize || !FTree)
    return;
  FChangingColSize = true;
  if (AllowProcessMsg)
    FTree->setUpdatesEnabled(false);
  std::vector<const TDC_Result*> rows;
  for (int row = 0; row < FModel->rowCount() && row < 200; ++row)
    rows.push_back(FModel->Result(row));
  const QFontMetrics metrics(FTree->font());
  const TSummaryWidths widths = EvenSummaryWidths(FTree->viewport()->width(), rows, [&metrics](const std::string& Text) {
    return metrics.horizontalAdvance(QString::fromStdString(Text));
  });
  FChangingColSize = false;
  ApplySummaryWidths(widths);
  if (AllowProcessMsg)
    FTree->setUpdatesEnabled(true);
  SaveLayout();
}

void TfDataCompare::PlaceBulkDialog() {
  QWidget* dialog = FBulkData.get();
  QWidget* parent = dialog ? dialog->parentWidget() : nullptr;
  if (!dialog || !dialog->isVisible() || !parent || !FRoot || !FInfo)
    return;
  // The results panel: everything under the toolbar.
  const int top = FInfo->geometry().top();
  const TPanelPlace place = BulkDialogPlace(FRoot->width(), FRoot->height() - top);
  dialog->resize(place.Width, place.Height);
  dialog->move(parent->mapFromGlobal(FRoot->mapToGlobal(QPoint(place.X, top + place.Y))));
}

void TfDataCompare::FormResize() {
  if (FPending)
    return;
  if (FBulkData && FRoot) {
    // The dimmer under the dialog places it again once it has taken the resized background,
    // which it does through a message posted while the tab resized: the dialog takes its place
    // in the results panel after that message.
    std::weak_ptr<bool> alive = FAlive;
    QMetaObject::invokeMethod(
        FRoot,
        [this, alive] {
          if (auto live = alive.lock(); live && *live && FRoot)
            QMetaObject::invokeMethod(
                FRoot,
                [this, alive] {
                  if (auto again = alive.lock(); again && *again)
                    PlaceBulkDialog();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
  }
  if (!FLoaded || !FTree || FChangingColSize || FModel->rowCount() == 0)
    return;
  int total = 0;
  for (int width : SummaryWidths())
    total += width;
  const bool manual = FLayout && FLayout->GetDCOptions(kLayoutManualOption);
  if (FTree->viewport()->width() < total || !manual)
    SetEvenColumns(true);
}

void TfDataCompare::ColumnResized(int Column) {
  if (FChangingColSize || FPending || !FTree || FModel->rowCount() == 0)
    return;
  TSummaryWidths widths = SummaryWidths();
  AdjustAfterResize(widths, Column, FTree->viewport()->width());
  ApplySummaryWidths(widths);
}

void TfDataCompare::SetLayout() {
  if (!FTree)
    return;
  // The grid has just been shown again: its width is the one the even widths share.
  if (FRoot && FRoot->layout())
    FRoot->layout()->activate();
  try {
    const bool manual = FLayout && FLayout->GetDCOptions(kLayoutManualOption);
    // Read before the even widths are saved over them.
    const std::string stored_order = FLayout ? FLayout->ColumnsOrder : std::string();
    const std::string stored_align = FLayout ? FLayout->ColumnsAlign : std::string();
    const int stored_top = FLayout ? FLayout->TopHeight : 0;
    const int stored_split = FLayout ? FLayout->SplitHeight : 0;
    // A stored list of another length belongs to another set of columns: the even widths.
    const TSummaryWidths stored = FLayout ? StoredSummaryWidths(FLayout->ColumnsWidths) : TSummaryWidths{};
    if (manual && !stored.empty())
      ApplySummaryWidths(stored);
    else
      SetEvenColumns(false);
    if (!FLayout || !(FLayout->AutoSave || manual))
      return;
    const std::vector<int> order = StoredSummaryOrder(stored_order);
    if (!order.empty()) {
      QHeaderView* header = FTree->header();
      // Columns in the order of their stored positions, ties in column order.
      std::vector<int> columns(kSummaryColumnCount);
      for (int column = 0; column < kSummaryColumnCount; ++column)
        columns[static_cast<size_t>(column)] = column;
      std::stable_sort(columns.begin(), columns.end(), [&order](int A, int B) {
        return order[static_cast<size_t>(A)] < order[static_cast<size_t>(B)];
      });
      FChangingColSize = true;
      for (int visual = 0; visual < kSummaryColumnCount; ++visual) {
        const int column = columns[static_cast<size_t>(visual)];
        if (header->visualIndex(column) != visual)
          header->moveSection(header->visualIndex(column), visual);
      }
      FChangingColSize = false;
      std::vector<int> widths = SummaryWidths();
      for (int column = 0; column < kSummaryColumnCount; ++column)
        if (!stored.empty() && stored[static_cast<size_t>(column)] > 10)
          widths[static_cast<size_t>(column)] = stored[static_cast<size_t>(column)];
      ApplySummaryWidths(widths);
      for (int column = 0; column < kSummaryColumnCount; ++column) {
        if (static_cast<size_t>(column) < stored_align.size())
          FModel->SetAlignLetter(column, stored_align[static_cast<size_t>(column)]);
      }
    }
    // The results panel's stored height, and in it the grid's, when it leaves the window room
    // for the rows below. The panel fills the tab: the stored heights give the grid its share,
    // which stays as the tab's height changes.
    const QWidget* window = FRoot ? FRoot->window() : nullptr;
    if (FSplitter) {
      const int panel = RestoredResultsHeight(stored_top, FRoot ? FRoot->height() : 0);
      const int stored_grid = RestoredGridHeight(stored_split, window ? window->height() : 0);
      if (panel > 0 && stored_grid > 0) {
        FSplitter->setSizes({stored_grid, std::max(panel - stored_grid, 1)});
        FSplitShared = true;
      } else if (!FSplitShared && FSplitter->height() > 60) {
        // Without a stored height the summary and the rows share the panel half and half,
        // once: a splitter the user moved stays where it was put for the later refreshes.
        const int height = FSplitter->height();
        FSplitter->setSizes({height / 2, height - height / 2});
        FSplitShared = true;
      }
    }
  } catch (const std::exception& e) {
    // A layout that cannot be applied leaves the grid as it is and usable.
    AddCaughtDiagnostic("data compare", std::string("The summary layout could not be applied: ") + e.what());
  }
}

void TfDataCompare::SaveLayout() {
  if (!FLayout || !FEntry || !FTree || FPending)
    return;
  QHeaderView* header = FTree->header();
  std::vector<int> positions;
  std::string align;
  for (int column = 0; column < kSummaryColumnCount; ++column) {
    positions.push_back(header->visualIndex(column));
    align += FModel->AlignLetter(column);
  }
  FLayout->ColumnsOrder = SummaryOrderText(positions);
  FLayout->ColumnsAlign = align;
  FLayout->ColumnsWidths = SummaryWidthsText(SummaryWidths());
  if (FSplitter) {
    FLayout->TopHeight = FSplitter->height();
    FLayout->SplitHeight = FTree->height();
  }
  if (FCD && FRecordTabs) {
    std::vector<int> creation;
    for (int position = 0; position < FRecordTabs->count(); ++position)
      creation.push_back(FRecordTabs->tabData(position).toInt());
    FLayout->TabsOrder = RecordTabsOrderText(creation);
  }
}

// ---- Grouping ----

void TfDataCompare::RefillSummary(bool Filter) {
  TDataCompareProject* project = Project();
  TBaseList* results = project ? project->DataCompareResults() : nullptr;
  if (!results || !FTree)
    return;
  // The row grid shows the focused table again once the refilled grid has a focus. Loading the
  // tab again would reset every table's choices, log the run again and lock the tab again: only
  // the grid is filled again.
  if (FCD) {
    FCD->CurrentResult = nullptr;
    FCD->Widget()->hide();
  }
  FModel->SetResults(nullptr);
  FModel->SetResults(results);
  FTotal = results->Count();
  SetLayout();
  if (FDetails && FDetails->layout())
    FDetails->layout()->activate();
  if (Filter)
    ApplyFilter();
  MakeFirstFocusNode(false);
}

void TfDataCompare::ChangeGroupStyle(int NewStyle) {
  if (!FLayout || FPending || !FLoaded)
    return;
  const int style = SummaryGroupStyleOfCode(NewStyle);
  if (style < 0 || style == static_cast<int>(FLayout->GroupStyle))
    return;
  FLayout->GroupStyle = static_cast<TGroupStyle>(style);
  RefillSummary(true);
}

void TfDataCompare::ChangeLayout(int Mode) {
  (void)Mode; // every mode fills the grid again in the current style
  if (!FLayout || FPending || !FLoaded)
    return;
  RefillSummary(false);
}

void TfDataCompare::ExpandContract(int Style) {
  if (!FTree || FPending)
    return;
  FTree->setUpdatesEnabled(false);
  for (int row = 0; row < FModel->rowCount(); ++row) {
    const QModelIndex index = FModel->index(row, 0);
    FTree->setExpanded(index, SummaryExpandedAfter(Style, FTree->isExpanded(index)));
  }
  FTree->setUpdatesEnabled(true);
}

// ---- Rows of the focused table ----

void TfDataCompare::StartFocusTimer() {
  if (FChangingFocus)
    return;
  if (!FFocusTimer) {
    FFocusTimer = FocusTimerFactory ? FocusTimerFactory() : MakeQtNoticeTimer();
    FFocusTimer->OnTimeout = [this] { FocusTimerTimer(); };
  }
  FFocusTimer->Start(kFocusDelayMs);
}

void TfDataCompare::FocusTimerTimer() {
  if (!FEntry || FPending || FChangingFocus || FClosing)
    return;
  if (FFocusTimer)
    FFocusTimer->Stop();
  const int focused = FocusedRow();
  if (focused < 0)
    return;
  FChangingFocus = true;
  DisplayCompare(focused);
  FChangingFocus = false;
}

} // namespace orv::ui
