#include "ui/widgets/tab_bar.h"

#include "ui/base/caption_marks.h"
#include "ui/widgets/tab_painter.h"
#include "core/diagnostics.h"
#include "ui/theme/color_list.h"
#include "ui/theme/svg_icons.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace orv::ui {

namespace {
// The bar paints its tabs itself, so assistive tools learn of them from these interfaces: a
// page tab list whose value is the selected tab's caption, with one page tab per visible tab
// (its caption, hint, place and selected state; pressing it selects it).
class TTabBarAccessible;

/// The visible tabs of Bar, in order.
std::vector<TLTabBarItem*> VisibleTabsOf(const TLTabBar& Bar) {
  std::vector<TLTabBarItem*> tabs;
  for (int i = 0; i < Bar.Count(); ++i)
    if (Bar.Tab(i).Visible)
      tabs.push_back(&Bar.Tab(i));
  return tabs;
}

QString TabCaptionText(const std::string& Caption) {
  return CaptionWithoutMarks(QString::fromStdString(Caption));
}

class TTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
  TTabAccessible(TLTabBar* ABar, int AIndex) : FBar(ABar), FIndex(AIndex) {}
  TLTabBarItem* Item() const {
    if (!FBar)
      return nullptr;
    const std::vector<TLTabBarItem*> tabs = VisibleTabsOf(*FBar);
    return FIndex < int(tabs.size()) ? tabs[std::size_t(FIndex)] : nullptr;
  }
  bool isValid() const override { return Item() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QAccessibleInterface* bar = parent();
    return bar ? bar->window() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return FBar ? QAccessible::queryAccessibleInterface(FBar.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text AText) const override {
    const TLTabBarItem* item = Item();
    if (!item)
      return {};
    if (AText == QAccessible::Name)
      return TabCaptionText(item->Caption);
    if (AText == QAccessible::Description)
      return QString::fromStdString(item->Hint);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const TLTabBarItem* item = Item();
    if (!item || !FBar)
      return {};
    return QRect(FBar->mapToGlobal(item->DisplayRect.topLeft()), item->DisplayRect.size());
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override {
    QAccessible::State state;
    const TLTabBarItem* item = Item();
    if (!item) {
      state.invalid = true;
      return state;
    }
    state.selectable = true;
    state.selected = item->Selected();
    state.focusable = true;
    state.focused = item->Selected() && FBar->hasFocus();
    state.disabled = !item->Enabled;
    state.hotTracked = item->Hot();
    state.invisible = item->DisplayRect.isEmpty();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType AType) override {
    return AType == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& AName) override {
    TLTabBarItem* item = Item();
    if (AName == pressAction() && item && item->CanSelect())
      FBar->SetSelectedTab(item);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  QPointer<TLTabBar> FBar;
  int FIndex;
};

class TTabBarAccessible : public QAccessibleWidget {
public:
  explicit TTabBarAccessible(QWidget* AWidget)
      : QAccessibleWidget(AWidget, QAccessible::PageTabList) {}
  ~TTabBarAccessible() override {
    for (QAccessible::Id id : std::as_const(FChildren))
      QAccessible::deleteAccessibleInterface(id);
  }
  TLTabBar* Bar() const { return static_cast<TLTabBar*>(widget()); }
  QString text(QAccessible::Text AText) const override {
    if (AText != QAccessible::Value)
      return QAccessibleWidget::text(AText);
    const TLTabBarItem* selected = Bar()->SelectedTab();
    return selected ? TabCaptionText(selected->Caption) : QString();
  }
  int childCount() const override { return int(VisibleTabsOf(*Bar()).size()); }
  QAccessibleInterface* child(int AIndex) const override {
    if (AIndex < 0 || AIndex >= childCount())
      return nullptr;
    if (auto found = FChildren.constFind(AIndex); found != FChildren.constEnd())
      return QAccessible::accessibleInterface(*found);
    auto* tab = new TTabAccessible(Bar(), AIndex);
    FChildren.insert(AIndex, QAccessible::registerAccessibleInterface(tab));
    return tab;
  }
  int indexOfChild(const QAccessibleInterface* AChild) const override {
    for (auto it = FChildren.constBegin(); it != FChildren.constEnd(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == AChild)
        return it.key() < childCount() ? it.key() : -1;
    return -1;
  }
  QAccessibleInterface* childAt(int X, int Y) const override {
    const QPoint at = Bar()->mapFromGlobal(QPoint(X, Y));
    const std::vector<TLTabBarItem*> tabs = VisibleTabsOf(*Bar());
    for (std::size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i]->DisplayRect.contains(at))
        return child(int(i));
    return nullptr;
  }

private:
  mutable QHash<int, QAccessible::Id> FChildren;
};

QAccessibleInterface* TabBarAccessibleFactory(const QString& AClassName, QObject* AObject) {
  if (AClassName == QLatin1String("orv::ui::TLTabBar") && AObject && AObject->isWidgetType())
    return new TTabBarAccessible(static_cast<QWidget*>(AObject));
  return nullptr;
}
} // namespace

int TLTabBarItem::Index() const { return FBar->IndexOf(this); }
bool TLTabBarItem::Selected() const { return FBar->SelectedTab() == this; }
bool TLTabBarItem::Hot() const { return FBar->HotTab() == this; }
bool TLTabBarItem::Closing() const { return FBar->ClosingTab() == this; }
bool TLTabBarItem::CanSelect() const {
  return Visible && Enabled && (!FBar->OnTabSelecting || FBar->OnTabSelecting(*this));
}

TLTabBar::TLTabBar(QWidget* AParent) : QWidget(AParent) {
  // Each time: the application object's end clears Qt's factory list, and a later one (a
  // test program that starts the window twice) would read no tab of the bar. Qt keeps one
  // entry per factory.
  QAccessible::installFactory(TabBarAccessibleFactory);
  FOwnPainter = std::make_unique<TJvTabBarWinXPainter>();
  SetPainter(FOwnPainter.get());
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(tr("Tabs"));
}

TLTabBar::~TLTabBar() = default;

TLTabBarItem& TLTabBar::AddTab(const std::string& ACaption) {
  FTabs.push_back(std::make_unique<TLTabBarItem>(*this));
  FTabs.back()->Caption = ACaption;
  FShowSelected = true;
  Relayout();
  return *FTabs.back();
}

TLTabBarItem& TLTabBar::InsertTab(const std::string& ACaption, int APosition) {
  const std::size_t at = APosition < 0 || APosition > Count() ? FTabs.size() : std::size_t(APosition);
  auto& tab = *FTabs.insert(FTabs.begin() + std::ptrdiff_t(at), std::make_unique<TLTabBarItem>(*this));
  tab->Caption = ACaption;
  Relayout();
  return *tab;
}

void TLTabBar::DeleteTab(TLTabBarItem& ATab, bool SelectNext) {
  if (!SelectNext && FSelectedTab == &ATab)
    FSelectedTab = nullptr;
  RemoveTab(ATab);
}

void TLTabBar::MoveTab(TLTabBarItem& ATab, int AIndex) {
  const int from = IndexOf(&ATab);
  if (from < 0 || AIndex < 0 || AIndex >= Count() || AIndex == from)
    return;
  auto moved = std::move(FTabs[std::size_t(from)]);
  FTabs.erase(FTabs.begin() + from);
  FTabs.insert(FTabs.begin() + AIndex, std::move(moved));
  Relayout();
}

int TLTabBar::IndexOf(const TLTabBarItem* ATab) const {
  for (std::size_t i = 0; i < FTabs.size(); ++i)
    if (FTabs[i].get() == ATab)
      return int(i);
  return -1;
}

void TLTabBar::SetSelectedTab(TLTabBarItem* ATab) {
  if (ATab == FSelectedTab)
    return;
  FSelectedTab = ATab;
  FShowSelected = true;
  Relayout();
  ReportFocus();
  if (OnTabSelected)
    OnTabSelected(ATab);
}

void TLTabBar::ReportFocus() {
  if (!QAccessible::isActive())
    return;
  QAccessibleValueChangeEvent event(this, FSelectedTab ? QString::fromStdString(FSelectedTab->Caption)
                                                       : QString());
  QAccessible::updateAccessibility(&event);
}

void TLTabBar::SetPainter(TJvTabBarWinXPainter* APainter) {
  if (FPainter)
    disconnect(FPainter, nullptr, this, nullptr);
  FPainter = APainter ? APainter : FOwnPainter.get();
  connect(FPainter, &TJvTabBarWinXPainter::PainterChanged, this, [this] { Relayout(); });
  Relayout();
}

TLTabBarItem* TLTabBar::TabAt(QPoint APos) const {
  for (const auto& tab : FTabs)
    if (tab->Visible && tab->DisplayRect.contains(APos))
      return tab.get();
  return nullptr;
}

TLTabBarItem* TLTabBar::FindAdjacentVisibleTab(bool AMoveForward) const {
  const int count = Count();
  if (count == 0)
    return nullptr;
  int start = 0;
  int tries = count;
  if (FSelectedTab) {
    start = FSelectedTab->Index();
    if (start < 0)
      return nullptr;
    tries = count - 1;
  } else {
    start = AMoveForward ? -1 : 0;
  }
  for (int i = 1; i <= tries; ++i) {
    const int index = AMoveForward ? (start + i) % count : (start + 2 * count - i) % count;
    TLTabBarItem& tab = Tab(index);
    if (tab.Visible && tab.CanSelect())
      return &tab;
  }
  return nullptr;
}

void TLTabBar::Relayout() {
  const int top = FPainter ? FPainter->TabTopMargin() : 0;
  const int divider = FPainter ? FPainter->GetDividerWidth() : 0;
  const int count = Count();
  std::vector<QSize> sizes(static_cast<std::size_t>(count));
  int full = Margin;
  for (int i = 0; i < count; ++i)
    if (FTabs[std::size_t(i)]->Visible) {
      sizes[std::size_t(i)] = FPainter->GetTabSize(*FTabs[std::size_t(i)]);
      full += sizes[std::size_t(i)].width() + divider;
    }
  // Before the bar has a width nothing is known to overflow.
  const int room = width() - RightMargin;
  const bool overflow = width() > 0 && full > room;
  const int button = std::max(16, height() - 6);
  const int right = overflow ? room - 2 * button - 4 : room;
  auto span = [&](int First, int Last) {
    int w = Margin;
    for (int i = First; i <= Last; ++i)
      if (FTabs[std::size_t(i)]->Visible)
        w += sizes[std::size_t(i)].width() + divider;
    return w;
  };
  if (!overflow)
    FFirstTab = 0;
  FFirstTab = std::clamp(FFirstTab, 0, std::max(0, count - 1));
  const int selected = IndexOf(FSelectedTab);
  if (overflow && FShowSelected && selected >= 0 && FSelectedTab->Visible) {
    if (selected < FFirstTab)
      FFirstTab = selected;
    while (FFirstTab < selected && span(FFirstTab, selected) > right)
      ++FFirstTab;
  }
  FShowSelected = false;
  // No empty room at the end while tabs are scrolled off at the start.
  while (overflow && FFirstTab > 0 && span(FFirstTab - 1, count - 1) <= right)
    --FFirstTab;
  int x = Margin;
  bool more_right = false;
  for (int i = 0; i < count; ++i) {
    TLTabBarItem& tab = *FTabs[std::size_t(i)];
    const QSize size = sizes[std::size_t(i)];
    // The row holds the tabs in their order, with none left out between them: after the first
    // that does not fit, no narrower one is squeezed in.
    const bool shown =
        tab.Visible && i >= FFirstTab && !more_right && (i == FFirstTab || x + size.width() <= right);
    if (tab.Visible && i >= FFirstTab && !shown)
      more_right = true;
    // A tab wider than the whole row is cut at the scroll buttons rather than lying under them.
    const int tab_width = overflow ? std::min(size.width(), std::max(right - x, 1)) : size.width();
    tab.DisplayRect = shown ? QRect(x, top, tab_width, size.height()) : QRect();
    if (shown)
      x += size.width() + divider;
  }
  if (overflow && !FScrollLeft) {
    auto make = [this](Qt::ArrowType Arrow, const char* Name, int Step) {
      auto* b = new QToolButton(this);
      b->setArrowType(Arrow);
      b->setAutoRaise(true);
      b->setFocusPolicy(Qt::NoFocus);
      b->setAccessibleName(tr(Name));
      b->setToolTip(tr(Name));
      connect(b, &QToolButton::clicked, this, [this, Step] { ScrollBy(Step); });
      return b;
    };
    FScrollLeft = make(Qt::LeftArrow, "Scroll tabs left", -1);
    FScrollRight = make(Qt::RightArrow, "Scroll tabs right", 1);
  }
  if (FScrollLeft) {
    FScrollLeft->setVisible(overflow);
    FScrollRight->setVisible(overflow);
    if (overflow) {
      const int y = std::max(0, (height() - button) / 2);
      // Placed by hand: the scroll buttons stand where the painted tabs are cut off, at the
      // end of the row the tabs are laid out in.
      FScrollLeft->setGeometry(room - 2 * button - 2, y, button, button);
      FScrollRight->setGeometry(room - button, y, button, button);
      int first_visible = 0;
      while (first_visible < count && !FTabs[std::size_t(first_visible)]->Visible)
        ++first_visible;
      FScrollLeft->setEnabled(FFirstTab > first_visible);
      FScrollRight->setEnabled(more_right);
    }
  }
  update();
}

void TLTabBar::ScrollBy(int AStep) {
  const int count = Count();
  int index = FFirstTab + AStep;
  while (index >= 0 && index < count && !FTabs[std::size_t(index)]->Visible)
    index += AStep;
  if (index < 0 || index >= count)
    return;
  FFirstTab = index;
  Relayout();
  // The selected tab's page is the one the window shows: a row scrolled past it takes the
  // selection along to the tab at its edge, so that the row always holds the tab whose page is
  // shown.
  if (!FSelectedTab || !FSelectedTab->Visible || !FSelectedTab->DisplayRect.isEmpty())
    return;
  const auto selectable = [this](int I) {
    return !FTabs[std::size_t(I)]->DisplayRect.isEmpty() && FTabs[std::size_t(I)]->CanSelect();
  };
  const int selected = IndexOf(FSelectedTab);
  TLTabBarItem* edge = nullptr;
  // The shown tab nearest to the selected one: the row's first when it was scrolled past the
  // selection's start, else the last before it (a wide tab may stand out of a row that still
  // holds narrower ones after it).
  if (selected < FFirstTab) {
    for (int i = FFirstTab; i < count && !edge; ++i)
      if (selectable(i))
        edge = FTabs[std::size_t(i)].get();
  } else {
    for (int i = selected - 1; i >= FFirstTab && !edge; --i)
      if (selectable(i))
        edge = FTabs[std::size_t(i)].get();
    for (int i = selected + 1; i < count && !edge; ++i)
      if (selectable(i))
        edge = FTabs[std::size_t(i)].get();
  }
  if (edge)
    SetSelectedTab(edge);
}

QSize TLTabBar::sizeHint() const {
  int width = Margin + RightMargin;
  for (const auto& tab : FTabs)
    if (tab->Visible)
      width += FPainter->GetTabSize(*tab).width() + FPainter->GetDividerWidth();
  return {width, 30};
}

bool TLTabBar::TryCloseTab(TLTabBarItem& ATab) {
  if (OnTabClosing && !OnTabClosing(ATab))
    return false;
  if (OnTabClosed)
    OnTabClosed(ATab);
  if (AutoFreeClosedTabs)
    RemoveTab(ATab);
  return true;
}

void TLTabBar::RemoveTab(TLTabBarItem& ATab) {
  const int index = IndexOf(&ATab);
  if (index < 0)
    return;
  if (FHotTab == &ATab)
    FHotTab = nullptr;
  if (FClosingTab == &ATab)
    FClosingTab = nullptr;
  if (FDragTab == &ATab)
    FDragTab = nullptr;
  if (FSelectedTab == &ATab) {
    TLTabBarItem* next = FindAdjacentVisibleTab(/*AMoveForward=*/true);
    FSelectedTab = nullptr;
    SetSelectedTab(next);
  }
  FTabs.erase(FTabs.begin() + index);
  Relayout();
}

void TLTabBar::SetHotTab(TLTabBarItem* ATab) {
  if (!HotTracking)
    ATab = nullptr;
  if (ATab == FHotTab)
    return;
  FHotTab = ATab;
  update();
}

void TLTabBar::PrepareCloseImage() {
  if (!AutoCloseImage || !CloseButton || FPainter != FOwnPainter.get())
    return;
  TColorList* colors = ColorList();
  if (!colors)
    return;
  try {
    colors->SetTabCloseImage(FOwnPainter.get(), &MasterIcons());
  } catch (const std::exception& e) {
    // The picture cannot be made (its icon or colours): the tabs keep the one they had, and
    // the click on the close spot still closes the tab; the failure is recorded.
    AddCaughtDiagnostic("tabs", std::string("A tab bar's close picture could not be made: ") + e.what());
  }
}

void TLTabBar::paintEvent(QPaintEvent* /*AEvent*/) {
  if (FPainter == FOwnPainter.get() && FOwnPainter->CloseImage().isNull())
    PrepareCloseImage();
  QPainter painter(this);
  FPainter->DrawBackground(painter, *this, rect());
  // Tabs scrolled out of the row have no rectangle and are not drawn.
  for (const auto& tab : FTabs)
    if (tab->Visible && tab.get() != FSelectedTab && !tab->DisplayRect.isEmpty())
      FPainter->DrawTab(painter, *tab, tab->DisplayRect);
  // The selected tab last, over the bottom lines of its neighbours.
  if (FSelectedTab && FSelectedTab->Visible && !FSelectedTab->DisplayRect.isEmpty())
    FPainter->DrawTab(painter, *FSelectedTab, FSelectedTab->DisplayRect);
  if (FDragTab && FHotTab && FHotTab != FDragTab)
    FPainter->DrawMoveDivider(painter, *FHotTab, FHotTab->DisplayRect,
                              FHotTab->Index() < FDragTab->Index());
}

void TLTabBar::mousePressEvent(QMouseEvent* AEvent) {
  const QPoint pos = AEvent->position().toPoint();
  TLTabBarItem* tab = TabAt(pos);
  bool can_drag = AEvent->button() == Qt::LeftButton && tab && !FClosingTab && AllowTabMoving;
  if (DragOnlySelectedTab && tab != FSelectedTab)
    can_drag = false;
  // The bar's own press: a close button arms the close, a tab is selected.
  if (tab && AEvent->button() == Qt::LeftButton) {
    if (FPainter->GetCloseRect(*tab, tab->DisplayRect).contains(pos) && CloseButton &&
        tab->Tag != kTabTagNoClose && (tab->Hot() || tab->Selected())) {
      FClosingTab = tab;
      can_drag = false;
    } else if (tab->CanSelect()) {
      SetSelectedTab(tab);
    }
    update();
  }
  FCanDrag = can_drag;
  FDragStart = pos;
}

void TLTabBar::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  // The second press selects as a single one does; then the double click is told.
  mousePressEvent(AEvent);
  if (AEvent->button() == Qt::LeftButton && OnDblClick)
    OnDblClick();
}

void TLTabBar::mouseMoveEvent(QMouseEvent* AEvent) {
  const QPoint pos = AEvent->position().toPoint();
  SetHotTab(TabAt(pos));
  if (!FCanDrag || FDragTab)
    return;
  if (std::abs(pos.x() - FDragStart.x()) <= DragThreshold &&
      std::abs(pos.y() - FDragStart.y()) <= DragThreshold)
    return;
  FCanDrag = false;
  FDragTab = TabAt(FDragStart);
  if (FDragTab && OnDragStart)
    OnDragStart(*FDragTab);
}

void TLTabBar::mouseReleaseEvent(QMouseEvent* AEvent) {
  FCanDrag = false;
  const QPoint pos = AEvent->position().toPoint();
  TLTabBarItem* tab = TabAt(pos);
  if (AEvent->button() == Qt::MiddleButton && tab && !FClosingTab && CloseButton) {
    TryCloseTab(*tab);
    return;
  }
  // The bar's own release: a drop moves the dragged tab, an armed close button closes.
  if (FDragTab) {
    TLTabBarItem* dragged = FDragTab;
    FDragTab = nullptr;
    if (tab && tab != dragged && (!OnDragOver || OnDragOver(*dragged, *tab))) {
      MoveTab(*dragged, IndexOf(tab));
      if (OnTabMoved)
        OnTabMoved(*dragged);
    }
    update();
    return;
  }
  if (TLTabBarItem* closing = FClosingTab) {
    FClosingTab = nullptr;
    if (tab == closing && FPainter->GetCloseRect(*tab, tab->DisplayRect).contains(pos))
      TryCloseTab(*closing);
    update();
  }
}

bool TLTabBar::event(QEvent* AEvent) {
  // Another look: the close picture takes its colours.
  if (AEvent->type() == QEvent::StyleChange || AEvent->type() == QEvent::PaletteChange)
    PrepareCloseImage();
  if (AEvent->type() != QEvent::ToolTip)
    return QWidget::event(AEvent);
  // Each tab's own hint; the bar's when the tab has none.
  auto* help = static_cast<QHelpEvent*>(AEvent);
  const TLTabBarItem* tab = TabAt(help->pos());
  const QString text = tab && !tab->Hint.empty() ? QString::fromStdString(tab->Hint) : toolTip();
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), text, this);
  return true;
}

void TLTabBar::leaveEvent(QEvent* AEvent) {
  SetHotTab(nullptr);
  QWidget::leaveEvent(AEvent);
}

// Placed by hand: a new width lays the painted tabs out again, the scroll buttons with them.
void TLTabBar::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  FShowSelected = true;
  Relayout();
}

void TLTabBar::keyPressEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_Right || AEvent->key() == Qt::Key_Left) {
    if (TLTabBarItem* next = FindAdjacentVisibleTab(AEvent->key() == Qt::Key_Right))
      SetSelectedTab(next);
    return;
  }
  QWidget::keyPressEvent(AEvent);
}

} // namespace orv::ui
