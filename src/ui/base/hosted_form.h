#pragma once
// What the window needs of a tab form to host it: the one root widget it shows as the tab's
// page, and the main menus it merges while the tab is shown.

#include "ui/base/form_menus.h"

class QWidget;

namespace orv::ui {

class THostedForm : public TFormMenus {
public:
  /// The tab's page; the form never shows, sizes or re-parents it into the window itself.
  /// Nil once the form's widgets are gone.
  virtual QWidget* RootWidget() const = 0;
};

} // namespace orv::ui
