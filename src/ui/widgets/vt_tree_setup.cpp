#include "ui/widgets/vt_tree_setup.h"

#include "ui/theme/qt_colors.h"
#include "ui/widgets/vt_view_setup.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

namespace orv::ui {

TVTTreeSetup::TVTTreeSetup(QTreeView* View) : QObject(View), FView(View) {
  setObjectName("TreeSetup");
  HeaderVisible = View && View->header() && !View->header()->isHidden();
  FDraw = std::make_unique<TVTHeaderDraw>(this);
  if (View) {
    // The view's colours are the tree's: the tree-line colour the lines are drawn in.
    if (auto* grid = dynamic_cast<TColorGrid*>(View))
      Colors = grid->GridColors();
    FLines = new TGridLineLayer(View->viewport(), [this](QPainter& Painter) { PaintGridLines(Painter); });
    // Placed by hand: the line layer covers the viewport, over the painted cells.
    FLines->setGeometry(View->viewport()->rect());
    FLines->hide();
    View->viewport()->installEventFilter(this);
    FLines->installEventFilter(this);
  }
}

TVTTreeSetup::~TVTTreeSetup() = default;

TVTTreeSetup* TVTTreeSetup::Of(const QTreeView* View) {
  return View ? View->findChild<TVTTreeSetup*>("TreeSetup", Qt::FindDirectChildrenOnly) : nullptr;
}

TVTTreeSetup* TVTTreeSetup::Apply(QTreeView* View, bool AsGrid, bool WithSort, bool WithHot, bool AsRow) {
  if (!View)
    return nullptr;
  TVTTreeSetup* setup = Of(View);
  if (!setup)
    setup = new TVTTreeSetup(View);
  TVTHeaderDraw::InitVirtualTree(*setup, AsGrid, WithSort, WithHot, AsRow);
  setup->ApplyOptions();
  return setup;
}

void TVTTreeSetup::ApplyOptions() {
  if (!FView)
    return;
  const TVTOptions& options = Options;
  QFont font = FView->font();
  font.setFamily(FontName.isEmpty() ? font.family() : FontName);
  font.setPointSize(FontSize);
  FView->setFont(font);
  if (QHeaderView* header = FView->header(); header && !HeaderParentFont && !HeaderFontName.isEmpty()) {
    QFont header_font = header->font();
    header_font.setFamily(HeaderFontName);
    header_font.setPointSize(HeaderFontSize);
    header->setFont(header_font);
  }
  const uint32_t select = options.SelectionOptions;
  FView->setSelectionBehavior((select & toFullRowSelect) ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
  FView->setSelectionMode((select & toMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
  FView->setAllColumnsShowFocus((select & toFullRowSelect) != 0);
  const uint32_t paint = options.PaintOptions;
  FView->setRootIsDecorated((paint & toShowRoot) != 0 && (paint & toShowButtons) != 0);
  FView->setSortingEnabled((options.AutoOptions & toAutoSort) != 0);
  FView->setMouseTracking((paint & toHotTrack) != 0);
  FView->viewport()->setAttribute(Qt::WA_Hover, (paint & toHotTrack) != 0);
  if (FLines) {
    FLines->setVisible((paint & (toShowHorzGridLines | toShowVertGridLines)) != 0);
    FLines->raise();
  }
  FView->viewport()->update();
}

void TVTTreeSetup::PaintGridLines(QPainter& Painter) const {
  if (!FView)
    return;
  const TVTPaintInfo info{&Painter};
  const uint32_t paint = Options.PaintOptions;
  const QRect area = FView->viewport()->rect();
  int bottom = area.top();
  for (QModelIndex row = FView->indexAt(QPoint(0, 0)); row.isValid(); row = FView->indexBelow(row)) {
    const QRect rect = FView->visualRect(row);
    if (rect.top() > area.bottom())
      break;
    bottom = rect.bottom();
    if (paint & toShowHorzGridLines)
      FDraw->DrawGridHLine(info, area.left(), area.right(), rect.bottom());
  }
  if (!(paint & toShowVertGridLines) || !FView->header())
    return;
  EachColumnEdge(*FView->header(), area.left(), area.right(),
                 [&](int Right) { FDraw->DrawGridVLine(info, area.top(), bottom, Right); });
}

bool TVTTreeSetup::eventFilter(QObject* Watched, QEvent* Event) {
  // Only these events move or repaint the layer. Any other may come while the view is being
  // destroyed (its children go last), when the view is no longer a tree view to look at.
  const QEvent::Type type = Event->type();
  if (type != QEvent::Resize && type != QEvent::Paint && type != QEvent::Move)
    return QObject::eventFilter(Watched, Event);
  FollowViewport(FView, FLines, Watched, Event);
  return QObject::eventFilter(Watched, Event);
}

TGridColors& TVTTreeSetup::GridColors() { return ViewGridColors(FView, Colors); }

void TVTTreeSetup::GridColorsChanged() { ViewGridColorsChanged(FView, Colors, FLines); }

THeaderColumnInfo TVTTreeSetup::HeaderColumn(int Column) const { return ViewHeaderColumn(FView, Column); }

int TVTTreeSetup::TopNode() const {
  return FView ? FView->indexAt(QPoint(0, 0)).row() : -1;
}

int TVTTreeSetup::NextVisible(int Node) const {
  if (!FView || !FView->model() || Node < 0)
    return -1;
  return Node + 1 < FView->model()->rowCount() ? Node + 1 : -1;
}

int TVTTreeSetup::NodeHeight(int Node) const {
  if (!FView || !FView->model())
    return 0;
  return FView->visualRect(FView->model()->index(Node, 0)).height();
}

QRect TVTTreeSetup::DisplayRect(int Node, int Column) const {
  if (!FView || !FView->model())
    return {};
  return FView->visualRect(FView->model()->index(Node, Column));
}

QPoint TVTTreeSetup::ClientOrigin() const {
  return FView ? FView->viewport()->mapToGlobal(QPoint(0, 0)) : QPoint();
}

int TVTTreeSetup::TextWidth(const QString& Text) const {
  return FView ? FView->fontMetrics().horizontalAdvance(Text) : 0;
}

} // namespace orv::ui
