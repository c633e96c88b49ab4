#pragma once
// TVTHeaderView: a grid view's column header painted by TVTHeaderDraw in the colour list's
// Grid.Header and Grid.HeaderHot colours (so it follows the light and dark looks), with the
// sort arrow the view asks for drawn over it.

#include "ui/widgets/vt_header_draw.h"

#include <QtWidgets/QHeaderView>

#include <memory>

namespace orv::ui {

class TVTHeaderView : public QHeaderView, public TGridTree {
  Q_OBJECT
public:
  explicit TVTHeaderView(QWidget* Parent = nullptr);
  ~TVTHeaderView() override;

  TVTHeaderDraw& HeaderDraw() const { return *FHeaderDraw; }
  /// The section under the mouse, -1 for none.
  int HotSection() const { return FHot; }

  // TGridTree, as far as a header answers it.
  THeaderColumnInfo HeaderColumn(int Column) const override;
  int TopNode() const override { return -1; }
  int NextVisible(int) const override { return -1; }
  int NodeHeight(int) const override { return 0; }
  QRect DisplayRect(int, int) const override { return {}; }
  QPoint ClientOrigin() const override;
  int TextWidth(const QString& Text) const override;

protected:
  void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override;
  /// Pixels the caption of a column starts further right (a header that draws a picture of its
  /// own at the left edge leaves it room).
  virtual int CaptionIndent(int /*LogicalIndex*/) const { return 0; }
  void changeEvent(QEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

private:
  std::unique_ptr<TVTHeaderDraw> FHeaderDraw;
  int FHot = -1;
};

} // namespace orv::ui
