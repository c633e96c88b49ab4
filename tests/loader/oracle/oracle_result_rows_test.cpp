// The display texts of an Oracle query's rows: empty for a Null value, "(null)" for a Null
// object, hex digits for bytes, and long values cut at the display limit; a stop delivers
// nothing of the row.

#include "loader/oracle/oracle_physical_connect.h"

#include "core/exec_types.h"
#include "db/recorded_connection.h"
#include "loader/general_query.h"
#include "model/oracle_connection.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

/// Opens SetRow to the test.
class TRowConnect : public TOraclePhysicalConnect {
public:
  using TOraclePhysicalConnect::SetRow;
  using TOraclePhysicalConnect::TOraclePhysicalConnect;
};

db::TFieldDef Field(const char* Name, db::TFieldType Type) {
  db::TFieldDef def;
  def.Name = Name;
  def.DataType = Type;
  return def;
}

db::TDbCell Cell(std::string Data) { return db::TDbCell{false, std::move(Data)}; }

class TOracleResultRowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    using enum db::TFieldType;
    db::TFixtureEntry entry{.Sql = "SELECT * FROM t"};
    entry.Columns = {Field("N", ftFMTBcd), Field("R", ftVarBytes), Field("C", ftOraClob),
                     Field("O", ftADT), Field("B", ftBlob), Field("A", ftArray)};
    entry.Rows = {{db::TDbCell{}, Cell("\x01\xAB"), Cell(std::string(200000, 'x')), db::TDbCell{},
                   Cell(std::string(60000, '\x7F')), Cell("(1, 2)")}};
    auto db = std::make_unique<db::TRecordedConnection>();
    db->SetDialectOf(db::TDbProvider::dpOracle);
    db->AddEntries({entry});
    db->Open(db::TDbConnectParams{});
    connect = std::make_unique<TRowConnect>(std::move(db));
    connect->OnDataLoad = [this](TObject* Sender, std::unique_ptr<TRowData> Data, int64_t Rows,
                                 TDataStatus& Status) {
      EXPECT_EQ(Sender, connect.get());
      EXPECT_EQ(Rows, 0);
      EXPECT_EQ(Status, TDataStatus::dsRow);
      rows.push_back(std::move(Data));
    };
    query = connect->CreateQuery();
    query->SetSQL("SELECT * FROM t");
    query->Open();
  }
  std::unique_ptr<TRowConnect> connect;
  std::unique_ptr<TGeneralQuery> query;
  std::vector<std::unique_ptr<TRowData>> rows;
};

TEST_F(TOracleResultRowsTest, ValuesBecomeTheirDisplayTexts) {
  connect->SetRow(query.get(), TDataStatus::dsRow);
  ASSERT_EQ(rows.size(), 1u);
  const std::vector<std::string>& cells = rows[0]->ColData;
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0], "") << "a Null NUMBER";
  EXPECT_EQ(cells[1], "01AB") << "bytes as hex digits without prefix";
  EXPECT_EQ(cells[2], std::string(102400, 'x')) << "a CLOB cut at the display limit";
  EXPECT_EQ(cells[3], "(null)") << "a Null object";
  std::string hex;
  for (int i = 0; i < 51200; ++i)
    hex += "7F";
  EXPECT_EQ(cells[4], hex)
      << "a large BLOB is cut like text";
  EXPECT_EQ(cells[5], "(1, 2)") << "a collection as the driver gives it";
  EXPECT_EQ(rows[0]->Status, static_cast<int32_t>(TDataStatus::dsRow));
}

TEST_F(TOracleResultRowsTest, AStopBeforeTheThirdColumnDeliversNothing) {
  int asked = 0;
  connect->InThreadStopRequested = [&] { return ++asked == 3; };
  connect->SetRow(query.get(), TDataStatus::dsRow);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(connect->ErrorMsg(), "Cancelled by user");
}

TEST_F(TOracleResultRowsTest, TheEndCallDeliversAnEmptyRecordWithItsStatus) {
  connect->SetRow(nullptr, TDataStatus::dsDone);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0]->ColData.empty());
  EXPECT_EQ(rows[0]->Status, static_cast<int32_t>(TDataStatus::dsDone));
}

} // namespace
} // namespace orv
