// Permissions, extended properties, definitions, roles and types.

#include "model_test_support.h"

#include "model/definitions.h"
#include "model/extended_property.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/role.h"
#include "model/routines.h"
#include "model/trigger.h"
#include "model/udt.h"
#include "model/view.h"

namespace orv {

// Checks the neutral model objects on their own and as the target of a copy from another dialect.
// The small classes at the top add no properties; they only carry a class name and an origin, and
// the tests pass them as the source to TransStr, TransVariant and TransInt. Those calls do more
// than return a value: they may also change fields of the target or raise its AbortCopy flag, so
// several tests check the object after the call.
class TTestOracleComment : public TExtendedProperty {
  ORV_CLASS(TTestOracleComment, TExtendedProperty)
public:
  TTestOracleComment() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTestOracleComment, TOrigin::tdboOracle)
void TTestOracleComment::DeclareProperties(TClassBuilder<TTestOracleComment>&) {}

// Stand-ins named like the SQL Server classes, whose names the neutral hooks test for; kept in
// a namespace of their own so that they never clash with the family's real classes.
namespace neutral_fixture {

class TSQL2005Role : public TRole {
  ORV_CLASS(TSQL2005Role, TRole)
public:
  TSQL2005Role() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005Role, TOrigin::tdboSQLSvr)
void TSQL2005Role::DeclareProperties(TClassBuilder<TSQL2005Role>&) {}

class TSQL2008UDT : public TUDT {
  ORV_CLASS(TSQL2008UDT, TUDT)
public:
  TSQL2008UDT() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008UDT, TOrigin::tdboSQLSvr)
void TSQL2008UDT::DeclareProperties(TClassBuilder<TSQL2008UDT>&) {}

} // namespace neutral_fixture

using neutral_fixture::TSQL2005Role;
using neutral_fixture::TSQL2008UDT;

namespace {

using test::TModelTest;

class ObjectsTest : public TModelTest {};

TEST_F(ObjectsTest, PermissionsSortByProtectTypeAndNameTheirAction) {
  TPermission with_grant, grant, deny;
  // User and action are the same for all three, so ProtectType alone can decide the order.
  for (auto [p, type] : {std::pair{&with_grant, 204}, std::pair{&grant, 205},
                         std::pair{&deny, 206}}) {
    p->User = "bob";
    p->ActionName = "Select";
    p->ProtectType = type;
  }
  // A negative result puts the first argument first. The two checks together give the order 204,
  // 205, 206: with grant, grant, deny.
  EXPECT_LT(TPermission::SortPermission(&with_grant, &grant), 0);
  EXPECT_LT(TPermission::SortPermission(&grant, &deny), 0);
  struct TCase {
    int Action;
    // The last case has a bit set above the low byte: 0x100 + 193 is 449 and still gives SELECT,
    // the name for 193. An action of 0 gives an empty name.
    std::string Expected;
  } cases[] = {{224, "EXECUTE"}, {0, ""}, {26, "REFERENCES"}, {0x100 + 193, "SELECT"}};
  for (const TCase& c : cases) {
    TPermission p;
    p.Action = c.Action;
    EXPECT_EQ(p.ActionAsString(), c.Expected) << c.Action;
  }
  EXPECT_EQ(deny.ProtectTypeAsString(), "Deny");
}

TEST_F(ObjectsTest, CommentsFromOracleBecomeDescriptions) {
  TTestOracleComment source;
  TExtendedProperty table_comment;
  table_comment.Parent = "ORDERS";
  table_comment.ParentType = "TABLE";
  // Translating the name also rewrites the target: the table moves from Parent to OwnerName, and
  // Parent and ParentType are cleared. The checks below therefore rely on this call having run.
  EXPECT_EQ(table_comment.TransStr("COMMENT", "PropName", &source, nullptr), "MS_Description");
  EXPECT_EQ(table_comment.OwnerName, "ORDERS");
  EXPECT_EQ(table_comment.Parent, "");
  EXPECT_EQ(table_comment.ParentType, "");

  TExtendedProperty column_comment;
  column_comment.Parent = "ORDERS";
  // With a column as the owner, Parent goes on naming the table and is not moved as it was above.
  column_comment.OwnerType = "column";
  column_comment.TransStr("COMMENT", "PropName", &source, nullptr);
  EXPECT_EQ(column_comment.Parent, "ORDERS");
  // The enclosing double quotes are removed and a lone line feed becomes a carriage return and
  // line feed.
  EXPECT_EQ(column_comment.TransStr("\"two\nlines\"", "PropValue", &source, nullptr),
            "two\r\nlines");
  // The variant form follows the same rule, here for a lone carriage return, and accepts the
  // property name in lower case.
  EXPECT_EQ(column_comment.TransVariant(TVariant("\"a\rb\""), "propvalue", &source, nullptr),
            TVariant("a\r\nb"));
}

TEST_F(ObjectsTest, SnapshotValuesTakeTheirDataType) {
  // Text becomes a 64-bit integer only if it is a whole number that fits the named type. An "x"
  // declared as smallint stays text, and so does 42 under sql_variant, which is no integer type.
  // The letter case of the type name does not matter.
  struct TCase {
    std::string Type, Text;
    TVariant Expected;
  } cases[] = {
      {"int", "42", TVariant(int64_t{42})},
      {"INT", "-7", TVariant(int64_t{-7})},
      {"tinyint", "300", TVariant("300")}, // out of range keeps its text
      {"bigint", "9000000000", TVariant(int64_t{9000000000})},
      {"smallint", "x", TVariant("x")},
      {"sql_variant", "42", TVariant("42")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type + " " + c.Text);
    TExtendedProperty p;
    p.PropValueDT = c.Type;
    p.PropValue = TVariant(c.Text);
    // The value is converted in place from PropValueDT, so both fields must be set before this
    // call.
    p.FixUpSnapshot();
    EXPECT_EQ(p.PropValue, c.Expected);
  }
}

TEST_F(ObjectsTest, DefinitionDefaultsAndViewProperties) {
  // A bare definition starts with Quoted off, while views, procedures, functions and triggers
  // start with it on. A change to the base default must leave those four as they are.
  EXPECT_FALSE(TComplexDefinition().Quoted);
  EXPECT_TRUE(TComplexDefinition().AnsiNulls);
  EXPECT_TRUE(TBaseView().Quoted);
  EXPECT_TRUE(TStoredProcedure().Quoted);
  EXPECT_TRUE(TUserFunction().Quoted);
  EXPECT_TRUE(TTrigger().Quoted);
  EXPECT_EQ(TTrigger().ScriptClass(), "TSQLSvrTriggerScript");
  EXPECT_EQ(TBaseView().ScriptClass(), "TBaseScript");

  TBaseView view;
  for (std::string name : {"ix_a", "ix_b"}) {
    auto index = std::make_unique<TIndex>();
    index->SetIndexName(name);
    // The view takes ownership and the local pointer is empty afterwards, so the name has to be
    // set before this line.
    view.Indexes().Add(std::move(index));
  }
  for (std::string owner : {"", "ix_a", "ix_a"}) {
    auto p = std::make_unique<TExtendedProperty>();
    p->OwnerName = owner;
    view.Properties().Add(std::move(p));
  }
  // Both properties of ix_a are listed, so a second one with the same owner is not merged into the
  // first. ix_b has none and adds nothing.
  EXPECT_EQ(view.GetExtendedPropertyListForIndexes().size(), 2u);
  // Pointers are compared: the lookup returns the stored object itself, not a copy.
  EXPECT_EQ(view.GetExtendedProperty(""), view.Properties().First());
  EXPECT_EQ(view.GetExtendedProperty("IX_A"), nullptr) << "letter case counts";
}

TEST_F(ObjectsTest, RolesAndTypesCopiedFromSQLServerVersions) {
  TSQL2005Role sql2005;
  TRole neutral;
  // A default schema from the 2005 role is emptied when the target is the neutral class, but kept
  // below when source and target are of the same class.
  EXPECT_EQ(neutral.TransStr("dbo", "DefaultSchema", &sql2005, nullptr), "");
  TSQL2005Role same;
  EXPECT_EQ(same.TransStr("dbo", "DefaultSchema", &sql2005, nullptr), "dbo");
  neutral.GeneratePassword();
  // GeneratePassword writes its result into the role. The 11 characters include the leading @.
  EXPECT_EQ(neutral.Password.size(), 11u);
  EXPECT_EQ(neutral.Password[0], '@');

  TSQL2008UDT sql2008;
  TUDT type;
  // One target serves both calls, so the kind that may be copied goes first: a flag raised by the
  // table type could still be set when it is expected to be false.
  type.TransInt(Ord(TUDTType::utUserDefined), "UDTType", &sql2008, nullptr);
  EXPECT_FALSE(type.AbortCopy);
  type.TransInt(Ord(TUDTType::utTableType), "UDTType", &sql2008, nullptr);
  EXPECT_TRUE(type.AbortCopy);
}

} // namespace
} // namespace orv
