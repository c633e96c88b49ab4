#pragma once
// TDataRows and TDataElementsList: the rows of the schema view's data page. One TDataRows is
// one load (a query run, or the rows of one table or view): it hands the query to the
// controller's interactive service, takes every report of the worker on the main thread and
// keeps the result sets (headers and rows) that arrive. The list holds one TDataRows per load
// object, so that the rows of several objects stay cached, with the shown one.

#include "core/core_types.h"
#include "core/exec_types.h"
#include "exec/interact.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TBaseConnection;
class TBaseObject;
class TProjectListItem;

/// One result set: its header and its rows, in arrival order. A result set added through a
/// header always has a row list; the empty set that GetElement gives without result sets has
/// neither.
struct TDataRowsItems {
  std::unique_ptr<TRowHeader> PHeader;
  std::vector<PRowData> RowList;
  bool HasRowList = false;
};

class TDataRows;

using TDataRowsEvent = std::function<void(TDataRows& Sender)>;
/// An execute, print or error report: the record (may be nil) is released when this returns.
using TDataRowsMessageEvent = std::function<void(TDataRows& Sender, const std::string& Msg,
                                             int32_t RowsProcessed, TDataStatus& Status,
                                             const TRowData* Row)>;

/// The moment now as a TDateTime; replaceable so that tests never depend on the wall clock.
using TDataClock = std::function<TDateTime()>;
/// The local time now as a TDateTime.
TDateTime DataRowsLocalNow();

class TDataRows {
public:
  /// APMItem must be given for any load to start; AConnection is the connection whose query
  /// fields a load sets (nil: no load starts).
  TDataRows(TProjectListItem* APMItem, TBaseConnection* AConnection, TBaseObject* ALoadObject,
            TInteractService* AService);
  ~TDataRows();
  TDataRows(const TDataRows&) = delete;
  TDataRows& operator=(const TDataRows&) = delete;

  TProjectListItem* CurPMItem = nullptr;
  TBaseObject* LoadObject = nullptr;
  bool StopLoad = false;
  TDataClock Now;

  TDataRowsEvent OnDone, OnHeader, OnRowUpdate;
  TDataRowsMessageEvent OnDataExecute, OnDataPrint, OnDataError;

  /// Starts a load of Qry (a script file when FromFile); MaxRows -1 means no limit. Without an
  /// entry nothing happens; without a known password, or when the hand-over fails, the reason
  /// goes to OnDataError and no load starts (false).
  bool RunQuery(const std::string& Qry, int32_t MaxRows, bool FromFile);
  /// As RunQuery for a text limited to 10 rows, without the password check.
  bool ExecQuery(const std::string& Qry);
  /// The worker's callback (main thread). Reports of a load that was cleared, or of a newer
  /// load's predecessor, are dropped and answered with DoCancel.
  void InteractFlow(int AID, TInteractReport& Report, bool& DoCancel);

  int ElementCount() const { return static_cast<int>(FElements.size()); }
  bool HasElements() const { return !FElements.empty(); }
  bool HasElementsFor(int ElementNumber) const {
    return ElementNumber >= 0 && ElementNumber < ElementCount();
  }
  /// Result set ElementNumber (ActiveElement - 1 instead when a set is chosen); the first when
  /// there is no such set; an empty set without result sets.
  const TDataRowsItems& GetElement(int ElementNumber) const;
  TDataRowsItems& GetElement(int ElementNumber);
  const TDataRowsItems& GetLastElement() const { return GetElement(ElementCount() - 1); }
  void AddDataElement(std::unique_ptr<TRowHeader> AHeader);
  /// -1 without result sets or row list, else the rows of GetElement(ElementNumber).
  int RowCount(int ElementNumber) const;

  /// Releases every result set and ends the current load's claim on these rows: its later
  /// reports are dropped and told to stop.
  void Clear();
  /// Detaches the display events; the load no longer counts as started.
  void Stopping();
  void SetErrorMessage(const std::string& Msg);
  void ResetDisplayWidth();

  int ActiveElement() const { return FActiveElement; }
  void SetActiveElement(int Value) { FActiveElement = Value; }

  bool LoadStarted() const { return FLoadStarted; }
  bool LoadedHeader() const { return FLoadedHeader; }
  bool LoadCompleted() const { return FLoadCompleted; }
  TDateTime LastLoaded() const { return FLastLoaded; }
  bool HasError() const { return FHasError; }
  bool WasCancelled() const { return FWasCancelled; }
  bool HasExecMsg() const { return FHasExecMsg; }
  /// The ticket of the current load; each hand-over and each Clear draws a new one.
  uint64_t Ticket() const { return FTicket; }
  TBaseConnection* Connection() const { return FConnection; }
  /// Sets the flags of a finished load directly (replays and tests of the cache trimming).
  void MarkCompleted(TDateTime At);

private:
  bool StartLoad(TInteractService& Service, const std::string& Filename);
  void BeginLoadFlags();
  void CompleteLoad(bool Cancelled);
  void Raise(const TDataRowsEvent& Event);
  void RaiseMessage(const TDataRowsMessageEvent& Event, TInteractReport& Report);

  TBaseConnection* FConnection = nullptr;
  TInteractService* FService = nullptr;
  std::vector<TDataRowsItems> FElements;
  bool FLoadStarted = false;
  bool FLoadedHeader = false;
  bool FLoadCompleted = false;
  TDateTime FLastLoaded = 0;
  bool FHasError = false;
  bool FWasCancelled = false;
  bool FHasExecMsg = false;
  /// A report of this load was answered with a stop request.
  bool FCancelAnswered = false;
  int FActiveElement = 0;
  uint64_t FTicket = 0;
  /// Expires with the rows, so that a report arriving later finds nobody.
  std::shared_ptr<TDataRows*> FAlive;
};

class TDataElementsList {
public:
  TDataElementsList();
  ~TDataElementsList();
  TDataElementsList(const TDataElementsList&) = delete;
  TDataElementsList& operator=(const TDataElementsList&) = delete;

  /// The service new rows hand their loads to.
  TInteractService* Service = nullptr;
  TDataClock Now;

  /// Forgets the active rows, then finds the rows of ALoadObject (the first rows with none)
  /// and makes them active; nil when there are none.
  TDataRows* GetDataRows(TBaseObject* ALoadObject);
  TDataRows* GetOrNewDataRows(TProjectListItem* APMItem, TBaseConnection* AConnection,
                              TBaseObject* ALoadObject);
  TDataRows* ActiveDataRows() const { return FActiveDataRows; }

  bool IsActive() const;
  /// The number of loads that have started and not finished.
  int ActiveCount() const;
  bool HasFailed() const;
  /// Asks every load to stop: each learns it at its next report, taken from the event loop.
  void StopAll();
  /// Stops every load and frees all rows at once, without waiting for the loads: their later
  /// reports find the rows gone and are answered with a stop.
  void Clear();
  void ClearActive() { FActiveDataRows = nullptr; }

  /// -1 without ALoadObject or held rows, or after emptying them (WithForce); else their
  /// position in the list.
  int CheckForRequiresRefresh(bool WithForce, TBaseObject* ALoadObject);
  void CheckForRemoveExcess();
  void RemoveExcessDataRows();
  void RemoveOldDataRows(int AMinutes);

  bool ActiveHasHeader(int ElementNumber) const;
  const TRowHeader* ActiveHeader(int ElementNumber) const;
  const std::vector<PRowData>* ActiveRows(int ElementNumber) const;
  bool ActiveLoadComplete(int ElementNumber) const;
  void ActiveColumnStoreResize(int AColumnIndex, int AColWidth, int ElementNumber);
  bool ActiveOnShow(const TBaseObject* ALoadObject) const;
  int GetFirstElement() const;
  int GetLastElement() const;

  int ActiveElement() const { return FActiveElement; }
  void SetActiveElement(int Value) { FActiveElement = Value; }
  int Count() const { return static_cast<int>(FDataList.size()); }
  TDataRows& At(int Index) const { return *FDataList[static_cast<size_t>(Index)]; }
  /// Takes rows into the list (tests of the trimming, replays).
  TDataRows& Add(std::unique_ptr<TDataRows> Rows);

  /// The caption and hint of header column Index, as the grid shows them.
  static std::string ColumnHint(const TDataHeader& Column);

private:
  void Release(size_t Index);
  /// The shown result set n, with n replaced by 0 when it has no header.
  const TDataRowsItems* ShownElement(int ElementNumber) const;

  std::vector<std::unique_ptr<TDataRows>> FDataList;
  TDataRows* FActiveDataRows = nullptr;
  int FActiveElement = 0;
};

} // namespace orv
