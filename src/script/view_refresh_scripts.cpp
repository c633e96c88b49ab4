#include "script/view_refresh_scripts.h"

#include "script/script_manager.h"
#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_replication_script.h"
#include "script/sqlserver/sqlsvr_script_manager.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "mapping/map_parser.h"
#include "model/base_schema.h"

namespace orv {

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
  manager->SetDependentList(&depend_list);
  manager->Describe(&Object, AsView ? TDescription::tdDropRefreshView
                                    : TDescription::tdRefreshObjMod);
  std::string text = manager->AllScriptsAsText();
  manager->SetDependentList(nullptr);
  return text;
}

static bool SelectsStar(TMapParser& Parser, const TObject* Item, TProcessStyle Style) {
  const auto* definition = dynamic_cast<const TBaseDefinition*>(Item);
  return definition && Parser.HasStar(definition->Definition(), Style);
}

TViewText StarViewRefreshScript(TSchema& Schema, TOptions& Options, TPreferences* Preferences) {
  auto* schema = dynamic_cast<TBaseSchema*>(&Schema);
  if (!schema)
    return TViewText::Refused("No Star (*) Views or Functions found");
  // Each dialect's definitions go through that dialect's parser.
  const TProcessStyle style = LoadTypeToProcessStyle(Schema.GetSchemaType());
  TMapParser parser;
  std::string script;
  auto append = [&](TObject* item, bool as_view) {
    auto* object = dynamic_cast<TBasicObject*>(item);
    if (!object || !SelectsStar(parser, item, style))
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
  auto* sql = dynamic_cast<TSQLScriptManager*>(manager.get());
  if (!sql)
    return {};
  TSQLSvrReplicationScript writer(*sql);
  writer.DescribeDropArticles(/*UseTarget=*/false);
  std::string drops = sql->AllScriptsAsText();
  writer.DescribeCreateArticles(/*UseTarget=*/false);
  std::string creates = sql->AllScriptsAsText();
  writer.DescribeCreateSubs(/*UseTarget=*/false);
  creates += sql->AllScriptsAsText();
  return {std::move(drops), std::move(creates)};
}

} // namespace orv
