// The catalog statements of the partitions step: LOB, index and table partitions with their
// subpartitions, subpartition templates and partition key columns. Each half of a union takes
// the schema filter on its own.

#include "loader/oracle/oracle_catalog_text.h"

namespace orv {

using enum TOracleVersion;

namespace {

using TLines = std::vector<std::string>;

void AddFilter(TLines& Lines, const std::string& Filter) {
  if (!Filter.empty())
    Lines.push_back("WHERE " + Filter);
}

} // namespace

std::vector<std::string> OracleLobPartitionsQuery(TOracleVersion V, const std::string& Filter) {
  const bool eleven = V >= svo11i, eleven_two = V >= svo11_2i;
  TLines lines = {
      "Select p.table_owner, p.table_name, p.column_name, p.lob_name, p.partition_name,",
      "p.lob_partition_name, p.lob_indpart_name, null as lob_indsubpart_name,",
      "p.partition_position, null as subpartition_position, null as subpartition_name,",
      "null as lob_subpartition_name, p.tablespace_name, p.composite,",
      "p.chunk, p.pctversion, p.cache, p.in_row, p.initial_extent, p.next_extent, p.min_extents, "
      "p.max_extents,",
      eleven ? "p.max_size, p.retention, p.minretention,"
             : "null as max_size, null as retention, null as minretention,",
      "p.pct_increase, p.freelists, p.freelist_groups, p.logging, p.buffer_pool,",
      eleven_two ? "p.flash_cache, p.cell_flash_cache," : "null as flash_cache, null as cell_flash_cache,",
      eleven_two ? "p.encrypt, p.compression, p.deduplication, p.securefile, p.segment_created"
      : eleven   ? "p.encrypt, p.compression, p.deduplication, p.securefile, null as segment_created"
                 : "null as encrypt, null as compression, null as deduplication, null as securefile, "
                   "null as segment_created",
      "From sys.all_lob_partitions p"};
  AddFilter(lines, Filter);
  for (const char* line :
       {"Union All",
        "Select p.table_owner, p.table_name, p.column_name, p.lob_name, null as partition_name,",
        "p.lob_partition_name, null as lob_indpart_name, p.lob_indsubpart_name,",
        "l.partition_position, p.subpartition_position, p.subpartition_name,",
        "p.lob_subpartition_name, p.tablespace_name, null as composite,"})
    lines.emplace_back(line);
  static const char* kCastFirst =
      "p.chunk, p.pctversion, p.cache, p.in_row, cast(p.initial_extent as varchar2(40)) as "
      "initial_extent, cast(p.next_extent as varchar2(40)) as next_extent, cast(p.min_extents as "
      "varchar2(40)) as min_extents,";
  if (eleven_two) {
    lines.emplace_back("p.chunk, p.pctversion, p.cache, p.in_row, p.initial_extent, p.next_extent, "
                       "p.min_extents,");
    lines.emplace_back("p.max_extents, p.max_size, p.retention, p.minretention, p.pct_increase, "
                       "p.freelists,");
    lines.emplace_back("p.freelist_groups, p.logging, p.buffer_pool, p.flash_cache, p.cell_flash_cache,");
    lines.emplace_back("p.encrypt, p.compression, p.deduplication, p.securefile, p.segment_created");
  } else if (eleven) {
    lines.emplace_back(kCastFirst);
    lines.emplace_back("cast(p.max_extents as varchar2(40)) as max_extents, cast(p.max_size as "
                       "varchar2(40)) as max_size, p.retention, cast(p.minretention as "
                       "varchar2(40)) as minretention, cast(p.pct_increase as varchar2(40)) as "
                       "pct_increase,");
    lines.emplace_back("cast(p.freelists as varchar2(40)) as freelists, cast(p.freelist_groups as "
                       "varchar2(40)) as freelist_groups, p.logging, p.buffer_pool, null as "
                       "flash_cache, null as cell_flash_cache,");
    lines.emplace_back("p.encrypt, p.compression, p.deduplication, p.securefile, null as segment_created");
  } else {
    lines.emplace_back(kCastFirst);
    lines.emplace_back("cast(p.max_extents as varchar2(40)) as max_extents, null as max_size, null "
                       "as retention, null as minretention, cast(p.pct_increase as varchar2(40)) "
                       "as pct_increase, cast(p.freelists as varchar2(40)) as freelists,");
    lines.emplace_back("cast(p.freelist_groups as varchar2(40)) as freelist_groups, p.logging, "
                       "p.buffer_pool, null as flash_cache, null as cell_flash_cache,");
    lines.emplace_back("null as encrypt, null as compression, null as deduplication, null as "
                       "securefile, null as segment_created");
  }
  lines.emplace_back("From sys.all_lob_subpartitions p inner join sys.all_lob_partitions l");
  lines.emplace_back("On p.table_owner = l.table_owner and p.table_name = l.table_name and "
                     "p.column_name = l.column_name and p.lob_partition_name = l.lob_partition_name");
  AddFilter(lines, Filter);
  lines.emplace_back("Order by table_name, table_owner, column_name, lob_partition_name, "
                     "partition_position, subpartition_position");
  return lines;
}

namespace {

/// The select-list lines 4 to 9 of the index partitions, shared by both halves.
void IndexStorageLines(TLines& Lines, TOracleVersion V) {
  Lines.emplace_back(V >= svo11i ? "p.max_size," : "null as max_size,");
  Lines.emplace_back("p.pct_increase, p.freelists, p.freelist_groups, p.logging, p.buffer_pool,");
  Lines.emplace_back(V >= svo11_2i ? "p.flash_cache, p.cell_flash_cache,"
                                   : "null as flash_cache, null as cell_flash_cache,");
  Lines.emplace_back(V >= svo11i ? "p.compression," : "null as compression,");
  Lines.emplace_back(V >= svo11_2i ? "p.segment_created," : "null as segment_created,");
  Lines.emplace_back("p.high_value, p.high_value_length,");
}

const char* IntervalLine(TOracleVersion V) {
  return V >= svo11_2i ? "p.interval" : "null as interval";
}

} // namespace

std::vector<std::string> OracleIndexPartitionsQuery(TOracleVersion V, const std::string& Filter) {
  TLines lines = {"Select p.index_owner, p.index_name, p.partition_name,",
                  "p.partition_position, null as subpartition_position, null as subpartition_name,",
                  "p.tablespace_name, p.composite, p.initial_extent, p.next_extent, p.min_extent, "
                  "p.max_extent,"};
  IndexStorageLines(lines, V);
  lines.emplace_back("p.pct_free, p.ini_trans, p.max_trans, p.parameters,");
  lines.emplace_back(IntervalLine(V));
  lines.emplace_back("From sys.all_ind_partitions p");
  AddFilter(lines, Filter);
  lines.emplace_back("Union All");
  lines.emplace_back("Select p.index_owner, p.index_name, p.partition_name,");
  lines.emplace_back("l.partition_position, p.subpartition_position, p.subpartition_name,");
  lines.emplace_back("p.tablespace_name, null as composite, p.initial_extent, p.next_extent, "
                     "p.min_extent, p.max_extent,");
  IndexStorageLines(lines, V);
  lines.emplace_back("p.pct_free, p.ini_trans, p.max_trans, null as parameters,");
  lines.emplace_back(IntervalLine(V));
  lines.emplace_back("From sys.all_ind_subpartitions p inner join sys.all_ind_partitions l");
  lines.emplace_back("On p.index_owner = l.index_owner and p.index_name = l.index_name and "
                     "p.partition_name = l.partition_name");
  AddFilter(lines, Filter);
  lines.emplace_back("Order by index_name, index_owner, partition_name, partition_position, "
                     "subpartition_position");
  return lines;
}

namespace {

void TableStorageLines(TLines& Lines, TOracleVersion V) {
  Lines.emplace_back(V >= svo11i ? "p.max_size," : "null as max_size,");
  Lines.emplace_back("p.pct_increase, p.freelists, p.freelist_groups, p.logging, p.buffer_pool,");
  Lines.emplace_back(V >= svo11_2i ? "p.flash_cache, p.cell_flash_cache,"
                                   : "null as flash_cache, null as cell_flash_cache,");
  Lines.emplace_back(V >= svo11_2i ? "p.compression, p.compress_for, p.segment_created,"
                     : V >= svo11i ? "p.compression, p.compress_for, null as segment_created,"
                     : V >= svo10i ? "p.compression, null as compress_for, null as segment_created,"
                                   : "null as compression, null as compress_for, null as segment_created,");
  Lines.emplace_back("p.high_value, p.high_value_length, p.pct_free, p.pct_used, p.ini_trans, p.max_trans,");
  Lines.emplace_back(IntervalLine(V));
}

} // namespace

std::vector<std::string> OracleTablePartitionsQuery(TOracleVersion V, const std::string& Filter) {
  TLines lines = {"Select p.table_owner, p.table_name, p.partition_name,",
                  "p.partition_position, null as subpartition_position, null as subpartition_name,",
                  "p.tablespace_name, p.composite, p.initial_extent, p.next_extent, p.min_extent, "
                  "p.max_extent,"};
  TableStorageLines(lines, V);
  lines.emplace_back("From sys.all_tab_partitions p");
  AddFilter(lines, Filter);
  lines.emplace_back("Union All");
  lines.emplace_back("Select p.table_owner, p.table_name, p.partition_name,");
  lines.emplace_back("l.partition_position, p.subpartition_position, p.subpartition_name,");
  lines.emplace_back("p.tablespace_name, null as composite, p.initial_extent, p.next_extent, "
                     "p.min_extent, p.max_extent,");
  TableStorageLines(lines, V);
  lines.emplace_back("From sys.all_tab_subpartitions p inner join sys.all_tab_partitions l");
  lines.emplace_back("On p.table_owner = l.table_owner and p.table_name = l.table_name and "
                     "p.partition_name = l.partition_name");
  AddFilter(lines, Filter);
  lines.emplace_back("Order by table_name, table_owner, partition_position, subpartition_position");
  return lines;
}

std::vector<std::string> OracleSubpartitionTemplatesQuery(const std::string& Filter) {
  TLines lines = {"Select p.user_name, p.table_name, p.subpartition_name,",
                  "p.subpartition_position, p.tablespace_name, p.high_bound",
                  "From sys.all_subpartition_templates p"};
  AddFilter(lines, Filter);
  lines.emplace_back("Order by p.table_name, p.user_name, p.subpartition_name, p.subpartition_position");
  return lines;
}

std::vector<std::string> OraclePartitionKeysQuery(const std::string& Filter) {
  TLines lines = {"Select p.owner, p.name, p.object_type, p.column_name, p.column_position, 1 as lvl",
                  "From sys.all_part_key_columns p"};
  AddFilter(lines, Filter);
  lines.emplace_back("Union All");
  lines.emplace_back("Select p.owner, p.name, p.object_type, p.column_name, p.column_position, 2 as lvl");
  lines.emplace_back("From sys.all_subpart_key_columns p");
  AddFilter(lines, Filter);
  lines.emplace_back("Order by object_type, name, owner, lvl, column_position");
  return lines;
}

} // namespace orv
