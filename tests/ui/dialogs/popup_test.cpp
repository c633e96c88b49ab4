// Pop-up forms and drop-down panels: where they open on a monitor, how stacked drop-downs
// hand the application's hook back, what closes them and where the focus goes, the events
// of the controls that open them, and the pop-up form's outside clicks and dragging.

#include "ui/base/app_message_hook.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/dialogs/popup_form.h"
#include "ui/dialogs/popup_position.h"
#include "ui/support/ui_test_support.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <stdexcept>

namespace orv::ui {
namespace {

TEST(PopupPositionTest, APopupStaysOnItsMonitorByOpeningToTheOtherSide) {
  // Two monitors side by side; the second is shorter.
  const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
  const TMonitorAt monitor_at = [&](QPoint P) { return P.x() >= 1920 ? right : left; };
  struct TCase {
    const char* Name;
    QPoint XY;
    QSize Size;
    bool HasControl;
    std::optional<QRect> Control;
    bool IsVertical;
    QPoint Expected;
  };
  const QSize menu(300, 200);
  const TCase cases[] = {
      {"point, fits", {100, 100}, menu, false, {}, false, {100, 100}},
      {"point, ends exactly on the edges", {1620, 880}, menu, false, {}, false, {1620, 880}},
      {"point past the right edge", {1800, 100}, menu, false, {}, false, {1500, 100}},
      {"point past the bottom edge", {100, 1000}, menu, false, {}, false, {100, 800}},
      {"left and top edges play no part", {-50, -20}, menu, false, {}, false, {-50, -20}},
      {"control without a parent", {100, 100}, menu, true, std::nullopt, false, {0, 0}},
      {"below the control", {}, menu, true, QRect(100, 100, 80, 24), false, {100, 124}},
      {"near the bottom: opens above", {}, menu, true, QRect(100, 1040, 80, 24), false, {100, 840}},
      {"near the right: right-aligned with the control", {}, menu, true, QRect(1800, 100, 80, 24),
       false, {1580, 124}},
      {"control past the monitor: aligned with the monitor", {}, menu, true, QRect(1850, 100, 120, 24),
       false, {1620, 124}},
      {"beside the control", {}, menu, true, QRect(100, 100, 80, 24), true, {180, 100}},
      {"beside, past the right: opens to the left", {}, menu, true, QRect(1700, 100, 80, 24), true,
       {1400, 100}},
      {"beside, past the bottom: bottom-aligned with the control", {}, menu, true,
       QRect(100, 1000, 80, 24), true, {180, 824}},
      {"beside, control past the bottom: aligned with the monitor", {}, menu, true,
       QRect(100, 1000, 80, 100), true, {180, 880}},
      {"second monitor decides by its own bottom", {}, menu, true, QRect(2000, 900, 80, 24), false,
       {2000, 700}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PopupPositionOn(monitor_at, c.XY.x(), c.XY.y(), c.Size.width(), c.Size.height(),
                              c.HasControl, c.Control, c.IsVertical),
              c.Expected);
  }
}

class TPopupQuietBase : public TAppMessageHandler {
public:
  bool AppMessage(QObject*, QEvent*) override { return false; }
};

// A window with a panel button, an edit that opens a panel, and a plain edit, with the
// application's hook stack on a base of its own.
class PopupFixture : public ::testing::Test {
protected:
  void SetUp() override {
    InstallAppMessageFilter();
    SetBaseAppMessageHook(&FBase);
    FWindow = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(FWindow.get());
    FButton = new TKivoPanelButton(FWindow.get());
    FButton->setText("Options");
    FCombo = new TEditComboPanel(FWindow.get());
    FOther = new QLineEdit(FWindow.get());
    layout->addWidget(FButton);
    layout->addWidget(FCombo);
    layout->addWidget(FOther);
    FButtonPanel = new TKivoDropPanel;
    FButtonPanel->resize(160, 90);
    FButton->SetDropDownPanel(FButtonPanel);
    FComboPanel = new TKivoDropPanel;
    FComboPanel->resize(50, 120);
    FCombo->SetDropDownPanel(FComboPanel);
    FWindow->resize(300, 200);
    FWindow->show();
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    FOther->setFocus();
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return FOther->hasFocus(); }));
  }
  void TearDown() override {
    FWindow.reset();
    delete FButtonPanel; // still parented to a host that went with the window, or free
    delete FComboPanel;
    SetBaseAppMessageHook(nullptr);
  }
  TAppMessageHandler* Host(TDropDownPanel* Panel) { return Panel; }

  TPopupQuietBase FBase;
  std::unique_ptr<QWidget> FWindow;
  TKivoPanelButton* FButton = nullptr;
  TEditComboPanel* FCombo = nullptr;
  QLineEdit* FOther = nullptr;
  QPointer<TKivoDropPanel> FButtonPanel;
  QPointer<TKivoDropPanel> FComboPanel;
};

TEST_F(PopupFixture, StackedDropDownsHandTheHookBackInOrder) {
  TDropDownPanel first, second;
  first.ShowPop(10, 10, 50, 50, false);
  second.ShowPop(100, 10, 50, 50, false);
  EXPECT_EQ(InstalledAppMessageHook(), Host(&second));
  second.ClosePop(false, false);
  EXPECT_EQ(InstalledAppMessageHook(), Host(&first));
  first.ClosePop(false, false);
  EXPECT_EQ(InstalledAppMessageHook(), &FBase);
  // Closing the first while the second is still down leaves the second installed.
  first.ShowPop(10, 10, 50, 50, false);
  second.ShowPop(100, 10, 50, 50, false);
  first.ClosePop(false, false);
  EXPECT_FALSE(first.isVisible());
  EXPECT_EQ(InstalledAppMessageHook(), Host(&second));
  second.ClosePop(false, false);
  EXPECT_EQ(InstalledAppMessageHook(), &FBase);
  EXPECT_EQ(AppMessageHookCount(), 1);
}

// A hook of a drop-down that throws (a standard or a foreign exception) does not cross Qt's
// event filter: the panel stays down and the event goes on to its target as if unseen.
class TThrowingPanel : public TDropDownPanel {
public:
  bool Foreign = false;
  int Calls = 0;

protected:
  bool MessageHook(QObject*, QEvent* Event) override {
    if (Event->type() != QEvent::MouseButtonPress)
      return false;
    ++Calls;
    if (Foreign)
      throw 42;
    throw std::runtime_error("hook failed");
  }
};

TEST_F(PopupFixture, AnExceptionInADropDownHookIsCaughtAndTheEventGoesOn) {
  for (const bool foreign : {false, true}) {
    SCOPED_TRACE(foreign);
    TThrowingPanel panel;
    panel.Foreign = foreign;
    panel.ShowPop(10, 10, 50, 50, false);
    ASSERT_EQ(InstalledAppMessageHook(), Host(&panel));
    FButton->setFocus();
    QTest::mouseClick(FOther, Qt::LeftButton);
    EXPECT_GE(panel.Calls, 1);
    EXPECT_TRUE(panel.isVisible()) << "the drop-down stays down";
    EXPECT_TRUE(FOther->hasFocus()) << "the click reached its target";
    panel.ClosePop(false, false);
    EXPECT_EQ(InstalledAppMessageHook(), &FBase);
  }
}

TEST_F(PopupFixture, EscClosesWithoutSelectionAndLeavesTheFocusWhereItIs) {
  std::vector<bool> closes;
  FButtonPanel->OnClose = [&](QObject*, bool Selected) { closes.push_back(Selected); };
  FButton->ShowPanel();
  TDropDownPanel* host = FButton->PanelForm();
  ASSERT_TRUE(host->isVisible());
  EXPECT_TRUE(FOther->hasFocus());
  QTest::keyClick(FOther, Qt::Key_Escape);
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return !host->isVisible(); }));
  EXPECT_TRUE(FOther->hasFocus());
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_EQ(InstalledAppMessageHook(), &FBase);
}

TEST_F(PopupFixture, AClickElsewhereClosesAndGivesThePopupControlTheFocus) {
  FButton->ShowPanel();
  TDropDownPanel* host = FButton->PanelForm();
  ASSERT_TRUE(host->isVisible());
  QTest::mouseClick(FOther, Qt::LeftButton);
  EXPECT_FALSE(host->isVisible());
  EXPECT_TRUE(FButton->hasFocus());
  // Without FocusOnClose the click goes on to its target, which takes the focus.
  host->FocusOnClose = false;
  FButton->ShowPanel();
  ASSERT_TRUE(host->isVisible());
  QTest::mouseClick(FOther, Qt::LeftButton);
  EXPECT_FALSE(host->isVisible());
  EXPECT_TRUE(FOther->hasFocus());
}

TEST_F(PopupFixture, AComboBoxOfThePanelChoosesFromItsListAndThePanelStaysDown) {
  // The combo box's list is a window of its own: choosing from it is no click elsewhere.
  auto* choice = new QComboBox(FButtonPanel);
  choice->addItems({"First", "Second"});
  choice->setGeometry(5, 5, 120, 24);
  FButton->ShowPanel();
  TDropDownPanel* host = FButton->PanelForm();
  ASSERT_TRUE(host->isVisible());
  QTest::mouseClick(choice, Qt::LeftButton, {}, choice->rect().center());
  QAbstractItemView* list = choice->view();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return list->isVisible(); }));
  EXPECT_TRUE(host->isVisible()) << "opening the list closed the panel";
  // The list takes no release for a double-click's time after it opened.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QRect second = list->visualRect(list->model()->index(1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return !list->isVisible(); }));
  EXPECT_EQ(choice->currentText().toStdString(), "Second");
  EXPECT_TRUE(host->isVisible()) << "a choice from the list closed the panel";
  // A click outside the panel and its list still closes it.
  QTest::mouseClick(FOther, Qt::LeftButton);
  EXPECT_FALSE(host->isVisible());
}

TEST_F(PopupFixture, TheOpeningButtonTogglesThePanelAndTheHookLeavesItsClicksAlone) {
  int dropped = 0, closed = 0;
  FButton->OnDropped = [&](QObject*) { ++dropped; };
  FButton->OnClosed = [&](QObject*) { ++closed; };
  QTest::mouseClick(FButton, Qt::LeftButton);
  TDropDownPanel* host = FButton->PanelForm();
  EXPECT_TRUE(host->isVisible());
  EXPECT_EQ(host->geometry(),
            QRect(FButton->mapToGlobal(QPoint(0, FButton->height())), QSize(161, 91)));
  EXPECT_EQ(FButtonPanel->parentWidget(), host);
  EXPECT_EQ(FButtonPanel->pos(), QPoint(1, 1));
  // The host's drop event and the button's own.
  EXPECT_EQ(dropped, 2);
  QTest::mouseClick(FButton, Qt::LeftButton);
  EXPECT_FALSE(host->isVisible());
  EXPECT_EQ(closed, 2);
  // Hiding a panel that is not down still tells the form.
  FButton->HidePanel();
  EXPECT_EQ(closed, 3);
}

TEST_F(PopupFixture, TheApplicationLosingActivationClosesTheDropDown) {
  FButton->ShowPanel();
  TDropDownPanel* host = FButton->PanelForm();
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(qApp, &deactivate);
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return !host->isVisible(); }));
  EXPECT_TRUE(FOther->hasFocus());
}

TEST_F(PopupFixture, DroppingFiresTheEventsInOrderAndTheEditsPanelTakesItsWidth) {
  std::vector<std::string> events;
  FCombo->OnDropped = [&](QObject*) { events.push_back("edit dropped"); };
  FCombo->OnClosed = [&](QObject*) { events.push_back("edit closed"); };
  FCombo->OnInvokePanel = [&](QObject*) { events.push_back("invoke"); };
  FComboPanel->OnBeforeDrop = [&](QObject*) { events.push_back("panel before drop"); };
  FComboPanel->OnDrop = [&](QObject*) { events.push_back("panel drop"); };
  FComboPanel->OnClose = [&](QObject*, bool) { events.push_back("panel close"); };
  // Down opens, a second Down closes.
  QTest::keyClick(FCombo, Qt::Key_Down);
  TDropDownPanel* host = FCombo->PanelForm();
  ASSERT_TRUE(host->isVisible());
  EXPECT_TRUE(FCombo->Showing());
  EXPECT_EQ(FComboPanel->width(), FCombo->width());
  EXPECT_EQ(FComboPanel->PopupControl(), FCombo);
  EXPECT_EQ(FComboPanel->DropDownPanel(), host);
  QTest::keyClick(FCombo, Qt::Key_Down);
  EXPECT_FALSE(host->isVisible());
  EXPECT_FALSE(FCombo->Showing());
  EXPECT_EQ(events, (std::vector<std::string>{"panel before drop", "panel drop", "edit dropped", "invoke",
                                              "panel close", "edit closed", "invoke"}));
}

// The edit's own keys: Enter opens its panel (and is not typed), Esc closes it, and any other
// key is typed into the edit as usual.
TEST_F(PopupFixture, EnterOpensTheEditsPanelEscClosesItAndOtherKeysAreTyped) {
  int invoked = 0;
  FCombo->OnInvokePanel = [&](QObject*) { ++invoked; };
  FCombo->setFocus();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return FCombo->hasFocus(); }));
  TDropDownPanel* host = FCombo->PanelForm();
  QTest::keyClick(FCombo, Qt::Key_Return);
  EXPECT_TRUE(host->isVisible());
  EXPECT_EQ(invoked, 1);
  QTest::keyClick(FCombo, Qt::Key_Escape); // the open panel's hook takes it first
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return !host->isVisible(); }));
  EXPECT_FALSE(FCombo->Showing());
  EXPECT_TRUE(FCombo->hasFocus());
  EXPECT_EQ(invoked, 1) << "Esc only closes";
  QTest::keyClicks(FCombo, "ab");
  EXPECT_EQ(FCombo->text().toStdString(), "ab");
  EXPECT_FALSE(host->isVisible());
}

TEST_F(PopupFixture, TheEditsDropButtonOpensOnALeftClickOnlyAndNotWhenReadOnly) {
  TDropDownPanel* host = FCombo->PanelForm();
  const QPoint button = FCombo->ButtonRect().center();
  EXPECT_EQ(FCombo->ButtonRect().right(), FCombo->width() - 3);
  EXPECT_EQ(FCombo->ButtonRect().width(), 24);
  QTest::mouseClick(FCombo, Qt::RightButton, {}, button);
  EXPECT_FALSE(host->isVisible());
  QTest::mouseClick(FCombo, Qt::LeftButton, {}, QPoint(3, FCombo->height() / 2)); // the text
  EXPECT_FALSE(host->isVisible());
  QTest::mouseClick(FCombo, Qt::LeftButton, {}, button);
  EXPECT_TRUE(host->isVisible());
  EXPECT_TRUE(FCombo->hasFocus());
  FCombo->HidePanel();
  FCombo->SetReadOnly(true);
  QTest::mouseClick(FCombo, Qt::LeftButton, {}, button);
  EXPECT_FALSE(host->isVisible());
  EXPECT_EQ(FCombo->cursor().shape(), Qt::ArrowCursor);
  // A destroyed panel takes its host with it.
  delete FComboPanel;
  EXPECT_EQ(FCombo->DropDownPanel(), nullptr);
  EXPECT_EQ(FCombo->PanelForm(), nullptr);
}

// Sends a mouse event through the application, as the window system delivers one.
void SendPopupMouse(QWidget* Target, QEvent::Type Type, QPoint Local, Qt::MouseButton Button) {
  const QPointF global = Target->mapToGlobal(QPointF(Local));
  const Qt::MouseButtons buttons = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(Type, QPointF(Local), QPointF(Local), global, Button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(Target, &event);
}

TEST_F(PopupFixture, APopupFormClosesOnAClickElsewhereUnlessItIgnoresIt) {
  for (const bool ignore : {false, true}) {
    SCOPED_TRACE(ignore ? "IgnoreCMExit" : "closes");
    TAutoForm form(FWindow.get());
    form.resize(120, 80);
    form.SetIgnoreCMExit(ignore);
    form.ShowPopup(QPoint(10, 10));
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(InstalledAppMessageHook(), static_cast<TAppMessageHandler*>(&form));
    QTest::mouseClick(FOther, Qt::LeftButton);
    EXPECT_EQ(form.isVisible(), ignore);
    if (!ignore) {
      EXPECT_EQ(InstalledAppMessageHook(), &FBase);
    }
  }
  EXPECT_EQ(InstalledAppMessageHook(), &FBase);
}

TEST_F(PopupFixture, OnlyAnEmbeddedPopupFormFollowsItsTopBar) {
  for (const bool embedded : {true, false}) {
    SCOPED_TRACE(embedded ? "embedded" : "window");
    TAutoForm form(FWindow.get());
    if (embedded)
      form.EmbedIn(FWindow.get());
    form.resize(100, 50);
    auto* bar = new QLabel("Find", &form);
    bar->setGeometry(0, 0, 100, 20);
    form.SetTopBar(bar);
    form.ShowPopup();
    if (embedded) {
      // Centred across, in the upper part: (300 − 100) / 2, (200 − 50) / 2 / 2.
      EXPECT_EQ(form.pos(), QPoint(100, 37));
    }
    const QPoint start = form.pos();
    SendPopupMouse(bar, QEvent::MouseButtonPress, QPoint(10, 5), Qt::LeftButton);
    EXPECT_TRUE(form.Dragging());
    SendPopupMouse(bar, QEvent::MouseMove, QPoint(40, 25), Qt::NoButton);
    SendPopupMouse(bar, QEvent::MouseButtonRelease, QPoint(10, 5), Qt::LeftButton);
    EXPECT_FALSE(form.Dragging());
    EXPECT_EQ(form.pos(), embedded ? start + QPoint(30, 20) : start);
    // A press below the bar starts no drag.
    SendPopupMouse(&form, QEvent::MouseButtonPress, QPoint(10, 40), Qt::LeftButton);
    EXPECT_FALSE(form.Dragging());
    SendPopupMouse(&form, QEvent::MouseButtonRelease, QPoint(10, 40), Qt::LeftButton);
    form.Close();
  }
}

// The focus leaving the form (Tab to a control outside it, no click) closes it, unless it
// ignores the exit or the user is dragging it by its top bar; a move of the focus inside the
// form keeps it open.
TEST_F(PopupFixture, APopupFormClosesWhenTheFocusLeavesItUnlessItIgnoresTheExitOrIsDragged) {
  enum class TCase { Leaves, Ignores, Dragged, Inside };
  for (const TCase c : {TCase::Leaves, TCase::Ignores, TCase::Dragged, TCase::Inside}) {
    SCOPED_TRACE(static_cast<int>(c));
    TAutoForm form(FWindow.get());
    form.EmbedIn(FWindow.get());
    form.resize(160, 80);
    auto* bar = new QLabel("Find", &form);
    bar->setGeometry(0, 0, 160, 20);
    auto* first = new QLineEdit(&form);
    first->setGeometry(5, 25, 100, 20);
    auto* second = new QLineEdit(&form);
    second->setGeometry(5, 50, 100, 20);
    form.SetTopBar(bar);
    form.SetIgnoreCMExit(c == TCase::Ignores);
    form.ShowPopup(QPoint(0, 0));
    first->setFocus();
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return first->hasFocus(); }));
    if (c == TCase::Dragged) {
      SendPopupMouse(bar, QEvent::MouseButtonPress, QPoint(10, 5), Qt::LeftButton);
      ASSERT_TRUE(form.Dragging());
    }
    QWidget* next = c == TCase::Inside ? static_cast<QWidget*>(second) : FOther;
    next->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return next->hasFocus(); }));
    EXPECT_EQ(form.isVisible(), c != TCase::Leaves);
    if (c == TCase::Leaves) {
      EXPECT_EQ(InstalledAppMessageHook(), &FBase) << "its handler went with it";
    }
    if (c == TCase::Dragged)
      SendPopupMouse(bar, QEvent::MouseButtonRelease, QPoint(10, 5), Qt::LeftButton);
    form.SetIgnoreCMExit(true); // the test's own clean-up moves the focus again
    form.Close();
  }
  EXPECT_EQ(InstalledAppMessageHook(), &FBase);
}

// ShowBorder draws a frame in BorderColor, as wide as the border, over the client area; the
// content stands inside it.
TEST_F(PopupFixture, APopupFormsBorderIsDrawnInItsColourOnlyWhenShown) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    TAutoForm form(FWindow.get());
    form.EmbedIn(FWindow.get());
    form.resize(60, 40);
    form.SetBorderWidth(3);
    form.SetBorderColor(0x0000FF); // red, as 0x00BBGGRR
    form.SetShowBorder(shown);
    EXPECT_EQ(form.contentsRect(), QRect(3, 3, 54, 34));
    const QImage image = form.grab().toImage();
    for (const QPoint at : {QPoint(0, 0), QPoint(2, 20), QPoint(59, 39), QPoint(30, 38)})
      EXPECT_EQ(image.pixelColor(at) == QColor(255, 0, 0), shown) << at.x() << "," << at.y();
    EXPECT_NE(image.pixelColor(30, 20), QColor(255, 0, 0)) << "only the frame";
  }
}

// A form that refuses to close keeps its handler.
class TStubbornForm : public TAutoForm {
public:
  using TAutoForm::TAutoForm;
  bool Allow = false;

protected:
  bool CloseQuery() override { return Allow; }
};

TEST_F(PopupFixture, APopupFormThatRefusesToCloseStaysOnTheStack) {
  TStubbornForm form(FWindow.get());
  form.resize(80, 40);
  form.ShowPopup(QPoint(0, 0));
  EXPECT_FALSE(form.Close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(InstalledAppMessageHook(), static_cast<TAppMessageHandler*>(&form));
  form.Allow = true;
  EXPECT_TRUE(form.Close());
  EXPECT_EQ(InstalledAppMessageHook(), &FBase);
}

// The focus leaves a form's children while QWidget's destructor runs, after the form's own:
// the focus signal must not reach the half-destroyed form (the sanitizer build reports the
// call), and the hook is handed back.
TEST_F(PopupFixture, APopupFormDestroyedWithTheFocusInsideTakesNoFocusSignal) {
  auto* form = new TStubbornForm(FWindow.get());
  form->EmbedIn(FWindow.get());
  form->Allow = true;
  form->resize(120, 60);
  auto* edit = new QLineEdit(form);
  edit->setGeometry(5, 5, 100, 20);
  form->ShowPopup(QPoint(0, 0));
  edit->setFocus();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return edit->hasFocus(); }));
  delete form;
  test::ProcessEventsNow();
  EXPECT_EQ(InstalledAppMessageHook(), &FBase);
  FOther->setFocus();
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return FOther->hasFocus(); }));
}

// Records the keys that reach it past its child.
class TComboKeyWitness : public QWidget {
public:
  std::vector<int> Keys;

protected:
  void keyPressEvent(QKeyEvent* Event) override {
    if (Event->key() != Qt::Key_Control)
      Keys.push_back(Event->key());
  }
};

TEST(NewKivoComboTest, CtrlF4IsSwallowedAndOtherKeysGoOn) {
  TComboKeyWitness parent;
  auto* combo = new TNewKivoCombo(&parent);
  combo->addItems({"one", "two"});
  QTest::keyClick(combo, Qt::Key_F4, Qt::ControlModifier);
  QTest::keyClick(combo, Qt::Key_F5, Qt::ControlModifier);
  EXPECT_EQ(parent.Keys, std::vector<int>{Qt::Key_F5});
}

} // namespace
} // namespace orv::ui
