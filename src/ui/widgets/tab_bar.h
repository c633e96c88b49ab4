#pragma once
// TLTabBar: a row of tabs painted by a TJvTabBarWinXPainter. It starts dragging a tab only
// past a distance threshold, closes a tab on a middle click (after the close query) and
// finds the next or previous selectable tab with wrap-around.

#include <QtCore/QPoint>
#include <QtGui/QImage>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::ui {

class TLTabBar;
class TJvTabBarWinXPainter;

class TLTabBarItem {
public:
  explicit TLTabBarItem(TLTabBar& ABar) : FBar(&ABar) {}

  TLTabBar& Bar() const { return *FBar; }
  int Index() const;
  bool Selected() const;
  bool Hot() const;
  bool Closing() const;
  /// Visible, enabled and not refused by the bar's selection check.
  bool CanSelect() const;

  std::string Caption;
  /// The state the painter shows: 1 no close button, 20 and 21 busy.
  int Tag = 0;
  bool Visible = true;
  bool Enabled = true;
  /// Shown when the pointer rests on the tab; empty: the bar's own hint.
  std::string Hint;
  /// Index into the bar's Images, or -1.
  int ImageIndex = -1;
  /// Where the bar laid the tab out last.
  QRect DisplayRect;

private:
  TLTabBar* FBar;
};

class TLTabBar : public QWidget {
  Q_OBJECT
public:
  explicit TLTabBar(QWidget* AParent = nullptr);
  ~TLTabBar() override;

  TLTabBarItem& AddTab(const std::string& ACaption);
  /// Adds a tab at APosition (negative or past the end: at the end).
  TLTabBarItem& InsertTab(const std::string& ACaption, int APosition);
  /// Removes and frees ATab; the selected tab passes to the next one only with SelectNext.
  void DeleteTab(TLTabBarItem& ATab, bool SelectNext);
  int Count() const { return int(FTabs.size()); }
  TLTabBarItem& Tab(int AIndex) const { return *FTabs[std::size_t(AIndex)]; }
  int IndexOf(const TLTabBarItem* ATab) const;
  /// Moves ATab to AIndex, as a drop on the tab there does; an index outside the bar does nothing.
  void MoveTab(TLTabBarItem& ATab, int AIndex);

  TLTabBarItem* SelectedTab() const { return FSelectedTab; }
  void SetSelectedTab(TLTabBarItem* ATab);
  TLTabBarItem* HotTab() const { return FHotTab; }
  TLTabBarItem* ClosingTab() const { return FClosingTab; }
  TLTabBarItem* TabAt(QPoint APos) const;

  /// The next (or previous) visible tab that can be selected after the selected one, wrapping
  /// around; nullptr when there is none.
  TLTabBarItem* FindAdjacentVisibleTab(bool AMoveForward) const;
  /// Forgets a pending drag.
  void StopDrag() { FCanDrag = false; }
  bool CanDrag() const { return FCanDrag; }
  /// The tab being dragged, or nullptr.
  TLTabBarItem* DraggingTab() const { return FDragTab; }

  /// Asks the close query (OnTabClosing) and closes ATab when it allows; true when closed.
  bool TryCloseTab(TLTabBarItem& ATab);

  TJvTabBarWinXPainter* Painter() const { return FPainter; }
  void SetPainter(TJvTabBarWinXPainter* APainter);

  int DragThreshold = 10;
  bool DragOnlySelectedTab = false;
  bool AllowTabMoving = true;
  bool CloseButton = true;
  /// The bar's own painter gets its close picture from the colour list when the bar first
  /// paints and at every change of look; a window that prepares its own picture turns it off.
  bool AutoCloseImage = true;
  /// Gives the bar's own painter the colour list's close picture (nothing when the bar shows
  /// no close buttons, paints with another painter or has no colour list to ask).
  void PrepareCloseImage();
  bool HotTracking = true;
  bool AutoFreeClosedTabs = true;
  /// Left of the first tab (and the themed caption's indent).
  int Margin = 8;
  int RightMargin = 0;
  std::vector<QImage> Images;

  /// The close query: false keeps the tab.
  std::function<bool(TLTabBarItem&)> OnTabClosing;
  /// After a tab was closed (before it is freed).
  std::function<void(TLTabBarItem&)> OnTabClosed;
  std::function<void(TLTabBarItem*)> OnTabSelected;
  /// A drag began with this tab.
  std::function<void(TLTabBarItem&)> OnDragStart;
  /// The user dropped a dragged tab at a new place (after the move).
  std::function<void(TLTabBarItem&)> OnTabMoved;
  /// Whether a dragged tab may be dropped on Target; unset: always.
  std::function<bool(const TLTabBarItem& Dragged, const TLTabBarItem& Target)> OnDragOver;
  /// A further check of whether a tab can be selected.
  std::function<bool(const TLTabBarItem&)> OnTabSelecting;
  /// A double click on the bar (after the click's own selection).
  std::function<void()> OnDblClick;

  /// Lays the tabs out in a row from Margin. When they do not fit, two scroll buttons at the
  /// right end move the row by a tab; a newly selected or added tab is scrolled into view.
  void Relayout();
  /// The first tab of the row as scrolled (an index into the tabs).
  int FirstShownTab() const { return FFirstTab; }
  QToolButton* ScrollLeftButton() const { return FScrollLeft; }
  QToolButton* ScrollRightButton() const { return FScrollRight; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  bool event(QEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  // Placed by hand: the painted tabs are laid out again for the new width.
  void resizeEvent(QResizeEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

private:
  void SetHotTab(TLTabBarItem* ATab);
  void ScrollBy(int AStep);
  /// Whether the next Relayout brings the selected tab into view.
  bool FShowSelected = true;
  int FFirstTab = 0;
  QToolButton* FScrollLeft = nullptr;
  QToolButton* FScrollRight = nullptr;
  void RemoveTab(TLTabBarItem& ATab);
  void ReportFocus();

  std::vector<std::unique_ptr<TLTabBarItem>> FTabs;
  TLTabBarItem* FSelectedTab = nullptr;
  TLTabBarItem* FHotTab = nullptr;
  TLTabBarItem* FClosingTab = nullptr;
  TLTabBarItem* FDragTab = nullptr;
  TJvTabBarWinXPainter* FPainter = nullptr;
  std::unique_ptr<TJvTabBarWinXPainter> FOwnPainter;
  QPoint FDragStart;
  bool FCanDrag = false;
};

} // namespace orv::ui
