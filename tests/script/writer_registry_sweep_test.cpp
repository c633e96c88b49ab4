// Every model class names the writer that scripts it (ScriptClass); the script managers make
// that writer from the name registered for the object's dialect. A name that no writer is
// registered under leaves the object unscripted, so every name a model class gives must be
// registered.

#include "script/mysql/mysql_make_script_engine.h"
#include "script/oracle/oracle_script_services.h"
#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "core/base_object.h"
#include "core/class_registry.h"
#include "model/mysql/mysql_classes.h"
#include "model/oracle/oracle_classes.h"
#include "model/postgres/pg_classes.h"
#include "model/schema.h"
#include "model/sqlserver/sql_classes.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace orv {
namespace {

std::optional<TLoadType> WriterKind(TOrigin Origin) {
  switch (Origin) {
  case TOrigin::tdboSQLSvr: return TLoadType::ltSQLServer;
  case TOrigin::tdboMySQL: return TLoadType::ltMySQL;
  case TOrigin::tdboOracle: return TLoadType::ltOracle;
  case TOrigin::tdboNone: return std::nullopt;
  }
  return std::nullopt;
}

TEST(WriterRegistrySweep, EveryScriptClassOfAModelClassHasAWriter) {
  RegisterSQLServerClasses();
  RegisterMySQLClasses();
  RegisterOracleClasses();
  RegisterPostgreSQLClasses();
  InstallSqlServerScriptServices();
  InstallMySQLScriptServices();
  InstallOracleScriptServices();
  // Names the writers' own Parts leave without a writer: the MySQL loader reads no users.
  const std::set<std::string> known_unwritten = {"TMySQLUserScript"};
  std::map<std::string, std::string> missing; // model class -> writer name
  int checked = 0;
  for (const std::string& name : RegisteredClassNames()) {
    const TClass& cls = GetClass(name);
    const std::optional<TLoadType> kind = WriterKind(cls.Dialect());
    if (!kind)
      continue;
    std::unique_ptr<TObject> made = cls.Create();
    const auto* object = dynamic_cast<const TBaseObject*>(made.get());
    if (!object || dynamic_cast<const TSchema*>(made.get()))
      continue;
    const std::string writer = object->ScriptClass();
    if (writer.empty() || writer == "TBaseScript" || known_unwritten.count(writer))
      continue;
    ++checked;
    if (!ScriptRegistry().HasWriter(*kind, writer))
      missing[name] = writer;
  }
  EXPECT_GT(checked, 100);
  std::string report;
  for (const auto& [cls, writer] : missing)
    report += cls + " -> " + writer + "\n";
  EXPECT_TRUE(missing.empty()) << report;
}

} // namespace
} // namespace orv
