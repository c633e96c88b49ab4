#pragma once
// The JSON layout of one table for the schema view: its name, owner and principal, every
// column with its type, size, nullability, default and SQL Server column options, and every
// index with its options and columns.

#include "script/view_text.h"

#include <string>

namespace orv {

class TBaseTable;
class TBasicObject;

/// The layout text, CR LF after each line. Strings are escaped as JSON and numbers carry "."
/// decimals whatever the locale, so that the text after the comment header stays one JSON
/// object that a tool can read: a quote in a default or a decimal comma would break it.
/// Booleans are 1 or 0. A table without indexes has no "Indexes" key.
std::string TableJsonLayout(const TBaseTable& Table);

/// The layout of the object on display for a new query tab titled "Query"; without a focused
/// tree node, or when the object shown is no table, the toast to show instead.
TViewText TableJsonLayoutFor(bool HasFocusedNode, const TBasicObject* Shown);

} // namespace orv
