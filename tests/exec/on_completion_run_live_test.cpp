// A script a step runs through the real worker on the test PostgreSQL: the steps end only when
// the script has, however its queries end their rows.

#include "on_completion_fixture.h"

#include "exec/interactive_worker.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_test_database.h"
#include "model/pg_connection.h"
#include "support/test_servers.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>

namespace orv {
namespace {

using testing::HasSubstr;
using testing::Not;

class OnCompletionRunLiveTest : public test::OnCompletionFixture {};

// The script's queries come before its last statements and its COMMIT, with a second of work
// between: a step that went on at the first query's end let the program end meanwhile, which
// stopped the script and rolled its transaction back after a run logged free of errors. The
// worker goes here as it goes when orvmain ends: right after the steps.
TEST_F(OnCompletionRunLiveTest, StepsEndOnlyWhenTheScriptHasAndItsTransactionStays) {
  ORV_REQUIRE_POSTGRES(server);
  ::setenv("SQLLARCH_USE_CLEAN_PG_LOADER", "1", 1);
  RegisterPostgreSQLLoader();
  test::TPgTestDatabase db(server, "orv_onc_run_live");
  db.Exec("CREATE TABLE t (id int)");

  auto& project = MakeProject<TSchemaCompareProject>("Live", "TPGConnection");
  auto* target = dynamic_cast<TPGConnection*>(project.TargetConnection());
  ASSERT_NE(target, nullptr);
  target->SetServerName(server.Host);
  target->Port = server.Port;
  target->SetUserName(server.User);
  target->SetPassword(server.Password);
  target->SetSavePassword(true);
  target->SetDatabase(db.Name());
  TCompleteItem& step = AddStep(TCompAction::caExecScript2);
  step.ExecScript = "BEGIN;\n"
                    "SELECT 1;\n"
                    "SELECT pg_sleep(1);\n"
                    "INSERT INTO t VALUES (1);\n"
                    "COMMIT;\n";
  step.ExecScriptHash = step.GetHashScript();
  {
    auto worker = std::make_unique<TInteractiveWorker>(FController.Queue(), nullptr);
    FController.InteractService = worker.get();
    Run();
    FController.InteractService = nullptr;
  }
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("No Errors occurred during deployment"));
  EXPECT_THAT(FController.ExitCodes, Not(testing::Contains(kExitCannotProcess)))
      << "a whole run with queries in it is no shortfall";
  auto check = db.Connect(db.Name());
  auto query = check->CreateQuery();
  query->SetSQL("SELECT count(*) FROM t");
  query->Open();
  EXPECT_EQ(query->AsString(0), "1") << "the script's transaction was committed\n" << log;
}

} // namespace
} // namespace orv
