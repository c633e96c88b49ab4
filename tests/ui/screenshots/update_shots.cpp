// The main window once a version check has offered an in-place package: "Update Now" in the
// options menu, and the toast that tells of the release.

#include "app/web/update_client.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "shot_registry.h"
#include "shot_window.h"
#include "ui/dialogs/toast.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_updates.h"

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include <nlohmann/json.hpp>

namespace orv::ui::shots {
namespace {

int ShootUpdates(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  // The version check's answer, as the update service hands it to the window.
  Master.Updates()->Client()->ReadVersionState(nlohmann::ordered_json::parse(R"({"version_state":{
      "update_available":true,"available_version":"7.4","allow_inplace_update":true,
      "package_artifacts":{"x64":{"filename":"orv-7.4.zip","file_hash":"00","download_url":"https://example.org/orv-7.4.zip"}}}})"));
  Master.Updates()->RefreshUpdateAction(/*ShowToast=*/true, "SQL Larch 7.4 is out.", /*OnlyIfAvailable=*/false);
  int blank = window.Shoot("update_toast");
  for (int i = 0; i < TfToast::StackCount(); ++i)
    if (TfToast* toast = TfToast::StackItem(i))
      toast->close();
  Master.Action("aOptions")->trigger();
  blank += window.Shoot("update_menu");
  Master.OptionsMenu()->hide();
  Settle();
  return blank;
}

const bool registered = RegisterShotSet("updates", ShootUpdates);

} // namespace
} // namespace orv::ui::shots
