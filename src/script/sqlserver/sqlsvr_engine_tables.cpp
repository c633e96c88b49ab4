// Changed SQL Server tables: altered in place item by item, or rebuilt when a change demands it.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

namespace orv {

bool TSQLSvr_MakeScriptEngine::Table_CheckPartCompressionChanged(TBaseTable*, TBaseTable*) {
  return false;
}
bool TSQLSvr_MakeScriptEngine::Table_CheckForReCreate(TCompareResult& ResValue,
                                                      TCompareResultGroup& ColResultGroup,
                                                      const std::string& DTypes,
                                                      bool IgnoreCase) {
  return TMakeScriptEngine::Table_CheckForReCreate(ResValue, ColResultGroup, DTypes, IgnoreCase);
}
bool TSQLSvr_MakeScriptEngine::Table_CheckForChangeInName(TCompareResultGroup* ColNameProps,
                                                          const std::string& AColName,
                                                          bool IgnoreCase) {
  return TMakeScriptEngine::Table_CheckForChangeInName(ColNameProps, AColName, IgnoreCase);
}
bool TSQLSvr_MakeScriptEngine::Table_CheckForCompleteColChange(TBasicObject* SrcCol,
                                                               TBasicObject* TgtCol, bool& NotTgt,
                                                               bool& ReCreate, bool IgnoreCase) {
  return TMakeScriptEngine::Table_CheckForCompleteColChange(SrcCol, TgtCol, NotTgt, ReCreate,
                                                            IgnoreCase);
}
void TSQLSvr_MakeScriptEngine::ProcessColumns(TCompareResult& ResValue,
                                              TCompareResultGroup* ColOrderProps,
                                              TCompareResultGroup* ColNameProps, bool IgnoreCase,
                                              bool& ReCreate) {
  TMakeScriptEngine::ProcessColumns(ResValue, ColOrderProps, ColNameProps, IgnoreCase, ReCreate);
}
bool TSQLSvr_MakeScriptEngine::ProcessTableSubItems(TBaseList*, TBaseObject*, TBaseObject*, int) {
  return false;
}
bool TSQLSvr_MakeScriptEngine::TableMod_CheckRemove(TCompareResult& Item, TCompareResult& R) {
  return TMakeScriptEngine::TableMod_CheckRemove(Item, R);
}
bool TSQLSvr_MakeScriptEngine::TableMod_CheckNew(TCompareResult& Item, TCompareResult& R) {
  return TMakeScriptEngine::TableMod_CheckNew(Item, R);
}
bool TSQLSvr_MakeScriptEngine::TableMod_CheckModified(TCompareResult& Item, TCompareResult& R) {
  return TMakeScriptEngine::TableMod_CheckModified(Item, R);
}
bool TSQLSvr_MakeScriptEngine::TableMod_DependFixup(TCompareResult&) { return false; }
void TSQLSvr_MakeScriptEngine::ScriptModTableNonColumns(TCompareResultGroup& AProps,
                                                        TCompareResult& Parent) {
  TMakeScriptEngine::ScriptModTableNonColumns(AProps, Parent);
}
bool TSQLSvr_MakeScriptEngine::ScriptModifiedTable(TCompareResult& ResValue, bool& ReCreate,
                                                   bool CheckOnly) {
  return TMakeScriptEngine::ScriptModifiedTable(ResValue, ReCreate, CheckOnly);
}
int TSQLSvr_MakeScriptEngine::CheckOnContraintsForRecreate(const TCustomList* ChangeList,
                                                           TCompareResult& ChangeObject) {
  return TMakeScriptEngine::CheckOnContraintsForRecreate(ChangeList, ChangeObject);
}
int TSQLSvr_MakeScriptEngine::IndexCreateKind(const TBasicObject*) const { return 0; }
void TSQLSvr_MakeScriptEngine::ScriptFullTextIndex(TBaseObject*, TBaseObject*, bool, bool) {}
bool TSQLSvr_MakeScriptEngine::FullTextIndexNeedsRecreate(const TBasicObject*,
                                                          const TBasicObject*) const {
  return false;
}
void TSQLSvr_MakeScriptEngine::RebuildFromWalk(TCompareResult&, bool) {}

} // namespace orv
