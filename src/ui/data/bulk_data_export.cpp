/*
 * Lets the user tick, per table or view, which difference kinds to export, and records the choice
 * in a plan without writing any files itself. The dialog and its grid model work on the same
 * FPlan: clicks change the flags there, then RowChanged makes the view read them again. Plan rows
 * refer to the results list by index, so sorting reorders the plan and leaves the list as it was.
 * Load comes first; Export then stores folder and format in the plan and ends the dialog with
 * result 1, Cancel with 2.
 */
#include "ui/data/bulk_data_export.h"
#include "core/base_object.h"
#include "ui/base/shared_images.h"
#include "ui/data/data_setup_paint.h"
#include "ui/widgets/vt_header_view.h"

#include "core/lists.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "project/dc_result.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/base/relative_font.h"
#include "ui/theme/color_list.h"
#include "core/base_list.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace orv::ui {

namespace {

// Columns 4 to 7 hold the check boxes. The same numbers are written out in BulkFlag, BulkKindCount
// and the header's column list, so moving a column means changing them all.
constexpr int kBulkKindColumnFirst = 4;
constexpr int kBulkKindColumnLast = 7;
constexpr int kBulkColumnCount = 8;

// Returns a reference into Row, so the same lookup serves for reading and for setting. Any column
// other than 4, 5 or 6 maps to ExportAll; callers check the range first.
bool& BulkFlag(TBulkExportRow& Row, int Column) {
  switch (Column) {
  case 4: return Row.ExportInSrc;
  case 5: return Row.ExportDiff;
  case 6: return Row.ExportInTgt;
  default: return Row.ExportAll;
  }
}

// A kind's count: all its rows when the whole kind is chosen, else the rows chosen one by one.
int64_t BulkKindCount(const TDC_Result& Result, int Column) {
  // State 2 marks a partial choice here. With InSource 10 and InSrcTotal 3, a selected kind shows
  // 10, but 3 while its state is 2.
  switch (Column) {
  case 4: return Result.InSourceSel() && Result.InSrcSelState != 2 ? Result.InSource : Result.InSrcTotal;
  case 5: return Result.DiffSel() && Result.DiffSelState != 2 ? Result.Different : Result.DiffSelTotal;
  case 6: return Result.InTargetSel() && Result.InTgtSelState != 2 ? Result.InTarget : Result.InTgtTotal;
  default: return 0;
  }
}

} // namespace

// ---- The grid's model ----

void TBulkExportModel::Reset(const TBaseList* Results) {
  // The model keeps the bare pointer and reads it on each paint, so the list must stay alive until
  // the next Reset. The reset also makes the view drop its indexes and ask for the row count
  // again.
  beginResetModel();
  FResults = Results;
  endResetModel();
}

const TDC_Result* TBulkExportModel::Result(int Row) const {
  if (!FResults || Row < 0 || static_cast<size_t>(Row) >= FPlan.Rows().size())
    return nullptr;
  // The row's position in the grid and its Index in the results differ once the grid is sorted, so
  // the lookup goes through the plan.
  return FResults->As<TDC_Result>(FPlan.Rows()[static_cast<size_t>(Row)].Index);
}

// A valid parent is a row of this flat list, and rows have no children; without the zero the tree
// view would find the whole list again under each row.
int TBulkExportModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FPlan.Rows().size());
}

int TBulkExportModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : kBulkColumnCount; }

QVariant TBulkExportModel::data(const QModelIndex& Index, int Role) const {
  const TDC_Result* result = Index.isValid() ? Result(Index.row()) : nullptr;
  if (!result)
    return {};
  const int column = Index.column();
  if (Role == Qt::CheckStateRole && column >= kBulkKindColumnFirst && column <= kBulkKindColumnLast) {
    // A copy, because BulkFlag takes a mutable row and data() is const; the plan is not touched by
    // painting.
    TBulkExportRow row = FPlan.Rows()[static_cast<size_t>(Index.row())];
    return BulkFlag(row, column) ? Qt::Checked : Qt::Unchecked;
  }
  // The type shows as its picture, as in the tab's summary.
  if (Role == Qt::DecorationRole && column == 0)
    return ObjectImage(static_cast<int>(result->ObjectType >= 1 ? TObjectType::otView : TObjectType::otTable));
  if (Role == Qt::TextAlignmentRole)
    return column >= 3 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  if (Role != Qt::DisplayRole)
    return {};
  switch (column) {
  case 0: return QString();
  case 1: return QString::fromStdString(result->SrcOwner);
  case 2: return QString::fromStdString(result->SrcName);
  case 3: return QString::number(result->Identical);
  case 4:
  case 5:
  case 6: return QString::number(BulkKindCount(*result, column));
  default: return {};
  }
}

QVariant TBulkExportModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  static const char* const kCaptions[] = {"Type",      "Source Owner", "Source Name", "Identical",
                                          "In Source", "Different",    "In Target",   "Export All"};
  // This range check also guards the index into kCaptions, which has one caption for each of the 8
  // columns.
  if (Orientation != Qt::Horizontal || Section < 0 || Section >= kBulkColumnCount)
    return {};
  if (Role == Qt::DisplayRole)
    return QString(kCaptions[Section]);
  if (Role == Qt::ToolTipRole && Section >= kBulkKindColumnFirst)
    return QString("Click the left box to check every row, the right one to clear them");
  return {};
}

// A row outside the list, by convention -1, stands for the whole grid; row 2 refreshes just its
// cells 0 to 7. As this reports changed data and not moved rows, after a sort the current index
// stays at its position and does not follow its old data.
void TBulkExportModel::RowChanged(int Row) {
  if (Row < 0 || Row >= rowCount())
    emit dataChanged(index(0, 0), index(std::max(rowCount() - 1, 0), kBulkColumnCount - 1));
  else
    emit dataChanged(index(Row, 0), index(Row, kBulkColumnCount - 1));
}

// ---- The dialog ----

TfBulkDataExport::TfBulkDataExport(QWidget* Parent)
    : QWidget(Parent), FModel(std::make_unique<TBulkExportModel>(FPlan)) {
  setObjectName("fBulkDataExport");
  setWindowTitle("Bulk Data Export");
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  auto* title = new QLabel("Bulk Data Export", this);
  title->setObjectName("lTitle");
  QFont bold = title->font();
  bold.setBold(true);
  bold = RelativeFont(bold, 2);
  title->setFont(bold);
  column->addWidget(title);
  auto* text = new QLabel(
      "Bulk Export saves the data from each Table or View into a group of files. The name of each file is the "
      "object name + difference type name (_insrc, _diff, _intgt, _all). The project export options define how "
      "the data is exported.\r\n\r\nOnly the selected objects and difference types are exported and the data "
      "must be been previously stored. Saving as HTML does not use the data export options.",
      this);
  text->setObjectName("lInfo");
  text->setWordWrap(true);
  column->addWidget(text);
  FGrid = new QTreeView(this);
  // Headers in the colour list's header colours, as every grid of the program.
  FGrid->setHeader(new TCheckPairHeader({4, 5, 6, 7}, FGrid));
  FGrid->setObjectName("Grid");
  FGrid->setAccessibleName("Tables to export");
  FGrid->setRootIsDecorated(false);
  FGrid->setUniformRowHeights(true);
  FGrid->setModel(FModel.get());
  FGrid->header()->setSectionsClickable(true);
  FGrid->header()->setStretchLastSection(false);
  // Mouse events of a header arrive at its viewport, so the filter goes there. It has to follow
  // setHeader, which replaces the header and its viewport.
  FGrid->header()->viewport()->installEventFilter(this);
  connect(FGrid, &QTreeView::clicked, this, [this](const QModelIndex& Index) {
    if (Index.isValid())
      CellClicked(Index.row(), Index.column());
  });
  column->addWidget(FGrid, 1);
  auto* options = new QHBoxLayout;
  FFormat = new QComboBox(this);
  FFormat->setObjectName("cbFormat");
  FFormat->addItems({"CSV", "HTML"});
  options->addWidget(FFormat);
  FSideBySide = new QCheckBox("Use Side by Side Style", this);
  FSideBySide->setObjectName("cbSideBySide");
  FSideBySide->setToolTip("Use the side by side format to export data");
  options->addWidget(FSideBySide);
  options->addStretch(1);
  auto* export_button = new QPushButton("&Export", this);
  export_button->setObjectName("bExport");
  export_button->setToolTip("Export all selected items");
  connect(export_button, &QPushButton::clicked, this, [this] { ExportClicked(); });
  options->addWidget(export_button);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("bCancel");
  connect(cancel, &QPushButton::clicked, this, [this] { CancelClicked(); });
  options->addWidget(cancel);
  column->addLayout(options);
  resize(800, 570);
}

// FModel is a member and is destroyed before QWidget deletes the child grid, so the grid lets go
// of the model first.
TfBulkDataExport::~TfBulkDataExport() { FGrid->setModel(nullptr); }

// Prepares the dialog for a new set of results, which it keeps by pointer for painting and
// sorting. Null empties the grid.
void TfBulkDataExport::Load(const TBaseList* Results) {
  resize(800, 570);
  SetAllColors();
  FResults = Results;
  if (Results)
    FPlan.Load(*Results);
  else
    FPlan.Rows().clear();
  // Stays false unless ExportClicked gets a folder, so a cancelled dialog leaves the plan
  // inactive.
  FPlan.CurExportActive = false;
  FPlan.CurExportFolder = SystemSettings && SystemSettings->LarchFolders() ? SystemSettings->LarchFolders()->ScriptFolder
                                                                           : std::string();
  // No column is sorted yet, so the first click on any sortable header starts ascending.
  FSortColumn = -1;
  FModel->Reset(Results);
  FitColumns();
}

bool TfBulkDataExport::SideBySide() const { return FSideBySide->isChecked(); }

void TfBulkDataExport::SetAllColors() {
  if (const TColorList* colours = ColorList())
    colours->GridColor("DataGrid", FGrid);
  FGrid->viewport()->update();
}

void TfBulkDataExport::CellClicked(int Row, int Column) {
  if (Column < kBulkKindColumnFirst || Column > kBulkKindColumnLast || Row < 0 ||
      static_cast<size_t>(Row) >= FPlan.Rows().size())
    return;
  // A reference into the plan itself, so the flip is stored at once. Each box stands alone:
  // ticking Export All leaves the other three flags of the row as they are.
  bool& flag = BulkFlag(FPlan.Rows()[static_cast<size_t>(Row)], Column);
  flag = !flag;
  FModel->RowChanged(Row);
}

// X counts from the left edge of the section. In a check column 0 to 15 is the left box, which
// sets all rows, and 18 to 34 the right box, which clears them; such columns do not sort. A click
// elsewhere, the gap at 16 and 17 included, changes no flags and at most widens a column narrower
// than 100 to 112.
void TfBulkDataExport::HeaderClicked(int Column, int X) {
  if (Column >= kBulkKindColumnFirst && Column <= kBulkKindColumnLast) {
    if (X >= 0 && X < 16) {
      for (TBulkExportRow& row : FPlan.Rows())
        BulkFlag(row, Column) = true;
    } else if (X >= 18 && X <= 34) {
      for (TBulkExportRow& row : FPlan.Rows())
        BulkFlag(row, Column) = false;
    } else if (FGrid->columnWidth(Column) < 100) {
      FGrid->setColumnWidth(Column, 112);
      return;
    } else {
      return;
    }
    FModel->RowChanged(-1);
    if (!FGrid->currentIndex().isValid() && FModel->rowCount() > 0)
      FGrid->setCurrentIndex(FModel->index(0, 0));
    return;
  }
  // Column 0 holds just the type picture and has no sort.
  if (Column >= 1)
    SortBy(Column);
}

void TfBulkDataExport::SortBy(int Column) {
  if (!FResults || Column == kBulkKindColumnLast)
    return;
  // Clicking Identical twice sorts ascending, then descending; moving on to Source Name starts
  // ascending again. The direction must be worked out before FSortColumn is overwritten.
  FSortDescending = FSortColumn == Column ? !FSortDescending : false;
  FSortColumn = Column;
  auto key_less = [this, Column](const TBulkExportRow& A, const TBulkExportRow& B) {
    const auto* left = FResults->As<TDC_Result>(A.Index);
    const auto* right = FResults->As<TDC_Result>(B.Index);
    if (!left || !right)
      return false;
    switch (Column) {
    case 1: return AnsiCompareText(left->SrcOwner, right->SrcOwner) < 0;
    case 2: return AnsiCompareText(left->SrcName, right->SrcName) < 0;
    case 3: return left->Identical < right->Identical;
    default: return BulkKindCount(*left, Column) < BulkKindCount(*right, Column);
    }
  };
  std::vector<TBulkExportRow>& rows = FPlan.Rows();
  // Stable, so rows with equal keys keep their earlier order: sorting by name and then by owner
  // leaves names ordered within each owner. Descending swaps the arguments instead of negating the
  // result, since a negated "less" would call equal rows less than each other, which the sort does
  // not allow.
  std::stable_sort(rows.begin(), rows.end(), [&](const TBulkExportRow& A, const TBulkExportRow& B) {
    return FSortDescending ? key_less(B, A) : key_less(A, B);
  });
  FModel->RowChanged(-1);
}

void TfBulkDataExport::ExportClicked() {
  const std::string folder =
      AskFolder ? AskFolder(FPlan.CurExportFolder)
                : QFileDialog::getExistingDirectory(this, "SQL Larch Data Export",
                                                    QString::fromStdString(FPlan.CurExportFolder))
                      .toStdString();
  // An empty answer means the folder choice was cancelled: the plan is unchanged and the dialog
  // stays open.
  if (folder.empty())
    return;
  FPlan.CurExportFolder = folder;
  FPlan.CurExportActive = true;
  // The index follows the order of the items added to the combo box: 0 for CSV, 1 for HTML.
  FPlan.FormatIndex = FFormat->currentIndex();
  SetModalResult(this, 1);
}

void TfBulkDataExport::CancelClicked() { SetModalResult(this, 2); }

void TfBulkDataExport::FitColumns() {
  // -1 marks the two name columns, which share what the others leave. The fixed widths add up to
  // 530, so a viewport of 801 leaves 271, split into 135 and 136; below 690 the names keep 80 each
  // and the grid becomes wider than its viewport.
  const int fixed[] = {45, -1, -1, 85, 100, 100, 100, 100};
  int total = 0;
  for (int column = 0; column < kBulkColumnCount; ++column)
    if (fixed[column] > 0) {
      FGrid->setColumnWidth(column, fixed[column]);
      total += fixed[column];
    }
  const int rest = std::max(FGrid->viewport()->width() - total, 160);
  FGrid->setColumnWidth(1, rest / 2);
  FGrid->setColumnWidth(2, rest - rest / 2);
}

// Placed by hand: no geometry; the name columns' widths follow the grid's.
void TfBulkDataExport::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FitColumns();
}

bool TfBulkDataExport::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FGrid->header()->viewport() && Event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(Event);
    const int x = static_cast<int>(mouse->position().x());
    const int column = FGrid->header()->logicalIndexAt(x);
    // logicalIndexAt gives -1 to the right of the last section; such a release goes on to the base
    // class.
    if (column >= 0) {
      // Both values are viewport coordinates, so the difference holds when the grid is scrolled
      // sideways: a section starting at 330 and a release at 350 give 20, the clearing box.
      HeaderClicked(column, x - FGrid->header()->sectionViewportPosition(column));
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

} // namespace orv::ui
