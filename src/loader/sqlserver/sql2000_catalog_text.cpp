#include "loader/sqlserver/sql2000_catalog_text.h"

#include <fmt/format.h>

namespace orv {

using enum TSQLServerVersion;

static void AddFilter(std::vector<std::string>& Lines, const std::string& Filter) {
  if (!Filter.empty())
    Lines.push_back(Filter);
}

std::vector<std::string> Sql2000TablesStatement(const TSQL2000CatalogContext& C) {
  std::vector<std::string> lines = {
      "Select sysobjects.id, sysobjects.name, User_Name(sysobjects.uid) as owner,",
      "tablegroup.groupname as tablegroup, textimagegroup.groupname as textimagegroup,",
      "OBJECTPROPERTY(sysobjects.id, 'TableHasActiveFulltextIndex') as activefulltextindex, "
      "sysobjects.ftcatid AS catalogid,"};
  if (C.LoadSystemObjects) {
    lines.push_back("OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') As IsMSShipped,");
    lines.push_back("OBJECTPROPERTY(sysobjects.id, 'IsSystemTable') As IsSystemTable");
  } else {
    lines.push_back("0 As IsMSShipped, 0 As IsSystemTable");
  }
  lines.insert(lines.end(),
               {"From dbo.sysobjects WITH (NOLOCK)",
                "Left Join dbo.sysindexes as sysindexes1 WITH (NOLOCK)",
                "On sysobjects.id = sysindexes1.id and sysindexes1.indid = 1",
                "Left Join dbo.sysfilegroups as tablegroup WITH (NOLOCK)",
                "On sysindexes1.groupid = tablegroup.groupid",
                "Left Join dbo.sysindexes as sysindexes2 WITH (NOLOCK)",
                "On sysobjects.id = sysindexes2.id and sysindexes2.indid = 255",
                "Left Join dbo.sysfilegroups as textimagegroup WITH (NOLOCK)",
                "On sysindexes2.groupid = textimagegroup.groupid",
                "Where OBJECTPROPERTY(sysobjects.id, 'IsTable') = 1"});
  if (!C.LoadSystemObjects) {
    lines.push_back("And OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') = 0");
    lines.push_back("And OBJECTPROPERTY(sysobjects.id, 'IsSystemTable') = 0");
  }
  AddFilter(lines, C.ObjectFilter);
  lines.push_back("And OBJECTPROPERTY(sysobjects.id, 'TableIsFake') = 0");
  lines.push_back("Order By sysobjects.id");
  return lines;
}

// The identity functions get the table's two-part name quoted by QUOTENAME, so that a name
// holding "]" keeps its identity. The default text comes in syscomments pieces ordered by
// colid, which the loader joins.
std::vector<std::string> Sql2000ColumnsStatement(const TSQL2000CatalogContext& C) {
  // QUOTENAME doubles a "]" inside the owner or table name, which a plain bracketed text
  // would end early on; the pieces of a long default text come in their own order.
  const std::string table_name =
      "QUOTENAME(User_Name(sysobjects.uid)) + '.' + QUOTENAME(sysobjects.name)";
  std::vector<std::string> lines = {
      "Select sysobjects.id, syscolumns.colid, syscolumns.name as columnname,",
      "syscolumns.xusertype as datatype,",
      "syscolumns.xtype as basetype, syscolumns.length, syscolumns.prec, syscolumns.scale,"};
  if (!C.IgnoreCollationOrder && C.Version != sv7)
    lines.push_back("Case When (syscolumns.xusertype = syscolumns.xtype) and "
                    "(syscolumns.iscomputed <> 1) Then syscolumns.collation Else Null End as "
                    "collation,");
  else
    lines.push_back("null as collation,");
  lines.insert(
      lines.end(),
      {"syscolumns.isnullable, syscolumns.cdefault as defaultid, syscolumns.domain as ruleid,",
       "Case COLUMNPROPERTY(syscolumns.id, syscolumns.name, 'IsIdentity')",
       fmt::format("When 1 Then '(' + Cast(IDENT_SEED({0}) As varchar(30))  + ', ' + "
                   "Cast(IDENT_INCR({0}) As varchar(30)) + ')' End As IdentityValue,",
                   table_name),
       "COLUMNPROPERTY(syscolumns.id, syscolumns.name, 'IsIdNotForRepl') as NotForReplication,",
       "syscolumns.iscomputed, COLUMNPROPERTY(syscolumns.id, syscolumns.name, 'IsRowGuidCol') "
       "AS GuidCol,",
       "colDefault.name as DefaultName, Case When (OBJECTPROPERTY(colDefault.id, "
       "'IsDefaultCnst') <> 0) Then Null Else User_Name(colDefault.uid) End AS DefaultOwner,",
       "Case When (OBJECTPROPERTY(colDefault.id, 'IsDefaultCnst') <> 0) Then defaultText.text "
       "Else Null End AS DefaultText,",
       "colRule.name as RuleName, User_Name(colRule.uid) as RuleOwner",
       "From dbo.sysobjects WITH (NOLOCK)",
       "Inner Join dbo.syscolumns WITH (NOLOCK)",
       "On sysobjects.id = syscolumns.id",
       "Inner Join dbo.systypes WITH (NOLOCK)",
       "On syscolumns.xusertype = systypes.xusertype",
       "Left Join dbo.sysobjects colDefault WITH (NOLOCK)",
       "On syscolumns.cdefault = colDefault.id",
       "Left Join dbo.syscomments defaultText WITH (NOLOCK)",
       "On syscolumns.cdefault = defaultText.id",
       "Left Join dbo.sysobjects colRule WITH (NOLOCK)",
       "On syscolumns.domain = colRule.id",
       "Where OBJECTPROPERTY(sysobjects.id, 'IsTable') = 1"});
  if (!C.LoadSystemObjects) {
    lines.push_back("And OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') = 0");
    lines.push_back("And OBJECTPROPERTY(sysobjects.id, 'IsSystemTable') = 0");
  }
  lines.push_back("And OBJECTPROPERTY(sysobjects.id, 'TableIsFake') = 0");
  AddFilter(lines, C.ColumnFilter);
  lines.push_back("Order By sysobjects.id, syscolumns.colid, defaultText.colid");
  return lines;
}

// Rows of tables (computed-column texts, check and default constraints) in table-id order,
// then the stand-alone defaults and rules; the pieces of one text follow each other in colid
// order so that the loader joins them.
std::vector<std::string> Sql2000ConstraintsStatement(const TSQL2000CatalogContext& C) {
  const std::string tables = C.LoadSystemObjects ? "'U', 'S'" : "'U'";
  const std::string bound = "'D','R'";
  const std::string owner_table = fmt::format(
      "Case When sysobjects.xtype in ({}) Then sysobjects.id Else sysobjects.parent_obj End",
      tables);
  std::vector<std::string> lines = {
      "Select sysobjects.id, sysobjects.name as objectname, User_Name(sysobjects.uid) as owner,",
      owner_table + " as parentid,",
      "syscomments.number, syscomments.text,",
      "OBJECTPROPERTY(sysobjects.id, 'CnstIsNotTrusted') as NotTrusted,",
      "OBJECTPROPERTY(sysobjects.id, 'CnstIsNotRepl') as NotReplicated,",
      "OBJECTPROPERTY(sysobjects.id, 'CnstIsDisabled') as Disabled,",
      fmt::format("Case When sysobjects.xtype in ({}) And sysobjects.parent_obj = 0 Then 1 Else "
                  "0 End as typeorder, xtype,",
                  bound),
      fmt::format("Case When sysobjects.xtype in ({}) And sysobjects.status < 0 Then 1 Else 0 "
                  "End as systemobject",
                  bound),
      "From sysobjects WITH (NOLOCK)",
      "Inner Join syscomments WITH (NOLOCK)",
      "On syscomments.id = sysobjects.id",
      fmt::format("Where (sysobjects.xtype in ({}) And (sysobjects.parent_obj = 0))", bound),
      fmt::format("Or (OBJECTPROPERTY({}, 'IsTable') = 1", owner_table)};
  if (!C.LoadSystemObjects) {
    lines.push_back(fmt::format("And OBJECTPROPERTY({}, 'IsMSShipped') = 0", owner_table));
    lines.push_back(fmt::format("And OBJECTPROPERTY({}, 'IsSystemTable') = 0", owner_table));
  }
  lines.push_back(fmt::format("And OBJECTPROPERTY({}, 'TableIsFake') = 0", owner_table));
  lines.push_back(fmt::format("And sysobjects.xtype in ({}, 'C', {}))", tables, bound));
  lines.push_back(
      "Order by typeorder, parentid, sysobjects.id, syscomments.number, syscomments.colid");
  return lines;
}

std::vector<std::string> Sql2000CatalogsStatement(const std::string& FilterCondition) {
  std::vector<std::string> lines = {"Select ftcatid, name",
                                    "From dbo.sysfulltextcatalogs WITH (NOLOCK)"};
  if (!FilterCondition.empty())
    lines.push_back(" WHERE " + FilterCondition);
  lines.push_back("Order By ftcatid");
  return lines;
}

std::vector<std::string> Sql2000FullTextColumnsStatement(const TSQL2000CatalogContext& C) {
  std::vector<std::string> lines = {"Select Distinct ftcol.id, ftcol.name as colname, "};
  if (C.Version == sv7) {
    lines.push_back("'' as typecol, 0 as language, ftcol.colid");
    lines.push_back("From syscolumns as ftcol WITH (NOLOCK)");
  } else {
    lines.insert(lines.end(),
                 {"IsNull(tcol.name, '') as typecol, ftcol.language, ftcol.colid",
                  "From syscolumns as ftcol WITH (NOLOCK)",
                  "Left Outer Join sysdepends WITH (NOLOCK)",
                  "On ftcol.colid = sysdepends.number",
                  "Left Outer Join syscolumns as tcol  WITH (NOLOCK)",
                  "On ftcol.id = tcol.id and sysdepends.depnumber = tcol.colid",
                  "And COLUMNPROPERTY(tcol.id, tcol.name, 'IsTypeForFullTextBlob') = 1"});
  }
  lines.push_back("Where COLUMNPROPERTY(ftcol.id, ftcol.name, 'IsFullTextIndexed') = 1");
  lines.push_back("Order By ftcol.id, ftcol.colid");
  return lines;
}

std::vector<std::string> Sql2000IndexesStatement(const TSQL2000CatalogContext& C) {
  const std::string types = C.LoadSystemObjects ? "'U', 'V','S'" : "'U', 'V'";
  std::vector<std::string> lines = {
      "Select sysobjects.id, sysindexes.name as IndexName,",
      "Case When (sysindexes.status & 2048) <> 0 Then 0 When (sysindexes.status & 4096) = 0 "
      "Then 1 Else 2 End as IndexType,",
      "INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsUnique') as IsUnique,",
      "INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsClustered') as IsClustered,",
      "INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IndexFillFactor') as IndexFillFactor,",
      "INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsPadIndex') as PadIndex,",
      "Case When (sysindexes.status & 0x1000000) = 0 Then 0 Else 1 End as NoRecompute,",
      "Case When (sysindexes.status & 0x1) = 0 Then 0 Else 1 End as IgnoreDupKey,",
      "INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsFulltextKey') as FullTextKey,",
      "INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsStatistics') as Statistic,",
      "sysfilegroups.groupname as FileGroup, syscolumns.name as colname, sysindexkeys.keyno,",
      C.Version == sv7 ? "-1 as SortDir,"
                       : "INDEXKEY_PROPERTY(sysobjects.id, sysindexes.indid, sysindexkeys.keyno, "
                         "'IsDescending') as SortDir,",
      "Case When sysobjects.xtype in ('U', 'S') Then 0 Else 1 End as objecttype",
      "From dbo.sysindexes WITH (NOLOCK)",
      "Inner Join dbo.sysobjects WITH (NOLOCK)",
      "On sysindexes.id = sysobjects.id",
      "Inner Join dbo.sysindexkeys WITH (NOLOCK)",
      "On sysindexes.id = sysindexkeys.id and sysindexes.indid = sysindexkeys.indid",
      "Inner Join dbo.syscolumns WITH (NOLOCK)",
      "On sysobjects.id = syscolumns.id and sysindexkeys.colid = syscolumns.colid",
      "Inner Join dbo.sysfilegroups WITH (NOLOCK)",
      "On sysindexes.groupid = sysfilegroups.groupid"};
  if (C.LoadSystemObjects) {
    lines.push_back("Where sysobjects.xtype In (" + types + ")");
  } else {
    lines.push_back("Where sysobjects.xtype In (" + types + ") and sysobjects.status >= 0");
    lines.push_back("And OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') = 0");
    lines.push_back("And OBJECTPROPERTY(sysobjects.id, 'IsSystemTable') = 0");
  }
  lines.insert(lines.end(),
               {"And Case When sysobjects.xtype in ('U', 'S') Then OBJECTPROPERTY(sysobjects.id, "
                "'TableIsFake') Else 0 End = 0",
                "And INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsAutoStatistics') = 0",
                "And INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsHypothetical') = 0",
                "Order By objecttype, sysobjects.id, sysindexes.indid, sysindexkeys.keyno"});
  return lines;
}

std::vector<std::string> Sql2000ForeignKeysStatement(const TSQL2000CatalogContext& C) {
  std::vector<std::string> lines = {
      "Select owner.id as ownerid, reference.id as referenceid, foreignkey.name as KeyName,",
      "sysforeignkeys.fkey, sysforeignkeys.rkey, sysforeignkeys.keyno, sysindexes.name as "
      "IndexName,",
      "ObjectProperty(sysforeignkeys.constid, 'CnstIsUpdateCascade') AS IsUpdateCascade,",
      "ObjectProperty(sysforeignkeys.constid, 'CnstIsDeleteCascade') AS IsDeleteCascade,",
      "ObjectProperty(sysforeignkeys.constid, 'CnstIsNotTrusted') as NotTrusted,",
      "ObjectProperty(sysforeignkeys.constid, 'CnstIsNotRepl') as NotReplicated,",
      "ObjectProperty(sysforeignkeys.constid, 'CnstIsDisabled') as Disabled",
      "From dbo.sysforeignkeys WITH (NOLOCK)",
      "Inner Join dbo.sysobjects as foreignkey WITH (NOLOCK)",
      "On sysforeignkeys.constid = foreignkey.id",
      "Inner Join dbo.sysobjects as owner WITH (NOLOCK)",
      "On sysforeignkeys.fkeyid = owner.id",
      "Inner Join dbo.sysobjects reference WITH (NOLOCK)",
      "On sysforeignkeys.rkeyid = reference.id",
      "Inner Join sysreferences WITH (NOLOCK)",
      "On sysforeignkeys.constid = sysreferences.constid",
      "Inner Join sysindexes WITH (NOLOCK)",
      "On sysreferences.rkeyid = sysindexes.id And sysreferences.rkeyindid = sysindexes.indid"};
  if (!C.LoadSystemObjects) {
    lines.push_back("Where OBJECTPROPERTY(owner.id, 'IsMSShipped') = 0");
    lines.push_back("And OBJECTPROPERTY(owner.id, 'IsSystemTable') = 0");
    lines.push_back("And OBJECTPROPERTY(owner.id, 'TableIsFake') = 0");
  } else {
    lines.push_back("Where OBJECTPROPERTY(owner.id, 'TableIsFake') = 0");
  }
  lines.push_back("Order by owner.id, sysforeignkeys.constid, sysforeignkeys.keyno");
  return lines;
}

static std::string TypeCondition(TSQL2000ModuleKind Kind) {
  switch (Kind) {
  case TSQL2000ModuleKind::mkView: return "sysobjects.xtype = 'V'";
  case TSQL2000ModuleKind::mkProcedure: return "sysobjects.xtype = 'P'";
  case TSQL2000ModuleKind::mkFunction: return "sysobjects.xtype in ('TF', 'FN', 'IF')";
  case TSQL2000ModuleKind::mkTrigger: return "sysobjects.xtype = 'TR'";
  }
  return {};
}

std::string Sql2000ModuleCountStatement(TSQL2000ModuleKind Kind, bool LoadSystemObjects) {
  return "Select Count(*) From dbo.sysobjects WITH (NOLOCK) Where " + TypeCondition(Kind) +
         (LoadSystemObjects ? "" : " and sysobjects.status >= 0") + "  ";
}

static std::string WhereModules(TSQL2000ModuleKind Kind, bool LoadSystemObjects) {
  return "Where " + TypeCondition(Kind) + (LoadSystemObjects ? "" : " And sysobjects.status >= 0");
}

std::vector<std::string> Sql2000ModulesStatement(TSQL2000ModuleKind Kind,
                                                 const TSQL2000CatalogContext& C) {
  std::vector<std::string> lines = {
      "Select sysobjects.id, sysobjects.name as objectname, User_Name(sysobjects.uid) as owner,",
      "OBJECTPROPERTY(sysobjects.id, 'ExecIsQuotedIdentOn') as Quoted,",
      "OBJECTPROPERTY(sysobjects.id, 'IsAnsiNullsOn') as AnsiNulls,"};
  switch (Kind) {
  case TSQL2000ModuleKind::mkView:
    lines.push_back("OBJECTPROPERTY(sysobjects.id, 'IsSchemaBound') as SchemaBound,");
    break;
  case TSQL2000ModuleKind::mkFunction:
    lines.push_back("OBJECTPROPERTY(sysobjects.id, 'IsSchemaBound') as SchemaBound,");
    lines.push_back("sysobjects.xtype,");
    break;
  case TSQL2000ModuleKind::mkTrigger:
    lines.push_back("sysobjects.parent_obj as parentid,");
    lines.push_back("Case sysobjects.parent_obj When 0 Then Null Else "
                    "OBJECTPROPERTY(sysobjects.parent_obj, 'IsTable') End as TableTrigger,");
    break;
  case TSQL2000ModuleKind::mkProcedure: break;
  }
  if (Kind == TSQL2000ModuleKind::mkTrigger) {
    lines.push_back("Case When sysobjects.status < 0 Then 1 Else 0 End as systemobject,");
    lines.push_back("p.name as parent_name, User_Name(p.uid) as parent_owner");
    lines.push_back("From dbo.sysobjects WITH (NOLOCK)");
    lines.push_back("Left Join dbo.sysobjects p");
    lines.push_back("On sysobjects.parent_obj = p.id");
  } else {
    lines.push_back("Case When sysobjects.status < 0 Then 1 Else 0 End as systemobject");
    lines.push_back("From dbo.sysobjects WITH (NOLOCK)");
  }
  lines.push_back(WhereModules(Kind, C.LoadSystemObjects));
  AddFilter(lines, C.ObjectFilter);
  lines.push_back(Kind == TSQL2000ModuleKind::mkTrigger ? "Order by parentid, sysobjects.id"
                                                        : "Order by sysobjects.id");
  return lines;
}

std::vector<std::string> Sql2000DefinitionsStatement(TSQL2000ModuleKind Kind,
                                                     bool LoadSystemObjects) {
  const bool functions = Kind == TSQL2000ModuleKind::mkFunction;
  std::vector<std::string> lines;
  if (functions) {
    lines.push_back("Select sysobjects.id, syscomments.text, syscomments.encrypted,");
    lines.push_back("2 As typeorder");
  } else {
    lines.push_back("Select sysobjects.id, syscomments.text, syscomments.encrypted");
  }
  lines.insert(lines.end(), {"From dbo.sysobjects WITH (NOLOCK)",
                             "Inner Join dbo.syscomments WITH (NOLOCK)",
                             "On syscomments.id = sysobjects.id",
                             WhereModules(Kind, LoadSystemObjects)});
  // The pieces of a numbered procedure come number by number; a function's parent is 0, so
  // the parent order of the function rows keeps them in id order.
  lines.push_back(functions ? "Order by sysobjects.parent_obj, sysobjects.id, syscomments.colid"
                            : "Order by sysobjects.id, syscomments.number, syscomments.colid");
  return lines;
}

std::vector<std::string> Sql2000TriggerDefinitionStatement(int32_t TriggerID,
                                                           bool LoadSystemObjects) {
  std::vector<std::string> lines = {"Select sysobjects.id, syscomments.text, syscomments.encrypted",
                                    "From dbo.sysobjects WITH (NOLOCK)",
                                    "Inner Join dbo.syscomments WITH (NOLOCK)",
                                    "On syscomments.id = sysobjects.id",
                                    "Where (sysobjects.xtype = 'TR')"};
  if (!LoadSystemObjects)
    lines.push_back("      And (sysobjects.status >= 0)");
  lines.push_back(fmt::format("      And (sysobjects.id = {})", TriggerID));
  lines.push_back("Order by sysobjects.parent_obj, sysobjects.id, syscomments.colid");
  return lines;
}

std::string Sql2000UserTypesCountStatement() {
  return "select Count(*) From dbo.systypes WITH (NOLOCK) Where systypes.xtype <> "
         "systypes.xusertype and systypes.xusertype = systypes.usertype ";
}

std::vector<std::string> Sql2000UserTypesStatement(const TSQL2000CatalogContext& C) {
  std::vector<std::string> lines = {
      "Select systypes.xusertype as id, systypes.name as systypes, User_Name(systypes.uid) as "
      "owner,",
      "systypes.xtype as basetype, systypes.length, systypes.prec, systypes.scale,",
      "systypes.allownulls as isnullable, systypes.tdefault as defaultid, systypes.domain as "
      "ruleid",
      "From dbo.systypes WITH (NOLOCK)",
      "Where systypes.xtype <> systypes.xusertype And systypes.xusertype = systypes.usertype"};
  AddFilter(lines, C.ObjectFilter);
  lines.push_back("Order By systypes.xusertype");
  return lines;
}

std::string Sql2000UsersCountStatement() {
  return "select Count(*) From dbo.sysusers WITH (NOLOCK) Where sysusers.islogin = 1 And "
         "sysusers.hasdbaccess = 1 And sysusers.isaliased = 0 ";
}

std::vector<std::string> Sql2000UsersStatement() {
  return {"Select users.uid, users.name as username, logins.loginname",
          "From dbo.sysusers users WITH (NOLOCK)",
          "Left Join master.dbo.syslogins logins WITH (NOLOCK)",
          "On users.sid = logins.sid",
          "Where users.islogin = 1 And users.hasdbaccess = 1 And users.isaliased = 0",
          "Order By users.uid"};
}

std::string Sql2000RolesCountStatement() {
  return "select Count(*) From dbo.sysusers WITH (NOLOCK) Where sysusers.issqlrole = 1 or "
         "sysusers.isapprole = 1 ";
}

std::vector<std::string> Sql2000RolesStatement() {
  return {"Select roles.name as role, roles.isapprole, users.name as username",
          "From dbo.sysusers roles WITH (NOLOCK)",
          "Left Outer Join dbo.sysmembers WITH (NOLOCK)",
          "On roles.uid = sysmembers.groupuid",
          "Left Outer Join dbo.sysusers users WITH (NOLOCK)",
          "On users.uid = sysmembers.memberuid",
          "And users.islogin = 1 And users.hasdbaccess = 1 And users.isaliased = 0",
          "Where roles.issqlrole = 1 or roles.isapprole = 1",
          "Order By roles.uid"};
}

std::string Sql2000PermissionsCountStatement() {
  return "select Count(*) From dbo.sysprotects WITH (NOLOCK) ";
}

std::vector<std::string> Sql2000PermissionsStatement(bool LoadSystemObjects) {
  const std::string types =
      std::string("'TF', 'FN', 'IF','U','V','P','TR'") + (LoadSystemObjects ? ",'S'" : "");
  std::vector<std::string> lines = {
      "Select sysobjects.xtype, sysobjects.id,",
      "IsNull(User_Name(sysprotects.uid), '') as [user], [action], protecttype, len(columns) * 2 "
      "as length,",
      "Case SubString(IsNull(columns, 0x1), 1, 1) & 1 When null Then 0 When 1 Then 1 Else 2 End "
      "as status, Convert(image, columns) as columns,",
      "Case When sysobjects.xtype in ('U', 'S') Then 0 When sysobjects.xtype = 'V' Then 1 When "
      "sysobjects.xtype in ('RF', 'P', 'X') Then 2 Else 3 End as objType",
      "From dbo.sysprotects WITH (NOLOCK)",
      "Inner Join dbo.sysobjects WITH (NOLOCK)",
      "On sysprotects.id = sysobjects.id And sysobjects.xtype in (" + types + ")",
      "Where ((Not sysobjects.xtype in ('U', 'S')) Or OBJECTPROPERTY(sysobjects.id, "
      "'TableIsFake') = 0)"};
  if (!LoadSystemObjects) {
    lines.push_back("And OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') = 0");
    lines.push_back("And OBJECTPROPERTY(sysobjects.id, 'IsSystemTable') = 0");
  }
  lines.push_back("Order By objType, sysobjects.id, action, protecttype");
  return lines;
}

std::vector<std::string> Sql2000ViewColumnPermissionsStatement() {
  return {"Select Distinct sysobjects.id, syscolumns.colid, IsNull(syscolumns.name, '') as "
          "colname",
          "From dbo.sysprotects",
          "Inner Join dbo.sysobjects",
          "On sysprotects.id = sysobjects.id And sysobjects.xtype = 'V' And sysobjects.status >= 0",
          "Inner Join dbo.syscolumns",
          "On syscolumns.id = sysobjects.id",
          "Where IsNull(SubString(IsNull(columns, 0x1), 1, 1) & 1, 2) <> 1",
          "Order By sysobjects.id, syscolumns.colid"};
}

std::string Sql2000PropertiesCountStatement() {
  return "select Count(*) From dbo.sysproperties WITH (NOLOCK) ";
}

std::vector<std::string> Sql2000PropertiesStatement() {
  return {
      "Select sysproperties.name as PropName, sysproperties.value as PropValue, "
      "sysproperties.type,",
      "sysobjects.xtype, Case IsNull(sysobjects.parent_obj, 0) When 0 Then sysobjects.id Else "
      "sysobjects.parent_obj End As oid, sysproperties.smallid, syscolumns.name as colname,",
      "sysindexes.name as indexname, sysobjects.name as owner,",
      "Case When sysobjects.xtype is null Then 0",
      "     When sysobjects.xtype in ('U', 'S', 'C', 'PK', 'UQ', 'F') Then 1",
      "     When sysobjects.xtype = 'V' Then 2",
      "     When sysobjects.xtype = 'P' Then 3",
      "     When sysobjects.xtype in ('FN', 'IF', 'TF') Then 4",
      "     When sysobjects.xtype = 'TR' Then 5",
      "     When sysobjects.xtype = 'D' Then 6",
      "     When sysobjects.xtype = 'R' Then 7 End As objecttype, sysobjects.id",
      "From dbo.sysproperties WITH (NOLOCK)",
      "Left Join dbo.sysobjects WITH (NOLOCK)",
      "On sysobjects.id = sysproperties.id",
      "Left Join dbo.syscolumns WITH (NOLOCK)",
      "On ((sysproperties.type = 4 And Left(syscolumns.name, 1) <> '@') Or (sysproperties.type = "
      "5 And Left(syscolumns.name, 1) = '@'))",
      "And syscolumns.colid = sysproperties.smallid And syscolumns.id = sysobjects.id",
      "Left Join dbo.sysindexes WITH (NOLOCK)",
      "On sysproperties.type = 6 And sysindexes.id = sysproperties.id And sysindexes.indid = "
      "sysproperties.smallid",
      "Where sysproperties.name <> N'MS_DiagramPaneCount'",
      "And not sysproperties.name like N'MS_DiagramPane%'",
      "Order By objecttype, oid, sysproperties.type, sysproperties.id"};
}

std::vector<std::string> Sql2000DependenciesStatement(bool LoadSystemObjects) {
  std::vector<std::string> lines = {
      "Select Distinct sysobjects1.id, sysdepends.depid,",
      "Case When sysobjects1.xtype = 'V' Then 0 When sysobjects1.xtype in ('RF', 'P', 'X') Then 1 "
      "When sysobjects1.xtype = 'TR' Then 2 Else 3 End as ViewType",
      "From dbo.sysdepends WITH (NOLOCK)",
      "Inner Join dbo.sysobjects as sysobjects1 WITH (NOLOCK) ON",
      "sysdepends.id = sysobjects1.id",
      "Where sysobjects1.xtype in ('V','P','TF', 'FN', 'IF','TR')"};
  if (!LoadSystemObjects)
    lines.push_back("And sysobjects1.status > -1");
  lines.push_back("Order by ViewType, sysobjects1.id");
  return lines;
}

std::string Sql2000DiagramsCountStatement() {
  return "select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.name = "
         "N'dtproperties' ";
}

std::vector<std::string> Sql2000DiagramsStatement(TSQLServerVersion Version) {
  return {Version == sv7 ? "Select objectid, property, value as uvalue, lvalue, version"
                         : "Select objectid, property, uvalue, lvalue, version",
          "From dbo.dtproperties WITH (NOLOCK)", "Order By objectid, id"};
}

} // namespace orv
