#pragma once
// The pictures and cell painting of a data compare project's setup grids: the named icons of
// the table selection page (Select Index, Configure Columns, the filter marks), the glyphs of
// the key and column grids (checked, unchecked, ignored, key, may join a key), the check-all
// and uncheck-all pair of a header, and the delegates that draw the cells by the pages' rules.

#include "ui/data/setup_column_rules.h"
#include "ui/widgets/vt_header_view.h"

#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;

namespace orv::ui {

class TSelectionTablesModel;

/// The model role that names a cell's glyph (a TColumnGlyph ordinal).
constexpr int kSetupGlyphRole = Qt::UserRole + 41;

/// What the table list and table mapping pages show alike for a row of Table: the Include
/// column's check state and glyph (Column 0), and a newly found pair's row shade in the look's
/// own colours; nothing for the other cells and roles.
std::optional<QVariant> IncludeRowData(const TDCTable& Table, int Column, int Role);

/// Cell's value for a row of the table list and table mapping pages; a row whose text cannot be
/// made stays empty, and a toast says why ("Cannot display item ..."): the other rows paint on.
QVariant GuardedSetupCell(const std::function<QVariant()>& Cell);

/// The title band of a setup page: 29 px of the program's light blue (in either look) holding
/// Title, grey, and Button at the right; both are re-parented into the band.
QWidget* SetupTitleBand(QWidget* Parent, QLabel* Title, QWidget* Button);

/// Adds the setup pages' pictures to the master icon collection (once).
void RegisterDataSetupIcons();
/// The named icon drawn Size x Size in Color (an invalid colour: the collection's fixed
/// colour); a null image for an unknown name. Kept once drawn.
QImage DataSetupIcon(const std::string& Name, int Size, const QColor& Color = QColor());
/// A glyph of the setup grids, 16 x 16; a null image for cgNone.
QImage ColumnGlyphImage(TColumnGlyph Glyph);
/// Draws the check-all glyph at Left and the uncheck-all glyph 16 px to its right, Top down.
void PaintCheckAllPair(QPainter& Painter, int Left, int Top);
/// The check-all and uncheck-all pair as one 32 x 16 picture (the pages' check-all label).
QPixmap CheckAllPairPixmap();

/// A grid's header whose Columns show the check-all and uncheck-all pair at their left edge,
/// 3 px down, where a click checks or unchecks that column of every row; their captions start
/// after the pair.
class TCheckPairHeader : public TVTHeaderView {
public:
  TCheckPairHeader(std::vector<int> Columns, QWidget* Parent);

protected:
  void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override;
  int CaptionIndent(int LogicalIndex) const override;

private:
  bool HasPair(int Column) const;
  std::vector<int> FColumns;
};

/// The buttons of a setup page's filter edit: the left one drops the menu `popFind` with the
/// check item "Case sensitive"; the right one shows a search picture, or a clear picture while a
/// filter is applied, and runs OnRight.
struct TFilterEditButtons {
  QMenu* popFind = nullptr;
  QAction* mCaseSensitive = nullptr;
  QAction* Left = nullptr;
  QAction* Right = nullptr;
  /// The right button's picture and text for an applied filter (clear) or none (search).
  void ShowApplied(bool Applied) const;
};
TFilterEditButtons AttachFilterEditButtons(QLineEdit* Edit, QWidget* Owner, std::function<void()> OnRight);

/// Where a pop-up of Size dropped at At stands in Area (screen coordinates): moved inside it,
/// 5 px from its edges; one larger than Area keeps to its left and top edges.
QPoint PopupInside(QPoint At, QSize Size, const QRect& Area);
/// PopupInside the window of DropsFrom (the main window the page lies in), within the work
/// area of the screen that holds At, so that the panel opens over the window it belongs to.
QPoint PopupInsideWindowOf(const QWidget& DropsFrom, QPoint At, QSize Size);

/// Vertical place of a setup cell's text: 5 px below the top, centred, or ending 6 px above the
/// bottom.
enum class TCellLine { clTop, clMiddle, clBottom };
/// Draws Text in Cell with an end ellipsis: left-aligned 3 px in, right-aligned 3 px before
/// the right edge, or centred when it fits with more than 2 px to spare (else as left-aligned).
void DrawSetupCellText(QPainter& Painter, const QRect& Cell, const QString& Text, TCellLine Line,
                       Qt::Alignment Horizontal, const QColor& Color);

/// The table selection grid: the check glyph, the owners and names on one or two lines, the
/// key and column cells with their icons on the focused row, and the filter mark.
class TSelectionCellDelegate : public QStyledItemDelegate {
public:
  TSelectionCellDelegate(const TSelectionTablesModel& Model, QAbstractItemView& View);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
  const TSelectionTablesModel& FModel;
  QAbstractItemView& FView;
};

/// A grid whose cells may carry a glyph (kSetupGlyphRole): the cell as usual, the glyph either
/// at the right edge (2 px in, 2 px below the top) or centred 2 px below the top in place of
/// the text.
class TGlyphCellDelegate : public QStyledItemDelegate {
public:
  /// Rows are RowHeight pixels high.
  TGlyphCellDelegate(int GlyphColumn, bool AtRightEdge, int RowHeight, QObject* Parent);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
  int FGlyphColumn;
  bool FAtRightEdge;
  int FRowHeight;
};

/// The column page's grid: the glyph of "Selected", the two-line source and target cells
/// (the second line smaller, in the focus colour on a selected row), and the conversions 3 px
/// in and 5 px down with the room the page keeps free at their outer edge; rows of 35 px.
class TColumnPageDelegate : public TGlyphCellDelegate {
public:
  explicit TColumnPageDelegate(QObject* Parent);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
};

} // namespace orv::ui
