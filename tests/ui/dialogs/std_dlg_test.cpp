// The standard dialog's buttons, defaults, titles, measuring and copy text, and the toasts'
// sizes and stacking.

#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/toast.h"
#include "ui/support/ui_test_support.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv::ui {
namespace {

// A null widget gives an empty string, so a dialog without a default button can be compared with
// an expected name of "" instead of being dereferenced.
std::string Name(const QWidget* W) { return W ? W->objectName().toStdString() : ""; }

// Searches the dialog's whole child tree and returns null when no button is the default, as with
// the set {mbAbort, mbIgnore}. A caller that dereferences the result must have put a default
// button such as OK in the set.
QPushButton* DefaultButton(const TfStdDlg& Dialog) {
  for (QPushButton* b : Dialog.findChildren<QPushButton*>())
    if (b->isDefault())
      return b;
  return nullptr;
}

TEST(StdDlgTest, DefaultAndCancelButtonsFollowTheButtonSet) {
  struct TCase {
    TMsgDlgButtons Buttons;
    std::string Default;
    int EscResult; // what Esc gives: the cancel button's result, 0 without one
  };
  // The first and third rows differ in what Esc picks: with Yes and No alone, Esc answers No, but
  // once Cancel is in the set it answers Cancel, while the default stays Yes in both.
  const TCase cases[] = {
      {{mbYes, mbNo}, "Yes", mrNo},
      {{mbOK, mbCancel}, "OK", mrCancel},
      {{mbYes, mbNo, mbCancel}, "Yes", mrCancel},
      // Retry and OK are not in the set: no default button and no cancel button.
      {{mbAbort, mbIgnore}, "", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Default);
    TfStdDlg dialog;
    // Init comes first and the body call after it. The message goes to both, as Init sizes the
    // dialog from the text and WithLabel puts it into the label.
    dialog.Init("Go on?", mtConfirmation, c.Buttons, "", htMedium);
    dialog.WithLabel("Go on?");
    EXPECT_EQ(Name(DefaultButton(dialog)), c.Default);
    EXPECT_EQ(Name(dialog.FocusControl()), c.Default);
    // The key goes to the dialog itself, which is neither shown nor run modally here; the answer
    // is read back from its modal result.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(ModalResult(&dialog), c.EscResult);
  }
}

// "Don't show again": its caption, its hint, its place before the buttons, and a click kept.
TEST(StdDlgTest, TheIgnoreBoxSaysWhatItDoesAndKeepsItsState) {
  TfStdDlg dialog;
  // The ignore box has to be asked for before Init; the tests that use it keep this order, also
  // with InitPopup.
  dialog.SetShowIgnore(true);
  dialog.Init("Tip", mtInformation, {mbOK}, "", htMedium);
  dialog.WithRichView("Tip");
  QCheckBox* box = dialog.IgnoreBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->objectName().toStdString(), "cbIgnore");
  EXPECT_EQ(box->text().toStdString(), "Don't show again");
  EXPECT_EQ(box->toolTip().toStdString(),
            "Prevent this hint from showing again.\nReset message hints in preferences to reset this option.");
  // The positions are compared without showing the dialog, so the layout must already be in place
  // once the body has been added.
  EXPECT_LE(box->geometry().right(), DefaultButton(dialog)->geometry().left()) << "before the button row";
  EXPECT_FALSE(dialog.IgnoreState());
  box->click();
  EXPECT_TRUE(dialog.IgnoreState());
}

// The set is written in exactly the reverse of the expected order, so the left-to-right order
// checked below cannot come from the way the caller listed the buttons.
TEST(StdDlgTest, EachButtonHasItsCaptionAndResultInTableOrder) {
  TfStdDlg dialog;
  dialog.Init("All of them", mtCustom,
              {mbClose, mbHelp, mbYesToAll, mbNoToAll, mbAll, mbIgnore, mbRetry, mbAbort,
               mbCancel, mbOK, mbNo, mbYes},
              "", htMedium);
  struct TRow {
    const char* Name;
    const char* Caption;
    int Result;
  };
  // The results are written as plain numbers, which pins the values callers receive as well as the
  // pairing of button and result. Help has 0, the same value a dialog has when Esc finds no cancel
  // button.
  const TRow rows[] = {{"Yes", "&Yes", 6},          {"No", "&No", 7},
                       {"OK", "OK", 1},             {"Cancel", "Cancel", 2},
                       {"Abort", "&Abort", 3},      {"Retry", "&Retry", 4},
                       {"Ignore", "&Ignore", 5},    {"All", "&All", 12},
                       {"NoToAll", "N&o to All", 13}, {"YesToAll", "Yes to &All", 14},
                       {"Help", "&Help", 0},        {"Close", "&Close", 8}};
  int last_x = -100000; // twelve buttons start left of the form
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // A button's object name is its table name without any prefix; other tests here rely on this
    // when they look up "OK" or "Cancel".
    auto* button = dialog.findChild<QPushButton*>(row.Name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), row.Caption);
    EXPECT_GT(button->x(), last_x); // left to right in the table's order
    last_x = button->x();
    // No row has the result -1, so a click that set nothing would show up. Without this reset, a
    // button could pass on a value left by an earlier click, and Help's 0 could not be told from
    // an untouched result.
    SetModalResult(&dialog, -1);
    button->click();
    EXPECT_EQ(ModalResult(&dialog), row.Result);
  }
}

TEST(StdDlgTest, AnEmptyTitleGivesTheTypesDefault) {
  struct TCase {
    TMsgDlgType Type;
    std::string Title;
    std::string Caption;
    bool HasIcon;
  };
  // The last row shows that a given title wins over the type's own. mtCustom has neither a default
  // title nor an icon, so its caption stays empty.
  const TCase cases[] = {{mtWarning, "", "Warning", true},   {mtError, "", "Error", true},
                         {mtInformation, "", "Information", true},
                         {mtConfirmation, "", "Confirm", true}, {mtCustom, "", "", false},
                         {mtError, "Load failed", "Load failed", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    TfStdDlg dialog;
    dialog.Init("Text", c.Type, {mbOK}, c.Title, htMedium);
    EXPECT_EQ(dialog.windowTitle().toStdString(), c.Caption);
    // The title is shown in two places, the window's title and the label inside the dialog, and
    // both must carry the same text.
    EXPECT_EQ(dialog.findChild<QLabel*>("lTitle")->text().toStdString(), c.Caption);
    // The icon is a label named "Image" that is not created at all for mtCustom, so code looking
    // it up has to expect null.
    EXPECT_EQ(dialog.findChild<QLabel*>("Image") != nullptr, c.HasIcon);
  }
}

TEST(StdDlgTest, CtrlCCopiesCaptionMessageAndButtonsBetweenDashLines) {
  TfStdDlg dialog;
  dialog.Init("The table was changed.", mtWarning, {mbYes, mbNo}, "Save changes", htMedium);
  dialog.WithLabel("The table was changed.");
  // Text left on the clipboard by something else must not be able to satisfy the comparison below.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
  // A separator is 27 dashes and a CR LF; four of them frame the three sections of caption,
  // message and buttons.
  const QString dash = QString(27, '-') + "\r\n";
  // The captions lose their accelerator mark, so "&Yes" is copied as "Yes", and three spaces
  // follow each one, the last included.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            dash + "Save changes\r\n" + dash + "The table was changed.\r\n" + dash +
                "Yes   No   \r\n" + dash);
  // With another modifier the key is the form's.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  // The clipboard was emptied just before, so any text here would mean that Ctrl+Shift+C had been
  // taken for a copy.
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST(StdDlgTest, RichTextIsMeasuredByItsPlainText) {
  // The font and colour tables must leave nothing in the plain text. The two spaces after \b0
  // matter: the first ends the control word and the second is text, which gives "bold line" with
  // one space.
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Segoe UI;}}{\\colortbl;\\red0\\green0\\blue0;}"
                          "\\f0 First line\\par Second \\b bold\\b0  line\\par}";
  // A \par between paragraphs becomes CR LF, while the one that ends the text adds no empty line.
  EXPECT_EQ(TfStdDlg::RTFToString(rtf), "First line\r\nSecond bold line");
  TfStdDlg dialog;
  // Both calls use the same width of 300, so equal sizes mean that the markup's own length does
  // not count in the measuring.
  EXPECT_EQ(dialog.GetMsgSize(rtf, 300), dialog.GetMsgSize("First line\r\nSecond bold line", 300));
  // The label body shows rich text as it is; a rich body shows its plain text.
  dialog.Init(rtf, mtInformation, {mbOK}, "", htMedium);
  dialog.WithLabel(rtf);
  EXPECT_EQ(dialog.MessageLabel()->text().toStdString(), rtf);
}

TEST(StdDlgTest, ASmallDialogGrowsToFitItsText) {
  std::string text;
  for (int line = 0; line < 12; ++line)
    text += "A line of the hint\n";
  TfStdDlg dialog;
  // The size set before Init is the one the dialog starts from, and growth is judged against its
  // 140 px.
  dialog.resize(540, 140);
  const int height = dialog.GetMsgSize(text, 400).height();
  dialog.Init(text, mtInformation, {mbOK}, "", htSmall);
  EXPECT_GT(dialog.height(), 140);
  // The height must exceed that of the text alone, because the title and the button row need room
  // too.
  EXPECT_GT(dialog.height(), height);
  EXPECT_LE(dialog.ButtonTop() + dialog.ButtonHeight(), dialog.height());
}

TEST(StdDlgTest, TheEditLineKeepsItsTextAtEachButtonPress) {
  TfStdDlg dialog;
  dialog.Init("Name", mtConfirmation, {mbOK, mbCancel}, "", htMedium);
  dialog.WithExistingEdit("Name", "orders");
  EXPECT_EQ(Name(dialog.FocusControl()), "eInput");
  // Cancel stores a value just as OK does: this click records "orders", the typing then extends
  // the same line, and the click on OK records "orders_2". The list therefore grows by one entry
  // per press, in order of pressing.
  dialog.findChild<QPushButton*>("Cancel")->click();
  QTest::keyClicks(dialog.Edit(), "_2");
  dialog.findChild<QPushButton*>("OK")->click();
  EXPECT_EQ(dialog.Values(), (std::vector<std::string>{"orders", "orders_2"}));
  // The modal result is that of the last press, so OK replaces the earlier Cancel.
  EXPECT_EQ(ModalResult(&dialog), mrOk);
}

TEST(StdDlgTest, APopupHintClosesOnOkAndByItself) {
  QWidget anchor;
  anchor.resize(200, 30);
  anchor.show();
  for (bool by_timer : {false, true}) {
    SCOPED_TRACE(by_timer);
    // The dialog deletes itself after closing. The guarded pointer turns null at that moment,
    // which is what the wait at the end of the loop looks for, and the test must not delete the
    // dialog itself.
    QPointer<TfStdDlg> dialog = new TfStdDlg;
    dialog->SetShowIgnore(true);
    dialog->InitPopup(&anchor, "Click to sort", mtInformation, htSmall);
    dialog->WithRichView("Click to sort");
    EXPECT_EQ(dialog->PopTimer()->interval(), 20000);
    EXPECT_FALSE(dialog->TitlePanel()->isVisible());
    // The hint opens 2 px below its anchor and left-aligned with it: with an anchor 30 px high, it
    // starts 32 px under the anchor's top edge.
    EXPECT_EQ(dialog->pos(), anchor.mapToGlobal(QPoint(0, anchor.height() + 2)));
    ASSERT_NE(dialog->IgnoreBox(), nullptr);
    dialog->PopTimer()->start();
    dialog->show();
    // The timeout is raised by hand, so the timer's path is exercised without waiting out its 20
    // seconds.
    if (by_timer)
      QMetaObject::invokeMethod(dialog->PopTimer(), "timeout", Qt::DirectConnection);
    else
      dialog->findChild<QPushButton*>("OK")->click();
    // The dialog may still exist right after the click or the timeout, so events are processed
    // until it is gone.
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return dialog.isNull(); }));
  }
}

// ---- Layout at any font ---------------------------------------------------------------------

// The message font for one test (the dialog takes it from the application), then the old one.
class TMessageFontScope {
public:
  // The old font is read in the initializer list, before the body replaces it; the other way
  // round, the new font would be saved as the old one.
  explicit TMessageFontScope(const QFont& Font) : FOld(QApplication::font("QMessageBox")) {
    QApplication::setFont(Font, "QMessageBox");
  }
  // The font is set for the whole application, so it would leak into later tests. Restoring it in
  // the destructor also covers a test that returns early on a failed ASSERT.
  ~TMessageFontScope() { QApplication::setFont(FOld, "QMessageBox"); }

private:
  QFont FOld;
};

// Every visible part lies inside the dialog, no part is 0 px high, a wrapped label is as tall
// as its text at its width, and no button is narrower than its caption.
std::string LayoutFaults(const TfStdDlg& Dialog) {
  std::string faults;
  const QRect inside = Dialog.rect();
  for (const QWidget* w : Dialog.findChildren<QWidget*>()) {
    // The search returns nested widgets too, but a widget's geometry is in its parent's
    // coordinates, so just the dialog's direct children can be compared with its rectangle. A
    // message label inside a scroll area is skipped for this reason and needs a check of its own.
    if (!w->isVisibleTo(&Dialog) || w->parentWidget() != &Dialog)
      continue;
    const std::string name = w->objectName().toStdString() + " ";
    if (w->height() <= 0 || w->width() <= 0)
      faults += name + "is empty; ";
    if (!inside.contains(w->geometry()))
      faults += name + "lies outside the dialog; ";
    if (auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap() &&
                                                      label->height() < label->heightForWidth(label->width()))
      faults += name + "cuts its text; ";
    // Check boxes are abstract buttons as well, so the ignore box is held to the same rule as the
    // push buttons.
    if (auto* button = qobject_cast<const QAbstractButton*>(w);
        button && button->width() < button->sizeHint().width())
      faults += name + "cuts its caption; ";
  }
  // An empty string means no fault. Callers compare with "" so that a failing test prints the full
  // list of faults at once.
  return faults;
}

// The text ends with a space after its last sentence, which matters when it is compared with
// trimmed text.
std::string LongMessage(int Sentences) {
  std::string text;
  for (int i = 0; i < Sentences; ++i)
    text += "The table dbo.OrderLines could not be read because its statistics are stale. ";
  return text;
}

TEST(StdDlgTest, ALongMessageWrapsAndTheDialogGrowsAtAnyFont) {
  // One font is sized in pixels and one in points because Qt reports -1 for the unit that was not
  // used; measuring has to work with either.
  QFont pixels = QApplication::font();
  pixels.setPixelSize(22);
  QFont points = QApplication::font();
  points.setPointSize(15);
  for (const QFont& font : {QApplication::font(), pixels, points}) {
    SCOPED_TRACE(font.toString().toStdString());
    // Declared before the dialog, so the dialog is built under the new font and is destroyed
    // before the old one comes back.
    TMessageFontScope scope(font);
    for (const int sentences : {1, 12}) {
      SCOPED_TRACE(sentences);
      TfStdDlg dialog;
      dialog.resize(540, 200); // as a short message starts
      dialog.SetShowIgnore(true);
      const std::string text = LongMessage(sentences);
      dialog.Init(text, mtWarning, {mbYes, mbNo, mbYesToAll, mbNoToAll, mbCancel}, "Read failed", htMedium);
      dialog.WithLabel(text);
      dialog.show();
      test::ProcessEventsNow();
      EXPECT_EQ(LayoutFaults(dialog), "");
      QLabel* message = dialog.MessageLabel();
      EXPECT_LE(message->geometry().bottom(), dialog.ButtonTop());
      EXPECT_GE(dialog.width(), 540);
      // The exact height is expected for just the short message in the default font; a larger font
      // may need more room even for one sentence.
      if (sentences == 1 && font == QApplication::font()) {
        EXPECT_EQ(dialog.height(), 200); // nothing to grow for
      }
      if (sentences > 1) {
        EXPECT_GT(dialog.height(), 200);
      }
      // The text starts right of the icon and the icon under the title bar.
      const QWidget* icon = dialog.findChild<QLabel*>("Image");
      ASSERT_NE(icon, nullptr);
      // The icon must exist here, since mtWarning is one of the types that have one.
      EXPECT_GT(message->x(), icon->geometry().right());
      EXPECT_GE(icon->y(), dialog.TitlePanel()->geometry().bottom());
    }
  }
}

// A message longer than the screen is high would push the buttons out of reach: the dialog
// stops at the screen's height and the message scrolls.
TEST(StdDlgTest, AMessageTallerThanTheScreenScrollsInsideIt) {
  TfStdDlg dialog;
  dialog.resize(540, 340);
  const std::string text = LongMessage(300);
  dialog.Init(text, mtError, {mbOK}, "", htMedium);
  dialog.WithLabel(text);
  dialog.show();
  test::ProcessEventsNow();
  // The screen is dereferenced in the next check, so a missing one has to stop the test here.
  ASSERT_NE(dialog.screen(), nullptr);
  EXPECT_LE(dialog.height(), dialog.screen()->availableGeometry().height());
  EXPECT_EQ(LayoutFaults(dialog), "");
  auto* scroll = dialog.findChild<QScrollArea*>("MessageScroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->widget(), dialog.MessageLabel());
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_LE(scroll->geometry().bottom(), dialog.ButtonTop());
  // The whole message is there to scroll to, and Ctrl+C still copies it.
  EXPECT_GE(dialog.MessageLabel()->height(),
            dialog.MessageLabel()->heightForWidth(dialog.MessageLabel()->width()));
  // The message is trimmed because LongMessage leaves a trailing space, which the copied text need
  // not keep.
  EXPECT_TRUE(dialog.CopyText().contains(QString::fromStdString(text).trimmed()));
}

TEST(StdDlgTest, AFontChangeWhileOpenKeepsEveryPartInside) {
  TfStdDlg dialog;
  dialog.Init(LongMessage(3), mtInformation, {mbOK, mbCancel}, "", htMedium);
  dialog.WithEdit("Name of the new project", "project name");
  dialog.show();
  test::ProcessEventsNow();
  EXPECT_EQ(LayoutFaults(dialog), "");
  EXPECT_GT(dialog.Edit()->y(), dialog.MessageLabel()->geometry().bottom());
  QFont large = dialog.font();
  large.setPixelSize(30);
  // The font changes on a dialog that is already laid out and visible, so the parts have to be
  // placed again. The events are processed before the second check to let that happen.
  dialog.setFont(large);
  test::ProcessEventsNow();
  EXPECT_EQ(LayoutFaults(dialog), "");
  EXPECT_GT(dialog.Edit()->y(), dialog.MessageLabel()->geometry().bottom());
}

TEST(StdDlgTest, ALargeRichBodyScrollsInsteadOfGrowing) {
  const std::string text = LongMessage(40);
  // The text and the starting size are the same in both passes, so the hint type alone decides
  // between scrolling and growing.
  for (const TfHintType type : {htSemiLarge, htSmall}) {
    SCOPED_TRACE(int(type));
    TfStdDlg dialog;
    dialog.resize(540, 240);
    dialog.Init(text, mtInformation, {mbOK}, "", type);
    dialog.WithRichView(text);
    dialog.show();
    test::ProcessEventsNow();
    EXPECT_EQ(LayoutFaults(dialog), "");
    QTextEdit* body = dialog.RichBody();
    if (type == htSemiLarge) {
      EXPECT_EQ(dialog.height(), 240);
      // A body shorter than its text needs at this width shows that the rest is left to scrolling.
      EXPECT_LT(body->height(), body->heightForWidth(body->width()));
    } else {
      // A small hint grows until its whole text shows.
      EXPECT_GT(dialog.height(), 240);
      EXPECT_GE(body->height(), body->heightForWidth(body->width()));
    }
    EXPECT_LE(body->geometry().bottom(), dialog.ButtonTop());
  }
}

// ---- Toasts ----------------------------------------------------------------------------------

class ToastTest : public testing::Test {
protected:
  void SetUp() override {
    FMain.resize(1000, 700);
    FMain.show();
    // Toasts are placed inside the registered main form, and the position checks below count from
    // FMain's width.
    SetDialogMainForm(&FMain);
  }
  void TearDown() override {
    // The count is read again on each pass because closing the last open toast drops it to 0 and
    // ends the loop. A closed toast can leave an empty slot behind, hence the null check.
    for (int i = 0; i < TfToast::StackCount(); ++i)
      if (TfToast* t = TfToast::StackItem(i))
        t->close();
    test::ProcessEventsNow();
    // FMain is destroyed after TearDown, so the registration is withdrawn first; otherwise it
    // would point to a window that is gone.
    SetDialogMainForm(nullptr);
  }
  QMainWindow FMain;
};

TEST_F(ToastTest, HeightAndTimeFollowTheLabel) {
  struct TCase {
    int Label, Height, Interval;
  };
  // Labels under 50 px give a toast of 50, and those from 50 to 99 give 100. From 100 on, the
  // height is the label plus 15 and the time is multiplied by 1.2, so a label of 100 gives 115 px
  // and 6000 ms becomes 7200. The rows sit on both sides of each step.
  const TCase cases[] = {{20, 50, 6000}, {49, 50, 6000},   {50, 100, 6000},
                         {99, 100, 6000}, {100, 115, 7200}, {120, 135, 7200}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const TToastSize size = ToastSizeFor(c.Label, 6000);
    EXPECT_EQ(size.Height, c.Height);
    EXPECT_EQ(size.Interval, c.Interval);
  }
  // A tall text: the toast is its label plus 15 and stays up 1.2 times as long.
  std::string tall = "Line";
  for (int i = 0; i < 9; ++i)
    tall += "\\nLine";
  TfToast* toast = TfToast::ShowToast(tall, 6000);
  ASSERT_NE(toast, nullptr);
  // The label is 12 px narrower than the toast, and its wrapped height has to be taken at that
  // width to match the toast's own measuring.
  const int label = toast->MessageLabel()->heightForWidth(toast->width() - 12);
  // The checks that follow hold just for the tall case, so the ten lines must really reach 100 px
  // in the font in use.
  ASSERT_GE(label, 100);
  EXPECT_EQ(toast->height(), label + 15);
  EXPECT_EQ(toast->Timer()->interval(), 7200);
  EXPECT_EQ(toast->MessageLabel()->text().count('\n'), 9); // "\n" as written in the text
  // Green text on a light green strip.
  EXPECT_EQ(toast->palette().color(QPalette::Window), QColor(215, 243, 209));
  EXPECT_EQ(toast->palette().color(QPalette::WindowText), QColor(29, 72, 19));
}

// However many lines, written with "\\n" or CR LF, the label is never shorter than its text: a
// text just under a height step kept only its margin and lost its last line.
TEST_F(ToastTest, EveryLineOfTheTextFitsTheLabel) {
  for (const char* separator : {"\\n", "\r\n"}) {
    std::string text = "Contacting SQL Larch website to collect the latest update information";
    for (int lines = 1; lines <= 8; ++lines) {
      SCOPED_TRACE(std::string(separator == std::string("\\n") ? "\\n" : "CR LF") + " lines " +
                   std::to_string(lines));
      TfToast* toast = TfToast::ShowToast(text, 6000);
      ASSERT_NE(toast, nullptr);
      QLabel* label = toast->MessageLabel();
      EXPECT_GE(label->height(), label->heightForWidth(label->width()));
      // QRect's bottom is the last row inside the rectangle, so in a toast 50 px high the label
      // may reach row 49.
      EXPECT_LE(label->geometry().bottom(), toast->height() - 1);
      // Closing the toast before the next pass empties the stack, so each text is measured in a
      // toast that stands alone.
      toast->close();
      test::ProcessEventsNow();
      text += separator;
      text += "Line " + std::to_string(lines + 1);
    }
  }
}

TEST_F(ToastTest, ToastsStackFivePixelsApartUntilAllAreClosed) {
  TfToast* first = TfToast::ShowToast("Saved", 6000);
  TfToast* second = TfToast::ShowToast("Compared", 6000);
  TfToast* third = TfToast::ShowToast("Two\\nlines", 6000);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->y(), 5);
  EXPECT_EQ(first->x(), FMain.width() - first->width() - 5);
  // With toasts 50 px high, the first stands at 5, the second at 5 + 50 + 5 = 60 and the third at
  // 115.
  EXPECT_EQ(second->y(), first->y() + first->height() + 5);
  EXPECT_EQ(third->y(), second->y() + second->height() + 5);
  EXPECT_EQ(third->MessageLabel()->text().toStdString(), "Two\nlines");
  // Closing the middle one leaves its place; the next toast goes below the last.
  second->close();
  TfToast* fourth = TfToast::ShowToast("More", 6000);
  EXPECT_EQ(fourth->y(), third->y() + third->height() + 5);
  // The count includes closed toasts whose place is still held: four were shown, and it stays 4
  // with the second one closed.
  EXPECT_EQ(TfToast::StackCount(), 4);
  first->close();
  third->close();
  EXPECT_EQ(TfToast::StackCount(), 4);
  fourth->close();
  // The places are given up together when the last open toast closes, which is why the next toast
  // starts at the top again.
  EXPECT_EQ(TfToast::StackCount(), 0);
  EXPECT_EQ(TfToast::ShowToast("Again", 6000)->y(), 5);
}

// A click on the toast, its text included, closes it; left alone it closes when its time is up.
TEST_F(ToastTest, AClickOnItsTextOrItsTimeClosesAToast) {
  TfToast* clicked = TfToast::ShowToast("Saved", 6000);
  TfToast* timed = TfToast::ShowToast("Compared", 40);
  ASSERT_TRUE(clicked && timed);
  // The click may delete the toast, after which the plain pointer must not be used; the guarded
  // one tells deletion from mere hiding, and the check accepts both.
  QPointer<TfToast> gone = clicked;
  // The click goes to the label rather than the toast, since the label is what lies under the
  // mouse when the user clicks the text.
  QTest::mouseClick(clicked->MessageLabel(), Qt::LeftButton, {}, clicked->MessageLabel()->rect().center());
  EXPECT_TRUE(gone.isNull() || !gone->isVisible());
  EXPECT_TRUE(timed->isVisible());
  // The count reaches 0 when both toasts are closed, so this waits for the 40 ms toast to run out
  // by itself.
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return TfToast::StackCount() == 0; }));
}

} // namespace
} // namespace orv::ui
