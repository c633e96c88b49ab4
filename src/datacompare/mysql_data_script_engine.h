#pragma once
// TMySQL_Data_MakeScriptEngine: the data script for a MySQL or MariaDB target: back-quoted
// names, escaped literals (a NUL as \0), a long value whole in its statement when it fits, else
// its first piece there and the rest appended by UPDATE ... CONCAT statements of pieces as large
// as the target's max_allowed_packet allows; statements kept within that packet; a value too
// large for the packet fails its row visibly. Every row of the script is one transaction, and
// the target keeps its keys, indexes and foreign keys through it (mysql_data_script_holds.cpp).

#include "datacompare/data_script_engine.h"

#include <map>
#include <set>

namespace orv {

class TMySQLColumn;
class TMySQLTrigger;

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
  /// The largest statement the script writes: the target's max_allowed_packet (1 MiB when it
  /// is not known), at most the plain client's own 16 MiB.
  int64_t StatementLimit() const;
  /// What one statement has for its long values: the limit less room for its head and key.
  int64_t StatementBudget() const;

protected:
  void DescribeScriptHeader() override;
  void DescribeEndTrans(const TDC_Result& DR) override;
  void DescribeDeleteStart(const TDC_Result& DR) override;
  void DescribeInsertStart(const TDC_Result& DR) override;
  void DescribeUpdateStart(const TDC_Result& DR) override;
  void DescribeBlockEnd(int64_t RowsInBlock, int64_t ScriptSize) override;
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
  std::vector<std::string> ServerStampedColumns(const TDCTable& Table) override;

  // ---- Keys kept in place, triggers out of the way (mysql_data_script_holds.cpp) ----
  /// The session checks no foreign key while the rows change (the script's order of rows
  /// need not be the keys'); the keys stay, and before its COMMIT the script counts the rows
  /// that would break one, against the count before it began.
  void HoldForeignKeys(const TDC_Result& DR) override;
  /// Indexes and unique keys stay: a row whose update passes a unique value on moves instead
  /// (MovesRowForUpdate).
  void HoldIndexes(const TDC_Result&) override {}
  /// The triggers of the table that its statements would fire: MariaDB cannot switch one off,
  /// so each is replaced before the rows' transaction by itself guarded to skip the script's own
  /// session, and replaced back, as it was, after it (model/mysql/mysql_trigger_text.h).
  void HoldTriggers(const TDC_Result& DR) override;
  void RestoreTriggers(const TDC_Result&) override {}
  /// The checks of what would stop the script, the session's key checks off, the triggers
  /// guarded, and the start of the one transaction of every row.
  void DescribeRowsStart() override;
  /// The count of rows that break a foreign key, the COMMIT, the triggers as they were, the
  /// session as it was.
  void DescribeRowsEnd() override;
  bool UpdatesMayMoveRows(const TDC_Result& DR) override;
  bool MovesRowForUpdate(const TDC_Result& DR, const TDCCellList& Record) override;
  /// A value the target column refuses: NULL into NOT NULL, a character its character set
  /// lacks, more characters or bytes than it holds, a number beyond its type.
  void CheckWrittenValue(const TDC_Result& DR, const TDCColumn& Column, const TDCCell& Cell) override;


private:
  /// Whether the target runs anonymous blocks (MariaDB); MySQL's checks run in a procedure.
  bool TargetRunsBlocks() const;
  /// Body (DECLAREs first) as a block of its own; on MySQL as a procedure named Name, made
  /// (into FRoutines) before the rows' transaction, for the block's place only its CALL.
  std::string CheckBlock(const std::string& Name, const std::string& Body);
  /// Body as a block run where it stands, outside a transaction (on MySQL a procedure made,
  /// called and dropped there).
  std::string ImmediateBlock(const std::string& Name, const std::string& Body);
  /// The block of checks before the first change: the rights each statement needs, the
  /// accounts the triggers made again run as.
  std::string StartChecksBody();
  /// The target columns of DR's table the map writes and that some unique key of the target
  /// holds beyond the rows' key (lower case); empty when an update cannot move a row there.
  const std::set<std::string>& MovingColumns(const TDC_Result& DR);
  /// The target column of a mapped one, nullptr when the target schema has none.
  const TMySQLColumn* TargetColumn(const TDC_Result& DR, const TDCColumn& Column);

  struct THeldTrigger {
    TMySQLTrigger* Trigger = nullptr;
    TBaseTable* Table = nullptr;
    /// The trigger of its table, event and timing that runs next after it; empty for the last.
    std::string Precedes;
  };
  /// The CREATE TRIGGER that puts a held trigger in place, in its place among its table's
  /// triggers (MariaDB: CREATE OR REPLACE), guarded or as the server showed it.
  std::string TriggerCreateText(const THeldTrigger& Held, bool Guarded) const;
  /// That statement with the session settings the trigger is made under (and, on MySQL, which
  /// cannot replace a trigger, its drop just before).
  void AddTriggerCreate(const THeldTrigger& Held, bool Guarded);
  std::vector<THeldTrigger> FHeldTriggers;
  /// The foreign keys whose rows the session does not check while the script's rows change.
  std::vector<TForeignKey*> FUncheckedKeys;
  bool FKeyChecksOff = false;
  /// The procedures MySQL runs the checks in: made before the rows, dropped after them.
  std::vector<std::string> FRoutines, FRoutineDrops;
  std::string FEndCheck;
  const TDC_Result* FMovingFor = nullptr;
  std::set<std::string> FMoving;
  const TDC_Result* FColumnsFor = nullptr;
  std::map<std::string, const TMySQLColumn*> FColumns;

  /// The literal of a long text or binary value: whole when the statement still has room for
  /// it, else its first piece, the rest left for DescribeLargeValueParts. A value larger than
  /// the target's packet fails its row (cutting it would store another value).
  std::string LongValueLiteral(std::string_view Value, bool Binary, const TDCColumn& Column);
  std::string QuotedName(const std::string& Name) const;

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
