#include "ui/widgets/vt_table_setup.h"

#include "ui/theme/qt_colors.h"
#include "ui/widgets/vt_view_setup.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>

namespace orv::ui {

TVTTableSetup::TVTTableSetup(QTableView* View) : QObject(View), FView(View) {
  setObjectName("TableSetup");
  HeaderVisible = View && !View->horizontalHeader()->isHidden();
  FDraw = std::make_unique<TVTHeaderDraw>(this);
  if (!View)
    return;
  if (auto* grid = dynamic_cast<TColorGrid*>(View))
    Colors = grid->GridColors();
  FLines = new TGridLineLayer(View->viewport(), [this](QPainter& Painter) { PaintGridLines(Painter); });
  // Placed by hand: the line layer covers the viewport, over the painted cells.
  FLines->setGeometry(View->viewport()->rect());
  FLines->hide();
  View->viewport()->installEventFilter(this);
  FLines->installEventFilter(this);
  connect(View->horizontalHeader(), &QHeaderView::sectionClicked, this, &TVTTableSetup::HeaderClicked);
}

TVTTableSetup::~TVTTableSetup() = default;

TVTTableSetup* TVTTableSetup::Of(const QTableView* View) {
  return View ? View->findChild<TVTTableSetup*>("TableSetup", Qt::FindDirectChildrenOnly) : nullptr;
}

TVTTableSetup* TVTTableSetup::Apply(QTableView* View, bool AsGrid, bool WithSort, bool WithHot, bool AsRow) {
  if (!View)
    return nullptr;
  TVTTableSetup* setup = Of(View);
  if (!setup)
    setup = new TVTTableSetup(View);
  TVTHeaderDraw::InitVirtualTree(*setup, AsGrid, WithSort, WithHot, AsRow);
  setup->ApplyOptions();
  return setup;
}

void TVTTableSetup::ApplyOptions() {
  if (!FView)
    return;
  QFont font = FView->font();
  font.setFamily(FontName.isEmpty() ? font.family() : FontName);
  font.setPointSize(FontSize);
  FView->setFont(font);
  if (QHeaderView* header = FView->horizontalHeader(); !HeaderParentFont && !HeaderFontName.isEmpty()) {
    QFont header_font = header->font();
    header_font.setFamily(HeaderFontName);
    header_font.setPointSize(HeaderFontSize);
    header->setFont(header_font);
  }
  // A virtual tree always selects whole nodes, its rows; without full-row select it only
  // paints the selection in the focused cell. So the table keeps selecting rows either way.
  const uint32_t select = Options.SelectionOptions;
  FView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FView->setSelectionMode((select & toMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
  // Auto sort: a click on a column's header sorts by it, a second click reverses the order.
  FAutoSort = (Options.AutoOptions & toAutoSort) != 0;
  FView->horizontalHeader()->setSectionsClickable(FAutoSort);
  FView->horizontalHeader()->setSortIndicatorShown(FAutoSort);
  const uint32_t paint = Options.PaintOptions;
  FView->setMouseTracking((paint & toHotTrack) != 0);
  FView->viewport()->setAttribute(Qt::WA_Hover, (paint & toHotTrack) != 0);
  const bool lines = (paint & (toShowHorzGridLines | toShowVertGridLines)) != 0;
  // The table's own lines are drawn in the look's colour: ours take their place.
  FView->setShowGrid(false);
  if (FLines) {
    FLines->setVisible(lines);
    FLines->raise();
  }
  FView->viewport()->update();
}

void TVTTableSetup::HeaderClicked(int Column) {
  if (!FAutoSort || !FView || !FView->model())
    return;
  // The header has already moved its indicator to the column clicked (or turned it round).
  const QHeaderView& header = *FView->horizontalHeader();
  const Qt::SortOrder order = header.sortIndicatorSection() == Column ? header.sortIndicatorOrder() : Qt::AscendingOrder;
  FView->model()->sort(Column, order);
}

void TVTTableSetup::PaintGridLines(QPainter& Painter) const {
  if (!FView || !FView->model())
    return;
  const TVTPaintInfo info{&Painter};
  const uint32_t paint = Options.PaintOptions;
  const QRect area = FView->viewport()->rect();
  const QHeaderView& rows = *FView->verticalHeader();
  int bottom = area.top();
  const int row_count = FView->model()->rowCount();
  for (int row = std::max(0, FView->rowAt(0)); row >= 0 && row < row_count; ++row) {
    if (FView->isRowHidden(row))
      continue;
    const int top = rows.sectionViewportPosition(row);
    if (top > area.bottom())
      break;
    bottom = top + rows.sectionSize(row) - 1;
    if (paint & toShowHorzGridLines)
      FDraw->DrawGridHLine(info, area.left(), area.right(), bottom);
  }
  if (!(paint & toShowVertGridLines) || row_count == 0)
    return;
  EachColumnEdge(*FView->horizontalHeader(), area.left(), area.right(),
                 [&](int Right) { FDraw->DrawGridVLine(info, area.top(), bottom, Right); });
}

bool TVTTableSetup::eventFilter(QObject* Watched, QEvent* Event) {
  // Only these events move or repaint the layer; any other may come while the view is being
  // destroyed.
  const QEvent::Type type = Event->type();
  if (type != QEvent::Resize && type != QEvent::Paint && type != QEvent::Move)
    return QObject::eventFilter(Watched, Event);
  FollowViewport(FView, FLines, Watched, Event);
  return QObject::eventFilter(Watched, Event);
}

TGridColors& TVTTableSetup::GridColors() { return ViewGridColors(FView, Colors); }

void TVTTableSetup::GridColorsChanged() { ViewGridColorsChanged(FView, Colors, FLines); }

THeaderColumnInfo TVTTableSetup::HeaderColumn(int Column) const { return ViewHeaderColumn(FView, Column); }

int TVTTableSetup::TopNode() const { return FView ? FView->rowAt(0) : -1; }

int TVTTableSetup::NextVisible(int Node) const {
  if (!FView || !FView->model() || Node < 0)
    return -1;
  for (int row = Node + 1; row < FView->model()->rowCount(); ++row)
    if (!FView->isRowHidden(row))
      return row;
  return -1;
}

int TVTTableSetup::NodeHeight(int Node) const { return FView ? FView->rowHeight(Node) : 0; }

QRect TVTTableSetup::DisplayRect(int Node, int Column) const {
  if (!FView || !FView->model())
    return {};
  return FView->visualRect(FView->model()->index(Node, Column));
}

QPoint TVTTableSetup::ClientOrigin() const { return FView ? FView->viewport()->mapToGlobal(QPoint(0, 0)) : QPoint(); }

int TVTTableSetup::TextWidth(const QString& Text) const {
  return FView ? FView->fontMetrics().horizontalAdvance(Text) : 0;
}

} // namespace orv::ui
