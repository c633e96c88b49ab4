/*
 * Runs a search-and-replace panel that floats over an editor it knows only through TSearchTarget.
 * DoFind turns the controls into MyOpt and hands the work to the target's SearchReplace; while
 * that call is still running, the target can call back through OnReplaceText into Confirm, which
 * swaps to the question page and waits in a nested event loop. FIsActive marks that a search is
 * under way, and Confirm answers with a cancel when it is false. MyOpt outlives the search so that
 * DoReplaceRepeat can run it again. The find and replace histories belong to the process, not to
 * one dialog.
 */
#include "ui/dialogs/find_replace_dlg.h"

#include "ui/dialogs/dialog_services.h"

#include <QtCore/QEventLoop>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>

#include <algorithm>
#include <stdexcept>

namespace orv::ui {

namespace {

constexpr int kTimedMs = 6000;
constexpr unsigned kRed = 0x000000FF; // 0x00BBGGRR

// Built on first use and shared by the dialogs of the process, so a text searched in one editor is
// offered in the next. The same holds for ReplaceList.
std::vector<std::string>& FindList() {
  static std::vector<std::string> list;
  return list;
}

std::vector<std::string>& ReplaceList() {
  static std::vector<std::string> list;
  return list;
}

// A new non-empty text joins the list (letter case ignored); the box then lists it all.
void UpdateHistory(std::vector<std::string>& List, QComboBox* Box, const std::string& Text,
                   bool PutInBox) {
  const QString text = QString::fromStdString(Text);
  if (!Text.empty()) {
    bool known = false;
    for (const std::string& s : List)
      known = known || QString::fromStdString(s).compare(text, Qt::CaseInsensitive) == 0;
    if (!known)
      List.push_back(Text);
  }
  // Read before clear(), which also empties the edit field of an editable box.
  const QString current = Box->currentText();
  Box->clear();
  for (const std::string& s : List)
    Box->addItem(QString::fromStdString(s));
  // The boxes are editable, so the exact text is shown even when the list keeps another spelling:
  // with "Foo" in the list, searching for "foo" adds nothing but leaves "foo" in the box.
  Box->setCurrentText(PutInBox ? text : current);
}

// Name becomes the object name, which is the key ButtonByName searches by; Confirm finds "bDlgYes"
// that way, so renaming a button means changing its lookups too.
QPushButton* Button(QWidget* Parent, const char* Name, const char* Caption, QSize Least,
                    const char* Hint = nullptr) {
  auto* button = new QPushButton(Caption, Parent);
  button->setObjectName(Name);
  // The designed size at least; a longer caption or a larger font widens it.
  button->setMinimumSize(Least);
  if (Hint)
    button->setToolTip(Hint);
  return button;
}

QCheckBox* Check(QWidget* Parent, const char* Name, const char* Caption, const char* Hint = nullptr) {
  auto* box = new QCheckBox(Caption, Parent);
  box->setObjectName(Name);
  box->setMinimumHeight(22);
  if (Hint)
    box->setToolTip(Hint);
  return box;
}

// The designed size of each page (title bar included).
constexpr QSize kSearchPageSize(400, 278);
constexpr QSize kConfirmPageSize(400, 175);

} // namespace

const std::vector<std::string>& FindHistory() { return FindList(); }
const std::vector<std::string>& ReplaceHistory() { return ReplaceList(); }

// The dialog becomes a sibling of the editor's widget when that has a parent, a child of it when
// it has none, and a top-level window when the target has no widget. The callback set here holds a
// bare pointer to the dialog, which is why the destructor clears it.
TfReplaceDlg* TfReplaceDlg::MakeReplaceDlg(TSearchTarget* AEditor, TLFindOptions Options) {
  if (!AEditor)
    throw std::logic_error("You must provide an editor and the control cannot be nil");
  QWidget* editor = AEditor->EditorWidget();
  QWidget* parent = editor ? (editor->parentWidget() ? editor->parentWidget() : editor) : nullptr;
  auto* dialog = new TfReplaceDlg(AEditor, parent);
  dialog->FOptions = Options;
  AEditor->OnReplaceText = [dialog](const std::string& Search, const std::string& Replace) {
    return dialog->Confirm(Search, Replace);
  };
  dialog->cbCase->setChecked(HasFindOption(Options, frMatchCase));
  dialog->cbWholeWords->setChecked(HasFindOption(Options, frWholeWord));
  dialog->cbRegEx->setChecked(HasFindOption(Options, frRegEx));
  // Prompting starts switched on whatever Options says; frPrompt is not read here, only written by
  // SaveOptions.
  dialog->cbPrompt->setChecked(true);
  (HasFindOption(Options, frUp) ? dialog->rbBackward : dialog->rbForward)->setChecked(true);
  return dialog;
}

// With a parent the dialog is a plain child widget, so its position is in the parent's
// coordinates; without one it is a frameless window and its own title bar is the only handle for
// moving it.
TfReplaceDlg::TfReplaceDlg(TSearchTarget* AEditor, QWidget* Parent)
    : QWidget(Parent, Parent ? Qt::Widget : Qt::Window | Qt::FramelessWindowHint),
      FEditor(AEditor), FEditorWidget(AEditor ? AEditor->EditorWidget() : nullptr),
      FEditorWatched(FEditorWidget != nullptr) {
  setObjectName("fReplaceDlg");
  setWindowTitle("Search and Replace");
  setAutoFillBackground(true);
  BuildControls();
  // Needs the layouts that BuildControls has just made, since it measures the page through them.
  FitToPage(tSearch, kSearchPageSize);
  hide();
}

// FEditorWatched records that the target had a widget at construction. If it had one and
// FEditorWidget is null by now, the target is left untouched.
TfReplaceDlg::~TfReplaceDlg() {
  if (FConfirmLoop)
    FConfirmLoop->quit();
  // A target without a control of its own is taken to outlive the dialog.
  if (FEditor && (FEditorWidget || !FEditorWatched))
    FEditor->OnReplaceText = nullptr;
}

void TfReplaceDlg::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  pTitle = new QWidget(this);
  pTitle->setObjectName("pTitle");
  pTitle->setMinimumHeight(29);
  pTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  pTitle->setAutoFillBackground(true);
  QPalette title = pTitle->palette();
  title.setColor(QPalette::Window, palette().color(QPalette::Highlight));
  title.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
  pTitle->setPalette(title);
  // Drags are handled in eventFilter. A press on lTitle gets there too, because a plain QLabel
  // ignores mouse events and they pass on to pTitle.
  pTitle->installEventFilter(this);
  auto* title_row = new QHBoxLayout(pTitle);
  title_row->setContentsMargins(10, 6, 10, 6);
  lTitle = new QLabel("Search and Replace", pTitle);
  lTitle->setObjectName("lTitle");
  title_row->addWidget(lTitle);
  root->addWidget(pTitle);

  Pages = new QStackedWidget(this);
  Pages->setObjectName("Pages");
  root->addWidget(Pages, 1);
  tSearch = new QWidget(Pages);
  tSearch->setObjectName("tSearch");
  tDlg = new QWidget(Pages);
  tDlg->setObjectName("tDlg");
  Pages->addWidget(tSearch);
  Pages->addWidget(tDlg);

  // The search page: the two texts, the options beside the direction, the buttons at the foot.
  auto* search = new QVBoxLayout(tSearch);
  search->setContentsMargins(10, 10, 10, 21);
  search->setSpacing(8);
  auto* texts = new QGridLayout;
  texts->setHorizontalSpacing(0);
  texts->setVerticalSpacing(8);
  texts->setColumnMinimumWidth(0, 100);
  texts->setColumnStretch(1, 1);
  auto* find_label = new QLabel("F&ind Text:", tSearch);
  cbFind = new QComboBox(tSearch);
  cbFind->setObjectName("cbFind");
  cbFind->setEditable(true);
  // Typed text must not enter the list by itself: UpdateHistory rebuilds the box from the shared
  // history and does its own duplicate test.
  cbFind->setInsertPolicy(QComboBox::NoInsert);
  cbFind->setMinimumHeight(24);
  find_label->setBuddy(cbFind);
  auto* replace_label = new QLabel("&Replace Text:", tSearch);
  cbReplace = new QComboBox(tSearch);
  cbReplace->setObjectName("cbReplace");
  cbReplace->setEditable(true);
  cbReplace->setInsertPolicy(QComboBox::NoInsert);
  cbReplace->setMinimumHeight(24);
  replace_label->setBuddy(cbReplace);
  texts->addWidget(find_label, 0, 0);
  texts->addWidget(cbFind, 0, 1);
  texts->addWidget(replace_label, 1, 0);
  texts->addWidget(cbReplace, 1, 1);
  search->addLayout(texts);

  auto* middle = new QHBoxLayout;
  middle->setSpacing(10);
  auto* checks = new QVBoxLayout;
  checks->setSpacing(2);
  cbCase = Check(tSearch, "cbCase", "Case &Sensitive");
  cbWholeWords = Check(tSearch, "cbWholeWords", "Match &Whole Words");
  cbPrompt = Check(tSearch, "cbPrompt", "&Prompt on Replace", "Prompt before replacing any text");
  cbRegEx = Check(tSearch, "cbRegEx", "&Use Regular Expression",
                  "Use a perl style regular expression for searching\nInvalid expressions are "
                  "ignored");
  for (QCheckBox* box : {cbCase, cbWholeWords, cbPrompt, cbRegEx})
    checks->addWidget(box);
  checks->addStretch(1);
  middle->addLayout(checks, 1);
  auto* direction = new QGroupBox("Direction", tSearch);
  direction->setMinimumWidth(180);
  auto* ways = new QVBoxLayout(direction);
  // Radio buttons with the same parent exclude each other, so SaveOptions can tell the direction
  // from rbBackward alone.
  rbForward = new QRadioButton("Forward", direction);
  rbForward->setObjectName("rbForward");
  rbForward->setChecked(true);
  rbBackward = new QRadioButton("Backward", direction);
  rbBackward->setObjectName("rbBackward");
  ways->addWidget(rbForward);
  ways->addWidget(rbBackward);
  auto* direction_column = new QVBoxLayout;
  direction_column->addWidget(direction);
  direction_column->addStretch(1);
  middle->addLayout(direction_column);
  search->addLayout(middle, 1);

  auto* search_buttons = new QHBoxLayout;
  search_buttons->setSpacing(8);
  search_buttons->addStretch(1);
  QPushButton* find = Button(tSearch, "bFind", "&Find", {90, 28}, "Find text from cursor");
  find->setDefault(true);
  QPushButton* all = Button(tSearch, "bReplaceAll", "Replace &All", {100, 28}, "Find text from beginning");
  QPushButton* cancel = Button(tSearch, "bCancel", "&Cancel", {84, 28});
  for (QPushButton* button : {find, all, cancel})
    search_buttons->addWidget(button);
  search->addLayout(search_buttons);
  connect(find, &QPushButton::clicked, this, [this] { DoFind(false); });
  connect(all, &QPushButton::clicked, this, [this] { DoFind(true); });
  connect(cancel, &QPushButton::clicked, this, [this] { CloseDlg(); });

  // The question page: the question, wrapped, over its four answers.
  auto* question = new QVBoxLayout(tDlg);
  question->setContentsMargins(20, 10, 35, 18);
  question->setSpacing(25);
  lMsg = new QLabel(tDlg);
  lMsg->setObjectName("lMsg");
  // Wrapping makes the label's height depend on its width, which is what the height-for-width
  // branch of FitToPage measures for a long question.
  lMsg->setWordWrap(true);
  lMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lMsg->setMinimumHeight(65);
  question->addWidget(lMsg, 1);
  auto* answers = new QHBoxLayout;
  answers->setSpacing(8);
  QPushButton* yes = Button(tDlg, "bDlgYes", "&Yes", {80, 28});
  yes->setDefault(true);
  QPushButton* skip = Button(tDlg, "bDlgSkip", "&Skip", {80, 28});
  QPushButton* every = Button(tDlg, "bDlgAll", "&All", {80, 28}, "Replace all without prompt");
  QPushButton* stop = Button(tDlg, "bDlgCancel", "&Cancel", {80, 28});
  for (QPushButton* button : {yes, skip, every, stop})
    answers->addWidget(button);
  answers->addStretch(1);
  question->addLayout(answers);
  // The four buttons only record an answer and end the wait; the replacing itself goes on in the
  // target once Confirm returns.
  connect(yes, &QPushButton::clicked, this, [this] { Answer(TReplaceAction::raReplace); });
  connect(skip, &QPushButton::clicked, this, [this] { Answer(TReplaceAction::raSkip); });
  connect(every, &QPushButton::clicked, this, [this] { Answer(TReplaceAction::raReplaceAll); });
  connect(stop, &QPushButton::clicked, this, [this] { Answer(TReplaceAction::raCancel); });
}

// The page's designed size, grown to what its layout needs at this font (a long question wraps
// and makes the page taller).
void TfReplaceDlg::FitToPage(QWidget* Page, QSize Designed) {
  QLayout* page = Page->layout();
  // Brings the layout up to date first, so that a text just set, such as the question in lMsg,
  // counts in the sizes read below.
  page->activate();
  const int width = std::max(Designed.width(), page->totalMinimumSize().width());
  int need = page->totalMinimumSize().height();
  if (page->hasHeightForWidth())
    need = std::max(need, page->totalHeightForWidth(width));
  // The designed height includes the title bar, so the page's need is compared with the title
  // added. With a 29 px title and a designed height of 278, a page needing 230 stays at 278 (259
  // is less), and one needing 300 gives 329.
  const int title = std::max(pTitle->minimumHeight(), pTitle->sizeHint().height());
  resize(width, std::max(Designed.height(), title + need));
}

QPushButton* TfReplaceDlg::ButtonByName(const char* Name) const {
  return findChild<QPushButton*>(Name);
}

// The page alone is not enough: tDlg stays the current page after the dialog is hidden, until
// ShowSearchPage runs.
bool TfReplaceDlg::IsConfirming() const { return isVisible() && Pages->currentWidget() == tDlg; }

void TfReplaceDlg::ShowSearchPage() {
  ReturnFromMatch();
  Pages->setCurrentWidget(tSearch);
  FitToPage(tSearch, kSearchPageSize);
}

bool TfReplaceDlg::HasFindText() const { return !cbFind->currentText().isEmpty(); }

void TfReplaceDlg::ClearFindText() { cbFind->clearEditText(); }

// Options is captured by value, so the maker can be kept and called later, for more than one
// target.
TFindDialogMaker FindDialogMaker(TLFindOptions Options) {
  return [Options](TSearchTarget& Target) {
    return std::unique_ptr<TFindDialogPort>(TfReplaceDlg::MakeReplaceDlg(&Target, Options));
  };
}

// InitFindText wins over the editor's text when it is not empty. The page is fitted before the
// position is worked out, because the centring uses the dialog's width and height.
void TfReplaceDlg::DoShowDlg(const std::string& InitFindText) {
  ShowSearchPage();
  // (-1, -1) stands for "not placed yet". After the first showing, the place is reused and changes
  // only through a drag or CloseDlg.
  if (FPosition == QPoint(-1, -1)) {
    QWidget* editor = FEditor->EditorWidget();
    if (editor && editor->parentWidget()) {
      const QWidget* parent = editor->parentWidget();
      FPosition = QPoint((parent->x() + editor->width() - width()) / 2 + editor->x(),
                         (parent->y() + editor->height() - height()) / 2 + editor->y());
    } else {
      FPosition = pos();
    }
  }
  move(FPosition);
  if (!InitFindText.empty())
    UpdateHistory(FindList(), cbFind, InitFindText, /*PutInBox=*/true);
  else
    SetTextFromEditor();
  FIsActive = false;
  show();
  raise();
  cbFind->setFocus();
}

// Takes the selection, else the word at the caret. The text joins the history at once, before any
// search; when both are empty the find box is cleared.
void TfReplaceDlg::SetTextFromEditor() {
  std::string text = FEditor->SelectedText();
  if (text.empty())
    text = FEditor->WordAtCaret();
  UpdateHistory(FindList(), cbFind, text, /*PutInBox=*/true);
}

TLFindOptions TfReplaceDlg::SaveOptions() const {
  TLFindOptions options = 0;
  if (cbCase->isChecked())
    options |= FindOption(frMatchCase);
  if (cbWholeWords->isChecked())
    options |= FindOption(frWholeWord);
  if (cbRegEx->isChecked())
    options |= FindOption(frRegEx);
  if (cbPrompt->isChecked())
    options |= FindOption(frPrompt);
  if (rbBackward->isChecked())
    options |= FindOption(frUp);
  return options;
}

// Both search buttons end here: Find works from the caret, Replace All (AsAll) over the entire
// scope. The dialog stays open after an empty text, a bad pattern or no match, so the input can be
// corrected, and closes otherwise.
void TfReplaceDlg::DoFind(bool AsAll) {
  const std::string find = cbFind->currentText().toStdString();
  const std::string replace = cbReplace->currentText().toStdString();
  if (find.empty()) {
    Dlg().ShowTimerMsg(cbFind, "Find text is required", kTimedMs, kRed);
    cbFind->setFocus();
    return;
  }
  FOptions = SaveOptions();
  // Has to come before SearchReplace, which reads the find text with the engine chosen here.
  FEditor->SetRegExEngine(HasFindOption(FOptions, frRegEx));
  const bool prompt = HasFindOption(FOptions, frPrompt);
  // Starts from defaults so that nothing of the previous search, such as ReplaceAll, leaks into
  // this one.
  MyOpt = TSearchOptions{};
  MyOpt.MatchCase = HasFindOption(FOptions, frMatchCase);
  MyOpt.WholeWord = HasFindOption(FOptions, frWholeWord);
  MyOpt.Backwards = HasFindOption(FOptions, frUp);
  // Here an empty replacement is accepted, so Replace All with nothing to put in removes the
  // matches, after a question when prompting is on.
  if (AsAll) {
    MyOpt.EntireScope = true;
    MyOpt.Replace = true;
    MyOpt.ReplaceAll = true;
    MyOpt.Prompt = prompt;
  } else if (!replace.empty()) {
    // Find with prompting asks about each match from the caret on; without prompting it
    // replaces the next match. With nothing to put in it only finds: a match is never
    // removed unasked.
    MyOpt.Replace = true;
    // ReplaceAll follows the prompt box: with it checked the search goes on from match to match
    // and asks, with it clear one match is replaced and the search ends.
    MyOpt.ReplaceAll = prompt;
    MyOpt.Prompt = prompt;
  }
  UpdateHistory(FindList(), cbFind, find, /*PutInBox=*/true);
  UpdateHistory(ReplaceList(), cbReplace, replace, /*PutInBox=*/true);
  // Must be set before SearchReplace: a question arriving while it is false is answered with
  // raCancel without waiting.
  FIsActive = true;
  int found = 0;
  try {
    found = FEditor->SearchReplace(find, replace, MyOpt);
  } catch (const ESearchPattern& e) {
    const std::string what = e.what();
    // Keeps what follows the first colon, without leading blanks: "Error: missing )" becomes
    // "missing )". A text with no colon is shown whole.
    const size_t colon = what.find(':');
    std::string reason = colon == std::string::npos ? what : what.substr(colon + 1);
    reason.erase(0, reason.find_first_not_of(' '));
    Dlg().ShowTimerMsg(cbFind, "\"" + find + "\" failed as RegEx with \n" + reason, kTimedMs, kRed);
    FIsActive = false;
    return;
  }
  // Zero counts as "not found" only while the search page is still up. Once Confirm has run, the
  // dialog either shows the question page or was hidden by a cancel, and the message would be
  // wrong.
  if (found == 0 && isVisible() && Pages->currentWidget() == tSearch) {
    Dlg().ShowTimerMsg(cbFind, "\"" + find + "\" not found", kTimedMs, kRed);
    FIsActive = false;
    return;
  }
  // After a plain find the selection is left as the search set it, so the match stays marked.
  if (MyOpt.Replace)
    FEditor->CollapseSelectionAtCaret();
  FIsActive = false;
  CloseDlg();
}

// Called by the target from inside SearchReplace, and blocks it until there is an answer. Other
// events are still handled meanwhile, so the dialog can be closed during the wait; that counts as
// a cancel.
TReplaceAction TfReplaceDlg::Confirm(const std::string& Search, const std::string& Replace) {
  lMsg->setText(QString::fromStdString("Confirm replace \"" + Search + "\"\nwith " + Replace));
  // -1 means no answer yet. The reset keeps the answer to the previous match from being taken for
  // this one.
  FAnswer = -1;
  Pages->setCurrentWidget(tDlg);
  // Comes before PlaceBesideMatch, which needs the final width and height to keep the dialog
  // inside its parent.
  FitToPage(tDlg, kConfirmPageSize);
  PlaceBesideMatch();
  show();
  raise();
  ButtonByName("bDlgYes")->setFocus();
  QEventLoop loop;
  FConfirmLoop = &loop;
  // An application that is quitting ends the wait too; FAnswer is then still -1, which turns into
  // a cancel below.
  QMetaObject::Connection quit =
      connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
  if (FAnswer < 0 && FIsActive)
    loop.exec();
  disconnect(quit);
  // Cleared before CloseDlg can be called below, so that CloseDlg finds no loop to quit and only
  // puts the dialog away.
  FConfirmLoop = nullptr;
  // Three ways to cancel: the loop ended without an answer, CloseDlg cleared FIsActive during the
  // wait, or the user chose Cancel. FIsActive stays false afterwards, so a further question from
  // the same search does not wait.
  if (FAnswer < 0 || !FIsActive || FAnswer == int(TReplaceAction::raCancel)) {
    FIsActive = false;
    CloseDlg();
    return TReplaceAction::raCancel;
  }
  return TReplaceAction(FAnswer);
}

// Just below and right of the match, inside the parent; above it when there is no room below.
void TfReplaceDlg::PlaceBesideMatch() {
  QWidget* editor = FEditor->EditorWidget();
  const std::optional<TTargetRect> match = FEditor->SelectionRect();
  QWidget* parent = parentWidget();
  // mapTo needs parent to be an ancestor of the editor or the editor itself. Without that, or
  // without a match rectangle, the dialog stays where it is.
  if (!editor || !match || !parent || (editor != parent && !parent->isAncestorOf(editor)))
    return;
  const QPoint top_left = editor->mapTo(parent, QPoint(match->Left, match->Top));
  const QPoint bottom_right = editor->mapTo(parent, QPoint(match->Right, match->Bottom));
  // In a 1000 by 600 parent, a 400 by 175 dialog and a match with right 700, top 480 and bottom
  // 500 give x = min(700, 600) = 600; 500 + 175 passes 600, so y = 480 - 175 = 305.
  int x = std::min(bottom_right.x(), parent->width() - width());
  int y = bottom_right.y();
  if (y + height() > parent->height())
    y = top_left.y() - height();
  // The lower bound is applied last, so in a parent smaller than the dialog the top left corner
  // stays in view.
  x = std::max(0, x);
  y = std::max(0, std::min(y, parent->height() - height()));
  // Only the first move of a run saves the position. Saving at each match would overwrite the
  // user's place with the spot beside the previous match.
  if (!FMovedForConfirm) {
    FBeforeConfirm = pos();
    FMovedForConfirm = true;
  }
  move(x, y);
}

void TfReplaceDlg::ReturnFromMatch() {
  if (!FMovedForConfirm)
    return;
  FMovedForConfirm = false;
  move(FBeforeConfirm);
}

// With no question open this only stores a value, which Confirm resets before it waits.
void TfReplaceDlg::Answer(TReplaceAction Action) {
  FAnswer = int(Action);
  if (FConfirmLoop)
    FConfirmLoop->quit();
}

// Repeats the last search with the MyOpt that DoFind left. The caret first steps a word in the
// search direction, so that the current match is not found again, and is put back if nothing turns
// up.
void TfReplaceDlg::DoReplaceRepeat() {
  const std::string find = cbFind->currentText().toStdString();
  if (find.empty())
    return;
  const int caret = FEditor->CaretPos();
  if (MyOpt.Backwards)
    FEditor->CaretToPrevWordStart();
  else
    FEditor->CaretToNextWordStart();
  ShowSearchPage();
  // A repeat goes on from the caret, even when the last search was a Replace All over the entire
  // scope.
  MyOpt.EntireScope = false;
  FIsActive = true;
  int found = 0;
  try {
    found = FEditor->SearchReplace(find, cbReplace->currentText().toStdString(), MyOpt);
  } catch (const ESearchPattern&) {
    // A pattern the engine rejects is treated like no match: the caret goes back and the toast
    // appears.
    found = 0;
  }
  FIsActive = false;
  // ShowSearchPage ran before the search, so a question page showing now means Confirm was called;
  // that counts as a hit even if the matches were skipped and found is 0.
  if (found > 0 || IsConfirming()) {
    // Hidden directly, without CloseDlg, so FPosition is not touched. A move beside a match is
    // undone by the next ShowSearchPage.
    hide();
    if (MyOpt.Replace)
      FEditor->CollapseSelectionAtCaret();
    FocusEditor();
    return;
  }
  FEditor->SetCaretPos(caret);
  Dlg().Toast("Search text \"" + find + "\" was not found", kTimedMs);
}

void TfReplaceDlg::CloseDlg() {
  // During a question, clearing FIsActive makes Confirm return raCancel once its loop ends, so
  // closing the dialog also stops the search.
  if (FConfirmLoop) {
    FIsActive = false;
    FConfirmLoop->quit();
  }
  // Must precede the saving of the position, or the next showing would open beside the last match
  // instead of at the user's place.
  ReturnFromMatch();
  if (isVisible())
    FPosition = pos();
  hide();
  FocusEditor();
}

void TfReplaceDlg::FocusEditor() {
  if (QWidget* editor = FEditor->EditorWidget(); editor && editor->isVisible())
    editor->setFocus();
}

// The base class is QWidget, not QDialog, so Escape and Return have no built-in meaning and get
// one here, depending on the page.
void TfReplaceDlg::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    if (IsConfirming())
      Answer(TReplaceAction::raCancel);
    else
      CloseDlg();
    return;
  }
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    if (IsConfirming())
      Answer(TReplaceAction::raReplace);
    else
      DoFind(false);
    return;
  }
  QWidget::keyPressEvent(Event);
}

// Another font or style while open: the showing page takes the sizes it now needs.
void TfReplaceDlg::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  // The Pages test covers a change that arrives before the pages exist.
  if ((Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) && Pages)
    FitToPage(Pages->currentWidget(), Pages->currentWidget() == tDlg ? kConfirmPageSize : kSearchPageSize);
}

// The title bar drags the dialog.
bool TfReplaceDlg::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != pTitle)
    return QWidget::eventFilter(Watched, Event);
  if (Event->type() == QEvent::MouseButtonPress) {
    // Keeps the distance from the dialog's corner to the pointer. Pressed at (510, 310) with the
    // dialog at (500, 300) it is (10, 10), and a move to (600, 400) puts the corner at (590, 390).
    // For a child dialog the parent's fixed screen offset is part of the distance and cancels out.
    FDragFrom = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint() - pos();
    return true;
  }
  if (Event->type() == QEvent::MouseMove &&
      (static_cast<QMouseEvent*>(Event)->buttons() & Qt::LeftButton)) {
    move(static_cast<QMouseEvent*>(Event)->globalPosition().toPoint() - FDragFrom);
    // Remembers the dragged place, so that the next DoShowDlg opens there.
    FPosition = pos();
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

} // namespace orv::ui
