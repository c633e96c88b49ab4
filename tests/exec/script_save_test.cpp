/*
 * Drives a script display through saving, running, paging and closing with neither a server nor a
 * window. A fake service records the runs it is asked for and keeps the callback, so a test plays
 * the worker by calling it. A recording view keeps toasts, boxes and questions and gives preset
 * answers. Background loads and saves report through a TMainThreadQueue that the test pumps
 * itself, which lets it check the state between a request and its completion. Results are then
 * read back from disk and compared with the expected text.
 */
#include "exec/script_save.h"
#include "exec/std_data_display.h"

#include "core/log_file.h"
#include "core/main_thread_queue.h"
#include "model/model_classes.h"
#include "model/on_completion.h"
#include "model/sql_connection.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "core/virtual_line_store.h"
#include "model/mysql/mysql_schema.h"
#include "project_test_support.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\n" a single byte, so later comparisons with ReadText see just what was
// written. The stream closes when the function returns, so the file is complete before the display
// opens it.
void WriteAll(const fs::path& File, const std::string& Text) {
  std::ofstream out(File, std::ios::binary);
  out << Text;
}

/// Records the runs it is asked for; reports are fed by the test.
struct TFakeService : TInteractService {
  // One entry for each run, in order, with a prefix telling how the script was handed over:
  // "text:select 1" for a script in memory, "file:" and the path for one run from disk.
  std::vector<std::string> Runs;
  TInteractCallback Callback;
  // Returns at once without reporting anything, so a run stays open until the test calls Callback
  // with an end report. A second run replaces the stored callback; a test that wants to send a
  // late report for the first must do so before starting the next.
  void Interact(int, const TBaseConnection& Connection, const std::string& QueryFilename,
                TInteractCallback ACallback) override {
    Runs.push_back(QueryFilename.empty() ? "text:" + Connection.ObjectQuery : "file:" + QueryFilename);
    Callback = std::move(ACallback);
  }
};

// Answers at once from preset fields, so no test blocks on a dialog. The defaults are the cautious
// replies: no file name chosen, and Cancel to a question.
struct TRecordingView : TRunViewObserver {
  std::vector<std::string> Toasts, Boxes;
  // A count rather than a flag, so that closing twice would show up as 2.
  int Closed = 0;
  std::vector<std::string> Asked;
  // Empty stands for a save dialog that was cancelled.
  std::string Answer;
  bool ReadOnly = false;
  std::string AskSaveFileName(const std::string& Folder, const std::string& Suggested) override {
    Asked.push_back(Folder + "|" + Suggested);
    return Answer;
  }
  void SetEditorReadOnly(bool Value) override { ReadOnly = Value; }
  void ShowToast(const std::string& Text) override { Toasts.push_back(Text); }
  void MessageBox(const std::string& Title, const std::string& Text) override {
    Boxes.push_back(Title + ": " + Text);
  }
  void CloseNow() override { ++Closed; }
  std::vector<std::string> Questions;
  TAnswer Reply = TAnswer::aCancel;
  TAnswer AskYesNoCancel(const std::string& Title, const std::string& Text) override {
    Questions.push_back(Title + ": " + Text);
    return Reply;
  }
};

// A display of a project's script with its fakes, answering on its own queue.
struct TDisplayRig {
  // Service, View and Queue are declared before Display because Display is given references or
  // pointers to them: members are built in this order and destroyed in reverse, so the three
  // outlive it.
  TFakeService Service;
  TRecordingView View;
  TMainThreadQueue Queue;
  TStdDataDisplay Display;
  TDisplayRig(TProjectListItem& Item, TBaseProject& Project) : Display(&Item, Service, &View) {
    // Set before a test loads anything: with a queue a file is indexed in the background, without
    // one it is paged inside LoadFromFile.
    Display.Queue = &Queue;
    Display.SetProject(&Project);
  }
};

// The need is the file's size plus a twentieth, but at least 20 MiB. A 1 MiB file falls under that
// floor; one of 2,147,483,648 bytes needs 107,374,182 more, 2,254,857,830 in all.
TEST(ScriptSaveTest, DiskSpaceNeeded) {
  constexpr std::uintmax_t MiB = 1024 * 1024;
  EXPECT_EQ(DiskSpaceNeededForEdit(1 * MiB), 20 * MiB);
  const std::uintmax_t two_gb = 2048 * MiB;
  EXPECT_EQ(DiskSpaceNeededForEdit(two_gb), two_gb + two_gb / 20);
  std::vector<std::string> told;
  auto tell = [&](const std::string& Title, const std::string& Text) {
    told.push_back(Title + "|" + Text);
  };
  auto free_space = [](std::uintmax_t Bytes) {
    return [Bytes](const fs::path&) { return std::optional<std::uintmax_t>(Bytes); };
  };
  // The limit is inclusive: exactly 20 MiB passes here and one byte less is refused below. The
  // file does not exist, so only the floor counts.
  EXPECT_TRUE(CheckDiskSpaceForEdit("/no/such/a.sql", TSpaceCheck::scSaving, tell,
                                    free_space(20 * MiB)));
  EXPECT_FALSE(CheckDiskSpaceForEdit("/no/such/a.sql", TSpaceCheck::scOpening, tell,
                                     free_space(20 * MiB - 1)));
  EXPECT_TRUE(CheckDiskSpaceForEdit("/no/such/a.sql", TSpaceCheck::scSaving, tell,
                                    [](const fs::path&) { return std::nullopt; }))
      << "an unknown free space does not refuse";
  // Three checks leave a single message: the passing check and the one with unknown space must
  // stay silent.
  EXPECT_EQ(told, (std::vector<std::string>{
                      "Insufficient Disk Space|Not enough disk space to save edit.\r\n\r\nThe "
                      "file will be opened read only."}));
  // The folders do not exist yet, as with a save into a new folder, and the space must still be
  // found.
  EXPECT_TRUE(AvailableSpace(fs::temp_directory_path() / "not" / "yet").has_value());
}

// Only the last extension decides, so "a.rtf.sql" is a plain script.
TEST(ScriptSaveTest, RtfNamesInAnyCase) {
  EXPECT_TRUE(IsRtfFileName("a.RTF"));
  EXPECT_TRUE(IsRtfFileName("a.rtf"));
  EXPECT_FALSE(IsRtfFileName("a.rtf.sql"));
}

class ScriptSaveFolderTest : public test::TProjectFolderTest {
protected:
  void SetUp() override {
    // The base fixture goes first, since the preferences read below belong to its set-up.
    TProjectFolderTest::SetUp();
    RegisterModelClasses();
    script_folder = Prefs()->LarchFolders()->ScriptFolder;
  }
  // The tests append names to this directly, so they count on it ending in a separator.
  std::string script_folder;
};

// Covers the rules for a typed name: an empty one stays empty, ".sql" is added only where there is
// no extension, a relative name goes under the script folder, and missing folders are created on
// the way.
TEST_F(ScriptSaveFolderTest, SaveNamesAreResolvedIntoTheScriptFolder) {
  EXPECT_EQ(ResolveScriptSaveFilename("", *Prefs()), "");
  EXPECT_EQ(ResolveScriptSaveFilename("deploy", *Prefs()), script_folder + "deploy.sql");
  EXPECT_EQ(ResolveScriptSaveFilename("deploy.txt", *Prefs()), script_folder + "deploy.txt");
  EXPECT_EQ(ResolveScriptSaveFilename(FProjects + "x.sql", *Prefs()), FProjects + "x.sql")
      << "an existing folder stays";
  EXPECT_EQ(ResolveScriptSaveFilename("sub/dir/y", *Prefs()), script_folder + "sub/dir/y.sql");
  EXPECT_TRUE(fs::is_directory(script_folder + "sub/dir")) << "the folder is made";
  const std::string elsewhere = FProjects + "elsewhere/deep/z.sql";
  EXPECT_EQ(ResolveScriptSaveFilename(elsewhere, *Prefs()), elsewhere)
      << "an absolute name is never moved under the script folder";
  EXPECT_TRUE(fs::is_directory(FProjects + "elsewhere/deep")) << "its folder is made";
  // A folder of that name in the current folder changes nothing: a relative name is the
  // script folder's.
  const fs::path started = fs::current_path();
  fs::create_directories(FProjects + "cwd/out");
  // The current folder belongs to the whole process, so it is put back before the result is
  // checked; otherwise later tests would start in a folder of this one.
  fs::current_path(FProjects + "cwd");
  const std::string resolved = ResolveScriptSaveFilename("out/fix.sql", *Prefs());
  fs::current_path(started);
  EXPECT_EQ(resolved, script_folder + "out/fix.sql");
  // The expected path is normalised because the result has its ".." folded away: under
  // "/p/scripts/", the name "../up.sql" becomes "/p/up.sql".
  EXPECT_EQ(ResolveScriptSaveFilename("../up.sql", *Prefs()), fs::path(script_folder + "../up.sql").lexically_normal().string())
      << "a name that climbs out of the script folder stays relative to it";
}

TEST_F(ScriptSaveFolderTest, AFailedReplaceLeavesTheTargetAndNoTemporaryFile) {
  const fs::path source = FProjects + "source.sql";
  WriteAll(source, "select 1;\n");
  const fs::path target = FProjects + "copy.sql";
  // The target comes first and the source second. This first copy also gives the target the
  // content that the failing call further down must leave alone.
  WriteSnapshotFile(target, source);
  EXPECT_EQ(test::ReadText(target), "select 1;\n");

  // A target that is a folder with content cannot be replaced.
  const fs::path blocked = FProjects + "blocked.sql";
  fs::create_directories(blocked / "inside");
  EXPECT_THROW(WriteSnapshotFile(blocked, source), std::runtime_error);
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  // Looks through the folder that holds the target, where a half-written copy would show up.
  // ".tmp" is searched for anywhere in the name, not just at its end.
  for (const auto& entry : fs::directory_iterator(FProjects))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
  // A source that cannot be read has to fail before the target is touched, so the earlier copy
  // keeps its content.
  EXPECT_THROW(WriteSnapshotFile(target, FProjects + "missing.sql"), std::runtime_error);
  EXPECT_EQ(test::ReadText(target), "select 1;\n");
}

// Follows one display through its kinds of save in turn: text from memory, Rich Text, a file
// copied in the background and then run, and a close requested while a save is under way. Each
// part builds on the state the one before it left.
TEST_F(ScriptSaveFolderTest, SavingTextAndFilesAndTheRunsThatFollow) {
  TSchemaCompareProject project(nullptr, Prefs());
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.TargetConnection()->SetServerName("db");
  TProjectListItem item;
  item.SetAskTgtPassword(false);
  TCompleteItem* step = project.OnCompletion()->Add();
  // Links the completion step to the item, which is how the saved name reaches the step's
  // ActualFileName checked below.
  item.SetNextOnCom(step);
  TFakeService service;
  TRecordingView view;
  TStdDataDisplay display(&item, service, &view);
  display.PrepareRun(&project, false);
  // PrepareRun is called without a run reaching the service, so no end report will arrive; the
  // flag is cleared by hand so that the display counts as idle.
  display.Runner()->FThreadRunning = false;

  display.Load("select 1;\n");
  display.SaveScript("text_script");
  const std::string saved = script_folder + "text_script.sql";
  // Text held in memory is written inside SaveScript, so it can be read back without pumping a
  // queue. The byte order mark is added to such text; a script that came from a file is copied as
  // it stands.
  EXPECT_EQ(test::ReadText(saved), "\xEF\xBB\xBFselect 1;\n") << "UTF-8 with its mark";
  EXPECT_EQ(display.ScriptActualFilename, saved);
  EXPECT_EQ(step->ActualFileName, saved);

  display.SaveScript("rich.RTF");
  EXPECT_EQ(test::ReadText(script_folder + "rich.RTF").rfind("{\\rtf1", 0), 0u)
      << "Rich Text under an RTF name in any letter case";

  // A file script is copied in the background and then run.
  TMainThreadQueue queue;
  // Assigned only now, so the two saves above ran without a queue, while the load and saves below
  // report through it.
  display.Queue = &queue;
  display.LoadFromFile(saved);
  display.QueueVirtualScriptSave(script_folder + "file_copy.sql", &project, false,
                                 /*RunAfterSave=*/true);
  // The completion is delivered only when the queue is pumped, so the save still counts as running
  // here however fast the copy was. That makes the refusal of RunQuery below certain rather than a
  // matter of timing.
  EXPECT_TRUE(display.AsyncSaveInProgress());
  display.RunQuery(&project, false);
  EXPECT_EQ(view.Toasts.back(), "A script save is already in progress.");
  // At most 500 passes of up to 10 ms, about five seconds. The loop does not fail by itself; the
  // check after it tells a finished save from a timeout.
  for (int pass = 0; pass < 500 && display.AsyncSaveInProgress(); ++pass)
    queue.WaitAndProcess(10);
  EXPECT_FALSE(display.AsyncSaveInProgress());
  EXPECT_EQ(test::ReadText(script_folder + "file_copy.sql"), test::ReadText(saved));
  EXPECT_EQ(display.ScriptFilename, script_folder + "file_copy.sql");
  // Exactly one run: the one that follows the save. The RunQuery refused during the save was
  // dropped, not kept for later.
  EXPECT_EQ(service.Runs, (std::vector<std::string>{"file:" + script_folder + "file_copy.sql"}));

  // A close asked during a save waits for it; the run that was to follow does not start.
  bool cancel = false;
  // A report left at its defaults marks the end of a run. It is sent so that the next save and
  // close meet a display with no run open.
  TInteractReport end;
  service.Callback(1, end, cancel);
  display.QueueVirtualScriptSave(script_folder + "again.sql", &project, false, true);
  display.RequestClose();
  // The close is remembered, not carried out, until the save has finished; CloseNow then comes
  // once. The count of runs stays at 1 although this save was queued with a run to follow.
  EXPECT_EQ(view.Closed, 0);
  for (int pass = 0; pass < 500 && display.AsyncSaveInProgress(); ++pass)
    queue.WaitAndProcess(10);
  EXPECT_EQ(view.Closed, 1);
  EXPECT_EQ(service.Runs.size(), 1u);
}

// The office suite's converter on PATH ("soffice" or "libreoffice"), or empty.
std::string FindOfficeConverter() {
  const char* path = std::getenv("PATH");
  // A missing PATH gives a null pointer, which a string must not be built from, so an empty text
  // takes its place.
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    for (const char* name : {"soffice", "libreoffice"})
      if (!dir.empty() && fs::exists(fs::path(dir) / name))
        return (fs::path(dir) / name).string();
  // Empty tells the caller to skip. Otherwise the first folder on PATH wins, and within a folder
  // "soffice" comes before "libreoffice".
  return {};
}

// Checks the Rich Text by a round trip: the script is saved as RTF, an independent reader turns it
// back into plain text, and that text must equal the script.
TEST_F(ScriptSaveFolderTest, ARichTextScriptOpensInLibreOffice) {
  const std::string office = FindOfficeConverter();
  if (office.empty())
    GTEST_SKIP() << "LibreOffice (soffice or libreoffice) is not installed: the Rich Text is not opened";
  TSchemaCompareProject project(nullptr, Prefs());
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  TProjectListItem item;
  item.SetAskTgtPassword(false);
  TFakeService service;
  TRecordingView view;
  TStdDataDisplay display(&item, service, &view);
  display.PrepareRun(&project, false);
  display.Runner()->FThreadRunning = false;
  // Chosen for what Rich Text has to escape: braces and backslashes are its own syntax, and the
  // accented letter takes two bytes in UTF-8. The line break checks that paragraphs survive.
  const std::string script = "select 'caf\xC3\xA9 {x}' as \"a\\b\" -- note\nfrom t;\n";
  display.Load(script);
  display.SaveScript("office.RTF");
  const fs::path rtf = script_folder + "office.RTF";
  ASSERT_EQ(test::ReadText(rtf).rfind("{\\rtf1", 0), 0u);
  const fs::path out = FProjects + "office_out";
  fs::create_directories(out);
  // A profile folder of its own keeps the conversion apart from the user's settings and from an
  // instance already open. The time limit turns a hanging converter into a non-zero exit, which
  // the check below reports.
  const std::string command = "timeout 180 \"" + office + "\" --headless -env:UserInstallation=file://" +
                              (fs::path(FProjects) / "office_profile").string() +
                              " --convert-to \"txt:Text (encoded):UTF8\" --outdir \"" + out.string() + "\" \"" + rtf.string() +
                              "\" >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string text = test::ReadText(out / "office.txt");
  // The converter may add a byte order mark and carriage returns. Neither belongs to the script,
  // so both are taken out before the comparison.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0)
    text.erase(0, 3);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  // The script's final newline is left out on both sides, so it does not matter how the converter
  // ends the last line. A text that came back too short still differs.
  EXPECT_EQ(text.substr(0, script.size() - 1), script.substr(0, script.size() - 1))
      << "the text LibreOffice reads back is the script";
}

// Without a worker, the run started here stays open until the test stops it, which is what makes
// the second RunQuery meet a running script.
TEST_F(ScriptSaveFolderTest, StopRequestsAndSecondRuns) {
  TSchemaCompareProject project(nullptr, Prefs());
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  TProjectListItem item;
  item.SetAskTgtPassword(false);
  TFakeService service;
  TRecordingView view;
  TStdDataDisplay display(&item, service, &view);
  display.Load("select 1");
  display.RunQuery(&project, false);
  ASSERT_EQ(service.Runs.size(), 1u);
  display.RunQuery(&project, false);
  EXPECT_EQ(view.Toasts.back(), "A script is already running. Please wait or cancel.");
  EXPECT_EQ(service.Runs.size(), 1u) << "the first run is left alone";

  // The run ends inside this call, without waiting for the worker: the closing row and the item's
  // status are there at once.
  display.SetStop(true);
  EXPECT_FALSE(display.Running()) << "a stop request ends the run";
  EXPECT_EQ(display.Runner()->RowList.back()->ColData[0], "*** Script stopped by request ***");
  EXPECT_EQ(item.CompletedStatusMsg.rfind("Script stopped by request", 0), 0u);
  bool cancel = false;
  TInteractReport late;
  late.Status = TDataStatus::dsExecute;
  late.Row = std::make_unique<TRowData>();
  // The callback still belongs to the stopped run. The answer goes back through the cancel
  // argument, which is how a worker that is still busy learns that it should stop.
  service.Callback(1, late, cancel);
  EXPECT_TRUE(cancel) << "later reports are answered with a cancel";

  display.RunQuery(&project, false);
  EXPECT_EQ(service.Runs.size(), 2u) << "a new run starts after a stopped one";
  // The stopped run must not leave an error count behind for the new one.
  EXPECT_EQ(display.Runner()->FTotalErrors, 0);
}

TEST_F(ScriptSaveFolderTest, ReportsAfterTheRunnerIsGoneGoNowhereAndStopTheWorker) {
  TSchemaCompareProject project(nullptr, Prefs());
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  TProjectListItem item;
  item.SetAskTgtPassword(false);
  TFakeService service;
  TRecordingView view;
  // Held by pointer so that it can be destroyed in the middle of a run, while the service still
  // keeps its callback.
  auto display = std::make_unique<TStdDataDisplay>(&item, service, &view);
  display->Load("select 1");
  display->RunQuery(&project, false);
  ASSERT_TRUE(display->ThreadRunning());
  display.reset();
  TInteractReport late;
  late.Status = TDataStatus::dsPrint;
  late.Row = std::make_unique<TRowData>();
  late.Row->ColData = {"printed after the tab closed"};
  bool cancel = false;
  // The callback outlives the display it was made for, so it must notice that the runner is gone
  // instead of reaching into it. Both an ordinary report and the end report are answered with a
  // cancel.
  service.Callback(1, late, cancel);
  EXPECT_TRUE(cancel);
  TInteractReport end;
  bool cancel_end = false;
  service.Callback(1, end, cancel_end);
  EXPECT_TRUE(cancel_end);
  EXPECT_TRUE(view.Toasts.empty());
}

TEST_F(ScriptSaveFolderTest, TheDeploymentLogOfAFileScriptNamesTheFile) {
  TSchemaCompareProject project(nullptr, Prefs());
  project.SetProjectName("LogLines");
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  // Turned on before the run, as the log is written while the run starts.
  project.OnCompletion()->ActiveLog = true;
  TProjectListItem item;
  item.SetAskTgtPassword(false);
  TFakeService service;
  TRecordingView view;
  TStdDataDisplay display(&item, service, &view);
  const fs::path file = FProjects + "deploy.sql";
  WriteAll(file, "select 1;\n");
  display.LoadFromFile(file.string());
  ASSERT_TRUE(display.PagesLoaded) << "without a queue the file is paged at once";
  display.RunQuery(&project, false);
  ASSERT_EQ(service.Runs, (std::vector<std::string>{"file:" + file.string()}));
  const std::string log = ReadLogFile(project.LogFileName());
  const size_t started = log.find("Generating Deployment Script file for execution. Started at ");
  ASSERT_NE(started, std::string::npos) << log;
  // The search begins where the start line was found, so the file name has to come after it in the
  // log.
  EXPECT_NE(log.find("Script filename: " + file.string(), started), std::string::npos) << log;
}

/// Waits, pumping the queue, until Done holds (at most five seconds).
template <class F>
bool PumpUntil(TMainThreadQueue& Queue, F Done) {
  // Done is asked before each pass and once more at the end, so a condition met during the last
  // pass still counts. It can be called many times and should therefore only read state.
  for (int pass = 0; pass < 500 && !Done(); ++pass)
    Queue.WaitAndProcess(10);
  return Done();
}

TEST_F(ScriptSaveFolderTest, FilesArePagedInTheBackgroundAndSavedFromTheStore) {
  TSchemaCompareProject project(nullptr, Prefs());
  TProjectListItem item;
  TDisplayRig rig(item, project);
  TStdDataDisplay& display = rig.Display;
  TRecordingView& view = rig.View;
  TMainThreadQueue& queue = rig.Queue;
  const fs::path file = FProjects + "paged.sql";
  WriteAll(file, "select 1;\nselect 2;\n");

  display.LoadFromFile(file.string());
  // Indexing finishes through the queue, which has not been pumped yet, so this holds even for a
  // tiny file.
  EXPECT_FALSE(display.PagesLoaded) << "the file is indexed in the background, not at once";
  EXPECT_TRUE(display.LoadingPages());
  ASSERT_TRUE(PumpUntil(queue, [&] { return display.PagesLoaded; }));
  EXPECT_FALSE(display.LoadingPages());
  ASSERT_NE(display.Store(), nullptr);
  // Two lines, not three: the newline that ends the file does not open an empty last line.
  EXPECT_EQ(display.LineCount(), 2);

  // An edit in the store is what the save writes: its snapshot, not a copy of the file.
  display.Store()->Put(1, "select 22;");
  display.SaveScript("paged_copy");
  EXPECT_TRUE(display.AsyncSaveInProgress());
  EXPECT_TRUE(view.ReadOnly) << "the editor is read-only while the save runs";
  // Refused with a toast and not queued, as the first save's completion has not been pumped yet.
  display.SaveScript("again");
  EXPECT_EQ(view.Toasts.back(), "A script save is already in progress.");
  ASSERT_TRUE(PumpUntil(queue, [&] { return !display.AsyncSaveInProgress(); }));
  EXPECT_FALSE(view.ReadOnly);
  EXPECT_EQ(test::ReadText(script_folder + "paged_copy.sql"), "select 1;\nselect 22;\n");
  EXPECT_EQ(display.ScriptFilename, script_folder + "paged_copy.sql");

  // Rich Text, streamed from the store.
  display.SaveScript(script_folder + "paged.Rtf");
  const std::string rtf = test::ReadText(script_folder + "paged.Rtf");
  // A colour change directly before the edited number shows both that the edit was used and that
  // the text was highlighted.
  EXPECT_NE(rtf.find("\\cf7 22"), std::string::npos) << rtf;

  // A failed replacement leaves the target and no temporary file.
  const fs::path blocked = script_folder + "blocked.sql";
  fs::create_directories(blocked / "inside");
  display.SaveScript(blocked.string());
  ASSERT_TRUE(PumpUntil(queue, [&] { return !display.AsyncSaveInProgress(); }));
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_FALSE(view.Toasts.empty());
  for (const auto& entry : fs::directory_iterator(script_folder))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

  // A file that vanished names itself.
  view.Toasts.clear();
  display.LoadFromFile(FProjects + "gone.sql");
  // PagesLoaded turns true after a failed load as well; without that, this wait would run into its
  // limit.
  ASSERT_TRUE(PumpUntil(queue, [&] { return display.PagesLoaded; }));
  ASSERT_EQ(view.Toasts.size(), 1u);
  EXPECT_EQ(view.Toasts[0].rfind("Cannot load script file\r\n" + FProjects + "gone.sql", 0), 0u)
      << view.Toasts[0];
}

// Goes through the three answers on one display and one file, so each part starts from what the
// last one left on disk and in the service's list of runs.
TEST_F(ScriptSaveFolderTest, RunningAnEditedFileScriptAsksWhetherTheEditsOrTheFileRun) {
  TSchemaCompareProject project(nullptr, Prefs());
  project.SetTargetType("TSQLConnection");
  project.TargetConnection()->SetServerName("db");
  TProjectListItem item;
  item.SetAskTgtPassword(false);
  TDisplayRig rig(item, project);
  TStdDataDisplay& display = rig.Display;
  TRecordingView& view = rig.View;
  TMainThreadQueue& queue = rig.Queue;
  TFakeService& service = rig.Service;
  const fs::path file = FProjects + "edited.sql";
  WriteAll(file, "select 1;\nselect 2;\n");
  display.LoadFromFile(file.string());
  ASSERT_TRUE(PumpUntil(queue, [&] { return display.PagesLoaded; }));
  auto edit = [&] {
    display.Store()->Put(1, "select 22;");
    // Modified is what makes RunQuery ask; the last part clears it and gets no question.
    display.Modified = true;
  };
  // Plays the worker's end report. Without it the next RunQuery would be refused because a script
  // is already running.
  auto end_run = [&] {
    bool cancel = false;
    TInteractReport done;
    service.Callback(1, done, cancel);
  };
  const std::string question =
      "Use Edited Script: This script has been edited. Yes saves and runs the edited script\r\n"
      "No discards changes executes the original file.\r\nCancel returns to the editor.";

  // Cancel: back to the editor, nothing runs and nothing is written.
  edit();
  view.Reply = TRunViewObserver::TAnswer::aCancel;
  display.RunQuery(&project, false);
  EXPECT_EQ((std::vector<std::string>{question}), view.Questions);
  EXPECT_TRUE(service.Runs.empty());
  EXPECT_EQ("select 1;\nselect 2;\n", test::ReadText(file));

  // Yes: the edits are saved to the file, then the file runs.
  view.Reply = TRunViewObserver::TAnswer::aYes;
  display.RunQuery(&project, false);
  // Waits for both conditions, as the run is started by the save's completion and not by RunQuery
  // itself.
  ASSERT_TRUE(PumpUntil(queue, [&] { return !display.AsyncSaveInProgress() && !service.Runs.empty(); }));
  EXPECT_EQ("select 1;\nselect 22;\n", test::ReadText(file));
  EXPECT_EQ((std::vector<std::string>{"file:" + file.string()}), service.Runs);
  EXPECT_FALSE(display.Modified);
  end_run();

  // No: the edits go, the file is read again and runs as it is on disk.
  edit();
  display.Store()->Put(0, "drop table t;");
  view.Reply = TRunViewObserver::TAnswer::aNo;
  display.RunQuery(&project, false);
  // The number of runs is part of the condition because PagesLoaded alone may still be true from
  // the earlier load.
  ASSERT_TRUE(PumpUntil(queue, [&] { return display.PagesLoaded && service.Runs.size() == 2; }));
  EXPECT_EQ("select 1;\nselect 22;\n", test::ReadText(file));
  EXPECT_EQ("select 1;", display.Store()->Strings(0)) << "the store shows the file again";
  end_run();

  // Unedited, a file script runs without a question.
  view.Questions.clear();
  display.Modified = false;
  display.RunQuery(&project, false);
  EXPECT_TRUE(view.Questions.empty());
  EXPECT_EQ(3u, service.Runs.size());
}

// A data-compare file puts off the disk space check until the first edit, while a schema-compare
// file is checked when it opens. Both displays here read the same file and the same pretended free
// space.
TEST_F(ScriptSaveFolderTest, ADataCompareFileOpensReadOnlyUntilTheFirstEditFindsRoom) {
  constexpr std::uintmax_t MiB = 1024 * 1024;
  TSchemaCompareProject project(nullptr, Prefs());
  TProjectListItem item;
  item.ProjectType = TProjectType::ptDataCompare;
  TFakeService service;
  TRecordingView view;
  TMainThreadQueue queue;
  TStdDataDisplay display(&item, service, &view);
  display.Queue = &queue;
  display.SetProject(&project);
  const fs::path file = FProjects + "data.sql";
  // 1,000,000 bytes plus a twentieth is 1,050,000, far below the floor, so the file needs 20 MiB
  // free.
  WriteAll(file, std::string(1000 * 1000, 'x'));
  std::uintmax_t free_space = 19 * MiB;
  // Captures free_space by reference, so assigning the variable later changes what the drive seems
  // to have.
  display.FreeSpace = [&](const fs::path&) { return std::optional<std::uintmax_t>(free_space); };

  display.LoadFromFile(file.string());
  ASSERT_TRUE(PumpUntil(queue, [&] { return display.PagesLoaded; }));
  EXPECT_TRUE(view.ReadOnly);
  EXPECT_TRUE(display.DeferredEditing());
  EXPECT_TRUE(view.Boxes.empty()) << "opening a deferred file asks nothing yet";
  EXPECT_FALSE(display.EnableDeferredEditing()) << "19 MiB is short of the 20 MiB a 1 MB file needs";
  EXPECT_EQ(view.Boxes, (std::vector<std::string>{
                            "Insufficient Disk Space: Not enough disk space to save edit.\r\n\r\n"
                            "The file will be opened read only."}));
  EXPECT_TRUE(view.ReadOnly);
  free_space = 20 * MiB;
  // A refusal is not final: the space is looked up again on each attempt until one succeeds.
  EXPECT_TRUE(display.EnableDeferredEditing());
  EXPECT_FALSE(view.ReadOnly);
  EXPECT_TRUE(display.Store()->AllowEditing());
  EXPECT_TRUE(display.EnableDeferredEditing()) << "once enabled it stays";

  // A schema-compare file on a full drive opens read-only at once, with the message.
  TProjectListItem schema_item;
  TRecordingView schema_view;
  TStdDataDisplay schema_display(&schema_item, service, &schema_view);
  schema_display.Queue = &queue;
  // The copied function still refers to the same free_space variable, so the next line changes the
  // answer for this display too.
  schema_display.FreeSpace = display.FreeSpace;
  free_space = 19 * MiB;
  schema_display.LoadFromFile(file.string());
  ASSERT_TRUE(PumpUntil(queue, [&] { return schema_display.PagesLoaded; }));
  EXPECT_TRUE(schema_view.ReadOnly);
  EXPECT_EQ(schema_view.Boxes.size(), 1u);
}

TEST_F(ScriptSaveFolderTest, SavingWithoutANameAsksWithTheDatabaseName) {
  TSchemaCompareProject project(nullptr, Prefs());
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  auto target = std::make_unique<TMySQLSchema>();
  // The slash would split the suggested file name into a folder and a file, so the name has to
  // pass through MakeValidFileName first.
  target->DatabaseName = "sales/db";
  // The project takes over the schema here and target is empty afterwards, which is why the
  // display is given project.TargetSchema() below.
  project.SetTargetSchema(std::move(target), false);
  TProjectListItem item;
  TFakeService service;
  TRecordingView view;
  TStdDataDisplay display(&item, service, &view);
  display.SetProject(&project);
  display.SetSchema(project.TargetSchema());
  EXPECT_EQ(display.Dialect, TProcessStyle::psMySQL);
  display.Load("select 1;");
  // An empty name brings up the dialog. The view's Answer is still empty, so this first try counts
  // as cancelled.
  display.SaveScript("");
  ASSERT_EQ(view.Asked.size(), 1u);
  // The view joins folder and suggestion with "|"; the suggestion is "SL_", the cleaned database
  // name and ".sql".
  EXPECT_EQ(view.Asked[0], script_folder + "|SL_" + MakeValidFileName("sales/db", false, false) + ".sql");
  EXPECT_TRUE(display.ScriptActualFilename.empty()) << "a cancelled dialog saves nothing";
  view.Answer = script_folder + "chosen.sql";
  display.SaveScript("");
  EXPECT_EQ(test::ReadText(script_folder + "chosen.sql"), "\xEF\xBB\xBFselect 1;");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A script whose file name was lost on the way (a file that could not be made): opening it,
// enabling its deferred editing, reloading it to run and running its edits each say so and do
// nothing more; a background save with no name refuses with the same text.
TEST_F(ScriptSaveFolderTest, EveryPathOfALostFileNameSaysSoAndDoesNothing) {
  TSchemaCompareProject project(nullptr, Prefs());
  TProjectListItem item;
  item.ProjectType = TProjectType::ptDataCompare;
  TDisplayRig rig(item, project);
  TStdDataDisplay& display = rig.Display;
  TRecordingView& view = rig.View;
  // Compared with the whole list of toasts, so each path must give the message exactly once and
  // nothing else.
  const std::vector<std::string> once{kLostScriptFilename};

  display.LoadFromFile("");
  EXPECT_EQ(view.Toasts, once) << "opening";
  EXPECT_FALSE(display.ScriptFromFile);

  // A data script opened with editing deferred, whose name then went.
  const fs::path file = FProjects + "lost.sql";
  WriteAll(file, "insert into t values (1);\n");
  display.LoadFromFile(file.string());
  ASSERT_TRUE(PumpUntil(rig.Queue, [&] { return display.PagesLoaded; }));
  ASSERT_TRUE(display.DeferredEditing());
  // Only the name goes; the pages, the deferred editing and the mark of a file script stay, so the
  // calls below get as far as needing the name.
  display.ScriptFilename.clear();
  view.Toasts.clear();
  EXPECT_FALSE(display.EnableDeferredEditing());
  EXPECT_EQ(view.Toasts, once) << "enabling the deferred editing";

  view.Toasts.clear();
  display.ReloadFileAndRun(&project, false);
  EXPECT_EQ(view.Toasts, once) << "reloading to run";

  view.Toasts.clear();
  display.Modified = true;
  display.RunQuery(&project, false);
  EXPECT_EQ(view.Toasts, once) << "running the edits of a file script";
  // The missing name is noticed before the question about edited scripts, as no answer to it could
  // be carried out.
  EXPECT_TRUE(view.Questions.empty());
  EXPECT_TRUE(rig.Service.Runs.empty()) << "nothing ran";

  // EXPECT_THROW checks only the type, so the text is compared in an inner catch, which then
  // throws the exception on for the outer check.
  EXPECT_THROW(
      {
        try {
          display.QueueVirtualScriptSave("", nullptr, false, false);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), kLostScriptFilename);
          throw;
        }
      },
      std::runtime_error);
}

} // namespace
} // namespace orv
