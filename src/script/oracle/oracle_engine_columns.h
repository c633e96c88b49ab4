#pragma once
// The column alterations of an Oracle script: the column changes a run collects in its
// manager's alter list are written per table at once, drops first, then alterations, then
// additions, each group under one "REM Altering Table" line; which MODIFY, RENAME COLUMN and
// default statements a changed column needs; and the columns re-altered around a changed
// object or XML type. Free functions on the manager, which the Oracle manager's overrides and
// row dispatch call.

#include <cstdint>
#include <string>

namespace orv {

class TBaseList;
class TBaseObject;
class TBaseTable;
class TBasicObject;
class TColumn;
class TDependItem;
class TScriptManager;

/// The differences of a column pair beside its definition (exact text comparisons).
enum TOraColumnChange : uint32_t {
  occRenamed = 0x1,
  occDefaultAdded = 0x2,
  occDefaultRemoved = 0x10,
  occDefaultChanged = 0x40,
  occCollation = 0x80000,
  occNowNullable = 0x800000,
  occNowNotNull = 0x1000000,
};

/// Writes the collected changes of one table pair into the manager's sections and takes them
/// out of Alter; changes of other tables stay. Nothing (not even a clear) for an empty list.
void OracleDescribeTableItems(TScriptManager& Manager, TBaseList& Alter, TBaseObject* SourceTable,
                              TBaseObject* TargetTable);
/// The statements of one changed column: one full MODIFY when its definition changed, else
/// the NOT NULL / NULL, default, rename and collation statements it needs.
void OracleDescribeTableColumnAlter(TScriptManager& Manager, TColumn* Source, TColumn* Target,
                                    TBaseTable* SourceTable, TBaseTable* TargetTable);
/// Whether the column's definition must be modified (type, size, length semantics, type owner).
bool OracleColumnNeedsAlter(TScriptManager& Manager, const TColumn& Source, const TColumn& Target);
/// The TOraColumnChange flags of a column pair.
uint32_t OracleColumnChanges(const TScriptManager& Manager, const TColumn& Source,
                             const TColumn& Target);
/// A column declared with a changed object type: as create, two rows that alter it again once
/// the type exists; otherwise its type is taken down (the writer's text is returned).
std::string OracleDescribeAlterUDT(TScriptManager& Manager, TDependItem& Row, bool AsCreate);
/// A column over an XML schema collection, altered around the collection's change.
std::string OracleDescribeAlterXML(TScriptManager& Manager, TBasicObject* Column,
                                   TBasicObject* XMLObject, bool AsCreate);

} // namespace orv
