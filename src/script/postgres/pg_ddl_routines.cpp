// The PostgreSQL statements about functions, aggregates, procedures, table triggers, rewrite
// rules and event triggers.

#include "script/postgres/pg_ddl_builders.h"

#include "script/postgres/pg_ddl_text.h"

#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_triggers.h"

namespace orv::PostgreSQL::DDL {

using namespace Text;

// Turns a nullable pointer into a reference, so the builders check for null once, at the top. The
// exception carries the parameter name, which must therefore match the caller's signature. The
// reference points at the caller's object; nothing is copied.
template <class T> static const T& RequireArgument(const T* AObject, const char* ParameterName) {
  if (!AObject)
    throw EArgumentNilException(ParameterName);
  return *AObject;
}

/// Throws EPostgreSQLDDL when pass-through text holds a zero byte, at which libpq would cut
/// the statement.
static void RequireNoZeroByte(const std::string& Text, const std::string& Label) {
  if (Text.find('\0') != std::string::npos)
    throw EPostgreSQLDDL(Label + " cannot contain a zero byte");
}

// Works for any model type with GetOwner, GetName and IdentityArguments, here functions and
// procedures. GetOwner supplies the schema, whereas the owning role is the separate RoleOwner
// field. The argument types tell overloads apart, so for arguments "integer" the result ends in
// "(integer)".
template <class T> static std::string RoutineSignature(const T& Routine) {
  RequireNoZeroByte(Routine.IdentityArguments, "PostgreSQL routine identity arguments");
  return QualifiedNameSQL(Routine.GetOwner(), Routine.GetName()) + "(" + Routine.IdentityArguments +
         ")";
}

// The leading blank lets callers append the result directly; for any other value nothing is added,
// and PostgreSQL falls back to RESTRICT.
static std::string CascadeClause(TPostgreSQLCascade ACascade) {
  return ACascade == TPostgreSQLCascade::pgcCascade ? " CASCADE" : "";
}

// Aggregates share the function model, but PostgreSQL refuses DROP FUNCTION and ALTER FUNCTION on
// them, so the drop, owner and rename builders take their keyword from here.
static const char* FunctionKeyword(const TPostgreSQLModelFunction& Function) {
  return Function.FunctionType == TFunctionType::ftAggregate ? "AGGREGATE " : "FUNCTION ";
}

// Functions and aggregates.

std::string CreateFunctionSQL(const TPostgreSQLModelFunction* AFunction) {
  const auto& function = RequireArgument(AFunction, "AFunction");
  // The statement is the model's own definition, so aggregates need no separate case here; an
  // empty definition throws, with the display name in the message.
  return TerminatedDefinitionSQL(function.Definition(),
                                 "PostgreSQL function " + function.DisplayName());
}

std::string DropFunctionSQL(const TPostgreSQLModelFunction* AFunction, TPostgreSQLCascade ACascade) {
  const auto& function = RequireArgument(AFunction, "AFunction");
  return std::string("DROP ") + FunctionKeyword(function) + RoutineSignature(function) +
         CascadeClause(ACascade) + ";";
}

// The new owner is read from the model itself, so the object passed in must already carry the
// wanted RoleOwner. A missing owner is refused before any text is built.
std::string AlterFunctionOwnerSQL(const TPostgreSQLModelFunction* AFunction) {
  const auto& function = RequireArgument(AFunction, "AFunction");
  RequireText(function.RoleOwner, "PostgreSQL routine owner");
  return std::string("ALTER ") + FunctionKeyword(function) + RoutineSignature(function) +
         " OWNER TO " + Q(function.RoleOwner) + ";";
}

// The signature comes from the target function, which is the one found in the database;
// ASourceName is the name it gets. The new name stands without a schema because RENAME TO can't
// move a routine to another schema.
std::string RenameFunctionSQL(const TPostgreSQLModelFunction* ATargetFunction,
                              const std::string& ASourceName) {
  const auto& function = RequireArgument(ATargetFunction, "ATargetFunction");
  RequireText(ASourceName, "PostgreSQL source function name");
  return std::string("ALTER ") + FunctionKeyword(function) + RoutineSignature(function) +
         " RENAME TO " + Q(ASourceName) + ";";
}

// Procedures.

std::string CreateProcedureSQL(const TPostgreSQLModelProcedure* AProcedure) {
  const auto& procedure = RequireArgument(AProcedure, "AProcedure");
  return TerminatedDefinitionSQL(procedure.Definition(),
                                 "PostgreSQL procedure " + procedure.DisplayName());
}

// Procedures have a single keyword, so no choice like FunctionKeyword is needed; the signature
// still carries the arguments, since procedures can be overloaded too.
std::string DropProcedureSQL(const TPostgreSQLModelProcedure* AProcedure,
                             TPostgreSQLCascade ACascade) {
  const auto& procedure = RequireArgument(AProcedure, "AProcedure");
  return "DROP PROCEDURE " + RoutineSignature(procedure) + CascadeClause(ACascade) + ";";
}

std::string AlterProcedureOwnerSQL(const TPostgreSQLModelProcedure* AProcedure) {
  const auto& procedure = RequireArgument(AProcedure, "AProcedure");
  RequireText(procedure.RoleOwner, "PostgreSQL procedure owner");
  return "ALTER PROCEDURE " + RoutineSignature(procedure) + " OWNER TO " +
         Q(procedure.RoleOwner) + ";";
}

// Same direction as RenameFunctionSQL: the model gives the present name and arguments, the string
// gives the new name.
std::string RenameProcedureSQL(const TPostgreSQLModelProcedure* ATargetProcedure,
                               const std::string& ASourceName) {
  const auto& procedure = RequireArgument(ATargetProcedure, "ATargetProcedure");
  RequireText(ASourceName, "PostgreSQL source procedure name");
  return "ALTER PROCEDURE " + RoutineSignature(procedure) + " RENAME TO " + Q(ASourceName) + ";";
}

// Table triggers.

/// The ALTER TABLE clause that gives a trigger a mode other than the normal one, or empty.
static std::string TriggerModeClause(const std::string& EnabledMode) {
  if (SameText(EnabledMode, "disabled"))
    return "DISABLE";
  if (SameText(EnabledMode, "replica"))
    return "ENABLE REPLICA";
  if (SameText(EnabledMode, "always"))
    return "ENABLE ALWAYS";
  // Any other mode, the normal one included, yields no clause, and the trigger keeps the state
  // CREATE TRIGGER gives it.
  return {};
}

// Can return two statements, because CREATE TRIGGER has no syntax for the firing mode. The ALTER
// TABLE has to follow the definition, since it names the trigger just created. With mode
// "disabled" the second statement ends in DISABLE TRIGGER and the quoted name; in the normal mode
// only the definition is returned.
std::string CreateTriggerSQL(const TPostgreSQLModelTrigger* ATrigger) {
  const auto& trigger = RequireArgument(ATrigger, "ATrigger");
  std::string text =
      TerminatedDefinitionSQL(trigger.Definition(), "PostgreSQL trigger " + trigger.DisplayName());
  const std::string clause = TriggerModeClause(trigger.EnabledMode);
  if (!clause.empty())
    text += kCRLF + ("ALTER TABLE " + QualifiedNameSQL(trigger.OwnerOwner, trigger.OwnerName) + " " +
                     clause + " TRIGGER " + Q(trigger.GetName()) + ";");
  return text;
}

// A trigger name is unique only within its table, so the table must be named as well. OwnerOwner
// is the table's schema and OwnerName the table.
std::string DropTriggerSQL(const TPostgreSQLModelTrigger* ATrigger) {
  const auto& trigger = RequireArgument(ATrigger, "ATrigger");
  return "DROP TRIGGER " + Q(trigger.GetName()) + " ON " +
         QualifiedNameSQL(trigger.OwnerOwner, trigger.OwnerName) + ";";
}

// Rewrite rules.

std::string CreateRuleSQL(const TPostgreSQLModelRule* ARule) {
  const auto& rule = RequireArgument(ARule, "ARule");
  return TerminatedDefinitionSQL(rule.Definition(), "PostgreSQL rewrite rule " + rule.DisplayName());
}

// Like triggers, rules are named per relation, so the ON part is required to find the right one.
std::string DropRuleSQL(const TPostgreSQLModelRule* ARule) {
  const auto& rule = RequireArgument(ARule, "ARule");
  return "DROP RULE " + Q(rule.GetName()) + " ON " +
         QualifiedNameSQL(rule.RelationSchema, rule.RelationName) + ";";
}

// Event triggers.

static const TPostgreSQLModelEventTrigger& RequireEventTrigger(
    const TPostgreSQLModelEventTrigger* AEventTrigger) {
  if (!AEventTrigger || IsBlank(AEventTrigger->GetName()))
    throw EPostgreSQLDDL("PostgreSQL event trigger name cannot be empty");
  return *AEventTrigger;
}

// Event triggers belong to the whole database, so the name has neither a schema nor an ON part.
std::string DropEventTriggerSQL(const TPostgreSQLModelEventTrigger* AEventTrigger) {
  return "DROP EVENT TRIGGER " + Q(RequireEventTrigger(AEventTrigger).GetName()) + ";";
}

std::string AlterEventTriggerOwnerSQL(const TPostgreSQLModelEventTrigger* AEventTrigger) {
  const auto& trigger = RequireEventTrigger(AEventTrigger);
  RequireText(trigger.RoleOwner, "PostgreSQL event trigger owner");
  return "ALTER EVENT TRIGGER " + Q(trigger.GetName()) + " OWNER TO " + Q(trigger.RoleOwner) + ";";
}

} // namespace orv::PostgreSQL::DDL
