#include "ui/widgets/tab_bar.h"
#include "ui/widgets/tab_painter.h"

#include "ui/theme/color_list.h"
#include "ui/theme/color_procs.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"

#include <QtGui/QAccessible>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace orv::ui {
namespace {

// Five tabs "t0".."t4", laid out in a bar of the main window's size.
struct TBarFixture {
  TLTabBar Bar;
  TBarFixture() {
    Bar.resize(600, 30);
    for (int i = 0; i < 5; ++i)
      Bar.AddTab("t" + std::to_string(i));
  }
  TLTabBarItem* T(int I) { return &Bar.Tab(I); }
  int Adjacent(bool AForward) {
    TLTabBarItem* tab = Bar.FindAdjacentVisibleTab(AForward);
    return tab ? tab->Index() : -1;
  }
};

TEST(TabBar, FindAdjacentVisibleTabWrapsAndSkips) {
  struct TCase {
    int Selected;
    std::vector<int> Hidden;
    std::vector<int> Disabled;
    int Forward;
    int Backward;
  };
  const TCase cases[] = {
      {2, {3}, {}, 4, 1},
      {4, {3}, {}, 0, 2},
      {0, {}, {}, 1, 4},
      {-1, {}, {}, 0, 4},
      {-1, {0, 4}, {}, 1, 3},
      {2, {}, {3, 1}, 4, 0},
      // The selected tab is the only selectable one.
      {2, {0, 1}, {3, 4}, -1, -1},
  };
  for (const TCase& c : cases) {
    TBarFixture f;
    for (const int i : c.Hidden)
      f.T(i)->Visible = false;
    for (const int i : c.Disabled)
      f.T(i)->Enabled = false;
    f.Bar.SetSelectedTab(c.Selected < 0 ? nullptr : f.T(c.Selected));
    EXPECT_EQ(f.Adjacent(true), c.Forward) << "selected " << c.Selected;
    EXPECT_EQ(f.Adjacent(false), c.Backward) << "selected " << c.Selected;
  }
  TLTabBar empty;
  EXPECT_EQ(empty.FindAdjacentVisibleTab(true), nullptr);
}

TEST(TabBar, SelectionCheckRefusesTabs) {
  TBarFixture f;
  f.Bar.OnTabSelecting = [](const TLTabBarItem& ATab) { return ATab.Caption != "t1"; };
  f.Bar.SetSelectedTab(f.T(0));
  EXPECT_EQ(f.Adjacent(true), 2);
}

static void Send(QWidget& AWidget, QEvent::Type AType, QPoint APos, Qt::MouseButton AButton,
                 Qt::MouseButtons AButtons) {
  QMouseEvent event(AType, QPointF(APos), QPointF(AWidget.mapToGlobal(APos)), AButton, AButtons,
                    Qt::NoModifier);
  QApplication::sendEvent(&AWidget, &event);
}

static void Press(QWidget& W, QPoint P, Qt::MouseButton B) {
  Send(W, QEvent::MouseButtonPress, P, B, B);
}
static void Release(QWidget& W, QPoint P, Qt::MouseButton B) {
  Send(W, QEvent::MouseButtonRelease, P, B, Qt::NoButton);
}
static void DragTo(QWidget& W, QPoint P) {
  Send(W, QEvent::MouseMove, P, Qt::NoButton, Qt::LeftButton);
}

TEST(TabBar, DragStartsPastTheThreshold) {
  for (const QPoint step : {QPoint(11, 0), QPoint(0, 11), QPoint(-11, 3)}) {
    TBarFixture f;
    int drags = 0;
    f.Bar.OnDragStart = [&](TLTabBarItem& ATab) {
      ++drags;
      EXPECT_EQ(ATab.Index(), 1);
    };
    const QPoint start = f.T(1)->DisplayRect.center();
    Press(f.Bar, start, Qt::LeftButton);
    EXPECT_TRUE(f.Bar.CanDrag());
    DragTo(f.Bar, start + QPoint(10, 10));
    DragTo(f.Bar, start - QPoint(10, 10));
    EXPECT_EQ(drags, 0);
    DragTo(f.Bar, start + step);
    EXPECT_EQ(drags, 1);
    EXPECT_FALSE(f.Bar.CanDrag());
    EXPECT_EQ(f.Bar.DraggingTab(), f.T(1));
    // Dropped on the fourth tab: the dragged one takes its place.
    Release(f.Bar, f.T(3)->DisplayRect.center(), Qt::LeftButton);
    EXPECT_EQ(f.Bar.Tab(3).Caption, "t1");
    EXPECT_EQ(f.Bar.DraggingTab(), nullptr);
  }
}

// While a tab is dragged, the tab under the mouse shows the drop marker in MoveDividerColor:
// 5 pixels left of its left edge for a move to the left, at its right end for a move to the
// right, its point 9 pixels above the tab's bottom; nothing marks the bar before a drag.
TEST(TabBar, TheMoveMarkerStandsBesideTheTabUnderTheDrag) {
  TBarFixture f;
  f.Bar.Painter()->MoveDividerColor = 0x0000FF; // red
  const QColor red(255, 0, 0);
  auto marked = [&](QPoint At) { return f.Bar.grab().toImage().pixelColor(At) == red; };
  const QPoint start = f.T(2)->DisplayRect.center();
  Press(f.Bar, start, Qt::LeftButton);
  const QRect right = f.T(3)->DisplayRect;
  const QRect left = f.T(0)->DisplayRect;
  // Just below each marker's point, on its axis.
  const QPoint right_at(right.right(), right.bottom() + 1 - 9 + 3);
  const QPoint left_at(left.left() - 5, left.bottom() + 1 - 9 + 3);
  EXPECT_FALSE(marked(right_at));
  DragTo(f.Bar, right.center());
  ASSERT_EQ(f.Bar.DraggingTab(), f.T(2));
  EXPECT_TRUE(marked(right_at)) << "a move to the right";
  EXPECT_FALSE(marked(left_at));
  DragTo(f.Bar, left.center());
  EXPECT_TRUE(marked(left_at)) << "a move to the left";
  EXPECT_FALSE(marked(right_at));
  Release(f.Bar, left.center(), Qt::LeftButton);
  EXPECT_FALSE(marked(left_at)) << "gone with the drop";
}

TEST(TabBar, NoDragForOtherButtonsOrUnselectedTabsWhenOnlySelectedDrags) {
  TBarFixture f;
  f.Bar.SetSelectedTab(f.T(0));
  f.Bar.DragOnlySelectedTab = true;
  int drags = 0;
  f.Bar.OnDragStart = [&](TLTabBarItem&) { ++drags; };
  const QPoint start = f.T(2)->DisplayRect.center();
  Press(f.Bar, start, Qt::LeftButton);
  DragTo(f.Bar, start + QPoint(40, 0));
  Release(f.Bar, start + QPoint(40, 0), Qt::LeftButton);
  EXPECT_EQ(drags, 0);

  f.Bar.DragOnlySelectedTab = false;
  f.Bar.AllowTabMoving = false;
  Press(f.Bar, start, Qt::LeftButton);
  DragTo(f.Bar, start + QPoint(40, 0));
  EXPECT_EQ(drags, 0);
  f.Bar.StopDrag();
}

TEST(TabBar, MiddleClickAsksTheCloseQuery) {
  TBarFixture f;
  f.T(0)->Tag = kTabTagNoClose;
  std::vector<std::string> asked;
  std::vector<std::string> closed;
  bool allow = false;
  f.Bar.OnTabClosing = [&](TLTabBarItem& ATab) {
    asked.push_back(ATab.Caption);
    return allow;
  };
  f.Bar.OnTabClosed = [&](TLTabBarItem& ATab) { closed.push_back(ATab.Caption); };
  const QPoint first = f.T(0)->DisplayRect.center();
  Press(f.Bar, first, Qt::MiddleButton);
  Release(f.Bar, first, Qt::MiddleButton);
  EXPECT_EQ(asked, (std::vector<std::string>{"t0"}));
  EXPECT_TRUE(closed.empty());
  EXPECT_EQ(f.Bar.Count(), 5);

  allow = true;
  Press(f.Bar, first, Qt::MiddleButton);
  Release(f.Bar, first, Qt::MiddleButton);
  EXPECT_EQ(closed, (std::vector<std::string>{"t0"}));
  EXPECT_EQ(f.Bar.Count(), 4);
  EXPECT_EQ(f.Bar.Tab(0).Caption, "t1");

  // Without close buttons a middle click closes nothing.
  f.Bar.CloseButton = false;
  const QPoint next = f.T(0)->DisplayRect.center();
  Press(f.Bar, next, Qt::MiddleButton);
  Release(f.Bar, next, Qt::MiddleButton);
  EXPECT_EQ(f.Bar.Count(), 4);
  // Off the tabs, nothing is asked.
  f.Bar.CloseButton = true;
  Release(f.Bar, QPoint(599, 29), Qt::MiddleButton);
  EXPECT_EQ(asked.size(), 2u);
}

TEST(TabPainter, TabWidths) {
  EXPECT_EQ(TabWidthFor(50, 100, 0, true), 76);
  EXPECT_EQ(TabWidthFor(200, 100, 0, true), 140);
  EXPECT_EQ(TabWidthFor(50, 0, 0, false), 68);
  EXPECT_EQ(TabWidthFor(50, 0, 0, true), 88);
  EXPECT_EQ(TabWidthFor(50, 0, 16, true), 106);
  EXPECT_EQ(TabWidthFor(50, -1, 16, false), 86);

  TBarFixture f;
  f.Bar.Painter()->SetUseThemes(false);
  f.Bar.Painter()->SetFixedTabSize(100);
  f.Bar.Painter()->SetTabTopMargin(7);
  const TLTabBarItem& tab = *f.T(0);
  const int text = QFontMetrics(f.Bar.Painter()->Font).horizontalAdvance("t0");
  EXPECT_EQ(f.Bar.Painter()->GetTabSize(tab), QSize(std::min(text + 26, 140), 23));
  EXPECT_EQ(tab.DisplayRect.width(), std::min(text + 26, 140));
  // Tabs follow each other with the divider between them.
  EXPECT_EQ(f.T(1)->DisplayRect.left(), tab.DisplayRect.right() + 1 + 3);
}

TEST(TabPainter, BusyTabIsLightenedUnlessSelected) {
  TBarFixture f;
  TJvTabBarWinXPainter& painter = *f.Bar.Painter();
  painter.SetUseThemes(false);
  painter.SetTabStateColor({0x7ECF8E, 0x37954A});
  painter.SetTabState2Color({0x035176, 0x046B9D});
  painter.SetTabColor({0xFBEDDB, 0xDECBBE});
  painter.SetTabSelectColor({0xF8F8F8, 0x14B9F9});
  painter.SetTabHotColor({0xFDFFF4, 0xD8FF20});
  f.T(1)->Tag = kTabTagBusy;
  f.T(2)->Tag = kTabTagBusy2;
  const TColor light = LightenColor(0x7ECF8E, 75);
  EXPECT_EQ(painter.ClassicColorsOf(*f.T(1)).Color, light);
  EXPECT_EQ(painter.ClassicColorsOf(*f.T(2)).Color, LightenColor(0x035176, 75));
  EXPECT_EQ(ClassicTabColors(kTabTagBusy, false, true, {}, {}, {}, {0x7ECF8E, 0}, {}).Color, light);
  EXPECT_EQ(ClassicTabColors(0, false, true, {1, 0}, {2, 0}, {3, 0}, {}, {}).Color, 2);
  EXPECT_EQ(ClassicTabColors(0, true, true, {1, 0}, {2, 0}, {3, 0}, {}, {}).Color, 2);
  EXPECT_EQ(ClassicTabColors(0, true, false, {1, 0}, {2, 0}, {3, 0}, {}, {}).Color, 3);

  // The painted tab shows the lightened fill, hot or not, and the plain fill once selected.
  f.T(1)->Caption.clear();
  f.Bar.Relayout();
  const QPoint inside = f.T(1)->DisplayRect.topLeft() + QPoint(3, 3);
  const auto pixel = [&] { return FromQColor(f.Bar.grab().toImage().pixelColor(inside)); };
  EXPECT_EQ(pixel(), light);
  Send(f.Bar, QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(f.Bar.HotTab(), f.T(1));
  EXPECT_EQ(pixel(), light);
  f.Bar.SetSelectedTab(f.T(1));
  EXPECT_EQ(pixel(), 0x7ECF8E);
}

TEST(TabPainter, ShadeOfTheBottomLine) {
  EXPECT_EQ(BaseBorderShade(0x000000), 276);
  EXPECT_EQ(BaseBorderShade(0xFFFFFF), 50);
  const int shade = BaseBorderShade(0x808080);
  EXPECT_GT(shade, 50);
  EXPECT_LT(shade, 276);
}

TEST(TabPainter, ThemedLookComesFromTheStyle) {
  TBarFixture f;
  f.Bar.SetSelectedTab(f.T(0));
  f.Bar.Painter()->SetBackground({0x000000, clWindow});
  ASSERT_TRUE(IsSystemStyleActive());
  EXPECT_FALSE(f.Bar.Painter()->ThemedActive());
  EXPECT_EQ(f.Bar.Painter()->GetDividerWidth(), 3);
  const QImage classic = f.Bar.grab().toImage();
  EXPECT_EQ(FromQColor(classic.pixelColor(599, 0)), 0x000000);
  ASSERT_TRUE(ApplyStyle(kFusionDarkStyleName));
  EXPECT_TRUE(f.Bar.Painter()->ThemedActive());
  EXPECT_EQ(f.Bar.Painter()->GetDividerWidth(), 4);
  f.Bar.Relayout();
  const QImage themed = f.Bar.grab().toImage();
  EXPECT_NE(classic, themed);
  EXPECT_EQ(FromQColor(themed.pixelColor(599, 0)), f.Bar.Painter()->GetBackroundColor());
  // Busy tabs take the state colours in the themed look too.
  f.T(2)->Tag = kTabTagBusy;
  f.Bar.Painter()->SetTabStateColor({0x7ECF8E, 0x37954A});
  EXPECT_EQ(f.Bar.Painter()->GetTabBackgroundColor(*f.T(2), false, false, 0x202020), 0x7ECF8E);
  EXPECT_EQ(f.Bar.Painter()->GetTabBackgroundColor(*f.T(2), true, true, 0x202020),
            ColorAdjustLuma(0x7ECF8E, 25));
  EXPECT_EQ(f.Bar.Painter()->GetTabBackgroundColor(*f.T(1), false, true, 0x202020),
            ColorAdjustLuma(0x202020, 35));
  EXPECT_EQ(f.Bar.Painter()->GetTabBackgroundColor(*f.T(1), false, false, 0x202020), 0x202020);
  ASSERT_TRUE(ApplyStyle(kSystemStyleName));
}

// More tabs than the bar holds: the selected tab is always in view, the others are reached by
// the scroll buttons, and a tab out of view is neither drawn nor hit.
TEST(TabBar, TabsThatDoNotFitScrollAndTheSelectedOneIsInView) {
  TLTabBar bar;
  bar.resize(360, 30);
  bar.show();
  for (int i = 0; i < 12; ++i)
    bar.AddTab("Project number " + std::to_string(i));
  auto in_view = [&](int I) {
    const QRect r = bar.Tab(I).DisplayRect;
    return !r.isEmpty() && r.left() >= 0 && r.right() < bar.ScrollLeftButton()->geometry().left();
  };
  ASSERT_NE(nullptr, bar.ScrollLeftButton());
  EXPECT_TRUE(bar.ScrollLeftButton()->isVisible());
  EXPECT_EQ("Scroll tabs left", bar.ScrollLeftButton()->accessibleName().toStdString());

  bar.SetSelectedTab(&bar.Tab(11));
  EXPECT_TRUE(in_view(11));
  EXPECT_FALSE(in_view(0));
  EXPECT_TRUE(bar.Tab(0).DisplayRect.isEmpty());
  ASSERT_NE(nullptr, bar.TabAt(QPoint(bar.Margin + 2, 10)));
  EXPECT_EQ(bar.FirstShownTab(), bar.TabAt(QPoint(bar.Margin + 2, 10))->Index());
  EXPECT_TRUE(bar.ScrollLeftButton()->isEnabled());
  EXPECT_FALSE(bar.ScrollRightButton()->isEnabled()) << "the last tab is in view";

  // The buttons move the row a tab at a time; the selection stays while its tab is in the row,
  // and a row scrolled past it takes the selection along to the tab at its edge: the tab whose
  // page the window shows is always in view.
  const int first = bar.FirstShownTab();
  std::vector<int> told;
  bar.OnTabSelected = [&](TLTabBarItem* Tab) { told.push_back(Tab ? Tab->Index() : -1); };
  bar.ScrollLeftButton()->click();
  EXPECT_EQ(first - 1, bar.FirstShownTab());
  ASSERT_NE(bar.SelectedTab(), nullptr);
  EXPECT_TRUE(in_view(bar.SelectedTab()->Index()));
  while (bar.ScrollLeftButton()->isEnabled()) {
    bar.ScrollLeftButton()->click();
    EXPECT_TRUE(in_view(bar.SelectedTab()->Index())) << "the selected tab left the row";
  }
  EXPECT_TRUE(in_view(0));
  EXPECT_TRUE(bar.ScrollRightButton()->isEnabled());
  EXPECT_FALSE(told.empty()) << "the selection moved with the row";
  EXPECT_EQ(told.back(), bar.SelectedTab()->Index()) << "the window is told of each new selection";
  bar.OnTabSelected = nullptr;
  while (bar.ScrollRightButton()->isEnabled()) {
    bar.ScrollRightButton()->click();
    EXPECT_TRUE(in_view(bar.SelectedTab()->Index())) << "the selected tab left the row";
  }

  // Choosing a tab (by keys here) brings it into view again.
  bar.SetSelectedTab(&bar.Tab(10));
  EXPECT_TRUE(in_view(10));
  bar.AddTab("Project number 12");
  bar.SetSelectedTab(&bar.Tab(12));
  EXPECT_TRUE(in_view(12));

  // A tab wider than the row is cut at the buttons, whole enough to be seen and clicked.
  bar.AddTab(std::string(200, 'W'));
  bar.SetSelectedTab(&bar.Tab(bar.Count() - 1));
  EXPECT_TRUE(in_view(bar.Count() - 1));
  EXPECT_EQ(&bar.Tab(bar.Count() - 1), bar.TabAt(bar.Tab(bar.Count() - 1).DisplayRect.center()));

  // Wide enough again: no buttons, every tab from the start.
  bar.resize(8000, 30);
  EXPECT_FALSE(bar.ScrollLeftButton()->isVisible());
  EXPECT_EQ(0, bar.FirstShownTab());
  for (int i = 0; i < bar.Count(); ++i)
    EXPECT_FALSE(bar.Tab(i).DisplayRect.isEmpty()) << i;
}

// Tabs of very different widths: the row holds them in order with none left out between them,
// and the scroll buttons reach either end from a selected tab at the other, the selection
// following, never swinging back.
TEST(TabBar, TabsOfMixedWidthsScrollToEitherEndWithTheSelection) {
  TLTabBar bar;
  bar.resize(420, 30);
  bar.show();
  for (const char* caption : {"PM", "Edit a project with a rather long name", "A", "B", "Script from one to another", "C"})
    bar.AddTab(caption);
  bar.SetSelectedTab(&bar.Tab(bar.Count() - 1));
  const auto check_row = [&] {
    bool gap = false;
    for (int i = bar.FirstShownTab(); i < bar.Count(); ++i) {
      const bool shown = !bar.Tab(i).DisplayRect.isEmpty();
      EXPECT_FALSE(gap && shown) << "tab " << i << " stands after one left out";
      gap = gap || !shown;
    }
    ASSERT_NE(bar.SelectedTab(), nullptr);
    EXPECT_FALSE(bar.SelectedTab()->DisplayRect.isEmpty()) << "the selected tab left the row";
  };
  for (QToolButton* button : {bar.ScrollLeftButton(), bar.ScrollRightButton()}) {
    ASSERT_NE(button, nullptr);
    int last = bar.FirstShownTab();
    for (int click = 0; click < 3 * bar.Count() && button->isEnabled(); ++click) {
      button->click();
      check_row();
      if (button == bar.ScrollLeftButton())
        EXPECT_LE(bar.FirstShownTab(), last) << "the row swung back";
      else
        EXPECT_GE(bar.FirstShownTab(), last) << "the row swung back";
      last = bar.FirstShownTab();
    }
    EXPECT_FALSE(button->isEnabled()) << "the row did not reach its end";
  }
}

TEST(TabBar, ReportsItselfAsATabListWithTheSelectedTab) {
  TBarFixture f;
  f.Bar.SetSelectedTab(f.T(3));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&f.Bar);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::PageTabList);
  EXPECT_EQ(face->text(QAccessible::Value), "t3");
  EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
}

// One page tab per visible tab, with its caption and hint, selected state and place; the list
// follows tabs that come, go or hide, and pressing a page tab selects it.
TEST(TabBar, ReportsOnePageTabPerVisibleTab) {
  TBarFixture f;
  f.Bar.show();
  f.T(1)->Hint = "the second tab";
  f.T(2)->Caption = "&Data && more";
  f.Bar.SetSelectedTab(f.T(3));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&f.Bar);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->childCount(), 5);
  for (int i = 0; i < 5; ++i) {
    QAccessibleInterface* tab = face->child(i);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->parent(), face);
    EXPECT_EQ(face->indexOfChild(tab), i);
    EXPECT_EQ(tab->state().selected, i == 3) << i;
    EXPECT_FALSE(tab->rect().isEmpty()) << i;
  }
  EXPECT_EQ(face->child(0)->text(QAccessible::Name), "t0");
  EXPECT_EQ(face->child(1)->text(QAccessible::Description), "the second tab");
  EXPECT_EQ(face->child(2)->text(QAccessible::Name), "Data & more");
  const QRect first = face->child(0)->rect();
  EXPECT_EQ(face->childAt(first.center().x(), first.center().y()), face->child(0));

  f.T(1)->Visible = false;
  f.Bar.Relayout();
  EXPECT_EQ(face->childCount(), 4);
  EXPECT_EQ(face->child(1)->text(QAccessible::Name), "Data & more");
  f.Bar.AddTab("t5");
  EXPECT_EQ(face->childCount(), 5);
  EXPECT_EQ(face->child(4)->text(QAccessible::Name), "t5");
  f.Bar.DeleteTab(*f.T(5), /*SelectNext=*/false);
  EXPECT_EQ(face->childCount(), 4);
  EXPECT_EQ(face->child(4), nullptr);

  QAccessibleActionInterface* press = face->child(0)->actionInterface();
  ASSERT_NE(press, nullptr);
  press->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(f.Bar.SelectedTab(), f.T(0));
  EXPECT_TRUE(face->child(0)->state().selected);
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// A view's bar with close buttons gets the colour list's close picture as it first paints (the
// classic look, under the system style, draws only that picture), and a bar without close
// buttons, or one whose window prepares its own, is left alone.
TEST(TabBar, AViewsBarWithCloseButtonsGetsItsClosePicture) {
  // A folder of this test's own: the colour list writes its file there.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-tab-close-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  SetColorList(MakeStartColorList(folder.string() + "/"));
  TLTabBar closable;
  closable.AddTab("Query 1");
  closable.resize(300, 30);
  TLTabBar plain;
  plain.CloseButton = false;
  plain.AddTab("Details");
  plain.resize(300, 30);
  TLTabBar own;
  own.AutoCloseImage = false;
  own.AddTab("Own");
  own.resize(300, 30);
  for (TLTabBar* bar : {&closable, &plain, &own})
    (void)bar->grab();
  EXPECT_FALSE(closable.Painter()->CloseImage().isNull()) << "no close picture for the closable tabs";
  EXPECT_EQ(closable.Painter()->CloseImage().size(), QSize(12, 12));
  EXPECT_TRUE(plain.Painter()->CloseImage().isNull());
  EXPECT_TRUE(own.Painter()->CloseImage().isNull());
  SetColorList(nullptr);
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace orv::ui
