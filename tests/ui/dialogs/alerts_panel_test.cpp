// The alerts panel: counters and their words, the filter switches, messages broken into lines,
// what a second load keeps, the copy to the clipboard with its toast, the close button and the
// colours of the colour list.

#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/toast.h"
#include "ui/support/ui_test_support.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/dialogs/alerts_panel.h"

#include "core/alert_list.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::ui {
namespace {

// Builds small alert lists, passes them to TfAlerts::Load as source or target, and reads the
// result back from the counter labels, the tree rows and the palettes. The fixture moves the
// form's panel into a shown main window, so that clicks, visibility and positions are real, and
// moves it back at the end. The main form, the colour list and the toast stack are shared by the
// whole process, so SetUp puts the first two in place and TearDown clears them and closes the
// toasts.
struct TAlertRow {
  TErrorState Type;
  std::string Msg;
  // Independent of Type: a warning can be a drop as well.
  bool Drop = false;
};

// The caller owns the list and hands Load a bare pointer, so the list has to stay alive at least
// for that call.
std::unique_ptr<TAlertList> MakeAlerts(const std::vector<TAlertRow>& Rows) {
  auto list = std::make_unique<TAlertList>();
  for (const TAlertRow& row : Rows) {
    TAlertListItem* item = list->Add();
    item->AlertType = row.Type;
    item->Msg = row.Msg;
    item->IsDrop = row.Drop;
  }
  return list;
}

// Reads the hidden flag of each row, which is what a filter sets, and so does not depend on
// scrolling or painting. The rows come back in tree order.
std::vector<std::string> VisibleRows(const TfAlerts& Form) {
  std::vector<std::string> rows;
  for (int i = 0; i < Form.vtAlerts->topLevelItemCount(); ++i)
    if (!Form.vtAlerts->topLevelItem(i)->isHidden())
      rows.push_back(Form.vtAlerts->topLevelItem(i)->text(0).toStdString());
  return rows;
}

std::string Text(const QLabel* Label) { return Label->text().toStdString(); }

// Members are destroyed in reverse order: the form goes first, then the main window, and the
// temporary folder behind the colour list last.
class AlertsPanelTest : public testing::Test {
protected:
  void SetUp() override {
    FMain.resize(900, 600);
    FMain.show();
    // Hands out a pointer to a member of the fixture, which is why TearDown has to take it back.
    SetDialogMainForm(&FMain);
    SetColorList(MakeStartColorList(FProjects.path().toStdString()));
    // Changing its parent hides a widget, so the panel is shown again after it has been placed.
    // Its width of 500 is what the close button's position is measured against.
    FForm.dpAlerts->setParent(&FMain);
    FForm.dpAlerts->setGeometry(10, 10, 500, 300);
    FForm.dpAlerts->show();
  }
  void TearDown() override {
    for (int i = 0; i < TfToast::StackCount(); ++i)
      if (TfToast* t = TfToast::StackItem(i))
        t->close();
    // Lets whatever the closing toasts have posted run while the main form is still set.
    test::ProcessEventsNow();
    SetDialogMainForm(nullptr);
    // Undoes the move made in SetUp, so the form is destroyed with its panel back under it.
    FForm.dpAlerts->setParent(&FForm);
    SetColorList(nullptr);
  }

  QTemporaryDir FProjects;
  QMainWindow FMain;
  TfAlerts FForm;
};

// Fatal and bad both count as critical, which makes three here, and two of those are drops. The
// suggestion counts in neither word but is listed as a row.
TEST_F(AlertsPanelTest, CountersNameCriticalDropsAndWarningsAndFilterByAClick) {
  const auto alerts = MakeAlerts({{TErrorState::esFatal, "fatal", true},
                                  {TErrorState::esBad, "bad one"},
                                  {TErrorState::esWarning, "careful"},
                                  {TErrorState::esBad, "bad drop", true},
                                  {TErrorState::esSuggestion, "consider"}});
  FForm.Load(alerts.get(), nullptr);
  EXPECT_EQ(Text(FForm.lCritical), "3 Critical with 2 Drops");
  EXPECT_EQ(Text(FForm.lWarning), "1 Warning");
  // isVisibleTo asks whether the icon would show if the panel did, so the state of the window
  // above it does not matter.
  EXPECT_TRUE(FForm.iCritical->isVisibleTo(FForm.dpAlerts));
  EXPECT_TRUE(FForm.vtAlerts->isVisibleTo(FForm.dpAlerts));
  // QRect::right is the last pixel inside the rectangle, so the + 1 gives the first one after it.
  // The gap is 20 pixels before an icon and 5 between an icon and its label.
  EXPECT_EQ(FForm.iWarning->x(), FForm.lCritical->geometry().right() + 1 + 20);
  EXPECT_EQ(FForm.lWarning->x(), FForm.iWarning->geometry().right() + 1 + 5);

  // The labels are the switches: a real click on each.
  QTest::mouseClick(FForm.lCritical, Qt::LeftButton);
  EXPECT_EQ(Text(FForm.lCritical), "3 Critical with 2 Drops (filtered)");
  EXPECT_EQ(VisibleRows(FForm), (std::vector<std::string>{"fatal", "bad one", "bad drop"}));
  // Clicked while the critical filter is on, so this shows one filter taking over from the other
  // and not just switching on.
  QTest::mouseClick(FForm.lWarning, Qt::LeftButton);
  EXPECT_FALSE(FForm.IsCriticalFiltered()) << "one filter switches the other off";
  EXPECT_EQ(Text(FForm.lCritical), "3 Critical with 2 Drops");
  EXPECT_EQ(Text(FForm.lWarning), "1 Warning (filtered)");
  EXPECT_EQ(VisibleRows(FForm), (std::vector<std::string>{"careful"}));
  QTest::mouseClick(FForm.lWarning, Qt::LeftButton);
  EXPECT_EQ(Text(FForm.lWarning), "1 Warning");
  EXPECT_EQ(VisibleRows(FForm).size(), 5u);

  FForm.ClickCritical();
  FForm.ClickCritical();
  EXPECT_EQ(VisibleRows(FForm).size(), 5u) << "twice shows every row again";
  EXPECT_EQ(Text(FForm.lCritical), "3 Critical with 2 Drops");

  // A new load clears the filter that was on.
  FForm.ClickWarning();
  // The same list again: the five rows come back because the filter was reset, not because the
  // alerts differ.
  FForm.Load(alerts.get(), nullptr);
  EXPECT_FALSE(FForm.IsWarningFilter());
  EXPECT_EQ(VisibleRows(FForm).size(), 5u);
}

// Drops and warnings take a plural from two on; a count of zero keeps the singular, as in "0
// Warning". The drops are named only when there are some.
TEST_F(AlertsPanelTest, CounterWordsFollowTheCounts) {
  struct TCase {
    const char* Name;
    std::vector<TAlertRow> Alerts;
    std::string Critical, Warning;
  } cases[] = {
      {"one critical", {{TErrorState::esFatal, "x"}}, "1 Critical", "0 Warning"},
      {"one drop", {{TErrorState::esBad, "x", true}, {TErrorState::esBad, "y"}}, "2 Critical with 1 Drop", "0 Warning"},
      {"warnings only", {{TErrorState::esWarning, "x"}, {TErrorState::esWarning, "y"}}, "0 Critical", "2 Warnings"},
      // A drop that is only a warning still names the drops on the critical word.
      {"warning drop", {{TErrorState::esWarning, "x", true}}, "0 Critical with 1 Drop", "1 Warning"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto alerts = MakeAlerts(c.Alerts);
    // The form is reused from case to case, so each load must also replace the counts left by the
    // one before.
    FForm.Load(alerts.get(), nullptr);
    EXPECT_EQ(Text(FForm.lCritical), c.Critical);
    EXPECT_EQ(Text(FForm.lWarning), c.Warning);
  }
}

// Neither type is critical or a warning. The labels are then empty rather than reading "0
// Critical", while the rows still show.
TEST_F(AlertsPanelTest, OnlySuggestionsListRowsWithoutCounters) {
  const auto alerts = MakeAlerts({{TErrorState::esSuggestion, "a hint"}, {TErrorState::esIgnore, "noted"}});
  FForm.Load(alerts.get(), nullptr);
  EXPECT_EQ(Text(FForm.lCritical), "");
  EXPECT_EQ(Text(FForm.lWarning), "");
  EXPECT_FALSE(FForm.iCritical->isVisibleTo(FForm.dpAlerts));
  EXPECT_FALSE(FForm.iWarning->isVisibleTo(FForm.dpAlerts));
  EXPECT_EQ(VisibleRows(FForm), (std::vector<std::string>{"a hint", "noted"}));
  EXPECT_TRUE(FForm.vtAlerts->isVisibleTo(FForm.dpAlerts));
}

TEST_F(AlertsPanelTest, BarAndBackslashNBreakAMessageIntoLines) {
  // The doubled backslash makes a backslash followed by an n in the message, two characters and
  // not a line feed.
  const auto alerts = MakeAlerts({{TErrorState::esWarning, "first|second\\nthird"}, {TErrorState::esWarning, "short"}});
  FForm.Load(alerts.get(), nullptr);
  // The form's own list holds the message with CRLF for both separators, which the copy to the
  // clipboard later relies on.
  EXPECT_EQ(FForm.AlertList()->Items(0)->Msg, "first\r\nsecond\r\nthird");
  const QString shown = FForm.vtAlerts->topLevelItem(0)->text(0);
  EXPECT_EQ(shown.split('\n').size(), 3);
  // The tree measures its rows when events are handled; the rectangles read next would otherwise
  // be those of a layout not yet done.
  test::ProcessEventsNow();
  const int tall = FForm.vtAlerts->visualItemRect(FForm.vtAlerts->topLevelItem(0)).height();
  const int low = FForm.vtAlerts->visualItemRect(FForm.vtAlerts->topLevelItem(1)).height();
  EXPECT_GE(low, TAlertTree::kDefaultRowHeight);
  // Two more lines of text must add about two font heights; the 4 pixels leave room for spacing
  // that the short row already has.
  EXPECT_GT(tall, low + 2 * QFontMetrics(FForm.vtAlerts->font()).height() - 4) << "three lines of text fit";
  // The source list itself is left as it was.
  EXPECT_EQ(alerts->Items(0)->Msg, "first|second\\nthird");
}

// A source list given to Load replaces what is shown, while a target list given alone is added.
// With both, the source first clears the old rows, so "second" and the earlier "target" go, and
// one "target" follows "first".
TEST_F(AlertsPanelTest, ASourceListReplacesAndATargetListAdds) {
  const auto first = MakeAlerts({{TErrorState::esFatal, "first"}});
  const auto second = MakeAlerts({{TErrorState::esWarning, "second"}});
  const auto target = MakeAlerts({{TErrorState::esWarning, "target"}});
  FForm.Load(first.get(), nullptr);
  FForm.Load(second.get(), nullptr);
  EXPECT_EQ(VisibleRows(FForm), (std::vector<std::string>{"second"}));
  FForm.Load(nullptr, target.get());
  EXPECT_EQ(VisibleRows(FForm), (std::vector<std::string>{"second", "target"}));
  EXPECT_EQ(Text(FForm.lWarning), "2 Warnings");
  FForm.Load(first.get(), target.get());
  EXPECT_EQ(VisibleRows(FForm), (std::vector<std::string>{"first", "target"}));

  // With both lists null the tree itself is hidden and the counter is blank.
  FForm.Load(nullptr, nullptr);
  EXPECT_FALSE(FForm.vtAlerts->isVisibleTo(FForm.dpAlerts)) << "nothing to show";
  EXPECT_EQ(Text(FForm.lCritical), "");
  // Takes the form's list down to null; a target list loaded afterwards must then start a new one
  // and not need a source first.
  FForm.ClearAlerts();
  EXPECT_EQ(FForm.AlertList(), nullptr);
  FForm.Load(nullptr, target.get());
  EXPECT_EQ(VisibleRows(FForm), (std::vector<std::string>{"target"}));
}

TEST_F(AlertsPanelTest, CopyPutsEveryRowOnTheClipboardAndSaysSo) {
  const auto alerts = MakeAlerts({{TErrorState::esFatal, "one|two"}, {TErrorState::esWarning, "three"}});
  FForm.Load(alerts.get(), nullptr);
  FForm.ClickWarning(); // a hidden row is copied too
  // A known old text shows that the click really replaced the clipboard's content.
  QGuiApplication::clipboard()->setText("old");
  FForm.btnCopy->click();
  // A CRLF stands between the rows and also inside the message that was broken at its bar, with
  // none after the last row.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "one\r\ntwo\r\nthree");
  ASSERT_GT(TfToast::StackCount(), 0);
  // The newest toast is the last of the stack, and the check above makes sure there is one to
  // read.
  EXPECT_EQ(TfToast::StackItem(TfToast::StackCount() - 1)->MessageLabel()->text().toStdString(),
            "Alerts copied to clipboard");
  EXPECT_EQ(FForm.btnCopy->toolTip().toStdString(), "Copy Alerts to Clipboard");
}

TEST_F(AlertsPanelTest, CloseButtonShowsOnlyWithItsEventAndPassesTheForm) {
  const auto alerts = MakeAlerts({{TErrorState::esWarning, "x"}});
  FForm.Load(alerts.get(), nullptr);
  EXPECT_FALSE(FForm.btnClose->isVisibleTo(FForm.dpAlerts));
  QObject* sender = nullptr;
  FForm.SetOnCloseDisplay([&](QObject* Sender) { sender = Sender; });
  // The form is loaded again after the event is set, and the button is looked at after that load.
  FForm.Load(alerts.get(), nullptr);
  ASSERT_TRUE(FForm.btnClose->isVisibleTo(FForm.dpAlerts));
  // For the width of 500 the right edge is 500 - 1 - 5 - 1 = 493. After the resize to 640 it must
  // be 633, without another load.
  EXPECT_EQ(FForm.btnClose->geometry().right(), FForm.dpAlerts->width() - 1 - 5 - 1);
  FForm.dpAlerts->resize(640, 300);
  EXPECT_EQ(FForm.btnClose->geometry().right(), 640 - 1 - 5 - 1) << "kept at the right edge";
  FForm.btnClose->click();
  // The event receives the form, not the button that was clicked or the panel around it.
  EXPECT_EQ(sender, &FForm);

  FForm.SetShowTitle(false);
  FForm.Load(alerts.get(), nullptr);
  EXPECT_FALSE(FForm.pTitle->isVisibleTo(FForm.dpAlerts));
}

TEST_F(AlertsPanelTest, TheDropPanelGoesWithItsFormFromAHostsPane) {
  // Declared outside the block, so the pane outlives the form whose panel it holds.
  QWidget pane;
  // A QPointer turns null when its object is destroyed, so it can be asked safely after the form
  // has gone.
  QPointer<TAlertsDropPanel> panel;
  {
    TfAlerts form;
    panel = form.dpAlerts;
    form.dpAlerts->setParent(&pane);
    const auto alerts = MakeAlerts({{TErrorState::esWarning, "x"}});
    form.Load(alerts.get(), nullptr);
  }
  EXPECT_TRUE(panel.isNull());
  pane.resize(300, 200); // nothing of the form is called any more
}

TEST_F(AlertsPanelTest, RowsCarryTheirIconAndTheGridColours) {
  // Fatal and bad share one icon, warnings have their own, and the other types listed fall back to
  // the third.
  const std::pair<TErrorState, int> icons[] = {{TErrorState::esFatal, 23},      {TErrorState::esBad, 23},
                                               {TErrorState::esWarning, 60},    {TErrorState::esSuggestion, 76},
                                               {TErrorState::esNone, 76},       {TErrorState::esInternal, 76}};
  for (const auto& [type, index] : icons)
    EXPECT_EQ(TfAlerts::ImageIndexFor(type), index) << static_cast<int>(type);
  const auto alerts = MakeAlerts({{TErrorState::esBad, "x"}});
  FForm.Load(alerts.get(), nullptr);
  // The row keeps its icon's index as data under this role, which can be compared where the
  // painted icon cannot.
  EXPECT_EQ(FForm.vtAlerts->topLevelItem(0)->data(0, Qt::UserRole + 1).toInt(), 23);
  EXPECT_FALSE(FForm.vtAlerts->topLevelItem(0)->icon(0).isNull());
  EXPECT_EQ(FForm.vtAlerts->palette().color(QPalette::Base),
            ToQColor(ColorList()->BGColor("Grid", "Normal")));
  EXPECT_EQ(FForm.vtAlerts->palette().color(QPalette::Text),
            ToQColor(ColorList()->FGColor("Grid", "Normal")));
}

// Another look recolours the rows and the border as it comes, with no new load: the grid's
// colours and the border pen follow the look the user switched to, and back.
TEST_F(AlertsPanelTest, ANewLookRecoloursTheRowsAndTheBorderWithoutALoad) {
  const auto alerts = MakeAlerts({{TErrorState::esWarning, "x"}});
  FForm.Load(alerts.get(), nullptr);
  // The style belongs to the whole application, so it is remembered here and put back at the end
  // for the tests that follow.
  const std::string style = ActiveStyleName();
  // A failed ASSERT in here leaves the lambda and not the test, which is also why the lambda
  // returns nothing.
  auto expect_colours_of_the_look = [&](const char* Look) {
    SCOPED_TRACE(Look);
    ASSERT_TRUE(ApplyStyle(Look));
    // The change of look reaches the widgets through events, so these have to run before the
    // palettes are read.
    test::ProcessEventsNow();
    EXPECT_EQ(FForm.vtAlerts->palette().color(QPalette::Base), ToQColor(ColorList()->BGColor("Grid", "Normal")));
    EXPECT_EQ(FForm.vtAlerts->palette().color(QPalette::Text), ToQColor(ColorList()->FGColor("Grid", "Normal")));
    // A border colour of 0 is left out of the comparison, so the pen is checked just for looks
    // that name another one.
    if (const TColor border = ColorList()->BorderColor(); border != 0) {
      EXPECT_EQ(FForm.dpAlerts->BorderPen(), ToQColor(border));
    }
  };
  // Dark and then light makes at least one of the two a real change, whichever look the test
  // started in.
  expect_colours_of_the_look(kFusionDarkStyleName);
  const QColor dark = FForm.vtAlerts->palette().color(QPalette::Base);
  expect_colours_of_the_look(kFusionLightStyleName);
  // The checks in the lambda compare the tree with the list. This one proves that the list's
  // colours changed too, so that an ignored switch cannot pass.
  EXPECT_NE(FForm.vtAlerts->palette().color(QPalette::Base), dark) << "the light look's grid is not the dark one's";
  // An empty name cannot be applied, so the system style is used in its place.
  ApplyStyle(style.empty() ? kSystemStyleName : style);
  test::ProcessEventsNow();
}

} // namespace
} // namespace orv::ui
