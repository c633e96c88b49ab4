/*
 * Sets up and tears down the editor view, and switches it between two origins of text: a list in
 * memory, which the view owns, and a store that is hooked in. Reads go through one non-owning
 * pointer, FSource, so a switch moves that pointer and then drops the state tied to the old text.
 * SetLines and HookTextBuffer both reach ResetView by way of SetSource. A background load shows a
 * placeholder from the in-memory list, with editing locked until the completion callback runs.
 */
#include "ui/widgets/syn_edit.h"

#include "core/main_thread_queue.h"
#include "ui/theme/color_list.h"

#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace orv::ui {

// ---- Line sources ------------------------------------------------------------------------------

std::string TMemoryLineSource::Line(int64_t Index) {
  return Index >= 0 && Index < LineCount() ? FLines[size_t(Index)] : std::string();
}

// Counts UTF-16 units rather than bytes, so "é" (two bytes in UTF-8) adds 1. The result is cached;
// -1 means stale, which keeps an empty list's 0 a valid cached answer.
int64_t TMemoryLineSource::MaxLineLength() {
  if (FMaxLength < 0) {
    FMaxLength = 0;
    for (const std::string& line : FLines)
      FMaxLength = std::max<int64_t>(FMaxLength, QString::fromStdString(line).size());
  }
  return FMaxLength;
}

void TMemoryLineSource::PutLine(int64_t Index, const std::string& Text) {
  if (Index < 0 || Index >= LineCount())
    throw ESynEditStringList(Index);
  FLines[size_t(Index)] = Text;
  FMaxLength = -1;
}

void TMemoryLineSource::InsertLines(int64_t Index, const std::vector<std::string>& Lines) {
  if (Index < 0 || Index > LineCount())
    throw ESynEditStringList(Index);
  FLines.insert(FLines.begin() + Index, Lines.begin(), Lines.end());
  FMaxLength = -1;
}

void TMemoryLineSource::DeleteLines(int64_t Index, int64_t Count) {
  if (Index < 0 || Index >= LineCount())
    throw ESynEditStringList(Index);
  const int64_t end = std::min(LineCount(), Index + Count);
  FLines.erase(FLines.begin() + Index, FLines.begin() + end);
  FMaxLength = -1;
}

// ---- The view ----------------------------------------------------------------------------------

TSynEdit::TSynEdit(QWidget* AParent)
    : QAbstractScrollArea(AParent), FOwnLines(std::make_unique<TMemoryLineSource>()) {
  InstallSynEditAccessible();
  FHighlighter = new TLarchSQLHighlight(this);
  FSearchPlugin = std::make_unique<TSearchTextHightlightPlugin>(this);
  FSource = FOwnLines.get();
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  setFont(font);
  FDefaultFontSize = font.pointSize();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(false);
  FBlink = new QTimer(this);
  // The flash time covers a full on-and-off cycle, so the timer runs at half of it: 1000 ms
  // toggles the caret every 500 ms.
  FBlink->setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
  connect(FBlink, &QTimer::timeout, this, [this] {
    FCaretShown = !FCaretShown;
    viewport()->update(CharRect(FCaret).adjusted(-2, 0, 2, 0));
  });
  UpdateFontMetrics();
  if (TColorList* list = ColorList())
    list->EditorColor("Editor", this);
}

TSynEdit::~TSynEdit() {
  // The store calls back into the view while it detaches: the hosts hear nothing of it.
  blockSignals(true);
  // Blocking signals does not silence these, as they are plain function objects; they are emptied
  // separately.
  OnSpecialLineColors = {};
  OnGutterText = {};
  OnGutterPaint = {};
  OnAfterPaint = {};
  // Done here and not left to member destruction: FUndo, FRedo and FChangedLines are declared
  // after FOwnStore, so they would be gone before a detaching store called back into ResetView.
  if (FOwnStore)
    FOwnStore->Clear();
  FOwnStore.reset();
}

// ---- Lines ---------------------------------------------------------------------------------------

void TSynEdit::SetSource(TEditorLineSource* Source) {
  FSource = Source;
  // The cached states are keyed by line number alone and would otherwise answer for the previous
  // text.
  ForgetCommentStates();
  ResetView();
}

void TSynEdit::ResetView() {
  std::fill(std::begin(FBookmarks), std::end(FBookmarks), 0);
  FChangedLines.clear();
  FUndo.clear();
  FRedo.clear();
  FCaret = FAnchor = {1, 1};
  FTopLine = 0;
  FLeftChar = 0;
  FWantedDisplayColumn = -1;
  RebuildWrap();
  SetModified(false);
  UpdateScrollBars();
  viewport()->update();
  emit TopLineChanged(FTopLine);
  emit CaretMoved();
}

void TSynEdit::SetLines(std::vector<std::string> Lines) {
  if (FStoreSource)
    UnHookTextBuffer();
  *FOwnLines = TMemoryLineSource(std::move(Lines), FOwnLines->LineBreak());
  // The list object was assigned in place, so its address is unchanged; the call is still needed
  // to reset the view.
  SetSource(FOwnLines.get());
  emit TextChanged();
}


std::string TSynEdit::Text() {
  std::string out;
  const std::string br = FSource->LineBreak();
  const int64_t count = FSource->LineCount();
  for (int64_t i = 0; i < count; ++i) {
    // Breaks go between lines only: "a" and "b" give "a\r\nb" with a CR LF source, with no break
    // at the end.
    if (i > 0)
      out += br;
    out += FSource->Line(i);
  }
  return out;
}

int64_t TSynEdit::LineCount() const { return std::max<int64_t>(1, FSource->LineCount()); }

std::string TSynEdit::LineText(int64_t Index) const {
  return Index >= 0 && Index < FSource->LineCount() ? FSource->Line(Index) : std::string();
}

QString TSynEdit::LineQText(int64_t Index) const { return QString::fromStdString(LineText(Index)); }

void TSynEdit::HookTextBuffer(TVirtualSynEditStringList& Store) {
  FStoreSource = std::make_unique<TStoreLineSource>(Store);
  SetSource(FStoreSource.get());
  emit TextChanged();
}

void TSynEdit::UnHookTextBuffer() {
  if (!FStoreSource)
    return;
  // FSource must leave the adapter before the next line frees it.
  FSource = FOwnLines.get();
  FStoreSource.reset();
  ForgetCommentStates();
  ResetView();
  emit TextChanged();
}

void TSynEdit::SetReadOnly(bool ReadOnly) { FReadOnly = ReadOnly; }

void TSynEdit::SetModified(bool Value) {
  if (FModified == Value)
    return;
  FModified = Value;
  emit ModifiedChanged(Value);
}

void TSynEdit::LoadFileInBackground(const std::filesystem::path& FileName, TMainThreadQueue& Queue,
                                    std::function<void(const std::string& Error)> Finished) {
  if (FOwnStore)
    FOwnStore->Clear();
  else
    FOwnStore = std::make_unique<TVirtualSynEditStringList>();
  // Takes the caller's read-only setting, so it has to come before the temporary lock below.
  FOwnStore->SetAllowEditing(!FReadOnly);
  SetLines({kWaitingText});
  const bool read_only = FReadOnly;
  FReadOnly = true; // the waiting text is not for editing
  FOwnStore->OpenInThread(
      this, FileName, Queue,
      [this, FileName, read_only, Finished = std::move(Finished)](TVirtualSynEditStringList&, const std::string& Error) {
        // Restored first, so that Finished already sees the view's real read-only state, on
        // failure as well.
        FReadOnly = read_only;
        if (!Error.empty())
          SetLines({"Unable to open \"" + FileName.string() + "\"", Error});
        if (Finished)
          Finished(Error);
      });
}

} // namespace orv::ui
