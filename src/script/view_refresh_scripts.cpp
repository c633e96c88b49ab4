/*
 * Builds text for query tabs from a schema: refresh statements for the views and functions that
 * select "*", and the drop and create scripts of replication articles. Both paths get a
 * display-mode script manager for the schema's dialect from one helper. The star path tests each
 * definition with the dialect's parser and then has a manager of its own describe each match, so
 * no manager is shared between objects.
 */
#include "script/view_refresh_scripts.h"

#include "script/script_manager.h"
#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_replication_script.h"
#include "script/sqlserver/sqlsvr_script_manager.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "mapping/map_parser.h"
#include "model/base_schema.h"

#include <cctype>

namespace orv {

// Returns null when the registry yields no manager for the schema type, so callers must test the
// result. The manager is handed the address of Options, which should therefore outlive it.
static std::unique_ptr<TScriptManager> DisplayManagerFor(TSchema& Schema, TOptions& Options,
                                                         TPreferences* Preferences) {
  std::unique_ptr<TScriptManager> manager =
      ScriptRegistry().CreateManager(Schema.GetSchemaType(), &Schema, &Schema, Preferences,
                                     /*DetectSource=*/false);
  if (!manager)
    return nullptr;
  manager->SetOptions(&Options);
  manager->BasicMode = true;
  manager->GenScriptMode = TGenScriptMode::gsmDisplay;
  // Managers of other dialects fail the cast and keep their own settings.
  if (auto* sql = dynamic_cast<TSQLScriptManager*>(manager.get())) {
    sql->ShowExtended = true;
    sql->ShowProperties = true;
  }
  return manager;
}

std::string RefreshScriptOf(TSchema& Schema, TOptions& Options, TPreferences* Preferences,
                            TBasicObject& Object, bool AsView) {
  std::unique_ptr<TScriptManager> manager = DisplayManagerFor(Schema, Options, Preferences);
  if (!manager)
    return "Cannot generate a script for this object " + Object.DisplayName();
  TBaseList depend_list;
  depend_list.ListName = "Dep List";
  // The list must be attached before Describe runs. It is a local declared after the manager and
  // so destroyed first, which is why the pointer is reset to null before the function returns.
  manager->SetDependentList(&depend_list);
  manager->Describe(&Object, AsView ? TDescription::tdDropRefreshView
                                    : TDescription::tdRefreshObjMod);
  std::string text = manager->AllScriptsAsText();
  manager->SetDependentList(nullptr);
  // A dialect without a refresh statement (PostgreSQL) refreshes by creating the object again.
  if (text.empty())
    text = manager->Describe(&Object);
  return text;
}

// A PostgreSQL routine keeps its body in a dollar-quoted string ("AS $function$ ... $function$"),
// which that dialect's parser reads as one literal: the body is what selects. Other texts are
// tested whole.
static std::string StarTestText(const std::string& Definition, TProcessStyle Style) {
  if (Style != TProcessStyle::psPG)
    return Definition;
  // Tries each "$" as the start of a tag. For "$fn$ x * $fn$", open is 0, close is 3 and the tag
  // is "$fn$", found again at 9, so the five characters " x * " are returned. "$$" works as an
  // empty tag. In "$1 " no "$" ends the tag, so the search moves on, as it does when a tag never
  // recurs; with no pair at all the whole text is tested.
  for (std::size_t open = Definition.find('$'); open != std::string::npos;
       open = Definition.find('$', open + 1)) {
    std::size_t close = open + 1;
    while (close < Definition.size() &&
           (std::isalnum(static_cast<unsigned char>(Definition[close])) || Definition[close] == '_'))
      ++close;
    if (close >= Definition.size() || Definition[close] != '$')
      continue;
    const std::string tag = Definition.substr(open, close - open + 1);
    const std::size_t end = Definition.find(tag, close + 1);
    if (end != std::string::npos)
      return Definition.substr(close + 1, end - close - 1);
  }
  return Definition;
}

bool DefinitionSelectsStar(const std::string& Definition, TLoadType Dialect) {
  const TProcessStyle style = LoadTypeToProcessStyle(Dialect);
  TMapParser parser;
  return parser.HasStar(StarTestText(Definition, style), style);
}

static bool SelectsStar(const TObject* Item, TLoadType Dialect) {
  // A null item, or one that holds no definition, fails the cast and counts as not selecting "*".
  const auto* definition = dynamic_cast<const TBaseDefinition*>(Item);
  return definition && DefinitionSelectsStar(definition->Definition(), Dialect);
}

TViewText StarViewRefreshScript(TSchema& Schema, TOptions& Options, TPreferences* Preferences) {
  auto* schema = dynamic_cast<TBaseSchema*>(&Schema);
  if (!schema)
    return TViewText::Refused("No Star (*) Views or Functions found");
  // Each dialect's definitions go through that dialect's parser.
  const TLoadType dialect = Schema.GetSchemaType();
  std::string script;
  auto append = [&](TObject* item, bool as_view) {
    auto* object = dynamic_cast<TBasicObject*>(item);
    if (!object || !SelectsStar(item, dialect))
      return;
    // One empty line between two objects' statements.
    while (!script.empty() && (script.back() == '\n' || script.back() == '\r'))
      script.pop_back();
    if (!script.empty())
      script += "\r\n\r\n";
    script += RefreshScriptOf(Schema, Options, Preferences, *object, as_view);
  };
  if (TBaseList* views = schema->GetViews())
    for (TObject* item : *views)
      append(item, /*as_view=*/true);
  for (TObject* item : schema->Functions())
    append(item, /*as_view=*/false);
  if (script.empty())
    return TViewText::Refused("No Star (*) Views or Functions found");
  return {"Query", std::move(script), {}};
}

std::vector<std::string> ReplicationArticleScripts(TSchema& Schema, TOptions& Options,
                                                   TPreferences* Preferences) {
  if (Schema.GetSchemaType() != TLoadType::ltSQLServer)
    return {};
  std::unique_ptr<TScriptManager> manager = DisplayManagerFor(Schema, Options, Preferences);
  // The cast of a null manager is null too, so one test covers both a missing manager and one of
  // another type. The pointer is borrowed: manager must stay alive while the writer uses it.
  auto* sql = dynamic_cast<TSQLScriptManager*>(manager.get());
  if (!sql)
    return {};
  TSQLSvrReplicationScript writer(*sql);
  writer.DescribeDropArticles(/*UseTarget=*/false);
  // The text is read after each Describe step, which keeps the drops in the first result and puts
  // articles ahead of subscriptions in the second.
  std::string drops = sql->AllScriptsAsText();
  writer.DescribeCreateArticles(/*UseTarget=*/false);
  std::string creates = sql->AllScriptsAsText();
  writer.DescribeCreateSubs(/*UseTarget=*/false);
  creates += sql->AllScriptsAsText();
  return {std::move(drops), std::move(creates)};
}

} // namespace orv
