// The editor line store over a paged file: spans and edits, saves, snapshots, background open.

#include "core/virtual_line_store.h"

#include "core/byte_stream.h"
#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "temp_folder.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace orv {
namespace {

using enum TVirtualSpanSource;

// Stands in for the editor control and records what the store asked of it. Hooked is the store
// attached now and is null again after unhooking, so a test can tell an attached editor from a
// released one.
class TFakeEditor final : public TLineStoreEditor {
public:
  void HookTextBuffer(TVirtualSynEditStringList& Store) override {
    Hooked = &Store;
    ++Hooks;
  }
  void UnHookTextBuffer() override { Hooked = nullptr; }
  void SetReadOnly(bool Value) override { ReadOnly = Value; }
  void SetPerformanceDefaults() override { Defaults = true; }

  TVirtualSynEditStringList* Hooked = nullptr;
  int Hooks = 0;
  bool ReadOnly = false;
  bool Defaults = false;
};

// The last line gets its break too, so Lines(3) is l0, l1 and l2, each closed, and the store
// counts three lines and no empty fourth.
std::string Lines(int N, const std::string& Break = "\r\n") {
  std::string text;
  for (int i = 0; i < N; ++i)
    text += "l" + std::to_string(i) + Break;
  return text;
}

// Reads through Count and Strings, the calls an editor would use, so a wrong span shows up as a
// wrong, missing or surplus line.
std::vector<std::string> AllLines(TVirtualSynEditStringList& Store) {
  std::vector<std::string> lines;
  for (int64_t i = 0; i < Store.Count(); ++i)
    lines.push_back(Store.Strings(i));
  return lines;
}

// The part of a span that the tests pin down. For vssBase StartLine is a line number in the file;
// for vssEdit it is an index into the block of added lines, so an edit span can start at 0
// wherever it stands in the text.
struct TSpanShape {
  TVirtualSpanSource Source;
  int64_t StartLine, LineCount;
  bool operator==(const TSpanShape&) const = default;
};

std::vector<TSpanShape> Shapes(const TVirtualSynEditStringList& Store) {
  std::vector<TSpanShape> shapes;
  for (const auto& span : Store.Spans())
    shapes.push_back({span.Source, span.StartLine, span.LineCount});
  return shapes;
}

std::string Saved(TVirtualSynEditStringList& Store) {
  TMemoryStream stream;
  Store.SaveToStream(stream);
  return stream.Bytes();
}

// Runs each edit on a freshly opened six-line file and checks the resulting text as well as the
// spans behind it. The text alone would not show a needless split or an empty span left behind.
TEST(VirtualLineStoreTest, EditsCutSpansAndAddBlocks) {
  struct TCase {
    std::string Name;
    std::function<void(TVirtualSynEditStringList&)> Edit;
    std::vector<std::string> Lines;
    std::vector<TSpanShape> Spans;
  };
  const TCase cases[] = {
      {"opened", [](auto&) {}, {"l0", "l1", "l2", "l3", "l4", "l5"}, {{vssBase, 0, 6}}},
      {"typing into a line",
       [](auto& s) { s.Put(2, "typed"); },
       {"l0", "l1", "typed", "l3", "l4", "l5"},
       {{vssBase, 0, 2}, {vssEdit, 0, 1}, {vssBase, 3, 3}}},
      {"deleting across two spans",
       [](auto& s) {
         s.Put(2, "typed");
         s.DeleteLines(1, 3);
       },
       {"l0", "l4", "l5"},
       {{vssBase, 0, 1}, {vssBase, 4, 2}}},
      {"deleting more lines than remain", [](auto& s) { s.DeleteLines(4, 10); }, {"l0", "l1", "l2", "l3"},
       {{vssBase, 0, 4}}},
      {"inserting at Count appends", [](auto& s) { s.InsertStrings(6, {"a", "b"}); },
       {"l0", "l1", "l2", "l3", "l4", "l5", "a", "b"}, {{vssBase, 0, 6}, {vssEdit, 0, 2}}},
      {"inserting text inside a span",
       [](auto& s) { s.InsertText(3, "x\r\ny\n"); },
       {"l0", "l1", "l2", "x", "y", "l3", "l4", "l5"},
       {{vssBase, 0, 3}, {vssEdit, 0, 2}, {vssBase, 3, 3}}},
      {"a deleted line put back joins its neighbours",
       [](auto& s) {
         s.DeleteLines(0, 1);
         s.InsertStrings(0, {"new"});
         s.DeleteLines(0, 1);
       },
       {"l1", "l2", "l3", "l4", "l5"},
       {{vssBase, 1, 5}}},
      {"deleting a block line in the middle of the block",
       [](auto& s) {
         // The three lines form one block. Deleting b does not renumber the block: a keeps index 0
         // and c keeps index 2, hence two edit spans with StartLine 0 and 2.
         s.InsertStrings(1, {"a", "b", "c"});
         s.DeleteLines(2, 1);
       },
       {"l0", "a", "c", "l1", "l2", "l3", "l4", "l5"},
       {{vssBase, 0, 1}, {vssEdit, 0, 1}, {vssEdit, 2, 1}, {vssBase, 1, 5}}},
      {"adding strings with and without breaks", [](auto& s) { s.AddStrings({"p", "q\nr"}); },
       {"l0", "l1", "l2", "l3", "l4", "l5", "p", "q", "r"},
       {{vssBase, 0, 6}, {vssEdit, 0, 1}, {vssEdit, 0, 2}}},
  };
  test::TTempFolder folder;
  test::WriteBytes(folder / "s.sql", Lines(6));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVirtualSynEditStringList store;
    store.SetRowCapacity(2);
    store.Open(nullptr, folder / "s.sql");
    c.Edit(store);
    EXPECT_EQ(c.Lines, AllLines(store));
    EXPECT_EQ(c.Spans, Shapes(store));
    EXPECT_EQ(static_cast<int64_t>(c.Lines.size()), store.Count());
    // A line's character index must equal the sum of the lengths of the lines before it, also
    // across the border between file and edit spans.
    int64_t chars = 0;
    for (int64_t i = 0; i < store.Count(); ++i) {
      EXPECT_EQ(chars, store.LineCharIndex(i)) << "line " << i;
      chars += store.LineCharLength(i);
    }
  }
}

TEST(VirtualLineStoreTest, EventsAndIndexErrors) {
  test::TTempFolder folder;
  test::WriteBytes(folder / "s.sql", Lines(6));
  TVirtualSynEditStringList store;
  store.Open(nullptr, folder / "s.sql");
  std::vector<std::string> events;
  store.OnChanging = [&] { events.push_back("changing"); };
  store.OnBeforeDeleted = [&](int64_t i, int64_t n) { events.push_back(fmt::format("before {} {}", i, n)); };
  store.OnDeleted = [&](int64_t i, int64_t n) { events.push_back(fmt::format("deleted {} {}", i, n)); };
  // Ten lines are asked for where two remain. The notice before the deletion carries the 10 as
  // requested, the one after it the 2 that really went.
  store.DeleteLines(4, 10);
  EXPECT_EQ((std::vector<std::string>{"changing", "before 4 10", "deleted 4 2"}), events);

  events.clear();
  int range_tag = 0;
  store.PutRange(1, &range_tag);
  EXPECT_TRUE(events.empty()) << "a range write sends no change";
  EXPECT_EQ("l1", store.Strings(1));
  EXPECT_EQ(&range_tag, store.GetRange(1));
  EXPECT_EQ(nullptr, store.GetRange(0)) << "file lines have no range";
  EXPECT_EQ((std::vector<TSpanShape>{{vssBase, 0, 1}, {vssEdit, 0, 1}, {vssBase, 2, 2}}), Shapes(store));

  struct TBad {
    std::string Name;
    std::function<void()> Call;
    std::string Message;
  };
  // Four lines are left here. Inserting at 4 would append, so 5 is the first bad index for an
  // insert, while Put must name an existing line and already fails at 4.
  const TBad bad[] = {
      {"insert past Count", [&] { store.InsertStrings(5, {"x"}); }, "Invalid stringlist index 5"},
      {"put outside", [&] { store.Put(4, "x"); }, "Invalid stringlist index 4"},
      {"delete outside", [&] { store.DeleteLines(-1, 1); }, "Invalid stringlist index -1"},
      {"range outside", [&] { store.PutRange(9, nullptr); }, "Invalid stringlist index 9"},
  };
  for (const TBad& c : bad) {
    SCOPED_TRACE(c.Name);
    try {
      c.Call();
      // Reached only when the call returned normally; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ESynEditStringList& e) {
      EXPECT_EQ(c.Message, e.what());
    }
  }
  // Unlike the calls above, these two take an index outside the list without an exception: the
  // flags go nowhere and the line reads as empty.
  store.SetChangeFlags(9, 1); // ignored
  EXPECT_EQ("", store.Strings(9));
  EXPECT_EQ(4, store.Count());
}

TEST(VirtualLineStoreTest, SavesKeepTheFilesFormAndBreaks) {
  using namespace std::string_literals;
  // File is what lies on disk before opening and Saved what an unedited store writes back. They
  // differ for UTF-8 without a mark, which gains one.
  struct TCase {
    std::string Name, File, Saved;
  };
  // The s suffix keeps the zero bytes of the UTF-16 texts, where a plain literal would end at the
  // first one. The mark is a literal of its own before caf because c, a and f are hexadecimal
  // digits and would be read as part of the \xBF escape.
  const TCase cases[] = {
      {"CR LF with a final break", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"no final break", "a\r\nb", "a\r\nb"},
      {"LF stays LF", "a\nb\n", "a\nb\n"},
      {"one line without a break", "a", "a"},
      {"UTF-8 gains its mark", "caf\xC3\xA9\n", "\xEF\xBB\xBF" "caf\xC3\xA9\n"},
      {"ANSI stays ANSI", "caf\xE9\n", "caf\xE9\n"},
      {"UTF-16 LE", "\xFF\xFEx\0\r\0\n\0"s, "\xFF\xFEx\0\r\0\n\0"s},
      // Written back as big-endian, not replaced by the edits alone.
      {"UTF-16 BE", "\xFE\xFF\0x\0\n\0y"s, "\xFE\xFF\0x\0\n\0y"s},
  };
  test::TTempFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::WriteBytes(folder / "f.txt", c.File);
    TVirtualSynEditStringList store;
    store.Open(nullptr, folder / "f.txt");
    EXPECT_EQ(c.Saved, Saved(store));
    TMemoryStream snapshot;
    // A snapshot has its own path to the stream, so it is held to the same bytes as a direct save.
    store.CreateSaveSnapshot()->SaveToStream(snapshot);
    EXPECT_EQ(c.Saved, snapshot.Bytes()) << "the snapshot writes the same";
  }
  TVirtualSynEditStringList fresh;
  // No file was opened, so there is no form to keep. The two strings get a break between them but
  // none after the last.
  fresh.AddStrings({"a", "b"});
  EXPECT_EQ("\xEF\xBB\xBF" "a\r\nb", Saved(fresh)) << "a text without a file is UTF-8 with CR LF";
}

TEST(VirtualLineStoreTest, ASnapshotSavedOnAThreadReproducesTheFileWithOneEdit) {
  test::TTempFolder folder;
  const auto file = folder / "script.sql";
  // The file starts with a UTF-8 mark, so that saving can reproduce it byte for byte apart from
  // the one edited line.
  const std::string original = "\xEF\xBB\xBF" + Lines(25000);
  test::WriteBytes(file, original);
  TVirtualSynEditStringList store;
  store.SetAllowEditing(true);
  store.Open(nullptr, file);
  store.Put(17000, "UPDATE t SET a = 1;");
  auto snapshot = store.CreateSaveSnapshot();
  // The editor goes on while the save runs; the snapshot does not see it.
  std::thread saver([&] { snapshot->SaveToFile(file); });
  store.Put(3, "later");
  store.DeleteLines(100, 50);
  // The file can be compared only once the save has ended, and the thread uses the local snapshot
  // and path by reference.
  saver.join();
  std::string expected = original;
  const std::string old_line = "l17000\r\n";
  // Line numbers stop at 24999, so l17000 with its break occurs once, and the replacement leaves
  // the rest of the expected text as it was.
  expected.replace(expected.find(old_line), old_line.size(), "UPDATE t SET a = 1;\r\n");
  EXPECT_EQ(expected, test::ReadBytes(file));

  // Building a snapshot for a file that does not exist raises nothing; the failure comes when it
  // is saved, with the path in the message.
  TVirtualSynEditSaveSnapshot orphan(folder / "gone.sql", 10, TTextEncoding::teUTF8, "\r\n", false);
  TMemoryStream stream;
  try {
    orphan.SaveToStream(stream);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ("Unable to open virtual source file \"" + (folder / "gone.sql").string() + "\" for saving.",
              std::string(e.what()));
  }
}

TEST(VirtualLineStoreTest, HookingFollowsEditingAndClear) {
  test::TTempFolder folder;
  test::WriteBytes(folder / "s.sql", Lines(3));
  // Declared before the store and so destroyed after it; the store is handed a pointer to it by
  // Open.
  TFakeEditor editor;
  TVirtualSynEditStringList store;
  // Editing was not allowed beforehand, so the editor is attached read-only and its performance
  // defaults are left alone.
  store.Open(&editor, folder / "s.sql");
  EXPECT_EQ(&store, editor.Hooked);
  EXPECT_TRUE(editor.ReadOnly);
  EXPECT_FALSE(editor.Defaults);
  // Clear lets go of the editor and lifts its read-only state, so that it can be used without the
  // store.
  store.Clear();
  EXPECT_EQ(nullptr, editor.Hooked);
  EXPECT_FALSE(editor.ReadOnly);
  EXPECT_FALSE(store.IsHooked());
  // Has to come before Open, which decides from it whether the editor becomes read-only.
  store.SetAllowEditing(true);
  store.Open(&editor, folder / "s.sql");
  EXPECT_FALSE(editor.ReadOnly);
  EXPECT_TRUE(editor.Defaults);
}

// An editor that fails to let go, with an exception of ours or of a type of its own, does not
// stop the store: Clear ends, and what failed is a diagnostic with its text.
TEST(VirtualLineStoreTest, AFailingEditorBecomesADiagnosticAndTheStoreGoesOn) {
  class TFailingEditor final : public TLineStoreEditor {
  public:
    void HookTextBuffer(TVirtualSynEditStringList&) override {}
    void UnHookTextBuffer() override {
      if (FailUnhook)
        FailUnhook();
    }
    void SetReadOnly(bool Value) override {
      // Throws only when read-only is being lifted, the step that Clear takes; setting it during
      // Open passes.
      if (!Value && FailReadOnly)
        FailReadOnly();
    }
    void SetPerformanceDefaults() override {}
    std::function<void()> FailUnhook;
    std::function<void()> FailReadOnly;
  };
  // A failed unhook leaves the store hooked, whereas a failure to lift read-only comes after the
  // unhooking has succeeded. The thrown int stands for exceptions that have no text to report.
  const struct {
    const char* Name;
    std::function<void()> FailUnhook;
    std::function<void()> FailReadOnly;
    bool StaysHooked;
    std::string Diagnostic;
  } cases[] = {
      {"unhooking fails", [] { throw std::runtime_error("busy"); }, nullptr, true,
       "Unhooking the editor failed: busy"},
      {"unhooking fails with a foreign type", [] { throw 7; }, nullptr, true,
       "Unhooking the editor failed: an exception that is not a std::exception"},
      {"leaving read-only fails", nullptr, [] { throw std::runtime_error("locked"); }, false,
       "The unhooked editor stays read-only: locked"},
  };
  test::TTempFolder folder;
  test::WriteBytes(folder / "s.sql", Lines(3));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFailingEditor editor;
    TVirtualSynEditStringList store;
    store.Open(&editor, folder / "s.sql");
    // Emptied after Open and before the callbacks are set, so the single line expected below can
    // come from Clear alone.
    ClearDiagnostics();
    editor.FailUnhook = c.FailUnhook;
    editor.FailReadOnly = c.FailReadOnly;
    EXPECT_NO_THROW(store.Clear());
    EXPECT_EQ(c.StaysHooked, store.IsHooked());
    const std::vector<TDiagnosticLine> lines = DiagnosticLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("line store", lines[0].Category);
    EXPECT_EQ(c.Diagnostic, lines[0].Text);
    // Two of the cases leave the store hooked. With the callback gone, an unhook during the
    // store's destruction no longer throws.
    editor.FailUnhook = nullptr;
  }
  ClearDiagnostics();
}

// Pumps the queue until Done or a time limit.
template <typename TDone>
bool PumpUntil(TMainThreadQueue& Queue, TDone Done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Done is asked before the clock, so a condition that already holds succeeds at once. The waits
  // are short so that Done is asked again soon, and the limit turns a callback that never arrives
  // into a failed test, not a hang.
  while (!Done()) {
    if (std::chrono::steady_clock::now() > limit)
      return false;
    Queue.WaitAndProcess(10);
  }
  return true;
}

TEST(VirtualLineStoreTest, BackgroundOpenDetachesUntilItsEnd) {
  test::TTempFolder folder;
  test::WriteBytes(folder / "s.sql", Lines(30000, "\n"));
  TMainThreadQueue queue;
  TFakeEditor editor;
  TVirtualSynEditStringList store;
  bool finished = false;
  // Starts with a text that no success reports, so the empty error expected below proves that the
  // callback ran.
  std::string error = "not raised";
  std::thread::id raised_on;
  store.OpenInThread(&editor, folder / "s.sql", queue, [&](auto& Sender, const std::string& Error) {
    EXPECT_EQ(&store, &Sender);
    finished = true;
    error = Error;
    raised_on = std::this_thread::get_id();
  });
  // Holds however fast the scan is, because the result arrives through the queue and this thread
  // does not run the queue before PumpUntil.
  EXPECT_EQ(0, store.Count()) << "nothing shows while the scan runs";
  EXPECT_EQ(nullptr, editor.Hooked);
  ASSERT_TRUE(PumpUntil(queue, [&] { return finished; }));
  EXPECT_EQ("", error);
  EXPECT_EQ(std::this_thread::get_id(), raised_on);
  EXPECT_EQ(&store, editor.Hooked);
  EXPECT_TRUE(editor.ReadOnly);
  EXPECT_EQ(30000, store.Count());
  EXPECT_EQ("l29999", store.Strings(29999));
  // The file was written with bare line feeds, and the scan must have found that break.
  EXPECT_EQ("\n", store.LineBreak);
}

TEST(VirtualLineStoreTest, AFailedBackgroundOpenRaisesFinishedWithTheFailure) {
  test::TTempFolder folder;
  TMainThreadQueue queue;
  TFakeEditor editor;
  TVirtualSynEditStringList store;
  bool finished = false;
  std::string error;
  // The missing file raises nothing here; it is reported as the Error text of the callback, and
  // store and editor stay as they were before the call.
  store.OpenInThread(&editor, folder / "missing.sql", queue, [&](auto&, const std::string& Error) {
    finished = true;
    error = Error;
  });
  ASSERT_TRUE(PumpUntil(queue, [&] { return finished; })) << "its waiters must not hang";
  EXPECT_NE(error.find("missing.sql"), std::string::npos) << error;
  EXPECT_EQ(nullptr, editor.Hooked);
  EXPECT_EQ(0, store.Count());
  EXPECT_FALSE(store.Loading());
}

TEST(VirtualLineStoreTest, ClearingOrFreeingDuringABackgroundOpenStopsTheScan) {
  test::TTempFolder folder;
  // Large enough that the scan is most likely still running when Clear, and later the destructor,
  // stops it.
  test::WriteBytes(folder / "big.sql", Lines(600000));
  TMainThreadQueue queue;
  TFakeEditor editor;
  int raised = 0;
  {
    TVirtualSynEditStringList store;
    store.OpenInThread(&editor, folder / "big.sql", queue, [&](auto&, const std::string&) { ++raised; });
    // Clearing right after the start must also cancel the finished callback, not just empty the
    // store. The second open then shows that the store can be used again.
    store.Clear();
    EXPECT_EQ(0, store.Count());
    EXPECT_FALSE(store.Loading());
    store.OpenInThread(&editor, folder / "big.sql", queue, [&](auto&, const std::string&) { ++raised; });
  } // freed while scanning
  // Two rounds with a pause between them give a late callback the chance to arrive. It would raise
  // the counter or reach for the destroyed store; the queue, the editor and the counter outlive
  // the store for this reason.
  queue.ProcessPending();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  queue.ProcessPending();
  EXPECT_EQ(0, raised);
  EXPECT_EQ(nullptr, editor.Hooked);
}

TEST(VirtualLineStoreTest, ABackgroundOpenFromAWorkerRaisesFinishedThere) {
  test::TTempFolder folder;
  test::WriteBytes(folder / "s.sql", Lines(10));
  TMainThreadQueue queue;
  TFakeEditor editor;
  TVirtualSynEditStringList store;
  // Set on the scanning thread and read on this one. raised_on is written before it, so it can be
  // read here once finished is seen as true.
  std::atomic<bool> finished{false};
  std::thread::id worker_id, raised_on;
  std::thread worker([&] {
    worker_id = std::this_thread::get_id();
    store.OpenInThread(&editor, folder / "s.sql", queue, [&](auto&, const std::string&) {
      raised_on = std::this_thread::get_id();
      finished = true;
    });
  });
  ASSERT_TRUE(PumpUntil(queue, [&] { return finished.load(); }));
  // After the join worker_id can be read, since the worker wrote it without a lock.
  worker.join();
  EXPECT_NE(std::this_thread::get_id(), raised_on);
  EXPECT_NE(worker_id, raised_on) << "raised on the scanning thread";
  EXPECT_EQ(&store, editor.Hooked);
  EXPECT_EQ(10, store.Count());
}

} // namespace
} // namespace orv
