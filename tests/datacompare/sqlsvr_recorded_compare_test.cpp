// A SQL Server table pair read from recorded rows: the golden SELECT texts with their CAST
// write-back, the rows found, and the data script's golden statements (float variables,
// .WRITE parts, sql_variant casts, line breaks through EXEC), which our splitter accepts.

#include "recorded_compare_support.h"

#include "datacompare/datacompare_services.h"
#include "datacompare/sqlsvr_data_reader.h"
#include "datacompare/sqlsvr_data_script_engine.h"
#include "datacompare/reader_values.h"

#include "project/data_option_families.h"

#include <fmt/format.h>

namespace orv {
namespace {

// The engine reads the two recorded SQL Server sides, the second as the target, with the
// project's options and tables.
void UseRecordedSides(TBaseDCEngine& Engine, std::unique_ptr<db::TRecordedConnection> Source,
                      std::unique_ptr<db::TRecordedConnection> Target, TDataCompareProject& Project,
                      const std::filesystem::path& Folder) {
  // Each reader takes ownership of its connection through the move, so the caller's pointers are
  // empty after this call.
  Engine.SetSrcReader(std::make_unique<TSQLSvrDataReader>(std::move(Source), db::TDbConnectParams{}));
  auto target_reader = std::make_unique<TSQLSvrDataReader>(std::move(Target), db::TDbConnectParams{});
  // The target mark has to be set before the reader is moved into the engine, and before any query
  // is built. The two sides do not produce the same text: the golden queries spell the CAST word
  // AS for the source and as for the target.
  target_reader->IsTgt = true;
  Engine.SetTgtReader(std::move(target_reader));
  Engine.SetLoadOptions(Project.Options());
  // The engine keeps a pointer to the project's own tables, not a copy. What Compare finds out
  // about a column, such as a conversion or a lost mark, therefore shows up in the project, and
  // the project must outlive the engine. The tests declare it first for that reason to hold.
  Engine.MappedTables = &Project.MappedTables();
  Engine.TempFolder = Folder;
}

using db::TFieldType;
using test::Cell;
using test::NullCell;

// A sql_variant is read as its base type's name, a colon and the value as text, so type and value
// travel in one field: an int 5 arrives as int:5. Binary values use style 1, which yields 0x0102
// with its prefix, and temporal ones style 121, which does not depend on the session's language. A
// NULL is tested first and stays NULL, without a type prefix.
constexpr const char* kVariantItem =
    "CASE WHEN [V] IS NULL THEN NULL ELSE CAST(SQL_VARIANT_PROPERTY([V],'BaseType') AS nvarchar(128)) + N':' + CASE "
    "WHEN SQL_VARIANT_PROPERTY([V],'BaseType') IN ('binary','varbinary') THEN CONVERT(nvarchar(max), CAST([V] AS "
    "varbinary(8000)), 1) WHEN SQL_VARIANT_PROPERTY([V],'BaseType') IN "
    "('datetime','datetime2','smalldatetime','date','time','datetimeoffset') THEN CONVERT(nvarchar(4000), [V], 121) "
    "ELSE CAST([V] AS nvarchar(4000)) END END AS [V]";

// Builds the golden text for one side. The probe is the full query with TOP 1 put in front of the
// list, so both must name the same items in the same order. The closing bracket in the table name
// Ord ]x is doubled inside the quotes, giving [Ord ]]x].
std::string SelectOf(const char* CastWord, bool Probe) {
  return fmt::format("SELECT {}[Id],[Name],[Note],CAST([Price] {} varchar(40)) as [__LNum__Price],[Rate],[Pic],{},[Code] "
                     "FROM [dbo].[Ord ]]x] WITH (NOLOCK) ORDER BY [Id]",
                     Probe ? "TOP 1 " : "", CastWord, kVariantItem);
}

// The order follows the select list of SelectOf, because recorded cells are matched to fields by
// position. Price appears under its alias __LNum__Price and as a string field, since the query
// casts it to varchar.
std::vector<db::TFieldDef> Fields() {
  return {test::Field("Id", TFieldType::ftInteger, "4"),         test::Field("Name", TFieldType::ftWideString, "-9"),
          test::Field("Note", TFieldType::ftWideMemo, "-10"),     test::Field("__LNum__Price", TFieldType::ftString, "12"),
          test::Field("Rate", TFieldType::ftFloat, "6"),          test::Field("Pic", TFieldType::ftVarBytes, "-3"),
          test::Field("V", TFieldType::ftWideString, "-9"),       test::Field("Code", TFieldType::ftString, "12")};
}

/// Both sides SQL Server, with the options of that pair.
void AimAtSQLServer(TDataCompareProject& Project) {
  // Both types must be set before CreateOptions, which takes no arguments and can only work from
  // what the project already holds.
  Project.SetSourceType("TSQLConnection");
  Project.SetTargetType("TSQLConnection");
  Project.CreateOptions();
}

// Makes a repeating pattern of byte values. With a Count of 300 it runs 0 to 255 and then 0 to 43,
// so it includes a zero byte and bytes above 127; the std::string keeps its length regardless of
// the zero.
std::string Bytes(size_t Count) {
  std::string bytes;
  for (size_t k = 0; k < Count; ++k)
    bytes += static_cast<char>(k % 256);
  return bytes;
}

TEST(SqlSvrRecordedCompareTest, GoldenSelectsRowsAndScript) {
  // The tests that build a project register the option classes and install the services before the
  // project exists and its options are created.
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  AimAtSQLServer(project);
  // The name carries a space and a closing bracket to exercise quoting, and the column types are
  // chosen so that each takes its own route through the SELECT or the script. Only Id is flagged
  // as key. The returned reference points into the project, so it shows what Compare later writes
  // to the columns.
  TDCTable& table = test::AddMappedTable(project, "dbo", "Ord ]x",
                                         {{"Id", "int", "int", true},
                                          {"Name", "nvarchar", "nvarchar(50)"},
                                          {"Note", "nvarchar", "nvarchar (max)"},
                                          {"Price", "numeric", "numeric(10,2)"},
                                          {"Rate", "float", "float"},
                                          {"Pic", "varbinary", "varbinary(300)"},
                                          {"V", "sql_variant", "sql_variant"},
                                          {"Code", "varchar", "varchar(10)"}});
  // The backslash is character 2048 of 4097, exactly where a part of 2048 characters would end.
  // Moving one m into the first part leaves 2048 of them, which fill one further part.
  const std::string long_note = std::string(2047, 'n') + "\\" + std::string(2049, 'm');
  // Rows are listed in ascending Id, the order the query asks for and the merge relies on. Id 1 is
  // also in the target unchanged, Id 2 exists here only, and Id 3 exists on both sides with
  // different content.
  const std::vector<db::TDbRow> source_rows{
      {Cell("1"), Cell("Ann"), Cell("short"), Cell("10.50"), Cell("0.1"), Cell(Bytes(300)), Cell("int:5"), Cell("")},
      {Cell("2"), Cell("Bob"), Cell(long_note), Cell("2.00"), Cell("1.5"), Cell("\x01\x02"), Cell("varbinary:0x0102"),
       NullCell()},
      {Cell("3"), Cell("Cy\nline"), Cell("x"), Cell("3.00"), Cell("2.25"), NullCell(), Cell("nvarchar:it's"),
       NullCell()},
  };
  // Id 3 differs from the source in two columns: Name lacks the second line, and Code is an empty
  // string where the source has NULL, which must count as a difference. Id 4 exists only here and
  // so leads to a delete.
  const std::vector<db::TDbRow> target_rows{
      source_rows[0],
      {Cell("3"), Cell("Cy"), Cell("x"), Cell("3.00"), Cell("2.25"), NullCell(), Cell("nvarchar:it's"), Cell("")},
      {Cell("4"), Cell("Dee"), Cell("gone"), Cell("4.00"), Cell("4"), NullCell(), NullCell(), Cell("d")},
  };
  // In sysindexes, indid 0 is a heap and 1 a clustered index, so the filter yields a single row
  // per table instead of one for every index. The table name is passed as a parameter, already
  // quoted with brackets.
  const std::string count_sql = "select rows from sysindexes where id=OBJECT_ID(?) and indid < 2";
  auto source = test::RecordedSide("SQL Server", SelectOf("AS", true), count_sql, {db::TDbValue("[dbo].[Ord ]]x]")},
                                   SelectOf("AS", false), Fields(), source_rows);
  auto target = test::RecordedSide("SQL Server", SelectOf("as", true), count_sql, {db::TDbValue("[dbo].[Ord ]]x]")},
                                   SelectOf("as", false), Fields(), target_rows);
  TBaseDCEngine engine;
  UseRecordedSides(engine, std::move(source), std::move(target), project, folder.Path());
  ASSERT_TRUE(engine.Compare()) << test::TTempFolder().Path();
  // The column was mapped without a conversion. Compare fills in the one it used, and item 3 is
  // Price because the index starts at 0.
  EXPECT_EQ("CAST([Price] as varchar(40)) as [__LNum__Price]", table.MappedCols().Items(3)->TgtCvt)
      << "the CAST is kept as the column's conversion";
  EXPECT_EQ("CAST([Price] AS varchar(40)) as [__LNum__Price]", table.MappedCols().Items(3)->SrcCvt);
  // Ownership of the results passes from the compare engine to the project, which is where the
  // script engine is given them through SetProject.
  project.SetDataCompareResults(engine.ReleaseDataResults());
  const auto& result = *static_cast<const TDC_Result*>(project.DataCompareResults()->Get(0));
  // One row falls in each group: Id 1 is identical, Id 2 only in the source, Id 4 only in the
  // target and Id 3 different.
  EXPECT_EQ((std::vector<int64_t>{1, 1, 1, 1}),
            (std::vector<int64_t>{result.Identical, result.InSource, result.InTarget, result.Different}));

  // Without the target schema as loaded there is nothing to write holds from: each request is
  // refused with a warning, and the rows are still scripted.
  static_cast<TDC_Result*>(project.DataCompareResults()->Get(0))->Options = {
      // These requests are set on the finished result, before the script is generated. They match
      // the refusals expected below one for one: foreign keys, triggers, indexes.
      TDC_ScriptOption::dcsoNoFK, TDC_ScriptOption::dcsoNoTrigger, TDC_ScriptOption::dcsoNoIndexCon};
  TSQLSvr_Data_MakeScriptEngine script_engine(nullptr);
  // File name and project must both be in place before GenerateScript, which writes its result to
  // that file.
  script_engine.SetScriptFileName((folder / "sync.sql").string());
  script_engine.SetProject(&project);
  script_engine.GenerateScript();
  ASSERT_TRUE(std::filesystem::exists(folder / "sync.sql")) << script_engine.ScriptText();
  std::vector<std::string> refusals;
  // The alert list may be null, so it is tested before its count is read. Other alerts are
  // skipped, and each refusal is cut at " of " to drop the table's name; a message without that
  // text would be kept whole.
  for (int k = 0; script_engine.Alerts() && k < script_engine.Alerts()->Count(); ++k)
    if (const std::string& msg = script_engine.Alerts()->Items(k)->Msg; msg.find("script manager cannot") != std::string::npos)
      refusals.push_back(msg.substr(0, msg.find(" of ")));
  EXPECT_EQ((std::vector<std::string>{"The foreign keys", "The triggers", "The indexes"}), refusals);
  const std::string text = test::ReadScript(folder / "sync.sql");
  const std::string first_part = std::string(2047, 'n') + "\\m"; // never cut right after the backslash
  // The elapsed time is split by integer division and padded by RIGHT. For 3723045 ms, 3723045 /
  // 3600000 gives 1, 62 % 60 gives 2, 3723 % 60 gives 3 and the remainder is 45, so the text is
  // 1:02:03.045. In the EXEC entry the statement is itself a string: its quotes are doubled, and
  // the line feed is joined in as CHAR(10) so that no bare one stands inside a literal.
  const struct {
    const char* Why;
    // This is a std::string because some of the entries are joined at run time from the long
    // note's parts.
    std::string Line;
  } kGolden[] = {
      {"delete by key", "DELETE from [dbo].[Ord ]]x] WHERE [Id]=4\r\n"},
      {"a float through its variable", "DECLARE @F1 float(53);\r\nSET @F1 = 1.50;\r\nINSERT INTO [dbo].[Ord ]]x] "
                                       "([Id],[Name],[Note],[Price],[Rate],[Pic],[V],[Code]) VALUES(2,N'Bob',N'" +
                                           first_part + "',2.00,@F1,0x0102,CAST(0x0102 as VarBinary(2)),NULL)\r\n"},
      {"the first .WRITE part", "UPDATE [dbo].[Ord ]]x] SET [Note].WRITE(N'" + std::string(2048, 'm') +
                                    "',NULL,NULL) WHERE [Id]=2\r\n"},
      {"a lone line feed through EXEC", "EXEC(N'DECLARE @F1 float(53);\r\nUPDATE [dbo].[Ord ]]x] SET "
                                        "[Name]=N''Cy''+CHAR(10)+N''line'',[Code]=NULL WHERE [Id]=3')\r\n"},
      {"the action's error test", "IF (@@ERROR <> 0)\r\nBEGIN\r\n   IF (@@TRANCOUNT > 0)\r\n      ROLLBACK "
                                  "TRANSACTION\r\n   PRINT N'Deleting dbo.Ord ]x failed'\r\nEND ELSE\r\nBEGIN\r\n"
                                  "   IF (@@TRANCOUNT > 0)\r\n      COMMIT TRANSACTION\r\n   PRINT N'Finished "
                                  "deleted 1 rows from dbo.Ord ]x'\r\nEND\r\nGO\r\n"},
      {"the timing table", "CREATE TABLE #SQLLarchDataScriptBench (StartTime DATETIME NOT NULL)\r\n"},
      {"the elapsed time as h:mm:ss.mmm",
       "      SET @SQLLarchDataScriptElapsedMs = DATEDIFF(ms, @SQLLarchDataScriptStartTime, GETDATE())\r\n"
       "      SET @SQLLarchDataScriptElapsedText = CAST(@SQLLarchDataScriptElapsedMs / 3600000 AS VARCHAR(10)) + ':' +\r\n"
       "         RIGHT('00' + CAST((@SQLLarchDataScriptElapsedMs / 60000) % 60 AS VARCHAR(2)), 2) + ':' +\r\n"
       "         RIGHT('00' + CAST((@SQLLarchDataScriptElapsedMs / 1000) % 60 AS VARCHAR(2)), 2) + '.' +\r\n"
       "         RIGHT('000' + CAST(@SQLLarchDataScriptElapsedMs % 1000 AS VARCHAR(3)), 3)\r\n"
       "      PRINT N'Data Update elapsed time: ' + @SQLLarchDataScriptElapsedText\r\n"
       "   END\r\n   DROP TABLE #SQLLarchDataScriptBench\r\nEND\r\nGO\r\n"},
  };
  // Each text is looked for anywhere in the script, so the order of the table says nothing about
  // the order of the statements. The trace names the entry that failed, and the output is limited
  // to the first 6000 characters.
  for (const auto& golden : kGolden) {
    SCOPED_TRACE(golden.Why);
    EXPECT_NE(std::string::npos, text.find(golden.Line)) << text.substr(0, 6000);
  }
  // Rebuilds the hex literal that the 300 bytes of row 1 would have in the script, in upper case
  // and with the same wrap at 256 as Bytes. That row is the only one holding this picture, so its
  // absence shows the row was left out.
  std::string picture = "0x";
  for (size_t k = 0; k < 300; ++k)
    picture += fmt::format("{:02X}", k % 256);
  EXPECT_EQ(std::string::npos, text.find(picture)) << "the identical row is not scripted";
  // The schema is part of the searched text so that the match is an insert into the compared table
  // and not one into a temporary table.
  EXPECT_LT(text.find("DELETE from"), text.find("INSERT INTO [dbo]")) << "deletes come first";
  size_t writes = 0;
  // The search resumes one character after each hit, which is what moves it forward and ends the
  // loop.
  for (size_t at = text.find(".WRITE("); at != std::string::npos; at = text.find(".WRITE(", at + 1))
    ++writes;
  // Had the first part stopped at the backslash, 2049 characters would remain, one more than a
  // part holds, and a second .WRITE would follow.
  EXPECT_EQ(1u, writes) << "the first part took the character after its backslash";

  // The finished file is read back by the splitter in SQL Server style, which checks that line
  // breaks and quotes inside literals do not upset the batch limits. The batch count is a lower
  // bound, so added batches do not break the test.
  const test::TSplit split = test::SplitScript(folder / "sync.sql", TProcessStyle::psSQLServer);
  EXPECT_TRUE(split.Errors.empty()) << ::testing::PrintToString(split.Errors);
  EXPECT_GE(split.Batches.size(), 8u);
}

// A conversion on one side whose only AS is inside it (a CAST) names no field: the reader gives
// it the column's name, or the column would be lost ("not found") and the table fail. A
// conversion that names its field keeps that name alone.
// A sql_variant value is written back with its own base type, whether it changed or not: a
// bigint once read as a changed value of code 0 and went back as nvarchar, and every temporal
// type went back as a datetime, which cuts a time, a date, an offset or a datetime2's digits.
TEST(SqlSvrRecordedCompareTest, AVariantValueKeepsItsBaseType) {
  // FormatValue is called directly, without a project or any compared rows: the value, the column
  // and the type code are all it is given here.
  TSQLSvr_Data_MakeScriptEngine engine(nullptr);
  TDCColumn column;
  column.SrcCol = column.TgtCol = "V";
  column.SrcBaseType = column.TgtBaseType = "sql_variant";
  column.SetTgtType("sql_variant");
  // Some lengths and scales are derived from the value. The decimal 1,50 has its comma turned into
  // a point and gets scale 2 from its two decimals; 0x0102 has four hex digits, so VarBinary(2);
  // it's counts as 4 characters, although its literal doubles the quote. Temporal values keep
  // every digit and the offset as text.
  const struct {
    const char* Base;
    std::string Value, Literal;
  } kCases[] = {
      {"smallint", "5", "CAST(5 as smallint)"},
      {"int", "70000", "CAST(70000 as int)"},
      {"bigint", "9000000000", "CAST(9000000000 as BigInt)"},
      {"decimal", "1,50", "CAST(1.50 as numeric(38, 2))"},
      {"float", "2.5", "CAST(2.5 as float)"},
      {"money", "3.1000", "CAST(3.1000 as money)"},
      {"datetime", "2024-01-31 10:00:00.123", "CAST('2024-01-31 10:00:00.123' as DateTime)"},
      {"datetime2", "2024-01-31 10:00:00.1234567", "CAST('2024-01-31 10:00:00.1234567' as datetime2)"},
      {"date", "2024-01-31", "CAST('2024-01-31' as date)"},
      {"time", "10:00:00.1234567", "CAST('10:00:00.1234567' as time)"},
      {"datetimeoffset", "2024-01-31 10:00:00.1234567 +01:00",
       "CAST('2024-01-31 10:00:00.1234567 +01:00' as datetimeoffset)"},
      {"varbinary", "0x0102", "CAST(0x0102 as VarBinary(2))"},
      {"nvarchar", "it's", "CAST(N'it''s' as NVarChar(4))"},
  };
  // The code passed in is a mark plus the base type's own code, with 20 standing for a changed
  // value. Both marks must give the same literal, since a value's type does not depend on whether
  // it changed.
  for (const auto& c : kCases)
    for (const int mark : {10, 20}) {
      SCOPED_TRACE(std::string(c.Base) + (mark == 20 ? " changed" : ""));
      EXPECT_EQ(c.Literal, engine.FormatValue(c.Value, column, mark + VariantTypeCode(c.Base), false, false));
    }
}

TEST(SqlSvrRecordedCompareTest, AOneSidedConversionWithACastIsSelectedUnderItsColumnsName) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  AimAtSQLServer(project);
  TDCTable& table = test::AddMappedTable(project, "dbo", "T",
                                         {{"Id", "int", "int", true}, {"Qty", "int", "int"}, {"Amt", "int", "int"}});
  // Both conversions contain an AS inside the CAST, but only the second also names its field. They
  // are set before Compare because the queries are built from them, and the target columns are
  // left without any.
  table.MappedCols().Items(1)->SrcCvt = "CAST([Qty] AS bigint)";
  table.MappedCols().Items(2)->SrcCvt = "CAST([Amt] AS bigint) AS [Amt]";
  const auto select = [](const char* Items, bool Probe) {
    return fmt::format("SELECT {}[Id],{} FROM [dbo].[T] WITH (NOLOCK) ORDER BY [Id]", Probe ? "TOP 1 " : "", Items);
  };
  // Qty has gained AS [Qty], while Amt is unchanged; a second alias on Amt would make the query
  // invalid. The target's query selects both columns bare.
  const char* const source_items = "CAST([Qty] AS bigint) AS [Qty],CAST([Amt] AS bigint) AS [Amt]";
  const std::vector<db::TFieldDef> fields{test::Field("Id", TFieldType::ftInteger, "4"),
                                          test::Field("Qty", TFieldType::ftLargeint, "-5"),
                                          test::Field("Amt", TFieldType::ftLargeint, "-5")};
  // The sides differ only in Qty of Id 2, 6 against 9. The expected difference can therefore be
  // found only if the converted column is really read and compared.
  const std::vector<db::TDbRow> source_rows{{Cell("1"), Cell("5"), Cell("7")}, {Cell("2"), Cell("6"), Cell("8")}};
  const std::vector<db::TDbRow> target_rows{{Cell("1"), Cell("5"), Cell("7")}, {Cell("2"), Cell("9"), Cell("8")}};
  const std::string count_sql = "select rows from sysindexes where id=OBJECT_ID(?) and indid < 2";
  auto source = test::RecordedSide("SQL Server", select(source_items, true), count_sql,
                                   {db::TDbValue("[dbo].[T]")}, select(source_items, false), fields, source_rows);
  auto target = test::RecordedSide("SQL Server", select("[Qty],[Amt]", true), count_sql,
                                   {db::TDbValue("[dbo].[T]")}, select("[Qty],[Amt]", false), fields, target_rows);
  TBaseDCEngine engine;
  UseRecordedSides(engine, std::move(source), std::move(target), project, folder.Path());
  ASSERT_TRUE(engine.Compare());
  project.SetDataCompareResults(engine.ReleaseDataResults());
  const auto& result = *static_cast<const TDC_Result*>(project.DataCompareResults()->Get(0));
  EXPECT_EQ((std::vector<int64_t>{1, 0, 0, 1}),
            (std::vector<int64_t>{result.Identical, result.InSource, result.InTarget, result.Different}));
  // The field came back under the column's name, so the column check found it.
  EXPECT_FALSE(table.MappedCols().Items(1)->Lost());
}

// A conversion that serves the comparison only (OC on both sides) selects two fields: the
// converted value under _LarchC_ and the column itself. The rows are compared by the first; the
// column check finds the column by the second.
TEST(SqlSvrRecordedCompareTest, ACompareOnlyConversionSelectsTheConvertedValueAndTheColumn) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  AimAtSQLServer(project);
  TDCTable& table = test::AddMappedTable(project, "dbo", "T", {{"Id", "int", "int", true}, {"Amt", "int", "int"}});
  TDCColumn& amount = *table.MappedCols().Items(1);
  // Both sides get the same conversion and the compare-only flag, so one query text and one field
  // list serve source and target alike.
  amount.SrcCvt = amount.TgtCvt = "ROUND([Amt], -1)";
  amount.SrcOC = amount.TgtOC = true;
  const auto select = [](bool Probe) {
    // A single mapped column takes up two places here. Only the rounded value gets the _LarchC_
    // prefix, which keeps the two field names apart.
    return fmt::format("SELECT {}[Id],ROUND([Amt], -1) AS [_LarchC_Amt], [Amt] FROM [dbo].[T] WITH (NOLOCK) ORDER BY [Id]",
                       Probe ? "TOP 1 " : "");
  };
  const std::vector<db::TFieldDef> fields{test::Field("Id", TFieldType::ftInteger, "4"),
                                          test::Field("_LarchC_Amt", TFieldType::ftInteger, "4"),
                                          test::Field("Amt", TFieldType::ftInteger, "4")};
  // Row 1 differs in Amt alone, not once rounded; row 2 differs rounded too.
  const std::vector<db::TDbRow> source_rows{{Cell("1"), Cell("10"), Cell("11")}, {Cell("2"), Cell("20"), Cell("21")}};
  const std::vector<db::TDbRow> target_rows{{Cell("1"), Cell("10"), Cell("12")}, {Cell("2"), Cell("30"), Cell("29")}};
  const std::string count_sql = "select rows from sysindexes where id=OBJECT_ID(?) and indid < 2";
  auto source = test::RecordedSide("SQL Server", select(true), count_sql, {db::TDbValue("[dbo].[T]")}, select(false),
                                   fields, source_rows);
  auto target = test::RecordedSide("SQL Server", select(true), count_sql, {db::TDbValue("[dbo].[T]")}, select(false),
                                   fields, target_rows);
  TBaseDCEngine engine;
  UseRecordedSides(engine, std::move(source), std::move(target), project, folder.Path());
  ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
  EXPECT_FALSE(amount.Lost());
  const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
  // Id 1 holds 11 and 12, which both round to 10 and count as identical; Id 2 holds 21 and 29,
  // which round to 20 and 30. Comparing Amt itself would have reported both rows as different.
  EXPECT_EQ((std::vector<int64_t>{1, 0, 0, 1}),
            (std::vector<int64_t>{result.Identical, result.InSource, result.InTarget, result.Different}))
      << "compared by the converted value";
}

// A mapped column the target's probe does not return is lost on that side: neither full query
// selects it, the rest of the table is compared, and the alert and the result name it. A lost
// key column leaves nothing to pair the rows by: that table is not read and the run fails.
TEST(SqlSvrRecordedCompareTest, ALostColumnIsLeftOutAndALostKeyFailsTheTable) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  const std::string count_sql = "select rows from sysindexes where id=OBJECT_ID(?) and indid < 2";
  const auto select = [](const char* Items, bool Probe) {
    return fmt::format("SELECT {}{} FROM [dbo].[T] WITH (NOLOCK) ORDER BY [Id]", Probe ? "TOP 1 " : "", Items);
  };
  const db::TFieldDef id = test::Field("Id", TFieldType::ftInteger, "4");
  const db::TFieldDef qty = test::Field("Qty", TFieldType::ftInteger, "4");
  const db::TFieldDef gone = test::Field("Gone", TFieldType::ftInteger, "4");
  {
    SCOPED_TRACE("a lost column");
    test::TTempFolder folder;
    TDataCompareProject project;
    AimAtSQLServer(project);
    TDCTable& table = test::AddMappedTable(project, "dbo", "T",
                                           {{"Id", "int", "int", true}, {"Gone", "int", "int"}, {"Qty", "int", "int"}});
    // The source's probe has every column; the full queries leave Gone out on both sides.
    auto source = std::make_unique<db::TRecordedConnection>();
    {
      // This source is recorded by hand because its probe and its full query return different
      // fields, three against two, while the helper is given a single field list.
      db::TDbConnectParams params;
      params.Provider = db::TDbProvider::dpRecorded;
      params.Options["dialect"] = "SQL Server";
      source->Open(params);
      // An entry holds the query text, its parameters, the fields and the rows. The second one
      // answers the row count with 2, and the third has no Gone, although the source does own that
      // column.
      source->AddEntries({{select("[Id],[Gone],[Qty]", true), {}, {id, gone, qty}, {{Cell("1"), Cell("0"), Cell("5")}}},
                          {count_sql, {db::TDbValue("[dbo].[T]")}, {test::Field("rows", TFieldType::ftLargeint)}, {{Cell("2")}}},
                          {select("[Id],[Qty]", false), {}, {id, qty}, {{Cell("1"), Cell("5")}, {Cell("2"), Cell("6")}}}});
    }
    // The target's probe asks for Gone as well, but the recorded fields are Id and Qty only. That
    // mismatch is what marks the column as lost.
    auto target = test::RecordedSide("SQL Server", select("[Id],[Gone],[Qty]", true), count_sql,
                                     {db::TDbValue("[dbo].[T]")}, select("[Id],[Qty]", false), {id, qty},
                                     {{Cell("1"), Cell("5")}, {Cell("2"), Cell("7")}});
    TBaseDCEngine engine;
    UseRecordedSides(engine, std::move(source), std::move(target), project, folder.Path());
    ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
    const std::string alerts = test::AlertsTextOf(engine.DataAlerts());
    EXPECT_NE(std::string::npos, alerts.find("Target Column Gone not found in T")) << alerts;
    // The source must not be blamed: it leaves Gone out of its full query only because the target
    // cannot supply it.
    EXPECT_EQ(std::string::npos, alerts.find("Source Column Gone")) << alerts;
    const TDCColumn& lost = *table.MappedCols().Items(1);
    // The lost mark is kept per side, so the source's stays false even though neither full query
    // reads the column.
    EXPECT_TRUE(lost.TgtLost && !lost.SrcLost);
    const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
    // With Gone left out, Id 1 agrees on 5 and Id 2 differs, 6 against 7.
    EXPECT_EQ((std::vector<int64_t>{1, 0, 0, 1}),
              (std::vector<int64_t>{result.Identical, result.InSource, result.InTarget, result.Different}));
    EXPECT_NE(-1, result.ConvertError().IndexOf("Target Column Gone not found"));
  }
  {
    SCOPED_TRACE("a lost key column");
    test::TTempFolder folder;
    TDataCompareProject project;
    AimAtSQLServer(project);
    test::AddMappedTable(project, "dbo", "T", {{"Id", "int", "int", true}, {"Qty", "int", "int"}});
    // Both sides are recorded with the same queries and no rows; only the fields returned vary,
    // which is how one side can be made to lack the key.
    const auto side = [&](std::vector<db::TFieldDef> Fields) {
      return test::RecordedSide("SQL Server", select("[Id],[Qty]", true), count_sql, {db::TDbValue("[dbo].[T]")},
                                select("[Id],[Qty]", false), Fields, {});
    };
    TBaseDCEngine engine;
    // Only the target lacks Id, and that is enough, since a row can be paired only when both sides
    // supply the key.
    UseRecordedSides(engine, side({id, qty}), side({qty}), project, folder.Path());
    EXPECT_FALSE(engine.Compare()) << "a table that could not be read fails the run";
    EXPECT_NE(std::string::npos, test::AlertsTextOf(engine.DataAlerts()).find("Target Column Id not found in T"));
  }
}

// A text key is ordered by code point (the merge pairs rows in that order, whatever the
// database's collation), and a spatial column with no base type is read as text of 120.
TEST(SqlSvrRecordedCompareTest, ATextKeyOrdersByCodePointAndASpatialColumnIsReadAsText) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  AimAtSQLServer(project);
  TDCTable& table =
      test::AddMappedTable(project, "dbo", "G", {{"Code", "varchar", "varchar(10)", true}, {"Shape", "", "geography"}});
  // The binary collation is added to the ORDER BY alone, so the selected value is untouched. If
  // the server sorted by its own collation, the merge could step past a key that exists on both
  // sides and report it as missing from each.
  const auto select = [](const char* CastWord, bool Probe) {
    return fmt::format("SELECT {}[Code],CAST([Shape] {} varchar(120)) as [__LNum__Shape] FROM [dbo].[G] WITH (NOLOCK) "
                       "ORDER BY [Code] COLLATE Latin1_General_BIN2",
                       Probe ? "TOP 1 " : "", CastWord);
  };
  const std::vector<db::TFieldDef> fields{test::Field("Code", TFieldType::ftString, "12"),
                                          test::Field("__LNum__Shape", TFieldType::ftString, "12")};
  // After the shared key a, the source has b and the target c. As b sorts before c, the merge has
  // to report b as source only and then c as target only, with no row counted as different.
  const std::vector<db::TDbRow> source_rows{{Cell("a"), Cell("POINT (1 2)")}, {Cell("b"), Cell("POINT (3 4)")}};
  const std::vector<db::TDbRow> target_rows{{Cell("a"), Cell("POINT (1 2)")}, {Cell("c"), NullCell()}};
  const std::string count_sql = "select rows from sysindexes where id=OBJECT_ID(?) and indid < 2";
  auto source = test::RecordedSide("SQL Server", select("AS", true), count_sql, {db::TDbValue("[dbo].[G]")},
                                   select("AS", false), fields, source_rows);
  auto target = test::RecordedSide("SQL Server", select("as", true), count_sql, {db::TDbValue("[dbo].[G]")},
                                   select("as", false), fields, target_rows);
  TBaseDCEngine engine;
  UseRecordedSides(engine, std::move(source), std::move(target), project, folder.Path());
  ASSERT_TRUE(engine.Compare()) << engine.FatalErrorMsg();
  project.SetDataCompareResults(engine.ReleaseDataResults());
  // The count is asserted first, because the next line reads entry 0 without a check of its own.
  ASSERT_EQ(project.DataCompareResults()->Count(), 1);
  const auto& result = *static_cast<const TDC_Result*>(project.DataCompareResults()->Get(0));
  EXPECT_EQ((std::vector<int64_t>{1, 1, 1, 0}),
            (std::vector<int64_t>{result.Identical, result.InSource, result.InTarget, result.Different}));
  // The spatial column takes the same __LNum__ route as the numeric Price, but with a length of
  // 120 where Price gets 40.
  EXPECT_EQ(table.MappedCols().Items(1)->SrcCvt, "CAST([Shape] AS varchar(120)) as [__LNum__Shape]");
  EXPECT_EQ(table.MappedCols().Items(1)->TgtCvt, "CAST([Shape] as varchar(120)) as [__LNum__Shape]");
}

// A table missing from sysindexes still has a row total, 0; a row whose width differs from the
// query's fields ends that table's reading with the message naming both counts, and is never
// paired with a field of another column.
TEST(SqlSvrRecordedCompareTest, ARowOfAnotherWidthEndsItsTableAndNoCatalogRowCountsNone) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  test::TTempFolder folder;
  TDataCompareProject project;
  AimAtSQLServer(project);
  test::AddMappedTable(project, "dbo", "W", {{"Id", "int", "int", true}, {"Name", "varchar", "varchar(9)"}});
  const auto select = [](bool Probe) {
    return fmt::format("SELECT {}[Id],[Name] FROM [dbo].[W] WITH (NOLOCK) ORDER BY [Id]", Probe ? "TOP 1 " : "");
  };
  const std::vector<db::TFieldDef> fields{test::Field("Id", TFieldType::ftInteger, "4"),
                                          test::Field("Name", TFieldType::ftString, "12")};
  const std::string count_sql = "select rows from sysindexes where id=OBJECT_ID(?) and indid < 2";
  // Recorded by hand because this side needs a row count query that returns no row and a data row
  // with a cell missing.
  auto source = std::make_unique<db::TRecordedConnection>();
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpRecorded;
  params.Options["dialect"] = "SQL Server";
  source->Open(params);
  // The middle row has one cell for a query of two fields. A good row follows it, to show that
  // reading does not resume after the bad one.
  const std::vector<db::TDbRow> source_rows{{Cell("1"), Cell("a")}, {Cell("2")}, {Cell("3"), Cell("c")}};
  // The probe answers with the first row only, as TOP 1 would. The count query succeeds but has an
  // empty row list, which is the case of a table absent from sysindexes.
  source->AddEntries({db::TFixtureEntry{select(true), {}, fields, {source_rows.front()}},
                      db::TFixtureEntry{count_sql, {db::TDbValue("[dbo].[W]")},
                                        {test::Field("rows", TFieldType::ftLargeint)}, {}},
                      db::TFixtureEntry{select(false), {}, fields, source_rows}});
  // The target is complete and well formed, so whatever goes wrong comes from the source side
  // alone.
  auto target = test::RecordedSide("SQL Server", select(true), count_sql, {db::TDbValue("[dbo].[W]")}, select(false),
                                   fields, {{Cell("1"), Cell("a")}, {Cell("2"), Cell("b")}, {Cell("3"), Cell("c")}});
  TBaseDCEngine engine;
  UseRecordedSides(engine, std::move(source), std::move(target), project, folder.Path());
  // The return value is not asserted; the outcome is checked through the reader, the alerts and
  // the result.
  engine.Compare();
  EXPECT_TRUE(engine.SrcReader()->TotalRowsAvail) << "no catalog row is a total of 0, not an unknown one";
  EXPECT_EQ(0, engine.SrcReader()->CurTotalRows);
  const std::string alerts = test::AlertsTextOf(engine.DataAlerts());
  EXPECT_NE(std::string::npos, alerts.find("Query no longer returning 1 columns and expected 2 columns")) << alerts;
  project.SetDataCompareResults(engine.ReleaseDataResults());
  ASSERT_EQ(project.DataCompareResults()->Count(), 1);
  const auto& result = *static_cast<const TDC_Result*>(project.DataCompareResults()->Get(0));
  // The target still holds Id 2 and Id 3 when the source stops. Counting them as target only would
  // be harmful, since such rows are scripted as deletes, so that group must stay at 0 like the
  // others.
  EXPECT_EQ((std::vector<int64_t>{0, 0, 0}), (std::vector<int64_t>{result.InSource, result.InTarget, result.Different}))
      << "neither the short row nor any after it is paired\n" << alerts;
}

} // namespace
} // namespace orv
