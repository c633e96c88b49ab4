// The model's conversions with the real data-type maps: a SQL Server table's columns converted
// into the MySQL and Oracle column classes, written as a golden text.

#include "core/object_copy.h"
#include "mapping/data_map_list.h"
#include "mapping/mapping_services.h"
#include "model/mysql/mysql_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_column.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_column.h"
#include "model/translator_services.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace orv {
namespace {

// RawSize counts bytes, not characters: the nvarchar column with 200 holds 100 characters, and the
// nchar column with 20 holds 10.
struct TSourceColumn {
  const char* Name;
  const char* Type;
  int RawSize;
  int Precision;
  int Scale;
};

// A SQL Server table as its loader gives it: the type name, the byte length (-1 for max),
// precision and scale.
constexpr TSourceColumn kColumns[] = {
    {"c_int", "int", 4, 10, 0},
    {"c_bigint", "bigint", 8, 19, 0},
    {"c_small", "smallint", 2, 5, 0},
    {"c_tiny", "tinyint", 1, 3, 0},
    {"c_bit", "bit", 1, 1, 0},
    {"c_dec", "decimal", 9, 10, 2},
    {"c_num", "numeric", 13, 18, 4},
    {"c_money", "money", 8, 19, 4},
    {"c_float", "float", 8, 53, 0},
    {"c_real", "real", 4, 24, 0},
    {"c_date", "date", 3, 10, 0},
    {"c_dt", "datetime", 8, 23, 3},
    {"c_dt2", "datetime2", 8, 27, 7},
    {"c_time", "time", 5, 16, 7},
    {"c_char", "char", 10, 0, 0},
    {"c_char300", "char", 300, 0, 0},
    {"c_varchar", "varchar", 100, 0, 0},
    {"c_varmax", "varchar", -1, 0, 0},
    {"c_nchar", "nchar", 20, 0, 0},
    {"c_nvar", "nvarchar", 200, 0, 0},
    {"c_nvmax", "nvarchar", -1, 0, 0},
    {"c_text", "text", 16, 0, 0},
    {"c_bin", "binary", 16, 0, 0},
    {"c_varbin", "varbinary", 50, 0, 0},
    {"c_vbmax", "varbinary", -1, 0, 0},
    {"c_image", "image", 16, 0, 0},
    {"c_xml", "xml", -1, 0, 0},
    {"c_guid", "uniqueidentifier", 16, 0, 0},
    {"c_sysname", "sysname", 256, 0, 0},
};

// Loads one built-in map, converts each sample column through it and writes one line per column,
// in table order. The three choices belong together: TMySQLColumn goes with fmtSSMY and psMySQL,
// TOracleColumn with fmtSSOR and psOracle.
template <class TTarget>
std::string Convert(TDataMapType Type, TProcessStyle Style) {
  TDataMapList map(Style);
  map.MapfromResource("SQLSVRRes", Type);
  std::string text;
  for (const TSourceColumn& column : kColumns) {
    // Source and target are new for each column, so a size or scale cannot carry over from the
    // column before.
    TSQLColumn source;
    source.ColName = column.Name;
    source.SetDataType(column.Type);
    source.BaseType = column.Type;
    source.SetRawSize(column.RawSize);
    source.Precision = column.Precision;
    source.Scale = column.Scale;
    TTarget target;
    // A failed conversion is reported by column name but does not end the loop, so the text still
    // has a line for every column.
    EXPECT_TRUE(ConvertObjectProperties(&source, &target, false, &map)) << column.Name;
    // A line starts with the source, such as c_dec decimal(9), and then gives what the target
    // holds. The size is in quotes so that an empty one can be seen.
    text += fmt::format("{} {}({}) -> {} size \"{}\" raw {} prec {} scale {}\n", column.Name,
                        column.Type, column.RawSize, target.GetDataType(), target.Size(),
                        target.RawSize(), target.Precision, target.Scale);
  }
  return text;
}

// A file that cannot be opened gives an empty string, so the comparison fails instead of passing
// by accident.
std::string ReadGolden(const std::string& Name) {
  std::ifstream in(test::FixturePath("mapping/" + Name));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ModelConversionTest : public ::testing::Test {
protected:
  // The services and all three class families are set up before a test makes its first column.
  void SetUp() override {
    InstallMappingServices();
    RegisterSQLServerClasses();
    RegisterMySQLClasses();
    RegisterOracleClasses();
  }
};

TEST_F(ModelConversionTest, SQLServerColumnsIntoMySQLAndOracleWithTheBuiltInMaps) {
  const std::string mysql = Convert<TMySQLColumn>(TDataMapType::fmtSSMY, TProcessStyle::psMySQL);
  const std::string oracle = Convert<TOracleColumn>(TDataMapType::fmtSSOR, TProcessStyle::psOracle);
  const std::string text = "-- into MySQL\n" + mysql + "-- into Oracle\n" + oracle;
  // On a mismatch the whole new text is printed, so it can be compared with the golden file line
  // by line.
  EXPECT_EQ(text, ReadGolden("sqlserver_columns_converted.txt")) << text;
}

} // namespace
} // namespace orv
