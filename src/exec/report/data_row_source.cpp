/*
 * Feeds a detail page with one table's rows, read from its result file. The factory hands out a
 * reader only once the file has opened; otherwise the caller gets null and an error text. Headings
 * start from the target schema and are completed while rows are read, so a caller fetches a row
 * before it asks for the headings.
 */
#include "exec/report/data_row_source.h"

#include "core/base_object.h"
#include "core/text_compare.h"
#include "datacompare/result_reader.h"
#include "model/column.h"
#include "model/base_schema.h"
#include "model/table.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"

namespace orv {

namespace {

std::vector<std::string> TargetColumnNames(const TDataCompareProject& Project, const TDC_Result& Result) {
  std::vector<std::string> names;
  const TBaseSchema* schema = Project.TargetDataSchema();
  // No schema or no matching table is no error: the empty list makes every heading a numbered one.
  if (!schema)
    return names;
  const TBaseList& tables = schema->Tables();
  for (int i = 0; i < tables.Count(); ++i) {
    const auto* table = tables.As<TBaseTable>(i);
    if (!table || !SameText(table->GetName(), Result.TgtName) || !SameText(table->GetOwner(), Result.TgtOwner))
      continue;
    for (int c = 0; c < table->Columns().Count(); ++c)
      if (const auto* column = table->Columns().As<TColumn>(c))
        names.push_back(column->ColName);
    break;
  }
  return names;
}

class TResultFileRows : public TDataRowSource {
public:
  bool Open(const TDataCompareProject& Project, const TDC_Result& Result, std::string& Error) {
    if (!FData.Open(Result.Filename, /*ReadOnly=*/true)) {
      Error = "cannot open the result file \"" + Result.Filename + "\"";
      return false;
    }
    FNames = TargetColumnNames(Project, Result);
    FTotal = FData.TotalRows();
    return true;
  }
  // Next may lengthen this list: with 3 schema names and a row of 5 cells it appends "Column 4"
  // and "Column 5".
  const std::vector<std::string>& ColumnNames() const override { return FNames; }
  bool ColumnHasDiff(size_t Index) const override {
    return FData.DataHeader().ColumnDiffers(static_cast<int>(Index));
  }
  bool Next(TDataRow& Row) override {
    while (FRow < FTotal) {
      // The position advances before the row is tested, so a row that cannot be read or has a
      // negative status is skipped, not retried.
      const int64_t number = FRow++;
      if (!FData.GetRowByNumber(number) || static_cast<int>(FData.IDx().Status) < 0)
        continue;
      Row.Kind = static_cast<int>(FData.IDx().Status);
      Row.Side = FData.IDx().Side == 1 ? "A" : FData.IDx().Side == 2 ? "B" : "";
      // The caller passes the same row again, so the previous cells must go first.
      Row.Cells.clear();
      for (const TDCCell& cell : FData.DRecord())
        Row.Cells.push_back(cell.Text);
      // Names are known for the columns the schema lists; the rest are numbered.
      while (FNames.size() < Row.Cells.size())
        FNames.push_back("Column " + std::to_string(FNames.size() + 1));
      return true;
    }
    return false;
  }

private:
  TDC_Data FData;
  std::vector<std::string> FNames;
  int64_t FTotal = 0;
  int64_t FRow = 0;
};

class TResultFileFactory : public TDataRowSourceFactory {
public:
  std::unique_ptr<TDataRowSource> Open(const TDataCompareProject& Project, const TDC_Result& Result,
                                       std::string& Error) const override {
    auto rows = std::make_unique<TResultFileRows>();
    if (!rows->Open(Project, Result, Error))
      return nullptr;
    return rows;
  }
};

} // namespace

std::shared_ptr<const TDataRowSourceFactory> ResultFileRowSources() {
  // One factory serves all callers; it holds no state, and each Open builds its own reader.
  static const auto factory = std::make_shared<TResultFileFactory>();
  return factory;
}

} // namespace orv
