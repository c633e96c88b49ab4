// The project editor as the main window opens it: the connection card's button bars, the note
// beside a database box that waits for its server, the "Project Details" band in the dark look,
// and an import closed before it was saved.

#include "app/tab_closer.h"
#include "app/tab_model.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/project_manager_form.h"
#include "ui/support/master_window_test.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/theme_mgr.h"
#include "ui/theme/theme_register.h"
#include "ui/widgets/small_controls.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// WCAG's contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& A, const QColor& B) {
  const auto luminance = [](const QColor& C) {
    const auto channel = [](double V) { return V <= 0.03928 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(C.redF()) + 0.7152 * channel(C.greenF()) + 0.0722 * channel(C.blueF());
  };
  const double a = luminance(A), b = luminance(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class EditProjectWindowTest : public test::TMasterWindowTest {
protected:
  void TearDown() override {
    if (!FStyleBefore.empty())
      TThemeMgr::Instance()->SwitchStyle(FStyleBefore);
    if (FRegistered)
      LarchThemeUnregister();
    test::TMasterWindowTest::TearDown();
  }
  /// The editor of the selected tab once its project has loaded; nil when none came.
  TfEditProject* LoadedEditor() {
    TfEditProject* editor = nullptr;
    PumpUntil([&] {
      TTabItem* tab = FMaster->Tabs() ? FMaster->Tabs()->ActiveTabItem() : nullptr;
      editor = tab && tab->Form ? dynamic_cast<TfEditProject*>(tab->Form.get()) : nullptr;
      return editor && editor->pProject->isVisible();
    }, 30);
    return editor && editor->pProject->isVisible() ? editor : nullptr;
  }
  /// The window on an empty list, which opens a new project's editor, loaded.
  TfEditProject* NewProjectEditor() {
    StartMaster();
    return LoadedEditor();
  }
  static void ChooseKind(TfDataSource& Side, const QString& Caption) {
    const int index = Side.cbType->findText(Caption);
    ASSERT_GE(index, 0) << Caption.toStdString();
    Side.cbType->setCurrentIndex(index);
    QCoreApplication::processEvents();
  }
  void UseStyle(const char* Style) {
    // The styles are switched by the theme manager, which the program makes at its start.
    if (!TThemeMgr::Instance()) {
      LarchThemeRegister();
      FRegistered = true;
    }
    if (FStyleBefore.empty())
      FStyleBefore = ActiveStyleName();
    ASSERT_TRUE(TThemeMgr::Instance()->SwitchStyle(Style));
    Pump(5);
  }
  std::string FStyleBefore;
  bool FRegistered = false;
};

// The Test/Copy and Swap/Test bars under the connection panels wear a silver border round their
// fill, in the light look and in the dark.
TEST_F(EditProjectWindowTest, TheConnectionCardsButtonBarsHaveASilverBorder) {
  TfEditProject* editor = NewProjectEditor();
  ASSERT_NE(nullptr, editor);
  for (const char* style : {kFusionLightStyleName, kFusionDarkStyleName}) {
    SCOPED_TRACE(style);
    UseStyle(style);
    for (QWidget* bar : {editor->pSource, editor->pTarget}) {
      SCOPED_TRACE(bar->objectName().toStdString());
      ASSERT_TRUE(bar->isVisible());
      const QImage picture = bar->grab().toImage();
      const QColor silver(0xC0, 0xC0, 0xC0);
      const int w = picture.width(), h = picture.height();
      for (const QPoint& edge : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
        EXPECT_EQ(silver, picture.pixelColor(edge)) << edge.x() << "," << edge.y();
      EXPECT_NE(silver, picture.pixelColor(w / 2, 2)) << "the fill inside the line";
      EXPECT_NE(silver, picture.pixelColor(2, h / 2)) << "a line one pixel wide";
    }
  }
}

// A database box waits for its server: emptying the server disables it, keeps the name typed
// there, and says beside it why; a server typed again takes the note away.
TEST_F(EditProjectWindowTest, AnEmptiedServerSaysBesideTheDatabaseBoxWhyItWaits) {
  TfEditProject* editor = NewProjectEditor();
  ASSERT_NE(nullptr, editor);
  ASSERT_NE(nullptr, editor->Source);
  for (const QString& kind : {QStringLiteral("MySQL"), QStringLiteral("SQL Server")}) {
    SCOPED_TRACE(kind.toStdString());
    ChooseKind(*editor->Source, kind);
    Pump();
    TfConnectForm* frame = editor->Source->ActiveConnectForm;
    ASSERT_NE(nullptr, frame);
    auto* server = frame->findChild<QLineEdit*>("cbServer");
    auto* database = frame->findChild<QLineEdit*>("cbDatabase");
    auto* note = frame->findChild<QLabel*>("lNeedServer");
    ASSERT_TRUE(server && database && note);
    server->setFocus();
    QTest::keyClicks(server, "dbhost");
    Pump();
    EXPECT_TRUE(database->isEnabled());
    EXPECT_FALSE(note->isVisible()) << "a server is there";
    database->setFocus();
    QTest::keyClicks(database, "sales");
    server->setFocus();
    server->selectAll();
    QTest::keyClick(server, Qt::Key_Delete);
    Pump();
    EXPECT_FALSE(database->isEnabled());
    EXPECT_EQ("sales", database->text().toStdString()) << "the name typed is kept";
    ASSERT_TRUE(note->isVisible()) << "nothing said why the box waits";
    EXPECT_EQ("Type a server first: its databases are chosen from it", note->text().toStdString());
    EXPECT_GT(note->height(), 0);
    EXPECT_TRUE(frame->rect().contains(note->mapTo(frame, note->rect().bottomRight()))) << "the note shows whole";
    QTest::keyClicks(server, "dbhost");
    Pump();
    EXPECT_TRUE(database->isEnabled());
    EXPECT_FALSE(note->isVisible());
  }
}

// The "Project Details" band keeps its caption readable in the dark look: the light band under
// the dark look's light caption read at about 1.16:1.
TEST_F(EditProjectWindowTest, TheProjectDetailsCaptionReadsOnItsBandInEveryLook) {
  TfEditProject* editor = NewProjectEditor();
  ASSERT_NE(nullptr, editor);
  for (const char* style : {kFusionLightStyleName, kFusionDarkStyleName}) {
    SCOPED_TRACE(style);
    UseStyle(style);
    TTitlePanel& panel = *editor->pProject;
    const QImage picture = panel.grab().toImage();
    const QColor band = picture.pixelColor(panel.width() - 3, 3);
    const QColor caption = panel.palette().color(QPalette::WindowText);
    EXPECT_GE(Contrast(band, caption), 4.5) << band.name().toStdString() << " under " << caption.name().toStdString()
                                            << " computed " << ToQColor(panel.BandColor()).name().toStdString();
  }
}

// An imported project whose editor closes before it was saved leaves no entry in the list: the
// entry would name a project file that no save wrote ("Could not find ..." on Edit).
TEST_F(EditProjectWindowTest, AnImportClosedUnsavedLeavesNoEntryNamingAnUnwrittenFile) {
  const fs::path elsewhere = FHome.Root() / "elsewhere";
  fs::create_directories(elsewhere);
  const std::string saved = test::SaveSnapshotProjectIn(*FManager, elsewhere.string() + "/", TProjectType::ptSchemaView,
                                                        "Imported view", FHome.Root() / "none.xml");
  ASSERT_FALSE(saved.empty());
  // A file whose name is not its project's: the loaded project's file name follows its name.
  const std::string imported = (elsewhere / "export.xlp").string();
  fs::rename(saved, imported);
  FManager->Preferences()->GeneralSettings()->AutoSaveProject = false;
  StartMaster();
  ASSERT_NE(nullptr, LoadedEditor()) << "the empty list's new project";
  FMaster->Tabs()->SelectFirstTab();
  Pump();
  auto* manager = dynamic_cast<TfProjectManager*>(FMaster->Tabs()->ProjectMgr());
  ASSERT_NE(nullptr, manager);
  TProjectList* list = FMaster->ProjectFiles()->ProjectList();
  ASSERT_TRUE(manager->ImportProject(imported));
  TfEditProject* editor = LoadedEditor();
  ASSERT_NE(nullptr, editor);
  TProjectListItem* entry = list->FindByName("Imported view");
  ASSERT_NE(nullptr, entry);
  const std::string named = entry->ProjectFilename;
  ASSERT_FALSE(fs::exists(named)) << named << ": the project's own file, which only a save writes";

  FMaster->Tabs()->Closer().CloseTabByItem(entry, TTabType::ttProjectImport);
  Pump();
  ASSERT_EQ(entry, list->FindByName("Imported view")) << "the tab closing holds its entry until the tab is freed";
  EXPECT_TRUE(entry->ScheduleForDelete) << "the entry names " << named << ", which no save wrote";
  EXPECT_FALSE(entry->WrittenToFile()) << "a list saved now leaves it out";
  EXPECT_TRUE(fs::exists(imported)) << "the file imported is left as it was";
}

} // namespace
} // namespace orv::ui
