/*
 * Shows the details of a snapshot file chosen as one side's source and keeps three things in step:
 * the text in the combo box, the connection's Filename and the preview copy in FPreview. The entry
 * points write Filename first and then call LoadSnapshot, which clears the old preview and hands
 * the work to the controller. The controller's report comes back through DoLoadSnapPreview, which
 * either fills FPreview or clears the name and starts over. ShowSnapshotDetails draws the result
 * and copies the server and database names into the connection. Two flags and a cancel counter
 * keep overlapping load requests down to one running command.
 */
#include "ui/projects/snapshot_connect.h"

#include "core/diagnostics.h"
#include "core/preferences.h"
#include "model/schema.h"
#include "model/snapshot_connection.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/click_label.h"
#include "ui/projects/connect_frame_rules.h"
#include "ui/projects/list_icons.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtCore/QTimeZone>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace orv::ui {

// Gives the date in the locale's short form and adds the time unless it is exactly midnight, so a
// value without a fraction shows as a date alone.
static QString SnapshotCreatedText(TDateTime Created) {
  // Days since 1899-12-30; the fraction is the time of day.
  const QDate base(1899, 12, 30);
  // The whole part counts days and the rest becomes milliseconds: 2.75 gives 2 days and 64800000
  // ms, which is 1 January 1900, 18:00.
  const double days = std::floor(Created);
  const qint64 msecs = std::llround((Created - days) * 86400000.0);
  const QDate date = base.addDays(static_cast<qint64>(days));
  // A fraction just under 1 can round up to 86400000 ms, one past the last value QTime accepts;
  // the modulo keeps the argument in range.
  const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs % 86400000));
  const QLocale locale;
  QString text = locale.toString(date, QLocale::ShortFormat);
  if (time != QTime(0, 0))
    text += QStringLiteral(" ") + locale.toString(time, QLocale::LongFormat);
  return text;
}

// The font is set before BuildLayout, which derives the link's font from it, and
// ShowSnapshotDetails comes last because it needs the labels BuildLayout creates.
TfSnapshotConnect::TfSnapshotConnect(TTabManager* Tabs, QWidget* Owner) : TfConnectForm(Tabs, Owner) {
  setObjectName(QStringLiteral("SnapshotConnect"));
  setWindowTitle(QStringLiteral("Snapshot connect"));
  resize(342, 211);
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(15);
  setFont(font);
  // The default picker returns an empty string when the dialog is cancelled or nothing is
  // selected, and LocateFile takes that as "leave everything as it is". A replacement has to keep
  // to the same convention.
  ChooseFile = [](QWidget* Parent, const std::string& Folder, const std::string& Start) {
    QFileDialog dialog(Parent, QString(), QString::fromStdString(Folder),
                       QStringLiteral("SQL Larch Snapshot (*.xml)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!Start.empty())
      dialog.selectFile(QString::fromStdString(Start));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::string();
    return dialog.selectedFiles().first().toStdString();
  };
  BuildLayout();
  SetExpectedServerClass(TServerClass::scSQLServer);
  SetInitialiseData(false);
  ShowSnapshotDetails();
}

void TfSnapshotConnect::BuildLayout() {
  PaintBackground(this, QColor(Qt::white));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 8, 10, 6);
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(new QLabel(QStringLiteral("Filename:"), this));
  cbSnapshot = new QComboBox(this);
  cbSnapshot->setObjectName(QStringLiteral("cbSnapshot"));
  cbSnapshot->setEditable(true);
  // Pressing Enter on a typed name must not add it to the list; the entries come from the
  // preferences in LinkDropDownPanels.
  cbSnapshot->setInsertPolicy(QComboBox::NoInsert);
  file_row->addWidget(cbSnapshot, 1);
  bLocate = new QPushButton(QStringLiteral("..."), this);
  bLocate->setObjectName(QStringLiteral("bLocate"));
  bLocate->setToolTip(QStringLiteral("Locate snapshot file"));
  bLocate->setFixedWidth(30);
  file_row->addWidget(bLocate);
  outer->addLayout(file_row);
  lRefresh = new TClickLabel(QStringLiteral("Refresh"), this);
  lRefresh->setObjectName(QStringLiteral("lRefresh"));
  lRefresh->setToolTip(QStringLiteral("Reload the snapshot details"));
  QFont link_font = font();
  link_font.setUnderline(true);
  lRefresh->setFont(link_font);
  lRefresh->setCursor(Qt::PointingHandCursor);
  lRefresh->setAlignment(Qt::AlignRight);
  outer->addWidget(lRefresh);
  pSnapSource = new QGroupBox(QStringLiteral(" Snapshot Details "), this);
  pSnapSource->setObjectName(QStringLiteral("pSnapSource"));
  auto* details = new QVBoxLayout(pSnapSource);
  auto make_label = [this](const char* Name, const char* Text) {
    auto* label = new QLabel(QString::fromLatin1(Text), pSnapSource);
    label->setObjectName(QString::fromLatin1(Name));
    return label;
  };
  lDBType = make_label("lDBType", "Database Type:");
  lSnapServer = make_label("lSnapServer", "Server:");
  lSnapDB = make_label("lSnapDB", "Database:");
  lSnapCreated = make_label("lSnapCreated", "Created:");
  lIsfiltered = make_label("lIsfiltered", "Is Schema filtered ?");
  for (QLabel* label : {lDBType, lSnapServer, lSnapDB, lSnapCreated, lIsfiltered})
    details->addWidget(label);
  // With no snapshot loaded the detail labels hide and "Snapshot not loaded" sits 40 % down.
  details->addStretch(2);
  lNone = make_label("lNone", "Snapshot not loaded");
  lNone->setAlignment(Qt::AlignHCenter);
  details->addWidget(lNone);
  details->addStretch(3);
  outer->addWidget(pSnapSource, 1);

  connect(bLocate, &QPushButton::clicked, this, [this] { LocateFile(); });
  // The activated signal follows a choice by the user, not a change of index from code, so
  // refilling the list in LinkDropDownPanels starts no load.
  connect(cbSnapshot, QOverload<int>::of(&QComboBox::activated), this, [this](int) { RecentChosen(); });
  lRefresh->OnClick = [this] { RefreshClicked(); };
  // A name typed over the loaded file's leaves that file's details behind: they give way to
  // "Snapshot not loaded" until the typed file is loaded (Refresh), never describing another
  // file than the one named.
  if (QLineEdit* name = cbSnapshot->lineEdit())
    connect(name, &QLineEdit::textEdited, this, [this](const QString& Text) {
      // textEdited reports typing, not setEditText, so names put in by LocateFile or RefreshData
      // do not pass here. Once dropped, the preview does not return by typing the old name again;
      // it takes a new load.
      if (FPreview && Text.toStdString() != FPreview->File) {
        FPreview.reset();
        ShowSnapshotDetails();
      }
    });
}

void TfSnapshotConnect::closeEvent(QCloseEvent* Event) {
  CancelCommands();
  // The frame is only hidden: the panel shows it again when the kind comes back.
  Event->ignore();
  hide();
}

std::string TfSnapshotConnect::ListText() const { return cbSnapshot->currentText().toStdString(); }

// Empty when there are no preferences or no folder settings, so callers need no null check of
// their own.
std::string TfSnapshotConnect::ProjectFolder() const {
  const TPreferences* prefs = SystemSettings();
  return prefs && prefs->LarchFolders() ? prefs->LarchFolders()->ProjectFolder : std::string();
}

// Refills the recent files from the preferences while keeping what the box shows. The text is
// saved first because clearing an editable combo box also empties its edit field.
void TfSnapshotConnect::LinkDropDownPanels() {
  TfConnectForm::LinkDropDownPanels();
  const std::string current = ListText();
  cbSnapshot->clear();
  const TPreferences* prefs = SystemSettings();
  if (prefs && prefs->GeneralSettings())
    for (const std::string& name : SplitSnapshotList(prefs->GeneralSettings()->SnapshotList()))
      cbSnapshot->addItem(QString::fromStdString(name));
  // A name outside the list gives index -1, which blanks the edit field. The text therefore has to
  // be put back after the index is set, not before.
  cbSnapshot->setCurrentIndex(cbSnapshot->findText(QString::fromStdString(current)));
  cbSnapshot->setEditText(QString::fromStdString(current));
}

// Passes the path on as ValidateSnapshotPath returns it and tells the user when the file was
// looked for in the default folder instead of its own.
std::string TfSnapshotConnect::ValidateFolder(const std::string& Value) {
  const TSnapshotPathCheck check = ValidateSnapshotPath(Value, ProjectFolder());
  if (check.Moved)
    Dlg().Toast("Your original folder no longer exist. Using the default folder with file name", 6000);
  return check.File;
}

// Opens the picker at the file named in the box, loads the choice and adds it to the recent files.
// Cancelling changes neither the box nor the connection.
void TfSnapshotConnect::LocateFile() {
  const std::string start = ValidateFolder(ListText());
  // A start file of "C:/work/a.xml" opens the dialog in "C:/work"; without a start file it opens
  // in the project folder.
  const std::string folder =
      start.empty() ? ProjectFolder() : std::filesystem::path(start).parent_path().string();
  const std::string chosen = ChooseFile ? ChooseFile(window(), folder, start) : std::string();
  // The connection is looked up after the dialog has closed, since a modal dialog runs its own
  // event loop and other code may have run meanwhile.
  auto* snapshot = dynamic_cast<TSnapshotConnection*>(FDSConnect);
  if (chosen.empty() || !snapshot)
    return;
  // Qt stacks override cursors, so this call needs its matching restore below; there must be no
  // early return between the two.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  pSnapSource->setTitle(QStringLiteral("Snapshot Details - Loading"));
  cbSnapshot->setEditText(QString::fromStdString(chosen));
  // LoadSnapshot reads the file name from the connection and not from the box, so this has to be
  // set before the call.
  snapshot->Filename = chosen;
  // The loading state shows at once; the preview itself comes from the controller's report.
  pSnapSource->repaint();
  LoadSnapshot();
  // The file is remembered without waiting to see whether its preview succeeds. The drop-down
  // itself is refilled in LinkDropDownPanels.
  if (TPreferences* prefs = SystemSettings())
    prefs->AddSnapshotFile(chosen);
  QApplication::restoreOverrideCursor();
  pSnapSource->setTitle(QStringLiteral(" Snapshot Details "));
}

void TfSnapshotConnect::RecentChosen() {
  auto* snapshot = dynamic_cast<TSnapshotConnection*>(FDSConnect);
  if (!snapshot)
    return;
  if (cbSnapshot->currentIndex() < 0) {
    Reset();
    return;
  }
  const std::string chosen = cbSnapshot->currentText().toStdString();
  // Choosing the file the connection already names starts no load; RefreshClicked is the way to
  // read the same file again.
  if (chosen == snapshot->Filename)
    return;
  snapshot->Filename = chosen;
  LoadSnapshot();
}

// Loads whatever the box names, typed text included, even if the connection already holds that
// name. An empty box starts the frame over instead.
void TfSnapshotConnect::RefreshClicked() {
  auto* snapshot = dynamic_cast<TSnapshotConnection*>(FDSConnect);
  if (!snapshot)
    return;
  if (ListText().empty()) {
    Reset();
    return;
  }
  snapshot->Filename = ListText();
  snapshot->RefreshFileSchema = true;
  LoadSnapshot();
}

// Starts the preview of the connection's file, or notes that one is wanted if another is running.
// The outcome arrives in DoLoadSnapPreview, so callers must not expect FPreview to be filled on
// return.
void TfSnapshotConnect::LoadSnapshot() {
  auto* snapshot = dynamic_cast<TSnapshotConnection*>(FDSConnect);
  if (!snapshot || snapshot->Filename.empty())
    return;
  // One preview at a time: a load asked for while one runs starts from that one's end report,
  // with the file named then (the last one asked for wins).
  if (FIsLoadingPreview) {
    // The flag holds no file name. If a.xml is loading and b.xml and then c.xml are chosen,
    // Filename ends as c.xml and the single restart loads that one.
    FLoadAgain = true;
    return;
  }
  // The flag goes up and the old details go away before the command starts, so a report that came
  // back at once would find the frame already in its loading state.
  FIsLoadingPreview = true;
  FPreview.reset();
  ShowSnapshotDetails();
  // With no controller no report would ever lower the flag, and every later load would be queued
  // behind a preview that does not exist.
  if (!Tabs()) {
    FIsLoadingPreview = false;
    return;
  }
  try {
    Tabs()->RunCmdAction(this, TCUAction::taLoadSchemaPreview, snapshot,
                         [this](int ATabID, TCUAction Action, TConnectSide Side, TCommandData& Data,
                                const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
                           DoLoadSnapPreview(ATabID, Action, Side, Data, AProject, AStatus, DoCancel);
                         });
  } catch (const std::exception& Error) {
    // The controller could not start the preview (it says why): the frame starts over.
    FIsLoadingPreview = false;
    AddCaughtDiagnostic("projects", std::string("The snapshot preview could not start: ") + Error.what(),
                        TDiagnosticTell::dtTellUser);
    Dlg().Toast("Cannot load the snapshot file for preview. It could be corrupt", 6000);
    Reset();
  }
}

// Handles the end of a preview in one of three ways: a newer request replaces the result, a loaded
// schema becomes FPreview, or the failure is shown and the file name is dropped.
void TfSnapshotConnect::DoLoadSnapPreview(int /*ATabID*/, TCUAction /*Action*/,
                                          TConnectSide /*ConnectSide*/, TCommandData& Data,
                                          const TBaseProject* /*AProject*/, TStatusResult AStatus,
                                          bool& /*DoCancel*/) {
  // This test comes before the loading flag is lowered, because a superseded result must touch
  // neither the preview nor the box.
  if (FLoadAgain) {
    StartSupersedingLoad(AStatus, Data);
    return;
  }
  FIsLoadingPreview = false;
  const TSchema* schema = CommandSchema(Data);
  const auto* loaded = dynamic_cast<TSnapshotConnection*>(FDSConnect);
  const std::string snapshot_file = loaded ? loaded->Filename : std::string();
  // A finished status without a schema counts as a failure too. The values below are given by
  // position, so they must follow the field order of TSnapshotPreview.
  if (AStatus == TStatusResult::srLoadDone && schema) {
    FPreview = std::make_unique<TSnapshotPreview>(TSnapshotPreview{
        schema->ServerVersion, schema->ServerName, schema->DatabaseName, schema->Created,
        schema->IsFiltered, snapshot_file});
    ShowSnapshotDetails();
    return;
  }
  Dlg().Toast(AStatus == TStatusResult::srConnectInvalid
                  ? CommandText(Data)
                  : std::string("Cannot load the snapshot file for preview. It could be corrupt"),
              6000);
  auto* snapshot = dynamic_cast<TSnapshotConnection*>(FDSConnect);
  // The entry goes only if it is the failed file. With "old.xml" selected and "new.xml" typed over
  // it, a failure of "new.xml" leaves "old.xml" in the list. Removing the current entry makes the
  // combo box show a neighbour, which the clearing below also wipes.
  const int selected = cbSnapshot->currentIndex();
  if (snapshot && selected >= 0 && cbSnapshot->itemText(selected).toStdString() == snapshot->Filename)
    cbSnapshot->removeItem(selected);
  // The failed name leaves the box too: left there, the next write-back or completeness check
  // would take it back into the connection, and the side would pass for one with a file.
  cbSnapshot->setEditText(QString());
  // Reset clears Filename, so it has to follow the comparison above that still needs the failed
  // name.
  Reset();
}

void TfSnapshotConnect::StartSupersedingLoad(TStatusResult AStatus, const TCommandData& Data) {
  // The result is of a file the box no longer names (or one asked for again): it is not shown,
  // and a failure of it is only recorded. The load asked for meanwhile starts once this report
  // has returned, never inside it; the frame counts as loading until then, so a load asked for
  // in between joins it, and a cancel in between drops it.
  if (AStatus != TStatusResult::srLoadDone)
    AddDiagnostic("projects", "A superseded snapshot preview failed: " + CommandText(Data));
  // The counter is copied into the posted call. If it was 4 when posted and a cancel makes it 5,
  // the call sees the difference and returns without loading.
  const uint64_t round = FPreviewRound;
  QTimer::singleShot(0, this, [this, round] {
    if (round != FPreviewRound || !FLoadAgain)
      return;
    // Both flags must be down before LoadSnapshot runs; with the loading flag still up it would
    // merely queue itself again and start nothing.
    FLoadAgain = false;
    FIsLoadingPreview = false;
    LoadSnapshot();
  });
}

void TfSnapshotConnect::CommandsCancelled() {
  // No report comes for a cancelled preview: the next load starts afresh.
  ++FPreviewRound;
  FIsLoadingPreview = false;
  FLoadAgain = false;
}

// Besides drawing the labels, a loaded preview is written back to the connection, so calling this
// is more than a repaint. Without a preview the connection is left untouched.
void TfSnapshotConnect::ShowSnapshotDetails() {
  const bool loaded = FPreview != nullptr;
  for (QLabel* label : {lDBType, lSnapServer, lSnapDB, lSnapCreated, lIsfiltered})
    label->setVisible(loaded);
  lNone->setVisible(!loaded);
  if (!loaded)
    return;
  lDBType->setText(QString::fromStdString(
      "Database Type: " +
      (FPreview->ServerVersion.empty() ? std::string("Details not available") : FPreview->ServerVersion)));
  lSnapServer->setText(QString::fromStdString("Server: " + FPreview->ServerName));
  lSnapDB->setText(QString::fromStdString("Database: " + FPreview->DatabaseName));
  lSnapCreated->setText(QStringLiteral("Created: ") + SnapshotCreatedText(FPreview->Created));
  lIsfiltered->setText(FPreview->IsFiltered ? QStringLiteral("Schema was filtered") : QString());
  if (auto* snapshot = dynamic_cast<TSnapshotConnection*>(FDSConnect)) {
    snapshot->SetServerName(FPreview->ServerName);
    snapshot->SetDatabase(FPreview->DatabaseName);
  }
}

// Clears the connection's server and file and the preview, but not the text in the box;
// DoLoadSnapPreview empties that itself before calling here.
void TfSnapshotConnect::Reset() {
  if (auto* snapshot = dynamic_cast<TSnapshotConnection*>(FDSConnect)) {
    snapshot->SetServerName("");
    snapshot->Filename.clear();
  }
  FPreview.reset();
  lSnapServer->setText(QStringLiteral("Server: "));
  lSnapDB->setText(QStringLiteral("Database: "));
  lSnapCreated->setText(QStringLiteral("Create: "));
  ShowSnapshotDetails();
}

// Takes the box text into the connection before checking it, so Filename changes even when the
// file turns out not to exist. An empty box fails without a message, whatever WithMsgs says.
bool TfSnapshotConnect::ValidateDetails(bool WithMsgs) {
  const std::string file = ListText();
  auto* snapshot = dynamic_cast<TSnapshotConnection*>(FDSConnect);
  if (file.empty() || !snapshot)
    return false;
  snapshot->Filename = file;
  // The overload with an error code returns false for a path that cannot be examined, where the
  // other one would throw.
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error))
    return true;
  if (WithMsgs)
    SetConnectError("Snapshot file " + file + " does not exist.");
  return false;
}

// The cast is needed because the check writes to the connection: asking whether the side is
// complete also takes over the typed name.
bool TfSnapshotConnect::GetIsComplete() const {
  return const_cast<TfSnapshotConnect*>(this)->ValidateDetails(/*WithMsgs=*/false);
}

// Goes from connection to view, the reverse of UpdateConnect: the box takes the stored name and a
// new preview is asked for.
void TfSnapshotConnect::RefreshData() {
  auto* snapshot = dynamic_cast<TSnapshotConnection*>(FDSConnect);
  if (!snapshot)
    return;
  cbSnapshot->setEditText(QString::fromStdString(snapshot->Filename));
  LoadSnapshot();
}

void TfSnapshotConnect::UpdateConnect() {
  if (auto* snapshot = dynamic_cast<TSnapshotConnection*>(FDSConnect))
    snapshot->Filename = ListText();
}

// A target of another connection kind is left unchanged, as it has no file name to receive.
void TfSnapshotConnect::CopyConnect(TBaseConnection& TargetConnect) {
  if (auto* snapshot = dynamic_cast<TSnapshotConnection*>(&TargetConnect))
    snapshot->Filename = ListText();
}

void TfSnapshotConnect::SwitchConnect(TBaseConnection& TargetConnect) {
  UpdateConnect();
  auto* other = dynamic_cast<TSnapshotConnection*>(&TargetConnect);
  auto* own = dynamic_cast<TSnapshotConnection*>(FDSConnect);
  if (!other || !own)
    return;
  cbSnapshot->setEditText(QString::fromStdString(other->Filename));
  other->Filename = own->Filename;
  own->Filename = ListText();
  RefreshData();
}

} // namespace orv::ui
