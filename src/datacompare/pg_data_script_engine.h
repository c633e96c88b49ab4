#pragma once
// TPostgreSQL_Data_MakeScriptEngine: the data script for a PostgreSQL target: double-quoted
// owner-qualified names, standard-conforming literals, the whole script in one transaction,
// values by the column's type (bytea through decode, Booleans, numbers bare only when they are
// plain numbers, bit strings with the B prefix, everything else quoted).

#include "datacompare/data_script_engine.h"

namespace orv {

class TPostgreSQL_Data_MakeScriptEngine : public TData_MakeScriptEngine {
public:
  explicit TPostgreSQL_Data_MakeScriptEngine(TPreferences* SysSettings);

  std::string FormatValue(const std::string& Value, const TDCColumn& Column, int CellCode, bool IsClr,
                          bool Quote) override;
  void AppendValue(std::string& Out, const std::string& Value, const TDCColumn& Column, int CellCode, bool IsClr,
                   bool Quote) override;
  static std::string QuotePGName(const std::string& Name);
  static std::string QuotePGText(const std::string& Value);

protected:
  void DescribeScriptHeader() override;
  void DescribeSessionSettings() override;
  void DescribeScriptStart() override;
  void DescribeScriptEnd() override;
  void DescribeEndTrans(const TDC_Result& DR) override;
  void DescribeDeleteStart(const TDC_Result& DR) override;
  void DescribeInsertStart(const TDC_Result& DR) override;
  void DescribeUpdateStart(const TDC_Result& DR) override;
  std::string DescribeInsertHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DescribeUpdateHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DescribeDeleteHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DialectName() const override { return "PostgreSQL"; }
  const db::TDialectTraits& Dialect() const override {
    return db::DialectTraits(db::TDbProvider::dpPostgres);
  }
  bool WritesUtf16() const override { return false; }
  /// A project of two kinds of server has no PostgreSQL options: the factory values.
  const TBaseDataScriptOptions* DefaultDataScriptOptions() const override;
  bool RefusesUnfilledColumns() const override { return true; }
  std::string OneRowWhere(const TDC_Result& DR, const std::string& Where) override;
  std::string ExactKeyMatch(const TDC_Result& DR, const TDCColumn& Key, const std::string& Literal) override;
  std::string ExactRowMatch(const TDC_Result& DR, const TDCCellList& Record) override;
  /// A target without a key that identifies its rows has them met by their exact values.
  bool FindsRowsByTargetValues(const TDC_Result& DR) override;
  bool NeedsDeleteInsert(const TDC_Result& DR, const TDCCellList& Record) override;
  std::unique_ptr<TScriptManager> CreateDataScripter() override;

private:
  /// "the column's value is Literal", byte for byte, in the text the values are read as.
  std::string ExactValueMatch(const TDCColumn& Column, const std::string& Literal);
  /// The literal of a value by the type the column holds it in, without the cast a composite
  /// value needs.
  std::string BaseLiteral(const std::string& Text, const TDCColumn& Column);
  std::string TableName(const TDC_Result& DR) const;
  /// Whether DR's target table is partitioned (its rows are its partitions').
  bool TargetIsPartitioned(const TDC_Result& DR);
  /// The target table as an UPDATE or DELETE names it: its own rows only (ONLY), unless it is
  /// partitioned.
  std::string OwnRowsOf(const TDC_Result& DR);
  /// The scripted target columns of DR that are identities or serials, and whether one is an
  /// identity GENERATED ALWAYS.
  struct TIdentityColumns {
    std::vector<std::string> Written;
    bool Always = false;
  };
  TIdentityColumns IdentityColumns(const TDC_Result& DR);
  /// The setval statements that move DR's identity and serial sequences forward to its highest
  /// values, to follow the table action.
  void AddSequenceMoves(const TDC_Result& DR);
  /// The table whose updates have had their sequence moves added.
  const TDC_Result* FSequencesMovedFor = nullptr;
  const TDC_Result* FIdentityFor = nullptr;
  TIdentityColumns FIdentity;
};

} // namespace orv
