/*
 * Scripts the full-text index of a table or view in two styles: the base class calls
 * sp_fulltext_table and sp_fulltext_column, and the derived class writes FULLTEXT INDEX
 * statements. The public writers clear the earlier text, find the index or column, and return
 * early when there is nothing to script. In the statement style the writers also set
 * StopTransaction on the script manager before they add text, since SQL Server refuses these
 * statements inside a user transaction. Names of the source side come from GetScriptName, and the
 * index drops use GetTargetName.
 */
#include "script/sqlserver/sqlsvr_fulltext_script.h"

#include "script/script_manager.h"
#include "script/sqlserver/sqlsvr_writer_alerts.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"

#include <fmt/format.h>

namespace orv {

// Full text is skipped when there is no object, when GenScriptAs is exactly 2006, or when the
// compare options ignore full-text indexes. Missing compare options do not suppress it.
bool TSQLSvrFullTextScript::FullTextUnwanted() const {
  if (!FScriptObject || GenScriptAs == 2006)
    return true;
  const TBaseCompareOptions* compare = CompareOpts();
  return compare && compare->IgnoreFullTextIndexes;
}

namespace {

// Looks at the first entry only, which is enough because SQL Server allows one full-text index per
// table. Null means that the table has none, and callers have to test for it.
TSQLFullTextIndex* FirstIndex(const TBaseTable& Table) {
  return Table.FullTextIndexes().Count() > 0
             ? Table.FullTextIndexes().As<TSQLFullTextIndex>(0)
             : nullptr;
}

std::string Literal(const std::string& Text) { return TSqlNLiteral(Text); }

} // namespace

// ---- System procedures ----------------------------------------------------------------------

bool TSQLSvrFullTextScript::Describe() {
  ClearAllScript();
  if (FullTextUnwanted())
    return false;
  auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
  TSQLFullTextIndex* index = table ? FirstIndex(*table) : nullptr;
  if (!index)
    return false;
  // Without a catalog there is nothing to pass to sp_fulltext_table, so no text is written, yet
  // the call still counts as successful.
  if (index->Catalog.empty()) {
    CurrentSetMode = TToStringList::ttStd;
    return true;
  }
  if (ShowHints)
    AddStr("-- Full Text Indexes", TEOC::teNo);
  DoShowPrint("Full Text Index " + GetPrintName(table), false);
  const std::string name = GetScriptName(table);
  // Every argument is a literal of its own, its quotes doubled.
  AddStr(fmt::format("exec sp_fulltext_table {}, 'CREATE', {}, {}", Literal(name),
                     Literal(index->Catalog), Literal(index->UniqueIndex)),
         TEOC::teGO);
  // The columns follow the CREATE call because sp_fulltext_column works on a table that is already
  // registered for full-text indexing. Each call is a batch of its own.
  const TBaseList& columns = index->FullTextColumns();
  for (int i = 0; i < columns.Count(); ++i) {
    const auto* column = columns.As<TSQLFullTextColumn>(i);
    if (!column)
      continue;
    // The arguments of sp_fulltext_column are positional, and the type column comes after the
    // language. The language is therefore written in both forms below; without it the type column
    // would be read as the language.
    const std::string language = fmt::format(", {}", column->Language);
    if (!column->TypeCol.empty())
      AddStr(fmt::format("exec sp_fulltext_column {}, {}, 'ADD'{}, {}", Literal(name),
                         Literal(column->ColName), language, Literal(column->TypeCol)),
             TEOC::teGO);
    else
      AddStr(fmt::format("exec sp_fulltext_column {}, {}, 'ADD'{}", Literal(name),
                         Literal(column->ColName), language),
             TEOC::teGO);
  }
  CurrentSetMode = TToStringList::ttStd;
  return true;
}

bool TSQLSvrFullTextScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  auto* table = dynamic_cast<TSQL2000Table*>(SchemaTargetObject);
  TSQLFullTextIndex* index = table ? FirstIndex(*table) : nullptr;
  if (!index)
    return false;
  const std::string name = GetTargetName(table);
  DoShowPrint("Dropping FullText Index " + name, true);
  // The order is the reverse of the create: the columns are taken out first, and the table's
  // registration goes last.
  const TBaseList& columns = index->FullTextColumns();
  for (int i = 0; i < columns.Count(); ++i)
    if (const auto* column = columns.As<TSQLFullTextColumn>(i))
      AddStr(fmt::format("exec sp_fulltext_column {}, {}, 'DROP'", Literal(name),
                         Literal(column->ColName)),
             TEOC::teGO);
  AddStr(fmt::format("exec sp_fulltext_table {}, 'DROP'", Literal(name)), TEOC::teGO);
  return true;
}

bool TSQLSvrFullTextScript::DescribeFTColAdd(TBasicObject* SchemaTargetObject,
                                             TBasicObject* FTable) {
  ClearAllScript();
  const auto* column = dynamic_cast<const TSQLFullTextColumn*>(SchemaTargetObject);
  // The column is given without its table, so the table has to come in as the second argument, and
  // both must be present before anything is written.
  if (!column || !FTable)
    return false;
  DoShowPrint("FullText Index Column " + column->ColName, false);
  AddStr(fmt::format("exec sp_fulltext_column {},{}, 'ADD'", Literal(GetScriptName(FTable)),
                     Literal(column->ColName)),
         TEOC::teGO);
  return true;
}

bool TSQLSvrFullTextScript::DescribeFTColDrop(TBasicObject* SchemaTargetObject,
                                              TBasicObject* FTable) {
  ClearAllScript();
  const auto* column = dynamic_cast<const TSQLFullTextColumn*>(SchemaTargetObject);
  if (!column || !FTable)
    return false;
  DoShowPrint("Dropping FullText Index Column " + column->ColName, true);
  // The drop names the table as the target has it, while DescribeFTColAdd uses the script name.
  AddStr(fmt::format("exec sp_fulltext_column {},{}, 'DROP'", Literal(GetTargetName(FTable)),
                     Literal(column->ColName)),
         TEOC::teGO);
  return true;
}

// The procedure style writes no text for an alter and reports success; the derived class overrides
// this with a real statement.
bool TSQLSvrFullTextScript::DescribeAlter(int) { return true; }

// ---- Statements -----------------------------------------------------------------------------

TSQLSvr2005FullTextScript::TSQLSvr2005FullTextScript(TSchema* ASchema, TSchema* ATargetSchema,
                                                     TBasicObject* AScriptObject,
                                                     TMapList* AMapList,
                                                     TScriptManager* ScriptMgr)
    : TSQLSvrFullTextScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {
  // Empty means "no substitute": Describe then takes the KEY INDEX name from the index itself.
  FAltUniqueIndex.clear();
}

// The flag belongs to the shared script manager, so it affects the whole script and not only this
// writer's text. A writer made without a manager has nothing to flag.
void TSQLSvr2005FullTextScript::StopTransaction() {
  if (FScriptMgr)
    FScriptMgr->StopTransaction = true;
}

// Tables are tried first, then the two view types that can carry a full-text index; everything
// else gives null. With ForAlter set, a TSQLAzure12View gives null too, so DescribeAlter writes
// nothing for it.
TSQLFullTextIndex* TSQLSvr2005FullTextScript::IndexOf(TBasicObject* Object, bool ForAlter) {
  if (auto* table = dynamic_cast<TBaseTable*>(Object))
    return FirstIndex(*table);
  if (ForAlter && dynamic_cast<TSQLAzure12View*>(Object))
    return nullptr;
  if (dynamic_cast<TSQL2008View*>(Object) || dynamic_cast<TSQLAzure12View*>(Object))
    return static_cast<TSQLView*>(Object)->FullTextIndex();
  return nullptr;
}

bool TSQLSvr2005FullTextScript::Describe() {
  ClearAllScript();
  if (FullTextUnwanted())
    return false;
  StopTransaction();
  // The text belongs to the section after the transaction. Each return below puts the mode back to
  // ttStd, and a new early return has to do the same.
  CurrentSetMode = TToStringList::ttTranPost;
  TSQLFullTextIndex* index = IndexOf(FScriptObject);
  if (!index) {
    CurrentSetMode = TToStringList::ttStd;
    return false;
  }
  if (index->Catalog.empty()) {
    CurrentSetMode = TToStringList::ttStd;
    return true;
  }
  const std::string name = GetScriptName(FScriptObject);
  const TBaseList& columns = index->FullTextColumns();
  // The statement is gathered in one string, with line breaks inside it, because Describe_IfE_Def
  // further down has to wrap it as a whole. The bracket opens only when there are columns, and the
  // same test closes it.
  std::string text = fmt::format("CREATE FULLTEXT INDEX ON {} {}", name,
                                 columns.Count() > 0 ? "(" : "");
  if (columns.Count() > 0) {
    for (int i = 0; i < columns.Count(); ++i) {
      const auto* column = columns.As<TSQLFullTextColumn>(i);
      if (!column)
        continue;
      // TYPE COLUMN, LANGUAGE and STATISTICAL_SEMANTICS must follow the name in this order. A
      // column Body with type column Ext and language 1033 gives "[Body] TYPE COLUMN [Ext]
      // LANGUAGE 1033".
      std::string line = ISpaces() + Q(column->ColName);
      if (!column->TypeCol.empty())
        line += " TYPE COLUMN " + Q(column->TypeCol);
      line += fmt::format(" LANGUAGE {}", column->Language);
      if (column->Semantics)
        line += " STATISTICAL_SEMANTICS";
      if (i + 1 < columns.Count())
        line += ", ";
      text += "\r\n" + line;
    }
    text += "\r\n)";
  }
  // FAltUniqueIndex, when set, replaces the key index name stored with the index.
  text += "\r\nKEY INDEX " + Q(!FAltUniqueIndex.empty() ? FAltUniqueIndex : index->UniqueIndex);
  const auto* index2008 = dynamic_cast<const TSQL2008FullTextIndex*>(index);
  const TBaseTableOptions* tableOptions = TableOpts();
  // Naming a filegroup beside the catalog needs the bracketed form of ON, which came with SQL
  // Server 2008. If the target is older, no filegroup is set or filegroups are ignored, the plain
  // "ON catalog" form is used.
  if (index2008 && GenScriptAs >= 2008 && !index2008->GetFileGroup().empty() &&
      !(tableOptions && tableOptions->IgnoreFileGroups))
    text += "\r\n       ON (" + Q(index->Catalog) + ", FILEGROUP " +
            Q(index2008->GetFileGroup()) + ")";
  else
    text += "\r\n       ON " + Q(index->Catalog);
  // Options are collected as one comma-separated list. Each later part adds ", " only if something
  // stands before it, so automatic tracking with a stoplist Noise gives "CHANGE_TRACKING AUTO,
  // STOPLIST = [Noise]".
  std::string options;
  switch (index->TrackChanges) {
  case TTrackChanges::tcManual:
    options = "CHANGE_TRACKING MANUAL";
    break;
  case TTrackChanges::tcAuto:
    options = "CHANGE_TRACKING AUTO";
    break;
  case TTrackChanges::tcOff:
    options = "CHANGE_TRACKING OFF";
    break;
  }
  const bool scripter = GenScriptMode == TGenScriptMode::gsmScripter;
  // At most one stoplist option is written: the system keyword in any letter case, then a named
  // list, then OFF. A stored name thus takes precedence over StopListOff.
  if (index2008 && GenScriptAs >= 2008) {
    // SYSTEM is the keyword for the system stoplist (older files stored it so), never a name.
    if (LowerCaseAscii(index2008->Stoplist) == "system")
      options += (options.empty() ? "" : ", ") + std::string("STOPLIST = SYSTEM");
    else if (!index2008->Stoplist.empty())
      options += (options.empty() ? "" : ", ") + std::string("STOPLIST = ") +
                 Q(index2008->Stoplist);
    else if (index2008->StopListOff)
      options += (options.empty() ? "" : ", ") + std::string("STOPLIST OFF");
  }
  const auto* index2012 = dynamic_cast<const TSQL2012FullTextIndex*>(index);
  if (index2012 && GenScriptAs > 2008 && scripter && !index2012->SearchPropertyList.empty())
    options += (options.empty() ? "" : ", ") + std::string("SEARCH PROPERTY LIST = ") +
               Q(index2012->SearchPropertyList);
  // The grammar accepts the options with or without brackets; they are bracketed only in scripter
  // mode for 2008 and later.
  text += (GenScriptAs >= 2008 && scripter) ? "\r\nWITH (" + options + ") "
                                            : "\r\nWITH " + options + " ";
  const std::string wrapped = Describe_IfE_Def(FScriptObject, text, gkFullTextIndex);
  if (ShowHints)
    AddStr("-- Full Text Indexes", TEOC::teNo);
  DoShowPrint(GetPrintName(FScriptObject) + " Full Text Index", false);
  AddStr(wrapped, TEOC::teNo);
  AddGo();
  // CREATE FULLTEXT INDEX has no clause for the enabled state, so a second statement sets it. It
  // comes after GO and outside the wrapped text, so it does not depend on the guard.
  AddStr(fmt::format("ALTER FULLTEXT INDEX ON {} {}", name, index->Active ? "ENABLE" : "DISABLE"),
         TEOC::teGO);
  CurrentSetMode = TToStringList::ttStd;
  return true;
}

bool TSQLSvr2005FullTextScript::DescribeAlter(int Mode) {
  ClearAllScript();
  // Only mode 1 produces text; it switches the index on or off to match Active and changes nothing
  // else about it.
  if (Mode != 1 || FullTextUnwanted())
    return false;
  CurrentSetMode = TToStringList::ttTranPost;
  StopTransaction();
  TSQLFullTextIndex* index = IndexOf(FScriptObject, true);
  if (index) {
    DoShowPrint("Changing FullText Index on " + GetPrintName(FScriptObject), true);
    const std::string name = GetScriptName(FScriptObject);
    std::string text = DescribeIfExists(name, false, gkFullTextIndex);
    // Guard and ALTER are joined into one string so that GO comes after both; a GO between them
    // would leave the IF without its statement.
    if (!text.empty())
      text += "\r\n";
    text += fmt::format("ALTER FULLTEXT INDEX ON {} {}", name,
                        index->Active ? "ENABLE" : "DISABLE");
    AddStr(text, TEOC::teGO);
  }
  CurrentSetMode = TToStringList::ttStd;
  return false;
}

bool TSQLSvr2005FullTextScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  if (!SchemaTargetObject)
    return false;
  StopTransaction();
  // The earlier value is kept and put back, since a caller may already have raised the flag. The
  // catch below does not rethrow, so a std::exception also reaches the line that restores it.
  const bool keep = FOverrideNoOwner;
  FOverrideNoOwner = true;
  bool ok = true;
  try {
    DoShowPrint("Dropping FullText Index " + GetPrintName(SchemaTargetObject), true);
    // The guard tests the target table the statement drops from, by the same (own) name.
    const std::string guard = DescribeIfExists(GetTargetName(SchemaTargetObject), false,
                                               gkFullTextIndex);
    if (!guard.empty())
      AddStr(guard, TEOC::teNo);
    AddStr("DROP FULLTEXT INDEX ON " + GetTargetName(SchemaTargetObject), TEOC::teGO);
  } catch (const std::exception& Error) {
    // A failure becomes an alert on the object and a false result, so the caller can go on with
    // other objects. Lines added before the exception stay in the section.
    AddWriterAlert(*this, SchemaTargetObject,
                   "Script failed: drop of the full-text index of " +
                       WriterObjectName(SchemaTargetObject),
                   Error.what());
    ok = false;
  }
  FOverrideNoOwner = keep;
  return ok;
}

bool TSQLSvr2005FullTextScript::DescribeFTColAdd(TBasicObject* SchemaTargetObject,
                                                 TBasicObject* FTable) {
  ClearAllScript();
  const auto* column = dynamic_cast<const TSQLFullTextColumn*>(SchemaTargetObject);
  if (!column || !FTable)
    return false;
  StopTransaction();
  DoShowPrint("FullText Index Column " + column->ColName, false);
  const std::string name = GetScriptName(FTable);
  const std::string guard = DescribeIfExists(name, false, gkFullTextIndex);
  if (!guard.empty())
    AddStr(guard, TEOC::teNo);
  AddStr("ALTER FULLTEXT INDEX ON " + name, TEOC::teNo);
  std::string tail;
  // The type column, language and semantics belong to the column and therefore go inside the
  // brackets of ADD, in the order the grammar sets.
  if (!column->TypeCol.empty())
    tail += " TYPE COLUMN " + TSqlQuoteIdent(column->TypeCol);
  tail += fmt::format(" LANGUAGE {}", column->Language);
  if (column->Semantics)
    tail += " STATISTICAL_SEMANTICS";
  AddStr("   ADD (" + TSqlQuoteIdent(column->ColName) + tail + ")", TEOC::teGO);
  return true;
}

bool TSQLSvr2005FullTextScript::DescribeFTColDrop(TBasicObject* SchemaTargetObject,
                                                  TBasicObject* FTable) {
  ClearAllScript();
  const auto* column = dynamic_cast<const TSQLFullTextColumn*>(SchemaTargetObject);
  if (!column || !FTable)
    return false;
  StopTransaction();
  DoShowPrint("Dropping FullText Index Column " + column->ColName, true);
  const std::string name = GetScriptName(FTable);
  // An empty guard means that the ALTER runs unconditionally; otherwise the guard line comes
  // directly before it in the same batch.
  const std::string guard = DescribeIfExists(name, false, gkFullTextIndex);
  if (!guard.empty())
    AddStr(guard, TEOC::teNo);
  AddStr(fmt::format("ALTER FULLTEXT INDEX ON {} DROP ({})", name,
                     TSqlQuoteIdent(column->ColName)),
         TEOC::teGO);
  return true;
}

bool TSQLSvr2005FullTextScript::DescribeStopSearchList() {
  ClearAllScript();
  const TBaseCompareOptions* compare = CompareOpts();
  // Search property lists need SQL Server 2012, so a GenScriptAs of 2011 or lower writes nothing.
  if (!FScriptObject || GenScriptAs <= 2011 || (compare && compare->IgnoreFullTextIndexes))
    return false;
  StopTransaction();
  DoShowPrint("Stopping FullText Index " + GetPrintName(FScriptObject) + " Search List", true);
  const std::string name = GetScriptName(FScriptObject);
  const std::string guard = DescribeIfExists(name, false, gkFullTextIndex);
  if (!guard.empty())
    AddStr(guard, TEOC::teNo);
  // This detaches the list from the index. SQL Server refuses to drop a search property list while
  // a full-text index still uses it, so this statement has to run before such a drop.
  AddStr(fmt::format("ALTER FULLTEXT INDEX ON {} SET SEARCH PROPERTY LIST OFF", name),
         TEOC::teGO);
  return true;
}

// Both styles are registered, each under its own class name, so they can be told apart by that
// string; a renamed class needs its string changed too.
void RegisterSqlSvrFullTextWriters() {
  RegisterSqlSvrWriterClass<TSQLSvrFullTextScript>("TSQLSvrFullTextScript");
  RegisterSqlSvrWriterClass<TSQLSvr2005FullTextScript>("TSQLSvr2005FullTextScript");
}

} // namespace orv
