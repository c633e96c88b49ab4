#pragma once
// TVTTreeSetup: the standard tree set-up and the grid lines of TVTHeaderDraw on a toolkit tree
// view. It answers the header drawing's questions from the view, runs InitVirtualTree on
// them and puts the result on the view: its font and its header's, selection by rows or
// cells, one or many, sorting, hot tracking, the tree's buttons and root, and the horizontal
// and vertical grid lines in the tree-line colour, drawn by DrawGridHLine and DrawGridVLine.

#include "ui/widgets/vt_header_draw.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QTreeView>

#include <memory>


namespace orv::ui {

class TVTTreeSetup : public QObject, public TGridTree {
  Q_OBJECT
public:
  /// Owned by View; a view that is a TColorGrid keeps its colours there.
  explicit TVTTreeSetup(QTreeView* View);
  ~TVTTreeSetup() override;

  /// The standard set-up (TVTHeaderDraw::InitVirtualTree) put on the view.
  static TVTTreeSetup* Apply(QTreeView* View, bool AsGrid, bool WithSort, bool WithHot, bool AsRow);
  /// The set-up of View, when it has one.
  static TVTTreeSetup* Of(const QTreeView* View);
  /// Options changed here (ChangeSelectTreeOptions) reach the view.
  void ApplyOptions();
  TVTHeaderDraw& HeaderDraw() const { return *FDraw; }
  QTreeView* View() const { return FView; }
  /// The grid lines the view shows now, in its viewport: painted after the view's own paint.
  void PaintGridLines(QPainter& Painter) const;

  TGridColors& GridColors() override;
  void GridColorsChanged() override;
  THeaderColumnInfo HeaderColumn(int Column) const override;
  int TopNode() const override;
  int NextVisible(int Node) const override;
  int NodeHeight(int Node) const override;
  QRect DisplayRect(int Node, int Column) const override;
  QPoint ClientOrigin() const override;
  int TextWidth(const QString& Text) const override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QPointer<QTreeView> FView;
  std::unique_ptr<TVTHeaderDraw> FDraw;
  QWidget* FLines = nullptr;
};

} // namespace orv::ui
