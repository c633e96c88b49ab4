#pragma once
// The named actions and tool buttons of a tab form: made once, found by name by the form, its
// menus and the tests, and enabled or disabled together.

#include <functional>
#include <map>
#include <string>

class QAction;
class QKeySequence;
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

} // namespace orv::ui
