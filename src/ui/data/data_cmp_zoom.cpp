// The row grid's value zoom: which two values the focused cell opens, and the zoom shown over
// the dimmed tab.
#include "ui/data/data_cmp.h"

#include "core/diagnostics.h"
#include "datacompare/result_file.h"
#include "ui/data/zoom_data.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/dialogs/dialog_services.h"

#include <QtCore/QMetaObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

#include <fmt/format.h>

namespace orv::ui {

namespace {
constexpr int kZoomGridToastMs = 6000;
}

TZoomRow TRowGridModel::ZoomRow(int Row) const {
  TZoomRow out;
  out.Status = Status(Row);
  for (const TDCCell& cell : RowCells(Row))
    out.Values.push_back(cell.Text);
  return out;
}

int TfDataCmp::ColumnTag(int Column) const {
  const std::vector<THeadInfo>& columns = FModel->Columns();
  if (Column < 0 || static_cast<size_t>(Column) >= columns.size())
    return 0;
  const THeadInfo& head = columns[static_cast<size_t>(Column)];
  const int first_data = SideBySide ? 2 : 3;
  const TDataMgrHeader& header = FData.DataHeader();
  if (Column < first_data || head.IsIndex || head.NotCompared || header.Info[0] != 1 ||
      !header.ColumnDiffers(head.SbsOriginalPos))
    return 0;
  return head.TgtCol ? 2 : 1;
}

TfZoomData* TfDataCmp::Zoom() const { return FZoom; }

void TfDataCmp::GeneralErrorHandler(const std::string& Message) { AddDiagnostic("data grid", Message); }

void TfDataCmp::ZoomData() {
  const QModelIndex current = FTree ? FTree->currentIndex() : QModelIndex();
  if (!current.isValid() || FZoom)
    return;
  int step = 1;
  try {
    const int column = current.column();
    const int row = current.row();
    if (column < (SideBySide ? 2 : 3))
      return;
    const std::vector<THeadInfo>& columns = FModel->Columns();
    const THeadInfo* head = static_cast<size_t>(column) < columns.size() ? &columns[static_cast<size_t>(column)] : nullptr;
    const bool is_utf = head && head->IsUTF;
    // A column past the header list reads at its own index, as its cell text does.
    const int position = head ? head->OriginalPos : column;
    TZoomValues values;
    const TZoomRow loaded = FModel->ZoomRow(row);
    if (SideBySide) {
      values = SideBySideZoomValues(position, ColumnTag(column), loaded);
    } else {
      const bool has_next = row + 1 < FModel->rowCount();
      const bool has_previous = row > 0;
      const TZoomRow next = loaded.Status == 3 && has_next ? FModel->ZoomRow(row + 1) : TZoomRow();
      const TZoomRow previous = loaded.Status == 4 && has_previous ? FModel->ZoomRow(row - 1) : TZoomRow();
      values = StandardZoomValues(position, loaded, loaded.Status == 3 && has_next ? &next : nullptr,
                                  loaded.Status == 4 && has_previous ? &previous : nullptr);
    }
    if (values.ReadProblem)
      Dlg().Toast(kZoomReadProblem, kZoomGridToastMs);
    step = 4;
    if (OnZoom)
      OnZoom(values.Source, values.Target, false);
    step = 5;
    QWidget* base = ParentBase ? ParentBase : FRoot.data();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FZoom = new TfZoomData(FRoot);
    FZoom->hide();
    FZoom->SetSource(values.Source);
    FZoom->SetTarget(values.Target);
    FZoom->SrcIsUTF = is_utf;
    FZoom->TgtIsUTF = is_utf;
    FZoom->LockResize = true;
    FZoom->SystemSettings = SystemSettings;
    FZoom->SetAllColors();
    // Placed by hand: the zoom window's first size, 85 % of the tab it dims.
    FZoom->resize(base->width() * 85 / 100, base->height() * 85 / 100);
    FZoom->SetData();
    step = 6;
    QMetaObject::invokeMethod(FRoot, [this] { ShowZoom(); }, Qt::QueuedConnection);
  } catch (const std::exception& e) {
    // Reading the row or making the form fails (a row file gone, a value the panel refuses):
    // the zoom does not open, the grid stays as it was, and the failure is logged.
    GeneralErrorHandler(fmt::format("Data Display Error in Zoom: V:{} E:{}", step, e.what()));
    if (FZoom)
      FZoom->deleteLater();
    FZoom = nullptr;
    if (step >= 5 && OnZoom)
      OnZoom({}, {}, true);
  }
  if (step >= 5) {
    QApplication::restoreOverrideCursor();
    if (FZoom)
      FZoom->LockResize = false;
  }
}

void TfDataCmp::ShowZoom() {
  if (!FZoom)
    return;
  QWidget* base = ParentBase ? ParentBase : FRoot.data();
  const std::shared_ptr<bool> alive = FAlive;
  Dlg().PopWithDim(base, FZoom, FZoom->Panel()->PaneLeft().Widget());
  if (!*alive)
    return;
  if (FZoom)
    FZoom->deleteLater();
  FZoom = nullptr;
  if (OnZoom)
    OnZoom({}, {}, true);
}

} // namespace orv::ui
