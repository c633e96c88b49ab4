/*
 * Exchanges the window's own menus for those of a hosted form, and turns key and tool tip events
 * into tab commands, actions and hints. Merging records what it inserted and what it hid, and
 * RemoveMergedMenus undoes exactly that. Key presses reach HandleKey either through AppMessage,
 * ahead of the target widget, or through keyPressEvent. FIsCtrlActive spans one hold of Ctrl: the
 * first Ctrl+Tab sets it, and releasing Ctrl clears it and records the tab finally chosen.
 */
#include "ui/shell/master_form.h"
#include "app/tab_closer.h"

#include "ui/base/hosted_form.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/shell/master_tab_bar.h"
#include "ui/theme/style_colors.h"
#include "ui/widgets/tab_bar.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

namespace orv::ui {

void TfMainWindow::MergeMenus(TTabForm* Form, const std::vector<std::string>& /*Menus*/) {
  // Undoing the earlier merge first makes the window's own menus visible again, which the title
  // match below relies on, and keeps a repeated merge from inserting menus twice.
  RemoveMergedMenus();
  QAction* before = FHelpMenu->menuAction();
  auto insert = [&](QMenu* Menu, bool Owned) {
    // A merged menu stands in for the window's own menu of that title while it is shown.
    const QString title = QString(Menu->title()).remove('&');
    // Titles are compared without their mnemonic marks, so "&Edit" and "E&dit" count as the same
    // menu. The help menu is exempt because it stays as the insertion point.
    for (QMenu* own : FOwnMenus)
      if (own != FHelpMenu && QString(own->title()).remove('&') == title && own->menuAction()->isVisible()) {
        own->menuAction()->setVisible(false);
        // Only menus hidden here are listed, so one that was already invisible for another reason
        // is not shown by the later undo.
        FHiddenOwnMenus.push_back(own);
      }
    menuBar()->insertMenu(before, Menu);
    FMergedMenus.push_back({Menu, Owned});
  };
  // Only a hosted form's own menus are merged: a form that only names its menus gets none, never
  // empty ones of those titles that look usable.
  auto* source = dynamic_cast<THostedForm*>(Form);
  if (!source)
    return;
  for (QMenu* menu : source->MainMenus())
    if (menu)
      insert(menu, false);
  // When the form reports changed menus, the request goes through the tab manager's RefreshMenu,
  // not straight into a new merge.
  source->MenusChanged = [this] { MainMenuChange(); };
}

void TfMainWindow::UnmergeMenus(const std::vector<std::string>& /*Menus*/) { RemoveMergedMenus(); }

void TfMainWindow::RemoveMergedMenus() {
  for (const TMergedMenu& merged : FMergedMenus) {
    if (!merged.Menu)
      continue;
    // Removing the action takes the menu off the bar without deleting it; a menu merged as not
    // owned remains its form's.
    menuBar()->removeAction(merged.Menu->menuAction());
    if (merged.Owned)
      merged.Menu->deleteLater();
  }
  FMergedMenus.clear();
  for (const QPointer<QMenu>& own : FHiddenOwnMenus)
    if (own)
      own->menuAction()->setVisible(true);
  FHiddenOwnMenus.clear();
}

std::vector<QMenu*> TfMainWindow::MergedMenus() const {
  std::vector<QMenu*> out;
  for (const TMergedMenu& merged : FMergedMenus)
    if (merged.Menu)
      out.push_back(merged.Menu);
  return out;
}

void TfMainWindow::MainMenuChange() {
  // The shutdown takes the menus away for good; no form merges again after it.
  if (FCloseStarted || !FTabs || !FTabs->TabBar() || FTabs->TabBar()->Count() < 1)
    return;
  FTabs->RefreshMenu();
}

// ---- Keys ----

bool TfMainWindow::HandleKey(int Key, Qt::KeyboardModifiers Modifiers) {
  // Shortcuts are left alone while the dialog service finds an entry for this window.
  if (!FTabs || Dlg().FindDlg(this) >= 0)
    return false;
  // Other flags, such as Qt's keypad modifier, are dropped so that the exact comparisons below
  // still match: Alt with 3 on the number pad works like Alt+3.
  const Qt::KeyboardModifiers mods = Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && mods.testFlag(Qt::ControlModifier)) {
    // Qt usually reports Shift+Tab as Key_Backtab, so either that key or the Shift flag means
    // backwards.
    if (Key == Qt::Key_Backtab || mods.testFlag(Qt::ShiftModifier))
      FTabs->KeyboardPreviousTab(FIsCtrlActive);
    else
      FTabs->KeyboardNextTab(FIsCtrlActive);
    // Set after the call, so the first step of a Ctrl hold passes false and each further step
    // passes true.
    FIsCtrlActive = true;
    return true;
  }
  if (mods == Qt::AltModifier && Key >= Qt::Key_0 && Key <= Qt::Key_9) {
    // The digit is the offset from Key_0: Alt+3 passes 3 and Alt+0 passes 0.
    FTabs->KeyboardNumberTab(Key - Qt::Key_0);
    return true;
  }
  if (mods == Qt::ControlModifier && (Key == Qt::Key_W || Key == Qt::Key_F4)) {
    FTabs->Closer().CloseSelectedTab();
    return true;
  }
  if (mods == Qt::NoModifier) {
    switch (Key) {
    case Qt::Key_F10:
      Action("aOptions")->trigger();
      return true;
    case Qt::Key_F1:
      Action("aHelp")->trigger();
      return true;
    case Qt::Key_F11:
      Action("aFeedback")->trigger();
      return true;
    default:
      break;
    }
  }
  return false;
}

std::string HintText(const QWidget* Widget) {
  QString text = Widget->toolTip();
  // A button of an action with a shortcut shows the shortcut with its hint.
  if (const auto* button = qobject_cast<const QToolButton*>(Widget); button && !text.isEmpty())
    if (const QAction* action = button->defaultAction(); action && !action->shortcut().isEmpty()) {
      // A hint "Save" with the shortcut Ctrl+S becomes "Save (Ctrl+S)"; a text that already
      // contains the keys is left as it is.
      const QString keys = action->shortcut().toString(QKeySequence::NativeText);
      if (!text.contains(keys))
        text += " (" + keys + ")";
    }
  return text.toStdString();
}

bool TfMainWindow::ShowLongHint(QObject* Target, QEvent* Event) {
  auto* widget = qobject_cast<QWidget*>(Target);
  if (!widget || widget->window() != this)
    return false;
  const QString text = QString::fromStdString(HintText(widget));
  if (text.isEmpty())
    return false;
  // Every hint of the window stays up for the hide pause; a long one needs longer to be read.
  const int shown = text.size() > kLongHintChars ? kLongHintMs : kHintHidePauseMs;
  FLastHintMs = shown;
  // The cast relies on the caller having checked for QEvent::ToolTip, an event Qt delivers as a
  // QHelpEvent.
  QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), text, widget, QRect(), shown);
  return true;
}

bool TfMainWindow::AppMessage(QObject* Target, QEvent* Event) {
  if (Event->type() == QEvent::ToolTip)
    return ShowLongHint(Target, Event);
  if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease)
    return false;
  auto* widget = qobject_cast<QWidget*>(Target);
  if (!widget || widget->window() != this)
    return false;
  auto* key = static_cast<QKeyEvent*>(Event);
  if (Event->type() == QEvent::KeyRelease) {
    keyReleaseEvent(key);
    // A release is never reported as handled. If it then reaches keyReleaseEvent a second time,
    // FIsCtrlActive is already false and no second history entry is made.
    return false;
  }
  FCtrlHeld = key->modifiers().testFlag(Qt::ControlModifier);
  return HandleKey(key->key(), key->modifiers());
}

void TfMainWindow::keyPressEvent(QKeyEvent* Event) {
  FCtrlHeld = Event->modifiers().testFlag(Qt::ControlModifier);
  if (HandleKey(Event->key(), Event->modifiers()))
    Event->accept();
  else
    QMainWindow::keyPressEvent(Event);
}

void TfMainWindow::keyReleaseEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Control) {
    FCtrlHeld = false;
    // The history is written once, on letting go of Ctrl, so tabs merely passed through while
    // cycling are not recorded here.
    if (FIsCtrlActive && FTabs)
      FTabs->MakeTabHistory(FTabs->TabBar()->SelectedTab());
    FIsCtrlActive = false;
  }
  QMainWindow::keyReleaseEvent(Event);
}

} // namespace orv::ui
