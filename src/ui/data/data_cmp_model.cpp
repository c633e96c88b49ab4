// The row grid's rows: which entries a page shows, each row's entry and values read from the
// result files as it is painted, and the texts, checks, hints and colours of its cells.
#include "ui/data/data_cmp.h"

#include "datacompare/header_lists.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "ui/base/shared_images.h"
#include "ui/data/row_rules.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/vt_tree_setup.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeView>
#include <QtGui/QHelpEvent>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>

namespace orv::ui {

namespace {

// Counted in bytes of the UTF-8 text and applied only to what data() shows in data columns.
// CellValue stays uncut, so search and zoom still see the whole value.
constexpr size_t kRowShownTextLength = 256;
// Entries are read in blocks: a painted screen's from one block, a page's list in large ones.
constexpr int64_t kEntryBlock = 512;
constexpr int64_t kScanBlock = 16384;
// FilterSlice looks at its clock only between blocks, so this is the least work one slice does. A
// larger block makes the window react later while a filter runs.
constexpr int64_t kFilterBlock = 2048;

/// The reader's kind restriction of a page: 3 different rows, 1 in source only, 2 in target
/// only, 9 all but identical; 0 for a page of every row.
int PageRestriction(int Page) {
  switch (Page) {
  case 1: return 3;
  case 2: return 1;
  case 3: return 2;
  case 9: return 9;
  default: return 0;
  }
}

// Statuses 3 and 4 are the source and the target half of one different pair, so page 1 has to keep
// both. Page 9 drops only status 0.
bool RowPageShows(int Page, TRowOutcome Status) {
  const int status = static_cast<int>(Status);
  switch (Page) {
  case 1: return status == 3 || status == 4;
  case 2: return status == 1;
  case 3: return status == 2;
  case 9: return status != 0;
  default: return true;
  }
}

// Spoken for the outcome column, which shows a picture. data() returns before this call for an
// unreadable row (-1), so of the known statuses only 0 ends in "Same".
const char* RowOutcomeText(int Status) {
  switch (Status) {
  case 1: return "In Source";
  case 2: return "In Target";
  case 3:
  case 4: return "Different";
  default: return "Same";
  }
}

const char* RowOutcomeHint(int Status) {
  switch (Status) {
  case 1: return "The differences will be added";
  case 2: return "The differences will be deleted";
  case 3:
  case 4: return "The differences will be updated";
  default: return "";
  }
}

// The outcome images of the grid's list are the schema tab's pictures of the same meanings, so
// that one picture means one thing in the window: a blue plus for rows only in the source (to
// add), a red minus for rows only in the target (to delete), an orange arrow for rows to
// update, the green equals for identical rows.
QIcon RowOutcomeIcon(int Image) {
  switch (Image) {
  case roiInSource: return SmallImage(2);
  case roiInTarget: return SmallImage(1);
  case roiDifferent: return SmallImage(3);
  default: return SmallImage(0);
  }
}


// A fixed colour is split from 0xRRGGBB: 0xE05A00 gives red 224, green 90, blue 0. Otherwise the
// name is looked up in the colour list, where Background picks the entry's background or text
// colour.
QColor RowGridQColor(const TGridColour& Colour, bool Background) {
  if (Colour.Fixed)
    return QColor(static_cast<int>((Colour.Rgb >> 16) & 0xFF), static_cast<int>((Colour.Rgb >> 8) & 0xFF),
                  static_cast<int>(Colour.Rgb & 0xFF));
  // No name means no colour of its own: the invalid QColor becomes an empty QVariant in data(),
  // and the view paints its default.
  if (Colour.Name.empty())
    return {};
  const TColorList& colours = RowGridColours();
  return ToQColor(Background ? colours.PaintBGColor(Colour.Name) : colours.PaintFGColor(Colour.Name));
}

} // namespace

const TColorList& RowGridColours() {
  // Asked on every call, so the program's colours take over as soon as they exist. Keeping the
  // returned reference for later would miss that change.
  if (const TColorList* colours = ColorList())
    return *colours;
  // Built on the first call that finds no program list, then kept until the program ends.
  static const std::unique_ptr<TColorList> defaults = [] {
    auto list = std::make_unique<TColorList>("");
    list->SetDefaults();
    return list;
  }();
  return *defaults;
}

// Works between beginResetModel and endResetModel, so the view drops its old indexes. Without a
// mapped table or open data the model ends with no rows and no columns.
void TRowGridModel::Rebuild() {
  beginResetModel();
  ++FGeneration;
  FColumns.clear();
  FEntries.clear();
  FEntries.shrink_to_fit();
  FEveryEntry = false;
  FEveryCount = 0;
  FFilterNext = -1;
  // Choices made by hand are forgotten here; afterwards a row's check comes from its stored entry
  // again.
  FChecked.clear();
  FBlock.clear();
  FBlockFirst = -1;
  // The cache is keyed by row number, and after a rebuild the same number can stand for another
  // entry. Without this line a row could show the old row's values.
  FCachedRow = -1;
  TDC_Data& data = FGrid.Data();
  if (TDCTable* table = FGrid.MapTable(); table && data.Active()) {
    table->CalcIndexCols();
    FColumns = FGrid.SideBySide ? SideBySideHeaderList(*table) : StandardHeaderList(*table);
    // An index file cut short shows the entries it holds.
    const int64_t total = data.StoredEntries();
    if (FGrid.FilterActive()) {
      // The filter goes before any page rule. Only the starting point is set here: the grid stays
      // empty until FilterSlice adds rows.
      FFilterNext = 0;
    } else if (!FGrid.SideBySide && FGrid.CurPageIndex != 1 && FGrid.CurPageIndex != 2 && FGrid.CurPageIndex != 3 &&
               FGrid.CurPageIndex != 9) {
      // In the standard layout without a page restriction the row number is the entry number, so
      // no list is built, however large the file.
      FEveryEntry = true;
      // Qt counts rows in int, so entries past INT_MAX are not shown.
      FEveryCount = static_cast<int>(std::min<int64_t>(total, INT_MAX));
    } else if (const int restrict_value = PageRestriction(FGrid.CurPageIndex); restrict_value != 0) {
      // A page of one kind walks the reader's navigation of that kind: along the kind's link
      // chain, or past the identical rows for page 9.
      data.IncludeNotSelected = true;
      // The restriction is state of the shared reader. It has to be set before NavigatedEntries is
      // walked and taken back afterwards, or later reads would still be restricted. Numbers at or
      // past total are skipped because the index file holds no entry for them, and Accepts still
      // has to drop the target halves side by side.
      data.RestrictToType = true;
      data.RestrictValue = restrict_value;
      for (const auto& [number, entry] : data.NavigatedEntries())
        if (number < total && Accepts(entry))
          FEntries.push_back(number);
      // The reader's other users (exports, row reads) see every row.
      data.RestrictToType = false;
      data.RestrictValue = 0;
      data.ResetIndex();
    } else {
      // Reached side by side on the page of all rows, which needs a list because a pair takes one
      // row there. Entries with the statuses 0, 3, 4, 1 give FEntries 0, 1, 3, so row 2 shows
      // entry 3.
      std::vector<TIndexData> block;
      for (int64_t first = 0; first < total;) {
        const int64_t read = data.ReadEntries(first, kScanBlock, block);
        if (read == 0)
          break;
        for (int64_t k = 0; k < read; ++k)
          if (Accepts(block[static_cast<size_t>(k)]))
            FEntries.push_back(first + k);
        // Moves on by what was really read, so a short block leaves no gap. A read of nothing ends
        // the loop above, which would otherwise never finish.
        first += read;
      }
    }
  }
  endResetModel();
}

// Rebuild and FilterSlice share this rule. With a filter on page 2, the standard layout keeps only
// status 1, while side by side statuses 0 to 3 pass and only 4 is dropped.
bool TRowGridModel::Accepts(const TIndexData& Entry) const {
  // Side by side a filter shows the matching rows of every outcome.
  const int page = FGrid.FilterActive() && FGrid.SideBySide ? 0 : FGrid.CurPageIndex;
  if (!RowPageShows(page, Entry.Status))
    return false;
  // Side by side a pair is one row: the source row shows the target's values.
  return !(FGrid.SideBySide && Entry.Status == TRowOutcome::roDiffTarget);
}

// Collects matches first and announces them to the view in one insertion. The last slice returns
// false even when it added rows, so false means the pass is over, not that nothing was found.
bool TRowGridModel::FilterSlice(int BudgetMs) {
  if (FFilterNext < 0)
    return false;
  TDC_Data& data = FGrid.Data();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BudgetMs);
  const int64_t total = data.StoredEntries();
  std::vector<int64_t> found;
  std::vector<TIndexData> block;
  while (FFilterNext < total) {
    const int64_t read = data.ReadEntries(FFilterNext, kFilterBlock, block);
    if (read == 0) {
      // A read that yields nothing counts as the end, or the pass would be scheduled again and
      // again without progress.
      FFilterNext = total;
      break;
    }
    for (int64_t k = 0; k < read; ++k) {
      const TIndexData& entry = block[static_cast<size_t>(k)];
      // The page rule needs only the index entry already in memory, so it runs before the test on
      // the row's own data.
      if (Accepts(entry) && data.IsFiltered(entry.Start, entry.RowLength()))
        found.push_back(FFilterNext + k);
    }
    FFilterNext += read;
    // Tested after a whole block, so even a budget of 0 moves the pass forward and it ends at some
    // point.
    if (std::chrono::steady_clock::now() >= deadline)
      break;
  }
  if (!found.empty()) {
    const int first = rowCount();
    // Keeps the row count within int: matches beyond this room are cut off before the view is told
    // of them.
    const int room = INT_MAX - first;
    if (static_cast<int64_t>(found.size()) > room)
      found.erase(found.begin() + room, found.end());
    if (!found.empty()) {
      // The view must hear the exact range before FEntries grows. With 10 rows shown and 4 found,
      // the range is 10 to 13.
      beginInsertRows(QModelIndex(), first, first + static_cast<int>(found.size()) - 1);
      FEntries.insert(FEntries.end(), found.begin(), found.end());
      endInsertRows();
    }
  }
  if (FFilterNext >= total) {
    // Makes Filtering() false, and further calls return at once until the next Rebuild.
    FFilterNext = -1;
    return false;
  }
  return true;
}

// Turns a row into its entry number, the key for the index file and for FChecked. A row outside
// the page gives -1.
int64_t TRowGridModel::EntryOf(int Row) const {
  if (Row < 0)
    return -1;
  if (FEveryEntry)
    return Row < FEveryCount ? Row : -1;
  return static_cast<size_t>(Row) < FEntries.size() ? FEntries[static_cast<size_t>(Row)] : -1;
}

// Painting asks for neighbouring rows many times, so the answer comes from one cached block and
// the file is read only when the entry lies outside it.
std::optional<TIndexData> TRowGridModel::IndexOf(int Row) const {
  const int64_t number = EntryOf(Row);
  if (number < 0)
    return std::nullopt;
  if (FBlockFirst < 0 || number < FBlockFirst || number >= FBlockFirst + static_cast<int64_t>(FBlock.size())) {
    // Blocks start at multiples of kEntryBlock: entry 1300 gives 1300 / 512 = 2, so the block
    // starts at 1024 and the entry is at position 276.
    FBlockFirst = number / kEntryBlock * kEntryBlock;
    if (FGrid.Data().ReadEntries(FBlockFirst, kEntryBlock, FBlock) == 0) {
      // Marks the block as unusable, so the next call tries the file again.
      FBlockFirst = -1;
      return std::nullopt;
    }
    // The last block can be shorter than asked for and end before the wanted entry.
    if (number >= FBlockFirst + static_cast<int64_t>(FBlock.size()))
      return std::nullopt;
  }
  return FBlock[static_cast<size_t>(number - FBlockFirst)];
}

// Gives -1 when the entry cannot be read; callers test for a negative value before they use the
// status.
int TRowGridModel::Status(int Row) const {
  const std::optional<TIndexData> entry = IndexOf(Row);
  return entry ? static_cast<int>(entry->Status) : -1;
}

bool TRowGridModel::RowChecked(int Row) const {
  const std::optional<TIndexData> entry = IndexOf(Row);
  if (!entry)
    return false;
  // Looked up before the entry's own flag, because the cached block still holds the selection from
  // before the click.
  if (auto found = FChecked.find(EntryOf(Row)); found != FChecked.end())
    return found->second.Checked;
  const TDC_Result* result = FGrid.CurrentResult;
  return result ? InitialChecked(*result, static_cast<int>(entry->Status), entry->Selected, entry->ManualSelect)
                : entry->Selected;
}

void TRowGridModel::SetRowChecked(int Row, bool Checked) {
  const std::optional<TIndexData> entry = IndexOf(Row);
  if (!entry)
    return;
  // Keyed by entry, not by row. The status is kept with the choice so that ForgetChecks can match
  // a kind without reading the file again. Nothing is written to the result files here.
  FChecked[EntryOf(Row)] = {Checked, static_cast<int>(entry->Status)};
  RowChanged(Row);
}

void TRowGridModel::ForgetChecks(int Kind) {
  for (auto it = FChecked.begin(); it != FChecked.end();)
    it = RowMatchesKind(it->second.Status, Kind) ? FChecked.erase(it) : std::next(it);
  // Only the check boxes in column 0 change, so only that role is announced.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

void TRowGridModel::RowChanged(int Row) {
  if (Row < 0 || Row >= rowCount() || columnCount() == 0)
    return;
  emit dataChanged(index(Row, 0), index(Row, columnCount() - 1));
}

// Keeps the cells of one row, since painting asks for them once per column and role. The returned
// list is overwritten when another row is asked for, so use it before the next call.
const TDCCellList& TRowGridModel::RowCells(int Row) const {
  if (Row == FCachedRow)
    return FCachedCells;
  // Set before the read, so a row that fails is remembered as empty. Its error is then logged once
  // rather than for each of its cells, until another row is read or the model is rebuilt.
  FCachedRow = Row;
  FCachedCells.clear();
  const std::optional<TIndexData> entry = IndexOf(Row);
  TDC_Data& data = FGrid.Data();
  if (!entry)
    return FCachedCells;
  if (!data.Active()) {
    // The row is listed but its data file is gone: the cells stay empty and the log says why.
    FGrid.GeneralErrorHandler("Data Display Error in Get Text: Unexpected failure accessing File Stream during data "
                              "display load");
    return FCachedCells;
  }
  // The reader is shared, so both settings are made before each read instead of relying on what
  // its last user left.
  data.IncNonDataCols = true;
  data.SideMode = FGrid.SideBySide;
  if (FGrid.SideBySide)
    data.GetSideBySideRow(*entry, FCachedCells, 2);
  else
    data.GetRow(entry->Start, entry->RowLength(), FCachedCells);
  if (const TDCTable* table = FGrid.MapTable())
    LoadNodeRow(FCachedCells, FGrid.SideBySide, [table](int Position) { return table->IsActiveColumn(Position); });
  return FCachedCells;
}

// A grid column is not the position in the stored row: the header's OriginalPos leads to it. The
// pointer goes into the cached row and lasts only until another row is read; it is null when the
// row has no such cell.
const TDCCell* TRowGridModel::CellOf(int Row, int Column) const {
  if (Column < 0)
    return nullptr;
  const TDCCellList& cells = RowCells(Row);
  // A column past the header list reads at its own index.
  const int at = static_cast<size_t>(Column) < FColumns.size() ? FColumns[static_cast<size_t>(Column)].OriginalPos : Column;
  return at >= 0 && static_cast<size_t>(at) < cells.size() ? &cells[static_cast<size_t>(at)] : nullptr;
}

std::string TRowGridModel::CellValue(int Row, int Column) const {
  const int status = Status(Row);
  if (status < 0 || Column == 0)
    return {};
  const bool side = FGrid.SideBySide;
  // Column 1 of the standard layout has a made-up letter: A for a source row (1 or 3), B for a
  // target row (2 or 4), nothing for identical rows.
  if (!side && Column == 1)
    return status == 1 || status == 3 ? "A" : status == 2 || status == 4 ? "B" : "";
  const TDCCell* cell = CellOf(Row, Column);
  return cell ? cell->Text : std::string();
}

std::vector<std::string> TRowGridModel::Cells(int Row) const {
  std::vector<std::string> cells;
  cells.reserve(FColumns.size());
  // Columns without text add an empty string, so that position n in the result stays column n.
  for (int column = 0; column < columnCount(); ++column)
    cells.push_back(CellValue(Row, column));
  return cells;
}

int TRowGridModel::rowCount(const QModelIndex& Parent) const {
  // The table is flat: a row has no children.
  if (Parent.isValid())
    return 0;
  return FEveryEntry ? FEveryCount : static_cast<int>(FEntries.size());
}

int TRowGridModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TRowGridModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.column() >= columnCount())
    return {};
  const int row = Index.row();
  const int column = Index.column();
  const bool side = FGrid.SideBySide;
  // Standard layout: 0 check box, 1 side letter, 2 outcome, data from 3. Side by side has no
  // letter, so the outcome is 1 and data starts at 2. The tests below rely on this.
  const int status_column = side ? 1 : 2;
  switch (Role) {
  case Qt::DisplayRole: {
    if (column == 0)
      return {};
    std::string text = CellValue(row, column);
    if (text.size() > kRowShownTextLength && column > status_column)
      text.erase(kRowShownTextLength);
    return QString::fromStdString(text);
  }
  case Qt::CheckStateRole: {
    const int status = Status(row);
    // Identical rows (0) have nothing to script and unreadable ones (-1) have no entry, so neither
    // gets a check box.
    if (column != 0 || status <= 0)
      return {};
    return RowChecked(row) ? Qt::Checked : Qt::Unchecked;
  }
  case Qt::ToolTipRole: {
    const std::optional<TIndexData> entry = IndexOf(row);
    if (!entry)
      return {};
    const int status = static_cast<int>(entry->Status);
    if (column == 0)
      return status == 0 ? QVariant() : QString::fromUtf8("Select to include this row in script");
    if (!side && column == 1)
      return QString::fromUtf8(entry->Side == 1 ? "Source Data Displayed" : "Target Data Displayed");
    if (column == status_column)
      return QString::fromUtf8(RowOutcomeHint(status));
    // Takes the cell itself, so the hint is made from the full value and not from the shortened
    // display text.
    const TDCCell* cell = CellOf(row, column);
    return cell ? QString::fromStdString(RowCellHint(cell->Text)) : QVariant();
  }
  case Qt::DecorationRole: {
    const int status = Status(row);
    if (column != status_column || status < 0)
      return {};
    return RowOutcomeIcon(RowOutcomeImage(status));
  }
  case Qt::AccessibleTextRole: {
    const int status = Status(row);
    if (column != status_column || status < 0)
      return {};
    return QString::fromUtf8(RowOutcomeText(status));
  }
  case Qt::BackgroundRole:
  case Qt::ForegroundRole: {
    const int status = Status(row);
    if (status < 0)
      return {};
    TCellPaint paint;
    paint.Status = status;
    paint.SideBySide = side;
    // A find marks one cell, the other highlights the row; MatchedCell is therefore set only
    // within the highlighted row.
    if (row == FGrid.HighlightedRow()) {
      paint.Highlight = FGrid.HighlightMode();
      paint.MatchedCell = column == FGrid.HighlightedColumn();
    }
    // The check box, letter and outcome columns skip this part and are coloured by status and
    // highlight alone.
    if (column > status_column && static_cast<size_t>(column) < FColumns.size()) {
      const THeadInfo& head = FColumns[static_cast<size_t>(column)];
      const TDCCell* cell = CellOf(row, column);
      paint.DataColumn = cell != nullptr;
      paint.IsIndex = head.IsIndex;
      paint.NotCompared = head.NotCompared;
      paint.TgtCol = head.TgtCol;
      paint.Tag = FGrid.ColumnTag(column);
      paint.Differs = cell && TagDiffers(cell->Tag);
    }
    const bool background = Role == Qt::BackgroundRole;
    const QColor colour = RowGridQColor(background ? CellBackground(paint) : CellTextColour(paint), background);
    return colour.isValid() ? QVariant(colour) : QVariant();
  }
  case Qt::TextAlignmentRole:
    if (column < 2 || (column == 2 && !side))
      return QVariant(Qt::AlignCenter);
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  default: return {};
  }
}

QVariant TRowGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Section < 0 || Section >= columnCount())
    return {};
  const THeadInfo& head = FColumns[static_cast<size_t>(Section)];
  if (Role == Qt::DisplayRole)
    return QString::fromStdString(head.Caption);
  if (Role == Qt::ToolTipRole) {
    // A sort column that is also not compared gets the sort hint, because this test comes first.
    if (head.IsIndex)
      return QString::fromStdString("Sort Column - " + head.HintVal);
    if (head.NotCompared)
      return QString::fromStdString("Column not compared - " + head.HintVal);
    return QString::fromStdString(head.HintVal);
  }
  if (Role == Qt::DecorationRole && FGrid.ColumnTag(Section) != 0) {
    // The small marker of a column with recorded differences.
    static const QPixmap marker = [] {
      // Made on first use, since a QPixmap needs the running application object and could not be a
      // constant built at program start.
      QPixmap pixmap(4, 4);
      pixmap.fill(QColor(0xE0, 0x5A, 0x00));
      return pixmap;
    }();
    return marker;
  }
  return {};
}

namespace {

class TRowGridDelegate : public QStyledItemDelegate {
public:
  TRowGridDelegate(TfDataCmp& Grid, QObject* Parent) : QStyledItemDelegate(Parent), FGrid(Grid) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyleOptionViewItem option(Option);
    initStyleOption(&option, Index);
    option.font.setBold(false);
    option.font.setItalic(false);
    option.font.setUnderline(false);
    // Only a find takes the special painting below; other highlights get their colours through the
    // model's roles.
    const bool matched = FGrid.HighlightMode() == THighlightMode::hmFind && Index.row() == FGrid.HighlightedRow() &&
                         Index.column() == FGrid.HighlightedColumn();
    if (!matched) {
      QStyledItemDelegate::paint(Painter, option, Index);
      return;
    }
    Painter->save();
    // The base class does not paint this cell, so the selection colour cannot cover the find. The
    // order matters: cell colour, then yellow behind the text, then the text.
    Painter->fillRect(option.rect, RowGridQColor({"DataGrid.Find", 0, false}, true));
    const QRect text_rect = option.rect.adjusted(3, 0, -3, 0);
    const QString text = option.fontMetrics.elidedText(option.text, Qt::ElideRight, text_rect.width());
    // Measures where the aligned text will stand, so that yellow lies only behind the words.
    // Intersecting with the cell keeps it off the neighbours.
    QRect drawn = option.fontMetrics.boundingRect(text_rect, static_cast<int>(option.displayAlignment), text);
    Painter->fillRect(drawn.intersected(option.rect), QColor(0xFF, 0xFF, 0x00));
    Painter->setFont(option.font);
    Painter->setPen(QColor(0xFF, 0x00, 0x00));
    Painter->drawText(text_rect, static_cast<int>(option.displayAlignment), text);
    // Gives the view back its pen and font, which would otherwise carry over to the cells painted
    // next.
    Painter->restore();
  }

  // A value's hint shows only when the value does not fit its cell.
  bool helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                 const QModelIndex& Index) override {
    if (Event && Index.isValid() && Index.column() > (FGrid.SideBySide ? 1 : 2)) {
      const QString text = Index.data(Qt::DisplayRole).toString();
      // The text measured is the one shown, already cut by data(). Returning true tells the view
      // that the event is handled, so no hint opens. The check box, letter and outcome columns
      // skip this test.
      if (!IsCellTextTruncated(TVTTreeSetup::Of(qobject_cast<QTreeView*>(View)), Index.row(), Index.column(), text)) {
        QToolTip::hideText();
        return true;
      }
    }
    return QStyledItemDelegate::helpEvent(Event, View, Option, Index);
  }

private:
  TfDataCmp& FGrid;
};

} // namespace

// Parent owns the delegate, which holds only a reference to Grid, so Grid must exist for as long
// as the view paints with it.
QStyledItemDelegate* MakeRowGridDelegate(TfDataCmp& Grid, QObject* Parent) { return new TRowGridDelegate(Grid, Parent); }

} // namespace orv::ui
