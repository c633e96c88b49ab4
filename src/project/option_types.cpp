#include "project/option_types.h"

#include <array>

namespace orv {

namespace {

struct TOptionsTypeRow {
  std::string Text;
  std::string DefaultFile;
};

constexpr int kTypeCount = 37;

// One row per type, by ordinal. otOraSSComp shares the default file of otSSOraComp.
const std::array<TOptionsTypeRow, kTypeCount>& TypeRows() {
  static const std::array<TOptionsTypeRow, kTypeCount> rows = {{
      {"Type of options is not defined", ""},
      {"SQL Server View", "Larch_GO_SSView.xml"},
      {"Oracle View", "Larch_GO_ORView.xml"},
      {"MySQL View", "Larch_GO_MYView.xml"},
      {"SQL Server Compare", "Larch_GO_SSComp.xml"},
      {"Oracle Compare", "Larch_GO_ORComp.xml"},
      {"MySQL Compare", "Larch_GO_MYComp.xml"},
      {"SQL Server Data Compare", "Larch_GO_SSDComp.xml"},
      {"Oracle Data Compare", "Larch_GO_ORDComp.xml"},
      {"MySQL Data Compare", "Larch_GO_MYDComp.xml"},
      {"SQL Server and Oracle Compare", "Larch_GO_SOComp.xml"},
      {"SQL Server and MySQL Compare", "Larch_GO_SMComp.xml"},
      {"Oracle and MySQL Compare", "Larch_GO_OMComp.xml"},
      {"SQL Server and Oracle Data Compare", "Larch_GO_SODComp.xml"},
      {"SQL Server and MySQL Data Compare", "Larch_GO_SMDComp.xml"},
      {"Oracle and MySQL Data Compare", "Larch_GO_OMDComp.xml"},
      {"Oracle Compare and SQL Server Compare", "Larch_GO_SOComp.xml"},
      {"", ""}, // otMySQLSSComp
      {"", ""}, // otMySQLOraComp
      {"", ""},
      {"", ""},
      {"", ""},
      {"PostgreSQL View", "Larch_GO_PGView.xml"},
      {"PostgreSQL Compare", "Larch_GO_PGComp.xml"},
      {"PostgreSQL Data Compare", "Larch_GO_PGDComp.xml"},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
  }};
  return rows;
}

const TOptionsTypeRow& RowOf(TOptionsType Type) {
  static const TOptionsTypeRow none;
  int ord = Ord(Type);
  return ord >= 0 && ord < kTypeCount ? TypeRows()[static_cast<size_t>(ord)] : none;
}

} // namespace

const std::string& OptionsTypeText(TOptionsType Type) { return RowOf(Type).Text; }

const std::string& DefaultOptionsFileName(TOptionsType Type) { return RowOf(Type).DefaultFile; }

bool IsSettableOptionsType(int64_t Ordinal) {
  return (Ordinal >= 1 && Ordinal <= 18) || (Ordinal >= 22 && Ordinal <= 24);
}

bool IsSettableOptionsType(TOptionsType Type) { return IsSettableOptionsType(Ord(Type)); }

bool IsViewOptionsType(TOptionsType Type) {
  return Type == TOptionsType::otSSView || Type == TOptionsType::otOraView ||
         Type == TOptionsType::otMySQLView || Type == TOptionsType::otPGView;
}

} // namespace orv
