#include "exec/data_rows.h"

#include "core/base_object.h"
#include "core/diagnostics.h"
#include "model/connection.h"
#include "project/project_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <cmath>
#include <ctime>

namespace orv {

TDateTime DataRowsLocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (static_cast<double>(now) + static_cast<double>(local.tm_gmtoff)) / 86400.0 + 25569.0;
}

static const TDataRowsItems& EmptyDataElement() {
  static const TDataRowsItems empty;
  return empty;
}

// ---- TDataRows -------------------------------------------------------------------------------

TDataRows::TDataRows(TProjectListItem* APMItem, TBaseConnection* AConnection,
                     TBaseObject* ALoadObject, TInteractService* AService)
    : CurPMItem(APMItem), LoadObject(ALoadObject), Now(DataRowsLocalNow),
      FConnection(AConnection), FService(AService), FAlive(std::make_shared<TDataRows*>(this)) {}

TDataRows::~TDataRows() {
  Stopping();
  Clear();
  *FAlive = nullptr;
}

void TDataRows::BeginLoadFlags() {
  FCancelAnswered = false;
  FLoadStarted = true;
  FLoadCompleted = false;
  FLoadedHeader = false;
  StopLoad = false;
  FHasError = false;
  FWasCancelled = false;
  FLastLoaded = 0;
}

bool TDataRows::StartLoad(TInteractService& Service, const std::string& Filename) {
  BeginLoadFlags();
  // Each load has its own ticket: a report of an earlier load that is still on its way is
  // told to stop instead of landing in this one's result sets.
  const uint64_t ticket = ++FTicket;
  std::weak_ptr<TDataRows*> alive = FAlive;
  // Each report is taken on the main thread while the worker waits: the rows a report
  // carries are in the result sets before the next is read.
  Service.InteractWithSync(1, *FConnection, Filename,
                   [alive, ticket](int AID, TInteractReport& Report, bool& DoCancel) {
                     std::shared_ptr<TDataRows*> rows = alive.lock();
                     if (!rows || !*rows || (*rows)->FTicket != ticket) {
                       DoCancel = true;
                       return;
                     }
                     (*rows)->InteractFlow(AID, Report, DoCancel);
                   });
  return true;
}

bool TDataRows::RunQuery(const std::string& Qry, int32_t MaxRows, bool FromFile) {
  if (!CurPMItem)
    return false;
  FHasExecMsg = false;
  if (!CurPMItem->HasSourcePassword()) {
    SetErrorMessage("There is no password for this connection");
    return false;
  }
  try {
    if (!FConnection)
      throw std::runtime_error("The project has no source connection");
    if (!FService)
      throw std::runtime_error("No query execution service is available");
    FConnection->QueryFileName = FromFile ? Qry : std::string();
    FConnection->ObjectQuery = FromFile ? std::string() : Qry;
    FConnection->ExecScriptAction = TExecScriptAction::esaRunQuery;
    FConnection->ExecScriptWorkflow = TExecScriptWorkflow::eswAdHocQuery;
    FConnection->MaxRecords = MaxRows;
    return StartLoad(*FService, FromFile ? Qry : std::string());
  } catch (const std::exception& e) {
    // Nothing was handed over: the load is not running, and the page is told why.
    FLoadStarted = false;
    SetErrorMessage(e.what());
    return false;
  }
}

bool TDataRows::ExecQuery(const std::string& Qry) {
  if (!CurPMItem)
    return false;
  FHasExecMsg = false;
  try {
    if (!FConnection)
      throw std::runtime_error("The project has no source connection");
    if (!FService)
      throw std::runtime_error("No query execution service is available");
    FConnection->QueryFileName.clear();
    FConnection->ObjectQuery = Qry;
    FConnection->ExecScriptAction = TExecScriptAction::esaRunQuery;
    FConnection->ExecScriptWorkflow = TExecScriptWorkflow::eswAdHocQuery;
    FConnection->MaxRecords = 10;
    return StartLoad(*FService, std::string());
  } catch (const std::exception& e) {
    // As for RunQuery: nothing runs, and the page is told why.
    FLoadStarted = false;
    SetErrorMessage(e.what());
    return false;
  }
}

void TDataRows::SetErrorMessage(const std::string& Msg) {
  if (!OnDataError)
    return;
  TDataStatus status = TDataStatus::dsError;
  OnDataError(*this, Msg, 0, status, nullptr);
}

void TDataRows::Raise(const TDataRowsEvent& Event) {
  if (Event)
    Event(*this);
}

void TDataRows::RaiseMessage(const TDataRowsMessageEvent& Event, TInteractReport& Report) {
  if (!Event)
    return;
  const std::string text = Report.Msg.value_or(std::string());
  TDataStatus status = Report.Status;
  Event(*this, text, Report.RowsProcessed, status, Report.Row.get());
}

void TDataRows::CompleteLoad(bool Cancelled) {
  FLoadStarted = false;
  FLoadCompleted = true;
  FLastLoaded = Now ? Now() : DataRowsLocalNow();
  StopLoad = false;
  FCancelAnswered = false;
  FWasCancelled = Cancelled;
}

void TDataRows::InteractFlow(int, TInteractReport& Report, bool& DoCancel) {
  // The records of the report are ours; what is not kept is released with the report.
  switch (Report.Status) {
  case TDataStatus::dsError:
    FHasError = true;
    FHasExecMsg = true;
    RaiseMessage(OnDataError, Report);
    break;
  case TDataStatus::dsHeader:
    if (Report.Header) {
      AddDataElement(std::move(Report.Header));
      FLoadStarted = true;
      FLoadCompleted = false;
      Raise(OnHeader);
      FLoadedHeader = true;
      break;
    }
    // A row that the connection marks for showing at once (its first rows came slowly).
    [[fallthrough]];
  case TDataStatus::dsRow:
    if (Report.Row && HasElements()) {
      std::vector<PRowData>& rows = FElements.back().RowList;
      rows.push_back(std::move(Report.Row));
      if (rows.size() == 1 || rows.size() == 100)
        Raise(OnRowUpdate);
    }
    break;
  case TDataStatus::dsDone:
    // A record with the status marks the end of one statement's rows; the load ends with
    // the report that has none.
    if (Report.HasData() || FLoadCompleted)
      break;
    // A load that was told to stop has lost the reports after that answer: it ended
    // cancelled, even when the worker's end was on its way before it saw the request.
    if (FCancelAnswered) {
      CompleteLoad(/*Cancelled=*/true);
      Raise(OnDone);
      break;
    }
    if (FLoadedHeader)
      Raise(OnRowUpdate);
    CompleteLoad(/*Cancelled=*/false);
    Raise(OnDone);
    break;
  case TDataStatus::dsStopped:
  case TDataStatus::dsCancelDone:
    if (FLoadCompleted)
      break;
    CompleteLoad(/*Cancelled=*/true);
    Raise(OnDone);
    break;
  case TDataStatus::dsExecute:
    FHasExecMsg = true;
    RaiseMessage(OnDataExecute, Report);
    break;
  case TDataStatus::dsPrint:
    FHasExecMsg = true;
    RaiseMessage(OnDataPrint, Report);
    break;
  case TDataStatus::dsPleaseStop:
  case TDataStatus::dsPause:
  case TDataStatus::dsBreak:
  case TDataStatus::dsBreakList:
  case TDataStatus::dsBreakInfo:
  case TDataStatus::dsSuspendTable:
  case TDataStatus::dsBatchPrint:
    return;
  }
  if (StopLoad) {
    DoCancel = true;
    FCancelAnswered = true;
  }
}

const TDataRowsItems& TDataRows::GetElement(int ElementNumber) const {
  if (FElements.empty())
    return EmptyDataElement();
  if (FActiveElement > 0)
    ElementNumber = FActiveElement - 1;
  if (HasElementsFor(ElementNumber))
    return FElements[static_cast<size_t>(ElementNumber)];
  return FElements.front();
}

TDataRowsItems& TDataRows::GetElement(int ElementNumber) {
  return const_cast<TDataRowsItems&>(std::as_const(*this).GetElement(ElementNumber));
}

void TDataRows::AddDataElement(std::unique_ptr<TRowHeader> AHeader) {
  TDataRowsItems item;
  item.PHeader = std::move(AHeader);
  item.HasRowList = true;
  FElements.push_back(std::move(item));
}

int TDataRows::RowCount(int ElementNumber) const {
  const TDataRowsItems& item = GetElement(ElementNumber);
  if (!item.HasRowList)
    return -1;
  return static_cast<int>(item.RowList.size());
}

void TDataRows::Clear() {
  FElements.clear();
  FLoadStarted = false;
  FLoadedHeader = false;
  FLoadCompleted = false;
  StopLoad = false;
  FActiveElement = 0;
  // A load still on its way no longer owns these rows.
  ++FTicket;
}

void TDataRows::Stopping() {
  OnDone = nullptr;
  OnHeader = nullptr;
  OnRowUpdate = nullptr;
  FLoadStarted = false;
}

void TDataRows::ResetDisplayWidth() {
  for (TDataRowsItems& item : FElements)
    if (item.PHeader)
      for (TDataHeader& column : item.PHeader->ColHeader)
        column.DisplayWidth = -1;
}

void TDataRows::MarkCompleted(TDateTime At) {
  FLoadStarted = false;
  FLoadCompleted = true;
  FLastLoaded = At;
}

// ---- TDataElementsList -----------------------------------------------------------------------

TDataElementsList::TDataElementsList() : Now(DataRowsLocalNow) {}

TDataElementsList::~TDataElementsList() {
  for (auto& rows : FDataList) {
    rows->Stopping();
    rows->Clear();
  }
}

TDataRows* TDataElementsList::GetDataRows(TBaseObject* ALoadObject) {
  FActiveDataRows = nullptr;
  if (FDataList.empty())
    return nullptr;
  if (ALoadObject) {
    FActiveElement = 0;
    for (auto& rows : FDataList)
      if (rows->LoadObject == ALoadObject) {
        FActiveDataRows = rows.get();
        break;
      }
    return FActiveDataRows;
  }
  FActiveDataRows = FDataList.front().get();
  FActiveDataRows->SetActiveElement(FActiveElement);
  return FActiveDataRows;
}

TDataRows* TDataElementsList::GetOrNewDataRows(TProjectListItem* APMItem,
                                               TBaseConnection* AConnection,
                                               TBaseObject* ALoadObject) {
  if (GetDataRows(ALoadObject))
    return FActiveDataRows;
  auto rows = std::make_unique<TDataRows>(APMItem, AConnection, ALoadObject, Service);
  if (Now)
    rows->Now = Now;
  FActiveDataRows = &Add(std::move(rows));
  return FActiveDataRows;
}

TDataRows& TDataElementsList::Add(std::unique_ptr<TDataRows> Rows) {
  FDataList.push_back(std::move(Rows));
  return *FDataList.back();
}

bool TDataElementsList::IsActive() const { return ActiveCount() > 0; }

int TDataElementsList::ActiveCount() const {
  return static_cast<int>(std::count_if(FDataList.begin(), FDataList.end(), [](const auto& r) {
    return r->LoadStarted() && !r->LoadCompleted();
  }));
}

bool TDataElementsList::HasFailed() const {
  return std::any_of(FDataList.begin(), FDataList.end(),
                     [](const auto& r) { return r->HasError(); });
}

void TDataElementsList::StopAll() {
  // A load waiting to hand over its next report sees the request when the event loop takes
  // that report; nothing of the queue runs here, in the middle of the caller.
  for (auto& rows : FDataList)
    rows->StopLoad = true;
}

void TDataElementsList::Clear() {
  StopAll();
  // No wait for the loads: they run on the service's threads, which need the main thread to
  // take their next report, and running the queue here would let any event run in the middle
  // of the clear (one reaching these very rows). The rows go now, and each load's ticket dies
  // with them: its later reports, delivered from the event loop, are dropped and answered with
  // a stop, so the load ends on its own there. Those reports are dropped only because their
  // receiver has gone.
  for (auto& rows : FDataList) {
    rows->Clear();
    rows->Stopping();
    rows->OnDataError = nullptr;
    rows->OnDataExecute = nullptr;
    rows->OnDataPrint = nullptr;
  }
  FDataList.clear();
  FActiveElement = 0;
  FActiveDataRows = nullptr;
}

int TDataElementsList::CheckForRequiresRefresh(bool WithForce, TBaseObject* ALoadObject) {
  if (!ALoadObject)
    return -1;
  for (size_t i = 0; i < FDataList.size(); ++i) {
    if (FDataList[i]->LoadObject != ALoadObject)
      continue;
    if (!WithForce)
      return static_cast<int>(i);
    FDataList[i]->Clear();
    FActiveDataRows = nullptr;
    return -1;
  }
  return -1;
}

void TDataElementsList::CheckForRemoveExcess() {
  if (FDataList.size() >= 10)
    RemoveExcessDataRows();
}

void TDataElementsList::Release(size_t Index) {
  FDataList[Index]->Clear();
  FDataList.erase(FDataList.begin() + static_cast<std::ptrdiff_t>(Index));
}

void TDataElementsList::RemoveExcessDataRows() {
  if (FDataList.size() < 10 || IsActive())
    return;
  std::stable_sort(FDataList.begin(), FDataList.end(), [](const auto& a, const auto& b) {
    if (a->LoadCompleted() != b->LoadCompleted())
      return a->LoadCompleted();
    return a->LastLoaded() > b->LastLoaded();
  });
  for (size_t i = FDataList.size(); i-- > 10;) {
    const TDataRows* rows = FDataList[i].get();
    if (rows != FActiveDataRows && rows->LoadCompleted())
      Release(i);
  }
}

void TDataElementsList::RemoveOldDataRows(int AMinutes) {
  if (AMinutes > 0 && !IsActive()) {
    const TDateTime now = Now ? Now() : DataRowsLocalNow();
    for (size_t i = FDataList.size(); i-- > 0 && FDataList.size() >= 10;) {
      const TDataRows* rows = FDataList[i].get();
      const double minutes = std::floor((now - rows->LastLoaded()) * 1440.0 + 1e-9);
      if (rows != FActiveDataRows && rows->LoadCompleted() && minutes > AMinutes)
        Release(i);
    }
  }
  RemoveExcessDataRows();
}

const TDataRowsItems* TDataElementsList::ShownElement(int ElementNumber) const {
  if (!FActiveDataRows || !FActiveDataRows->HasElements())
    return nullptr;
  const TDataRowsItems* item = &FActiveDataRows->GetElement(ElementNumber);
  if (!item->PHeader)
    item = &FActiveDataRows->GetElement(0);
  return item->PHeader ? item : nullptr;
}

bool TDataElementsList::ActiveHasHeader(int ElementNumber) const {
  if (!FActiveDataRows || !FActiveDataRows->HasElements())
    return false;
  const TDataRowsItems& item = FActiveDataRows->GetElement(ElementNumber);
  return item.PHeader && !item.PHeader->ColHeader.empty();
}

const TRowHeader* TDataElementsList::ActiveHeader(int ElementNumber) const {
  const TDataRowsItems* item = ShownElement(ElementNumber);
  return item ? item->PHeader.get() : nullptr;
}

const std::vector<PRowData>* TDataElementsList::ActiveRows(int ElementNumber) const {
  const TDataRowsItems* item = ShownElement(ElementNumber);
  return item ? &item->RowList : nullptr;
}

bool TDataElementsList::ActiveLoadComplete(int ElementNumber) const {
  return FActiveDataRows && FActiveDataRows->HasElements() &&
         FActiveDataRows->GetElement(ElementNumber).HasRowList &&
         FActiveDataRows->LoadCompleted();
}

void TDataElementsList::ActiveColumnStoreResize(int AColumnIndex, int AColWidth,
                                                int ElementNumber) {
  if (!FActiveDataRows || !FActiveDataRows->HasElements() || AColumnIndex < 0)
    return;
  TDataRowsItems& item = FActiveDataRows->GetElement(ElementNumber);
  if (item.PHeader && item.PHeader->ColHeader.size() > static_cast<size_t>(AColumnIndex))
    item.PHeader->ColHeader[static_cast<size_t>(AColumnIndex)].DisplayWidth = AColWidth;
}

bool TDataElementsList::ActiveOnShow(const TBaseObject* ALoadObject) const {
  return FActiveDataRows && FActiveDataRows->LoadObject == ALoadObject;
}

int TDataElementsList::GetFirstElement() const {
  return FActiveDataRows && FActiveDataRows->HasElements() ? 0 : -1;
}

int TDataElementsList::GetLastElement() const {
  return FActiveDataRows ? FActiveDataRows->ElementCount() - 1 : -1;
}

std::string TDataElementsList::ColumnHint(const TDataHeader& Column) {
  return fmt::format("Position {}\r\nInternal Type: {} ({})", Column.ColPos, Column.ColTypeString,
                     Column.ColSize);
}

} // namespace orv
