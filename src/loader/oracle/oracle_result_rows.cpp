// The result rows of an Oracle query as display texts, for the query and script windows.

#include "loader/oracle/oracle_physical_connect.h"

#include "core/exec_types.h"
#include "loader/general_query.h"

namespace orv {

namespace {

bool IsByteValue(db::TFieldType Type) {
  using enum db::TFieldType;
  return Type == ftBytes || Type == ftVarBytes || Type == ftBlob || Type == ftOraBlob;
}

bool IsObjectValue(db::TFieldType Type) {
  return Type == db::TFieldType::ftADT || Type == db::TFieldType::ftArray;
}

} // namespace

void TOraclePhysicalConnect::SetRow(TGeneralQuery* RS, TDataStatus Status) {
  auto row = std::make_unique<TRowData>();
  if (RS) {
    const db::TDbQuery& query = RS->Query();
    const size_t limit = MaxBlobSize < 0 ? 0 : static_cast<size_t>(MaxBlobSize);
    row->ColData.reserve(static_cast<size_t>(query.FieldCount()));
    for (int i = 0; i < query.FieldCount(); ++i) {
      if (StopDataLoad()) {
        SetErrorMsg("Cancelled by user");
        return;
      }
      try {
        const db::TFieldType type = query.FieldDef(i).DataType;
        if (IsObjectValue(type)) {
          row->ColData.push_back(query.IsNull(i) ? "(null)" : query.AsString(i));
        } else if (query.IsNull(i)) {
          row->ColData.emplace_back();
        } else if (IsByteValue(type)) {
          // Cut like text at MaxBlobSize hex digits: a BLOB of gigabytes in full would
          // exhaust the window's memory, and the data view shows no more than that anyway.
          const db::TDbBytes bytes = query.AsBytes(i);
          row->ColData.push_back(
              BytesToHex(std::string(bytes.begin(), bytes.end()), std::min(bytes.size(), limit / 2)));
        } else {
          row->ColData.push_back(FirstCharacters(query.AsString(i), limit));
        }
      } catch (const std::exception& e) {
        row->ColData.emplace_back(e.what());
      }
    }
  }
  if (!OnDataLoad)
    return;
  row->Status = static_cast<int32_t>(Status);
  TDataStatus answer = TDataStatus::dsRow;
  OnDataLoad(this, std::move(row), 0, answer);
}

} // namespace orv
