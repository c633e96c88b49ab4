#include "ui/schema/script_files.h"

#include "core/diagnostics.h"
#include "core/text_file_encoding.h"
#include "exec/result_view.h"
#include "exec/script_save.h"
#include "platform/safe_file.h"
#include "project/base_project.h"
#include "ui/base/main_thread_pump.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/schema/script_file_rules.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

#include <fmt/format.h>

#include <system_error>

namespace orv::ui {

namespace fs = std::filesystem;

namespace {

constexpr int kScriptToastMs = 6000;
constexpr int kLargeGutterDigits = 12;
constexpr const char* kRunModifiedText =
    "The loaded SQL file has unsaved changes. Yes saves and runs the edited file.\r\nNo discards the changes and "
    "runs the original file.\r\nCancel returns to the editor.";
constexpr const char* kUnsavedText = "The loaded SQL file has unsaved changes.\r\n\r\nYes saves the changes before "
                                     "closing.\r\nNo closes the tab and discards the changes.";
constexpr const char* kFileChangedText =
    "The source file has changed on disk since it was loaded.\r\n\r\nOverwrite the current file with the editor "
    "contents?";
constexpr const char* kLoadingHint =
    "For large scripts loaded off disk a background process configures the document structure.\r\nSometimes this "
    "can take a little while and until done the EOF will only be the first page block.";
constexpr const char* kUnsavedHint = "Choose Save to keep these changes in the loaded file.\r\nExecute lets you "
                                     "choose whether to run the edited text or discard the changes.";

QString FilesQ(const std::string& S) { return QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size())); }

/// The hourglass from here to the end of the scope, on every path.
struct TScriptWaitCursor {
  TScriptWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TScriptWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

/// The first page block of a large file as text: whole lines of its first bytes.
std::string ScriptFirstPageText(const fs::path& FileName) {
  TextFileEncoding::TTextFileReader reader(FileName, TScriptFiles::kFirstPageBytes);
  std::string text;
  if (!reader.ReadBlock(text))
    return {};
  const size_t last_break = text.find_last_of("\r\n");
  if (last_break != std::string::npos && last_break + 1 < text.size())
    text.erase(last_break + 1);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

QColor ScriptLoadingColor(const char* Name) {
  TColorList* list = ColorList();
  if (!list)
    return {};
  try {
    return ToQColor(list->PaintFGColor(Name));
  } catch (const std::exception& e) {
    // A colour layout without the entry: the label keeps the palette's text colour.
    AddCaughtDiagnostic("script files", e.what());
    return {};
  }
}

} // namespace

TScriptFileUi DefaultScriptFileUi(QWidget* Region) {
  TScriptFileUi ui;
  ui.Toast = [](const std::string& Text) { Dlg().Toast(Text, kScriptToastMs); };
  ui.Ask = [Region](const std::string& Title, const std::string& Text, TMsgDlgType Type, TMsgDlgButtons Buttons) {
    return Dlg().MsgShort(Region, Text, Type, Buttons, Title);
  };
  ui.Warn = [Region](const std::string& Title, const std::string& Text) {
    Dlg().MsgOk(Region, Text, mtWarning, Title);
  };
  ui.OpenName = [Region] {
    return QFileDialog::getOpenFileName(Region, QString(), QString(),
                                        "SQL Script (*.sql);;XML (*.xml);;Text (*.txt);;Any file (*)")
        .toStdString();
  };
  ui.SaveName = [Region](const std::string& Folder, const std::string& Proposed) {
    QFileDialog dialog(Region, "Save Script", FilesQ(Folder), "SQL Script (*.sql);;Rich Text (*.rtf)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("sql");
    if (!Proposed.empty())
      dialog.selectFile(FilesQ(Proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::string();
    return dialog.selectedFiles().front().toStdString();
  };
  return ui;
}

TScriptFiles::TScriptFiles(QObject* Owner, TScriptFileHost Host, TScriptFileUi Ui)
    : QObject(Owner), FHost(std::move(Host)), FUi(std::move(Ui)), FProbe(SystemFreeSpaceProbe()),
      FPump(std::make_unique<TMainThreadPump>(FQueue)) {
  assert(FHost.DataSQL && "the script files belong to a query editor");
  FStore.SetAllowEditing(true);
  if (FHost.IndicatorParent) {
    FWaitLoading = new QProgressBar(FHost.IndicatorParent);
    FWaitLoading->setObjectName("gWaitLoading");
    FWaitLoading->setRange(0, 0);
    FWaitLoading->setTextVisible(false);
    FWaitLoading->setFixedSize(48, 12);
    FWaitLoading->hide();
    FLoadingLabel = new QLabel(FHost.IndicatorParent);
    FLoadingLabel->setObjectName("lLoading");
    FLoadingLabel->setAttribute(Qt::WA_TranslucentBackground);
    FLoadingLabel->hide();
    if (auto* row = qobject_cast<QBoxLayout*>(FHost.IndicatorParent->layout())) {
      row->insertWidget(0, FWaitLoading);
      row->insertWidget(1, FLoadingLabel);
    }
  }
  FHost.DataSQL->installEventFilter(this);
  connect(FHost.DataSQL, &TSynEdit::ModifiedChanged, this, [this] { UpdateLoadingLabel(); });
  connect(FHost.DataSQL, &TSynEdit::TextChanged, this, [this] { EditorTextChanged(); });
  UpdateLoadingLabel();
}

TScriptFiles::~TScriptFiles() {
  FDestroying = true;
  // The store lets go of the editor (and stops its scan) before the editor may go.
  FStore.Clear();
  DeleteTempRunScript();
}

// ---- Import --------------------------------------------------------------------------------------

void TScriptFiles::ImportFile() {
  try {
    const std::string name = FUi.OpenName ? FUi.OpenName() : std::string();
    if (!name.empty())
      LoadScriptFile(name);
  } catch (const std::exception& e) {
    // The dialog or the load failed (a menu command, from Qt): the user is told why.
    FUi.Toast(e.what());
  }
}

void TScriptFiles::LoadScriptFile(const fs::path& FileName) {
  TScriptWaitCursor wait;
  try {
    if (FPendingDiscardRun && FHost.RunAbandoned)
      FHost.RunAbandoned();
    ClearVirtualSource();
    FPendingDiscardRun = false;
    FPendingDiscardRunMaxRows = -1;
    if (FHost.ReadOnlyLabel)
      FHost.ReadOnlyLabel->hide();
    FHost.DataSQL->SetReadOnly(false);
    switch (ImportKindOf(FileName)) {
    case TScriptImportKind::sikXml:
      ReleaseStore();
      ImportXMLFile(FileName);
      return;
    case TScriptImportKind::sikHex:
      ReleaseStore();
      ImportHexFile(FileName);
      return;
    case TScriptImportKind::sikText: LoadTextFile(FileName); return;
    }
  } catch (const std::exception& e) {
    // An import that failed half way (a menu command, from Qt): the editor keeps what it has.
    FUi.Toast(e.what());
  }
}

void TScriptFiles::ImportXMLFile(const fs::path& FileName) {
  const TImportRead read = ReadImportFile(FileName, /*AsHex=*/false, 0);
  if (read.Refused) {
    FUi.Toast(*read.Refused);
    return;
  }
  SetEditorText(XmlLinesText(read.Text));
  FHost.DataSQL->viewport()->update();
  UpdateLoadingLabel();
}

void TScriptFiles::ImportHexFile(const fs::path& FileName) {
  const TImportRead read = ReadImportFile(FileName, /*AsHex=*/true, kHexLineWidth);
  if (read.Refused) {
    FUi.Toast(*read.Refused);
    return;
  }
  FHost.DataSQL->SetSelText(FilesQ(read.Text));
  FHost.DataSQL->viewport()->update();
  UpdateLoadingLabel();
}

void TScriptFiles::LoadTextFile(const fs::path& FileName) {
  std::error_code error;
  if (!fs::is_regular_file(FileName, error)) {
    FUi.Toast("Could not load the file " + FileName.string());
    return;
  }
  const auto size = static_cast<int64_t>(fs::file_size(FileName));
  const bool can_save = HasDiskSpaceForEdit(FileName, /*Opening=*/true);
  if (size <= kLargeScriptBytes) {
    ReleaseStore();
    SetEditorText(TextFileEncoding::ReadTextFile(FileName));
    FHost.DataSQL->SetGutterDigits(GutterDigitsFor(FHost.DataSQL->LineCount()));
    FHost.DataSQL->SetReadOnly(!can_save);
    if (FHost.ReadOnlyLabel)
      FHost.ReadOnlyLabel->setVisible(!can_save);
    UpdateLoadingLabel();
    return;
  }
  FHost.DataSQL->SetGutterDigits(kLargeGutterDigits);
  FSourceFileName = FileName;
  RememberSourceStamp(FileName);
  FStore.SetAllowEditing(can_save);
  if (FHost.ReadOnlyLabel)
    FHost.ReadOnlyLabel->setVisible(!can_save);
  OpenStore(FileName);
  SetVirtualLoading(true);
  // The first page shows before the structuring ends.
  FHost.DataSQL->repaint();
}

void TScriptFiles::OpenStore(const fs::path& FileName) {
  // The store lets go of the editor here (its text changes): that is no outside change.
  FSettingText = true;
  try {
    FStore.OpenInThread(FHost.DataSQL, FileName, FQueue,
                        [this](TVirtualSynEditStringList&, const std::string& Error) { VirtualLoadFinished(Error); });
  } catch (...) {
    // Whatever the store raised goes to the caller, once the guard is down.
    FSettingText = false;
    throw;
  }
  FSettingText = false;
  // Until the store hooks the editor it shows the first page block, not for editing.
  SetEditorText(ScriptFirstPageText(FileName));
  FHost.DataSQL->SetReadOnly(true);
}

void TScriptFiles::VirtualLoadFinished(const std::string& Error) {
  if (FDestroying)
    return;
  SetVirtualLoading(false);
  if (!Error.empty()) {
    SetEditorText("Cannot load file\r\n" + Error);
    FHost.DataSQL->SetReadOnly(false);
    ClearVirtualSource();
    FUi.Toast("Cannot load file\r\n" + Error);
    if (FPendingDiscardRun && FHost.RunAbandoned)
      FHost.RunAbandoned();
    FPendingDiscardRun = false;
    FPendingDiscardRunMaxRows = -1;
    UpdateLoadingLabel();
    return;
  }
  if (FStore.IsHooked())
    FHost.DataSQL->SetGutterDigits(GutterDigitsFor(FStore.Count()));
  if (FRestoreTopLine >= 0) {
    FHost.DataSQL->SetTopLine(std::min<int64_t>(FRestoreTopLine, std::max<int64_t>(FStore.Count() - 1, 0)));
    FRestoreTopLine = -1;
  }
  if (!FPendingDiscardRun)
    return;
  FPendingDiscardRun = false;
  const int32_t max_rows = FPendingDiscardRunMaxRows;
  FPendingDiscardRunMaxRows = -1;
  if (!FHost.RunFile || !FHost.RunFile(FSourceFileName.string(), max_rows)) {
    if (FHost.RunAbandoned)
      FHost.RunAbandoned();
  }
}

void TScriptFiles::ReleaseStore() {
  const bool held = FStore.IsHooked() || FLoading || !FStore.ListFileName().empty();
  FSettingText = true;
  FStore.SetListFileName({});
  FSettingText = false;
  SetVirtualLoading(false);
  // The editor's own lines held the first page of the released file: they go with it.
  if (held)
    SetEditorText({});
}

void TScriptFiles::SetEditorText(const std::string& Text) {
  FSettingText = true;
  FHost.DataSQL->SetText(Text);
  FSettingText = false;
}

void TScriptFiles::EditorTextChanged() {
  if (FSettingText || FDestroying)
    return;
  // A text put in by another (the read-only small file replaced) is for editing again.
  if (FHost.ReadOnlyLabel && !FHost.ReadOnlyLabel->isHidden() && !FStore.IsHooked() && !FLoading) {
    FHost.ReadOnlyLabel->hide();
    FHost.DataSQL->SetReadOnly(false);
  }
  // Someone else replaced the editor's text (a selected object's query): the large file is no
  // longer shown, so it is let go and nothing refers to it any more.
  const bool shows_store = dynamic_cast<TStoreLineSource*>(&FHost.DataSQL->Source()) != nullptr;
  if (!shows_store && (FStore.IsHooked() || FLoading)) {
    FSettingText = true;
    FStore.SetListFileName({});
    FSettingText = false;
    ClearVirtualSource();
    SetVirtualLoading(false);
    if (FPendingDiscardRun && FHost.RunAbandoned)
      FHost.RunAbandoned();
    FPendingDiscardRun = false;
  }
}

// ---- Loading indicator ---------------------------------------------------------------------------

void TScriptFiles::SetVirtualLoading(bool Value) {
  FLoading = Value;
  UpdateLoadingLabel();
  // What waited for the load goes on once the load's own end has been handled.
  if (!FLoading && !FWhenStructured.empty())
    QTimer::singleShot(0, this, [this] { RunWhenStructured(); });
}

void TScriptFiles::UpdateLoadingLabel() {
  if (FDestroying || !FLoadingLabel)
    return;
  FWaitLoading->setVisible(FLoading);
  FWaitLoading->setRange(0, FLoading ? 0 : 1);
  QColor color;
  if (FLoading) {
    FLoadingLabel->setText("Reading file - partial load available");
    FLoadingLabel->setToolTip(kLoadingHint);
    color = ScriptLoadingColor("Editor.Normal");
    FLoadingLabel->show();
  } else if (FStore.IsHooked() && FHost.DataSQL->Modified()) {
    FLoadingLabel->setText("Virtual file has unsaved changes");
    FLoadingLabel->setToolTip(kUnsavedHint);
    color = ScriptLoadingColor("Editor.Find");
    FLoadingLabel->show();
  } else {
    FLoadingLabel->hide();
    FLoadingLabel->clear();
    FLoadingLabel->setToolTip(QString());
  }
  FLoadingLabel->setStyleSheet(color.isValid() ? QString("color: %1; background: transparent;").arg(color.name())
                                               : QString("background: transparent;"));
  QWidget* parent = FLoadingLabel->parentWidget();
  // A label in a hidden top row would say nothing: the row shows while the label does.
  if (parent && FLoadingLabel->isVisibleTo(parent) && parent->isHidden())
    parent->show();
  if (parent)
    parent->repaint();
}

// ---- Saving ---------------------------------------------------------------------------------------

void TScriptFiles::Save() {
  if (HoldsLargeFile() && FHost.CurrentEditor && FHost.CurrentEditor() == FHost.DataSQL && !FSourceFileName.empty())
    SaveScript(FSourceFileName.string());
  else
    SaveScript(std::string());
}

void TScriptFiles::SaveScript(const std::string& FName) {
  TSynEdit* editor = FHost.CurrentEditor ? FHost.CurrentEditor() : FHost.DataSQL;
  if (!editor)
    return;
  try {
    const std::string folder = FHost.ScriptFolder ? FHost.ScriptFolder() : std::string();
    fs::path name;
    if (!FName.empty()) {
      name = FName;
      if (!name.has_parent_path())
        name = fs::path(folder) / name;
      if (!name.has_extension())
        name += ".sql";
    } else {
      const std::string database = FHost.SourceDatabase ? FHost.SourceDatabase() : std::string();
      const std::string proposed =
          database.empty() ? std::string() : "SL_" + MakeValidFileName(database, false, false) + ".sql";
      const std::string chosen = FUi.SaveName ? FUi.SaveName(folder, proposed) : std::string();
      if (chosen.empty())
        return;
      name = chosen;
    }
    // Rich Text whatever the letter case of ".rtf": plain text under a name ".RTF" would be a
    // file that no reader opens as what its name says. Every other name gets the text.
    if (IsRtfFileName(name)) {
      if (HasDiskSpaceForEdit(name, /*Opening=*/false))
        WriteRtf(*editor, name);
      return;
    }
    if (editor == FHost.DataSQL && HoldsLargeFile()) {
      SaveVirtualFile(name);
      return;
    }
    if (HasDiskSpaceForEdit(name, /*Opening=*/false)) {
      TextFileEncoding::WriteTextFileWithPreamble(name, editor->Text());
      editor->ClearChangeMarks();
    }
  } catch (const std::exception& e) {
    // The save failed (a menu command, from Qt); the file on disk is as it was.
    FUi.Toast(e.what());
  }
}

void TScriptFiles::WriteRtf(TSynEdit& Editor, const fs::path& FileName) {
  std::vector<std::string> selected;
  if (Editor.SelAvail()) {
    const std::string text = Editor.SelectedText();
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != '\n' && text[i] != '\r')
        continue;
      selected.push_back(text.substr(start, i - start));
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
        ++i;
      start = i + 1;
    }
  }
  const bool use_selection = !selected.empty();
  const int64_t count = use_selection ? static_cast<int64_t>(selected.size()) : Editor.LineCount();
  platform::TSafeFile file(FileName);
  WriteScriptRtf(
      count,
      [&](int64_t Index) { return use_selection ? selected[static_cast<size_t>(Index)] : Editor.LineText(Index); },
      FHost.Style ? FHost.Style() : TProcessStyle::psSQLServer, [&file](std::string_view Part) { file.Write(Part); });
  file.Commit();
}

bool TScriptFiles::HasDiskSpaceForEdit(const fs::path& FileName, bool Opening) {
  const TSpaceVerdict verdict = CheckSpaceForEdit(FileName, Opening, FProbe);
  if (!verdict.Ok && FUi.Warn)
    FUi.Warn(verdict.Title, verdict.Message);
  return verdict.Ok;
}

bool TScriptFiles::ConfirmVirtualSave(const fs::path& FileName) {
  std::error_code error;
  if (IsVirtualSource(FileName) && fs::exists(FileName, error) &&
      FileChangedOnDisk(FSourceStamp, ReadFileStamp(FileName))) {
    if (FUi.Ask("File Changed", kFileChangedText, mtWarning, {mbYes, mbNo}) != mrYes)
      return false;
  }
  const TSpaceVerdict verdict = CheckSpaceForStoreSave(FileName, FSourceStamp.Size, FProbe);
  if (!verdict.Ok) {
    if (FUi.Warn)
      FUi.Warn(verdict.Title, verdict.Message);
    return false;
  }
  return true;
}

bool TScriptFiles::SaveVirtualFile(const fs::path& FileName) {
  if (!ConfirmVirtualSave(FileName))
    return false;
  // The safe write streams the document into a temporary file beside FileName and renames it
  // over FileName; a failure removes the temporary file and leaves FileName as it was.
  FStore.CreateSaveSnapshot()->SaveToFile(FileName);
  VirtualSaveDone(FileName);
  return true;
}

void TScriptFiles::VirtualSaveDone(const fs::path& FileName) {
  if (!IsVirtualSource(FileName))
    return;
  FHost.DataSQL->SetModified(false);
  FHost.DataSQL->ClearChangeMarks();
  RememberSourceStamp(FSourceFileName);
  // The store reads its lines back from the file by their places in it: the file written
  // over the source has other places, so the store reads the new file again, where it was.
  FRestoreTopLine = FHost.DataSQL->TopLine();
  OpenStore(FSourceFileName);
  SetVirtualLoading(true);
}

bool TScriptFiles::IsVirtualSource(const fs::path& FileName) const {
  return !FSourceFileName.empty() && IsSameFile(FSourceFileName, FileName);
}

void TScriptFiles::RememberSourceStamp(const fs::path& FileName) { FSourceStamp = ReadFileStamp(FileName); }

void TScriptFiles::ClearVirtualSource() {
  FSourceFileName.clear();
  FSourceStamp = {};
}

bool TScriptFiles::HoldsLargeFile() const { return FStore.IsHooked() || FLoading; }

bool TScriptFiles::ReloadVirtualSource(bool PendingRun, int32_t MaxRows) {
  if (FSourceFileName.empty()) {
    FUi.Toast("The source filename is no longer available.");
    return false;
  }
  const bool can_save = HasDiskSpaceForEdit(FSourceFileName, /*Opening=*/true);
  FHost.DataSQL->SetGutterDigits(kLargeGutterDigits);
  FStore.SetAllowEditing(can_save);
  if (FHost.ReadOnlyLabel)
    FHost.ReadOnlyLabel->setVisible(!can_save);
  RememberSourceStamp(FSourceFileName);
  FPendingDiscardRun = PendingRun;
  FPendingDiscardRunMaxRows = MaxRows;
  OpenStore(FSourceFileName);
  SetVirtualLoading(true);
  return true;
}

// ---- Running ----------------------------------------------------------------------------------------

bool TScriptFiles::RunFromDisk(int32_t MaxRows) {
  if (!FSourceFileName.empty())
    return FHost.RunFile && FHost.RunFile(FSourceFileName.string(), MaxRows);
  // No file to run from: the store's text goes to a private temporary script first.
  DeleteTempRunScript();
  FTempRunScript = MakePrivateRunScript();
  if (!SaveVirtualFile(FTempRunScript))
    return false;
  return FHost.RunFile && FHost.RunFile(FTempRunScript.string(), MaxRows);
}

TScriptFiles::TRunStart TScriptFiles::RunLargeFile(int32_t MaxRows) {
  if (FPendingDiscardRun)
    return TRunStart::rsNotStarted; // a run already waits for the reload
  try {
    if (!FHost.DataSQL->Modified())
      return RunFromDisk(MaxRows) ? TRunStart::rsStarted : TRunStart::rsNotStarted;
    switch (FUi.Ask("Run Modified Script", kRunModifiedText, mtConfirmation, {mbYes, mbNo, mbCancel})) {
    case mrYes:
      if (FSourceFileName.empty())
        return RunFromDisk(MaxRows) ? TRunStart::rsStarted : TRunStart::rsNotStarted;
      if (!SaveVirtualFile(FSourceFileName) || FHost.DataSQL->Modified())
        return TRunStart::rsNotStarted;
      return RunFromDisk(MaxRows) ? TRunStart::rsStarted : TRunStart::rsNotStarted;
    case mrNo: return ReloadVirtualSource(/*PendingRun=*/true, MaxRows) ? TRunStart::rsPending : TRunStart::rsNotStarted;
    default: return TRunStart::rsNotStarted;
    }
  } catch (const std::exception& e) {
    // The save before the run failed: nothing runs, and the user is told why.
    FUi.Toast(e.what());
    return TRunStart::rsNotStarted;
  }
}

void TScriptFiles::DeleteTempRunScript() {
  if (FTempRunScript.empty())
    return;
  DeletePrivateRunScript(FTempRunScript);
  FTempRunScript.clear();
}

bool TScriptFiles::ConfirmCloseWithChanges() {
  if (!FStore.IsHooked() || !FHost.DataSQL->Modified())
    return true;
  switch (FUi.Ask("Unsaved Changes", kUnsavedText, mtConfirmation, {mbYes, mbNo, mbCancel})) {
  case mrYes:
    try {
      if (!FSourceFileName.empty())
        SaveVirtualFile(FSourceFileName);
    } catch (const std::exception& e) {
      // The save failed: the tab stays open with its edits, and the user is told why.
      FUi.Toast(e.what());
    }
    return !FHost.DataSQL->Modified();
  case mrNo: return true;
  default: return false;
  }
}

// ---- Keys -----------------------------------------------------------------------------------------

void TScriptFiles::WatchSaveKey(QObject& Widget) { Widget.installEventFilter(this); }

void TScriptFiles::WhenStructured(std::function<void(bool Structured)> Then) {
  if (!FLoading) {
    Then(FStore.IsHooked());
    return;
  }
  FWhenStructured.push_back(std::move(Then));
}

void TScriptFiles::RunWhenStructured() {
  // A load started since waits on: what waited wants the file that is shown.
  if (FDestroying || FLoading)
    return;
  std::vector<std::function<void(bool)>> waiting = std::move(FWhenStructured);
  FWhenStructured.clear();
  for (const auto& then : waiting)
    then(FStore.IsHooked());
}

bool TScriptFiles::AwaitEndKey(const QKeyEvent& Key) {
  if (!FEndKeyAwaited) {
    FEndKeyAwaited = true;
    const Qt::KeyboardModifiers modifiers = Key.modifiers();
    WhenStructured([this, modifiers](bool) {
      FEndKeyAwaited = false;
      // The key the editor did not take while the file was structured.
      QKeyEvent end(QEvent::KeyPress, Qt::Key_End, modifiers);
      QCoreApplication::sendEvent(FHost.DataSQL, &end);
    });
  }
  return true;
}

bool TScriptFiles::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::KeyPress)
    return QObject::eventFilter(Watched, Event);
  auto* key = static_cast<QKeyEvent*>(Event);
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // The end of a file still being structured is the end of its first page: Ctrl+End waits for
  // the whole file instead (the editor then takes the key as usual).
  if (Watched == FHost.DataSQL && FLoading && key->key() == Qt::Key_End &&
      (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
    return AwaitEndKey(*key);
  // Ctrl+O imports in the query editor only; Ctrl+S saves wherever it is watched.
  if (Watched == FHost.DataSQL && mods == Qt::ControlModifier && key->key() == Qt::Key_O) {
    ImportFile();
    return true;
  }
  if (mods == Qt::ControlModifier && key->key() == Qt::Key_S) {
    Save();
    return true;
  }
  return QObject::eventFilter(Watched, Event);
}

} // namespace orv::ui
