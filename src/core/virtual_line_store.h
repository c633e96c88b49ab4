#pragma once
// TVirtualSynEditStringList: the line store that lets an editor show and edit a text file of any
// size. The file stays on disk behind a paged list; the document is a sequence of spans, each a
// run of lines of the file or of an edit block (a small array of lines an edit made). Edits cut
// spans and add blocks; a save streams the spans out, and a save snapshot lets the save run on
// another thread while the editor goes on.

#include "core/paged_string_list.h"
#include "core/text_encoding.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orv {

class TByteStream;
class TMainThreadQueue;
class TVirtualSynEditStringList;

/// An index outside the document: "Invalid stringlist index %d".
class ESynEditStringList : public std::out_of_range {
public:
  explicit ESynEditStringList(int64_t Index);
};

/// Per-line change flags of an editor (modified since load, saved since modified).
using TSynLineChangeFlags = uint8_t;

/// What an editor view offers the store: it shows the store's lines in place of its own while
/// hooked, and goes back to its own lines (a waiting text, say) when unhooked.
class TLineStoreEditor {
public:
  virtual ~TLineStoreEditor() = default;
  virtual void HookTextBuffer(TVirtualSynEditStringList& Store) = 0;
  virtual void UnHookTextBuffer() = 0;
  virtual void SetReadOnly(bool ReadOnly) = 0;
  /// Code folding and word wrap off, for large editable texts.
  virtual void SetPerformanceDefaults() = 0;
};

enum class TVirtualSpanSource { vssBase, vssEdit };

/// Lines made by one edit; they never change after creation.
class TVirtualEditBlock {
public:
  explicit TVirtualEditBlock(std::vector<std::string> SourceLines);
  std::unique_ptr<TVirtualEditBlock> Clone() const;

  int64_t Count() const { return static_cast<int64_t>(FLines.size()); }
  /// Empty outside the block.
  const std::string& GetLine(int64_t Index) const;
  int64_t LineLength(int64_t Index) const;
  /// Characters before line Index; 0 below 0, all characters beyond the table.
  int64_t GetCharIndex(int64_t Index) const;
  int64_t GetRangeCharCount(int64_t StartIndex, int64_t LineCount) const;
  /// Reads outside the block give nothing; writes outside it are ignored.
  TSynLineChangeFlags GetChangeFlags(int64_t Index) const;
  void SetChangeFlags(int64_t Index, TSynLineChangeFlags Value);
  void* GetRange(int64_t Index) const;
  void SetRange(int64_t Index, void* Value);
  void* GetObject(int64_t Index) const;
  void SetObject(int64_t Index, void* Value);

private:
  bool Inside(int64_t Index) const { return Index >= 0 && Index < Count(); }

  std::vector<std::string> FLines;
  std::vector<TSynLineChangeFlags> FFlags;
  std::vector<void*> FRanges;
  std::vector<void*> FObjects; // not owned
  std::vector<int64_t> FCharOffsets;
};

struct TVirtualLineSpan {
  TVirtualSpanSource Source = TVirtualSpanSource::vssBase;
  int64_t StartLine = 0;
  int64_t LineCount = 0;
  int64_t CharCount = -1; // -1 until counted
  TVirtualEditBlock* EditBlock = nullptr;
};

struct TVirtualSaveSpan {
  TVirtualSpanSource Source = TVirtualSpanSource::vssBase;
  int64_t StartLine = 0;
  int64_t LineCount = 0;
  int32_t EditBlockIndex = -1;
};

/// The document as it was when the snapshot was taken: the file's name and form, the spans and
/// clones of the edited lines. It never touches the store, so it may be saved on any one thread.
class TVirtualSynEditSaveSnapshot {
public:
  TVirtualSynEditSaveSnapshot(std::filesystem::path SourceFileName, int32_t RowCapacity,
                              std::optional<TTextEncoding> Encoding, std::string LineBreak,
                              bool TrailingLineBreak);
  ~TVirtualSynEditSaveSnapshot();

  int32_t AddEditBlock(std::unique_ptr<TVirtualEditBlock> Block);
  void SetSpans(std::vector<TVirtualSaveSpan> Spans) { FSpans = std::move(Spans); }

  /// Writes the document; the source file is read meanwhile, so Stream must not be that file.
  /// Throws "Unable to open virtual source file "name" for saving." when the source cannot be read.
  void SaveToStream(TByteStream& Stream) const;
  /// Writes the document to Target through a temporary file renamed over it (Target may be the
  /// source file itself); a failure leaves Target as it was.
  void SaveToFile(const std::filesystem::path& Target) const;

private:
  void Write(const std::function<void(std::string_view)>& Out) const;

  std::filesystem::path FSourceFileName;
  int32_t FRowCapacity;
  std::optional<TTextEncoding> FEncoding;
  std::string FLineBreak;
  bool FTrailingLineBreak;
  std::vector<TVirtualSaveSpan> FSpans;
  std::vector<std::unique_ptr<TVirtualEditBlock>> FEditBlocks;
};

class TVirtualSynEditStringList {
public:
  /// Raised when a background open ends: Error is empty on success, else why it failed.
  using TFinishedEvent = std::function<void(TVirtualSynEditStringList& Sender, const std::string& Error)>;

  TVirtualSynEditStringList();
  /// Stops and joins a background open, detaches the editor.
  ~TVirtualSynEditStringList();
  TVirtualSynEditStringList(const TVirtualSynEditStringList&) = delete;
  TVirtualSynEditStringList& operator=(const TVirtualSynEditStringList&) = delete;

  /// Scans the file on this thread and hooks Editor (none: nothing to hook). Throws EFOpenError.
  void Open(TLineStoreEditor* Editor);
  void Open(TLineStoreEditor* Editor, const std::filesystem::path& FileName);
  /// Scans the file on a thread of its own; Editor is detached meanwhile (it shows its own
  /// lines, and Count is 0), then hooked on the main thread through Queue. Finished is raised
  /// on the main thread when this was called there, else on the worker; a failed open raises it
  /// with the failure and leaves the editor detached. Clearing the store stops the scan.
  void OpenInThread(TLineStoreEditor* Editor, const std::filesystem::path& FileName, TMainThreadQueue& Queue,
                    TFinishedEvent Finished);
  /// Whether a background open is still running (until its Finished).
  bool Loading() const;

  /// Clears the store (detaching the editor), then names the file.
  void SetListFileName(const std::filesystem::path& FileName);
  const std::filesystem::path& ListFileName() const { return FList->ListFileName(); }
  void SetAllowEditing(bool Value);
  bool AllowEditing() const { return FAllowEditing; }
  bool ApplyPerformanceDefaults = true;
  void SetRowCapacity(int32_t Value) { FList->SetRowCapacity(Value); }
  int32_t RowCapacity() const { return FList->RowCapacity(); }
  TTextEncoding Encoding() const { return FList->Encoding(); }
  int64_t TotalBytes() const { return FList->TotalBytes(); }
  bool IsHooked() const { return FIsHooked; }
  int64_t MaxWidth() const { return FVirtualMaxWidth; }
  /// The line break written between lines: the one the file's first line ends with, CR LF when
  /// it has none; the owner may set another.
  std::string LineBreak = "\r\n";
  /// Whether the file ended with a line break, so that a save ends with one too.
  bool TrailingLineBreak = false;

  int64_t Count() const { return FVirtualCount; }
  /// The line's text; empty outside 0..Count-1.
  std::string Strings(int64_t Index);
  int64_t GetTextWidth(int64_t Index) { return LineCharLength(Index); }
  int64_t LineCharLength(int64_t Index);
  /// Characters before line Index (breaks not counted); 0 outside the document.
  int64_t LineCharIndex(int64_t Index);

  /// Ranges, flags and objects live only on lines of edit blocks; file lines have none.
  void* GetRange(int64_t Index);
  TSynLineChangeFlags GetChangeFlags(int64_t Index);
  void* GetObject(int64_t Index);
  /// Writing turns a file line into a one-line block, without a change notification. PutRange
  /// and PutObject throw ESynEditStringList outside the document; SetChangeFlags ignores it.
  void PutRange(int64_t Index, void* Range);
  void SetChangeFlags(int64_t Index, TSynLineChangeFlags Value);
  void PutObject(int64_t Index, void* Object);

  /// The edits; an index outside the document throws ESynEditStringList.
  void Put(int64_t Index, const std::string& S);
  void DeleteLines(int64_t Index, int64_t NumLines);
  /// Index may be Count (append); beyond it throws.
  void InsertStrings(int64_t Index, const std::vector<std::string>& Strings, size_t FromIndex = 0);
  void InsertText(int64_t Index, const std::string& NewText);
  void AddStrings(const std::vector<std::string>& Strings);
  /// Stops a background open, detaches the editor and empties the store.
  void Clear();

  /// Writes the document in Encoding, else the file's (UTF-8 without a file), with its mark.
  void SaveToStream(TByteStream& Stream, std::optional<TTextEncoding> Encoding = std::nullopt);
  std::unique_ptr<TVirtualSynEditSaveSnapshot> CreateSaveSnapshot() const;

  const std::vector<TVirtualLineSpan>& Spans() const { return FSpans; }

  /// Change notifications, for the editor that shows the store.
  std::function<void()> OnChanging, OnChanged;
  std::function<void(int64_t Index, const std::string& OldText)> OnPut;
  std::function<void(int64_t Index, int64_t Count)> OnBeforeDeleted, OnDeleted, OnInserted;

private:
  struct TLoadState;
  struct TSpanPos {
    size_t Span = 0;
    int64_t Offset = 0;
    int64_t CharsBefore = 0;
  };

  std::optional<TSpanPos> FindLineSpan(int64_t Index);
  int64_t SpanCharCount(const TVirtualLineSpan& Span);
  void ResetSpans();
  void InsertSpanAt(int64_t Line, TVirtualLineSpan Span);
  void RemoveLineRange(int64_t Line, int64_t Count);
  void NormalizeSpans();
  TVirtualEditBlock& NewBlock(std::vector<std::string> Lines);
  std::pair<TVirtualEditBlock*, int64_t> EditBlockForLine(int64_t Index);
  void CheckIndex(int64_t Index) const;
  void HookEditor(TLineStoreEditor* Editor);
  void UnhookEditor();
  void FinishScan();
  void DetectTrailingLineBreak();
  void StopLoad();
  std::optional<TTextEncoding> SaveEncoding() const;
  static void Notify(const std::function<void()>& Event) {
    if (Event)
      Event();
  }

  std::unique_ptr<TVirtualStringList2> FList;
  std::vector<TVirtualLineSpan> FSpans;
  std::vector<std::unique_ptr<TVirtualEditBlock>> FEditBlocks;
  int64_t FVirtualCount = 0;
  int64_t FVirtualMaxWidth = 0;
  bool FAllowEditing = false;
  bool FIsHooked = false;
  bool FHasFile = false;
  TLineStoreEditor* FHookedEditor = nullptr;
  std::shared_ptr<TLoadState> FLoad;
  std::thread FLoadThread;
};

} // namespace orv
