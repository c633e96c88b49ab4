/*
 * Serves one side's table rows from callbacks kept by table name. Prepare picks the callback for
 * this side's table and loads row 0, so the end of the data is known before the first row is asked
 * for. MoveNext then loads one row ahead in the same way, and FillRecData copies the loaded row
 * into RecData.
 */
#include "datacompare/memory_data_reader.h"

#include "datacompare/value_text.h"
#include "project/dc_tables.h"

#include <memory>
#include <stdexcept>

namespace orv {

void TMemoryDataReader::SetRows(const std::string& Table, std::vector<TLarchRow> Rows) {
  // Shared, because copying a std::function copies its captures: Prepare's copy would otherwise
  // duplicate the whole table.
  auto rows = std::make_shared<std::vector<TLarchRow>>(std::move(Rows));
  const auto count = static_cast<int64_t>(rows->size());
  SetRowSource(
      Table,
      [rows](int64_t Index, TLarchRow& Row) {
        if (Index >= static_cast<int64_t>(rows->size()))
          return false;
        Row = (*rows)[static_cast<size_t>(Index)];
        return true;
      },
      count);
}

void TMemoryDataReader::SetRowSource(const std::string& Table, TRowSource Source, int64_t Count) {
  FSources[Table] = std::move(Source);
  FCounts[Table] = Count;
}

bool TMemoryDataReader::ValidateConnection() {
  if (!ConnectFails)
    return true;
  ErrorResponse(IsTgt ? "The target server cannot be reached" : "The source server cannot be reached",
                TErrorState::esFatal, 0);
  return false;
}

bool TMemoryDataReader::Prepare(TDCTable& Table) {
  TBaseDataReader::Prepare(Table);
  const std::string& name = IsTgt ? Table.TgtTable : Table.SrcTable;
  const auto found = FSources.find(name);
  if (PrepareFails || found == FSources.end()) {
    ErrorResponse("Cannot read the table " + name, TErrorState::esBad, 0);
    return false;
  }
  FCurrent = found->second;
  // A negative count means the total is unknown; it is reported as unavailable, with 0 rows.
  const int64_t count = FCounts[name];
  TotalRowsAvail = count >= 0;
  CurTotalRows = count >= 0 ? count : 0;
  FIndex = 0;
  FOpen = true;
  const auto fail = FFailAfter.find(name);
  FCurrentFailAfter = fail == FFailAfter.end() ? -1 : fail->second;
  const auto fail_load = FFailLoadAt.find(name);
  FCurrentFailLoadAt = fail_load == FFailLoadAt.end() ? -1 : fail_load->second;
  Load();
  return true;
}

// At the end FRow may still hold the last row, so FAtEnd decides.
void TMemoryDataReader::Load() { FAtEnd = !FCurrent(FIndex, FRow); }

bool TMemoryDataReader::Close() {
  FOpen = false;
  FAtEnd = true;
  return true;
}

void TMemoryDataReader::MoveNext() {
  // With a limit of 2, rows 0 to 2 are served and the move from row 2 throws, leaving FIndex at 2.
  if (FCurrentFailAfter >= 0 && FIndex >= FCurrentFailAfter)
    throw std::runtime_error("the connection was lost");
  ++FIndex;
  Load();
}

int64_t TMemoryDataReader::FillRecData() {
  if (!RecData)
    return 0;
  // The default -1 matches no row, as FIndex starts at 0.
  if (FIndex == FCurrentFailLoadAt) {
    ErrorState = TErrorState::esFatal;
    return 0;
  }
  *RecData = FRow;
  int64_t length = 0;
  // A null field counts its header alone: "abc" and a null give two headers plus 3 bytes.
  for (const auto& field : FRow)
    length += static_cast<int64_t>(kFieldHeaderSize + (field.IsNull() ? 0 : field.Value.size()));
  return length;
}

bool TMemoryDataReader::KnownStrTypes(uint8_t ValType) const { return DCValue::IsTextCode(ValType); }

} // namespace orv
