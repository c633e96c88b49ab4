// The dependency list of the schema view: both directions, the Oracle forms, schema
// dependencies and the id search of the search box.

#include "script/dependency_list.h"

#include "model/oracle/oracle_schema.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/view.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// Pins down the exact text that DependencyListText builds from a schema's two lists:
// object-to-object records in ComplexDependencyList and object-to-schema records handed over
// through SetSchemaDependList. Each test fills its own schema with AddDependency, which takes the
// referencing side before the referenced side and leaves the object pointers of the record unset.
// The view being asked about is passed separately and is not added to the schema, so a match rests
// on its id, its name or a pointer in a record. Most expectations compare whole strings, so
// headings, blank lines and CRLF endings count as part of the result.
void AddDependency(TBaseList& List, int32_t DependencyID, int32_t ReferencingID,
                   const std::string& ReferencingName, int32_t ReferencedID,
                   const std::string& ReferencedName) {
  auto dep = std::make_unique<TDependency>();
  dep->DependencyID = DependencyID;
  dep->ReferencingID = ReferencingID;
  dep->ReferencingName = ReferencingName;
  dep->ReferencedID = ReferencedID;
  dep->ReferencedName = ReferencedName;
  List.Add(std::move(dep));
}

std::unique_ptr<TBaseView> ViewT() {
  auto view = std::make_unique<TBaseView>();
  view->SetOwner("dbo");
  view->SetName("T");
  view->SetID(5);
  return view;
}

// The view has id 5. Records 1 and 2 carry 5 as the referenced id and land in the first section,
// record 3 carries it as the referencing id and lands in the second. Records 4 and 6 belong to id
// 8 and must not show up.
TEST(DependencyList, BothDirectionsAndSchemaLines) {
  TSQL2019Schema schema;
  TBaseList& deps = schema.ComplexDependencyList();
  AddDependency(deps, 1, 7, "dbo.V1", 5, "dbo.T");
  AddDependency(deps, 2, 9, "dbo.P", 5, "dbo.T");
  AddDependency(deps, 3, 5, "dbo.T", 3, "dbo.Base");
  AddDependency(deps, 4, 8, "dbo.Other", 3, "dbo.Base");
  auto schema_deps = std::make_unique<TBaseList>();
  AddDependency(*schema_deps, 5, 5, "dbo.T", 1, "sales");
  AddDependency(*schema_deps, 6, 8, "dbo.Other", 1, "hr");
  // The list is filled before this call because the move leaves schema_deps empty.
  schema.SetSchemaDependList(std::move(schema_deps));
  EXPECT_EQ(DependencyListText(&schema, ViewT().get(), ""),
            "Objects that Depend on dbo.T (5)\r\n"
            "7) dbo.V1\r\n"
            "9) dbo.P\r\n"
            "\r\n"
            "Objects on which dbo.T (5) depends\r\n"
            "3) dbo.Base\r\n"
            "Depends on Schema sales\r\n");
}

// The search text "abc" is no number, so the two lists are still produced. An empty first section
// ends without the blank line that follows a filled one.
TEST(DependencyList, ObjectWithoutDependencies) {
  TSQL2019Schema schema;
  AddDependency(schema.ComplexDependencyList(), 1, 7, "dbo.V1", 6, "dbo.U");
  EXPECT_EQ(DependencyListText(&schema, ViewT().get(), "abc"),
            "Objects that Depend on dbo.T (5)\r\n"
            "No Dependents found\r\n"
            "Objects on which dbo.T (5) depends\r\n"
            "No dependents\r\n");
}

TEST(DependencyList, OracleMatchesByQuotedName) {
  TOracleSchema schema;
  TBaseList& deps = schema.ComplexDependencyList();
  // The Oracle line reads record id, referenced id, referencing id: 11-5/21. This record is listed
  // through id 5 although its name differs in case from the table's, while record 12 has the exact
  // name but id 99 and stays out.
  AddDependency(deps, 11, 21, "\"HR\".\"V\"", 5, "\"HR\".\"EMP\"");
  AddDependency(deps, 12, 22, "\"HR\".\"W\"", 99, "\"HR\".\"emp\"");
  auto schema_deps = std::make_unique<TBaseList>();
  // Both ids are 0 here, so the schema line can be found only through the quoted name "HR"."emp".
  AddDependency(*schema_deps, 13, 0, "\"HR\".\"emp\"", 0, "\"APP\"");
  schema.SetSchemaDependList(std::move(schema_deps));
  auto table = std::make_unique<TBaseView>();
  table->SetOwner("HR");
  table->SetName("emp");
  table->SetID(5);
  EXPECT_EQ(DependencyListText(&schema, table.get(), ""),
            "Objects that Depend on HR.emp\r\n"
            "11-5/21) \"HR\".\"V\"\r\n"
            "\r\n"
            "Objects on which HR.emp (5) depends\r\n"
            "No dependents\r\n"
            "Depends on Schema \"APP\"\r\n");
}

TEST(DependencyList, IdSearchMatchesDigitsInside) {
  TSQL2019Schema schema;
  TBaseList& deps = schema.ComplexDependencyList();
  AddDependency(deps, 1, 30, "dbo.A", 12, "dbo.Twelve");
  AddDependency(deps, 2, 31, "dbo.B", 112, "dbo.Hundred");
  AddDependency(deps, 3, 32, "dbo.C", 1203, "dbo.Big");
  // Here 12 is the referencing id and 21 the referenced one. The search for 12 must not return
  // this record, since only the referenced id is searched.
  AddDependency(deps, 4, 12, "dbo.D", 21, "dbo.Other");
  struct TCase {
    const char* Search;
    const char* Text;
  };
  // The digits may stand anywhere in the id: 12 is found in 12, 112 and 1203. Searching 0 gives
  // 1203 alone, although record 1 has 30 as its referencing id.
  const TCase cases[] = {
      {"12",
       "12) dbo.Twelve is referring to 30) dbo.A\r\n"
       "112) dbo.Hundred is referring to 31) dbo.B\r\n"
       "1203) dbo.Big is referring to 32) dbo.C\r\n"},
      {"0", "1203) dbo.Big is referring to 32) dbo.C\r\n"},
      {"777", "No dependencies found"},
  };
  // No record mentions id 5, so the results show that a numeric search ignores the selected view.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Search);
    EXPECT_EQ(DependencyListText(&schema, ViewT().get(), c.Search), c.Text);
  }
  // Text that is no whole number gives the lists.
  EXPECT_EQ(DependencyListText(&schema, ViewT().get(), "12a").rfind("Objects that Depend", 0), 0u);
}

// Objects without an id all carry 0: a record of one of them never lists under another.
TEST(DependencyList, ObjectsWithoutAnIdDoNotMatchEachOther) {
  TSQL2019Schema schema;
  // The id is left unset and prints as 0 in the expected headings.
  auto make = [](const char* Name) {
    auto view = std::make_unique<TBaseView>();
    view->SetOwner("dbo");
    view->SetName(Name);
    return view;
  };
  auto orders = make("orders");
  auto customers = make("customers");
  auto v_orders = make("v_orders");
  TBaseList& deps = schema.ComplexDependencyList();
  // The analysis points its records at the objects; a record read back has only the names.
  AddDependency(deps, 1, 0, "dbo.v_orders", 0, "dbo.orders");
  // Record 1 can be matched through its pointers, whereas record 2 has just its names. Matching on
  // id 0 alone would list both views under both tables.
  auto* pointed = static_cast<TDependency*>(deps[0]);
  pointed->ReferencingObject = v_orders.get();
  pointed->ReferencedObject = orders.get();
  AddDependency(deps, 2, 0, "dbo.v_customers", 0, "dbo.customers");
  auto schema_deps = std::make_unique<TBaseList>();
  AddDependency(*schema_deps, 3, 0, "dbo.v_orders", 0, "sales");
  schema.SetSchemaDependList(std::move(schema_deps));
  struct TCase {
    const TBaseView* Object;
    const char* Text;
  };
  const TCase cases[] = {
      {orders.get(),
       "Objects that Depend on dbo.orders (0)\r\n"
       "0) dbo.v_orders\r\n"
       "\r\n"
       "Objects on which dbo.orders (0) depends\r\n"
       "No dependents\r\n"},
      {customers.get(),
       "Objects that Depend on dbo.customers (0)\r\n"
       "0) dbo.v_customers\r\n"
       "\r\n"
       "Objects on which dbo.customers (0) depends\r\n"
       "No dependents\r\n"},
      {v_orders.get(),
       "Objects that Depend on dbo.v_orders (0)\r\n"
       "No Dependents found\r\n"
       "Objects on which dbo.v_orders (0) depends\r\n"
       "0) dbo.orders\r\n"
       "Depends on Schema sales\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Object->DisplayName());
    EXPECT_EQ(DependencyListText(&schema, c.Object, ""), c.Text);
  }
  // An object with an id still matches by id alone.
  auto with_id = make("other");
  with_id->SetID(7);
  // The referenced name "renamed" does not fit dbo.other, so only id 7 can bring up this line.
  AddDependency(deps, 4, 9, "dbo.p", 7, "renamed");
  EXPECT_NE(DependencyListText(&schema, with_id.get(), "").find("9) dbo.p\r\n"), std::string::npos);
}

TEST(DependencyList, NoObjectOrNoSchema) {
  TSQL2019Schema schema;
  EXPECT_EQ(DependencyListText(&schema, nullptr, ""),
            "Please select a specific object for the dependency list generation");
  EXPECT_EQ(DependencyListText(nullptr, ViewT().get(), ""), "No dependencies found");
}

} // namespace
} // namespace orv::test
