#pragma once
// Golden texts of the SQL Server object writers: one file per case under
// tests/script/sqlserver/golden, holding the case's text in every mode and schema level it
// runs in. ORV_UPDATE_GOLDENS=1 writes the files anew (to be read over before a commit).

#include "sqlsvr_fixture.h"
#include "support/fixtures.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace orv::test {

inline std::filesystem::path GoldenPath(const std::string& Name) {
  return FixturesDir().parent_path() / "script" / "sqlserver" / "golden" / (Name + ".sql");
}

inline void ExpectGolden(const std::string& Name, const std::string& Text) {
  const std::filesystem::path path = GoldenPath(Name);
  if (const char* update = std::getenv("ORV_UPDATE_GOLDENS"); update && *update == '1') {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << Text;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden text " << path;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(golden.str(), Text) << "golden " << Name;
}

struct TGoldenRun {
  TGenScriptMode Mode;
  int Level;
};

/// The three modes at every schema level the goldens cover (Azure: 2006 and 2013).
inline std::vector<TGoldenRun> AllGoldenRuns() {
  std::vector<TGoldenRun> runs;
  for (TGenScriptMode mode :
       {TGenScriptMode::gsmScripter, TGenScriptMode::gsmDisplay, TGenScriptMode::gsmCompare})
    for (int level : {2000, 2005, 2008, 2016, 2019, 2006, 2013})
      runs.push_back({mode, level});
  return runs;
}

/// The text of Write in each run, each under a header line; every text must cut into batches
/// the way the runner will run it, and a second pass must give the same bytes.
inline std::string GoldenText(const std::vector<TGoldenRun>& Runs,
                              const std::function<std::string(TGenScriptMode, int)>& Write) {
  std::string all;
  for (const TGoldenRun& run : Runs) {
    const std::string text = Write(run.Mode, run.Level);
    EXPECT_EQ(text, Write(run.Mode, run.Level)) << "second run differs";
    ExpectRunnableTSql(text);
    all += "-- ==== " + EnumName(run.Mode) + " " + std::to_string(run.Level) + "\r\n" + text;
  }
  return all;
}

/// Every section of a writer, in script order, each under its name when not empty.
inline std::string AllSections(TBaseScript& Writer) {
  std::string text;
  for (TToStringList section : {TToStringList::ttTranPre, TToStringList::ttPre,
                                TToStringList::ttStd, TToStringList::ttPost,
                                TToStringList::ttTranPost}) {
    const TStringList& list = Writer.Section(section);
    if (list.Empty())
      continue;
    if (section != TToStringList::ttStd)
      text += "-- [" + EnumName(section) + "]\r\n";
    text += list.Text();
  }
  return text;
}

} // namespace orv::test
