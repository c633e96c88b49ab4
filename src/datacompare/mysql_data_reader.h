#pragma once
// TMySQLDataReader: one side of a data comparison read from MySQL or MariaDB. Text keys are
// ordered by a binary NO PAD collation of utf8mb4 (code point order) with NULLs first; every
// table is read in a read-only transaction.

#include "datacompare/sql_data_reader.h"

#include <utility>

namespace orv {

class TMySQLDataReader : public TSqlDataReader {
public:
  /// The reader's codes in the result index's load type: 1 as the source, 10 as the target.
  template <class... TArgs>
  explicit TMySQLDataReader(TArgs&&... Args) : TSqlDataReader(std::forward<TArgs>(Args)...) {
    AsSrcLoadType = 1;
    AsTgtLoadType = 10;
  }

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
  /// The other side is SQL Server or Oracle: three values are read as those servers keep them.
  bool PartnerIsStrict() const;

};

} // namespace orv
