// The row loops of the data script engines and the assembly of each DELETE, UPDATE and INSERT
// statement from the dialect's heads, literals and key conditions.

#include "datacompare/data_script_engine.h"

#include "datacompare/data_script_literals.h"

#include "core/alert_list.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace orv {

namespace {

bool IsNullCode(int Code) { return Code == 3 || Code == 5; }
bool IsChangedCode(int Code) { return Code == 1 || Code == 5 || (Code >= 20 && Code <= 30); }

// A column the target computes (a generated key column, read to pair the rows) is the server's
// to write.
bool Scriptable(const TDCColumn& Column) {
  return !Column.Lost() && !Column.TgtNotScriptable && !Column.IgnoreCompare && !Column.TgtComputed;
}

std::string ReplaceMarker(std::string Head, const std::string& By) {
  // With nothing to put there, the marker's line goes as a whole.
  if (By.empty()) {
    const std::string line = std::string(kValuesMarker) + "\r\n";
    for (size_t at = Head.find(line); at != std::string::npos; at = Head.find(line, at))
      Head.erase(at, line.size());
  }
  const std::string marker = kValuesMarker;
  for (size_t at = Head.find(marker); at != std::string::npos; at = Head.find(marker, at + By.size()))
    Head.replace(at, marker.size(), By);
  return Head;
}

/// Room in Statement for a value of Text's size and the statement's tail (its key condition, the
/// quotes), so that a long literal appended in place is not moved again as the statement ends.
void MakeRoomFor(std::string& Statement, const std::string& Text, size_t Tail) {
  constexpr size_t kLongValue = 64 * 1024;
  if (Text.size() >= kLongValue)
    Statement.reserve(Statement.size() + Text.size() + Tail + 256);
}

} // namespace

std::string TData_MakeScriptEngine::QuoteName(const std::string& Name) const {
  return db::QuoteScriptIdentifierFor(Dialect().Provider, Name);
}

std::string TData_MakeScriptEngine::FormatValue(const std::string&, const TDCColumn&, int, bool, bool) { return {}; }

void TData_MakeScriptEngine::AppendAddOn(std::string Text) {
  if (Text.empty())
    return;
  // Moved, not copied: the parts of a long value can be as large as the value.
  if (AddOnText.empty()) {
    AddOnText = std::move(Text);
    return;
  }
  AddOnText += "\r\n";
  AddOnText += Text;
}

std::string TData_MakeScriptEngine::BuildInsertColumnList(const TDC_Result& DR) {
  const TDCTable* table = MappedTable(DR);
  if (!table)
    return {};
  std::string list;
  const TDC_Columns& columns = table->MappedCols();
  for (int k = 0; k < columns.Count(); ++k) {
    const TDCColumn& column = *columns.Items(k);
    if (!Scriptable(column))
      continue;
    if (!list.empty())
      list += ",";
    list += QuoteName(column.TgtCol);
  }
  if (const std::string extra = ExtraInsertColumns(DR, *table); !extra.empty())
    list += (list.empty() ? "" : ",") + extra;
  return list;
}

std::string TData_MakeScriptEngine::DescribeKeyWhere(const TDC_Result& DR, const TDCCellList& Record, bool Quote) {
  const TDCTable* table = MappedTable(DR);
  if (!table || table->IndexCols().empty())
    throw std::logic_error("Unexpected no indexes to perform sort - should be an auto assign in Data.Compare.Types "
                           "CalcIndexCols");
  const TFieldLayout& layout = LayoutOf(*table);
  std::string where;
  for (size_t i = 0; i < table->IndexCols().size(); ++i) {
    const TDCColumn& key = *table->IndexCols()[i];
    int field = layout.FieldOf.at(static_cast<size_t>(key.Index()));
    if (field >= 0 && key.SrcOC && key.TgtOC)
      ++field; // the raw value follows the compare value
    // A key part without its field would widen the WHERE to other rows: the row fails instead.
    if (field < 0 || static_cast<size_t>(field) >= Record.size())
      throw std::runtime_error(fmt::format("the key column {} of {} has no value in the stored row", key.TgtCol,
                                           DR.DisplayTarget()));
    const TDCCell& cell = Record[static_cast<size_t>(field)];
    if (i > 0)
      where += " AND ";
    if (IsNullCode(cell.Tag)) {
      where += QuoteName(key.TgtCol) + " " + FIsNull_Stmt;
      continue;
    }
    const std::string literal = FormatValue(cell.Text, key, -1, key.IsTgtClr, Quote);
    where += QuoteName(key.TgtCol) + "=" + literal + ExactKeyMatch(DR, key, literal);
  }
  return where + ExactRowMatch(DR, Record);
}

int TData_MakeScriptEngine::WrittenField(const TDCTable& Table, int ColumnIndex) {
  const TFieldLayout& layout = LayoutOf(Table);
  if (ColumnIndex < 0 || static_cast<size_t>(ColumnIndex) >= layout.FieldOf.size())
    return -1;
  const int field = layout.FieldOf[static_cast<size_t>(ColumnIndex)];
  const TDCColumn& column = *Table.MappedCols().Items(ColumnIndex);
  return field >= 0 && column.SrcOC && column.TgtOC ? field + 1 : field;
}

std::string TData_MakeScriptEngine::KeyNote(const TDC_Result& DR, const TDCCellList& Record) {
  try {
    return " (key " + DescribeKeyWhere(DR, Record, false) + ")";
  } catch (const std::exception&) {
    return {}; // the key itself is what failed
  }
}

bool TData_MakeScriptEngine::TargetKeyIdentifiesRows(const TDC_Result& DR, const TDCTable& Table) {
  if (FKeyCheckedFor != &DR) {
    FKeyCheckedFor = &DR;
    FKeyCheckedHasKey = TargetHasKey(Table);
  }
  return FKeyCheckedHasKey;
}

std::string TData_MakeScriptEngine::KeyedWhere(const TDC_Result& DR, const TDCTable& Table, const std::string& Where) {
  // Without a key, equal rows may repeat: each stored row stands for one of them.
  return TargetKeyIdentifiesRows(DR, Table) ? Where : OneRowWhere(DR, Where);
}

bool TData_MakeScriptEngine::NeedsDeleteInsert(const TDC_Result& DR, const TDCCellList& Record) {
  const TDCTable* table = MappedTable(DR);
  if (!table)
    return false;
  const TFieldLayout& layout = LayoutOf(*table);
  const TDC_Columns& columns = table->MappedCols();
  for (int k = 0; k < columns.Count(); ++k) {
    const TDCColumn& column = *columns.Items(k);
    const int field = layout.FieldOf[static_cast<size_t>(k)];
    if (!Scriptable(column) || field < 0 || static_cast<size_t>(field) >= Record.size())
      continue;
    if (column.IsTgtIdentity && IsChangedCode(Record[static_cast<size_t>(field)].Tag))
      return true;
  }
  return false;
}

bool TData_MakeScriptEngine::ScriptDeleteRow(const TDC_Result& DR, const TDCCellList& Record) {
  const TDCTable* table = MappedTable(DR);
  try {
    Script().Add(fmt::format("{} WHERE {}{}", DescribeDeleteHead(DR, *table),
                             KeyedWhere(DR, *table, DescribeKeyWhere(DR, Record, false)), FLineTerm));
    return true;
  } catch (const std::exception& error) {
    AddComment(std::string("Script Generation Failure: ") + error.what());
    AddAlertLine(fmt::format("A row of {}{} could not be scripted: {}", DR.DisplayTarget(), KeyNote(DR, Record),
                             error.what()),
                 TErrorState::esBad);
    return true;
  }
}

bool TData_MakeScriptEngine::ScriptInsertRow(const TDC_Result& DR, const TDCCellList& Record) {
  try {
    const TDCTable& table = *MappedTable(DR);
    AddOnText.clear();
    FCurrentRecord = &Record;
    const std::string head = DescribeInsertHead(DR, table);
    // The statement is written in one string, each value appended where it goes, so that a long
    // value is held once as its literal; the head's marker is replaced once the values are known.
    std::string statement = head;
    const auto values_empty = [&] { return statement.size() == head.size(); };
    const TFieldLayout& layout = LayoutOf(table);
    const TDC_Columns& columns = table.MappedCols();
    std::string key_where;
    for (int k = 0; k < columns.Count(); ++k) {
      const TDCColumn& column = *columns.Items(k);
      int field = layout.FieldOf[static_cast<size_t>(k)];
      if (!Scriptable(column) || field < 0)
        continue;
      if (column.SrcOC && column.TgtOC)
        ++field;
      if (static_cast<size_t>(field) >= Record.size())
        throw std::runtime_error(fmt::format("the column {} has no value in the stored row", column.TgtCol));
      const TDCCell& cell = Record[static_cast<size_t>(field)];
      CheckWrittenValue(DR, column, cell);
      // As a list joined by commas: an empty first value leaves it empty, and the next takes none.
      if (!values_empty())
        statement += ',';
      if (IsNullCode(cell.Tag)) {
        statement += GetNullText(column, table);
      } else {
        MakeRoomFor(statement, cell.Text, FLineTerm.size() + 1);
        AppendValue(statement, cell.Text, column, cell.Tag, column.IsTgtClr, false);
      }
      if (!FLargeData.empty()) {
        if (key_where.empty())
          key_where = DescribeKeyWhere(DR, Record, false);
        AppendAddOn(DescribeLargeValueParts(DR, table, column, key_where));
        FLargeData.clear();
      }
    }
    if (const std::string extra = ExtraInsertValues(DR, table); !extra.empty()) {
      if (!values_empty())
        statement += ',';
      statement += extra;
    }
    if (values_empty()) {
      AddComment("There are no columns available to be inserted");
      DescribeBlockReset();
      return true;
    }
    if (const std::string final_head = ReplaceMarker(head, GetValueAssignments()); final_head != head)
      statement.replace(0, head.size(), final_head);
    statement += ')';
    if (FDoAsExec) {
      if (!AddOnText.empty()) {
        statement += "\r\n" + AddOnText;
        AddOnText.clear();
      }
      Script().Add(WrapStatement(statement));
      FDoAsExec = false;
      AfterStatement(true);
    } else {
      statement += FLineTerm;
      Script().Add(std::move(statement));
      AfterStatement(false);
    }
    if (!AddOnText.empty()) {
      Script().Add(std::move(AddOnText));
      AddOnText.clear();
    }
    return true;
  } catch (const std::exception& error) {
    FDoAsExec = false;
    FLargeData.clear();
    AddComment(std::string("Script Generation Failure: ") + error.what());
    AddAlertLine(fmt::format("A row of {}{} could not be scripted: {}", DR.DisplayTarget(), KeyNote(DR, Record),
                             error.what()),
                 TErrorState::esBad);
    return false;
  }
}

std::string TData_MakeScriptEngine::StampedAssignments(const TDCTable& Table, const TDCCellList& Record,
                                                       const std::vector<std::string>& Assigned) {
  std::string out;
  const TFieldLayout& layout = LayoutOf(Table);
  const TDC_Columns& columns = Table.MappedCols();
  for (const std::string& name : ServerStampedColumns(Table)) {
    if (std::find(Assigned.begin(), Assigned.end(), name) != Assigned.end())
      continue;
    std::string value = QuoteName(name); // itself: the server leaves an assigned column alone
    for (int k = 0; k < columns.Count(); ++k) {
      const TDCColumn& column = *columns.Items(k);
      int field = layout.FieldOf[static_cast<size_t>(k)];
      if (column.TgtCol != name || !Scriptable(column) || !column.Selected || field < 0)
        continue;
      if (column.SrcOC && column.TgtOC)
        ++field;
      if (static_cast<size_t>(field) >= Record.size())
        break;
      // Compared and equal: the source's value, which is the target's too.
      const TDCCell& cell = Record[static_cast<size_t>(field)];
      value = IsNullCode(cell.Tag) ? "NULL" : FormatValue(cell.Text, column, cell.Tag, column.IsTgtClr, false);
      FLargeData.clear(); // a stamped column is a date and time, never written in parts
      break;
    }
    out += "," + QuoteName(name) + "=" + value;
  }
  return out;
}

bool TData_MakeScriptEngine::ScriptUpdateRow(const TDC_Result& DR, const TDCCellList& Record,
                                             const TDCCellList* WhereRecord) {
  try {
    const TDCTable& table = *MappedTable(DR);
    AddOnText.clear();
    FCurrentRecord = &Record;
    const std::string head = DescribeUpdateHead(DR, table);
    const std::string key_where = DescribeKeyWhere(DR, WhereRecord ? *WhereRecord : Record, false);
    const TFieldLayout& layout = LayoutOf(table);
    const TDC_Columns& columns = table.MappedCols();
    // One string, each value appended where it goes, as for an insert.
    std::string statement = head + " SET ";
    const size_t set_start = statement.size();
    const auto set_empty = [&] { return statement.size() == set_start; };
    std::vector<std::string> assigned;
    for (int k = 0; k < columns.Count(); ++k) {
      const TDCColumn& column = *columns.Items(k);
      int field = layout.FieldOf[static_cast<size_t>(k)];
      if (!Scriptable(column) || field < 0)
        continue;
      const int compare_field = field;
      if (column.SrcOC && column.TgtOC)
        ++field;
      if (static_cast<size_t>(field) >= Record.size())
        break;
      // A pair that differs in its compare value has the raw value written.
      const int code = Record[static_cast<size_t>(compare_field)].Tag;
      if (!IsChangedCode(code))
        continue;
      const TDCCell& cell = Record[static_cast<size_t>(field)];
      CheckWrittenValue(DR, column, cell);
      if (!set_empty())
        statement += ',';
      statement += QuoteName(column.TgtCol);
      statement += '=';
      if (IsNullCode(cell.Tag)) {
        statement += "NULL";
      } else {
        MakeRoomFor(statement, cell.Text, 2 * key_where.size() + FLineTerm.size());
        AppendValue(statement, cell.Text, column, cell.Tag, column.IsTgtClr, false);
      }
      if (!FLargeData.empty()) {
        AppendAddOn(DescribeLargeValueParts(DR, table, column, key_where));
        FLargeData.clear();
      }
      assigned.push_back(column.TgtCol);
    }
    if (!set_empty())
      statement += StampedAssignments(table, Record, assigned);
    if (set_empty()) {
      AddComment("There are no columns available to be updated");
      DescribeBlockReset();
      return true;
    }
    if (const std::string final_head = ReplaceMarker(head, GetValueAssignments()); final_head != head)
      statement.replace(0, head.size(), final_head);
    statement += " WHERE ";
    statement += KeyedWhere(DR, table, key_where);
    if (FDoAsExec) {
      if (!AddOnText.empty()) {
        statement += "\r\n" + AddOnText;
        AddOnText.clear();
      }
      Script().Add(WrapStatement(statement));
      FDoAsExec = false;
      AfterStatement(true);
    } else {
      statement += FLineTerm;
      Script().Add(std::move(statement));
      AfterStatement(false);
    }
    if (!AddOnText.empty()) {
      Script().Add(std::move(AddOnText));
      AddOnText.clear();
    }
    return true;
  } catch (const std::exception& error) {
    FDoAsExec = false;
    FLargeData.clear();
    AddComment(std::string("Script Generation Failure: ") + error.what());
    AddAlertLine(fmt::format("A row of {}{} could not be scripted: {}", DR.DisplayTarget(), KeyNote(DR, Record),
                             error.what()),
                 TErrorState::esBad);
    WriteAndClearScript();
    return true;
  }
}

void TData_MakeScriptEngine::ChooseRows(TDC_Data& Data, const TDC_Result& DR, TAction Action) {
  const int state = Action == TAction::taDelete   ? DR.InTgtSelState
                    : Action == TAction::taUpdate ? DR.DiffSelState
                                                  : DR.InSrcSelState;
  // With a mixed choice (state 2) only the checked rows count, and a row left as it was follows
  // the outcome's switch; otherwise every row of the outcome does.
  Data.IncludeNotSelected = state != 2;
  Data.DefaultSelect = Action == TAction::taDelete   ? DR.InTargetSel()
                       : Action == TAction::taUpdate ? DR.DiffSel()
                                                     : DR.InSourceSel();
}

bool TData_MakeScriptEngine::WalkChain(TDC_Data& Data, TAction Action,
                                       const std::function<bool(int64_t, const TIndexData&)>& Visit) {
  // Only the outcome's own chain is read, from its first entry along its links, so that the
  // cost follows the differences and stored identical rows are never read again.
  const TRowOutcome outcome = Action == TAction::taDelete   ? TRowOutcome::roInTarget
                              : Action == TAction::taUpdate ? TRowOutcome::roDiffSource
                                                            : TRowOutcome::roInSource;
  const TDataMgrHeader& header = Data.DataHeader();
  const size_t family = Action == TAction::taDelete ? 1 : Action == TAction::taUpdate ? 2 : 0;
  const int64_t chain_length = family == 2 ? header.TotalRows[3] + header.TotalRows[4]
                                           : header.TotalRows[static_cast<size_t>(outcome)];
  int64_t number = header.FirstDiff[family] == kNoEntry ? -1 : static_cast<int64_t>(header.FirstDiff[family]);
  for (int64_t walked = 0; number >= 0 && walked < chain_length; ++walked) {
    TIndexData entry;
    if (!Data.ReadEntryAt(number, entry))
      return false;
    const int64_t at = number;
    number = walked + 1 < chain_length ? static_cast<int64_t>(family == 0   ? entry.Next_Miss
                                                              : family == 1 ? entry.Next_Add
                                                                            : entry.Next_Diff)
                                       : -1;
    if (number <= at)
      number = -1; // a chain only goes forward; 0 is its end
    if (entry.Status == outcome && !Visit(at, entry))
      break;
  }
  return true;
}

bool TData_MakeScriptEngine::RowPass(TDC_Result& DR, TAction Action, TUpdatePass Pass, int64_t& RowsInBlock,
                                     int64_t& Scripted) {
  const int64_t total = Action == TAction::taDelete   ? DR.InTgtTotal
                        : Action == TAction::taUpdate ? DR.DiffSelTotal
                                                      : DR.InSrcTotal;
  DData->ResetIndex();
  DData->RestrictToType = false;
  DData->RestrictValue = 0;
  DData->IgnoreTargetDiff = true;
  ChooseRows(*DData, DR, Action);
  bool cancelled = false;
  const bool walked = WalkChain(*DData, Action, [&](int64_t At, const TIndexData& Entry) {
    if (!DData->Selectable(Entry))
      return true;
    if (!DData->GetRow(Entry.Start, Entry.RowLength()))
      throw std::runtime_error(fmt::format("row {} of the result file {} cannot be read", At, DR.Filename));
    // Read in place: a row's values can be many megabytes; nothing reads the file again
    // before the row's statements are written.
    const TDCCellList& record = DData->DRecord();
    if (DependentLeftOut(DR, Action, At, record))
      return true;
    const bool moves = Pass != TUpdatePass::upAll && MovesRowForUpdate(DR, record);
    if ((Pass == TUpdatePass::upStay && moves) || ((Pass == TUpdatePass::upMoveOut || Pass == TUpdatePass::upMoveIn) && !moves))
      return true;
    // A different row found by the target's values as stored: its partner, stored next.
    const TDCCellList* target_row = nullptr;
    if (Action == TAction::taUpdate && Pass != TUpdatePass::upMoveIn && FindsRowsByTargetValues(DR)) {
      TIndexData partner;
      if (!DData->ReadEntryAt(At + 1, partner) || partner.Status != TRowOutcome::roDiffTarget ||
          !DData->GetRow(partner.Start, partner.RowLength(), FTargetRow))
        throw std::runtime_error(
            fmt::format("the target's row of entry {} of the result file {} cannot be read", At, DR.Filename));
      target_row = &FTargetRow;
    }
    if (Pass == TUpdatePass::upMoveIn && !FMovedRows.count(At))
      return true; // its row could not be written: it was neither deleted nor is it inserted
    if (Pass != TUpdatePass::upMoveOut) {
      ++Scripted;
      FCurrentScriptItem = Scripted;
      FCurrentScriptItemTotal = total;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - FLastMessage >= std::chrono::milliseconds(350)) {
      FLastMessage = now;
      static const char* const kWords[] = {"delete", "update", "insert"};
      // A delete names its index entry, an update the rows so far with this one, an insert
      // the rows before this one; the delete text ends in a blank, as it always has.
      const int64_t item = Action == TAction::taDelete   ? At
                           : Action == TAction::taUpdate ? Scripted
                                                         : Scripted - 1;
      SendProcessMsg(fmt::format("Scripting {} item {} for {}{}", kWords[static_cast<int>(Action)], item, DR.TgtName,
                                 Action == TAction::taDelete ? " " : ""),
                     1, 1);
    }
    switch (Action) {
    case TAction::taDelete: ScriptDeleteRow(DR, record); break;
    case TAction::taUpdate:
      if (Pass == TUpdatePass::upMoveOut) {
        // The row goes only when it can come back: its insert is written first, to be sure,
        // and taken out again; a row whose insert fails keeps its place and its values.
        const int first = Script().Count();
        const bool insertable = ScriptInsertRow(DR, record);
        for (int k = Script().Count() - 1; k >= first; --k)
          Script().Delete(k);
        if (!insertable) {
          RowNotScripted(DR, Action, record);
          return true;
        }
        FMovedRows.insert(At);
        ScriptDeleteRow(DR, target_row ? *target_row : record);
      } else if (Pass == TUpdatePass::upMoveIn) {
        ScriptInsertRow(DR, record);
      } else if (NeedsDeleteInsert(DR, record)) {
        // A row whose insert fails keeps its delete out too: the target keeps the row it has.
        const int first = Script().Count();
        ScriptDeleteRow(DR, target_row ? *target_row : record);
        const int deleted = Script().Count();
        if (!ScriptInsertRow(DR, record)) {
          for (int k = deleted - 1; k >= first; --k)
            Script().Delete(k);
          RowNotScripted(DR, Action, record);
        }
      } else {
        ScriptUpdateRow(DR, record, target_row);
      }
      break;
    case TAction::taInsert:
      // A row that cannot be written is named and left out; the next rows still go in.
      if (!ScriptInsertRow(DR, record))
        RowNotScripted(DR, Action, record);
      break;
    }
    ++RowsInBlock;
    if (Cancelled()) {
      cancelled = true;
      return false;
    }
    AfterRowScript(RowsInBlock, DR, /*Final=*/false);
    return true;
  });
  if (!walked)
    throw std::runtime_error(fmt::format("an entry of the result file {} cannot be read", DR.Filename));
  return !cancelled;
}

bool TData_MakeScriptEngine::RowLoop(TDC_Result& DR, TAction Action) {
  FLargeData.clear();
  TDCTable* table = MappedTable(DR);
  if (!table || !DData || !DData->Open(DR.Filename, /*ReadOnly=*/true)) {
    const std::string line = "Script Generation Failure: File not found " + DR.Filename;
    AddComment(line);
    AddAlertLine(line + " (" + DR.DisplayTarget() + ")", TErrorState::esBad);
    WriteAndClearScript();
    return true;
  }
  table->CalcIndexCols();
  FLayoutTable = nullptr;
  FInProcScriptSz = PendingTextSize();
  FMovedRows.clear();
  int64_t rows_in_block = 0;
  int64_t scripted = 0;
  try {
    // Rows whose updates move them go out before the table's other updates and come back
    // after them: a unique value that passes from row to row is never held twice.
    const bool moves = Action == TAction::taUpdate && UpdatesMayMoveRows(DR);
    const std::vector<TUpdatePass> passes =
        moves ? std::vector<TUpdatePass>{TUpdatePass::upMoveOut, TUpdatePass::upStay, TUpdatePass::upMoveIn}
              : std::vector<TUpdatePass>{TUpdatePass::upAll};
    for (const TUpdatePass pass : passes) {
      if (pass == TUpdatePass::upMoveIn && FMovedRows.empty())
        break;
      if (!RowPass(DR, Action, pass, rows_in_block, scripted)) {
        DData->Close();
        return false;
      }
    }
    AfterRowScript(rows_in_block, DR, /*Final=*/true);
  } catch (const std::exception& error) {
    AddComment(std::string("Script Generation Failure: ") + error.what());
    AddAlertLine(fmt::format("The rows of {} could not be scripted: {}", DR.DisplayTarget(), error.what()),
                 TErrorState::esBad);
    WriteAndClearScript();
  }
  FCurrentScriptItem = 0;
  FCurrentScriptItemTotal = 0;
  DData->Close();
  return true;
}

} // namespace orv
