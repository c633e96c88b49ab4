#pragma once
// TMySQL_Data_MakeScriptEngine: the data script for a MySQL or MariaDB target: back-quoted
// names, escaped literals (a NUL as \0), a long value whole in its statement when it fits, else
// its first piece there and the rest appended by UPDATE ... CONCAT statements of pieces as large
// as the target's max_allowed_packet allows; statements and transactions kept within that
// packet; a value too large for the packet fails its row visibly.

#include "datacompare/data_script_engine.h"

namespace orv {

class TMySQL_Data_MakeScriptEngine : public TData_MakeScriptEngine {
public:
  explicit TMySQL_Data_MakeScriptEngine(TPreferences* SysSettings);

  std::string FormatValue(const std::string& Value, const TDCColumn& Column, int CellCode, bool IsClr,
                          bool Quote) override;
  /// The result reader shows the stored values as the source's reader wrote them.
  void SetProject(TBaseProject* Value) override;
  static std::string EscapeMySQLText(const std::string& Text);
  static void AppendEscaped(std::string& Out, std::string_view Text);
  static std::string QuoteMySQLText(const std::string& Text) { return "'" + EscapeMySQLText(Text) + "'"; }
  /// The packet limit in force; 1024 or less means none.
  int64_t GetMaxPacketSize() const;
  /// Twice the packet limit within 16 MiB .. 32 MiB characters; 0 without transactions.
  int64_t TransactionSizeLimit() const;
  /// The largest statement the script writes: the target's max_allowed_packet (1 MiB when it
  /// is not known), at most the plain client's own 16 MiB.
  int64_t StatementLimit() const;
  /// What one statement has for its long values: the limit less room for its head and key.
  int64_t StatementBudget() const;

protected:
  void DescribeScriptHeader() override;
  /// A session that may alter a system-versioned target table, when indexes or foreign keys
  /// are held and put back on one.
  void DescribeScriptStart() override;
  /// On MariaDB, every index a restored foreign key stands on under a name of its own is
  /// named so again (the server replaces the index it made for a key with one of the key's
  /// name when the key is made again).
  void DescribeScriptEnd() override;
  void DescribeBeginTrans() override;
  void DescribeEndTrans(const TDC_Result& DR) override;
  void DescribeDeleteStart(const TDC_Result& DR) override;
  void DescribeInsertStart(const TDC_Result& DR) override;
  void DescribeUpdateStart(const TDC_Result& DR) override;
  void DescribeBlockEnd(int64_t RowsInBlock, int64_t ScriptSize) override;
  bool AfterRowScript(int64_t& RowsInBlock, const TDC_Result& DR, bool Final) override;
  std::string DescribeLargeValueParts(const TDC_Result& DR, const TDCTable& Table, const TDCColumn& Column,
                                      const std::string& KeyWhere) override;
  std::string DescribeInsertHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DescribeUpdateHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DescribeDeleteHead(const TDC_Result& DR, const TDCTable& Table) override;
  std::string DialectName() const override { return "MySQL"; }
  const db::TDialectTraits& Dialect() const override {
    return db::DialectTraits(db::TDbProvider::dpMySQL);
  }
  bool WritesUtf16() const override { return false; }
  bool RefusesUnfilledColumns() const override { return true; }
  std::string OneRowWhere(const TDC_Result&, const std::string& Where) override { return Where + " LIMIT 1"; }
  /// A text key also compared by its UTF-8 bytes, where the target's rows may repeat.
  std::string ExactKeyMatch(const TDC_Result& DR, const TDCColumn& Key, const std::string& Literal) override;
  bool MatchesOwner() const override { return false; }
  /// The target's tables are named as the schema holds them: two that differ only in letter
  /// case are two tables.
  bool MatchesNameExactly() const override { return true; }
  std::unique_ptr<TScriptManager> CreateDataScripter() override;
  bool KeysNeedOwnIndex() const override { return true; }
  std::vector<std::string> ServerStampedColumns(const TDCTable& Table) override;


private:
  /// The literal of a long text or binary value: whole when the statement still has room for
  /// it, else its first piece, the rest left for DescribeLargeValueParts. A value larger than
  /// the target's packet fails its row (cutting it would store another value).
  std::string LongValueLiteral(std::string_view Value, bool Binary, const TDCColumn& Column);
  std::string QuotedName(const std::string& Name) const;

  int64_t FInProcTransactionSz = 0;
  /// Characters the statement being built still has for its long values.
  int64_t FStatementRoom = 0;
  /// What the last long value's literal could not hold: its characters, or its hexadecimal
  /// digits (written "0x..." when prefixed, else quoted).
  std::string FRest;
  bool FRestHex = false;
  bool FRestPrefixed = false;
  /// The ON UPDATE columns of the last table asked for.
  const TDCTable* FStampedFor = nullptr;
  std::vector<std::string> FStamped;
};

} // namespace orv
