/*
 * Writes the script of a view: its definition or an alter or drop, then its indexes, triggers,
 * extended properties and permissions, and a refresh statement on request. In scripter mode
 * indexes and triggers become separate scripts; in the other modes, except compare, they are
 * written inline. The later writer runs the base Describe with the property and permission flags
 * off, then writes those parts itself along with the owner and the full-text index, so nothing
 * appears twice. Full-text statements come from a separate writer whose lines are copied back.
 */
#include "script/sqlserver/sqlsvr_view_script.h"

#include "script/sqlserver/sqlsvr_fulltext_script.h"
#include "script/sqlserver/sqlsvr_writer_alerts.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/index.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_view.h"
#include "model/table.h"
#include "model/trigger.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "sqltext/def_convert.h"

#include <fmt/format.h>

namespace orv {

// Null when the script object is not a view, so callers test the result before using it.
TSQLView* TSQLSvrViewScript::View() const { return dynamic_cast<TSQLView*>(FScriptObject); }

namespace {

// Either set of options is enough to ask for decryption; without options the answer is no.
bool DecryptWanted(const TOptions* Options) {
  if (!Options)
    return false;
  const TBaseCompareOptions* compare = Options->GetCompareOptions();
  if (compare && compare->DecryptWithEncryption)
    return true;
  const auto* display = Options->DisplayOptions();
  return display && display->DecryptWithEncryption;
}

} // namespace

bool TSQLSvrViewScript::Describe() {
  ClearAllScript();
  TSQLView* view = View();
  if (!view)
    return false;
  if (!RequireName(*this, view, "view name", view->GetName()))
    return false;
  return RunWriterStep(*this, view, "View", [&] {
    const bool compareMode = GenScriptMode == TGenScriptMode::gsmCompare;
    // There are three routes: a true alter, a drop when schema binding must go but a true alter is
    // not possible, and the full definition for the rest, including an alter with neither flag.
    // The qualified calls run the base versions directly, not an override.
    if (AsAlter && FTrueAlter) {
      CheckModuleHeader(*this, view, view->Definition());
      TSQLSvrScript::DescribeAlter(view, FRemove_SchemaBound ? 1 : 0);
    } else if (AsAlter && FRemove_SchemaBound) {
      TSQLSvrScript::DescribeDrop(view);
    } else {
      if (ShowHints && FIncludeAddionalObjects)
        AddStr("-- View", TEOC::teNo);
      DoShowPrint(GetPrintName(view) + " View", false);
      std::string definition;
      if (!view->Encrypted || DecryptWanted(FOptions)) {
        // The matching call with false comes at the end of the step, after the indexes and
        // triggers.
        CheckSets(view, true);
        definition = view->Definition();
        // A view whose text is missing writes no statement: the script must say it left
        // the view out, as it does for a procedure without its text.
        if (GenScriptMode == TGenScriptMode::gsmScripter &&
            definition.find_first_not_of(" \t\r\n") == std::string::npos)
          AddWriterAlert(*this, view,
                         "Not scripted: view " + WriterObjectName(view) + " has no definition",
                         "The view's text is missing; it was left out of the script.");
      } else {
        AddStr("-- Encrypted View definition is not available, try Decrypt With Encryption "
               "option",
               TEOC::teNo);
        if (GenScriptMode == TGenScriptMode::gsmScripter)
          AddWriterAlert(*this, view, "Not scripted: encrypted view " + WriterObjectName(view),
                         "The view's definition is encrypted and not available; turn on "
                         "Decrypt With Encryption to script it.");
      }
      // The text is converted first and trimmed afterwards, so the header check and the existence
      // wrapper both work on exactly what will be written.
      definition = ConvertDefinition(TLoadType::ltSQLServer, definition, view->GetName(), false,
                                     nullptr, StripStyle(), FHasCreate, !compareMode);
      if (compareMode && SpecialFeature == 1 && !definition.empty()) {
        TDefConvert convert;
        convert.SetIgnoreTopBracket(true);
        definition = convert.StripTopBrackets(definition);
      }
      const TBaseCompareOptions* compare = CompareOpts();
      if (compare && compare->IgnoreCRLF) {
        // Only leading line breaks go: "\r\n\r\nCREATE VIEW" becomes "CREATE VIEW", while a
        // leading space stops the trim. Text made only of line breaks becomes empty and writes no
        // row.
        const std::size_t start = definition.find_first_not_of("\r\n");
        definition = start == std::string::npos ? std::string() : definition.substr(start);
      }
      // An empty definition (encrypted) is never wrapped into an empty create.
      if (!definition.empty())
        CheckModuleHeader(*this, view, definition);
      if (!definition.empty())
        AddRow(Describe_IfE_Def(view, definition, gkObject), ClearEndingCRLF, compareMode,
               false);
    }
    if (FIncludeAddionalObjects && !compareMode) {
      if (GenScriptMode == TGenScriptMode::gsmScripter) {
        // Each index becomes its own script with the view as parent. The clustered one gets its
        // own description because SQL Server needs a unique clustered index on a view before it
        // accepts any other.
        for (int i = 0; i < view->Indexes().Count(); ++i)
          if (auto* index = view->Indexes().As<TIndex>(i))
            NewScript(index, view, nullptr, nullptr, TDescription::tdNone,
                      index->IsClustered ? TDescription::tdCreateViewIndex
                                         : TDescription::tdCreateSecViewIndex,
                      false);
        for (int i = 0; i < view->Triggers().Count(); ++i)
          if (auto* trigger = view->Triggers().As<TBasicObject>(i))
            NewScript(trigger, view, nullptr, nullptr, TDescription::tdNone,
                      TDescription::tdCreateViewTrigger, false);
      } else {
        // DescribeIndexes has to run before the loop, which copies the lines held in FIndexes.
        DescribeIndexes();
        for (int i = 0; i < FIndexes.Count(); ++i)
          AddStr(FIndexes[i], TEOC::teNo);
      }
    }
    // Writes nothing when called from TSQLSvr2005ViewScript::Describe, which has both flags
    // switched off at that point.
    if (GenScriptMode != TGenScriptMode::gsmScripter) {
      if (FShowExtended && FIncludeAddionalObjects && Want_ExtProperties() &&
          view->Properties().Count() > 0)
        DescribeExtendedProperties(view->Properties());
      if (FShowProperties && FIncludeAddionalObjects)
        DescribePermissions();
    }
    CheckSets(view, false);
    return true;
  });
}

// With DoClear false the refresh is appended to the script built so far.
void TSQLSvrViewScript::DescribeRefreshView(bool DoClear) {
  if (DoClear)
    ClearAllScript();
  TSQLView* view = View();
  if (!view)
    return;
  if (ShowHints)
    AddStr("-- Refresh View", TEOC::teNo);
  DoShowPrint(GetPrintName(view) + " Refresh View", false);
  // The procedure takes the view's name as a string, so the whole script name is quoted as one
  // literal.
  AddStr("exec sp_refreshview " + TSqlLiteral(GetScriptName(view)), TEOC::teGO);
}

// ---- SQL Server 2005 and later --------------------------------------------------------------

bool TSQLSvr2005ViewScript::Describe() {
  // The flags are saved here and restored before the result is tested, so a failed base call
  // leaves them as they were.
  const bool extended = FShowExtended;
  const bool properties = FShowProperties;
  FShowExtended = false;
  FShowProperties = false;
  const bool ok = TSQLSvrViewScript::Describe();
  FShowExtended = extended;
  FShowProperties = properties;
  if (!ok)
    return false;
  // Cannot be null here, because the base Describe fails when the script object is not a view.
  TSQLView* view = View();
  return RunWriterStep(*this, view, "View", [&] {
    if (GenScriptMode == TGenScriptMode::gsmDisplay && FIncludeAddionalObjects)
      GenEmbeddedTrigger(view);
    if (GenScriptMode != TGenScriptMode::gsmScripter) {
      // Unlike the base version, extended properties do not depend on FIncludeAddionalObjects
      // here; permissions still do.
      if (FShowExtended && Want_ExtProperties() && view->Properties().Count() > 0)
        DescribeExtendedProperties(view->Properties());
      if (FShowProperties && FIncludeAddionalObjects)
        DescribePermissions();
      // ALTER AUTHORIZATION first came with SQL Server 2005, so level 2000 must not get it; level
      // 2006 is left out as well.
      if (GenScriptAs != 2000 && GenScriptAs != 2006)
        Describe_AlterAuth();
    }
    if (FIncludeAddionalObjects)
      DescribeFTIWithDepend();
    return true;
  });
}

// Outside scripter mode the full-text text is written straight away. In scripter mode an active
// index is queued as a separate script instead, with the view or table as its parent.
void TSQLSvr2005ViewScript::DescribeFTIWithDepend() {
  if (!FScriptObject)
    return;
  if (GenScriptMode != TGenScriptMode::gsmScripter) {
    DescribeFullTextIndex();
    return;
  }
  TSQLFullTextIndex* index = nullptr;
  // The 2008 view is tested before the general view type, which carries no full-text index here. A
  // table offers only its first one, and any other object ends the method.
  if (auto* view = dynamic_cast<TSQL2008View*>(FScriptObject))
    index = view->FullTextIndex();
  else if (dynamic_cast<TSQLView*>(FScriptObject))
    index = nullptr;
  else if (auto* table = dynamic_cast<TBaseTable*>(FScriptObject))
    index = table->FullTextIndexes().Count() > 0
                ? table->FullTextIndexes().As<TSQLFullTextIndex>(0)
                : nullptr;
  else
    return;
  if (index && index->Active)
    NewCreateScript(index, dynamic_cast<TBaseObject*>(FScriptObject),
                    TDescription::tdCreateFullTextIndex);
}

// Takes only the writer's post-transaction lines, since SQL Server does not allow CREATE FULLTEXT
// INDEX inside a user transaction. Display mode keeps them in the post-transaction section;
// compare mode copies nothing.
bool TSQLSvr2005ViewScript::DescribeFullTextIndex() {
  auto writer = std::make_unique<TSQLSvr2005FullTextScript>(FSchema, FTargetSchema,
                                                            FScriptObject, FMapList, FScriptMgr);
  writer->SetItems(*this);
  writer->Describe();
  const TStringList& post = writer->PostTransScript();
  if (GenScriptMode == TGenScriptMode::gsmDisplay) {
    for (int i = 0; i < post.Count(); ++i)
      AddStr(post[i], TEOC::teNo, TToStringList::ttTranPost);
  } else if (GenScriptMode == TGenScriptMode::gsmScripter && post.Count() > 0) {
    // All lines but the last are added plainly and the last one closes the batch: with three
    // lines, 0 and 1 are plain and 2 gets the GO.
    for (int i = 0; i + 1 < post.Count(); ++i)
      AddStr(post[i], TEOC::teNo);
    AddStr(post[post.Count() - 1], TEOC::teGO);
  }
  return true;
}

bool TSQLSvr2005ViewScript::DescribeDropFullTextIndex() {
  if (GenScriptAs == 2006)
    return false;
  auto writer = std::make_unique<TSQLSvr2005FullTextScript>(FSchema, FTargetSchema,
                                                            FScriptObject, FMapList, FScriptMgr);
  writer->SetItems(*this);
  // The drop must land in the section this writer is filling, so the mode is passed on before
  // DescribeDrop runs. Here all the lines are copied back, not just the post-transaction ones.
  writer->CurrentSetMode = CurrentSetMode;
  writer->DescribeDrop(FScriptObject);
  AddAllStrs(*writer, true, true);
  return true;
}

void RegisterSqlSvrViewWriters() {
  RegisterSqlSvrWriterClass<TSQLSvrViewScript>("TSQLSvrViewScript");
  RegisterSqlSvrWriterClass<TSQLSvr2005ViewScript>("TSQLSvr2005ViewScript");
}

} // namespace orv
