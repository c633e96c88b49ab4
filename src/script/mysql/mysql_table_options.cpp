// The table-level clauses of the MySQL table writer: the line that closes CREATE TABLE with
// its options, the PARTITION BY clause, and ALTER TABLE for option changes.

#include "script/mysql/mysql_table_script.h"

#include "script/mysql/mysql_quote.h"

#include "core/text_compare.h"
#include "loader/mysql/mysql_load.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "project/mysql_options.h"
#include "project/options.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace orv {

static const TMySQLTableOptions* MySQLTableOptions(const TOptions* Options) {
  return Options ? dynamic_cast<const TMySQLTableOptions*>(Options->GetTableOptions()) : nullptr;
}

static const TMySQLTablePartition* Row(const TBaseList& Rows, std::size_t Index) {
  return Rows.As<TMySQLTablePartition>(static_cast<int>(Index));
}

// A partition row without a method partitions nothing: a table taken over from SQL Server
// carries its one default partition that way, and "PARTITION BY  ()" would fail the script.
static bool IsPartitioned(const TMySQLTable& Table) {
  const TMySQLTablePartition* first = Table.Partitions().Empty() ? nullptr : Row(Table.Partitions(), 0);
  return first && !TrimWhitespace(first->PMethod).empty();
}

void TMySQLTableScript::DescribeTableOptions(TMySQLTable* T) {
  std::string x = ")";
  const auto* script =
      FOptions ? dynamic_cast<const TMySQLScriptOptions*>(FOptions->GetScriptOptions()) : nullptr;
  if (GenScriptMode == TGenScriptMode::gsmScripter && script && script->UseDefaultEngine) {
    const auto* schema = dynamic_cast<const TMySQLSchema*>(FSchema);
    if (schema && !schema->DefaultEngine.empty())
      x += " ENGINE=" + schema->DefaultEngine;
  } else if (!T->Engine.empty()) {
    x += " ENGINE=" + T->Engine;
  }
  const TMySQLTableOptions* options = MySQLTableOptions(FOptions);
  // A counter the comparison ignores is no part of the definition a user compares: two tables
  // that held different rows would show a difference the options leave out.
  const bool shown_ignored = GenScriptMode == TGenScriptMode::gsmDisplay && options && options->IgnoreAutoInc;
  if (T->AutoInc != 0 && T->AutoIncCol() != -1 && !shown_ignored)
    x += fmt::format(" AUTO_INCREMENT={}", T->AutoInc);
  if (options && !options->IgnoreCollation) {
    if (!T->BaseCharSet.empty())
      x += " CHARSET=" + T->BaseCharSet;
    if (!T->BaseCollation.empty())
      x += " COLLATE=" + T->BaseCollation;
  }
  // The options as the server listed them; a table of an older snapshot has only these two.
  if (!T->CreateOptions.empty()) {
    x += " " + T->CreateOptions;
  } else if (dynamic_cast<TMySQL8Table*>(T)) {
    if (T->CheckSum)
      x += " CHECKSUM=1";
    if (!T->Compression.empty())
      x += " " + T->Compression;
  }
  if (!T->TableComment.empty())
    x += " COMMENT=" + MySQLLiteral(T->TableComment);
  if (!IsPartitioned(*T) || (options && options->IgnorePartitions)) {
    AddRow(x, false, false, true);
    return;
  }
  AddRow(x, false, false, false);
  DescribePartitions(T);
}


std::string TMySQLTableScript::PartitionLine(const TBasicObject& Object, bool Range,
                                             bool First) const {
  const auto& row = static_cast<const TMySQLTablePartition&>(Object);
  const std::string bound = "(" + row.Description + ")";
  std::string line = std::string(First ? " ( " : "   ") + "PARTITION " + Q(row.GetName()) +
                     (Range ? " VALUES LESS THAN " : " VALUES IN ") + bound;
  if (!row.Comment.empty())
    line += " COMMENT = " + MySQLLiteral(row.Comment);
  return line;
}

void TMySQLTableScript::WriteSubpartitions(const TBaseList& Rows, std::size_t& Index) {
  const std::size_t count = static_cast<std::size_t>(Rows.Count());
  std::string prefix = "(";
  while (Index < count && !Row(Rows, Index)->SubPMethod.empty()) {
    const TMySQLTablePartition& row = *Row(Rows, Index);
    const std::string line = "    " + prefix + "SUBPARTITION " + Q(row.SubName);
    prefix.clear();
    ++Index;
    if (Index >= count) {
      AddStr(line + "))", TEOC::teSemi);
      return;
    }
    if (Row(Rows, Index)->Partition != row.Partition) {
      AddStr(line + "),", TEOC::teNo);
      return;
    }
    AddStr(line + ",", TEOC::teNo);
  }
}

void TMySQLTableScript::WritePartitionedByValues(const TBaseList& Rows, bool Range) {
  const std::size_t count = static_cast<std::size_t>(Rows.Count());
  const TMySQLTablePartition& first = *Row(Rows, 0);
  const bool has_sub = count >= 2 && !first.SubPMethod.empty();
  const std::string method = LowerCaseAscii(first.PMethod);
  if (Range && method == "range")
    AddStr(fmt::format("PARTITION BY RANGE ({})", first.Expression), TEOC::teNo);
  else
    AddStr(fmt::format("PARTITION BY {} ({})", first.PMethod, first.Expression), TEOC::teNo);
  if (has_sub)
    AddStr(fmt::format("SUBPARTITION BY {} ({})", first.SubPMethod, first.SubExpression),
           TEOC::teNo);
  std::size_t index = 0;
  while (index < count) {
    const std::string line = PartitionLine(*Row(Rows, index), Range, index == 0);
    if (has_sub) {
      AddStr(line, TEOC::teNo);
      WriteSubpartitions(Rows, index);
      continue;
    }
    if (index + 1 < count)
      AddStr(line + ",", TEOC::teNo);
    else
      AddStr(line + " )", TEOC::teSemi);
    ++index;
  }
}

bool TMySQLTableScript::DescribePartitions(TMySQLTable* CItem) {
  if (!CItem || CItem->Partitions().Empty())
    return true;
  const TBaseList& rows = CItem->Partitions();
  const TMySQLTablePartition* first = Row(rows, 0);
  if (!first)
    return true;
  const std::string method = LowerCaseAscii(first->PMethod);
  // RANGE COLUMNS bounds are partition definitions like RANGE ones; the short form would lose
  // them.
  if (method == "range" || method == "range columns") {
    WritePartitionedByValues(rows, true);
    return true;
  }
  if (method == "list" || method == "list columns") {
    WritePartitionedByValues(rows, false);
    return true;
  }
  const int partitions = rows.Count();
  const std::string count_part = partitions > 1 ? fmt::format(" PARTITIONS {}", partitions) : "";
  std::string line = fmt::format("PARTITION BY {} ({}) {}", first->PMethod, first->Expression,
                                 count_part);
  if (!first->Comment.empty())
    line += " COMMENT = " + MySQLLiteral(first->Comment);
  AddStr(line, TEOC::teSemi);
  return true;
}

bool TMySQLTableScript::DescribeOtherTableProperties(int Style) {
  auto* table = dynamic_cast<TMySQLTable*>(GetScriptObject());
  if (!table)
    return true;
  const TBaseTableOptions* options = FOptions ? FOptions->GetTableOptions() : nullptr;
  std::string p;
  const auto join = [&p](const std::string& clause) { p += (p.empty() ? "" : ", ") + clause; };
  if ((Style == 1 || Style == 3) && !(options && options->IgnoreAutoInc) && table->AutoInc > 0)
    join(fmt::format("AUTO_INCREMENT = {}", table->AutoInc));
  if ((Style == 2 || Style == 3) && !(options && options->IgnoreCollation)) {
    // An empty character set or collation is left out: "CHARSET =  COLLATE = x" is no
    // statement the server accepts.
    std::string clause;
    if (!table->BaseCharSet.empty())
      clause = "CHARSET = " + table->BaseCharSet;
    if (!table->BaseCollation.empty())
      clause += (clause.empty() ? "" : " ") + std::string("COLLATE = ") + table->BaseCollation;
    if (!clause.empty())
      join(clause);
  }
  if (Style == 4) {
    join("COMMENT = " + MySQLLiteral(table->TableComment));
    if (OptionsTarget && OptionsTarget->CreateOptions != table->CreateOptions)
      if (const auto change = CreateOptionsChange(*table, *OptionsTarget);
          change && !change->empty())
        p += " " + *change;
  }
  if (!p.empty())
    AddStr(fmt::format("ALTER TABLE {} {}", DisplayObjectName(table), p), TEOC::teSemi);
  return true;
}

// One option of a create option list: its name in lower case and the whole text.
static std::vector<std::pair<std::string, std::string>> SplitCreateOptions(const std::string& Text) {
  std::vector<std::pair<std::string, std::string>> options;
  for (std::string& option : MySQLCreateOptionWords(Text))
    options.emplace_back(LowerCaseAscii(option.substr(0, option.find('='))), std::move(option));
  return options;
}

std::optional<std::string> TMySQLTableScript::CreateOptionsChange(const TMySQLTable& SourceTable,
                                                                  const TMySQLTable& TargetTable) {
  if (!SameText(SourceTable.Engine, "InnoDB") || !SameText(TargetTable.Engine, "InnoDB"))
    return std::nullopt;
  const std::string& Source = SourceTable.CreateOptions;
  const std::string& Target = TargetTable.CreateOptions;
  // What an option the source lacks goes back to; the others (an engine's own options, the
  // Aria page options) keep a value of their own once set, and only a rebuild loses them.
  static const std::vector<std::pair<std::string, std::string>> kResets = {
      {"row_format", "ROW_FORMAT=DEFAULT"},         {"checksum", "CHECKSUM=0"},
      {"key_block_size", "KEY_BLOCK_SIZE=0"},       {"stats_persistent", "STATS_PERSISTENT=DEFAULT"},
      {"stats_auto_recalc", "STATS_AUTO_RECALC=DEFAULT"},
      {"stats_sample_pages", "STATS_SAMPLE_PAGES=DEFAULT"},
      {"pack_keys", "PACK_KEYS=DEFAULT"},           {"delay_key_write", "DELAY_KEY_WRITE=0"},
      {"max_rows", "MAX_ROWS=0"},                   {"min_rows", "MIN_ROWS=0"},
      {"avg_row_length", "AVG_ROW_LENGTH=0"}};
  const auto source = SplitCreateOptions(Source);
  std::string change;
  for (const auto& target_option : SplitCreateOptions(Target)) {
    const std::string& name = target_option.first;
    bool kept = false;
    for (const auto& option : source)
      kept = kept || option.first == name;
    if (kept)
      continue;
    const auto reset = std::find_if(kResets.begin(), kResets.end(),
                                    [&](const auto& Reset) { return Reset.first == name; });
    if (reset == kResets.end())
      return std::nullopt;
    change += (change.empty() ? "" : " ") + reset->second;
  }
  for (const auto& option : source)
    change += (change.empty() ? "" : " ") + option.second;
  return change;
}

} // namespace orv
