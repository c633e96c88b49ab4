// One side of a comparison over a stand-in dialect: what the side reports for each way a connect
// or a load can fail, and what it hands on from a load that succeeds.

#include "loader/load.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/physical_connect.h"
#include "loader/server.h"
#include "model/base_schema.h"
#include "model/model_classes.h"
#include "model/mysql_connection.h"
#include "project/base_project.h"
#include "project/schema_option_families.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orv {
namespace {

/// How the stand-in connection and loader behave in one case.
struct TStandIn {
  // The defaults describe a full success: the connection opens, is supported, gets a loader, and
  // the loader delivers a schema. A case therefore sets only the fields in which it differs.
  bool Opens = true;
  bool Supported = true;
  bool Throws = false;
  std::string ConnectError;
  std::string Notice;
  bool MakesLoader = true;
  bool Loads = true;
  bool GivesSchema = true;
  // An own error changes which text is expected from a failed load. With "bad row" and the alert
  // "x" both set, the result is the fixed "Failed to load schema"; the alert text is expected only
  // when this field is empty.
  std::string LoadError;
  std::vector<std::string> Alerts;
  bool CancelInLoad = false;
  // The interactive lists.
  std::string Listed;
  std::string ListError;
  bool ListThrows = false;
  // Counts close calls. Tests ask for at least one, or for none while the side must stay open, so
  // closing more than once is accepted.
  int Closes = 0;
  // What the loader saw.
  bool SawEncrypt = false;
  bool SawTarget = false;
  bool SawDataLoad = false;
  // Kept for comparing addresses only: it tells whether the loader was given the side's options
  // object or the caller's.
  TOptions* SawOptions = nullptr;
  std::string SawObjFilter;
  std::string SawColFilter;
  TMapList* SawMapList = nullptr;
};
// The connection and the loader are created by factories that receive no test case, so a global is
// how a test configures them beforehand and reads afterwards what they saw. Assigning a fresh
// TStandIn resets both the settings and the records.
TStandIn gStandIn;

class TStandInPhysical : public TBasePhysicalConnect {
public:
  bool IsSupported() const override { return gStandIn.Supported; }
  // The base result is ignored, since the case decides the outcome. The throw comes before the
  // error text is stored, so in a raising case the exception's own message is the only text this
  // method supplies.
  bool OpenConnection(TBaseConnection* AConnection) override {
    TBasePhysicalConnect::OpenConnection(AConnection);
    gStandIn.SawEncrypt = AConnection->Encrypt;
    if (gStandIn.Throws)
      throw std::runtime_error("driver library gone");
    SetErrorMsg(gStandIn.ConnectError);
    return gStandIn.Opens;
  }
  // An arbitrary but recognizable size: the test of a successful load expects the same 65536 on
  // the schema.
  void Set_MaxPacket() override { MaxPacketSize = 65536; }
  std::string ConnectNotice() const override { return gStandIn.Notice; }
  bool CloseConnection() override {
    ++gStandIn.Closes;
    return TBasePhysicalConnect::CloseConnection();
  }
  std::string GetDatabaseList() override { return List(); }
  std::string SchemaList() override { return List(); }
  std::string GetServerDefaults() override { return List(); }

private:
  std::string List() {
    if (gStandIn.ListThrows)
      throw std::runtime_error("lost connection to server during query");
    SetErrorMsg(gStandIn.ListError);
    return gStandIn.Listed;
  }
};

class TStandInLoad : public TLoad {
public:
  using TLoad::TLoad;
  bool LoadSchema() override { return Load(); }
  // Differs from LoadSchema only by the mark it leaves, which is how a test knows which of the two
  // entry points was called.
  bool LoadDataSchema() override {
    gStandIn.SawDataLoad = true;
    return Load();
  }

private:
  // Records what the loader was given before anything can end the load, so those records are
  // filled for failing and cancelled loads too. Then come the alerts, the optional cancel, the
  // error text, the schema and the result.
  bool Load() {
    gStandIn.SawTarget = IsTarget;
    gStandIn.SawOptions = LoadOptions;
    gStandIn.SawMapList = MapList();
    if (PhysicalConnect()) {
      gStandIn.SawObjFilter = PhysicalConnect()->ObjFilter();
      gStandIn.SawColFilter = PhysicalConnect()->ColFilter();
    }
    // The "t" passed here shows up in the expected texts: the alert "three" is reported as
    // "Within:t - three".
    for (const std::string& alert : gStandIn.Alerts)
      AddAlert(alert, TErrorState::esWarning, "t");
    if (gStandIn.CancelInLoad) {
      // The status goes in as progress and is read back after the call, because a cancel arrives
      // through this variable. Returning at once means that a cancelled load stores neither an
      // error text nor a schema.
      TRunStatus status = TRunStatus::rsProgress;
      OnProcess("Loading Tables", 5, 10, status);
      if (status == TRunStatus::rsCancel)
        return false;
    }
    SetErrorMsg(gStandIn.LoadError);
    // Independent of the return value: a load that returns false still sets a schema by default.
    // The failure cases thereby also check that such a schema is not handed on.
    if (gStandIn.GivesSchema)
      SetSchema(std::make_unique<TBaseSchema>());
    return gStandIn.Loads;
  }
};

std::unique_ptr<TBasePhysicalConnect> StandInPhysical(TManagePreferences*) {
  return std::make_unique<TStandInPhysical>();
}

// A null result is a case of its own: the side must then report that it cannot create a loader.
// The check happens per call, so a test can switch it without registering the factory again.
std::unique_ptr<TLoad> StandInLoader(TBasePhysicalConnect& Connect, TManagePreferences*) {
  if (!gStandIn.MakesLoader)
    return nullptr;
  return std::make_unique<TStandInLoad>(&Connect, nullptr);
}

// What one callback delivered, taken out of the command data while the callback runs. Schema is a
// plain pointer used for comparison; the test obtains the schema itself through TakeSchema.
struct TResult {
  TStatusResult Status;
  std::string Text;
  TSchema* Schema = nullptr;
};

class ServerSideTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    // The global outlives each test, so it is reset here; otherwise the settings of the previous
    // test would carry over.
    gStandIn = TStandIn{};
    RegisterPhysicalConnectFactory(TLoadType::ltMySQL, &StandInPhysical);
    RegisterLoaderFactory(TLoadType::ltMySQL, &StandInLoader);
    options.SetOptionsType(TOptionsType::otMySQLComp);
  }
  // The factories are registered outside the fixture and would stay in place after it, so the
  // MySQL registration is run again for whatever follows in this process.
  void TearDown() override { RegisterMySQLLoader(); }

  /// Runs one load of a side and keeps what it reported.
  void Load(TConnectSide Side, bool AsDataLoad = false) {
    // A table test calls this once per case and expects exactly one result each time, so the lists
    // must start empty. The side is new each time as well, and keeps nothing from the case before.
    results.clear();
    progress.clear();
    side = std::make_unique<TServer>(&connection, Side, nullptr, &options);
    side->OnCallback = [this](int, TCUAction, TConnectSide, TCommandData& Data,
                              const TBaseProject*, TStatusResult Status, bool&) {
      results.push_back({Status, CommandText(Data), CommandSchema(Data)});
    };
    // Each progress step becomes one string, for example "Loading Tables @5/10", so that a whole
    // load can be compared as a list with its order and positions.
    side->SetFlow(std::make_unique<TFlowCallback>(
        [this](int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
               TStatusResult, int64_t Pos, int64_t Total) {
          progress.push_back(Msg + " @" + std::to_string(Pos) + "/" + std::to_string(Total));
          // Cancels from inside the callback, while the loader is still waiting in OnProcess. That
          // is what lets the loader see the cancelled status as soon as the call returns.
          if (gStandIn.CancelInLoad && Msg == "Loading Tables")
            side->DoCancel();
        }));
    side->LoadSchema(AsDataLoad);
  }

  TMySQLConnection connection;
  TOptions options;
  // Declared after the connection and the options because it is given their addresses: members are
  // destroyed in reverse order, so the side goes first.
  std::unique_ptr<TServer> side;
  std::vector<TResult> results;
  std::vector<std::string> progress;
};

// A notice from a connect that succeeded. None of the expected failure texts below contains it, so
// a notice leaking into a later failure would break the comparison.
constexpr const char* kSSLNotice =
    "PGSSLAUTO:1|Connection successful. SQL Larch enabled SSL automatically because the server "
    "rejected the unencrypted connection.";

TEST_F(ServerSideTest, EachFailureOfALoadIsReportedOnceWithItsText) {
  struct TCase {
    const char* Name;
    std::function<void(TStandIn&)> Set;
    bool AsDataLoad;
    std::string Text;
    TStatusResult Status;
  };
  // The status tells the stage that failed: cases that end at the connect expect srCmdFail, and
  // those that get past it, from the missing loader on, expect srCmdFailErr.
  const TCase cases[] = {
      // The connect stores its own text first, so the load's fixed text is not the one shown.
      {"refused", [](TStandIn& S) { S.Opens = false; S.ConnectError = "Access denied"; }, false,
       "Source database connect failed: Access denied", TStatusResult::srCmdFail},
      {"unsupported, silent", [](TStandIn& S) { S.Supported = false; }, false,
       "Connected successfully but this server version is not supported.",
       TStatusResult::srCmdFail},
      {"unsupported, says why",
       [](TStandIn& S) { S.Supported = false; S.ConnectError = "MySQL 4.1 is too old"; }, false,
       "MySQL 4.1 is too old", TStatusResult::srCmdFail},
      {"driver raises", [](TStandIn& S) { S.Throws = true; }, false, "driver library gone",
       TStatusResult::srCmdFail},
      {"no loader", [](TStandIn& S) { S.MakesLoader = false; }, false,
       "Cannot create a schema loader component", TStatusResult::srCmdFailErr},
      // A loader that names no error of its own is explained by its last alert.
      {"alerts only", [](TStandIn& S) { S.Loads = false; S.Alerts = {"one", "two", "three"}; },
       false, "Within:t - three", TStatusResult::srCmdFailErr},
      {"own error", [](TStandIn& S) { S.Loads = false; S.LoadError = "bad row"; S.Alerts = {"x"}; },
       false, "Failed to load schema", TStatusResult::srCmdFailErr},
      {"data load", [](TStandIn& S) { S.Loads = false; }, true, "Failed to load data schema",
       TStatusResult::srCmdFailErr},
      {"no schema", [](TStandIn& S) { S.GivesSchema = false; }, false, "Schema was not loadaed",
       TStatusResult::srCmdFailErr},
      // A connect that switched SSL on by itself succeeded: its notice is no failure of the
      // load, and each later failure is still told with its own text.
      {"SSL notice, no loader",
       [](TStandIn& S) { S.Notice = kSSLNotice; S.MakesLoader = false; }, false,
       "Cannot create a schema loader component", TStatusResult::srCmdFailErr},
      {"SSL notice, alerts only",
       [](TStandIn& S) { S.Notice = kSSLNotice; S.Loads = false; S.Alerts = {"one", "two"}; },
       false, "Within:t - two", TStatusResult::srCmdFailErr},
      {"SSL notice, load fails", [](TStandIn& S) { S.Notice = kSSLNotice; S.Loads = false; },
       false, "Failed to load schema", TStatusResult::srCmdFailErr},
      {"SSL notice, data load fails",
       [](TStandIn& S) { S.Notice = kSSLNotice; S.Loads = false; }, true,
       "Failed to load data schema", TStatusResult::srCmdFailErr},
      {"SSL notice, no schema",
       [](TStandIn& S) { S.Notice = kSSLNotice; S.GivesSchema = false; }, false,
       "Schema was not loadaed", TStatusResult::srCmdFailErr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Set changes only a few fields, so without this reset a case would also run with the failures
    // of the ones before it.
    gStandIn = TStandIn{};
    c.Set(gStandIn);
    Load(TConnectSide::csiSource, c.AsDataLoad);
    // Must be fatal, since the next lines index the first result. It ends the whole test, so the
    // cases after a failing one do not run.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Status, c.Status);
    EXPECT_EQ(results[0].Text, c.Text);
    EXPECT_EQ(side->TakeSchema(), nullptr);
  }
}

TEST_F(ServerSideTest, ALoadedSchemaCarriesTheLoadersAlertsAndTheConnectionsPacketSize) {
  // The SQL Server load options are the ones that store the encryption switch.
  options.SetOptionsType(TOptionsType::otSSComp);
  options.LoadOptions()->EncryptedConnection = true;
  gStandIn.Alerts = {"first", "second"};
  Load(TConnectSide::csiTarget);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status, TStatusResult::srLoadDone);
  auto schema = side->TakeSchema();
  ASSERT_NE(schema, nullptr);
  EXPECT_EQ(results[0].Schema, schema.get());
  // The loader's alerts are inserted last first.
  ASSERT_EQ(schema->SchemaAlerts().Count(), 2);
  EXPECT_EQ(schema->SchemaAlerts().Items(0)->Msg, "Within:t - second");
  EXPECT_EQ(schema->SchemaAlerts().Items(1)->Msg, "Within:t - first");
  EXPECT_EQ(schema->MaxPacketSize, 65536);
  EXPECT_TRUE(gStandIn.SawEncrypt) << "the load options ask for an encrypted connection";
  EXPECT_TRUE(gStandIn.SawTarget);
  EXPECT_EQ(gStandIn.SawOptions, side->LoadOptions()) << "the side's own copy, not the project's";
  EXPECT_NE(gStandIn.SawOptions, &options);
  const std::vector<std::string> expected = {
      "Connecting to database... @1/100",        "Starting Schema Load... @1/100",
      "Completed Target Schema Load... @80/100", "Begin scanning for Target dependencies... @90/100",
      "Analyzing Target dependencies... @93/100", "Mapping Target dependencies... @96/100",
      "Completed Target Analysis... @100/100",   "Completed Target load... @100/100"};
  EXPECT_EQ(progress, expected);
}

// A live side hands the project's load filters to its connection, where the catalog queries
// read them, and the project's name map to its loader; the options are the side's own copy.
TEST_F(ServerSideTest, AProjectsFiltersAndNameMapReachTheLoad) {
  // Declared before the side, which is given its address, so it outlives it. The fixture's Load is
  // not used because it builds the side from bare options, without a project to take filters and a
  // map from.
  TBaseProject project;
  project.SetOptions(std::make_unique<TOptions>());
  project.Options()->SetOptionsType(TOptionsType::otMySQLComp);
  project.SetObjectLoadFilter("tmp%,{Trigger}");
  project.SetColumnLoadFilter("audit_%");
  project.MapList()->SetActive(true);
  std::vector<TStatusResult> statuses;
  TServer side(&connection, TConnectSide::csiSource, nullptr, &project);
  side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData&, const TBaseProject*,
                        TStatusResult Status, bool&) { statuses.push_back(Status); };
  side.LoadSchema(false);
  // Comparing the whole list checks the number of results along with the status: a second report
  // would fail here too.
  ASSERT_EQ(statuses, std::vector<TStatusResult>{TStatusResult::srLoadDone});
  EXPECT_EQ(gStandIn.SawObjFilter, "tmp%,{Trigger}");
  EXPECT_EQ(gStandIn.SawColFilter, "audit_%");
  // The same address is expected, so the loader works on the project's own map, while the options
  // two lines below must be a different object.
  EXPECT_EQ(gStandIn.SawMapList, project.MapList());
  EXPECT_EQ(gStandIn.SawOptions, side.LoadOptions());
  EXPECT_NE(gStandIn.SawOptions, project.Options());
}

// A kind that is switched on but has no connection made for it says so, and a load of it
// reports that text as its failure.
TEST_F(ServerSideTest, AKindWithoutAConnectionImplementationIsNotSupported) {
  RegisterPhysicalConnectFactory(TLoadType::ltMySQL, nullptr);
  TServer side(&connection, TConnectSide::csiSource, nullptr, &options);
  // The same cause is tested by two routes. A direct connect returns srNotSupported and leaves the
  // text on the side; the load below reports that text through the callback, but with srCmdFail.
  EXPECT_EQ(side.Connect(), TStatusResult::srNotSupported);
  EXPECT_EQ(side.ErrorMsg(), "No physical connection implementation is available.");
  std::vector<std::pair<TStatusResult, std::string>> reported;
  side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                        TStatusResult Status, bool&) { reported.emplace_back(Status, CommandText(Data)); };
  side.LoadSchema(false);
  const std::vector<std::pair<TStatusResult, std::string>> expected = {
      {TStatusResult::srCmdFail, "No physical connection implementation is available."}};
  EXPECT_EQ(reported, expected);
  EXPECT_EQ(side.PhysicalConnect(), nullptr);
}

TEST_F(ServerSideTest, ADataLoadUsesTheLoadersDataSchemaAndReportsAsASchemaLoad) {
  TCUAction reported = TCUAction::taLoadData;
  Load(TConnectSide::csiSource, /*AsDataLoad=*/true);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status, TStatusResult::srLoadDone);
  EXPECT_TRUE(gStandIn.SawDataLoad);
  reported = side->Action;
  EXPECT_EQ(reported, TCUAction::taLoadSchema);
}

// The loader returns false here just as in a failed load, which would report "Failed to load
// schema". The cancel makes the difference: no result at all is expected, and no progress after
// the step in which it happened.
TEST_F(ServerSideTest, ACancelDuringTheLoadersOwnProgressEndsTheLoadWithoutAResult) {
  gStandIn.CancelInLoad = true;
  Load(TConnectSide::csiSource);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(side->TakeSchema(), nullptr);
  EXPECT_EQ(progress.back(), "Loading Tables @5/10");
}

// A connection test says what the connect did: a setting it changed by itself (the PostgreSQL
// SSL switch) is told in place of the plain success, and the side is closed afterwards.
TEST_F(ServerSideTest, AConnectionTestReportsTheConnectsOwnNoticeOrItsFailure) {
  struct TCase {
    const char* Name;
    std::function<void(TStandIn&)> Set;
    TStatusResult Status;
    std::string Text;
  };
  // The statuses are finer than those of a load: an unsupported server gives srNotSupported and a
  // refused or raising connect srConnectError, where a load reports srCmdFail for all three. The
  // texts are the same.
  const TCase cases[] = {
      {"plain", [](TStandIn&) {}, TStatusResult::srConnected, "Connected successfully"},
      {"notice", [](TStandIn& S) { S.Notice = "PGSSLAUTO:1|Connection successful."; },
       TStatusResult::srConnected, "PGSSLAUTO:1|Connection successful."},
      {"unsupported", [](TStandIn& S) { S.Supported = false; }, TStatusResult::srNotSupported,
       "Connected successfully but this server version is not supported."},
      {"refused", [](TStandIn& S) { S.Opens = false; S.ConnectError = "Access denied"; },
       TStatusResult::srConnectError, "Source database connect failed: Access denied"},
      {"raises", [](TStandIn& S) { S.Throws = true; }, TStatusResult::srConnectError,
       "driver library gone"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    gStandIn = TStandIn{};
    c.Set(gStandIn);
    std::vector<std::pair<TStatusResult, std::string>> results;
    TServer side(&connection, TConnectSide::csiSource, nullptr, &options);
    side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                          TStatusResult Status, bool&) {
      results.emplace_back(Status, CommandText(Data));
    };
    side.TestConnection();
    const std::vector<std::pair<TStatusResult, std::string>> expected = {{c.Status, c.Text}};
    EXPECT_EQ(results, expected);
    // Checked while the side still exists, so the close must come from the connection test and not
    // from the side's destruction. It holds for the refused and raising connects too.
    EXPECT_GE(gStandIn.Closes, 1) << "the test leaves no connection open";
  }
}

TEST_F(ServerSideTest, EachInteractiveRequestEndsInOneResultWithItsStatus) {
  enum class TRequest { Databases, Schemas, Defaults, Prepare };
  struct TCase {
    const char* Name;
    TRequest Request;
    std::function<void(TStandIn&)> Set;
    // Empty when a request is expected to report nothing, as for a data load that was prepared
    // successfully.
    std::vector<std::pair<TStatusResult, std::string>> Results;
  };
  const auto ok = [](TStandIn& S) { S.Listed = "sales,stock"; };
  const auto refused = [](TStandIn& S) { S.Opens = false; S.ConnectError = "Access denied"; };
  const auto list_fails = [](TStandIn& S) { S.ListError = "SHOW DATABASES denied"; };
  const auto list_raises = [](TStandIn& S) { S.ListThrows = true; };
  const std::string lost = "lost connection to server during query";
  const std::string refusal = "Source database connect failed: Access denied";
  // One cause gives different statuses by request. A refused connect is srConnectError for
  // databases, srConnectFail for schemas and defaults, and srCmdFail for the preparation; for
  // defaults the text is just "failed". A list that fails is srCmdFail, but srCmdFailErr for
  // defaults.
  const TCase cases[] = {
      {"databases", TRequest::Databases, ok, {{TStatusResult::srCmdSuccess, "sales,stock"}}},
      {"databases, refused", TRequest::Databases, refused, {{TStatusResult::srConnectError, refusal}}},
      {"databases, list fails", TRequest::Databases, list_fails,
       {{TStatusResult::srCmdFail, "SHOW DATABASES denied"}}},
      {"databases, list raises", TRequest::Databases, list_raises, {{TStatusResult::srCmdFailErr, lost}}},
      {"schemas", TRequest::Schemas, ok, {{TStatusResult::srCmdSuccess, "sales,stock"}}},
      {"schemas, refused", TRequest::Schemas, refused, {{TStatusResult::srConnectFail, refusal}}},
      {"schemas, list fails", TRequest::Schemas, list_fails,
       {{TStatusResult::srCmdFail, "SHOW DATABASES denied"}}},
      {"schemas, list raises", TRequest::Schemas, list_raises, {{TStatusResult::srCmdFailErr, lost}}},
      {"defaults", TRequest::Defaults, ok, {{TStatusResult::srCmdSuccess, "sales,stock"}}},
      {"defaults, refused", TRequest::Defaults, refused, {{TStatusResult::srConnectFail, "failed"}}},
      {"defaults, list fails", TRequest::Defaults, list_fails,
       {{TStatusResult::srCmdFailErr, "SHOW DATABASES denied"}}},
      {"prepare", TRequest::Prepare, ok, {}},
      {"prepare, refused", TRequest::Prepare, refused, {{TStatusResult::srCmdFail, refusal}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    gStandIn = TStandIn{};
    c.Set(gStandIn);
    // Set again for each case because the connection is shared by all of them and loading the
    // databases leaves its database name empty.
    connection.SetDatabase("sales");
    std::vector<std::pair<TStatusResult, std::string>> results;
    std::string listed;
    {
      // The inner block destroys the side before the results are compared, so a report made during
      // its destruction would be counted as well. The results are declared outside it because the
      // callback writes to them.
      TServer side(&connection, TConnectSide::csiSource, nullptr, &options);
      side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                            TStatusResult Status, bool&) {
        results.emplace_back(Status, CommandText(Data));
      };
      switch (c.Request) {
      case TRequest::Databases:
        listed = side.LoadDatabases();
        // The server is asked without a database; the controller's copy keeps it cleared.
        EXPECT_EQ(connection.Database(), "");
        // The list is also the request's result.
        if (!results.empty() && results[0].first == TStatusResult::srCmdSuccess) {
          EXPECT_EQ(listed, results[0].second);
        }
        break;
      case TRequest::Schemas:
        side.LoadSchemaNames();
        EXPECT_EQ(connection.Database(), "sales");
        break;
      case TRequest::Defaults:
        side.LoadServerDefaults();
        EXPECT_EQ(connection.Database(), "sales") << "put back after the defaults";
        break;
      case TRequest::Prepare:
        side.PrepareDataLoad();
        // After a refused connect there is no open side to keep, so the check applies only when
        // the connection opened.
        if (gStandIn.Opens) {
          EXPECT_EQ(gStandIn.Closes, 0) << "the data comparison reads through the open side";
        }
        break;
      }
      // A request that reached the server leaves no connection open behind it, whatever the
      // list did; only the data comparison's keeps its side open.
      if (gStandIn.Opens && c.Request != TRequest::Prepare) {
        EXPECT_GE(gStandIn.Closes, 1) << "closed before the side goes";
      }
    }
    EXPECT_EQ(results, c.Results);
  }
}

} // namespace
} // namespace orv
