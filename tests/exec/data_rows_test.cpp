#include "exec/data_rows.h"

#include "core/base_object.h"
#include "model/pg_connection.h"
#include "project/project_list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orv {
namespace {

/// Keeps every hand-over: the connection's query fields as they were, and the callback, so
/// that a test replays the worker's reports into it.
class TRecordingInteract : public TInteractService {
public:
  struct TCall {
    std::string Query, Filename;
    int32_t MaxRecords = 0;
    TExecScriptWorkflow Workflow = TExecScriptWorkflow::eswScriptBatch;
    TInteractCallback Callback;
    /// Reports delivered while the worker waits.
    bool Synchronous = false;
  };
  void Interact(int, const TBaseConnection& Connection, const std::string& QueryFilename,
                TInteractCallback Callback) override {
    Calls.push_back({Connection.ObjectQuery, QueryFilename, Connection.MaxRecords,
                     Connection.ExecScriptWorkflow, std::move(Callback)});
  }
  void InteractWithSync(int ID, const TBaseConnection& Connection, const std::string& QueryFilename,
                        TInteractCallback Callback) override {
    Interact(ID, Connection, QueryFilename, std::move(Callback));
    Calls.back().Synchronous = true;
  }
  std::vector<TCall> Calls;
};

/// A recorded report sequence, one report per word: "H2" a header of 2 columns, "R250" 250
/// rows, "d" the end of one statement's rows, "D" the end of the run, "C" a cancelled end,
/// "S" a stopped end, "E:text", "X:text", "P:text" an error, an executed batch, a print.
/// Returns the DoCancel answers, one per report delivered.
std::vector<bool> Replay(const TInteractCallback& Callback, const std::string& Sequence) {
  std::vector<bool> answers;
  std::istringstream words(Sequence);
  std::string word;
  auto deliver = [&](TInteractReport Report) {
    bool do_cancel = false;
    Callback(1, Report, do_cancel);
    answers.push_back(do_cancel);
  };
  while (words >> word) {
    TInteractReport report;
    const char kind = word[0];
    const std::string rest = word.size() > 2 ? word.substr(2) : std::string();
    if (kind == 'H') {
      report.Status = TDataStatus::dsHeader;
      report.Header = std::make_unique<TRowHeader>();
      for (int i = 0; i < std::stoi(word.substr(1)); ++i)
        report.Header->ColHeader.push_back({i, "c" + std::to_string(i), 0, 10, 0, -1, "String"});
      deliver(std::move(report));
    } else if (kind == 'R') {
      for (int i = 0; i < std::stoi(word.substr(1)); ++i) {
        TInteractReport row;
        row.Status = TDataStatus::dsRow;
        row.Row = std::make_unique<TRowData>();
        row.Row->ColData = {std::to_string(i), "x"};
        deliver(std::move(row));
      }
    } else if (kind == 'd') {
      report.Status = TDataStatus::dsDone;
      report.Row = std::make_unique<TRowData>();
      deliver(std::move(report));
    } else if (kind == 'D' || kind == 'C' || kind == 'S') {
      report.Status = kind == 'D'   ? TDataStatus::dsDone
                      : kind == 'C' ? TDataStatus::dsCancelDone
                                    : TDataStatus::dsStopped;
      deliver(std::move(report));
    } else {
      report.Status = kind == 'E'   ? TDataStatus::dsError
                      : kind == 'X' ? TDataStatus::dsExecute
                                    : TDataStatus::dsPrint;
      report.Msg = rest;
      report.Row = std::make_unique<TRowData>();
      report.Row->ColData = {rest, "0"};
      deliver(std::move(report));
    }
  }
  return answers;
}

struct TRowsFixture : ::testing::Test {
  TProjectListItem Item;
  TPGConnection Connection;
  TRecordingInteract Service;
  std::vector<std::string> Events;

  TRowsFixture() { Item.SetAskSrcPassword(false); }
  void Watch(TDataRows& Rows) {
    Rows.OnHeader = [this](TDataRows&) { Events.push_back("header"); };
    Rows.OnRowUpdate = [this](TDataRows& R) {
      Events.push_back("rows " + std::to_string(R.RowCount(R.ElementCount() - 1)));
    };
    Rows.OnDone = [this](TDataRows&) { Events.push_back("done"); };
    auto message = [this](const char* Kind) {
      return [this, Kind](TDataRows&, const std::string& Msg, int32_t, TDataStatus&,
                          const TRowData*) { Events.push_back(std::string(Kind) + " " + Msg); };
    };
    Rows.OnDataError = message("error");
    Rows.OnDataExecute = message("execute");
    Rows.OnDataPrint = message("print");
  }
};

TEST_F(TRowsFixture, TwoHundredFiftyRowsRefreshAtTheFirstAndHundredthRowAndAtTheEnd) {
  TDataRows rows(&Item, &Connection, nullptr, &Service);
  Watch(rows);
  ASSERT_TRUE(rows.RunQuery("select * from t", 1000, /*FromFile=*/false));
  ASSERT_EQ(Service.Calls.size(), 1u);
  EXPECT_EQ(Service.Calls[0].Query, "select * from t");
  EXPECT_EQ(Service.Calls[0].MaxRecords, 1000);
  EXPECT_EQ(Service.Calls[0].Workflow, TExecScriptWorkflow::eswAdHocQuery);
  EXPECT_TRUE(Service.Calls[0].Synchronous) << "a data query's reports are taken while the worker waits";
  EXPECT_TRUE(rows.LoadStarted());

  Replay(Service.Calls[0].Callback, "H2 R250 d D");
  EXPECT_EQ(Events, (std::vector<std::string>{"header", "rows 1", "rows 100", "rows 250", "done"}));
  EXPECT_EQ(rows.RowCount(0), 250);
  EXPECT_TRUE(rows.LoadCompleted());
  EXPECT_FALSE(rows.LoadStarted());
  EXPECT_FALSE(rows.WasCancelled());
  EXPECT_GT(rows.LastLoaded(), 0);
}

TEST_F(TRowsFixture, TwoResultSetsAndTheChosenSet) {
  TDataElementsList list;
  list.Service = &Service;
  list.SetActiveElement(2);
  TDataRows* rows = list.GetOrNewDataRows(&Item, &Connection, nullptr);
  ASSERT_TRUE(rows->RunQuery("select 1; select 2, 3", -1, false));
  EXPECT_EQ(Service.Calls[0].MaxRecords, -1);
  Replay(Service.Calls[0].Callback, "H1 R3 d H2 R5 d D");
  EXPECT_EQ(rows->ElementCount(), 2);
  EXPECT_EQ(rows->RowCount(0), 3);
  EXPECT_EQ(rows->RowCount(1), 5);

  // The chosen set is applied to ad-hoc rows when they become active.
  ASSERT_EQ(list.GetDataRows(nullptr), rows);
  EXPECT_EQ(rows->GetElement(0).PHeader->ColHeader.size(), 2u);
  EXPECT_EQ(list.ActiveRows(0)->size(), 5u);
  EXPECT_EQ(list.GetLastElement(), 1);
}

TEST_F(TRowsFixture, ElementAccessOutOfRangeAndWithoutSets) {
  TDataRows rows(&Item, &Connection, nullptr, &Service);
  EXPECT_EQ(rows.RowCount(0), -1);
  EXPECT_FALSE(rows.GetElement(0).PHeader);
  EXPECT_FALSE(rows.GetElement(0).HasRowList);
  rows.RunQuery("q", 10, false);
  Replay(Service.Calls[0].Callback, "H1 R2 H3 R4 D");
  // No chosen set: a number beyond the sets gives the first one.
  EXPECT_EQ(rows.GetElement(5).PHeader->ColHeader.size(), 1u);
  EXPECT_EQ(rows.RowCount(5), 2);
  EXPECT_FALSE(rows.HasElementsFor(2));
  EXPECT_TRUE(rows.HasElementsFor(1));
  rows.ResetDisplayWidth();
  EXPECT_EQ(rows.GetElement(1).PHeader->ColHeader[2].DisplayWidth, -1);
}

TEST_F(TRowsFixture, ReportsWithoutTheirRecordOrBeforeAHeaderChangeNothing) {
  TDataRows rows(&Item, &Connection, nullptr, &Service);
  Watch(rows);
  rows.RunQuery("q", 10, false);
  auto& callback = Service.Calls[0].Callback;
  Replay(callback, "R3");
  TInteractReport no_header;
  no_header.Status = TDataStatus::dsHeader;
  bool do_cancel = false;
  callback(1, no_header, do_cancel);
  EXPECT_EQ(rows.ElementCount(), 0);
  EXPECT_TRUE(Events.empty());
  Replay(callback, "D");
  // No header arrived: no row update at the end.
  EXPECT_EQ(Events, (std::vector<std::string>{"done"}));
}

// The connection marks the rows of a result whose first rows come slowly with the header
// status, so that they show at once: such a report carries a row, never a header, and the row
// belongs to the last result set like any other.
TEST_F(TRowsFixture, ASlowRowMarkedWithTheHeaderStatusIsKeptAsARow) {
  TDataRows rows(&Item, &Connection, nullptr, &Service);
  Watch(rows);
  rows.RunQuery("q", 10, false);
  auto& callback = Service.Calls[0].Callback;
  Replay(callback, "H2");
  TInteractReport slow;
  slow.Status = TDataStatus::dsHeader;
  slow.Row = std::make_unique<TRowData>();
  slow.Row->ColData = {"1", "late"};
  bool do_cancel = false;
  callback(1, slow, do_cancel);
  EXPECT_EQ(rows.ElementCount(), 1);
  ASSERT_EQ(rows.RowCount(0), 1);
  EXPECT_EQ(rows.GetElement(0).RowList[0]->ColData[1], "late");
  Replay(callback, "R1 D");
  EXPECT_EQ(rows.RowCount(0), 2);
  EXPECT_EQ(Events, (std::vector<std::string>{"header", "rows 1", "rows 2", "done"}));
}

TEST_F(TRowsFixture, ALateDoneAfterACancelledEndIsIgnored) {
  TDataRows rows(&Item, &Connection, nullptr, &Service);
  Watch(rows);
  rows.RunQuery("q", 10, false);
  Replay(Service.Calls[0].Callback, "H1 R1 C D");
  EXPECT_TRUE(rows.WasCancelled());
  EXPECT_TRUE(rows.LoadCompleted());
  EXPECT_EQ(Events, (std::vector<std::string>{"header", "rows 1", "done"}));
}

TEST_F(TRowsFixture, StopRequestIsAnsweredAtTheNextReport) {
  TDataRows rows(&Item, &Connection, nullptr, &Service);
  rows.RunQuery("q", 10, false);
  auto& callback = Service.Calls[0].Callback;
  EXPECT_EQ(Replay(callback, "H1 R1"), (std::vector<bool>{false, false}));
  rows.StopLoad = true;
  EXPECT_EQ(Replay(callback, "R1 S"), (std::vector<bool>{true, false}));
  EXPECT_TRUE(rows.WasCancelled());
  EXPECT_FALSE(rows.StopLoad);

  // The worker's plain end was queued before it saw the request: still a cancelled load.
  Events.clear();
  Watch(rows);
  rows.RunQuery("q", 10, false);
  Replay(Service.Calls[1].Callback, "H1");
  rows.StopLoad = true;
  EXPECT_EQ(Replay(Service.Calls[1].Callback, "R1 D"), (std::vector<bool>{true, false}));
  EXPECT_TRUE(rows.WasCancelled());
  EXPECT_EQ(Events, (std::vector<std::string>{"header", "rows 1", "done"}));

  // A stop asked for after the last report changes nothing: the load had ended complete.
  rows.RunQuery("q", 10, false);
  Replay(Service.Calls[2].Callback, "H1 R1 D");
  EXPECT_FALSE(rows.WasCancelled());
}

TEST_F(TRowsFixture, MessagesPrintsAndErrorsReachTheirEvents) {
  TDataRows rows(&Item, &Connection, nullptr, &Service);
  Watch(rows);
  rows.RunQuery("q", 10, false);
  Replay(Service.Calls[0].Callback, "X:ok P:hello E:bad D");
  EXPECT_EQ(Events,
            (std::vector<std::string>{"execute ok", "print hello", "error bad", "done"}));
  EXPECT_TRUE(rows.HasError());
  EXPECT_TRUE(rows.HasExecMsg());
}

TEST_F(TRowsFixture, NoPasswordOrNoEntryStartsNothing) {
  Item.SetAskSrcPassword(true);
  TDataRows rows(&Item, &Connection, nullptr, &Service);
  Watch(rows);
  EXPECT_FALSE(rows.RunQuery("q", 10, false));
  EXPECT_EQ(Events, (std::vector<std::string>{"error There is no password for this connection"}));
  EXPECT_TRUE(Service.Calls.empty());
  EXPECT_FALSE(rows.LoadStarted());
  // The quick query has no password check.
  EXPECT_TRUE(rows.ExecQuery("q"));
  EXPECT_EQ(Service.Calls.at(0).MaxRecords, 10);

  TDataRows orphan(nullptr, &Connection, nullptr, &Service);
  EXPECT_FALSE(orphan.RunQuery("q", 10, false));
  EXPECT_EQ(Service.Calls.size(), 1u);
}

TEST_F(TRowsFixture, AFileRunHandsOverTheFileName) {
  TDataRows rows(&Item, &Connection, nullptr, &Service);
  rows.RunQuery("/tmp/x.sql", -1, /*FromFile=*/true);
  EXPECT_EQ(Service.Calls.at(0).Filename, "/tmp/x.sql");
  EXPECT_EQ(Service.Calls.at(0).Query, "");
}

// ---- a cleared or freed load's later reports ---------------------------------------------------

TEST_F(TRowsFixture, ReportsOfAClearedLoadAreDroppedAndCancelled) {
  TDataRows rows(&Item, &Connection, nullptr, &Service);
  Watch(rows);
  rows.RunQuery("q", 10, false);
  auto first = Service.Calls[0].Callback;
  Replay(first, "H1 R1");
  rows.Clear();
  Events.clear();
  EXPECT_EQ(Replay(first, "R1 H2 D"), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(rows.ElementCount(), 0);
  EXPECT_TRUE(Events.empty());

  // A new load of the same rows takes reports of its own only.
  rows.RunQuery("q2", 10, false);
  Replay(first, "H1 R5");
  EXPECT_EQ(rows.ElementCount(), 0);
  Replay(Service.Calls[1].Callback, "H1 R2 D");
  EXPECT_EQ(rows.RowCount(0), 2);
}

TEST_F(TRowsFixture, ReportsOfAFreedLoadAreDroppedAndCancelled) {
  TInteractCallback callback;
  {
    TDataRows rows(&Item, &Connection, nullptr, &Service);
    rows.RunQuery("q", 10, false);
    callback = Service.Calls[0].Callback;
    Replay(callback, "H1 R1");
  }
  // Under ASan a write into the freed rows would fail here.
  EXPECT_EQ(Replay(callback, "R3 D"), (std::vector<bool>{true, true, true, true}));
}

// ---- the list: caching, trimming and the wait of Clear -----------------------------------------

struct TListFixture : TRowsFixture {
  TDataElementsList List;
  TDateTime Clock = 46000.0;
  std::vector<std::unique_ptr<TBaseObject>> Objects;

  TListFixture() {
    List.Service = &Service;
    List.Now = [this] { return Clock; };
  }
  TBaseObject* NewObject(const std::string& Name) {
    Objects.push_back(std::make_unique<TBaseObject>());
    Objects.back()->SetName(Name);
    return Objects.back().get();
  }
  /// A completed load of a new object, finished Age minutes before the clock.
  TDataRows& Loaded(const std::string& Name, double AgeMinutes) {
    TDataRows* rows = List.GetOrNewDataRows(&Item, &Connection, NewObject(Name));
    rows->MarkCompleted(Clock - AgeMinutes / 1440.0);
    return *rows;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < List.Count(); ++i)
      names.push_back(List.At(i).LoadObject->GetName());
    return names;
  }
};

TEST_F(TListFixture, ElevenLoadsAreTrimmedToTheTenNewestAndTheShownRowsStay) {
  for (int i = 0; i < 11; ++i)
    Loaded("t" + std::to_string(i), 11 - i); // t0 is the oldest
  List.ClearActive();
  List.CheckForRemoveExcess();
  EXPECT_EQ(List.Count(), 10);
  EXPECT_EQ(Names().back(), "t1");
  for (const std::string& name : Names())
    EXPECT_NE(name, "t0");

  // The shown rows stay even when they are among the oldest.
  Loaded("t11", 0);
  List.GetDataRows(List.At(9).LoadObject); // t1, the oldest now
  List.RemoveExcessDataRows();
  EXPECT_EQ(List.Count(), 11);
  EXPECT_EQ(List.ActiveDataRows()->LoadObject->GetName(), "t1");
}

TEST_F(TListFixture, TrimmingWaitsWhileALoadRunsAndKeepsRowsThatNeverFinished) {
  for (int i = 0; i < 11; ++i)
    Loaded("t" + std::to_string(i), 11 - i);
  TDataRows* running = List.GetOrNewDataRows(&Item, &Connection, NewObject("run"));
  running->RunQuery("q", 10, false);
  List.ClearActive();
  List.RemoveExcessDataRows();
  EXPECT_EQ(List.Count(), 12);
  Replay(Service.Calls[0].Callback, "H1");
  TDataRows* never = List.GetOrNewDataRows(&Item, &Connection, NewObject("never"));
  (void)never;
  running->Clear(); // not running any more, and never completed
  List.ClearActive();
  List.RemoveExcessDataRows();
  EXPECT_EQ(List.Count(), 12); // ten newest + two that never finished
}

TEST_F(TListFixture, OldRowsGoByAgeButOnlyDownToTen) {
  for (int i = 0; i < 12; ++i)
    Loaded("t" + std::to_string(i), i < 3 ? 20 : 1);
  List.ClearActive();
  List.RemoveOldDataRows(10);
  // The removal that takes the list below ten is the last one.
  EXPECT_EQ(List.Count(), 9);

  // RemoveOldDataRows(0) runs the count trimming only.
  Loaded("n", 30);
  Loaded("m", 40);
  List.ClearActive();
  List.RemoveOldDataRows(0);
  EXPECT_EQ(List.Count(), 10);
  EXPECT_EQ(Names().back(), "n");
}

TEST_F(TListFixture, ForcedRefreshEmptiesTheHeldRowsAndKeepsThemListed) {
  TBaseObject* t = NewObject("t");
  TDataRows* rows = List.GetOrNewDataRows(&Item, &Connection, t);
  rows->RunQuery("q", 10, false);
  Replay(Service.Calls[0].Callback, "H1 R2 D");
  EXPECT_EQ(List.CheckForRequiresRefresh(false, t), 0);
  EXPECT_EQ(List.CheckForRequiresRefresh(true, t), -1);
  EXPECT_EQ(List.Count(), 1);
  EXPECT_EQ(rows->ElementCount(), 0);
  EXPECT_EQ(List.ActiveDataRows(), nullptr);
  EXPECT_EQ(List.CheckForRequiresRefresh(false, nullptr), -1);
}

TEST_F(TListFixture, ClearFreesTheRowsAtOnceAndDropsTheLoadsLaterReports) {
  TDataRows* rows = List.GetOrNewDataRows(&Item, &Connection, NewObject("slow"));
  Watch(*rows);
  rows->RunQuery("q", 10, false);
  auto callback = Service.Calls[0].Callback;
  Replay(callback, "H1 R1");
  Events.clear();
  const TDateTime started = Clock;
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_FALSE(List.IsActive());
  EXPECT_EQ(Clock, started) << "no wait for the load";
  // The worker reports at last: dropped and told to stop, and nobody hears of it.
  EXPECT_EQ(Replay(callback, "R1 C"), (std::vector<bool>{true, true}));
  EXPECT_TRUE(Events.empty());
}

TEST_F(TListFixture, AStopReachesTheLoadAtItsNextReportAndItsEndStillArrives) {
  TDataRows* rows = List.GetOrNewDataRows(&Item, &Connection, NewObject("t"));
  rows->RunQuery("q", 10, false);
  auto callback = Service.Calls[0].Callback;
  List.StopAll();
  EXPECT_TRUE(List.IsActive()) << "the load ends when it says so";
  // The pending report sees the stop request; the worker then ends as cancelled.
  EXPECT_EQ(Replay(callback, "R1"), (std::vector<bool>{true}));
  Replay(callback, "C");
  EXPECT_FALSE(List.IsActive());
  EXPECT_TRUE(rows->WasCancelled());
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
}

TEST_F(TListFixture, ActiveRowsAccessAndColumnWidths) {
  TDataRows* rows = List.GetOrNewDataRows(&Item, &Connection, NewObject("t"));
  EXPECT_FALSE(List.ActiveHasHeader(0));
  EXPECT_EQ(List.ActiveHeader(0), nullptr);
  EXPECT_EQ(List.GetFirstElement(), -1);
  rows->RunQuery("q", 10, false);
  Replay(Service.Calls[0].Callback, "H2 R3");
  EXPECT_TRUE(List.IsActive());
  EXPECT_FALSE(List.ActiveLoadComplete(0));
  Replay(Service.Calls[0].Callback, "D");
  EXPECT_TRUE(List.ActiveHasHeader(0));
  EXPECT_TRUE(List.ActiveLoadComplete(0));
  EXPECT_EQ(List.ActiveRows(0)->size(), 3u);
  List.ActiveColumnStoreResize(1, 77, 0);
  List.ActiveColumnStoreResize(2, 99, 0); // beyond the header: ignored
  EXPECT_EQ(List.ActiveHeader(0)->ColHeader[1].DisplayWidth, 77);
  EXPECT_TRUE(List.ActiveOnShow(rows->LoadObject));
  EXPECT_EQ(TDataElementsList::ColumnHint(List.ActiveHeader(0)->ColHeader[1]),
            "Position 1\r\nInternal Type: String (10)");
}

} // namespace
} // namespace orv
