/*
 * Shows one comparison result as two grids, source and target, with a narrow strip of icons
 * between them. TDisplayGrids owns the rows that both models read; each model serves the text of
 * one side, and the delegate paints cells from the row's state. ShowMode refills the rows first,
 * then resets both models, then sets the column widths, and that order matters because the models
 * take their columns from the rows. A scroll in one grid is copied to the other and repaints the
 * strip, which places its icons by the rows the grids have in view.
 */
#include "ui/schema/display_grid_view.h"

#include "ui/base/relative_font.h"
#include "ui/widgets/vt_tree_setup.h"
#include "core/diagnostics.h"
#include "ui/projects/pm_contracts.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <map>

namespace orv::ui {

namespace {

// Also sets the least row height: sizeHint adds 6 to it, so a row is at least 22 pixels high and
// the box, drawn 3 below the row's top, has 3 pixels left under it.
constexpr int kGridImageSize = 16;
constexpr int kGridCentreWidth = 24;

QString GridQtText(const std::string& Text) { return QString::fromUtf8(Text.data(), qsizetype(Text.size())); }

// Entries 1 to 3 are the cross, the right arrow and the two-headed arrow; 6 and 7 are the ticked
// and the empty box that the delegate asks for. Other numbers give null, which DisplayGridImage
// turns into an empty icon.
const char* GridImageSvg(int Entry) {
  switch (Entry) {
  case 1:
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><path d="M4 4l8 8M12 4l-8 8" stroke="#d0312d" stroke-width="2.4" stroke-linecap="round"/></svg>)";
  case 2:
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><path d="M2 8h9" stroke="#2e75c8" stroke-width="2.4"/><path d="M9 3.5l5 4.5-5 4.5z" fill="#2e75c8"/></svg>)";
  case 3:
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><path d="M5 8h6" stroke="#e08a1e" stroke-width="2"/><path d="M1 8l4.5-4v8zM15 8l-4.5-4v8z" fill="#e08a1e"/></svg>)";
  case 6:
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect x="2.5" y="2.5" width="11" height="11" rx="1.5" fill="#2e75c8" stroke="#1f5a9e" stroke-width="1.2"/><path d="M5 8.2l2 2 4-4.4" stroke="#fff" stroke-width="1.8" fill="none"/></svg>)";
  case 7:
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect x="2.5" y="2.5" width="11" height="11" rx="1.5" fill="#fff" stroke="#6b7785" stroke-width="1.2"/></svg>)";
  default: return nullptr;
  }
}

} // namespace

// Each entry is rendered once and kept for the life of the program; an entry without a picture is
// cached too, as an empty icon. The map has no lock and QPixmap belongs to the GUI thread, so call
// this from that thread.
QIcon DisplayGridImage(int Entry) {
  static std::map<int, QIcon> cache;
  auto it = cache.find(Entry);
  if (it != cache.end())
    return it->second;
  QIcon icon;
  if (const char* svg = GridImageSvg(Entry)) {
    QSvgRenderer renderer{QByteArray(svg)};
    // One picture per pixel density: 16 by 16, and 32 by 32 for high-density screens. The ratio is
    // set after drawing, so the renderer fills the full 32 pixels and the picture then counts as
    // 16 logical ones. The painter has to end before the pixmap is changed.
    for (const int scale : {1, 2}) {
      QPixmap picture(kGridImageSize * scale, kGridImageSize * scale);
      picture.fill(Qt::transparent);
      QPainter painter(&picture);
      renderer.render(&painter);
      painter.end();
      picture.setDevicePixelRatio(scale);
      icon.addPixmap(picture);
    }
  }
  return cache.emplace(Entry, icon).first->second;
}

// ---- TDisplayGridModel ----

TDisplayGridModel::TDisplayGridModel(const TDisplayGridRows& Rows, TGridSide Side, QObject* Parent)
    : QAbstractTableModel(Parent), FRows(Rows), FSide(Side) {}

// Call this after the rows have changed mode or content. The column count is cached here, inside
// the reset, so that the view sees the new count together with the new rows. A reset also drops
// the view's selection and current row.
void TDisplayGridModel::Rebuild() {
  beginResetModel();
  FColumns = static_cast<int>(GridColumns(FRows.Mode()).size());
  endResetModel();
}

// The view is a tree but the data is flat: a valid parent has no children, so only the invisible
// root reports rows.
int TDisplayGridModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FRows.RowCount(); }

int TDisplayGridModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FColumns; }

QVariant TDisplayGridModel::data(const QModelIndex& Index, int Role) const {
  // Checked against the cached count, the one the view was told about at the last reset; the row
  // is not checked here but left to the rows object.
  if (!Index.isValid() || Index.column() >= FColumns)
    return {};
  if (Role == Qt::DisplayRole)
    return GridQtText(FRows.CellText(Index.row(), Index.column(), FSide, Manager ? Manager(FSide) : nullptr));
  if (Role == Qt::TextAlignmentRole) {
    const bool centred = GridColumns(FRows.Mode())[static_cast<size_t>(Index.column())].Centred;
    return QVariant::fromValue(Qt::Alignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
  }
  return {};
}

QVariant TDisplayGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  // Reads the column definitions of the current mode rather than the cached count, so the range
  // check below protects the indexing that follows.
  const std::vector<TGridColumnDef>& columns = GridColumns(FRows.Mode());
  if (Orientation != Qt::Horizontal || Section < 0 || Section >= static_cast<int>(columns.size()))
    return {};
  if (Role == Qt::DisplayRole)
    return QString::fromUtf8(columns[static_cast<size_t>(Section)].Caption);
  if (Role == Qt::TextAlignmentRole)
    return QVariant::fromValue(
        Qt::Alignment((columns[static_cast<size_t>(Section)].Centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
  return {};
}

// ---- TDisplayGridView ----

TDisplayGridView::TDisplayGridView(TDisplayGridModel& Model, QWidget* Parent) : QTreeView(Parent), FModel(Model) {
  setModel(&Model);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // Lets the tree take one row's height for the whole list, which keeps long lists fast. It holds
  // only while the delegate gives rows the same height, so a height that depends on the row's
  // content would need this turned off.
  setUniformRowHeights(true);
  setSortingEnabled(false);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Only the colours that have a value replace the palette's; the others stay as they were. Base and
// AlternateBase get the same colour, so alternate rows do not stand out.
void TDisplayGridView::GridColorsChanged() {
  QPalette colors = palette();
  auto put = [&](QPalette::ColorRole Role, const std::optional<TColor>& Value) {
    if (Value)
      colors.setColor(Role, ToQColor(*Value));
  };
  put(QPalette::Base, FColors.Color);
  put(QPalette::AlternateBase, FColors.Color);
  put(QPalette::Text, FColors.FontColor);
  put(QPalette::Highlight, FColors.FocusedSelectionColor);
  put(QPalette::HighlightedText, FColors.SelectionTextColor);
  setPalette(colors);
  viewport()->update();
}

// Walks down from the row at the viewport's top edge and stops at the first row that starts at or
// below its bottom. With a height of 100 and rows of 22, the tops 0, 22, 44, 66 and 88 are taken
// and 110 ends the walk, so a partly shown last row counts. The rectangles are in viewport
// coordinates, without the header, and span the full width. A grid without rows gives an empty
// list.
std::vector<std::pair<int, QRect>> TDisplayGridView::VisibleRows() const {
  std::vector<std::pair<int, QRect>> rows;
  const int height = viewport()->height();
  for (QModelIndex index = indexAt(QPoint(0, 0)); index.isValid(); index = indexBelow(index)) {
    const QRect rect = visualRect(index);
    if (rect.top() >= height)
      break;
    rows.emplace_back(index.row(), QRect(0, rect.top(), viewport()->width(), rect.height()));
  }
  return rows;
}

bool TDisplayGridView::HasHorizontalRange() const { return horizontalScrollBar()->maximum() > 0; }

void TDisplayGridView::mouseReleaseEvent(QMouseEvent* Event) {
  // The base class goes first, so the view has finished its own handling of the click before the
  // callback opens anything.
  QTreeView::mouseReleaseEvent(Event);
  if (Event->button() == Qt::RightButton && OnRightRelease)
    OnRightRelease(Event->globalPosition().toPoint());
}

void TDisplayGridView::scrollContentsBy(int Dx, int Dy) {
  // The base class moves the contents first, so the callback sees the new position. This runs for
  // scroll bar changes made by code as well as by the user, which is why SyncScroll needs its
  // guard.
  QTreeView::scrollContentsBy(Dx, Dy);
  if (OnScrolled)
    OnScrolled();
}

bool TDisplayGridView::viewportEvent(QEvent* Event) {
  if (Event->type() != QEvent::ToolTip)
    return QTreeView::viewportEvent(Event);
  // A tip appears only for text that does not fit its column. The width is measured in bold, the
  // widest way the delegate may draw it, and 11 pixels are kept back for margins: in a column of
  // 100, text wider than 89 gets a tip. Otherwise the tip of a previous cell is hidden. Returning
  // true keeps the base class from showing its own.
  auto* help = static_cast<QHelpEvent*>(Event);
  const QModelIndex index = indexAt(help->pos());
  const QString text = index.isValid() ? index.data().toString() : QString();
  QFont font = this->font();
  font.setBold(true);
  if (!text.isEmpty() && QFontMetrics(font).horizontalAdvance(text) > columnWidth(index.column()) - 11)
    QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
  else
    QToolTip::hideText();
  return true;
}

// ---- TDisplayGridDelegate ----

bool TDisplayGridDelegate::IsBold(int Row, int Column) const {
  // Equal rows, and rows with no object on this side, are never bold. For the rest the cell is
  // compared across both sides, so both managers are needed and not just this side's.
  const TDisplayGridRows& rows = FModel.Rows();
  if (rows.RowState(Row) == grsSame || !rows.Object(Row, FModel.Side()))
    return false;
  auto manager = [this](TGridSide Side) { return FModel.Manager ? FModel.Manager(Side) : nullptr; };
  return rows.CellDiffers(Row, Column, IgnoreCase, manager(TGridSide::gsSource), manager(TGridSide::gsTarget));
}

void TDisplayGridDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  const TDisplayGridRows& rows = FModel.Rows();
  const int row = Index.row();
  const int column = Index.column();
  try {
    const int state = rows.RowState(row);
    const bool selected = Option.state & QStyle::State_Selected;
    QStyleOptionViewItem option = Option;
    initStyleOption(&option, Index);
    const QString text = option.text;
    option.text.clear();
    QColor pen = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Differing rows get a fill of their own, by state and side. Selected rows and equal rows go
    // to the style instead, so the selection colour wins over the difference colour and a selected
    // row's text is not made bold.
    if (state != grsSame && !selected) {
      const TGridRowColor kind = GridRowColor(state, FModel.Side());
      const QColor back = kind == TGridRowColor::grcDifferent ? FColors.Different
                          : kind == TGridRowColor::grcEmpty   ? FColors.Empty
                                                              : FColors.Normal;
      Painter->fillRect(option.rect, back);
      const bool differs = IsBold(row, column);
      const QColor base = differs ? FColors.FocusText : FColors.NormalText;
      // The text colour is worked out against the fill just painted, not the palette's background,
      // because the difference and empty fills come from other theme colours.
      pen = ToQColor(PMContracts::ContrastTextColor(FromQColor(back), FromQColor(base)));
      option.font.setBold(differs);
    } else {
      option.widget->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, Painter, option.widget);
    }
    if (rows.IsImageColumn(column)) {
      // A side without the object gets no box at all, which tells a missing object from one whose
      // value is off. A value of exactly "1" draws the ticked box and every other value the empty
      // one.
      if (rows.Object(row, FModel.Side())) {
        TScriptManager* manager = FModel.Manager ? FModel.Manager(FModel.Side()) : nullptr;
        const bool on = rows.CellValue(row, column, FModel.Side(), manager) == "1";
        const QRect image(option.rect.left() + (option.rect.width() - kGridImageSize) / 2, option.rect.top() + 3,
                          kGridImageSize, kGridImageSize);
        DisplayGridImage(on ? 6 : 7).paint(Painter, image);
      }
      return;
    }
    Painter->save();
    Painter->setFont(option.font);
    Painter->setPen(pen);
    const QRect area = option.rect.adjusted(4, 0, -4, 0);
    const QString shown = QFontMetrics(option.font).elidedText(text, Qt::ElideRight, area.width());
    Painter->drawText(area, int(option.displayAlignment), shown);
    Painter->restore();
  } catch (const std::exception&) {
    // A cell that cannot be painted (its row gone with the result, reached from Qt's paint):
    // nothing more is drawn in it, and the failure is recorded.
    AddCaughtDiagnostic("schema compare", "A grid cell of the compare display could not be painted");
  }
}

// The floor makes room for the box. Both grids need equal row heights, since SyncScroll copies
// positions between them and the strip takes its icon positions from one grid alone.
QSize TDisplayGridDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  const QSize size = QStyledItemDelegate::sizeHint(Option, Index);
  return {size.width(), std::max(size.height(), kGridImageSize + 6)};
}

// ---- TDisplayGridHeader ----

TDisplayGridHeader::TDisplayGridHeader(const TDisplayGridColors& Colors, QWidget* Parent)
    : QHeaderView(Qt::Horizontal, Parent), FColors(Colors) {
  setSectionsClickable(false);
  setHighlightSections(false);
  setStretchLastSection(false);
  setSectionResizeMode(QHeaderView::Interactive);
}

// Draws the whole section by hand, without the style: fill, a darker line at the bottom and right
// edges, then the caption cut to the width less 4 pixels a side. Without a model it paints an
// empty caption, aligned left.
void TDisplayGridHeader::paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const {
  Painter->save();
  Painter->fillRect(Rect, FColors.Header);
  Painter->setPen(FColors.HeaderText.darker(130));
  Painter->drawLine(Rect.bottomLeft(), Rect.bottomRight());
  Painter->drawLine(Rect.topRight(), Rect.bottomRight());
  Painter->setPen(FColors.HeaderText);
  const QVariant align = model() ? model()->headerData(LogicalIndex, Qt::Horizontal, Qt::TextAlignmentRole) : QVariant();
  const QString caption = model() ? model()->headerData(LogicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
  const QRect area = Rect.adjusted(4, 0, -4, 0);
  Painter->drawText(area, align.isValid() ? int(align.value<Qt::Alignment>()) : int(Qt::AlignLeft | Qt::AlignVCenter),
                    fontMetrics().elidedText(caption, Qt::ElideRight, area.width()));
  Painter->restore();
}

// ---- TDisplayCentreColumn ----

void TDisplayCentreColumn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (OnPaint)
    OnPaint(painter);
}

// ---- TDisplayGrids ----

TDisplayGrids::TDisplayGrids(QWidget* Parent, TDisplayGridHost Host) : QWidget(Parent), FHost(std::move(Host)) {
  // Starting colours, in use until SetAllColors reads the theme. They are matched to the fields by
  // position, so a change in the struct's field order must be made here too.
  FColors = {Qt::white, QColor(0xFF, 0xE8, 0xE8), QColor(0xF0, 0xF0, 0xF0), Qt::black, Qt::black,
             QColor(0xEF, 0xEF, 0xEF), QColor(0x59, 0x59, 0x59), QColor(0xE0, 0xE8, 0xE8)};
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Builds one side and hands back its model and delegate through the reference parameters. Qt
  // parents own the objects: the model and grid belong to this widget, the header and delegate to
  // the grid.
  auto make = [this](TGridSide Side, const char* Name, TDisplayGridModel*& Model, TDisplayGridDelegate*& Delegate) {
    Model = new TDisplayGridModel(FRows, Side, this);
    // The host's callback is looked up at each call and may be unset, in which case the manager is
    // null.
    Model->Manager = [this](TGridSide For) { return FHost.Manager ? FHost.Manager(For) : nullptr; };
    auto* grid = new TDisplayGridView(*Model, this);
    grid->setObjectName(Name);
    grid->setHeader(new TDisplayGridHeader(FColors, grid));
    Delegate = new TDisplayGridDelegate(*Model, FColors, grid);
    grid->setItemDelegate(Delegate);
    grid->OnRightRelease = [this](QPoint Global) {
      if (FHost.OpenOptions)
        FHost.OpenOptions(Global);
    };
    grid->OnScrolled = [this, grid] { SyncScroll(*grid); };
    // The program's standard set-up of a row list: rows selected whole, several at a time, in
    // the grids' font; the size is the grids' own, which their font steps go back to.
    TVTTreeSetup::Apply(grid, /*AsGrid=*/false, /*WithSort=*/false, /*WithHot=*/false, /*AsRow=*/true);
    QFont font = grid->font();
    font.setPointSize(9);
    grid->setFont(font);
    return grid;
  };
  FSource = make(TGridSide::gsSource, "gridColumnsSrc", FSourceModel, FSourceDelegate);
  FCentre = new TDisplayCentreColumn(this);
  FCentre->setObjectName("pCenterCol");
  FCentre->setFixedWidth(kGridCentreWidth);
  FCentre->OnPaint = [this](QPainter& Painter) { PaintCentre(Painter); };
  FTarget = make(TGridSide::gsTarget, "gridColumnsTgt", FTargetModel, FTargetDelegate);
  // Equal stretch on both sides of the fixed strip gives the grids the same width: 824 pixels
  // become 400, 24 and 400.
  row->addWidget(FSource, 1);
  row->addWidget(FCentre);
  row->addWidget(FTarget, 1);
}

void TDisplayGrids::ShowMode(const TCompareResult* CR, TGridDisplayMode Mode, bool UseNameOrder, bool IgnoreCase) {
  // The rows are replaced before anything else is touched. If that throws, the function leaves
  // here, with the models, column widths and case setting unchanged.
  try {
    FRows.Reset(CR, Mode, UseNameOrder);
  } catch (const std::exception&) {
    // A result whose groups cannot be read: the grids keep what they had, and the failure is
    // recorded.
    AddCaughtDiagnostic("schema compare", "The compare display's grid rows could not be counted");
    return;
  }
  FSourceDelegate->IgnoreCase = FTargetDelegate->IgnoreCase = IgnoreCase;
  const std::vector<TGridColumnDef>& columns = GridColumns(Mode);
  for (TDisplayGridView* grid : {FSource, FTarget}) {
    // Updates are off from the reset until the widths are set, so the grid is not painted with
    // default column widths in between.
    grid->setUpdatesEnabled(false);
    grid->Model().Rebuild();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
      int width = columns[static_cast<size_t>(i)].Width;
      // This column ignores its defined width and takes its caption's width plus 12, but at least
      // 75: a caption of 80 gives 92, one of 50 gives 75.
      if (Mode == TGridDisplayMode::gdmColumn && std::string(columns[static_cast<size_t>(i)].Caption) == "Other Details")
        width = std::max(75, grid->header()->fontMetrics().horizontalAdvance("Other Details") + 12);
      grid->setColumnWidth(i, width);
    }
    grid->setUpdatesEnabled(true);
  }
  // Comes after the fixed widths, which stay in force when ResizeCols finds no widths to share
  // out.
  ResizeCols();
  RepaintCentre();
}

// Keeps the current mode, so the grids keep the same set of columns. It also turns the ignore-case
// setting off until the next ShowMode.
void TDisplayGrids::Clear() { ShowMode(nullptr, FRows.Mode(), false, false); }

// Shares out each grid's viewport width by its captions. When GridColumnWidths gives no answer for
// the source grid, its columns stay as they are and the target is not tried, so the two sides are
// not sized by different rules.
void TDisplayGrids::ResizeCols() {
  auto size = [](TDisplayGridView& Grid) {
    std::vector<std::string> captions;
    for (int i = 0; i < Grid.model()->columnCount(); ++i)
      captions.push_back(Grid.model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    const std::optional<std::vector<int>> widths = GridColumnWidths(Grid.viewport()->width(), captions);
    if (!widths)
      return false;
    for (size_t i = 0; i < widths->size(); ++i)
      Grid.setColumnWidth(static_cast<int>(i), (*widths)[i]);
    return true;
  };
  if (size(*FSource))
    size(*FTarget);
}

int TDisplayGrids::FontSize() const { return FontPoints(FSource->font()); }

void TDisplayGrids::StepFont(TGridFontStep Step) {
  // The new size is worked out once, from the source grid, and given to both, so their fonts
  // cannot drift apart in size.
  const int points = GridFontSize(FontSize(), Step);
  for (TDisplayGridView* grid : {FSource, FTarget}) {
    grid->setFont(WithFontPoints(grid->font(), points));
  }
  RepaintCentre();
}

void TDisplayGrids::SetAllColors() {
  TColorList* list = ColorList();
  if (!list)
    return;
  try {
    list->GridColor("Grid", FSource);
    list->GridColor("Grid", FTarget);
    const TColor normal = list->BGColor("Grid", "Normal");
    FColors.Normal = ToQColor(normal);
    // The fills for differing and empty rows, like the strip's background, are blends of the
    // grid's normal background with an editor colour, so they follow the theme in use.
    FColors.Different = ToQColor(TColorList::AsBlendColor(normal, list->BGColor("Editor", "DifferentRow"), 28));
    FColors.Empty = ToQColor(TColorList::AsBlendColor(normal, list->BGColor("Editor", "EmptyRow"), 20));
    FColors.NormalText = ToQColor(list->FGColor("Grid", "Normal"));
    FColors.FocusText = ToQColor(list->FGColor("Grid", "Focus"));
    FColors.Header = ToQColor(list->BGColor("Grid", "Header"));
    FColors.HeaderText = ToQColor(list->FGColor("Grid", "Header"));
    FColors.Centre = ToQColor(TColorList::AsBlendColor(normal, list->BGColor("Editor", "Gutter"), 35));
  } catch (const std::exception&) {
    // A colour layout without one of the grid's names: the grids keep the colours they had.
    AddCaughtDiagnostic("schema compare", "The compare display's grid colours could not be read");
  }
  // The header paints on a viewport of its own, so it needs its own update besides the grid's.
  for (TDisplayGridView* grid : {FSource, FTarget}) {
    grid->header()->viewport()->update();
    grid->viewport()->update();
  }
  RepaintCentre();
}

// Only schedules a paint, so several calls in a row, as after a scroll and a resize, cost little.
void TDisplayGrids::RepaintCentre() { FCentre->update(); }

// Placed by hand: no geometry here; the centre column paints the icons of the rows the grids
// show, which a new height changes while the column's own size may stay.
void TDisplayGrids::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  RepaintCentre();
}

void TDisplayGrids::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // The grids had no width of their own while hidden: the columns are shared out now.
  ResizeCols();
  RepaintCentre();
}

void TDisplayGrids::SyncScroll(TDisplayGridView& From) {
  // Moving the other grid's bars calls back into this function, and the flag ends that second
  // call. Without it, a grid with a shorter range would pull the first one back: source at 40,
  // target limited to 30, and the echo would set the source to 30.
  if (FSyncing)
    return;
  FSyncing = true;
  TDisplayGridView& other = &From == FSource ? *FTarget : *FSource;
  other.horizontalScrollBar()->setValue(From.horizontalScrollBar()->value());
  other.verticalScrollBar()->setValue(From.verticalScrollBar()->value());
  FSyncing = false;
  RepaintCentre();
}

// Gives the row and icon pairs that PaintCentre draws, by the same choice of grid: the source, or
// the target when the source shows no rows. Keep the two in step when changing either. Rows whose
// icon is 0 are left out.
std::vector<std::pair<int, int>> TDisplayGrids::CentreIcons() const {
  std::vector<std::pair<int, int>> icons;
  const TDisplayGridView* driver = FSource->VisibleRows().empty() ? FTarget : FSource;
  for (const auto& [row, rect] : driver->VisibleRows())
    if (const int icon = GridCentreIcon(FRows.RowState(row)))
      icons.emplace_back(row, icon);
  return icons;
}

void TDisplayGrids::PaintCentre(QPainter& Painter) {
  // The strip has no header, so it paints a matching band and starts the icons below it; a hidden
  // header counts as 0.
  const int header = FSource->header()->isVisible() ? FSource->header()->height() : 0;
  const QRect all = FCentre->rect();
  Painter.fillRect(QRect(0, 0, all.width(), header), FColors.Header);
  Painter.fillRect(QRect(0, header, all.width(), all.height() - header), FColors.Centre);
  try {
    const bool scrolls = FSource->HasHorizontalRange() || FTarget->HasHorizontalRange();
    // When either grid scrolls sideways the clip ends higher, keeping icons out of the part beside
    // the scroll bar. With a strip 300 high and a header of 24, the clip is 299 - 12 - 24 = 263
    // high; without scrolling it is 279 and reaches past the widget's edge.
    Painter.setClipRect(QRect(0, header, all.width(), all.bottom() + (scrolls ? -12 : 4) - header));
    const TDisplayGridView* driver = FSource->VisibleRows().empty() ? FTarget : FSource;
    const int left = std::max(1, (all.width() - kGridImageSize) / 2);
    for (const auto& [row, rect] : driver->VisibleRows()) {
      const int icon = GridCentreIcon(FRows.RowState(row));
      if (!icon)
        continue;
      // Row rectangles start below the grid's header, so its height is added back. With a header
      // of 24 and a row at 44 that is 22 high, the icon's top is 24 + 44 + 3 = 71.
      const int top = header + rect.top() + (rect.height() - kGridImageSize) / 2;
      DisplayGridImage(icon).paint(&Painter, QRect(left, top, kGridImageSize, kGridImageSize));
    }
  } catch (const std::exception&) {
    // Rows that went with their result while the strip paints: the strip keeps its background.
    AddCaughtDiagnostic("schema compare", "The compare display's centre column could not be painted");
  }
}

} // namespace orv::ui
