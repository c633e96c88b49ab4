/*
 * Shows the compare results as a tree: a model over the compare rows, a delegate that paints group
 * and item rows by hand, a header with check glyphs, and the tree view itself. The model turns
 * rows and groups into indexes and cell texts; the delegate reads them back and draws pictures,
 * counters and one or two lines of text. Group rows get their geometry from one function for both
 * painting and hit tests, so a hint matches what is drawn. The tree also keeps a list of its shown
 * rows, which is dropped on each layout, expand or collapse, and passes keys, clicks and resizes
 * to callbacks.
 */
#include "ui/schema/results_view.h"

#include "compare/compare_result.h"
#include "core/base_object.h"
#include "model/table.h"
#include "ui/schema/group_row_text.h"
#include "ui/projects/pm_contracts.h"
#include "ui/schema/results_accessible.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtGui/QAccessible>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <map>

namespace orv::ui {

namespace {

// Columns are 0 type, 1 and 2 owner and name of the left side, 3 status, 4 check, 5 and 6 owner
// and name of the right side. The code below tests these numbers directly, so reordering them
// means changing each such place.
constexpr int kColumns = 7;
// Edge length in pixels of the pictures; the group geometry, the cell painting and the header
// glyphs all count with it.
constexpr int kImage = 16;

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

} // namespace

// ---- TResultsModel ----
// Group rows carry internal id 0; an item row under group g carries g + 1, so its parent is
// found without a search. In the flat display every top-level row is an item (id 0).

void TResultsModel::SetRows(TCompareRows* Rows) {
  // The pointer is swapped inside the reset, so views drop their indexes, selection and expansion
  // before they ask about the new rows.
  beginResetModel();
  FRows = Rows;
  endResetModel();
}

void TResultsModel::RowsChanged() {
  if (!FRows)
    return;
  // Used when the same rows object has new contents or a new order. No persistent index is
  // remapped, so what a view keeps by index stays with its position and does not follow a result;
  // IndexOf finds a result's new place.
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

// An item under group 2 gets internal id 3, whatever its row or column. rowCount() sets the row
// bound, so an index below an item row, which has no children, comes out invalid.
QModelIndex TResultsModel::index(int Row, int Column, const QModelIndex& Parent) const {
  if (!FRows || Column < 0 || Column >= kColumns || Row < 0 || Row >= rowCount(Parent))
    return {};
  if (!Parent.isValid())
    return createIndex(Row, Column, quintptr(0));
  return createIndex(Row, Column, quintptr(Parent.row() + 1));
}

QModelIndex TResultsModel::parent(const QModelIndex& Child) const {
  if (!Child.isValid() || Child.internalId() == 0)
    return {};
  // The reverse of the id given in index(): id 3 leads to group row 2. The parent is in column 0,
  // because that is where rowCount() reports children.
  return createIndex(static_cast<int>(Child.internalId()) - 1, 0, quintptr(0));
}

int TResultsModel::rowCount(const QModelIndex& Parent) const {
  if (!FRows)
    return 0;
  if (!Parent.isValid())
    return FRows->Grouped() ? FRows->GroupCount() : FRows->RowCount(-1);
  // The Grouped() test is needed besides the id: in the flat display items have id 0 too and would
  // otherwise be taken for groups with children.
  if (Parent.column() != 0 || Parent.internalId() != 0 || !FRows->Grouped())
    return 0;
  return FRows->RowCount(Parent.row());
}

int TResultsModel::columnCount(const QModelIndex&) const { return kColumns; }

// Null means a group row, an invalid index or no rows set, and callers use it to tell items from
// groups.
TResult* TResultsModel::RowAt(const QModelIndex& Index) const {
  if (!FRows || !Index.isValid())
    return nullptr;
  // Id 0 is a group row in the grouped display and an item in the flat one, where -1 stands for
  // the one ungrouped list.
  if (Index.internalId() == 0)
    return FRows->Grouped() ? nullptr : FRows->Row(-1, Index.row());
  return FRows->Row(static_cast<int>(Index.internalId()) - 1, Index.row());
}

const TResultGroup* TResultsModel::GroupAt(const QModelIndex& Index) const {
  if (!FRows || !Index.isValid() || Index.internalId() != 0 || !FRows->Grouped())
    return nullptr;
  // An index made before the groups were rebuilt can point past the present count; this keeps it
  // from reading beyond the list.
  if (Index.row() >= FRows->GroupCount())
    return nullptr;
  return &FRows->Groups()[Index.row()];
}

QModelIndex TResultsModel::GroupIndex(int Group, int Column) const {
  if (!FRows || !FRows->Grouped() || Group < 0 || Group >= FRows->GroupCount())
    return {};
  return createIndex(Group, Column, quintptr(0));
}

// Finds where a result stands now. A result without a position in the display gives an invalid
// index; one with GroupID 2 gets id 3, and a negative GroupID gets id 0, matching what index()
// makes.
QModelIndex TResultsModel::IndexOf(const TResult* Row, int Column) const {
  if (!FRows || !Row)
    return {};
  const int position = FRows->PositionOf(Row);
  if (position < 0)
    return {};
  return createIndex(position, Column, quintptr(Row->GroupID < 0 ? 0 : Row->GroupID + 1));
}

QVariant TResultsModel::data(const QModelIndex& Index, int Role) const {
  const TResult* row = RowAt(Index);
  // Answered before the test for a row, so group rows get a height as well. An item row showing
  // the modification date needs 35 pixels for its two lines, other rows 24; the width of -1 leaves
  // the width open.
  if (Role == Qt::SizeHintRole)
    return QSize(-1, row && ShowModDate ? 35 : 24);
  if (!row) {
    // A group row is painted whole; readers get its text in its first cell.
    if (const TResultGroup* group = GroupAt(Index); group && Role == Qt::AccessibleTextRole && Index.column() == 0)
      return Q(GroupAccessibleText(*FRows, Index.row()));
    return {};
  }
  switch (Role) {
  case Qt::DisplayRole:
    return Q(CellText(*row, Index.column(), ShowModDate, TypeName));
  case Qt::AccessibleTextRole:
    return Q(CellAccessibleText(*row, Index.column(), ShowModDate, TypeName));
  case Qt::AccessibleDescriptionRole:
    // The reader's description is the tooltip, so the status and check cells explain themselves to
    // both and the other columns have none.
    return data(Index, Qt::ToolTipRole);
  case Qt::ToolTipRole:
    if (Index.column() == 3)
      return Q(StatusHint(*row, Switched));
    if (Index.column() == 4)
      return Q(CheckHint(*row, DependIgnored));
    return {};
  case Qt::TextAlignmentRole:
    // Align holds the horizontal part alone; the vertical centring is added here, and the delegate
    // masks it off again when it needs the horizontal part.
    return Index.column() >= 0 && Index.column() < 7 ? QVariant(int(Align[Index.column()] | Qt::AlignVCenter))
                                                     : QVariant();
  default:
    return {};
  }
}

void TResultsModel::CycleAlignment(int Column) {
  if (Column < 0 || Column >= 7)
    return;
  const Qt::Alignment now = Align[Column] & Qt::AlignHorizontal_Mask;
  // Left goes to centre, centre to right, and right or anything else back to left.
  Align[Column] = now == Qt::AlignLeft ? Qt::AlignHCenter : now == Qt::AlignHCenter ? Qt::AlignRight : Qt::AlignLeft;
  // An empty model has no index to name as a range, so only the header is told then.
  if (rowCount() > 0)
    emit dataChanged(index(0, Column), index(rowCount() - 1, Column), {Qt::TextAlignmentRole});
  emit headerDataChanged(Qt::Horizontal, Column, Column);
}

QVariant TResultsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  // The status and check columns have pictures for captions; readers get the names the sort
  // list gives them.
  if (Orientation == Qt::Horizontal && Role == Qt::AccessibleTextRole && (Section == 3 || Section == 4))
    return QString(Section == 3 ? "Difference State" : "Selected");
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
    return {};
  static const char* const kCaptions[kColumns] = {"Type", "Source Owner", "Source Name", "", "", "Target Owner",
                                                  "Target Name"};
  // Reversed, the left pair holds the side the scripts change.
  static const char* const kSwitched[kColumns] = {"Type", "Target Owner", "Target Name", "", "", "Source Owner",
                                                  "Source Name"};
  // The section is tested before it indexes the caption tables. Only the words change when the
  // sides are switched; the column numbers stay the same.
  return Section >= 0 && Section < kColumns ? QString((Switched ? kSwitched : kCaptions)[Section]) : QVariant();
}

// ---- Painting ----

TGroupPart TGroupRowParts::PartAt(QPoint At) const {
  // Tests the parts from left to right. The counters, the gaps between pictures and the edges
  // belong to no part and give gpNone.
  if (Expand.contains(At))
    return TGroupPart::gpExpand;
  if (CheckGlyphs && Check.contains(At))
    return TGroupPart::gpCheck;
  if (CheckGlyphs && UnCheck.contains(At))
    return TGroupPart::gpUnCheck;
  if (!Object.isNull() && Object.contains(At))
    return TGroupPart::gpObject;
  if (Name.contains(At))
    return TGroupPart::gpName;
  return TGroupPart::gpNone;
}

// Lays out one group row: pictures from the left, counters from the right, and the name in what
// remains. Painting and hit testing must both use it with the same look, or the clickable areas
// would drift from the pictures.
TGroupRowParts GroupRowParts(const QRect& RowRect, const TGroupRowLook& Look, const TResultGroup& Group,
                             bool Expanded, const QFontMetrics& Metrics) {
  TGroupRowParts parts;
  const int top = RowRect.top() + (RowRect.height() - kImage) / 2;
  auto image_at = [&](int Left) { return QRect(Left, top, kImage, kImage); };
  // For a row starting at 0 the expand picture is at 6, the check glyphs at 26 and 46, the group's
  // picture at 66 and the name at 88. A part that is absent takes no room: without the glyphs the
  // group's picture is at 26.
  int x = RowRect.left() + 6;
  parts.Expand = image_at(x);
  parts.ExpandedPicture = Expanded;
  x += kImage + 4;
  parts.CheckGlyphs = Look.CheckGlyphs;
  if (Look.CheckGlyphs) {
    parts.Check = image_at(x);
    parts.UnCheck = image_at(x + kImage + 4);
    x += 2 * (kImage + 4);
  }
  if (Look.Image >= 0) {
    parts.Object = image_at(x);
    x += kImage + 6;
  }
  // The counters are listed in the order they appear from left to right. A look without counters
  // may carry one summary text instead, and with neither the name runs nearly to the right edge.
  if (Look.Counters)
    parts.Counters = {{2, QString::number(Group.NotInTarget), {}},
                      {3, QString::number(Group.Different), {}},
                      {1, QString::number(Group.NotInSource), {}},
                      {0, QString::number(Group.Same), {}}};
  else if (!Look.SumText.empty())
    parts.Counters = {{9, Q(Look.SumText), {}}};
  // From the right edge leftwards: the last counter 5 px from the edge, each 2 px apart.
  int right = RowRect.right() - 5;
  // A QRect's right edge is its last pixel, hence the + 1 and - 1. In a row 500 wide the last
  // counter ends at 494; if its text is 7 wide it takes 16 + 3 + 7 = 26 pixels from 469, and the
  // next one ends at 466, leaving 467 and 468 free.
  for (auto it = parts.Counters.rbegin(); it != parts.Counters.rend(); ++it) {
    const int width = kImage + 3 + Metrics.horizontalAdvance(it->Text);
    it->Rect = QRect(right - width + 1, RowRect.top(), width, RowRect.height());
    right = it->Rect.left() - 2 - 1;
  }
  const int name_right = parts.Counters.empty() ? RowRect.right() - 5 : parts.Counters.front().Rect.left() - 8;
  // In a narrow tree the counters can reach over the start of the name; the name then gets width
  // 0, not a negative one.
  parts.Name = QRect(x, RowRect.top(), std::max(name_right - x, 0), RowRect.height());
  return parts;
}

// Gives the parts of a group row in viewport coordinates, for hit tests. It rebuilds the row from
// the first cell's top and height but spans the whole viewport, as PaintGroup does; an index that
// is not a group gives empty parts.
TGroupRowParts TResultsDelegate::GroupParts(const QModelIndex& Index) const {
  const TResultGroup* group = FModel.GroupAt(Index);
  if (!group)
    return {};
  const TCompareRows* rows = FModel.Rows();
  const TGroupChildCounts counts = rows ? CountGroupChildren(*rows, Index.row()) : TGroupChildCounts{};
  const QRect rect = FTree.visualRect(Index.siblingAtColumn(0));
  const QRect row(0, rect.top(), FTree.viewport()->width(), rect.height());
  return GroupRowParts(row, GroupRowLook(*group, counts), *group,
                       FTree.isExpanded(Index.siblingAtColumn(0)) && counts.Visible > 0, QFontMetrics(FTree.font()));
}

namespace {

/// The group row's background from the colour layout's "Grid.Group": plain, or shaded for the
/// focused or a selected row and for the row under the pointer; the text in a colour that reads
/// on it. The look's colours without a colour layout.
std::pair<QColor, QColor> GroupRowColours(const QStyleOptionViewItem& Option, bool Focused) {
  const bool hot = Option.state & QStyle::State_MouseOver;
  const bool focus = Focused || (Option.state & QStyle::State_Selected);
  // A colour layout without the group entry takes the look's colours below.
  if (TColorList* colours = ColorList(); colours && colours->HasColor("Grid.Group")) {
    TShadeState state;
    state.KeepColor = hot || focus;
    state.IsHot = hot;
    // The pointer wins over focus: a focused row under the pointer is shaded as hot alone, while
    // either of the two keeps the colour.
    state.IsFocus = focus && !hot;
    const TColor back = colours->BGColor("Grid.Group", state);
    const TColor text = PMContracts::ContrastTextColor(back, colours->FGColor("Grid.Group"));
    return {ToQColor(back), ToQColor(text)};
  }
  QColor back = Option.palette.alternateBase().color();
  // The look's colours set off the focused or selected row with a light highlight; the pointer
  // makes no difference here.
  if (focus)
    back = Option.palette.highlight().color().lighter(160);
  return {back, Option.palette.text().color()};
}

/// The text colour of an item row's cell from the colour layout: "Grid.Hot" under the pointer,
/// "Grid.Focus" for the focused (and the selected) rows, "Grid.Normal" otherwise.
QColor ItemTextColour(const QStyleOptionViewItem& Option, bool Focused, bool SecondLine) {
  // The second line ignores pointer and focus, so it keeps the normal colour on a highlighted row
  // too.
  const bool hot = !SecondLine && (Option.state & QStyle::State_MouseOver);
  const bool focus = !SecondLine && (Focused || (Option.state & QStyle::State_Selected));
  // A colour layout without the grid's entries takes the look's colours below.
  const char* name = hot ? "Grid.Hot" : focus ? "Grid.Focus" : "Grid.Normal";
  // The test is for the very entry wanted, so a layout with only some of the grid's entries still
  // supplies those and the palette covers the rest.
  if (TColorList* colours = ColorList(); colours && colours->HasColor(name))
    return ToQColor(colours->FGColor(name));
  return focus ? Option.palette.highlightedText().color() : Option.palette.text().color();
}

} // namespace

void TResultsDelegate::PaintGroup(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index,
                                  const TResultGroup& Group) const {
  // A group row spans the whole width: the expand picture, the check and uncheck glyphs, the
  // group's picture, the name and the counts.
  const QRect row(0, Option.rect.top(), FTree.viewport()->width(), Option.rect.height());
  const TCompareRows* rows = FModel.Rows();
  const TGroupChildCounts counts = rows ? CountGroupChildren(*rows, Index.row()) : TGroupChildCounts{};
  const TGroupRowLook look = GroupRowLook(Group, counts);
  const TGroupRowParts parts =
      GroupRowParts(row, look, Group, FTree.isExpanded(Index) && counts.Visible > 0, QFontMetrics(Option.font));
  const auto [back, text] = GroupRowColours(Option, FTree.currentIndex() == Index);
  // Pen and font are changed below; saving and restoring keeps them from leaking into the next
  // cell painted.
  Painter->save();
  Painter->fillRect(row, back);
  QIcon(parts.ExpandedPicture ? ":/schema/group_down" : ":/schema/group_up").paint(Painter, parts.Expand);
  if (parts.CheckGlyphs) {
    SmallImage(6).paint(Painter, parts.Check);
    SmallImage(5).paint(Painter, parts.UnCheck);
  }
  // The picture number belongs to one of two image lists, and the look says which; a negative
  // number means no picture.
  if (look.Image >= 0)
    (look.SmallImage ? SmallImage(look.Image) : ObjectImage(look.Image)).paint(Painter, parts.Object);
  QFont bold = Option.font;
  bold.setBold(true);
  Painter->setFont(bold);
  Painter->setPen(text);
  // Shortened with the bold font's metrics, since the name is drawn bold; the normal ones would
  // let a long name run past its area.
  const QString name = QFontMetrics(bold).elidedText(Q(look.Text), Qt::ElideRight, parts.Name.width());
  Painter->drawText(parts.Name, Qt::AlignVCenter | Qt::AlignLeft, name);
  // Back to the normal font, the one the counter widths were measured with in GroupRowParts.
  Painter->setFont(Option.font);
  for (const TGroupCounter& counter : parts.Counters) {
    const QRect& at = counter.Rect;
    SmallImage(counter.Image).paint(Painter, QRect(at.left(), parts.Expand.top(), kImage, kImage));
    Painter->drawText(at.adjusted(kImage + 3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, counter.Text);
  }
  Painter->restore();
}

bool TResultsDelegate::helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                                 const QModelIndex& Index) {
  const TResultGroup* group = FModel.GroupAt(Index);
  // Item rows go to the base class, which shows the model's tooltip text; group rows have none
  // there, because their hint depends on the part under the pointer.
  if (!group || !Event || Event->type() != QEvent::ToolTip)
    return QStyledItemDelegate::helpEvent(Event, View, Option, Index);
  QString hint;
  switch (GroupParts(Index).PartAt(Event->pos())) {
  case TGroupPart::gpCheck: hint = "Select all projects in this group"; break;
  case TGroupPart::gpUnCheck: hint = "Deselect all projects in this group"; break;
  default: break;
  }
  // Hides the tip when the pointer has moved on from a glyph to another part of the same row,
  // where the glyph's words would be wrong.
  if (hint.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(Event->globalPos(), hint, View);
  return true;
}

void TResultsDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  if (const TResultGroup* group = FModel.GroupAt(Index)) {
    // The first cell paints the whole group row; the other cells return without drawing, so they
    // do not cover it.
    if (Index.column() == 0)
      PaintGroup(Painter, Option, Index, *group);
    return;
  }
  const TResult* row = FModel.RowAt(Index);
  if (!row) {
    QStyledItemDelegate::paint(Painter, Option, Index);
    return;
  }
  QStyleOptionViewItem option = Option;
  initStyleOption(&option, Index);
  // The style draws the cell's background and selection state with text and icon emptied; the
  // contents are drawn over it by hand below. Clearing has to follow initStyleOption, which fills
  // them in.
  option.text.clear();
  option.icon = QIcon();
  QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &option, Painter, &FTree);
  const QRect cell = Option.rect;
  const int top = cell.top() + (cell.height() - kImage) / 2;
  Painter->save();
  const int column = Index.column();
  if (column == 3) {
    const TStatusImages images = StatusImages(*row, FModel.Switched);
    const int entry = images.Status;
    const int badge = images.Badge;
    // With a badge the two pictures and a 1 pixel gap take 33 pixels and are centred as one: in a
    // cell 60 wide they start at (60 - 33) / 2 = 13 and the badge at 30.
    const int width = badge < 0 ? kImage : 2 * kImage + 1;
    const int left = cell.left() + (cell.width() - width) / 2;
    SmallImage(entry).paint(Painter, QRect(left, top, kImage, kImage));
    if (badge >= 0)
      SmallImage(badge).paint(Painter, QRect(left + kImage + 1, top, kImage, kImage));
  } else if (column == 4) {
    const int entry = CheckImage(*row);
    SmallImage(entry).paint(Painter, QRect(cell.left() + (cell.width() - kImage) / 2, top, kImage, kImage));
  } else {
    QString text = Index.data(Qt::DisplayRole).toString();
    QString second;
    if (column != 0) {
      // A carriage return parts the cell's text from a second line, and cr + 2 skips it and the
      // character after it: a text of A, CR, LF, B gives A and B. The type column is not split.
      const int cr = text.indexOf('\r');
      if (cr >= 0) {
        second = text.mid(cr + 2);
        text = text.left(cr);
      }
    } else if (FTree.viewport()->width() < 1024) {
      text.clear(); // a narrow tree shows the type as its picture alone
    }
    const QFontMetrics metrics(Option.font);
    // Compares row and parent, not the whole index, so each cell of the focused row takes the
    // focus colour and not just the current one. The parent is needed because row numbers repeat
    // in every group.
    const bool focused = FTree.currentIndex().isValid() && FTree.currentIndex().row() == Index.row() &&
                         FTree.currentIndex().parent() == Index.parent();
    Painter->setPen(ItemTextColour(Option, focused, /*SecondLine=*/false));
    if (column == 0) {
      // The picture stands by the column's alignment: at the left edge with the name after it, at the right
      // edge with the name before it, or just left of the centred name. A narrow tree shows the picture alone.
      const Qt::Alignment align = Qt::Alignment(Index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
      // The 6 pixels are the gap before the picture and the one between picture and text: a cell
      // 100 wide leaves 78 for the name.
      text = metrics.elidedText(text, Qt::ElideRight, std::max(cell.width() - kImage - 6, 0));
      const int text_width = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
      int image_left = 0, text_left = 0;
      if (align == Qt::AlignLeft) {
        image_left = cell.left() + 3;
        text_left = image_left + kImage + 3;
      } else if (align == Qt::AlignRight) {
        image_left = cell.right() - kImage - 3;
        text_left = image_left - 3 - text_width;
      } else {
        // Picture and name are centred as a pair. In a cell 100 wide with a name of 40 the pair is
        // 16 + 3 + 40 = 59, so the picture starts at 20 and the name at 39. The max keeps the
        // picture from starting left of a cell narrower than itself.
        const int pair = kImage + (text.isEmpty() ? 0 : 3 + text_width);
        image_left = std::max(cell.left(), cell.left() + (cell.width() - pair) / 2);
        text_left = image_left + kImage + 3;
      }
      ObjectImage(row->TypeImgID).paint(Painter, QRect(image_left, top, kImage, kImage));
      if (!text.isEmpty())
        Painter->drawText(QRect(text_left, cell.top(), text_width + 1, cell.height()),
                          int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), text);
    } else {
      text = metrics.elidedText(text, Qt::ElideRight, std::max(cell.width() - 3, 0));
      const QRect area = cell.adjusted(3, 0, -3, 0);
      const Qt::Alignment align = Qt::Alignment(Index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
      if (second.isEmpty()) {
        Painter->drawText(area, int(align | Qt::AlignVCenter | Qt::TextSingleLine), text);
      } else {
        // With two lines the first moves to the top and the second starts below it by the height
        // of the normal font, which is why metrics is taken before the smaller font is set.
        Painter->drawText(area.adjusted(0, 2, 0, 0), int(align | Qt::AlignTop | Qt::TextSingleLine), text);
        QFont small = Option.font;
        small.setPointSize(8);
        Painter->setFont(small);
        Painter->setPen(ItemTextColour(Option, false, /*SecondLine=*/true));
        Painter->drawText(area.adjusted(0, metrics.height() + 2, 0, 0), int(align | Qt::AlignTop | Qt::TextSingleLine),
                          second);
      }
    }
  }
  Painter->restore();
}

QSize TResultsDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  QSize size = QStyledItemDelegate::sizeHint(Option, Index);
  const QVariant hint = Index.data(Qt::SizeHintRole);
  // The height comes from the model, so the 24 or 35 pixels follow ShowModDate; the base class's
  // own height is overwritten. The delegate falls back to 24 if the model gives no hint.
  size.setHeight(hint.isValid() ? hint.toSize().height() : 24);
  return size;
}

// ---- TResultsHeader ----

TResultsHeader::TResultsHeader(QWidget* Parent) : TVTHeaderView(Parent) {
  setStretchLastSection(false);
  setSectionsClickable(true);
  // Sections can be moved, so the header code works with logical indexes; column 4 is the check
  // column wherever it stands.
  setSectionsMovable(true);
  setHighlightSections(false);
  setFixedHeight(22);
}

void TResultsHeader::paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const {
  // The base painting leaves its clip on the painter, which would hide the glyphs drawn after.
  Painter->save();
  TVTHeaderView::paintSection(Painter, Rect, LogicalIndex);
  Painter->restore();
  if (LogicalIndex != 4)
    return;
  // The check and uncheck glyphs side by side, at left + 3, top + 3.
  SmallImage(6).paint(Painter, QRect(Rect.left() + 3 + 2, Rect.top() + 3, kImage, kImage));
  SmallImage(5).paint(Painter, QRect(Rect.left() + 3 + 19, Rect.top() + 3, kImage, kImage));
}

void TResultsHeader::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::RightButton) {
    const int column = logicalIndexAt(Event->position().toPoint());
    if (column >= 0 && OnRightPress)
      OnRightPress(column);
    // A right press ends here and is not passed to the base class, so it starts no sorting click,
    // section move or resize.
    return;
  }
  TVTHeaderView::mousePressEvent(Event);
}

void TResultsHeader::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint at = Event->position().toPoint();
  // The column is looked up before the base class handles the release, which may finish a section
  // move and so change what lies under the pointer.
  const int column = logicalIndexAt(at);
  const bool was_click = Event->button() == Qt::LeftButton;
  TVTHeaderView::mouseReleaseEvent(Event);
  if (was_click && column >= 0 && OnClick)
    OnClick(column, at.x() + offset(), Event->modifiers());
}

// ---- TResultsTree ----

TResultsTree::TResultsTree(QWidget* Parent) : QTreeView(Parent) {
  InstallResultsTreeAccessible();
  setHeader(new TResultsHeader(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Row heights differ between one-line and two-line rows, so the view must ask for each.
  setUniformRowHeights(false);
  // The delegate draws the expand pictures itself, so the view's own indentation and branch marks
  // are turned off.
  setIndentation(0);
  setRootIsDecorated(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setMouseTracking(true);
  // A double click is left to OnDoubleClick; the view would otherwise also expand or collapse a
  // group on it.
  setExpandsOnDoubleClick(false);
  setItemsExpandable(true);
  setAllColumnsShowFocus(true);
  // Expanding and collapsing change the shown rows without a new layout of the whole tree.
  connect(this, &QTreeView::expanded, this, [this] { FShownValid = false; });
  connect(this, &QTreeView::collapsed, this, [this] { FShownValid = false; });
}

// Qt lays the items out anew after a reset, a sort or a change of hidden rows, so dropping the
// gathered list here covers them all.
void TResultsTree::doItemsLayout() {
  FShownValid = false;
  QTreeView::doItemsLayout();
}

const std::vector<QModelIndex>& TResultsTree::Shown() const {
  // A pending layout (new rows, a sort, rows hidden by a filter) is run first, as a paint
  // would run it; it marks the rows to be gathered again.
  const_cast<TResultsTree*>(this)->executeDelayedItemsLayout();
  if (FShownValid)
    return FShown;
  FShown.clear();
  if (QAbstractItemModel* rows = model()) {
    const QModelIndex root = rootIndex();
    for (int row = 0; row < rows->rowCount(root); ++row) {
      // A hidden top row takes its children with it, whatever their own state.
      if (isRowHidden(row, root))
        continue;
      const QModelIndex top = rows->index(row, 0, root);
      FShown.push_back(top);
      if (!isExpanded(top))
        continue;
      // Two levels are enough, since item rows have no children. The list holds plain column 0
      // indexes, which are good until the next layout drops them.
      for (int child = 0; child < rows->rowCount(top); ++child)
        if (!isRowHidden(child, top))
          FShown.push_back(rows->index(child, 0, top));
    }
  }
  FShownValid = true;
  return FShown;
}

int TResultsTree::ShownRowCount() const { return static_cast<int>(Shown().size()); }

QModelIndex TResultsTree::ShownRow(int Ordinal) const {
  const std::vector<QModelIndex>& shown = Shown();
  return Ordinal >= 0 && Ordinal < static_cast<int>(shown.size()) ? shown[static_cast<size_t>(Ordinal)] : QModelIndex();
}

// The index may be in any column; it is moved to column 0 because the list holds such indexes and
// the search compares whole ones. A hidden row, or one in a collapsed group, gives -1. The search
// is linear in the shown rows.
int TResultsTree::ShownOrdinal(const QModelIndex& Index) const {
  if (!Index.isValid())
    return -1;
  const QModelIndex first = Index.siblingAtColumn(0);
  const std::vector<QModelIndex>& shown = Shown();
  const auto found = std::find(shown.begin(), shown.end(), first);
  return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
}

void TResultsTree::NotifyChecksChanged(const QModelIndex& Index) {
  // With no assistive tool connected nothing is built; otherwise each check would make interfaces
  // and gather the shown rows for nobody.
  if (!QAccessible::isActive())
    return;
  NotifyResultsChecksChanged(*this, Index);
}

std::vector<TResult*> TResultsTree::SelectedRows() const {
  std::vector<TResult*> rows;
  auto* results = dynamic_cast<TResultsModel*>(model());
  if (!results || !selectionModel())
    return rows;
  // A selected group row has no result and is skipped, so the list can be shorter than the
  // selection. It follows the selection model's order, which need not be the order on the screen.
  for (const QModelIndex& index : selectionModel()->selectedRows())
    if (TResult* row = results->RowAt(index))
      rows.push_back(row);
  return rows;
}

void TResultsTree::keyPressEvent(QKeyEvent* Event) {
  // A handler that returns true has used the key up, and the view then does not act on it.
  if (OnKey && OnKey(Event))
    return;
  QTreeView::keyPressEvent(Event);
}

void TResultsTree::mousePressEvent(QMouseEvent* Event) {
  const QPoint at = Event->position().toPoint();
  // The cell is found before the base class handles the press, which may scroll or change the
  // layout; the callback runs after it and so sees the new selection and current cell.
  const QModelIndex index = indexAt(at);
  QTreeView::mousePressEvent(Event);
  if (Event->button() == Qt::LeftButton && index.isValid() && OnCellPress)
    OnCellPress(index, at, Event->modifiers());
}

void TResultsTree::mouseDoubleClickEvent(QMouseEvent* Event) {
  const QModelIndex index = indexAt(Event->position().toPoint());
  // With a handler and a valid cell the base class is left out entirely; a double click on empty
  // space, or without a handler, gets Qt's usual treatment.
  if (index.isValid() && OnDoubleClick)
    OnDoubleClick(index);
  else
    QTreeView::mouseDoubleClickEvent(Event);
}

// Placed by hand: the tab computes its column widths anew from the width the layout gave the
// tree (no child is placed here).
void TResultsTree::resizeEvent(QResizeEvent* Event) {
  QTreeView::resizeEvent(Event);
  if (OnResized)
    OnResized();
}

} // namespace orv::ui
