#pragma once
// TSQLSvr_Data_MakeScriptEngine: the data script for a SQL Server target: session settings and
// a timing table, one transaction per table action closed by an @@ERROR test, GO batches,
// IDENTITY_INSERT around rows with identity values, float and real values through typed
// variables, (max) values in 2,048-character parts appended with .WRITE, sql_variant values
// cast to their base type, and PRINT progress lines. Through the SQL Server script manager over
// the target as loaded: the database's DDL triggers stopped for the run, system versioning
// switched off while a history table changes, fallback values for NOT NULL target columns the
// mapping leaves out, and foreign keys, triggers and indexes held around the rows.

#include "datacompare/data_script_engine.h"

#include <vector>

namespace orv {

class TSQL2008Table;
class TSQLScriptManager;

class TSQLSvr_Data_MakeScriptEngine : public TData_MakeScriptEngine {
public:
  explicit TSQLSvr_Data_MakeScriptEngine(TPreferences* SysSettings);
  ~TSQLSvr_Data_MakeScriptEngine() override;

  void SetProject(TBaseProject* Value) override;

  std::string FormatValue(const std::string& Value, const TDCColumn& Column, int CellCode, bool IsClr,
                          bool Quote) override;
  static std::string QuoteSqlName(const std::string& Name);

protected:
  void DescribeScriptHeader() override;
  void DescribeSessionSettings() override;
  void DescribeScriptFooter() override;
  void DescribeScriptStart() override;
  void DescribeScriptEnd() override;
  std::string ExtraInsertColumns(const TDC_Result& DR, const TDCTable& Table) override;
  std::string ExtraInsertValues(const TDC_Result& DR, const TDCTable& Table) override;
  std::unique_ptr<TScriptManager> CreateDataScripter() override;
  void DescribeHeldItem(TScriptManager& Manager, TDependItem& Item, bool IsDrop) override;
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
  const db::TDialectTraits& Dialect() const override {
    return db::DialectTraits(db::TDbProvider::dpSQLServer);
  }

private:
  TSQLScriptManager* SqlManager() const;
  /// Whether the project's data-script options are SQL Server's (the USE line and the DDL
  /// trigger switch are read only from those).
  const class TSQLSvrDataScriptOptions* SqlServerOptions() const;
  /// The system-versioned table whose history table is Owner.Name, or nullptr.
  TSQL2008Table* FindTemporalParent(const std::string& Owner, const std::string& Name) const;
  /// The manager's sections as lines, emptied.
  std::vector<std::string> TakeManagerLines();
  /// The target columns an INSERT must name although the mapping leaves them out.
  void BuildSupplementalInsert(const TDCTable& Table);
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
  TSQL2008Table* FTemporalParent = nullptr;
  int FBeginTransactionScriptPos = -1;
  /// Lines written after the current action's end (versioning on again for memory-optimized
  /// tables, which cannot change it inside a transaction).
  std::vector<std::string> FPostTransactionTemporalScript;
  const TDCTable* FSupplementalInsertMapTable = nullptr;
  std::string FSupplementalInsertColumns;
  std::string FSupplementalInsertValues;
  std::vector<std::string> FSupplementalInsertWarnings;
};

} // namespace orv
