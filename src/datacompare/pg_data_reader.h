#pragma once
// TPGDataReader: one side of a data comparison read from PostgreSQL. Text keys are ordered
// by code point (COLLATE "C") with NULLs first; exact numbers and money are read as their text;
// every table is read in a read-only transaction.

#include "datacompare/sql_data_reader.h"

#include <map>
#include <string>
#include <utility>

namespace orv {

class TPGDataReader : public TSqlDataReader {
public:
  /// The reader's codes in the result index's load type: 3 as the source, 30 as the target.
  template <class... TArgs>
  explicit TPGDataReader(TArgs&&... Args) : TSqlDataReader(std::forward<TArgs>(Args)...) {
    AsSrcLoadType = 3;
    AsTgtLoadType = 30;
  }

  const db::TDialectTraits& Dialect() const override { return db::DialectTraits(db::TDbProvider::dpPostgres); }
  bool RowsMetExactly() const override { return FNoUniqueIndex; }
  bool KnownStrTypes(uint8_t ValType) const override;
  std::string QuoteName(const std::string& Name) const override;
  std::string BuildSelectSQL(bool ForColumnCheck) override;

  /// The row total by count(*) (a second full scan) rather than the catalog's estimate.
  bool ExactRowCount = false;

protected:
  std::string DefaultItem(TDCColumn& Column) override;
  std::string KeyOrderItem(const TDCColumn& Column) const override;
  bool IsCharBase(const std::string& Base) const override;
  /// A character(n) value's padding: PostgreSQL compares and orders without it.
  bool FixedCharPadIgnored() const override { return true; }
  std::vector<std::string> SessionStatements() const override;
  std::string NotConfiguredText() const override { return "PostgreSQL Data Compare connection is not configured"; }
  std::string ConnectFailureText(const std::string& Name, const std::string& Why) const override {
    return "Cannot connect to " + Name + "|" + Why;
  }
  bool ReadOnlyTransactions() const override { return true; }
  /// A table's own rows (ONLY): an inheritance parent's rows without its children's, each child
  /// being a table of its own. A partitioned table holds no rows of its own: its rows are its
  /// partitions', read through it.
  std::string FromItem() const override;
  void ReadTableFacts() override;
  /// The current table's columns' value types, into FValueTypes and this side's column facts.
  void ReadValueTypes(const std::string& Table);
  std::optional<int64_t> EstimateRowCount() override;
  TFieldPlan PlanField(const db::TFieldDef& Field) const override;
  bool StreamsByCopy() const override { return UseCopy; }
  std::string CopyStatement(const std::string& Select) const override;
  void ParseCopyLine(std::string_view Line, db::TDbRow& Cells) const override;
  void ConvertCopyLine(std::string_view Line, db::TDbRow& Cells, TLarchRow& Row) const override;
  void ConvertOwnedCopyLine(std::string& Line, db::TDbRow& Cells, TLarchRow& Row) const override;

  /// The current table is a plain table, read with ONLY; false for a partitioned table, a view
  /// and a table whose kind could not be read (read whole, never as empty).
  bool FOwnRowsOnly = false;

  /// What the server holds a column's values in, by the column's name in the current table.
  struct TValueType {
    /// The type's name under any domains ("money" for a domain over money).
    std::string Base;
    /// The column's own type, quoted and qualified, when a literal must name it to be read (a
    /// composite type, a domain over one, an array of either); else empty.
    std::string LiteralType;
  };
  std::map<std::string, TValueType> FValueTypes;
  /// The current table is a plain table without a primary key or any unique index: the
  /// PostgreSQL data script meets its rows by their exact values.
  bool FNoUniqueIndex = false;
  /// The column's type under its domains, lower-cased: the catalog's answer for the current
  /// table, else the mapped base type.
  std::string ValueBase(const TDCColumn& Column) const;

public:
  /// The full query's rows come through COPY (SELECT ...) TO STDOUT, which costs the client far
  /// less per row than a result read row by row.
  bool UseCopy = true;
};

} // namespace orv
