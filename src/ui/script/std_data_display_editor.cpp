// The script runner tab's editor commands: searching the editor, the replace dialog, the
// comment toggle, text size, word wrap, special characters, copying and printing.

#include "ui/script/std_data_display_form.h"
#include "ui/script/std_data_display_form_local.h"

#include "core/diagnostics.h"
#include "core/preferences.h"
#include "core/virtual_line_store.h"
#include "exec/result_rows.h"
#include "model/schema.h"
#include "project/base_project.h"
#include "project/project_list.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/script/script_services.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

namespace orv::ui {

// ---- Searching the editor ------------------------------------------------------------------

void TfStdDataDisplay::SearchEditor(bool Backwards) {
  const std::string text = FSearch->text().toStdString();
  if (text.empty())
    return;
  // F3 in the editor now repeats this search instead of the last replace, because the key handling
  // tests this flag.
  FIsReplaceLast = false;
  // Both positions are taken before the caret moves, so that a miss can put the caret and the
  // selection back. The anchor is the end of the selection opposite the caret: for a block from
  // column 5 to 9 with the caret at 5, it is 9.
  const TBufferCoord start = FEditor->CaretXY();
  const TBufferCoord anchor = FEditor->BlockBegin() == start ? FEditor->BlockEnd() : FEditor->BlockBegin();
  if (Backwards)
    FEditor->CaretToPrevWordStart();
  else
    FEditor->CaretToNextWordStart();
  TSearchOptions options;
  options.MatchCase = CaseSensitive;
  options.WholeWord = WholeWords;
  options.Backwards = Backwards;
  FEditor->SetRegExEngine(RegEx);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  int found = 0;
  try {
    found = FEditor->SearchReplace(text, "", options);
    if (found == 0 && WrapSearch) {
      if (Backwards) {
        const int64_t last = FEditor->LineCount();
        FEditor->SetCaretXY({int(FEditor->LineText(last - 1).size()) + 1, int(last)});
      } else {
        FEditor->SetCaretXY({1, 1});
      }
      found = FEditor->SearchReplace(text, "", options);
    }
  } catch (const std::exception& e) {
    // A pattern the search refuses (a bad regular expression), from the search box (Qt): it
    // reads as not found, and the user is told why.
    AddCaughtDiagnostic("script", "Searching the script failed", TDiagnosticTell::dtTellUser);
    ShowToast(e.what());
    found = 0;
  }
  // Override cursors stack for the whole application, so the one pushed above has to come off
  // after a caught exception as well; the catch therefore falls through to here.
  QGuiApplication::restoreOverrideCursor();
  if (found == 0) {
    FEditor->SetSelection(anchor, start);
    FEditor->SetCaretXY(start);
    ShowEditorSearchResult(false);
  } else if (FEditorNotFound) {
    // A hit takes back an earlier "Not Found" at once rather than at the timer's tick.
    ShowEditorSearchResult(true);
  }
  if (FEditor->isEnabled())
    FEditor->setFocus();
}

// Keeps the flag, the look of the search box, the label and the timer in step. The single-shot
// timer calls back with true after 5 seconds, and so does a change of the search text, so a miss
// is a passing notice.
void TfStdDataDisplay::ShowEditorSearchResult(bool Found) {
  FEditorNotFound = !Found;
  RunnerBoxLook(FSearch, !Found);
  FNotFound->setVisible(!Found);
  if (!Found)
    FNotFoundTimer->start();
  else
    FNotFoundTimer->stop();
}

void TfStdDataDisplay::ShowReplace() {
  // The flag stops a second call from entering while the dialog call is still under way.
  // EnableDeferredEditing comes last because it acts: it is not reached when one of the other
  // tests already refuses.
  if (FDestroying || IsReplaceActiveForTab || !FRun.EnableDeferredEditing())
    return;
  IsReplaceActiveForTab = true;
  RepOptions |= 0x2000;
  // The dialog is made on first use and kept, so RepOptions is handed over only that once.
  if (!fSearchReplace)
    fSearchReplace = TfReplaceDlg::MakeReplaceDlg(FEditor, RepOptions);
  FIsReplaceLast = true;
  fSearchReplace->DoShowDlg();
  IsReplaceActiveForTab = false;
}

// ---- Editor commands -----------------------------------------------------------------------

void TfStdDataDisplay::ToggleComment() {
  // A read-only editor may only be waiting for deferred editing; the command goes on if that can
  // be switched on now.
  if (FEditor->ReadOnly() && !FRun.EnableDeferredEditing())
    return;
  const bool selection = FEditor->SelAvail();
  const TBufferCoord begin = FEditor->BlockBegin();
  const TBufferCoord end = FEditor->BlockEnd();
  int first = selection ? begin.Line : FEditor->CaretXY().Line;
  int last = selection ? end.Line : first;
  // A selection over several lines leaves its last line out.
  if (selection && last > first)
    --last;
  for (int line = first; line <= last; ++line) {
    const QString text = FEditor->LineQText(line - 1);
    int column = 1;
    if (selection) {
      // The block's start column is applied to every line, cut to one past the line's end so that
      // the index below stays in range, then moved left to the start of the word it falls in. With
      // column 8 in "  foo bar" the loop stops at column 7, on the "b".
      column = std::min<int>(begin.Char, int(text.size()) + 1);
      while (column > 1 && (text[column - 2].isLetterOrNumber() || text[column - 2] == '_'))
        --column;
    }
    if (text.mid(column - 1, 2) == "--") {
      FEditor->SetSelection({column, line}, {column + 2, line});
      FEditor->SetSelText("");
    } else {
      FEditor->SetSelection({1, line}, {1, line});
      FEditor->SetSelText("--");
    }
  }
  if (selection) {
    FEditor->SetSelection(begin, end);
  } else {
    // The caret steps to the next line, or stays on the last one, so repeating the command works
    // down the script.
    FEditor->SetCaretXY({1, std::min<int>(first + 1, int(FEditor->LineCount()))});
  }
}

void TfStdDataDisplay::IncreaseTextSize() { FEditor->SetFontSize(std::min(kRunnerMaxFont, FEditor->FontSize() + 1)); }
void TfStdDataDisplay::DecreaseTextSize() { FEditor->SetFontSize(std::max(kRunnerMinFont, FEditor->FontSize() - 1)); }
void TfStdDataDisplay::ResetTextSize() { FEditor->SetFontSize(kRunnerResetFont); }

void TfStdDataDisplay::ToggleWordWrap() {
  TVirtualSynEditStringList* store = FRun.Store();
  // The click has already flipped the checkable action, so the refusal has to clear its check mark
  // as well as the field.
  if (FRun.ScriptFromFile && store && store->ApplyPerformanceDefaults) {
    FWordWrap = false;
    FWordWrapAction->setChecked(false);
    ShowToast("Word wrap is not supported for virtual files");
    return;
  }
  FWordWrap = !FWordWrap;
  const bool paged = FRun.ScriptFromFile;
  // A file still being indexed ends its load as LoadingPagesDone says; one already loaded has
  // its pages again once the wrap has changed.
  const bool still_loading = FRun.LoadingPages();
  // Changing the wrap of a file script lays its pages out again. PagesLoaded is cleared for that
  // time, and FLoadTimer shows the loading notice if it is still clear after 2 seconds.
  if (paged) {
    FEditor->SetCaretXY({1, 1});
    FRun.PagesLoaded = false;
    FLoadTimer->start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  FWordWrapAction->setChecked(FWordWrap);
  FEditor->SetWordWrap(FWordWrap);
  if (paged) {
    QApplication::restoreOverrideCursor();
    // If the file was still loading before the change, the flag and the timer are left for that
    // load to finish; otherwise they are settled here.
    if (!still_loading) {
      FLoadTimer->stop();
      FRun.PagesLoaded = true;
      UpdateStatusLine();
    }
  }
}

void TfStdDataDisplay::ToggleSpecialChars() {
  FShowSpecial = !FShowSpecial;
  FSpecialAction->setChecked(FShowSpecial);
  FEditor->viewport()->update();
}

// Returns false only when the text is too large to copy. Without Rtf it is just that size check,
// which is how cut and plain copy use it; with Rtf it also fills the string, from the selection
// for Mode 1 if there is one, else from all lines.
bool TfStdDataDisplay::PrepExporter(int Mode, std::string* Rtf) {
  if (FRun.ScriptFromFile && FEditor->SelAvail()) {
    const int64_t span = int64_t(FEditor->BlockEnd().Line) - FEditor->BlockBegin().Line + 1;
    // Each line counts as 256, so 2,734,375 lines make exactly 700,000,000 and pass, and one line
    // more is refused. The 64-bit span keeps the product from overflowing.
    if (span * 256 > 700000000) {
      ShowToast("Very large amount of text to copy. Try export");
      return false;
    }
  }
  if (!Rtf)
    return true;
  try {
    std::vector<std::string> lines;
    if (Mode == 1 && FEditor->SelAvail()) {
      for (const QString& l : FEditor->SelText().split(QRegularExpression("\r\n|\n|\r")))
        lines.push_back(l.toStdString());
    } else {
      for (int64_t i = 0; i < FEditor->LineCount(); ++i)
        lines.push_back(FEditor->LineText(i));
    }
    Rtf->clear();
    WriteScriptRtf(int64_t(lines.size()), [&](int64_t I) { return lines[size_t(I)]; }, FRun.Dialect,
                   [Rtf](std::string_view Part) { Rtf->append(Part); });
  } catch (const std::exception& e) {
    // The exporter cannot be made (a command of the tab, from Qt): the user is told why.
    ShowToast(e.what());
  }
  // A caught export failure also ends here with true, so CopyAsRtf still puts the plain text on
  // the clipboard.
  return true;
}

void TfStdDataDisplay::CopyAsRtf() {
  std::string rtf;
  if (!PrepExporter(1, &rtf))
    return;
  const std::string plain = FEditor->SelAvail() ? FEditor->SelText().toStdString() : FEditor->Text();
  FServices->SetClipboard(plain, rtf);
}

void TfStdDataDisplay::ScriptCopy() {
  const bool had_selection = FEditor->SelAvail();
  const TBufferCoord caret = FEditor->CaretXY();
  const int64_t top = FEditor->TopLine();
  // With no selection the whole script is selected for the copy. Painting is off meanwhile, so the
  // user sees neither that selection nor the way back to the old caret and top line.
  FEditor->setUpdatesEnabled(false);
  if (!had_selection)
    FEditor->SelectAll();
  try {
    if (PrepExporter(0))
      FServices->SetClipboard(FEditor->SelText().toStdString(), {});
  } catch (const std::exception& e) {
    // The clipboard refuses the text (a command of the tab, from Qt): the user is told.
    ShowToast(fmt::format("The Clipboard is currently unavailable.|{}", e.what()));
  }
  if (!had_selection) {
    FEditor->SetCaretXY(caret);
    FEditor->SetTopLine(top);
  }
  FEditor->setUpdatesEnabled(true);
}

void TfStdDataDisplay::PrintScript(bool AutoSend) {
  std::string error;
  if (!FServices->Print(*FEditor, AutoSend, error) && !error.empty())
    ShowToast("Cannot print at this time\r\n" + error);
}

bool TfStdDataDisplay::IsEditingCommand(int Key, Qt::KeyboardModifiers Modifiers, const QString& Text) const {
  const bool ctrl = Modifiers & Qt::ControlModifier;
  switch (Key) {
  case Qt::Key_Backspace:
  case Qt::Key_Delete:
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return true;
  // These letters edit only together with Ctrl. A plain "x" leaves the switch and is caught by the
  // last test as printable text, while Ctrl+C matches neither and stays usable without enabling
  // editing.
  case Qt::Key_X:
  case Qt::Key_V:
  case Qt::Key_Y:
  case Qt::Key_Slash:
  case Qt::Key_N:
  case Qt::Key_I:
  case Qt::Key_U:
    if (ctrl)
      return true;
    break;
  case Qt::Key_Insert:
    return Modifiers & Qt::ShiftModifier;
  default:
    break;
  }
  return !ctrl && !(Modifiers & Qt::AltModifier) && !Text.isEmpty() && Text[0].isPrint();
}

} // namespace orv::ui
