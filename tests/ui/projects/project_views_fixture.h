#pragma once
// What the project views' tests share: settings in a home of their own (settings_home_test.h),
// the controller and a tab manager (its commands faked, or the real controller on the test
// servers), a visible host window, and the toasts shown.

#include "app/control_unit.h"
#include "app/run_services.h"
#include "app/tab_model.h"
#include "app/support/tab_doubles.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "project/base_project.h"
#include "project/project_list.h"
#include "support/settings_home_test.h"
#include "ui/base/main_thread_pump.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/toast.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace orv::ui::test {

/// An owner of connection commands that counts as visible.
class TVisibleOwner : public TCmdActionOwner {};

class ProjectViewsTest : public orv::test::TSettingsHomeTest {
protected:
  /// RealCommands: the controller runs the commands (test servers); else they are recorded.
  void StartViews(bool RealCommands) {
    InstallRunServices();
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FControl = std::make_unique<TControlUnit>(FQueue, FCore.get(), FManager.get());
    FList = std::make_unique<TProjectList>(FManager.get());
    FTabs = std::make_unique<TTabManager>(*FControl, FQueue, *FManager, FList.get());
    FFake = std::make_unique<orv::test::TFakeCommands>(*FControl);
    if (!RealCommands)
      FTabs->SetCommandPort(FFake.get());
    FPump = std::make_unique<TMainThreadPump>(FQueue);
    FHost = std::make_unique<QWidget>();
    FHost->resize(900, 700);
    FHost->show();
    SetDialogMainForm(FHost.get());
  }
  void TearDown() override {
    SetDialogMainForm(nullptr);
    FHost.reset();
    FTabs.reset();
    FControl.reset();
    FPump.reset();
  }
  /// Pumps the controller's results and the window's events until Done, at most a minute.
  bool PumpUntil(const std::function<bool()>& Done, int Seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    while (!Done() && std::chrono::steady_clock::now() < deadline) {
      FQueue.WaitAndProcess(20);
      QCoreApplication::processEvents();
    }
    return Done();
  }
  /// The text of the newest toast; empty when none was shown.
  static std::string LastToast() {
    const int count = TfToast::StackCount();
    if (count == 0)
      return {};
    return TfToast::StackItem(count - 1)->MessageLabel()->text().toStdString();
  }

  TMainThreadQueue FQueue;
  std::unique_ptr<TControlUnit> FControl;
  std::unique_ptr<TProjectList> FList;
  std::unique_ptr<TTabManager> FTabs;
  std::unique_ptr<orv::test::TFakeCommands> FFake;
  std::unique_ptr<TMainThreadPump> FPump;
  std::unique_ptr<QWidget> FHost;
};

} // namespace orv::ui::test
