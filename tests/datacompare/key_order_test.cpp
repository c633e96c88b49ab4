// Keys in the order every reader asks its server for them (texts by code point, floats with NaN
// above every number): the comparer must agree, or rows come out both "only in source" and
// "only in target" and are deleted and re-inserted.

#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/text_encoding.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/option_classes.h"
#include "project/options.h"

#include "../core/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

TLarchData Wide(const std::string& Utf8) {
  TLarchData field;
  field.ValType = 3;
  field.NumForm = {0, -1};
  field.Value = Utf8ToUtf16Bytes(Utf8);
  return field;
}

TEST(KeyOrderTest, TextKeysBeyondTheBmpPairInCodePointOrder) {
  RegisterOptionClasses();
  test::TTempFolder folder;
  TDataCompareProject project;
  project.SetSourceType("TPGConnection");
  project.SetTargetType("TPGConnection");
  project.CreateOptions();
  ASSERT_NE(nullptr, project.Options()->GetDataCompareOptions()) << "case-sensitive keys, compared without conversion";
  TDC_Tables tables;
  TDCTable& table = *tables.Add();
  table.SrcTable = table.TgtTable = "T";
  table.SetSelected(true);
  TDCColumn& key = *table.MappedCols().Add();
  key.SrcCol = key.TgtCol = "k";
  key.SrcBaseType = key.TgtBaseType = "text";
  key.Selected = true;
  key.IndexPos = 0;
  table.CalcIndexCols();
  // Code-point order: U+FFFD sorts before U+1F600, though its UTF-16 unit (FFFD) is above the
  // surrogate D83D that starts U+1F600.
  const std::vector<std::string> keys{"", "A", "a", "\xC3\xA9", "\xE2\x98\x83", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80"};
  std::vector<TLarchRow> rows;
  for (const std::string& text : keys)
    rows.push_back({Wide(text)});
  auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpPostgres);
  auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpPostgres);
  source->SetRows("T", rows);
  target->SetRows("T", rows);
  TBaseDCEngine engine;
  target->IsTgt = true;
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  engine.SetLoadOptions(project.Options());
  engine.MappedTables = &tables;
  engine.TempFolder = folder.Path();
  ASSERT_TRUE(engine.Compare());
  const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
  EXPECT_EQ(static_cast<int64_t>(keys.size()), result.Identical);
  EXPECT_EQ(0, result.InSource + result.InTarget + result.Different);
  EXPECT_EQ(0, engine.DataAlerts().Count());
}

TLarchData Double(double Value) {
  TLarchData field;
  field.ValType = 16;
  field.NumForm = {-1, -1};
  field.Value.assign(reinterpret_cast<const char*>(&Value), 8);
  return field;
}

struct TFloatRun {
  int64_t Identical = 0, InSource = 0, InTarget = 0, Different = 0;
  bool operator==(const TFloatRun&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TFloatRun& Run) {
  return Out << "{same " << Run.Identical << ", source " << Run.InSource << ", target " << Run.InTarget << ", diff "
             << Run.Different << "}";
}

/// T(k double key, v double) between two readers of Provider's dialect, each side's rows in
/// the order its server sorts them.
TFloatRun CompareFloatRows(db::TDbProvider Provider, std::vector<TLarchRow> Source, std::vector<TLarchRow> Target) {
  RegisterOptionClasses();
  test::TTempFolder folder;
  TDataCompareProject project;
  project.SetSourceType("TPGConnection");
  project.SetTargetType("TPGConnection");
  project.CreateOptions();
  TDC_Tables tables;
  TDCTable& table = *tables.Add();
  table.SrcTable = table.TgtTable = "T";
  table.SetSelected(true);
  for (const char* name : {"k", "v"}) {
    TDCColumn& column = *table.MappedCols().Add();
    column.SrcCol = column.TgtCol = name;
    column.SetSrcType("double precision");
    column.SetTgtType("double precision");
    column.Selected = true;
    column.IndexPos = name[0] == 'k' ? 1 : -1;
  }
  table.CalcIndexCols();
  auto source = std::make_unique<TMemoryDataReader>(Provider);
  auto target = std::make_unique<TMemoryDataReader>(Provider);
  source->SetRows("T", std::move(Source));
  target->SetRows("T", std::move(Target));
  TBaseDCEngine engine;
  target->IsTgt = true;
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  engine.SetLoadOptions(project.Options());
  engine.MappedTables = &tables;
  engine.TempFolder = folder.Path();
  EXPECT_TRUE(engine.Compare());
  if (engine.DataResults().Count() == 0)
    return {};
  const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
  return {result.Identical, result.InSource, result.InTarget, result.Different};
}

TEST(KeyOrderTest, FloatKeysPairAndSortAsTheServersOrderThem) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto rows = [](std::initializer_list<double> Keys) {
    std::vector<TLarchRow> out;
    for (double key : Keys)
      out.push_back({Double(key), Double(1)});
    return out;
  };
  // NaN pairs with NaN and with nothing else: beside Infinity it is the larger key.
  EXPECT_EQ((TFloatRun{3, 2, 1, 0}),
            CompareFloatRows(db::TDbProvider::dpPostgres, rows({-inf, -1, 1, inf, nan}), rows({-inf, 0, 1, nan})));
  EXPECT_EQ((TFloatRun{0, 1, 1, 0}), CompareFloatRows(db::TDbProvider::dpPostgres, rows({1}), rows({nan})));
  EXPECT_EQ((TFloatRun{0, 1, 1, 0}), CompareFloatRows(db::TDbProvider::dpPostgres, rows({nan}), rows({inf})));
}

// -0 and 0 are one key under the server's =, but a PostgreSQL target keeps them apart: the row
// differs, in its key as in its other values. MariaDB stores -0 as 0: there nothing differs.
TEST(KeyOrderTest, NegativeZeroDiffersWhereTheTargetKeepsIt) {
  const struct {
    db::TDbProvider Provider;
    TLarchRow Source, Target;
    TFloatRun Expected;
    const char* What;
  } cases[] = {
      {db::TDbProvider::dpPostgres, {Double(1), Double(-0.0)}, {Double(1), Double(0.0)}, {0, 0, 0, 1}, "value"},
      {db::TDbProvider::dpPostgres, {Double(-0.0), Double(1)}, {Double(0.0), Double(1)}, {0, 0, 0, 1}, "key"},
      {db::TDbProvider::dpPostgres, {Double(1), Double(std::nan(""))}, {Double(1), Double(-std::nan(""))},
       {1, 0, 0, 0}, "NaNs of other bits"},
      {db::TDbProvider::dpMySQL, {Double(1), Double(-0.0)}, {Double(1), Double(0.0)}, {1, 0, 0, 0}, "MariaDB value"},
      {db::TDbProvider::dpMySQL, {Double(-0.0), Double(1)}, {Double(0.0), Double(1)}, {1, 0, 0, 0}, "MariaDB key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Expected, CompareFloatRows(c.Provider, {c.Source}, {c.Target}));
  }
}

} // namespace
} // namespace orv
