#pragma once
// The named actions and tool buttons of a tab form: made once, found by name by the form, its
// menus and the tests, and enabled or disabled together.

#include <functional>
#include <map>
#include <string>

class QAction;
class QString;
class QKeySequence;
class QMenu;
class QToolButton;
class QWidget;

namespace orv::ui {

class TFormActions {
public:
  /// Actions belong to Owner and answer their keys while the focus is inside it.
  void SetOwner(QWidget* Owner) { FOwner = Owner; }

  QAction* Add(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Key,
               std::function<void()> Handler);
  /// A text-only tool button for Action, added to Bar's layout.
  QToolButton* AddButton(QWidget* Bar, const char* Name, QAction* Action);
  /// The button's own hint, in place of its action's (which the menu items show). A plain
  /// setToolTip would not last: the button takes its action's hint again whenever the action
  /// changes (its caption, check or enabled state).
  void SetButtonHint(const std::string& Name, const QString& Hint);
  /// Files a button made elsewhere (a count, a drop-down) under Name.
  void Register(const std::string& Name, QToolButton* Button) { FButtons[Name] = Button; }
  /// Nil for a name that was never added.
  QAction* Action(const std::string& Name) const;
  QToolButton* Button(const std::string& Name) const;
  void SetAllEnabled(bool Value);
  const std::map<std::string, QAction*>& Actions() const { return FActions; }

private:
  QWidget* FOwner = nullptr;
  std::map<std::string, QAction*> FActions;
  std::map<std::string, QToolButton*> FButtons;
};

/// Found, the action a form's menu table names as Name; throws std::logic_error naming Form and
/// Name when it is nil: an entry whose command does not exist fails the form's start, never
/// leaves a menu without it in silence.
QAction* RequiredMenuAction(QAction* Found, const char* Form, const std::string& Name);

/// A main-menu item of its own caption for Source: it shows Source's shortcut (the key stays
/// Source's) and picture, follows Source's enabled, visible and checked state, and choosing it
/// triggers Source. Nil Source gives a disabled item, so a missing command never looks usable.
QAction* AddMenuItem(QMenu* Menu, const char* Name, const char* Caption, QAction* Source);
/// The same for a tool button without an action: the item follows the button's enabled and
/// checked state (not its visibility: a hidden button's command stays reachable from the menu)
/// and choosing it clicks the button; Key is the shortcut the button's form answers.
QAction* AddMenuItem(QMenu* Menu, const char* Name, const char* Caption, QToolButton* Source,
                     const QKeySequence& Key);

} // namespace orv::ui
