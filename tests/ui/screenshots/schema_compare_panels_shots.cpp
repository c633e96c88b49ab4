// The schema compare tab's drop-down panels on a SQL Server snapshot pair whose project has a
// load filter (so the Alerts button shows): the display options, the print panel and the
// tab locked while its On Completion steps run.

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
#include "ui/schema/display_options.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"
#include "ui/widgets/tab_bar.h"

#include "shot_registry.h"
#include "shot_window.h"
#include "ui/support/screenshot_check.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QToolButton>

#include <chrono>
#include <filesystem>
#include <memory>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

int ShootSchemaComparePanels(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  const fs::path fixtures = shots::UiFixtures() / "schema_compare";
  const std::string file = window.SaveSnapshotProject(
      TProjectType::ptSchemaCompare, "Sales to test", fixtures / "sqlserver_source.xml",
      fixtures / "sqlserver_target.xml", [](TBaseProject& Project) {
        Project.SourceConnection()->SetServerName("sql01");
        Project.SourceConnection()->SetDatabase("sales");
        Project.TargetConnection()->SetServerName("sql01");
        Project.TargetConnection()->SetDatabase("sales_test");
        static_cast<TSchemaCompareProject&>(Project).SetObjectLoadFilter("{Audit}");
      });
  if (file.empty()) {
    std::fprintf(stderr, "orv_screenshots: the schema compare panels project could not be saved\n");
    return 1;
  }
  int blank = 0;
  auto* form = window.RunTab<TfSchemaCompare>("Sales to test", file, TProjectType::ptSchemaCompare);
  if (!form) {
    std::fprintf(stderr, "orv_screenshots: the schema comparison for the panels did not complete\n");
    return 1;
  }
  form->ChangeGroupStyle(1);
  form->ExpandContract(0);
  form->MakeFirstFocusNode(true);
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  shots::Settle();

  // The display options, dropped under their button.
  form->ToggleDisplayOptions();
  shots::Settle();
  blank += window.Shoot("schema_compare_tab_display_options");
  form->ToggleDisplayOptions();
  shots::Settle();

  // The print panel under Print.
  if (QToolButton* print = form->Button("bPrint")) {
    print->click();
    shots::Settle();
    blank += window.Shoot("schema_compare_tab_print");
#ifdef ORV_HAVE_BROWSER_TAB
    // Compare Summary on the panel: the report opens in a print tab of its own.
    if (auto* summary = form->PrintPanel()->findChild<QAbstractButton*>("bCompareSummary")) {
      summary->click();
      TTabItem* report = nullptr;
      window.PumpUntil([&] {
        report = nullptr;
        for (TTabItem* tab : window.Master().Tabs()->Tabs())
          if (tab->Form && !tab->Closed && tab->Form->IsBrowser())
            report = tab;
        return report && report->Form->ReadyState() == TReadyState::rsReady;
      }, 40);
      if (report && report->Form->ReadyState() != TReadyState::rsReady)
        std::fprintf(stderr, "orv_screenshots: the report tab stands at state %d\n",
                     static_cast<int>(report->Form->ReadyState()));
      if (report && report->Form && report->Form->IsBrowser()) {
        // The report's tab, clicked on the bar; the page paints a moment after it has loaded.
        TLTabBar* bar = window.Master().TabBar();
        for (int i = 0; i < bar->Count(); ++i)
          if (bar->Tab(i).Caption == report->TabCaption)
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->Tab(i).DisplayRect.center());
        // The engine starts once the tab shows: the picture waits for the page to paint.
        shots::Settle(8000);
        const QImage picture = shots::WindowPicture(window.Master());
        if (test::IsBlankPicture(picture))
          // Known fault of the window: the print tab's page stays at "Preparing browser...".
          std::fprintf(stderr, "orv_screenshots: the report tab shows no page after 8 s: its picture is left out\n");
        else
          blank += shots::SavePicture(picture, Folder + "/report_tab_" + Look + ".png");
      } else {
        std::fprintf(stderr, "orv_screenshots: Compare Summary opened no report tab\n");
        ++blank;
      }
      window.Master().Tabs()->SelectTabByItem(window.Master().Tabs()->FindActiveTab(
          form->Entry(), {TTabType::ttSchemaCompare}));
      shots::Settle();
    } else {
      print->click();
      shots::Settle();
    }
#else
    print->click();
    shots::Settle();
#endif
  }

  // Locked while the On Completion steps run: the tools off, the note in the information panel.
  form->LockForOmComp(false);
  form->ShowOnCStatus("Generating report", false);
  shots::Settle();
  blank += window.Shoot("schema_compare_tab_oncompletion_lock");
  form->LockForOmComp(true);
  shots::Settle();
  return blank;
}

const bool registered = shots::RegisterShotSet("schema_compare_panels", ShootSchemaComparePanels);

} // namespace
} // namespace orv::ui
