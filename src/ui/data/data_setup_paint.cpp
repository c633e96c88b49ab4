/*
 * Draws the icons, headers and cells of the setup grids and works out where their pop-ups stand.
 * The named pictures enter the master icon collection once, and DataSetupIcon renders them on
 * demand and keeps the results; the check glyphs come from the shared small images instead. Each
 * delegate works on its own copy of the style option, has the style draw the background and
 * selection, and then lays text and glyphs over it. Models hand glyphs to the delegates as numbers
 * under kSetupGlyphRole, which IncludeRowData supplies for column 0.
 */
#include "ui/data/data_setup_paint.h"

#include "project/dc_tables.h"
#include "ui/base/shared_images.h"
#include "ui/data/data_selection.h"
#include "ui/data/table_selection_rules.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <tuple>

namespace orv::ui {

// Catches only what derives from std::exception; anything else passes on to the caller. The empty
// QVariant returned after a failure is what a view takes as no data.
QVariant GuardedSetupCell(const std::function<QVariant()>& Cell) {
  try {
    return Cell();
  } catch (const std::exception& error) {
    Dlg().Toast(std::string("Cannot display item ") + error.what(), 6000);
    return {};
  }
}

// Title must exist, while Button may be null, in which case the title has the whole band. The
// stretch of 1 on the title is what pushes the button to the right edge.
QWidget* SetupTitleBand(QWidget* Parent, QLabel* Title, QWidget* Button) {
  auto* band = new QWidget(Parent);
  band->setObjectName("pHead");
  band->setFixedHeight(29);
  // A plain child widget does not paint its palette's Window colour by itself, so without this the
  // colour set below would not show.
  band->setAutoFillBackground(true);
  QPalette colours = band->palette();
  colours.setColor(QPalette::Window, QColor(0xC0, 0xD7, 0xE9));
  band->setPalette(colours);
  auto* row = new QHBoxLayout(band);
  row->setContentsMargins(8, 0, 4, 0);
  Title->setParent(band);
  Title->setStyleSheet("color: #595959; background: transparent;");
  row->addWidget(Title, 1);
  if (Button) {
    Button->setParent(band);
    row->addWidget(Button);
  }
  return band;
}

// An empty optional means that nothing is decided here for this cell and role, which differs from
// an optional that holds a value.
std::optional<QVariant> IncludeRowData(const TDCTable& Table, int Column, int Role) {
  if (Column == 0 && Role == Qt::CheckStateRole)
    return Table.Include ? Qt::Checked : Qt::Unchecked;
  // Passed as an int because TGlyphCellDelegate reads the role with toInt and casts it back to
  // TColumnGlyph.
  if (Column == 0 && Role == kSetupGlyphRole)
    return int(Table.Include ? TColumnGlyph::cgChecked : TColumnGlyph::cgUnchecked);
  // Newly found pairs stand out by their Include state, in the look's own shades.
  if (Role == Qt::BackgroundRole && Table.NewMap)
    return ToQColor(TColorList::GetRowBackgroundColor(Table.Include ? TRowKind::rkIncluded : TRowKind::rkExcluded));
  return std::nullopt;
}

namespace {

// Our own pictures on a 16 by 16 view box. Black fills are recoloured when drawn; the glyphs
// of the column grids keep their own colours.
struct TSetupPicture {
  // Name is the key for DataSetupIcon and GlyphPictureName, so a rename must be made there too.
  // Body is only the inside of the svg element; RegisterDataSetupIcons adds the wrapper with the
  // view box.
  const char* Name;
  const char* Body;
};

// With the even-odd rule, an inner outline cuts a hole in the outer one. In "table-list" the small
// rectangles are cut out of the 14 by 12 block and leave the frame and the row lines.
const TSetupPicture kSetupPictures[] = {
    {"table-list", R"(<path fill="#000000" fill-rule="evenodd" d="M1 2h14v12H1zm1.5 1.5v2h11v-2zm0 3.5v2h3V7zm4.5 0v2h6.5V7zm-4.5 3.5v2h3v-2zm4.5 0v2h6.5v-2z"/>)"},
    {"double-column-edit", R"(<path fill="#000000" fill-rule="evenodd" d="M1 2h5v12H1zm1.5 1.5v9h2v-9zM7.5 2h5v5.2H11V3.5H9v9h1V14H7.5z"/><path fill="#000000" d="M14.1 8.4l1.4 1.4-4.7 4.7-1.9.5.5-1.9z"/>)"},
    {"arrow-down-a-z", R"(<path fill="#000000" d="M3.2 1h1.6v10.2l1.8-1.8 1.1 1.1L4 14.2.3 10.5l1.1-1.1 1.8 1.8z"/><path fill="#000000" fill-rule="evenodd" d="M11 1h1.6L15 7h-1.6l-.5-1.4h-2.2L10.2 7H8.6zm.8 1.9-.6 1.6h1.2z"/><path fill="#000000" d="M9 9h6v1.4l-3.8 3.2H15V15H9v-1.4l3.8-3.2H9z"/>)"},
    {"filter", R"(<path fill="#000000" d="M1 2h14l-5.5 6.5V14l-3-1.5v-4z"/>)"},
    {"magnifying-glass", R"(<path fill="#000000" d="M6.5 1a5.5 5.5 0 0 1 4.4 8.8l4 4-1.1 1.1-4-4A5.5 5.5 0 1 1 6.5 1zm0 1.5a4 4 0 1 0 0 8 4 4 0 0 0 0-8z"/>)"},
    {"circle-xmark", R"(<path fill="#000000" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM5.6 4.5 4.5 5.6 6.9 8l-2.4 2.4 1.1 1.1L8 9.1l2.4 2.4 1.1-1.1L9.1 8l2.4-2.4-1.1-1.1L8 6.9z"/>)"},
    {"filter-circle-xmark", R"(<path fill="#000000" d="M1 1h11L7.7 6v5L5.3 9.8V6z"/><path fill="#000000" fill-rule="evenodd" d="M12 8.5a3.5 3.5 0 1 1 0 7 3.5 3.5 0 0 1 0-7zm-1.4 1.4-.7.7 1.4 1.4-1.4 1.4.7.7 1.4-1.4 1.4 1.4.7-.7-1.4-1.4 1.4-1.4-.7-.7-1.4 1.4z"/>)"},
    {"rotate-right", R"(<path fill="#000000" d="M8 2a6 6 0 1 0 6 6h-1.6A4.4 4.4 0 1 1 8 3.6c1.2 0 2.3.5 3.1 1.3L9 7h5V2l-1.8 1.8A6 6 0 0 0 8 2z"/>)"},
    {"circle-info", R"(<path fill="#000000" fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm-.8 3v1.6h1.6V4zm0 3v5h1.6V7z"/>)"},
    {"data-key", R"(<circle cx="5" cy="8" r="3.6" fill="#C99A17"/><circle cx="5" cy="8" r="1.3" fill="#FFFFFF"/><path fill="#C99A17" d="M8 7h7v2h-1.2v2h-1.6V9H11v1.5H9.4V9H8z"/>)"},
    {"data-key-allowed", R"(<circle cx="5" cy="8" r="3" fill="none" stroke="#8A96A3" stroke-width="1.3"/><path fill="#8A96A3" d="M8 7.4h6.5v1.3H8zm4.4 1h1.3v2h-1.3z"/>)"},
    {"data-ignored", R"(<circle cx="8" cy="8" r="5.5" fill="none" stroke="#8A96A3" stroke-width="1.5"/><path d="M4.2 11.8l7.6-7.6" stroke="#8A96A3" stroke-width="1.5"/>)"},
};

// The box is 4 px wider than the icon, so a centred icon has 2 px free on either side.
constexpr int kSetupIconBox = 20;
constexpr int kSetupIconSize = 16;

// Null means that no named picture belongs to the glyph. ColumnGlyphImage deals with the check
// glyphs and cgNone before it asks here, and turns a null name into a null image.
const char* GlyphPictureName(TColumnGlyph Glyph) {
  switch (Glyph) {
  case TColumnGlyph::cgKey: return "data-key";
  case TColumnGlyph::cgMayJoinKey: return "data-key-allowed";
  case TColumnGlyph::cgIgnored: return "data-ignored";
  default: return nullptr;
  }
}

/// The text colour of a cell: the model's own, else the highlighted or the normal text.
QColor SetupCellColor(const QStyleOptionViewItem& Option, const QModelIndex& Index) {
  // The model's colour counts only on unselected rows; on a selected one it could be unreadable
  // against the highlight.
  const bool selected = Option.state & QStyle::State_Selected;
  if (!selected)
    if (const QVariant given = Index.data(Qt::ForegroundRole); given.isValid())
      return given.value<QColor>();
  return Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
}

/// The cell's background and selection as the style draws them, without its text or check.
void DrawSetupCellBack(QPainter* Painter, const QStyleOptionViewItem& Option) {
  // The style draws whatever the option still holds, so text, icon and both feature flags are
  // removed from a copy. The caller's option stays whole for its own drawing afterwards.
  QStyleOptionViewItem back(Option);
  back.text.clear();
  back.icon = QIcon();
  back.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  back.features &= ~QStyleOptionViewItem::HasDecoration;
  // An option without a widget falls back to the application's style.
  const QWidget* widget = Option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &back, Painter, widget);
}

// Left and Top are the image's top left corner. A null image, as cgNone gives, draws nothing.
void DrawSetupImage(QPainter* Painter, const QImage& Image, int Left, int Top) {
  if (!Image.isNull())
    Painter->drawImage(QPoint(Left, Top), Image);
}

/// The image centred in Box.
void DrawSetupImageCentred(QPainter* Painter, const QImage& Image, const QRect& Box) {
  if (Image.isNull())
    return;
  // A 16 px image in a 20 px box that starts at 100 lands at 100 + (20 - 16) / 2 = 102. An image
  // larger than the box gets a negative offset and hangs over on both sides.
  DrawSetupImage(Painter, Image, Box.left() + (Box.width() - Image.width()) / 2,
                 Box.top() + (Box.height() - Image.height()) / 2);
}

} // namespace

void RegisterDataSetupIcons() {
  static std::once_flag once;
  // Repeated calls cost next to nothing, so each function that needs the icons can call this
  // first. A name the collection already holds keeps its picture.
  std::call_once(once, [] {
    TSVGIconCollection& icons = MasterIcons();
    for (const TSetupPicture& picture : kSetupPictures)
      if (!icons.Has(picture.Name))
        icons.Add(picture.Name,
                  std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)") + picture.Body + "</svg>");
  });
}

// The colour is settled before the key is built, so a call without a colour and one that names the
// fixed colour share an entry. Entries are never dropped, and a null image is kept like any other
// result.
QImage DataSetupIcon(const std::string& Name, int Size, const QColor& Color) {
  // Must come before Render, which finds pictures by name; it spares callers any set-up order.
  RegisterDataSetupIcons();
  const TSVGIconCollection& icons = MasterIcons();
  const TColor color = Color.isValid() ? FromQColor(Color) : icons.FixedColor();
  // Drawn on the main thread only; a theme change gives a new fixed colour and a new key.
  static std::map<std::tuple<std::string, int, TColor>, QImage> drawn;
  const auto key = std::make_tuple(Name, Size, color);
  auto found = drawn.find(key);
  if (found == drawn.end())
    found = drawn.emplace(key, icons.Render(Name, QSize(Size, Size), color)).first;
  return found->second;
}

// The two check glyphs are taken from the shared images and ignore the icon colour. The others go
// through DataSetupIcon with no colour given, so they share its cache.
QImage ColumnGlyphImage(TColumnGlyph Glyph) {
  switch (Glyph) {
  case TColumnGlyph::cgChecked: return SmallImage(6).pixmap(kSetupIconSize, kSetupIconSize).toImage();
  case TColumnGlyph::cgUnchecked: return SmallImage(5).pixmap(kSetupIconSize, kSetupIconSize).toImage();
  case TColumnGlyph::cgNone: return {};
  default: break;
  }
  const char* name = GlyphPictureName(Glyph);
  return name ? DataSetupIcon(name, kSetupIconSize) : QImage();
}

// The one place that fixes the order and spacing of the pair; the header and CheckAllPairPixmap
// both draw through it.
void PaintCheckAllPair(QPainter& Painter, int Left, int Top) {
  DrawSetupImage(&Painter, ColumnGlyphImage(TColumnGlyph::cgChecked), Left, Top);
  DrawSetupImage(&Painter, ColumnGlyphImage(TColumnGlyph::cgUnchecked), Left + kSetupIconSize, Top);
}

QPixmap CheckAllPairPixmap() {
  QPixmap pair(2 * kSetupIconSize, kSetupIconSize);
  // A new pixmap's contents are undefined, so it must be cleared before glyphs with see-through
  // parts are drawn on it.
  pair.fill(Qt::transparent);
  QPainter painter(&pair);
  PaintCheckAllPair(painter, 0, 0);
  // Painting has to end before the pixmap is handed out, since a pixmap should not be copied while
  // a painter is active on it.
  painter.end();
  return pair;
}

TCheckPairHeader::TCheckPairHeader(std::vector<int> Columns, QWidget* Parent)
    : TVTHeaderView(Parent), FColumns(std::move(Columns)) {}

// Columns are compared as logical indexes, so a pair stays with its column when the sections are
// moved. The same test decides both the painting and the caption's indent, which keeps the text
// clear of the 32 px pair.
bool TCheckPairHeader::HasPair(int Column) const {
  return std::find(FColumns.begin(), FColumns.end(), Column) != FColumns.end();
}

void TCheckPairHeader::paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const {
  // The base leaves a clip of its own on the painter: nothing drawn after it would show.
  Painter->save();
  TVTHeaderView::paintSection(Painter, Rect, LogicalIndex);
  Painter->restore();
  if (HasPair(LogicalIndex))
    PaintCheckAllPair(*Painter, Rect.left(), Rect.top() + 3);
}

// The caption starts 34 px into the column: 4 of the base's own margin and 30 more.
int TCheckPairHeader::CaptionIndent(int LogicalIndex) const { return HasPair(LogicalIndex) ? 30 : 0; }

// Does nothing on a default-constructed struct, whose Right is still null.
void TFilterEditButtons::ShowApplied(bool Applied) const {
  if (!Right)
    return;
  // AttachFilterEditButtons registers both names before it sets Right, so they are known by the
  // time this runs.
  Right->setIcon(MasterIcons().Icon(Applied ? "circle-xmark" : "magnifying-glass", 16));
  Right->setText(Applied ? "Clear Filter" : "Search");
  // A tool tip set while a filter was applied goes away with the filter; applying one leaves the
  // tip as it is.
  if (!Applied)
    Right->setToolTip(QString());
}

// The menu belongs to Owner and the two edit actions to Edit, so the returned struct holds plain
// pointers that own nothing and may be copied. Owner is also the context of both connections,
// which end when it is destroyed.
TFilterEditButtons AttachFilterEditButtons(QLineEdit* Edit, QWidget* Owner, std::function<void()> OnRight) {
  TFilterEditButtons buttons;
  // Has to run before the first MasterIcons().Icon call below, or the names may not be there yet.
  RegisterDataSetupIcons();
  buttons.popFind = new QMenu(Owner);
  buttons.popFind->setObjectName("popFind");
  buttons.mCaseSensitive = buttons.popFind->addAction("Case sensitive");
  buttons.mCaseSensitive->setObjectName("mCaseSensitive");
  buttons.mCaseSensitive->setCheckable(true);
  buttons.Left = Edit->addAction(MasterIcons().Icon("filter", 16), QLineEdit::LeadingPosition);
  buttons.Left->setText("Filter options");
  // The lambda captures this pointer and not the struct, which is a local that is gone once the
  // function returns.
  QMenu* menu = buttons.popFind;
  // The point (0, height) is just below the edit's left corner, so the menu opens under it. popup
  // returns at once and does not wait for a choice.
  QObject::connect(buttons.Left, &QAction::triggered, Owner,
                   [menu, Edit] { menu->popup(Edit->mapToGlobal(QPoint(0, Edit->height()))); });
  buttons.Right = Edit->addAction(MasterIcons().Icon("magnifying-glass", 16), QLineEdit::TrailingPosition);
  buttons.Right->setText("Search");
  // OnRight may be empty; the button then does nothing.
  QObject::connect(buttons.Right, &QAction::triggered, Owner, [OnRight = std::move(OnRight)] {
    if (OnRight)
      OnRight();
  });
  return buttons;
}

// For an Area of 800 by 600 at the origin the inner area spans x 5 to 794. A pop-up 200 wide
// dropped at x 700 moves to min(700, 795 - 200) = 595 and ends at 794. The max is applied last, so
// when the pop-up is too large the left and top edges win.
QPoint PopupInside(QPoint At, QSize Size, const QRect& Area) {
  const QRect area = Area.adjusted(5, 5, -5, -5);
  const int x = std::max(area.left(), std::min(At.x(), area.right() + 1 - Size.width()));
  const int y = std::max(area.top(), std::min(At.y(), area.bottom() + 1 - Size.height()));
  return {x, y};
}

QPoint PopupInsideWindowOf(const QWidget& DropsFrom, QPoint At, QSize Size) {
  const QWidget* window = DropsFrom.window();
  // The top left point is mapped to the screen because the window's own coordinates start at 0;
  // the size leaves out the frame.
  QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
  // Gives null when At lies on no screen, for instance in a gap between monitors. The window's
  // screen is tried next, then the primary one.
  QScreen* screen = QGuiApplication::screenAt(At);
  if (!screen)
    screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    // The work area leaves out space such as a task bar. A window wholly outside it is ignored and
    // the work area alone is used, since an empty intersection would leave no room to place
    // anything.
    const QRect work = screen->availableGeometry();
    // A window partly off the screen: the part on it.
    area = area.intersects(work) ? area & work : work;
  }
  return PopupInside(At, Size, area);
}

// Measures and draws with the font already set on the painter, so a caller must set the font
// first. Pen and brush are restored afterwards.
void DrawSetupCellText(QPainter& Painter, const QRect& Cell, const QString& Text, TCellLine Line,
                       Qt::Alignment Horizontal, const QColor& Color) {
  // The 3 px margins on both sides use up 6 px, so a narrower cell has no room for text.
  if (Text.isEmpty() || Cell.width() <= 6)
    return;
  const QFontMetrics metrics(Painter.font());
  QRect area = Cell.adjusted(3, 0, -3, 0);
  Qt::Alignment align = Horizontal & Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft;
  // Centred text uses the full cell without margins. In a cell 100 px wide a text of up to 97 px
  // is centred; one of 98 px falls back to the left, where 94 px are left and the end is cut with
  // an ellipsis.
  if ((Horizontal & Qt::AlignHCenter) && metrics.horizontalAdvance(Text) < Cell.width() - 2) {
    area = Cell;
    align = Qt::AlignHCenter;
  }
  // Top and bottom lines get a box exactly one line high, so the vertical centring in the draw
  // call no longer moves them. In a cell from 0 to 39 with a 14 px font the bottom line starts at
  // 39 - 6 - 14 + 1 = 20 and ends at 33. The middle line keeps the cell's full height.
  if (Line == TCellLine::clTop)
    area = QRect(area.left(), Cell.top() + 5, area.width(), metrics.height());
  else if (Line == TCellLine::clBottom)
    area = QRect(area.left(), Cell.bottom() - 6 - metrics.height() + 1, area.width(), metrics.height());
  Painter.save();
  Painter.setPen(Color);
  Painter.setBrush(Qt::NoBrush);
  Painter.drawText(area, int(align | Qt::AlignVCenter) | Qt::TextSingleLine,
                   metrics.elidedText(Text, Qt::ElideRight, area.width()));
  Painter.restore();
}

// ---- The table selection grid ----

TSelectionCellDelegate::TSelectionCellDelegate(const TSelectionTablesModel& Model, QAbstractItemView& View)
    : QStyledItemDelegate(&View), FModel(Model), FView(View) {}

// The model and the view are held by reference and must outlive the painting. The style draws the
// background first, then the column number picks what goes on top.
void TSelectionCellDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                   const QModelIndex& Index) const {
  QStyleOptionViewItem opt(Option);
  initStyleOption(&opt, Index);
  DrawSetupCellBack(Painter, opt);
  // With no tables, or a row beyond the present list, only the background is drawn; this check
  // also guards the Items call below.
  if (!FModel.Tables || Index.row() >= FModel.Tables->Count())
    return;
  const TDCTable& table = *FModel.Tables->Items(Index.row());
  const QRect cell = opt.rect;
  // Only the row is compared, so the icons of columns 3 to 5 show for the whole current row,
  // whichever of its cells is current.
  const bool focused = FView.currentIndex().isValid() && FView.currentIndex().row() == Index.row();
  const bool selected = opt.state & QStyle::State_Selected;
  const QColor text = SetupCellColor(opt, Index);
  // Icons take the focus colour on the focused row, else the collection's fixed colour.
  const QColor icon_color = focused && selected ? opt.palette.color(QPalette::HighlightedText) : QColor();
  Painter->save();
  Painter->setFont(opt.font);
  // Equal source and target values are merged into one middle line; two lines therefore mean that
  // the sides differ.
  auto two_lines = [&](const std::string& Source, const std::string& Target) {
    if (Source == Target) {
      DrawSetupCellText(*Painter, cell, QString::fromStdString(Source), TCellLine::clMiddle, Qt::AlignLeft, text);
      return;
    }
    DrawSetupCellText(*Painter, cell, QString::fromStdString(Source), TCellLine::clTop, Qt::AlignLeft, text);
    DrawSetupCellText(*Painter, cell, QString::fromStdString(Target), TCellLine::clBottom, Qt::AlignLeft, text);
  };
  // right() is the last pixel inside the cell, hence the + 1: in a cell from 0 to 99 the box
  // covers 80 to 99.
  const QRect icon_box(cell.right() - kSetupIconBox + 1, cell.top(), kSetupIconBox, cell.height());
  switch (Index.column()) {
  case 0:
    DrawSetupImageCentred(Painter, ColumnGlyphImage(table.Selected() ? TColumnGlyph::cgChecked : TColumnGlyph::cgUnchecked),
                          cell);
    break;
  case 1: two_lines(table.SrcOwner, table.TgtOwner); break;
  case 2: two_lines(table.SrcTable, table.TgtTable); break;
  case 3:
    if (focused)
      DrawSetupImageCentred(Painter, DataSetupIcon("arrow-down-a-z", kSetupIconSize, icon_color), icon_box);
    // Room for the icon is kept only while it shows: 20 px of box and 1 px of gap. The centred
    // text thus moves left a little when the row gets the focus.
    DrawSetupCellText(*Painter, cell.adjusted(0, 0, focused ? -(kSetupIconBox + 1) : 0, 0),
                      QString::fromStdString(IndexCellText(table)), TCellLine::clMiddle, Qt::AlignHCenter, text);
    break;
  case 4: {
    if (focused)
      DrawSetupImageCentred(Painter, DataSetupIcon("double-column-edit", kSetupIconSize, icon_color), icon_box);
    // The special colour for a changed column count is left out on a selected row, where the
    // highlighted text colour has to stay readable.
    QColor color = text;
    if (ColumnCountChanged(table) && !selected)
      color = ToQColor(TColorList::AsColor(0x800080, 0xCBC0FF));
    // Unlike column 3, this keeps 23 px free on every row, so the text stays in place when the
    // icon appears.
    DrawSetupCellText(*Painter, cell.adjusted(0, 0, -(kSetupIconBox + 3), 0),
                      QString::fromStdString(ColumnsCellText(table)), TCellLine::clMiddle, Qt::AlignHCenter, color);
    break;
  }
  // A filter on either side is enough for the mark, which shows on any row. The plain filter icon
  // is only an offer on the focused row while both filters are empty.
  case 5:
    if (!table.SrcFilter.empty() || !table.TgtFilter.empty())
      DrawSetupImageCentred(Painter, DataSetupIcon("filter-circle-xmark", kSetupIconSize, icon_color), cell);
    else if (focused)
      DrawSetupImageCentred(Painter, DataSetupIcon("filter", kSetupIconSize, icon_color), cell);
    break;
  default: break;
  }
  Painter->restore();
}

// ---- Grids with glyphs ----

TGlyphCellDelegate::TGlyphCellDelegate(int GlyphColumn, bool AtRightEdge, int RowHeight, QObject* Parent)
    : QStyledItemDelegate(Parent), FGlyphColumn(GlyphColumn), FAtRightEdge(AtRightEdge), FRowHeight(RowHeight) {}

// Only the height is fixed; the width still comes from the content.
QSize TGlyphCellDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), FRowHeight);
}

void TGlyphCellDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  if (Index.column() != FGlyphColumn) {
    QStyledItemDelegate::paint(Painter, Option, Index);
    return;
  }
  QStyleOptionViewItem opt(Option);
  initStyleOption(&opt, Index);
  // A centred glyph takes the place of the text, so the text and the style's own check box are
  // removed first. At the right edge the cell keeps both and the glyph is drawn over it.
  if (!FAtRightEdge) {
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  }
  const QWidget* widget = opt.widget;
  (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, Painter, widget);
  // A cell without this role gives an invalid variant, which toInt reads as 0, so it is drawn as
  // the glyph with ordinal 0.
  const QImage glyph = ColumnGlyphImage(static_cast<TColumnGlyph>(Index.data(kSetupGlyphRole).toInt()));
  if (glyph.isNull())
    return;
  const QRect cell = opt.rect;
  // For a 16 px glyph in a cell that ends at pixel 99 the left edge is 99 - 2 - 16 + 1 = 82. It
  // covers 82 to 97 and leaves 2 px free.
  if (FAtRightEdge)
    DrawSetupImage(Painter, glyph, cell.right() - 2 - glyph.width() + 1, cell.top() + 2);
  else
    DrawSetupImage(Painter, glyph, cell.left() + (cell.width() - glyph.width()) / 2, cell.top() + 2);
}

// Column 2 holds the glyph, centred in place of text; the base's sizeHint makes the rows 35 px
// high.
TColumnPageDelegate::TColumnPageDelegate(QObject* Parent) : TGlyphCellDelegate(2, false, 35, Parent) {}

void TColumnPageDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  const int column = Index.column();
  if (column == 2) {
    TGlyphCellDelegate::paint(Painter, Option, Index);
    return;
  }
  QStyleOptionViewItem opt(Option);
  initStyleOption(&opt, Index);
  DrawSetupCellBack(Painter, opt);
  // Read from the model and not from opt.text: initStyleOption replaces line breaks with Unicode
  // line separators there, and the search for '\n' below would find none.
  const QString text = Index.data(Qt::DisplayRole).toString();
  if (text.isEmpty())
    return;
  const QRect cell = opt.rect;
  const bool selected = opt.state & QStyle::State_Selected;
  Painter->save();
  Painter->setFont(opt.font);
  const QFontMetrics metrics(opt.font);
  // The two outer columns mirror each other: column 0 is right-aligned with 18 px free on its
  // left, column 4 left-aligned with 23 px free on its right. Both lean towards the middle of the
  // grid.
  if (column == 0 || column == 4) {
    // The conversion: 3 px in, 5 px down, the page's free room kept at the outer edge.
    const QRect area = column == 0 ? cell.adjusted(18, 5, -3, 0) : cell.adjusted(3, 5, -23, 0);
    Painter->setPen(SetupCellColor(opt, Index));
    Painter->drawText(QRect(area.left(), area.top(), area.width(), metrics.height()),
                      int((column == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter) | Qt::TextSingleLine,
                      metrics.elidedText(text, Qt::ElideRight, area.width()));
    Painter->restore();
    return;
  }
  // Only the first line break splits: "a\nb" gives split 1, then "a" and "b". Without a break
  // indexOf returns -1 and the whole text is the first line.
  const int split = text.indexOf('\n');
  const QString first = split < 0 ? text : text.left(split);
  const QString second = split < 0 ? QString() : text.mid(split + 1);
  // Column 1 leans right, towards the glyph in column 2, and the remaining column leans left
  // towards it from the other side.
  const Qt::Alignment align = column == 1 ? Qt::AlignRight : Qt::AlignLeft;
  const QRect area = cell.adjusted(3, 0, -3, 0);
  Painter->setPen(SetupCellColor(opt, Index));
  // A single line is centred by hand: 15 px of text in a 35 px row starts 10 px down. With a
  // second line the first moves up to 2 px below the top to make room.
  const QRect first_rect = second.isEmpty()
                               ? QRect(area.left(), cell.top() + (cell.height() - metrics.height()) / 2, area.width(),
                                       metrics.height())
                               : QRect(area.left(), cell.top() + 2, area.width(), metrics.height());
  Painter->drawText(first_rect, int(align | Qt::AlignVCenter) | Qt::TextSingleLine,
                    metrics.elidedText(first, Qt::ElideRight, area.width()));
  if (!second.isEmpty()) {
    QFont small = opt.font;
    small.setPointSize(8);
    Painter->setFont(small);
    // The smaller font needs its own metrics; those of the first line would give the wrong height
    // and cut the text at the wrong place.
    const QFontMetrics small_metrics(small);
    // The model's own colour applies to the first line only; this one takes the palette's colour.
    Painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Leaves 2 px between the lines: a first line covering 2 to 16 puts the second at 19.
    Painter->drawText(QRect(area.left(), first_rect.bottom() + 1 + 2, area.width(), small_metrics.height()),
                      int(align | Qt::AlignVCenter) | Qt::TextSingleLine,
                      small_metrics.elidedText(second, Qt::ElideRight, area.width()));
  }
  Painter->restore();
}

} // namespace orv::ui
