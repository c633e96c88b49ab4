/*
 * Checks how function calls in SQL text are rewritten from one database's dialect to another's,
 * and how parameter declarations are split up and written out again. The call tests go through
 * RunCases, which has Rewrite load the functions for a pair of dialects into a new parser and then
 * convert the text; besides the exact result it checks that the brackets balance. Other tests call
 * the converters and the function map directly. The parameter tests fill a TFuncParams one
 * declaration at a time, read back its parts, and export the whole list.
 */
#include "mapping/data_map_list.h"
#include "mapping/func_params.h"
#include "mapping/map_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace orv {
namespace {

struct TCallCase {
  const char* Text;
  const char* Expected;
};

// Uses a new parser for each text, so nothing one case registers can affect the next. The
// functions have to be loaded for the same pair of dialects that the rewrite is then given.
std::string Rewrite(const std::string& Text, TProcessStyle From, TProcessStyle To) {
  TMapParser parser;
  parser.LoadFuncsFor(From, To);
  return parser.RewriteFunctionCalls(Text, From, To);
}

// Opening minus closing brackets outside quotes and comments.
int BracketBalance(std::string_view Text) {
  // The result is just openings minus closings, so ")(" also gives 0; the order of the brackets is
  // left to the exact comparison in RunCases.
  int balance = 0;
  char quote = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (quote) {
      // Only the character that opened the quote closes it, so an apostrophe inside double quotes
      // is plain text. A doubled quote closes and reopens at once, which leaves the count right.
      quote = c == quote ? 0 : quote;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (Text.substr(i, 2) == "/*") {
      const size_t end = Text.find("*/", i + 2);
      // Puts i on the closing slash, and the loop's own step moves past it. A comment that is
      // never closed sets i to the end, so the brackets in it are not counted.
      i = end == std::string_view::npos ? Text.size() : end + 1;
    } else if (c == '(') {
      ++balance;
    } else if (c == ')') {
      --balance;
    }
  }
  return balance;
}

void RunCases(TProcessStyle From, TProcessStyle To, std::initializer_list<TCallCase> Cases) {
  for (const TCallCase& c : Cases) {
    SCOPED_TRACE(c.Text);
    const std::string rewritten = Rewrite(c.Text, From, To);
    EXPECT_EQ(rewritten, c.Expected);
    // A balanced call stays balanced and a cut-off one is closed (unless a string is open).
    const std::string_view text = c.Text;
    // An odd number of apostrophes means a string is still open. For "ifnull('open" the added
    // bracket lands inside that string, where BracketBalance does not see it, and the result would
    // be 1.
    if (std::count(text.begin(), text.end(), '\'') % 2 == 0) {
      EXPECT_EQ(BracketBalance(rewritten), 0) << rewritten;
    }
  }
}

TEST(FunctionCallTest, MySQLToSQLServer) {
  // A name counts as a function only when a bracket follows, directly or after spaces, comments or
  // line breaks: "length" and "version" without one stay column names. Some targets have no
  // brackets, so those of version() go away with the name. The text between a name and its bracket
  // is kept, and calls inside arguments are rewritten as well.
  RunCases(TProcessStyle::psMySQL, TProcessStyle::psSQLServer,
           {
               {"IFNULL(a,b)", "ISNULL(a,b)"},
               {"hex(x)", "CONVERT(varbinary(8),x)"},
               {"pow(a,b)", "POWER(a,b)"},
               {"select _utf8 'x', _latin1 'y'", "select N 'x',  'y'"},
               {"ifnull(length(s),0)", "ISNULL(LEN(s),0)"},
               {"ifnull(length(s ) , 0) + 1", "ISNULL(LEN(s ) , 0) + 1"},
               {"select length from t", "select length from t"},
               {"select length, x from t", "select length, x from t"},
               {"from_unixtime(t)", "DATEADD(s,t,'19700101')"},
               {"now()", "GETDATE()"},
               {"insert(s, 1, 2, 'x')", "STUFF(s, 1, 2, 'x')"},
               {"uuid()", "NEWID()"},
               {"select version() v", "select @@VERSION v"},
               {"select connection_id(), row_count()", "select @@SPID, @@ROWCOUNT"},
               {"select version from t", "select version from t"},
               {"date_format(d, '%m/%d/%Y')", "CONVERT(varchar(25),d, 101)"},
               {"ceil /* gap */ (x)", "CEILING /* gap */ (x)"},
               {"ceil\r\n(x)", "CEILING\r\n(x)"},
               {"x = ceil(ceil(ceil(1)))", "x = CEILING(CEILING(CEILING(1)))"},
           });
}

TEST(FunctionCallTest, SQLServerToMySQL) {
  // DATEADD takes unit, number and date, while DATE_ADD takes the date first and then the
  // interval, so the arguments change places. Units MySQL lacks are scaled to microseconds: 5
  // milliseconds become (5 * 1000), n nanoseconds become (n / 1000). CONVERT depends on its target
  // and style: a style with a character target gives DATE_FORMAT, with datetime it gives
  // STR_TO_DATE, and without a style the call becomes CAST.
  RunCases(TProcessStyle::psSQLServer, TProcessStyle::psMySQL,
           {
               {"GO", ""},
               {"PRINT 'x'", "SELECT 'x'"},
               {"newid()", "UUID()"},
               {"getdate()", "NOW()"},
               {"select @@rowcount", "select ROW_COUNT()"},
               {"ISNULL(a, b)", "IFNULL(a, b)"},
               {"STR(x)", "CONVERT(x,CHAR)"},
               {"ceiling (x)", "CEIL (x)"},
               {"dateadd(day, 1, d)", "DATE_ADD(d, INTERVAL 1 DAY)"},
               {"dateadd(millisecond, 5, d)", "DATE_ADD(d, INTERVAL (5 * 1000) MICROSECOND)"},
               {"dateadd(dd, 1, d)", "DATE_ADD(d, INTERVAL 1 DAY)"},
               {"dateadd(qq, 1, d)", "DATE_ADD(d, INTERVAL 1 QUARTER)"},
               {"dateadd(ns, n, d)", "DATE_ADD(d, INTERVAL (n / 1000) MICROSECOND)"},
               {"dateadd(day, 1)", "DATE_ADD(day, 1, )"},
               {"CONVERT(varchar(10), d, 112)", "DATE_FORMAT(d, '%Y%m%d')"},
               {"CONVERT(datetime, s, 112)", "STR_TO_DATE(s, '%Y%m%d')"},
               {"CONVERT(varchar(10), d, '103')", "DATE_FORMAT(d, '%d/%m/%Y')"},
               {"CONVERT(int, x)", "CAST(x AS SIGNED)"},
               {"CONVERT(varchar(10), x)", "CAST(x AS CHAR(10))"},
               {"CONVERT(decimal(10,2), x)", "CAST(x AS DECIMAL(10,2))"},
               {"CONVERT(int, ISNULL(a, 0)) + 1", "CAST(IFNULL(a, 0) AS SIGNED) + 1"},
               {"DATEDIFF(dd, a, b)", "TIMESTAMPDIFF(DAY, a, b)"},
               {"LEN(x) + LEN(y)", "CHAR_LENGTH(x) + CHAR_LENGTH(y)"},
               {"ISNULL(@a, 0)", "IFNULL(at_a, 0)"},
               {"DATE_ADD(s, 86400, '19700101')", "from_unixtime( 86400)"},
           });
}

TEST(FunctionCallTest, OracleToSQLServerAndMySQL) {
  // After the first argument decode reads pairs of value and result. With (e, 1, 'one', 2, 'two',
  // 'many') two pairs become WHEN branches and the one left over becomes ELSE; with an even split
  // there is no ELSE.
  RunCases(TProcessStyle::psOracle, TProcessStyle::psSQLServer,
           {
               {"decode(e, 1, 'one', 2, 'two', 'many')",
                "CASE e WHEN 1 THEN 'one' WHEN 2 THEN 'two' ELSE 'many' END"},
               {"decode(e, 1, 'one')", "CASE e WHEN 1 THEN 'one' END"},
               {"nvl(a, b)", "isnull(a, b)"},
               {"select sysdate from dual", "select getdate() from dual"},
           });
  // TRUNCATE needs a number of digits, so a single-argument trunc gets 0. The UUID loses its
  // hyphens because SYS_GUID gives 32 hexadecimal digits without any.
  RunCases(TProcessStyle::psOracle, TProcessStyle::psMySQL,
           {
               {"nvl(a, b)", "IFNULL(a, b)"},
               {"sys_guid()", "replace(uuid(), '-','')"},
               {"trunc(x)", "TRUNCATE(x, 0)"},
               {"trunc(x, 2)", "TRUNCATE(x, 2)"},
               {"initcap(s)", "/*InitCap not supported*/(s)"},
           });
}

TEST(FunctionCallTest, SQLServerToOracle) {
  // SUBSTR counts from the end when its start is negative, which is how right() is expressed. An
  // expression has to be bracketed before the minus: with n = 3, -(n + 1) is -4, but -n + 1 would
  // be -2.
  RunCases(TProcessStyle::psSQLServer, TProcessStyle::psOracle,
           {
               {"log10(x)", "LOG(10,x)"},
               {"left(s, 3)", "SUBSTR(s,1, 3)"},
               {"right(s, 3)", "SUBSTR(s, -3)"},
               {"right(s, n + 1)", "SUBSTR(s, -(n + 1))"},
               {"PI()", "3.1415926"},
               {"newid()", "SYS_GUID()"},
               {"GETDATE()", "SYSDATE"},
               {"ISNULL(a, b)", "COALESCE(a, b)"},
           });
}

TEST(FunctionCallTest, CutOffAndUnbalancedCallsKeepTheirTextAndBalance) {
  // A semicolon or the end of the text closes whatever calls are still open. In
  // "ifnull(length(a;x" both brackets are added before the semicolon, so the text after it stays
  // outside the call. A name with no bracket at all is left as it is.
  RunCases(TProcessStyle::psMySQL, TProcessStyle::psSQLServer,
           {
               {"ifnull(a", "ISNULL(a)"},
               {"ifnull(a, length(b", "ISNULL(a, LEN(b))"},
               {"ifnull(a; select 1", "ISNULL(a); select 1"},
               {"ifnull(", "ISNULL()"},
               {"ifnull(a, b;", "ISNULL(a, b);"},
               {"ifnull(length(a;x", "ISNULL(LEN(a));x"},
               {"ifnull", "ifnull"},
               {"ifnull ", "ifnull "},
               {"ifnull('open", "ISNULL('open)"},
           });
}

TEST(FunctionCallTest, DeeplyNestedCallsAndALoneBracketKeepTheirText) {
  std::string deep;
  // Five thousand open calls go past the depth to which the parser rewrites. The outer ones are
  // converted, and the ones beyond that depth keep their text, so the input comes through without
  // being lost.
  for (int i = 0; i < 5000; ++i)
    deep += "ceil(";
  deep += "x";
  const std::string rewritten = Rewrite(deep, TProcessStyle::psMySQL, TProcessStyle::psSQLServer);
  // The first 8 characters are exactly "CEILING(", which shows that the outermost call was
  // converted.
  EXPECT_EQ(rewritten.substr(0, 8), "CEILING(");
  EXPECT_NE(rewritten.find("ceil(ceil("), std::string::npos) << "the deepest calls stay as written";
  RunCases(TProcessStyle::psMySQL, TProcessStyle::psSQLServer,
           {
               {"ceil ( x)", "CEILING ( x)"},
               {"ceil /*c*/ ((x))", "CEILING /*c*/ ((x))"},
               {"ceil ()", "CEILING ()"},
               {"ceil (x), 1", "CEILING (x), 1"},
           });
}

TEST(FunctionCallTest, DateFormatPictures) {
  // A picture with a matching style number gets that number; one without a match, such as '%b %d
  // %Y', gives a CONVERT with no style. A call with no picture at all gets 112.
  RunCases(TProcessStyle::psMySQL, TProcessStyle::psSQLServer,
           {
               {"date_format(d, '%Y-%m-%d %H:%i:%s')", "CONVERT(varchar(25),d, 120)"},
               {"date_format(d, '%d %b %Y')", "CONVERT(varchar(25),d, 106)"},
               {"date_format(d, '%b %d %Y')", "CONVERT(varchar(25),d)"},
               {"date_format(d)", "CONVERT(varchar(25),d, 112)"},
           });
}

TEST(FunctionCallTest, ConvertersWithoutAFirstItemLeaveTheErrorText) {
  TMapParser parser;
  TFuncMap empty;
  // With a null first item there are no arguments to work on, so each converter puts a visible
  // error text into the current element in place of a converted call.
  parser.CvtDateAdd_Convert(nullptr, empty);
  EXPECT_EQ(parser.CurrentElement(), " ** Internal Conv Error **");
  parser.CvtConvert_Convert(nullptr, empty);
  EXPECT_EQ(parser.CurrentElement(), " ** Internal Conv Error **");
  parser.CvtDateFormat_Convert(nullptr, empty);
  EXPECT_EQ(parser.CurrentElement(), " ** Internal Conv Error **");
}

TEST(FunctionCallTest, FunctionMapIsFoundByNameAndDialect) {
  TFuncMap master;
  LoadMYSQLFuncs(master);
  EXPECT_EQ(master.Count(), 51);
  TFuncMap work;
  // Fills the working map with the entries of one function, two for POW. The assertion guards the
  // access to Items(1) below.
  ASSERT_TRUE(master.BuildFuncMap("POW", TProcessStyle::psMySQL, work));
  EXPECT_EQ(work.Count(), 2);
  EXPECT_EQ(work.Items(1).OutputToPos, 1);
  // The name is known but not for this dialect. A failed search also empties the working map, so
  // the two POW entries from before are not left in it.
  EXPECT_FALSE(master.BuildFuncMap("pow", TProcessStyle::psSQLServer, work));
  EXPECT_EQ(work.Count(), 0);
}

TEST(FuncParamsTest, SQLServerDeclarations) {
  TDataMapList types(TProcessStyle::psSQLServer);
  types.MapfromResource("", TDataMapType::fmtSSMY);
  TFuncParams params;
  // The list is handed over by pointer and is used at export to turn "int" into "int(11)", so it
  // has to outlive the parameters.
  params.SetDataMapList(&types);
  params.SetCvtFrom(TProcessStyle::psSQLServer);
  params.SetCvtTo(TProcessStyle::psMySQL);
  TFuncParamItem& total = params.Add();
  // The @ is taken off the name and remembered in HasAt, and the text after "=" becomes the
  // default.
  total.SetValue("@Total int = 5");
  EXPECT_EQ(params.Items(0).PName(), "Total");
  EXPECT_EQ(params.Items(0).RawPType(), "int");
  EXPECT_EQ(params.Items(0).PDefault(), "5");
  EXPECT_TRUE(params.Items(0).HasAt());
  // OUTPUT is first read as the default value, and the export then turns it into OUT before the
  // name. The leading line break is remembered too and comes back after the comma.
  params.Add().SetValue("\r\n  @Out [int] OUTPUT");
  EXPECT_EQ(params.Items(1).PDefault(), "OUTPUT");
  EXPECT_TRUE(params.Items(1).StartCRLF());
  params.Add().SetValue("   ");
  // A blank declaration stays in the list as an ignored item, and the export below writes neither
  // a name nor a comma for it.
  EXPECT_TRUE(params.Items(2).Ignore());
  EXPECT_EQ(params.ExportAsMySQL(), "(at_Total int(11),\r\nOUT at_Out int(11))");

  TFuncParams single;
  single.SetCvtFrom(TProcessStyle::psSQLServer);
  single.Add().SetValue("@p");
  // With no type after it, a lone name keeps its @ in PName, unlike "@Total" above.
  EXPECT_EQ(single.Items(0).PName(), "@p");
  EXPECT_EQ(single.ExportAsSQLSvr(/*AsProc=*/false), "(@p)");
}

TEST(FuncParamsTest, MySQLDeclarations) {
  TDataMapList types(TProcessStyle::psMySQL);
  types.MapfromResource("", TDataMapType::fmtMYSS);
  TFuncParams params;
  params.SetDataMapList(&types);
  params.SetCvtFrom(TProcessStyle::psMySQL);
  params.Add().SetValue("IN p INT");
  EXPECT_EQ(params.Items(0).PStyle(), "IN");
  EXPECT_EQ(params.Items(0).PName(), "p");
  EXPECT_EQ(params.Items(0).RawPType(), "INT");
  // As a procedure the list has no brackets and starts with a space; the function form used above
  // puts it in brackets.
  EXPECT_EQ(params.ExportAsSQLSvr(/*AsProc=*/true), " @p int");
  params.Add().SetValue("OUT `total sum` DECIMAL(10,2)");
  EXPECT_EQ(params.Items(1).PName(), "totalsum");
  // The first parameter comes out as it did in the earlier export, so exporting leaves the items
  // usable. OUT stands behind the type here, where MySQL has it before the name.
  EXPECT_EQ(params.ExportAsSQLSvr(/*AsProc=*/true), " @p int,@totalsum decimal(10,2) OUT");
  // Only SQL Server's @ names change their spelling; a MySQL name stays as the body uses it.
  EXPECT_EQ(params.ExportAsOracle(), "(p int,totalsum decimal(10,2))");

  TFuncParams oracle;
  oracle.SetCvtFrom(TProcessStyle::psOracle);
  oracle.Add().SetValue("pct IN NUMBER");
  // In Oracle the mode follows the name. IN OUT is joined to INOUT, the spelling MySQL expects,
  // and NOCOPY is dropped.
  oracle.Add().SetValue("total IN OUT NOCOPY NUMBER");
  EXPECT_EQ(oracle.Items(0).PStyle(), "IN");
  EXPECT_EQ(oracle.Items(1).PStyle(), "INOUT");
  // No type map was set, so NUMBER is written out unchanged.
  EXPECT_EQ(oracle.ExportAsMySQL(), "(IN pct NUMBER,INOUT total NUMBER)");

  TFuncParams empty;
  EXPECT_EQ(empty.ExportAsMySQL(), "()");
  EXPECT_EQ(empty.ExportAsSQLSvr(/*AsProc=*/true), " ");
}

} // namespace
} // namespace orv
