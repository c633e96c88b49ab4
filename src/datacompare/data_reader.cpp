/*
 * Keeps the per-table state that dialect readers share and turns a failed row move into an alert
 * and an end to the table. Prepare clears counts, messages and ErrorState, and Next then advances
 * through the derived MoveNext. Option lookups go through LoadOptions and read as off when it is
 * null.
 */
#include "datacompare/data_reader.h"

#include "core/alert_list.h"
#include "project/data_option_families.h"
#include "project/dc_result.h"
#include "project/options.h"

#include <fmt/format.h>

namespace orv {

bool TBaseDataReader::Prepare(TDCTable& Table) {
  FTableItem = &Table;
  FCurQuery.clear();
  TotalRowsAvail = false;
  CurTotalRows = 0;
  CurrentTableRow = 0;
  ErrorState = TErrorState::esNone;
  LastReadError.clear();
  LastErrorMgr.clear();
  // The base opens no rows, so a derived reader has to return its own result.
  return false;
}

bool TBaseDataReader::Next() {
  // At the end this still returns true and leaves CurrentTableRow alone; only GetEOF tells a
  // caller that the rows have run out.
  if (GetEOF())
    return true;
  try {
    MoveNext();
    ++CurrentTableRow;
    return true;
  } catch (const std::exception& error) {
    LastReadError = error.what();
    // State 1 silences the alert only: ErrorState still turns esFatal and the move still fails.
    if (!CurrentResult || CurrentResult->ErrProceedState != 1) {
      // The target's failure names the target: "Source" for both sides would send the user to
      // the wrong server.
      const std::string name = CurrentResult ? (IsTgt ? CurrentResult->TgtName : CurrentResult->SrcName) : "";
      const int state = ErrorResponse(fmt::format("Read failure at record {} for {} {}\r\n{}", CurrentTableRow,
                                                  IsTgt ? "Target" : "Source", name, error.what()),
                                      TErrorState::esBad, CurrentTableRow);
      if (CurrentResult)
        CurrentResult->ErrProceedState = state;
    }
    // Reading the same row again would loop or pair wrong rows: the table ends here.
    ErrorState = TErrorState::esFatal;
    return false;
  }
}

void TBaseDataReader::ClearData() {
  if (RecData)
    RecData->clear();
}

bool TBaseDataReader::KnownStrTypes(uint8_t) const { return false; }

int TBaseDataReader::ErrorResponse(const std::string& Msg, TErrorState State, int64_t) {
  if (DataAlerts)
    DataAlerts->AddAlert(State, "", Msg, -1, "", false);
  // Kept even without DataAlerts, so the message is not lost.
  LastErrorMgr = Msg;
  return 0;
}

const TBaseDataCompareOptions* TBaseDataReader::CompareOptions() const {
  return LoadOptions ? LoadOptions->GetDataCompareOptions() : nullptr;
}

bool TBaseDataReader::MatchNullOption() const {
  const auto* options = CompareOptions();
  return options && options->MatchNull_toString;
}

bool TBaseDataReader::RightTrimOption() const {
  const auto* options = CompareOptions();
  return options && options->RightTrimColumns;
}

} // namespace orv
