/*
 * Builds the T-SQL that creates, changes and drops full-text catalogs, stoplists and search
 * property lists. The Describe methods work on FScriptObject and return false when it is not of a
 * type they handle, while the drops work on the object passed in. Lines land in the section that
 * CurrentSetMode selects, so a writer that needs another section sets it before its first line.
 * The drops hold FOverrideNoOwner raised while they look up names and write, and lower it before
 * they return true.
 */
#include "script/sqlserver/sqlsvr_fulltext_catalog_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/catalog.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_schema.h"
#include "project/options.h"

#include <fmt/format.h>

namespace orv {

namespace {

// Missing options or missing compare options count as "not ignored", so full-text objects are
// scripted unless the setting is really there and on.
bool IgnoresFullText(const TOptions* Options) {
  const TBaseCompareOptions* compare = Options ? Options->GetCompareOptions() : nullptr;
  return compare && compare->IgnoreFullTextIndexes;
}

// Strips the braces at both ends of a GUID, as in {AB-CD} to AB-CD, so that the quoted value holds
// only digits and hyphens. Braces in other places would go as well.
std::string WithoutBraces(std::string Value) {
  std::erase_if(Value, [](char c) { return c == '{' || c == '}'; });
  return Value;
}

// Restores the current section when the operation ends, on every path.
struct TSectionKeeper {
  // Refers to the live field, while Saved holds a copy of the value it had when the keeper was
  // made; the destructor writes that copy back.
  TToStringList& Mode;
  TToStringList Saved;
  ~TSectionKeeper() { Mode = Saved; }
};

} // namespace

// The semicolon is joined to the last line already in the section and GO follows on its own line:
// "AUTHORIZATION [x]" becomes "AUTHORIZATION [x];" and then "GO". When FWithGO is off, neither is
// added.
void TSQLSvrObjectScript::EndStatementWithSemicolon() {
  if (!FWithGO)
    return;
  // The section is found through CurrentSetMode, so the mode must still be the one the statement
  // was written under, or the semicolon would end up on another statement.
  TStringList& list = Section(CurrentSetMode);
  // An empty section, an empty last line or a line that already ends in a semicolon is left as it
  // is; the first two tests also keep the index and back() valid.
  if (!list.Empty() && !list[list.Count() - 1].empty() && list[list.Count() - 1].back() != ';')
    AppendToLastLine(";");
  AddStr("GO", TEOC::teNo);
}

// ---- Catalogs -------------------------------------------------------------------------------

bool TSQLSvrCatalogScript::Uses2005Form(const TCatalog& Catalog) const {
  // A TSQLCatalog takes the FULLTEXT CATALOG statements whatever the target version. Another
  // catalog takes them only in scripter mode with GenScriptAs above 2000: 2005 qualifies, 2000
  // falls back to sp_fulltext_catalog.
  return dynamic_cast<const TSQLCatalog*>(&Catalog) ||
         (GenScriptMode == TGenScriptMode::gsmScripter && GenScriptAs > 2000);
}

bool TSQLSvrCatalogScript::Describe() {
  ClearAllScript();
  auto* catalog = dynamic_cast<TCatalog*>(FScriptObject);
  if (!catalog)
    return false;
  AddHint("-- Full-Text Catalog");
  DoShowPrint(fmt::format("{} Full-Text Catalog", catalog->DisplayName()), false);
  const std::string name = Q(catalog->GetName());
  if (!Uses2005Form(*catalog)) {
    const std::string literal = TSqlNLiteral(catalog->GetName());
    if (AsAlter) {
      AddStr(fmt::format("exec sp_fulltext_catalog {}, 'alter'", literal), TEOC::teGO);
      return true;
    }
    if (GenScriptMode == TGenScriptMode::gsmScripter) {
      // The IF line carries no batch end, so the procedure call below stays under it; a database
      // that already has full-text search enabled skips the call.
      AddLine("IF (SELECT DATABASEPROPERTY(DB_NAME(), 'IsFullTextEnabled')) <> 1");
      AddStr("   exec sp_fulltext_database 'enable'", TEOC::teGO);
    }
    AddStr(fmt::format("exec sp_fulltext_catalog {}, 'create'", literal), TEOC::teGO);
    return true;
  }
  if (AsAlter) {
    // The flag tells the guard which state to test for: false before ALTER and DROP, where the
    // object has to exist, and true before CREATE, where the name has to be free.
    AddLine(DescribeIfExists(catalog->GetName(), false, gkFullTextCatalog));
    AddLine("ALTER FULLTEXT CATALOG " + name);
    AddLine("REBUILD");
  } else {
    AddLine(DescribeIfExists(catalog->GetName(), true, gkFullTextCatalog));
    AddLine("CREATE FULLTEXT CATALOG " + name);
    const TBaseTableOptions* table = TableOpts();
    // The filegroup is left out when the table options ignore filegroups, when the catalog names
    // none, or when FSchema is not a TSQLSvrSchema. Missing table options do not suppress it.
    if (!(table && table->IgnoreFileGroups) && !catalog->GetFileGroup().empty() &&
        dynamic_cast<const TSQLSvrSchema*>(FSchema))
      AddLine("ON FILEGROUP " + Q(catalog->GetFileGroup()));
    // The path is shown for reference only; the server chooses where a catalog lives.
    if (!catalog->Path.empty())
      AddLine("--  IN PATH " + TSqlCommentText(TSqlNLiteral(catalog->Path)));
  }
  AddLine(catalog->AccentSensitive ? "WITH ACCENT_SENSITIVITY = ON"
                                   : "WITH ACCENT_SENSITIVITY = OFF");
  if (catalog->Default)
    AddLine("AS DEFAULT");
  // The owner is set only on creation; the rebuild form has no AUTHORIZATION clause.
  if (!AsAlter && AuthorizationWanted(catalog->Principal()))
    AddLine("AUTHORIZATION " + MappedPrincipal(catalog->Principal()));
  AddGo();
  if (FShowProperties && !AsAlter)
    DescribePermissions();
  return true;
}

bool TSQLSvrCatalogScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* target = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!target)
    return false;
  FOverrideNoOwner = true;
  // The guard and the DROP both name the catalog as the target database has it.
  const std::string own = GetTargetName(target);
  // The progress line names the catalog in its mapped form, as the create statements do.
  DoShowPrint(fmt::format("Dropping {} {}", KindWord(*target), GetScriptName(target)), true);
  auto* catalog = dynamic_cast<TCatalog*>(target);
  // A target that is not a TCatalog also takes the statement form. The null test has to come
  // first, since Uses2005Form needs a real catalog.
  if (!catalog || Uses2005Form(*catalog)) {
    AddLine(DescribeIfExists(target->GetName(), false, gkFullTextCatalog));
    AddLine("DROP FULLTEXT CATALOG " + own);
  } else {
    AddLine(fmt::format("exec sp_fulltext_catalog {}, 'drop'",
                        TSqlNLiteral(GetTargetName(target, false, false, true))));
  }
  AddGo();
  FOverrideNoOwner = false;
  return true;
}

// ---- Stoplists ------------------------------------------------------------------------------

void TSQLSvrStopListScript::DescribeStopWord(const TSQLStopword& Word,
                                             const std::string& StoplistName) {
  AddStr(fmt::format("ALTER FULLTEXT STOPLIST {} {} {} LANGUAGE {}", Q(StoplistName),
                     Word.Dropped ? "DROP" : "ADD", TSqlNLiteral(Word.Word), Word.LanguageID),
         TEOC::teSemiGo);
}

bool TSQLSvrStopListScript::Describe() {
  ClearAllScript();
  // A stop word can be scripted by itself. It names its stoplist through OwnerName and goes to the
  // current section, so the switch to another section further down does not touch it.
  if (auto* word = dynamic_cast<TSQLStopword*>(FScriptObject)) {
    DescribeStopWord(*word, word->OwnerName);
    return true;
  }
  auto* stoplist = dynamic_cast<TSQLStoplist*>(FScriptObject);
  if (!stoplist || IgnoresFullText(FOptions))
    return false;
  // The first value binds the field, the second copies what it holds now. This must stand ahead of
  // the assignment below, or the copy would already be ttTranPost and nothing would be restored.
  TSectionKeeper keep{CurrentSetMode, CurrentSetMode};
  CurrentSetMode = TToStringList::ttTranPost;
  AddHint("-- Full Text StopList");
  DoShowPrint(fmt::format("{} Stoplist", stoplist->DisplayName()), false);
  AddLine(DescribeIfExists(stoplist->GetName(), true, gkStoplist));
  AddLine("CREATE FULLTEXT STOPLIST " + Q(stoplist->GetName()));
  // The new list then starts as a copy of the system stoplist, which is why the deleted words
  // below can name words that were never added here.
  if (stoplist->UseSystemList)
    AddLine("FROM SYSTEM STOPLIST");
  if (AuthorizationWanted(stoplist->Principal()))
    AddLine("AUTHORIZATION " + MappedPrincipal(stoplist->Principal()));
  EndStatementWithSemicolon();
  const bool hasWords =
      stoplist->AddedStopwords().Count() > 0 || stoplist->DeletedStopwords().Count() > 0;
  if (hasWords)
    AddHint("-- Full Text StopWords");
  DoShowPrint(fmt::format("{} StopWords", stoplist->DisplayName()), false);
  for (const TBaseList* words : {&stoplist->AddedStopwords(), &stoplist->DeletedStopwords()}) {
    // The verb comes from the list being walked, not from the word's own Dropped flag as in
    // DescribeStopWord. The comparison is by address, so the loop must hold pointers to the
    // stoplist's own lists, not to copies.
    const bool dropping = words == &stoplist->DeletedStopwords();
    for (int i = 0; i < words->Count(); ++i) {
      const auto* word = words->As<const TSQLStopword>(i);
      if (!word)
        continue;
      AddStr(fmt::format("ALTER FULLTEXT STOPLIST {} {} {} LANGUAGE {}", Q(stoplist->GetName()),
                         dropping ? "DROP" : "ADD", TSqlNLiteral(word->Word), word->LanguageID),
             TEOC::teSemiGo);
    }
  }
  return true;
}

bool TSQLSvrStopListScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  auto* target = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!target)
    return false;
  // Drops go to ttTranPre and creates to ttTranPost, so a stoplist that is dropped and made again
  // within one script is dropped first.
  CurrentSetMode = TToStringList::ttTranPre;
  FOverrideNoOwner = true;
  const std::string kind = KindWord(*target);
  DoShowPrint(fmt::format("Dropping {} {}", kind, GetScriptName(target)), true);
  AddLine(DescribeIfExists(target->GetName(), false, gkStoplist));
  // Stoplists and search property lists end with a semicolon as well as GO; any other object type
  // gets GO alone.
  const bool semi = target->ObjectType() == TObjectType::otStoplist ||
                    target->ObjectType() == TObjectType::otSearchPropertyList;
  AddStr(fmt::format("DROP {} {}", UpperCaseAscii(kind), GetTargetName(target)),
         semi ? TEOC::teSemiGo : TEOC::teGO);
  FOverrideNoOwner = false;
  return true;
}

std::string TSQLSvrStopListScript::Describe_AlterAuth() {
  ClearAllScript();
  auto* stoplist = dynamic_cast<TSQLStoplist*>(FScriptObject);
  if (!stoplist)
    return {};
  std::string result;
  // When the owner is not wanted, no ALTER is built and an empty text goes on to AddStatementEnd.
  // The statement is handed back to the caller and is not added to a section here.
  if (AuthorizationWanted(stoplist->Principal())) {
    DoShowPrint(fmt::format("Alter {} StopList Authorization", stoplist->DisplayName()), true);
    result = fmt::format("ALTER AUTHORIZATION ON STOPLIST::{} TO {}", Q(stoplist->GetName()),
                         MappedPrincipal(stoplist->Principal()));
  }
  AddStatementEnd(result);
  return result;
}

// ---- Search property lists ------------------------------------------------------------------

bool TSQLSvrSearchPropertyListScript::Wanted() const {
  // Search property lists arrived with SQL Server 2012, so 2012 passes this test and 2008 does
  // not.
  return !IgnoresFullText(FOptions) && GenScriptAs > 2011;
}

bool TSQLSvrSearchPropertyListScript::Describe() {
  ClearAllScript();
  auto* list = dynamic_cast<TSearchPropertyList*>(FScriptObject);
  if (!list || !Wanted())
    return false;
  AddHint("-- Search Property List");
  DoShowPrint(fmt::format("{} Search Property List", list->DisplayName()), false);
  AddLine(DescribeIfExists(list->GetName(), true, gkSearchPropertyList));
  AddLine("CREATE SEARCH PROPERTY LIST " + Q(list->GetName()));
  if (AuthorizationWanted(list->Principal()))
    AddLine("AUTHORIZATION " + MappedPrincipal(list->Principal()));
  EndStatementWithSemicolon();
  // Each property is an ALTER of the list, so these statements must follow the finished CREATE
  // batch. Entries of another type are passed over.
  for (int i = 0; i < list->SearchProperties().Count(); ++i)
    if (const auto* item =
            list->SearchProperties().As<const TSearchPropertyItem>(i))
      DescribeProperties(*list, *item);
  return true;
}

bool TSQLSvrSearchPropertyListScript::DescribeProperties(const TSearchPropertyList& Item,
                                                         const TSearchPropertyItem& ItemObject) {
  // Leaving a property out because of the version or the options is reported as success, not as a
  // failure.
  if (!Wanted())
    return true;
  const std::string indent = ISpaces() + ISpaces();
  AddHint("-- Search Property List Item");
  DoShowPrint(fmt::format("{} Search Property List Item", Item.DisplayName()), false);
  AddLine(DescribeIfExists(Item.GetName(), false, gkSearchPropertyList));
  AddLine("ALTER SEARCH PROPERTY LIST " + Q(Item.GetName()));
  AddLine("ADD " + TSqlLiteral(ItemObject.GetName()));
  AddLine("WITH  (");
  AddLine(fmt::format("{}PROPERTY_SET_GUID = {},", indent,
                      TSqlLiteral(WithoutBraces(ItemObject.PropertySetGUID))));
  // The description is optional and comes last, so it decides the comma on the line before it: id
  // 5 gives "PROPERTY_INT_ID = 5," with a description and "PROPERTY_INT_ID = 5" without one.
  const bool described = !ItemObject.Description.empty();
  AddLine(fmt::format("{}PROPERTY_INT_ID = {}{}", indent, ItemObject.PropertyIntID,
                      described ? "," : ""));
  if (described)
    AddLine(fmt::format("{}PROPERTY_DESCRIPTION = {}", indent,
                        TSqlNLiteral(ItemObject.Description)));
  AddStr(indent + ")", TEOC::teSemiGo);
  return true;
}

bool TSQLSvrSearchPropertyListScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  auto* target = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!target || IgnoresFullText(FOptions))
    return false;
  CurrentSetMode = TToStringList::ttTranPre;
  FOverrideNoOwner = true;
  DoShowPrint(fmt::format("Dropping Search Property List {}", target->DisplayName()), true);
  AddLine(DescribeIfExists(target->GetName(), false, gkSearchPropertyList));
  AddStr("DROP SEARCH PROPERTY LIST " + Q(target->GetName()), TEOC::teSemiGo);
  FOverrideNoOwner = false;
  return true;
}

void RegisterSqlSvrFullTextCatalogWriters() {
  RegisterSqlSvrWriter<TSQLSvrCatalogScript>("TSQLSvrCatalogScript");
  RegisterSqlSvrWriter<TSQLSvrStopListScript>("TSQLSvrStopListScript");
  RegisterSqlSvrWriter<TSQLSvrSearchPropertyListScript>("TSQLSvrSearchPropertyListScript");
}

} // namespace orv
