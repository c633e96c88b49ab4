#include "ui/base/ui_resources.h"

#include <QtCore/QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE names a function of the global namespace.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace orv::ui {

void InitUiResources() {
  static std::once_flag once;
  std::call_once(once, InitIconResources);
}

} // namespace orv::ui
