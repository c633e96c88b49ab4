// The PostgreSQL statements about functions, procedures, triggers, rules and event triggers.

#include "script/postgres/pg_ddl_builders.h"

#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_triggers.h"

#include "pg_script_test_support.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace PostgreSQL::DDL;
using test::Outcome;

// Checks the statements for functions, procedures, triggers, rules and event triggers against
// exact expected text. CREATE for routines, table triggers and rules starts from the definition
// stored in the model, while DROP, ALTER and the whole event trigger statement are put together
// from separate fields. The objects therefore often hold a definition that disagrees with their
// name, to show which source a builder reads. RunCases compares each lambda's outcome in list
// order, and one table relies on that order because its later rows change a shared object.
void RunCases(const std::vector<test::TBuilderCase>& Cases) {
  for (const test::TBuilderCase& c : Cases) {
    SCOPED_TRACE(c.Label);
    // A refusal is compared like ordinary text, as class name, colon and message, so each row
    // checks both the exception type and its wording.
    EXPECT_EQ(Outcome(c.Build), c.Expected);
  }
}

// Covers both routine families side by side, because their messages and keywords differ only in
// small words that are easy to mix up: FUNCTION, AGGREGATE, PROCEDURE, and "routine owner" against
// "procedure owner".
TEST(PostgreSQLDDLRoutineTest, FunctionsAggregatesAndProcedures) {
  TPostgreSQLModelFunction function, aggregate, blank;
  function.SetOwner("s");
  // The definition below names the function s.f. CREATE is expected to repeat that text, while
  // DROP and ALTER must use this name, quoted so that its capitals survive.
  function.SetName("MixedCase");
  function.IdentityArguments = "a integer";
  function.RoleOwner = "o";
  // The text ends in a line feed and has no semicolon; the expected statement drops the first and
  // adds the second. The semicolon-free body between the $$ marks stays untouched.
  function.SetDefinition("CREATE FUNCTION s.f(a integer) RETURNS integer AS $$ select 1 $$ LANGUAGE sql\n");
  aggregate.SetOwner("s");
  aggregate.SetName("agg");
  aggregate.IdentityArguments = "integer";
  // The type alone switches the keyword from FUNCTION to AGGREGATE in DROP and ALTER. No role
  // owner is set on this object, which is what the blank-owner row relies on.
  aggregate.FunctionType = TFunctionType::ftAggregate;
  blank.SetOwner("s");
  blank.SetName("b");
  // Whitespace counts as no definition. The arguments are left empty, so the message must still
  // show the parentheses: s.b().
  blank.SetDefinition(" ");
  TPostgreSQLModelProcedure procedure;
  procedure.SetOwner("s");
  procedure.SetName("p");
  // The IN mode is part of the stored arguments and must be kept in DROP and ALTER, although the
  // definition below writes the arguments without it.
  procedure.IdentityArguments = "IN n integer";
  // This definition already ends in a semicolon, so it must come back unchanged and not with a
  // second one.
  procedure.SetDefinition("CREATE PROCEDURE s.p(n integer) LANGUAGE sql AS $$ select 1 $$;");
  TPostgreSQLModelProcedure blank_procedure;
  blank_procedure.SetOwner("s");
  blank_procedure.SetName("q");
  // The arguments belong in the refusal, s.q(n integer), so that overloads of one name can be told
  // apart.
  blank_procedure.IdentityArguments = "n integer";
  const auto none = TPostgreSQLCascade::pgcNoCascade;
  // A null object raises EArgumentNilException with the builder's parameter name, whereas a blank
  // value inside an object raises EPostgreSQLDDL. In the rename builders the object is the target
  // and the string is the new name, which messages call the source name.
  RunCases({
      {"blank procedure definition names the procedure", [&] { return CreateProcedureSQL(&blank_procedure); },
       "EPostgreSQLDDL: PostgreSQL procedure s.q(n integer) definition cannot be empty"},
      {"missing procedure", [] { return CreateProcedureSQL(nullptr); }, "EArgumentNilException: AProcedure"},
      {"create adds the final semicolon", [&] { return CreateFunctionSQL(&function); },
       "CREATE FUNCTION s.f(a integer) RETURNS integer AS $$ select 1 $$ LANGUAGE sql;"},
      {"blank definition names the function", [&] { return CreateFunctionSQL(&blank); },
       "EPostgreSQLDDL: PostgreSQL function s.b() definition cannot be empty"},
      {"missing function", [] { return CreateFunctionSQL(nullptr); }, "EArgumentNilException: AFunction"},
      {"drop function", [&] { return DropFunctionSQL(&function, none); },
       "DROP FUNCTION \"s\".\"MixedCase\"(a integer);"},
      {"drop aggregate", [&] { return DropFunctionSQL(&aggregate, TPostgreSQLCascade::pgcCascade); },
       "DROP AGGREGATE \"s\".\"agg\"(integer) CASCADE;"},
      {"function owner", [&] { return AlterFunctionOwnerSQL(&function); },
       "ALTER FUNCTION \"s\".\"MixedCase\"(a integer) OWNER TO \"o\";"},
      {"aggregate owner blank", [&] { return AlterFunctionOwnerSQL(&aggregate); },
       "EPostgreSQLDDL: PostgreSQL routine owner cannot be empty"},
      {"rename aggregate", [&] { return RenameFunctionSQL(&aggregate, "a\"g"); },
       "ALTER AGGREGATE \"s\".\"agg\"(integer) RENAME TO \"a\"\"g\";"},
      {"rename missing", [] { return RenameFunctionSQL(nullptr, "x"); },
       "EArgumentNilException: ATargetFunction"},
      {"rename blank", [&] { return RenameFunctionSQL(&function, ""); },
       "EPostgreSQLDDL: PostgreSQL source function name cannot be empty"},
      {"create procedure", [&] { return CreateProcedureSQL(&procedure); },
       "CREATE PROCEDURE s.p(n integer) LANGUAGE sql AS $$ select 1 $$;"},
      {"drop procedure", [&] { return DropProcedureSQL(&procedure, none); },
       "DROP PROCEDURE \"s\".\"p\"(IN n integer);"},
      {"procedure owner blank", [&] { return AlterProcedureOwnerSQL(&procedure); },
       "EPostgreSQLDDL: PostgreSQL procedure owner cannot be empty"},
      {"rename procedure", [&] { return RenameProcedureSQL(&procedure, "q"); },
       "ALTER PROCEDURE \"s\".\"p\"(IN n integer) RENAME TO \"q\";"},
      {"procedure missing", [] { return DropProcedureSQL(nullptr, TPostgreSQLCascade::pgcNoCascade); },
       "EArgumentNilException: AProcedure"},
      {"rename procedure missing", [] { return RenameProcedureSQL(nullptr, "q"); },
       "EArgumentNilException: ATargetProcedure"},
      {"rename procedure to a blank name", [&] { return RenameProcedureSQL(&procedure, ""); },
       "EPostgreSQLDDL: PostgreSQL source procedure name cannot be empty"},
  });
}

// A stored definition does not carry the trigger's enabled state, so the state has to follow as a
// second ALTER TABLE statement when it is not the ordinary one.
TEST(PostgreSQLDDLTriggerTest, TriggersAndRules) {
  // Builds triggers that differ only in their mode, so a difference between two rows can come only
  // from the mode. The caller owns each object and passes the raw pointer to the builder.
  auto trigger = [](const char* Mode) {
    auto object = std::make_unique<TPostgreSQLModelTrigger>();
    object->SetOwner("s");
    // The apostrophe must stay single, since the name is written as a quoted identifier and not as
    // a literal.
    object->SetName("a'b");
    // For a table trigger these two fields name the table, and they supply the ON "s"."t" part of
    // DROP TRIGGER and the table of the ALTER statement.
    object->OwnerOwner = "s";
    object->OwnerName = "t";
    object->EnabledMode = Mode;
    object->SetDefinition("CREATE TRIGGER \"a'b\" BEFORE UPDATE ON s.t FOR EACH ROW EXECUTE FUNCTION f()");
    return object;
  };
  // The stored definition plus the final semicolon. Rows with a mode append their ALTER statement
  // to it after a CRLF.
  const std::string create =
      "CREATE TRIGGER \"a'b\" BEFORE UPDATE ON s.t FOR EACH ROW EXECUTE FUNCTION f();";
  // Modes are matched in any case, as "Disabled" and "ALWAYS" show. Both "origin" and the
  // unrecognised "sometimes" give the CREATE statement alone.
  auto origin = trigger("origin"), disabled = trigger("Disabled"), replica = trigger("replica"),
       always = trigger("ALWAYS"), odd = trigger("sometimes");
  auto zero_trigger = trigger("disabled");
  // The length 16 counts the zero byte: 6 for CREATE, 1 for the zero, 9 for the rest. Without it
  // the string would end after CREATE. The disabled mode shows that a refused definition yields no
  // ALTER statement either.
  zero_trigger->SetDefinition(std::string("CREATE\0TRIGGER x", 16));
  TPostgreSQLModelRule rule;
  // The owner differs from the relation's schema on purpose: DROP RULE must say "rs"."rel", so a
  // builder that used the owner would fail the row.
  rule.SetOwner("own");
  rule.SetName("r");
  rule.RelationSchema = "rs";
  rule.RelationName = "rel";
  rule.SetDefinition("CREATE RULE r AS ON INSERT TO rs.rel DO ALSO NOTIFY x;");
  // Neither an owner nor a definition is set. The refusal must still identify the rule, by schema,
  // relation and name: rs.rel.r.
  TPostgreSQLModelRule blank_rule;
  blank_rule.SetName("r");
  blank_rule.RelationSchema = "rs";
  blank_rule.RelationName = "rel";
  RunCases({
      {"origin trigger alone", [&] { return CreateTriggerSQL(origin.get()); }, create},
      {"disabled in any case", [&] { return CreateTriggerSQL(disabled.get()); },
       create + "\r\nALTER TABLE \"s\".\"t\" DISABLE TRIGGER \"a'b\";"},
      {"replica", [&] { return CreateTriggerSQL(replica.get()); },
       create + "\r\nALTER TABLE \"s\".\"t\" ENABLE REPLICA TRIGGER \"a'b\";"},
      {"always", [&] { return CreateTriggerSQL(always.get()); },
       create + "\r\nALTER TABLE \"s\".\"t\" ENABLE ALWAYS TRIGGER \"a'b\";"},
      {"unknown mode writes no clause", [&] { return CreateTriggerSQL(odd.get()); }, create},
      {"trigger definition with a zero byte names the trigger", [&] { return CreateTriggerSQL(zero_trigger.get()); },
       "EPostgreSQLDDL: PostgreSQL trigger s.a'b definition contains a null character"},
      {"drop trigger", [&] { return DropTriggerSQL(origin.get()); },
       "DROP TRIGGER \"a'b\" ON \"s\".\"t\";"},
      {"missing trigger", [] { return CreateTriggerSQL(nullptr); }, "EArgumentNilException: ATrigger"},
      {"create rule", [&] { return CreateRuleSQL(&rule); },
       "CREATE RULE r AS ON INSERT TO rs.rel DO ALSO NOTIFY x;"},
      {"blank rule names it", [&] { return CreateRuleSQL(&blank_rule); },
       "EPostgreSQLDDL: PostgreSQL rewrite rule rs.rel.r definition cannot be empty"},
      {"drop rule names its relation", [&] { return DropRuleSQL(&rule); },
       "DROP RULE \"r\" ON \"rs\".\"rel\";"},
      {"missing rule", [] { return DropRuleSQL(nullptr); }, "EArgumentNilException: ARule"},
  });
}

// An event trigger has no stored definition in these cases; its statement is assembled from event,
// tags, function and mode, so each field needs checks of its own.
TEST(PostgreSQLDDLEventTriggerTest, EventTriggers) {
  struct TCase {
    const char* Label;
    const char* Event;
    const char* Tags;
    const char* Mode;
    // A std::string, unlike the other columns, because most expected texts are joined from the
    // shared pieces below when the table is built.
    std::string Expected;
  };
  const std::string head = "CREATE EVENT TRIGGER \"e\" ON ";
  // Begins with the line break, so a tag filter can stand between the event and this piece on the
  // first line.
  const std::string execute = "\r\nEXECUTE FUNCTION \"fs\".\"fn\"();";
  // Event names are matched in any case but written as stored after trimming, so " SQL_DROP "
  // gives SQL_DROP. Tags are decoded from JSON and quoted as literals. Text that does not parse
  // and an empty array both mean no filter, whereas valid JSON of the wrong shape is refused. An
  // unknown mode is refused too, unlike on a table trigger, where it only adds nothing.
  const TCase cases[] = {
      {"upper-case event, trimmed", " SQL_DROP ", "", "origin", head + "SQL_DROP" + execute},
      {"two tags", "ddl_command_end", R"(["CREATE TABLE", "it's"])", "",
       head + "ddl_command_end WHEN TAG IN ('CREATE TABLE', 'it''s')" + execute},
      {"empty array", "login", "[]", "", head + "login" + execute},
      {"invalid JSON filters nothing", "table_rewrite", "[\"a\"", "", head + "table_rewrite" + execute},
      {"replica: three lines", "ddl_command_start", "", "replica",
       head + "ddl_command_start" + execute + "\r\nALTER EVENT TRIGGER \"e\" ENABLE REPLICA;"},
      {"disabled", "sql_drop", "", "DISABLED",
       head + "sql_drop" + execute + "\r\nALTER EVENT TRIGGER \"e\" DISABLE;"},
      {"object tags", "sql_drop", R"({"tag": "x"})", "",
       "EPostgreSQLDDL: PostgreSQL event trigger tags must be a JSON array"},
      {"number tags", "sql_drop", "[1]", "", "EPostgreSQLDDL: PostgreSQL event trigger tags must contain strings"},
      {"nested array tags", "sql_drop", R"([["a"]])", "",
       "EPostgreSQLDDL: PostgreSQL event trigger tags must contain strings"},
      {"unknown event", "ddl_command", "", "", "EPostgreSQLDDL: Unsupported PostgreSQL event trigger event: ddl_command"},
      {"blank event", " ", "", "", "EPostgreSQLDDL: PostgreSQL event trigger event cannot be empty"},
      {"unknown mode", "sql_drop", "", "sometimes",
       "EPostgreSQLDDL: Unsupported PostgreSQL event trigger mode: sometimes"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TPostgreSQLModelEventTrigger trigger;
    trigger.SetName("e");
    trigger.EventName = c.Event;
    trigger.TagsJSON = c.Tags;
    trigger.EnabledMode = c.Mode;
    // Here the two owner fields name the function to execute, not a table as they do for a table
    // trigger.
    trigger.OwnerOwner = "fs";
    trigger.OwnerName = "fn";
    EXPECT_EQ(Outcome([&] { return CreateEventTriggerSQL(&trigger); }), c.Expected);
  }
  // The name is tested for blankness but written as stored.
  TPostgreSQLModelEventTrigger padded;
  padded.SetName(" e ");
  padded.EventName = "sql_drop";
  padded.OwnerOwner = "fs";
  // A blank function name stops only CREATE. DROP and the owner change must succeed on this same
  // object, since their statements do not mention the function.
  padded.OwnerName = " ";
  padded.RoleOwner = "o";
  TPostgreSQLModelEventTrigger trigger;
  trigger.SetName("é");
  // A reserved word works as a role name only because it is quoted: OWNER TO "select".
  trigger.RoleOwner = "select";
  // The order of the rows matters. The lambdas run one after another, and the last two change the
  // shared trigger: one sets its event so that the missing function schema is the next thing
  // found, the other blanks the owner. The row that expects OWNER TO "select" must stay ahead of
  // the latter. A null event trigger is reported as an empty name, not as a missing argument.
  RunCases({
      {"drop", [&] { return DropEventTriggerSQL(&trigger); }, "DROP EVENT TRIGGER \"é\";"},
      {"drop untrimmed", [&] { return DropEventTriggerSQL(&padded); }, "DROP EVENT TRIGGER \" e \";"},
      {"owner untrimmed", [&] { return AlterEventTriggerOwnerSQL(&padded); },
       "ALTER EVENT TRIGGER \" e \" OWNER TO \"o\";"},
      {"blank function name", [&] { return CreateEventTriggerSQL(&padded); },
       "EPostgreSQLDDL: PostgreSQL event trigger function name cannot be empty"},
      {"owner", [&] { return AlterEventTriggerOwnerSQL(&trigger); },
       "ALTER EVENT TRIGGER \"é\" OWNER TO \"select\";"},
      {"missing", [] { return DropEventTriggerSQL(nullptr); },
       "EPostgreSQLDDL: PostgreSQL event trigger name cannot be empty"},
      {"missing function schema", [&] { trigger.EventName = "sql_drop"; return CreateEventTriggerSQL(&trigger); },
       "EPostgreSQLDDL: PostgreSQL event trigger function schema cannot be empty"},
      {"owner blank", [&] { trigger.RoleOwner = " "; return AlterEventTriggerOwnerSQL(&trigger); },
       "EPostgreSQLDDL: PostgreSQL event trigger owner cannot be empty"},
  });
}

// Every routine, trigger and rule builder refuses a missing object first, naming its parameter.
TEST(PostgreSQLDDLRoutineTest, AMissingObjectIsRefusedByItsParameterName) {
  const auto none = TPostgreSQLCascade::pgcNoCascade;
  // Completes the null checks of the earlier tables, which already cover creating and renaming a
  // function, dropping and renaming a procedure, creating a trigger and dropping a rule. The other
  // arguments are valid or absent, so the null object is the only reason to refuse.
  RunCases({
      {"drop function", [&] { return DropFunctionSQL(nullptr, none); }, "EArgumentNilException: AFunction"},
      {"function owner", [] { return AlterFunctionOwnerSQL(nullptr); }, "EArgumentNilException: AFunction"},
      {"procedure owner", [] { return AlterProcedureOwnerSQL(nullptr); }, "EArgumentNilException: AProcedure"},
      {"create procedure", [] { return CreateProcedureSQL(nullptr); }, "EArgumentNilException: AProcedure"},
      {"drop trigger", [] { return DropTriggerSQL(nullptr); }, "EArgumentNilException: ATrigger"},
      {"create rule", [] { return CreateRuleSQL(nullptr); }, "EArgumentNilException: ARule"},
  });
}

} // namespace
} // namespace orv
