#include "ui/script/script_views_install.h"

#include "app/control_unit.h"
#include "app/on_completion_host.h"
#include "app/tab_model.h"
#include "exec/on_completion_controller.h"
#include "project/base_project.h"
#include "ui/script/script_services.h"
#include "ui/script/std_data_display_form.h"

#include <QtCore/QPointer>

#include <memory>
#include <vector>

namespace orv::ui {

namespace {

struct TInstalled {
  TDesktopRunPlatform Platform;
  std::vector<QPointer<TfStdDataDisplay>> Runners;
};

std::unique_ptr<TInstalled>& Installed() {
  static std::unique_ptr<TInstalled> installed;
  return installed;
}

} // namespace

void InstallScriptViews(TTabManager& Tabs, QWidget* BasePanel) {
  UninstallScriptViews();
  Installed() = std::make_unique<TInstalled>();
  SetRunPlatform(&Installed()->Platform);
  QPointer<QWidget> base = BasePanel;
  SetOnCompletionScriptTabs([&Tabs, base](TOncTab& Parent, TBaseProject& Project) -> TStdDataDisplay& {
    // A runner in the base panel, never shown: the steps load, save and name scripts with it.
    auto* runner = new TfStdDataDisplay(Parent.PMItem, Tabs.Control(), &Tabs.Queue(), base.data());
    runner->IsSyncStyle = true;
    runner->FormInit(Parent.PMItem, &Project, Project.Preferences());
    runner->hide();
    Installed()->Runners.emplace_back(runner);
    return runner->Runner();
  });
}

void UninstallScriptViews() {
  SetOnCompletionScriptTabs(nullptr);
  if (!Installed())
    return;
  for (QPointer<TfStdDataDisplay>& runner : Installed()->Runners)
    delete runner.data();
  SetRunPlatform(nullptr);
  Installed().reset();
}

} // namespace orv::ui
