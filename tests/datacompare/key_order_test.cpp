// Text keys in code-point order, as every reader asks its server for them: the comparer must
// agree, or rows come out both "only in source" and "only in target" and are deleted and
// re-inserted.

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

} // namespace
} // namespace orv
