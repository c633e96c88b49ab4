#pragma once
// The migration reference of the schema view: one table, or every table of a schema, written
// as schema-builder calls of the Laravel PHP framework, as documentation for developers who
// port a database. The text is never run.

#include "script/view_text.h"

#include <string>

namespace orv {

class TBasicObject;
class TBaseTable;
class TColumn;
class TSchema;

enum class TMigrationMode { mmSingleTable, mmAllTables };

/// The comment block that opens the document; TableCount counts in all-tables mode only.
std::string LaravelHeader(TMigrationMode Mode, int TableCount);
/// One Schema::create block, then an empty line.
std::string LaravelTable(const TBaseTable& Table);
/// The builder call of one column without "$table->" and ";"; empty for a type without one
/// (and for "updated_at", which "timestamps()" covers).
std::string LaravelColumn(const TBaseTable& Table, const TColumn& Column);
/// One unique or index line per index on more than one column (primary keys aside).
std::string LaravelIndexes(const TBaseTable& Table);
/// The position of the first column named "..._type" directly followed by one named "..._id";
/// -1 when there is none.
int FindMorphColumns(const TBaseTable& Table);

/// The document for the tree's selection: the Tables group (Focused nil and NodeText "tables"
/// in any case) or one table; otherwise the toast to show.
TViewText MigrationReferenceFor(bool HasFocusedNode, const TBasicObject* Focused,
                                const std::string& NodeText, const TSchema* Schema);

} // namespace orv
