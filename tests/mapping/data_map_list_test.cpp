/*
 * Checks the tables that map column types from one database to another, how type and default-value
 * lookups use them, and how map text is read. Expected and Describe bring published and loaded
 * rows to the same comma-joined text, so a whole row compares as one string. TypeText gives each
 * lookup a freshly loaded list, because a load adds to the rows already there. A list has to be
 * loaded, through MapfromResource or MapFromList, before a lookup can find a row. The last test
 * shares one loaded list among threads and relies on lookups leaving its rows alone.
 */
#include "mapping/data_map_list.h"

#include "published_map_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace orv {
namespace {

// A published row in the form the loaded list holds it.
TDataItemMap Expected(const test::TPublishedRow& Row) {
  TDataItemMap item;
  item.SrcName = Row.Cells[0];
  item.NewName = Row.Cells[1];
  item.WantSize = std::string(Row.Cells[2]) == "True";
  // An empty cell means no limit: HasMaxSz is false and MaxValue is 0. A cell holding "0" gives
  // the same MaxValue but sets HasMaxSz, so the flag is what tells the two apart.
  const std::string max_value = Row.Cells[3];
  item.HasMaxSz = !max_value.empty();
  item.MaxValue = max_value.empty() ? 0 : std::stoi(max_value);
  item.NewMaxSz = Row.Cells[4];
  item.NewMaxType = Row.Cells[5];
  // Precision and scale share one cell: "10,2" gives 10 and 2. An empty cell leaves both fields as
  // TDataItemMap initialises them, so those initial values have to agree with what the loader
  // stores for such a row.
  const std::string prec_scale = Row.Cells[6];
  if (!prec_scale.empty()) {
    item.NewPrec = std::stoi(prec_scale.substr(0, prec_scale.find(',')));
    item.NewScale = std::stoi(prec_scale.substr(prec_scale.find(',') + 1));
  }
  return item;
}

// Puts SrcName first because the sort of the expected rows reads the name back as the text before
// the first comma. InternalSz and InternalType are left out, so a difference in them does not show
// in this text.
std::string Describe(const TDataItemMap& Row) {
  return Row.SrcName + "," + Row.NewName + "," + (Row.WantSize ? "1" : "0") + "," +
         (Row.HasMaxSz ? "1" : "0") + "," + std::to_string(Row.MaxValue) + "," + Row.NewMaxSz +
         "," + Row.NewMaxType + "," + std::to_string(Row.NewPrec) + "," +
         std::to_string(Row.NewScale);
}

// Works on its own copy of the rows, so the published table stays as it is for the other cases.
// The name is compared with its case, and if no row has it the rows come back unchanged.
std::vector<test::TPublishedRow> WithChange(std::vector<test::TPublishedRow> Rows,
                                            const char* SrcName, int Cell, const char* Value) {
  for (test::TPublishedRow& row : Rows)
    if (std::string(row.Cells[0]) == SrcName)
      row.Cells[Cell] = Value;
  return Rows;
}

struct TTableCase {
  TDataMapType Type;
  std::vector<test::TPublishedRow> Rows;
};

// The two types ending in 25 are checked as their base table with one cell changed: "json" keeps
// its name as the new type, and "tinyint" gets "4" as NewMaxSz.
TEST(DataMapListTest, EveryBuiltInTableEqualsThePublishedRowsRowByRow) {
  const TTableCase cases[] = {
      {TDataMapType::fmtMYSS, test::kMYSSRows},
      {TDataMapType::fmtSSMY, test::kSSMYRows},
      {TDataMapType::fmtSSOR, test::kSSORRows},
      {TDataMapType::fmtORSS, test::kORSSRows},
      {TDataMapType::fmtORMY, test::kORMYRows},
      {TDataMapType::fmtMYOR, test::kMYORRows},
      {TDataMapType::fmtMYSS25, WithChange(test::kMYSSRows, "json", 1, "json")},
      {TDataMapType::fmtSSMY25, WithChange(test::kSSMYRows, "tinyint", 4, "4")},
  };
  for (const TTableCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Type));
    TDataMapList list(TProcessStyle::psDefault);
    list.MapfromResource("SQLSVRRes", c.Type);
    EXPECT_EQ(list.DataMapType(), c.Type);
    std::vector<std::string> expected;
    for (const test::TPublishedRow& row : c.Rows)
      expected.push_back(Describe(Expected(row)));
    // The loaded list is sorted by source name, so the published rows are sorted the same way
    // before they are compared by position. The sort has to be stable: rows with equal names keep
    // their published order, and the loaded list is held to that order too.
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& A, const std::string& B) {
      return A.substr(0, A.find(',')) < B.substr(0, B.find(','));
    });
    // Stops the test on a different count, since the loop below indexes the loaded rows by the
    // expected size.
    ASSERT_EQ(list.Rows().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(Describe(list.Rows()[i]), expected[i]) << "row " << i;
  }
}

TEST(DataMapListTest, DefaultValueRowsComeOnlyWithTheirTables) {
  struct TCase {
    TDataMapType Type;
    std::vector<std::string> Rows;
  };
  // The four cases use the same process style and resource name, so the differing results come
  // from the map type alone: the two maps from Oracle bring default rows, the other two bring
  // none.
  const TCase cases[] = {
      {TDataMapType::fmtORSS,
       {"user=user_name()", "sysdate=sysdatetime()", "sys_guid=(newid())"}},
      {TDataMapType::fmtORMY, {"current_date=now()", "current_timestamp=now()", "user=user()"}},
      {TDataMapType::fmtSSMY, {}},
      {TDataMapType::fmtMYSS, {}},
  };
  for (const TCase& c : cases) {
    TDataMapList list(TProcessStyle::psOracle);
    list.MapfromResource("ORARes", c.Type);
    std::vector<std::string> rows;
    // The rows are compared in load order, and each one has to be marked as replacing the full
    // default value.
    for (const TDefaultMap& row : list.DefaultRows()) {
      EXPECT_TRUE(row.FullReplace);
      rows.push_back(row.SrcName + "=" + row.TgtName);
    }
    EXPECT_EQ(rows, c.Rows);
  }
}

// The type text a lookup gives: MapSrc, the size rules, then InternalType or NewName + size.
std::string TypeText(TDataMapType Type, const std::string& Source) {
  TDataMapList list(TProcessStyle::psDefault);
  list.MapfromResource("", Type);
  // A type without a row gives no value, which becomes "<no row>" so that a table case can expect
  // a failed lookup like any other result.
  return list.MapTypeText(Source).value_or("<no row>");
}

TEST(DataMapListTest, LookupsGiveTheTargetTypeWithItsSize) {
  struct TCase {
    TDataMapType Type;
    const char* Source;
    const char* Expected;
  };
  // Several cases sit on either side of a limit. For SQL Server to MySQL, char(255) stays char
  // while nchar(256) becomes varchar(256); for SQL Server to Oracle, nvarchar(4000) keeps its size
  // while nvarchar(5000) becomes NCLOB. NUMBER(60) shows a size cut down to 53 rather than a
  // change of type. Case and outer spaces do not matter to the match, but "decimal(10, 2)" keeps
  // the space inside its brackets.
  const TCase cases[] = {
      {TDataMapType::fmtSSMY, "varchar(max)", "longtext"},
      {TDataMapType::fmtSSMY, "VarChar(100)", "varchar(100)"},
      {TDataMapType::fmtSSMY, "bit", "tinyint(4)"},
      {TDataMapType::fmtSSMY, "int", "int(11)"},
      {TDataMapType::fmtSSMY, "tinyint", "tinyint"},
      {TDataMapType::fmtSSMY25, "tinyint", "tinyint(4)"},
      {TDataMapType::fmtSSMY, "money", "decimal"},
      {TDataMapType::fmtSSMY, "  NVARCHAR (20) ", "varchar(20)"},
      {TDataMapType::fmtSSOR, "nvarchar(5000)", "NCLOB"},
      {TDataMapType::fmtSSOR, "nvarchar(4000)", "nvarchar2(4000)"},
      {TDataMapType::fmtSSOR, "uniqueidentifier", "char(64)"},
      {TDataMapType::fmtORSS, "NUMBER(60)", "numeric(53)"},
      {TDataMapType::fmtORSS, "number(10,2)", "numeric(10,2)"},
      {TDataMapType::fmtMYSS, "set('a','b')", "nvarchar(4000)"},
      {TDataMapType::fmtMYSS, "decimal(10, 2)", "decimal(10, 2)"},
      {TDataMapType::fmtMYSS, "money2", "<no row>"},
      // The unbounded size is the target's own form, never a size of -1 or -2.
      {TDataMapType::fmtMYSS, "text", "nvarchar(max)"},
      {TDataMapType::fmtMYSS, "varchar(9000)", "varchar(max)"},
      {TDataMapType::fmtMYSS, "blob", "varbinary(max)"},
      {TDataMapType::fmtMYSS, "binary(9000)", "varbinary(max)"},
      {TDataMapType::fmtORSS, "clob", "varchar(max)"},
      {TDataMapType::fmtMYOR, "varchar(9000)", "CLOB"},
      {TDataMapType::fmtSSMY, "char(300)", "varchar(300)"},
      {TDataMapType::fmtSSMY, "nchar(256)", "varchar(256)"},
      {TDataMapType::fmtSSMY, "char(255)", "char(255)"},
      {TDataMapType::fmtORMY, "char(2000)", "varchar(2000)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    EXPECT_EQ(TypeText(c.Type, c.Source), c.Expected);
  }
}

// MySQL's unsigned integers were carried over as written ("int unsigned" in an Oracle script)
// or to the signed type of the same name, whose range holds only their lower half.
TEST(DataMapListTest, MySQLUnsignedIntegersMapToATypeThatHoldsTheirRange) {
  struct TCase {
    TDataMapType Type;
    const char* Source;
    const char* Expected;
  };
  // The target is chosen by the largest value. An unsigned int reaches 4294967295, past the
  // 2147483647 of int, so it becomes bigint; an unsigned bigint has up to 20 digits, hence
  // decimal(20,0). An unsigned mediumint ends at 16777215 and still fits int. Display widths such
  // as (10) are not carried over.
  const TCase cases[] = {
      {TDataMapType::fmtMYSS, "int unsigned", "bigint"},
      {TDataMapType::fmtMYSS, "int(10) unsigned", "bigint"},
      {TDataMapType::fmtMYSS, "bigint(20) unsigned", "decimal(20,0)"},
      {TDataMapType::fmtMYSS, "mediumint(8) unsigned zerofill", "int"},
      {TDataMapType::fmtMYSS, "smallint unsigned", "int"},
      // SQL Server's tinyint is 0 to 255: the unsigned one fits, the signed one does not.
      {TDataMapType::fmtMYSS, "tinyint(3) unsigned", "tinyint"},
      {TDataMapType::fmtMYSS, "tinyint(4)", "smallint"},
      {TDataMapType::fmtMYSS25, "tinyint", "smallint"},
      {TDataMapType::fmtMYSS, "int", "int"},
      {TDataMapType::fmtMYSS, "decimal(10,2) unsigned", "decimal(10,2)"},
      {TDataMapType::fmtMYOR, "int unsigned", "number"},
      {TDataMapType::fmtMYOR, "bigint unsigned", "number(20,0)"},
      {TDataMapType::fmtMYOR, "tinyint unsigned", "number"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    EXPECT_EQ(TypeText(c.Type, c.Source), c.Expected);
  }
}

TEST(DataMapListTest, TimestampWithZoneMatchesTheTimestampRow) {
  TDataMapList list(TProcessStyle::psOracle);
  list.MapfromResource("", TDataMapType::fmtORSS);
  // The size stands in the middle of the type here, so both "(6)" and the words after it have to
  // be set aside before the name can match.
  std::optional<TDataItemMap> row = list.MapSrc("timestamp(6) with local time zone");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->SrcName, "timestamp");
  EXPECT_EQ(row->NewName, "datetime2");
}

TEST(DataMapListTest, LookupsLeaveTheSharedRowsUnchanged) {
  TDataMapList list(TProcessStyle::psSQLServer);
  list.MapfromResource("", TDataMapType::fmtSSMY);
  const std::vector<TDataItemMap> before = list.Rows();
  EXPECT_EQ(list.MapTypeText("varchar(max)"), "longtext");
  EXPECT_EQ(list.MapTypeText("varchar(10)"), "varchar(10)");
  for (size_t i = 0; i < before.size(); ++i) {
    // A lookup works out its size and type in these two fields of its own copy. Written into the
    // shared row, the "longtext" found for varchar(max) could turn up in the later lookup of
    // varchar(10).
    EXPECT_EQ(list.Rows()[i].InternalSz, "");
    EXPECT_EQ(list.Rows()[i].InternalType, "");
  }
}

TEST(DataMapListTest, CvtDefaultReplacesThroughTheDefaultRows) {
  TDataMapList list(TProcessStyle::psOracle);
  list.MapfromResource("", TDataMapType::fmtORSS);
  // Outer spaces and case are ignored, but the whole value has to equal the row's name: the row is
  // "sys_guid", so "sys_guid()" with its brackets comes back as written.
  EXPECT_EQ(list.CvtDefault("  SYSDATE  "), "sysdatetime()");
  EXPECT_EQ(list.CvtDefault("sys_guid()"), "sys_guid()");
  EXPECT_EQ(list.CvtDefault("12"), "12");
  EXPECT_EQ(list.CvtDefault(""), "");
}

TEST(DataMapListTest, LoadingTwiceDoublesTheRowsAndKeepsTheLookups) {
  TDataMapList list(TProcessStyle::psSQLServer);
  list.MapfromResource("", TDataMapType::fmtSSMY);
  list.MapfromResource("", TDataMapType::fmtSSMY);
  // One load of this table gives 35 rows and the second appends the same 35. Lookups still work
  // because equal rows give equal answers.
  EXPECT_EQ(list.Rows().size(), 70u);
  EXPECT_EQ(list.MapTypeText("bit"), "tinyint(4)");
}

TEST(DataMapListTest, CsvRulesDropQuotesSplitAtCrAndIgnoreLf) {
  TDataMapList list(TProcessStyle::psDefault);
  // Quotes are removed without protecting a comma between them. In the second line the text ','
  // therefore gives two empty columns, which puts -2 and -2 in the eighth and ninth; the columns
  // after the ninth are ignored. The LF after "*var,v" ends nothing, the CR behind it does.
  list.MapFromList("'b','x',1,1,'8',,,3,4\r\n"
                   "a,y,0,0,0,',',-2,-2,extra,columns\r\n"
                   "*var,v\n\r\n"
                   "c,'un'balanced\r\n",
                   TDataMapType::fmtMYSS);
  ASSERT_EQ(list.Rows().size(), 4u);
  // Sorted by name, so the containment row comes first.
  EXPECT_EQ(Describe(list.Rows()[0]), "*var,v,0,0,0,,,-2,-2");
  EXPECT_EQ(Describe(list.Rows()[1]), "a,y,0,0,0,,,-2,-2");
  EXPECT_EQ(Describe(list.Rows()[2]), "b,x,1,1,8,,,3,4");
  // Columns missing at the end of a row read as 0 for the flags and the limit, empty for the
  // texts, and -2 for precision and scale.
  EXPECT_EQ(Describe(list.Rows()[3]), "c,unbalanced,0,0,0,,,-2,-2");
  // The "*" row matches any type containing the rest of its name.
  EXPECT_EQ(list.MapSrc("nvarchar(10)")->NewName, "v");
}

TEST(DataMapListTest, ATextWithoutFinalCrLosesItsLastRowAndEmptyTextDoesNothing) {
  TDataMapList list(TProcessStyle::psDefault);
  list.MapFromList("", TDataMapType::fmtMYSS);
  EXPECT_TRUE(list.Rows().empty());
  // A row is stored when its CR is reached, so "a,b" is kept and "c,d" is not.
  list.MapFromList("a,b\r\nc,d", TDataMapType::fmtMYSS);
  ASSERT_EQ(list.Rows().size(), 1u);
  EXPECT_EQ(list.Rows()[0].SrcName, "a");
}

TEST(DataMapListTest, ABadIntegerColumnNamesItsRowAndKeepsWhatWasRead) {
  TDataMapList list(TProcessStyle::psDefault);
  try {
    // Rows and columns are counted from one in the message: "big" is the fifth column of the
    // second row.
    list.MapFromList("z,y,0,0,0\r\na,b,1,1,big\r\n", TDataMapType::fmtMYSS);
    FAIL() << "no error";
  } catch (const EDataMapError& e) {
    EXPECT_STREQ(e.what(), "data-type map: row 2 column 5: \"big\" is not a valid integer");
  }
  // The rows before stay, the incomplete one included, unsorted.
  ASSERT_EQ(list.Rows().size(), 2u);
  // Sorted rows would have "a" before "z"; this order shows that the error left before the sort.
  EXPECT_EQ(list.Rows()[0].SrcName, "z");
  EXPECT_EQ(list.Rows()[1].SrcName, "a");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Lookups copy their row, so threads may share one list.
TEST(DataMapListTest, ThreadsShareOneListForLookups) {
  TDataMapList list(TProcessStyle::psSQLServer);
  // Loading changes the rows, so it has to be finished before the first thread starts.
  list.MapfromResource("", TDataMapType::fmtSSMY);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int thread_idx = 0; thread_idx < 4; ++thread_idx) {
    // The thread number is captured by value because the loop changes it while earlier threads are
    // running; the list and the counter are shared by reference.
    threads.emplace_back([&list, &wrong, thread_idx] {
      for (int i = 0; i < 2000; ++i) {
        // Threads with even and odd numbers begin on opposite types, so lookups with different
        // answers run side by side: thread 0 starts with varchar(max), thread 1 with bit.
        const bool even = (i + thread_idx) % 2 == 0;
        const std::optional<std::string> type = list.MapTypeText(even ? "varchar(max)" : "bit");
        // A lookup without a result counts as wrong too, since an empty optional differs from any
        // text.
        if (type != (even ? "longtext" : "tinyint(4)"))
          ++wrong;
      }
    });
  }
  // Joining comes before the counter is read and before the list goes out of scope, as the threads
  // refer to both.
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace orv
