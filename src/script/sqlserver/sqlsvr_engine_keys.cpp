// Keys, indexes and their dependants around a SQL Server column or key change.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

namespace orv {

void TSQLSvr_MakeScriptEngine::AddNeededColumnUDTs(TBaseObject*) {}
void TSQLSvr_MakeScriptEngine::RecreateKeyDependents(TBasicObject*, TBaseObject*, TBaseObject*,
                                                     bool, bool) {}
void TSQLSvr_MakeScriptEngine::ProtectIndexDependents(TIndex*, TBaseObject*, bool, bool) {}
void TSQLSvr_MakeScriptEngine::DropAndRecreateKey(TColumn*, TColumn*, TBaseObject*, TBaseObject*,
                                                  bool, bool, bool, bool, bool, bool, bool, bool,
                                                  bool) {}
void TSQLSvr_MakeScriptEngine::RecreateComputedColumns(const std::string&, TBaseTable*, bool,
                                                       bool) {}
void TSQLSvr_MakeScriptEngine::DropConstraintExtProps(TBasicObject*, TBaseTable*) {}
int TSQLSvr_MakeScriptEngine::XMLIndexPosition(const TIndex*, const TBaseTable*) { return -1; }

} // namespace orv
