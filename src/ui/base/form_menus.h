#pragma once
// The main menus a tab form hands the window while its tab is shown. The window shows them
// before its "Help" menu, takes them away when another tab is selected, and merges them
// again when the form says its menus changed.

#include <QtCore/QList>

#include <functional>

class QMenu;

namespace orv::ui {

class TFormMenus {
public:
  virtual ~TFormMenus() = default;
  /// The form's own main menus, in order; they stay the form's.
  virtual QList<QMenu*> MainMenus() const = 0;
  /// Set by the window while the menus are merged: the form calls it after changing them.
  std::function<void()> MenusChanged;

protected:
  void NotifyMenusChanged() const {
    if (MenusChanged)
      MenusChanged();
  }
};

} // namespace orv::ui
