#pragma once
// Answers the program's next message dialog as a user would, once it shows, keeping its text
// and caption for the test to read.

#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/std_dlg_types.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>

#include <functional>
#include <memory>
#include <string>

namespace orv::ui::test {

struct TDialogSeen {
  std::string Text;
  std::string Title;
  bool Shown = false;
};

/// Polls for the next standard dialog and answers it with Answer (mrYes, mrNo, mrOk…); then
/// runs After, when given, before the dialog's caller goes on.
inline std::shared_ptr<TDialogSeen> AnswerNextDialog(int Answer, std::function<void()> After = {}) {
  auto seen = std::make_shared<TDialogSeen>();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [seen, poll, Answer, After] {
    TfStdDlg* dialog = Dlg().DialogForm();
    if (!dialog || !dialog->isVisible()) {
      QTimer::singleShot(5, *poll);
      return;
    }
    seen->Shown = true;
    seen->Title = dialog->windowTitle().toStdString();
    for (QLabel* label : dialog->findChildren<QLabel*>())
      seen->Text += label->text().toStdString();
    if (After)
      After();
    SetModalResult(dialog, Answer);
    *poll = nullptr; // the poll ends; nothing holds the answer any longer
  };
  QTimer::singleShot(0, *poll);
  return seen;
}

} // namespace orv::ui::test
