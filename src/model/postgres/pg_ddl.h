#pragma once
// The PostgreSQL statement texts that the model itself needs: the shared quoting and checking
// helpers of PostgreSQL DDL and the CREATE EVENT TRIGGER statement, which the catalog has no
// text for and which the loader stores as an event trigger's definition.

#include <stdexcept>
#include <string>

namespace orv {

class TPostgreSQLModelEventTrigger;

/// A model object that cannot be written as a PostgreSQL statement; the message says why.
class EPostgreSQLDDL : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace PostgreSQL::DDL {

/// Text in apostrophes with inner apostrophes doubled; nothing else is escaped. Throws
/// EPostgreSQLDDL for text holding a zero byte.
std::string QuoteLiteral(const std::string& Text);
/// "schema"."name"; throws EPostgreSQLIdentifier for an empty name or one with a zero byte.
std::string QualifiedNameSQL(const std::string& SchemaName, const std::string& ObjectName);
/// Throws EPostgreSQLDDL Label + " cannot be empty" for a blank value, Label + " cannot contain
/// a zero byte" for one holding U+0000.
void RequireText(const std::string& Value, const std::string& Label);
/// Value without the leading and trailing characters U+0000 to U+0020.
std::string TrimSQLText(const std::string& Value);

/// CREATE EVENT TRIGGER with its WHEN TAG IN filter and EXECUTE FUNCTION clause, then, for the
/// disabled, replica and always modes, the ALTER EVENT TRIGGER statement that sets the mode
/// (statements separated by CR LF). Throws EPostgreSQLDDL for a missing trigger, a blank name,
/// event or function, an event PostgreSQL does not have, tags that are not a JSON array of
/// strings, or an unknown mode; tags that are not JSON at all mean no filter.
std::string CreateEventTriggerSQL(const TPostgreSQLModelEventTrigger* ATrigger);

} // namespace PostgreSQL::DDL

} // namespace orv
