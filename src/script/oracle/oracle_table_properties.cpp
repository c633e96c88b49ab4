// The clauses after the column list of an Oracle CREATE TABLE (organisation, compression,
// physical attributes, storage, tablespace, partitioning, nested tables and LOB storage), and
// the ALTER TABLE statements that bring a table's attributes in line with the source.

#include "script/oracle/oracle_table_script.h"

#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_table.h"
#include "project/ora_options.h"
#include "project/options.h"

#include <fmt/format.h>

#include <charconv>

namespace orv {

// A table converted from another kind of server has no degree or instances: without values the
// clause would read PARALLEL (DEGREE  INSTANCES ), which Oracle refuses; the server's default
// (or Unset) is written instead.
static std::string ParallelClause(const std::string& Degree, const std::string& Instances,
                                  const std::string& Unset = {}) {
  // An empty degree decides alone, whatever the instances hold: ("", "2") gives Unset, which is
  // empty for CREATE TABLE and " NOPARALLEL" for ALTER TABLE. With "4" and "2" the result is "
  // PARALLEL (DEGREE 4 INSTANCES 2)", with "4" and "" it is " PARALLEL (DEGREE 4)".
  if (Degree.empty())
    return Unset;
  if (Instances.empty())
    return fmt::format(" PARALLEL (DEGREE {})", Degree);
  return fmt::format(" PARALLEL (DEGREE {} INSTANCES {})", Degree, Instances);
}

// This is a plain pointer, so a sum of kLF and a literal has to wrap one of them in std::string
// first; two pointers cannot be added.
static const char* const kLF = "\n";

// The result carries its own leading space, so callers append it straight to the text before it.
// ForAlter changes the answer for cfOff only.
std::string TOracleTableScript::CompressionWords(const TOracleTable& Table, bool ForAlter) const {
  // An empty result says nothing about compression, which is not the same as NOCOMPRESS below.
  if (!WantsCompression())
    return {};
  if (!Table.Compression)
    return " NOCOMPRESS";
  switch (Table.CompressFor) {
  case TCompressFor::cfBasic: return " COMPRESS FOR BASIC";
  case TCompressFor::cfOLTP: return " COMPRESS FOR OLTP";
  case TCompressFor::cfQueryLow: return " COMPRESS FOR QUERY LOW";
  case TCompressFor::cfQueryHigh: return " COMPRESS FOR QUERY HIGH";
  case TCompressFor::cfArchiveLow: return " COMPRESS FOR ARCHIVE LOW";
  case TCompressFor::cfArchiveHigh: return " COMPRESS FOR ARCHIVE HIGH";
  case TCompressFor::cfDirectLoadOnly: return " COMPRESS FOR DIRECT_LOAD OPERATIONS";
  case TCompressFor::cfForAllOperations: return " COMPRESS FOR ALL OPERATIONS";
  // A table marked compressed without a kind gets the bare COMPRESS in CREATE TABLE. For ALTER
  // TABLE the same state adds no words.
  case TCompressFor::cfOff: return ForAlter ? std::string() : std::string(" COMPRESS");
  }
  return {};
}

// The text starts on a new line because the caller puts it right behind the parenthesis that
// closes the column list. The parenthesis opened before TYPE stays open through the directory,
// access parameters and locations.
std::string TOracleTableScript::DescribeExternalOrganization(const TOracleTable& Table) const {
  std::string text = std::string(kLF) + "ORGANIZATION EXTERNAL" + kLF;
  text += fmt::format("(TYPE {}", QName(Table.ExternalName, false)) + kLF;
  text += fmt::format(" DEFAULT DIRECTORY {}", QName(Table.ExternalDirectory, false)) + kLF;
  // The access parameters go in as they are held, since they are a block of driver text and
  // neither a name nor a quoted literal.
  text += fmt::format(" ACCESS PARAMETERS ({}{})", kLF, Table.ExternalAccess) + kLF;
  text += "LOCATION ";
  const TStringList& locations = Table.ExternalLocations();
  if (!locations.Empty()) {
    text += "(";
    // Files a.csv and b.csv give ('a.csv','b.csv'). Each name passes through OraLiteralBody
    // because it stands between single quotes.
    for (int i = 0; i < locations.Count(); ++i)
      text += (i ? "," : "") + fmt::format("'{}'", OraLiteralBody(locations[i]));
    text += ")";
  }
  // This closes the parenthesis opened before TYPE; REJECT LIMIT belongs outside it.
  text += std::string(")") + kLF + fmt::format("REJECT LIMIT {}", Table.ExternalRejectLimit);
  return text;
}

// A kind without a word gives an empty string, which DescribePartitioning tests before it writes
// PARTITION BY.
static std::string PartitionWord(TPartitionType Type) {
  switch (Type) {
  case TPartitionType::ptRange: return "RANGE";
  case TPartitionType::ptHash: return "HASH";
  case TPartitionType::ptList: return "LIST";
  case TPartitionType::ptSystem: return "SYSTEM";
  case TPartitionType::ptReference: return "REFERENCE";
  default: return {};
  }
}

// The comma depends on whether text has been written and not on the position, so an item that is
// no TBaseColumn leaves no stray comma, even at the front. The caller adds the parentheses.
static std::string ColumnNames(const TBaseList& Columns) {
  std::string text;
  for (const TObject* item : Columns)
    if (const auto* column = dynamic_cast<const TBaseColumn*>(item))
      text += (text.empty() ? "" : ",") + TOracleScript::QName(column->ColName, false);
  return text;
}

/// The bound of one partition or subpartition by its partitioning kind.
static std::string Bound(TPartitionType Type, const std::string& HighValue) {
  // HighValue is inserted as an expression and not quoted here: a range with 100 gives " VALUES
  // LESS THAN (100)", a list with 'A','B' gives " VALUES ('A','B')". The other kinds have no bound
  // to state. For subpartitions the caller has to pass the subpartition kind, which may differ
  // from the table's own.
  if (Type == TPartitionType::ptRange)
    return fmt::format(" VALUES LESS THAN ({})", HighValue);
  if (Type == TPartitionType::ptList)
    return fmt::format(" VALUES ({})", HighValue);
  return {};
}

std::string TOracleTableScript::PartitionTablespace(const TBasicObject& Partition) const {
  // Throughout these clauses, number 1 guards TABLESPACE, as 0 guards LOGGING and 2 guards PCTFREE
  // and INITRANS.
  if (!Want_Attribute(1))
    return {};
  std::string owner, tablespace;
  // A partition or subpartition brings its own owner; a template entry has none and falls back to
  // the table's owner below. An object of another type leaves the tablespace empty and so gets no
  // clause.
  if (const auto* partition = dynamic_cast<const TOraclePartition*>(&Partition)) {
    owner = partition->GetOwner();
    tablespace = partition->Tablespace;
  } else if (const auto* sub = dynamic_cast<const TOracleSubpartitionTemplate*>(&Partition)) {
    tablespace = sub->Tablespace;
  }
  if (owner.empty())
    if (const TOracleTable* table = Table())
      owner = table->GetOwner();
  if (tablespace.empty())
    return {};
  // The name is mapped in gsmScripter mode only; the owner found above serves just this mapping.
  if (GenScriptMode == TGenScriptMode::gsmScripter)
    tablespace = DefaultScriptTablespace(owner, tablespace);
  return " TABLESPACE " + Tablespace(tablespace);
}

std::string TOracleTableScript::PartitionBounds(const TOracleTable& Table,
                                                const TBasicObject& Item) const {
  // The cast is unchecked. DescribePartitioning tests each item with dynamic_cast before it calls
  // this, and a new caller has to do the same.
  const auto& partition = static_cast<const TOraclePartition&>(Item);
  std::string text = fmt::format("PARTITION {}{}{}", QName(partition.Partition, false),
                                 Bound(Table.PartitionType, partition.HighValue),
                                 PartitionTablespace(partition));
  text += kLF;
  const TBaseTableOptions* options = FOptions ? FOptions->GetTableOptions() : nullptr;
  // Without table options the compression word is written. Each partition then states its own
  // setting, NOCOMPRESS included, and does not depend on what the table says.
  if (!(options && options->IgnoreDataCompression))
    switch (partition.Compression) {
    case TLobCompression::lcNone:
    case TLobCompression::lcNo:
    case TLobCompression::lcDisabled: text += " NOCOMPRESS"; break;
    default: text += " COMPRESS"; break;
    }
  // A partition's own subpartitions, when the table has no template for all of them.
  if (Table.PartitionSubType != TPartitionType::ptNone && Table.SubpartitionTemplates().Empty() &&
      !partition.SubPartitions().Empty()) {
    std::string subs;
    for (const TObject* sub_item : partition.SubPartitions()) {
      const auto* sub = dynamic_cast<const TOraclePartition*>(sub_item);
      if (!sub)
        continue;
      // The name may sit in either field; Partition is used when Subpartition is empty.
      const std::string& name = sub->Subpartition.empty() ? sub->Partition : sub->Subpartition;
      subs += (subs.empty() ? "" : std::string(",") + kLF) + "  SUBPARTITION " + QName(name, false) +
              Bound(Table.PartitionSubType, sub->HighValue) + PartitionTablespace(*sub);
    }
    // The list is indented and in its own parentheses, inside the entry of the partition it
    // belongs to.
    text += std::string(kLF) + " (" + kLF + subs + kLF + " )";
  }
  return text;
}

std::string TOracleTableScript::DescribePartitioning(const TOracleTable& Table) const {
  // When tablespaces are ignored the whole partitioning goes, not just the TABLESPACE words in it.
  if (IgnoresTablespaces() || !Table.IsPartitioned)
    return {};
  std::string text = kLF;
  const std::string word = PartitionWord(Table.PartitionType);
  if (!word.empty())
    text += "PARTITION BY " + word;
  // Reference partitioning names a foreign key constraint where the other kinds name columns, and
  // system partitioning takes no list at all.
  if (Table.PartitionType == TPartitionType::ptReference)
    text += " (" + QName(Table.PartitionConstraint, false) + ")";
  else if (Table.PartitionType != TPartitionType::ptSystem && !Table.PartitionCols().Empty())
    text += " (" + ColumnNames(Table.PartitionCols()) + ")";
  // The interval is an expression written as held, so 100 gives " INTERVAL (100)". Oracle accepts
  // it with range partitioning only.
  if (Table.PartitionType == TPartitionType::ptRange && !Table.PartitionInterval.empty())
    text += " INTERVAL (" + Table.PartitionInterval + ")";
  if (Table.PartitionSubType != TPartitionType::ptNone) {
    text += std::string(kLF) + "SUBPARTITION BY " + PartitionWord(Table.PartitionSubType);
    if (!Table.SubpartitionCols().Empty())
      text += " (" + ColumnNames(Table.SubpartitionCols()) + ")";
    // Either the template is written here or PartitionBounds writes each partition's own
    // subpartitions. Both test SubpartitionTemplates(), so the two tests have to stay opposite.
    if (!Table.SubpartitionTemplates().Empty()) {
      std::string subs;
      for (const TObject* item : Table.SubpartitionTemplates())
        if (const auto* sub = dynamic_cast<const TOracleSubpartitionTemplate*>(item))
          subs += (subs.empty() ? "" : std::string(",") + kLF) + " SUBPARTITION " +
                  QName(sub->Subpartition, false) + Bound(Table.PartitionSubType, sub->HighBound) +
                  PartitionTablespace(*sub);
      text += std::string(kLF) + "SUBPARTITION TEMPLATE (" + kLF + subs + kLF + ")";
    }
  }
  if (!Table.Partitions().Empty()) {
    text += std::string(kLF) + "(";
    // The flag turns only when a partition is really written, so a skipped item leaves no comma
    // behind.
    bool first = true;
    for (const TObject* item : Table.Partitions()) {
      if (!dynamic_cast<const TOraclePartition*>(item))
        continue;
      if (!first)
        text += std::string(",") + kLF;
      first = false;
      text += PartitionBounds(Table, *static_cast<const TBasicObject*>(item));
    }
    text += ")";
  }
  return text;
}

// Closes the parenthesis that DescribeName(0) opened and writes the rest of the statement as one
// row. It must run after DescribeCols, which fills FNestedText and PostScript. There are four ways
// out: external, temporary, index-organised with a key index, and the ordinary table. The table is
// not const because its FileGroup may be filled in on the way.
void TOracleTableScript::DescribeTableProperties(TOracleTable& Table) {
  std::string text = ")";
  if (!Table.ExternalName.empty()) {
    AddRow(text + DescribeExternalOrganization(Table), false, true, true);
    return;
  }
  if (Table.Temporary) {
    // A global temporary table takes how long its rows live and none of the segment, LOB,
    // partitioning or parallel clauses, which Oracle refuses on it.
    text += Table.Duration == TTableDuration::tdSession ? " ON COMMIT PRESERVE ROWS"
                                                         : " ON COMMIT DELETE ROWS";
    // What the column writers queued in PostScript is dropped, since a temporary table may not
    // carry it.
    PostScript().Clear();
    AddRow(text, false, true, true);
    return;
  }
  // Either pointer may be null. An index-organised table without a key index keeps the
  // ORGANIZATION INDEX words and goes on through the ordinary clauses.
  TOracleConstraint* pk = Table.GetPKCons();
  TOracleIndex* index = pk ? pk->Indexed() : nullptr;
  if (Table.IOTType != TIOTType::itOff)
    text += " ORGANIZATION INDEX";
  if (Table.IOTType != TIOTType::itOff && index) {
    // The change stays on the table: Describe later looks up this same FileGroup in the target. It
    // also makes the OVERFLOW test below find equal names, so a group taken over from the index is
    // not written a second time.
    if (Table.FileGroup.empty() && !index->GetIndexGroup().empty())
      Table.FileGroup = index->GetIndexGroup();
    // Segment attributes of the index first, then the index-organised clauses.
    if (Want_Attribute(0))
      text += index->Logging ? " LOGGING" : " NOLOGGING";
    if (Want_Attribute(2)) {
      text += fmt::format(" PCTFREE {} ", index->PCTFree);
      // Zero means that no value is known, and the clause is left to Oracle's default.
      if (index->IniTrans > 0)
        text += fmt::format(" INITRANS {}", index->IniTrans);
    }
    if (const std::string storage = DescribeStorage(index, nullptr); !storage.empty())
      text += kLF + storage;
    if (Want_Attribute(1) && !index->GetIndexGroup().empty())
      text += std::string(kLF) + "  TABLESPACE " +
              Tablespace(GenScriptMode == TGenScriptMode::gsmScripter
                             ? DefaultScriptTablespace(pk->InTable ? pk->InTable->GetOwner()
                                                                   : Table.GetOwner(),
                                                       index->GetIndexGroup())
                             : index->GetIndexGroup());
    text += fmt::format(" PCTTHRESHOLD {}", index->PCTThreshold);
    // For an index-organised table COMPRESS takes the number of leading key columns, so a
    // CompressionKey of 2 gives " COMPRESS 2". CompressionWords, which gives the heap table's
    // forms, is not used here.
    if (WantsCompression())
      text += index->Compressed ? fmt::format(" COMPRESS {}", index->CompressionKey)
                                : std::string(" NOCOMPRESS");
    if (Table.IOTType == TIOTType::itMapping)
      text += " MAPPING TABLE";
    std::string including;
    // LastColumn holds a column id as text, not a name. The whole text has to be a number: "12" is
    // looked up, "12a" is not. A failed parse or an unknown id just leaves INCLUDING out.
    if (!index->LastColumn.empty()) {
      int id = 0;
      const char* begin = index->LastColumn.data();
      const char* end = begin + index->LastColumn.size();
      if (auto [ptr, ec] = std::from_chars(begin, end, id); ec == std::errc() && ptr == end)
        if (const TOracleColumn* column = Table.GetColByID(id))
          including = " INCLUDING " + QName(column->ColName, true);
    }
    // The overflow segment keeps the rows' tail; it is written also without INCLUDING.
    if (!including.empty() || Table.IOTType == TIOTType::itOverflow) {
      text += including + " OVERFLOW";
      // The overflow segment gets a tablespace only where it differs from the index's, which is
      // already written above.
      if (Want_Attribute(1) && !Table.FileGroup.empty() &&
          Table.FileGroup != index->GetIndexGroup())
        text += " TABLESPACE " + Tablespace(Table.FileGroup);
    }
    text += DescribePartitioning(Table);
    AddRow(text, false, true, true);
    return;
  }
  text += CompressionWords(Table, false);
  if (Want_Attribute(2)) {
    text += fmt::format(" PCTFREE {} ", Table.PCTFree);
    if (Table.IniTrans > 0)
      text += fmt::format(" INITRANS {}", Table.IniTrans);
  }
  if (Want_Attribute(0))
    text += Table.Logging ? " LOGGING" : " NOLOGGING";
  // Null stands where the ALTER TABLE path passes the target table to compare with.
  if (const std::string storage = DescribeStorage(&Table, nullptr); !storage.empty())
    text += kLF + storage;
  if (Want_Attribute(1) && !Table.FileGroup.empty())
    text += std::string(kLF) + "  TABLESPACE " +
            Tablespace(GenScriptMode == TGenScriptMode::gsmScripter
                           ? DefaultScriptTablespace(Table.GetOwner(), Table.FileGroup)
                           : Table.FileGroup);
  // Oracle's order after the segment's attributes: the column properties (nested tables and the
  // LOB clauses the column writers left), then the partitioning, then CACHE and PARALLEL; a LOB
  // or nested-table clause after the partition list, or CACHE before the tablespace, is no
  // CREATE TABLE Oracle reads.
  if (!FNestedText.empty())
    text += kLF + FNestedText;
  // The clauses become part of this statement and the list is emptied, so they are not left to
  // come out again after the table.
  if (!PostScript().Empty()) {
    text += kLF + OraTrim(PostScript().Text());
    PostScript().Clear();
  }
  text += DescribePartitioning(Table);
  if (Table.Cache)
    text += " CACHE";
  const std::string degree = OraTrim(Table.Degree);
  const std::string instances = OraTrim(Table.Instances);
  // Values are trimmed first, since a padded " 1" would not equal "1". Only 1 and 1 skip the
  // clause here: "4" and "1" give DEGREE 4 INSTANCES 1, while two empty values pass this test and
  // get an empty string from ParallelClause.
  if (degree != "1" || instances != "1")
    text += ParallelClause(degree, instances);
  AddRow(text, false, true, true);
}

void TOracleTableScript::WriteIndexRebuilds(const TOracleTable& Table) {
  // An index without an owner of its own takes the table's; when both are empty the name is
  // written unqualified.
  auto rebuild = [&](const TOracleIndex& index) {
    const std::string owner = !index.IndexOwner.empty() ? index.IndexOwner : Table.GetOwner();
    AddStr(fmt::format("ALTER INDEX {}{} REBUILD",
                       owner.empty() ? std::string() : MapOwner(owner, true, false, false),
                       QName(index.IndexName(), true)),
           TEOC::teSemi);
  };
  // MOVE leaves every index of the table UNUSABLE: the key indexes and the others.
  for (const TObject* item : Table.Constraints())
    if (const auto* constraint = dynamic_cast<const TOracleConstraint*>(item);
        constraint && constraint->Indexed())
      rebuild(*constraint->Indexed());
  // An itIOT index is passed over because it is the index-organised table itself, which Oracle
  // does not rebuild as an index.
  for (const TObject* item : Table.Indexes())
    if (const auto* index = dynamic_cast<const TOracleIndex*>(item);
        index && index->IndexType != TIndexType::itIOT)
      rebuild(*index);
}

// Table() is the source and TgtTable the state to change, so the values written come from the
// source. At most two ALTER TABLE statements result: segment attributes, with MOVE where needed,
// then CACHE and PARALLEL. The result is true on every path, also when nothing differs.
bool TOracleTableScript::DescribeOtherTableProperties(TOracleTable* TgtTable) {
  TOracleTable* table = Table();
  if (!table || !TgtTable)
    return true;
  // A global temporary table has no segment attributes to alter.
  if (table->Temporary)
    return true;
  const std::string name = DisplayObjectName(table);
  // An index-organised table gets only logging and compression here, and no MOVE.
  if (table->IOTType != TIOTType::itOff) {
    std::string text;
    // Logging is compared on the key indexes, which hold the segment; if either side lacks one, it
    // is not compared.
    const TOracleConstraint* spk = table->GetPKCons();
    const TOracleConstraint* tpk = TgtTable->GetPKCons();
    if (spk && spk->Indexed() && tpk && tpk->Indexed() &&
        spk->Indexed()->Logging != tpk->Indexed()->Logging && Want_Attribute(0))
      text += spk->Indexed()->Logging ? " LOGGING" : " NOLOGGING";
    if (table->Compression != TgtTable->Compression || table->CompressFor != TgtTable->CompressFor)
      text += CompressionWords(*table, true);
    if (!text.empty()) {
      DoShowPrint(fmt::format("Altering {} attributes", name), true);
      AddStr(fmt::format("ALTER TABLE {}{}{}", name, kLF, text), TEOC::teSemi);
    }
    return true;
  }
  std::string text;
  if (table->Logging != TgtTable->Logging && Want_Attribute(0))
    text += table->Logging ? " LOGGING" : " NOLOGGING";
  if (table->Compression != TgtTable->Compression || table->CompressFor != TgtTable->CompressFor)
    text += CompressionWords(*table, true);
  if (table->IniTrans > 0 && table->IniTrans != TgtTable->IniTrans && Want_Attribute(2))
    text += fmt::format(" INITRANS {}", table->IniTrans);
  if (table->PCTFree != TgtTable->PCTFree && Want_Attribute(2))
    text += fmt::format(" PCTFREE {}", table->PCTFree);
  // The length marks the border between clauses that a plain ALTER TABLE takes and those that need
  // MOVE. With " NOLOGGING" it is 10; a tablespace added later makes the text longer, and that
  // growth selects MOVE. A new clause must therefore be added on the right side of this line.
  const std::size_t length = text.size();
  if (const std::string storage = DescribeStorage(table, TgtTable); !storage.empty())
    text += (text.empty() ? "" : kLF) + storage;
  if (Want_Attribute(1) && !table->FileGroup.empty()) {
    // The comparison uses the mapped name in each mode, while the statement writes the mapped name
    // in gsmScripter mode only. The mapped name also stays on the source table.
    table->MappedTablespace = DefaultScriptTablespace(table->GetOwner(), table->FileGroup);
    if (table->MappedTablespace != TgtTable->FileGroup) {
      const std::string tablespace = Tablespace(
          GenScriptMode == TGenScriptMode::gsmScripter ? table->MappedTablespace : table->FileGroup);
      text += text.empty() ? " TABLESPACE " + tablespace
                           : std::string(kLF) + "  TABLESPACE " + tablespace;
    }
  }
  if (!FNestedText.empty())
    text += kLF + FNestedText;
  // When attribute 2 is not wanted, the list is neither used nor emptied. When it is used, its
  // text counts towards MOVE like the storage above.
  if (Want_Attribute(2) && !PostScript().Empty()) {
    text += kLF + OraTrim(PostScript().Text());
    PostScript().Clear();
  }
  if (!text.empty()) {
    const bool move = text.size() != length;
    DoShowPrint(fmt::format("Altering {} attributes", name), true);
    AddStr(fmt::format("ALTER TABLE {}{}{}{}", name, move ? " MOVE" : "", kLF, text),
           TEOC::teSemi);
    // The rebuilds have to follow the MOVE, because the MOVE is what makes the indexes unusable.
    if (move)
      WriteIndexRebuilds(*table);
  }
  // CACHE and PARALLEL go into a statement of their own, so a change in them alone does not cause
  // a MOVE and its index rebuilds.
  std::string second;
  if (table->Cache != TgtTable->Cache)
    second += table->Cache ? " CACHE" : " NOCACHE";
  // A source without a degree against a target of "4" gives " NOPARALLEL", so the target's setting
  // is taken back and not silently kept.
  if (OraTrim(table->Degree) != OraTrim(TgtTable->Degree) ||
      OraTrim(table->Instances) != OraTrim(TgtTable->Instances))
    second += ParallelClause(OraTrim(table->Degree), OraTrim(table->Instances), " NOPARALLEL");
  if (!second.empty()) {
    DoShowPrint(fmt::format("Altering {} attributes", name), true);
    AddStr(fmt::format("ALTER TABLE {}{}{}", name, kLF, second), TEOC::teSemi);
  }
  return true;
}

} // namespace orv
