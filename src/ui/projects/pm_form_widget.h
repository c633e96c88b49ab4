#pragma once

// The project manager form's widget and its posted messages, shared by the form's source files.

#include "ui/projects/project_manager_form.h"

#include "ui/base/window_events.h"
#include "ui/dialogs/hints_types.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

namespace orv::ui {

namespace {

// The form's own posted messages.
constexpr QEvent::Type kRefreshEvent = QEvent::Type(QEvent::User + 11110);
constexpr QEvent::Type kNeedPasswordEvent = QEvent::Type(QEvent::User + 15026);
constexpr QEvent::Type kAlignHeaderEvent = QEvent::Type(QEvent::User + 11115);

class TIdEvent : public QEvent {
public:
  TIdEvent(QEvent::Type AType, int32_t AID) : QEvent(AType), ID(AID) {}
  int32_t ID;
};

} // namespace

/// The widget of the form: hands its size changes and posted messages to the form.
class TPMFormWidget : public QWidget {
public:
  TPMFormWidget(TfProjectManager& AForm, QWidget* AHost) : QWidget(AHost), FForm(AForm) {
    setObjectName("fProjectManager");
  }

protected:
  // Placed by hand: the layouts place the controls, but a new width decides what they show
  // (the side pane docked or over the list, the filter captions, the header labels' columns).
  void resizeEvent(QResizeEvent* AEvent) override {
    QWidget::resizeEvent(AEvent);
    FForm.FormResize();
  }
  bool event(QEvent* AEvent) override {
    if (AEvent->type() == kRefreshEvent) {
      FForm.HandleRefreshPosted();
      return true;
    }
    if (AEvent->type() == kNeedPasswordEvent) {
      FForm.HandleNeedPasswordPosted(static_cast<TIdEvent*>(AEvent)->ID);
      return true;
    }
    if (AEvent->type() == kAlignHeaderEvent) {
      FForm.AlignHeaderLabels();
      return true;
    }
    if (AEvent->type() == EventType(wmHintAnswer)) {
      // The hint controller's answer: the dialog result, and the hint it asked.
      auto* answer = static_cast<TWindowMessageEvent*>(AEvent);
      auto* hint = reinterpret_cast<THintItem*>(answer->LParam);
      if (hint && hint->DlgType != THintDlg::thdOk)
        FForm.HintAnswer(static_cast<int>(answer->WParam), hint->DlgEventID, hint->UserIgnored);
      return true;
    }
    return QWidget::event(AEvent);
  }
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched == FForm.eFind && FForm.FindBoxEvent(AEvent))
      return true;
    if (AEvent->type() == QEvent::ShortcutOverride && FForm.ListShortcutOverride(AEvent))
      return false;
    return QWidget::eventFilter(AWatched, AEvent);
  }

private:
  TfProjectManager& FForm;
};

} // namespace orv::ui
