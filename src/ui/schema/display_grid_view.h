#pragma once
// The grids page of the side-by-side display: the source grid on the left, the target grid on
// the right, each a tree view over a model of row indexes (TDisplayGridRows computes every
// text, state and colour from the index when the view paints it), and the centre column
// between them, our own widget, with an icon per row that exists on one side only or differs.
// The two grids scroll together; a right-button release over either opens the options menu.

#include "ui/schema/display_grids.h"
#include "ui/theme/color_targets.h"

#include <QtCore/QAbstractTableModel>
#include <QtGui/QColor>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace orv {
class TCompareResult;
class TScriptManager;
} // namespace orv

namespace orv::ui {

class TDisplayGridView;

/// One grid's model: rows by index, the mode's columns, the side's texts.
class TDisplayGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  TDisplayGridModel(const TDisplayGridRows& Rows, TGridSide Side, QObject* Parent);
  /// The columns and rows of the current mode, as Rows now holds them.
  void Rebuild();
  TGridSide Side() const { return FSide; }
  const TDisplayGridRows& Rows() const { return FRows; }
  std::function<TScriptManager*(TGridSide)> Manager;

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
  const TDisplayGridRows& FRows;
  TGridSide FSide;
  int FColumns = 0;
};

/// The colours the grids paint rows in, from the colour list.
struct TDisplayGridColors {
  QColor Normal, Different, Empty, NormalText, FocusText, Header, HeaderText, Centre;
};

/// A grid of one side; a colour-list grid, so the theme colours it.
class TDisplayGridView : public QTreeView, public TColorGrid {
  Q_OBJECT
public:
  TDisplayGridView(TDisplayGridModel& Model, QWidget* Parent);
  TDisplayGridModel& Model() const { return FModel; }
  TGridColors& GridColors() override { return FColors; }
  void GridColorsChanged() override;
  /// The rows shown now, top to bottom, with their rectangles in viewport coordinates.
  std::vector<std::pair<int, QRect>> VisibleRows() const;
  bool HasHorizontalRange() const;

  std::function<void(QPoint Global)> OnRightRelease;
  std::function<void()> OnScrolled;

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;
  /// A cell whose text is cut off shows it whole as its hint.
  bool viewportEvent(QEvent* Event) override;

private:
  TDisplayGridModel& FModel;
  TGridColors FColors;
};

class TDisplayGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TDisplayGridDelegate(TDisplayGridModel& Model, const TDisplayGridColors& Colors, QObject* Parent)
      : QStyledItemDelegate(Parent), FModel(Model), FColors(Colors) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  /// Rows tall enough for the box pictures, 3 pixels below the top.
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  /// Whether a cell is drawn bold: its row is not the same on both sides and the cell differs.
  bool IsBold(int Row, int Column) const;
  bool IgnoreCase = false;

private:
  TDisplayGridModel& FModel;
  const TDisplayGridColors& FColors;
};

/// The header of a grid in the colour list's header colours.
class TDisplayGridHeader : public QHeaderView {
  Q_OBJECT
public:
  TDisplayGridHeader(const TDisplayGridColors& Colors, QWidget* Parent);

protected:
  void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override;

private:
  const TDisplayGridColors& FColors;
};

/// The strip between the grids.
class TDisplayCentreColumn : public QWidget {
  Q_OBJECT
public:
  explicit TDisplayCentreColumn(QWidget* Parent) : QWidget(Parent) {}
  std::function<void(QPainter&)> OnPaint;

protected:
  void paintEvent(QPaintEvent* Event) override;
};

/// What the grids read of their display.
struct TDisplayGridHost {
  std::function<TScriptManager*(TGridSide)> Manager;
  /// The right button was released over a grid: the options menu opens there.
  std::function<void(QPoint Global)> OpenOptions;
};

class TDisplayGrids : public QWidget {
  Q_OBJECT
public:
  TDisplayGrids(QWidget* Parent, TDisplayGridHost Host);

  /// Shows the mode's rows of the result in both grids, then sizes the columns.
  void ShowMode(const TCompareResult* CR, TGridDisplayMode Mode, bool UseNameOrder, bool IgnoreCase);
  /// Empties both grids (the result is gone).
  void Clear();
  /// Column widths from the grids' client widths.
  void ResizeCols();
  /// The grid font one point larger, smaller or back to 9, the target grid following the source.
  void StepFont(TGridFontStep Step);
  int FontSize() const;
  /// The colour list's grid colours, row colours and centre colours.
  void SetAllColors();
  void RepaintCentre();

  const TDisplayGridRows& Rows() const { return FRows; }
  TDisplayGridView* SourceGrid() const { return FSource; }
  TDisplayGridView* TargetGrid() const { return FTarget; }
  TDisplayCentreColumn* Centre() const { return FCentre; }
  const TDisplayGridDelegate& SourceDelegate() const { return *FSourceDelegate; }
  const TDisplayGridDelegate& TargetDelegate() const { return *FTargetDelegate; }
  const TDisplayGridColors& Colors() const { return FColors; }
  /// The centre icons now shown: row and icon (1 cross, 2 right arrow, 3 double arrow).
  std::vector<std::pair<int, int>> CentreIcons() const;

protected:
  // Placed by hand: repaints the centre column's icons for the rows now shown (no geometry).
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  void SyncScroll(TDisplayGridView& From);
  void PaintCentre(QPainter& Painter);

  TDisplayGridHost FHost;
  TDisplayGridRows FRows;
  TDisplayGridColors FColors;
  TDisplayGridModel* FSourceModel = nullptr;
  TDisplayGridModel* FTargetModel = nullptr;
  TDisplayGridView* FSource = nullptr;
  TDisplayGridView* FTarget = nullptr;
  TDisplayGridDelegate* FSourceDelegate = nullptr;
  TDisplayGridDelegate* FTargetDelegate = nullptr;
  TDisplayCentreColumn* FCentre = nullptr;
  bool FSyncing = false;
};

/// The pictures of the grids: 1 a red cross, 2 a blue right arrow, 3 a double arrow, 6 a
/// ticked box, 7 an empty box.
QIcon DisplayGridImage(int Entry);

} // namespace orv::ui
