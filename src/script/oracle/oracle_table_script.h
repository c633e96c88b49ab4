#pragma once
// TOracleTableScript: the Oracle DDL of one table: CREATE TABLE with its columns, keys,
// checks, physical and partitioning clauses, indexes, foreign keys, triggers, comments and
// grants; DROP TABLE; column, default and key changes; attribute changes; and the recreate of
// a table through a temporary copy that takes over the data.

#include "script/oracle/oracle_script.h"

#include "core/base_list.h"

#include <exception>
#include <memory>
#include <string>

namespace orv {

class TColumn;
class TForeignKey;
class TOracleColumnScript;
class TOracleTable;

class TOracleTableScript : public TOracleScript {
public:
  TOracleTableScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                     TMapList* AMapList, TScriptManager* ScriptMgr);
  ~TOracleTableScript() override;

  /// The column pairs of a recreate's data copy (TInsertColumn items, not owned).
  TBaseList* InsertColumns = nullptr;
  bool DoingReCreate = false;

  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  bool DescribeIndexesWithoutPK() override;
  bool DescribePK() override;
  std::string DescribeName(int Style) override;

  std::unique_ptr<TOracleColumnScript> CreateColumnScript(TBasicObject* Column) const;
  bool DescribeCols(TOracleTable* CItem);
  bool DescribeColumns(bool AsSelect);
  std::string DescribeColumn(TColumn* ColItem);
  bool DescribeCheckConstraints();
  bool DescribeFKs();
  bool DescribeFK(TForeignKey* FItem, bool DescriptOnly);
  bool DescribeDropFK(TForeignKey* FItem);
  bool DescribeDisableFK(TForeignKey* FItem);
  bool GetDependentCols(TColumn* ColItem, TStringList& ADependList);

  // Table attributes.
  bool DescribeOtherTableProperties(TOracleTable* TgtTable);

  // Column and key changes.
  bool DescribeColumnAdd(const TBaseList* ColItems);
  bool DescribeColumnAlter(TColumn* ColItem, int Mode, const std::string& OldName);
  bool DescribeColumnDrop(TColumn* ColItem);
  bool DescribeDefault(TColumn* ColItem);
  bool DescribeAlterDataType(TColumn* CItem, bool AsCreate);
  bool DescribeAlterXMLCollection(TColumn*, TBasicObject*, bool) { return true; }
  bool DescribeDisableConstraint();
  bool DescribeEnableConstraint();
  bool DescribeRenameItem(TBasicObject* Source, TBasicObject* Target, TBasicObject* TargetParent);

  // Recreate.
  bool DescribeAsReCreate(TOracleTable* TargetTable);
  bool DescribeDataCopy(TOracleTable* Table);
  bool DescribeTableSwap(TOracleTable* Table);

private:
  TOracleTable* Table() const;
  void DescribeTableProperties(TOracleTable& Table);
  std::string DescribeExternalOrganization(const TOracleTable& Table) const;
  std::string DescribePartitioning(const TOracleTable& Table) const;
  std::string PartitionBounds(const TOracleTable& Table, const TBasicObject& Partition) const;
  std::string CompressionWords(const TOracleTable& Table, bool ForAlter) const;
  std::string PartitionTablespace(const TBasicObject& Partition) const;
  bool SetPrimaryKeyState(const char* State);
  void FailedStatement(const std::string& What, const std::string& Object,
                       const std::exception& Error);
  bool WriteFK(TForeignKey& Key, bool DescriptOnly);
  bool ForeignKeyNotWritten(const TForeignKey& FItem, const std::exception& Error);
  /// "<Print> <key>" on the progress, then ALTER TABLE … <Verb> CONSTRAINT <key>; a name that
  /// cannot be written is told and the key left out.
  bool DescribeFKStatement(TForeignKey& FItem, const char* Print, const char* Verb);
  void WriteIndexRebuilds(const TOracleTable& Table);

  std::string FNestedText;
};

/// Whether every name a table's statements write can be written (an esBad alert when not).
bool TableNamesWritable(TOracleScript& Writer, const TOracleTable& Table);

} // namespace orv
