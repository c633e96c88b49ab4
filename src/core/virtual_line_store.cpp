/*
 * Keeps a text as an ordered list of spans: untouched lines refer to the file behind FList, edited
 * or inserted ones to blocks held in memory, so editing leaves the file alone. FindLineSpan
 * resolves a line index to a span, and text edits are built from RemoveLineRange and InsertSpanAt,
 * which both end in NormalizeSpans to restore the counts. The list must be opened, directly or on
 * a worker thread, before FinishScan builds the first span. A save encodes the lines in order
 * through a chunk writer, either from the store itself or from a snapshot that owns copies of the
 * edit blocks.
 */
#include "core/virtual_line_store.h"

#include "core/buffered_file_stream.h"
#include "core/byte_stream.h"
#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "platform/safe_file.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv {

namespace {

// Lines of a text by the string list's rules: CR LF, LF or CR end a line; a final break adds
// no empty line.
std::vector<std::string> TextLines(const std::string& Text) {
  // "a\r\nb\n" gives "a" and "b", while "\n" alone gives one empty line.
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c != '\r' && c != '\n') {
      current += c;
      continue;
    }
    lines.push_back(std::move(current));
    // A moved-from string has unspecified content, so it is emptied explicitly before the next
    // line is gathered.
    current.clear();
    if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
      ++i;
  }
  if (!current.empty())
    lines.push_back(std::move(current));
  return lines;
}

// Output gathered into large pieces, so that a save of many short lines makes few writes.
class TChunkWriter {
public:
  // Only a reference to Out is kept, so the caller's std::function must outlive the writer; a
  // lambda passed directly would become a temporary that dies at once.
  explicit TChunkWriter(const std::function<void(std::string_view)>& Out) : FOut(Out) {}
  ~TChunkWriter() = default;
  void Add(std::string_view Bytes) {
    FBuffer += Bytes;
    // Pieces are not split: the buffer may pass kChunk by the length of the last addition and then
    // goes out whole.
    if (FBuffer.size() >= kChunk)
      Flush();
  }
  // Has to be called after the last Add, because the destructor writes nothing; what is still
  // gathered when an exception ends a save is dropped.
  void Flush() {
    if (!FBuffer.empty())
      FOut(FBuffer);
    FBuffer.clear();
  }

private:
  static constexpr size_t kChunk = 1 << 20;
  const std::function<void(std::string_view)>& FOut;
  std::string FBuffer;
};

TTextEncoding WriteEncoding(std::optional<TTextEncoding> Encoding) {
  return Encoding.value_or(TTextEncoding::teUTF8);
}

} // namespace

ESynEditStringList::ESynEditStringList(int64_t Index)
    : std::out_of_range(fmt::format("Invalid stringlist index {}", Index)) {}

// ---- TVirtualEditBlock ----

TVirtualEditBlock::TVirtualEditBlock(std::vector<std::string> SourceLines)
    : FLines(std::move(SourceLines)), FFlags(FLines.size(), 0), FRanges(FLines.size(), nullptr),
      FObjects(FLines.size(), nullptr) {
  // Running totals of UTF-16 lengths, one entry more than there are lines: "ab" and "c" give 0, 2,
  // 3. A line's length is then the difference of two neighbours, and the last entry is the block's
  // total. Line breaks are not counted.
  FCharOffsets.reserve(FLines.size() + 1);
  FCharOffsets.push_back(0);
  for (const auto& line : FLines)
    FCharOffsets.push_back(FCharOffsets.back() + Utf16Length(line));
}

// Lines, flags and offsets are copied in full; of ranges and objects only the pointers are copied,
// so both blocks refer to the same targets.
std::unique_ptr<TVirtualEditBlock> TVirtualEditBlock::Clone() const { return std::make_unique<TVirtualEditBlock>(*this); }

// Outside the block a shared empty string is returned, so the reference is valid for any index;
// otherwise it lives only as long as the block.
const std::string& TVirtualEditBlock::GetLine(int64_t Index) const {
  static const std::string empty;
  return Inside(Index) ? FLines[static_cast<size_t>(Index)] : empty;
}

int64_t TVirtualEditBlock::LineLength(int64_t Index) const {
  return Inside(Index) ? FCharOffsets[static_cast<size_t>(Index) + 1] - FCharOffsets[static_cast<size_t>(Index)] : 0;
}

// Clamps instead of failing: a negative index gives 0, and the line count or anything above it
// gives the block's total.
int64_t TVirtualEditBlock::GetCharIndex(int64_t Index) const {
  if (Index < 0)
    return 0;
  if (Index >= static_cast<int64_t>(FCharOffsets.size()))
    return FCharOffsets.back();
  return FCharOffsets[static_cast<size_t>(Index)];
}

int64_t TVirtualEditBlock::GetRangeCharCount(int64_t StartIndex, int64_t LineCount) const {
  if (LineCount <= 0 || !Inside(StartIndex))
    return 0;
  return GetCharIndex(std::min(StartIndex + LineCount, Count())) - GetCharIndex(StartIndex);
}

TSynLineChangeFlags TVirtualEditBlock::GetChangeFlags(int64_t Index) const {
  return Inside(Index) ? FFlags[static_cast<size_t>(Index)] : 0;
}
void TVirtualEditBlock::SetChangeFlags(int64_t Index, TSynLineChangeFlags Value) {
  if (Inside(Index))
    FFlags[static_cast<size_t>(Index)] = Value;
}
void* TVirtualEditBlock::GetRange(int64_t Index) const {
  return Inside(Index) ? FRanges[static_cast<size_t>(Index)] : nullptr;
}
void TVirtualEditBlock::SetRange(int64_t Index, void* Value) {
  if (Inside(Index))
    FRanges[static_cast<size_t>(Index)] = Value;
}
void* TVirtualEditBlock::GetObject(int64_t Index) const {
  return Inside(Index) ? FObjects[static_cast<size_t>(Index)] : nullptr;
}
void TVirtualEditBlock::SetObject(int64_t Index, void* Value) {
  if (Inside(Index))
    FObjects[static_cast<size_t>(Index)] = Value;
}

// ---- TVirtualSynEditSaveSnapshot ----

TVirtualSynEditSaveSnapshot::TVirtualSynEditSaveSnapshot(std::filesystem::path SourceFileName, int32_t RowCapacity,
                                                         std::optional<TTextEncoding> Encoding, std::string LineBreak,
                                                         bool TrailingLineBreak)
    : FSourceFileName(std::move(SourceFileName)), FRowCapacity(RowCapacity), FEncoding(Encoding),
      FLineBreak(std::move(LineBreak)), FTrailingLineBreak(TrailingLineBreak) {}

TVirtualSynEditSaveSnapshot::~TVirtualSynEditSaveSnapshot() = default;

// Takes ownership and returns the block's position, which a save span stores as its
// EditBlockIndex.
int32_t TVirtualSynEditSaveSnapshot::AddEditBlock(std::unique_ptr<TVirtualEditBlock> Block) {
  FEditBlocks.push_back(std::move(Block));
  return static_cast<int32_t>(FEditBlocks.size() - 1);
}

// Joins the spans in order, with breaks between lines rather than after each. Nothing of the store
// is used, only the snapshot's own members and the file it names.
void TVirtualSynEditSaveSnapshot::Write(const std::function<void(std::string_view)>& Out) const {
  const TTextEncoding encoding = WriteEncoding(FEncoding);
  // A separate list opened on the same file, so that writing does not share the store's FList. It
  // is local and therefore gone when Write returns.
  std::unique_ptr<TVirtualStringList2> source;
  if (!FSourceFileName.empty()) {
    source = std::make_unique<TVirtualStringList2>(FSourceFileName, FRowCapacity);
    try {
      source->Open();
    } catch (const std::exception&) {
      throw std::runtime_error(
          fmt::format("Unable to open virtual source file \"{}\" for saving.", FSourceFileName.string()));
    }
  }
  TChunkWriter out(Out);
  // The preamble goes out before any line, even when there are no spans.
  out.Add(EncodingPreamble(encoding));
  // Encoded once up front, since the same bytes are repeated between all lines.
  const std::string line_break = EncodeText(FLineBreak, encoding);
  // Tracks the first line across span borders; a check on k alone would lose the break between two
  // spans.
  bool first = true;
  for (const TVirtualSaveSpan& span : FSpans) {
    for (int64_t k = 0; k < span.LineCount; ++k) {
      if (!first)
        out.Add(line_break);
      first = false;
      const int64_t line = span.StartLine + k;
      if (span.Source == TVirtualSpanSource::vssEdit)
        out.Add(EncodeText(FEditBlocks.at(static_cast<size_t>(span.EditBlockIndex))->GetLine(line), encoding));
      else if (source)
        out.Add(EncodeText(source->Strings(static_cast<int32_t>(line)), encoding));
    }
  }
  // Without a line there is nothing to end, so an empty text gets no final break.
  if (FTrailingLineBreak && !first)
    out.Add(line_break);
  out.Flush();
}

void TVirtualSynEditSaveSnapshot::SaveToStream(TByteStream& Stream) const {
  Write([&](std::string_view Bytes) { Stream.Write(Bytes.data(), Bytes.size()); });
}

void TVirtualSynEditSaveSnapshot::SaveToFile(const std::filesystem::path& Target) const {
  platform::TSafeFile file(Target);
  Write([&](std::string_view Bytes) { file.Write(Bytes); });
  // Reached only when every write succeeded; an exception from Write skips it. The source list
  // opened in Write is closed by then, which matters when Target is the source file itself.
  file.Commit();
}

// ---- TVirtualSynEditStringList ----

struct TVirtualSynEditStringList::TLoadState {
  // Shared between the store, the worker thread and the closure posted to the main thread through
  // a shared_ptr, so that each can still look at it after the store has dropped its own reference.
  // Done and Cancelled are both set under Mutex, because the worker may be waiting on Changed for
  // either.
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Cancelled = false; // written by the main thread only
  bool Done = false;
};

TVirtualSynEditStringList::TVirtualSynEditStringList() : FList(std::make_unique<TVirtualStringList2>()) {}

TVirtualSynEditStringList::~TVirtualSynEditStringList() {
  try {
    Clear();
  } catch (...) {
    // A destructor: nothing may leave it. The hooked editor is the window's, which may raise
    // an exception type of its own; a failing editor must not stop the store's end, and what
    // failed is kept as a diagnostic.
    AddCaughtDiagnostic("line store", "Clearing the store at its end failed");
  }
}

void TVirtualSynEditStringList::SetAllowEditing(bool Value) {
  FAllowEditing = Value;
  // During a load the worker is using the list, so only the flag is stored; HookEditor reads it
  // when the load ends.
  if (!FLoad)
    FList->SetIsReadOnly(!Value);
}

void TVirtualSynEditStringList::SetListFileName(const std::filesystem::path& FileName) {
  // Clearing first stops a running load and releases the editor before the list gets another file.
  Clear();
  FList->SetListFileName(FileName);
}

void TVirtualSynEditStringList::Open(TLineStoreEditor* Editor) {
  FList->SetIsReadOnly(!FAllowEditing);
  FList->Open();
  // The spans must exist before the editor is hooked, since it reads its lines through them.
  FinishScan();
  if (Editor)
    HookEditor(Editor);
}

void TVirtualSynEditStringList::Open(TLineStoreEditor* Editor, const std::filesystem::path& FileName) {
  SetListFileName(FileName);
  Open(Editor);
}

void TVirtualSynEditStringList::FinishScan() {
  // Decides whether saves take their encoding from the file and whether a snapshot names a source.
  FHasFile = !FList->ListFileName().empty();
  // A save keeps the file's own breaks: writing CR LF into every LF script opened here would
  // change each line of a file the user only touched once.
  LineBreak = FList->FirstLineBreak().empty() ? "\r\n" : FList->FirstLineBreak();
  DetectTrailingLineBreak();
  // Comes after the scan because it takes line count, width and character total from the list.
  ResetSpans();
}

bool TVirtualSynEditStringList::Loading() const { return FLoad != nullptr; }

// Scans the file on a worker thread and finishes on the main thread. Called on the main thread, it
// reports Finished there from the posted closure; called from another thread, Finished runs on the
// worker once the main thread has done its part. Finished gets an empty text on success and the
// exception's message on failure.
void TVirtualSynEditStringList::OpenInThread(TLineStoreEditor* Editor, const std::filesystem::path& FileName,
                                             TMainThreadQueue& Queue, TFinishedEvent Finished) {
  // Also ends an earlier load: its thread must be joined or detached before FLoadThread is
  // assigned below, because assigning to a joinable std::thread terminates the program.
  SetListFileName(FileName);
  const bool on_main = Queue.IsMainThread();
  // The editor is only remembered here; it is hooked when the scan has succeeded, so it does not
  // see a half-read list.
  const auto remember = [this, Editor] {
    UnhookEditor();
    FHookedEditor = Editor;
  };
  if (on_main)
    remember();
  else
    Queue.Send(remember);
  auto state = std::make_shared<TLoadState>();
  FLoad = state;
  FList->SetIsReadOnly(!FAllowEditing);
  FLoadThread = std::thread([this, state, &Queue, Finished = std::move(Finished), on_main] {
    std::string error;
    try {
      FList->Open();
    } catch (const EScanStopped&) {
      // The load was stopped on purpose (the editor closed or opened another file): the one
      // who stopped it has moved on, and there is nothing to report.
      return;
    } catch (const std::exception& e) {
      error = e.what();
    }
    // On the main thread, unless the store was cleared meanwhile (then `this` may be gone).
    Queue.Post([this, state, error, Finished, on_main] {
      // Tested before any member is touched, through the captured state and not through the store.
      if (state->Cancelled)
        return;
      if (error.empty()) {
        FinishScan();
        if (FHookedEditor)
          HookEditor(FHookedEditor);
      }
      // Before Finished, so that Loading() is already false in the handler and a new load can be
      // started from it.
      FLoad.reset();
      if (on_main && Finished)
        Finished(*this, error);
      {
        // From here on only the captured state is used, since a Finished handler on the main
        // thread may have cleared or destroyed the store.
        std::lock_guard lock(state->Mutex);
        state->Done = true;
      }
      state->Changed.notify_all();
    });
    if (on_main)
      return;
    {
      std::unique_lock lock(state->Mutex);
      // The predicate covers both ways out: the main thread finished its part, or StopLoad gave
      // the load up. It also guards against spurious wake-ups and a notification sent before the
      // wait began.
      state->Changed.wait(lock, [&] { return state->Done || state->Cancelled; });
      if (state->Cancelled)
        return;
    }
    if (Finished)
      Finished(*this, error);
  });
}

// Ends a load in a fixed order: stop the scan, mark the state cancelled, wake a waiting worker,
// then join. Joining first could wait for the whole scan, or forever for a worker that is itself
// waiting for Done or Cancelled.
void TVirtualSynEditStringList::StopLoad() {
  if (FLoad) {
    FList->Stop();
    {
      // Set under the lock so that the change cannot fall between the worker's check and its going
      // to sleep, which would lose the notification.
      std::lock_guard lock(FLoad->Mutex);
      FLoad->Cancelled = true;
    }
    FLoad->Changed.notify_all();
  }
  if (FLoadThread.joinable()) {
    if (FLoadThread.get_id() == std::this_thread::get_id())
      FLoadThread.detach(); // cleared from its own Finished: the thread ends by itself
    else
      FLoadThread.join();
  }
  FLoad.reset();
}

void TVirtualSynEditStringList::DetectTrailingLineBreak() {
  // The answer for no file, a vanished file, an empty file or a failed read.
  TrailingLineBreak = false;
  const auto& name = FList->ListFileName();
  std::error_code error;
  if (name.empty() || !std::filesystem::exists(name, error))
    return;
  try {
    TBufferedFileStream file(name, TFileMode::fmOpenRead);
    const int64_t size = file.Size();
    if (size == 0)
      return;
    // The tail is enough: the longest ending tested below has 3 bytes. A shorter file is taken
    // whole.
    const int64_t take = std::min<int64_t>(size, 6);
    std::string tail(static_cast<size_t>(take), '\0');
    file.Seek(size - take, TSeekOrigin::soBeginning);
    // Cut to what was really read, or the zero bytes it was filled with would take part in the
    // comparison.
    tail.resize(file.Read(tail.data(), tail.size()));
    const auto ends = [&](std::string_view End) { return std::string_view(tail).ends_with(End); };
    using namespace std::string_view_literals;
    switch (FList->Encoding()) {
    case TTextEncoding::teUTF16LE:
      // The sv suffix keeps the zero byte in the literal; as a plain C string "\r\0" would end
      // after the first character. The last two endings are U+2028 and U+2029 with the low byte
      // first.
      TrailingLineBreak = ends("\r\0"sv) || ends("\n\0"sv) || ends("\x28\x20"sv) || ends("\x29\x20"sv);
      return;
    case TTextEncoding::teUTF16BE:
      TrailingLineBreak = ends("\0\r"sv) || ends("\0\n"sv) || ends("\x20\x28"sv) || ends("\x20\x29"sv);
      return;
    case TTextEncoding::teASCII:
    case TTextEncoding::teUTF8:
      TrailingLineBreak = ends("\r") || ends("\n") || ends("\xE2\x80\xA8") || ends("\xE2\x80\xA9");
      return;
    }
  } catch (const std::exception&) {
    // Unreadable now: the save simply ends without a break.
    AddCaughtDiagnostic("line store", "The text's last line break could not be read");
  }
}

// Drops all edits and starts again with one span over the whole file, or with none when it has no
// lines. Character counts come from the list, so nothing is read line by line.
void TVirtualSynEditStringList::ResetSpans() {
  FSpans.clear();
  FEditBlocks.clear();
  FVirtualMaxWidth = FList->LongestLine();
  FVirtualCount = FList->Count();
  if (FVirtualCount > 0)
    FSpans.push_back({TVirtualSpanSource::vssBase, 0, FVirtualCount, FList->TotalCharCount(), nullptr});
}

// Walks the spans from the start, so its cost grows with the number of spans, not lines. With
// spans of 10, 1 and 89 lines, index 12 gives span 2, offset 1, and CharsBefore holds the
// characters of the first two spans. The result is a position in FSpans and is stale after any
// insertion or removal there.
std::optional<TVirtualSynEditStringList::TSpanPos> TVirtualSynEditStringList::FindLineSpan(int64_t Index) {
  if (Index < 0 || Index >= FVirtualCount)
    return std::nullopt;
  TSpanPos pos;
  int64_t first = 0;
  for (size_t k = 0; k < FSpans.size(); ++k) {
    auto& span = FSpans[k];
    if (Index < first + span.LineCount) {
      pos.Span = k;
      pos.Offset = Index - first;
      return pos;
    }
    first += span.LineCount;
    pos.CharsBefore += SpanCharCount(span);
  }
  return std::nullopt;
}

int64_t TVirtualSynEditStringList::SpanCharCount(const TVirtualLineSpan& Span) {
  // A negative CharCount means "not counted yet"; code that changes a span's borders sets it to
  // -1, and the count is then worked out here.
  if (Span.CharCount >= 0)
    return Span.CharCount;
  if (Span.LineCount <= 0)
    return 0;
  if (Span.Source == TVirtualSpanSource::vssEdit)
    return Span.EditBlock->GetRangeCharCount(Span.StartLine, Span.LineCount);
  return FList->RangeCharCount(static_cast<int32_t>(Span.StartLine), static_cast<int32_t>(Span.LineCount));
}

// Restores the rules after an edit: no empty spans, no two neighbours that could be one, known
// character counts, and FVirtualCount equal to the sum of the lines. Without merging, repeated
// edits would leave ever more spans for FindLineSpan to walk.
void TVirtualSynEditStringList::NormalizeSpans() {
  std::vector<TVirtualLineSpan> spans;
  spans.reserve(FSpans.size());
  for (auto& span : FSpans) {
    if (span.LineCount <= 0)
      continue;
    if (!spans.empty()) {
      auto& last = spans.back();
      const bool continues = last.Source == span.Source && last.EditBlock == span.EditBlock &&
                             last.StartLine + last.LineCount == span.StartLine;
      if (continues) {
        last.CharCount = SpanCharCount(last) + SpanCharCount(span);
        last.LineCount += span.LineCount;
        continue;
      }
    }
    spans.push_back(span);
  }
  FSpans = std::move(spans);
  FVirtualCount = 0;
  for (auto& span : FSpans) {
    span.CharCount = SpanCharCount(span);
    FVirtualCount += span.LineCount;
  }
}

// Puts the span before Line. A Line that no span holds, such as the line count, appends it.
void TVirtualSynEditStringList::InsertSpanAt(int64_t Line, TVirtualLineSpan Span) {
  if (Span.LineCount <= 0)
    return;
  const auto pos = FindLineSpan(Line);
  if (!pos) {
    FSpans.push_back(Span);
  } else if (pos->Offset == 0) {
    FSpans.insert(FSpans.begin() + static_cast<std::ptrdiff_t>(pos->Span), Span);
  } else {
    TVirtualLineSpan head = FSpans[pos->Span], tail = head;
    head.LineCount = pos->Offset;
    head.CharCount = -1;
    tail.StartLine += pos->Offset;
    tail.LineCount -= pos->Offset;
    tail.CharCount = -1;
    FSpans[pos->Span] = head;
    FSpans.insert(FSpans.begin() + static_cast<std::ptrdiff_t>(pos->Span) + 1, {Span, tail});
  }
  NormalizeSpans();
}

void TVirtualSynEditStringList::RemoveLineRange(int64_t Line, int64_t Count) {
  // Each round takes what one span holds from Line on; the following lines then move up, so Line
  // itself stays the same.
  while (Count > 0) {
    const auto pos = FindLineSpan(Line);
    if (!pos)
      break;
    auto& span = FSpans[pos->Span];
    const int64_t take = std::min(Count, span.LineCount - pos->Offset);
    const auto at = FSpans.begin() + static_cast<std::ptrdiff_t>(pos->Span);
    if (pos->Offset == 0 && take == span.LineCount) {
      FSpans.erase(at);
    } else if (pos->Offset == 0) {
      span.StartLine += take;
      span.LineCount -= take;
      span.CharCount = -1;
    } else if (pos->Offset + take == span.LineCount) {
      span.LineCount -= take;
      span.CharCount = -1;
    } else {
      // A hole in the middle: taking 2 lines at offset 3 from a span of 10 leaves a head of 3 and
      // a tail of 5 starting 5 lines later. The tail is copied before the head is shortened.
      TVirtualLineSpan tail = span;
      tail.StartLine += pos->Offset + take;
      tail.LineCount -= pos->Offset + take;
      tail.CharCount = -1;
      span.LineCount = pos->Offset;
      span.CharCount = -1;
      FSpans.insert(at + 1, tail);
    }
    // Kept current within the loop, because FindLineSpan tests its index against this count.
    FVirtualCount -= take;
    Count -= take;
  }
  NormalizeSpans();
}

// The store owns the block until ResetSpans or Clear. Spans hold bare pointers to it, and removing
// a span does not free its block.
TVirtualEditBlock& TVirtualSynEditStringList::NewBlock(std::vector<std::string> Lines) {
  FEditBlocks.push_back(std::make_unique<TVirtualEditBlock>(std::move(Lines)));
  return *FEditBlocks.back();
}

// Gives the block and the line within it for a line about to receive a flag, range or object. A
// file line is first turned into an edit block of its own with the same text, since only blocks
// can store these.
std::pair<TVirtualEditBlock*, int64_t> TVirtualSynEditStringList::EditBlockForLine(int64_t Index) {
  const auto pos = FindLineSpan(Index);
  if (!pos)
    return {nullptr, 0};
  const auto& span = FSpans[pos->Span];
  if (span.Source == TVirtualSpanSource::vssEdit)
    return {span.EditBlock, span.StartLine + pos->Offset};
  // The text is fetched before the line is removed; afterwards Index would name the following
  // line.
  TVirtualEditBlock& block = NewBlock({Strings(Index)});
  RemoveLineRange(Index, 1);
  InsertSpanAt(Index, {TVirtualSpanSource::vssEdit, 0, 1, -1, &block});
  return {&block, 0};
}

void TVirtualSynEditStringList::CheckIndex(int64_t Index) const {
  if (Index < 0 || Index >= FVirtualCount)
    throw ESynEditStringList(Index);
}

// Reads from the edit block or the file list, whichever the span names; an index outside the text
// gives an empty string.
std::string TVirtualSynEditStringList::Strings(int64_t Index) {
  const auto pos = FindLineSpan(Index);
  if (!pos)
    return {};
  const auto& span = FSpans[pos->Span];
  if (span.Source == TVirtualSpanSource::vssEdit)
    return span.EditBlock->GetLine(span.StartLine + pos->Offset);
  return FList->Strings(static_cast<int32_t>(span.StartLine + pos->Offset));
}

int64_t TVirtualSynEditStringList::LineCharLength(int64_t Index) {
  const auto pos = FindLineSpan(Index);
  if (!pos)
    return 0;
  const auto& span = FSpans[pos->Span];
  if (span.Source == TVirtualSpanSource::vssEdit)
    return span.EditBlock->LineLength(span.StartLine + pos->Offset);
  return FList->LineCharLength(static_cast<int32_t>(span.StartLine + pos->Offset));
}

int64_t TVirtualSynEditStringList::LineCharIndex(int64_t Index) {
  const auto pos = FindLineSpan(Index);
  if (!pos)
    return 0;
  const auto& span = FSpans[pos->Span];
  // A span may start inside its block, so the position is taken relative to the span's first line:
  // 100 characters before, the line at 14 in the block and the span's start at 10 give 104.
  if (span.Source == TVirtualSpanSource::vssEdit)
    return pos->CharsBefore + span.EditBlock->GetCharIndex(span.StartLine + pos->Offset) -
           span.EditBlock->GetCharIndex(span.StartLine);
  const auto start = static_cast<int32_t>(span.StartLine);
  return pos->CharsBefore + FList->LineCharIndex(start + static_cast<int32_t>(pos->Offset)) -
         FList->LineCharIndex(start);
}

// File lines have no range, flags or object; the three getters answer with null or 0 and, unlike
// the setters, do not turn the line into an edit block.
void* TVirtualSynEditStringList::GetRange(int64_t Index) {
  const auto pos = FindLineSpan(Index);
  if (!pos || FSpans[pos->Span].Source != TVirtualSpanSource::vssEdit)
    return nullptr;
  return FSpans[pos->Span].EditBlock->GetRange(FSpans[pos->Span].StartLine + pos->Offset);
}

TSynLineChangeFlags TVirtualSynEditStringList::GetChangeFlags(int64_t Index) {
  const auto pos = FindLineSpan(Index);
  if (!pos || FSpans[pos->Span].Source != TVirtualSpanSource::vssEdit)
    return 0;
  return FSpans[pos->Span].EditBlock->GetChangeFlags(FSpans[pos->Span].StartLine + pos->Offset);
}

void* TVirtualSynEditStringList::GetObject(int64_t Index) {
  const auto pos = FindLineSpan(Index);
  if (!pos || FSpans[pos->Span].Source != TVirtualSpanSource::vssEdit)
    return nullptr;
  return FSpans[pos->Span].EditBlock->GetObject(FSpans[pos->Span].StartLine + pos->Offset);
}

void TVirtualSynEditStringList::PutRange(int64_t Index, void* Range) {
  CheckIndex(Index);
  const auto [block, line] = EditBlockForLine(Index);
  block->SetRange(line, Range);
}

void TVirtualSynEditStringList::SetChangeFlags(int64_t Index, TSynLineChangeFlags Value) {
  // An index outside the text is ignored here, whereas PutRange and PutObject throw.
  if (Index < 0 || Index >= FVirtualCount)
    return;
  const auto [block, line] = EditBlockForLine(Index);
  block->SetChangeFlags(line, Value);
}

void TVirtualSynEditStringList::PutObject(int64_t Index, void* Object) {
  // Checked before the first notification, so a bad index does not leave an OnChanging without its
  // OnChanged.
  CheckIndex(Index);
  Notify(OnChanging);
  const auto [block, line] = EditBlockForLine(Index);
  block->SetObject(line, Object);
  Notify(OnChanged);
}

void TVirtualSynEditStringList::Put(int64_t Index, const std::string& S) {
  CheckIndex(Index);
  // Everything the line carries is read before the removal: the old text goes to OnPut, and flags,
  // range and object move to the new block, which starts without them.
  const std::string old = Strings(Index);
  const TSynLineChangeFlags flags = GetChangeFlags(Index);
  void* range = GetRange(Index);
  void* object = GetObject(Index);
  Notify(OnChanging);
  RemoveLineRange(Index, 1);
  TVirtualEditBlock& block = NewBlock({S});
  block.SetChangeFlags(0, flags);
  block.SetRange(0, range);
  block.SetObject(0, object);
  InsertSpanAt(Index, {TVirtualSpanSource::vssEdit, 0, 1, -1, &block});
  // The width only grows here; replacing the longest line with a shorter one leaves it as it was.
  FVirtualMaxWidth = std::max(FVirtualMaxWidth, Utf16Length(S));
  if (OnPut)
    OnPut(Index, old);
  Notify(OnChanged);
}

void TVirtualSynEditStringList::DeleteLines(int64_t Index, int64_t NumLines) {
  if (NumLines <= 0)
    return;
  CheckIndex(Index);
  Notify(OnChanging);
  // Called while the lines are still there, so a handler can read them.
  if (OnBeforeDeleted)
    OnBeforeDeleted(Index, NumLines);
  // Cut at the end of the text: with 10 lines, Index 8 and NumLines 5 remove 2.
  const int64_t removed = std::min(NumLines, FVirtualCount - Index);
  RemoveLineRange(Index, removed);
  if (OnDeleted)
    OnDeleted(Index, removed);
  Notify(OnChanged);
}

void TVirtualSynEditStringList::InsertStrings(int64_t Index, const std::vector<std::string>& Strings,
                                              size_t FromIndex) {
  // Index may equal the line count, which appends; CheckIndex would refuse that.
  if (Index < 0 || Index > FVirtualCount)
    throw ESynEditStringList(Index);
  if (FromIndex >= Strings.size())
    return;
  std::vector<std::string> lines(Strings.begin() + static_cast<std::ptrdiff_t>(FromIndex), Strings.end());
  const auto n = static_cast<int64_t>(lines.size());
  Notify(OnChanging);
  TVirtualEditBlock& block = NewBlock(std::move(lines));
  // All inserted lines share one block and one span, however many there are.
  InsertSpanAt(Index, {TVirtualSpanSource::vssEdit, 0, n, -1, &block});
  for (int64_t k = 0; k < n; ++k)
    FVirtualMaxWidth = std::max(FVirtualMaxWidth, block.LineLength(k));
  if (OnInserted)
    OnInserted(Index, n);
  Notify(OnChanged);
}

void TVirtualSynEditStringList::InsertText(int64_t Index, const std::string& NewText) {
  if (NewText.empty())
    return;
  InsertStrings(Index, TextLines(NewText));
}

void TVirtualSynEditStringList::AddStrings(const std::vector<std::string>& Strings) {
  for (const auto& s : Strings) {
    // Text with line feeds is split into lines first, as each stored string has to be one line.
    // The line count is read anew for every string, which keeps them in order.
    if (s.find('\n') != std::string::npos)
      InsertText(FVirtualCount, s);
    else
      InsertStrings(FVirtualCount, {s});
  }
}

void TVirtualSynEditStringList::HookEditor(TLineStoreEditor* Editor) {
  // One editor at a time: the former one is released before the new one is remembered.
  if (FIsHooked)
    UnhookEditor();
  FHookedEditor = Editor;
  Editor->HookTextBuffer(*this);
  // Set only after the editor has taken the buffer, so a failed hook is not undone later.
  FIsHooked = true;
  if (ApplyPerformanceDefaults && FAllowEditing)
    Editor->SetPerformanceDefaults();
  Editor->SetReadOnly(!FAllowEditing);
}

void TVirtualSynEditStringList::UnhookEditor() {
  if (!FIsHooked || !FHookedEditor)
    return;
  // An editor that fails to let go keeps what it had (and stays hooked); one that cannot leave
  // read-only mode stays so. Either is kept as a diagnostic, and the store goes on.
  // The editor is the window's, which may raise an exception type of its own.
  try {
    FHookedEditor->UnHookTextBuffer();
  } catch (...) {
    AddCaughtDiagnostic("line store", "Unhooking the editor failed");
    return;
  }
  try {
    FHookedEditor->SetReadOnly(false);
  } catch (...) {
    AddCaughtDiagnostic("line store", "The unhooked editor stays read-only");
  }
  FIsHooked = false;
}

// The load is stopped first because its thread uses FList, and the editor is released before the
// lines it shows are dropped.
void TVirtualSynEditStringList::Clear() {
  StopLoad();
  UnhookEditor();
  FList->Clear();
  FSpans.clear();
  FEditBlocks.clear();
  FVirtualCount = 0;
  FVirtualMaxWidth = 0;
  FHasFile = false;
}

// Without a file there is no encoding to keep, and WriteEncoding then chooses UTF-8.
std::optional<TTextEncoding> TVirtualSynEditStringList::SaveEncoding() const {
  if (!FHasFile)
    return std::nullopt;
  return FList->Encoding();
}

void TVirtualSynEditStringList::SaveToStream(TByteStream& Stream, std::optional<TTextEncoding> Encoding) {
  // The caller's encoding goes first, then the file's, then UTF-8.
  const TTextEncoding encoding = WriteEncoding(Encoding ? Encoding : SaveEncoding());
  // A named std::function, because the chunk writer keeps a reference to it until the last Flush.
  const std::function<void(std::string_view)> sink = [&](std::string_view Bytes) {
    Stream.Write(Bytes.data(), Bytes.size());
  };
  TChunkWriter out(sink);
  out.Add(EncodingPreamble(encoding));
  const std::string line_break = EncodeText(LineBreak, encoding);
  for (int64_t i = 0; i < FVirtualCount; ++i) {
    if (i > 0)
      out.Add(line_break);
    out.Add(EncodeText(Strings(i), encoding));
  }
  if (TrailingLineBreak && FVirtualCount > 0)
    out.Add(line_break);
  out.Flush();
}

std::unique_ptr<TVirtualSynEditSaveSnapshot> TVirtualSynEditStringList::CreateSaveSnapshot() const {
  // File lines are not copied: the snapshot takes the file's name and reads them when it is
  // written.
  auto snapshot = std::make_unique<TVirtualSynEditSaveSnapshot>(FHasFile ? FList->ListFileName() : std::filesystem::path(),
                                                                FList->RowCapacity(), SaveEncoding(), LineBreak,
                                                                TrailingLineBreak);
  std::vector<TVirtualSaveSpan> spans;
  spans.reserve(FSpans.size());
  for (const auto& span : FSpans) {
    TVirtualSaveSpan save{span.Source, span.StartLine, span.LineCount, -1};
    // The whole block is cloned, so StartLine stays valid in the copy and later edits in the store
    // do not reach the snapshot.
    if (span.Source == TVirtualSpanSource::vssEdit)
      save.EditBlockIndex = snapshot->AddEditBlock(span.EditBlock->Clone());
    spans.push_back(save);
  }
  snapshot->SetSpans(std::move(spans));
  return snapshot;
}

} // namespace orv
