// The CREATE EVENT TRIGGER text composed from an event trigger's parts, and its refusals.

#include "model/postgres/pg_ddl.h"

#include "model/postgres/pg_identifier.h"
#include "model/postgres/pg_model_triggers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv {
namespace {

using PostgreSQL::DDL::CreateEventTriggerSQL;

// Builds a trigger that is valid apart from what the arguments make of it. Its name holds a space
// and double quotes, so each statement composed from it also exercises identifier quoting.
// OwnerOwner and OwnerName end up as the schema and name of the executed function,
// "ops"."log_ddl".
std::unique_ptr<TPostgreSQLModelEventTrigger>
Trigger(const std::string& Event, const std::string& Tags, const std::string& Mode) {
  auto trigger = std::make_unique<TPostgreSQLModelEventTrigger>();
  trigger->SetName("audit \"ddl\"");
  trigger->EventName = Event;
  trigger->TagsJSON = Tags;
  trigger->EnabledMode = Mode;
  trigger->OwnerOwner = "ops";
  trigger->OwnerName = "log_ddl";
  return trigger;
}

TEST(PostgreSQLEventTriggerSQL, ComposesTheStatementFromItsParts) {
  struct TCase {
    const char* Event;
    const char* Tags;
    const char* Mode;
    const char* Expected;
  };
  // Each quote inside the name is doubled and the whole is wrapped once more, so audit "ddl"
  // becomes "audit ""ddl""".
  const std::string head = "CREATE EVENT TRIGGER \"audit \"\"ddl\"\"\" ON ";
  const std::string exec = "\r\nEXECUTE FUNCTION \"ops\".\"log_ddl\"();";
  // Blanks around an event go but its letter case stays, so " SQL_DROP " gives SQL_DROP. Tags that
  // are empty, an empty array or unparsable text add no WHEN clause. An empty mode acts like
  // origin, and modes match in any letter case.
  const TCase cases[] = {
      {"ddl_command_start", "[]", "origin", "ddl_command_start"},
      {" SQL_DROP ", "", "", "SQL_DROP"},
      {"ddl_command_end", "not json", "Origin", "ddl_command_end"},
      {"ddl_command_end", R"(["CREATE TABLE", "it's"])", "origin",
       "ddl_command_end WHEN TAG IN ('CREATE TABLE', 'it''s')"},
      {"table_rewrite", "[]", "DISABLED", "table_rewrite|DISABLE"},
      {"login", "[]", "replica", "login|ENABLE REPLICA"},
      {"sql_drop", "[]", "always", "sql_drop|ENABLE ALWAYS"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Event) + " / " + c.Tags + " / " + c.Mode);
    std::string expected = c.Expected;
    std::string alter;
    // Text after the bar is the action of a second statement: "login|ENABLE REPLICA" expects event
    // login plus an ALTER EVENT TRIGGER ending in ENABLE REPLICA. The action must be copied out
    // before resize cuts it off.
    if (const size_t bar = expected.find('|'); bar != std::string::npos) {
      alter = "\r\nALTER EVENT TRIGGER \"audit \"\"ddl\"\"\" " + expected.substr(bar + 1) + ";";
      expected.resize(bar);
    }
    const auto trigger = Trigger(c.Event, c.Tags, c.Mode);
    EXPECT_EQ(CreateEventTriggerSQL(trigger.get()), head + expected + exec + alter);
  }
}

TEST(PostgreSQLEventTriggerSQL, RefusesWhatCannotBeScripted) {
  struct TCase {
    const char* Field;
    const char* Value;
    const char* Message;
  };
  // A name of blanks or a tab counts as empty. Tags that parse as JSON but are no array of strings
  // are refused, unlike the unparsable text accepted above.
  const TCase cases[] = {
      {"name", " ", "PostgreSQL event trigger name cannot be empty"},
      {"event", "", "PostgreSQL event trigger event cannot be empty"},
      {"event", "ddl_command", "Unsupported PostgreSQL event trigger event: ddl_command"},
      {"schema", "", "PostgreSQL event trigger function schema cannot be empty"},
      {"function", "\t", "PostgreSQL event trigger function name cannot be empty"},
      {"tags", R"({"tag": "CREATE TABLE"})", "PostgreSQL event trigger tags must be a JSON array"},
      {"tags", R"(["CREATE TABLE", 7])", "PostgreSQL event trigger tags must contain strings"},
      {"mode", "sometimes", "Unsupported PostgreSQL event trigger mode: sometimes"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + " = " + c.Value);
    // Each case spoils one field of a fresh, valid trigger, so the refusal can only come from that
    // field.
    const auto owned = Trigger("ddl_command_end", "[]", "origin");
    TPostgreSQLModelEventTrigger& trigger = *owned;
    const std::string field = c.Field;
    if (field == "name")
      trigger.SetName(c.Value);
    else if (field == "event")
      trigger.EventName = c.Value;
    else if (field == "schema")
      trigger.OwnerOwner = c.Value;
    else if (field == "function")
      trigger.OwnerName = c.Value;
    else if (field == "tags")
      trigger.TagsJSON = c.Value;
    else
      trigger.EnabledMode = c.Value;
    try {
      CreateEventTriggerSQL(&trigger);
      ADD_FAILURE() << "no refusal";
    } catch (const EPostgreSQLDDL& error) {
      // The std::string makes this compare the text; two char pointers would be compared by
      // address.
      EXPECT_EQ(std::string(error.what()), c.Message);
    }
  }
  EXPECT_THROW(CreateEventTriggerSQL(nullptr), EPostgreSQLDDL);
  // A zero byte inside a name is refused by the identifier quoting itself.
  const auto zero = Trigger("sql_drop", "[]", "origin");
  // The explicit length keeps the zero byte. Without it the string would end there and the name
  // would be a plain "a".
  zero->SetName(std::string("a\0b", 3));
  EXPECT_THROW(CreateEventTriggerSQL(zero.get()), EPostgreSQLIdentifier);
}

} // namespace
} // namespace orv
