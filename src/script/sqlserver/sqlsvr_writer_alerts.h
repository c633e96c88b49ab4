#pragma once
// What the object writers share when a statement cannot be written: the alert that names the
// object, the check that a name is not empty, and the run of one operation that turns a
// failure into such an alert, so that a script never silently misses a statement.

#include "script/sqlserver/sqlsvr_script.h"

#include <functional>
#include <string>

namespace orv {

/// The owner-qualified display name of an object ("-" when there is none).
std::string WriterObjectName(const TBasicObject* Object);

/// An esBad alert "Header" with the detail, naming the object.
void AddWriterAlert(TSQLSvrScript& Writer, const TBasicObject* Object, const std::string& Header,
                    const std::string& Detail);

/// False, with an esBad alert naming the object, when a name the statement needs is empty.
bool RequireName(TSQLSvrScript& Writer, const TBasicObject* Object, const std::string& What,
                 const std::string& Value);

/// Whether a module text opens (after blanks and comments) with CREATE; when it does not, the
/// text is written as it stands and an esBad alert says it could not be read.
bool CheckModuleHeader(TSQLSvrScript& Writer, const TBasicObject* Object,
                       const std::string& Text);

/// Whether a module text that opens with CREATE must be left out: after CREATE (or CREATE OR
/// ALTER) it names no
/// object kind and name ("CREATE IS BEGIN", what an untranslatable routine of another server
/// leaves), or a trigger body uses another server's NEW and OLD rows. Such a text is never
/// written half-translated: an esBad alert names the object and quotes its first lines.
bool ModuleLeftOut(TSQLSvrScript& Writer, const TBasicObject* Object, const std::string& Text);

/// Runs Body; an exception becomes an esBad alert naming the object and the result false.
bool RunWriterStep(TSQLSvrScript& Writer, const TBasicObject* Object, const char* Operation,
                   const std::function<bool()>& Body);

} // namespace orv

#include "script/script_registry.h"

namespace orv {

/// Registers TWriter for SQL Server under ClassName (the name the objects' ScriptClass gives).
template <class TWriter> void RegisterSqlSvrWriterClass(const char* ClassName) {
  ScriptRegistry().RegisterWriter(
      TLoadType::ltSQLServer, ClassName,
      [](TSchema* Source, TSchema* Target, TBasicObject* Object, TMapList* Map,
         TScriptManager* Manager) -> std::unique_ptr<TBaseScript> {
        return std::make_unique<TWriter>(Source, Target, Object, Map, Manager);
      });
}

} // namespace orv
