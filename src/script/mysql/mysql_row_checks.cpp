// Checks of the target's rows before a MySQL script changes anything. MariaDB cannot roll DDL
// back: a rebuild whose copy meets a row the new table refuses would stop the script with the
// target half changed. So each rebuild names the rows its copy would refuse (a NULL into a NOT
// NULL column, a number out of a narrowed type, a duplicate under a unique key, a row a check
// or foreign key refuses), the script counts them in one block at its start and stops there,
// and a copy that fails all the same takes its copy table with it. The same block first checks
// that the account running the script may name every DEFINER the script writes (a deploy user
// without SET USER or SUPER would stop at the first routine, after the drops before it). Where
// the engine is given a reader of the live target, it counts and checks the same while it
// writes, and says what it finds in the alerts.

#include "script/mysql/mysql_make_script_engine.h"

#include "loader/physical_connect.h"
#include "loader/target_reader.h"
#include "script/mysql/mysql_script_manager.h"
#include "script/mysql/mysql_table_script.h"

#include "script/mysql/mysql_quote.h"
#include "script/script_manager.h"

#include "core/text_compare.h"
#include "db/db_connection.h"
#include "db/db_error.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/schema.h"
#include "model/sqlserver/sql_convert.h"
#include "model/table.h"
#include "project/base_project.h"
#include "project/mysql_options.h"
#include "project/options.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {

namespace {

/// The smallest and largest value of an integer type, as SQL numbers; nullopt for other types.
std::optional<std::pair<std::string, std::string>> RowCheckIntegerRange(const TColumn& Column) {
  const std::string type = LowerCaseAscii(Column.BaseType);
  struct TRange {
    const char* Type;
    const char* Min;
    const char* Max;
    const char* UnsignedMax;
  };
  static const TRange kRanges[] = {
      {"tinyint", "-128", "127", "255"},
      {"smallint", "-32768", "32767", "65535"},
      {"mediumint", "-8388608", "8388607", "16777215"},
      {"int", "-2147483648", "2147483647", "4294967295"},
      {"integer", "-2147483648", "2147483647", "4294967295"},
  };
  for (const TRange& range : kRanges)
    if (type == range.Type)
      return Column.IsUnsigned ? std::make_pair(std::string("0"), std::string(range.UnsignedMax))
                               : std::make_pair(std::string(range.Min), std::string(range.Max));
  if (type == "bigint" && Column.IsUnsigned)
    return std::make_pair(std::string("0"), std::string("18446744073709551615"));
  return std::nullopt;
}

bool RowCheckIsDecimal(const std::string& BaseType) {
  const std::string type = LowerCaseAscii(BaseType);
  return type == "decimal" || type == "dec" || type == "numeric" || type == "num" || type == "fixed";
}

bool RowCheckIsSpatial(const std::string& BaseType) {
  static const std::set<std::string> kSpatial = {"geometry",   "point",           "linestring",   "polygon",
                                                 "multipoint", "multilinestring", "multipolygon", "geometrycollection"};
  return kSpatial.count(LowerCaseAscii(BaseType)) != 0;
}

/// The condition of a row whose Value (of OldType) a column of the spatial NewType refuses:
/// no geometry at all (an empty value a non-strict insert left), or a geometry of another
/// kind; any value of a type not spatial. Empty when NewType is not spatial or takes them all
/// (GEOMETRY from a spatial type).
std::string RowCheckSpatialMisfit(const std::string& Value, const std::string& OldType, const std::string& NewType) {
  const std::string type = LowerCaseAscii(NewType);
  if (!RowCheckIsSpatial(type) || SameText(OldType, NewType))
    return {};
  if (!RowCheckIsSpatial(OldType))
    return Value + " IS NOT NULL";
  // A GEOMETRY column takes any value of a spatial one, an empty one too.
  if (type == "geometry")
    return {};
  const std::string none = "ST_GeometryType(" + Value + ") IS NULL";
  return fmt::format("{0} IS NOT NULL AND ({1} OR ST_GeometryType({0}) <> '{2}')", Value, none,
                     UpperCaseAscii(type));
}

/// The back-quoted names a clause refers to.
std::set<std::string> RowCheckQuotedNames(const std::string& Clause) {
  std::set<std::string> names;
  for (std::size_t at = Clause.find('`'); at != std::string::npos; at = Clause.find('`', at + 1)) {
    std::string name;
    std::size_t end = at + 1;
    for (; end < Clause.size(); ++end) {
      if (Clause[end] == '`') {
        if (end + 1 < Clause.size() && Clause[end + 1] == '`') {
          name += '`';
          ++end;
          continue;
        }
        break;
      }
      name += Clause[end];
    }
    names.insert(LowerCaseAscii(name));
    at = end;
  }
  return names;
}

std::string RowCheckKeyNames(const TBaseList& Columns) {
  std::string names;
  for (const TObject* item : Columns)
    if (const auto* column = dynamic_cast<const TConstraintCol*>(item))
      names += (names.empty() ? "" : ",") + column->ColName;
  return names;
}

/// Whether two key column lists name the same columns, in order, case ignored.
bool RowCheckSameKey(const TBaseList& A, const TBaseList& B) {
  if (A.Count() != B.Count())
    return false;
  for (int i = 0; i < A.Count(); ++i) {
    const auto* a = dynamic_cast<const TConstraintCol*>(A.Get(i));
    const auto* b = dynamic_cast<const TConstraintCol*>(B.Get(i));
    if (!a || !b || !SameText(a->ColName, b->ColName))
      return false;
    const auto* sized_a = dynamic_cast<const TMySQLConstraintCol*>(a);
    const auto* sized_b = dynamic_cast<const TMySQLConstraintCol*>(b);
    if ((sized_a ? sized_a->Size : std::string()) != (sized_b ? sized_b->Size : std::string()))
      return false;
  }
  return true;
}

/// The name of the table a key references: a key read from a snapshot knows it by the table
/// itself, one read from a server by name.
std::string RowCheckReferencedName(const TForeignKey& Key) {
  return Key.RefTable ? Key.RefTable->GetName() : Key.RefTableName;
}

/// The name of a target object as the script writes it, never the rebuild's temporary name.
std::string RowCheckObjectName(TMySQLScript& Writer, const TBasicObject* Object) {
  const std::string saved = Writer.TempTableName;
  Writer.TempTableName.clear();
  std::string text = Writer.DisplayObjectName(Object);
  Writer.TempTableName = saved;
  return text;
}

/// Where a check reads its rows: a FROM text whose rows carry the columns under their new
/// names ("larch_rows" the alias), which of those columns it has, how the problems name the
/// table ("of the rebuilt table"), and how a column is named there (the server strips the
/// leading blanks of a derived table's column): a clause (a check, a partitioning) written
/// over the columns' own names reads only rows that name every column of it as it is.
struct TRowCheckRows {
  std::string From;
  std::function<bool(const std::string&)> Has;
  std::string Of;
  std::function<std::string(const std::string&)> Ref;
  /// Whether Has(Column) and the rows name it as the clause does.
  bool AsNamed(TMySQLScript& Writer, const std::string& Column) const {
    return Has(Column) && Ref(Column) == Writer.Q(Column);
  }
};

/// The checks of the unique keys, checks and foreign keys of Shape (only Only, when given)
/// that Rows may break, over Target, whose own keys and checks already hold as they are.
void AddKeyRowChecks(TMySQLScript& Writer, const TBaseTable& Shape, const TBaseTable& Target,
                     const TRowCheckRows& Rows, const TObject* Only, std::vector<TRowCheck>& Checks) {
  const std::string name = Target.DisplayName();
  const auto Add = [&](const std::string& Column, const std::string& Problem, const std::string& Sql) {
    Checks.push_back({name, Column, Problem, Sql});
  };
  // Spatial keys take geometries alone: a row a non-strict insert left with an empty value in
  // the column (no geometry at all) stops the index. A spatial key the old table had over the
  // same column holds already.
  for (const TObject* item : Shape.Indexes()) {
    if (Only && item != Only)
      continue;
    const auto* index = dynamic_cast<const TIndex*>(item);
    if (!index || index->IndexType != TIndexType::itSpatial || index->Columns().Count() != 1)
      continue;
    const auto* key = dynamic_cast<const TConstraintCol*>(index->Columns().Get(0));
    if (!key || !key->Expression.empty() || !Rows.Has(key->ColName))
      continue;
    bool held = false;
    for (const TObject* other : Target.Indexes())
      if (const auto* old = dynamic_cast<const TIndex*>(other);
          old && old->IndexType == TIndexType::itSpatial && RowCheckSameKey(old->Columns(), index->Columns()))
        held = true;
    if (held)
      continue;
    const std::string value = "larch_rows." + Rows.Ref(key->ColName);
    Add(key->ColName,
        "row(s) hold no geometry, which the spatial key " + index->IndexName() + " " + Rows.Of + " refuses",
        fmt::format("SELECT COUNT(*) FROM {} WHERE {} IS NOT NULL AND ST_GeometryType({}) IS NULL", Rows.From,
                    value, value));
  }

  // Unique keys: a key the old table already had over the same columns holds already.
  for (const TObject* item : Shape.Indexes()) {
    if (Only && item != Only)
      continue;
    const auto* index = dynamic_cast<const TIndex*>(item);
    if (!index || !(index->IsUnique || index->IndexType == TIndexType::itPrimary) ||
        index->Columns().Empty())
      continue;
    bool held = false;
    for (const TObject* other : Target.Indexes())
      if (const auto* old = dynamic_cast<const TIndex*>(other);
          old && (old->IsUnique || old->IndexType == TIndexType::itPrimary) &&
          RowCheckSameKey(old->Columns(), index->Columns()))
        held = true;
    bool copied = true;
    std::string keys;
    std::string present;
    for (const TObject* part : index->Columns()) {
      const auto* key = dynamic_cast<const TConstraintCol*>(part);
      if (!key || !key->Expression.empty() || !Rows.Has(key->ColName)) {
        copied = false;
        break;
      }
      const auto* sized = dynamic_cast<const TMySQLConstraintCol*>(key);
      std::string part_value = Rows.Ref(key->ColName);
      if (sized && !sized->Size.empty())
        part_value = fmt::format("LEFT({}, {})", part_value, sized->Size);
      keys += (keys.empty() ? "" : ", ") + part_value;
      present += (present.empty() ? "" : " AND ") + Rows.Ref(key->ColName) + " IS NOT NULL";
    }
    if (held || !copied)
      continue;
    const std::string key_name = index->IndexType == TIndexType::itPrimary
                                     ? std::string("the primary key")
                                     : "the unique key " + index->IndexName();
    Add(RowCheckKeyNames(index->Columns()),
        "row(s) share their values under " + key_name + " " + Rows.Of,
        fmt::format("SELECT COALESCE(SUM(larch_n), 0) FROM (SELECT COUNT(*) AS larch_n FROM {} "
                    "WHERE {} GROUP BY {} HAVING COUNT(*) > 1) AS larch_groups",
                    Rows.From, present, keys));
  }

  // Checks over the copied columns alone; a check the old table had as it stands holds already.
  for (const TObject* item : Shape.CheckConstraints()) {
    if (Only && item != Only)
      continue;
    const auto* check = dynamic_cast<const TConstraint*>(item);
    if (!check || TrimWhitespace(check->CheckClause).empty())
      continue;
    bool held = false;
    for (const TObject* other : Target.CheckConstraints())
      if (const auto* old = dynamic_cast<const TConstraint*>(other);
          old && SameText(old->ConstraintName, check->ConstraintName) &&
          old->CheckClause == check->CheckClause)
        held = true;
    const std::set<std::string> names = RowCheckQuotedNames(check->CheckClause);
    const bool copied = !names.empty() && std::all_of(names.begin(), names.end(), [&](const std::string& N) {
                          return Rows.AsNamed(Writer, N);
                        });
    if (held || !copied)
      continue;
    std::string columns;
    for (const TObject* c : Shape.Columns())
      if (const auto* column = dynamic_cast<const TColumn*>(c);
          column && names.count(LowerCaseAscii(column->ColName)))
        columns += (columns.empty() ? "" : ",") + column->ColName;
    Add(columns, "row(s) fail the check " + check->ConstraintName + " " + Rows.Of,
        fmt::format("SELECT COUNT(*) FROM {} WHERE NOT ({})", Rows.From, check->CheckClause));
  }

  // Foreign keys to a table the target has: rows with a key that table does not hold.
  const TSchema* target_schema = Writer.GetTargetSchema();
  for (const TObject* item : Shape.ForeignKeys()) {
    if (Only && item != Only)
      continue;
    const auto* fk = dynamic_cast<const TForeignKey*>(item);
    if (!fk || !target_schema || fk->Columns().Empty() ||
        fk->Columns().Count() != fk->References().Count())
      continue;
    const std::string ref_table = RowCheckReferencedName(*fk);
    bool held = false;
    for (const TObject* other : Target.ForeignKeys())
      if (const auto* old = dynamic_cast<const TForeignKey*>(other);
          old && RowCheckReferencedName(*old) == ref_table && RowCheckSameKey(old->Columns(), fk->Columns()) &&
          RowCheckSameKey(old->References(), fk->References()))
        held = true;
    const TBaseTable* referenced = nullptr;
    for (const TObject* t : target_schema->Tables())
      if (const auto* candidate = dynamic_cast<const TBaseTable*>(t); candidate && candidate->GetName() == ref_table)
        referenced = candidate;
    if (held || ref_table.empty())
      continue;
    if (!referenced) {
      // A compared key's table the target lacks is one the script creates, empty: every row
      // with the whole key present is refused.
      std::string present;
      bool usable = true;
      for (const TObject* part : fk->Columns()) {
        const auto* key = dynamic_cast<const TConstraintCol*>(part);
        usable = usable && key && Rows.Has(key->ColName);
        if (usable)
          present += (present.empty() ? "" : " AND ") + ("larch_rows." + Rows.Ref(key->ColName)) + " IS NOT NULL";
      }
      if (usable)
        Add(RowCheckKeyNames(fk->Columns()),
            fmt::format("row(s) have no match in {} for the foreign key {} {} (the script creates {} empty)",
                        ref_table, fk->KeyName, Rows.Of, ref_table),
            fmt::format("SELECT COUNT(*) FROM {} WHERE {}", Rows.From, present));
      continue;
    }
    std::string present;
    std::string match;
    bool usable = true;
    for (int i = 0; i < fk->Columns().Count() && usable; ++i) {
      const auto* key = dynamic_cast<const TConstraintCol*>(fk->Columns().Get(i));
      const auto* ref = dynamic_cast<const TConstraintCol*>(fk->References().Get(i));
      usable = key && ref && Rows.Has(key->ColName);
      if (!usable)
        break;
      bool ref_found = false;
      for (const TObject* c : referenced->Columns())
        if (const auto* column = dynamic_cast<const TColumn*>(c);
            column && SameText(column->ColName, ref->ColName))
          ref_found = true;
      usable = ref_found;
      present += (present.empty() ? "" : " AND ") + ("larch_rows." + Rows.Ref(key->ColName)) + " IS NOT NULL";
      match += (match.empty() ? "" : " AND ") + ("larch_ref." + Writer.Q(ref->ColName)) + " = larch_rows." +
               Rows.Ref(key->ColName);
    }
    if (!usable)
      continue;
    const std::string ref_name = RowCheckObjectName(Writer, referenced);
    Add(RowCheckKeyNames(fk->Columns()),
        fmt::format("row(s) have no match in {} for the foreign key {} {}",
                    referenced->DisplayName(), fk->KeyName, Rows.Of),
        fmt::format("SELECT COUNT(*) FROM {} WHERE {} AND NOT EXISTS (SELECT 1 FROM {} AS "
                    "larch_ref WHERE {})",
                    Rows.From, present, ref_name, match));
  }
}

/// The check of a new partitioning by LIST or RANGE of Shape: rows no partition takes. A
/// partitioning by HASH or KEY takes every row; one the old table had as it stands holds.
void AddPartitionRowCheck(TMySQLScript& Writer, const TMySQLTable& Shape, const TMySQLTable& Target,
                          const TRowCheckRows& Rows, std::vector<TRowCheck>& Checks) {
  const TBaseList& parts = Shape.Partitions();
  const auto* first = parts.Empty() ? nullptr : parts.As<TMySQLTablePartition>(0);
  if (!first)
    return;
  const std::string method = LowerCaseAscii(first->PMethod);
  if (method != "list" && method != "range")
    return;
  const TBaseList& old_parts = Target.Partitions();
  bool same = old_parts.Count() == parts.Count();
  for (int i = 0; same && i < parts.Count(); ++i) {
    const auto* a = parts.As<TMySQLTablePartition>(i);
    const auto* b = old_parts.As<TMySQLTablePartition>(i);
    same = a && b && SameText(a->PMethod, b->PMethod) && a->Expression == b->Expression &&
           a->Description == b->Description;
  }
  const std::set<std::string> names = RowCheckQuotedNames(first->Expression);
  if (same || names.empty() ||
      !std::all_of(names.begin(), names.end(), [&](const std::string& N) { return Rows.AsNamed(Writer, N); }))
    return;
  // Each partition once: its sub-partitions repeat its bounds.
  std::vector<std::string> bounds;
  int last_partition = -1;
  for (int i = 0; i < parts.Count(); ++i)
    if (const auto* part = parts.As<TMySQLTablePartition>(i); part && (i == 0 || part->Partition != last_partition)) {
      bounds.push_back(TrimmedText(part->Description));
      last_partition = part->Partition;
    }
  std::string columns;
  for (const TObject* c : Shape.Columns())
    if (const auto* column = dynamic_cast<const TColumn*>(c); column && names.count(LowerCaseAscii(column->ColName)))
      columns += (columns.empty() ? "" : ",") + column->ColName;
  const std::string value = "(" + first->Expression + ")";
  std::string where;
  std::string problem;
  if (method == "list") {
    // A row whose value is NULL goes only to a partition that lists NULL.
    std::string values;
    bool null_listed = false;
    for (const std::string& bound : bounds) {
      values += (values.empty() ? "" : ", ") + bound;
      null_listed = null_listed || LowerCaseAscii(bound).find("null") != std::string::npos;
    }
    where = fmt::format("NOT COALESCE({} IN ({}), FALSE)", value, values);
    if (null_listed)
      where += " AND " + value + " IS NOT NULL";
    problem = "row(s) hold values no partition of the rebuilt table lists";
  } else {
    // A NULL goes to the first partition; past the last bound, nothing takes a row.
    if (bounds.empty() || SameText(bounds.back(), "MAXVALUE"))
      return;
    where = fmt::format("{} >= ({})", value, bounds.back());
    problem = "row(s) hold values beyond the last partition of the rebuilt table (" + bounds.back() + ")";
  }
  Checks.push_back({Target.DisplayName(), columns, problem,
                    fmt::format("SELECT COUNT(*) FROM {} WHERE {}", Rows.From, where)});
}

} // namespace

std::vector<TRowCheck> TMySQLTableScript::DescribeRowChecks(TBaseTable* TargetTable) {
  std::vector<TRowCheck> checks;
  auto* table = dynamic_cast<TMySQLTable*>(GetScriptObject());
  if (!table || !TargetTable || !InsertColumns || InsertColumns->Empty())
    return checks;
  const std::string saved = TempTableName;
  TempTableName.clear();
  const std::string from = DisplayObjectName(TargetTable);
  TempTableName = saved;
  const std::string name = TargetTable->DisplayName();

  // The new table's columns that the copy fills, each with the expression it takes.
  std::map<std::string, std::string> value_of; // by the new column's name, lower case
  std::string select;
  for (TObject* item : *InsertColumns) {
    const auto* insert = dynamic_cast<const TInsertColumn*>(item);
    if (!insert || !insert->IsTargetDefined)
      continue;
    value_of[LowerCaseAscii(insert->SourceName)] = insert->TargetName;
    select += (select.empty() ? "" : ", ") + insert->TargetName + " AS " + Q(insert->SourceName);
  }
  if (value_of.empty())
    return checks;
  // The rows as the copy hands them to the new table, under the new columns' names.
  const std::string rows = "(SELECT " + select + " FROM " + from + ") AS larch_rows";
  const auto add = [&](const std::string& Column, const std::string& Problem,
                       const std::string& Sql) {
    checks.push_back({name, Column, Problem, Sql});
  };
  const auto old_column = [&](const std::string& Value) -> const TColumn* {
    for (const TObject* item : TargetTable->Columns())
      if (const auto* column = dynamic_cast<const TColumn*>(item);
          column && (Value == Q(column->ColName) ||
                     Value.rfind("CAST(" + Q(column->ColName) + " AS ", 0) == 0))
        return column;
    return nullptr;
  };

  for (const TObject* item : table->Columns()) {
    const auto* column = dynamic_cast<const TColumn*>(item);
    if (!column)
      continue;
    const auto found = value_of.find(LowerCaseAscii(column->ColName));
    if (found == value_of.end())
      continue;
    const std::string& value = found->second;
    const TColumn* old = old_column(value);
    const std::string type = LowerCaseAscii(column->BaseType);
    // A NULL into AUTO_INCREMENT takes the next number; a TIMESTAMP may take the time.
    if (!column->Nullable && !column->Identity && type != "timestamp" && !(old && !old->Nullable))
      add(column->ColName, "row(s) hold NULL, which the rebuilt column refuses (NOT NULL)",
          fmt::format("SELECT COUNT(*) FROM {} WHERE ({}) IS NULL", from, value));
    if (const auto range = RowCheckIntegerRange(*column)) {
      const bool kept = old && SameText(old->BaseType, column->BaseType) &&
                        old->IsUnsigned == column->IsUnsigned;
      if (!kept)
        add(column->ColName,
            fmt::format("row(s) hold values outside the range of the rebuilt column ({}{})",
                        type, column->IsUnsigned ? " unsigned" : ""),
            fmt::format("SELECT COUNT(*) FROM {0} WHERE ROUND({1}) < {2} OR ROUND({1}) > {3}",
                        from, old ? Q(old->ColName) : value, range->first, range->second));
    } else if (RowCheckIsDecimal(type) && column->Precision > 0 && old &&
               (RowCheckIsDecimal(old->BaseType) || RowCheckIntegerRange(*old) ||
                SameText(old->BaseType, "float") || SameText(old->BaseType, "double"))) {
      const int scale = std::max(column->Scale, 0);
      const int digits = column->Precision - scale;
      const bool kept = RowCheckIsDecimal(old->BaseType) && old->Precision > 0 &&
                        old->Precision - std::max(old->Scale, 0) <= digits;
      if (!kept)
        add(column->ColName,
            fmt::format("row(s) hold values too large for the rebuilt column (decimal({},{}))",
                        column->Precision, scale),
            fmt::format("SELECT COUNT(*) FROM {0} WHERE ABS(ROUND({1}, {2})) >= POWER(10, {3})",
                        from, Q(old->ColName), scale, digits));
    }
  }

  // Each column of the new table that the copy fills from a column of the old one, in the
  // new table's order, with that old column.
  const auto each_copied = [&](const auto& Check) {
    for (const TObject* item : table->Columns()) {
      const auto* column = dynamic_cast<const TColumn*>(item);
      const auto found = column ? value_of.find(LowerCaseAscii(column->ColName)) : value_of.end();
      if (found == value_of.end())
        continue;
      if (const TColumn* old = old_column(found->second))
        Check(*column, *old);
    }
  };

  // Geometries into a column of another spatial type.
  each_copied([&](const TColumn& Column, const TColumn& Old) {
    const std::string misfit = RowCheckSpatialMisfit(Q(Old.ColName), Old.BaseType, Column.BaseType);
    if (!misfit.empty())
      add(Column.ColName,
          fmt::format("row(s) hold values no {} of the rebuilt column", LowerCaseAscii(Column.BaseType)),
          fmt::format("SELECT COUNT(*) FROM {} WHERE {}", from, misfit));
  });

  // Dates between kinds, as the strict copy takes them: a YEAR takes no date and gives none
  // (but its zero), a TIMESTAMP only dates of its range (and the zero date).
  each_copied([&](const TColumn& Column, const TColumn& Old) {
    const std::string type = LowerCaseAscii(Column.BaseType);
    const std::string old_type = LowerCaseAscii(Old.BaseType);
    const bool old_date = old_type == "date" || old_type == "datetime" || old_type == "timestamp";
    const std::string value = Q(Old.ColName);
    if (type == "year" && old_date)
      add(Column.ColName,
          fmt::format("row(s) hold {} values, which the rebuilt column (year) cannot take", old_type),
          fmt::format("SELECT COUNT(*) FROM {} WHERE {} IS NOT NULL", from, value));
    else if (old_type == "year" && (type == "date" || type == "datetime" || type == "timestamp"))
      add(Column.ColName,
          fmt::format("row(s) hold years, which the rebuilt column ({}) cannot take", type),
          fmt::format("SELECT COUNT(*) FROM {0} WHERE {1} IS NOT NULL AND {1} <> 0", from, value));
    else if (type == "timestamp" && (old_type == "date" || old_type == "datetime"))
      add(Column.ColName, "row(s) hold values outside the range of the rebuilt column (timestamp)",
          fmt::format("SELECT COUNT(*) FROM {0} WHERE {1} IS NOT NULL AND {1} <> 0 AND "
                      "COALESCE(UNIX_TIMESTAMP({1}), 0) = 0",
                      from, value));
  });

  // A text copied into an ENUM must be one of its members: the strict copy refuses any other
  // (compared as the server compares them, in the text's collation). An ENUM whose members
  // the new one all holds is kept as it is.
  each_copied([&](const TColumn& Column, const TColumn& Old) {
    if (!SameText(Column.BaseType, "enum"))
      return;
    const std::vector<std::string> members = MySQLEnumValues(Column.GetDataType());
    if (members.empty())
      return;
    if (SameText(Old.BaseType, "enum")) {
      const std::vector<std::string> old_members = MySQLEnumValues(Old.GetDataType());
      if (std::all_of(old_members.begin(), old_members.end(), [&](const std::string& M) {
            return std::find(members.begin(), members.end(), M) != members.end();
          }))
        return;
    }
    std::string listed;
    for (const std::string& member : members)
      listed += ", " + MySQLLiteral(member);
    // A text of digits the server takes as a member's number.
    add(Column.ColName, "row(s) hold values that are no member of the rebuilt column's ENUM",
        fmt::format("SELECT COUNT(*) FROM {0} WHERE {1} IS NOT NULL AND FIELD({1}{2}) = 0 AND NOT "
                    "({1} REGEXP '^[0-9]+$' AND CAST({1} AS UNSIGNED) BETWEEN 1 AND {3})",
                    from, Q(Old.ColName), listed, members.size()));
  });

  // The copied rows come under their new names as aliases of a derived table, and the server
  // strips an alias's leading blanks: a key reads such a column under the stripped name; a
  // check over one is left to the copy, whose failure drops its copy table and stops the
  // script before the old table goes.
  TRowCheckRows shape{rows,
                      [&](const std::string& Column) { return value_of.count(LowerCaseAscii(Column)) != 0; },
                      "of the rebuilt table",
                      [this](const std::string& Column) {
                        std::size_t lead = 0;
                        while (lead < Column.size() && std::isspace(static_cast<unsigned char>(Column[lead])))
                          ++lead;
                        return Q(Column.substr(lead));
                      }};
  AddKeyRowChecks(*this, *table, *TargetTable, shape, nullptr, checks);
  const auto* table_options =
      FOptions ? dynamic_cast<const TMySQLTableOptions*>(FOptions->GetTableOptions()) : nullptr;
  if (const auto* old_table = dynamic_cast<const TMySQLTable*>(TargetTable);
      old_table && !(table_options && table_options->IgnorePartitions))
    AddPartitionRowCheck(*this, *table, *old_table, shape, checks);
  return checks;
}

void TMySQLScriptManager::AddRowChecks(std::vector<TRowCheck> Checks) {
  // A step written twice (the assembly may ask again) counts its rows once.
  for (TRowCheck& check : Checks)
    if (std::none_of(RowChecks().begin(), RowChecks().end(),
                     [&](const TRowCheck& Held) { return Held.CountSql == check.CountSql; }))
      RowChecks().push_back(std::move(check));
}

void TMySQLScriptManager::NoteTableItemRowChecks(TBasicObject* Item, TBasicObject* SourceTable,
                                                 TBasicObject* TargetTable) {
  auto* source = dynamic_cast<TBaseTable*>(SourceTable);
  auto* target = dynamic_cast<TBaseTable*>(TargetTable);
  // A create step may not name the target table: it is the target's table of the same name.
  if (!target && source && FTargetSchema)
    for (TObject* item : FTargetSchema->Tables())
      if (auto* candidate = dynamic_cast<TBaseTable*>(item);
          candidate && candidate->GetName() == source->GetName())
        target = candidate;
  // A new table has no rows yet; a rebuilt one is checked with its rebuild.
  if (!Item || !source || !target || FRebuiltTables.count(SourceTable))
    return;
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(target);
  const auto in_target = [target](const std::string& Column) {
    for (const TObject* item : target->Columns())
      if (const auto* column = dynamic_cast<const TColumn*>(item); column && SameText(column->ColName, Column))
        return true;
    return false;
  };
  // A column the script adds gives each row its default, or NULL: a key over it is checked
  // with those values. MariaDB reports a default as the SQL it is (a quoted literal or an
  // expression); a default of another server's form, or a NOT NULL column's implicit value,
  // is left to the statement.
  std::string added;
  std::set<std::string> added_names;
  for (const TObject* item : source->Columns()) {
    const auto* column = dynamic_cast<const TMySQLMariaColumn*>(item);
    if (!column || dynamic_cast<const TMySQL8Column*>(item) || column->Computed || column->ColName.empty() ||
        std::isspace(static_cast<unsigned char>(column->ColName.front())) || in_target(column->ColName))
      continue;
    std::string value;
    if (column->HasDefault && !column->DefaultValue.empty())
      value = column->DefaultValue;
    else if (column->Nullable && !column->HasDefault)
      value = "NULL";
    else
      continue;
    added += ", " + value + " AS " + writer->Q(column->ColName);
    added_names.insert(LowerCaseAscii(column->ColName));
  }
  const std::string table_name = RowCheckObjectName(*writer, target);
  const TRowCheckRows rows{added.empty() ? table_name + " AS larch_rows"
                                         : "(SELECT larch_table.*" + added + " FROM " + table_name +
                                               " AS larch_table) AS larch_rows",
                           [&](const std::string& Column) {
                             return in_target(Column) || added_names.count(LowerCaseAscii(Column)) != 0;
                           },
                           "added to the table", [&](const std::string& Column) { return writer->Q(Column); }};
  std::vector<TRowCheck> checks;
  AddKeyRowChecks(*writer, *source, *target, rows, Item, checks);
  AddRowChecks(std::move(checks));
}

void TMySQLScriptManager::NoteColumnRowChecks(const TColumn& SourceColumn, const TColumn& TargetColumn,
                                              TBaseTable* TargetTable) {
  if (!TargetTable || FRebuiltTables.count(SourceColumn.InTable))
    return;
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(TargetTable);
  // The server converts values of a MODIFY whatever the mode; a geometry it cannot make
  // stops the statement.
  const std::string misfit =
      RowCheckSpatialMisfit(writer->Q(TargetColumn.ColName), TargetColumn.BaseType, SourceColumn.BaseType);
  if (misfit.empty())
    return;
  AddRowChecks({{TargetTable->DisplayName(), SourceColumn.ColName,
                 fmt::format("row(s) hold values no {} of the changed column", LowerCaseAscii(SourceColumn.BaseType)),
                 fmt::format("SELECT COUNT(*) FROM {} WHERE {}", RowCheckObjectName(*writer, TargetTable), misfit)}});
}

// ---- The accounts the script names as DEFINER ----------------------------------------------

namespace {

/// The text of a quoted name or literal starting at At (its quotes undone), with At moved past
/// it; a bare word when At holds no quote.
std::string DefinerReadName(const std::string& Text, std::size_t& At) {
  std::string name;
  if (At < Text.size() && (Text[At] == '`' || Text[At] == '\'' || Text[At] == '"')) {
    const char quote = Text[At++];
    for (; At < Text.size(); ++At) {
      if (Text[At] == '\\' && quote != '`' && At + 1 < Text.size()) {
        name += Text[++At];
        continue;
      }
      if (Text[At] == quote) {
        if (At + 1 < Text.size() && Text[At + 1] == quote) {
          name += quote;
          ++At;
          continue;
        }
        ++At;
        break;
      }
      name += Text[At];
    }
    return name;
  }
  while (At < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[At])) || Text[At] == '_' ||
                              Text[At] == '$' || Text[At] == '.' || Text[At] == '-' || Text[At] == '%' ||
                              static_cast<unsigned char>(Text[At]) >= 0x80))
    name += Text[At++];
  return name;
}

std::size_t DefinerSkipBlanks(const std::string& Text, std::size_t At) {
  while (At < Text.size() && std::isspace(static_cast<unsigned char>(Text[At])))
    ++At;
  return At;
}

/// The kind and name of the object a CREATE names after its DEFINER clause, from At on: the
/// first PROCEDURE, FUNCTION, TRIGGER, EVENT or VIEW word, then its name.
std::string DefinerObject(const std::string& Text, std::size_t At) {
  for (int words = 0; words < 12 && At < Text.size(); ++words) {
    At = DefinerSkipBlanks(Text, At);
    std::string word = DefinerReadName(Text, At);
    if (word.empty())
      return {};
    const std::string kind = LowerCaseAscii(word);
    if (kind == "procedure" || kind == "function" || kind == "trigger" || kind == "event" || kind == "view") {
      At = DefinerSkipBlanks(Text, At);
      if (Text.compare(At, 13, "IF NOT EXISTS") == 0 || Text.compare(At, 13, "if not exists") == 0)
        At = DefinerSkipBlanks(Text, At + 13);
      std::string name = DefinerReadName(Text, At);
      while (At < Text.size() && Text[At] == '.') {
        ++At;
        name = DefinerReadName(Text, At);
      }
      return kind + " " + name;
    }
  }
  return {};
}

} // namespace

void TMySQLScriptManager::NoteDefiners() {
  FDefinerChecks.clear();
  std::string text;
  for (TToStringList section : {TToStringList::ttTranPre, TToStringList::ttPre, TToStringList::ttStd,
                                TToStringList::ttPost, TToStringList::ttTranPost})
    for (int k = 0; k < Sections()[section].Count(); ++k)
      text += Sections()[section][k] + "\n";
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '\'' || c == '"' || c == '`') {
      DefinerReadName(text, at);
      continue;
    }
    if (c == '#' || (c == '-' && text.compare(at, 2, "--") == 0)) {
      const std::size_t end = text.find('\n', at);
      at = end == std::string::npos ? text.size() : end + 1;
      continue;
    }
    if (c == '/' && text.compare(at, 2, "/*") == 0 && text.compare(at, 3, "/*!") != 0) {
      const std::size_t end = text.find("*/", at + 2);
      at = end == std::string::npos ? text.size() : end + 2;
      continue;
    }
    if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '_')) {
      ++at;
      continue;
    }
    const std::size_t word_at = at;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
      ++at;
    if (!SameText(std::string_view(text).substr(word_at, at - word_at), "definer"))
      continue;
    // SQL SECURITY DEFINER names no account.
    std::size_t next = DefinerSkipBlanks(text, at);
    if (next >= text.size() || text[next] != '=')
      continue;
    next = DefinerSkipBlanks(text, next + 1);
    const std::size_t account_at = next;
    const std::string user = DefinerReadName(text, next);
    if (user.empty() || SameText(user, "current_user"))
      continue;
    std::string host = "%";
    if (next < text.size() && text[next] == '@') {
      ++next;
      host = DefinerReadName(text, next);
    }
    const std::string account = user + "@" + host;
    const std::string object = DefinerObject(text, next);
    auto use = std::find_if(FDefinerChecks.begin(), FDefinerChecks.end(),
                            [&](const TDefinerUse& Use) { return Use.Account == account; });
    if (use == FDefinerChecks.end()) {
      FDefinerChecks.push_back({account, text.substr(account_at, next - account_at), {}});
      use = FDefinerChecks.end() - 1;
    }
    if (!object.empty() && std::find(use->Objects.begin(), use->Objects.end(), object) == use->Objects.end())
      use->Objects.push_back(object);
    at = next;
  }
}

std::string TMySQLScriptManager::DefinerRefused(const TDefinerUse& Use, const std::string& Grantee) {
  // The catalog lists the account's own grants, not a role's it has switched on: with a role
  // on, the server decides at the statement.
  return fmt::format("CURRENT_USER() <> {} AND CURRENT_ROLE() IS NULL AND NOT EXISTS (SELECT 1 FROM "
                     "information_schema.USER_PRIVILEGES WHERE GRANTEE = {} AND PRIVILEGE_TYPE IN ('SET USER', "
                     "'SUPER', 'SET_USER_ID'))",
                     MySQLLiteral(Use.Account), Grantee);
}

std::string TMySQLScriptManager::DefinerProblem(const TDefinerUse& Use) {
  std::string objects = Use.Objects.empty() ? std::string("its objects") : Use.Objects.front();
  if (objects.size() > 120)
    objects = objects.substr(0, 120) + "...";
  if (Use.Objects.size() > 1)
    objects += fmt::format(" and {} more", Use.Objects.size() - 1);
  std::string written = Use.AsWritten.size() > 150 ? Use.AsWritten.substr(0, 150) + "..." : Use.AsWritten;
  return fmt::format("The script makes {} with DEFINER={}: the account that runs it needs the SET USER (or SUPER) "
                     "privilege to name another account",
                     objects, written);
}

void TMySQLScriptManager::Describe_RowChecks(TStringList& Lines) {
  if (RowChecks().empty() && FDefinerChecks.empty())
    return;
  // MySQL has no anonymous block: there the checks run in a procedure made for them, which a
  // check that stops the script leaves behind (the one thing it leaves).
  const auto* target = dynamic_cast<const TMySQLSchema*>(FTargetSchema);
  const bool anonymous = !target || target->SchemaVersion == TMySQLVersion::svMaria ||
                         target->SchemaVersion == TMySQLVersion::svMyNA;
  std::string body = "  DECLARE larch_rows BIGINT DEFAULT 0;\r\n"
                     "  DECLARE larch_message VARCHAR(512) DEFAULT '';\r\n";
  if (!FDefinerChecks.empty())
    body += std::string("  DECLARE larch_grantee VARCHAR(400) DEFAULT ") + kMySQLCurrentGrantee + ";\r\n";
  // First what the account may do: a DEFINER it may not name would stop the script at its
  // first routine, after the drops before it.
  for (const TDefinerUse& use : FDefinerChecks) {
    body += "  IF " + DefinerRefused(use, "larch_grantee") + " THEN\r\n";
    body += "    SET larch_message = " + MySQLLiteral(DefinerProblem(use) + "; " + kRowCheckStopText) + ";\r\n";
    body += "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = larch_message;\r\n";
    body += "  END IF;\r\n";
  }
  for (const TRowCheck& check : RowChecks()) {
    const std::string head = check.Table + "." + check.Column + ": ";
    const std::string tail = " " + check.Problem + std::string("; ") + kRowCheckStopText;
    body += "  SELECT (" + check.CountSql + ") INTO larch_rows;\r\n";
    body += "  IF larch_rows > 0 THEN\r\n";
    body += "    SET larch_message = CONCAT(" + MySQLLiteral(head) + ", larch_rows, " +
            MySQLLiteral(tail) + ");\r\n";
    body += "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = larch_message;\r\n";
    body += "  END IF;\r\n";
  }
  // The first check that finds rows stops the plain client here, with a message naming the
  // table, the column and the count.
  std::string text =
      FDefinerChecks.empty()
          ? "\r\n-- The target's rows are checked against the changes below before any is made: a row "
            "a change would refuse stops the script here, with the target as it was.\r\n"
          : "\r\n-- The target's rows, and the rights of the account that runs the script, are checked against the "
            "changes below before any is made: a row a change would refuse, or a right missing, stops the script "
            "here, with the target as it was.\r\n";
  if (anonymous)
    text += "DELIMITER $$\r\nBEGIN NOT ATOMIC\r\n" + body + "END$$\r\nDELIMITER ;\r\n";
  else
    text += "DROP PROCEDURE IF EXISTS `larch_row_checks`;\r\nDELIMITER $$\r\n"
            "CREATE PROCEDURE `larch_row_checks`()\r\nBEGIN\r\n" + body +
            "END$$\r\nDELIMITER ;\r\nCALL `larch_row_checks`();\r\n"
            "DROP PROCEDURE `larch_row_checks`;\r\n";
  // A line break inside a quoted name or text stays in its line.
  AppendLines(Lines, text, TLineQuoting::lqMySQL);
}

void TMySQL_MakeScriptEngine::CheckTargetRows(TScriptManager& Manager) {
  auto* manager = dynamic_cast<TMySQLScriptManager*>(&Manager);
  if (manager)
    manager->NoteDefiners();
  const bool definers = manager && !manager->DefinerChecks().empty();
  // The live target is read through the reader the engine is given; a snapshot target has none.
  TTargetReader* reader = TargetReader();
  if ((Manager.RowChecks().empty() && !definers) || !reader)
    return;
  const auto not_checked = [&](const std::string& Why) {
    Manager.AddAlert(TErrorState::esWarning, "Target rows",
                     "The target's rows could not be checked against the script's changes (" +
                         Why + "); the script checks them at its start",
                     -1, "", false);
  };
  std::string why;
  if (!reader->Open(why)) {
    not_checked(why);
    return;
  }
  for (const TRowCheck& check : Manager.RowChecks()) {
    int64_t count = 0;
    try {
      const std::optional<std::string> value = reader->Value(check.CountSql);
      count = value ? std::stoll(*value) : 0;
    } catch (const std::exception& error) {
      not_checked(check.Table + "." + check.Column + ": " + db::ErrorMessageOf(error));
      continue;
    }
    if (count > 0)
      Manager.AddAlert(TErrorState::esBad, "Target rows",
                       check.Message(count) +
                           ". The script stops at its start, before it changes anything, until "
                           "these rows are changed",
                       -1, check.Table, false);
  }
  if (!definers)
    return;
  for (const TMySQLScriptManager::TDefinerUse& use : manager->DefinerChecks()) {
    try {
      const std::optional<std::string> refused =
          reader->Value("SELECT " + TMySQLScriptManager::DefinerRefused(use, kMySQLCurrentGrantee));
      if (!refused || *refused == "0")
        continue;
      const std::optional<std::string> account = reader->Value("SELECT CURRENT_USER()");
      Manager.AddAlert(TErrorState::esBad, "Target rights",
                       TMySQLScriptManager::DefinerProblem(use) + ", which the project's target account " +
                           account.value_or("") +
                           " has not. The script stops at its start, before it changes anything, for such an account",
                       -1, use.Account, false);
    } catch (const std::exception& error) {
      Manager.AddAlert(TErrorState::esWarning, "Target rights",
                       "The rights of the target's account could not be read (" + db::ErrorMessageOf(error) +
                           "); the script checks them at its start",
                       -1, "", false);
      return;
    }
  }
}

} // namespace orv
