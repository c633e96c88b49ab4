#pragma once
// TSQLSvr_Data_MakeScriptEngine: the data script for a SQL Server target: session settings and
// a timing table, one transaction per table action closed by an @@ERROR test, GO batches,
// IDENTITY_INSERT around rows with identity values, float and real values through typed
// variables, (max) values in 2,048-character parts appended with .WRITE, sql_variant values
// cast to their base type, and PRINT progress lines.

#include "datacompare/data_script_engine.h"

#include <vector>

namespace orv {

class TSQLSvr_Data_MakeScriptEngine : public TData_MakeScriptEngine {
public:
  explicit TSQLSvr_Data_MakeScriptEngine(TPreferences* SysSettings);

  std::string FormatValue(const std::string& Value, const TDCColumn& Column, int CellCode, bool IsClr,
                          bool Quote) override;
  static std::string QuoteSqlName(const std::string& Name);

protected:
  void DescribeScriptHeader() override;
  void DescribeSessionSettings() override;
  void DescribeScriptFooter() override;
  void DescribeBeginTrans() override;
  void DescribeEndTrans(const TDC_Result& DR) override;
  void DescribeTableOptionsOn(const TDC_Result& DR) override;
  void DescribeTableOptionsOff(const TDC_Result& DR) override;
  void DescribeDeleteStart(const TDC_Result& DR) override;
  void DescribeInsertStart(const TDC_Result& DR) override;
  void DescribeUpdateStart(const TDC_Result& DR) override;
  void DescribeBlockEnd(int64_t RowsInBlock, int64_t ScriptSize) override;
  void DescribeBlockReset() override;
  std::string GetValueAssignments() override;
  void AfterStatement(bool Wrapped) override;
  std::string DescribeExec(const std::string& Text) override;
  std::string DescribeLargeValueParts(const TDC_Result& DR, const TDCTable& Table, const TDCColumn& Column,
                                      const std::string& KeyWhere) override;
  std::string DescribeInsertHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DescribeUpdateHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DescribeDeleteHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DialectName() const override { return "SQL Server"; }

private:
  std::string TableName(const TDC_Result& DR) const;
  std::string FloatPrefix(const TDCTable& Table);
  std::string FloatVariable(const TDCColumn& Column) const;
  std::string SplitLargeValue(const std::string& Value, const std::string& Type, bool Binary, bool NPrefix);
  std::string TextLiteral(const std::string& Value, bool NPrefix, bool Plain);
  std::string VariantLiteral(const std::string& Value, int CellCode) const;
  void SetFeedback(const TDC_Result& DR, const char* Present, const char* Past, const char* Preposition,
                   int64_t Total);

  std::vector<const TDCColumn*> FFloats;
  std::string FFloatValues;
  const TDCTable* FLastMapTable = nullptr;
  bool FFloatDeclarationPending = false;
  std::string FFeedbackTarget;
  std::string FFeedbackPresent, FFeedbackPast, FFeedbackPreposition;
  int64_t FFeedbackTotalRows = 0, FFeedbackProcessedRows = 0, FFeedbackNextReportRows = 0;
  bool FFeedbackProgressEnabled = false;
  int FLargeKind = 0;
};

} // namespace orv
