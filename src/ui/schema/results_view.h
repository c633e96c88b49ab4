#pragma once
// The results tree of the schema compare tab: a model over the row records (TCompareRows),
// indexed by group and position; a delegate that paints the icons, the two-line names and the
// group rows, and that gives the rectangles its clicks and hints test; the tree view itself.

#include "ui/widgets/vt_header_view.h"
#include "ui/base/shared_images.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/group_row_text.h"

#include <QtCore/QAbstractItemModel>
#include <QtGui/QIcon>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>

#include <functional>
#include <vector>

namespace orv::ui {


class TResultsModel : public QAbstractItemModel {
  Q_OBJECT
public:
  explicit TResultsModel(QObject* Parent = nullptr) : QAbstractItemModel(Parent) {}

  /// Shows Rows (nil: nothing); the caller keeps them.
  void SetRows(TCompareRows* Rows);
  TCompareRows* Rows() const { return FRows; }
  /// Repaints everything after the rows changed in place (checks, order).
  void RowsChanged();
  /// The row's texts: the type name of column 0 and the modified-date setting.
  std::function<std::string(const TResult&)> TypeName;
  bool ShowModDate = false;
  /// The status hints read the direction.
  bool Switched = false;
  bool DependIgnored = false;
  /// Each column's horizontal alignment, as designed until the user cycles it.
  Qt::Alignment Align[7] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter,
                            Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft};
  /// Left, centre, right, left; repaints the column.
  void CycleAlignment(int Column);

  TResult* RowAt(const QModelIndex& Index) const;
  /// The group record of a group row; nil for item rows.
  const TResultGroup* GroupAt(const QModelIndex& Index) const;
  bool IsGroupRow(const QModelIndex& Index) const { return GroupAt(Index) != nullptr; }
  QModelIndex IndexOf(const TResult* Row, int Column = 0) const;
  QModelIndex GroupIndex(int Group, int Column = 0) const;

  QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
  QModelIndex parent(const QModelIndex& Child) const override;
  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
  TCompareRows* FRows = nullptr;
};

/// The parts of a group row that a click or a hint finds, left to right.
enum class TGroupPart { gpNone, gpExpand, gpCheck, gpUnCheck, gpObject, gpName };

/// One counter of a group row: its small image, its text and where it stands.
struct TGroupCounter {
  int Image = -1;
  QString Text;
  QRect Rect;
};

/// Where the parts of one group row stand: the expand picture (down while the group is open
/// and shows a row, else up), the check and uncheck glyphs when the group offers them, the
/// group's picture, the name, and at the right edge the counters (not in target, different,
/// not in source, same from left to right, same 5 px from the edge, 2 px apart).
struct TGroupRowParts {
  QRect Expand, Check, UnCheck, Object, Name;
  bool ExpandedPicture = false;
  bool CheckGlyphs = false;
  std::vector<TGroupCounter> Counters;
  TGroupPart PartAt(QPoint At) const;
};
/// The parts of a group row in RowRect for Look, with Counters' texts measured by Metrics.
TGroupRowParts GroupRowParts(const QRect& RowRect, const TGroupRowLook& Look, const TResultGroup& Group,
                             bool Expanded, const QFontMetrics& Metrics);

class TResultsDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TResultsDelegate(TResultsModel& Model, QTreeView& Tree) : QStyledItemDelegate(&Tree), FModel(Model), FTree(Tree) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  /// A group row's hints come from the glyph under the pointer.
  bool helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                 const QModelIndex& Index) override;
  /// The parts of the group row of Index as it is painted; empty parts for an item row.
  TGroupRowParts GroupParts(const QModelIndex& Index) const;

private:
  void PaintGroup(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index,
                  const TResultGroup& Group) const;
  TResultsModel& FModel;
  QTreeView& FTree;
};

/// The check column's header: the check and uncheck glyphs side by side.
class TResultsHeader : public TVTHeaderView {
  Q_OBJECT
public:
  explicit TResultsHeader(QWidget* Parent);
  /// The glyph areas of the check column (4) in header coordinates, as clicks test them:
  /// check strictly between left + 4 and left + 17, uncheck between left + 20 and left + 34.
  static bool InCheckGlyph(int X, int ColumnLeft) { return X > ColumnLeft + 4 && X < ColumnLeft + 17; }
  static bool InUnCheckGlyph(int X, int ColumnLeft) { return X > ColumnLeft + 20 && X < ColumnLeft + 34; }
  /// A click on a column: its logical index, the x in header coordinates and the modifiers.
  std::function<void(int Column, int X, Qt::KeyboardModifiers Modifiers)> OnClick;
  /// A right-button press on a column.
  std::function<void(int Column)> OnRightPress;

protected:
  void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

/// The tree: its keys and clicks go to the tab. Assistive tools read it as Qt's trees are read
/// (a header row, then one cell a column for each row shown), its check column as check boxes
/// (results_accessible.h).
class TResultsTree : public QTreeView {
  Q_OBJECT
public:
  explicit TResultsTree(QWidget* Parent);
  /// A key the tab takes; true when it handled it.
  std::function<bool(QKeyEvent*)> OnKey;
  /// A press on a cell (index, position in viewport coordinates, modifiers).
  std::function<void(const QModelIndex&, QPoint, Qt::KeyboardModifiers)> OnCellPress;
  std::function<void(const QModelIndex&)> OnDoubleClick;
  std::function<void()> OnResized;
  /// An assistive tool toggled the check box of the row of Index: the tab applies its check
  /// rule as for a click on the check cell.
  std::function<void(const QModelIndex&)> OnToggleCheck;
  std::vector<TResult*> SelectedRows() const;

  /// The rows as the tree shows them, top to bottom: group rows, the rows of expanded groups,
  /// without the hidden (filtered) ones. Their column 0 index; invalid outside.
  int ShownRowCount() const;
  QModelIndex ShownRow(int Ordinal) const;
  /// The position of Index's row among the shown rows; -1 when it is not shown.
  int ShownOrdinal(const QModelIndex& Index) const;
  /// Tells assistive tools that the check of Index's row changed, or, for an invalid Index,
  /// that any row's check may have.
  void NotifyChecksChanged(const QModelIndex& Index = {});

  void doItemsLayout() override;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  // Placed by hand: tells the tab, which computes its column widths from the new width.
  void resizeEvent(QResizeEvent* Event) override;

private:
  const std::vector<QModelIndex>& Shown() const;
  mutable std::vector<QModelIndex> FShown;
  mutable bool FShownValid = false;
};

} // namespace orv::ui
