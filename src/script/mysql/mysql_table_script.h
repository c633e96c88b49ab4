#pragma once
// TMySQLTableScript: everything about one MySQL table: CREATE TABLE with columns, inline keys,
// options, partitions, indexes, foreign keys, full-text indexes and triggers; DROP TABLE;
// column adds, changes and drops; foreign keys; and the rebuild through a temporary table that
// keeps the table's rows.

#include "script/mysql/mysql_script.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class TBaseTable;
class TColumn;
class TForeignKey;
class TMySQLColumnScript;
class TMySQLTable;
struct TRowCheck;

class TMySQLTableScript : public TMySQLScript {
public:
  using TMySQLScript::TMySQLScript;

  /// The columns of a rebuild's data copy (not owned; set by the manager).
  TBaseList* InsertColumns = nullptr;
  bool DoingReCreate = false;
  /// Column definitions carry the columns' own checks; off where a check is to go.
  bool WithColumnChecks = true;

  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  bool DescribeIndexesWithoutPK() override;

  /// Rebuilds the scripted table (the new definition) in place of TargetTable, keeping the
  /// rows of InsertColumns. Without insert columns nothing is dropped: an alert names the table.
  virtual bool DescribeAsReCreate(TBaseTable* TargetTable);
  /// The checks of TargetTable's rows that the rebuild's copy (InsertColumns) would otherwise
  /// meet too late: NULLs into NOT NULL columns, numbers out of a narrowed type, duplicates
  /// under a unique key, rows a check or a foreign key to a table of the target refuses.
  /// Keys and checks the old table already holds as they are are not counted again.
  std::vector<TRowCheck> DescribeRowChecks(TBaseTable* TargetTable);
  virtual void DescribeCols(TBaseTable* CItem);
  virtual std::string DescribeName(int Style);
  virtual std::string DescribeFullTextIndex(TMySQLFullTextIndex* IItem, bool ForceInline,
                                            bool DescriptOnly);
  virtual bool DescribeFullTextIndexes(TMySQLTable* CItem);
  virtual void DescribeColumns(bool AsSelect);
  virtual std::string DescribeColumn(TColumn* ColItem);
  virtual bool DescribeDefault(TColumn* ColItem);
  virtual bool DescribeFK(TForeignKey* FItem, bool DescriptOnly);
  virtual bool DescribeDropFK(TForeignKey* FItem);
  virtual void DescribeFKs();
  virtual bool GetDependentCols(TColumn* ColItem, TStringList& ADependList);
  virtual bool DescribeColumnAdd(const TCustomList* ColItems);
  virtual bool DescribeColumnAlter(TColumn* ColItem, int Mode, const std::string& OldName);
  virtual bool DescribeColumnDrop(TColumn* ColItem);

  /// Style 1 the auto-increment clause, 2 the character set and collation, 3 both, 4 the
  /// comment and, when they differ from OptionsTarget's, the create options.
  bool DescribeOtherTableProperties(int Style);
  /// The table whose options an ALTER of style 4 replaces (not owned).
  const TMySQLTable* OptionsTarget = nullptr;
  /// The clause that turns the create options of Target into those of Source
  /// ("ROW_FORMAT=DEFAULT checksum=1"); nullopt when only a rebuild gets there: an option of
  /// Target has no way back to its default, or the engine is not InnoDB (Aria and MyISAM
  /// state options of their own after an ALTER).
  static std::optional<std::string> CreateOptionsChange(const TMySQLTable& Source,
                                                        const TMySQLTable& Target);
  bool DescribePartitions(TMySQLTable* CItem);

  /// The temporary name of a rebuild: fixed prefix, the name cut short, and a hash of the
  /// whole name, at most 64 characters.
  static std::string RebuildTableName(const std::string& Name);

private:
  void DescribeTableOptions(TMySQLTable* T);
  void DescribeDataCopy(TMySQLTable* S, TBaseTable* TargetTable);
  void DescribeReplaceTable(TMySQLTable* S, TBaseTable* TargetTable);
  std::unique_ptr<TMySQLColumnScript> NewColumnScript(TColumn* Column);
  std::string PartitionLine(const TBasicObject& Row, bool Range, bool First) const;
  void WritePartitionedByValues(const TBaseList& Rows, bool Range);
  void WriteSubpartitions(const TBaseList& Rows, std::size_t& Index);
};

} // namespace orv
