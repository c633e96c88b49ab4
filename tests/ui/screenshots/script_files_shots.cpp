// A query tab of the schema view loading a large script file: the first page shows while the
// store structures the rest, with "Reading file - partial load available" in the top row.

#include "shot_registry.h"
#include "shot_window.h"
#include "ui/schema/custom_tabs.h"
#include "ui/schema/schema_view.h"
#include "ui/shell/master_form.h"
#include "ui/widgets/tab_bar.h"

#include "model/sql_connection.h"
#include "project/project_list.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/script_files.h"
#include "ui/theme/theme_mgr.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QCoreApplication>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace orv::ui::shots {
namespace {

/// A 60 MB script, made once per run: large enough that its structuring outlasts the picture.
struct TShotScriptFile {
  fs::path Path;
  ~TShotScriptFile() {
    std::error_code error;
    fs::remove(Path, error);
  }
};

const fs::path& LargeShotScript() {
  static const TShotScriptFile file{[] {
    const fs::path path = fs::temp_directory_path() / ("orv-shot-script-" + std::to_string(getpid()) + ".sql");
    std::ofstream out(path, std::ios::binary);
    int64_t bytes = 0;
    for (int n = 1; bytes < 60 * 1000 * 1000; ++n) {
      const std::string line =
          n % 40 == 1 ? "-- Batch " + std::to_string(n / 40 + 1) + " of the order history import\r\n"
                      : "INSERT INTO [dbo].[OrderHistory] ([OrderID], [Customer], [Total]) VALUES (" +
                            std::to_string(10000 + n) + ", N'Customer " + std::to_string(n % 97) + "', " +
                            std::to_string(100 + n % 900) + ".50);\r\n";
      out << line;
      bytes += static_cast<int64_t>(line.size());
    }
    return path;
  }()};
  return file.Path;
}

int ShootQueryTabLoadingLargeFile(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  auto* view = window.RunTab<TfSchemaView>(
      "Sales", window.SaveSnapshotProject(TProjectType::ptSchemaView, "Sales",
                                          UiFixtures() / "schema_compare" / "sqlserver_source.xml"),
      TProjectType::ptSchemaView);
  if (view)
    window.PumpUntil([&] { return !view->CustomTabsRunning(); });
  if (!view || !view->CustomTabs()) {
    std::fprintf(stderr, "orv_screenshots: the schema view for its query tab did not load\n");
    return 1;
  }
  // A new query tab, the file opened into it.
  view->CustomTabs()->CreateNewTab("Query");
  view->CustomTabs()->SetLastTabAsSelected();
  Settle();
  TLTabBarItem* selected = view->TabBar() ? view->TabBar()->SelectedTab() : nullptr;
  TfSchemaDetails* panel = selected ? view->TabForm(selected) : nullptr;
  TScriptFiles* files = panel ? panel->ScriptFiles() : nullptr;
  if (!files) {
    std::fprintf(stderr, "orv_screenshots: the query tab has no script files\n");
    return 1;
  }
  files->LoadScriptFile(LargeShotScript());
  // Only the layout runs before the picture: the end of the structuring waits behind it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (!files->Loading())
    std::cerr << "script files shot: the large file finished loading before the picture\n";
  const int blank = SavePicture(WindowPicture(Master), Folder + "/query_tab_loading_large_file_" + Look + ".png");
  // The structuring ends before the tab goes.
  for (int i = 0; i < 6000 && files->Loading(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    usleep(5000);
  }
  return blank;
}

const bool registered = RegisterShotSet("script files", ShootQueryTabLoadingLargeFile);

} // namespace
} // namespace orv::ui::shots
