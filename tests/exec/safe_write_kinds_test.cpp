// Every kind of file the program writes, saved while the disk fails at one step of the write:
// the save reports failure with the file's name and the system's reason, the older file stays
// as it was, and no temporary file is left beside it.

#include "datacompare/result_file.h"
#include "datacompare/result_reader.h"
#include "exec/report/report_files.h"
#include "model/file_schema.h"
#include "platform/safe_file.h"
#include "project/base_project.h"
#include "project/data_option_families.h"
#include "project/options.h"
#include "project/project_classes.h"

#include "core/core_settings.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace orv {
namespace {

using platform::TSafeWriteFault;
using platform::TSafeWriteStep;

using test::ReadText;

// Directory iteration has no fixed order, so the names are sorted to let two listings be compared
// directly.
std::vector<std::string> Names(const fs::path& Folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Gives each test its own settings home with a folder for the saved files. Kinds describes each
// save as a path and a function, so one test body can put them all through the same faults.
class SafeWriteKindsTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FFolder = FHome.Root() / "files";
    fs::create_directories(FFolder);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    // The folder is passed with a trailing slash here and in Kinds, where file names are simply
    // appended to it.
    FCore->UpdateProjectFolder(FFolder.string() + "/");
    FManager = std::make_unique<TManagePreferences>(*FCore);
    // A fatal failure in SetUp keeps the test body from running, so the saves can rely on
    // FManager.
    ASSERT_TRUE(FManager->LoadSettings(FFolder.string() + "/"));
  }
  // The injected fault lives outside the fixture. Clearing it here keeps a test that ended early
  // from failing the saves of the next one.
  void TearDown() override { platform::InjectSafeWriteFault(std::nullopt); }

  /// A save of one kind: the file it writes, and the save itself (false with the message).
  struct TKind {
    const char* Name;
    // This must be the path Save really writes, since the test reads it back and expects its file
    // name in the message.
    std::string File;
    std::function<bool(std::string&)> Save;
  };

  // The functions capture the fixture or copies of the paths, so they must not outlive the test.
  // Apart from the preferences, which go through the shared FManager, each call builds its object
  // anew, and a failed save leaves no state in it for the next.
  std::vector<TKind> Kinds() {
    const std::string folder = FFolder.string() + "/";
    std::vector<TKind> kinds;
    kinds.push_back({"project", folder + "Kinds.xlp", [this, folder](std::string& Why) {
                       std::unique_ptr<TBaseProject> p;
                       TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, FManager->Preferences());
                       // The project is given a name and a folder rather than a file, and the path
                       // above has to match what it makes of them.
                       p->SetProjectName("Kinds");
                       p->SetFilePath(folder);
                       p->CreateOptions();
                       const bool ok = p->SaveProject(false);
                       Why = p->ProcessError();
                       return ok;
                     }});
    kinds.push_back({"options", folder + "kinds.xlo", [folder](std::string& Why) {
                       TOptions options;
                       const bool ok = options.SaveOptions(folder + "kinds.xlo");
                       Why = options.LastError();
                       return ok;
                     }});
    kinds.push_back({"preferences", folder + "LarchOptions.xml", [this, folder](std::string& Why) {
                       // Only the folder is passed; the manager picks the file name, which the
                       // path above repeats.
                       const bool ok = FManager->SaveSettings(folder, nullptr);
                       Why = FManager->ErrorMsg();
                       return ok;
                     }});
    kinds.push_back({"snapshot", folder + "kinds.snp", [folder](std::string& Why) {
                       TFileSchema snapshot;
                       const bool ok = snapshot.Save(folder + "kinds.snp");
                       Why = snapshot.ErrorMsg;
                       return ok;
                     }});
    kinds.push_back({"report page", folder + "report.html", [folder](std::string& Why) {
                       return WriteReportFile(folder + "report.html", std::string(100000, 'r'),
                                              TReportWrite::rwReplace, Why);
                     }});
    // A data comparison's rows exported to CSV: made anew, or appended to what the file holds.
    for (const bool append : {false, true}) {
      // The two exports use separate files. The first save of the appending one finds no file and
      // has to create it; the later ones meet existing rows.
      const std::string file = folder + (append ? "appended.csv" : "export.csv");
      kinds.push_back({append ? "CSV export appended" : "CSV export", file, [this, file, append](std::string& Why) {
                         TDC_Data data;
                         if (!data.Open(ResultFile(), true)) {
                           Why = "the result file cannot be read";
                           return false;
                         }
                         TBaseDataExportOptions options;
                         const std::vector<THeadInfo> header = {
                             {.Caption = "", .OriginalPos = 0, .IsIndex = false, .HintVal = ""}, {.Caption = "Side", .OriginalPos = 1, .IsIndex = false, .HintVal = ""}, {.Caption = "Kind", .OriginalPos = 2, .IsIndex = false, .HintVal = ""}, {.Caption = "id", .OriginalPos = 3, .IsIndex = true, .HintVal = ""}};
                         std::filesystem::path target = file;
                         const int64_t rows = data.ExportData(target, 0, 1, &header, &options, append, false);
                         Why = data.ExportError;
                         // An export that wrote no rows counts as failed even without an error
                         // text, so the first save cannot succeed on an empty result.
                         return rows > 0 && Why.empty();
                       }});
    }
    return kinds;
  }

  /// A result file of two rows, outside the folder the saves write to.
  fs::path ResultFile() {
    // The file is built once and shared by both exports. The first call comes from a save made
    // before any fault is injected, so the fault never hits the writing of this input.
    if (!FResultFile.empty())
      return FResultFile;
    // A separate folder keeps the result files out of the listings that the test compares.
    const fs::path folder = FHome.Root() / "results";
    fs::create_directories(folder);
    TResultFileWriter writer;
    std::string error;
    EXPECT_TRUE(writer.Create(folder, "T", error)) << error;
    const TResultFileWriter::TSelection all{true, true, true, true};
    for (const char* id : {"1", "2"}) {
      TLarchData field;
      field.ValType = 1;
      field.Value = id;
      writer.StoreRow(TRowOutcome::roInSource, 1, {field}, all);
    }
    // The 2 matches the two rows stored above.
    EXPECT_TRUE(writer.Finish(1, {0, 2, 0, 0, 0}));
    FResultFile = writer.DataPath();
    return FResultFile;
  }

  // Members are destroyed in reverse order, so the manager goes before the core settings it was
  // built on, and the home goes after both.
  test::TSettingsHome FHome;
  fs::path FFolder;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  fs::path FResultFile;
};

} // namespace

// Each kind is first saved without a fault, which provides the older file and the listing that
// every failed save must leave unchanged.
TEST_F(SafeWriteKindsTest, AFailedSaveOfAnyKindKeepsTheOlderFile) {
  // Each step has its own error code, so a message that always gave the same reason would fail.
  const struct {
    TSafeWriteStep Step;
    int Errno;
  } faults[] = {{TSafeWriteStep::swsWrite, ENOSPC},
                {TSafeWriteStep::swsSync, EIO},
                {TSafeWriteStep::swsClose, EDQUOT},
                {TSafeWriteStep::swsRename, EFBIG}};
  for (TKind& kind : Kinds()) {
    SCOPED_TRACE(kind.Name);
    std::string why;
    ASSERT_TRUE(kind.Save(why)) << why;
    const std::string older = ReadText(kind.File);
    const std::vector<std::string> before = Names(FFolder);
    for (const auto& fault : faults) {
      SCOPED_TRACE(std::strerror(fault.Errno));
      platform::InjectSafeWriteFault(TSafeWriteFault{fault.Step, fault.Errno, 0});
      // Emptied so that the message of the previous fault cannot satisfy the checks below.
      why.clear();
      EXPECT_FALSE(kind.Save(why));
      platform::InjectSafeWriteFault(std::nullopt);
      EXPECT_NE(why.find(fs::path(kind.File).filename().string()), std::string::npos) << why;
      EXPECT_NE(why.find(std::strerror(fault.Errno)), std::string::npos) << why;
      // For the appending export this also shows that no part of the new rows reached the existing
      // file.
      EXPECT_EQ(ReadText(kind.File), older);
      // The whole listing is compared, so a leftover file shows up whatever its name.
      EXPECT_EQ(Names(FFolder), before);
    }
  }
}

// The result files of a compared table are temporary files themselves: a failed write or sync
// fails the table with the file and the reason, and discarding leaves nothing.
TEST_F(SafeWriteKindsTest, AFailedResultFileWriteFailsTheTable) {
  const TSafeWriteStep steps[] = {TSafeWriteStep::swsWrite, TSafeWriteStep::swsSync, TSafeWriteStep::swsClose};
  for (TSafeWriteStep step : steps) {
    TResultFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(FFolder, "dbo.Orders", error)) << error;
    TLarchData field;
    field.Value = "x";
    // The row is stored before the fault is set, so the failure has to come out in Finish, even
    // for the write step.
    ASSERT_TRUE(writer.StoreRow(TRowOutcome::roInSource, 0, {field}, {}));
    platform::InjectSafeWriteFault(TSafeWriteFault{step, ENOSPC, 0});
    EXPECT_FALSE(writer.Finish(0, {1, 1, 0, 0, 0}));
    platform::InjectSafeWriteFault(std::nullopt);
    // The message names the temporary file, not the table passed to Create.
    EXPECT_NE(writer.Error().find("DC_Larch_Tmp"), std::string::npos) << writer.Error();
    EXPECT_NE(writer.Error().find(std::strerror(ENOSPC)), std::string::npos) << writer.Error();
    // Discard has to clean up after a failed Finish too; the loop below looks for the same name
    // part that the message carried.
    writer.Discard();
    for (const std::string& name : Names(FFolder))
      EXPECT_EQ(name.find("DC_Larch_Tmp"), std::string::npos) << name;
  }
}

} // namespace orv
