// The schema compare tab's reports: the Print button drops a panel of six reports and two
// options; a report button queues a print request, with a copy of the results rows, and asks
// the tab manager for the print tab, whose browser shows the report.

#include "ui/schema/schema_compare.h"

#include "core/diagnostics.h"
#include "exec/report/base_print.h"
#include "model/schema.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/schema/compare_report_rows.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare_view.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

namespace {

constexpr int kPrintToastMs = 6000;

struct TReportButton {
  const char* Action;
  const char* Caption;
  const char* Hint;
  const char* Button;
  TTabPrintAction Report;
};

const TReportButton kReportButtons[] = {
    {"aPrintExecSummary", "Exec Summary", "", "bExecSummary", TTabPrintAction::tpaSCExecSummary},
    {"aPrintCompareSummary", "Compare Summary", "", "bCompareSummary", TTabPrintAction::tpaSCCompareSummary},
    {"aPrintCompareDetails", "Compare Details", "Display comparison results details report.", "bCompDetails",
     TTabPrintAction::tpaSCCompareDetails},
    {"aPrintObject", "Selected Object", "Display comparison results details report for the current object.",
     "bCurrentObj", TTabPrintAction::tpaSCSelectedObject},
    {"aPrintSourceSchema", "Source Schema", "", "bSourceSchema", TTabPrintAction::tpaSCSource},
    {"aPrintTargetSchema", "Target Schema", "Display structure report for the target schema", "bTargetSchema",
     TTabPrintAction::tpaSCTarget},
};

} // namespace

void TfSchemaCompare::BuildPrintTools() {
  const char* hint = "Generate an HTML report for the compare results and display in separate tab";
  // Print (Ctrl+P) itself makes no report: only the button drops the panel.
  QAction* print = AddAction("aPrint", "Print", hint, QKeySequence(Qt::CTRL | Qt::Key_P), [] {});
  QToolButton* button = AddButton("bPrint", print);
  button->setToolTip(hint);

  FPrintPanel = new QFrame(FRoot);
  FPrintPanel->setObjectName("dpPrint");
  static_cast<QFrame*>(FPrintPanel)->setFrameShape(QFrame::Box);
  FPrintPanel->setWindowTitle("Print Options");
  FPrintPanel->hide();
  auto* column = new QVBoxLayout(FPrintPanel);
  column->setContentsMargins(8, 6, 8, 8);
  auto* title = new QLabel("Print Options", FPrintPanel);
  title->setObjectName("lPrintOptions");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  column->addWidget(title);
  auto* grid = new QGridLayout;
  grid->setSpacing(4);
  column->addLayout(grid);
  FPrintMenu = new QMenu("Print", FRoot);
  FPrintMenu->setObjectName("mPrint");
  int index = 0;
  for (const TReportButton& report : kReportButtons) {
    const TTabPrintAction kind = report.Report;
    QAction* action = AddAction(report.Action, report.Caption, report.Hint, {}, [this, kind] { PrintReport(kind); });
    action->setProperty("category", "Printing");
    auto* report_button = new QToolButton(FPrintPanel);
    report_button->setObjectName(report.Button);
    report_button->setDefaultAction(action);
    report_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    report_button->setAutoRaise(true);
    report_button->setMinimumSize(96, 44);
    grid->addWidget(report_button, index / 3, index % 3);
    FActions.Register(report.Button, report_button);
    FPrintMenu->addAction(action);
    ++index;
  }
  FPrintMenu->addSeparator();
  auto option = [&](const char* Name, const char* Caption, const char* Hint, const char* Box) {
    QAction* action = AddAction(Name, Caption, Hint, {}, [] {});
    action->setCheckable(true);
    action->setChecked(false);
    action->setProperty("category", "Printing");
    auto* check = new QCheckBox(Caption, FPrintPanel);
    check->setObjectName(Box);
    check->setToolTip(QString::fromUtf8(Hint));
    QObject::connect(check, &QCheckBox::toggled, action, &QAction::setChecked);
    QObject::connect(action, &QAction::toggled, check, &QCheckBox::setChecked);
    column->addWidget(check);
    FPrintMenu->addAction(action);
  };
  option("aPrintOnlyChecked", "Only Checked", "", "cbChecked");
  option("aPrintIgnoreFilters", "Ignore Filters",
         "Compare Details Print uses the active filter to restrict the objects to show in the report.", "cbIgnoreFilter");
  FPrintPanel->adjustSize();

  FPrintDrop = new TDropDownPanel(FRoot);
  FPrintDrop->setObjectName("dpPrintHost");
  QObject::connect(button, &QToolButton::clicked, FRoot, [this, button] {
    if (FPending)
      return;
    if (FPrintDrop->isVisible())
      FPrintDrop->ClosePop(false, true);
    else
      FPrintDrop->ShowPop(button, FPrintPanel, false);
  });
}

const TReportTree* TfSchemaCompare::ResultTree() const {
  FOnCRows = TCompareReportRows::Copy(FRows, nullptr);
  return FOnCRows.get();
}

void TfSchemaCompare::MakeReportWriter() {
  FPrint.reset();
  try {
    TSchemaCompareProject* project = Project();
    TSchema* source = project ? project->SourceSchema() : nullptr;
    if (!source)
      return;
    TPreferences* preferences = FSystemSettings;
    switch (source->GetSchemaType()) {
    case TLoadType::ltSQLServer: FPrint = std::make_unique<TSQLSvrPrint>(project, preferences); break;
    case TLoadType::ltOracle: FPrint = std::make_unique<TOraclePrint>(project, preferences); break;
    case TLoadType::ltMySQL: FPrint = std::make_unique<TMySQLPrint>(project, preferences); break;
    case TLoadType::ltPostgres: break; // the tab offers no reports of its own for PostgreSQL
    }
  } catch (const std::exception&) {
    // A writer that cannot be made leaves the tab without one: Print stays off after an On
    // Completion lock, and the print command still says why a report cannot be made.
    AddCaughtDiagnostic("schema compare", "The report writer could not be made", TDiagnosticTell::dtTellUser);
    FPrint.reset();
  }
}

void TfSchemaCompare::PrintReport(TTabPrintAction AReportType) {
  if (FPrintDrop && FPrintDrop->isVisible())
    FPrintDrop->ClosePop(false, false);
  // One command per project: no report while a refresh, a switch or a snapshot runs on it.
  if (FPending || !FEntry || !Project() || CommandRunning())
    return;
  TComparePrintOptions options;
  options.OnlyChecked = Action("aPrintOnlyChecked")->isChecked();
  options.IgnoreFilters = Action("aPrintIgnoreFilters")->isChecked();
  // The rows are copied here, on the window's thread: the print command reads the copy, which
  // lives as long as the request, never the tab's own rows.
  const TPrintData request = ComparePrintRequest(AReportType, options, FRows, FocusedRow());
  if (OnPrintRequest)
    OnPrintRequest(request);
  TTabItem* tab = FTabs.FindActiveTab(FEntry, {TTabType::ttSchemaCompare});
  if (!tab)
    return;
  try {
    FTabs.PrintProjectTab(tab, &request);
  } catch (const std::exception& e) {
    // The tabs refuse the print (no project, the wrong tab; a command action, from Qt): the
    // user is told why, and nothing stays queued.
    Dlg().Toast(e.what(), kPrintToastMs);
  }
  QCoreApplication::processEvents();
}

} // namespace orv::ui
