#include "ui/base/form_actions.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

namespace orv::ui {

QAction* TFormActions::Add(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Key,
                           std::function<void()> Handler) {
  auto* action = new QAction(QString::fromUtf8(Caption), FOwner);
  action->setObjectName(Name);
  action->setToolTip(QString::fromUtf8(Hint));
  if (!Key.isEmpty()) {
    action->setShortcut(Key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  QObject::connect(action, &QAction::triggered, FOwner, [Handler = std::move(Handler)] { Handler(); });
  if (FOwner)
    FOwner->addAction(action);
  FActions[Name] = action;
  return action;
}

QToolButton* TFormActions::AddButton(QWidget* Bar, const char* Name, QAction* Action) {
  auto* button = new QToolButton(Bar);
  button->setObjectName(Name);
  button->setDefaultAction(Action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  if (Bar && Bar->layout())
    Bar->layout()->addWidget(button);
  FButtons[Name] = button;
  return button;
}

QAction* TFormActions::Action(const std::string& Name) const {
  auto found = FActions.find(Name);
  return found == FActions.end() ? nullptr : found->second;
}

QToolButton* TFormActions::Button(const std::string& Name) const {
  auto found = FButtons.find(Name);
  return found == FButtons.end() ? nullptr : found->second;
}

void TFormActions::SetAllEnabled(bool Value) {
  for (auto& [name, action] : FActions)
    action->setEnabled(Value);
}

} // namespace orv::ui
