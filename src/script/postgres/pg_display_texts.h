#pragma once
// The display texts of single PostgreSQL objects: the create or drop script of what the user
// selected in a view, built from the statement builders. A refusal becomes a one-line SQL
// comment that says why; nothing of the refused text is shown.

#include <string>

namespace orv {

class TBasicObject;
class TPostgreSQLModelTable;

namespace PostgreSQL::Display {

/// The create text of the object with its grants behind an empty line each; empty for nil;
/// the unavailable comment for an object no builder takes or one a builder refuses.
std::string DescribeObjectCreate(const TBasicObject* AObject);
/// The table's CREATE TABLE, then its partition constraints, indexes, foreign keys, triggers,
/// policies and row-security switches, each behind an empty line. Throws what the builders throw.
std::string DescribeTableCreate(const TPostgreSQLModelTable& ATable);
/// The drop text of the object (no CASCADE, no grants); empty for nil; the unavailable comment
/// for what cannot be dropped on its own or is refused.
std::string DescribeObjectDrop(const TBasicObject* AObject);
/// "-- PostgreSQL definition for <name> is unavailable: <reason>" on one line: line breaks and
/// other control characters of the name or reason are escaped (VisibleText), so no text escapes
/// the comment.
std::string UnavailableComment(const TBasicObject* AObject, const std::string& AReason);

/// SELECT * FROM the object's qualified name; empty for what is no schema object. Throws
/// EPostgreSQLIdentifier for an empty name.
std::string DescribeSelectText(const TBasicObject* AObject);
/// A column's name as stored (ARaw) or quoted; empty for what is no column.
std::string DescribeSelectColumnText(const TBasicObject* AObject, bool ARaw);
/// The CREATE TRIGGER texts of a table's triggers, separated by an empty line; empty for what
/// is no table. Throws what CreateTriggerSQL throws.
std::string DescribeTriggersText(const TBasicObject* AObject);

} // namespace PostgreSQL::Display

} // namespace orv
