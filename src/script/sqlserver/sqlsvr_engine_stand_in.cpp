// Stand-ins of the engine operations for drops and simple changes, modified objects, full-text
// objects, security objects and type changes, until their own files replace them: each keeps
// the walk going and adds nothing, except where the inherited engine already has an answer.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

namespace orv {

// ---- Drops and simple changes ----
void TSQLSvr_MakeScriptEngine::ScriptDropTable(TCompareResult&) {}
void TSQLSvr_MakeScriptEngine::ProtectColumnBindingDrops(TBaseTable*) {}
void TSQLSvr_MakeScriptEngine::ScriptDropUDT(TCompareResult&) {}
void TSQLSvr_MakeScriptEngine::CheckForSchemaBoundPermDrops() {}
bool TSQLSvr_MakeScriptEngine::CheckXMLCollectionColumns(TBaseObject*, bool) { return false; }
void TSQLSvr_MakeScriptEngine::ProtectColumnIndexes(TColumn*, TBaseTable*) {}
void TSQLSvr_MakeScriptEngine::ScriptModifiedQueue(TCompareResult&) {}
void TSQLSvr_MakeScriptEngine::ScriptModifiedSequence(TCompareResult&) {}
void TSQLSvr_MakeScriptEngine::ScriptModifiedDDLTrigger(TCompareResult&) {}

// ---- Modified objects ----
bool TSQLSvr_MakeScriptEngine::ScriptModifiedObject(TCompareResult&, bool) { return false; }
void TSQLSvr_MakeScriptEngine::ScriptModifiedFunction(TCompareResult&) {}
bool TSQLSvr_MakeScriptEngine::FunctionNeedsRecreate(const TCompareResult&) { return false; }
void TSQLSvr_MakeScriptEngine::ScriptModifiedDiagram(TCompareResult&) {}
void TSQLSvr_MakeScriptEngine::ScriptModifiedSchema(TCompareResult&, bool) {}
void TSQLSvr_MakeScriptEngine::RebindDefaultColumns(TBaseObject*, TBaseObject*) {}
void TSQLSvr_MakeScriptEngine::RecreateAssemblyDependants(TBaseObject*, TBaseObject*) {}
void TSQLSvr_MakeScriptEngine::ScriptViewFullTextIndex(TBaseObject*, TBaseObject*, bool) {}
void TSQLSvr_MakeScriptEngine::CheckPrincipalSchema(TBasicObject*, TBaseObject*, TBasicObject*,
                                                    TBaseObject*, TObjectStatus) {}

// ---- Full-text objects ----
void TSQLSvr_MakeScriptEngine::DropViewFullTextIndex(TBaseObject*) {}
void TSQLSvr_MakeScriptEngine::ScriptCatalogFullTextIndexes(TBaseObject*, bool) {}
void TSQLSvr_MakeScriptEngine::ScriptNewCatalog(TCompareResult&) {}
void TSQLSvr_MakeScriptEngine::ScriptModifiedCatalog(TCompareResult&) {}
void TSQLSvr_MakeScriptEngine::ScriptDropSearchPropertyList(TCompareResult&) {}
void TSQLSvr_MakeScriptEngine::PruneFullTextColumnItems() {}

// ---- Security objects ----
void TSQLSvr_MakeScriptEngine::ModifiedRole(TCompareResult&) {}
void TSQLSvr_MakeScriptEngine::ScriptModifiedUser(TCompareResult&) {}
bool TSQLSvr_MakeScriptEngine::AlterCEK(TCompareResult&, bool) { return true; }
void TSQLSvr_MakeScriptEngine::CheckForSecurityPolicy(TBaseObject*, TBaseObject*) {}

// ---- Type changes over tables and modified views ----
void TSQLSvr_MakeScriptEngine::ScriptModifiedUDT(TCompareResult&, bool) {}
TBaseObject* TSQLSvr_MakeScriptEngine::DropRoutinesUsingType(TBaseObject*) { return nullptr; }
bool TSQLSvr_MakeScriptEngine::ScriptModifiedView(TCompareResult& ResValue, bool& ReCreate) {
  return TMakeScriptEngine::ScriptModifiedView(ResValue, ReCreate);
}

} // namespace orv
