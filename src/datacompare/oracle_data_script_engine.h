#pragma once
// TOracle_Data_MakeScriptEngine: the data script for an Oracle target in the form SQL*Plus-style
// tools run: SET DEFINE OFF, REM progress lines, quoted owner-qualified names, literals with
// CHR(10)/CHR(13) for lone line breaks and UNISTR for characters above 255, hextoraw for binary
// values, dates and timestamps through fixed ISO masks, and PL/SQL blocks that build LOB values
// over 1,500 characters piece by piece. Foreign keys, triggers and indexes are held and restored
// through the Oracle script manager over the target as loaded.

#include "datacompare/data_script_engine.h"

#include <vector>

namespace orv {

class TOracle_Data_MakeScriptEngine : public TData_MakeScriptEngine {
public:
  explicit TOracle_Data_MakeScriptEngine(TPreferences* SysSettings);

  void SetProject(TBaseProject* Value) override;

  std::string FormatValue(const std::string& Value, const TDCColumn& Column, int CellCode, bool IsClr,
                          bool Quote) override;
  static std::string QuoteOraName(const std::string& Name);
  /// A text literal: apostrophes doubled, lone line breaks as CHR calls, and with UnistrAllowed
  /// a text holding characters above 255 as UNISTR pieces of at most 2,000 characters.
  static std::string OracleTextLiteral(const std::string& Text, bool UnistrAllowed);

protected:
  void DescribeScriptHeader() override;
  void DescribeSessionSettings() override;
  void DescribeEndTrans(const TDC_Result& DR) override;
  void DescribeDeleteStart(const TDC_Result& DR) override;
  void DescribeInsertStart(const TDC_Result& DR) override;
  void DescribeUpdateStart(const TDC_Result& DR) override;
  std::string DescribeInsertHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DescribeUpdateHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DescribeDeleteHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string GetNullText(const TDCColumn& Column, const TDCTable& Table) override;
  std::string DialectName() const override { return "Oracle"; }
  const db::TDialectTraits& Dialect() const override {
    return db::DialectTraits(db::TDbProvider::dpOracle);
  }
  /// The target object of a mapped table is looked up by owner and name, not by name alone: a
  /// database may hold a table of one name under several owners, and by name alone the first of
  /// them would be taken, with another owner's keys and triggers held and restored.
  bool MatchesOwner() const override { return true; }
  /// The target's tables are named as the schema holds them: two that differ only in letter
  /// case are two tables.
  bool MatchesNameExactly() const override { return true; }
  std::unique_ptr<TScriptManager> CreateDataScripter() override;

private:
  std::string TableName(const TDC_Result& DR) const;
  std::string BuildLobBlock(const TDCTable& Table);
  std::string QuoteValue(const std::string& Value, const std::string& Type) const;

  std::vector<std::string> FLobFields;
};

} // namespace orv
