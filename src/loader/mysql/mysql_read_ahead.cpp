#include "loader/mysql/mysql_read_ahead.h"

#include "core/diagnostics.h"
#include "db/connection_factory.h"
#include "db/db_query.h"
#include "db/db_value.h"

#include <utility>

namespace orv {

TMySQLReadAhead::TMySQLReadAhead(db::TDbConnectParams Params, size_t Sessions)
    : FParams(std::move(Params)), FWindow(Sessions) {
  for (size_t k = 0; k < Sessions; ++k)
    FWorkers.emplace_back([this] { Work(); });
}

TMySQLReadAhead::~TMySQLReadAhead() {
  {
    std::lock_guard lock(FLock);
    FStop = true;
    for (TStatement& statement : FStatements)
      if (statement.Running)
        statement.Running->Cancel();
  }
  FChanged.notify_all();
  for (std::thread& worker : FWorkers)
    worker.join();
}

void TMySQLReadAhead::Queue(std::string Sql, std::vector<std::string> Params) {
  {
    std::lock_guard lock(FLock);
    TStatement& statement = FStatements.emplace_back();
    statement.Sql = std::move(Sql);
    statement.Params = std::move(Params);
  }
  FChanged.notify_all();
}

TMySQLReadAhead::TStatement* TMySQLReadAhead::NextToRun() {
  if (FStop || FNoSessions)
    return nullptr;
  size_t in_flight = 0;
  for (const TStatement& statement : FStatements)
    in_flight += statement.State == TState::stRunning || statement.State == TState::stDone;
  if (in_flight >= FWindow)
    return nullptr;
  for (TStatement& statement : FStatements)
    if (statement.State == TState::stQueued)
      return &statement;
  return nullptr;
}

void TMySQLReadAhead::Work() {
  std::unique_lock lock(FLock);
  for (;;) {
    TStatement* statement = nullptr;
    FChanged.wait(lock, [&] { return FStop || (statement = NextToRun()) != nullptr; });
    if (FStop)
      return;
    statement->State = TState::stRunning;
    lock.unlock();
    Run(*statement);
    lock.lock();
    FChanged.notify_all();
  }
}

void TMySQLReadAhead::Run(TStatement& Statement) {
  // Statements of a deque keep their place while others are queued.
  TRows rows;
  bool opened = false;
  try {
    rows.Session = db::CreateConnection(db::TDbProvider::dpMySQL);
    rows.Session->Open(FParams);
    opened = true;
    {
      std::lock_guard lock(FLock);
      Statement.Running = rows.Session.get();
      if (FStop)
        rows.Session->Cancel();
    }
    rows.Query = rows.Session->CreateQuery();
    rows.Query->SetSQL(Statement.Sql);
    for (const std::string& param : Statement.Params)
      rows.Query->AddParam(db::TDbValue(param));
    rows.Query->Open();
    // Every row is read now, and the session freed of the result, which the load reads later.
    rows.Query->Detach();
    rows.Session->ReleaseLine(rows.Query.get());
  } catch (const std::exception&) {
    // The load runs the statement itself and meets the failure, if any, there.
    AddCaughtDiagnostic("mysql load", "A catalog statement could not be read ahead");
    rows = {};
  }
  std::lock_guard lock(FLock);
  Statement.Running = nullptr;
  if (!opened)
    FNoSessions = true;
  const bool wanted = Statement.State == TState::stRunning;
  Statement.State = rows.Query ? TState::stDone : TState::stFailed;
  if (wanted && rows.Query)
    Statement.Rows = std::move(rows);
  else if (!wanted)
    Statement.State = TState::stTaken; // passed by the load meanwhile
}

TMySQLReadAhead::TRows TMySQLReadAhead::Take(const std::string& Sql, const std::vector<std::string>& Params) {
  std::unique_lock lock(FLock);
  for (size_t k = 0; k < FStatements.size(); ++k) {
    TStatement& statement = FStatements[k];
    if (statement.State == TState::stTaken || statement.Sql != Sql || statement.Params != Params)
      continue;
    // The load asks in its own order: what it passed by it will not ask for.
    for (size_t j = 0; j < k; ++j) {
      TStatement& passed = FStatements[j];
      if (passed.State == TState::stRunning)
        passed.State = TState::stTaken; // dropped when it ends
      else if (passed.State != TState::stTaken) {
        passed.State = TState::stTaken;
        passed.Rows = {};
      }
    }
    // One not started yet is the load's to run: waiting for a session would only add to it.
    if (statement.State == TState::stQueued) {
      statement.State = TState::stTaken;
      FChanged.notify_all();
      return {};
    }
    FChanged.wait(lock, [&] { return statement.State != TState::stRunning; });
    TRows rows = std::move(statement.Rows);
    statement.State = TState::stTaken;
    FChanged.notify_all();
    return rows;
  }
  return {};
}

} // namespace orv
