/*
 * Presents a list of comparison results to Qt views as a read-only table with one row per result.
 * The model keeps only a pointer to the list, and data() asks the summary rules for text, image
 * and hint each time a view paints, so whoever changes a result must call RowChanged to have it
 * redrawn. Column alignment starts from built-in defaults and moves to a stored set once the first
 * alignment letter is accepted.
 */
#include "ui/data/summary_model.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "project/dc_result.h"
#include "ui/base/shared_images.h"
#include "ui/data/summary_rules.h"

namespace orv::ui {

namespace {

const char* const kSummaryCaptions[kSummaryColumnCount] = {"Type",       "Source Owner", "Source Name", "Identical",
                                                           "In Source",  "Different",    "In Target",   "Target Name",
                                                           "Target Owner", "Options"};

Qt::Alignment SummaryAlignment(int Column) {
  switch (Column) {
  case scType:
  case scOptions: return Qt::AlignCenter;
  case scSourceOwner:
  case scSourceName:
  case scIdentical: return Qt::AlignRight | Qt::AlignVCenter;
  default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// The options cell: each option's short name, marked when it is on.
QString OptionsText(const TDC_Result& Result) {
  static const char* const kNames[] = {"FK", "Trg", "Idx"};
  QStringList parts;
  for (int option = 1; option <= 3; ++option) {
    // Options are numbered from 1 here and in OptionAtX, while the enum values start at 0, hence
    // the subtraction.
    const bool on = Result.Options.Contains(static_cast<TDC_ScriptOption>(option - 1));
    parts << QString::fromUtf8(on ? "\u2612" : "\u2610") + QString::fromUtf8(kNames[option - 1]);
  }
  return parts.join(' ');
}

} // namespace

void TSummaryModel::SetResults(const TBaseList* Results) {
  // The pointer changes between the begin and end calls, so views drop their old indexes and never
  // ask for rows of the previous list. The list must stay alive for as long as it is set here.
  beginResetModel();
  FResults = Results;
  endResetModel();
}

const TDC_Result* TSummaryModel::Result(int Row) const {
  // Covers a missing list and rows out of range with one null result, which data() turns into an
  // empty value.
  if (!FResults || Row < 0 || Row >= FResults->Count())
    return nullptr;
  return FResults->As<TDC_Result>(Row);
}

void TSummaryModel::RowChanged(int Row) {
  // With no rows, index(0, 0) would be invalid and the signal would carry a meaningless range.
  if (rowCount() == 0)
    return;
  if (Row < 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, kSummaryColumnCount - 1));
    return;
  }
  emit dataChanged(index(Row, 0), index(Row, kSummaryColumnCount - 1));
}

int TSummaryModel::rowCount(const QModelIndex& Parent) const {
  // A valid parent means a view is asking for the children of a cell; a flat table has none.
  return Parent.isValid() || !FResults ? 0 : FResults->Count();
}

int TSummaryModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : kSummaryColumnCount; }

QVariant TSummaryModel::data(const QModelIndex& Index, int Role) const {
  const TDC_Result* result = Index.isValid() ? Result(Index.row()) : nullptr;
  if (!result)
    return {};
  const int column = Index.column();
  switch (Role) {
  case Qt::DisplayRole:
    if (column == scOptions)
      return HasScriptableRows(*result) ? OptionsText(*result) : QString();
    // The type shows as its picture (DecorationRole); its words are the hint's.
    if (column == scType)
      return QString();
    return QString::fromStdString(SummaryCellText(*result, column));
  case Qt::CheckStateRole:
    // Images without a check state, such as the one for a count of zero, give an empty value, so
    // no check box is drawn.
    switch (SummaryCellImage(*result, column)) {
    case siChecked: return Qt::Checked;
    case siUnchecked: return Qt::Unchecked;
    case siPartlyChecked: return Qt::PartiallyChecked;
    default: return {};
    }
  case Qt::DecorationRole:
    // The view picture for a pair with a view on either side (1) and for two views (2) alike.
    if (column == scType)
      return ObjectImage(static_cast<int>(result->ObjectType >= 1 ? TObjectType::otView : TObjectType::otTable));
    return {};
  // Passing option 0 leaves the hint of the options cell empty, because the model cannot tell
  // which of its three options the mouse is over.
  case Qt::ToolTipRole: return QString::fromStdString(SummaryCellHint(*result, column, 0));
  case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(column));
  case Qt::AccessibleTextRole: return QString::fromStdString(SummaryCellHint(*result, column, 0));
  default: return {};
  }
}

QVariant TSummaryModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Section < 0 || Section >= kSummaryColumnCount)
    return {};
  if (Role == Qt::DisplayRole)
    return QString::fromUtf8(kSummaryCaptions[Section]);
  if (Role == Qt::TextAlignmentRole)
    return QVariant::fromValue(AlignmentOf(Section));
  return {};
}

Qt::Alignment TSummaryModel::AlignmentOf(int Column) const {
  if (Column < 0 || Column >= kSummaryColumnCount)
    return Qt::AlignLeft | Qt::AlignVCenter;
  return FAlignMade ? FAlign[static_cast<size_t>(Column)] : SummaryAlignment(Column);
}

char TSummaryModel::AlignLetter(int Column) const {
  // The mask removes the vertical part, so AlignCenter and AlignHCenter both give 'C'.
  const Qt::Alignment horizontal = AlignmentOf(Column) & Qt::AlignHorizontal_Mask;
  return horizontal == Qt::AlignRight ? 'R' : horizontal == Qt::AlignHCenter ? 'C' : 'L';
}

void TSummaryModel::SetAlignLetter(int Column, char Letter) {
  if (Column < 0 || Column >= kSummaryColumnCount || (Letter != 'L' && Letter != 'R' && Letter != 'C'))
    return;
  // FAlignMade switches all columns to FAlign at once, so the defaults are copied in first;
  // otherwise the columns not being set would lose their alignment.
  if (!FAlignMade) {
    for (int column = 0; column < kSummaryColumnCount; ++column)
      FAlign[static_cast<size_t>(column)] = SummaryAlignment(column);
    FAlignMade = true;
  }
  const Qt::Alignment horizontal = Letter == 'R' ? Qt::AlignRight : Letter == 'C' ? Qt::AlignHCenter : Qt::AlignLeft;
  FAlign[static_cast<size_t>(Column)] = horizontal | Qt::AlignVCenter;
  // Cells and header are announced by separate signals, and both must be sent for the column to be
  // redrawn as a whole.
  RowChanged(-1);
  emit headerDataChanged(Qt::Horizontal, Column, Column);
}

int OptionAtX(int X, int Width) {
  if (Width <= 0 || X < 0 || X >= Width)
    return 0;
  // X is below Width here, so the result stays between 1 and 3. For a width of 90, X 29 gives 1, X
  // 30 gives 2 and X 89 gives 3.
  return X * 3 / Width + 1;
}

} // namespace orv::ui
