/*
 * Builds PostgreSQL statement text and refuses input that cannot be written as a statement. The
 * quoting and checking helpers work on single values; CreateEventTriggerSQL combines them,
 * validating event and function before it appends the tag filter, the function call and, if
 * needed, a second statement for the mode. Failures surface as exceptions, so a caller never
 * receives half a statement.
 */
#include "model/postgres/pg_ddl.h"

#include "core/text_compare.h"
#include "db/dialect_traits.h"
#include "model/postgres/pg_identifier.h"
#include "model/postgres/pg_model_triggers.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace orv::PostgreSQL::DDL {

static constexpr const char* kCRLF = "\r\n";

static std::string Q(const std::string& Name) { return TPostgreSQLIdentifier::Quote(Name); }

std::string QuoteLiteral(const std::string& Text) {
  // libpq would cut the statement at the zero byte, leaving SQL other than the one built.
  if (Text.find('\0') != std::string::npos)
    throw EPostgreSQLDDL("PostgreSQL literal cannot contain a zero byte");
  return db::QuoteLiteralFor(db::TDbProvider::dpPostgres, Text);
}

std::string QualifiedNameSQL(const std::string& SchemaName, const std::string& ObjectName) {
  return TPostgreSQLQualifiedName::Create(SchemaName, ObjectName).ToSQL();
}

std::string TrimSQLText(const std::string& Value) {
  // The cast matters where char is signed: bytes of 0x80 and above would be negative, compare as
  // below 0x20, and UTF-8 letters at either end of a name would be trimmed away.
  auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  size_t begin = 0;
  size_t end = Value.size();
  while (begin < end && is_blank(Value[begin]))
    ++begin;
  while (end > begin && is_blank(Value[end - 1]))
    --end;
  return Value.substr(begin, end - begin);
}

void RequireText(const std::string& Value, const std::string& Label) {
  // Trimming also strips zero bytes, so a value made up only of them is reported as empty; the
  // second check catches a zero byte among other characters.
  if (TrimSQLText(Value).empty())
    throw EPostgreSQLDDL(Label + " cannot be empty");
  if (Value.find('\0') != std::string::npos)
    throw EPostgreSQLDDL(Label + " cannot contain a zero byte");
}

static bool IsEventTriggerEvent(const std::string& EventName) {
  static constexpr std::array<std::string_view, 5> kEvents = {
      "ddl_command_start", "ddl_command_end", "sql_drop", "table_rewrite", "login"};
  const std::string lower = LowerCaseAscii(TrimSQLText(EventName));
  for (const std::string_view event : kEvents)
    if (lower == event)
      return true;
  return false;
}

// " WHEN TAG IN (...)" for a non-empty JSON array of tag names; text that is no JSON at all
// (the empty text included) filters nothing.
static std::string TagFilterSQL(const std::string& TagsJSON) {
  // With exceptions turned off, a parse failure comes back as a discarded value, which the next
  // test treats as "no filter".
  const nlohmann::json tags = nlohmann::json::parse(TagsJSON, nullptr, /*allow_exceptions=*/false);
  if (tags.is_discarded())
    return {};
  if (!tags.is_array())
    throw EPostgreSQLDDL("PostgreSQL event trigger tags must be a JSON array");
  if (tags.empty())
    return {};
  // The array ["CREATE TABLE", "DROP TABLE"] becomes WHEN TAG IN ('CREATE TABLE', 'DROP TABLE').
  // An empty array has already returned, because IN () is not valid SQL.
  std::string text = " WHEN TAG IN (";
  for (size_t tag_idx = 0; tag_idx < tags.size(); ++tag_idx) {
    if (!tags[tag_idx].is_string())
      throw EPostgreSQLDDL("PostgreSQL event trigger tags must contain strings");
    if (tag_idx > 0)
      text += ", ";
    text += QuoteLiteral(tags[tag_idx].get<std::string>());
  }
  return text + ")";
}

// The ALTER clause that sets a mode other than the normal one; empty for origin or no mode.
static std::string ModeClause(const std::string& EnabledMode) {
  const std::string mode = LowerCaseAscii(TrimSQLText(EnabledMode));
  if (mode.empty() || mode == "origin")
    return {};
  if (mode == "disabled")
    return "DISABLE";
  if (mode == "replica")
    return "ENABLE REPLICA";
  if (mode == "always")
    return "ENABLE ALWAYS";
  throw EPostgreSQLDDL("Unsupported PostgreSQL event trigger mode: " + EnabledMode);
}

std::string CreateEventTriggerSQL(const TPostgreSQLModelEventTrigger* ATrigger) {
  if (!ATrigger || TrimSQLText(ATrigger->GetName()).empty())
    throw EPostgreSQLDDL("PostgreSQL event trigger name cannot be empty");
  const TPostgreSQLModelEventTrigger& trigger = *ATrigger;
  RequireText(trigger.EventName, "PostgreSQL event trigger event");
  // The event is written into the statement without quotes, so a text outside the fixed list has
  // to stop here. Case and outer blanks do not matter: " SQL_Drop " passes and is written as
  // SQL_Drop, which the server folds to lower case.
  if (!IsEventTriggerEvent(trigger.EventName))
    throw EPostgreSQLDDL("Unsupported PostgreSQL event trigger event: " + trigger.EventName);
  // For an event trigger, OwnerOwner and OwnerName hold the schema and name of the function it
  // runs.
  RequireText(trigger.OwnerOwner, "PostgreSQL event trigger function schema");
  RequireText(trigger.OwnerName, "PostgreSQL event trigger function name");
  // A zero byte inside the trigger name is found by Q, so it throws EPostgreSQLIdentifier, not
  // EPostgreSQLDDL.
  const std::string name = Q(trigger.GetName());
  std::string text = "CREATE EVENT TRIGGER " + name + " ON " + TrimSQLText(trigger.EventName);
  text += TagFilterSQL(trigger.TagsJSON);
  text += kCRLF;
  text += "EXECUTE FUNCTION " + QualifiedNameSQL(trigger.OwnerOwner, trigger.OwnerName) + "();";
  // The mode is checked before anything is returned, so an unknown one never yields a text.
  const std::string clause = ModeClause(trigger.EnabledMode);
  // The parentheses make the right side a std::string first; kCRLF is a plain char pointer and
  // could not be added to a string literal.
  if (!clause.empty())
    text += kCRLF + ("ALTER EVENT TRIGGER " + name + " " + clause + ";");
  return text;
}

} // namespace orv::PostgreSQL::DDL
