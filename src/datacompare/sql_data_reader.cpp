#include "datacompare/sql_data_reader.h"

#include "core/alert_list.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "db/db_error.h"
#include "model/connection.h"
#include "project/data_option_families.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/options.h"
#include "sqltext/sql_expression_check.h"

#include <fmt/format.h>

#include <cctype>
#include <stdexcept>

namespace orv {

namespace {

// The rows in flight between a reading thread and the merge: few enough (about 1,000 a side)
// that the merge takes them while they are still in the processor's cache and a compare holds
// little memory, enough that a thread held up for a moment does not stop the other.
constexpr size_t kBatchRows = 128;
constexpr size_t kQueuedBatches = 8;

std::string Trimmed(const std::string& Text) {
  const auto first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  const auto last = Text.find_last_not_of(" \t\r\n");
  return Text.substr(first, last - first + 1);
}

std::string_view RightTrimmed(std::string_view Text) {
  size_t end = Text.size();
  while (end > 0 && Text[end - 1] == ' ')
    --end;
  return Text.substr(0, end);
}

/// The next row of a batch to fill: a spent row is reused, so that its fields keep the memory
/// they had and a row costs no allocation once the queue is warm.
TLarchRow& NextSlot(std::vector<TLarchRow>& Batch, size_t& Used) {
  if (Used == Batch.size())
    Batch.emplace_back();
  return Batch[Used++];
}

/// Fills the slot NextSlot just took; when the row cannot be converted the slot is given back,
/// so that the batch ends with the last whole row: a half-filled slot would hold fields of the
/// row it last carried.
template <typename TFill> void ConvertSlot(std::vector<TLarchRow>& Batch, size_t& Used, TFill&& Fill) {
  // The conversion's own error goes on to the table's reader unchanged; only the slot is undone.
  struct TGiveBack {
    std::vector<TLarchRow>& Batch;
    size_t& Used;
    bool Filled = false;
    ~TGiveBack() {
      if (!Filled)
        Batch[--Used].clear();
    }
  } give_back{Batch, Used};
  Fill();
  give_back.Filled = true;
}

} // namespace

TSqlDataReader::TSqlDataReader(std::unique_ptr<db::TDbConnection> Connection, db::TDbConnectParams Params)
    : FDB(std::move(Connection)), FParams(std::move(Params)) {}

TSqlDataReader::~TSqlDataReader() { StopWorker(); }

std::string TSqlDataReader::Col(const TDCColumn& Column) const { return IsTgt ? Column.TgtCol : Column.SrcCol; }
std::string TSqlDataReader::Cvt(const TDCColumn& Column) const { return IsTgt ? Column.TgtCvt : Column.SrcCvt; }
void TSqlDataReader::SetCvt(TDCColumn& Column, const std::string& Value) const {
  (IsTgt ? Column.TgtCvt : Column.SrcCvt) = Value;
}
std::string TSqlDataReader::BaseType(const TDCColumn& Column) const {
  return IsTgt ? Column.TgtBaseType : Column.SrcBaseType;
}
std::string TSqlDataReader::TypeText(const TDCColumn& Column) const {
  return IsTgt ? Column.TgtType() : Column.SrcType();
}
bool TSqlDataReader::OC(const TDCColumn& Column) const { return IsTgt ? Column.TgtOC : Column.SrcOC; }
std::string TSqlDataReader::TableName() const {
  return FTableItem ? (IsTgt ? FTableItem->TgtTable : FTableItem->SrcTable) : std::string();
}
std::string TSqlDataReader::OwnerName() const {
  return FTableItem ? (IsTgt ? FTableItem->TgtOwner : FTableItem->SrcOwner) : std::string();
}
std::string TSqlDataReader::Filter() const {
  return FTableItem ? Trimmed(IsTgt ? FTableItem->TgtFilter : FTableItem->SrcFilter) : std::string();
}
bool TSqlDataReader::IgnoreKeyCase() const {
  const auto* options = CompareOptions();
  return options && options->IgnoreKeyCase;
}

std::string TSqlDataReader::QualifiedName(const std::string& Owner, const std::string& Name) const {
  return Owner.empty() ? QuoteName(Name) : QuoteName(Owner) + "." + QuoteName(Name);
}

std::string TSqlDataReader::OrderedSelectSQL(const char* Head, const char* TableHint, const char* Tail) {
  std::string sql = std::string("SELECT ") + Head + SelectList() + " FROM " + FromItem() + TableHint;
  if (const std::string filter = Filter(); !filter.empty())
    sql += " WHERE " + filter;
  return sql + OrderByClause() + Tail;
}

std::string TSqlDataReader::OrderByClause() {
  if (!FTableItem->IndexCols().empty())
    return " ORDER BY " + KeyOrderList();
  FTableItem->SetSelected(false);
  return {};
}

std::string TSqlDataReader::CustomConversion(const TDCColumn& Column) const {
  const std::string conversion = Trimmed(Cvt(Column));
  const std::string name = Trimmed(Col(Column));
  if (conversion.empty() || conversion == name || conversion == QuoteName(name))
    return {};
  return conversion;
}

namespace {

bool IsSelectBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

bool IsPlainNameChar(char C) {
  return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '$' || C == '#' || C == '@' ||
         static_cast<unsigned char>(C) >= 0x80;
}

} // namespace

size_t SelectItemAliasAt(std::string_view Item) {
  size_t end = Item.size();
  while (end > 0 && IsSelectBlank(Item[end - 1]))
    --end;
  if (end == 0)
    return std::string_view::npos;
  // The start of the name that ends the item.
  size_t start = end;
  const char last = Item[end - 1];
  if (last == ']' || last == '"' || last == '`') {
    const char open = last == ']' ? '[' : last;
    size_t at = end - 1;
    for (;;) {
      if (at == 0)
        return std::string_view::npos;
      --at;
      if (Item[at] == last && last != open) {
        // "]]" stands for one "]" inside a bracketed name.
        if (at > 0 && Item[at - 1] == last)
          --at;
        else
          return std::string_view::npos;
      } else if (Item[at] == open) {
        if (last != open || at == 0 || Item[at - 1] != open)
          break;
        --at; // a doubled quote inside the name
      }
    }
    start = at;
  } else {
    while (start > 0 && IsPlainNameChar(Item[start - 1]))
      --start;
    if (start == end)
      return std::string_view::npos;
  }
  // Blanks, AS, and a blank before it.
  size_t before = start;
  while (before > 0 && IsSelectBlank(Item[before - 1]))
    --before;
  if (before == start || before < 3)
    return std::string_view::npos;
  const char a = Item[before - 2], s = Item[before - 1];
  if ((a != 'a' && a != 'A') || (s != 's' && s != 'S') || !IsSelectBlank(Item[before - 3]))
    return std::string_view::npos;
  return before - 3;
}

std::string TSqlDataReader::SelectList() {
  std::string list;
  const TDC_Columns& columns = FTableItem->MappedCols();
  for (int index = 0; index < columns.Count(); ++index) {
    TDCColumn& column = *columns.Items(index);
    // Both readers select the same columns, so that their fields line up: a column lost on
    // either side is left out of both full queries.
    if (!ComparedHere(column))
      continue;
    const std::string name = Trimmed(Col(column));
    const std::string conversion = CustomConversion(column);
    std::string item;
    if (column.SrcOC && column.TgtOC) {
      // Two fields: the compared one first, then the value the script writes. The reader's own
      // item may carry an alias already; the first field takes a name of its own in its place
      // (keeping the mark of a number carried as text), or the SELECT would name it twice.
      const std::string raw = DefaultItem(column);
      std::string compared = conversion.empty() ? raw : conversion;
      const size_t alias = SelectItemAliasAt(compared);
      const bool aliased = alias != std::string::npos;
      const bool number_text = aliased && compared.find("__LNum__", alias) != std::string::npos;
      if (aliased)
        compared.resize(alias);
      compared += " AS " + QuoteName((number_text ? "__LNum___LarchC_" : "_LarchC_") + name);
      item = compared + ", " + raw;
    } else if (!conversion.empty()) {
      // The field must carry the column's name, or the probe's check finds it lost.
      item = SelectItemAliasAt(conversion) != std::string::npos ? conversion
                                                           : conversion + " AS " + QuoteName(name);
    } else {
      item = DefaultItem(column);
    }
    if (!list.empty())
      list += ",";
    list += item;
  }
  return list;
}

std::string TSqlDataReader::KeyOrderList() const {
  std::string list;
  for (const TDCColumn* column : FTableItem->IndexCols()) {
    if (!list.empty())
      list += ",";
    list += KeyOrderItem(*column);
  }
  return list;
}

bool TSqlDataReader::KeyComparedAsText(const TDCColumn& Column) const {
  if (Column.SrcOC && Column.TgtOC)
    return false;
  const std::string name = Trimmed(Col(Column));
  for (const db::TFieldDef& field : FProbeFields) {
    if (field.Name != name)
      continue;
    const TFieldStore store = PlanField(field).Store;
    return store == TFieldStore::fsWideText || store == TFieldStore::fsTemporalText || store == TFieldStore::fsBitText;
  }
  return false;
}

bool TSqlDataReader::CheckColumns(const db::TDbQuery& Probe) {
  if (Probe.FieldCount() != 0)
    return true;
  const std::string message = fmt::format("The {} Table field count is zero", SideWord());
  if (CurrentResult)
    CurrentResult->ConvertError().Add(message);
  AlertBad(message + ": " + TableName());
  return false;
}

bool TSqlDataReader::CheckMappedColumns(const db::TDbQuery& Probe, TColumnNameForm NameForm) {
  bool all_found = true;
  const TDC_Columns& columns = FTableItem->MappedCols();
  for (int index = 0; index < columns.Count(); ++index) {
    TDCColumn& column = *columns.Items(index);
    if (column.IgnoreCompare)
      continue;
    std::string name = Trimmed(Col(column));
    if (NameForm == TColumnNameForm::Unquoted)
      std::erase(name, '"');
    bool found = false;
    for (const db::TFieldDef& field : Probe.FieldDefs())
      if (FieldIsColumn(field.Name, name)) {
        found = true;
        break;
      }
    // Only ever set, and only this side's: the flags are cleared before the table is read.
    if (found || OC(column))
      continue;
    (IsTgt ? column.TgtLost : column.SrcLost) = true;
    // A lost column is left out and the others compared; without a key column the rows could
    // not be paired, so then the table is not read.
    if (column.IndexPos != -1)
      all_found = false;
    AlertBad(fmt::format("{} Column {} not found in {}", SideWord(), name, TableName()));
    if (CurrentResult && Cvt(column).find(name) == std::string::npos)
      CurrentResult->ConvertError().Add(fmt::format("{} Column {} not found", SideWord(), name));
  }
  return all_found;
}

bool TSqlDataReader::FieldIsColumn(const std::string& FieldName, const std::string& ColumnName) const {
  std::string field_name = FieldName;
  if (const auto at = field_name.find("__LNum__"); at != std::string::npos)
    field_name.erase(at, 8);
  return field_name == ColumnName;
}

bool TSqlDataReader::ValidateConnection() {
  if (!FDB) {
    ErrorResponse(NotConfiguredText(), TErrorState::esFatal, 0);
    return false;
  }
  try {
    if (!FDB->Connected())
      FDB->Open(FParams);
    for (const std::string& statement : SessionStatements())
      FDB->ExecSQL(statement);
    return true;
  } catch (const std::exception& error) {
    const std::string name = Connection ? Connection->DisplayName() : FDB->ServerName();
    ErrorResponse(ConnectFailureText(name, error.what()), TErrorState::esFatal, 0);
    return false;
  }
}

std::string TSqlDataReader::NotConfiguredText() const {
  return fmt::format("{} Data Compare connection is not configured", SideWord());
}

std::string TSqlDataReader::OpenFailureText(const std::exception& Error) const {
  const std::string name = Connection ? Connection->DisplayName() : FDB ? FDB->ServerName() : std::string();
  return fmt::format("Cannot open query to {}|{}", name, Error.what());
}

void TSqlDataReader::ReportOpenFailure(const std::exception& Error) { AlertBad(OpenFailureText(Error)); }

std::string TSqlDataReader::ConnectFailureText(const std::string& Name, const std::string& Why) const {
  // "\\n" is a backslash and an n, as in the other connection alerts of a data comparison.
  return fmt::format("Cannot connect to {}|Attempt to connect returned the following\\n{}", Name, Why);
}

void TSqlDataReader::FinishTable() {
  StopWorker();
  if (FQuery)
    FQuery->Close();
  FAtEnd = true;
  if (FInTransaction && FDB && FDB->Connected()) {
    FInTransaction = false;
    try {
      // Nothing was changed; a failed query has already ended the transaction on some servers.
      FDB->ExecSQL("COMMIT");
    } catch (const std::exception&) {
      AddCaughtDiagnostic("data compare", "Ending the reading transaction failed");
    }
  }
}

std::optional<int64_t> TSqlDataReader::QueryCount(const std::string& Sql,
                                                  std::vector<db::TDbValue> Params) {
  auto query = FDB->CreateQuery();
  query->SetSQL(Sql);
  for (db::TDbValue& value : Params)
    query->AddParam(std::move(value));
  query->Open();
  std::optional<int64_t> count;
  if (!query->Eof() && !query->IsNull(0))
    count = query->AsInt64(0);
  query->Close();
  return count;
}

std::optional<std::string> TSqlDataReader::RefusedProjectText() const {
  const TProcessStyle style = Dialect().Style;
  const std::string table = TableName();
  if (auto fault = SqlExpressionFault(Filter(), style))
    return fmt::format("{} row filter of table {} refused, the table is not read: {}", SideWord(), table, *fault);
  const TDC_Columns& columns = FTableItem->MappedCols();
  for (int index = 0; index < columns.Count(); ++index) {
    const TDCColumn& column = *columns.Items(index);
    if (!ComparedHere(column))
      continue;
    if (auto fault = SqlExpressionFault(Cvt(column), style))
      return fmt::format("{} conversion of column {} of table {} refused, the table is not read: {}", SideWord(),
                         Trimmed(Col(column)), table, *fault);
  }
  return std::nullopt;
}

bool TSqlDataReader::ComparedHere(const TDCColumn& Column) const {
  // The probe asks for every column but those this side already lacks (the other side may be
  // marking its own meanwhile); once both probes have ended, the full query leaves out a column
  // lost on either side, as the other side's does, so that their fields line up.
  return !Column.IgnoreCompare && !(FBothProbed ? Column.Lost() : IsTgt ? Column.TgtLost : Column.SrcLost);
}

bool TSqlDataReader::Prepare(TDCTable& Table) { return Probe(Table) && OpenProbed(); }

bool TSqlDataReader::Probe(TDCTable& Table) {
  FinishTable();
  FBothProbed = false;
  TBaseDataReader::Prepare(Table);
  const std::string table = TableName();
  // The filter and the conversions come from the project file, which may have been shared:
  // each must be one expression, or it could add statements of its own to ours.
  if (const auto refused = RefusedProjectText()) {
    AlertBad(*refused);
    ErrorState = TErrorState::esFatal;
    return false;
  }
  if (FDB && !FDB->Connected()) {
    // The server dropped the connection during an earlier table (a restart, a timeout, a
    // killed session): this table opens it again, or every later table would fail as well.
    FQuery.reset();
    FInTransaction = false;
    try {
      if (Reopen) {
        std::unique_ptr<db::TDbConnection> fresh = Reopen();
        if (!fresh || !fresh->Connected())
          throw std::runtime_error("the connection could not be opened again");
        FDB = std::move(fresh);
      } else {
        FDB->Open(FParams);
      }
      for (const std::string& statement : SessionStatements())
        FDB->ExecSQL(statement);
    } catch (const std::exception& error) {
      AlertBad(fmt::format("{} query failed for {}\r\nthe connection is not open: {}", SideWord(), table,
                           error.what()));
      ErrorState = TErrorState::esFatal;
      return false;
    }
  }
  if (!FDB || !FDB->Connected()) {
    AlertBad(fmt::format("{} query failed for {}\r\nthe connection is not open", SideWord(), table));
    ErrorState = TErrorState::esFatal;
    return false;
  }
  if (!FQuery) {
    FQuery = FDB->CreateQuery();
    // A MariaDB zero date is a stored value to compare and script like any other.
    FQuery->SetZeroDatesAsText(true);
  }
  FTrimText = RightTrimOption() && RightTrimsVariableText();
  FTrimFixed = RightTrimOption() || HasMySQL || FixedCharPadIgnored();
  ReadTableFacts();
  try {
    // Before the transaction: a failed estimate must not end it.
    if (const auto rows = EstimateRowCount()) {
      CurTotalRows = *rows;
      TotalRowsAvail = true;
    }
  } catch (const std::exception&) {
    // The total only feeds progress.
    AddCaughtDiagnostic("data compare", "The rows' total could not be read");
  }
  try {
    if (ReadOnlyTransactions()) {
      // A row filter or conversion from a project file can read but never change the database.
      FDB->ExecSQL("START TRANSACTION READ ONLY");
      FInTransaction = true;
    }
    // The probe's own order is of no account (one row): the fields of an earlier table must
    // not choose it.
    FProbeFields.clear();
    FCurQuery = BuildSelectSQL(/*ForColumnCheck=*/true);
    FQuery->SetSQL(FCurQuery);
    // The fields are what the probe is for: its row, which may hold a long value, is not copied.
    FQuery->OpenForFields();
  } catch (const std::exception& error) {
    ReportOpenFailure(error);
    AlertBad(fmt::format("{} query failed for {}\r\n{}", SideWord(), table, ProbeFailureDetail(error)));
    ErrorState = TErrorState::esFatal;
    FinishTable();
    return false;
  }
  FProbeFields = FQuery->FieldDefs();
  const bool columns_found = CheckColumns(*FQuery);
  FQuery->Close();
  if (!columns_found) {
    // No fields at all, or a key column missing: the rows could not be paired.
    ErrorState = TErrorState::esFatal;
    FinishTable();
    return false;
  }
  return true;
}

bool TSqlDataReader::OpenProbed() {
  FBothProbed = true;
  const std::string table = TableName();
  FCopyMode = Prefetch && StreamsByCopy();
  try {
    FCurQuery = BuildSelectSQL(/*ForColumnCheck=*/false);
    if (!FCopyMode) {
      FQuery->SetSQL(FCurQuery);
      FQuery->Open();
    }
    FPlans.clear();
    FFieldNames.clear();
    for (const db::TFieldDef& field : FCopyMode ? FProbeFields : FQuery->FieldDefs()) {
      FPlans.push_back(PlanField(field));
      FFieldNames.push_back(field.Name);
    }
  } catch (const std::exception& error) {
    ReportOpenFailure(error);
    AlertBad(fmt::format("{} query failed for {} {}", SideWord(), table, error.what()));
    ErrorState = TErrorState::esFatal;
    FinishTable();
    return false;
  }
  FRowsRead = 0;
  FRowsTaken = 0;
  FDisorderAt.store(-1, std::memory_order_relaxed);
  FPreviousKey.clear();
  FAtEnd = false;
  if (Prefetch)
    StartWorker();
  try {
    FFilled = false;
    FAtEnd = !ReadRow(FRow);
  } catch (const std::exception& error) {
    AlertBad(fmt::format("{} query failed for {} {}", SideWord(), table, error.what()));
    ErrorState = TErrorState::esFatal;
    FinishTable();
    return false;
  }
  FPrepared = true;
  return true;
}

void TSqlDataReader::StoreValue(size_t Index, bool Null, std::string_view Data, TLarchData& Field) const {
  const TFieldPlan& plan = FPlans[Index];
  if (Null) {
    Field.ValType = plan.ValType;
    Field.NumForm = plan.NumForm;
    Field.Status = 1;
    Field.Value.clear();
    return;
  }
  const bool trim = plan.Trimmable && (plan.FixedChar ? FTrimFixed : FTrimText);
  if (plan.ZeroDateAsDayZero || plan.CrBeforeLoneLf) {
    const std::string converted = PartnerConvertedText(plan, trim ? RightTrimmed(Data) : Data);
    StoreReadValue(plan, converted, Field);
    return;
  }
  StoreReadValue(plan, trim ? RightTrimmed(Data) : Data, Field);
}

void TSqlDataReader::ConvertField(size_t Index, bool Null, std::string_view Data, TLarchRow& Row) const {
  try {
    StoreValue(Index, Null, Data, Row[Index]);
  } catch (const std::exception& error) {
    // The row goes on to the comparer, which leaves it out and says so; the stream goes on.
    TLarchData& field = Row[Index];
    field.ValType = FPlans[Index].ValType;
    field.NumForm = FPlans[Index].NumForm;
    field.Status = 0x80;
    field.Value = error.what();
  }
}

void TSqlDataReader::StoreOwnedText(size_t Index, std::string&& Text, TLarchRow& Row) const {
  const TFieldPlan& plan = FPlans[Index];
  if (plan.ZeroDateAsDayZero || plan.CrBeforeLoneLf) {
    ConvertField(Index, false, Text, Row);
    return;
  }
  if (plan.Trimmable && (plan.FixedChar ? FTrimFixed : FTrimText))
    Text.resize(RightTrimmed(Text).size());
  try {
    StoreReadText(plan, std::move(Text), Row[Index]);
  } catch (const std::exception& error) {
    // As ConvertField marks a value that does not convert.
    TLarchData& field = Row[Index];
    field.ValType = plan.ValType;
    field.NumForm = plan.NumForm;
    field.Status = 0x80;
    field.Value = error.what();
  }
}

template <typename TCells> void TSqlDataReader::ConvertCells(const TCells& Cells, TLarchRow& Row) const {
  if (Cells.size() != FPlans.size())
    throw std::runtime_error(fmt::format("Query no longer returning {} columns and expected {} columns", Cells.size(),
                                         FPlans.size()));
  Row.resize(Cells.size());
  for (size_t index = 0; index < Cells.size(); ++index)
    ConvertField(index, Cells[index].Null, Cells[index].Data, Row);
}

void TSqlDataReader::ConvertRow(const db::TDbRow& Cells, int64_t /*RowNumber*/, TLarchRow& Row) const {
  ConvertCells(Cells, Row);
}

void TSqlDataReader::ConvertCopyLine(std::string_view Line, db::TDbRow& Cells, TLarchRow& Row) const {
  ParseCopyLine(Line, Cells);
  ConvertRow(Cells, 0, Row);
}

bool TSqlDataReader::ReadRow(TLarchRow& Row) {
  if (!Prefetch) {
    if (FRowsRead > 0 && !FQuery->Next())
      return false;
    if (FQuery->Eof())
      return false;
    ++FRowsRead;
    ConvertRow(FQuery->CurrentRow(), FRowsRead, Row);
    CheckKeyOrder(Row, FRowsRead, FPreviousKey);
    ++FRowsTaken;
    return true;
  }
  if (FBatchPos >= FCurrentBatch.size()) {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [&] { return !FBatches.empty() || FWorkerDone; });
    if (FBatches.empty()) {
      if (FWorkerError)
        std::rethrow_exception(FWorkerError);
      return false;
    }
    // The spent batch goes back to the reading thread with its rows for reuse.
    if (!FCurrentBatch.empty() && FSpare.size() < kQueuedBatches + 2)
      FSpare.push_back(std::move(FCurrentBatch));
    FCurrentBatch = std::move(FBatches.front());
    FBatches.pop_front();
    FBatchPos = 0;
    FChanged.notify_all();
  }
  Row.swap(FCurrentBatch[FBatchPos++]);
  ++FRowsTaken;
  return true;
}

void TSqlDataReader::CheckKeyOrder(const TLarchRow& Row, int64_t RowNumber, TLarchRow& Previous) {
  if (!KeyOrderCheck || FDisorderAt.load(std::memory_order_relaxed) >= 0)
    return;
  if (!KeyOrderCheck(Row, Previous))
    FDisorderAt.store(RowNumber, std::memory_order_relaxed);
}

bool TSqlDataReader::CurrentRowOutOfOrder() const {
  // The number is stored before its row's batch is queued, and read after the batch was taken
  // under the queue's lock.
  return !FAtEnd && FDisorderAt.load(std::memory_order_relaxed) == FRowsTaken;
}

void TSqlDataReader::StartWorker() {
  FBatches.clear();
  FCurrentBatch.clear();
  FBatchPos = 0;
  FWorkerDone = false;
  FStopWorker = false;
  FWorkerError = nullptr;
  FWorker = std::thread([this] {
    if (FCopyMode)
      CopyLoop();
    else
      WorkerLoop();
  });
}

bool TSqlDataReader::PushBatch(TBatch& Batch, size_t& Used) {
  Batch.resize(Used);
  std::unique_lock lock(FLock);
  FChanged.wait(lock, [&] { return FBatches.size() < kQueuedBatches || FStopWorker; });
  if (FStopWorker)
    return false;
  FBatches.push_back(std::move(Batch));
  Batch = TBatch();
  if (!FSpare.empty()) {
    Batch = std::move(FSpare.back());
    FSpare.pop_back();
  }
  Used = 0;
  FChanged.notify_all();
  return true;
}

void TSqlDataReader::FinishBatches(TBatch& Batch, size_t Used, std::exception_ptr Error) {
  Batch.resize(Used);
  std::lock_guard lock(FLock);
  if (!Batch.empty())
    FBatches.push_back(std::move(Batch));
  FWorkerError = Error;
  FWorkerDone = true;
  FChanged.notify_all();
}

namespace {
/// Ends a COPY stream early when the reader no longer wants its rows.
struct TStopStream {};
} // namespace

void TSqlDataReader::CopyLoop() {
  TBatch batch;
  size_t used = 0;
  try {
    db::TDbRow cells;
    TLarchRow previous_key;
    int64_t row_number = 0;
    FDB->CopyOutLines(CopyStatement(FCurQuery), [&](db::TDbConnection::TCopyLine& Line) {
      TLarchRow& row = NextSlot(batch, used);
      ConvertSlot(batch, used, [&] {
        if (Line.Owner)
          ConvertOwnedCopyLine(*Line.Owner, cells, row);
        else
          ConvertCopyLine(Line.Text, cells, row);
      });
      CheckKeyOrder(row, ++row_number, previous_key);
      if (used >= kBatchRows && !PushBatch(batch, used))
        throw TStopStream{};
    });
  } catch (const TStopStream&) {
    // Our own early end of the stream: the reader no longer wants the rows, nothing failed.
    return;
  } catch (...) {
    // This is the worker thread, which an exception must not leave (it would end the
    // process), and the driver or a conversion may raise anything: handed to the reader,
    // which rethrows it when the rows before it have been taken.
    FinishBatches(batch, used, std::current_exception());
    return;
  }
  FinishBatches(batch, used, nullptr);
}

void TSqlDataReader::WorkerLoop() {
  TBatch batch;
  size_t used = 0;
  try {
    int64_t row_number = 0;
    TLarchRow previous_key;
    auto take = [&](auto& Cells) {
      ++row_number;
      TLarchRow& row = NextSlot(batch, used);
      ConvertSlot(batch, used, [&] { ConvertCells(Cells, row); });
      CheckKeyOrder(row, row_number, previous_key);
      return used < kBatchRows || PushBatch(batch, used);
    };
    // The opened query holds its first row; the others are converted where the driver has
    // them, without a copy of every value on the way.
    if (!FQuery->Eof() && !take(FQuery->CurrentRow()))
      return;
    db::TDbRowView cells;
    while (FQuery->NextView(cells))
      if (!take(cells))
        return;
  } catch (...) {
    // The worker thread, as in CopyLoop: handed to the reader, which rethrows it when the
    // rows before it have been taken.
    FinishBatches(batch, used, std::current_exception());
    return;
  }
  FinishBatches(batch, used, nullptr);
}

void TSqlDataReader::StopWorker() {
  if (!FWorker.joinable())
    return;
  {
    std::lock_guard lock(FLock);
    FStopWorker = true;
    FChanged.notify_all();
  }
  FWorker.join();
  FBatches.clear();
  FSpare.clear();
  FCurrentBatch.clear();
  FBatchPos = 0;
}

void TSqlDataReader::MoveNext() {
  if (FAtEnd)
    return;
  FFilled = false;
  FAtEnd = !ReadRow(FRow);
  if (FAtEnd)
    FinishTable();
}

void TSqlDataReader::LoadRecData() {
  if (!RecData)
    return;
  if (FAtEnd) {
    RecData->clear();
    return;
  }
  // The engine asks again for a row it has not moved past; the row is then already there.
  if (!FFilled) {
    RecData->swap(FRow);
    FFilled = true;
  }
}

int64_t TSqlDataReader::FillRecData() {
  LoadRecData();
  return RecData ? static_cast<int64_t>(EncodedRowSize(*RecData)) : 0;
}

bool TSqlDataReader::Close() {
  FinishTable();
  return false;
}

void TSqlDataReader::EndReader() {
  FinishTable();
  FQuery.reset();
  if (FDB)
    FDB->Close();
}

} // namespace orv
