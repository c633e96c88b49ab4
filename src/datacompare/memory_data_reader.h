#pragma once
// TMemoryDataReader: a row reader over rows held in memory or made on demand, standing in for the
// dialect readers where no server is needed (tests, benchmarks). Rows must already be in key
// order, as a dialect reader's ordered query returns them.

#include "datacompare/data_reader.h"

#include "db/dialect_traits.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orv {

class TMemoryDataReader : public TBaseDataReader {
public:
  /// Makes row Index of a table into Row; false when there are no more rows.
  using TRowSource = std::function<bool(int64_t Index, TLarchRow& Row)>;

  /// Stands for a reader of Provider's dialect; by default for none (the recorded row).
  explicit TMemoryDataReader(db::TDbProvider Provider = db::TDbProvider::dpRecorded) : FProvider(Provider) {}

  const db::TDialectTraits& Dialect() const override { return db::DialectTraits(FProvider); }
  /// Serves Rows for the table named Table (the side's own table name).
  void SetRows(const std::string& Table, std::vector<TLarchRow> Rows);
  /// Serves rows made by Source for Table.
  void SetRowSource(const std::string& Table, TRowSource Source, int64_t Count = -1);
  /// Makes the move after row Index fail, as a broken connection would.
  void FailMoveAfter(const std::string& Table, int64_t Index) { FFailAfter[Table] = Index; }
  /// Makes loading row Index fail, as a value the driver cannot hand over would.
  void FailLoadAt(const std::string& Table, int64_t Index) { FFailLoadAt[Table] = Index; }

  /// Fails with an esFatal alert when ConnectFails is set, as a server that cannot be reached.
  bool ValidateConnection() override;
  bool Prepare(TDCTable& Table) override;
  bool Close() override;
  bool GetEOF() const override { return !FOpen || FAtEnd; }
  int64_t FillRecData() override;
  bool KnownStrTypes(uint8_t ValType) const override;
  bool PrepareFails = false;
  bool ConnectFails = false;

protected:
  void MoveNext() override;

private:
  void Load();

  db::TDbProvider FProvider;
  std::map<std::string, TRowSource> FSources;
  std::map<std::string, int64_t> FCounts;
  TRowSource FCurrent;
  TLarchRow FRow;
  int64_t FIndex = 0;
  bool FOpen = false;
  bool FAtEnd = true;
  std::map<std::string, int64_t> FFailAfter;
  int64_t FCurrentFailAfter = -1;
  std::map<std::string, int64_t> FFailLoadAt;
  int64_t FCurrentFailLoadAt = -1;
};

} // namespace orv
