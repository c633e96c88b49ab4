#include "ui/base/form_actions.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtCore/QEvent>
#include <QtCore/QVariant>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <stdexcept>
#include <string>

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

void TFormActions::SetButtonHint(const std::string& Name, const QString& Hint) {
  QToolButton* button = Button(Name);
  if (!button)
    return;
  const bool bound = button->property("orvOwnHint").isValid();
  button->setProperty("orvOwnHint", Hint);
  button->setToolTip(Hint);
  QAction* action = button->defaultAction();
  if (bound || !action)
    return;
  // The action's changed signal comes after the button has taken the action's state again.
  QObject::connect(action, &QAction::changed, button, [button] {
    button->setToolTip(button->property("orvOwnHint").toString());
  });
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

namespace form_actions {

/// Keeps a menu item's enabled state with its button's, which the form switches directly.
class TButtonStateMirror : public QObject {
public:
  TButtonStateMirror(QToolButton* Button, QAction* Item) : QObject(Item), FButton(Button), FItem(Item) {
    Button->installEventFilter(this);
    Sync();
  }
  void Sync() {
    FItem->setEnabled(FButton->isEnabled());
    if (FButton->isCheckable())
      FItem->setChecked(FButton->isChecked());
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == FButton && Event->type() == QEvent::EnabledChange)
      Sync();
    return false;
  }

private:
  QToolButton* FButton;
  QAction* FItem;
};

QAction* NewMenuItem(QMenu* Menu, const char* Name, const char* Caption, const QKeySequence& Key) {
  QAction* item = Menu->addAction(QString::fromUtf8(Caption));
  item->setObjectName(Name);
  // Shown in the menu, answered only while the menu itself has the focus: the form's own
  // key stays the one that acts, without an ambiguous second binding.
  item->setShortcut(Key);
  item->setShortcutContext(Qt::WidgetShortcut);
  return item;
}

} // namespace form_actions

QAction* RequiredMenuAction(QAction* Found, const char* Form, const std::string& Name) {
  if (!Found)
    throw std::logic_error(std::string(Form) + ": a menu names the action \"" + Name + "\", which the form does not have");
  return Found;
}

QAction* AddMenuItem(QMenu* Menu, const char* Name, const char* Caption, QAction* Source) {
  QAction* item = form_actions::NewMenuItem(Menu, Name, Caption, Source ? Source->shortcut() : QKeySequence());
  if (!Source) {
    item->setEnabled(false);
    return item;
  }
  auto sync = [item, Source] {
    item->setEnabled(Source->isEnabled());
    item->setVisible(Source->isVisible());
    item->setCheckable(Source->isCheckable());
    item->setChecked(Source->isChecked());
    item->setIcon(Source->icon());
  };
  sync();
  QObject::connect(Source, &QAction::changed, item, sync);
  QObject::connect(Source, &QAction::toggled, item, sync);
  // The item's own tick flips on the click; the command's state is what counts.
  QObject::connect(item, &QAction::triggered, Source, [Source, sync] {
    Source->trigger();
    sync();
  });
  return item;
}

QAction* AddMenuItem(QMenu* Menu, const char* Name, const char* Caption, QToolButton* Source,
                     const QKeySequence& Key) {
  QAction* item = form_actions::NewMenuItem(Menu, Name, Caption, Key);
  item->setCheckable(Source->isCheckable());
  auto* mirror = new form_actions::TButtonStateMirror(Source, item);
  QObject::connect(Source, &QToolButton::toggled, item, [mirror] { mirror->Sync(); });
  QObject::connect(item, &QAction::triggered, Source, [Source, mirror] {
    Source->click();
    mirror->Sync();
  });
  return item;
}

} // namespace orv::ui
