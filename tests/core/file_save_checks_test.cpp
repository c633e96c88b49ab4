// The checks before a script file is written: the size texts, the free space an edit needs and
// the refusal that writes nothing, the changed-on-disk test and the same-file test.

#include "core/file_save_checks.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// The unit is picked from the exact byte count before rounding to two decimals. 1048575 is one
// byte short of a megabyte, so it stays in KB and prints as "1024.00 KB".
TEST(FormatByteSize, Thresholds) {
  struct TCase {
    int64_t Bytes;
    const char* Text;
  };
  const TCase cases[] = {
      {0, "0 bytes"},           {1023, "1023 bytes"},         {1024, "1.00 KB"},
      {1536, "1.50 KB"},        {1048575, "1024.00 KB"},      {1048576, "1.00 MB"},
      {1073741823, "1024.00 MB"}, {1073741824, "1.00 GB"},    {5368709120LL, "5.00 GB"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Bytes);
    EXPECT_EQ(FormatByteSize(c.Bytes), c.Text);
  }
}

TEST(FreeSpaceEstimate, RequiredBytes) {
  struct TCase {
    int64_t Base;
    uint64_t Required;
  };
  const TCase cases[] = {
      {0, 20971520},                          // a new file
      {10LL * 1024 * 1024, 20971520},         // smaller than the 16 MiB floor
      {100LL * 1024 * 1024, 110100480},       // a twentieth above the 4 MiB margin
      {1024LL * 1024 * 1024, 1127428915},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Base);
    // The need is the size, taken as at least 16 MiB, plus a margin of a twentieth but at least 4
    // MiB. An empty file gives 16 + 4 = 20 MiB, or 20971520; 100 MiB gives 100 + 5, or 110100480.
    // For 1 GiB the twentieth is 53687091.2 and its fraction is dropped.
    EXPECT_EQ(RequiredSpaceForEdit(c.Base), c.Required);
  }
}

// Stands in for the real disk query: it answers a fixed figure and, if Asked is given, notes which
// folder was asked about. The returned function keeps the bare pointer, so the path behind it must
// outlive the probe.
TFreeSpaceProbe FixedFree(std::optional<uint64_t> Free, fs::path* Asked = nullptr) {
  return [Free, Asked](const fs::path& Folder) {
    if (Asked)
      *Asked = Folder;
    return Free;
  };
}

TEST(FreeSpaceEstimate, NewFileNeedsTwentyMebibytes) {
  TTempFolder folder;
  const fs::path file = folder / "new.sql";
  fs::path asked;
  // 20971519 is one byte below the need of a new file. The refusal must come before the file is
  // created, which the exists check below confirms.
  const TSpaceVerdict short_of = WriteTextWithSpaceCheck(file, "select 1", FixedFree(20971519, &asked));
  EXPECT_FALSE(short_of.Ok);
  EXPECT_EQ(short_of.Title, "Insufficient Disk Space");
  EXPECT_EQ(short_of.Message, "Not enough disk space to save edit.");
  EXPECT_FALSE(fs::exists(file));
  // The new file does not exist yet, so the question goes to its folder. The comparison is by
  // identity, as the path may be spelled differently.
  EXPECT_TRUE(fs::equivalent(asked, folder.Path()));
  // Exactly the required amount is enough.
  EXPECT_TRUE(WriteTextWithSpaceCheck(file, "select 1", FixedFree(20971520)).Ok);
  EXPECT_EQ(ReadBytes(file), "select 1");
  // An unreadable free space never blocks the save.
  EXPECT_TRUE(CheckSpaceForEdit(file, /*Opening=*/true, FixedFree(std::nullopt)).Ok);
  EXPECT_EQ(CheckSpaceForEdit(file, /*Opening=*/true, FixedFree(10)).Message,
            "Not enough disk space to save edit.\r\n\r\nThe file will be opened read only.");
}

TEST(FreeSpaceEstimate, StoreSaveNamesFolderAndFigures) {
  TTempFolder folder;
  const fs::path file = folder / "big.sql";
  const int64_t recorded = 100LL * 1024 * 1024;
  EXPECT_TRUE(CheckSpaceForStoreSave(file, recorded, FixedFree(110100480)).Ok);
  // One byte short is refused, yet both figures in the message read 105.00 MB, because 110100479
  // bytes round to the same two decimals.
  const TSpaceVerdict verdict = CheckSpaceForStoreSave(file, recorded, FixedFree(110100479));
  EXPECT_FALSE(verdict.Ok);
  EXPECT_EQ(verdict.Message,
            "There is not enough free space to safely save this file.\r\n\r\nTarget drive: " +
                (folder.Path() / "").string() +
                "\r\nFree space: 105.00 MB\r\nRequired estimate: 105.00 MB\r\n\r\nFree disk "
                "space and try the save again.");
  // A recorded size of -1 (unreadable at load) counts as the 16 MiB floor.
  EXPECT_TRUE(CheckSpaceForStoreSave(file, -1, FixedFree(20971520)).Ok);
}

TEST(FreeSpaceEstimate, FolderOfAMissingPathIsItsNearestExistingParent) {
  TTempFolder folder;
  // None of no/such/dir exists, so the search climbs to the temporary folder. Appending "" gives
  // the expected path its trailing separator.
  EXPECT_EQ(SpaceFolderOf(folder / "no/such/dir/f.sql"), folder.Path() / "");
  EXPECT_TRUE(SystemFreeSpaceProbe()(folder.Path()).has_value());
}

TEST(ChangedOnDisk, SizeThenTime) {
  struct TCase {
    const char* Name;
    TFileStamp Recorded;
    TFileStamp Current;
    bool Changed;
  };
  // Either figure can show a change: a new size with the old time, or a new time with the old
  // size. In the rows where a stamp holds 0 or -1 the answer is "unchanged", so an unreadable
  // figure raises no false alarm.
  const TCase cases[] = {
      {"same", {10, 5000}, {10, 5000}, false},
      {"new size", {10, 5000}, {11, 5000}, true},
      {"touched, same size", {10, 5000}, {10, 5001}, true},
      {"recorded size unreadable, time unreadable", {-1, 0}, {12, 7000}, false},
      {"nothing recorded", {0, 0}, {12, 7000}, false},
      {"current time unreadable", {10, 5000}, {10, 0}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FileChangedOnDisk(c.Recorded, c.Current), c.Changed);
  }
}

TEST(ChangedOnDisk, StampsOfARealFile) {
  TTempFolder folder;
  const fs::path file = folder / "a.sql";
  // A file that does not exist has size 0 and raises no error.
  EXPECT_EQ(ReadFileStamp(file).Size, 0);
  WriteBytes(file, "abc");
  const TFileStamp loaded = ReadFileStamp(file);
  EXPECT_EQ(loaded.Size, 3);
  const auto now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // UTC milliseconds: within a day of the clock whatever the time zone.
  EXPECT_LT(std::abs(now_ms - loaded.LastWriteUtcMs), 86400000);
  // The size stays at 3, so only the time can reveal this change. Moving the time by hand avoids a
  // wait and does not depend on how finely the file system keeps times.
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
  EXPECT_TRUE(FileChangedOnDisk(loaded, ReadFileStamp(file)));
}

TEST(ChangedOnDisk, SameFileByInodeOrPath) {
  TTempFolder folder;
  WriteBytes(folder / "a.sql", "x");
  fs::create_hard_link(folder / "a.sql", folder / "b.sql");
  // A hard link is a second name for one file, so the names differ and the identity matches.
  EXPECT_TRUE(IsSameFile(folder / "a.sql", folder / "." / "b.sql"));
  // This needs a file system that tells case apart; there the two names are separate files, and
  // equal contents do not make them the same.
  WriteBytes(folder / "A.sql", "x");
  EXPECT_FALSE(IsSameFile(folder / "a.sql", folder / "A.sql"));
  // With no file to look up, the paths are compared after "sub/.." is folded away, and case still
  // counts.
  EXPECT_TRUE(IsSameFile(folder / "gone.sql", folder / "sub" / ".." / "gone.sql"));
  EXPECT_FALSE(IsSameFile(folder / "gone.sql", folder / "GONE.sql"));
}

} // namespace
} // namespace orv::test
