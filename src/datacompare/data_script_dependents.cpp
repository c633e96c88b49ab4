// Rows that depend on rows the data script leaves out. The script holds the target's foreign
// keys while the rows change and creates them again at its end; a child row inserted while its
// parent row stays out of the script would be an orphan, the key's creation would fail and the
// target would be left without the key. So a row the script leaves out takes the rows that
// depend on it with it, down the chain, and each is named in the alerts:
// - a child row is not inserted (nor updated to refer to it) when the parent row it refers to
//   is not inserted: its table is not scripted, the row is not chosen, or its statement failed;
// - a parent row is not deleted while a child row that the script leaves in the target still
//   refers to it.
// Rows are matched by the texts of the key's columns as the result files give them, with
// letter case and trailing blanks set aside as the servers' usual collations do: a doubt leaves
// a row out rather than letting an orphan in.

#include "datacompare/data_script_engine.h"

#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/table.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

#include <map>
#include <optional>
#include <set>

namespace orv {

namespace {

bool IsNullTag(int Tag) { return Tag == 3 || Tag == 5; }
bool IsChangedTag(int Tag) { return Tag == 1 || Tag == 5 || (Tag >= 20 && Tag <= 30); }

/// The field of each of Names in the rows of Table; empty when one of them is not compared.
std::vector<int> FieldsOf(const TDCTable& Table, const std::vector<std::string>& Names) {
  const TFieldLayout layout = MakeFieldLayout(Table);
  std::vector<int> fields;
  for (const std::string& name : Names) {
    int field = -1;
    for (int k = 0; k < Table.MappedCols().Count() && field < 0; ++k) {
      const TDCColumn& column = *Table.MappedCols().Items(k);
      if (SameText(column.TgtCol, name) && layout.FieldOf[static_cast<size_t>(k)] >= 0)
        field = layout.FieldOf[static_cast<size_t>(k)] + (column.SrcOC && column.TgtOC ? 1 : 0);
    }
    if (field < 0)
      return {};
    fields.push_back(field);
  }
  return fields;
}

std::vector<std::string> ColumnNames(const TBaseList& Columns) {
  std::vector<std::string> names;
  for (int k = 0; k < Columns.Count(); ++k)
    if (const auto* column = dynamic_cast<const TBaseColumn*>(Columns.Get(k)))
      names.push_back(column->ColName);
  return names;
}

/// The key a row's Fields make; none when one of them is NULL (such a row refers to nothing).
std::optional<std::string> KeyOf(const TDCCellList& Record, const std::vector<int>& Fields) {
  std::string key;
  for (int field : Fields) {
    if (field < 0 || static_cast<size_t>(field) >= Record.size() || IsNullTag(Record[static_cast<size_t>(field)].Tag))
      return std::nullopt;
    std::string text = Record[static_cast<size_t>(field)].Text;
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    key += LowerCaseAscii(text);
    key += '\x1F';
  }
  return key;
}

bool AnyChanged(const TDCCellList& Record, const std::vector<int>& Fields) {
  for (int field : Fields)
    if (field >= 0 && static_cast<size_t>(field) < Record.size() && IsChangedTag(Record[static_cast<size_t>(field)].Tag))
      return true;
  return false;
}

} // namespace

/// One row of a table's outcome, with the keys it takes part in.
struct TDependentRow {
  int64_t Entry = 0;
  bool Scripted = false;
  /// Per link where the row's table is the child: its values of the key's columns (for a
  /// changed row, the source's), and for a changed row the target's and whether they differ.
  std::map<size_t, std::optional<std::string>> Child, ChildTarget;
  std::map<size_t, bool> ChildChanged;
  /// Per link where the row's table is the parent: its values of the referenced columns.
  std::map<size_t, std::optional<std::string>> Parent;
  std::map<size_t, bool> ParentChanged;
};

struct TData_MakeScriptEngine::TDependents {
  /// One foreign key of the target between two compared tables.
  struct TLink {
    const TDC_Result* Child = nullptr;
    const TDC_Result* Parent = nullptr;
    std::vector<int> ChildFields, ParentFields;
  };
  std::vector<TLink> Links;
  /// The rows of each table and action that the plan looked at.
  std::map<std::pair<const TDC_Result*, int>, std::vector<TDependentRow>> Rows;
  /// The entries left out, per table and action, and the parent or child table they follow.
  std::map<std::pair<const TDC_Result*, int>, std::set<int64_t>> LeftOut;
  std::map<std::tuple<const TDC_Result*, int, const TDC_Result*>, int64_t> Counts;
  /// Parent keys that a failed statement kept out of the target, per link.
  std::map<size_t, std::set<std::string>> MissingLate;
  /// Tables left out whole, with why.
  std::map<const TDC_Result*, std::string> WholeTables;
};

void TData_MakeScriptEngine::PlanDependentRows() {
  FDependents.reset();
  if (!FDataProject)
    return;
  auto deps = std::make_shared<TDependents>();
  std::vector<TDC_Result*> results(FActiveResults.begin(), FActiveResults.end());
  for (const auto& [result, why] : FLeftOutTables) {
    results.push_back(result);
    deps->WholeTables[result] = why;
  }
  // The links: each foreign key of a compared table that refers to a compared table, when both
  // sides' columns are compared.
  auto result_of = [&](const TForeignKey& Key) -> TDC_Result* {
    for (TDC_Result* result : results)
      if (KeyReferences(Key, result->TgtName, result->TgtOwner))
        return result;
    return nullptr;
  };
  for (TDC_Result* child : results) {
    const TDCTable* child_table = MappedTable(*child);
    const auto* object = child_table ? dynamic_cast<const TBaseTable*>(LocateTgtObject(*child_table)) : nullptr;
    if (!object)
      continue;
    for (int f = 0; f < object->ForeignKeys().Count(); ++f) {
      const auto* key = dynamic_cast<const TForeignKey*>(object->ForeignKeys().Get(f));
      TDC_Result* parent = key ? result_of(*key) : nullptr;
      const TDCTable* parent_table = parent ? MappedTable(*parent) : nullptr;
      if (!parent_table)
        continue;
      TDependents::TLink link{child, parent, FieldsOf(*child_table, ColumnNames(key->Columns())),
                              FieldsOf(*parent_table, ColumnNames(key->References()))};
      if (!link.ChildFields.empty() && link.ChildFields.size() == link.ParentFields.size())
        deps->Links.push_back(std::move(link));
    }
  }
  if (deps->Links.empty())
    return;
  // The rows of every outcome of the tables the links join, with the keys they take part in.
  std::set<const TDC_Result*> joined;
  for (const TDependents::TLink& link : deps->Links) {
    joined.insert(link.Child);
    joined.insert(link.Parent);
  }
  for (TDC_Result* result : results) {
    if (!joined.count(result))
      continue;
    TDC_Data data;
    data.BoolAsStr = false;
    data.ForcePrecisionReduct = true;
    data.ServerMode = FServerMode;
    if (!data.Open(result->Filename, /*ReadOnly=*/true))
      continue; // the row loop names the file that cannot be read
    const bool whole = deps->WholeTables.count(result) > 0;
    for (TAction action : {TAction::taDelete, TAction::taUpdate, TAction::taInsert}) {
      std::vector<TDependentRow>& rows = deps->Rows[{result, static_cast<int>(action)}];
      ChooseRows(data, *result, action);
      WalkChain(data, action, [&](int64_t At, const TIndexData& Entry) {
        if (!data.GetRow(Entry.Start, Entry.RowLength()))
          return true;
        const TDCCellList record = data.DRecord();
        TDependentRow row;
        row.Entry = At;
        row.Scripted = !whole && data.Selectable(Entry);
        TDCCellList target;
        if (action == TAction::taUpdate) {
          // The pair's target row follows its source row.
          TIndexData next;
          if (data.ReadEntryAt(At + 1, next) && data.GetRow(next.Start, next.RowLength()))
            target = data.DRecord();
        }
        for (size_t l = 0; l < deps->Links.size(); ++l) {
          const TDependents::TLink& link = deps->Links[l];
          if (link.Child == result) {
            row.Child[l] = KeyOf(record, link.ChildFields);
            row.ChildChanged[l] = AnyChanged(record, link.ChildFields);
            if (!target.empty())
              row.ChildTarget[l] = KeyOf(target, link.ChildFields);
          }
          if (link.Parent == result) {
            row.Parent[l] = KeyOf(record, link.ParentFields);
            row.ParentChanged[l] = AnyChanged(record, link.ParentFields);
          }
        }
        rows.push_back(std::move(row));
        return true;
      });
    }
    data.Close();
  }
  // Until nothing more changes: what a row left out takes with it can take more in turn.
  auto rows_of = [&](const TDC_Result* Result, TAction Action) -> std::vector<TDependentRow>& {
    return deps->Rows[{Result, static_cast<int>(Action)}];
  };
  auto leave_out = [&](const TDC_Result* Result, TAction Action, TDependentRow& Row, const TDC_Result* Because) {
    Row.Scripted = false;
    deps->LeftOut[{Result, static_cast<int>(Action)}].insert(Row.Entry);
    ++deps->Counts[{Result, static_cast<int>(Action), Because}];
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t l = 0; l < deps->Links.size(); ++l) {
      const TDependents::TLink& link = deps->Links[l];
      // Parent keys the target will lack: rows not inserted, changed keys not updated.
      std::set<std::string> missing;
      for (const TDependentRow& row : rows_of(link.Parent, TAction::taInsert))
        if (!row.Scripted && row.Parent.at(l))
          missing.insert(*row.Parent.at(l));
      for (const TDependentRow& row : rows_of(link.Parent, TAction::taUpdate))
        if (!row.Scripted && row.ParentChanged.at(l) && row.Parent.at(l))
          missing.insert(*row.Parent.at(l));
      for (TDependentRow& row : rows_of(link.Child, TAction::taInsert))
        if (row.Scripted && row.Child.at(l) && missing.count(*row.Child.at(l))) {
          leave_out(link.Child, TAction::taInsert, row, link.Parent);
          changed = true;
        }
      for (TDependentRow& row : rows_of(link.Child, TAction::taUpdate))
        if (row.Scripted && row.ChildChanged.at(l) && row.Child.at(l) && missing.count(*row.Child.at(l))) {
          leave_out(link.Child, TAction::taUpdate, row, link.Parent);
          changed = true;
        }
      // Keys that child rows left in the target still refer to.
      std::set<std::string> staying;
      for (const TDependentRow& row : rows_of(link.Child, TAction::taDelete))
        if (!row.Scripted && row.Child.at(l))
          staying.insert(*row.Child.at(l));
      for (const TDependentRow& row : rows_of(link.Child, TAction::taUpdate))
        if (!row.Scripted && row.ChildChanged.at(l) && row.ChildTarget.count(l) && row.ChildTarget.at(l))
          staying.insert(*row.ChildTarget.at(l));
      for (TDependentRow& row : rows_of(link.Parent, TAction::taDelete))
        if (row.Scripted && row.Parent.at(l) && staying.count(*row.Parent.at(l))) {
          leave_out(link.Parent, TAction::taDelete, row, link.Child);
          changed = true;
        }
    }
  }
  FDependents = std::move(deps);
}

bool TData_MakeScriptEngine::DependentLeftOut(const TDC_Result& DR, TAction Action, int64_t Entry,
                                              const TDCCellList& Record) {
  if (!FDependents)
    return false;
  TDependents& deps = *FDependents;
  const auto planned = deps.LeftOut.find({&DR, static_cast<int>(Action)});
  if (planned != deps.LeftOut.end() && planned->second.count(Entry))
    return true;
  if (Action == TAction::taDelete)
    return false;
  // A parent row whose statement failed earlier in the run.
  for (size_t l = 0; l < deps.Links.size(); ++l) {
    const TDependents::TLink& link = deps.Links[l];
    const auto missing = deps.MissingLate.find(l);
    if (link.Child != &DR || missing == deps.MissingLate.end())
      continue;
    if (Action == TAction::taUpdate && !AnyChanged(Record, link.ChildFields))
      continue;
    const std::optional<std::string> key = KeyOf(Record, link.ChildFields);
    if (key && missing->second.count(*key)) {
      deps.LeftOut[{&DR, static_cast<int>(Action)}].insert(Entry);
      ++deps.Counts[{&DR, static_cast<int>(Action), link.Parent}];
      RowNotScripted(DR, Action, Record);
      return true;
    }
  }
  return false;
}

void TData_MakeScriptEngine::RowNotScripted(const TDC_Result& DR, TAction Action, const TDCCellList& Record) {
  if (!FDependents || Action == TAction::taDelete)
    return;
  TDependents& deps = *FDependents;
  for (size_t l = 0; l < deps.Links.size(); ++l) {
    const TDependents::TLink& link = deps.Links[l];
    if (link.Parent != &DR || (Action == TAction::taUpdate && !AnyChanged(Record, link.ParentFields)))
      continue;
    if (const std::optional<std::string> key = KeyOf(Record, link.ParentFields))
      deps.MissingLate[l].insert(*key);
  }
}

void TData_MakeScriptEngine::ReportDependentRows() {
  if (!FDependents)
    return;
  for (const auto& [what, count] : FDependents->Counts) {
    const auto& [result, action, because] = what;
    const std::string rows = count == 1 ? "1 row" : fmt::format("{} rows", count);
    const auto whole = FDependents->WholeTables.find(because);
    const std::string why = whole != FDependents->WholeTables.end()
                                ? fmt::format(" ({} {})", because->DisplayTarget(), whole->second)
                                : std::string();
    std::string text;
    if (static_cast<TAction>(action) == TAction::taDelete)
      text = fmt::format("{} of {} {} not deleted: rows of {} that the script leaves out still refer to {}{}", rows,
                         result->DisplayTarget(), count == 1 ? "is" : "are", because->DisplayTarget(),
                         count == 1 ? "it" : "them", why);
    else
      text = fmt::format("{} of {} {} not {}: {} to rows of {} that the script leaves out{}", rows,
                         result->DisplayTarget(), count == 1 ? "is" : "are",
                         static_cast<TAction>(action) == TAction::taInsert ? "inserted" : "updated",
                         count == 1 ? "it refers" : "they refer", because->DisplayTarget(), why);
    AddAlertLine(text, TErrorState::esBad);
  }
}

} // namespace orv
