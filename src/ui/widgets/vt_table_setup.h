#pragma once
// TVTTableSetup: the standard tree set-up of TVTHeaderDraw on a toolkit table view, for a
// virtual tree the program shows as a table (a results grid): the view's fonts, selection of
// one row or many, sorting by a header click, hot tracking, and the horizontal and vertical
// grid lines in the tree-line colour, drawn by DrawGridHLine and DrawGridVLine in place of the
// table's own.

#include "ui/widgets/vt_header_draw.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QTableView>

#include <memory>

namespace orv::ui {

class TVTTableSetup : public QObject, public TGridTree {
  Q_OBJECT
public:
  /// Owned by View; a view that is a TColorGrid keeps its colours there.
  explicit TVTTableSetup(QTableView* View);
  ~TVTTableSetup() override;

  /// The standard set-up (TVTHeaderDraw::InitVirtualTree) put on the view; applied again, it
  /// keeps the one set-up object.
  static TVTTableSetup* Apply(QTableView* View, bool AsGrid, bool WithSort, bool WithHot, bool AsRow);
  /// The set-up of View, when it has one.
  static TVTTableSetup* Of(const QTableView* View);
  /// Options changed here (ChangeSelectTreeOptions) reach the view.
  void ApplyOptions();
  TVTHeaderDraw& HeaderDraw() const { return *FDraw; }
  QTableView* View() const { return FView; }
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
  void HeaderClicked(int Column);

  QPointer<QTableView> FView;
  std::unique_ptr<TVTHeaderDraw> FDraw;
  QWidget* FLines = nullptr;
  bool FAutoSort = false;
};

} // namespace orv::ui
