#include "support/db/db_test_helpers.h"

#include "db/connection_factory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <fstream>
#include <unistd.h>

namespace orv::test {

static db::TDbConnectParams ParamsOf(const TTestServer& Server, db::TDbProvider Provider) {
  db::TDbConnectParams params;
  params.Provider = Provider;
  params.Host = Server.Host;
  params.Port = Server.Port;
  params.User = Server.User;
  params.Password = Server.Password;
  params.Database = Server.Database;
  params.ConnectTimeout = 10;
  return params;
}

std::unique_ptr<db::TDbQuery> OpenQuery(db::TDbConnection& Connection, const std::string& Sql,
                                        std::vector<db::TDbValue> Params) {
  std::unique_ptr<db::TDbQuery> query = Connection.CreateQuery();
  query->SetSQL(Sql);
  for (db::TDbValue& value : Params)
    query->AddParam(std::move(value));
  query->Open();
  return query;
}

db::TDbConnectParams PostgresParams(const TTestServer& Server) {
  return ParamsOf(Server, db::TDbProvider::dpPostgres);
}

db::TDbConnectParams MariaDBParams(const TTestServer& Server) {
  return ParamsOf(Server, db::TDbProvider::dpMySQL);
}

static std::unique_ptr<db::TDbConnection> OpenWith(const db::TDbConnectParams& Params) {
  std::unique_ptr<db::TDbConnection> connection = db::CreateConnection(Params.Provider);
  connection->Open(Params);
  return connection;
}

std::unique_ptr<db::TDbConnection> OpenPostgres(const TTestServer& Server) {
  return OpenWith(PostgresParams(Server));
}

std::unique_ptr<db::TDbConnection> OpenMariaDB(const TTestServer& Server) {
  return OpenWith(MariaDBParams(Server));
}

std::unique_ptr<db::TDbConnection> MariaDBSession(const TTestServer& Server, const std::string& Database) {
  db::TDbConnectParams params = MariaDBParams(Server);
  params.Database = Database;
  return OpenWith(params);
}

void HoldRows(db::TDbConnection& Session, const std::string& Sql) {
  Session.ExecSQL("START TRANSACTION");
  std::unique_ptr<db::TDbQuery> lock = Session.CreateQuery();
  lock->SetSQL(Sql);
  lock->Open();
  lock->Close();
}

std::unique_ptr<db::TDbConnection> MariaDBRowHolder(const TTestServer& Server, const std::string& Database,
                                                    const std::string& Sql) {
  std::unique_ptr<db::TDbConnection> session = MariaDBSession(Server, Database);
  HoldRows(*session, Sql);
  return session;
}

std::string UniqueName(std::string_view Prefix) {
  static std::atomic<int> counter{0};
  return std::string(Prefix) + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

std::size_t PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stoul(line.substr(6));
  return 0;
}

std::size_t PeakGrowthKiB(std::size_t Before) {
  const std::size_t peak = PeakResidentKiB();
  return peak > Before ? peak - Before : 0;
}

TScratchSchema::TScratchSchema(db::TDbConnection& Connection)
    : FConnection(Connection), FName(UniqueName("orv_db")) {
  FConnection.ExecSQL("CREATE SCHEMA " + FConnection.QuoteIdentifier(FName));
}

TScratchSchema::~TScratchSchema() {
  try {
    if (FConnection.Connected())
      FConnection.ExecSQL("DROP SCHEMA " + FConnection.QuoteIdentifier(FName) + " CASCADE");
  } catch (const std::exception& error) {
    ADD_FAILURE() << "cannot drop schema " << FName << ": " << error.what();
  }
}

std::string TScratchSchema::Qualified(std::string_view Object) const {
  return FConnection.QuoteIdentifier(FName) + "." + FConnection.QuoteIdentifier(Object);
}

TScratchTable::TScratchTable(db::TDbConnection& Connection, std::string_view Prefix)
    : FConnection(Connection), FName(UniqueName(Prefix)) {}

TScratchTable::~TScratchTable() {
  try {
    if (FConnection.Connected())
      FConnection.ExecSQL("DROP TABLE IF EXISTS " + Quoted());
  } catch (const std::exception& error) {
    ADD_FAILURE() << "cannot drop table " << FName << ": " << error.what();
  }
}

} // namespace orv::test
