// A line of PostgreSQL's COPY text stream cut into the cells of a row: fields end at tabs, \N
// is NULL, escapes are undone, and a line with fewer fields than the row has leaves the rest
// empty. The line is searched sixteen bytes at a time, so tabs and escapes fall on and beside
// those blocks' edges here.

#include "datacompare/pg_data_reader.h"

#include "db/connection_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orv {
namespace {

/// The reader with its cutting of COPY lines at hand, for rows of Fields text fields.
class TCopyLineReader : public TPGDataReader {
public:
  explicit TCopyLineReader(size_t Fields)
      : TPGDataReader(db::CreateConnection(db::TDbProvider::dpPostgres), db::TDbConnectParams{}) {
    FPlans.assign(Fields, WideTextPlan());
  }
  db::TDbRow Cut(const std::string& Line) const {
    db::TDbRow cells;
    ParseCopyLine(Line, cells);
    return cells;
  }
};

db::TDbCell CellText(std::string Value) { return {false, std::move(Value)}; }
const db::TDbCell kNull{};

TEST(PgCopyLineTest, FieldsEndAtTabsWhereverTheyFallBesideTheBlocks) {
  const std::string a14(14, 'a'), a15(15, 'a'), a16(16, 'a'), b20(20, 'b');
  const struct {
    const char* Name;
    size_t Fields;
    std::string Line;
    db::TDbRow Cells;
  } kCases[] = {
      {"short fields, NULL and empty", 5, "1\tab\t\\N\t\tx", {CellText("1"), CellText("ab"), kNull, CellText(""), CellText("x")}},
      {"a tab as the block's last byte", 2, a15 + "\tz", {CellText(a15), CellText("z")}},
      {"a tab as the next block's first byte", 2, a16 + "\tz", {CellText(a16), CellText("z")}},
      {"an escape ending the block, the tab after it", 2, a14 + "\\n\tz", {CellText(a14 + "\n"), CellText("z")}},
      {"an escape across the block's edge", 2, a15 + "\\t" + b20 + "\t\\N", {CellText(a15 + "\t" + b20), kNull}},
      {"escapes after a tab in the same block", 3, "ab\tc\\\\d\te" + b20,
       {CellText("ab"), CellText("c\\d"), CellText("e" + b20)}},
      {"an escape only in the tail", 2, a16 + a15 + "\t" + "x\\ry", {CellText(a16 + a15), CellText("x\ry")}},
      {"a line of two whole blocks ending in a tab", 2, a16 + a15 + "\t", {CellText(a16 + a15), CellText("")}},
      {"the first field empty", 2, "\t" + a16, {CellText(""), CellText(a16)}},
      {"fewer fields than the row", 4, a16 + "\tx", {CellText(a16), CellText("x"), CellText(""), CellText("")}},
      {"more fields than the row", 2, "x\ty\tz\t" + a16, {CellText("x"), CellText("y")}},
      {"\\N beside the block's edge", 3, a15 + "\t\\N\t" + b20, {CellText(a15), kNull, CellText(b20)}},
      {"an empty line", 2, "", {CellText(""), CellText("")}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Name);
    TCopyLineReader reader(c.Fields);
    EXPECT_EQ(reader.Cut(c.Line), c.Cells);
  }
}

} // namespace
} // namespace orv
