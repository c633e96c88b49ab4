/*
 * Generates changes to a random database model, runs orvmain on the source and the changed target,
 * and checks that the saved script makes the target match. The model functions work on TDcModel in
 * memory; NewRow and MutateRows leave references and collisions for DropCollidingRows and then
 * RepairReferences to settle. TPairRunner::RunPair loads both sides, reads their rows before and
 * after the script, and hands the parsed rows to CheckRows or CheckUntouched. RunSeeds spreads the
 * seeds over threads, each with its own index, and reports to GoogleTest once the threads have
 * joined. Checks return their faults as text, and an empty string means that nothing was found.
 */
#include "dc_gen_support.h"

#include "core/log_file.h"
#include "model/link_settings.h"
#include "model/model_classes.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"

#include "support/hostile_names.h"
#include "support/run_orvmain.h"
#include "support/shell_text.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace orv::test::dcgen {

namespace fs = std::filesystem;

const char* KeyKindName(TKeyKind Kind) {
  switch (Kind) {
  case TKeyKind::kkPrimary: return "primary";
  case TKeyKind::kkComposite: return "composite";
  case TKeyKind::kkUniqueNullable: return "unique nullable";
  case TKeyKind::kkGenerated: return "generated";
  case TKeyKind::kkNone: return "none";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new kind lacks its case.
  return "?";
}

// Gives the position of the first column with exactly this name. Callers use it to index both
// Columns and the cells of a row, so the two must keep the same order, and a result of -1 has to
// be tested before it is cast to size_t.
int TDcTable::ColumnIndex(const std::string& Column) const {
  for (size_t k = 0; k < Columns.size(); ++k)
    if (Columns[k].Name == Column)
      return static_cast<int>(k);
  return -1;
}

bool TDcTable::IsKeyColumn(const std::string& Column) const {
  return std::find(KeyColumns.begin(), KeyColumns.end(), Column) != KeyColumns.end();
}

// This is the form TDcColumn::References has to be written in, because RepairReferences passes
// that text to Find, which compares it with this one.
std::string TDcTable::QualifiedName() const { return Schema + "." + Name; }

// The pointer leads into Tables and goes stale as soon as a table is added or removed. A key that
// matches no table gives null.
TDcTable* TDcModel::Find(const std::string& Key) {
  for (TDcTable& t : Tables)
    if (t.QualifiedName() == Key)
      return &t;
  return nullptr;
}

// ---- The mutator ------------------------------------------------------------------------

/// Whether the column's values come from the key draw: a key column, or an input of a
/// generated key.
static bool DrawsKey(const TDcTable& Table, const TDcColumn& Column) {
  // A generated column is computed by the server even when it is the key itself, so it is not
  // drawn; the columns it is computed from are.
  if (!Column.Generated.empty())
    return false;
  if (Table.IsKeyColumn(Column.Name))
    return true;
  if (Table.Key != TKeyKind::kkGenerated)
    return false;
  for (const std::string& key : Table.KeyColumns) {
    // The generating expression is searched as plain text, so a column whose name is merely part
    // of a longer word in it counts as an input too.
    const int at = Table.ColumnIndex(key);
    if (at >= 0 && Table.Columns[static_cast<size_t>(at)].Generated.find(Column.Name) != std::string::npos)
      return true;
  }
  return false;
}

// Builds a row in column order and leaves generated columns NULL, since the server fills them. The
// row is not ready to load while a reference still holds the placeholder: RepairReferences must
// run after the rows are in the model.
std::vector<TCell> NewRow(TDcTable& Table, TDcRandom& R, const TDcValues& Values) {
  std::vector<TCell> row;
  // The counter goes up for every row, with or without a key, and does not go back when rows are
  // deleted. All key columns of one row get the same n, so a composite key draws each of its parts
  // from one number.
  const int64_t n = Table.NextKey++;
  for (const TDcColumn& c : Table.Columns) {
    // The order of the tests matters: a key column that is also a reference has to take the
    // parent's key and not a drawn one, so the reference is tested before DrawsKey.
    if (!c.Generated.empty()) {
      row.push_back(std::nullopt);
    } else if (!c.References.empty()) {
      // Made valid by RepairReferences.
      row.push_back(std::string("-1"));
    } else if (DrawsKey(Table, c)) {
      if (Table.Key == TKeyKind::kkUniqueNullable && !c.NotNull && R.Chance(30))
        row.push_back(std::nullopt);
      else
        row.push_back(Values.KeyValue(R, c, n));
    } else {
      row.push_back(Values.Value(R, c));
    }
  }
  return row;
}

// Makes every reference name an existing parent key in one pass over the tables. A table can lose
// rows here, and a key that is itself a reference can change, so a parent has to stand before its
// children in Tables; otherwise a child is checked against keys that are still to change.
void RepairReferences(TDcModel& Model, TDcRandom& R) {
  for (TDcTable& t : Model.Tables)
    for (size_t column_idx = 0; column_idx < t.Columns.size(); ++column_idx) {
      const TDcColumn& c = t.Columns[column_idx];
      if (c.References.empty())
        continue;
      const TDcTable* parent = Model.Find(c.References);
      // Holds the non-NULL values of the parent's first key column, the only one a reference is
      // matched to. It stays empty when the parent is unknown, has no key or has no rows.
      std::vector<std::string> keys;
      if (parent && !parent->KeyColumns.empty()) {
        const int at = parent->ColumnIndex(parent->KeyColumns.front());
        for (const auto& row : parent->Rows)
          if (at >= 0 && row[static_cast<size_t>(at)])
            keys.push_back(*row[static_cast<size_t>(at)]);
      }
      const std::set<std::string> valid(keys.begin(), keys.end());
      // The index moves on only when the row stays. After an erase the next row has slid into the
      // same position and must be looked at there.
      for (size_t row_idx = 0; row_idx < t.Rows.size();) {
        TCell& cell = t.Rows[row_idx][column_idx];
        // NULL refers to nothing and is fine as it is. Values that already match a parent stay, so
        // calling this again on a repaired model changes nothing.
        if (!cell || valid.count(*cell)) {
          ++row_idx;
          continue;
        }
        // A nullable column always becomes NULL when the parent offers no key, and now and then
        // when it does. A NOT NULL column takes one of the keys, and with no key to take its row
        // can only go.
        if (!c.NotNull && (keys.empty() || R.Chance(20)))
          cell.reset();
        else if (!keys.empty())
          cell = R.Pick(keys);
        else {
          t.Rows.erase(t.Rows.begin() + static_cast<std::ptrdiff_t>(row_idx));
          continue;
        }
        ++row_idx;
      }
    }
}

// Drops each row that collides with an earlier one in a unique index no key stands on, as
// the server would refuse it: rows of other tables may reference only the rows it keeps.
void DropCollidingRows(TDcModel& M) {
  for (TDcTable& t : M.Tables)
    for (const TDcTable::TUniqueIndex& index : t.UniqueIndexes) {
      // The indexed column must exist in the table: the result is cast without a test for -1.
      const size_t column = static_cast<size_t>(t.ColumnIndex(index.Column));
      const int where = index.Where.empty() ? -1 : t.ColumnIndex(index.Where);
      // One set for each index, filled as the rows are visited. Rows dropped for an earlier index
      // are gone by now and take up no value in this one.
      std::set<std::string> taken;
      std::erase_if(t.Rows, [&](const std::vector<TCell>& row) {
        // NULLs do not collide in a unique index, and a partial index covers only rows whose
        // condition column holds the text true. For all other rows nothing is recorded, so they
        // neither drop out nor push out a later row.
        if (!row[column] || (where >= 0 && row[static_cast<size_t>(where)] != TCell("true")))
          return false;
        // lower() changes only the ASCII letters of the generated addresses (their letters
        // past ASCII are small already), whatever the server's locale.
        std::string value = *row[column];
        if (index.Lower)
          for (char& c : value)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        // Insert reports whether the value was new. With Lower set, a row with 'Ann@x' stores
        // 'ann@x', and a later 'ANN@x' folds to the same text and is dropped.
        return !taken.insert(value).second;
      });
    }
}

// Turns the marked generated columns of one side into plain ones, so the two sides differ in how
// the column is made. The rows held NULL there while the server did the computing; now each needs
// a value of its own.
void OneSideGenerated(TDcModel& Copy, TDcRandom& R, const TDcValues& Values) {
  for (TDcTable& t : Copy.Tables)
    for (size_t column_idx = 0; column_idx < t.Columns.size(); ++column_idx) {
      TDcColumn& c = t.Columns[column_idx];
      if (!c.OneSide || c.Generated.empty())
        continue;
      // Generated has to be cleared before the values are drawn, because Values.Value receives the
      // column as it then stands.
      c.Generated.clear();
      c.Extra.clear(); // STORED or VIRTUAL
      for (auto& row : t.Rows)
        row[column_idx] = Values.Value(R, c);
    }
}

// Edits the rows in place and returns a count of the edits for the report. The counts are taken as
// the edits are made, so rows that DropCollidingRows or RepairReferences remove or rewrite at the
// end are not reflected in them.
std::string MutateRows(TDcModel& Model, TDcRandom& R, const TDcValues& Values) {
  int deleted = 0, inserted = 0, changed = 0, rekeyed = 0, swapped = 0;
  for (TDcTable& t : Model.Tables) {
    if (R.Chance(20))
      continue;
    // The size before any edit sets the range of all three loops. With 9 rows there are 0 to 4
    // deletions (below 9/3+2), 0 to 6 value edits (below 9/2+3) and 0 to 5 insertions (below
    // 9/3+3). An empty table can still gain up to 2 rows.
    const int rows = static_cast<int>(t.Rows.size());
    for (int k = R.Below(rows / 3 + 2); k > 0 && !t.Rows.empty(); --k, ++deleted)
      t.Rows.erase(t.Rows.begin() + R.Below(static_cast<int>(t.Rows.size())));
    for (int k = R.Below(rows / 2 + 3); k > 0 && !t.Rows.empty(); --k) {
      std::vector<TCell>& row = t.Rows[static_cast<size_t>(R.Below(static_cast<int>(t.Rows.size())))];
      const size_t column_idx = static_cast<size_t>(R.Below(static_cast<int>(t.Columns.size())));
      const TDcColumn& c = t.Columns[column_idx];
      // The turn is used up without an edit: a generated cell belongs to the server and a
      // reference has to stay a parent's key.
      if (!c.Generated.empty() || !c.References.empty())
        continue;
      if (DrawsKey(t, c)) {
        // A new key: to the program the row that had the old one is gone and another is new.
        if (t.Key == TKeyKind::kkUniqueNullable && !c.NotNull && R.Chance(30))
          row[column_idx].reset();
        else
          row[column_idx] = Values.KeyValue(R, c, t.NextKey++);
        ++rekeyed;
        continue;
      }
      // Half of the edits stay close to the old value, which tests where the comparison draws the
      // line between equal and different; the others draw a fresh value.
      row[column_idx] = R.Chance(50) ? Values.Near(R, c, row[column_idx]) : Values.Value(R, c);
      ++changed;
    }
    // Two rows trade their values: each key now names the other's row.
    if (t.Rows.size() >= 2 && R.Chance(25)) {
      const size_t a = static_cast<size_t>(R.Below(static_cast<int>(t.Rows.size())));
      // The neighbour, wrapping at the end: with 5 rows and a = 4, b is 0. With at least two rows,
      // a and b always differ.
      const size_t b = (a + 1) % t.Rows.size();
      for (size_t column_idx = 0; column_idx < t.Columns.size(); ++column_idx)
        if (!DrawsKey(t, t.Columns[column_idx]))
          std::swap(t.Rows[a][column_idx], t.Rows[b][column_idx]);
      ++swapped;
    }
    for (int k = R.Below(rows / 3 + 3); k > 0; --k, ++inserted)
      t.Rows.push_back(NewRow(t, R, Values));
    // A near copy of a row: in a table whose key repeats it shares the key with the row it
    // copies and differs in one value by a letter's case, a blank or a unit in the last place.
    if (!t.Rows.empty() && (t.Key == TKeyKind::kkNone || t.Key == TKeyKind::kkUniqueNullable) && R.Chance(50)) {
      std::vector<TCell> copy = t.Rows[static_cast<size_t>(R.Below(static_cast<int>(t.Rows.size())))];
      const size_t column_idx = static_cast<size_t>(R.Below(static_cast<int>(t.Columns.size())));
      const TDcColumn& c = t.Columns[column_idx];
      if (c.Generated.empty() && c.References.empty() && !DrawsKey(t, c))
        copy[column_idx] = Values.Near(R, c, copy[column_idx]);
      t.Rows.push_back(std::move(copy));
      ++inserted;
    }
  }
  // Collisions go first, because a dropped row may be the parent of others. In the opposite order
  // a repaired reference could be left pointing at a row that is then removed.
  DropCollidingRows(Model);
  RepairReferences(Model, R);
  return std::to_string(deleted) + " deleted, " + std::to_string(inserted) + " inserted, " + std::to_string(changed) +
         " values changed, " + std::to_string(rekeyed) + " keys changed, " + std::to_string(swapped) + " swaps";
}

// ---- The row check ------------------------------------------------------------------------

static std::string CellText(const std::optional<std::string>& Cell) {
  if (!Cell)
    return "NULL";
  std::string text = *Cell;
  // The cut is made on the raw bytes, before escaping: a value of 75 bytes shows its first 60 and
  // then "... (75 bytes)". Cutting later could split an escape.
  if (text.size() > 60)
    text = text.substr(0, 60) + "... (" + std::to_string(Cell->size()) + " bytes)";
  std::string shown;
  // The loop variable is unsigned so that bytes from 0x80 up do not turn negative and pass the
  // test for control characters; UTF-8 text goes through unchanged. A line feed shows as \x0a,
  // which keeps a fault on one line.
  for (unsigned char ch : text) {
    if (ch < 0x20 || ch == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", ch);
      shown += escaped;
    } else {
      shown += static_cast<char>(ch);
    }
  }
  return "'" + shown + "'";
}

static std::string RowText(const TDcTable& Table, const TReadRow& Row) {
  std::string text = "(";
  for (size_t k = 0; k < Row.Raw.size(); ++k)
    text += (k ? ", " : "") + (k < Table.Columns.size() ? Table.Columns[k].Name + "=" : "") + CellText(Row.Raw[k]);
  return text + ")";
}

// Joins the cells as the options see them, each ended by a comma. That is unambiguous for rows
// from ParseReadLines, which splits this field at commas, so no cell contains one.
static std::string SeenKey(const TReadRow& Row) {
  std::string key;
  for (const std::string& cell : Row.Seen)
    key += cell + ",";
  return key;
}

/// The key of a row the check pairs by, or nullopt when the row has none (no key, or a NULL in
/// a key whose NULLs are distinct).
static std::optional<std::string> PairKey(const TDcTable& Table, const TReadRow& Row) {
  if (Table.Key == TKeyKind::kkNone || Table.KeyColumns.empty())
    return std::nullopt;
  std::string key;
  for (const std::string& column : Table.KeyColumns) {
    const int at = Table.ColumnIndex(column);
    if (at < 0 || static_cast<size_t>(at) >= Row.Raw.size())
      return std::nullopt;
    const auto& cell = Row.Raw[static_cast<size_t>(at)];
    if (!cell && !Table.NullsNotDistinct)
      return std::nullopt;
    // The length in front keeps the parts apart: the cells 'a' and 'bc' give v1:av2:bc, while 'ab'
    // and 'c' give v2:abv1:c. NULL is a bare n, distinct from the empty string, which is v0:
    // instead.
    key += cell ? "v" + std::to_string(cell->size()) + ":" + *cell : std::string("n");
  }
  return key;
}

/// Whether two rows hold the same values (NULL as NULL) in the table's key columns; every two
/// rows do in a table without a key.
static bool SameKeyCells(const TDcTable& Table, const TReadRow& A, const TReadRow& B) {
  for (const std::string& column : Table.KeyColumns) {
    const int at = Table.ColumnIndex(column);
    if (at >= 0 && static_cast<size_t>(at) < A.Raw.size() && static_cast<size_t>(at) < B.Raw.size() &&
        A.Raw[static_cast<size_t>(at)] != B.Raw[static_cast<size_t>(at)])
      return false;
  }
  return true;
}

static std::string KeyText(const TDcTable& Table, const TReadRow& Row) {
  std::string text;
  for (const std::string& column : Table.KeyColumns) {
    const int at = Table.ColumnIndex(column);
    if (at >= 0 && static_cast<size_t>(at) < Row.Raw.size())
      text += (text.empty() ? "" : ", ") + column + "=" + CellText(Row.Raw[static_cast<size_t>(at)]);
  }
  return "{" + text + "}";
}

// Compares the target after the script with the source and returns one line for each fault. Before
// is needed because the options may treat different values as equal, and then the target may
// rightly keep its own. Seen is read at the same index as Raw, so each row must have as many cells
// in one as in the other.
std::string CheckRows(const TDcTable& Table, const TReadRows& Source, const TReadRows& Before, const TReadRows& After) {
  std::vector<std::string> faults;
  const std::string name = Table.Schema.empty() ? Table.Name : Table.Schema + "." + Table.Name;
  auto fault = [&](const std::string& Text) {
    // Twelve faults are kept, the thirteenth becomes the line about left-out ones, and later ones
    // add nothing, so one broken table cannot flood the report.
    if (faults.size() < 12)
      faults.push_back(name + ": " + Text);
    else if (faults.size() == 12)
      faults.push_back(name + ": more faults left out");
  };
  // Rows with a key pair by it; the others (no key, NULL keys) as a multiset.
  std::map<std::string, const TReadRow*> source_keyed, before_keyed, after_keyed;
  std::vector<const TReadRow*> source_loose, before_loose, after_loose;
  // A repeated key is itself a fault. The first row keeps its place in the map, and the second is
  // reported and takes no further part in the check.
  auto split = [&](const TReadRows& Rows, std::map<std::string, const TReadRow*>& Keyed,
                   std::vector<const TReadRow*>& Loose, const char* Side) {
    for (const TReadRow& row : Rows) {
      const auto key = PairKey(Table, row);
      if (!key)
        Loose.push_back(&row);
      else if (!Keyed.emplace(*key, &row).second)
        fault(std::string("two rows of the ") + Side + " with the key " + KeyText(Table, row));
    }
  };
  split(Source, source_keyed, source_loose, "source");
  split(Before, before_keyed, before_loose, "target before the script");
  split(After, after_keyed, after_loose, "target");

  for (const auto& [key, row] : after_keyed)
    if (!source_keyed.count(key))
      fault("the target keeps a row the source lacks: " + RowText(Table, *row));
  for (const auto& [key, source] : source_keyed) {
    const auto got = after_keyed.find(key);
    if (got == after_keyed.end()) {
      fault("the target lacks the source's row " + RowText(Table, *source));
      continue;
    }
    const TReadRow& after = *got->second;
    // Tells the two cases apart: a key the target lacked before was inserted and must carry the
    // source's exact values, while a key it had was kept and gets the allowance below.
    const auto was = before_keyed.find(key);
    for (size_t k = 0; k < source->Raw.size() && k < after.Raw.size(); ++k) {
      if (after.Raw[k] == source->Raw[k])
        continue;
      // A kept row may keep its own value where the options saw no difference.
      if (was != before_keyed.end() && source->Seen[k] == was->second->Seen[k] && after.Raw[k] == was->second->Raw[k])
        continue;
      fault(std::string(was == before_keyed.end() ? "inserted" : "kept") + " row " + KeyText(Table, *source) +
            ", column " + Table.Columns[k].Name + ": the target holds " + CellText(after.Raw[k]) +
            ", the source " + CellText(source->Raw[k]) +
            (was == before_keyed.end() ? "" : ", the target had " + CellText(was->second->Raw[k])));
    }
  }

  // Rows without a key: the same rows as the options see them, and each value the source's or
  // that of a target row the options saw as the same.
  std::multiset<std::string> wanted;
  for (const TReadRow* row : source_loose)
    wanted.insert(SeenKey(*row));
  for (const TReadRow* row : after_loose) {
    const std::string seen = SeenKey(*row);
    const auto at = wanted.find(seen);
    if (at == wanted.end()) {
      fault("the target keeps a row (without a key) the source lacks: " + RowText(Table, *row));
      continue;
    }
    // Erasing through the iterator removes a single copy, so each target row uses up one source
    // row. Erasing by value would remove all the equal ones at once.
    wanted.erase(at);
    // A value is the source's (of a row the options see as this one), or one the target's row
    // of the same key kept where the options see no difference (a row the key pairs one to
    // one may keep its own time stamp when the rest is updated).
    for (size_t k = 0; k < row->Raw.size(); ++k) {
      bool allowed = false;
      for (const TReadRow* other : source_loose)
        allowed = allowed || (SeenKey(*other) == seen && other->Raw[k] == row->Raw[k]);
      for (const TReadRow* other : before_loose)
        allowed = allowed || (SameKeyCells(Table, *other, *row) && other->Seen[k] == row->Seen[k] &&
                              other->Raw[k] == row->Raw[k]);
      if (!allowed)
        fault("a row without a key, column " + Table.Columns[k].Name + ": the target holds " +
              CellText(row->Raw[k]) + ", which neither the source nor the target had: " + RowText(Table, *row));
    }
  }
  for (const TReadRow* row : source_loose)
    if (wanted.count(SeenKey(*row))) {
      fault("the target lacks the source's row (without a key) " + RowText(Table, *row));
      // Again one copy for each reported row. If the source has three equal rows and the target
      // two, one is left in wanted: the first of the three is reported and the other two then find
      // nothing.
      wanted.erase(wanted.find(SeenKey(*row)));
    }
  std::string text;
  for (const std::string& line : faults)
    text += line + "\n";
  return text;
}

// For a table orvmain did not compare: the exact stored values must be the same before and after,
// whatever the options would treat as equal. Rows are compared as multisets, so their order does
// not matter but duplicates do.
std::string CheckUntouched(const TDcTable& Table, const TReadRows& Before, const TReadRows& After) {
  std::multiset<std::string> was, is;
  auto text = [](const TReadRow& Row) {
    std::string out;
    // Uses the same length prefix as PairKey, so that cells cannot run into one another and NULL
    // differs from the empty string.
    for (const auto& cell : Row.Raw)
      out += cell ? "v" + std::to_string(cell->size()) + ":" + *cell : std::string("n");
    return out;
  };
  for (const TReadRow& row : Before)
    was.insert(text(row));
  for (const TReadRow& row : After)
    is.insert(text(row));
  if (was == is)
    return {};
  const std::string name = Table.Schema.empty() ? Table.Name : Table.Schema + "." + Table.Name;
  return name + ": orvmain left the table out, yet its rows changed (" + std::to_string(Before.size()) + " rows, now " +
         std::to_string(After.size()) + ")\n";
}

// Collects table names and reasons from orvmain's messages. "The table/view s.t was not compared:
// no key; none of its rows ..." gives s.t with the reason "no key". If a name comes up twice, its
// first reason stays.
std::map<std::string, std::string> LeftOutTables(const std::string& Errors) {
  static const std::string head = "The table/view ", middle = " was not compared: ";
  std::map<std::string, std::string> tables;
  for (size_t at = Errors.find(head); at != std::string::npos; at = Errors.find(head, at + 1)) {
    const size_t name = at + head.size();
    const size_t end = Errors.find(middle, name);
    // A name may hold a line break: the name runs to the words after it, not to its line's end.
    const size_t next = Errors.find(head, name);
    // When another message starts before the middle words are found, those words belong to that
    // message. This one has no reason to read, and the loop goes on to the next head.
    if (end == std::string::npos || (next != std::string::npos && end > next))
      continue;
    const size_t line_end = Errors.find('\n', end);
    std::string reason = Errors.substr(end + middle.size(), line_end == std::string::npos ? std::string::npos
                                                                                           : line_end - end - middle.size());
    if (const size_t cut = reason.find("; none of its rows"); cut != std::string::npos)
      reason.resize(cut);
    if (!reason.empty() && reason.back() == '\r')
      reason.pop_back();
    tables.emplace(Errors.substr(name, end - name), reason);
  }
  return tables;
}

// The line break is part of what is searched for, so only a statement that opens a line counts,
// and the same words further along a line do not.
bool ChangesRows(const std::string& Script) {
  for (const char* head : {"\nINSERT INTO ", "\nUPDATE ", "\nDELETE "})
    if (Script.find(head) != std::string::npos)
      return true;
  return false;
}

std::string FromHex(const std::string& Hex) {
  std::string bytes;
  bytes.reserve(Hex.size() / 2);
  // Setting bit 0x20 turns A to F into a to f, so both cases work: '4a' gives 4 * 16 + 10 = 74,
  // the byte J. Other characters are not rejected, so the input must be plain hex digits.
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  // Stops before a lone last digit, so a text of odd length loses it and is not read past its end.
  for (size_t k = 0; k + 1 < Hex.size(); k += 2)
    bytes += static_cast<char>(digit(Hex[k]) * 16 + digit(Hex[k + 1]));
  return bytes;
}

// Gives one part more than there are separators and keeps the empty ones: "a,,b" gives three
// parts, and an empty text gives one empty part. ParseReadLines relies on this to see empty cells.
static std::vector<std::string> SplitText(const std::string& Text, char At) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = Text.find(At, start);
    parts.push_back(Text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      return parts;
    start = end + 1;
  }
}

std::map<int, TReadRows> ParseReadLines(const std::string& Output, std::string& Error) {
  std::map<int, TReadRows> tables;
  for (std::string line : SplitText(Output, '\n')) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty())
      continue;
    const std::vector<std::string> parts = SplitText(line, '|');
    // Anything else in the output, such as a client's warning, stops the parse, because skipping
    // it could hide a row that was lost.
    if (parts.size() != 3 || parts[0].empty() || parts[0].find_first_not_of("0123456789") != std::string::npos) {
      Error = "a row query gave the line " + line.substr(0, 200);
      return {};
    }
    TReadRow row;
    // N stands for NULL and cannot be mistaken for data, as it is no hex digit. An empty cell is
    // the empty string.
    for (const std::string& cell : SplitText(parts[1], ','))
      row.Raw.push_back(cell == "N" ? std::optional<std::string>() : std::optional<std::string>(FromHex(cell)));
    row.Seen = SplitText(parts[2], ',');
    tables[std::stoi(parts[0])].push_back(std::move(row));
  }
  return tables;
}

// Sometimes adds to a name a control sequence, a command that leaves a trace, the sequence again
// and a comment opener. If a script lets the name break out of its quotes or comment, the command
// runs and TPairRunner::Intrusions finds the marker file or misses the canary table.
std::string WithHostilePart(TDcRandom& R, std::string Name, bool NoCrLf) {
  static const std::vector<hostile::TBreak> every = hostile::EveryControl();
  // Short names pass when the remainder is 0 to 11, so about 12 in 100 are changed. A name of more
  // than 24 bytes returns before any number is drawn.
  if (Name.size() > 24 || R.HostileNext() % 100 >= 12)
    return Name;
  std::string c;
  do
    c = every[R.HostileNext() % every.size()].Text;
  while (NoCrLf && c == "\r\n");
  const std::string action = R.HostileNext() % 2 ? "\\! touch " + std::string(kHostileMarker) : "DROP TABLE canary;";
  return Name + kHostileMark + c + action + c + "--";
}

// ---- Processes and files --------------------------------------------------------------

int Shell(const std::string& Command, std::string& Output) {
  TShellRun run = RunShell(Command);
  Output = std::move(run.Output);
  return run.Status;
}

// A file that is missing or cannot be opened reads as empty text, without an error. Callers that
// need to know whether it exists test that on its own.
std::string ReadText(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& File, const std::string& Text) {
  std::ofstream out(File, std::ios::binary | std::ios::trunc);
  out << Text;
}

std::string SaveDataProject(const fs::path& Folder, const std::string& Name, const std::string& ConnectionType,
                            const TTestServer& Server, const std::string& SourceDb, const std::string& TargetDb,
                            const fs::path& ScriptFile, TDcOptions Options, TDcStep Step) {
  return SaveDataProject(Folder, Name, {ConnectionType, Server, SourceDb}, {ConnectionType, Server, TargetDb},
                         ScriptFile, Options, Step);
}

// Writes a project file for orvmain and returns its full path, or an empty string when saving
// fails. The passwords are not stored in it; the functions that start orvmain pass them in its
// environment.
std::string SaveDataProject(const fs::path& Folder, const std::string& Name, const TProjectSide& Source,
                            const TProjectSide& Target, const fs::path& ScriptFile, TDcOptions Options,
                            TDcStep Step) {
  // The classes are registered before a project object is made, so that its parts are known when
  // it is built and saved.
  RegisterModelClasses();
  RegisterOptionClasses();
  RegisterProjectClasses();
  auto project = std::make_unique<TDataCompareProject>(nullptr, nullptr);
  project->SetProjectName(Name);
  // Appending an empty path adds the closing separator, so /tmp/x becomes /tmp/x/.
  project->SetFilePath((Folder / "").string());
  project->SetSourceType(Source.ConnectionType);
  project->SetTargetType(Target.ConnectionType);
  const std::pair<TBaseConnection*, const TProjectSide*> sides[] = {{project->SourceConnection(), &Source},
                                                                    {project->TargetConnection(), &Target}};
  for (const auto& [side, how] : sides) {
    side->SetServerName(how->Server.Host);
    // The port belongs to TLinkSettings and not to the base connection. The cast to a reference
    // throws std::bad_cast if a connection is of another kind, so a wrong type does not go
    // unnoticed.
    dynamic_cast<TLinkSettings&>(*side).Port = how->Server.Port;
    side->SetUserName(how->Server.User);
    side->SetDatabase(how->Database);
    side->SetSavePassword(false);
  }
  project->CreateOptions();
  project->SetUpdateMode(1);
  // The options exist only after CreateOptions. Time stamps and letter case are then made to count
  // as differences; with the other choice the settings stay as created.
  if (Options == TDcOptions::doAllCompared && project->Options()) {
    if (auto* map = project->Options()->DataMapOptions())
      map->IgnoreTimestamps = false;
    if (auto* compare = project->Options()->GetDataCompareOptions())
      compare->IgnoreCase = false;
  }
  project->OnCompletion()->Active = true;
  // The project gets a single completion step, which either runs the script on the target or saves
  // it to ScriptFile. RunPair's checks depend on the saving kind.
  TCompleteItem& step = *project->OnCompletion()->Add();
  step.SetAnAction(Step == TDcStep::dsExecute ? TCompAction::caExecuteSync : TCompAction::caSyncSave);
  step.ItemName = ScriptFile.string();
  if (!project->SaveProject(false))
    return {};
  return project->FullFileName();
}

// Starts orvmain without waiting and returns the process number to pass to OrvmainStatus. Both
// sides get the password of the one server. The environment is a list and not a shell command, so
// the password needs no quoting here, unlike in RunOrvmain.
int StartOrvmain(const fs::path& Home, const TTestServer& Server, const std::string& Project,
                 const std::vector<std::string>& Args) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "SQLLARCH_USE_CLEAN_PG_LOADER=1",
                                   "ORV_SRC_PASSWORD=" + Server.Password, "ORV_TGT_PASSWORD=" + Server.Password};
  for (const auto& [name, value] : HomeUnder(Home))
    env.push_back(name + "=" + value);
  std::vector<std::string> args = {"/Q:2"};
  args.insert(args.end(), Args.begin(), Args.end());
  args.push_back(Project);
  return test::StartOrvmain(args, env, Home / "stdout.txt", Home / "stderr.txt");
}

// Returns -1 while the process still runs, and also when waitpid fails. An exit status is
// collected only once, so a caller must keep the first result that is not -1.
int OrvmainStatus(int Process, bool WaitFor) {
  int status = 0;
  const pid_t done = ::waitpid(Process, &status, WaitFor ? 0 : WNOHANG);
  if (done != Process)
    return -1;
  // Follows the shell's convention for a death by signal: signal 9 gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunOrvmain(const fs::path& Home, const TTestServer& Server, const std::string& Project) {
  return RunOrvmain(Home, Server, Server, Project);
}

int RunOrvmain(const fs::path& Home, const TTestServer& Source, const TTestServer& Target, const std::string& Project) {
  TUnattended how;
  how.Home = HomeUnder(Home);
  // These variables become part of a shell command, so each password is quoted; a space or a quote
  // in it would otherwise split the command.
  how.Variables = " SQLLARCH_USE_CLEAN_PG_LOADER=1 ORV_SRC_PASSWORD=" + ShellQuoted(Source.Password) +
                  " ORV_TGT_PASSWORD=" + ShellQuoted(Target.Password);
  how.Console = Home;
  return test::RunOrvmain({"/Q:2", Project}, how).Status;
}

std::string OrvmainLogs(const fs::path& Home) {
  std::string text;
  std::error_code ignored;
  // With the error code, a Home that does not exist gives the end iterator at once and the result
  // is empty text. The logs are joined in whatever order the directory lists them.
  for (auto it = fs::recursive_directory_iterator(Home, ignored); it != fs::recursive_directory_iterator(); ++it)
    if (it->path().filename().string().rfind("SQLLarchLog_", 0) == 0)
      text += ReadLogFile(it->path());
  return text;
}

// Counts semicolons that end a line or the text, which leaves out those inside a line: "a;\nb;
// c;\n" counts 2. It feeds the printed totals and decides no check.
int CountStatements(const std::string& Script) {
  int count = 0;
  for (size_t at = Script.find(';'); at != std::string::npos; at = Script.find(';', at + 1)) {
    const size_t next = at + 1;
    if (next == Script.size() || Script[next] == '\n' || Script[next] == '\r')
      ++count;
  }
  return count;
}

// ---- Many seeds ---------------------------------------------------------------------------

static std::string EnvText(const char* Name, const std::string& Default) {
  const char* value = std::getenv(Name);
  return value && *value ? std::string(value) : Default;
}

// Gives consecutive seeds and also returns the first through From. A start of 100 and a count of 3
// give 100, 101 and 102, which lets one failing seed be run again by itself. Text that is not a
// number makes std::stoull throw.
std::vector<uint64_t> EnvironmentSeeds(uint64_t Fixed, uint64_t& From) {
  From = std::stoull(EnvText("ORV_DATACOMPARE_SEED_FROM", "1"));
  const uint64_t count = std::stoull(EnvText("ORV_DATACOMPARE_SEEDS", std::to_string(Fixed)));
  std::vector<uint64_t> seeds;
  for (uint64_t seed = From; seed < From + count; ++seed)
    seeds.push_back(seed);
  return seeds;
}

// Runs every seed once, prints the totals and adds one test failure for each failing pair. Run is
// called from several threads at the same time, so whatever it shares between calls must be
// guarded or kept apart by the worker index.
void RunSeeds(const std::string& Server, const std::vector<uint64_t>& Seeds, const std::string& Title,
              const TPairRun& Run) {
  // At least one worker: with zero threads no seed would run and the test would pass without
  // having checked anything.
  const int jobs = std::max(1, std::stoi(EnvText("ORV_DATACOMPARE_JOBS", "4")));
  const std::string keep = EnvText("ORV_DATACOMPARE_KEEP_DIR", "");
  const auto started = std::chrono::steady_clock::now();
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::vector<TPairResult> results;
  auto worker = [&](int Index) {
    // Taking the next position is a single atomic step, so no two workers get the same seed, and a
    // slow pair does not hold up the others. Each worker stops at its first position past the end.
    for (size_t at = next++; at < Seeds.size(); at = next++) {
      TPairResult result;
      // An exception that left the thread's function would end the whole test program. It becomes
      // this pair's failure, with the seed filled in here because the result never came back;
      // otherwise Run has to set Seed itself.
      try {
        result = Run(Seeds[at], Index);
      } catch (const std::exception& error) {
        result.Seed = Seeds[at];
        result.Failure = std::string("the pair's run threw: ") + error.what();
      }
      if (!result.Failure.empty() && !keep.empty()) {
        const fs::path folder = fs::path(keep) / (Server + "-seed-" + std::to_string(result.Seed));
        fs::create_directories(folder);
        WriteText(folder / "source.sql", result.SourceSQL);
        WriteText(folder / "target.sql", result.TargetSQL);
        WriteText(folder / "script.sql", result.Script);
        WriteText(folder / "error.txt", result.Variant + "\nedits: " + result.Edits + "\n" + result.Failure);
      }
      // The SQL of both sides is needed only for the kept files, and dropping it here saves memory
      // over many seeds. The script stays, since the report prints it.
      result.SourceSQL.clear();
      result.TargetSQL.clear();
      std::lock_guard<std::mutex> guard(lock);
      results.push_back(std::move(result));
    }
  };
  std::vector<std::thread> threads;
  for (int index = 0; index < jobs; ++index)
    threads.emplace_back(worker, index);
  for (std::thread& thread : threads)
    thread.join();

  // The threads finish in any order; sorting by seed makes the report the same from run to run.
  std::sort(results.begin(), results.end(), [](const auto& A, const auto& B) { return A.Seed < B.Seed; });
  long tables = 0, rows = 0, statements = 0, scripts = 0, failed = 0, left_out = 0, hostile = 0, hostile_pairs = 0,
       executed = 0, refused = 0, cut = 0, stopped = 0, stopped_committed = 0, guarded = 0, probed = 0;
  std::string failing;
  std::map<std::string, int> reasons;
  for (const TPairResult& r : results) {
    hostile += r.Hostile;
    hostile_pairs += r.Hostile > 0 ? 1 : 0;
    executed += r.Executed ? 1 : 0;
    tables += r.Tables;
    left_out += static_cast<long>(r.LeftOut.size());
    for (const std::string& reason : r.LeftOut)
      ++reasons[reason];
    rows += r.Rows;
    statements += r.Statements;
    scripts += r.NoScript ? 0 : 1;
    refused += r.Refused;
    cut += r.Cut;
    stopped += r.Stopped;
    stopped_committed += r.StoppedCommitted;
    guarded += r.Guarded;
    probed += r.Probed;
    if (r.Failure.empty())
      continue;
    ++failed;
    failing += " " + std::to_string(r.Seed);
    std::string script = r.Script;
    if (script.size() > 20000)
      script = script.substr(0, 20000) + "\n... (" + std::to_string(r.Script.size()) + " bytes)";
    ADD_FAILURE() << Server << " seed " << r.Seed << " (" << r.Variant << "; edits: " << r.Edits << "):\n"
                  << r.Failure << "\nscript:\n"
                  << script;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The part about interrupted runs appears only when at least one pair counted a refused, stopped
  // or cut run.
  const std::string broken = refused + cut + stopped == 0
                                 ? std::string()
                                 : ", " + std::to_string(refused) + " runs stopped by a row the target refuses, " +
                                       std::to_string(stopped) + " stopped at a random statement (" +
                                       std::to_string(stopped_committed) + " after the COMMIT), " +
                                       std::to_string(cut) + " cut by a signal (" +
                                                      std::to_string(guarded) + " triggers left guarded by the plain "
                                                      "client; " + std::to_string(probed) + " statements of another "
                                                      "session fired every trigger as before)";
  std::printf("%s, %zu pairs, %ld failed, %ld tables (%ld left out by orvmain), %ld rows, %ld scripts of %ld "
              "statements applied%s, %.1f s\n",
              Title.c_str(), results.size(), failed, tables, left_out, rows, scripts, statements, broken.c_str(),
              seconds);
  if (hostile_pairs > 0 || executed > 0)
    std::printf("  %ld pairs with %ld hostile parts in their table and column names; %ld also through the execute "
                "step\n",
                hostile_pairs, hostile, executed);
  for (const auto& [reason, count] : reasons)
    std::printf("  left out %dx: %s\n", count, reason.c_str());
  if (failed)
    std::printf("  failing seeds:%s\n", failing.c_str());
  std::fflush(stdout);
}

std::string Tail(const std::string& Output) {
  return Output.size() > 2000 ? "..." + Output.substr(Output.size() - 2000) : Output;
}

TPairRunner::TPairRunner(TTestServer Server, int Worker) : FServer(std::move(Server)) {
  // The process number and the worker index keep the databases and the folder of parallel runners
  // apart: process 4711 with worker 2 uses orv_dg_4711_2_s and orv_dg_4711_2_t. Two runners with
  // the same index in one process would share them.
  const std::string tag = "orv_dg_" + std::to_string(::getpid()) + "_" + std::to_string(Worker);
  FSourceDb = tag + "_s";
  FTargetDb = tag + "_t";
  FFolder = fs::temp_directory_path() / tag;
  fs::create_directories(FFolder);
}

TPairRunner::~TPairRunner() {
  // The error is ignored because a destructor must not throw; a folder that cannot be removed
  // stays in the temporary directory.
  std::error_code ignored;
  fs::remove_all(FFolder, ignored);
}

/// Both sides hold it alike: a script that ran what a hostile name smuggled in would drop it.
static const char* const kCanary = "CREATE TABLE canary (id INT PRIMARY KEY);\nINSERT INTO canary VALUES (1);\n";

// Looks for traces of commands hidden in names: the canary table must still hold its row, and the
// marker file must not exist in the client's folder, the current one or orvmain's home, where a
// relative touch could have put it.
std::string TPairRunner::Intrusions() {
  std::string faults, output;
  if (Sql(FTargetDb, "SELECT COUNT(*) FROM canary WHERE id = 1", output) != 0 || output != "1\n")
    faults += "the table canary lost its row or is gone: " + Tail(output) + "\n";
  for (const fs::path& where : {ClientFolder(), fs::current_path(), FFolder / "orv"})
    if (fs::exists(where / kHostileMarker))
      faults += "a shell command of a table's name created " + (where / kHostileMarker).string() + "\n";
  return faults;
}

// Repeats the pair with a project that applies the changes itself, then checks with a saving
// project that nothing is left to do. Returns an empty string on success.
std::string TPairRunner::ExecuteStepRun(const TPairResult& Result, TDcOptions Options) {
  // Both sides load afresh, because RunPair has already applied its script to this target and the
  // step would find nothing to change.
  if (std::string bad = Load(FSourceDb, Result.SourceSQL); !bad.empty())
    return "the generated source does not load again: " + bad;
  if (std::string bad = Load(FTargetDb, Result.TargetSQL); !bad.empty())
    return "the generated target does not load again: " + bad;
  const fs::path home = FFolder / "orv";
  std::error_code ignored;
  fs::remove_all(home, ignored);
  const std::string project = SaveDataProject(FFolder, "DataExecute", ConnectionType(), FServer, FSourceDb, FTargetDb,
                                              FFolder / "unused.sql", Options, TDcStep::dsExecute);
  if (project.empty())
    return "the execute project cannot be saved";
  const int status = RunOrvmain(home, FServer, project);
  const std::string errors = ReadText(home / "stderr.txt") + OrvmainLogs(home);
  if (std::string intruded = Intrusions(); !intruded.empty())
    return "through the execute step: " + intruded + errors;
  if (status != 5)
    return "through the execute step: orvmain exit status " + std::to_string(status) + "\n" + errors +
           OrvmainLogs(home);
  // Run again with the save step: nothing is left, or (with a table left out) nothing that
  // changes rows.
  const fs::path script = FFolder / "after-execute.sql";
  // An old script would look like the result of the check run, so it has to go before that run
  // starts.
  fs::remove(script, ignored);
  const std::string check =
      SaveDataProject(FFolder, "DataExecuteCheck", ConnectionType(), FServer, FSourceDb, FTargetDb, script, Options);
  std::error_code kept;
  fs::rename(home, FFolder / "orv-execute", kept);
  const int again = RunOrvmain(home, FServer, check);
  // Status 0 must come without a script. Status 5 passes only if the script changes no rows, as
  // happens when a table was left out of the comparison.
  const bool settled = again == 0 ? !fs::exists(script) : again == 5 && !ChangesRows(ReadText(script));
  if (!settled)
    return "the execute step left differences (exit status " + std::to_string(again) + "):\n" +
           ReadText(home / "stderr.txt") + ReadText(script) + "\nthe execute step's run:\n" + errors;
  return {};
}

// Takes one pair through the full round: load, read, compare, apply, read again, compare again.
// The first thing that fails is put in Failure and ends the run, since later steps build on
// earlier ones. Seed is not set here; the caller has to fill it in.
TPairResult TPairRunner::RunPair(const TDcModel& Source, const TDcModel& Target, TDcOptions Options,
                                 const std::string& Mode, const std::string& Variant, bool AlsoExecute) {
  TPairResult result;
  result.Variant = std::string(Options == TDcOptions::doFactory ? "factory options" : "every column compared") + Variant;
  result.SourceSQL = Render(Source) + kCanary;
  result.TargetSQL = Render(Target) + kCanary;
  fs::create_directories(ClientFolder());
  for (const std::string* side : {&result.SourceSQL, &result.TargetSQL})
    result.Hostile += static_cast<int>(std::count(side->begin(), side->end(), kHostileMark));
  result.Tables = static_cast<int>(Source.Tables.size());
  for (const TDcModel* model : {&Source, &Target})
    for (const TDcTable& t : model->Tables)
      result.Rows += static_cast<int>(t.Rows.size());
  if (std::string bad = Load(FSourceDb, result.SourceSQL); !bad.empty()) {
    result.Failure = "the generated source does not load: " + bad;
    return result;
  }
  if (std::string bad = Load(FTargetDb, result.TargetSQL); !bad.empty()) {
    result.Failure = "the generated target does not load: " + bad;
    return result;
  }
  // Both queries are built from the source model and run on both databases, so a table number in
  // the output means the same position in Source.Tables on either side.
  const std::string rows_query = RowQuery(Source, Options);
  const std::string structure_query = StructureQuery(Source);
  std::string source_rows, before_rows, structure_before, output;
  auto read = [&](const std::string& Database, const std::string& Query, std::string& Output) {
    if (Sql(Database, Query, Output) == 0)
      return true;
    result.Failure = "the test's read of " + Database + " fails: " + Tail(Output);
    return false;
  };
  // The target has to be read before orvmain and the script touch it: CheckRows and CheckUntouched
  // need its earlier rows, and SameStructure its earlier structure.
  if (!read(FSourceDb, rows_query, source_rows) || !read(FTargetDb, rows_query, before_rows) ||
      !read(FTargetDb, structure_query, structure_before))
    return result;

  const fs::path script = FFolder / "script.sql";
  const fs::path home = FFolder / "orv";
  std::error_code ignored;
  // Script and home are cleared first, so that the tests for the script's existence and the
  // messages read below speak of this run alone.
  fs::remove(script, ignored);
  fs::remove_all(home, ignored);
  const std::string project =
      SaveDataProject(FFolder, "DataRoundTrip", ConnectionType(), FServer, FSourceDb, FTargetDb, script, Options);
  if (project.empty()) {
    result.Failure = "the project cannot be saved";
    return result;
  }
  const int first = RunOrvmain(home, FServer, project);
  const std::string errors = ReadText(home / "stderr.txt");
  if (first == 0 && fs::exists(script)) {
    result.Failure = "orvmain found no differences and saved a script";
    return result;
  }
  if (first == 0) {
    // No differences is a claim still to be proved: the checks below run all the same, with the
    // target unchanged.
    result.NoScript = true;
  } else if (first != 5 || !fs::exists(script)) {
    result.Failure = "orvmain exit status " + std::to_string(first) + (fs::exists(script) ? " with" : " without") +
                     " a script:\n" + errors + ReadText(home / "stdout.txt") + OrvmainLogs(home);
    return result;
  } else {
    result.Script = ReadText(script);
    result.Statements = CountStatements(result.Script);
    const int applied = File(FTargetDb, script, output, Mode);
    // Looked at before the client's status, because a smuggled command may have run even when the
    // script stopped with an error, and that is the more important finding.
    if (std::string intruded = Intrusions(); !intruded.empty()) {
      result.Failure = intruded + output;
      return result;
    }
    if (applied != 0) {
      result.Failure = std::string(ClientName()) + " refuses the script:\n" + output;
      return result;
    }
  }

  // The target as the test reads it: rows, structure and counters.
  std::string after_rows, structure_after, behind;
  if (!read(FTargetDb, rows_query, after_rows) || !read(FTargetDb, structure_query, structure_after))
    return result;
  std::string parse_error;
  const auto wanted = ParseReadLines(source_rows, parse_error);
  const auto before = ParseReadLines(before_rows, parse_error);
  const auto after = ParseReadLines(after_rows, parse_error);
  if (!parse_error.empty()) {
    result.Failure = parse_error;
    return result;
  }
  // The lambda below returns a reference, so the empty list must outlive each call. A table
  // without rows prints no lines and therefore has no entry in the parsed maps.
  static const TReadRows none;
  const auto left_out = LeftOutTables(errors);
  for (size_t table_idx = 0; table_idx < Source.Tables.size(); ++table_idx) {
    const int at = static_cast<int>(table_idx);
    auto rows = [&](const std::map<int, TReadRows>& All) -> const TReadRows& {
      const auto found = All.find(at);
      return found == All.end() ? none : found->second;
    };
    // A table orvmain names as one it cannot compare keeps its rows as they were.
    const TDcTable& table = Source.Tables[table_idx];
    // A left-out table's name as orvmain printed it may show its control characters escaped:
    // the part before a hostile part, unique among the tables, names it.
    auto out = left_out.find(table.QualifiedName());
    if (out == left_out.end())
      out = left_out.find(table.Name);
    for (auto it = left_out.begin(); out == left_out.end() && it != left_out.end(); ++it)
      if (table.Name.find(kHostileMark) != std::string::npos &&
          WithoutHostilePart(it->first) == WithoutHostilePart(table.Name))
        out = it;
    if (out != left_out.end()) {
      result.LeftOut.push_back(out->second);
      result.Failure += CheckUntouched(table, rows(before), rows(after));
      continue;
    }
    result.Failure += CheckRows(table, rows(wanted), rows(before), rows(after));
  }
  if (!SameStructure(structure_before, structure_after))
    result.Failure += std::string("the script changed the target's ") + StructureWords() + ":\nbefore:\n" +
                      structure_before + "after:\n" + structure_after;
  // The query returns only counters that are behind, so any output is a fault. An empty query
  // means there is no counter to check.
  if (const std::string counters = CounterQuery(Source); !counters.empty())
    if (Sql(FTargetDb, counters, behind) != 0 || !behind.empty())
      result.Failure += std::string(CounterWords()) + " behind their columns: " + behind;
  if (!result.Failure.empty()) {
    result.Failure = (result.NoScript ? "orvmain found no differences, yet:\n" : "after the script:\n") +
                     result.Failure + (errors.empty() ? "" : "orvmain's standard error:\n" + errors);
    return result;
  }
  if (result.NoScript)
    return result;
  fs::remove(script, ignored);
  // The same project runs again on the updated target. A script that really brought the two sides
  // together leaves nothing to find, even where CheckRows accepted a value the target had kept.
  const int second = RunOrvmain(home, FServer, project);
  // With a table left out the run reads as one with differences again, its script changing
  // no row.
  const bool settled = second == 0 ? !fs::exists(script)
                                   : second == 5 && !left_out.empty() && !ChangesRows(ReadText(script));
  if (!settled) {
    result.Failure = "the second run found differences (exit status " + std::to_string(second) + "):\n" +
                     ReadText(home / "stderr.txt") + ReadText(script);
    return result;
  }
  // Reached only when the saved script has passed every check, so a failure from here on belongs
  // to the execute step.
  if (AlsoExecute) {
    result.Executed = true;
    result.Failure = ExecuteStepRun(result, Options);
  }
  return result;
}

} // namespace orv::test::dcgen
