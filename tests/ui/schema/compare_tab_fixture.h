#pragma once
// A main window in which a schema comparison of two snapshot files runs in its tab, for the
// tests of the tab's panels and reports.

#include "app/control_unit.h"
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
#include "project/schema_compare_project.h"
#include "support/fixtures.h"
#include "ui/dialogs/toast.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"
#include "ui/support/master_window_test.h"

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

class TCompareTabFixture : public TMasterWindowTest {
protected:
  /// The SQL Server snapshot pair of the window's fixtures.
  static std::filesystem::path SqlPair(bool Target) {
    return orv::test::FixturesDir() / "ui" / "schema_compare" / (Target ? "sqlserver_target.xml" : "sqlserver_source.xml");
  }

  /// Saves the comparison of Source and Target, opens the window and runs it in its tab until
  /// the tab is ready; nil when no tab came.
  TfSchemaCompare* RunPair(const std::string& Name, const std::filesystem::path& Source,
                           const std::filesystem::path& Target,
                           const std::function<void(TSchemaCompareProject&)>& Change = nullptr) {
    const std::string file = SaveSnapshotProject(TProjectType::ptSchemaCompare, Name, Source, Target,
                                                 [&](TBaseProject& Project) {
                                                   if (Change)
                                                     Change(static_cast<TSchemaCompareProject&>(Project));
                                                 });
    StartMaster();
    FEntry = AddEntry(Name, file, TProjectType::ptSchemaCompare);
    TTabItem* tab = FMaster->Tabs()->RunProjectTab(*FEntry, false);
    auto* form = tab ? dynamic_cast<TfSchemaCompare*>(tab->Form.get()) : nullptr;
    if (!form)
      return nullptr;
    FTab = tab;
    EXPECT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
    Pump();
    return form;
  }
  static std::vector<std::string> TabToasts() { return orv::test::VisibleToastTexts(); }

  TProjectListItem* FEntry = nullptr;
  TTabItem* FTab = nullptr;
};

} // namespace orv::ui::test
