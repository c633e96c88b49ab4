// Script files in the query editor of the details panel, offscreen: the size that decides
// between the editor and the paged store, hex and XML imports, saves as text or Rich Text, the
// changed-on-disk question, the questions before running or closing a large file with edits,
// and a failed write of the large file.

#include "ui/schema/script_files.h"
#include "ui/schema/script_file_rules.h"

#include "core/file_save_checks.h"
#include "exec/interact.h"
#include "model/pg_connection.h"
#include "platform/safe_file.h"
#include "model/postgres/pg_schema_model.h"
#include "project/project_list.h"
#include "project/view_projects.h"
#include "ui/base/window_events.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/support/ui_test_support.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

/// Holds back the main-thread queues' wake-ups while it lives and passes them on when it goes:
/// a file's structuring, which ends in a worker, then cannot end inside the import's own event
/// pass, however fast the worker is beside the window (the sanitizers slow the window alone).
/// What waits for the structure (Ctrl+End, a search) goes on once they have been passed on.
class THeldWakeUps : public QObject {
public:
  THeldWakeUps() { QCoreApplication::instance()->installEventFilter(this); }
  ~THeldWakeUps() override {
    QCoreApplication::instance()->removeEventFilter(this);
    for (const QPointer<QObject>& receiver : FHeld)
      if (receiver)
        QCoreApplication::postEvent(receiver, new QEvent(EventType(wmMainQueue)));
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != EventType(wmMainQueue))
      return false;
    FHeld.push_back(Watched);
    return true;
  }

private:
  std::vector<QPointer<QObject>> FHeld;
};

class TFilesRecordedService : public TInteractService {
public:
  struct TCall {
    std::string File;
    std::string Query;
    int32_t MaxRecords = 0;
  };
  void Interact(int, const TBaseConnection& Connection, const std::string& QueryFilename,
                TInteractCallback Callback) override {
    Calls.push_back({QueryFilename, Connection.ObjectQuery, Connection.MaxRecords});
    Callbacks.push_back(std::move(Callback));
  }
  /// Ends every run with its end report, as the worker would.
  void EndAll() {
    for (TInteractCallback& callback : Callbacks) {
      TInteractReport end;
      bool cancel = false;
      if (callback)
        callback(1, end, cancel);
    }
    Callbacks.clear();
  }
  std::vector<TCall> Calls;
  std::vector<TInteractCallback> Callbacks;
};

/// A script of exactly Bytes bytes: lines of "SELECT n;" and a comment that fills the rest.
/// "SELECT 1;", "SELECT 2;", ... each followed by Break, until the text holds more than
/// AtLeast bytes or, with AtMost, as many whole lines as AtMost bytes take. Built in memory and
/// written at once: the files are twenty megabytes, and these tests run unoptimized.
std::string NumberedSelects(const std::string& Break, int64_t AtLeast, int64_t AtMost = -1) {
  std::string text;
  text.reserve(static_cast<size_t>(std::max(AtLeast, AtMost) + 32));
  char digits[24];
  for (int n = 1; AtMost >= 0 || static_cast<int64_t>(text.size()) <= AtLeast; ++n) {
    const size_t before = text.size();
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    text.append("SELECT ").append(digits, end).append(";").append(Break);
    if (AtMost >= 0 && static_cast<int64_t>(text.size()) > AtMost) {
      text.resize(before);
      break;
    }
  }
  return text;
}

void WriteBytes(const fs::path& File, const std::string& Bytes) {
  std::ofstream out(File, std::ios::binary);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

void WriteScriptOfSize(const fs::path& File, int64_t Bytes) {
  std::string text = NumberedSelects("\r\n", 0, Bytes - 4);
  text += "--";
  text.append(static_cast<size_t>(Bytes) - text.size(), 'x');
  WriteBytes(File, text);
}

/// The file's bytes; none when it cannot be read.
std::string ReadBytes(const fs::path& File) {
  std::error_code error;
  const auto size = fs::file_size(File, error);
  if (error)
    return {};
  std::ifstream in(File, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

struct ScriptFilesTest : ::testing::Test {
  fs::path Folder = fs::temp_directory_path() / ("orv-script-files-" + std::to_string(getpid()));
  TProjectListItem Item;
  TPGConnection Connection;
  TFilesRecordedService Service;
  std::unique_ptr<TfSchemaDetails> Panel;
  TDataPage* Page = nullptr;
  TScriptFiles* Files = nullptr;
  std::vector<std::string> Toasts, Questions, Warnings;
  std::vector<int> Answers; // given in order to the questions; Cancel when none is left
  std::string OpenName, SaveName, Proposed;

  ScriptFilesTest() {
    fs::create_directories(Folder);
    Item.SetAskSrcPassword(false);
    Item.TmpConnect = &Connection;
    Panel = std::make_unique<TfSchemaDetails>(nullptr, nullptr);
    Panel->resize(1200, 700);
    AttachDataPage(*Panel, &Item, nullptr, nullptr, nullptr, &Service);
    Page = static_cast<TDataPage*>(Panel->DataPage());
    TScriptFileUi ui;
    ui.Toast = [this](const std::string& Text) { Toasts.push_back(Text); };
    ui.Ask = [this](const std::string& Title, const std::string&, TMsgDlgType, TMsgDlgButtons) {
      Questions.push_back(Title);
      if (Answers.empty())
        return int(mrCancel);
      const int answer = Answers.front();
      Answers.erase(Answers.begin());
      return answer;
    };
    ui.Warn = [this](const std::string& Title, const std::string& Text) { Warnings.push_back(Title + ": " + Text); };
    ui.OpenName = [this] { return OpenName; };
    ui.SaveName = [this](const std::string&, const std::string& Name) {
      Proposed = Name;
      return SaveName;
    };
    Panel->AttachScriptFiles(
        Page->Editor(), [this](const std::string& File, int32_t Max) { return Page->RunScriptFile(File, Max); },
        [this] { Page->ScriptFileRunAbandoned(); }, &ui);
    Files = Panel->ScriptFiles();
    Page->SetScriptFiles(Files);
    Files->WatchSaveKey(Page->Grid());
    // The panel as a query tab: its editor is the query editor.
    Panel->SetQuery("", false);
  }
  ~ScriptFilesTest() override {
    platform::InjectSafeWriteFault(std::nullopt);
    Service.EndAll();
    Panel.reset();
    Item.TmpConnect = nullptr;
    std::error_code error;
    fs::permissions(Folder, fs::perms::owner_all, error);
    fs::remove_all(Folder, error);
  }
  TSynEdit& Editor() { return Page->Editor(); }
  bool ShowsStore() { return dynamic_cast<TStoreLineSource*>(&Editor().Source()) != nullptr; }
  void WaitLoaded() { ASSERT_TRUE(test::ProcessEventsUntil([this] { return !Files->Loading(); }, 60000)); }
  /// The load has ended and what waited for it (a key, a search) has run.
  void WaitStructured() {
    ASSERT_TRUE(test::ProcessEventsUntil([this] { return !Files->Loading() && !Files->StructureAwaited(); }, 60000));
  }
  fs::path LargeScript(const std::string& Name = "big.sql") {
    const fs::path file = Folder / Name;
    WriteScriptOfSize(file, kLargeScriptBytes + 1);
    return file;
  }
  /// A large script loaded and structured, with its first line edited.
  fs::path LoadedAndEdited() {
    const fs::path file = LargeScript();
    Files->LoadScriptFile(file);
    WaitLoaded();
    Editor().SetCaretXY({1, 1});
    Editor().SetSelText("-- edited\r\n");
    return file;
  }
};

TEST_F(ScriptFilesTest, TwentyMillionBytesGoIntoTheEditorAndOneMoreThroughTheStore) {
  const fs::path at_limit = Folder / "limit";
  WriteScriptOfSize(at_limit, kLargeScriptBytes);
  Files->LoadScriptFile(at_limit);
  EXPECT_FALSE(Files->HoldsLargeFile());
  EXPECT_FALSE(ShowsStore());
  EXPECT_EQ(Editor().LineText(0), "SELECT 1;");
  EXPECT_TRUE(Files->SourceFileName().empty()); // a small file is saved through the dialog
  EXPECT_TRUE(Files->LoadingLabel()->isHidden());

  const fs::path large = LargeScript();
  {
    THeldWakeUps held;
    Files->LoadScriptFile(large);
    EXPECT_TRUE(Files->HoldsLargeFile());
    EXPECT_TRUE(Files->Loading());
    EXPECT_EQ(Files->LoadingLabel()->text(), "Reading file - partial load available");
    EXPECT_TRUE(Files->LoadingLabel()->toolTip().startsWith("For large scripts loaded off disk"));
    EXPECT_FALSE(Files->WaitLoading()->isHidden());
    // The first page block shows at once, not for editing.
    EXPECT_EQ(Editor().LineText(0), "SELECT 1;");
    EXPECT_TRUE(Editor().ReadOnly());
  }
  WaitLoaded();
  EXPECT_TRUE(ShowsStore());
  EXPECT_FALSE(Editor().ReadOnly());
  EXPECT_EQ(Files->SourceFileName(), large);
  EXPECT_EQ(Files->SourceStamp().Size, kLargeScriptBytes + 1);
  EXPECT_TRUE(Files->LoadingLabel()->isHidden());
  EXPECT_TRUE(Files->WaitLoading()->isHidden());
  EXPECT_EQ(Editor().GutterDigits(), 7);
  EXPECT_EQ(Editor().LineText(Editor().LineCount() - 1).substr(0, 4), "--xx");

  Editor().SetSelText("x");
  EXPECT_EQ(Files->LoadingLabel()->text(), "Virtual file has unsaved changes");
  EXPECT_FALSE(Files->LoadingLabel()->isHidden());
}

// A word that stands only on the last line of a large file is reached by Ctrl+End and found
// by the search box from the top and from the end, whatever the file's line breaks.
TEST_F(ScriptFilesTest, AWordOnTheLastLineOfALargeFileIsReachedAndFoundFromBothEnds) {
  struct TCase {
    const char* Name;
    const char* Break;
    bool TrailingBreak;
  };
  const TCase cases[] = {{"crlf.sql", "\r\n", false}, {"lf.sql", "\n", true}, {"lf-open.sql", "\n", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = Folder / c.Name;
    WriteBytes(file, NumberedSelects(c.Break, kLargeScriptBytes) + "SELECT 'needle_at_the_end';" +
                         (c.TrailingBreak ? c.Break : ""));
    {
      THeldWakeUps held;
      Files->LoadScriptFile(file);
      // Right after the import, while the store still structures the file: Ctrl+End waits for
      // the whole file instead of stopping at the end of the first page (the editor takes the
      // key once the load has ended; nothing waits inside the key).
      EXPECT_TRUE(Files->Loading());
      QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
      QApplication::sendEvent(&Editor(), &end);
      QApplication::sendEvent(&Editor(), &end);
      EXPECT_TRUE(Files->StructureAwaited());
    }
    WaitStructured();
    EXPECT_FALSE(Files->Loading());
    ASSERT_TRUE(ShowsStore());
    // A trailing break ends the last line; it makes no empty line after it.
    const int64_t last = Editor().LineCount() - 1;
    EXPECT_EQ(Editor().LineText(last), "SELECT 'needle_at_the_end';");
    EXPECT_GE(Editor().CaretXY().Line, last + 1);
    Panel->FindEdit()->setText("needle_at_the_end");
    // A search right after the next import waits for the structure too.
    {
      THeldWakeUps held;
      Files->LoadScriptFile(file);
      EXPECT_TRUE(Files->Loading());
      Editor().SetCaretXY({1, 1});
      Panel->Find(false);
    }
    WaitStructured();
    EXPECT_EQ(Editor().CaretXY().Line, last + 1) << "found from the top";
    EXPECT_EQ(Editor().SelectedText(), "needle_at_the_end");
    Editor().SetCaretXY({int(Editor().LineQText(Editor().LineCount() - 1).size()) + 1, int(Editor().LineCount())});
    Panel->Find(true);
    EXPECT_EQ(Editor().CaretXY().Line, last + 1) << "found from the end";
    EXPECT_EQ(Editor().SelectedText(), "needle_at_the_end");
  }
}

TEST_F(ScriptFilesTest, ABinFileGoesInAtTheCaretAsHexOfOneHundredAndTwentySevenBytesALine) {
  const fs::path bin = Folder / "data.bin";
  {
    std::ofstream out(bin, std::ios::binary);
    for (int i = 0; i < 300; ++i)
      out << static_cast<char>(i & 0xFF);
  }
  Page->SetDataSQLText("-- before", TDataTextPlace::dtpWhole, true);
  Editor().SetCaretXY({10, 1});
  Files->LoadScriptFile(bin);
  EXPECT_EQ(Editor().LineCount(), 3);
  const std::string first = Editor().LineText(0);
  EXPECT_EQ(first.substr(0, 13), "-- before0x00");
  EXPECT_EQ(first.size(), 9u + 2 + 127 * 2);
  EXPECT_EQ(Editor().LineText(1).size(), 127u * 2);
  EXPECT_EQ(Editor().LineText(1).substr(0, 4), "7F80");
  EXPECT_EQ(Editor().LineText(2).size(), 46u * 2);
  EXPECT_TRUE(Toasts.empty());
}

TEST_F(ScriptFilesTest, AnXmlFileInCapitalsPutsItsTagsOnLinesOfTheirOwn) {
  const fs::path xml = Folder / "LAYOUT.XML";
  { std::ofstream(xml, std::ios::binary) << "<a><b>1</b><c/></a>"; }
  Files->LoadScriptFile(xml);
  EXPECT_EQ(Editor().Text(), "<a>\r\n<b>1</b>\r\n<c/>\r\n</a>");
}

// The hex and XML imports once read any size into memory.
TEST_F(ScriptFilesTest, HexAndXmlImportsOfMoreThanTwentyMillionBytesAreRefusedWithAToast) {
  for (const char* name : {"huge.bin", "huge.xml"}) {
    SCOPED_TRACE(name);
    Toasts.clear();
    const fs::path file = Folder / name;
    { std::ofstream(file, std::ios::binary) << "<"; }
    fs::resize_file(file, kLargeScriptBytes + 1);
    Page->SetDataSQLText("kept", TDataTextPlace::dtpWhole, true);
    Files->LoadScriptFile(file);
    ASSERT_EQ(Toasts.size(), 1u);
    EXPECT_NE(Toasts[0].find(file.string()), std::string::npos) << Toasts[0];
    EXPECT_EQ(Editor().Text(), "kept");
  }
}

TEST_F(ScriptFilesTest, MissingAndUnreadableImportsSayWhy) {
  const fs::path missing = Folder / "gone.sql";
  Files->LoadScriptFile(missing);
  ASSERT_EQ(Toasts.size(), 1u);
  EXPECT_EQ(Toasts[0], "Could not load the file " + missing.string());

  const fs::path missing_bin = Folder / "gone.bin";
  Files->LoadScriptFile(missing_bin);
  EXPECT_EQ(Editor().LineText(0), "Cannot load file");
  EXPECT_NE(Editor().LineText(1).find("gone.bin"), std::string::npos);
}

// ".RTF" in capitals once saved plain text: only ".rtf" exported Rich Text.
TEST_F(ScriptFilesTest, RtfInAnyLetterCaseSavesRichTextAndOtherNamesUtf8Text) {
  Page->SetDataSQLText("SELECT 1;\r\nSELECT 'caf\xC3\xA9';", TDataTextPlace::dtpWhole, true);
  for (const char* name : {"a.rtf", "b.RTF", "c.Rtf"}) {
    SCOPED_TRACE(name);
    Files->SaveScript((Folder / name).string());
    EXPECT_EQ(ReadBytes(Folder / name).rfind("{\\rtf1", 0), 0u);
  }
  Files->SaveScript((Folder / "plain").string());
  EXPECT_EQ(ReadBytes(Folder / "plain.sql"), "\xEF\xBB\xBF" "SELECT 1;\r\nSELECT 'caf\xC3\xA9';");
  SaveName = (Folder / "chosen.txt").string();
  Files->Save();
  EXPECT_TRUE(fs::exists(Folder / "chosen.txt"));
  EXPECT_TRUE(Toasts.empty()) << Toasts.front();
}

// The query editor's keys reach the panel: Ctrl+F takes the word at the caret into the search
// box, F3 and Shift+F3 find it in the query editor, Alt+E opens the text actions.
TEST_F(ScriptFilesTest, TheQueryEditorsKeysSearchItsTextAndOpenTheTextActions) {
  Page->SetDataSQLText("select alpha from beta;\nselect alpha from gamma;", TDataTextPlace::dtpWhole, true);
  TSynEdit& editor = Page->Editor();
  editor.SetCaretXY({9, 1}); // in "alpha"
  auto key = [&](Qt::Key Key, Qt::KeyboardModifiers Mods) {
    QKeyEvent press(QEvent::KeyPress, Key, Mods);
    QCoreApplication::sendEvent(&editor, &press);
  };
  key(Qt::Key_F, Qt::ControlModifier);
  auto* find = Panel->findChild<QLineEdit*>("eFind");
  ASSERT_NE(nullptr, find);
  EXPECT_EQ("alpha", find->text().toStdString());
  editor.SetCaretXY({1, 1});
  key(Qt::Key_F3, Qt::NoModifier);
  EXPECT_EQ(1, editor.CaretXY().Line);
  key(Qt::Key_F3, Qt::NoModifier);
  EXPECT_EQ(2, editor.CaretXY().Line) << "F3 finds the next alpha";
  key(Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(1, editor.CaretXY().Line) << "Shift+F3 finds the one before";
  key(Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(Panel->TextActions()->isVisible()) << "Alt+E opens the text actions";
  Panel->TextActions()->hide();
}

// Save without a name proposes "SL_" and the source database's name made a valid file name.
TEST_F(ScriptFilesTest, SaveProposesTheSourceDatabasesNameAsAValidFileName) {
  TSchemaViewProject project;
  auto schema = std::make_unique<TPostgreSQLSchemaModel>();
  schema->DatabaseName = "Sales<2024>:Q1?";
  project.SetSourceSchema(std::move(schema), false);
  Panel->FProject = &project;
  Page->SetDataSQLText("SELECT 1;", TDataTextPlace::dtpWhole, true);
  SaveName.clear();
  Files->Save();
  EXPECT_EQ("SL_Sales2024Q1.sql", Proposed);
  Panel->FProject = nullptr;
}

TEST_F(ScriptFilesTest, TheChangeMarksLastUntilTheQueryOrTheLargeFileIsSaved) {
  Page->SetDataSQLText("SELECT 1;\r\nSELECT 2;", TDataTextPlace::dtpWhole, true);
  EXPECT_TRUE(Editor().ChangedLines().empty());
  Editor().SetCaretXY({1, 2});
  Page->SetDataSQLText("-- two\r\n", TDataTextPlace::dtpSelection, false);
  EXPECT_EQ(Editor().ChangedLines(), (std::vector<int64_t>{1})) << "an insertion keeps and adds marks";
  Files->SaveScript((Folder / "marks").string());
  EXPECT_TRUE(Editor().ChangedLines().empty()) << "the query's save clears them";

  const fs::path file = LoadedAndEdited();
  EXPECT_EQ(Editor().ChangedLines(), (std::vector<int64_t>{0})) << "the line put above the first";
  Files->Save();
  EXPECT_EQ(ReadBytes(file).rfind("-- edited\r\n", 0), 0u);
  EXPECT_TRUE(Editor().ChangedLines().empty()) << "saving the large file clears them";
  WaitLoaded();
  EXPECT_TRUE(Editor().ChangedLines().empty());
}

TEST_F(ScriptFilesTest, ANewSmallFileNeedsTwentyMillionNineHundredSeventyOneThousandFiveHundredAndTwentyBytes) {
  Page->SetDataSQLText("SELECT 1;", TDataTextPlace::dtpWhole, true);
  struct TCase {
    uint64_t Free;
    bool Written;
  } cases[] = {{20971519, false}, {20971520, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Free);
    Warnings.clear();
    Files->SetFreeSpaceProbe([&c](const fs::path&) { return std::optional<uint64_t>(c.Free); });
    const fs::path target = Folder / ("new" + std::to_string(c.Free) + ".sql");
    Files->SaveScript(target.string());
    EXPECT_EQ(fs::exists(target), c.Written);
    EXPECT_EQ(Warnings.empty(), c.Written);
    if (!c.Written) {
      EXPECT_EQ(Warnings[0], "Insufficient Disk Space: Not enough disk space to save edit.");
    }
  }
}

TEST_F(ScriptFilesTest, SavingALargeFileTouchedOnDiskAsksFileChanged) {
  const fs::path file = LoadedAndEdited();
  const std::string before = ReadBytes(file);
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));

  Answers = {mrNo};
  Files->Save();
  EXPECT_EQ(Questions, std::vector<std::string>{"File Changed"});
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_TRUE(Editor().Modified());

  Questions.clear();
  Answers = {mrYes};
  Files->Save();
  EXPECT_EQ(Questions, std::vector<std::string>{"File Changed"});
  EXPECT_EQ(ReadBytes(file).rfind("-- edited\r\nSELECT 1;\r\n", 0), 0u);
  EXPECT_FALSE(Editor().Modified());
  // The store reads the written file again, from its new places.
  WaitLoaded();
  EXPECT_EQ(Editor().LineText(0), "-- edited");
  EXPECT_EQ(Editor().LineText(1), "SELECT 1;");
  EXPECT_EQ(Files->SourceStamp().Size, static_cast<int64_t>(fs::file_size(file)));

  // Saved again at once: the stamp was taken anew, so nothing is asked.
  Questions.clear();
  Editor().SetCaretXY({1, 2});
  Editor().SetSelText("-- again ");
  Files->Save();
  EXPECT_TRUE(Questions.empty());
  WaitLoaded();
  EXPECT_EQ(Editor().LineText(1), "-- again SELECT 1;");
}

TEST_F(ScriptFilesTest, AStampThatCouldNotBeReadAsksNoFileChangedQuestion) {
  const fs::path file = LoadedAndEdited();
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
  Files->SetSourceStamp({-1, 0});
  Files->Save();
  EXPECT_TRUE(Questions.empty());
  EXPECT_EQ(ReadBytes(file).rfind("-- edited\r\n", 0), 0u);
  WaitLoaded();
}

TEST_F(ScriptFilesTest, NoToRunModifiedScriptReloadsTheFileThenRunsIt) {
  const fs::path file = LoadedAndEdited();
  Answers = {mrNo};
  {
    THeldWakeUps held;
    Page->RunQuery();
    EXPECT_EQ(Questions, std::vector<std::string>{"Run Modified Script"});
    EXPECT_TRUE(Service.Calls.empty()); // not before the reload has finished
    EXPECT_TRUE(Files->PendingDiscardRun());
    EXPECT_TRUE(Files->Loading());
  }
  WaitLoaded();
  ASSERT_EQ(Service.Calls.size(), 1u);
  EXPECT_EQ(Service.Calls[0].File, file.string());
  EXPECT_EQ(Service.Calls[0].MaxRecords, 1000);
  EXPECT_TRUE(Service.Calls[0].Query.empty());
  EXPECT_FALSE(Files->PendingDiscardRun());
  EXPECT_FALSE(Editor().Modified());
  EXPECT_EQ(Editor().LineText(0), "SELECT 1;"); // the edit is gone
  EXPECT_EQ(ReadBytes(file).rfind("SELECT 1;\r\n", 0), 0u);
  EXPECT_TRUE(Page->AnyActiveDataRows());
}

TEST_F(ScriptFilesTest, YesToRunModifiedScriptSavesThenRunsAndCancelRunsNothing) {
  const fs::path file = LoadedAndEdited();
  Page->RunQuery(); // no answers: Cancel
  EXPECT_EQ(Questions, std::vector<std::string>{"Run Modified Script"});
  EXPECT_TRUE(Service.Calls.empty());
  EXPECT_EQ(Page->ActiveLoads(), 0);
  EXPECT_TRUE(Editor().Modified());

  Answers = {mrYes};
  Page->RunQuery();
  ASSERT_EQ(Service.Calls.size(), 1u);
  EXPECT_EQ(Service.Calls[0].File, file.string());
  EXPECT_EQ(ReadBytes(file).rfind("-- edited\r\nSELECT 1;\r\n", 0), 0u);
  EXPECT_FALSE(Editor().Modified());
  WaitLoaded();
}

TEST_F(ScriptFilesTest, AnUnmodifiedLargeFileRunsFromDiskWithoutAQuestion) {
  const fs::path file = LargeScript();
  Files->LoadScriptFile(file);
  // Even before the structuring ends the file runs from disk.
  Page->RunQuery();
  EXPECT_TRUE(Questions.empty());
  ASSERT_EQ(Service.Calls.size(), 1u);
  EXPECT_EQ(Service.Calls[0].File, file.string());
  WaitLoaded();
}

TEST_F(ScriptFilesTest, AStoreWithoutASourceRunsFromAPrivateTemporaryScriptDeletedWhenTheRunEnds) {
  const fs::path file = LargeScript();
  Files->Store().Open(&Editor(), file);
  ASSERT_TRUE(Files->HoldsLargeFile());
  ASSERT_TRUE(Files->SourceFileName().empty());
  Page->RunQuery();
  ASSERT_EQ(Service.Calls.size(), 1u);
  const fs::path temp = Service.Calls[0].File;
  EXPECT_EQ(temp, Files->TempRunScript());
  EXPECT_NE(temp.parent_path(), file.parent_path());
  EXPECT_EQ(ReadBytes(temp), ReadBytes(file));
  EXPECT_EQ(fs::status(temp).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(temp.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  Service.EndAll();
  EXPECT_FALSE(Page->AnyActiveDataRows());
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_FALSE(fs::exists(temp.parent_path()));
  EXPECT_TRUE(Files->TempRunScript().empty());
}

TEST_F(ScriptFilesTest, YesToUnsavedChangesOnAFullDiskKeepsTheTabOpen) {
  const fs::path file = LoadedAndEdited();
  const std::string before = ReadBytes(file);
  Files->SetFreeSpaceProbe([](const fs::path&) { return std::optional<uint64_t>(1024 * 1024); });
  Answers = {mrYes};
  EXPECT_FALSE(Panel->CloseQuery());
  EXPECT_EQ(Questions, std::vector<std::string>{"Unsaved Changes"});
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].rfind("Insufficient Disk Space: There is not enough free space to safely save this file.", 0),
            0u);
  EXPECT_NE(Warnings[0].find("Free space: 1.00 MB"), std::string::npos) << Warnings[0];
  EXPECT_NE(Warnings[0].find("Required estimate: 23.07 MB"), std::string::npos) << Warnings[0];
  EXPECT_TRUE(Editor().Modified());
  EXPECT_EQ(ReadBytes(file), before);

  EXPECT_FALSE(Panel->CloseQuery()); // Cancel
  Answers = {mrNo};
  EXPECT_TRUE(Panel->CloseQuery());
}

TEST_F(ScriptFilesTest, AFailedMoveLeavesTheLoadedFileAsItWasWithNoTemporaryFile) {
  const fs::path file = LoadedAndEdited();
  const std::string before = ReadBytes(file);
  platform::InjectSafeWriteFault(platform::TSafeWriteFault{platform::TSafeWriteStep::swsRename, EIO, 0});
  Files->Save();
  ASSERT_EQ(Toasts.size(), 1u);
  EXPECT_NE(Toasts[0].find(file.string()), std::string::npos) << Toasts[0];
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_TRUE(Editor().Modified());
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"big.sql"});
  // The store still reads the untouched file.
  EXPECT_EQ(Editor().LineText(1), "SELECT 1;");
}

TEST_F(ScriptFilesTest, AReloadWithoutASourceSaysTheNameIsNoLongerAvailable) {
  EXPECT_FALSE(Files->ReloadVirtualSource(/*PendingRun=*/true, -1));
  EXPECT_EQ(Toasts, std::vector<std::string>{"The source filename is no longer available."});
}

TEST_F(ScriptFilesTest, AnotherTextPutInTheEditorLetsTheLargeFileGo) {
  Files->LoadScriptFile(LargeScript());
  WaitLoaded();
  Page->SetDataSQLText("SELECT 2;", TDataTextPlace::dtpWhole, true);
  EXPECT_FALSE(Files->HoldsLargeFile());
  EXPECT_TRUE(Files->SourceFileName().empty());
  Page->RunQuery();
  ASSERT_EQ(Service.Calls.size(), 1u);
  EXPECT_TRUE(Service.Calls[0].File.empty());
  EXPECT_EQ(Service.Calls[0].Query, "SELECT 2;");
}

TEST_F(ScriptFilesTest, ASmallFileOnAFullDiskOpensReadOnly) {
  const fs::path file = Folder / "small.sql";
  { std::ofstream(file, std::ios::binary) << "SELECT 1;"; }
  Files->SetFreeSpaceProbe([](const fs::path&) { return std::optional<uint64_t>(100); });
  Files->LoadScriptFile(file);
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0], "Insufficient Disk Space: Not enough disk space to save edit.\r\n\r\nThe file will be "
                         "opened read only.");
  EXPECT_TRUE(Editor().ReadOnly());
  EXPECT_FALSE(Panel->findChild<QLabel*>("lRO")->isHidden());
}

TEST_F(ScriptFilesTest, TheMenuEntriesAreEnabledAndImportFileLoadsTheChosenFile) {
  ASSERT_TRUE(Panel->MenuAction("mImportFile"));
  EXPECT_TRUE(Panel->MenuAction("mImportFile")->isEnabled());
  EXPECT_TRUE(Panel->MenuAction("mSaveFile")->isEnabled());
  OpenName = (Folder / "pick.sql").string();
  { std::ofstream(OpenName, std::ios::binary) << "SELECT 42;"; }
  Panel->MenuAction("mImportFile")->trigger();
  EXPECT_EQ(Editor().Text(), "SELECT 42;");
}

TEST_F(ScriptFilesTest, CtrlOImportsInTheQueryEditorAndCtrlSSavesThereAndInTheGrid) {
  OpenName = (Folder / "keys.sql").string();
  { std::ofstream(OpenName, std::ios::binary) << "SELECT 7;"; }
  QKeyEvent open(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
  QApplication::sendEvent(&Editor(), &open);
  EXPECT_EQ(Editor().Text(), "SELECT 7;");
  struct TCase {
    const char* Name;
    QWidget* Target;
  } cases[] = {{"editor.sql", &Editor()}, {"grid.sql", &Page->Grid()}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SaveName = (Folder / c.Name).string();
    QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(c.Target, &save);
    EXPECT_EQ(ReadBytes(SaveName), "\xEF\xBB\xBFSELECT 7;");
  }
}

TEST_F(ScriptFilesTest, AnotherTextAfterAReadOnlySmallFileIsForEditingAgain) {
  const fs::path file = Folder / "small.sql";
  { std::ofstream(file, std::ios::binary) << "SELECT 1;"; }
  Files->SetFreeSpaceProbe([](const fs::path&) { return std::optional<uint64_t>(100); });
  Files->LoadScriptFile(file);
  ASSERT_TRUE(Editor().ReadOnly());
  Page->SetDataSQLText("SELECT 2;", TDataTextPlace::dtpWhole, true);
  EXPECT_FALSE(Editor().ReadOnly());
  EXPECT_TRUE(Panel->findChild<QLabel*>("lRO")->isHidden());
}

} // namespace
} // namespace orv::ui
