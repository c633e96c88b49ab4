#pragma once
// The guided repair script for a damaged SQL Server test database: status query, consistency
// check, low-risk and destructive repairs, log-rebuild salvage and the return to normal
// access, the dangerous steps commented out. It opens as a document tab and is never run.

#include "script/view_text.h"

#include <string>

namespace orv {

class TSchema;

/// The script for database DatabaseName (already trimmed) on ServerName, 78 lines each ending
/// in CR LF. Names in statements go through T-SQL quoting; names in comments lose their line
/// breaks, so no name can end a comment.
std::string DatabaseRepairScript(const std::string& ServerName, const std::string& DatabaseName);

/// The checks before the name is asked for: a toast without a source schema or for one that
/// is not SQL Server; otherwise Text holds the name to propose.
TViewText DatabaseRepairPrecheck(const TSchema* Source);

/// The document for the name the user typed: titled "Fix Database - <name>"; a toast when
/// the answer is blank.
TViewText DatabaseRepairFor(const TSchema& Source, const std::string& Answer);

} // namespace orv
