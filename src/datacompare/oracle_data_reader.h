#pragma once
// TOracleDataReader: one side of a data comparison read from Oracle. NUMBER columns are read as
// TO_CHAR text kept as the column's conversion, names are quoted, and text keys are ordered by
// NLSSORT BINARY (code point order in AL32UTF8) with NULLs first.

#include "datacompare/sql_data_reader.h"

#include <utility>

namespace orv {

class TOracleDataReader : public TSqlDataReader {
public:
  /// The reader's codes in the result index's load type: 2 as the source, 20 as the target.
  template <class... TArgs>
  explicit TOracleDataReader(TArgs&&... Args) : TSqlDataReader(std::forward<TArgs>(Args)...) {
    AsSrcLoadType = 2;
    AsTgtLoadType = 20;
  }

  const db::TDialectTraits& Dialect() const override { return db::DialectTraits(db::TDbProvider::dpOracle); }
  bool KnownStrTypes(uint8_t ValType) const override;
  std::string QuoteName(const std::string& Name) const override;
  std::string BuildSelectSQL(bool ForColumnCheck) override;

protected:
  std::string DefaultItem(TDCColumn& Column) override;
  std::string CustomConversion(const TDCColumn& Column) const override;
  std::string KeyOrderItem(const TDCColumn& Column) const override;
  bool IsCharBase(const std::string& Base) const override;
  std::optional<int64_t> EstimateRowCount() override;
  bool CheckColumns(const db::TDbQuery& Probe) override;
  bool FieldIsColumn(const std::string& FieldName, const std::string& ColumnName) const override;
  void ReportOpenFailure(const std::exception& Error) override;
  TFieldPlan PlanField(const db::TFieldDef& Field) const override;
  // A VARCHAR2 keeps the blanks it was given; only a CHAR's padding is the server's own.
  bool RightTrimsVariableText() const override { return false; }
};

} // namespace orv
