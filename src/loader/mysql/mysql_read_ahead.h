#pragma once
// TMySQLReadAhead: the catalog statements of a MySQL load run ahead, a few at a time, each on a
// session of its own, their rows kept until the load asks for them in its own order: the
// server reads the next families' catalog while the load builds the objects of the one before.

#include "db/connect_params.h"
#include "db/db_connection.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orv {

class TMySQLReadAhead {
public:
  /// The rows of a statement run ahead: the query, every row read, and the session it ran on,
  /// which must outlive it.
  struct TRows {
    std::unique_ptr<db::TDbConnection> Session;
    std::unique_ptr<db::TDbQuery> Query;
  };

  /// Statements run on sessions opened with Params, at most Sessions of them at once and
  /// Sessions ahead of the load.
  TMySQLReadAhead(db::TDbConnectParams Params, size_t Sessions);
  /// Stops the statements still running (cancelled on the server) and closes their sessions.
  ~TMySQLReadAhead();
  TMySQLReadAhead(const TMySQLReadAhead&) = delete;
  TMySQLReadAhead& operator=(const TMySQLReadAhead&) = delete;

  /// Queues Sql, its "?" bound to Params in order, to be run ahead.
  void Queue(std::string Sql, std::vector<std::string> Params);
  /// The rows of the queued statement of this text and these values, once it has run (waiting
  /// for it); nothing when none was queued, when it failed or no session could be opened: the
  /// load then runs it itself, as it always did, with its own failure.
  TRows Take(const std::string& Sql, const std::vector<std::string>& Params);

private:
  enum class TState { stQueued, stRunning, stDone, stFailed, stTaken };
  struct TStatement {
    std::string Sql;
    std::vector<std::string> Params;
    TState State = TState::stQueued;
    TRows Rows;
    /// The session while the statement runs, for a cancel.
    db::TDbConnection* Running = nullptr;
  };
  void Work();
  /// The next statement a worker may start: queued, and not further ahead than the window.
  TStatement* NextToRun();
  void Run(TStatement& Statement);

  db::TDbConnectParams FParams;
  size_t FWindow;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<TStatement> FStatements;
  size_t FTaken = 0;
  bool FStop = false;
  /// A session could not be opened: nothing more is run ahead.
  bool FNoSessions = false;
  std::vector<std::thread> FWorkers;
};

} // namespace orv
