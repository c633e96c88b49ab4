#pragma once
// TfReplaceDlg: the search and replace dialog of the SQL editors. It sits in the editor's
// parent with a title bar to drag it by, drives the editor's own search through its search
// target, and asks before each replacement on a second page. Its parts sit in layouts: each
// page is at least its designed size, and larger when its font or a long question needs it.
// Find and replace texts are remembered for the run, shared by every editor's dialog.

#include "ui/widgets/find_dialog_port.h"
#include "ui/widgets/find_replace_target.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QEventLoop;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace orv::ui {

/// The program's find options (stored by the callers as a 16-bit set).
enum TLFindOption {
  frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frDisableMatchCase,
  frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll, frShowHelp, frMatchCase,
  frWholeWord, frPrompt, frRegEx, frUp
};
using TLFindOptions = uint16_t;
constexpr TLFindOptions FindOption(TLFindOption O) { return TLFindOptions(1u << O); }
constexpr bool HasFindOption(TLFindOptions Set, TLFindOption O) { return Set & FindOption(O); }

/// The texts of the run's searches, shared by every dialog.
const std::vector<std::string>& FindHistory();
const std::vector<std::string>& ReplaceHistory();

class TfReplaceDlg : public QWidget, public TFindDialogPort {
  Q_OBJECT
public:
  /// The dialog of AEditor, placed in its editor's parent; AEditor is required.
  static TfReplaceDlg* MakeReplaceDlg(TSearchTarget* AEditor, TLFindOptions Options);
  ~TfReplaceDlg() override;

  /// Shows the search page; a non-empty InitFindText becomes the find text, else the editor's
  /// selection or the word at its caret.
  void DoShowDlg(const std::string& InitFindText = "");
  /// Repeats the last search without showing the dialog.
  void DoReplaceRepeat();
  TLFindOptions SaveOptions() const;
  void SetTextFromEditor();
  /// Find (false) or Replace All (true), as the buttons run it.
  void DoFind(bool AsAll);

  // What a control asks of its find dialog.
  void ShowFind() override { DoShowDlg(); }
  void RepeatFind() override { DoReplaceRepeat(); }
  bool HasFindText() const override;
  void ClearFindText() override;

  QComboBox* FindBox() const { return cbFind; }
  QComboBox* ReplaceBox() const { return cbReplace; }
  QCheckBox* PromptBox() const { return cbPrompt; }
  QCheckBox* RegExBox() const { return cbRegEx; }
  QCheckBox* CaseBox() const { return cbCase; }
  QCheckBox* WholeWordsBox() const { return cbWholeWords; }
  QRadioButton* BackwardButton() const { return rbBackward; }
  QPushButton* ButtonByName(const char* Name) const;
  /// The confirmation page is showing.
  bool IsConfirming() const;
  QLabel* ConfirmLabel() const { return lMsg; }
  QPoint RememberedPosition() const { return FPosition; }

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  TfReplaceDlg(TSearchTarget* AEditor, QWidget* Parent);
  void BuildControls();
  void CloseDlg();
  TReplaceAction Confirm(const std::string& Search, const std::string& Replace);
  void Answer(TReplaceAction Action);
  void ShowSearchPage();
  void FitToPage(QWidget* Page, QSize Designed);
  void FocusEditor();

  TSearchTarget* FEditor;
  // The editor's control, watched: the dialog and the editor are siblings, and the editor may
  // go first when their parent is destroyed.
  QPointer<QWidget> FEditorWidget;
  bool FEditorWatched;
  bool FIsActive = false;
  TSearchOptions MyOpt;
  QPoint FPosition{-1, -1};
  // The question stands beside the match; the dialog goes back where it was afterwards.
  bool FMovedForConfirm = false;
  QPoint FBeforeConfirm;
  void PlaceBesideMatch();
  void ReturnFromMatch();
  TLFindOptions FOptions = 0;
  QEventLoop* FConfirmLoop = nullptr;
  int FAnswer = -1;
  QPoint FDragFrom;

  QWidget* pTitle = nullptr;
  QLabel* lTitle = nullptr;
  QStackedWidget* Pages = nullptr;
  QWidget* tSearch = nullptr;
  QWidget* tDlg = nullptr;
  QComboBox* cbFind = nullptr;
  QComboBox* cbReplace = nullptr;
  QCheckBox* cbCase = nullptr;
  QCheckBox* cbWholeWords = nullptr;
  QCheckBox* cbPrompt = nullptr;
  QCheckBox* cbRegEx = nullptr;
  QRadioButton* rbForward = nullptr;
  QRadioButton* rbBackward = nullptr;
  QLabel* lMsg = nullptr;
};

/// The maker of the find dialog that a control of the widgets folder opens, with Options.
TFindDialogMaker FindDialogMaker(TLFindOptions Options = FindOption(frDown));

} // namespace orv::ui
