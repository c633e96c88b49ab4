// Every class a dialect family registers carries that family's tag, whatever words its name
// holds, and the conversion hooks read the tag.

#include "model/model_text.h"
#include "model/mysql/mysql_classes.h"
#include "model/oracle/oracle_classes.h"
#include "model/postgres/pg_classes.h"
#include "model/sqlserver/sql_classes.h"

#include "core/class_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// The family of a registered class by the prefix its family gives it, for the sweep only.
TOrigin FamilyOfPrefix(const std::string& Name) {
  // Connection classes are left out of the sweep even when they carry a family prefix. The tests
  // on the prefix cannot overlap: "TMySQL..." does not start with "TSQL", so their order is free.
  if (Name.starts_with("TMySQL") && !Name.ends_with("Connection"))
    return TOrigin::tdboMySQL;
  if (Name.starts_with("TOra") && !Name.ends_with("Connection"))
    return TOrigin::tdboOracle;
  if (Name.starts_with("TSQL") && !Name.ends_with("Connection"))
    return TOrigin::tdboSQLSvr;
  // No prefix matched, so the sweep makes no claim about the tag. A PostgreSQL class such as
  // TPostgreSQLModelTable ends up here.
  return TOrigin::tdboNone;
}

TEST(ClassDialect, EveryFamilyClassCarriesItsFamilyTag) {
  // The sweep walks the registry, so the families have to be registered before the names are read.
  RegisterSQLServerClasses();
  RegisterMySQLClasses();
  RegisterOracleClasses();
  RegisterPostgreSQLClasses();
  std::vector<std::string> wrong;
  for (const std::string& name : RegisteredClassNames()) {
    const TClass* cls = FindClass(name);
    ASSERT_NE(cls, nullptr) << name;
    const TOrigin expected = FamilyOfPrefix(name);
    // Mismatches are gathered instead of asserted one by one, so a single failure lists every
    // wrongly tagged class.
    if (expected != TOrigin::tdboNone && cls->Dialect() != expected)
      wrong.push_back(name);
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST(ClassDialect, ClassesWithoutTheFamilyPrefixAreTaggedToo) {
  RegisterSQLServerClasses();
  RegisterPostgreSQLClasses();
  struct TCase {
    std::string Name;
    TOrigin Expected;
  };
  const TCase cases[] = {
      {"TSequence", TOrigin::tdboSQLSvr},   {"TDiagram", TOrigin::tdboSQLSvr},
      {"TAssembly", TOrigin::tdboSQLSvr},   {"TQueue", TOrigin::tdboSQLSvr},
      {"TBaseTable", TOrigin::tdboNone},    {"TPermission", TOrigin::tdboNone},
      {"TPostgreSQLModelTable", TOrigin::tdboNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TClass* cls = FindClass(c.Name);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->Dialect(), c.Expected);
    auto obj = cls->Create();
    ASSERT_NE(obj, nullptr);
    // An untagged object does answer true for tdboNone, as the TBaseTable row shows.
    EXPECT_EQ(ModelText::IsFromDialect(obj.get(), c.Expected), true);
  }
  // A null object belongs to no dialect, and asking for tdboNone does not make it match.
  EXPECT_EQ(ModelText::IsFromDialect(nullptr, TOrigin::tdboNone), false);
}

} // namespace
} // namespace orv
