/*
 * Builds the catalog queries the loader sends to SQL Server, as lists of text lines put together
 * from a version, ready-made filters and load flags. A caller such as LoadUserDataTypes fills a
 * TSQLCatalogContext, passes the lines to OpenLines and reads the rows by column position, so the
 * order of a select list is a contract with the reading loop. Shared helpers add the
 * shipped-object test, the module joins and the bare filter; the builders open no connection and
 * change none of their arguments. Optional fragments carry their own commas and AND words, so the
 * place where a fragment is appended matters as much as its text.
 */
#include "loader/sqlserver/sql2005_module_text.h"

#include "loader/sqlserver/sql_server_version.h"

namespace orv {

using VS = TSQLVersionSet;

static bool In(const TSQLCatalogContext& C, VS Set) { return InVersionSet(C.Version, Set); }

// The object filter condition without the " AND " the context puts in front of it.
static std::string FilterCondition(const TSQLCatalogContext& C) {
  // The compare is exact, with case and both spaces: " AND s.name = N'x'" comes back as "s.name =
  // N'x'", and a text with any other start comes back whole. Statements without a fixed WHERE
  // condition need this bare form, because "WHERE  AND ..." would not parse.
  const std::string prefix = " AND ";
  if (C.ObjectFilter.rfind(prefix, 0) == 0)
    return C.ObjectFilter.substr(prefix.size());
  return C.ObjectFilter;
}

// Copies the lines of More behind those already there. More must not be the same vector as Lines,
// as a vector cannot insert a range of itself.
static void Append(std::vector<std::string>& Lines, const std::vector<std::string>& More) {
  Lines.insert(Lines.end(), More.begin(), More.end());
}

// Gives the select-list item IsMSShipped. FirstLine must open "CAST(Case When ... = 1 Then 1",
// because the lines added here only continue and close it. The last line has no trailing comma, so
// a column that follows has to bring a leading one, as ", sm.uses_native_compilation" does.
// WhenWord varies only in letter case, which means nothing to SQL.
std::vector<std::string> NotShippedColumn(const TSQLCatalogContext& C, const std::string& Alias,
                                          const std::string& FirstLine,
                                          const std::string& WhenWord) {
  // Without system objects the statement's own conditions deal with shipped rows, so a constant is
  // enough. It still fills the column, which keeps the positions of the later ones the same in
  // both modes.
  if (!C.LoadSystemObjects)
    return {"CAST(0 As bit) As IsMSShipped"};
  if (C.IgnoreExtendedProperties)
    return {FirstLine, "ELSE 0 END AS bit) As IsMSShipped"};
  // An object also counts as shipped when it carries the extended property
  // microsoft_database_tools_support. The subquery fixes class, object, minor id and name, so it
  // finds at most one row and can stand as a scalar value.
  return {FirstLine,
          WhenWord + " (Select major_id From sys.extended_properties WITH (NOLOCK) Where "
                     "major_id = " +
              Alias + ".object_id And minor_id = 0 And class = 1 ",
          "And name = N'microsoft_database_tools_support') IS Not Null Then 1 Else 0 End AS bit) "
          "As IsMSShipped"};
}

// The WHERE counterpart of NotShippedColumn: it repeats the same case expression and keeps the
// rows where it gives 0. The text begins with AND, so a condition must already stand before it.
// With system objects loaded the list is empty and nothing is filtered.
std::vector<std::string> NotShippedCondition(const TSQLCatalogContext& C,
                                             const std::string& Alias) {
  if (C.LoadSystemObjects)
    return {};
  std::vector<std::string> l = {"AND CAST(Case When " + Alias + ".is_ms_shipped = 1 Then 1"};
  // Both branches close the CASE and the CAST opened in the first line. For alias p with
  // properties ignored the whole reads: AND CAST(Case When p.is_ms_shipped = 1 Then 1 ELSE 0 END
  // AS bit) = 0.
  if (C.IgnoreExtendedProperties) {
    l.push_back("ELSE 0 END AS bit) = 0");
  } else {
    l.push_back("WHEN (Select major_id From sys.extended_properties WITH (NOLOCK) Where major_id "
                "= " +
                Alias + ".object_id And minor_id = 0 And class = 1 ");
    l.push_back("AND name = N'microsoft_database_tools_support') IS NOT Null THEN 1 Else 0 End AS "
                "bit) = 0");
  }
  return l;
}

// Joins both module catalogs under the fixed names sm and ssm, which the select lists combine as
// ISNULL(sm.x, ssm.x): the user module wins and the system module fills in. Left joins keep an
// object that has no row in either.
static const std::vector<std::string>& ModuleJoins(const std::string& Alias) {
  static const auto make = [](const std::string& A) {
    return std::vector<std::string>{"Left Join sys.sql_modules sm WITH (NOLOCK)",
                                    "On " + A + ".object_id = sm.object_id",
                                    "Left Join sys.system_sql_modules ssm WITH (NOLOCK)",
                                    "On " + A + ".object_id = ssm.object_id"};
  };
  // The four lists are built once and handed out by reference. An alias other than v, p or f
  // silently gets the lines for t, so a statement with a new alias needs its own entry here, or
  // its joins would name a table it does not have.
  static const std::vector<std::string> v = make("v"), p = make("p"), f = make("f"),
                                        t = make("t");
  return Alias == "v" ? v : Alias == "p" ? p : Alias == "f" ? f : t;
}

// Unlike the other module queries it has no fixed WHERE condition, so the conditions are collected
// first and the keyword is written only if there is one.
std::vector<std::string> ViewsStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {
      "Select v.object_id, v.name, s.name as owner,",
      "dp.name as principal, v.modify_date,",
      "ISNULL(sm.uses_quoted_identifier, ssm.uses_quoted_identifier) as quoted,",
      "ISNULL(sm.uses_ansi_nulls, ssm.uses_ansi_nulls) as ansi_nulls,",
      "ISNULL(sm.is_schema_bound, ssm.is_schema_bound) as schema_bound,",
      "v.has_opaque_metadata, v.with_check_option,",
      "ISNULL(sm.definition, ssm.definition) as definition,"};
  Append(l, NotShippedColumn(C, "v", "CAST(Case When v.is_ms_shipped = 1 Then 1 ", "When"));
  // The two ledger columns are selected only for this version set, and they stand behind
  // IsMSShipped, so the positions before them do not depend on the version. The same flag guards
  // the condition below, since both name columns that other servers may not know.
  const bool ledger = In(C, VS::vs22OnPremises);
  if (ledger)
    l.push_back(", v.ledger_view_type, v.is_dropped_ledger_view");
  Append(l, {"From sys.views v WITH (NOLOCK)", "Left Join sys.schemas s WITH (NOLOCK)",
             "On v.schema_id = s.schema_id", "Left Join sys.database_principals dp WITH (NOLOCK)",
             "On v.principal_id = dp.principal_id"});
  Append(l, ModuleJoins("v"));
  std::vector<std::string> conditions;
  if (ledger)
    conditions.push_back(
        "CAST(ISNULL(v.is_dropped_ledger_view, 0) AS bit) = 0 AND (v.ledger_view_type <> 1)");
  // The bare form is needed because this condition may be the first after WHERE; the joining loop
  // supplies the AND.
  if (std::string filter = FilterCondition(C); !filter.empty())
    conditions.push_back(filter);
  if (!C.LoadSystemObjects)
    conditions.push_back("CAST(Case When v.is_ms_shipped = 1 Then 1 ELSE 0 END AS bit) = 0");
  // With a filter F and no system objects on a server outside the ledger set, the result is "WHERE
  // F AND" and, on the next line, the shipped test. With no condition at all the WHERE is left
  // out, as an empty one would be a syntax error.
  if (!conditions.empty()) {
    std::string where;
    for (const std::string& condition : conditions)
      where += (where.empty() ? "" : " AND\n") + condition;
    l.push_back("WHERE " + where);
  }
  l.push_back("Order By v.object_id");
  return l;
}

// Reads the columns of the user's views, one row per column. A default comes in two forms: for a
// constraint DefaultText holds its definition and DefaultOwner is null, while for a bound default
// object DefaultOwner holds its schema and DefaultText is null. IdentityValue is ready-made text,
// so seed 1 and increment 5 give "(1, 5)", and it is null for a column without identity.
std::vector<std::string> ViewColumnsStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {
      "Select vws.object_id, col.column_id, col.name as columnname,",
      "col.user_type_id as datatype,",
      "col.system_type_id as basetype, col.max_length, col.precision, col.scale,",
      "Case When (col.user_type_id = col.system_type_id) and (col.is_computed != 1) Then "
      "col.collation_name Else Null End as collation,",
      "col.is_nullable, col.default_object_id as defaultid, col.rule_object_id as ruleid,",
      "Case col.is_identity",
      "When 1 Then '(' + Cast(icol.seed_value As varchar(30))  + ', ' + Cast(icol.increment_value "
      "As varchar(30)) + ')' End As IdentityValue,",
      "COLUMNPROPERTY(col.object_id, col.name, N'IsIdNotForRepl') as NotForReplication,",
      "col.is_computed, col.is_rowguidcol AS GuidCol, col.is_ansi_padded,",
      "colDefault.name as DefaultName, Case When (OBJECTPROPERTY(colDefault.object_id, "
      "N'IsDefaultCnst') != 0) Then Null Else ds.name End AS DefaultOwner,",
      "Case When (OBJECTPROPERTY(colDefault.object_id, N'IsDefaultCnst') != 0) Then "
      "defaultText.definition Else Null End AS DefaultText,",
      "colRule.name as RuleName, rs.name as RuleOwner,",
      "ccol.definition, col.xml_collection_id,",
      "xml.name as CollectionName, xs.name as CollectionOwner,",
      "col.is_xml_document, ccol.is_persisted,",
      "'' as datatypeowner"};
  // Each branch adds exactly three columns, with null standing in for what the server lacks. The
  // type names that follow therefore keep their positions on every version.
  if (In(C, VS::vs10OnPremises))
    l.push_back(", col.is_sparse, col.is_column_set, col.is_filestream");
  else if (C.Version == TSQLServerVersion::svAZ12)
    l.push_back(", col.is_sparse, col.is_column_set, null as is_filestream");
  else
    l.push_back(", null as is_sparse, null as is_column_set, null as is_filestream");
  // The st join asks for user_type_id = system_type_id to reach only the base type's own row.
  // Several types can share one system_type_id, as sysname does with nvarchar, and without that
  // test each such column would come back several times.
  Append(l, {", ut.name AS user_defined_type", ", st.name AS base_system_type",
             ", ut.is_user_defined", "From sys.objects vws WITH (NOLOCK)",
             "Inner Join sys.columns col WITH (NOLOCK)", "  On vws.object_id = col.object_id",
             "Left Join sys.schemas s WITH (NOLOCK)", "  On vws.schema_id = s.schema_id",
             "Left Join sys.computed_columns ccol WITH (NOLOCK)",
             "On vws.object_id = ccol.object_id And col.column_id = ccol.column_id",
             "Left Join sys.identity_columns icol WITH (NOLOCK)",
             "On vws.object_id = icol.object_id And col.column_id = icol.column_id",
             "Left Join sys.objects colDefault WITH (NOLOCK)",
             "On col.default_object_id = colDefault.object_id",
             "Left Join sys.sql_modules defaultText WITH (NOLOCK)",
             "On colDefault.object_id = defaultText.object_id",
             "Left Join sys.schemas ds WITH (NOLOCK)", "On colDefault.schema_id = ds.schema_id",
             "Left Join sys.objects colRule WITH (NOLOCK)",
             "On col.rule_object_id = colRule.object_id", "Left Join sys.schemas rs WITH (NOLOCK)",
             "On colRule.schema_id = rs.schema_id",
             "Left Join sys.xml_schema_collections xml WITH (NOLOCK)",
             "On col.xml_collection_id = xml.xml_collection_id",
             "Left Join sys.schemas xs WITH (NOLOCK)", "On xml.schema_id = xs.schema_id",
             "LEFT JOIN sys.types ut ON col.user_type_id = ut.user_type_id",
             "LEFT JOIN sys.types st ON col.system_type_id = st.system_type_id AND st.user_type_id "
             "= st.system_type_id",
             "Where vws.type = 'V' and vws.is_ms_shipped = 0"});
  // Added as it stands behind the fixed WHERE conditions, so the filter has to begin with its own
  // AND.
  if (!C.ColumnFilter.empty())
    l.push_back(C.ColumnFilter);
  // Keeps the columns of one view together and in their defined order.
  l.push_back("Order By vws.object_id, col.column_id");
  return l;
}

// Reads the Transact-SQL procedures with their text and SET options; CLR procedures have another
// type and come from CLRRoutinesStatement.
std::vector<std::string> ProceduresStatement(const TSQLCatalogContext& C,
                                             const TSQLModuleStatementOptions& O) {
  std::vector<std::string> l = {
      "Select p.object_id, p.name, s.name as owner,", "dp.name as principal, p.modify_date,",
      "ISNULL(sm.uses_quoted_identifier, ssm.uses_quoted_identifier) as quoted,",
      "ISNULL(sm.uses_ansi_nulls, ssm.uses_ansi_nulls) as ansi_nulls,",
      "ISNULL(sm.definition, ssm.definition) as definition,"};
  Append(l, NotShippedColumn(C, "p", "CAST(Case WHEN p.is_ms_shipped = 1 Then 1", "WHEN"));
  // The comma leads because IsMSShipped ends without one. Being the last column, it can be missing
  // on older servers without moving any other.
  if (In(C, VS::vs14AndLater))
    l.push_back(", sm.uses_native_compilation");
  // With system objects the user's own catalog is read; without, the shipped condition below
  // removes what sys.all_objects adds.
  l.push_back(C.LoadSystemObjects ? "From sys.objects p WITH (NOLOCK)"
                                  : "From sys.all_objects p WITH (NOLOCK)");
  Append(l, {"Left Join sys.schemas s WITH (NOLOCK)", "On p.schema_id = s.schema_id",
             "Left Join sys.database_principals dp WITH (NOLOCK)",
             "On p.principal_id = dp.principal_id"});
  Append(l, ModuleJoins("p"));
  // The fixed type test also anchors the WHERE clause: everything appended after it begins with
  // AND and may be absent in any combination.
  l.push_back("WHERE p.type = N'P'");
  Append(l, NotShippedCondition(C, "p"));
  if (!C.ObjectFilter.empty())
    l.push_back(C.ObjectFilter);
  // Leaves out procedures by name pattern alone, whether or not the server marks them as shipped.
  if (O.IgnoreReplicationSettings)
    Append(l, {" AND p.name NOT like 'sp_MScft%'", " AND p.name NOT like 'sp_MSsync%'"});
  l.push_back("Order By p.object_id");
  return l;
}

// Reads the further members of numbered procedure groups. The catalog view has no row for number
// 1, which is the ordinary procedure read by ProceduresStatement. No filter applies here, so rows
// can belong to procedures that the other query left out, and the reader has to expect ids it does
// not know.
std::vector<std::string> NumberedProceduresStatement() {
  return {"Select np.object_id, np.procedure_number, np.definition",
          "From sys.numbered_procedures np WITH (NOLOCK)",
          "Order By np.object_id, np.procedure_number"};
}

// Reads the Transact-SQL functions: table-valued (TF), scalar (FN) and inline (IF). The type is
// selected as well, since the three kinds share one result. The source is sys.all_objects in both
// modes, so without system objects it is NotShippedCondition that removes the system functions.
std::vector<std::string> FunctionsStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {
      "Select f.object_id, f.name, s.name as owner,", "dp.name as principal, f.modify_date,",
      "ISNULL(sm.uses_quoted_identifier, ssm.uses_quoted_identifier) as quoted,",
      "ISNULL(sm.uses_ansi_nulls, ssm.uses_ansi_nulls) as ansi_nulls,",
      "ISNULL(sm.is_schema_bound, ssm.is_schema_bound) as schema_bound,",
      "ISNULL(sm.definition, ssm.definition) as definition, f.type,"};
  Append(l, NotShippedColumn(C, "f", "CAST(Case WHEN f.is_ms_shipped = 1 Then 1", "When"));
  // Added last, so that a server outside the set only yields a shorter row.
  if (In(C, VS::vs10AndLater))
    l.push_back(", ISNULL(sm.null_on_null_input, ssm.null_on_null_input) as null_on_null_input");
  Append(l, {"From sys.all_objects f WITH (NOLOCK)", "Left Join sys.schemas s WITH (NOLOCK)",
             "On f.schema_id = s.schema_id", "Left Join sys.database_principals dp WITH (NOLOCK)",
             "On f.principal_id = dp.principal_id"});
  Append(l, ModuleJoins("f"));
  l.push_back("WHERE f.type in (N'TF', N'FN', N'IF')");
  if (!C.ObjectFilter.empty())
    l.push_back(C.ObjectFilter);
  Append(l, NotShippedCondition(C, "f"));
  l.push_back("Order By f.object_id");
  return l;
}

// Reads the Transact-SQL triggers with the object they belong to. Here p is the parent object and
// s is the parent's schema, not the trigger's. TableTrigger is 0 for a trigger on a view and null
// when the parent is not an object.
std::vector<std::string> TriggersStatement(const TSQLCatalogContext& C,
                                           const TSQLModuleStatementOptions& O) {
  // This flag guards both the event columns and the join they come from; the two must stay under
  // the same test, or the select list would name a missing table te.
  const bool events = C.Version != TSQLServerVersion::sv9;
  std::vector<std::string> l = {
      "Select t.object_id, t.name, t.parent_id, t.modify_date,",
      "ISNULL(sm.uses_quoted_identifier, ssm.uses_quoted_identifier) as quoted,",
      "ISNULL(sm.uses_ansi_nulls, ssm.uses_ansi_nulls) as ansi_nulls,",
      "ISNULL(sm.definition, ssm.definition) as definition,",
      "CAST(OBJECTPROPERTY(t.parent_id, N'IsTable') as bit) as TableTrigger,"};
  Append(l, NotShippedColumn(C, "t", "CAST(Case When t.is_ms_shipped = 1 Then 1", "When"));
  Append(l, {", s.name as parent_owner, p.name as parent_name,",
             "t.parent_class, t.is_disabled, is_instead_of_trigger"});
  if (events)
    l.push_back(",te.is_first, te.is_last, te.event_group_type, te.event_group_type_desc, "
                "te.type_desc");
  l.push_back("From sys.triggers t WITH (NOLOCK)");
  // The join yields one row per event: a trigger for insert and update comes back twice, with the
  // same object_id and different te columns. The reader has to fold such rows into one trigger.
  // Without the join there is a single row per trigger.
  if (events)
    l.push_back("Left Join sys.trigger_events te WITH (NOLOCK) ON t.object_id = te.object_id");
  Append(l, ModuleJoins("t"));
  // The parent is looked up in sys.all_objects when system objects are loaded, as sys.objects does
  // not list system objects and the parent's name would be null. The left join keeps triggers that
  // have no parent object.
  Append(l, {C.LoadSystemObjects ? "Left Join sys.all_objects p WITH (NOLOCK)"
                                 : "Left Join sys.objects p WITH (NOLOCK)",
             "On t.parent_id = p.object_id", "Left Join sys.schemas s WITH (NOLOCK)",
             "On p.schema_id = s.schema_id", "Where t.type = N'TR'"});
  if (!C.ObjectFilter.empty())
    l.push_back(C.ObjectFilter);
  if (O.IgnoreReplicationSettings)
    l.push_back(" AND t.name NOT like 'sp_MSsync%'");
  if (!C.LoadSystemObjects && O.SQLServerTableOptions) {
    // The choice decides which shipped triggers go. For a shipped trigger with parent_class 1 the
    // first text gives 1 and removes the row, while the second gives 0 and keeps it; with
    // parent_class 0 both remove it. The Else line pushed next completes either text.
    l.push_back(O.IgnoreReplicationSettings
                    ? "And CAST(Case When t.is_ms_shipped = 1 Then 1"
                    : "And CAST(Case When t.is_ms_shipped = 1 AND t.parent_class = 0 Then 1");
    l.push_back("Else 0 end AS bit) = 0");
    if (O.IgnoreReplicationSettings)
      l.push_back("AND t.name NOT like 'MSmerge_%'");
  }
  if (O.IgnoreInsteadTriggers)
    l.push_back("And is_instead_of_trigger = 0");
  // Puts the triggers of one parent together and, within them, the event rows of one trigger next
  // to each other, which a reader merging those rows can rely on.
  l.push_back("Order By t.parent_id, t.object_id");
  return l;
}

// EXECUTE AS of a CLR module: OWNER, CALLER or the principal's name. A principal id is never
// compared with a schema id (SELF is the creating principal, named as such).
static const std::vector<std::string> kExecuteAs = {
    "Case When am.execute_as_principal_id = -2 Then N'OWNER'",
    "When am.execute_as_principal_id Is Null Then N'CALLER'", "Else edp.name End As execute_as,"};

// Shipped objects and, unless properties are ignored, the objects of the tools.
static std::vector<std::string> CLRShippedCondition(const TSQLCatalogContext& C) {
  // Does for the fixed alias f what NotShippedCondition does for any alias. A statement using it
  // must name its object table f and already have a WHERE condition.
  if (C.LoadSystemObjects)
    return {};
  if (C.IgnoreExtendedProperties)
    return {"And CAST(Case When f.is_ms_shipped = 1 Then 1", "Else 0 end AS bit) = 0"};
  return {"And CAST(Case When f.is_ms_shipped = 1 Then 1",
          "When (Select major_id From sys.extended_properties WITH (NOLOCK) Where major_id = "
          "f.object_id And minor_id = 0 And class = 1 ",
          "And name = N'microsoft_database_tools_support') IS Not Null Then 1 Else 0 End AS bit) "
          "= 0"};
}

// Reads CLR procedures, scalar and table-valued functions and aggregates in one result, told apart
// by f.type. The inner joins drop an object without an assembly module, since it would have no
// class or method to load.
std::vector<std::string> CLRRoutinesStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {
      "Select f.object_id, f.name, s.name as owner,", "dp.name as principal, f.modify_date, f.type,",
      "a.name as assembly, am.assembly_class, am.assembly_method, am.null_on_null_input,"};
  // These lines refer to am and edp, so both joins must be present below. They end with a comma,
  // which is why IsMSShipped can follow directly. The edp join is a left one because OWNER and
  // CALLER have no principal row.
  Append(l, kExecuteAs);
  Append(l, NotShippedColumn(C, "f", "CAST(Case When f.is_ms_shipped = 1 Then 1", "When"));
  Append(l, {"From sys.all_objects f WITH (NOLOCK)", "Left Join sys.schemas s WITH (NOLOCK)",
             "On f.schema_id = s.schema_id", "Left Join sys.database_principals dp WITH (NOLOCK)",
             "On f.principal_id = dp.principal_id",
             "Inner Join sys.assembly_modules am WITH (NOLOCK)", "On f.object_id = am.object_id",
             "Left Join sys.database_principals edp WITH (NOLOCK)",
             "On am.execute_as_principal_id = edp.principal_id",
             "Inner Join sys.assemblies a WITH (NOLOCK)", "On am.assembly_id = a.assembly_id",
             "Where f.type in (N'PC', N'FS', N'FT', N'AF')"});
  if (!C.ObjectFilter.empty())
    l.push_back(C.ObjectFilter);
  if (!C.LoadSystemObjects)
    Append(l, {"And CAST(Case When f.is_ms_shipped = 1 Then 1", "Else 0 end AS bit) = 0"});
  l.push_back("Order By f.object_id");
  return l;
}

// Reads the parameters of all CLR routines in one pass. Two result columns are called datatype,
// first the id and then the type's name, so only the position tells them apart. The object filter
// is not applied, and rows can therefore belong to routines that CLRRoutinesStatement left out.
std::vector<std::string> CLRParametersStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {"Select f.object_id, p.name,",
                                "p.user_type_id as datatype, p.system_type_id,",
                                "p.max_length, p.precision, p.scale, p.is_output, p.default_value,",
                                "ts.name as datatypeowner,", "type.name as datatype"};
  if (C.Version != TSQLServerVersion::sv9)
    l.push_back(", p.is_readonly");
  // The test user_type_id <> system_type_id belongs to the schema join, not to the WHERE: a
  // built-in type keeps its row and gets a null datatypeowner. Moved to the WHERE clause, it would
  // drop every parameter of type int.
  Append(l, {"From sys.all_objects f WITH (NOLOCK)", "Inner Join sys.parameters p WITH (NOLOCK)",
             "On f.object_id = p.object_id", "Inner Join sys.types type WITH (NOLOCK)",
             "On p.user_type_id = type.user_type_id", "Left Join sys.schemas ts WITH (NOLOCK)",
             "On type.schema_id = ts.schema_id", "And type.user_type_id <> type.system_type_id",
             "Where f.type in (N'PC', N'FS', N'FT', N'AF')"});
  Append(l, CLRShippedCondition(C));
  // A function's return value is stored as parameter 0 with is_output set, so it follows the
  // inputs: parameters 1 and 2 come first, then 0.
  l.push_back("Order By f.object_id, p.is_output, p.parameter_id");
  return l;
}

// Reads the columns of the tables that CLR table-valued functions return, hence the single type
// FT. As in CLRParametersStatement, the name datatype occurs twice and the owner is null for
// built-in types.
std::vector<std::string> CLRColumnsStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {
      "Select f.object_id, c.name,", "c.user_type_id as datatype, c.system_type_id,",
      "c.max_length, c.precision, c.scale, c.collation_name,", "ts.name as datatypeowner,",
      "type.name as datatype,",
      "c.is_nullable, c.default_object_id as defaultid, c.rule_object_id as ruleid,",
      "Case c.is_identity",
      "When 1 Then '(' + Cast(icol.seed_value As varchar(30))  + ', ' + Cast(icol.increment_value "
      "As varchar(30)) + ')' End As IdentityValue,",
      "c.is_computed, c.is_rowguidcol AS GuidCol", "From sys.all_objects f WITH (NOLOCK)",
      "Inner Join sys.all_columns c WITH (NOLOCK)", "On f.object_id = c.object_id",
      "Left Join sys.identity_columns icol WITH (NOLOCK)",
      "On f.object_id = icol.object_id And c.column_id = icol.column_id",
      "Inner Join sys.types type WITH (NOLOCK)", "On c.user_type_id = type.user_type_id",
      "Left Join sys.schemas ts WITH (NOLOCK)", "On type.schema_id = ts.schema_id",
      "And type.user_type_id <> type.system_type_id", "Where f.type = N'FT'"};
  Append(l, CLRShippedCondition(C));
  l.push_back("Order By f.object_id, c.column_id");
  return l;
}

// Reads the CLR triggers, one row each, unlike TriggersStatement. The events are joined three
// times, once per event type, and become flags: any id that is not 0 casts to 1 and a missing row
// to 0. A trigger for insert and delete gives 1, 1, 0, in the order insert, delete, update.
std::vector<std::string> CLRTriggersStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {
      "Select t.object_id, t.name, t.parent_id, p.name as parent_name,",
      "s.name as owner, t.modify_date, t.is_instead_of_trigger,",
      "CAST(ISNULL(tei.object_id,0) AS bit) AS InsertTrigger,",
      "CAST(ISNULL(ted.object_id,0) AS bit) AS DeleteTrigger,",
      "CAST(ISNULL(teu.object_id,0) AS bit) AS UpdateTrigger,",
      "CAST(OBJECTPROPERTY(t.parent_id, N'IsTable') as bit) as TableTrigger,",
      "a.name as assembly, am.assembly_class, am.assembly_method,"};
  Append(l, kExecuteAs);
  Append(l, NotShippedColumn(C, "t", "CAST(Case When t.is_ms_shipped = 1 Then 1", "When"));
  Append(l, {", t.parent_class, t.is_disabled", "From sys.triggers t WITH (NOLOCK)",
             "Left Join sys.objects p WITH (NOLOCK)", "On t.parent_id = p.object_id",
             "Left Join sys.schemas s WITH (NOLOCK)", "On p.schema_id = s.schema_id",
             "Left Join sys.trigger_events tei WITH (NOLOCK)",
             "On t.object_id = tei.object_id And tei.type = 1",
             "Left Join sys.trigger_events ted WITH (NOLOCK)",
             "On t.object_id = ted.object_id And ted.type = 3",
             "Left Join sys.trigger_events teu WITH (NOLOCK)",
             "On t.object_id = teu.object_id And teu.type = 2",
             "Inner Join sys.assembly_modules am WITH (NOLOCK)", "On t.object_id = am.object_id",
             "Left Join sys.database_principals edp WITH (NOLOCK)",
             "On am.execute_as_principal_id = edp.principal_id",
             "Inner Join sys.assemblies a WITH (NOLOCK)", "On am.assembly_id = a.assembly_id",
             "Where t.type = N'TA'"});
  if (!C.ObjectFilter.empty())
    l.push_back(C.ObjectFilter);
  if (!C.LoadSystemObjects)
    Append(l, {"And CAST(Case When t.is_ms_shipped = 1 Then 1", "Else 0 end AS bit) = 0"});
  l.push_back("Order By t.parent_id, t.object_id");
  return l;
}

// Here s is the synonym and ss its schema, while most queries use s for the schema; the object
// filter has to be built with these aliases.
std::vector<std::string> SynonymsStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {"Select s.object_id, s.name, ss.name as owner,",
                                "s.modify_date, s.base_object_name",
                                "From sys.synonyms s WITH (NOLOCK)",
                                "Left Join sys.schemas ss WITH (NOLOCK)",
                                "On s.schema_id = ss.schema_id"};
  // There is no other condition, so the filter loses its AND and brings the WHERE with it.
  if (std::string filter = FilterCondition(C); !filter.empty())
    l.push_back(" WHERE " + filter);
  l.push_back("Order By s.name");
  return l;
}

// Reads alias types and, except on sv9, table types too. The order of the columns is what
// LoadUserDataTypes reads by number: 0 to 3 are id, name, owner and principal, 4 to 8 the base
// type, size, precision, scale and nullability, 9 and 10 the default and rule ids.
std::vector<std::string> AliasTypesStatement(const TSQLCatalogContext& C) {
  const bool modern = C.Version != TSQLServerVersion::sv9;
  std::vector<std::string> l = {"Select t.user_type_id, t.name, s.name as owner,",
                                "dp.name as principal, t.system_type_id,",
                                "t.max_length, t.precision, t.scale,",
                                "t.is_nullable, t.default_object_id, t.rule_object_id"};
  // This becomes column 11, which the loader reads only under the same version test. The flag lets
  // it tell table types, already loaded with the tables, from alias types it has to create.
  if (modern)
    l.push_back(", t.is_table_type");
  Append(l, {"From sys.types t WITH (NOLOCK)", "Left Join sys.schemas s WITH (NOLOCK)",
             "On t.schema_id = s.schema_id", "Left Join sys.database_principals dp WITH (NOLOCK)",
             "On t.principal_id = dp.principal_id",
             modern ? "Where t.is_user_defined = 1 And t.is_assembly_type = 0"
                    : "Where t.schema_id != 4 and t.system_type_id != 240 and t.system_type_id "
                      "!= t.user_type_id"});
  if (!C.ObjectFilter.empty())
    l.push_back(C.ObjectFilter);
  l.push_back("Order By t.user_type_id");
  return l;
}

// The first four columns match those of AliasTypesStatement, because ReadTypeName reads both
// results; assembly and class follow as 4 and 5.
std::vector<std::string> CLRTypesStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {"Select t.user_type_id, t.name, s.name as owner,",
                                "dp.name as principal, a.name as assembly,",
                                "t.assembly_class",
                                "From sys.assembly_types t WITH (NOLOCK)",
                                "Left Join sys.schemas s WITH (NOLOCK)",
                                "On t.schema_id = s.schema_id",
                                "Left Join sys.database_principals dp WITH (NOLOCK)",
                                "On t.principal_id = dp.principal_id",
                                "Inner Join sys.assemblies a WITH (NOLOCK)",
                                "On t.assembly_id = a.assembly_id"};
  // The fixed condition lets the filter be attached whole, with the leading space and AND it
  // brings: " AND s.name = N'x'" gives "Where t.is_user_defined = 1 AND s.name = N'x'". On sv9
  // there is no fixed condition, so the bare filter opens the WHERE itself.
  if (C.Version != TSQLServerVersion::sv9)
    l.push_back("Where t.is_user_defined = 1" + C.ObjectFilter);
  else if (std::string filter = FilterCondition(C); !filter.empty())
    l.push_back("WHERE " + filter);
  l.push_back("Order By t.user_type_id");
  return l;
}

// Reads database users of the listed types; roles come from RolesStatement. The login column
// differs in kind: with Azure it is the user's binary sid, otherwise the server's numeric login
// id, so the reader must go by the same flag. The CO test sits in the join, so a user without a
// CONNECT entry stays and gets HasDBAccess 0, as does one whose entry is a denial.
std::vector<std::string> UsersStatement(const TSQLCatalogContext& C, bool Azure) {
  std::vector<std::string> l = {
      Azure ? "Select u.principal_id, u.sid as login, u.name, u.modify_date,"
            : "Select u.principal_id, suser_id(suser_sname(u.sid)) as login, u.name, "
              "u.modify_date,",
      C.LoadSystemObjects ? "CAST(Case When u.principal_id < 5 Or u.principal_id in (16382, "
                            "16383) Then 1 Else 0 End As bit) As IsSystemObject,"
                          : "CAST(0 As bit) As IsSystemObject,",
      "CAST(Case dp.state When N'G' Then 1 When 'W' Then 1 Else 0 End As bit) As HasDBAccess,",
      Azure ? "u.type, '' As Certificate, '' As AsymmetricKey, u.default_schema_name"
            : "u.type, c.name As Certificate, ak.name As AsymmetricKey, u.default_schema_name",
      "From sys.database_principals u WITH (NOLOCK)",
      "Left Outer Join sys.database_permissions dp WITH (NOLOCK)",
      "On u.principal_id = dp.grantee_principal_id And dp.type = N'CO'"};
  // Certificates and asymmetric keys are matched by sid. The select list names c and ak only when
  // Azure is false, so this test and the one there must agree; the constants used otherwise keep
  // the column positions.
  if (!Azure)
    Append(l, {"Left Outer Join sys.certificates c WITH (NOLOCK)", "On u.sid = c.sid",
               "Left Outer Join sys.asymmetric_keys ak WITH (NOLOCK)", "On u.sid = ak.sid"});
  l.push_back("Where u.type in (N'S', N'U', N'G', N'C', N'K')");
  if (C.LoadSystemObjects)
    l.push_back("And Not ((u.principal_id > 1 and u.principal_id < 5) Or u.principal_id in "
                "(16382, 16383))");
  l.push_back("Order By login, u.name");
  return l;
}

// Reads the server's logins without its roles. The policy columns are null for a login that is not
// a SQL login, as only those have a row in sys.sql_logins. Certificates and keys are kept per
// database and those of logins belong to master, so the names are qualified and the query works
// from any current database.
std::vector<std::string> LoginsStatement() {
  return {"Select l.principal_id, l.sid, l.name, l.modify_date,",
          "l.type, l.default_language_name, l.is_disabled,",
          "c.name As Certificate, ak.name As AsymmetricKey,",
          "cr.credential_id, cr.name as credential_name, cr.credential_identity,",
          "sl.is_policy_checked, sl.is_expiration_checked",
          "From sys.server_principals l WITH (NOLOCK)",
          "Left Outer Join sys.sql_logins sl WITH (NOLOCK)",
          "On l.principal_id = sl.principal_id",
          "Left Outer Join master.sys.certificates c WITH (NOLOCK)",
          "On l.sid = c.sid",
          "Left Outer Join master.sys.asymmetric_keys ak WITH (NOLOCK)",
          "On l.sid = ak.sid",
          "Left Outer Join master.sys.credentials cr WITH (NOLOCK)",
          "On l.credential_id = cr.credential_id",
          "Where l.type != N'R'",
          "Order By l.principal_id"};
}

// Gives one row per role and member: a role with two members comes back twice, and one without
// members once with a null user_name. Ordering by the role's id keeps these rows together for the
// reader to merge.
std::vector<std::string> RolesStatement(const TSQLCatalogContext& C,
                                        const TSQLModuleStatementOptions& O) {
  std::vector<std::string> l = {
      "Select r.principal_id, r.name, User_Name(r.owning_principal_id) as owner_name,",
      "r.modify_date, r.type, r.default_schema_name, r.is_fixed_role, u.name as user_name",
      "From sys.database_principals r WITH (NOLOCK)",
      "Left Outer Join sys.database_role_members rm WITH (NOLOCK)",
      "On r.principal_id = rm.role_principal_id",
      "Left Outer Join sys.database_principals u WITH (NOLOCK)",
      "On rm.member_principal_id = u.principal_id"};
  // This must be pushed before the Where line, as it extends the ON clause of the member join.
  // There it only blanks out the excluded members. In the WHERE clause it would also drop every
  // role without members, because the test on a null id is not true.
  if (!C.LoadSystemObjects)
    l.push_back("And Not ((u.principal_id > 1 and u.principal_id < 5) Or u.principal_id in "
                "(16382, 16383))");
  l.push_back("Where r.type in (N'R', N'A')");
  if (O.IgnoreReplicationSettings)
    l.push_back("AND r.name NOT like 'MSmerge_%'");
  l.push_back("Order By r.principal_id");
  return l;
}

// Owner and data space come through left joins, so a catalog lacking either is still returned with
// a null name.
std::vector<std::string> FullTextCatalogsStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {"Select fc.fulltext_catalog_id, fc.name, fc.path,",
                                "fc.is_default, fc.is_accent_sensitivity_on, ds.name as dataspace,",
                                "dp.name as owner",
                                "From sys.fulltext_catalogs fc WITH (NOLOCK)",
                                "Left Join sys.database_principals dp WITH (NOLOCK)",
                                "On fc.principal_id = dp.principal_id",
                                "Left Join sys.data_spaces ds WITH (NOLOCK)",
                                "On fc.data_space_id = ds.data_space_id"};
  if (std::string filter = FilterCondition(C); !filter.empty())
    l.push_back(" WHERE " + filter);
  l.push_back("Order By fc.name");
  return l;
}

// dbo.sysdiagrams is an ordinary table that exists only once diagram support has been set up in
// the database. Elsewhere the statement fails, and the caller has to be ready for that.
std::vector<std::string> DiagramsStatement(const TSQLCatalogContext& C) {
  std::vector<std::string> l = {
      "Select sd.diagram_id, sd.name, dp.name as owner, sd.version, sd.definition, "
      "sd.principal_id",
      "From dbo.sysdiagrams sd", "Left Join sys.database_principals dp WITH (NOLOCK)",
      "On sd.principal_id = dp.principal_id"};
  if (std::string filter = FilterCondition(C); !filter.empty())
    l.push_back(" WHERE " + filter);
  l.push_back("Order By sd.name");
  return l;
}

// Only references between objects: the id of a referenced type, XML schema collection or
// partition function is no object id, and read as one it would tie the definition to whatever
// object shares the number.
std::vector<std::string> SqlDependenciesStatement() {
  // The view holds a row per referenced column, so a definition using three columns of one table
  // gives three rows; Distinct makes them one pair.
  return {"Select Distinct object_id, referenced_major_id",
          "From sys.sql_dependencies WITH (NOLOCK)", "Where class < 2", "Order By object_id"};
}

// As above; a reference left unresolved (to another database, or to an object not yet made)
// has no referenced id and names nothing of this schema.
std::vector<std::string> ExpressionDependenciesStatement() {
  // Returns the same shape as SqlDependenciesStatement, the dependent object's id and then the id
  // it refers to, in the same order.
  return {"Select Distinct referencing_id, referenced_id",
          "From sys.sql_expression_dependencies d WITH (NOLOCK)",
          "Where d.referencing_class = 1 And d.referenced_class = 1 And d.referenced_id Is Not "
          "Null",
          "Order By referencing_id"};
}

// Reports a property of a child object under its parent. For a trigger 200 on table 100, object_id
// and type are those of the table, while o.name and otype stay the trigger's. A top-level object
// has no parent row and keeps its own id. The column, parameter and index joins each test the
// class, since minor_id means something different in each; a null column_name in class 1 marks a
// property of the object itself.
std::vector<std::string> ExtendedPropertiesStatement(const TSQLModuleStatementOptions& O) {
  std::vector<std::string> l = {
      "Select ep.name, ep.value, ep.class,",
      "Case When IsNull(po.object_id, 0) = 0 Then ep.major_id Else po.object_id End as "
      "object_id,",
      "Case When po.type is null Then IsNull(o.type, '') Else po.type End as type, o.name,",
      "po.name as parent_name, ddl.name as trigger_name, en.name as event_name, c.name as "
      "column_name,",
      "p.name as parameter_name, i.name as index_name, o.type as otype,",
      "sql_variant_property(ep.value, 'BaseType') as valdatatype",
      "From sys.extended_properties ep WITH (NOLOCK)",
      "Left Join sys.all_objects o WITH (NOLOCK)",
      "On ep.class in (1, 2, 7) And ep.major_id = o.object_id",
      "Left Join sys.all_objects po WITH (NOLOCK)",
      "On o.parent_object_id = po.object_id",
      "Left Join sys.triggers As ddl WITH (NOLOCK)",
      "On ep.major_id = ddl.object_id",
      "Left Join sys.event_notifications As en WITH (NOLOCK)",
      "On ep.major_id = en.object_id",
      "Left Join sys.all_columns As c WITH (NOLOCK)",
      "On ep.class = 1 And ep.major_id = c.object_id And ep.minor_id = c.column_id",
      "Left Join sys.parameters As p WITH (NOLOCK)",
      "On ep.class = 2 And ep.major_id = p.object_id And ep.minor_id = p.parameter_id",
      "Left Join sys.indexes As i WITH (NOLOCK)",
      "On ep.class = 7 And ep.major_id = i.object_id And ep.minor_id = i.index_id",
      "Where ep.name <> N'microsoft_database_tools_support'"};
  if (O.IgnoreDiagramProperties)
    Append(l, {"And ep.name <> N'MS_DiagramPaneCount'", "And not ep.name like N'MS_DiagramPane%'"});
  // Here type and object_id are the computed select columns, so within a class the properties of
  // child objects are sorted together with those of their parent.
  l.push_back("Order By ep.class, type, object_id");
  return l;
}

// Several columns have no name, so this result can only be read by position. IsNull turns missing
// text into an empty string, for instance where the major id is not an object. The view column is
// looked up only for a view with minor_id above 0; the type is compared as 'V ' because the
// catalog stores it as two characters. Negative major ids, which system objects have, are left
// out.
std::vector<std::string> PermissionsStatement(const TSQLModuleStatementOptions& O) {
  std::vector<std::string> l = {
      "Select dp.class, IsNull(dp.type, ''), IsNull(dp.state, ''),",
      "dp.grantee_principal_id, IsNull(u.type, ''), IsNull(u.name, '') as user_name,",
      "dp.major_id, IsNull(mu.type, '') as muser_type, dp.minor_id,",
      "IsNull(o.type, '') as object_type,",
      "IsNull(Case When o.type = N'V ' and dp.minor_id > 0 Then (Select c.name From "
      "sys.all_columns c WITH (NOLOCK) Where c.object_id = dp.major_id And c.column_id = "
      "dp.minor_id) Else '' End, '') as view_column,",
      "dp.permission_name, dp.state_desc",
      "From sys.database_permissions dp WITH (NOLOCK)",
      "Left Join sys.database_principals u WITH (NOLOCK)",
      "On dp.grantee_principal_id = u.principal_id",
      "Left Join sys.database_principals mu WITH (NOLOCK)",
      "On dp.class = 4 And dp.major_id = mu.principal_id",
      "Left Join sys.all_objects o WITH (NOLOCK)",
      "On dp.major_id = o.object_id",
      "Where dp.major_id >= 0"};
  // Keeps only grantees of the types A, R and X: a grant to a role (R) stays and one to a SQL user
  // (S) goes. A grantee without a principal row counts as '' and goes as well.
  if (O.IgnoreUserOnlyPermissions)
    l.push_back("      and IsNull(u.type, '')  IN ('A', 'R', 'X')");
  l.push_back("Order By dp.class, o.type, dp.major_id, dp.minor_id");
  return l;
}

} // namespace orv
