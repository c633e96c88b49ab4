#pragma once
// Property lists, factory values, help rows and refusal rules that the option classes of several
// dialects and dialect pairs share. Each list is declared once here; a class that uses one
// publishes exactly those properties, in this order, at the place it calls the helper.

#include "project/option_rules.h"
#include "project/schema_option_families.h"

#include <span>

namespace orv {

/// With IgnoreCollation: the character set and collation details of a column.
std::span<const TRefusal<TBaseTableOptions>> CharsetCollationRules();
/// With IgnoreEngine: the engine of a table; with IgnoreAutoInc: its next auto-increment value.
std::span<const TRefusal<TBaseTableOptions>> EngineAndAutoIncRules();
/// With IgnorePartitions: the partitions of a table.
std::span<const TRefusal<TBaseTableOptions>> PartitionRules();
/// The caption "General Table Options" again, then the rows of IgnoreAutoInc and IgnoreEngine.
std::span<const THelpRow> EngineAndAutoIncHelpRows();

/// Case-folding of names is a server setting, never a difference between two schemas.
std::span<const TRefusal<TBaseCompareOptions>> LowercaseNamesRules();
/// The help row of FormatDefinitions, which lays out MySQL view definitions.
std::span<const THelpRow> FormatDefinitionsHelpRows();

/// Whether the MySQL and PostgreSQL table classes let a property pair be compared: the
/// partition, character set and engine rules.
bool PassesEngineTableRules(const TBaseTableOptions& Options, const std::string& SourcePropName,
                            const std::string& TargetPropName, const std::string& ListName);

/// The factory values of the MySQL and PostgreSQL table classes: the engine ignored, the next
/// auto-increment value compared.
std::span<const TFactoryValue> EngineTableFactoryValues();
/// The factory values of the MySQL and PostgreSQL view classes.
std::span<const TFactoryValue> LaidOutViewFactoryValues();
/// The factory values and help rows of the MySQL and PostgreSQL script classes.
std::span<const TFactoryValue> EngineScriptFactoryValues();
std::span<const THelpRow> EngineScriptHelpRows();

/// Whether a list publishes one of its optional rows.
enum class TOptionalRow { orOmit, orPublish };

/// Publishes the index, constraint and key options of a table class, with IgnorePartitions
/// between the check constraints and the foreign keys when Partitions asks for it.
template <class C> void DeclareKeyTableProperties(TClassBuilder<C>& B, TOptionalRow Partitions);
/// Publishes the table options of a side that has engines (MySQL, PostgreSQL, and SQL Server or
/// Oracle compared with MySQL): column order, collation, defaults, the keys, then the
/// auto-increment, engine and width options.
template <class C> void DeclareEngineTableProperties(TClassBuilder<C>& B, TOptionalRow Partitions);
/// Publishes the table options of SQL Server and Oracle compared with Oracle or SQL Server, and
/// of MySQL compared with Oracle: column order, collation when asked, defaults and their names,
/// the keys, then data compression.
template <class C> void DeclareStorageTableProperties(TClassBuilder<C>& B, TOptionalRow Collation);
/// Publishes the compare options of a side that lays out MySQL-style definitions: identifier
/// quotes, permissions, full-text indexes, definition layout, higher features when asked, and
/// the result log.
template <class C>
void DeclareLaidOutCompareProperties(TClassBuilder<C>& B, TOptionalRow HigherFeatures);
/// Publishes the options of a view class with its own AddSemi and ShowBrackets members, then the
/// definition layout.
template <class C> void DeclareLaidOutViewProperties(TClassBuilder<C>& B);
/// Publishes the script options of a MySQL-style target: USE in the schema, lower-case names and
/// the default engine.
template <class C> void DeclareEngineScriptProperties(TClassBuilder<C>& B);
/// Publishes the SQL*Plus settings of an Oracle script: the slash, DEFINE, ECHO and blank lines.
template <class C> void DeclareSQLPlusScriptProperties(TClassBuilder<C>& B);

} // namespace orv

// ---- template definitions --------------------------------------------------------------------

#include "project/option_declare.h"

template <class C>
void orv::DeclareKeyTableProperties(TClassBuilder<C>& B, TOptionalRow Partitions) {
  using T = TBaseTableOptions;
  ORV_OPTION(T, IgnoreAllIndexesAndConstraints);
  ORV_OPTION(T, IgnoreIndexesAndConstraints);
  ORV_OPTION(T, IgnoreIndexAndConstraintNames);
  ORV_OPTION(T, IgnoreCheckConstraints);
  if (Partitions == TOptionalRow::orPublish)
    ORV_OPTION(T, IgnorePartitions);
  ORV_OPTION(T, IgnoreForeignKeys);
  ORV_OPTION(T, IgnoreForeignKeyNames);
}

template <class C>
void orv::DeclareEngineTableProperties(TClassBuilder<C>& B, TOptionalRow Partitions) {
  using T = TBaseTableOptions;
  ORV_OPTION(T, PreserveColumnOrder);
  ORV_OPTION(T, SortColumnsBy);
  ORV_OPTION(T, IgnoreCollation);
  ORV_OPTION(T, IgnoreDefaults);
  DeclareKeyTableProperties(B, Partitions);
  ORV_OPTION(T, IgnoreAutoInc);
  ORV_OPTION(T, IgnoreEngine);
  ORV_OPTION(T, IgnoreWidthAttribute);
}

template <class C>
void orv::DeclareStorageTableProperties(TClassBuilder<C>& B, TOptionalRow Collation) {
  using T = TBaseTableOptions;
  ORV_OPTION(T, PreserveColumnOrder);
  ORV_OPTION(T, SortColumnsBy);
  if (Collation == TOptionalRow::orPublish)
    ORV_OPTION(T, IgnoreCollation);
  ORV_OPTION(T, IgnoreDefaults);
  ORV_OPTION(T, IgnoreDefaultNames);
  DeclareKeyTableProperties(B, TOptionalRow::orOmit);
  ORV_OPTION(T, IgnoreDataCompression);
}

template <class C>
void orv::DeclareLaidOutCompareProperties(TClassBuilder<C>& B, TOptionalRow HigherFeatures) {
  using T = TBaseCompareOptions;
  ORV_OPTION(T, IgnoreIdentifierQuotes);
  ORV_OPTION(TBaseOptions, IgnorePermissions);
  ORV_OPTION(T, IgnoreFullTextIndexes);
  ORV_OPTION(TBaseOptions, FormatDefinitions);
  if (HigherFeatures == TOptionalRow::orPublish)
    ORV_OPTION(T, CompareHigherFeatures);
  ORV_OPTION(T, LogResults);
}

template <class C> void orv::DeclareLaidOutViewProperties(TClassBuilder<C>& B) {
  ORV_OPTION(C, AddSemi);
  ORV_OPTION(C, ShowBrackets);
  ORV_OPTION(TBaseOptions, FormatDefinitions);
}

template <class C> void orv::DeclareEngineScriptProperties(TClassBuilder<C>& B) {
  ORV_OPTION(TScriptOptions, AddUseInSchema);
  ORV_OPTION(TScriptOptions, ForceLowercase);
  ORV_OPTION(TScriptOptions, UseDefaultEngine);
}

template <class C> void orv::DeclareSQLPlusScriptProperties(TClassBuilder<C>& B) {
  ORV_OPTION(TScriptOptions, AddSlash);
  ORV_OPTION(TScriptOptions, SetDefine);
  ORV_OPTION(TScriptOptions, SetEchoOn);
  ORV_OPTION(TScriptOptions, SetBlankLines);
}
