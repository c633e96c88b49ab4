// SQL Server and Oracle schemas saved as snapshots and loaded again through the side driver:
// the installed analysis gives them their dependency rows and sorters, as a live load would.

#include "compare/compare_services.h"

#include "core/base_list.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/model_classes.h"
#include "model/oracle/oracle_classes.h"
#include "model/sqlserver/sql_classes.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/snapshot_connection.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Builds an object of class T and hands it over to List, which owns it afterwards.
template <class T>
void AddObject(TBaseList& List, int32_t ID, const std::string& Owner, const std::string& Name,
               const std::string& Definition = "") {
  auto object = std::make_unique<T>();
  object->SetID(ID);
  object->SetOwner(Owner);
  object->SetName(Name);
  // The test is made at compile time because a table class without SetDefinition would not compile
  // with an ordinary if. For such a class the Definition argument is ignored.
  if constexpr (std::is_base_of_v<TBaseDefinition, T>)
    object->SetDefinition(Definition);
  List.Add(std::move(object));
}

class DependSnapshotTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterSQLServerClasses();
    RegisterOracleClasses();
    RegisterOptionClasses();
    InstallCompareServices();
    // The process id and the test name keep the directories of parallel runs and of different
    // tests apart, so TearDown removes only what this test wrote.
    dir = fs::temp_directory_path() /
          ("orv-depsnap-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Saves Schema, loads it back through TServer and returns the rows of the loaded schema.
  std::set<std::string> RoundTrip(TSchema& Schema, TLoadType Kind) {
    // One connection describes the save and a second one the load, so the loading side gets
    // nothing from the saved schema but the file name and the kind.
    TSnapshotConnection saving;
    saving.SnapshotName = "snap";
    bool ok = false;
    const std::string message = SaveSnapshotFile(&Schema, saving, dir.string(), ok);
    EXPECT_TRUE(ok) << message;
    TSnapshotConnection connection;
    // The name is read back from the saving connection after the save instead of repeating the
    // literal given above.
    connection.Filename = saving.SnapshotName;
    connection.SetLoadType(Kind);
    TOptions options;
    TServer side(&connection, TConnectSide::csiSource, nullptr, &options);
    // Stays at the failure value unless the callback reports one of the two end states. Only
    // srLoadDone passes, so a load without dependency analysis counts as a failure.
    TStatusResult done = TStatusResult::srCmdFail;
    std::string error;
    side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                          TStatusResult Status, bool&) {
      if (Status == TStatusResult::srLoadDone || Status == TStatusResult::srLoadDoneNoDep)
        done = Status;
      else if (Status != TStatusResult::srFlowProgress && std::holds_alternative<std::string>(Data))
        error = CommandText(Data);
    };
    side.LoadSchema(/*AsDataLoad=*/false);
    EXPECT_EQ(done, TStatusResult::srLoadDone) << error;
    // Kept in the fixture rather than in a local, so that a test can still examine the loaded
    // schema after this function has returned.
    loaded = side.TakeSchema();
    std::set<std::string> rows;
    // Without a schema the function returns an empty set, so the caller's comparison fails instead
    // of a null pointer being read here.
    if (!loaded)
      return rows;
    EXPECT_NE(loaded->CreateDependSorter(), nullptr);
    EXPECT_NE(loaded->DropDependSorter(), nullptr);
    for (TObject* item : loaded->ComplexDependencyList()) {
      auto* row = static_cast<TDependency*>(item);
      // The type of the dependency is left out, and the names carry their owner, as in
      // "dbo.vOrders>dbo.Orders".
      rows.insert(row->ReferencingName + ">" + row->ReferencedName);
    }
    return rows;
  }

  fs::path dir;
  std::unique_ptr<TSchema> loaded;
};

TEST_F(DependSnapshotTest, SqlServerSnapshotGetsItsRows) {
  TSQL2016Schema schema;
  // The table has no definition text. The view names it without an owner and the procedure names
  // the view with one; both must come out as owner-qualified names.
  AddObject<TSQL2016Table>(schema.Tables(), 1, "dbo", "Orders");
  AddObject<TSQL2012View>(schema.Views(), 2, "dbo", "vOrders",
                          "CREATE VIEW dbo.vOrders AS SELECT id FROM Orders");
  AddObject<TSQL2014StoredProcedure>(schema.Procedures(), 3, "dbo", "pReport",
                                     "CREATE PROCEDURE dbo.pReport AS SELECT * FROM dbo.vOrders");
  EXPECT_EQ(RoundTrip(schema, TLoadType::ltSQLServer),
            (std::set<std::string>{"dbo.vOrders>dbo.Orders", "dbo.pReport>dbo.vOrders"}));
  // The count shows that the objects themselves came back from the file, the table included.
  EXPECT_EQ(loaded->SchemaItemsList().Count(), 3);
}

TEST_F(DependSnapshotTest, OracleSnapshotGetsItsRows) {
  TOracle12Schema schema;
  AddObject<TOracleTable>(schema.Tables(), 0, "HR", "EMP");
  AddObject<TOraclePackage>(schema.Packages(), 0, "HR", "PAY");
  // The body refers to EMP without an owner and must resolve to HR.EMP. The call PAY.RECALC(1) has
  // to be reported as a dependency on the package HR.PAY, not on an object named RECALC.
  AddObject<TOracleStoredProcedure>(schema.Procedures(), 0, "HR", "RAISE_ALL",
                                    "CREATE PROCEDURE RAISE_ALL IS BEGIN "
                                    "UPDATE EMP SET SAL = SAL * 1.1; PAY.RECALC(1); END;");
  EXPECT_EQ(RoundTrip(schema, TLoadType::ltOracle),
            (std::set<std::string>{"HR.RAISE_ALL>HR.EMP", "HR.RAISE_ALL>HR.PAY"}));
}

} // namespace
} // namespace orv
