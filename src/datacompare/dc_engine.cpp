#include "datacompare/dc_engine.h"
#include "datacompare/value_text.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "db/dialect_traits.h"
#include "model/mysql_connection.h"
#include "project/data_option_families.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/options.h"
#include "project/pg_options.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <tuple>
#include <stdexcept>
#include <thread>
#include <utility>

namespace orv {

TFieldLayout MakeFieldLayout(const TDCTable& Table) {
  TFieldLayout layout;
  const TDC_Columns& columns = Table.MappedCols();
  layout.FieldOf.assign(static_cast<size_t>(columns.Count()), -1);
  for (int index = 0; index < columns.Count(); ++index) {
    const TDCColumn* column = columns.Items(index);
    if (!column->Active())
      continue;
    layout.FieldOf[static_cast<size_t>(index)] = layout.FieldCount;
    layout.FieldCount += column->SrcOC && column->TgtOC ? 2 : 1;
  }
  return layout;
}

TBaseDCEngine::TBaseDCEngine()
    : FDataResults(std::make_unique<TBaseList>("Data Compare Results", TDC_Result::StaticClass())),
      FDataAlerts(std::make_unique<TAlertList>()) {}

TBaseDCEngine::~TBaseDCEngine() {
  if (FWriter)
    FWriter->Discard();
  if (!FDataResults)
    return;
  // Results nobody took: their files would stay behind in the user's temporary folder.
  for (int index = 0; index < FDataResults->Count(); ++index) {
    const auto* result = static_cast<const TDC_Result*>(FDataResults->Get(index));
    if (result->Filename.empty())
      continue;
    std::error_code ignored;
    std::filesystem::remove(result->Filename, ignored);
    std::filesystem::remove(ResultIndexFileName(result->Filename), ignored);
  }
}

std::unique_ptr<TBaseList> TBaseDCEngine::ReleaseDataResults() { return std::move(FDataResults); }

void TBaseDCEngine::SetSrcReader(std::unique_ptr<TBaseDataReader> Reader) {
  FSrcReader = std::move(Reader);
  ReadReaderDialects();
  if (FSrcReader) {
    FSrcReader->DataAlerts = FDataAlerts.get();
    FSrcReader->LoadOptions = FLoadOptions;
  }
}

void TBaseDCEngine::SetTgtReader(std::unique_ptr<TBaseDataReader> Reader) {
  FTgtReader = std::move(Reader);
  ReadReaderDialects();
  if (FTgtReader) {
    FTgtReader->DataAlerts = FDataAlerts.get();
    FTgtReader->LoadOptions = FLoadOptions;
  }
}

void TBaseDCEngine::SetLoadOptions(TOptions* Options) {
  FLoadOptions = Options;
  for (TBaseDataReader* reader : {FSrcReader.get(), FTgtReader.get()})
    if (reader)
      reader->LoadOptions = Options;
}

std::string TBaseDCEngine::ActiveTables() const { return MappedTables ? MappedTables->MapTableList() : ""; }

void TBaseDCEngine::UpdateTables(const std::string& AStr) {
  if (!MappedTables)
    return;
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= AStr.size()) {
    const size_t end = std::min(AStr.find(',', start), AStr.size());
    items.push_back(AStr.substr(start, end - start));
    start = end + 1;
  }
  // Item k of the list is the k-th selected table (ActiveTables lists the selected tables only),
  // so a table left out of the comparison never shifts a request onto its neighbour.
  size_t item = 0;
  for (int i = 0; i < MappedTables->Count() && item < items.size(); ++i) {
    TDCTable* table = MappedTables->Items(i);
    if (!table->Selected())
      continue;
    const std::string& text = items[item++];
    if (i < FCurrentTableNum)
      continue;
    const auto colon = text.find(':');
    if (colon == std::string::npos)
      continue;
    int number = -1;
    try {
      number = std::stoi(text.substr(0, colon));
    } catch (const std::exception&) {
      continue; // an item that does not start with a number asks nothing
    }
    if (number == 3 && table->CompareState == TCompareState::csNotStarted)
      table->CompareState = TCompareState::csAbandon;
    else if (number == 0 && table->CompareState == TCompareState::csAbandon)
      table->CompareState = TCompareState::csNotStarted;
  }
}

/// How values of Reader's dialect are shown to the text rules.
static DCValue::TServerMode ServerModeOf(const TBaseDataReader* Reader) {
  return Reader && Reader->Dialect().Provider == db::TDbProvider::dpOracle ? DCValue::smOracle : DCValue::smSQLServer;
}

void TBaseDCEngine::ReadReaderDialects() {
  using enum db::TDbProvider;
  // A provider no reader has: a missing side matches no dialect pair.
  const db::TDbProvider source = FSrcReader ? FSrcReader->Dialect().Provider : dpRecorded;
  const db::TDbProvider target = FTgtReader ? FTgtReader->Dialect().Provider : dpRecorded;
  FSrcMode = SrcServerMode();
  FTgtMode = TgtServerMode();
  FSqlServerMySQLPair = (source == dpSQLServer && target == dpMySQL) || (source == dpMySQL && target == dpSQLServer);
  FOracleSide = source == dpOracle || target == dpOracle;
  FPostgresTarget = target == dpPostgres;
  FMySQLOrPostgresSides = (source == dpMySQL || source == dpPostgres) && (target == dpMySQL || target == dpPostgres);
}

DCValue::TServerMode TBaseDCEngine::SrcServerMode() const { return ServerModeOf(FSrcReader.get()); }
DCValue::TServerMode TBaseDCEngine::TgtServerMode() const { return ServerModeOf(FTgtReader.get()); }

void TBaseDCEngine::SetResultOptions() {
  if (!FCurrentResult)
    return;
  FCurrentResult->Options = {};
  const TBaseDataScriptOptions* script = FLoadOptions ? FLoadOptions->GetDataScriptOptions() : nullptr;
  // A pair of two kinds has no data script options of its own: a PostgreSQL target's script
  // holds what a PostgreSQL project's holds.
  if (!script && FPostgresTarget)
    script = &PostgreSQLDataScriptDefaults();
  if (!script)
    return;
  if (script->DisableForeignKeys)
    FCurrentResult->Options.Include(TDC_ScriptOption::dcsoNoFK);
  if (script->DisableTriggers)
    FCurrentResult->Options.Include(TDC_ScriptOption::dcsoNoTrigger);
  if (script->DisableIndexes_andConstraints)
    FCurrentResult->Options.Include(TDC_ScriptOption::dcsoNoIndexCon);
}

void TBaseDCEngine::AddAlert(const std::string& Msg, TErrorState Type, int64_t Row) {
  FDataAlerts->AddAlert(Type, "", Msg, -1, "", false);
  if (Type != TErrorState::esFatal)
    return;
  FFatalErrorMsg = Msg;
  if (OnProcess && OnProcess(Msg, Row, 0))
    FCancel = true;
}

int TBaseDCEngine::SmoothMinutes(int Minutes) {
  if (FTimeTrackPos < 0) {
    FTimeTrack.fill(0);
    FTimeTrack[0] = Minutes;
    FTimeTrackPos = 1;
  } else if (FTimeTrackPos < 30) {
    FTimeTrack[static_cast<size_t>(FTimeTrackPos++)] = Minutes;
  } else {
    std::move(FTimeTrack.begin() + 1, FTimeTrack.end(), FTimeTrack.begin());
    FTimeTrack[29] = Minutes;
  }
  int64_t sum = 0;
  for (int value : FTimeTrack)
    sum += value;
  return sum == 0 ? Minutes : static_cast<int>(sum / FTimeTrackPos);
}

bool TBaseDCEngine::ReportProgress(const std::string& Msg, int64_t Position, int64_t Total,
                                   bool WithEstimate, bool Forced) {
  if (!OnProcess)
    return false;
  const int64_t now = Ticks ? Ticks()
                            : std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
  if (!Forced && FSentForTable && now - FEventMsgTime < 400)
    return false;
  std::string text = Msg;
  if (WithEstimate) {
    const int shown = std::min(FACount, FExpectedCount);
    std::string estimate;
    if (FSentForTable && Position - FLastEventRec > 0) {
      const int64_t rows = Position - FLastEventRec;
      const int64_t total = Total < Position ? 0 : Total;
      const double seconds = static_cast<double>(now - FEventMsgTime) / 1000.0;
      if (total > 0) {
        const int64_t remaining = static_cast<int64_t>(static_cast<double>(total - Position) / rows * seconds);
        const int minutes = static_cast<int>(remaining / 60);
        if (minutes > 0) {
          const int smoothed = SmoothMinutes(minutes);
          estimate = fmt::format("|Last {} records in {:.1f}s with {} left,about {} minute{} to go", rows,
                                 seconds, total - Position, smoothed, smoothed >= 2 ? "s" : "");
        } else if (remaining > 0) {
          estimate = fmt::format("|Last {} records in {:.1f}s with {} left,about {} second{} to go", rows,
                                 seconds, total - Position, remaining, remaining >= 2 ? "s" : "");
        } else {
          estimate = fmt::format("|Last {} records in {:.1f}s with {} left,not long to go now", rows,
                                 seconds, total - Position);
        }
      } else {
        const int64_t elapsed = (now - FTotalEventMsgTime) / 1000;
        const int64_t minutes = elapsed / 60;
        estimate = minutes == 0
                       ? fmt::format("|Last {} records in {:.1f}s with unknown total remaining,taken {} second{}",
                                     rows, seconds, elapsed, elapsed >= 2 ? "s" : "")
                       : fmt::format("|Last {} records in {:.1f}s with unknown total remaining,taken {} minute{}",
                                     rows, seconds, minutes, minutes >= 2 ? "s" : "");
      }
    }
    if (Total <= 0)
      text = fmt::format("{} @ {} rows, Processing {} of {}{}", Msg, Position, shown, FExpectedCount, estimate);
    else
      text = fmt::format("{} @ {}%, Processing {} of {}{}", Msg,
                         static_cast<int64_t>(std::nearbyint(static_cast<double>(Position) / Total * 100.0)),
                         shown, FExpectedCount, estimate);
  }
  FEventMsgTime = now;
  if (FTotalEventMsgTime == 0)
    FTotalEventMsgTime = now;
  FLastEventRec = Position;
  FSentForTable = true;
  try {
    if (OnProcess(text, Position, Total == 0 ? -1 : Total))
      FCancel = true;
  } catch (const std::exception&) {
    return false; // a failing progress display never stops the comparison
  }
  return FCancel;
}

bool TBaseDCEngine::PrepareTempFolder() {
  std::error_code error;
  if (!TempFolder.empty() && std::filesystem::is_directory(TempFolder, error))
    return true;
  for (const auto& folder : FallbackFolders) {
    if (folder.empty())
      continue;
    TempFolder = std::filesystem::is_directory(folder, error) ? folder : std::filesystem::path();
    return !TempFolder.empty();
  }
  TempFolder.clear();
  return false;
}

bool TBaseDCEngine::EnoughSpace(uint64_t NeededBytes, const std::string& Table, int64_t Rows) {
  constexpr uint64_t kMinimum = 4 * 1048576ull;
  const uint64_t needed = std::max(NeededBytes, kMinimum);
  try {
    const uint64_t bytes = FreeSpace ? FreeSpace(TempFolder) : std::filesystem::space(TempFolder).available;
    // The minimum is counted in whole MiB: more than 4 of them.
    const uint64_t mib = bytes / 1048576;
    if (mib > 4 && bytes >= needed)
      return true;
    if (Table.empty())
      AddAlert(fmt::format("Your data store {} does not have enough space to proceed. Space available is only {} mb.",
                           TempFolder.string(), mib),
               TErrorState::esFatal, 0);
    else
      AddAlert(fmt::format("Your data store {} does not have enough space to proceed. The result files of {} ({} "
                           "rows) need about {} mb. Space available is only {} mb.",
                           TempFolder.string(), Table, Rows, (needed + 1048575) / 1048576, mib),
               TErrorState::esFatal, 0);
    return false;
  } catch (const std::exception&) {
    return true; // a volume that cannot be asked is not refused
  }
}

uint64_t TBaseDCEngine::EstimatedResultBytes(int64_t& Rows) {
  Rows = 0;
  if (!StoreIdenticalData)
    return 0; // only the differences are stored, and their number is not known before
  // Per stored row: its index entry and its fields as the first row of each side has them.
  auto side = [&](TBaseDataReader& Reader) -> std::pair<int64_t, uint64_t> {
    if (!Reader.TotalRowsAvail || Reader.CurTotalRows <= 0 || Reader.GetEOF())
      return {0, 0};
    const int64_t row = std::max<int64_t>(Reader.FillRecData(), 8);
    return {Reader.CurTotalRows, static_cast<uint64_t>(row + 56)};
  };
  const auto [source_rows, source_bytes] = side(*FSrcReader);
  const auto [target_rows, target_bytes] = side(*FTgtReader);
  Rows = source_rows + target_rows;
  // Identical and source-only rows are stored from the source; the target adds the rows it has more.
  return static_cast<uint64_t>(source_rows) * source_bytes +
         static_cast<uint64_t>(std::max<int64_t>(0, target_rows - source_rows)) * target_bytes;
}

bool TBaseDCEngine::CreateResultFiles(const TDCTable& Table) {
  FWriter = std::make_unique<TResultFileWriter>();
  std::string error;
  if (FWriter->Create(TempFolder, Table.SrcTable, error, DrawFileNumber))
    return true;
  if (error.rfind("Cannot find a free result file name", 0) == 0)
    AddAlert(fmt::format("After three attempts I cannot create a unique filename for {}.\r\nTry closing SQL Larch "
                         "and delete all files starting with DC_Larch_Tmp in the {} Temp folder.\r\nAlso ensure "
                         "the Temp folder is a valid folder",
                         Table.SrcTable, TempFolder.string()),
             TErrorState::esBad, 0);
  else
    // The file that could not be made is named; the error says why.
    AddAlert(fmt::format("Cannot save data to {}|Error attempting to save data for compare display\\n{}",
                         FWriter->TriedPath().string(), error),
             TErrorState::esFatal, 0);
  FWriter.reset();
  return false;
}

void TBaseDCEngine::StoreRow(TRowOutcome Outcome, uint8_t Side, const TLarchRow& Row) {
  if (!FWriter || FTableFailed)
    return;
  TResultFileWriter::TSelection selection{SelectAll, SelectSource, SelectTarget, SelectDiff};
  if (!FWriter->StoreRow(Outcome, Side, Row, selection))
    FailTable("Cannot store the compared rows of " + FCurrentResult->SrcName + ": " + FWriter->Error());
}

void TBaseDCEngine::FailTable(const std::string& Why) {
  if (FTableFailed)
    return;
  FTableFailed = true;
  if (FFirstFailure.empty())
    FFirstFailure = Why;
  AddAlert(Why, TErrorState::esBad, FCurrentTableRow);
}

void TBaseDCEngine::LeaveOutUnmergedTable(const std::string& Why) {
  if (FTableFailed)
    return;
  FTableFailed = true;
  if (FCurrentResult)
    FCurrentResult->LastErrMsg = Why;
  AddAlert(Why, TErrorState::esBad, FCurrentTableRow);
}

bool TBaseDCEngine::LeaveOutTable(TDCTable& Table, int TableIndex, const std::string& Why) {
  const std::string name = Table.SrcOwner.empty() ? Table.SrcTable : Table.SrcOwner + "." + Table.SrcTable;
  const std::string text = fmt::format("The table/view {} was not compared: {}", name, Why);
  AddAlert(text, TErrorState::esBad, 0);
  auto owned = std::make_unique<TDC_Result>();
  FCurrentResult = owned.get();
  FDataResults->AddItem(std::move(owned));
  FCurrentResult->SrcName = Table.SrcTable;
  FCurrentResult->SrcOwner = Table.SrcOwner;
  FCurrentResult->TgtName = Table.TgtTable;
  FCurrentResult->TgtOwner = Table.TgtOwner;
  FCurrentResult->ObjectType = Table.IsSrcView && Table.IsTgtView ? 2 : (Table.IsSrcView || Table.IsTgtView ? 1 : 0);
  FCurrentResult->MappedTableIndex = TableIndex;
  FCurrentResult->LastErrMsg = text;
  // Empty result files, as a table whose read failed has them: every reader of results finds
  // the files it expects.
  if (!CreateResultFiles(Table)) {
    if (FFirstFailure.empty())
      FFirstFailure = "No result file could be made for " + name;
    return false;
  }
  FCurrentResult->Filename = FWriter->DataPath().string();
  FCurrentResult->Completed = false;
  FinishResultFiles();
  return true;
}

bool TBaseDCEngine::FinishResultFiles() {
  if (!FWriter)
    return true;
  std::string failure;
  if (!FCurrentResult) {
    failure = "Data Packet was lost";
  } else if (!FWriter->IndexOpen()) {
    failure = fmt::format("Header data stream lost for {}", FCurrentResult->SrcName);
  } else {
    std::array<int64_t, 5> counts{};
    counts[0] = StoreIdenticalData ? FCurrentResult->Identical : 0;
    counts[1] = StoreInSourceData ? FCurrentResult->InSource : 0;
    counts[2] = StoreInTargetData ? FCurrentResult->InTarget : 0;
    counts[3] = counts[4] = StoreDiffData ? FCurrentResult->Different : 0;
    const uint8_t load_type = static_cast<uint8_t>(FSrcReader->AsSrcLoadType + FTgtReader->AsTgtLoadType);
    if (FWriter->Finish(load_type, counts)) {
      FWriter.reset();
      return true;
    }
    failure = FWriter->FinalizeFailed()
                  ? fmt::format("Data Stream could not be finalized. Please check system space.  - {}",
                                FWriter->Error())
                  : fmt::format("Header data write failed for {}|Write error {}", FCurrentResult->SrcName,
                                FWriter->Error());
  }
  AddAlert(failure, TErrorState::esBad, 0);
  // Files whose header or last rows may not be on disk cannot be shown or scripted from: the table
  // reads as failed, and so does the run.
  if (FCurrentResult)
    FCurrentResult->Completed = false;
  if (FFirstFailure.empty())
    FFirstFailure = failure;
  FWriter.reset();
  return false;
}

bool TBaseDCEngine::Compare() {
  FACount = 1;
  FFirstFailure.clear();
  PrepareTempFolder();
  auto fatal = [&](const std::string& Msg) {
    AddAlert(Msg, TErrorState::esFatal, 0);
    ErrorState = TErrorState::esFatal;
    return false;
  };
  if (TempFolder.empty())
    return fatal("The temp folder has not been defined. See system settings");
  if (!MappedTables || MappedTables->Count() == 0)
    return fatal("Table mapping failed. Please recreate the project from scratch if this happens again.");
  if (!FSrcReader || !FTgtReader)
    return fatal("Source or Target reader not found");
  // Both servers are connected at once; the target's alerts follow the source's, as when the
  // target connected second, and are dropped when the source fails (it would not have tried).
  const auto [source_connected, target_connected] =
      OnBothReaders([](TBaseDataReader& Reader) { return Reader.ValidateConnection(); });
  if (!source_connected)
    return fatal("Could not connect to Source server");
  if (!target_connected)
    return fatal("Could not connect to Target server");
  if (dynamic_cast<const TMySQLConnection*>(FSrcReader->Connection))
    FTgtReader->HasMySQL = true;
  if (dynamic_cast<const TMySQLConnection*>(FTgtReader->Connection))
    FSrcReader->HasMySQL = true;
  ReadReaderDialects();
  FExpectedCount = MappedTables->ActiveCount();
  bool last_compare = false;
  auto end_readers = [&] {
    FSrcReader->EndReader();
    FTgtReader->EndReader();
  };
  int i = 0;
  for (; i < MappedTables->Count(); ++i) {
    FCurrentTableNum = i;
    TDCTable& table = *MappedTables->Items(i);
    // The expected count holds the selected tables only: a table that is not selected is not
    // taken off again, which would show "of 3" while four tables are compared.
    if (!table.Selected())
      continue;
    if (table.CompareState == TCompareState::csAbandon) {
      // The user's own request: the table is not compared, as asked.
      AddAlert(fmt::format("The table/view {} was ignored during compare", table.SrcTable), TErrorState::esWarning, 0);
      --FExpectedCount;
      continue;
    }
    if (table.SrcNotAvail || table.TgtNotAvail) {
      // A table the run was asked to compare and cannot is named, and counts as not compared:
      // the run never reads as one without differences.
      --FExpectedCount;
      if (!LeaveOutTable(table, i,
                         table.SrcNotAvail
                             ? fmt::format("the Source table/view {} no longer exists in the schema", table.SrcTable)
                             : fmt::format("the Target table/view {} no longer exists in the schema", table.TgtTable)))
        break;
      continue;
    }
    // What an earlier read found missing is found again or not by this one.
    table.MappedCols().ClearLost();
    table.CalcIndexCols();
    if (table.IndexCols().empty()) {
      // Rows without a key cannot be paired; pairing them by position would give wrong scripts.
      --FExpectedCount;
      if (!LeaveOutTable(table, i, "it has no key (no primary key, and no unique key or index over plain columns "
                                   "without a predicate), and none of its columns can serve as one"))
        break;
      continue;
    }
    FSentForTable = false;
    if (ReportProgress(fmt::format("Opening {} of {} - {} ", FACount, FExpectedCount, table.SrcTable), 0, 100,
                       false, true)) {
      end_readers();
      return true;
    }
    if (StopCompare)
      break;
    ErrorState = TErrorState::esNone;
    if (!EnoughSpace(0, {}, 0)) {
      ErrorState = TErrorState::esFatal;
      break;
    }
    auto owned = std::make_unique<TDC_Result>();
    FCurrentResult = owned.get();
    FDataResults->AddItem(std::move(owned));
    if (!CreateResultFiles(table)) {
      if (FFatalErrorMsg.empty())
        AddAlert(fmt::format("No filename for table {}|The Source table name is unexpectedly blank.", i),
                 TErrorState::esFatal, 0);
      break;
    }
    FCurrentResult->Filename = FWriter->DataPath().string();
    if (table.MappedCols().ActiveCount() > 2000)
      FWriter->SetState(kStateWideTable);
    FCurrentResult->SrcName = table.SrcTable;
    FCurrentResult->SrcOwner = table.SrcOwner;
    FCurrentResult->TgtName = table.TgtTable;
    FCurrentResult->TgtOwner = table.TgtOwner;
    FCurrentResult->ObjectType = table.IsSrcView && table.IsTgtView ? 2 : (table.IsSrcView || table.IsTgtView ? 1 : 0);
    FCurrentResult->MappedTableIndex = i;
    FLayout = MakeFieldLayout(table);
    PrepareColumnFacts(table);
    for (auto [reader, rows] : {std::pair{FSrcReader.get(), &FSrcRecData}, std::pair{FTgtReader.get(), &FTgtRecData}}) {
      reader->CurrentResult = FCurrentResult;
      reader->RecData = rows;
      // The rules only read the table's facts, which stay as they are while its rows are read,
      // so a reader may check the order on its own thread.
      reader->KeyOrderCheck = [this, &table, target = reader == FTgtReader.get()](const TLarchRow& Row,
                                                                                 TLarchRow& Previous) {
        return KeysAscend(table, Row, Previous, target);
      };
    }
    auto prepare_failed = [&] {
      // A table that cannot be read fails the run, though the others are still compared.
      for (const TBaseDataReader* reader : {FSrcReader.get(), FTgtReader.get()})
        if (FFirstFailure.empty() && !reader->LastErrorMgr.empty())
          FFirstFailure = reader->LastErrorMgr;
      if (FFirstFailure.empty())
        FFirstFailure = "The table " + table.SrcTable + " could not be read";
      if (StopCompare || ErrorState == TErrorState::esFatal) {
        table.CompareState = TCompareState::csError;
        return true;
      }
      return false;
    };
    // Both sides probe at once, each server while the other does, and then open their rows at
    // once. The probes mark the columns each side lacks; both end before either side opens its
    // rows, so that each full query, and the fields the merge reads, leave out what either lacks.
    const auto [source_probed, target_probed] =
        OnBothReaders([&table](TBaseDataReader& Reader) { return Reader.Probe(table); });
    bool source_prepared = source_probed;
    bool target_prepared = target_probed;
    if (source_probed && target_probed) {
      FLayout = MakeFieldLayout(table);
      PrepareColumnFacts(table);
      std::tie(source_prepared, target_prepared) =
          OnBothReaders([](TBaseDataReader& Reader) { return Reader.OpenProbed(); });
    }
    if (!source_prepared) {
      FTgtReader->Close();
      FinishResultFiles();
      if (prepare_failed())
        break;
      continue;
    }
    if (ReportProgress(fmt::format("Opening {} of {} - Target: {} ", FACount, FExpectedCount, table.TgtTable), 0, 100,
                       false, true)) {
      FinishResultFiles();
      end_readers();
      return true;
    }
    if (!target_prepared) {
      FSrcReader->Close();
      FinishResultFiles();
      if (prepare_failed())
        break;
      continue;
    }
    int64_t estimated_rows = 0;
    if (const uint64_t bytes = EstimatedResultBytes(estimated_rows);
        bytes > 0 && !EnoughSpace(bytes, table.SrcTable, estimated_rows)) {
      // Refused before a row is stored: the files would fill the volume part way through.
      FSrcReader->Close();
      FTgtReader->Close();
      table.CompareState = TCompareState::csError;
      FinishResultFiles();
      ErrorState = TErrorState::esFatal;
      break;
    }
    FTableFailed = false;
    last_compare = CompareTable(table);
    if (StopCompare || ErrorState == TErrorState::esFatal || FTableFailed) {
      table.CompareState = TCompareState::csError;
      FCurrentResult->Completed = false;
      FinishResultFiles();
      if (FTableFailed && !StopCompare && ErrorState != TErrorState::esFatal) {
        ErrorState = TErrorState::esNone;
        continue; // a failed table is reported; the others are still compared
      }
      break;
    }
    table.CompareState = TCompareState::csDone;
    if (ReportProgress("Completed compare of " + table.SrcTable, 100, 100, true, true)) {
      // Stopped here: the header is finished all the same, so that it agrees with the result,
      // which is marked incomplete.
      FCurrentResult->Completed = false;
      FinishResultFiles();
      end_readers();
      return true;
    }
    ++FACount;
    FCurrentResult->Completed = !FCancel;
    if (!FinishResultFiles())
      table.CompareState = TCompareState::csError;
    ErrorState = TErrorState::esNone;
  }
  end_readers();
  if (!FFirstFailure.empty() || ErrorState == TErrorState::esFatal) {
    // A run with a table that failed never reads as complete, whatever the last table did; it
    // says what failed first.
    if (FFatalErrorMsg.empty())
      FFatalErrorMsg = !FFirstFailure.empty() ? FFirstFailure : LastAlertText();
    return false;
  }
  // Every table processed is a finished run, whatever the last merge returned (a table skipped
  // while it was compared ends its merge early); a run that left the loop early takes the last
  // merge's outcome.
  return i == MappedTables->Count() || last_compare;
}

std::pair<bool, bool> TBaseDCEngine::OnBothReaders(const std::function<bool(TBaseDataReader&)>& Step) {
  // The target gathers its alerts and column messages apart, the two lists not being shared
  // between threads; they are added after the source's, in the order a run one side after the
  // other gives.
  TAlertList target_alerts;
  TDC_Result target_result;
  TDC_Result* const current = FTgtReader->CurrentResult;
  TAlertList* const alerts = FTgtReader->DataAlerts;
  FTgtReader->DataAlerts = &target_alerts;
  if (current)
    FTgtReader->CurrentResult = &target_result;
  bool target_done = false;
  std::exception_ptr target_error;
  std::thread target([&] {
    try {
      target_done = Step(*FTgtReader);
    } catch (...) {
      target_error = std::current_exception(); // rethrown on the engine's thread below
    }
  });
  bool source_done = false;
  std::exception_ptr source_error;
  try {
    source_done = Step(*FSrcReader);
  } catch (...) {
    source_error = std::current_exception(); // rethrown once the target's thread has ended
  }
  target.join();
  FTgtReader->DataAlerts = alerts;
  FTgtReader->CurrentResult = current;
  if (source_error)
    std::rethrow_exception(source_error);
  if (target_error)
    std::rethrow_exception(target_error);
  if (!source_done)
    return {false, target_done};
  for (int k = 0; alerts && k < target_alerts.Count(); ++k) {
    const TAlertListItem& alert = *target_alerts.Items(k);
    alerts->AddAlert(alert.AlertType, alert.Header, alert.Msg, alert.ObjectType, alert.ObjectName, alert.IsDrop);
  }
  if (current)
    for (int k = 0; k < target_result.ConvertError().Count(); ++k)
      current->ConvertError().Add(target_result.ConvertError()[k]);
  return {true, target_done};
}

std::string TBaseDCEngine::LastAlertText() const {
  for (int k = FDataAlerts->Count() - 1; k >= 0; --k)
    if (FDataAlerts->Items(k)->AlertType != TErrorState::esWarning)
      return FDataAlerts->Items(k)->Msg;
  return {};
}

int TBaseDCEngine::UnreadableField(const TLarchRow& Row) {
  for (size_t k = 0; k < Row.size(); ++k)
    if (Row[k].Unreadable())
      return static_cast<int>(k);
  return -1;
}

bool TBaseDCEngine::IsKeyField(int Field) const {
  if (Field < 0)
    return false;
  for (const TKeyField& key : FKeyFields)
    if (key.Field == Field || (key.Column && key.Column->SrcOC && key.Column->TgtOC && key.Field + 1 == Field))
      return true;
  return false;
}

std::string TBaseDCEngine::FieldColumnName(const TDCTable& Table, int Field) const {
  for (size_t k = 0; k < FLayout.FieldOf.size(); ++k) {
    const int first = FLayout.FieldOf[k];
    const TDCColumn* column = Table.MappedCols().Items(static_cast<int>(k));
    if (first >= 0 && (first == Field || (column->SrcOC && column->TgtOC && first + 1 == Field)))
      return column->SrcCol;
  }
  return fmt::format("#{}", Field + 1);
}

void TBaseDCEngine::LeaveOutRow(const TDCTable& Table, bool Source, bool Target, int SourceField, int TargetField) {
  const bool target_side = !Source || (Target && SourceField < 0);
  const TLarchRow& row = target_side ? FTgtRecData : FSrcRecData;
  const int field = target_side ? TargetField : SourceField;
  std::string key;
  for (const TKeyField& part : FKeyFields) {
    if (part.Field < 0 || static_cast<size_t>(part.Field) >= row.size())
      continue;
    const TLarchData& value = row[static_cast<size_t>(part.Field)];
    key += fmt::format("{}{}={}", key.empty() ? "" : ", ", part.Column->SrcCol,
                       value.IsNull() ? std::string("NULL")
                                      : DCValue::ValueToText(value, /*ShowBinary=*/true, /*BoolAsWords=*/false,
                                                             target_side ? FTgtMode : FSrcMode));
  }
  AddAlert(fmt::format("The row of {} with key ({}) is left out of the comparison and of the script: the {} value "
                       "of column {} cannot be read: {}",
                       target_side ? Table.TgtTable : Table.SrcTable, key, target_side ? "target" : "source",
                       FieldColumnName(Table, field), row[static_cast<size_t>(field)].Value),
           TErrorState::esBad, FCurrentTableRow);
}

bool TBaseDCEngine::OutOfKeyOrder(const TDCTable& Table, const TBaseDataReader& Reader, const TLarchRow& Row,
                                  TLarchRow& Previous, bool Target) const {
  if (Reader.GetEOF())
    return false;
  if (Reader.ChecksKeyOrder())
    return Reader.CurrentRowOutOfOrder();
  return !KeysAscend(Table, Row, Previous, Target);
}

bool TBaseDCEngine::CompareTable(TDCTable& Table) {
  try {
    FCurrentTableRow = 0;
    int64_t source_count = 0;
    int64_t target_count = 0;
    const int64_t total = FSrcReader->TotalRowsAvail && FTgtReader->TotalRowsAvail
                              ? FSrcReader->CurTotalRows + FTgtReader->CurTotalRows
                              : 0;
    FLastEventRec = 0;
    FEventMsgTime = 0;
    FTimeTrackPos = -1;
    FTotalEventMsgTime = 0;
    FSentForTable = false;
    FPrevSrcKey.clear();
    FPrevTgtKey.clear();
    FSrcPeeked = FTgtPeeked = false;
    // Made once: the progress is offered every few rows.
    const std::string comparing = "Comparing " + Table.SrcTable;
    if (ReportProgress(comparing, 0, total, true, true))
      return false;
    auto& result = *FCurrentResult;
    while (!FSrcReader->GetEOF() || !FTgtReader->GetEOF()) {
      ++FCurrentTableRow;
      source_count += FSrcReader->GetEOF() ? 0 : 1;
      target_count += FTgtReader->GetEOF() ? 0 : 1;
      if (FCancel)
        break;
      if ((source_count + target_count) % 4 == 0) {
        if (KeepAwake)
          KeepAwake();
        if (ReportProgress(comparing, source_count + target_count, total, true, false))
          break;
      }
      if (StopCompare || Table.CompareState != TCompareState::csNotStarted) {
        FSrcReader->ClearData();
        FSrcReader->Close();
        FTgtReader->ClearData();
        FTgtReader->Close();
        return false;
      }
      // Set when one side has ended: the other side's row has no partner.
      TRowOutcome outcome = TRowOutcome::roNone;
      // A row the key group step read ahead is in place already.
      if (FSrcReader->GetEOF()) {
        outcome = TRowOutcome::roInTarget;
        FSrcRecData.clear();
      } else if (!std::exchange(FSrcPeeked, false)) {
        FSrcReader->LoadRecData();
      }
      if (FSrcReader->ErrorState == TErrorState::esFatal) {
        AddAlert(fmt::format("Data Load Failure at record {} for Source {}", FCurrentTableRow, Table.SrcTable),
                 TErrorState::esBad, FCurrentTableRow);
        ErrorState = TErrorState::esFatal;
        break;
      }
      if (FTgtReader->GetEOF()) {
        outcome = TRowOutcome::roInSource;
        FTgtRecData.clear();
      } else if (!std::exchange(FTgtPeeked, false)) {
        FTgtReader->LoadRecData();
      }
      if (FTgtReader->ErrorState == TErrorState::esFatal) {
        AddAlert(fmt::format("Data Load Failure at record {} for Target {}", FCurrentTableRow, Table.TgtTable),
                 TErrorState::esBad, FCurrentTableRow);
        ErrorState = TErrorState::esFatal;
        break;
      }
      // The merge is only right when both streams ascend under the comparer's own order.
      if (OutOfKeyOrder(Table, *FSrcReader, FSrcRecData, FPrevSrcKey, false) ||
          OutOfKeyOrder(Table, *FTgtReader, FTgtRecData, FPrevTgtKey, true)) {
        // A key the server orders otherwise than the comparer cannot be merged: the table is
        // named and left out, and the other tables are compared and scripted.
        LeaveOutUnmergedTable(fmt::format(
            "The table/view {} was not compared: its rows do not come in key order (at row {})",
            Table.SrcOwner.empty() ? Table.SrcTable : Table.SrcOwner + "." + Table.SrcTable, FCurrentTableRow));
        break;
      }
      const int source_bad = FSrcReader->GetEOF() ? -1 : UnreadableField(FSrcRecData);
      const int target_bad = FTgtReader->GetEOF() ? -1 : UnreadableField(FTgtRecData);
      if (IsKeyField(source_bad) || IsKeyField(target_bad)) {
        const bool target = !IsKeyField(source_bad);
        FailTable(fmt::format("The {} key of {} cannot be read in column {}: {}; the table was not compared",
                              target ? "target" : "source", target ? Table.TgtTable : Table.SrcTable,
                              FieldColumnName(Table, target ? target_bad : source_bad),
                              (target ? FTgtRecData : FSrcRecData)[static_cast<size_t>(target ? target_bad : source_bad)].Value));
        break;
      }
      if (outcome == TRowOutcome::roNone) {
        outcome = CompareKeys(Table);
        // A row with a value that cannot be read is left out, and so is its partner: a script
        // must neither insert half a row nor delete the row it would have matched.
        const bool same_key = outcome == TRowOutcome::roSameKey;
        const bool source_left_out = source_bad >= 0 && (same_key || outcome == TRowOutcome::roInSource);
        const bool target_left_out = target_bad >= 0 && (same_key || outcome == TRowOutcome::roInTarget);
        if (source_left_out || target_left_out) {
          LeaveOutRow(Table, source_left_out, target_left_out, source_bad, target_bad);
          ++result.Errors;
          const bool moved = same_key                                ? FSrcReader->Next() && FTgtReader->Next()
                             : outcome == TRowOutcome::roInSource ? FSrcReader->Next()
                                                                  : FTgtReader->Next();
          if (!moved) {
            FailTable(fmt::format("Reading {} stopped at row {}", Table.SrcTable, FCurrentTableRow));
            break;
          }
          continue;
        }
        if (same_key) {
          // The pair and every further row of either side with its key, compared as a group.
          if (!CompareKeyGroup(Table) || FTableFailed)
            break;
          continue;
        }
      } else if ((outcome == TRowOutcome::roInSource && source_bad >= 0) ||
                 (outcome == TRowOutcome::roInTarget && target_bad >= 0)) {
        // The other side has ended: the row has no partner to keep.
        const bool source_side = outcome == TRowOutcome::roInSource;
        LeaveOutRow(Table, source_side, !source_side, source_bad, target_bad);
        ++result.Errors;
        if (!(source_side ? FSrcReader->Next() : FTgtReader->Next())) {
          FailTable(fmt::format("Reading {} stopped at row {}", Table.SrcTable, FCurrentTableRow));
          break;
        }
        continue;
      }
      bool moved = true;
      switch (outcome) {
      case TRowOutcome::roFailed:
        ++result.Errors;
        moved = FSrcReader->Next() && FTgtReader->Next();
        break;
      case TRowOutcome::roIdentical:
        ++result.Identical;
        if (StoreIdenticalData)
          StoreRow(TRowOutcome::roIdentical, 1, FSrcRecData);
        moved = FSrcReader->Next() && FTgtReader->Next();
        break;
      case TRowOutcome::roInSource:
        ++result.InSource;
        if (StoreInSourceData)
          StoreRow(TRowOutcome::roInSource, 1, FSrcRecData);
        moved = FSrcReader->Next();
        break;
      case TRowOutcome::roInTarget:
        ++result.InTarget;
        if (StoreInTargetData)
          StoreRow(TRowOutcome::roInTarget, 2, FTgtRecData);
        moved = FTgtReader->Next();
        break;
      case TRowOutcome::roDifferent:
        ++result.Different;
        if (StoreDiffData) {
          StoreRow(TRowOutcome::roDiffSource, 1, FSrcRecData);
          StoreRow(TRowOutcome::roDiffTarget, 2, FTgtRecData);
        }
        moved = FSrcReader->Next() && FTgtReader->Next();
        break;
      case TRowOutcome::roNone:
      case TRowOutcome::roSameKey:
      case TRowOutcome::roDiffSource:
      case TRowOutcome::roDiffTarget:
        // Neither the keys nor the fields give these; a pair left undecided would loop.
        throw std::logic_error("the merge has no verdict on the row pair");
      }
      if (!moved) {
        // Which side stopped, on which table, and what its server said.
        const bool target = FTgtReader->ErrorState == TErrorState::esFatal && FSrcReader->ErrorState != TErrorState::esFatal;
        const TBaseDataReader& side = target ? *FTgtReader : *FSrcReader;
        FailTable(fmt::format("The {} side failed while reading {} at row {}: {}; the table was not compared to its end",
                              target ? "target" : "source", target ? Table.TgtTable : Table.SrcTable, FCurrentTableRow,
                              side.LastReadError.empty() ? std::string("the read stopped") : side.LastReadError));
        break;
      }
      if (FTableFailed)
        break;
    }
    SetResultOptions();
    // A whole outcome starts selected only when the project checks it initially.
    result.SetDiffSel(SelectAll || SelectDiff);
    result.SetInSourceSel(SelectAll || SelectSource);
    result.SetInTargetSel(SelectAll || SelectTarget);
    ReportProgress("Completed compare of " + Table.SrcTable, 100, 100, true, true);
    FSrcReader->ClearData();
    FSrcReader->Close();
    FTgtReader->ClearData();
    FTgtReader->Close();
    return !FTableFailed;
  } catch (const std::exception& error) {
    const std::string failure = std::string("Process failed during scanning records: ") + error.what();
    AddAlert(failure, TErrorState::esBad, FCurrentTableRow);
    // The run fails with the table, whichever table comes after it.
    FailTable(failure);
    return false;
  }
}

} // namespace orv
