// The project editor's pages as the editor hosts them: under a change of look the mapping
// lists, the options grid and the connection frames' icons take the new look's colours; a
// change of a side's kind empties the Map & Filter pages with the project's filters.

#include "core/preferences.h"
#include "model/sql_connection.h"
#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/schema_compare_project.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/load_filter_form.h"
#include "ui/projects/map_and_filter_form.h"
#include "ui/projects/mapping_form.h"
#include "ui/projects/project_options_form.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"

#include "edit_project_fixture.h"
#include "ui/support/hosted_page.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeView>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace orv::ui {
namespace {

class EditProjectHostedPagesTest : public test::EditProjectTest {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartEditorViews(/*RealCommands=*/false)); }
  /// The fixture comparison in an editor opened as the tab manager opens one.
  void OpenFixture(const std::function<void(TBaseProject&)>& Prepare = {}) {
    std::unique_ptr<TBaseProject> project;
    const std::string file = std::string(std::getenv("ORV_FIXTURES")) + "/project/finder/sales_compare.xlp";
    ASSERT_EQ(TBaseProject::CreateAndLoadProject(file, TProjectType::ptSchemaCompare, project,
                                                 FManager->Preferences()),
              TItemStatus::psNone);
    project->SetFilePath(FProjects);
    if (Prepare)
      Prepare(*project);
    Open(std::move(project), Entry("Sales compare"));
  }
  /// Complete details on both sides, so that the map can open.
  void CompleteBothSides() {
    for (TfDataSource* panel : {Editor->Source, Editor->Target}) {
      ASSERT_NE(panel, nullptr);
      auto* sql = dynamic_cast<TSQLConnection*>(panel->DSConnect());
      ASSERT_NE(sql, nullptr);
      sql->SetServerName("srv");
      sql->SetDatabase("sales");
      sql->SetAuthType(0);
      if (panel->ActiveRefresh)
        panel->ActiveRefresh();
    }
  }
  static QRgb OpaqueColour(const QLabel* Icon) {
    const QImage image = Icon->pixmap().toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) == 255)
          return image.pixelColor(x, y).rgb();
    return QColor().rgb();
  }
};

TEST_F(EditProjectHostedPagesTest, TheHostedPagesTakeTheColoursOfANewLook) {
  SetColorList(MakeStartColorList(FProjects));
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  OpenFixture();
  CompleteBothSides();
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etMap));
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etOptions));
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etConnection));
  ASSERT_NE(Editor->MapAndFilter, nullptr);
  ASSERT_NE(Editor->MapAndFilter->Mapping, nullptr);
  ASSERT_NE(Editor->POptions, nullptr);
  ASSERT_NE(Editor->Source, nullptr);
  TfConnectForm* frame = Editor->Source->ActiveConnectForm;
  ASSERT_NE(frame, nullptr);
  QLabel* server_icon = frame->findChild<QLabel*>(QStringLiteral("iSvr"));
  ASSERT_NE(server_icon, nullptr) << "the fixture's source is a SQL Server frame";
  for (const char* look : {kFusionDarkStyleName, kFusionLightStyleName}) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(ApplyStyle(look));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QColor normal = ToQColor(ColorList()->BGColor("Grid", "Normal"));
    EXPECT_EQ(Editor->MapAndFilter->Mapping->VTSource->palette().color(QPalette::Active, QPalette::Base), normal);
    EXPECT_EQ(Editor->POptions->VT->palette().color(QPalette::Active, QPalette::Base), normal);
    EXPECT_EQ(OpaqueColour(server_icon), frame->IconHighlightColor().rgb());
  }
  ASSERT_TRUE(ApplyStyle(kSystemStyleName));
  SetColorList(nullptr);
}

// A change of the source's kind to MySQL clears the project's load filters and name map (the
// panel's rule); the Map & Filter pages the editor hosts show that at once: both filter lists
// and the map rows are empty.
TEST_F(EditProjectHostedPagesTest, AKindChangeEmptiesTheHostedFilterAndMapPages) {
  OpenFixture([](TBaseProject& Saved) {
    Saved.SetObjectLoadFilter("{View},%tmp");
    Saved.SetColumnLoadFilter("old_%");
  });
  CompleteBothSides();
  TBaseProject& project = *Editor->GetCurrentProject();
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etMap));
  QCoreApplication::sendPostedEvents();
  TfLoadFilter* filters = Editor->MapAndFilter->LoadFilter;
  ASSERT_NE(filters, nullptr);
  EXPECT_EQ(filters->lbObjList->count(), 2);
  EXPECT_EQ(filters->lbColList->count(), 1);

  ASSERT_TRUE(Editor->SelectTab(TEditTab::etConnection));
  QComboBox* kinds = Editor->Source->cbType;
  kinds->setCurrentIndex(kinds->findData(static_cast<int>(TConnectType::ctMySQL)));
  QCoreApplication::processEvents();
  EXPECT_TRUE(project.ObjectLoadFilter().empty());
  EXPECT_EQ(filters->lbObjList->count(), 0);
  EXPECT_EQ(filters->lbColList->count(), 0);
  EXPECT_EQ(Editor->MapAndFilter->Mapping->MapRowCount(), 0);
}

} // namespace
} // namespace orv::ui
