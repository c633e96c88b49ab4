// An Oracle table pair read from recorded rows: the golden SELECT texts with the TO_CHAR kept as
// conversion, and the data script's golden statements (CHR and UNISTR literals, ISO date masks,
// a PL/SQL block for a CLOB of 3,001 characters), which our splitter accepts.

#include "recorded_compare_support.h"

#include "datacompare/datacompare_services.h"
#include "datacompare/oracle_data_reader.h"
#include "datacompare/oracle_data_script_engine.h"

#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orv {
namespace {

using db::TFieldType;
using test::Cell;
using test::NullCell;

// The one recorded text serves as probe and as full query, differing in the rownum test. The quote
// inside the table name Ord "x is doubled within the quoted identifier. ORDER BY names the column
// "ID" and not its text alias, so the rows come in numeric order: as text, 10 would sort before 9.
std::string SelectOf(bool Probe) {
  return fmt::format("SELECT TO_CHAR(\"ID\") AS \"__LNum__ID\",\"NAME\",\"NOTE\",\"D\",\"TS\",\"TZ\",\"PIC\" FROM "
                     "\"SALES\".\"Ord \"\"x\"{} ORDER BY \"ID\"",
                     Probe ? " WHERE rownum = 1" : "");
}

/// Both sides Oracle, with the options of that pair.
void AimAtOracle(TDataCompareProject& Project) {
  Project.SetSourceType("TOracleConnection");
  Project.SetTargetType("TOracleConnection");
  Project.CreateOptions();
}

// The fields stand in the order of the select list. The first bears the alias given to the TO_CHAR
// expression and is a string, although ID is a NUMBER.
std::vector<db::TFieldDef> Fields() {
  return {test::Field("__LNum__ID", TFieldType::ftString, "12"), test::Field("NAME", TFieldType::ftWideString, "-9"),
          test::Field("NOTE", TFieldType::ftWideMemo, "-10"),     test::Field("D", TFieldType::ftDateTime, "93"),
          test::Field("TS", TFieldType::ftDateTime, "93"),        test::Field("TZ", TFieldType::ftString, "12"),
          test::Field("PIC", TFieldType::ftVarBytes, "-3")};
}

TEST(OracleRecordedCompareTest, GoldenSelectsRowsAndScript) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  AimAtOracle(project);
  TDCTable& table = test::AddMappedTable(project, "SALES", "Ord \"x",
                                         {{"ID", "number", "NUMBER(10)", true},
                                          {"NAME", "nvarchar2", "NVARCHAR2(50)"},
                                          {"NOTE", "clob", "CLOB"},
                                          {"D", "date", "DATE"},
                                          {"TS", "timestamp", "TIMESTAMP(6)"},
                                          {"TZ", "timestamp with time zone", "TIMESTAMP(6) WITH TIME ZONE"},
                                          {"PIC", "raw", "RAW(16)"}});
  // 3,001 characters make two full pieces of 1,500 and a last one of a single character, so the
  // block needs an assignment and two appends.
  const std::string clob = std::string(3000, 'c') + "x";
  // Key 1 is the same on both sides, key 2 exists in the source alone and key 3 differs. Row 2
  // gathers the harder literals: a line feed, the long CLOB, a date at midnight, NULLs and a raw
  // byte.
  const std::vector<db::TDbRow> source_rows{
      {Cell("1"), Cell("same"), Cell("n"), Cell("2024-01-31 10:00:00"), Cell("2024-01-31 10:00:00.123456"),
       Cell("2024-01-31 10:00:00.500000 +01:00"), Cell("\x0A\x0B")},
      {Cell("2"), Cell("a\nb"), Cell(clob), Cell("2024-02-01 00:00:00"), NullCell(), NullCell(), Cell("\xFF")},
      {Cell("3"), Cell("\xCE\xA9mega it's"), Cell(""), Cell("2024-02-02 00:00:00"), Cell("2024-02-02 10:00:00"),
       Cell("2024-02-02 10:00:00 -05:00"), NullCell()},
  };
  // Key 1 is reused from the source so that it has to compare as identical. Key 3 differs in NAME
  // and in NOTE, where the source has an empty text and the target a NULL. Key 4 is missing from
  // the source and leads to the DELETE.
  const std::vector<db::TDbRow> target_rows{
      source_rows[0],
      {Cell("3"), Cell("Omega"), NullCell(), Cell("2024-02-02 00:00:00"), Cell("2024-02-02 10:00:00"),
       Cell("2024-02-02 10:00:00 -05:00"), NullCell()},
      {Cell("4"), Cell("gone"), NullCell(), NullCell(), NullCell(), NullCell(), NullCell()},
  };
  // Owner and table name are bound as values here, so the table name is passed as Ord "x with its
  // single quote character, unlike in the SELECT where it is doubled.
  const std::string count_sql = "SELECT NUM_ROWS FROM sys.all_indexes WHERE TABLE_OWNER = ? AND TABLE_NAME = ?";
  // Builds the recorded connection of one side. The two sides answer the same queries with the
  // same fields and differ in their rows alone.
  auto side = [&](const std::vector<db::TDbRow>& Rows) {
    return test::RecordedSide("Oracle", SelectOf(true), count_sql, {db::TDbValue("SALES"), db::TDbValue("Ord \"x")},
                              SelectOf(false), Fields(), Rows);
  };
  TBaseDCEngine engine;
  engine.SetSrcReader(std::make_unique<TOracleDataReader>(side(source_rows), db::TDbConnectParams{}));
  auto target_reader = std::make_unique<TOracleDataReader>(side(target_rows), db::TDbConnectParams{});
  // The flag is set before the reader moves into the engine, because the local pointer is null
  // afterwards.
  target_reader->IsTgt = true;
  engine.SetTgtReader(std::move(target_reader));
  engine.SetLoadOptions(project.Options());
  engine.MappedTables = &project.MappedTables();
  engine.TempFolder = folder.Path();
  ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
  // The comparison leaves the conversion on the mapped column, which the test can read through the
  // reference because the project still owns the table.
  EXPECT_EQ("TO_CHAR(\"ID\") AS \"__LNum__ID\"", table.MappedCols().Items(0)->SrcCvt);
  project.SetDataCompareResults(engine.ReleaseDataResults());
  const auto& result = *static_cast<const TDC_Result*>(project.DataCompareResults()->Get(0));
  // The counts come from the four keys: 1 is identical, 2 is in the source, 4 is in the target and
  // 3 is different. Comparing vectors prints all four numbers when one is off.
  EXPECT_EQ((std::vector<int64_t>{1, 1, 1, 1}),
            (std::vector<int64_t>{result.Identical, result.InSource, result.InTarget, result.Different}));

  TOracle_Data_MakeScriptEngine script_engine(nullptr);
  script_engine.SetScriptFileName((folder / "sync.sql").string());
  script_engine.SetProject(&project);
  script_engine.GenerateScript();
  ASSERT_TRUE(std::filesystem::exists(folder / "sync.sql")) << script_engine.ScriptText();
  const std::string text = test::ReadScript(folder / "sync.sql");
  const std::string table_name = "\"SALES\".\"Ord \"\"x\"";
  // Each entry pairs a reason, shown when the check fails, with text the script must contain. Key
  // 4 gives the DELETE, key 2 the block with its INSERT, and key 3 an UPDATE that sets NAME and
  // NOTE alone because its other columns agree. In the UNISTR text the apostrophe is written as
  // the code \0027, so it is not doubled as it would be in a plain literal.
  const struct {
    const char* Why;
    std::string Line;
  } kGolden[] = {
      {"the session setting", "SET DEFINE OFF;\r\n"},
      {"delete by key", "DELETE from " + table_name + " WHERE \"ID\"=4;\r\n"},
      {"a LOB block of three pieces", "DECLARE\r\n  larchLobNOTE CLOB;\r\nBEGIN\r\n  larchLobNOTE := '" +
                                          std::string(1500, 'c') + "';\r\n  dbms_lob.append(larchLobNOTE, '" +
                                          std::string(1500, 'c') + "');\r\n  dbms_lob.append(larchLobNOTE, 'x');\r\n"},
      {"the insert inside the block",
       "INSERT INTO " + table_name +
           " (\"ID\",\"NAME\",\"NOTE\",\"D\",\"TS\",\"TZ\",\"PIC\") VALUES(2,'a'||CHR(10)||'b',larchLobNOTE,"
           "to_date('2024-02-01','YYYY-MM-DD'),NULL,NULL,hextoraw('FF'));\r\nEND;\r\n/\r\n"},
      {"UNISTR for a character above 255", "UPDATE " + table_name +
                                               " SET \"NAME\"=UNISTR('\\03A9\\006D\\0065\\0067\\0061\\0020\\0069\\0074"
                                               "\\0027\\0073'),\"NOTE\"='' WHERE \"ID\"=3;\r\n"},
      {"a REM line whose quotes pair", "REM Data Update of \"Ord \"\"x\" on . has completed\r\n"},
  };
  // The entries are searched for independently, so this loop does not check their order. The
  // printed script is cut to 9,000 characters because the CLOB makes it long.
  for (const auto& golden : kGolden) {
    SCOPED_TRACE(golden.Why);
    EXPECT_NE(std::string::npos, text.find(golden.Line)) << text.substr(0, 9000);
  }
  const test::TSplit split = test::SplitScript(folder / "sync.sql", TProcessStyle::psOracle);
  EXPECT_TRUE(split.Errors.empty()) << ::testing::PrintToString(split.Errors);
  // Looks for a single batch that holds both DECLARE and END;. A splitter that cut at the
  // semicolons inside the block would leave the two words in different batches.
  bool block_whole = false;
  for (const std::string& batch : split.Batches)
    block_whole = block_whole || (batch.find("DECLARE") != std::string::npos && batch.find("END;") != std::string::npos);
  EXPECT_TRUE(block_whole) << "the PL/SQL block is one batch: " << ::testing::PrintToString(split.Batches).substr(0, 3000);
}

// A long CLOB value of a column whose name is longer than 22 characters is carried by a block
// variable whose name is cut to Oracle's 30 characters, declared once and used in the INSERT.
TEST(OracleRecordedCompareTest, ALobVariableOfALongColumnNameIsCutToThirtyCharacters) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  AimAtOracle(project);
  const std::string name = "CUSTOMER_CORRESPONDENCE_NOTES"; // 29 characters
  test::AddMappedTable(project, "SALES", "T", {{"ID", "number", "NUMBER(10)", true}, {name, "clob", "CLOB"}});
  // The CLOB column is selected under its full 29-character name with no alias, so the cutting
  // tested here concerns the block variable and not the query.
  const auto select = [&](bool Probe) {
    return "SELECT TO_CHAR(\"ID\") AS \"__LNum__ID\",\"" + name + "\" FROM \"SALES\".\"T\"" +
           (Probe ? " WHERE rownum = 1" : "") + " ORDER BY \"ID\"";
  };
  // The second field carries the uncut column name, as the query returns it.
  const std::vector<db::TFieldDef> fields{test::Field("__LNum__ID", TFieldType::ftString, "12"),
                                          test::Field(name, TFieldType::ftWideMemo, "-10")};
  const std::string count_sql = "SELECT NUM_ROWS FROM sys.all_indexes WHERE TABLE_OWNER = ? AND TABLE_NAME = ?";
  auto side = [&](const std::vector<db::TDbRow>& Rows) {
    return test::RecordedSide("Oracle", select(true), count_sql, {db::TDbValue("SALES"), db::TDbValue("T")},
                              select(false), fields, Rows);
  };
  TBaseDCEngine engine;
  // 1,600 characters exceed the 1,500 that one piece holds, so the value needs a block variable.
  // The target below has no rows, which makes the row an INSERT.
  engine.SetSrcReader(std::make_unique<TOracleDataReader>(side({{Cell("1"), Cell(std::string(1600, 'n'))}}),
                                                          db::TDbConnectParams{}));
  auto target_reader = std::make_unique<TOracleDataReader>(side({}), db::TDbConnectParams{});
  target_reader->IsTgt = true;
  engine.SetTgtReader(std::move(target_reader));
  engine.SetLoadOptions(project.Options());
  engine.MappedTables = &project.MappedTables();
  engine.TempFolder = folder.Path();
  ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
  project.SetDataCompareResults(engine.ReleaseDataResults());
  TOracle_Data_MakeScriptEngine script_engine(nullptr);
  script_engine.SetScriptFileName((folder / "sync.sql").string());
  script_engine.SetProject(&project);
  script_engine.GenerateScript();
  const std::string text = test::ReadScript(folder / "sync.sql");
  // "larchLob" and the name's first 22 characters: 30 in all.
  EXPECT_NE(std::string::npos, text.find("DECLARE\r\n  larchLobCUSTOMER_CORRESPONDENC CLOB;\r\nBEGIN\r\n"))
      << text.substr(0, 4000);
  // The column list keeps the full name while VALUES uses the cut variable. The two must be cut
  // separately, since a shortened column name would not exist in the table.
  EXPECT_NE(std::string::npos, text.find("(\"ID\",\"" + name + "\") VALUES(1,larchLobCUSTOMER_CORRESPONDENC);"))
      << text.substr(0, 4000);
}

TEST(OracleRecordedCompareTest, LiteralsAndDates) {
  // Unistr says whether UNISTR may be used at all. Even when it may, a text without a character
  // above 255 stays an ordinary literal, and when it may not, the snowman is written as it is. A
  // CR LF that does no harm stays inside the quotes, while a lone CR or a lone LF becomes CHR(13)
  // or CHR(10).
  const struct {
    std::string Text;
    bool Unistr;
    std::string Literal;
  } kCases[] = {
      {"plain", true, "'plain'"},
      {"it's", true, "'it''s'"},
      {"a\r\nb", true, "'a\r\nb'"},
      // A CR LF where SQL*Plus would end the INSERT inside the literal (a blank line, a "." or
      // "/" line, a line ending in ";") or run a "#" line: every break goes as CHR().
      {"a\r\n\r\nHOST x", true, "'a'||CHR(13)||CHR(10)||''||CHR(13)||CHR(10)||'HOST x'"},
      {"a\r\n/\r\nb", true, "'a'||CHR(13)||CHR(10)||'/'||CHR(13)||CHR(10)||'b'"},
      {"a;\r\nDROP TABLE t", true, "'a;'||CHR(13)||CHR(10)||'DROP TABLE t'"},
      {"a\r\n#host x\nb", true, "'a'||CHR(13)||CHR(10)||'#host x'||CHR(10)||'b'"},
      {"a\r\n  b\r\nc", true, "'a\r\n  b\r\nc'"},
      {"a\rb", true, "'a'||CHR(13)||'b'"},
      {"\xE2\x98\x83", true, "UNISTR('\\2603')"},
      {"\xE2\x98\x83", false, "'\xE2\x98\x83'"},
      {std::string(401, 'a') + "\xCE\xA9", true,
       [] {
         // Every character becomes a code of five characters, so 402 of them give 2,010. The first
         // piece takes 1,995, which is 399 whole codes, and the remaining 15 hold three: two of
         // the letter a and the omega. Cutting at a multiple of five keeps a code from being
         // split.
         std::string codes;
         for (int k = 0; k < 401; ++k)
           codes += "\\0061";
         codes += "\\03A9";
         return "UNISTR('" + codes.substr(0, 1995) + "') || UNISTR('" + codes.substr(1995) + "')";
       }()},
      // 1,000 characters above 255: 5,000 characters of codes in pieces of 399 codes, the last
      // two joined by " || ".
      {[] {
         std::string text;
         for (int k = 0; k < 1000; ++k)
           text += "\xCE\xA9";
         return text;
       }(),
       true,
       [] {
         // The 5,000 characters fall into pieces of 1,995, 1,995 and 1,010, that is 399, 399 and
         // 202 codes. The spacing around the joins is part of the expected text: no blanks at the
         // first, one on each side at the last.
         std::string codes;
         for (int k = 0; k < 1000; ++k)
           codes += "\\03A9";
         return "UNISTR('" + codes.substr(0, 1995) + "')||UNISTR('" + codes.substr(1995, 1995) + "') || UNISTR('" +
                codes.substr(3990) + "')";
       }()},
  };
  for (const auto& c : kCases) {
    // The trace shows at most 20 bytes, since one of the texts has 1,000 characters.
    SCOPED_TRACE(c.Text.substr(0, 20));
    EXPECT_EQ(c.Literal, TOracle_Data_MakeScriptEngine::OracleTextLiteral(c.Text, c.Unistr));
  }
  // The length 3 is passed explicitly because a string built from the bare literal would end at
  // the NUL and hold just "a", which raises nothing.
  EXPECT_THROW(TOracle_Data_MakeScriptEngine::OracleTextLiteral(std::string("a\0b", 3), true), std::runtime_error)
      << "a NUL fails the row instead of cutting the value";
}

TEST(OracleRecordedCompareTest, DateValuesTakeTheMaskOfWhatTheyHold) {
  TOracle_Data_MakeScriptEngine engine(nullptr);
  // The column is put together by hand with names and target type, so the literals are tested
  // without a project, a reader or a comparison.
  TDCColumn column;
  column.SrcCol = column.TgtCol = "D";
  column.TgtBaseType = "date";
  column.SetTgtType("DATE");
  // The mask follows the value: a time of midnight is dropped together with its part of the mask,
  // a fraction is cut off, and a time without a date gets a time mask. The last two rules combine
  // in 00:00:00.25, which loses the fraction first and is then midnight. Text that is no date is
  // passed on unchanged with the date mask, so it stays visible in the script.
  const struct {
    std::string Value, Literal;
  } kCases[] = {
      {"2024-02-01 00:00:00", "to_date('2024-02-01','YYYY-MM-DD')"},
      {"2024-02-01", "to_date('2024-02-01','YYYY-MM-DD')"},
      {"2024-02-01 10:20:30", "to_date('2024-02-01 10:20:30','YYYY-MM-DD HH24:MI:SS')"},
      // A partner's fraction: a DATE keeps whole seconds, and the mask would refuse the text.
      {"2024-02-01 10:20:30.5", "to_date('2024-02-01 10:20:30','YYYY-MM-DD HH24:MI:SS')"},
      {"2024-02-01 00:00:00.25", "to_date('2024-02-01','YYYY-MM-DD')"},
      {"10:20:30", "to_date('10:20:30','HH24:MI:SS')"},
      {"not a date", "to_date('not a date','YYYY-MM-DD')"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(c.Literal, engine.FormatValue(c.Value, column, 0, false, false));
  }
}

// The literal of each kind of target column, and what a NULL is inserted as: a large object
// column that takes NULL keeps the NULL (an empty LOB is a value the next comparison would find
// changed); only a NOT NULL one gets the empty LOB that lets the row in.
struct TOpenOracleEngine : TOracle_Data_MakeScriptEngine {
  using TOracle_Data_MakeScriptEngine::TOracle_Data_MakeScriptEngine;
  using TOracle_Data_MakeScriptEngine::DescribeDeleteStart;
  using TOracle_Data_MakeScriptEngine::DescribeEndTrans;
  using TOracle_Data_MakeScriptEngine::DescribeInsertStart;
  using TOracle_Data_MakeScriptEngine::DescribeScriptHeader;
  using TOracle_Data_MakeScriptEngine::DescribeUpdateStart;
  using TOracle_Data_MakeScriptEngine::GetNullText;
};

// The header writes its comment lines, SET DEFINE OFF and the pre-script in that order; the REM
// progress line of each table action follows the comments option, while the completion line and
// the project's note of each action are written whatever it says.
TEST(OracleRecordedCompareTest, TheHeaderAndProgressLinesFollowTheOptionsAndNotesAreAlwaysAdded) {
  RegisterOptionClasses();
  // Both settings run against a new project, because the notes gather in the project and those of
  // the first pass would otherwise be counted in the second.
  for (const bool comments : {true, false}) {
    SCOPED_TRACE(comments ? "comments on" : "comments off");
    TDataCompareProject project;
    AimAtOracle(project);
    // The options come back through a more general type, so the cast gives access to the script
    // settings and the assertion stops the test before a null pointer is used.
    auto* options = dynamic_cast<TBaseDataScriptOptions*>(project.Options()->GetDataScriptOptions());
    ASSERT_NE(nullptr, options);
    options->AddComments = comments;
    // This stays on in both passes. It is what lets the header comment be expected even when
    // AddComments is off.
    options->AddHeaderComments = true;
    options->Comments = "Sync of data";
    options->PreScript = "ALTER SESSION SET NLS_LENGTH_SEMANTICS = CHAR;";
    TOpenOracleEngine engine(nullptr);
    engine.SetProject(&project);
    engine.DescribeScriptHeader();
    // The result is filled by hand with three different totals, so that a line using the wrong one
    // shows up: 2 rows in the target alone are deleted, 3 in the source alone are inserted and 4
    // differing ones are updated.
    TDC_Result result;
    result.TgtName = "T";
    result.InTgtTotal = 2;
    result.InSrcTotal = 3;
    result.DiffSelTotal = 4;
    // The steps are called in the order delete, update, insert, and the notes are later compared
    // in that same order.
    engine.DescribeDeleteStart(result);
    engine.DescribeUpdateStart(result);
    engine.DescribeInsertStart(result);
    engine.DescribeEndTrans(result);
    const std::string text = engine.ScriptText();
    // The comparison with the option works in both directions: each line has to be present when
    // comments are on and absent when they are off.
    for (const char* line : {"REM Deleting 2 rows from \"T\"", "REM Updating 4 rows into \"T\"",
                             "REM Inserting 3 rows into \"T\""})
      EXPECT_EQ(comments, text.find(line) != std::string::npos) << line << "\n" << text;
    EXPECT_NE(std::string::npos, text.find("REM Data Update of \"T\" on ")) << text;
    // The header: its comment lines, the session setting, then the pre-script.
    const size_t header = text.find("-- Sync of data"), session = text.find("SET DEFINE OFF;"),
                 pre = text.find("ALTER SESSION SET NLS_LENGTH_SEMANTICS = CHAR;");
    EXPECT_TRUE(header < session && session < pre && pre != std::string::npos) << text;
    std::vector<std::string> notes;
    // The whole list is collected and compared, so an extra note, a missing one or a changed order
    // fails as well as a wrong text.
    for (int k = 0; k < project.Notes().Count(); ++k)
      notes.push_back(project.Notes().Strings(k));
    EXPECT_EQ((std::vector<std::string>{"T - 2 rows to remove.", "T - 4 rows to update.", "T - 3 rows to insert."}),
              notes);
  }
}

TEST(OracleRecordedCompareTest, ValuesTakeTheLiteralOfTheirTargetType) {
  TOpenOracleEngine engine(nullptr);
  // Numbers lose their quotes and a decimal comma becomes a point: 12,5 is written as 12.5. A raw
  // value given as 0x0A0B is taken as hex text and just loses its prefix, while the two bytes "ab"
  // of a BLOB are turned into hex, 6162. A timestamp keeps its fraction through FF in the mask,
  // unlike a DATE, and the zoned type adds the offset to both value and mask.
  const struct {
    const char* Base;
    const char* Type;
    std::string Value, Literal;
  } kCases[] = {
      {"number", "NUMBER(10,2)", "12,5", "12.5"},
      {"binary_double", "BINARY_DOUBLE", "1E10", "1E10"},
      {"raw", "RAW(4)", "0x0A0B", "hextoraw('0A0B')"},
      {"raw", "RAW(4)", "", "''"},
      {"blob", "BLOB", "ab", "hextoraw('6162')"},
      {"xmltype", "XMLTYPE", "<a>it's</a>", "XMLTYPE('<a>it''s</a>')"},
      {"interval day", "INTERVAL DAY(2) TO SECOND(6)", "+01 02:03:04.000000", "'+01 02:03:04.000000'"},
      {"timestamp", "TIMESTAMP(6)", "2024-02-01 10:20:30.5",
       "to_timestamp('2024-02-01 10:20:30.5','YYYY-MM-DD HH24:MI:SS.FF')"},
      {"timestamp with time zone", "TIMESTAMP(6) WITH TIME ZONE", "2024-02-01 10:20:30.5 +01:00",
       "to_timestamp_tz('2024-02-01 10:20:30.5 +01:00','YYYY-MM-DD HH24:MI:SS.FF TZH:TZM')"},
      {"varchar2", "VARCHAR2(20)", "a\nb", "'a'||CHR(10)||'b'"},
      {"clob", "CLOB", "it's", "'it''s'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Type);
    TDCColumn column;
    column.SrcCol = column.TgtCol = "C";
    column.TgtBaseType = c.Base;
    column.SetTgtType(c.Type);
    EXPECT_EQ(c.Literal, engine.FormatValue(c.Value, column, 0, false, false));
  }
  // An empty table is enough here, as the outcome is expected to depend on the column alone.
  TDCTable table;
  for (const char* type : {"clob", "blob", "varchar2"})
    for (const bool nullable : {true, false}) {
      SCOPED_TRACE(std::string(type) + (nullable ? " NULL" : " NOT NULL"));
      TDCColumn column;
      column.SetSrcType(type);
      column.TgtBaseType = type;
      column.IsTgtAllowNull = nullable;
      // A nullable column gives NULL for the three types. Of the NOT NULL ones, clob and blob get
      // their empty LOB functions, while varchar2 has no such substitute and still gives NULL.
      const std::string expected = nullable || std::string(type) == "varchar2" ? "NULL"
                                   : std::string(type) == "clob"               ? "Empty_Clob()"
                                                                               : "Empty_Blob()";
      EXPECT_EQ(expected, engine.GetNullText(column, table));
    }
}

/// The table of the lost-column tests: ID (the key, read as TO_CHAR) and NAME.
TDCTable& AddLostColumnTable(TDataCompareProject& Project) {
  AimAtOracle(Project);
  return test::AddMappedTable(Project, "SALES", "T",
                              {{"ID", "number", "NUMBER(10)", true}, {"NAME", "varchar2", "VARCHAR2(9)"}});
}

/// A side answering the probe and the full query of that table with Fields and Rows.
std::unique_ptr<db::TRecordedConnection> LostColumnSide(const std::vector<db::TFieldDef>& Fields,
                                                        const std::vector<db::TDbRow>& Rows) {
  // Both recorded queries ask for NAME. A reader that left the column out or spelled it
  // differently would send a text that has no recorded answer, and its query would fail.
  return test::RecordedSide(
      "Oracle", "SELECT TO_CHAR(\"ID\") AS \"__LNum__ID\",\"NAME\" FROM \"SALES\".\"T\" WHERE rownum = 1 ORDER BY \"ID\"",
      "SELECT NUM_ROWS FROM sys.all_indexes WHERE TABLE_OWNER = ? AND TABLE_NAME = ?",
      {db::TDbValue("SALES"), db::TDbValue("T")},
      "SELECT TO_CHAR(\"ID\") AS \"__LNum__ID\",\"NAME\" FROM \"SALES\".\"T\" ORDER BY \"ID\"", Fields, Rows);
}

// The fields of a result with NAME and of one without it. The key is first in both, which lets
// SideWithNameLost take the first cell of a row as its id.
const std::vector<db::TFieldDef> kWithName{test::Field("__LNum__ID", TFieldType::ftString, "12"),
                                           test::Field("NAME", TFieldType::ftString, "12")};
const std::vector<db::TFieldDef> kWithoutName{test::Field("__LNum__ID", TFieldType::ftString, "12")};

/// A side of a run in which NAME is lost: its probe answers with ProbeFields (and the first of
/// Rows), and its full query, which leaves NAME out, with the key alone: the ids of Rows.
std::unique_ptr<db::TRecordedConnection> SideWithNameLost(const std::vector<db::TFieldDef>& ProbeFields,
                                                          const std::vector<db::TDbRow>& Rows) {
  // The connection is assembled entry by entry because the probe and the full query return
  // different fields here, whereas RecordedSide takes one set of fields and rows for both.
  auto connection = std::make_unique<db::TRecordedConnection>();
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpRecorded;
  params.Options["dialect"] = "Oracle";
  connection->Open(params);
  db::TFixtureEntry probe{
      "SELECT TO_CHAR(\"ID\") AS \"__LNum__ID\",\"NAME\" FROM \"SALES\".\"T\" WHERE rownum = 1 ORDER BY \"ID\"",
      {}, ProbeFields, {}};
  // The probe returns one row at most, as its rownum test demands, and an empty table gives none.
  if (!Rows.empty())
    probe.Rows.push_back(Rows.front());
  // The row count is answered from Rows, so it agrees with what the full query delivers.
  db::TFixtureEntry count{"SELECT NUM_ROWS FROM sys.all_indexes WHERE TABLE_OWNER = ? AND TABLE_NAME = ?",
                          {db::TDbValue("SALES"), db::TDbValue("T")},
                          {test::Field("rows", TFieldType::ftLargeint)},
                          {{Cell(std::to_string(Rows.size()))}}};
  // This text names the key alone. Should the reader still ask for NAME in its full query, nothing
  // recorded would match, and the tests would see the "query failed" alert they rule out.
  db::TFixtureEntry full{"SELECT TO_CHAR(\"ID\") AS \"__LNum__ID\" FROM \"SALES\".\"T\" ORDER BY \"ID\"", {}, kWithoutName, {}};
  // The first cell of each row is the key. The rest is dropped to match the single field of this
  // query.
  for (const db::TDbRow& row : Rows)
    full.Rows.push_back({row.front()});
  connection->AddEntries({probe, count, full});
  return connection;
}

// Takes over both readers and wires them to the engine. The engine keeps a plain pointer to the
// project's mapped tables, so the project has to outlive it; the callers declare the project first
// for that reason.
void UseSides(TBaseDCEngine& Engine, std::unique_ptr<TBaseDataReader> Source, std::unique_ptr<TBaseDataReader> Target,
              TDataCompareProject& Project, const std::filesystem::path& Folder) {
  Target->IsTgt = true;
  Engine.SetSrcReader(std::move(Source));
  Engine.SetTgtReader(std::move(Target));
  Engine.SetLoadOptions(Project.Options());
  Engine.MappedTables = &Project.MappedTables();
  Engine.TempFolder = Folder;
}

// A mapped column the probe does not return is lost and named, and the rest of the table is
// compared without it: neither side's full query asks for it, so the fields line up. The next
// run probes it again: a column that is back is compared, not reported lost for good.
TEST(OracleRecordedCompareTest, AMappedColumnTheQueryDoesNotReturnIsLostAndNamed) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  TDCTable& table = AddLostColumnTable(project);
  // These references are held over both runs, since the mapped columns belong to the project and
  // not to an engine. That is how the test sees the lost marks being set and later cleared.
  const TDCColumn& id = *table.MappedCols().Items(0);
  const TDCColumn& name = *table.MappedCols().Items(1);
  {
    // The inner scope ends the first engine, with its readers and results, before the second run
    // starts on the same project.
    TBaseDCEngine engine;
    UseSides(engine,
             std::make_unique<TOracleDataReader>(SideWithNameLost(kWithoutName, {{Cell("1")}, {Cell("2")}}),
                                                 db::TDbConnectParams{}),
             std::make_unique<TOracleDataReader>(SideWithNameLost(kWithoutName, {{Cell("1")}}), db::TDbConnectParams{}),
             project, folder.Path());
    ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
    // One text is searched for both sides' messages, so the source's finding and the target's must
    // each have been reported, not just the first.
    const std::string alerts = test::AlertsTextOf(engine.DataAlerts());
    EXPECT_NE(std::string::npos, alerts.find("Source Column NAME not found in T")) << alerts;
    EXPECT_NE(std::string::npos, alerts.find("Target Column NAME not found in T")) << alerts;
    EXPECT_EQ(std::string::npos, alerts.find("query failed")) << "each side probes every column: " << alerts;
    EXPECT_TRUE(name.Lost());
    EXPECT_TRUE(name.SrcLost && name.TgtLost) << "both sides lack it";
    EXPECT_FALSE(id.Lost());
    const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
    // With NAME left out, the rows consist of their keys: 1 is on both sides and counts as
    // identical, while 2 is in the source alone.
    EXPECT_EQ((std::vector<int64_t>{1, 1, 0, 0}),
              (std::vector<int64_t>{result.Identical, result.InSource, result.InTarget, result.Different}))
        << "the rest of the table is compared";
    EXPECT_NE(result.ConvertError().IndexOf("Source Column NAME not found"), -1)
        << "the result names the column it could not compare";
  }
  // The next run's map refresh starts the table afresh, as every run's does.
  table.CompareState = TCompareState::csNotStarted;
  // The second run uses recordings that do return NAME, and whose full query asks for it. If the
  // lost mark of the first run persisted, the reader would leave NAME out and find no recorded
  // answer.
  TBaseDCEngine engine;
  UseSides(engine, std::make_unique<TOracleDataReader>(LostColumnSide(kWithName, {{Cell("1"), Cell("a")}}), db::TDbConnectParams{}),
           std::make_unique<TOracleDataReader>(LostColumnSide(kWithName, {{Cell("1"), Cell("b")}}), db::TDbConnectParams{}),
           project, folder.Path());
  ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
  EXPECT_FALSE(name.Lost());
  const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
  // Both sides have the key 1 and differ in NAME, a against b. Without NAME the row would count as
  // identical.
  EXPECT_EQ(result.Different, 1) << "NAME is compared again";
}

// A column the mapping names with double quotes around it is selected, checked and compared by
// its name without them.
TEST(OracleRecordedCompareTest, AColumnMappedWithQuotesIsReadByItsName) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  TDCTable& table = AddLostColumnTable(project);
  TDCColumn& name = *table.MappedCols().Items(1);
  // The quotes become part of the mapped name. The recorded queries ask for plain "NAME", so a
  // reader that quoted the name again, with its own quotes doubled, would match none of them.
  name.SrcCol = name.TgtCol = "\"NAME\"";
  TBaseDCEngine engine;
  UseSides(engine, std::make_unique<TOracleDataReader>(LostColumnSide(kWithName, {{Cell("1"), Cell("a")}}), db::TDbConnectParams{}),
           std::make_unique<TOracleDataReader>(LostColumnSide(kWithName, {{Cell("1"), Cell("b")}}), db::TDbConnectParams{}),
           project, folder.Path());
  ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
  EXPECT_FALSE(name.Lost());
  const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
  // The values a and b differ, so a count of 1 shows that the column was actually compared and not
  // merely selected.
  EXPECT_EQ(1, result.Different);
}

// A NUMBER column whose name is longer than its cut alias can hold (22 characters after
// "__LNum__") is still found by the column check under that alias, and compared.
TEST(OracleRecordedCompareTest, ANumberColumnWithALongNameIsFoundUnderItsCutAlias) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  AimAtOracle(project);
  const std::string long_name = "CUSTOMER_ACCOUNT_BALANCE_X"; // 26 characters
  TDCTable& table = test::AddMappedTable(project, "SALES", "T",
                                         {{"ID", "number", "NUMBER(10)", true}, {long_name, "number", "NUMBER(12,2)"}});
  // TO_CHAR takes the full column name, while the alias keeps its first 22 characters: eight for
  // the prefix and 22 for the name make 30. The X and three characters before it are gone from the
  // alias, so a check that looked for the full name would report the column as lost.
  const std::string items =
      "TO_CHAR(\"ID\") AS \"__LNum__ID\",TO_CHAR(\"" + long_name + "\") AS \"__LNum__CUSTOMER_ACCOUNT_BALAN\"";
  const std::vector<db::TFieldDef> fields{test::Field("__LNum__ID", TFieldType::ftString, "12"),
                                          test::Field("__LNum__CUSTOMER_ACCOUNT_BALAN", TFieldType::ftString, "12")};
  // The sides differ in the balance alone, so the difference counted at the end can come from no
  // other column.
  auto side = [&](const char* Balance) {
    return test::RecordedSide("Oracle", "SELECT " + items + " FROM \"SALES\".\"T\" WHERE rownum = 1 ORDER BY \"ID\"",
                              "SELECT NUM_ROWS FROM sys.all_indexes WHERE TABLE_OWNER = ? AND TABLE_NAME = ?",
                              {db::TDbValue("SALES"), db::TDbValue("T")},
                              "SELECT " + items + " FROM \"SALES\".\"T\" ORDER BY \"ID\"", fields,
                              {{Cell("1"), Cell(Balance)}});
  };
  TBaseDCEngine engine;
  UseSides(engine, std::make_unique<TOracleDataReader>(side("10.5"), db::TDbConnectParams{}),
           std::make_unique<TOracleDataReader>(side("11.5"), db::TDbConnectParams{}), project, folder.Path());
  ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
  EXPECT_FALSE(table.MappedCols().Items(1)->Lost());
  const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
  EXPECT_EQ(1, result.Different) << "the long-named column is compared";
}

// A row filter goes into both queries, the column check's after its rownum test and in
// parentheses (a filter with OR must not widen the one-row probe); a text key is ordered by its
// code points whatever the session's sort.
TEST(OracleRecordedCompareTest, AFilterIsInBothQueriesAndATextKeyOrdersByCodePoint) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  AimAtOracle(project);
  TDCTable& table = test::AddMappedTable(project, "SALES", "T",
                                         {{"CODE", "varchar2", "VARCHAR2(9)", true}, {"N", "number", "NUMBER(5)"}});
  // The filter holds an OR on purpose. AND binds more tightly, so without parentheses the probe
  // would read as "rownum = 1 AND N > 1", or else CODE = 'z', and would return every row with that
  // code.
  table.SrcFilter = table.TgtFilter = "N > 1 OR CODE = 'z'";
  const std::string head = "SELECT \"CODE\",TO_CHAR(\"N\") AS \"__LNum__N\" FROM \"SALES\".\"T\"";
  // Sorting by NLSSORT with BINARY fixes the order on the server. The two result sets are matched
  // by key, so rows arriving in an order the comparison does not share could be taken for missing
  // ones.
  const std::string order = " ORDER BY NLSSORT(\"CODE\", 'NLS_SORT=BINARY')";
  const std::vector<db::TFieldDef> fields{test::Field("CODE", TFieldType::ftString, "12"),
                                          test::Field("__LNum__N", TFieldType::ftString, "12")};
  // The full query has the filter without parentheses, as nothing precedes it there. The rows come
  // as B, code 66, and then a, code 97; a linguistic sort would put a first.
  auto side = [&](const char* N) {
    return test::RecordedSide("Oracle", head + " WHERE rownum = 1 AND (N > 1 OR CODE = 'z')" + order,
                              "SELECT NUM_ROWS FROM sys.all_indexes WHERE TABLE_OWNER = ? AND TABLE_NAME = ?",
                              {db::TDbValue("SALES"), db::TDbValue("T")},
                              head + " WHERE N > 1 OR CODE = 'z'" + order, fields,
                              {{Cell("B"), Cell("2")}, {Cell("a"), Cell(N)}});
  };
  TBaseDCEngine engine;
  UseSides(engine, std::make_unique<TOracleDataReader>(side("3"), db::TDbConnectParams{}),
           std::make_unique<TOracleDataReader>(side("4"), db::TDbConnectParams{}), project, folder.Path());
  ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
  const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
  // B has the value 2 on both sides and is identical. The row a has 3 against 4 and is different,
  // and no key is left unmatched.
  EXPECT_EQ((std::vector<int64_t>{1, 0, 0, 1}),
            (std::vector<int64_t>{result.Identical, result.InSource, result.InTarget, result.Different}))
      << "B before a, as their code points order them";
}

// A LONG value longer than a literal can carry is not written in pieces into a variable that
// nothing declares: its row is left out of the script and named.
TEST(OracleRecordedCompareTest, ALongValueTooLongForALiteralLeavesItsRowOutAndNamed) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  TDCTable& table = AddLostColumnTable(project);
  TDCColumn& name = *table.MappedCols().Items(1);
  // The shared fixture maps NAME as varchar2, so its base types and full types are turned into
  // LONG on both sides before the comparison.
  name.SrcBaseType = name.TgtBaseType = "long";
  name.SetSrcType("LONG");
  name.SetTgtType("LONG");
  // 1,600 characters, just over the limit of 1,500 that the alert names.
  const std::string long_text(1600, 'l');
  TBaseDCEngine engine;
  // Row 2 has a short value of the same column, so the input mixes a LONG that fits a literal with
  // one that does not. The target is empty, which makes both rows inserts.
  UseSides(engine,
           std::make_unique<TOracleDataReader>(LostColumnSide(kWithName, {{Cell("1"), Cell(long_text)}, {Cell("2"), Cell("s")}}),
                                               db::TDbConnectParams{}),
           std::make_unique<TOracleDataReader>(LostColumnSide(kWithName, {}), db::TDbConnectParams{}), project,
           folder.Path());
  ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
  project.SetDataCompareResults(engine.ReleaseDataResults());
  TOracle_Data_MakeScriptEngine script(nullptr);
  script.SetScriptFileName((folder / "sync.sql").string());
  script.SetProject(&project);
  script.GenerateScript();
  const std::string alerts = test::AlertsTextOf(*script.Alerts());
  EXPECT_NE(std::string::npos, alerts.find("LONG values over 1500 characters cannot be scripted")) << alerts;
  // The script is read only if one was written. The alert above is required in either case.
  if (std::filesystem::exists(folder / "sync.sql")) {
    const std::string text = test::ReadScript(folder / "sync.sql");
    EXPECT_EQ(std::string::npos, text.find("LarchTxt")) << text.substr(0, 3000);
    EXPECT_EQ(std::string::npos, text.find(long_text)) << "the value is not cut into the script";
  }
}

// RightTrimColumns leaves out a CHAR's trailing blanks, its padding, but keeps a VARCHAR2's,
// which the user stored; off, both count.
TEST(OracleRecordedCompareTest, RightTrimColumnsTrimsFixedTextAndKeepsVariableText) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  // The four combinations share the data "a" with two trailing blanks against "a", so the field
  // type and the option alone decide the outcome.
  for (const TFieldType type : {TFieldType::ftString, TFieldType::ftFixedChar})
    for (const bool trim : {true, false}) {
      SCOPED_TRACE(std::string(type == TFieldType::ftString ? "VARCHAR2" : "CHAR") + (trim ? " trimmed" : ""));
      test::TTempFolder folder;
      TDataCompareProject project;
      AddLostColumnTable(project);
      // Set before UseSides hands the options to the engine.
      project.Options()->GetDataCompareOptions()->RightTrimColumns = trim;
      // The type reported by the query separates CHAR from VARCHAR2 here. The mapping calls the
      // column varchar2 in all four passes.
      const std::vector<db::TFieldDef> fields{test::Field("__LNum__ID", TFieldType::ftString, "12"),
                                              test::Field("NAME", type, "12")};
      TBaseDCEngine engine;
      UseSides(engine,
               std::make_unique<TOracleDataReader>(LostColumnSide(fields, {{Cell("1"), Cell("a  ")}}),
                                                   db::TDbConnectParams{}),
               std::make_unique<TOracleDataReader>(LostColumnSide(fields, {{Cell("1"), Cell("a")}}),
                                                   db::TDbConnectParams{}),
               project, folder.Path());
      ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
      const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
      // Just one of the four combinations, a CHAR with trimming on, makes the values equal. In the
      // other three the blanks count and the row is different.
      const bool same = trim && type == TFieldType::ftFixedChar;
      EXPECT_EQ(same ? 1 : 0, result.Identical);
      EXPECT_EQ(same ? 0 : 1, result.Different);
    }
}

/// An Oracle reader whose column check takes its turn: the late side's probe is open before the
/// early side checks its columns, and the late side checks only after the early one has.
class TTurnTakingOracleReader final : public TOracleDataReader {
public:
  // The state shared by the two readers of one comparison. The flags are read and written under
  // Lock while the sides run, and they are set once and not reset, so each test case needs its own
  // object.
  struct TTurns {
    std::mutex Lock;
    std::condition_variable Changed;
    bool LateProbeOpen = false;
    bool EarlyChecked = false;
    bool TimedOut = false;

    // The pointer to member selects the flag to raise. It is changed under the lock so that a
    // waiter cannot check it and fall asleep in between, and the notification follows once the
    // lock is free.
    void Set(bool TTurns::*Flag) {
      {
        std::lock_guard lock(Lock);
        this->*Flag = true;
      }
      Changed.notify_all();
    }
    // The condition is tested before waiting, so a flag raised earlier is not missed. After ten
    // seconds without it, TimedOut is set while the lock is held again, and the reader goes on.
    void Await(bool TTurns::*Flag) {
      std::unique_lock lock(Lock);
      // A turn that never comes fails the test instead of hanging it.
      if (!Changed.wait_for(lock, std::chrono::seconds(10), [&] { return this->*Flag; }))
        TimedOut = true;
    }
  };

  // The turns are kept by reference and shared with the other side, so they must outlive both
  // readers.
  TTurnTakingOracleReader(std::unique_ptr<db::TDbConnection> Connection, bool Late, TTurns& Turns)
      : TOracleDataReader(std::move(Connection), db::TDbConnectParams{}), FLate(Late), FTurns(Turns) {}

protected:
  // Forces one order of events: the late side reports its probe open and waits, the early side
  // checks its columns and reports that, and then the late side checks. This needs the two sides
  // to run on separate threads; in one thread the first wait could end only by its timeout.
  bool CheckColumns(const db::TDbQuery& Probe) override {
    if (FLate) {
      FTurns.Set(&TTurns::LateProbeOpen);
      FTurns.Await(&TTurns::EarlyChecked);
      return TOracleDataReader::CheckColumns(Probe);
    }
    // Waiting here makes sure that the late side's probe was already opened, with NAME in it,
    // before this side can mark the column as lost.
    FTurns.Await(&TTurns::LateProbeOpen);
    // The result is kept so that the other side can be released before returning it.
    const bool found = TOracleDataReader::CheckColumns(Probe);
    FTurns.Set(&TTurns::EarlyChecked);
    return found;
  }

private:
  bool FLate;
  TTurns& FTurns;
};

// The two sides probe at once over the same mapped columns. A column one side lacks is named for
// that side, whichever side checks its probe first: the side that finds the column neither
// clears the other's mark nor leaves the column out of its own probe; both full queries then
// leave it out, and the rest of the table is compared.
TEST(OracleRecordedCompareTest, AColumnOneSideLacksIsNamedForThatSideWhicheverProbeEndsFirst) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  // Either side may lack the column and either may check last, which gives four cases. In two of
  // them the side that finds NAME checks after the other has marked it lost, and there it could
  // wrongly clear the mark.
  const struct {
    bool SourceLacks;
    bool SourceChecksLast;
  } kCases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(fmt::format("{} lacks NAME, {} checks last", c.SourceLacks ? "source" : "target",
                             c.SourceChecksLast ? "source" : "target"));
    test::TTempFolder folder;
    TDataCompareProject project;
    TDCTable& table = AddLostColumnTable(project);
    // Declared before the engine, so it is still alive when the engine destroys the readers that
    // refer to it.
    TTurnTakingOracleReader::TTurns turns;
    // The side that has NAME also uses SideWithNameLost: its probe returns the column, but its
    // full query must leave it out because the other side cannot supply it.
    auto side = [&](bool Lacks, bool Late) {
      return std::make_unique<TTurnTakingOracleReader>(
          Lacks ? SideWithNameLost(kWithoutName, {{Cell("1")}}) : SideWithNameLost(kWithName, {{Cell("1"), Cell("a")}}),
          Late, turns);
    };
    TBaseDCEngine engine;
    // The target gets the negation of both flags, so exactly one side lacks NAME and exactly one
    // is late. Two early or two late sides would wait for each other until the timeout.
    UseSides(engine, side(c.SourceLacks, c.SourceChecksLast), side(!c.SourceLacks, !c.SourceChecksLast), project,
             folder.Path());
    // An expectation and not an assertion, so the turns and alerts below are still checked if the
    // comparison fails.
    EXPECT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
    EXPECT_FALSE(turns.TimedOut) << "both sides took their turns";
    const std::string alerts = test::AlertsTextOf(engine.DataAlerts());
    const std::string lacking = c.SourceLacks ? "Source" : "Target";
    const std::string other = c.SourceLacks ? "Target" : "Source";
    EXPECT_NE(std::string::npos, alerts.find(lacking + " Column NAME not found in T")) << alerts;
    // The side that has the column must not be blamed, even though NAME is left out of its full
    // query too.
    EXPECT_EQ(std::string::npos, alerts.find(other + " Column NAME not found")) << alerts;
    EXPECT_EQ(std::string::npos, alerts.find("query failed")) << alerts;
    const TDCColumn& name = *table.MappedCols().Items(1);
    // Lost holds as soon as one side lacks the column, while SrcLost and TgtLost tell which side
    // it was.
    EXPECT_TRUE(name.Lost());
    EXPECT_EQ(name.SrcLost, c.SourceLacks);
    EXPECT_EQ(name.TgtLost, !c.SourceLacks);
    EXPECT_FALSE(table.MappedCols().Items(0)->Lost());
  }
}

TEST(OracleRecordedCompareTest, AQueryThatCannotBeOpenedNamesTheService) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  AimAtOracle(project);
  test::AddMappedTable(project, "SALES", "T", {{"ID", "number", "NUMBER(10)", true}});
  // Nothing recorded answers the probe, so opening it fails as a refused query would.
  auto side = [] {
    return test::RecordedSide("Oracle", "SELECT 1 FROM dual", "SELECT 2 FROM dual", {}, "SELECT 3 FROM dual", {}, {});
  };
  // The database name is given to both readers because the alert is expected to show it as the
  // service that could not be queried.
  db::TDbConnectParams params;
  params.Database = "ORCLPDB";
  TBaseDCEngine engine;
  engine.SetSrcReader(std::make_unique<TOracleDataReader>(side(), params));
  auto target_reader = std::make_unique<TOracleDataReader>(side(), params);
  target_reader->IsTgt = true;
  engine.SetTgtReader(std::move(target_reader));
  engine.SetLoadOptions(project.Options());
  engine.MappedTables = &project.MappedTables();
  engine.TempFolder = folder.Path();
  // The return value is not checked. What this test requires is that the alerts name the service
  // and the table.
  engine.Compare();
  const std::string alerts = test::AlertsTextOf(engine.DataAlerts());
  EXPECT_NE(std::string::npos, alerts.find("Cannot open query to ORCLPDB|")) << alerts;
  EXPECT_NE(std::string::npos, alerts.find("Source query failed for T")) << alerts;
}

} // namespace
} // namespace orv
