// The find and replace dialog over an in-memory search target: prompting page by page, find
// without prompting replaces the next match (and without replace text only finds), Replace All from the start, the timed messages, regular
// expressions through PCRE2, repeats, the shared history and the remembered position.

#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/widgets/find_replace_target.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/toast.h"
#include "ui/support/ui_test_support.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

namespace orv::ui {
namespace {

// Drives the search target directly, with no dialog, from a table of texts and options. Each row
// builds its own target, so no caret or text carries over, and checks both the returned number of
// matches and the text left behind.
TEST(TextSearchTargetTest, SearchesAsTheOptionsSay) {
  struct TCase {
    std::string Text, Find, Replace;
    bool RegEx;
    TSearchOptions Options;
    int Caret;
    std::string After;
    int Found;
  };
  // Left at its defaults, so the row that uses it only searches: with no match the result is 0 and
  // the text stays as it was.
  TSearchOptions find_only;
  TSearchOptions all;
  all.Replace = all.ReplaceAll = all.EntireScope = true;
  TSearchOptions all_case = all;
  all_case.MatchCase = true;
  // Whole words leaves idx and id_2 alone, since the underscore counts as part of a word. Of the
  // four places where id occurs, two are replaced.
  TSearchOptions all_words = all;
  all_words.WholeWord = true;
  // These two replace a single match counted from the caret. With "a.b a.b" and the caret at 1,
  // the first match starts before the caret, so the one at 4 is taken; searching backwards from 7,
  // the end of the text, reaches that same match.
  TSearchOptions next;
  next.Replace = true;
  TSearchOptions back = next;
  back.Backwards = true;
  // The two "a.b" rows run with the regular expression engine off, so their dot is a plain
  // character.
  const TCase cases[] = {
      {"Order order ORDER", "order", "x", false, all, 0, "x x x", 3},
      {"Order order ORDER", "order", "x", false, all_case, 0, "Order x ORDER", 1},
      {"id idx id_2 id", "id", "k", false, all_words, 0, "k idx id_2 k", 2},
      {"a1 b22 c333", "[0-9]+", "#", true, all, 0, "a# b# c#", 3},
      {"a.b a.b", "a.b", "c", false, next, 1, "a.b c", 1},
      {"a.b a.b", "a.b", "c", false, back, 7, "a.b c", 1},
      {"select 1", "from", "x", false, find_only, 0, "select 1", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text + " / " + c.Find);
    TTextSearchTarget target(c.Text);
    target.SetRegExEngine(c.RegEx);
    target.SetCaretPos(c.Caret);
    EXPECT_EQ(target.SearchReplace(c.Find, c.Replace, c.Options), c.Found);
    EXPECT_EQ(target.Text(), c.After);
  }
  // An unclosed group is no valid pattern once the engine is on, and the target reports this by
  // throwing. The dialog turns such a failure into a timed message, as the "(x" row further down
  // shows.
  TTextSearchTarget target("x");
  target.SetRegExEngine(true);
  EXPECT_THROW(target.SearchReplace("(", "", all), ESearchPattern);
}

class FindReplaceTest : public testing::Test {
protected:
  void SetUp() override {
    FMain.resize(900, 700);
    FMain.show();
    SetDialogMainForm(&FMain);
    FPanel = new QWidget(&FMain);
    FPanel->setGeometry(0, 0, 900, 700);
    FEditorWidget = new QWidget(FPanel);
    // The position test works out where the dialog opens from these fixed numbers, so changing
    // them moves its expected point.
    FEditorWidget->setGeometry(20, 40, 800, 600);
    FPanel->show();
    // The three x stand at positions 2, 6 and 10 of 11 characters; the carets and selections
    // expected below are counted from these.
    FTarget = std::make_unique<TTextSearchTarget>("a x b x c x", FEditorWidget);
    FDialog = TfReplaceDlg::MakeReplaceDlg(FTarget.get(), 0);
  }
  void TearDown() override {
    for (int i = 0; i < TfToast::StackCount(); ++i)
      if (TfToast* t = TfToast::StackItem(i))
        t->close();
    // The dialog goes while FTarget still exists, because the target is a member and is destroyed
    // only after TearDown has returned.
    delete FDialog;
    Dlg().ClearActiveTimer();
    // FMain is destroyed with the fixture, so the dialog services must stop pointing at it before
    // that.
    SetDialogMainForm(nullptr);
    test::ProcessEventsNow();
  }
  // Answers each confirmation with the next button of Buttons, noting the question.
  void AnswerWith(std::deque<std::string> Buttons) {
    // Call this before the click that starts the search: that click returns only when the
    // questions are done, so the answers have to come from a timer firing inside it. The timer
    // belongs to the dialog and ends with it.
    FAnswers = std::move(Buttons);
    QTimer* timer = new QTimer(FDialog);
    QObject::connect(timer, &QTimer::timeout, [this, timer] {
      // Ticks that come before a question is up, or between two questions, do nothing and leave
      // the answers waiting.
      if (!FDialog->IsConfirming() || FAnswers.empty())
        return;
      FQuestions.push_back(FDialog->ConfirmLabel()->text().toStdString());
      // The name is copied and taken off the queue before the click, since the click carries the
      // search on and a later tick must find the next answer at the front. The question was noted
      // first for the same reason: the label may change.
      const std::string button = FAnswers.front();
      FAnswers.pop_front();
      FDialog->ButtonByName(button.c_str())->click();
      // A question beyond the last answer gets no click from here, so a row must list an answer
      // for each question it expects.
      if (FAnswers.empty())
        timer->stop();
    });
    timer->start(1);
  }
  // Only fills in the dialog; the caller still presses bFind or bReplaceAll. Prompt is set
  // outright each time because a new dialog starts with prompting on.
  void Search(const std::string& Find, const std::string& Replace, bool Prompt) {
    FDialog->DoShowDlg(Find);
    FDialog->ReplaceBox()->setCurrentText(QString::fromStdString(Replace));
    FDialog->PromptBox()->setChecked(Prompt);
  }
  // Gives an empty string when there is no timed label, when it is not a QLabel, or when it is
  // hidden, so a comparison with the expected message covers these cases too.
  std::string TimedText() const {
    auto* label = qobject_cast<QLabel*>(Dlg().TimerLabel());
    return label && label->isVisible() ? label->text().toStdString() : "";
  }

  QMainWindow FMain;
  // The panel and the editor widget are owned by their Qt parents and go with FMain. FDialog is
  // deleted by hand.
  QWidget* FPanel = nullptr;
  QWidget* FEditorWidget = nullptr;
  std::unique_ptr<TTextSearchTarget> FTarget;
  TfReplaceDlg* FDialog = nullptr;
  std::deque<std::string> FAnswers;
  std::vector<std::string> FQuestions;
};

TEST_F(FindReplaceTest, PromptingAsksForEachMatch) {
  struct TCase {
    std::deque<std::string> Answers;
    std::string After;
    size_t Questions;
  };
  // Skip leaves a match and moves on to the next. All replaces the match in question and the rest
  // without asking, so the second row has two questions for three matches. Cancel stops there but
  // keeps what was already replaced.
  const TCase cases[] = {
      {{"bDlgYes", "bDlgSkip", "bDlgYes"}, "a y b x c y", 3},
      {{"bDlgSkip", "bDlgAll"}, "a x b y c y", 2},
      {{"bDlgYes", "bDlgCancel"}, "a y b x c x", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.After);
    // The dialog and target are shared by the rows, so the text and the noted questions are reset;
    // each row expects its search to meet the x at 2 first.
    FTarget->SetText("a x b x c x");
    FQuestions.clear();
    Search("x", "y", /*Prompt=*/true);
    AnswerWith(c.Answers);
    FDialog->ButtonByName("bFind")->click();
    EXPECT_EQ(FTarget->Text(), c.After);
    ASSERT_EQ(FQuestions.size(), c.Questions);
    EXPECT_EQ(FQuestions[0], "Confirm replace \"x\"\nwith y");
    EXPECT_FALSE(FDialog->isVisible());
  }
}

TEST_F(FindReplaceTest, FindWithoutPromptReplacesTheNextMatchAndWithoutReplaceTextOnlyFinds) {
  const struct {
    const char* Replace;
    bool Prompt;
    std::string After;
    // After a replacement the caret stands behind the new text with nothing selected: "yy" put in
    // at 2 gives 4. After a mere find the match is selected and the caret stands at its end: the x
    // at 2 gives caret 3 and length 1.
    int Caret, SelLength;
  } cases[] = {
      {"yy", false, "a yy b x c x", 4, 0},
      {"", false, "a x b x c x", 3, 1},
      {"", true, "a x b x c x", 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Replace) + (c.Prompt ? " prompted" : ""));
    FTarget->SetText("a x b x c x");
    Search("x", c.Replace, c.Prompt);
    FDialog->ButtonByName("bFind")->click();
    EXPECT_EQ(FTarget->Text(), c.After);
    EXPECT_EQ(FTarget->CaretPos(), c.Caret);
    EXPECT_EQ(FTarget->SelLength(), c.SelLength);
    EXPECT_FALSE(FDialog->IsConfirming()) << "nothing is asked";
    EXPECT_FALSE(FDialog->isVisible());
  }
  // The repeat replaces the next one, and the next.
  FTarget->SetText("a x b x c x");
  Search("x", "y", /*Prompt=*/false);
  FDialog->ButtonByName("bFind")->click();
  // The repeat works with the dialog already closed, going on from the caret with the texts of the
  // last search.
  FDialog->DoReplaceRepeat();
  EXPECT_EQ(FTarget->Text(), "a y b y c x");
  FDialog->DoReplaceRepeat();
  EXPECT_EQ(FTarget->Text(), "a y b y c y");
}

TEST_F(FindReplaceTest, ReplaceAllStartsAtTheTop) {
  // With the caret at the end, a search from the caret would find nothing, so three replacements
  // prove that the caret was ignored.
  FTarget->SetCaretPos(int(FTarget->Text().size()));
  Search("x", "z", /*Prompt=*/false);
  FDialog->ButtonByName("bReplaceAll")->click();
  EXPECT_EQ(FTarget->Text(), "a z b z c z");
}

TEST_F(FindReplaceTest, TimedMessagesStandUnderTheFindBox) {
  struct TCase {
    std::string Find;
    bool RegEx;
    std::string Message;
  };
  // The offset in the last message is the end of the two-character pattern, where the closing
  // parenthesis was still expected.
  const TCase cases[] = {
      {"", false, "Find text is required"},
      {"q", false, "\"q\" not found"},
      {"(x", true, "\"(x\" failed as RegEx with \nmissing closing parenthesis at offset 2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    FDialog->DoShowDlg();
    FDialog->FindBox()->setCurrentText(QString::fromStdString(c.Find));
    FDialog->RegExBox()->setChecked(c.RegEx);
    FDialog->ButtonByName("bFind")->click();
    EXPECT_EQ(TimedText(), c.Message);
    // Unlike a search that succeeds, a failed one keeps the dialog open, so the user can correct
    // the text.
    EXPECT_TRUE(FDialog->isVisible());
    EXPECT_EQ(FTarget->Text(), "a x b x c x");
  }
}

TEST_F(FindReplaceTest, RepeatFindsTheNextOccurrenceUntilThereIsNone) {
  // The empty replace text makes this a plain find, so the repeats select matches and change
  // nothing.
  Search("x", "", /*Prompt=*/false);
  FDialog->ButtonByName("bFind")->click();
  EXPECT_EQ(FTarget->SelStart(), 2);
  FDialog->DoReplaceRepeat();
  EXPECT_EQ(FTarget->SelStart(), 6);
  FDialog->DoReplaceRepeat();
  EXPECT_EQ(FTarget->SelStart(), 10);
  const int caret = FTarget->CaretPos();
  // After the match at 10 there is no further one: the caret stays put instead of wrapping to the
  // top, and the user is told by a toast.
  FDialog->DoReplaceRepeat();
  EXPECT_EQ(FTarget->CaretPos(), caret);
  // Must hold before going on, since the index below would be -1 with no toast on the stack.
  ASSERT_GT(TfToast::StackCount(), 0);
  EXPECT_EQ(TfToast::StackItem(TfToast::StackCount() - 1)->MessageLabel()->text().toStdString(),
            "Search text \"x\" was not found");
}

// Every visible control of the showing page lies inside the dialog, is not 0 px high, shows its
// whole caption, and a wrapped label is as tall as its text.
std::string DialogLayoutFaults(const QWidget& Dialog) {
  // Faults are gathered as text, not as a yes or no, so a failing comparison with the empty string
  // names each control and what is wrong with it.
  std::string faults;
  for (const QWidget* w : Dialog.findChildren<QWidget*>()) {
    // Asks whether the control would show if the dialog did, which passes over the controls of the
    // page that is hidden at the moment.
    if (!w->isVisibleTo(&Dialog))
      continue;
    const std::string name = (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                                        : w->objectName().toStdString()) + " ";
    // A control's own position is relative to its direct parent, so it is mapped to the dialog
    // before the bounds are compared.
    const QRect where(w->mapTo(&Dialog, QPoint(0, 0)), w->size());
    if (w->width() <= 0 || w->height() <= 0)
      faults += name + "is empty; ";
    else if (!Dialog.rect().contains(where))
      faults += name + "lies outside the dialog; ";
    if (auto* label = qobject_cast<const QLabel*>(w);
        label && label->wordWrap() && label->height() < label->heightForWidth(label->width()))
      faults += name + "cuts its text; ";
    // Check boxes and radio buttons are abstract buttons as well, so their captions are measured
    // here too.
    if (auto* button = qobject_cast<const QAbstractButton*>(w);
        button && button->width() < button->sizeHint().width())
      faults += name + "cuts its caption; ";
  }
  return faults;
}

TEST_F(FindReplaceTest, BothPagesKeepTheirSizeAndGrowForALargeFontOrALongQuestion) {
  FDialog->DoShowDlg("x");
  EXPECT_EQ(FDialog->size(), QSize(400, 278));
  EXPECT_EQ(DialogLayoutFaults(*FDialog), "");
  FDialog->ButtonByName("bCancel")->click();

  QFont large = FDialog->font();
  large.setPixelSize(26);
  FDialog->setFont(large);
  const std::string word = "customer_order_line_reference_number";
  // The dialog goes before the target it edits through.
  delete FDialog;
  FTarget = std::make_unique<TTextSearchTarget>("select " + word + " from t", FEditorWidget);
  FDialog = TfReplaceDlg::MakeReplaceDlg(FTarget.get(), 0);
  // The font is set before the showing, so the page has to be laid out for it when it appears.
  FDialog->setFont(large);
  FDialog->DoShowDlg(word);
  test::ProcessEventsNow();
  EXPECT_GT(FDialog->height(), 278);
  EXPECT_EQ(DialogLayoutFaults(*FDialog), "");

  // The question names both texts; at this font it takes several lines, all of them shown.
  std::string during;
  // A default QSize is not valid, so the later check that it is valid proves the question really
  // came up.
  QSize asked;
  QTimer* look = new QTimer(FDialog);
  // The layout must be looked at while the question shows, as that page is gone once it is
  // answered. The locals captured by reference stay alive, because the click below returns only
  // after this has run.
  QObject::connect(look, &QTimer::timeout, [&] {
    if (!FDialog->IsConfirming())
      return;
    look->stop();
    asked = FDialog->size();
    during = DialogLayoutFaults(*FDialog);
    FDialog->ButtonByName("bDlgYes")->click();
  });
  look->start(1);
  FDialog->ReplaceBox()->setCurrentText(QString::fromStdString(word + "_renamed_for_the_report"));
  FDialog->PromptBox()->setChecked(true);
  // Replace All still asks while the prompt box is checked. The text holds the word once, so a
  // single Yes finishes the search.
  FDialog->ButtonByName("bReplaceAll")->click();
  EXPECT_TRUE(asked.isValid());
  EXPECT_GT(asked.height(), 175);
  EXPECT_EQ(during, "");
  EXPECT_EQ(FTarget->Text(), "select " + word + "_renamed_for_the_report from t");
}

// Shown without a text, the dialog searches for the editor's selection, else the word at the
// caret; the caller's options set the boxes, and the boxes give the options back.
TEST_F(FindReplaceTest, AShowingWithoutATextTakesTheEditorsWordAndTheOptionsGoBothWays) {
  FTarget->SetText("select order_id from t");
  // Start 7 and length 8 cover order_id.
  FTarget->Select(7, 8);
  FDialog->DoShowDlg();
  EXPECT_EQ(FDialog->FindBox()->currentText().toStdString(), "order_id");
  FDialog->ButtonByName("bCancel")->click();
  // The selection is cleared first because it would win over the word at the caret. Position 17
  // lies inside "from", which spans 16 to 19.
  FTarget->Select(0, 0);
  FTarget->SetCaretPos(17);
  FDialog->DoShowDlg();
  EXPECT_EQ(FDialog->FindBox()->currentText().toStdString(), "from");
  FDialog->ButtonByName("bCancel")->click();

  const TLFindOptions asked = FindOption(frMatchCase) | FindOption(frWholeWord) | FindOption(frRegEx);
  std::unique_ptr<TfReplaceDlg> dialog(TfReplaceDlg::MakeReplaceDlg(FTarget.get(), asked));
  EXPECT_TRUE(dialog->CaseBox()->isChecked());
  EXPECT_TRUE(dialog->WholeWordsBox()->isChecked());
  EXPECT_TRUE(dialog->RegExBox()->isChecked());
  EXPECT_TRUE(dialog->PromptBox()->isChecked()) << "prompting is always on at first";
  EXPECT_FALSE(dialog->BackwardButton()->isChecked());
  // The caller did not ask for prompting, yet it comes back among the options because the box
  // starts checked.
  EXPECT_EQ(dialog->SaveOptions(), asked | FindOption(frPrompt));
  dialog->CaseBox()->setChecked(false);
  dialog->PromptBox()->setChecked(false);
  dialog->BackwardButton()->setChecked(true);
  EXPECT_EQ(dialog->SaveOptions(), FindOption(frWholeWord) | FindOption(frRegEx) | FindOption(frUp));
}

TEST_F(FindReplaceTest, TheHistoryIsSharedAndTheDialogReopensWhereItWasLeft) {
  TTextSearchTarget other("", FEditorWidget);
  std::unique_ptr<TfReplaceDlg> second(TfReplaceDlg::MakeReplaceDlg(&other, FindOption(frUp)));
  EXPECT_TRUE(second->BackwardButton()->isChecked());
  FDialog->DoShowDlg("Orders");
  FDialog->DoShowDlg("orders");
  second->DoShowDlg("Lines");
  size_t orders = 0;
  // The history may hold entries from other searches, so only the two spellings are counted and
  // not its size. One entry for both means that case does not make a new one.
  for (const std::string& s : FindHistory())
    orders += s == "Orders" || s == "orders";
  EXPECT_EQ(orders, 1u);
  // The second dialog never searched for this text, so it can only come from the shared history.
  // The lookup is case sensitive, so the spelling entered first is the one that was kept.
  EXPECT_GE(second->FindBox()->findText("Orders"), 0);
  // Centred over the editor at first; later where the user left it.
  const QPoint first = FDialog->pos();
  // For a dialog of 400 x 278 this is (0 + 800 - 400) / 2 + 20 = 220 across and (0 + 600 - 278) /
  // 2 + 40 = 201 down.
  EXPECT_EQ(first, QPoint((FPanel->x() + FEditorWidget->width() - FDialog->width()) / 2 + 20,
                          (FPanel->y() + FEditorWidget->height() - FDialog->height()) / 2 + 40));
  // Dragged by its title bar.
  auto* title = FDialog->findChild<QWidget*>("pTitle");
  ASSERT_NE(title, nullptr);
  const QPointF grab = title->mapToGlobal(QPointF(40, 10));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 10), grab, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(title, &press);
  // A move names no button as its cause but reports the left one as held, which is what makes it a
  // drag. The local and global points both shift by 30 and 15, and the dialog must follow by the
  // same amount.
  QMouseEvent drag(QEvent::MouseMove, QPointF(70, 25), grab + QPointF(30, 15), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(title, &drag);
  EXPECT_EQ(FDialog->pos(), first + QPoint(30, 15));
  FDialog->ButtonByName("bCancel")->click();
  EXPECT_FALSE(FDialog->isVisible());
  FDialog->DoShowDlg();
  EXPECT_EQ(FDialog->pos(), first + QPoint(30, 15));
  // A dialog without a target is refused when it is made, not at its first search.
  EXPECT_THROW(TfReplaceDlg::MakeReplaceDlg(nullptr, 0), std::logic_error);
}

// The dialog's texts as the user reads them: its title, the captions of its boxes, options,
// direction and buttons on both pages, with their hints; and a click elsewhere in the window
// leaves it open (only Cancel or a finished search closes it).
TEST_F(FindReplaceTest, ItsCaptionsAndHintsAreThePartsAndAClickElsewhereLeavesItOpen) {
  FDialog->DoShowDlg("x");
  EXPECT_EQ(FDialog->windowTitle().toStdString(), "Search and Replace");
  auto* title = FDialog->findChild<QLabel*>("lTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text().toStdString(), "Search and Replace");
  const struct {
    const char* Name;
    const char* Caption;
    const char* Hint;
  } controls[] = {
      {"cbCase", "Case &Sensitive", ""},
      {"cbWholeWords", "Match &Whole Words", ""},
      {"cbPrompt", "&Prompt on Replace", "Prompt before replacing any text"},
      {"cbRegEx", "&Use Regular Expression", "Use a perl style regular expression for searching\nInvalid expressions are ignored"},
      {"rbForward", "Forward", ""},
      {"rbBackward", "Backward", ""},
      {"bFind", "&Find", "Find text from cursor"},
      {"bReplaceAll", "Replace &All", "Find text from beginning"},
      {"bCancel", "&Cancel", ""},
      {"bDlgYes", "&Yes", ""},
      {"bDlgSkip", "&Skip", ""},
      {"bDlgAll", "&All", "Replace all without prompt"},
      {"bDlgCancel", "&Cancel", ""},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.Name);
    // Looking up by name also finds controls on the hidden page, so the captions of both pages are
    // checked in one showing.
    auto* control = FDialog->findChild<QAbstractButton*>(c.Name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->text().toStdString(), c.Caption);
    EXPECT_EQ(control->toolTip().toStdString(), c.Hint);
  }
  std::vector<std::string> labels;
  for (const QLabel* label : FDialog->findChildren<QLabel*>())
    if (label->buddy())
      labels.push_back(label->text().toStdString() + "->" + label->buddy()->objectName().toStdString());
  // Sorted so that the order in which the labels were created does not matter; the ampersand sorts
  // before the letter F.
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"&Replace Text:->cbReplace", "F&ind Text:->cbFind"}));
  auto* direction = FDialog->findChild<QGroupBox*>();
  ASSERT_NE(direction, nullptr);
  EXPECT_EQ(direction->title().toStdString(), "Direction");
  EXPECT_TRUE(FDialog->findChild<QPushButton*>("bFind")->isDefault());
  EXPECT_TRUE(FDialog->findChild<QRadioButton*>("rbForward")->isChecked()) << "forward unless the options say up";
  EXPECT_TRUE(FDialog->PromptBox()->isChecked()) << "prompting is always on at first";

  ASSERT_TRUE(FDialog->isVisible());
  // The point lies outside both the editor widget and the dialog centred over it, so the click
  // lands on the bare panel.
  QTest::mouseClick(FPanel, Qt::LeftButton, {}, QPoint(5, 5));
  test::ProcessEventsNow();
  EXPECT_TRUE(FDialog->isVisible());
}

} // namespace
} // namespace orv::ui
