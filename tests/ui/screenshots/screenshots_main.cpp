// orv_screenshots: opens each form on fixture data in each look and writes a PNG of it into
// the folder named on the command line (build/screenshots/ by default). Ends with 1, naming
// the pictures, when any comes out blank.

#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/base/app_message_hook.h"
#include "ui/shell/about_form.h"
#include "ui/shell/feedback_form.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_tab_bar.h"
#include "ui/widgets/tab_bar.h"
#include "ui/base/larch_application.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/base/ui_resources.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/toast.h"
#include "ui/support/screenshot_check.h"
#include "ui/theme/color_list.h"
#include "ui/theme/color_manager_form.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"
#include "ui/theme/theme_register.h"
#include "ui/widgets/new_splitter.h"
#include "ui/widgets/small_controls.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtCore/QTimer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orv::ui;

struct TShot {
  std::string Name;
  std::function<std::unique_ptr<QWidget>(const std::string& Folder)> Open;
  /// The picture of the opened form; its own grab when empty.
  std::function<QImage(QWidget* Form)> Picture;
};

// The colour page on the defaults, an entry of the general grids in focus.
std::unique_ptr<QWidget> OpenColorPage(const std::string& Folder) {
  auto page = std::make_unique<TfColorManager>();
  page->Initialize(Folder);
  page->resize(900, 560);
  page->show();
  QTreeWidgetItem* grids = page->Tree()->topLevelItem(1);
  grids->setExpanded(true);
  page->Tree()->setCurrentItem(grids->child(4));
  return page;
}

void Settle() {
  for (int pass = 0; pass < 5; ++pass)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A form with a title panel, a splitter and a panel button whose option panel is down.
std::unique_ptr<QWidget> OpenDropDown(const std::string&) {
  auto form = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(form.get());
  auto* title = new TTitlePanel(form.get());
  title->SetTitle("Compare options");
  title->SetTitleWithTheme(true);
  title->setMinimumHeight(60);
  auto* button = new TKivoPanelButton(title);
  button->setText("Objects to compare");
  button->setGeometry(8, 31, 160, 26);
  layout->addWidget(title);
  auto* splitter = new TNewSplitter(Qt::Vertical, form.get());
  splitter->addWidget(new QPlainTextEdit("CREATE TABLE dbo.Orders (OrderID int NOT NULL);"));
  splitter->addWidget(new QPlainTextEdit("CREATE TABLE dbo.Orders (OrderID bigint NOT NULL);"));
  splitter->DotsColor = 0x808080;
  layout->addWidget(splitter);
  auto* panel = new TKivoDropPanel;
  auto* panel_layout = new QVBoxLayout(panel);
  for (const char* kind : {"Tables", "Views", "Procedures", "Functions", "Triggers"}) {
    auto* check = new QCheckBox(kind, panel);
    check->setChecked(kind[0] != 'T' || kind[1] == 'a');
    panel_layout->addWidget(check);
  }
  panel->resize(180, 150);
  button->SetDropDownPanel(panel);
  form->resize(520, 360);
  form->show();
  Settle();
  button->ShowPanel();
  return form;
}

// The form with its drop-down laid over it where the screen shows it.
QImage GrabWithDropDown(QWidget* Form) {
  QImage picture = Form->grab().toImage();
  auto* button = Form->findChild<TKivoPanelButton*>();
  if (!button || !button->IsPanelVislble())
    return {};
  TDropDownPanel* host = button->PanelForm();
  QPainter painter(&picture);
  painter.drawPixmap(host->geometry().topLeft() - Form->mapToGlobal(QPoint(0, 0)), host->grab());
  painter.setPen(Qt::gray);
  painter.drawRect(QRect(host->geometry().topLeft() - Form->mapToGlobal(QPoint(0, 0)), host->size())
                       .adjusted(0, 0, -1, -1));
  return picture;
}

// Writes Picture to File; 1 when it cannot be written or is blank.
int SavePicture(const QImage& Picture, const std::string& File) {
  if (!Picture.save(QString::fromStdString(File))) {
    std::fprintf(stderr, "orv_screenshots: %s could not be written\n", File.c_str());
    return 1;
  }
  if (const std::string reason = test::BlankReason(Picture); !reason.empty()) {
    std::fprintf(stderr, "orv_screenshots: %s is blank (%s)\n", File.c_str(), reason.c_str());
    return 1;
  }
  std::printf("%s\n", File.c_str());
  return 0;
}

// A main window with a tab bar and one tab's page of controls, the region dialogs dim.
struct TTabWindow {
  std::unique_ptr<QMainWindow> Window = std::make_unique<QMainWindow>();
  QWidget* Page = nullptr;
  TTabWindow() {
    Window->resize(1000, 640);
    auto* central = new QWidget(Window.get());
    auto* column = new QVBoxLayout(central);
    auto* tabs = new QTabBar(central);
    tabs->addTab("Sales schema");
    tabs->addTab("Orders data");
    column->addWidget(tabs);
    Page = new QWidget(central);
    auto* page_column = new QVBoxLayout(Page);
    auto* group = new QGroupBox("Connection", Page);
    auto* group_column = new QVBoxLayout(group);
    group_column->addWidget(new QLineEdit("server01.example.org", group));
    group_column->addWidget(new QPushButton("Compare", group));
    page_column->addWidget(group);
    auto* text = new QTextEdit(Page);
    text->setPlainText("CREATE TABLE dbo.Orders (\n  OrderID int NOT NULL,\n  Placed datetime2 NULL\n);");
    page_column->addWidget(text);
    column->addWidget(Page, 1);
    Window->setCentralWidget(central);
    Window->show();
    SetDialogMainForm(Window.get());
  }
  ~TTabWindow() { SetDialogMainForm(nullptr); }
};

// Runs Open, which shows a dialog in its loop; once it stands, the window is photographed
// and the dialog cancelled.
int ShootDialog(const std::string& File, const std::function<void(TTabWindow&)>& Open) {
  TTabWindow tab;
  Settle();
  int blank = 0;
  QTimer::singleShot(400, [&] {
    blank = SavePicture(tab.Window->grab().toImage(), File);
    Dlg().CancelPop();
  });
  Open(tab);
  return blank;
}

int ShootToasts(const std::string& File) {
  TTabWindow tab;
  TfToast::ShowToast("The schema comparison has finished.", 60000);
  TfToast::ShowToast("Script saved to Sales_sync.sql", 60000);
  TfToast::ShowToast("Two differences were found.\\nThe script is ready.", 60000);
  Settle();
  const int blank = SavePicture(tab.Window->grab().toImage(), File);
  for (int i = 0; i < TfToast::StackCount(); ++i)
    if (TfToast* toast = TfToast::StackItem(i))
      toast->close();
  Settle();
  return blank;
}

int ShootDialogs(const std::string& Folder, const std::string& Look) {
  int blank = ShootDialog(Folder + "/message_dialog_" + Look + ".png", [](TTabWindow& tab) {
    Dlg().Msg(tab.Page, "The target has changed since it was loaded. Load it again before the "
                        "script is generated?",
              mtConfirmation, {mbYes, mbNo, mbCancel}, "");
  });
  blank += ShootDialog(Folder + "/hint_dialog_" + Look + ".png", [](TTabWindow& tab) {
    Dlg().HintMain(tab.Page, "<p><b>Filters</b> keep objects out of the comparison.</p><p>Open the "
                             "filter page from the project editor.</p>",
                   "Tip", {mbOK}, htMedium, /*WithIgnore=*/true);
  });
  blank += ShootToasts(Folder + "/toasts_" + Look + ".png");
  return blank;
}

// The main window with the project manager and three run tabs (two busy), its options menu,
// the feedback pop-up, the About box and the release notes.
int ShootMainWindow(const std::string& Folder, const std::string& Look) {
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  QDir().mkpath(QString::fromStdString(projects));
  orv::TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  orv::TManagePreferences preferences(core);
  preferences.LoadSettings(projects);
  orv::TMainThreadQueue queue;
  orv::TCmdLineData command_line;
  TMasterServices services;
  services.Preferences = &preferences;
  services.Queue = &queue;
  int blank = 0;
  auto shoot = [&](const char* Name, const QImage& Picture) {
    blank += SavePicture(Picture, Folder + "/" + Name + "_" + Look + ".png");
  };
  {
    TfMaster7 master(&command_line, services);
    master.resize(1100, 650);
    master.show();
    Settle();
    orv::TTabManager& tabs = *master.Tabs();
    if (orv::TProjectList* list = master.ProjectFiles()->ProjectList()) {
      for (const char* name : {"Sales to test", "Orders copy", "HR schema"}) {
        orv::TProjectListItem* entry = list->Add();
        entry->ProjectName = name;
      }
      tabs.ProjectMgr()->LoadList();
    }
    const char* captions[] = {"SC: sales - sales_test", "DC: orders - orders_copy", "SV: hr"};
    const int tags[] = {20, 21, 0};
    for (int i = 0; i < 3; ++i) {
      orv::TTabItem* tab = tabs.CreateBlankTab(captions[i], -1, orv::TTabType::ttSchemaCompare);
      orv::TTabBarItem* item = tabs.FindTab(tab);
      item->Tag = tags[i];
      tabs.TabBar()->ItemChanged(item);
    }
    Settle();
    tabs.SelectFirstTab();
    Settle();
    shoot("main_window", master.grab().toImage());

    master.Action("aOptions")->trigger();
    Settle();
    // The menu drops down past the window's right edge, as on screen: the picture holds both.
    const QImage window_picture = master.grab().toImage();
    QImage with_menu = window_picture;
    if (QMenu* menu = master.OptionsMenu(); menu->isVisible()) {
      const QPoint at = menu->geometry().topLeft() - master.mapToGlobal(QPoint(0, 0));
      const QRect all = QRect(QPoint(0, 0), window_picture.size()).united(QRect(at, menu->size()));
      with_menu = QImage(all.size(), QImage::Format_RGB32);
      with_menu.fill(Qt::gray);
      QPainter painter(&with_menu);
      painter.drawImage(QPoint(0, 0), window_picture);
      painter.drawPixmap(at, menu->grab());
    }
    master.OptionsMenu()->hide();
    shoot("options_menu", with_menu);

    master.ShowFeedback();
    Settle();
    shoot("feedback", master.grab().toImage());
    if (TfFeedback* form = master.FeedbackForm())
      form->hide();

    master.ShowAbout();
    Settle();
    shoot("about", master.grab().toImage());
    if (TfAbout* about = master.AboutForm())
      about->close();

    master.ShowReleaseNotes();
    Settle();
    shoot("release_notes", master.grab().toImage());
  }
  Settle();
  return blank;
}

} // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "screenshots";
  TLarchApplication app(argc, argv);
  InitUiResources();
  LarchThemeRegister();
  TThemeMgr::Instance()->RegisterSVGCollection(&MasterIcons(), 384);
  QTemporaryDir projects;
  SetColorList(MakeStartColorList(projects.path().toStdString()));
  QDir().mkpath(QString::fromStdString(folder));
  InstallAppMessageFilter();
  const std::vector<TShot> shots = {{"color_page", OpenColorPage, {}},
                                    {"drop_down", OpenDropDown, GrabWithDropDown}};
  const std::pair<const char*, const char*> looks[] = {{kFusionLightStyleName, "light"},
                                                       {kFusionDarkStyleName, "dark"}};
  int blank = 0;
  for (const auto& [style, look] : looks) {
    TThemeMgr::Instance()->SwitchStyle(style);
    TThemeMgr::Instance()->SetSVGDefaultColor();
    blank += ShootDialogs(folder, look);
    blank += ShootMainWindow(folder, look);
    for (const TShot& shot : shots) {
      const std::unique_ptr<QWidget> form = shot.Open(projects.path().toStdString());
      Settle();
      const QImage picture = shot.Picture ? shot.Picture(form.get()) : form->grab().toImage();
      const std::string file = folder + "/" + shot.Name + "_" + look + ".png";
      if (!picture.save(QString::fromStdString(file))) {
        std::fprintf(stderr, "orv_screenshots: %s could not be written\n", file.c_str());
        ++blank;
      }
      if (const std::string reason = test::BlankReason(picture); !reason.empty()) {
        std::fprintf(stderr, "orv_screenshots: %s is blank (%s)\n", file.c_str(), reason.c_str());
        ++blank;
      } else {
        std::printf("%s\n", file.c_str());
      }
    }
  }
  SetColorList(nullptr);
  LarchThemeUnregister();
  return blank == 0 ? 0 : 1;
}
