#pragma once
// TMySQLDataReader: one side of a data comparison read from MySQL or MariaDB. Text keys are
// ordered by a binary NO PAD collation of utf8mb4 (code point order) with NULLs first; every
// table is read in a read-only transaction.

#include "datacompare/sql_data_reader.h"

namespace orv {

class TMySQLDataReader : public TSqlDataReader {
public:
  using TSqlDataReader::TSqlDataReader;

  const db::TDialectTraits& Dialect() const override { return db::DialectTraits(db::TDbProvider::dpMySQL); }
  bool KnownStrTypes(uint8_t ValType) const override;
  std::string QuoteName(const std::string& Name) const override;
  std::string BuildSelectSQL(bool ForColumnCheck) override;

protected:
  std::string DefaultItem(TDCColumn& Column) override;
  std::string KeyOrderItem(const TDCColumn& Column) const override;
  bool IsCharBase(const std::string& Base) const override;
  std::vector<std::string> SessionStatements() const override;
  bool ReadOnlyTransactions() const override { return true; }
  // The failure to open a query is told once, in the alert of the table's query.
  void ReportOpenFailure(const std::exception&) override {}
  std::string ProbeFailureDetail(const std::exception& Error) const override { return OpenFailureText(Error); }
  std::optional<int64_t> EstimateRowCount() override;
  TFieldPlan PlanField(const db::TFieldDef& Field) const override;
};

} // namespace orv
