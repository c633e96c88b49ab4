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
#include "ui/dialogs/color_manager_form.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"
#include "ui/theme/theme_register.h"
#include "exec/report/line_rows.h"
#include "ui/widgets/alerts_panel.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/new_splitter.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/small_controls.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/tab_painter.h"

#include "core/alert_list.h"
#include "shot_registry.h"

#ifdef ORV_HAVE_BROWSER_TAB
#include "report_fixture.h"
#include "ui/shell/browser/browser_tab.h"
#include "ui/shell/browser/embedded_browser.h"
#include "ui/support/ui_test_support.h"

#include <unistd.h>
#endif

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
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
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::ui::shots {

void Settle() {
  for (int pass = 0; pass < 5; ++pass)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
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

} // namespace orv::ui::shots

namespace {

using namespace orv::ui;
using orv::ui::shots::SavePicture;
using orv::ui::shots::Settle;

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


// The lines of a fixture file under tests/fixtures/ui/, without the empty one after the last
// break.
std::vector<std::string> FixtureLines(const std::string& Name) {
  std::string path = ORV_SOURCE_DIR;
  path.append("/tests/fixtures/ui/").append(Name);
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::vector<std::string> lines = orv::SplitLines(text.str());
  if (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

// The compare panel on two definitions of a view, the second difference found by navigation.
std::unique_ptr<QWidget> OpenComparePanel(const std::string&) {
  auto panel = std::make_unique<TLarchCmpPanel>();
  TThemeMgr::Instance()->ApplyTheme(panel.get());
  panel->ApplyColorList(*ColorList());
  panel->LeftText = FixtureLines("compare_panel/view_source.sql");
  panel->RightText = FixtureLines("compare_panel/view_target.sql");
  panel->resize(900, 300);
  panel->show();
  Settle();
  panel->Compare();
  panel->NextDiff();
  panel->NextDiff();
  return panel;
}

// The SQL editor on a coloured script in the "Editor" colours and the theme's highlighter
// colours: a changed line with its difference words, a search hit, the caret at a bracket.
std::unique_ptr<QWidget> OpenSqlEditor(const std::string&) {
  auto editor = std::make_unique<TSynEdit>();
  editor->setObjectName("SqlEditor");
  editor->SetText("/* Orders that have not shipped,\r\n   newest first */\r\n"
                  "CREATE VIEW [dbo].[OpenOrders] AS\r\n"
                  "SELECT o.OrderID, o.CustomerID, CAST(o.Total AS decimal(12, 2)) AS Total\r\n"
                  "FROM dbo.Orders o\r\n"
                  "WHERE o.ShippedDate IS NULL AND o.Status <> 'Cancelled' -- still open\r\n"
                  "  AND o.OrderDate >= DATEADD(day, -30, GETDATE())\r\n"
                  "GO\r\n"
                  "DECLARE @count int = 42;\r\n"
                  "PRINT 'Rows: ' + CONVERT(varchar(10), @count);");
  static const std::vector<orv::TWordDiff> diffs = {{6, 2, 0, 0, 11, 45}};
  editor->Highlighter()->SetWrongWordList(&diffs);
  editor->Highlighter()->DifferenceAttri()->SetBackground(QColor(255, 214, 153));
  editor->Highlighter()->DifferenceAttri()->SetForeground(QColor(0, 0, 0));
  editor->OnSpecialLineColors = [](int64_t Line, QColor&, QColor& Back) {
    if (Line != 5 || !ColorList())
      return false;
    Back = ToQColor(ColorList()->BGColor("Editor.DifferentRow"));
    return true;
  };
  editor->SearchHighlight().AddSearchTerm("orders", THighlightOperator::hoContains, /*ACaseInsensitive=*/true);
  editor->SearchHighlight().Attribute()->SetBackground(QColor(168, 218, 219));
  editor->SearchHighlight().Attribute()->SetForeground(QColor(0, 0, 0));
  if (ColorList()) {
    ColorList()->EditorColor("Editor", editor.get());
    editor->BracketFore = ToQColor(ColorList()->FGColor("Editor.BracketHighlight"));
    editor->BracketBack = ToQColor(ColorList()->BGColor("Editor.BracketHighlight"));
  }
  TThemeMgr::Instance()->ApplyTheme(editor.get());
  editor->resize(760, 260);
  editor->show();
  editor->activateWindow();
  editor->setFocus();
  editor->SetCaretXY({38, 4});
  return editor;
}

// The tab bar as the window will hold it: the project list without a close button, two busy
// tabs (a running comparison and a running script), the selected tab and a quiet one.
std::unique_ptr<QWidget> OpenTabBar(const std::string&) {
  auto bar = std::make_unique<TLTabBar>();
  bar->AddTab("Projects").Tag = kTabTagNoClose;
  bar->AddTab("SC: sales - sales_copy").Tag = kTabTagBusy;
  bar->AddTab("Script: sales_copy").Tag = kTabTagBusy2;
  TLTabBarItem& selected = bar->AddTab("SV: inventory");
  bar->AddTab("DC: orders - orders_copy");
  bar->SetSelectedTab(&selected);
  TThemeMgr::Instance()->ApplyTheme(bar.get());
  bar->resize(760, bar->sizeHint().height());
  bar->show();
  return bar;
}

// The owner-drawn row list with two groups of projects, one row focused and one hot.
std::unique_ptr<QWidget> OpenRowList(const std::string&) {
  static const char* const kRows[][2] = {
      {"Schema comparisons", nullptr},
      {"Sales: production to staging", "SQL Server  srchost.sales  \u2192  tgthost.sales_copy"},
      {"Inventory nightly", "PostgreSQL  pg1.inventory  \u2192  pg2.inventory"},
      {"Data comparisons", nullptr},
      {"Orders since June", "MariaDB  db1.orders  \u2192  db2.orders_copy"},
      {"Price lists", "Oracle  ORCL.PRICES  \u2192  TEST.PRICES"}};
  auto list = std::make_unique<TVirtualPMV2>();
  list->BeginUpdate();
  int32_t group = -1;
  for (const auto& row : kRows) {
    if (!row[1])
      group = list->AddRow(TVirtualRowKind::vrkGroup, 0, (void*)row, -1, true, 0);
    else
      list->AddRow(TVirtualRowKind::vrkItem, 0, (void*)row, group, true, 0);
  }
  list->EndUpdate();
  const QColor text = ColorList() ? ToQColor(ColorList()->FGColor("Grid.Normal")) : QColor(Qt::black);
  const QColor base = ColorList() ? ToQColor(ColorList()->BGColor("Grid.Normal")) : QColor(Qt::white);
  list->OnPaintGroupRow = [=](TVirtualPMV2&, QPainter& Canvas, int32_t, const TVirtualRow& Row,
                              const QRect& Rect, const TVPMPaintRowState&) {
    Canvas.fillRect(Rect, base.darker(115));
    QFont font = Canvas.font();
    font.setBold(true);
    Canvas.setFont(font);
    Canvas.setPen(text);
    Canvas.drawText(Rect.adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    QString::fromUtf8(static_cast<const char* const*>(Row.Data)[0]));
  };
  list->OnPaintItemRow = [=](TVirtualPMV2&, QPainter& Canvas, int32_t, const TVirtualRow& Row,
                             const QRect& Rect, const TVPMPaintRowState& State) {
    QColor back = State.IsHot ? base.darker(106) : base;
    if (State.IsSelected)
      back = QColor(0x33, 0x99, 0xff).lighter(170);
    Canvas.fillRect(Rect, back);
    const auto* row = static_cast<const char* const*>(Row.Data);
    Canvas.setPen(State.IsSelected ? QColor(Qt::black) : text);
    Canvas.drawText(Rect.adjusted(24, 6, 0, -Rect.height() / 2), Qt::AlignVCenter | Qt::AlignLeft,
                    QString::fromUtf8(row[0]));
    Canvas.setPen(State.IsSelected ? QColor(Qt::darkGray)
                                     : QColor((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                                              (text.blue() + base.blue()) / 2));
    Canvas.drawText(Rect.adjusted(24, Rect.height() / 2, 0, -4), Qt::AlignVCenter | Qt::AlignLeft,
                    QString::fromUtf8(row[1]));
  };
  TThemeMgr::Instance()->ApplyTheme(list.get());
  list->resize(520, 300);
  list->show();
  Settle();
  list->SetFocusedIndex(2);
  list->SetHotRow(4);
  return list;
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

// The alerts of a comparison in their panel, hung into a pane of a form.
std::unique_ptr<QWidget> OpenAlerts(const std::string&) {
  auto form = std::make_unique<QWidget>();
  auto* alerts = new TfAlerts(form.get());
  alerts->SetOnCloseDisplay([](QObject*) {});
  orv::TAlertList list;
  const std::pair<orv::TErrorState, const char*> rows[] = {
      {orv::TErrorState::esFatal, "Table dbo.Orders could not be loaded: permission denied on the catalog"},
      {orv::TErrorState::esBad, "Column Placed of dbo.Orders is dropped: its data is lost|Back up the table first"},
      {orv::TErrorState::esWarning, "View dbo.OpenOrders refers to a missing table\\nIt is left out of the script"},
      {orv::TErrorState::esBad, "Index IX_Orders_Placed is dropped"},
      {orv::TErrorState::esSuggestion, "Statistics of dbo.Customers are out of date"}};
  for (const auto& [type, text] : rows) {
    orv::TAlertListItem* item = list.Add();
    item->AlertType = type;
    item->Msg = text;
    item->IsDrop = std::string(text).find("dropped") != std::string::npos;
  }
  alerts->dpAlerts->setParent(form.get());
  alerts->dpAlerts->setGeometry(0, 0, 520, 300);
  alerts->dpAlerts->show();
  alerts->Load(&list, nullptr);
  form->resize(520, 300);
  form->show();
  return form;
}

#ifdef ORV_HAVE_BROWSER_TAB
// The report writer's page of the fixture comparison, written once for both looks.
class TReportPages : public orv::test::ReportFixture {
public:
  TReportPages() { SetUp(); }
  ~TReportPages() override { TearDown(); }
  void TestBody() override {}
  const orv::TBaseProject* Report() {
    if (FSchemaProject)
      return FSchemaProject.get();
    orv::TSchemaCompareProject& project = MakeSchemaProject("Sales", orv::TLoadType::ltMySQL);
    auto writer = Writer<orv::TMySQLPrint>(project);
    const bool printed = writer->PrintSchemaCompare(nullptr, std::nullopt);
    // The fixture's fake describers serve this report alone: the forms photographed after it
    // describe their objects through the real script managers.
    orv::ScriptRegistry().Restore(FSavedRegistry);
    if (!printed)
      return nullptr;
    project.PrintFilename = writer->PrintFileName();
    return &project;
  }
};

TReportPages& ReportPages() {
  static TReportPages pages;
  return pages;
}

// A print tab showing the report; in the dark look with the dark preview forced.
std::unique_ptr<QWidget> OpenReportTab(const std::string&) {
  auto form = std::make_unique<TfEdgeBrowser>();
  form->setWindowTitle("Print Sales");
  form->resize(1000, 700);
  form->show();
  const orv::TBaseProject* report = ReportPages().Report();
  orv::TCommandData data;
  bool cancel = false;
  form->ThreadDone(1, orv::TCUAction::taPrint, orv::TConnectSide::csiBoth, data, report,
                   orv::TStatusResult::srProjectDone, cancel);
  test::ProcessEventsUntil([&] { return !form->IsLoading() && !form->FileLabelText().empty(); }, 20000);
  if (!TThemeMgr::IsInLightRange(384))
    form->ToggleDarkMode();
  // The page paints a moment after it has loaded.
  test::ProcessEventsUntil([] { return false; }, 700);
  return form;
}
#endif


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

} // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "screenshots";
#ifdef ORV_HAVE_BROWSER_TAB
  // The browser engine shares its contexts with the window's; as root its sandbox cannot run,
  // and this test program (never the program itself) switches it off.
  orv::ui::Embedded::Browser::PrepareBeforeApplication();
  if (::geteuid() == 0)
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", /*overwrite=*/1);
#endif
  TLarchApplication app(argc, argv);
  InitUiResources();
  LarchThemeRegister();
  TThemeMgr::Instance()->RegisterSVGCollection(&MasterIcons(), 384);
  QTemporaryDir projects;
  SetColorList(MakeStartColorList(projects.path().toStdString()));
  QDir().mkpath(QString::fromStdString(folder));
  InstallAppMessageFilter();
  std::vector<TShot> shots = {{"color_page", OpenColorPage, {}},
                              {"drop_down", OpenDropDown, GrabWithDropDown},
                              {"alerts_panel", OpenAlerts, {}},
                              {"sql_editor", OpenSqlEditor, {}},
                              {"compare_panel", OpenComparePanel, {}},
                              {"tab_bar", OpenTabBar, {}},
                              {"row_list", OpenRowList, {}}};
#ifdef ORV_HAVE_BROWSER_TAB
  shots.push_back({"report_tab", OpenReportTab, {}});
#endif
  const std::pair<const char*, const char*> looks[] = {{kFusionLightStyleName, "light"},
                                                       {kFusionDarkStyleName, "dark"}};
  int blank = 0;
  for (const auto& [style, look] : looks) {
    TThemeMgr::Instance()->SwitchStyle(style);
    TThemeMgr::Instance()->SetSVGDefaultColor();
    blank += ShootDialogs(folder, look);
    for (const shots::TShotSet& set : shots::ShotSets())
      blank += set.Shoot(folder, look);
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
