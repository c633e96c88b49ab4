// The SQL Server engine's column tests that force a table rebuild, and the decisions of a
// rebuild's data copy: which old column feeds each new one and through which expression.

#include "sqlsvr_engine_ops_fixture.h"

#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <functional>

namespace orv::test {
namespace {

using S = TObjectStatus;

// Builds columns that belong to one table outside any schema, so single decisions about a column
// can be asked of the engine without a full table comparison. Options stay as set between the
// cases of one test, which is why the loops assign them each time.
struct TTransferTest : ::testing::Test {
  TEngineOpsFixture<> F;
  // Keeps the table and every column alive until the test ends, since compare results and columns
  // refer to them by plain pointers.
  std::vector<std::unique_ptr<TObject>> Owned;
  TSQL2017Table* Table = nullptr;

  void SetUp() override {
    auto table = std::make_unique<TSQL2017Table>();
    table->SetOwner("dbo");
    table->SetName("Orders");
    Table = table.get();
    Owned.push_back(std::move(table));
  }

  /// A column of the test table (not listed in it), sized as the type needs.
  template <class T = TSQL2017Column>
  T* Col(const std::string& Name, const std::string& Type, int32_t Size = 4,
         int32_t Precision = -1, int32_t Scale = -1) {
    // The type is written to both the data type and the base type. A size of -1 is the one the
    // cases use for max.
    auto column = std::make_unique<T>();
    column->ColName = Name;
    column->SetDataType(Type);
    column->BaseType = Type;
    column->Precision = Precision;
    column->Scale = Scale;
    column->SetRawSize(Size);
    column->Nullable = true;
    // The link to the table is how a column's checks can reach the partition column and the table
    // name shown in alerts.
    column->InTable = Table;
    T* raw = column.get();
    Owned.push_back(std::move(column));
    return raw;
  }
};

// ---- Rebuild tests --------------------------------------------------------------------------

struct TRecreateCase {
  const char* Label;
  // Null means that there is no old column, so the case describes a new one.
  const char* OldType;
  int32_t OldSize;
  const char* NewType;
  int32_t NewSize;
  S Status;
  bool PreferAlter;
  bool ForceAlter;
  bool Expected;
};

TEST_F(TTransferTest, ColumnChangesThatForceARebuild) {
  const TRecreateCase cases[] = {
      {"shrinking varchar", "varchar", 50, "varchar", 20, S::osModified, false, false, true},
      {"shrinking under PreferAlterColumn", "varchar", 50, "varchar", 20, S::osModified, true,
       false, false},
      {"growing varchar", "varchar", 20, "varchar", 50, S::osModified, false, false, false},
      {"max to a size", "varchar", -1, "varchar", 100, S::osModified, false, false, true},
      {"a size to max", "varchar", 100, "varchar", -1, S::osModified, false, false, false},
      {"new ntext column", nullptr, 0, "ntext", 16, S::osDeleted, false, false, true},
      {"new nullable nvarchar(max)", nullptr, 0, "nvarchar", -1, S::osDeleted, false, false,
       false},
      {"ForceAlterColumn turns the tests off", "varchar", 50, "varchar", 20, S::osModified, false,
       true, false},
  };
  for (const TRecreateCase& c : cases) {
    // Both options are assigned for every case; otherwise ForceAlterColumn from one case would
    // turn off the tests in the next.
    F.ScriptOptions().PreferAlterColumn = c.PreferAlter;
    F.ScriptOptions().ForceAlterColumn = c.ForceAlter;
    TSQL2017Column* target = c.OldType ? Col("name", c.OldType, c.OldSize) : nullptr;
    TSQL2017Column* source = Col("name", c.NewType, c.NewSize);
    TCompareResult& r = F.Result(source, target, c.Status);
    // The list passed in names types such as ntext, which fits the two new columns: ntext forces a
    // rebuild and nvarchar(max) does not.
    EXPECT_EQ(F.Run().Table_RecreateTest(&r, F.Run().RecreateDataTypes(), false), c.Expected)
        << c.Label;
  }
}

// A changed column's storage or encryption can only be changed by a rebuild; ForceAlterColumn
// turns these tests off like the others.
TEST_F(TTransferTest, StorageAndEncryptionChangesForceARebuild) {
  // Each entry changes one property of the source column and leaves the target column plain.
  const std::pair<const char*, std::function<void(TSQL2017Column&)>> cases[] = {
      {"FILESTREAM", [](TSQL2017Column& C) { C.IsFilestream = true; }},
      {"period column", [](TSQL2017Column& C) { C.GenAlwaysType = 1; }},
      {"column encryption key", [](TSQL2017Column& C) { C.ColEncKey = "CEK1"; }},
      {"key database", [](TSQL2017Column& C) { C.ColKeyDB = "Keys"; }},
      {"encryption type", [](TSQL2017Column& C) { C.EncType = 1; }},
      {"column set", [](TSQL2017Column& C) { C.IsColumnSet = true; }},
  };
  for (const auto& [label, change] : cases) {
    for (bool force : {false, true}) {
      F.ScriptOptions().ForceAlterColumn = force;
      TSQL2017Column* target = Col("data", "varbinary", -1);
      TSQL2017Column* source = Col("data", "varbinary", -1);
      change(*source);
      // The list "," names no type, so a true answer must come from the changed property and not
      // from varbinary being on the list.
      EXPECT_EQ(F.Run().Table_RecreateTest(&F.Result(source, target), ",", false), !force)
          << label << (force ? " under ForceAlterColumn" : "");
    }
  }
  // The loop ends with the option on, which would make the next check pass for the wrong reason.
  // Two equal columns then show that varbinary(max) alone forces nothing.
  F.ScriptOptions().ForceAlterColumn = false;
  TSQL2017Column* same_old = Col("data", "varbinary", -1);
  TSQL2017Column* same_new = Col("data", "varbinary", -1);
  EXPECT_FALSE(F.Run().Table_RecreateTest(&F.Result(same_new, same_old), ",", false));
}

TEST_F(TTransferTest, RowGuidRemovedAndThePartitionColumnByWholeName) {
  TSQL2017Column* old_guid = Col("rowguid", "uniqueidentifier", 16);
  old_guid->GUIDCol = true;
  TSQL2017Column* new_guid = Col("rowguid", "uniqueidentifier", 16);
  // The same two columns are used in both directions: losing the row guid forces a rebuild,
  // gaining it does not.
  EXPECT_TRUE(F.Run().Table_RecreateTest(&F.Result(new_guid, old_guid), ",", false));
  EXPECT_FALSE(F.Run().Table_RecreateTest(&F.Result(old_guid, new_guid), ",", false))
      << "a ROWGUIDCOL added is altered in place";

  // The table is partitioned on order_id: a change of id is no change of the partition column.
  Table->PartitionCol = "order_id";
  TSQL2017Column* id_old = Col("id", "int");
  TSQL2017Column* id_new = Col("id", "int");
  // Makes "id" a changed column. As "id" is also a part of "order_id", a search for the name
  // within the partition column's name would wrongly report a rebuild.
  id_new->Collation = "x";
  EXPECT_FALSE(F.Run().Table_RecreateTest(&F.Result(id_new, id_old), ",", false));
  TSQL2017Column* upper_old = Col("ORDER_ID", "int");
  TSQL2017Column* upper_new = Col("ORDER_ID", "int");
  EXPECT_FALSE(F.Run().Table_RecreateTest(&F.Result(upper_new, upper_old), ",", false))
      << "the name differs in case and case counts";
  // Only the last argument differs from the call before, and with true the names match in spite of
  // their case.
  EXPECT_TRUE(F.Run().Table_RecreateTest(&F.Result(upper_new, upper_old), ",", true));
  Table->PartitionCol = "[order_id]";
  TSQL2017Column* part = Col("order_id", "int");
  // Here the same object is on both sides, so being the partition column is enough without any
  // difference. The brackets around the stored name do not prevent the match.
  EXPECT_TRUE(F.Run().Table_RecreateTest(&F.Result(part, part), ",", false));
  EXPECT_TRUE(F.Run().Table_RecreateTest(&F.Result(nullptr, part, S::osAdded), ",", false))
      << "dropping the partition column";
}

// ---- Which data can cross ------------------------------------------------------------------

TEST_F(TTransferTest, WhichOldColumnsCanFeedANewOne) {
  // The new type stands first, and direction matters: int can feed decimal, but decimal cannot
  // feed int. Length matters too, since text goes into varchar(max) but not into varchar(100).
  struct TCase {
    const char* NewType;
    int32_t NewSize;
    const char* OldType;
    int32_t OldSize;
    bool Expected;
  } cases[] = {
      {"varchar", -1, "text", 16, true},      {"text", 16, "varchar", -1, true},
      {"nvarchar", -1, "ntext", 16, true},    {"ntext", 16, "nvarchar", -1, true},
      {"varchar", 100, "text", 16, false},    {"bigint", 8, "int", 4, true},
      {"datetimeoffset", 10, "date", 3, true}, {"decimal", 9, "int", 4, true},
      {"int", 4, "decimal", 9, false},        {"int", 4, "geography", -1, false},
      {"varbinary", 50, "image", 16, true},   {"nchar", 10, "varchar", 10, true},
  };
  // The names "a" and "b" differ on purpose, so these answers rest on type and size.
  for (const auto& c : cases)
    EXPECT_EQ(F.Run().CanTransferColumnData(*Col("a", c.NewType, c.NewSize),
                                            *Col("b", c.OldType, c.OldSize)),
              c.Expected)
        << c.OldType << " into " << c.NewType;
  TSQL2017Column* computed = Col("total", "int");
  // A computed column takes no copied data, even from an old column of the same name and type.
  computed->Computed = true;
  EXPECT_FALSE(F.Run().CanTransferColumnData(*computed, *Col("total", "int")));
  EXPECT_TRUE(F.Run().CanTransferColumnData(*Col("flag", "bit"), *Col("flags", "int")))
      << "integers and bit cross between names that sound alike";
  EXPECT_FALSE(F.Run().CanTransferColumnData(*Col("flag", "bit"), *Col("amount", "int")));
}

TEST_F(TTransferTest, CopyExpressionsAndTheirAlerts) {
  struct TCase {
    const char* Label;
    TSQL2017Column* New;
    TSQL2017Column* Old;
    const char* Expression;
    // Null means that the conversion must raise no alert.
    const char* Alert;
  } cases[] = {
      {"narrower decimal", Col("amount", "decimal", 9, 10, 2), Col("amount", "decimal", 9, 18, 4),
       "CAST([amount] AS [decimal] (10,2))", "esFatal"},
      {"wider decimal", Col("amount", "decimal", 9, 18, 4), Col("amount", "decimal", 9, 10, 2),
       "[amount]", nullptr},
      {"narrower float", Col("ratio", "real", 4, 24, -1), Col("ratio", "float", 8, 53, -1),
       "CAST([ratio] AS [real])", "esFatal"},
      {"shorter varchar", Col("name", "varchar", 20), Col("name", "varchar", 50),
       "LEFT([name],20)", "esBad"},
      {"varchar from max", Col("title", "varchar", 20), Col("title", "varchar", -1),
       "LEFT([title],20)", "esBad"},
      {"longer varchar", Col("name", "varchar", 50), Col("name", "varchar", 20), "[name]",
       nullptr},
      {"bigint into int", Col("n", "int"), Col("n", "bigint", 8), "CAST([n] AS [int])",
       "esWarning"},
      {"a bracket in the name", Col("a]b", "int"), Col("a]b", "int"), "[a]]b]", nullptr},
  };
  for (const auto& c : cases) {
    // Alerts pile up over all cases, so each case compares with the count before its own call. The
    // list may not exist before the first alert, hence the test for null.
    const int before = F.Run().Alerts() ? F.Run().Alerts()->Count() : 0;
    EXPECT_TRUE(F.Run().BuildTransferCast(*c.New, *c.Old));
    // The expression is left in the new column's TargetName. Going from decimal (18,4) to (10,2)
    // needs a cast, while the opposite direction copies the bare name.
    EXPECT_EQ(c.New->TargetName, c.Expression) << c.Label;
    const TAlertList* alerts = F.Run().Alerts();
    if (c.Alert) {
      ASSERT_EQ(alerts->Count(), before + 1) << c.Label;
      // Items are counted from zero, so the old count is the position of the new alert: with two
      // before the call, it is at 2.
      EXPECT_EQ(EnumName(alerts->Items(before)->AlertType), c.Alert) << c.Label;
    } else {
      EXPECT_EQ(alerts->Count(), before) << c.Label;
    }
  }
}

TEST_F(TTransferTest, AnXmlColumnChangingCollectionIsCastIntoTheNewOne) {
  TSQL2017Column* old_doc = Col("doc", "xml", -1);
  old_doc->CollectionOwner = "dbo";
  old_doc->CollectionName = "OldSchema";
  TSQL2017Column* new_doc = Col("doc", "xml", -1);
  new_doc->CollectionOwner = "dbo";
  // The closing bracket in the name has to be doubled in the expression, or it would end the
  // quoted name too early.
  new_doc->CollectionName = "New]Schema";
  F.Run().BuildTransferCast(*new_doc, *old_doc);
  EXPECT_EQ(new_doc->TargetName, "CAST([doc] AS [xml] (CONTENT [dbo].[New]]Schema]))");
  EXPECT_EQ(new_doc->NonScriptState, 3);
  // A new column without a collection takes the old value as it is, with no cast.
  TSQL2017Column* untyped = Col("doc", "xml", -1);
  F.Run().BuildTransferCast(*untyped, *old_doc);
  EXPECT_EQ(untyped->TargetName, "[doc]");
  TSQL2017Column* kept_out = Col("doc", "xml", -1);
  // A column in this state is left alone, so the text set beforehand must still be there after the
  // call.
  kept_out->NonScriptState = 99;
  kept_out->TargetName = "unchanged";
  F.Run().BuildTransferCast(*kept_out, *old_doc);
  EXPECT_EQ(kept_out->TargetName, "unchanged");
}

TEST_F(TTransferTest, DefaultsForNewColumnsThatNeedAValue) {
  // A fixed clock makes the date literals predictable.
  F.Run().Clock = [] { return std::string("2026-01-02T03:04:05"); };
  struct TCase {
    const char* Type;
    const char* Expression;
    bool Answer;
  } cases[] = {
      {"int", "0", true},
      {"money", "0", true},
      {"date", "'2026-01-02T03:04:05'", true},
      {"smalldatetime", "'2026-01-02T03:04:05'", true},
      // A time with an offset takes no clock time: the empty literal, as the other types.
      {"datetimeoffset", "''", true},
      {"varbinary", "0x0", true},
      {"hierarchyid", "'/'", true},
      {"geography", "", false},
      {"uniqueidentifier", "newid()", true},
      {"nvarchar", "''", true},
  };
  for (const auto& c : cases) {
    TSQL2017Column* column = Col("c", c.Type);
    // A value that is no valid outcome shows that the call really writes the field: for geography
    // it must be emptied, although the answer is false.
    column->TargetName = "x";
    EXPECT_EQ(F.Run().AssignTransferDefault(*column), c.Answer) << c.Type;
    EXPECT_EQ(column->TargetName, c.Expression) << c.Type;
  }
  TSQL2017Column* period = Col("valid_from", "datetime2", 8);
  period->GenAlwaysType = 1;
  EXPECT_FALSE(F.Run().AssignTransferDefault(*period)) << "a period column gets its own value";
}

// The literal is the local date and time of the run (here in a zone five hours behind
// universal time), in the ISO form.
TEST_F(TTransferTest, TheRunClockIsIso8601) {
  // The text is copied before setenv, which may invalidate the pointer. The pointer itself is
  // later tested only for null, to tell an unset variable from an empty one.
  const char* saved = std::getenv("TZ");
  const std::string saved_zone = saved ? saved : "";
  setenv("TZ", "EST5", 1);
  tzset();
  // Stops at the hour, so that minutes passing between the calls cannot fail the test.
  const auto local_hour = [] {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H", &parts);
    return std::string(text);
  };
  // The hour is taken on both sides of the call, because it may change in between; the stamp then
  // begins with one or the other.
  const std::string before = local_hour();
  const std::string stamp = F.Run().RunTimestamp();
  const std::string after = local_hour();
  if (saved)
    setenv("TZ", saved_zone.c_str(), 1);
  else
    unsetenv("TZ");
  // The zone is put back before the first assertion, since a failed ASSERT leaves the test at once
  // and would pass the changed zone on to later tests.
  tzset();
  // Ten characters of date, the T and eight of time make 19. The length must be sure before single
  // positions are read.
  ASSERT_EQ(stamp.size(), 19u) << stamp;
  EXPECT_EQ(stamp[4], '-');
  EXPECT_EQ(stamp[10], 'T');
  EXPECT_EQ(stamp[13], ':');
  EXPECT_TRUE(stamp.rfind(before, 0) == 0 || stamp.rfind(after, 0) == 0)
      << stamp << " against " << before;
}

TEST_F(TTransferTest, SameValueTextAndQuoting) {
  TSQLSvr_MakeScriptEngine& e = F.Run();
  EXPECT_TRUE(e.SameValueText("real", "", "FLOAT", ""));
  // "x" and "y" differ, but NUMERIC and decimal count as the same type in either case, and one
  // matching pair is enough.
  EXPECT_TRUE(e.SameValueText("x", "NUMERIC", "y", "decimal"));
  EXPECT_FALSE(e.SameValueText("int", "", "bigint", ""));
  EXPECT_FALSE(e.SameValueText("", "", "int", "")) << "nothing to compare";
  EXPECT_EQ(e.QuoteName("a]b"), "[a]]b]");
  // Each type stands between commas, so a search for ",text," does not hit ntext.
  EXPECT_EQ(e.RecreateDataTypes(), ",text,ntext,image,,timestamp,");
}

TEST_F(TTransferTest, FilestreamAndColumnSetsStayOutOfTheCopy) {
  TSQL2017Column* both = Col("files", "varbinary", -1);
  both->IsFilestream = true;
  both->IsColumnSet = true;
  // Both reasons apply to this column and each gives its own alert, the column set first, so the
  // first finding does not end the check.
  F.Run().CheckColumnTransfer(*both);
  EXPECT_FALSE(both->Keep);
  EXPECT_EQ(F.Alerts(), (TStrings{
                            "esWarning Cannot transfer type: Recreating dbo.Orders, \"files\" is "
                            "of type Column Set and cannot be transferred.",
                            "esWarning Cannot transfer type: Recreating dbo.Orders, \"files\" is "
                            "of type Filestream and cannot be transferred.",
                        }));
  TSQL2017Column* plain = Col("name", "varchar", 10);
  F.Run().CheckColumnTransfer(*plain);
  EXPECT_TRUE(plain->Keep);
}

} // namespace
} // namespace orv::test
