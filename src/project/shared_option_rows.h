#pragma once
// Help rows and refusal rules that the table and compare classes of several dialects share.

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

} // namespace orv
