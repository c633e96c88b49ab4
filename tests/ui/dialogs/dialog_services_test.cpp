// The dialog services: the pop-up loop and its lifetime guard, nested regions, the button,
// action and menu locks of the dimmer, the standard messages and prompts, the hint dialog's
// size classes and check box, and the timed message label.

#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_action.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/support/toast_texts.h"
#include "ui/support/ui_test_support.h"
#include "ui/widgets/small_controls.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orv::ui {
namespace {

// Runs Step once the pop-up loop that is about to start is running.
void WhenLooping(std::function<void()> Step) { QTimer::singleShot(0, std::move(Step)); }

// Runs Step now if the current standard dialog is shown, else looks again shortly. Each look
// owns the step it passes on, so nothing is left once the step has run.
void PollForShownDialog(std::function<void(TfStdDlg&)> Step) {
  TfStdDlg* dialog = Dlg().DialogForm();
  if (dialog && dialog->isVisible())
    Step(*dialog);
  else
    QTimer::singleShot(5, [Step = std::move(Step)]() mutable { PollForShownDialog(std::move(Step)); });
}

// Runs Step once the current standard dialog is shown in its dimmer.
void WhenDialogShown(std::function<void(TfStdDlg&)> Step) {
  QTimer::singleShot(0, [Step = std::move(Step)]() mutable { PollForShownDialog(std::move(Step)); });
}

class DialogServicesTest : public testing::Test {
protected:
  void SetUp() override {
    FMain = new QMainWindow;
    FMain->resize(1000, 900);
    auto* central = new QWidget(FMain);
    auto* column = new QVBoxLayout(central);
    FRegionA = new QWidget(central);
    FRegionA->setObjectName("RegionA");
    FRegionB = new QWidget(central);
    FRegionB->setObjectName("RegionB");
    column->addWidget(FRegionA);
    column->addWidget(FRegionB);
    FMain->setCentralWidget(central);
    FMain->show();
    SetDialogMainForm(FMain);
    test::ProcessEventsNow();
  }
  void TearDown() override {
    Dlg().CancelPop();
    delete FMain.data();
    SetDialogMainForm(nullptr);
    test::ProcessEventsNow();
    EXPECT_EQ(Dlg().DlgCount(), 0);
  }
  // A plain form as pop-up, with one button that gives Result.
  QWidget* MakePop(int Result) {
    auto* pop = new QWidget(FMain, Qt::Window);
    pop->resize(300, 120);
    auto* button = new QPushButton("Done", pop);
    button->setObjectName("Done");
    QObject::connect(button, &QPushButton::clicked, pop, [pop, Result] { SetModalResult(pop, Result); });
    return pop;
  }

  QPointer<QMainWindow> FMain;
  QPointer<QWidget> FRegionA;
  QPointer<QWidget> FRegionB;
};

TEST_F(DialogServicesTest, PopWithDimWithoutADialogGivesMinusTwo) {
  EXPECT_EQ(Dlg().PopWithDim(FRegionA, nullptr, nullptr), -2);
  EXPECT_FALSE(Dlg().IsDimActive());
  // Nothing open: cancelling does nothing, and a nil region has no pop-ups.
  Dlg().CancelPop();
  EXPECT_FALSE(Dlg().CancelPopsForRegion(nullptr));
}

TEST_F(DialogServicesTest, ThePopUpGivesItsResultAndSitsInTheDimmedRegion) {
  QPointer<QWidget> pop = MakePop(mrYes);
  WhenLooping([&] {
    EXPECT_TRUE(Dlg().IsDimActive());
    EXPECT_EQ(Dlg().FindDlg(FRegionA), 0);
    ASSERT_NE(Dlg().GetDimmer(), nullptr);
    EXPECT_EQ(pop->parentWidget(), Dlg().GetDimmer());
    EXPECT_EQ(Dlg().GetDimmer()->parentWidget(), FRegionA.data());
    pop->findChild<QPushButton*>("Done")->click();
  });
  EXPECT_EQ(Dlg().PopWithDim(FRegionA, pop, nullptr), mrYes);
  EXPECT_FALSE(Dlg().IsDimActive());
  EXPECT_EQ(Dlg().FindDlg(FRegionA), -1);
  test::ProcessEventsNow();
  EXPECT_EQ(FRegionA->findChild<TfDimmer*>(), nullptr);
  EXPECT_FALSE(pop.isNull());
  delete pop.data();
}

TEST_F(DialogServicesTest, APopUpLargerThanItsRegionOpensAsAWindowOfItsOwn) {
  // Region A is about 1000 x 440: a 300 x 120 pop-up fits and sits in its dimmer; one wider or
  // taller than the region is a tool window, shown whole, its size its own, over the region.
  for (const QSize size : {QSize(300, 120), QSize(1200, 200), QSize(400, 700)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    QPointer<QWidget> pop = MakePop(mrOk);
    pop->resize(size);
    const bool fits = size.width() <= FRegionA->width() && size.height() <= FRegionA->height();
    WhenLooping([&] {
      ASSERT_TRUE(pop->isVisible());
      EXPECT_EQ(pop->isWindow(), !fits);
      EXPECT_EQ(pop->size(), size);
      if (fits) {
        EXPECT_EQ(pop->parentWidget(), Dlg().GetDimmer());
      } else {
        // A tool window, not a Qt::Popup (which shuts when it cannot grab the mouse).
        EXPECT_EQ(pop->windowType(), Qt::Tool);
        EXPECT_EQ(pop->parentWidget(), FMain.data());
        // Its region is dimmed all the same.
        ASSERT_NE(Dlg().GetDimmer(), nullptr);
        EXPECT_EQ(Dlg().GetDimmer()->parentWidget(), FRegionA.data());
      }
      pop->findChild<QPushButton*>("Done")->click();
    });
    EXPECT_EQ(Dlg().PopWithDim(FRegionA, pop, nullptr), mrOk);
    EXPECT_FALSE(pop->isVisible());
    EXPECT_FALSE(Dlg().IsDimActive());
    delete pop.data();
  }
}

TEST_F(DialogServicesTest, ADestroyedRegionOrDialogEndsTheLoopWithThree) {
  for (bool destroy_region : {false, true}) {
    SCOPED_TRACE(destroy_region);
    QPointer<QWidget> region = new QWidget(FMain->centralWidget());
    region->resize(400, 300);
    region->show();
    QPointer<QWidget> pop = MakePop(mrOk);
    WhenLooping([&] {
      if (destroy_region)
        delete region.data();
      else
        delete pop.data();
    });
    EXPECT_EQ(Dlg().PopWithDim(region, pop, nullptr), mrAbort);
    EXPECT_FALSE(Dlg().IsDimActive());
    delete region.data();
    delete pop.data();
  }
}

TEST_F(DialogServicesTest, TwoRegionsHoldPopUpsAtOnceAndEndApart) {
  QPointer<QWidget> outer = MakePop(mrOk);
  QPointer<QWidget> inner = MakePop(mrNo);
  int inner_result = -1;
  WhenLooping([&] {
    WhenLooping([&] {
      EXPECT_EQ(Dlg().FindDlg(FRegionA), 0);
      EXPECT_EQ(Dlg().FindDlg(FRegionB), 1);
      // Cancelling the second leaves the first running.
      EXPECT_TRUE(Dlg().CancelPopsForRegion(FRegionB));
    });
    inner_result = Dlg().PopWithDim(FRegionB, inner, nullptr);
    EXPECT_TRUE(Dlg().IsDimActive());
    EXPECT_EQ(Dlg().FindDlg(FRegionB), -1);
    outer->findChild<QPushButton*>("Done")->click();
  });
  EXPECT_EQ(Dlg().PopWithDim(FRegionA, outer, nullptr), mrOk);
  EXPECT_EQ(inner_result, mrAbort);
  delete outer.data();
  delete inner.data();
}

TEST_F(DialogServicesTest, CancelDialogAndQuittingEndEveryLoop) {
  QPointer<QWidget> pop = MakePop(mrOk);
  WhenLooping([&] { Dlg().SetCancelDialog(true); });
  EXPECT_EQ(Dlg().PopWithDim(FRegionA, pop, nullptr), mrAbort);
  WhenLooping([&] { Dlg().ClearDim(Dlg().GetDimmer()); });
  EXPECT_EQ(Dlg().PopWithDim(FRegionA, pop, nullptr), mrAbort);
  delete pop.data();
}

TEST_F(DialogServicesTest, ButtonTagsAndStatesSurviveTheLock) {
  auto* plain = new QPushButton("Run", FRegionA);
  auto* kept = new QPushButton("Stop", FRegionA);
  SetWidgetTag(kept, kTagKeep);
  auto* disabled = new QPushButton("Save", FRegionA);
  disabled->setEnabled(false);
  SetWidgetTag(disabled, 5);
  auto* outside = new QPushButton("Other", FRegionB);
  QPointer<QWidget> pop = MakePop(mrOk);
  WhenLooping([&] {
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_EQ(WidgetTag(plain), kTagLocked);
    EXPECT_FALSE(kept->isEnabled());
    EXPECT_EQ(WidgetTag(kept), kTagLockedKeep);
    EXPECT_EQ(WidgetTag(disabled), 5);
    EXPECT_TRUE(outside->isEnabled());
    // The pop-up's own buttons stay usable.
    QPushButton* done = pop->findChild<QPushButton*>("Done");
    EXPECT_TRUE(done->isEnabled());
    done->click();
  });
  EXPECT_EQ(Dlg().PopWithDim(FRegionA, pop, nullptr), mrOk);
  test::ProcessEventsNow();
  EXPECT_TRUE(plain->isEnabled());
  EXPECT_EQ(WidgetTag(plain), 0);
  EXPECT_TRUE(kept->isEnabled());
  EXPECT_EQ(WidgetTag(kept), kTagKeep);
  EXPECT_FALSE(disabled->isEnabled());
  EXPECT_EQ(WidgetTag(disabled), 5);
  delete pop.data();
}

TEST_F(DialogServicesTest, TheFormsActionsAndMenuAreLockedWhileDimmed) {
  auto* action = new TLarchAction("Compare", FMain);
  int runs = 0;
  QObject::connect(action, &TLarchAction::Execute, [&] { ++runs; });
  QMenu* file = FMain->menuBar()->addMenu("&File");
  QAction* open = file->addAction("Open");
  QAction* closed = file->addAction("Close");
  closed->setEnabled(false);
  QPointer<QWidget> pop = MakePop(mrOk);
  WhenLooping([&] {
    action->trigger();
    EXPECT_FALSE(open->isEnabled());
    EXPECT_FALSE(file->menuAction()->isEnabled());
    pop->findChild<QPushButton*>("Done")->click();
  });
  // Over the form itself: the menu is held as well.
  EXPECT_EQ(Dlg().PopWithDim(FMain, pop, nullptr), mrOk);
  EXPECT_EQ(runs, 0);
  test::ProcessEventsNow();
  action->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(open->isEnabled());
  EXPECT_TRUE(file->menuAction()->isEnabled());
  EXPECT_FALSE(closed->isEnabled());
  EXPECT_EQ(WidgetTag(open), 0);
  delete pop.data();
}

TEST_F(DialogServicesTest, TheDimmerBlendsTheRegionHalfOverGrey) {
  FRegionA->setAutoFillBackground(true);
  QPalette white = FRegionA->palette();
  white.setColor(QPalette::Window, Qt::white);
  FRegionA->setPalette(white);
  FRegionA->resize(400, 300);
  TfDimmer* dimmer = Dlg().DimWithMsg(FRegionA, "Comparing|please wait", /*WithStateManagement=*/true);
  ASSERT_FALSE(dimmer->DimImage().isNull());
  const QColor pixel = dimmer->DimImage().pixelColor(10, 10);
  EXPECT_NEAR(pixel.red(), 191, 2);
  EXPECT_EQ(dimmer->geometry(), FRegionA->rect().adjusted(1, 1, -1, -1));
  EXPECT_EQ(dimmer->MsgPanel()->text().toStdString(), "Comparing\nplease wait");
  EXPECT_TRUE(dimmer->MsgPanel()->isVisible());
  // A region that grows takes its dimmer along.
  FRegionA->resize(500, 320);
  test::ProcessEventsNow();
  EXPECT_EQ(dimmer->DimImage().size(), QSize(498, 318));
  QPointer<TfDimmer> gone = dimmer;
  Dlg().ClearDim(dimmer);
  test::ProcessEventsNow();
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(Dlg().GetDimmer(), nullptr);
}

// A title panel keeps its title band in view: the dimmer covers what lies below it, down to
// the panel's bottom edge, inset one pixel at the sides only.
TEST_F(DialogServicesTest, ATitlePanelIsDimmedBelowItsTitle) {
  auto* panel = new TTitlePanel(FRegionA);
  panel->SetTitle("Project");
  panel->SetTitleHeight(27);
  panel->setGeometry(0, 0, 400, 300);
  panel->show();
  test::ProcessEventsNow();
  TfDimmer* dimmer = Dlg().DimWithMsg(panel, "Saving", /*WithStateManagement=*/false);
  EXPECT_EQ(dimmer->geometry(), QRect(1, 27, 398, 273));
  Dlg().ClearDim(dimmer);
  test::ProcessEventsNow();
}

// HideButtons hides or shows a header's direct children and their buttons' actions; a child
// tagged 27 is left as it is.
TEST_F(DialogServicesTest, HideButtonsLeavesTheTaggedChildAlone) {
  auto* header = new QWidget(FRegionA);
  auto* run = new QToolButton(header);
  auto* action = new QAction("Run", run);
  run->addAction(action);
  auto* kept = new QToolButton(header);
  SetWidgetTag(kept, 27);
  auto* label = new QLabel("note", header);
  header->show();
  TDlg::HideButtons(header, /*IsHide=*/true);
  EXPECT_FALSE(run->isVisibleTo(header));
  EXPECT_FALSE(action->isVisible());
  EXPECT_FALSE(label->isVisibleTo(header));
  EXPECT_TRUE(kept->isVisibleTo(header));
  TDlg::HideButtons(header, /*IsHide=*/false);
  EXPECT_TRUE(run->isVisibleTo(header));
  EXPECT_TRUE(action->isVisible());
  EXPECT_TRUE(label->isVisibleTo(header));
}

TEST_F(DialogServicesTest, AMessageAnswersWithTheButtonsResult) {
  WhenDialogShown([](TfStdDlg& dialog) {
    EXPECT_EQ(dialog.height(), 340);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Confirm");
    dialog.findChild<QPushButton*>("Yes")->click();
  });
  EXPECT_EQ(Dlg().Msg(FRegionA, "Drop the table?", mtConfirmation, {mbYes, mbNo}), mrYes);
  EXPECT_EQ(Dlg().DialogForm(), nullptr);
  EXPECT_EQ(Dlg().FirstResponse(), "");
  WhenDialogShown([](TfStdDlg& dialog) {
    EXPECT_EQ(dialog.height(), 200);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(Dlg().MsgShort(FRegionA, "Drop it?", mtConfirmation, {mbYes, mbNo}), mrNo);
}

TEST_F(DialogServicesTest, FirstResponseIsTheTextTypedIntoThePrompt) {
  WhenDialogShown([](TfStdDlg& dialog) {
    ASSERT_NE(dialog.Edit(), nullptr);
    EXPECT_EQ(dialog.Edit()->placeholderText().toStdString(), "project name");
    QTest::keyClicks(dialog.Edit(), "Sales");
    dialog.findChild<QPushButton*>("OK")->click();
  });
  EXPECT_EQ(Dlg().PopEdit(FRegionA, "Name", "New project", "project name", ""), mrOk);
  EXPECT_EQ(Dlg().FirstResponse(), "Sales");
  WhenDialogShown([](TfStdDlg& dialog) {
    EXPECT_EQ(dialog.Edit()->text().toStdString(), "Old");
    dialog.findChild<QPushButton*>("Cancel")->click();
  });
  EXPECT_EQ(Dlg().PopEdit(FRegionA, "Name", "Rename", "", "Old"), mrCancel);
  EXPECT_EQ(Dlg().FirstResponse(), "Old");
}

// A text of about Target pixels at the hint dialog's width.
std::string TextOfHeight(int Target) {
  TfStdDlg probe;
  std::string text = "Hint";
  while (probe.GetMsgSize(text, probe.width()).height() < Target)
    text += "\nAnother line of the hint";
  return text;
}

TEST_F(DialogServicesTest, HintSizeClassFollowsTheTextAndTheBoxAddsTheFlag) {
  FRegionA->resize(900, 600);
  struct TCase {
    int TextHeight;
    TfHintType Asked;
    TfHintType Shown;
    bool Tick;
    int Result;
  };
  const TCase cases[] = {{300, htMedium, htSemiLarge, true, mrOk + kIgnoreFlag},
                         {100, htMedium, htSmall, false, mrOk},
                         {180, htMedium, htMedium, false, mrOk},
                         {100, htLarge, htLarge, true, mrOk + kIgnoreFlag}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.TextHeight);
    TfHintType shown = htSmall;
    int height = 0;
    WhenDialogShown([&](TfStdDlg& dialog) {
      shown = dialog.HintType();
      height = dialog.height();
      ASSERT_NE(dialog.IgnoreBox(), nullptr);
      if (c.Tick)
        dialog.IgnoreBox()->click();
      dialog.findChild<QPushButton*>("OK")->click();
    });
    EXPECT_EQ(Dlg().HintMain(FRegionA, TextOfHeight(c.TextHeight), "Tip", {mbOK}, c.Asked, true),
              c.Result);
    EXPECT_EQ(shown, c.Shown);
    if (c.Shown == htSemiLarge) {
      EXPECT_EQ(height, int(FRegionA->height() * 0.5));
    }
    if (c.Shown == htSmall) { // starts at 140 and grows to fit
      EXPECT_GE(height, 140);
    }
  }
}

TEST_F(DialogServicesTest, ATimedMessageStandsUnderItsControl) {
  auto* edit = new QLineEdit(FRegionA);
  edit->setGeometry(10, 20, 200, 24);
  Dlg().ShowTimerMsg(edit, "Find text is required", 6000, 0x0000FF);
  QPointer<QWidget> first = Dlg().TimerLabel();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->pos(), QPoint(10, 20 + 24 + 3));
  EXPECT_EQ(first->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  Dlg().ShowTimerMsg(edit, "Two\nlines", 6000, 0x0000FF);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(Dlg().TimerLabel()->height(), 100);
  Dlg().ClearActiveTimer();
  EXPECT_EQ(Dlg().TimerLabel(), nullptr);
}

// A dialog wider or taller than a small region shrinks into it (5 pixels narrower, 15 lower than
// the region); a pop-up without a region is centred on its owner form and nothing is dimmed.
TEST_F(DialogServicesTest, AMessageShrinksIntoASmallRegionAndAPopUpWithoutARegionIsNotDimmed) {
  FRegionA->setMinimumSize(0, 0);
  FRegionA->setFixedSize(400, 250);
  test::ProcessEventsNow();
  QSize size;
  WhenDialogShown([&](TfStdDlg& dialog) {
    size = dialog.size();
    dialog.findChild<QPushButton*>("OK")->click();
  });
  EXPECT_EQ(Dlg().MsgOk(FRegionA, "Saved", "Done"), mrOk);
  EXPECT_EQ(size, QSize(400 - 5, 250 - 15));

  QPointer<QWidget> pop = MakePop(mrOk);
  WhenLooping([&] {
    EXPECT_EQ(Dlg().GetDimmer(), nullptr) << "no region, no dimmer";
    // Centred on the owner, to a pixel or two of rounding and frame.
    EXPECT_LE((pop->geometry().center() - FMain->geometry().center()).manhattanLength(), 4);
    pop->findChild<QPushButton*>("Done")->click();
  });
  EXPECT_EQ(Dlg().PopWithDim(nullptr, pop, nullptr), mrOk);
  delete pop.data();
}

// The wait text's panel: at most 450 pixels wide, centred, its top at a third of the free height.
TEST_F(DialogServicesTest, TheWaitTextStandsCentredInTheUpperThird) {
  FRegionA->setFixedSize(900, 400);
  test::ProcessEventsNow();
  TfDimmer* dimmer = Dlg().DimWithMsg(FRegionA, "Loading tables", /*WithStateManagement=*/false);
  QLabel* panel = dimmer->MsgPanel();
  EXPECT_LE(panel->width(), 450);
  EXPECT_EQ(panel->x(), (dimmer->width() - panel->width()) / 2);
  EXPECT_EQ(panel->y(), (dimmer->height() - panel->height()) / 3);
  Dlg().ClearDim(dimmer);
  test::ProcessEventsNow();
}

// The small hint window: nothing without a control to point at; else shown at once, not
// modal, and gone by itself when its 20-second timer ends. A toast's line breaks are
// markup no longer, and a link goes with its text.
TEST_F(DialogServicesTest, AHintWindowShowsAtOnceAndEndsByItselfAndAToastIsPlainText) {
  EXPECT_EQ(Dlg().HintPop(nullptr, "Tip", htSmall, false), 0);
  EXPECT_EQ(Dlg().DialogForm(), nullptr);
  auto* edit = new QLineEdit(FRegionA);
  edit->setGeometry(10, 20, 200, 24);
  edit->show();
  EXPECT_EQ(Dlg().HintPop(edit, "Type the <b>server</b> name", htSmall, false), 0);
  QPointer<TfStdDlg> hint = Dlg().DialogForm();
  ASSERT_FALSE(hint.isNull());
  EXPECT_TRUE(hint->isVisible()) << "returned while the hint shows";
  EXPECT_GE(hint->height(), 140) << "a small hint starts at 140 and grows to fit its text";
  EXPECT_LT(hint->height(), 240);
  ASSERT_NE(hint->PopTimer(), nullptr);
  EXPECT_TRUE(hint->PopTimer()->isActive());
  EXPECT_EQ(hint->PopTimer()->interval(), 20000);
  QMetaObject::invokeMethod(hint->PopTimer(), "timeout");
  test::ProcessEventsNow();
  EXPECT_TRUE(hint.isNull() || !hint->isVisible());

  Dlg().Toast("Saved<br>Sales <a href=\"x\">here</a>.", 6000);
  test::ProcessEventsNow();
  const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), "Saved\r\nSales .");
  orv::test::CloseAllToasts();
}

} // namespace
} // namespace orv::ui
