#pragma once
// TBasePhysicalConnect: the base of the per-DBMS connections. It owns one database connection
// and one read-only catalog query, turns the project's load filters into WHERE text for the
// catalog queries, carries the stop flags, and runs scripts with their rows streamed to a
// consumer.

#include "core/exec_types.h"
#include "core/rtti.h"
#include "core/string_list.h"
#include "db/db_connection.h"
#include "loader/general_query.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace orv {

class TBaseConnection;
class TScriptExec2;

using TDataHeaderEvent =
    std::function<void(TObject* Sender, std::unique_ptr<TRowHeader> Header, TDataStatus& Status)>;
using TDataLoadEvent = std::function<void(TObject* Sender, std::unique_ptr<TRowData> Data,
                                          int64_t RowsProcessed, TDataStatus& Status)>;
using TDataMessageEvent =
    std::function<void(TObject* Sender, const std::string& Msg, int64_t RowsProcessed,
                       TDataStatus& Status, std::unique_ptr<TRowData> PtrRowData)>;
using TDataLoadCompleteEvent = std::function<void(TObject* Sender, int64_t RowsProcessed,
                                                  TDataStatus& Status,
                                                  std::unique_ptr<TRowData> PtrRowData)>;

/// How a script's server went away while the script ran.
/// The words that end every message of a script's failed check of the target's rows: such a
/// failure ends the script run, whatever the receiver answers, so that a run through the
/// program stops where the plain client does, before anything is changed.
inline constexpr const char* kRowCheckStopText = "the script stopped before changing anything";
/// The same for a rebuild's copy that failed: the script ends before the old table goes.
inline constexpr const char* kCopyStopText = "the script stopped before dropping the old table";
/// The words added to the message of a statement that failed inside the script's own
/// transaction: the script ends there, and that transaction is rolled back whole.
inline constexpr const char* kRolledBackText = "The script stopped here and its transaction was rolled back";

/// The statements that mark, in a script, what it drops before its rows and must make again
/// whatever happens (a MariaDB data script's triggers, which the server cannot switch off): once
/// the first has run, a run that stops (a failed statement, a cancel) rolls its transaction
/// back, skips to the second and runs what stands between it and the third before it ends.
/// They only set a variable of the session: the plain client runs them as they are.
inline constexpr const char* kRestoreDueStatement = "SET @larch_restore = 'due'";
inline constexpr const char* kRestoreBeginStatement = "SET @larch_restore = 'begin'";
inline constexpr const char* kRestoreEndStatement = "SET @larch_restore = NULL";

struct TLostServer {
  /// Where the connection went (host and port as the driver names them).
  std::string Server;
  /// The driver's own words, on one line.
  std::string Message;
  /// A transaction of the script's was open: the server rolls it back as the session ends.
  bool TransactionOpen = false;
  /// The connection went while the script's COMMIT ran: whether that took effect is not known.
  bool DuringCommit = false;
  /// The statement ran past the command time-out and the client gave up on it.
  bool TimedOut = false;
  /// The script had set something aside for its rows (kRestoreDueStatement) and not yet put it
  /// back: with the connection gone, it stays so.
  bool SetAsideLeft = false;
};

/// What a script run that lost its server tells: where, how far the script got (Statements
/// run, Failed among them, the last one included) and what became of its open transaction.
std::string LostServerText(const TLostServer& Lost, int64_t Statements, int64_t Failed);

class TBasePhysicalConnect : public TPersistent {
  ORV_CLASS(TBasePhysicalConnect, TPersistent)
public:
  /// A connection through DB (may be nil for kinds that have none yet).
  explicit TBasePhysicalConnect(std::unique_ptr<db::TDbConnection> DB = nullptr);
  ~TBasePhysicalConnect() override;

  virtual bool IsSupported() const { return false; }
  virtual std::string GetDriverDescription() const { return "base connect"; }
  /// The first 500 characters; a longer text also gets "...[truncated]..." and its last 500.
  virtual std::string TruncateForMessage(const std::string& Text) const;
  virtual std::string SchemaList() { return {}; }
  /// The databases of the server as list text; empty for kinds that cannot list them.
  virtual std::string GetDatabaseList() { return {}; }
  /// The server's defaults for a new database (data and log paths, or character sets and
  /// collations); empty where the kind has none.
  virtual std::string GetServerDefaults() { return {}; }

  /// Binds a connection description and makes a fresh catalog query; called before opening.
  virtual void SetConnection(TBaseConnection* AConnection);
  /// Clears the error text and the load flags; subclasses connect. False here.
  virtual bool OpenConnection(TBaseConnection* AConnection);
  virtual bool CloseConnection();
  /// A new query on the connection, owned by the caller; nullptr without a connection.
  virtual std::unique_ptr<TGeneralQuery> CreateQuery();
  virtual bool CheckUserPermissions() { return true; }
  virtual std::string IsNullCmd() const { return "ISNULL"; }
  virtual std::string IsNullTxt() const { return "''"; }
  /// Whether the object filter names the whole family ("{Table}", case ignored).
  virtual bool IsStopLoad(const std::string& LoadName) const;
  virtual void Set_MaxPacket() { MaxPacketSize = -1; }
  /// What the last successful OpenConnection changed by itself and the user should see (a
  /// switch of SSL); empty when nothing.
  virtual std::string ConnectNotice() const { return {}; }
  /// The state of the named database when the server says it is not online (a connect to it
  /// failed: the state tells why); empty where a kind of server keeps no such state.
  virtual std::string DescribeDatabaseState(const std::string& /*DatabaseName*/) { return {}; }
  virtual std::string ServerVerAsTxt(TSQLServerVersion) const { return "Unknown Server"; }

  /// The catalog query; nil before SetConnection.
  TGeneralQuery* FQ() const { return FCatalogQuery.get(); }
  db::TDbConnection* DB() const { return FDB.get(); }
  /// Hands the database connection (open or not) to a reader of its own; this object has
  /// none afterwards, and its queries on it are gone.
  std::unique_ptr<db::TDbConnection> TakeDB();
  TBaseConnection* ConnectInfo() const { return FConnectInfo; }

  const std::string& ErrorMsg() const { return FErrorMsg; }
  /// Stores the text and hands it to the connection description, which carries the last error.
  void SetErrorMsg(const std::string& Value);

  void SetObjFilter(const std::string& Value);
  void SetColFilter(const std::string& Value);
  const std::string& ObjFilter() const { return FObjFilter; }
  const std::string& ColFilter() const { return FColFilter; }
  TStringList& ObjFilterList() { return FObjFilterList; }
  TStringList& ColFilterList() { return FColFilterList; }

  /// WHERE text that leaves out the filtered objects of family AListName, keeps the included
  /// schemas, and drops the system schemas; empty when nothing applies. Patterns reach the text
  /// as escaped literals.
  std::string GetObjFilterQuery(const std::string& ColName, const std::string& SchemaIncName,
                                const std::string& AListName) const;
  std::string GetColFilterQuery(const std::string& ColName) const;
  std::string GetColFilterQuery(const std::string& ColName, const std::string& SchemaIncName) const;

  bool StopLoad() const;
  void SetStopLoad(bool Value) { FStopLoad = Value; }
  bool StopDataLoad() const;
  /// Also cancels a running script after its current batch.
  void SetStopDataLoad(bool Value);
  /// A worker thread whose stop request also counts as a stop.
  std::function<bool()> InThreadStopRequested;

  // Scripts and rows.
  /// Runs a script; always true: the outcome travels through the events and ErrorMsg. A
  /// script stopped between statements leaves no transaction of its own open: one it began is
  /// rolled back before the end is reported (RolledBackOnStop).
  bool ProcessScriptBlock(const std::string& Script);
  bool ProcessScriptFile(const std::string& Filename);
  /// Asks the server to stop the statement that runs now (any thread); it then fails as
  /// interrupted, and the server undoes it. False when none runs.
  bool InterruptStatement();
  /// A script stopped by a failed statement inside its own transaction has it rolled back.
  void RollBackFailedTransaction();
  /// Of the last script run: the statements its script handed to the server, those that ran
  /// without error (queries included), and whether the script was read to its end.
  int64_t ScriptStatements() const { return FScriptStatements; }
  int64_t ScriptRan() const { return FScriptRan; }
  bool ScriptReachedEnd() const { return FScriptReachedEnd; }
  /// Whether the last script run was stopped with a transaction open, which was rolled back.
  bool RolledBackOnStop() const { return FRolledBackOnStop; }
  /// Whether the last script run, stopped after its marked drops, ran its marked restores
  /// before it ended (kRestoreDueStatement).
  bool RestoredOnStop() const { return FRestoredOnStop; }
  /// How the server of the last script run went away while it ran (the script stopped at that
  /// statement); nullopt while it answered.
  const std::optional<TLostServer>& LostServer() const { return FLostServer; }
  virtual bool OpenQuery(const std::string& Query);
  /// Runs one statement of a script; a failure is reported with its line and statement, a lost
  /// server is noted (LostServer), and the run goes on unless the receiver answers stop, pause
  /// or suspend or the failure ends the script (StopsScriptAfter). Drivers differ only in the
  /// text they give a failure (StatementErrorText), so every one reports a lost server alike.
  bool ExecuteQuery(const std::string& Query, int ScriptRowPos);
  /// The text a failed script statement is reported by: the server's own message, unless a
  /// dialect has advice to give (a SQL Server time-out).
  virtual std::string StatementErrorText(const std::exception& Error) const;
  /// Whether a failed statement ends the script whatever the consumer answers: a lost
  /// connection always does (every later statement would fail on it), and so does a failed
  /// check of the target's rows (kRowCheckStopText); a dialect adds its own (a full disk, a
  /// statement that failed inside the script's transaction: StatementInTransaction).
  virtual bool StopsScriptAfter(const std::exception& Error, const std::string& Message) const;
  /// Whether the statement that runs now, or ran last, began inside a transaction of the
  /// script's (read before it ran: a deadlock's victim is rolled back by the server).
  bool StatementInTransaction() const { return FStatementInTransaction; }

  TDataHeaderEvent OnDataHeader;
  TDataLoadEvent OnDataLoad;
  TDataMessageEvent OnDataExecute;
  TDataMessageEvent OnDataPrint;
  TDataMessageEvent OnDataError;
  TDataLoadCompleteEvent OnDataComplete;

  std::atomic<bool> DataLoadFailed{false};
  std::atomic<bool> DataLoadActive{false};
  std::string ExecDelim = "go";
  int MaxPacketSize = -1;
  std::string ActualVersion;
  int MaxBlobSize = 102400;
  bool ReturnBlobsValues = true;
  std::string SchemaToInclude;
  /// Milliseconds of a steady clock; replaceable so that tests can step time.
  std::function<uint32_t()> TickCount;

protected:
  virtual void DoRunScript(const std::string& Script, bool Select, bool& Continue,
                           int64_t RowsProcessed, std::string& ErrMsg);
  virtual void DoScriptPrint(const std::string& Statement, bool InIfBlock, bool& Continue,
                             int64_t RowsProcessed);
  virtual void DoScriptError(const std::string& ErrorMsg, const std::string& Statement,
                             bool& Continue, int64_t RowsProcessed);
  virtual void SetHeader(TGeneralQuery* RS);
  virtual void SetRow(TGeneralQuery* RS, TDataStatus Status);
  virtual void SetExecRow(const std::string& Msg, int Icon, int64_t RowsProcessed,
                          TDataStatus& Status);
  bool StopRequested() const { return StopDataLoad(); }
  /// Closes the catalog query and the database: the close of the dialects that read through
  /// both. False, with "Failure during Load Close|Error : " and the failure as the error text,
  /// when either raised; DriverMessageOnly names the driver's own message without the server
  /// and statement the exception adds.
  bool CloseQueryAndDatabase(bool DriverMessageOnly);

  std::unique_ptr<db::TDbConnection> FDB;

private:
  void RunScript(const std::function<void(TScriptExec2&)>& LoadScript);
  void RollBackStoppedScript();
  /// A run that stops once its marked drops ran goes on to its marked restores: its open
  /// transaction is rolled back first. True when the run goes on for them.
  bool BeginRestoreOnStop();
  /// What to do with a batch while the run skips to, or runs, its restores after a stop: true
  /// when the batch was handled so (Continue says whether the run goes on).
  bool RunStoppedRestore(const std::string& Script, int64_t RowsProcessed, bool& Continue);
  /// Keeps how the server went when Error says the connection is gone; false otherwise.
  bool NoteLostServer(const std::exception& Error, bool TransactionOpen, const std::string& Statement);
  std::string Literal(const std::string& Value) const;
  /// SchemaToInclude (a list of quote-doubled literals) again as literals of this
  /// connection's own escaping, for an IN list.
  std::string SchemaListLiterals() const;

  TBaseConnection* FConnectInfo = nullptr;
  std::unique_ptr<TGeneralQuery> FCatalogQuery;
  std::unique_ptr<TGeneralQuery> FRowQuery;
  std::string FErrorMsg;
  std::atomic<bool> FStopDataLoad{false};
  std::atomic<bool> FStopLoad{false};
  bool FRolledBackOnStop = false;
  /// Where the run stands with its marked drops and restores (kRestoreDueStatement).
  enum class TRestoreMode { rmNone, rmDue, rmRestoring, rmSkippingAfterStop, rmRestoringAfterStop };
  std::atomic<TRestoreMode> FRestoreMode{TRestoreMode::rmNone};
  bool FRestoredOnStop = false;
  /// A restore run after a stop failed.
  bool FRestoreFailed = false;
  bool FStatementInTransaction = false;
  /// A statement ran outside a transaction and changed the target (not a session setting, a
  /// query, or a drop the restores make again): a rollback no longer leaves it as it was.
  bool FChangedOutsideTransaction = false;
  std::optional<TLostServer> FLostServer;
  /// A failed statement ended the last script run (StopsScriptAfter).
  bool FStoppedOnError = false;
  int64_t FScriptStatements = 0;
  int64_t FScriptRan = 0;
  bool FScriptReachedEnd = false;
  std::string FSelects;
  std::string FColFilter;
  std::string FObjFilter;
  TStringList FObjFilterList;
  TStringList FColFilterList;
  /// The running splitter; a stop request from another thread reaches it under FScriptLock, so
  /// that it never touches a splitter that is being freed.
  TScriptExec2* FScriptExec = nullptr;
  std::mutex FScriptLock;
};

/// The display name of a field type without its "ft" prefix; empty for ftLargeUint and others.
std::string BaseTypeToString(db::TFieldType Type);
/// Upper-case hexadecimal of the first Count bytes.
std::string BytesToHex(const std::string& Bytes, size_t Count);
/// Every double quote doubled, for values inside double quotes.
std::string DoubleQuotes(const std::string& Text);
/// The first Max characters of UTF-8 Text (a character's bytes are never split); Text itself
/// when it has no more.
std::string FirstCharacters(std::string Text, size_t Max);
/// The last Max characters of UTF-8 Text; Text itself when it has no more.
std::string LastCharacters(const std::string& Text, size_t Max);

} // namespace orv
