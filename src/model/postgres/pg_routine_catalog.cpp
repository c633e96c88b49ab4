/*
 * Builds the query that reads functions, procedures and plain aggregates, and turns its result
 * rows into decoded routines. RoutineColumns pairs each SQL expression with a row member;
 * RoutineCatalogQuery selects from that table, RoutineRowFromResult reads a row back through the
 * same table, and RoutineFromRow decodes the kind code. PostgreSQL has no function that prints an
 * aggregate's definition, so the helpers at the top assemble CREATE AGGREGATE as one large SQL
 * expression that the server evaluates per row.
 */
#include "model/postgres/pg_routine_catalog.h"

#include "model/postgres/pg_catalog_columns.h"
#include "model/postgres/pg_catalog_sql.h"

#include <stdexcept>

namespace orv {

std::string TPostgreSQLRoutine::DisplayIdentity() const {
  return SchemaName + "." + Name + "(" + IdentityArguments + ")";
}

namespace PostgreSQL::RoutineCatalog {

namespace {

// An SQL expression, not a C++ line break: the server makes the character while it builds the
// definition text.
const std::string kLineFeed = "pg_catalog.chr(10)";

/// ", LF  NAME = value" when Value (an SQL text expression) is not NULL, else ''.
std::string OptionalPart(const std::string& Name, const std::string& Value) {
  // In SQL, || with a NULL operand gives NULL, so a NULL value takes the comma, the line break and
  // the name with it, and coalesce turns the whole part into ''. A transition space of 64 gives ",
  // LF  SSPACE = 64"; a space of 0 is NULL by way of SizeValue and gives ''.
  return "coalesce(',' || " + kLineFeed + " || '  " + Name + " = ' || " + Value + ", '')";
}

/// ", LF  NAME" when Condition holds, else ''.
std::string OptionalFlag(const std::string& Name, const std::string& Condition) {
  // A condition that is NULL takes the else branch too, so the part never turns the whole
  // definition into NULL.
  return "case when " + Condition + " then ',' || " + kLineFeed + " || '  " + Name +
         "' else '' end";
}

// The case has no else: code 'r' gives NULL, and OptionalPart then leaves the modifier out.
std::string ModifyValue(const std::string& Column) {
  return "case " + Column + " when 's' then 'SHAREABLE' when 'w' then 'READ_WRITE' end";
}

// An aggregate without such a type stores OID 0, which becomes NULL here so that OptionalPart
// drops the part.
std::string TypeValue(const std::string& Column) {
  return "case when " + Column + " <> 0 then pg_catalog.format_type(" + Column + ", null) end";
}

// A size of 0 means that the server uses its default estimate, so it becomes NULL and is not
// written.
std::string SizeValue(const std::string& Column) {
  return "case when " + Column + " <> 0 then " + Column + "::pg_catalog.text end";
}

// The support function columns of pg_aggregate are of type regproc; the cast gives the lookup a
// plain OID to compare with.
std::string FunctionValue(const std::string& Column) {
  return Sql::FunctionNameByOid(Column + "::pg_catalog.oid");
}

// Operators cannot be written as quoted identifiers: "pg_catalog".">" is no SQL, while
// "pg_catalog".> is what CREATE AGGREGATE accepts.
std::string SortOperatorValue() {
  // An aggregate without a sort operator has aggsortop 0, which matches no row; the scalar
  // subquery is then NULL and SORTOP is left out.
  return "(select pg_catalog.quote_ident(op_ns.nspname) || '.' || op.oprname "
         "from pg_catalog.pg_operator op join pg_catalog.pg_namespace op_ns on op_ns.oid = "
         "op.oprnamespace where op.oid = ag.aggsortop)";
}

/// The CREATE AGGREGATE text of the plain aggregate in p and ag.
std::string AggregateDefinition() {
  // SFUNC and STYPE come first and carry no optional comma, so each later part can start with its
  // own. An aggregate without arguments is written as name(*). The coalesce around SFUNC matters
  // because a single NULL operand would make the entire definition NULL.
  std::string sql = "'CREATE AGGREGATE ' || " + Sql::QuotedName("n.nspname", "p.proname") +
                    " || '(' || case when p.pronargs = 0 then '*' else "
                    "pg_catalog.pg_get_function_arguments(p.oid) end || ') (' || " +
                    kLineFeed + " || '  SFUNC = ' || coalesce(" + FunctionValue("ag.aggtransfn") +
                    ", '') || ',' || " + kLineFeed +
                    " || '  STYPE = ' || pg_catalog.format_type(ag.aggtranstype, null)";
  // Each entry yields either its text or '', so an arbitrary subset can follow STYPE without a
  // stray comma. A NULL initial value stays NULL through quote_literal and is dropped, while an
  // empty one is written as ''. Parallel code 'u' matches no branch, which leaves PARALLEL out and
  // so keeps CREATE AGGREGATE's default of UNSAFE.
  const std::string parts[] = {
      OptionalPart("SSPACE", SizeValue("ag.aggtransspace")),
      OptionalPart("FINALFUNC", FunctionValue("ag.aggfinalfn")),
      OptionalFlag("FINALFUNC_EXTRA", "ag.aggfinalextra"),
      OptionalPart("FINALFUNC_MODIFY", ModifyValue("ag.aggfinalmodify")),
      OptionalPart("COMBINEFUNC", FunctionValue("ag.aggcombinefn")),
      OptionalPart("SERIALFUNC", FunctionValue("ag.aggserialfn")),
      OptionalPart("DESERIALFUNC", FunctionValue("ag.aggdeserialfn")),
      OptionalPart("INITCOND", "pg_catalog.quote_literal(ag.agginitval)"),
      OptionalPart("MSFUNC", FunctionValue("ag.aggmtransfn")),
      OptionalPart("MINVFUNC", FunctionValue("ag.aggminvtransfn")),
      OptionalPart("MSTYPE", TypeValue("ag.aggmtranstype")),
      OptionalPart("MSSPACE", SizeValue("ag.aggmtransspace")),
      OptionalPart("MFINALFUNC", FunctionValue("ag.aggmfinalfn")),
      OptionalFlag("MFINALFUNC_EXTRA", "ag.aggmfinalextra"),
      OptionalPart("MFINALFUNC_MODIFY", ModifyValue("ag.aggmfinalmodify")),
      OptionalPart("MINITCOND", "pg_catalog.quote_literal(ag.aggminitval)"),
      OptionalPart("SORTOP", SortOperatorValue()),
      OptionalPart("PARALLEL",
                   "case p.proparallel when 's' then 'SAFE' when 'r' then 'RESTRICTED' end"),
  };
  for (const std::string& part : parts)
    sql += " || " + part;
  // The modifiers are 'r' (read only) by default: only the other two are written.
  return sql + " || " + kLineFeed + " || ');'";
}

using R = TPostgreSQLRoutineRow;

// Made on first use: the aggregate definition is built from the helpers above.
const TPostgreSQLCatalogColumns<R>& RoutineColumns() {
  // The kind and the definition carry a second expression for servers without pgcProcedures, where
  // prokind must not be named: the kind is then the constant 'f'. The case in the definition is
  // needed because pg_get_functiondef raises an error for an aggregate, which would fail the whole
  // query.
  static const TPostgreSQLCatalogColumns<R> columns = {
      {"oid", "p.oid", &R::Oid},
      {"schema_name", "n.nspname", &R::SchemaName},
      {"routine_name", "p.proname", &R::Name},
      {"owner_name", "o.rolname", &R::OwnerName},
      {"routine_kind", "p.prokind", &R::KindCode, TPostgreSQLCapability::pgcProcedures,
       "'f'::pg_catalog.\"char\""},
      {"identity_arguments", "pg_catalog.pg_get_function_identity_arguments(p.oid)",
       &R::IdentityArguments},
      {"result_type", "coalesce(pg_catalog.pg_get_function_result(p.oid), '')", &R::ResultType},
      {"language_name", "l.lanname", &R::LanguageName},
      {"definition",
       "case when p.prokind = 'a' then " + AggregateDefinition() +
           " else pg_catalog.pg_get_functiondef(p.oid) end",
       &R::Definition, TPostgreSQLCapability::pgcProcedures,
       "pg_catalog.pg_get_functiondef(p.oid)"},
  };
  return columns;
}

// The join to pg_aggregate is a left join, since functions and procedures have no row there. The
// text ends inside the where clause, so a caller must go on with "and" or "order by".
std::string CommonFrom() {
  return "from pg_catalog.pg_proc p "
         "left join pg_catalog.pg_aggregate ag on ag.aggfnoid = p.oid "
         "join pg_catalog.pg_namespace n on n.oid = p.pronamespace "
         "join pg_catalog.pg_roles o on o.oid = p.proowner "
         "join pg_catalog.pg_language l on l.oid = p.prolang "
         "where " +
         Sql::SystemSchemaClauses("n") + "and " +
         Sql::NotExtensionMember("pg_proc", "p.oid", "'e', 'i'");
}

} // namespace

std::string RoutineCatalogQuery(TPostgreSQLCapabilitySet Capabilities) {
  // identity_arguments is the output name from the select list, so the overloads of one name are
  // sorted by their argument text; the OID settles what is left.
  const std::string order = "order by n.nspname, p.proname, identity_arguments, p.oid";
  const std::string select = "select " + Columns::SelectList(RoutineColumns(), Capabilities) + " ";
  // Kind 'n' in aggkind is a plain aggregate; ordered-set and hypothetical-set aggregates are
  // skipped, as are window functions, whose prokind is 'w'.
  if (Capabilities.Contains(TPostgreSQLCapability::pgcProcedures))
    return select + CommonFrom() +
           "and (p.prokind in ('f', 'p') or (p.prokind = 'a' and ag.aggkind = 'n')) " + order;
  // Servers without prokind mark window functions in proiswindow, which newer servers lack;
  // reading the flag through the row's JSON form names no column either server may miss.
  return select + CommonFrom() +
         "and ag.aggfnoid is null "
         "and coalesce((pg_catalog.to_jsonb(p.*) ->> 'proiswindow')::boolean, false) = false "
         "and coalesce(pg_catalog.to_jsonb(p.*) ->> 'prokind', 'f') <> 'w' " +
         order;
}

TPostgreSQLRoutineRow RoutineRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(RoutineColumns(), Row);
}

// Window functions, code 'w', end in the exception too; the catalog query filters them out
// beforehand.
TPostgreSQLRoutineKind RoutineKindFromCode(char Code) {
  switch (Code) {
  case 'f': return TPostgreSQLRoutineKind::pgrkFunction;
  case 'p': return TPostgreSQLRoutineKind::pgrkProcedure;
  case 'a': return TPostgreSQLRoutineKind::pgrkAggregate;
  default:
    throw std::out_of_range("Unsupported PostgreSQL routine kind code: " + CodeText(Code));
  }
}

TPostgreSQLRoutine RoutineFromRow(TPostgreSQLRoutineRow Row) {
  // The row is moved into the base part of the routine, so the code is read from the new object
  // and not from Row.
  auto routine = Columns::Embedded<TPostgreSQLRoutine>(std::move(Row));
  routine.Kind = RoutineKindFromCode(routine.KindCode);
  return routine;
}

} // namespace PostgreSQL::RoutineCatalog

} // namespace orv
