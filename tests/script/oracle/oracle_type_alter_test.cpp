// An object type used by table columns is altered in place when only its attributes grow;
// any other change drops it with FORCE, which loses the columns' data and says so.

#include "oracle_engine_fixture.h"

#include "script/oracle/oracle_type_alter.h"

#include "compare/compare_result.h"
#include "model/oracle/oracle_definitions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::test {
namespace {

using S = TObjectStatus;

std::unique_ptr<TOracleUDT> Type(const std::string& Definition, const char* Name = "ADDRESS_T") {
  auto type = std::make_unique<TOracleUDT>();
  type->SetName(Name);
  type->SetOwner("HR");
  type->SetDefinition(Definition);
  return type;
}

TEST(OracleTypeAlter, StatementsForAttributeChanges) {
  struct TCase {
    const char* Name;
    const char* Source;
    const char* Target;
    std::vector<std::string> Statements; // empty: no in-place alteration
  };
  const char* kQ = "\"HR\".\"ADDRESS_T\"";
  const TCase cases[] = {
      {"widened", "TYPE address_t AS OBJECT (street VARCHAR2(40)) NOT FINAL",
       "TYPE address_t AS OBJECT (street VARCHAR2(30)) NOT FINAL",
       {std::string("ALTER TYPE ") + kQ + " MODIFY ATTRIBUTE (street VARCHAR2(40)) CASCADE;"}},
      {"added at the end, layout differs",
       "TYPE address_t AS OBJECT (\n  street VARCHAR2(30),\n  city VARCHAR2(20 CHAR)\n)",
       "type ADDRESS_T as object (STREET varchar2( 30 ))",
       {std::string("ALTER TYPE ") + kQ + " ADD ATTRIBUTE (city VARCHAR2(20 CHAR)) CASCADE;"}},
      {"number widened in precision and scale", "TYPE t AS OBJECT (n NUMBER(12,3))",
       "TYPE t AS OBJECT (n NUMBER(10,2))",
       {std::string("ALTER TYPE ") + kQ + " MODIFY ATTRIBUTE (n NUMBER(12,3)) CASCADE;"}},
      {"narrowed", "TYPE t AS OBJECT (street VARCHAR2(20))", "TYPE t AS OBJECT (street VARCHAR2(30))",
       {}},
      {"other base type", "TYPE t AS OBJECT (street CLOB)", "TYPE t AS OBJECT (street VARCHAR2(30))",
       {}},
      {"attribute dropped", "TYPE t AS OBJECT (a NUMBER)", "TYPE t AS OBJECT (a NUMBER, b NUMBER)",
       {}},
      {"attribute renamed", "TYPE t AS OBJECT (b NUMBER)", "TYPE t AS OBJECT (a NUMBER)", {}},
      {"added in the middle", "TYPE t AS OBJECT (a NUMBER, c DATE, b NUMBER)",
       "TYPE t AS OBJECT (a NUMBER, b NUMBER)", {}},
      {"method changed", "TYPE t AS OBJECT (a NUMBER(5), MEMBER FUNCTION f RETURN NUMBER)",
       "TYPE t AS OBJECT (a NUMBER(4))", {}},
      {"FINAL clause changed", "TYPE t AS OBJECT (a VARCHAR2(5)) FINAL",
       "TYPE t AS OBJECT (a VARCHAR2(4)) NOT FINAL", {}},
      {"collection type", "TYPE t AS VARRAY(20) OF NUMBER", "TYPE t AS VARRAY(10) OF NUMBER", {}},
      {"nothing changed", "TYPE t AS OBJECT (a NUMBER)", "TYPE t AS OBJECT (a NUMBER)", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = Type(c.Source);
    auto target = Type(c.Target);
    const auto statements = OracleTypeAlterStatements(*source, *target, kQ);
    EXPECT_EQ(statements.value_or(std::vector<std::string>{}), c.Statements);
  }
  // A renamed type is another type.
  auto renamed = Type("TYPE a2 AS OBJECT (a VARCHAR2(5))", "ADDRESS2_T");
  auto old = Type("TYPE a AS OBJECT (a VARCHAR2(4))");
  EXPECT_FALSE(OracleTypeAlterStatements(*renamed, *old, kQ).has_value());
}

struct TUsedType {
  TOraPair P;
  std::unique_ptr<TOracleUDT> Source;
  std::unique_ptr<TOracleUDT> Target;
  TUsedType(const char* SourceDef, const char* TargetDef, bool SourceKeepsColumn = true)
      : Source(Type(SourceDef)), Target(Type(TargetDef)) {
    TOracleTable& source_table = OraTable(*P.Source, "EMPLOYEES");
    TOracleTable& target_table = OraTable(*P.Target, "EMPLOYEES");
    OraColumn(source_table, "ID", "NUMBER");
    OraColumn(target_table, "ID", "NUMBER");
    if (SourceKeepsColumn)
      OraColumn(source_table, "ADDRESS", "ADDRESS_T").UDT = Source.get();
    OraColumn(target_table, "ADDRESS", "ADDRESS_T").UDT = Target.get();
  }
  bool Has(const std::string& Step) {
    const std::vector<std::string> steps = P.Steps();
    return std::find(steps.begin(), steps.end(), Step) != steps.end();
  }
};

TEST(OracleTypeAlter, AChangedTypeAKeptColumnUsesIsAlteredOrItsLossIsFatal) {
  struct TCase {
    const char* Name;
    const char* Source;
    bool SourceKeepsColumn;
    bool Altered;
    bool FatalAlert;
  };
  const char* kTarget = "TYPE address_t AS OBJECT (street VARCHAR2(30)) NOT FINAL";
  const TCase cases[] = {
      {"widened attribute", "TYPE address_t AS OBJECT (street VARCHAR2(40)) NOT FINAL", true,
       true, false},
      {"narrowed attribute", "TYPE address_t AS OBJECT (street VARCHAR2(10)) NOT FINAL", true,
       false, true},
      // The source drops the column anyway: its loss is the column drop's, not the type's.
      {"column not kept", "TYPE address_t AS OBJECT (street VARCHAR2(10)) NOT FINAL", false,
       false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TUsedType t(c.Source, kTarget, c.SourceKeepsColumn);
    auto result = OraResult(t.Source.get(), t.Target.get(), S::osModified);
    result->DefinitionModified = true;
    t.P.Bound().ScriptModifiedUDT(*result, false);
    EXPECT_EQ(t.Has("create tdAlterUDTObject HR.ADDRESS_T"), c.Altered);
    EXPECT_EQ(t.Has("drop tdDropUDT HR.ADDRESS_T"), !c.Altered);
    EXPECT_EQ(t.P.HasAlert(TErrorState::esFatal,
                           "Oracle marks column ADDRESS of HR.EMPLOYEES unused and its data is lost"),
              c.FatalAlert);
  }
}

TEST(OracleTypeAlter, TheAlteredTypeIsWrittenAsAlterTypeCascade) {
  TUsedType t("TYPE address_t AS OBJECT (street VARCHAR2(40)) NOT FINAL",
              "TYPE address_t AS OBJECT (street VARCHAR2(30)) NOT FINAL");
  auto result = OraResult(t.Source.get(), t.Target.get(), S::osModified);
  result->DefinitionModified = true;
  auto item = std::make_unique<TMakeItem>();
  item->ObjectKind = TObjectType::otUDT;
  item->Status = S::osModified;
  item->CompareResult = result.get();
  t.P.Bound().MakeList().push_back(std::move(item));
  t.P.Engine->GenerateScript();
  const std::string text = t.P.Engine->ScriptText();
  EXPECT_NE(text.find("ALTER TYPE \"HR\".\"ADDRESS_T\" MODIFY ATTRIBUTE (street VARCHAR2(40)) "
                      "CASCADE;"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("DROP TYPE"), std::string::npos) << text;
  EXPECT_EQ(text.find("CREATE OR REPLACE TYPE"), std::string::npos) << text;
}

TEST(OracleTypeAlter, ADroppedTypeAKeptColumnUsesIsAFatalAlert) {
  TUsedType t("", "TYPE address_t AS OBJECT (street VARCHAR2(30))");
  auto result = OraResult(nullptr, t.Target.get(), S::osAdded);
  t.P.Bound().ScriptDroppedUDT(*result);
  EXPECT_TRUE(t.P.HasAlert(TErrorState::esFatal, "Type HR.ADDRESS_T is dropped with FORCE"));
}

} // namespace
} // namespace orv::test
