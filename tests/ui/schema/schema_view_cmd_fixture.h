#pragma once
// A schema view tab in the main window, offscreen, over the real controller on a snapshot
// project of the window's fixtures: saved, opened and loaded until the tab is ready.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "support/fixtures.h"
#include "ui/dialogs/toast.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/shell/master_form.h"
#include "ui/support/master_window_test.h"
#include "ui/support/toast_texts.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::ui::test {

class TSchemaViewFixture : public TMasterWindowTest {
protected:
  static std::filesystem::path SqlServerSnapshot() {
    return orv::test::FixturesDir() / "ui" / "schema_compare" / "sqlserver_source.xml";
  }
  static std::filesystem::path MySQLSnapshot() {
    return orv::test::FixturesDir() / "ui" / "schema_view" / "mysql_sales.xml";
  }

  /// Saves a schema view of Snapshot named Name, opens the window and loads it in its tab;
  /// nil when no tab came.
  TfSchemaView* OpenView(const std::string& Name, const std::filesystem::path& Snapshot,
                         const std::function<void(TBaseProject&)>& Change = nullptr) {
    const std::string file = SaveSnapshotProject(TProjectType::ptSchemaView, Name, Snapshot, {}, Change);
    StartMaster();
    FEntry = AddEntry(Name, file, TProjectType::ptSchemaView);
    FEntry->SourceType = TConnectType::ctSnapshot;
    TTabItem* tab = FMaster->Tabs()->RunProjectTab(*FEntry, false);
    auto* form = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
    if (!form)
      return nullptr;
    FTab = tab;
    EXPECT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
    Pump();
    return form;
  }
  /// Selects the object of that display name in the tree.
  void Select(TfSchemaView& Form, const std::string& Name) {
    ASSERT_TRUE(Form.Tree()->FindItem(Name)) << Name;
    Pump();
  }
  static std::vector<std::string> ViewToasts() { return orv::test::VisibleToastTexts(); }
  static bool Toasted(const std::string& Text) {
    const std::vector<std::string> toasts = ViewToasts();
    return std::find(toasts.begin(), toasts.end(), Text) != toasts.end();
  }
  static void CloseViewToasts() { orv::test::CloseAllToasts(); }

  TProjectListItem* FEntry = nullptr;
  TTabItem* FTab = nullptr;
};

} // namespace orv::ui::test
