#pragma once
// TSQLSvrDataReader: one side of a data comparison read from SQL Server. Exact numbers and the
// precise date-time types are read as text through a CAST that is kept as the column's
// conversion; a sql_variant is read with its base type; text keys are ordered by a BIN2
// collation with NULLs first.

#include "datacompare/sql_data_reader.h"

namespace orv {

class TSQLSvrDataReader : public TSqlDataReader {
public:
  using TSqlDataReader::TSqlDataReader;

  const db::TDialectTraits& Dialect() const override { return db::DialectTraits(db::TDbProvider::dpSQLServer); }
  bool KnownStrTypes(uint8_t ValType) const override;
  std::string QuoteName(const std::string& Name) const override;
  std::string BuildSelectSQL(bool ForColumnCheck) override;

protected:
  std::string DefaultItem(TDCColumn& Column) override;
  std::string KeyOrderItem(const TDCColumn& Column) const override;
  bool IsCharBase(const std::string& Base) const override;
  std::optional<int64_t> EstimateRowCount() override;
  bool CheckColumns(const db::TDbQuery& Probe) override;
  TFieldPlan PlanField(const db::TFieldDef& Field) const override;
};

} // namespace orv
