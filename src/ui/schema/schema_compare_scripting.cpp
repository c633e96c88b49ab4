// The schema compare tab's scripting, snapshots and direction switch: the checked rows or one
// object go to the script tab, either side is saved as a snapshot, and the direction of the
// comparison can be reversed, with the information panel showing which way it runs.

#include "ui/schema/schema_compare.h"

#include "app/control_unit.h"
#include "core/diagnostics.h"
#include "model/connection.h"
#include "model/schema.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare_view.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace orv::ui {

namespace {

// Carries the compare tab's commands from their checks to the tab host and back. Scripting passes
// from Script through DoSync to GenSync, or straight from SingleScript, into a script tab whose
// closing returns through SyncTabClosed. Snapshots run as a background command that ends in
// ThreadDone, and ChangeDirection flips FEntry->SwitchActive before asking for a switched run.
// These commands give way to FPending and CommandRunning(), while FNoSync, set once a script tab
// opens, keeps scripting disabled until a tab closes without a complete sync. The information
// panel is redrawn from the entry and the project, so it must be refreshed after SwitchActive
// changes.
QString ScriptQS(const std::string& Text) { return QString::fromStdString(Text); }

/// "#RRGGBB" of the light or the dark value, as the look of the moment chooses (values as TColor,
/// blue in the high byte).
QString LookColour(TColor Light, TColor Dark) {
  return ToQColor(TColorList::AsColor(Light, Dark)).name(QColor::HexRgb).toUpper();
}

constexpr int kScriptToastMs = 6000;

} // namespace

void TfSchemaCompare::Script() {
  // An earlier SingleScript leaves this flag set. DoSync clears it only when something is
  // selected, so it is cleared here for the empty case too.
  if (FEntry)
    FEntry->AsSingleScript = false;
  DoSync(TSyncOnComp::socNone);
}

// With rows selected this scripts them; with none it only writes the "no script" log. The toast is
// limited to socNone, the value Script passes, so a call with another completion value stays
// silent.
void TfSchemaCompare::DoSync(TSyncOnComp OnComp) {
  if (FPending || !FEntry || CommandRunning())
    return;
  if (FCurrentTotalSelected > 0) {
    FEntry->AsSingleScript = false;
    GenSync();
    return;
  }
  if (OnComp == TSyncOnComp::socNone)
    Dlg().Toast("Please select one or more objects to script", kScriptToastMs);
  GenerateLog(true);
}

// The script tab is opened first and the tab's state changed afterwards, so a failed opening
// leaves the script actions as they were and the command can be tried again.
void TfSchemaCompare::GenSync() {
  if (!FEntry)
    return;
  TTabItem* tab = FTabs.FindActiveTab(FEntry, {TTabType::ttSchemaCompare});
  if (!tab)
    return;
  // The toggles are read again at this moment, so the entry carries what the toolbar shows even if
  // its stored options differ.
  FEntry->IgnoreDependents = Action("aIgnoreDepend")->isChecked();
  FEntry->AllowDependDrops = Action("aAllowDrop")->isChecked();
  // The callback may run after this form is gone. It holds only a weak reference to the life flag
  // and touches the form only if the flag still exists and is true.
  std::weak_ptr<bool> alive = FAlive;
  try {
    FTabs.ScriptProjectTab(tab, [this, alive](bool IsSyncComplete, bool HasAutoRefresh, bool HasAutoDelete) {
      if (auto live = alive.lock(); live && *live)
        SyncTabClosed(IsSyncComplete, HasAutoRefresh, HasAutoDelete);
    }, false);
  } catch (const std::exception& e) {
    // The script tab cannot be opened (a command action, from Qt): the user is told why.
    Dlg().Toast(e.what(), kScriptToastMs);
    return;
  }
  Action("aScript")->setEnabled(false);
  Action("aSingleScript")->setEnabled(false);
  // Disabling the actions alone would not last: UpdateCommandActions would enable them again as
  // soon as the tab is idle. This flag holds them off.
  FNoSync = true;
  // ChangeDirection refuses to run while Updated is set, and UpdateCommandActions disables its
  // action for the same reason.
  FEntry->Updated = false;
}

void TfSchemaCompare::SingleScript() {
  if (FPending || !FEntry || CommandRunning())
    return;
  // EnableSingleScript already disables the action in switched mode; this check covers a call that
  // arrives by another way, and tells the user the reason.
  if (FEntry->SwitchActive) {
    Dlg().Toast("Single object scripting is currently blocked in switched mode", kScriptToastMs);
    return;
  }
  FEntry->ScriptDisplay = TScriptDisplay::sdAlways;
  if (FCurrentTotalSelected == 0) {
    Dlg().Toast("Please select one or more objects to script", kScriptToastMs);
    GenerateLog(true);
    return;
  }
  // Stays set after this call; Script, or DoSync with a selection, turns it off again.
  FEntry->AsSingleScript = true;
  std::weak_ptr<bool> alive = FAlive;
  try {
    FTabs.ScriptProjectTab(&FTab, [this, alive](bool IsSyncComplete, bool HasAutoRefresh, bool HasAutoDelete) {
      if (auto live = alive.lock(); live && *live)
        SyncTabClosed(IsSyncComplete, HasAutoRefresh, HasAutoDelete);
    }, true);
  } catch (const std::exception& e) {
    // The single-object script tab cannot be opened (a command action, from Qt): the user is
    // told why.
    Dlg().Toast(e.what(), kScriptToastMs);
    return;
  }
  Action("aScript")->setEnabled(false);
  FNoSync = true;
  FEntry->Updated = false;
}

// An incomplete sync gives the script actions back, since the compared differences can still be
// scripted. After a complete one FNoSync stays set. While a run is pending no action is touched
// here.
void TfSchemaCompare::SyncTabClosed(bool IsSyncComplete, bool HasAutoRefresh, bool) {
  if (FClosing || !FEntry)
    return;
  if (!FPending) {
    Action("aRefresh")->setEnabled(true);
    if (!IsSyncComplete) {
      FNoSync = false;
      Action("aScript")->setEnabled(true);
      EnableSingleScript(true);
    }
  }
  // A new comparison needs a complete sync in the normal direction, no cancel and no pending run,
  // and then either the closing tab's auto refresh or the entry's AsCmdDone. With both of those
  // false, the old results stay on show and scripting stays off.
  if (!FEntry->SwitchActive && !FCancelCmd && IsSyncComplete && !FPending && (HasAutoRefresh || FEntry->AsCmdDone))
    Refresh();
}

void TfSchemaCompare::SetIgnoreDepend(bool Value) {
  if (FEntry)
    FEntry->IgnoreDependents = Value;
  SetToolStates();
}

// While a run is pending the request is dropped and the entry keeps its earlier value.
void TfSchemaCompare::SetAllowDrops(bool Value) {
  if (FPending)
    return;
  if (FEntry)
    FEntry->AllowDependDrops = Value;
  SetToolStates();
}

std::string TfSchemaCompare::AskFile(const std::string& Proposed, const std::string& Filter, const std::string& DefaultExt) {
  // When this hook is set it replaces the dialog, and its answer is returned as it is, without the
  // default extension being added.
  if (AskSaveFile)
    return AskSaveFile(Proposed, Filter, DefaultExt);
  const QString filter = Filter == "Txt|*.txt" ? "Txt (*.txt)" : "XML (*.xml)";
  std::string file = QFileDialog::getSaveFileName(FRoot, {}, ScriptQS(Proposed), filter).toStdString();
  // "report" with ".txt" becomes "report.txt". A cancelled dialog gives an empty string, which
  // must stay empty because the callers take it as "do nothing".
  if (!file.empty() && !std::filesystem::path(file).has_extension())
    file += DefaultExt;
  return file;
}

// The source schema must be loaded even when the target is the side being saved; the chosen side
// then needs both its schema and its connection.
void TfSchemaCompare::SaveSideSnapshot(bool AsSource) {
  TSchemaCompareProject* project = Project();
  if (FPending || !project || !project->SourceSchema() || CommandRunning())
    return;
  TSchema* schema = AsSource ? project->SourceSchema() : project->TargetSchema();
  TBaseConnection* connection = AsSource ? project->SourceConnection() : project->TargetConnection();
  if (!schema || !connection)
    return;
  const std::string file =
      AskFile(fmt::format("Snap_{}_{}", schema->ServerName, schema->DatabaseName), "XML|*.xml", ".xml");
  if (file.empty())
    return;
  // The command below is not given the file name, so the connection has to carry it before the
  // command starts.
  connection->SnapshotName = file;
  // Set before the command starts, so that a completion reaching ThreadDone finds it already set.
  FSnapshotRunning = true;
  UpdateCommandActions();
  std::weak_ptr<bool> alive = FAlive;
  FTabs.Control().ReplayCmd(
      -1, TCUAction::taSaveSnapshot, project, AsSource ? TConnectSide::csiSource : TConnectSide::csiTarget,
      [this, alive](int ATabID, TCUAction Action, TConnectSide Side, TCommandData& Data, const TBaseProject* AProject,
                    TStatusResult Status, bool& DoCancel) {
        if (auto live = alive.lock(); live && *live)
          ThreadDone(ATabID, Action, Side, Data, AProject, Status, DoCancel);
      },
      nullptr);
}

void TfSchemaCompare::ChangeDirection() {
  // The refresh action's enabled state serves as a condition here: whatever disables refreshing
  // also blocks the switch.
  if (!FEntry || FEntry->Updated || FPending || !Action("aRefresh")->isEnabled() || CommandRunning())
    return;
  if (FEntry->Scripting) {
    Dlg().MsgOk(FRoot,
                "A script is currently executing and refreshing the project at this time may not read all of the "
                "updated details. Either wait for the script to complete or terminate the active script",
                mtWarning, "Script Running");
    return;
  }
  ClearResultsView(true, false);
  FSwitchRequestPending = true;
  // Kept so that a failed start can restore the direction exactly.
  FSwitchRequestPriorState = FEntry->SwitchActive;
  FEntry->SwitchActive = !FEntry->SwitchActive;
  UpdateCommandActions();
  try {
    FTabs.SwitchSchemaProject(FEntry);
  } catch (const std::exception& e) {
    // The switched run cannot start (a command action, from Qt): the direction goes back to
    // what it was and the user is told why.
    FEntry->SwitchActive = FSwitchRequestPriorState;
    FSwitchRequestPending = false;
    ApplySwitchState();
    UpdateCommandActions();
    Dlg().Toast(e.what(), kScriptToastMs);
    return;
  }
  FLastKnownWidth = 0;
}

void TfSchemaCompare::UpdateCommandActions() {
  // One command per project: while one runs, nothing else may start on it.
  const bool idle = !CommandRunning() && !FDispOnComp;
  Action("aRefresh")->setEnabled(idle);
  Action("aDirection")->setEnabled(idle && !(FEntry && FEntry->Updated));
  Action("aSnapshot")->setEnabled(idle);
  Action("aPrint")->setEnabled(idle);
  // After GenSync has opened a script tab and the command has ended, refresh and print can be
  // enabled while this stays off because of FNoSync.
  Action("aScript")->setEnabled(idle && !FNoSync);
  EnableSingleScript(idle && !FNoSync);
}

// Brings the switch session and the panel into line with SwitchActive, which the caller must have
// set already. Without an entry the session is left alone and only the display is redrawn.
void TfSchemaCompare::ApplySwitchState() {
  if (FEntry && FEntry->SwitchActive)
    FSwitchSession.Enter(*FEntry, Project());
  else if (FEntry)
    FSwitchSession.Leave(*FEntry, Project());
  // This ignores whether a command is running; ChangeDirection calls UpdateCommandActions
  // afterwards to apply that condition.
  EnableSingleScript(!FNoSync);
  SetSwitchDisplay();
}

// Returns the caption and fills Hint only for a loaded schema that is neither a snapshot nor
// Oracle. An empty Hint tells SetSwitchDisplay to use the caption as the tooltip. A null
// connection throws, which leads that caller to the entry's own text.
std::string SideInfoText(const TBaseConnection* Connection, const TSchema* Schema, std::string& Hint) {
  Hint.clear();
  if (!Connection)
    throw std::runtime_error("no connection");
  if (Connection->ConnectType() == TConnectType::ctSnapshot) {
    if (!Schema)
      return Connection->DisplayName();
    // Created counts days from 30 December 1899, with the time of day as the fraction. For
    // 45292.75, floor gives 45292, which is 1 January 2024.
    const QDate created = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(Schema->Created)));
    return fmt::format("{} ({})", Connection->DisplayName(),
                       QLocale().toString(created, QLocale::ShortFormat).toStdString());
  }
  if (Schema && Schema->GetSchemaType() == TLoadType::ltOracle) {
    std::string schemas = Connection->GetSchemaToInclude();
    // The schema list comes with quotes around its names; 'HR','OE' is shown as HR,OE.
    schemas.erase(std::remove(schemas.begin(), schemas.end(), '\''), schemas.end());
    return fmt::format("{} ({})", Connection->DisplayName(), schemas);
  }
  if (Schema)
    Hint = "Actual Version: " + Schema->ServerVersion;
  return Connection->DisplayName();
}

bool TfSchemaCompare::SingleScriptAllowed() const { return FEntry && !FEntry->SwitchActive; }

// True is a request, not a promise: in switched mode, or without an entry, the action is disabled
// whatever the caller passes.
void TfSchemaCompare::EnableSingleScript(bool Value) {
  Action("aSingleScript")->setEnabled(Value && SingleScriptAllowed());
}

// The count buttons' hints, which also name them for screen readers from the tab's first show:
// reversed, the side that loses its objects is the original source.
void TfSchemaCompare::SetCountHints(bool Switched) {
  FActions.Button("iDelete")->setToolTip(
      Switched ? "Number of objects not in the source\r\nClick to filter and hide this difference type.\r\nNot In Source "
                 "objects will be dropped from the target.\r\nDon't forget Source is the database that will be changed!!"
               : "Number of objects not in the source\r\nClick to filter and hide this difference type.\r\nNot In Source "
                 "objects will be dropped from the target.");
  FActions.Button("iAdded")->setToolTip("Number of objects not in the target\r\nClick to filter and hide this difference "
                                 "type.\r\nNot In Target objects will be added to the target.");
}

void TfSchemaCompare::SetSwitchDisplay() {
  const bool switched = FEntry && FEntry->SwitchActive;
  const TSchemaCompareProject* project = Project();
  const TBaseConnection* source = project ? project->SourceConnection() : nullptr;
  const TBaseConnection* target = project ? project->TargetConnection() : nullptr;
  // Each side by its connection: a snapshot with its date, Oracle with its schemas, a server with
  // its version as the hint; the entry's own text when that cannot be told.
  auto side = [this](QLabel* Label, const TBaseConnection* Connection, const TSchema* Schema, bool Target) {
    std::string hint;
    std::string text;
    try {
      text = SideInfoText(Connection, Schema, hint);
    } catch (const std::exception&) {
      // A connection or snapshot that cannot describe itself: the caption falls back to the
      // entry's own text, a best-effort display that must not stop the tab showing.
      AddCaughtDiagnostic("schema compare", "A side's caption could not be made");
      text = !FEntry ? std::string() : Target ? FEntry->Target() : FEntry->Source();
    }
    // The middle is cut out beyond 280 pixels, so the start of the name and the date or schemas at
    // its end remain readable.
    Label->setText(Label->fontMetrics().elidedText(ScriptQS(text), Qt::ElideMiddle, 280));
    Label->setToolTip(ScriptQS(!hint.empty() ? hint : text));
  };
  side(FSourceLabel, source, project ? project->SourceSchema() : nullptr, false);
  side(FTargetLabel, target, project ? project->TargetSchema() : nullptr, true);
  SetSideIcons();
  FProjectLabel->setText(FEntry ? ScriptQS("Schema Compare: " + FEntry->ProjectName) : QString());
  FProjectLabel->setVisible(FEntry != nullptr);
  const QString green = LookColour(0x006600, 0x96D696);
  // The bytes run blue, green, red, so the light value 0xCC6600 comes out as "#0066CC".
  const QString blue = LookColour(0xCC6600, 0xFFBE89);
  // The two colours change places with the direction, so green marks the original target once the
  // comparison is reversed.
  const QString& source_colour = switched ? blue : green;
  const QString& target_colour = switched ? green : blue;
  FSourceLabel->setStyleSheet(QString("color: %1;%2").arg(source_colour, switched ? " font-weight: bold;" : ""));
  FTargetLabel->setStyleSheet(QString("color: %1;").arg(target_colour));
  FWarnSwitch->setVisible(switched);
  if (switched) {
    FInfo->setAutoFillBackground(true);
    // The selector limits the background to the panel itself; a bare rule would also apply to the
    // labels inside it.
    FInfo->setStyleSheet(QString("QWidget#gpInfo { background: %1; }").arg(LookColour(0xD6EAFA, 0x19344E)));
    FWarnSwitch->setText("Updating Source: generated scripts will change the original source database");
    FWarnSwitch->setStyleSheet(QString("color: %1; font-weight: bold;").arg(LookColour(0x003878, 0xBCE4FF)));
  } else {
    FInfo->setStyleSheet({});
    FWarnSwitch->setText("Deploying changes affects Source DB");
    FWarnSwitch->setStyleSheet("color: #808080;");
  }
  // The warning's picture says what its text says.
  const QString warn_hint =
      switched ? "Compare and script direction is reversed. Generated scripts will deploy to the original source "
                 "database. Use Switch Direction again to return to the normal source to target flow."
               : "Compare and Script direction has been reversed and changes will deploy to original Source Database";
  FWarnSwitch->setToolTip(warn_hint);
  if (FWarnIcon)
    FWarnIcon->setToolTip(warn_hint);
  SetCountHints(switched);
  // The flag is set before the signal, because views ask the model for their header texts again
  // when it arrives.
  FModel->Switched = switched;
  emit FModel->headerDataChanged(Qt::Horizontal, 0, 6);
  SetInfoLayoutSizes();
}

std::string TfSchemaCompare::WarnSwitchText() const { return FWarnSwitch->text().toStdString(); }
// Visibility is judged relative to the tab's root, so the answer is right even while the tab
// itself is not on screen.
bool TfSchemaCompare::WarnSwitchVisible() const { return FWarnSwitch->isVisibleTo(FRoot); }

} // namespace orv::ui
