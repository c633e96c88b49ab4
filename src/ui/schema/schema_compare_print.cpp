// The schema compare tab's reports: the Print button drops a panel of six reports and two
// options; a report button queues a print request, with a copy of the results rows, and asks
// the tab manager for the print tab, whose browser shows the report.

#include "ui/schema/schema_compare_print.h"

#include "core/diagnostics.h"
#include "exec/report/base_print.h"
#include "model/schema.h"
#include "project/schema_compare_project.h"
#include "ui/base/form_actions.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/schema/compare_report_rows.h"
#include "ui/theme/svg_icons.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <exception>

namespace orv::ui {

namespace {

constexpr int kPrintToastMs = 6000;

struct TReportButton {
  const char* Action;
  const char* Caption;
  const char* Hint;
  const char* Button;
  TTabPrintAction Report;
  const char* Image;
};

const TReportButton kReportButtons[] = {
    {"aPrintExecSummary", "Exec Summary", "", "bExecSummary", TTabPrintAction::tpaSCExecSummary, "chart-tree-map"},
    {"aPrintCompareSummary", "Compare Summary", "", "bCompareSummary", TTabPrintAction::tpaSCCompareSummary,
     "table-tree"},
    {"aPrintCompareDetails", "Compare Details", "Display comparison results details report.", "bCompDetails",
     TTabPrintAction::tpaSCCompareDetails, "coins"},
    {"aPrintObject", "Selected Object", "Display comparison results details report for the current object.",
     "bCurrentObj", TTabPrintAction::tpaSCSelectedObject, "diagram-subtask"},
    {"aPrintSourceSchema", "Source Schema", "", "bSourceSchema", TTabPrintAction::tpaSCSource, "list-tree"},
    {"aPrintTargetSchema", "Target Schema", "Display structure report for the target schema", "bTargetSchema",
     TTabPrintAction::tpaSCTarget, "list-tree"},
};

} // namespace

TSchemaComparePrint::TSchemaComparePrint(TSchemaComparePrintHost& Host, TFormActions& Actions)
    : FHost(Host), FActions(Actions) {}

TSchemaComparePrint::~TSchemaComparePrint() = default;

QAction* TSchemaComparePrint::AddAction(const char* Name, const char* Caption, const char* Hint,
                                        const QKeySequence& Key, std::function<void()> Handler) {
  return FActions.Add(Name, Caption, Hint, Key, std::move(Handler));
}

void TSchemaComparePrint::Build(QWidget* Root,
                                const std::function<QToolButton*(const char* Name, QAction* Action)>& AddButton) {
  const char* hint = "Generate an HTML report for the compare results and display in separate tab";
  // Print (Ctrl+P) itself makes no report: only the button drops the panel.
  QAction* print = AddAction("aPrint", "Print", hint, QKeySequence(Qt::CTRL | Qt::Key_P), [] {});
  print->setIcon(MasterIcons().Icon("print", 16));
  QToolButton* button = AddButton("bPrint", print);
  button->setToolTip(hint);

  auto* panel = new QFrame(Root);
  FPanel = panel;
  panel->setObjectName("dpPrint");
  panel->setFrameShape(QFrame::Box);
  panel->setWindowTitle("Print Options");
  panel->hide();
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(8, 6, 8, 8);
  // The panel's caption names it (its window title) but is not drawn: the buttons stand alone.
  auto* grid = new QGridLayout;
  grid->setSpacing(4);
  column->addLayout(grid);
  FMenu = new QMenu("Print", Root);
  FMenu->setObjectName("mPrint");
  int index = 0;
  for (const TReportButton& report : kReportButtons) {
    const TTabPrintAction kind = report.Report;
    QAction* action = AddAction(report.Action, report.Caption, report.Hint, {}, [this, kind] { Print(kind); });
    action->setProperty("category", "Printing");
    action->setIcon(MasterIcons().Icon(report.Image, 24));
    auto* report_button = new QToolButton(panel);
    report_button->setObjectName(report.Button);
    report_button->setDefaultAction(action);
    report_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    report_button->setAutoRaise(true);
    report_button->setMinimumSize(96, 44);
    grid->addWidget(report_button, index / 3, index % 3);
    FActions.Register(report.Button, report_button);
    FMenu->addAction(action);
    ++index;
  }
  FMenu->addSeparator();
  auto option = [&](const char* Name, const char* Caption, const char* Hint, const char* Box) {
    QAction* action = AddAction(Name, Caption, Hint, {}, [] {});
    action->setCheckable(true);
    action->setChecked(false);
    action->setProperty("category", "Printing");
    auto* check = new QCheckBox(Caption, panel);
    check->setObjectName(Box);
    check->setToolTip(QString::fromUtf8(Hint));
    QObject::connect(check, &QCheckBox::toggled, action, &QAction::setChecked);
    QObject::connect(action, &QAction::toggled, check, &QCheckBox::setChecked);
    column->addWidget(check);
    FMenu->addAction(action);
  };
  option("aPrintOnlyChecked", "Only Checked", "", "cbChecked");
  option("aPrintIgnoreFilters", "Ignore Filters",
         "Compare Details Print uses the active filter to restrict the objects to show in the report.", "cbIgnoreFilter");
  panel->adjustSize();

  FDrop = new TDropDownPanel(Root);
  FDrop->setObjectName("dpPrintHost");
  QObject::connect(button, &QToolButton::clicked, Root, [this, button] {
    if (FHost.PrintPending())
      return;
    if (FDrop->isVisible())
      FDrop->ClosePop(false, true);
    else
      FDrop->ShowPop(button, FPanel, false);
  });
}

void TSchemaComparePrint::MakeWriter(TPreferences* Preferences) {
  FWriter.reset();
  try {
    TSchemaCompareProject* project = FHost.PrintProject();
    TSchema* source = project ? project->SourceSchema() : nullptr;
    if (!source)
      return;
    switch (source->GetSchemaType()) {
    case TLoadType::ltSQLServer: FWriter = std::make_unique<TSQLSvrPrint>(project, Preferences); break;
    case TLoadType::ltOracle: FWriter = std::make_unique<TOraclePrint>(project, Preferences); break;
    case TLoadType::ltMySQL: FWriter = std::make_unique<TMySQLPrint>(project, Preferences); break;
    case TLoadType::ltPostgres: break; // the tab offers no reports of its own for PostgreSQL
    }
  } catch (const std::exception&) {
    // A writer that cannot be made leaves the tab without one: Print stays off after an On
    // Completion lock, and the print command still says why a report cannot be made.
    AddCaughtDiagnostic("schema compare", "The report writer could not be made", TDiagnosticTell::dtTellUser);
    FWriter.reset();
  }
}

void TSchemaComparePrint::DropWriter() { FWriter.reset(); }

void TSchemaComparePrint::CloseDrop() {
  if (FDrop && FDrop->isVisible())
    FDrop->ClosePop(false, false);
}

void TSchemaComparePrint::Print(TTabPrintAction Report) {
  CloseDrop();
  // One command per project: no report while a refresh, a switch or a snapshot runs on it.
  if (FHost.PrintBlocked())
    return;
  TComparePrintOptions options;
  options.OnlyChecked = FActions.Action("aPrintOnlyChecked")->isChecked();
  options.IgnoreFilters = FActions.Action("aPrintIgnoreFilters")->isChecked();
  // The rows are copied here, on the window's thread: the print command reads the copy, which
  // lives as long as the request, never the tab's own rows.
  const TPrintData request = ComparePrintRequest(Report, options, FHost.PrintRows(), FHost.PrintFocusedRow());
  try {
    if (!FHost.SendPrintRequest(request))
      return;
  } catch (const std::exception& e) {
    // The tabs refuse the print (no project, the wrong tab; a command action, from Qt): the
    // user is told why, and nothing stays queued.
    Dlg().Toast(e.what(), kPrintToastMs);
  }
}

} // namespace orv::ui
