// The Oracle script manager's grants and comments.

#include "oracle_manager_fixture.h"

#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_table.h"
#include "model/oracle/oracle_definitions.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using D = TDescription;
using M = TScriptMode;
using S = TToStringList;

// An empty Part is found in every text, so GrantsByMode compares the whole text when it expects
// nothing.
bool Has(const std::string& Text, const std::string& Part) {
  return Text.find(Part) != std::string::npos;
}

// Appends a comment to the table's property list, where Column is just the owner name to match:
// other tests here pass the name of a foreign key or an index. Duplicates are not refused, so two
// calls for one column give two comments.
TOracleExtendedProperty& AddColumnComment(TOracleTable& Table, const std::string& Column,
                                          const std::string& Text) {
  auto comment = std::make_unique<TOracleExtendedProperty>();
  comment->OwnerType = "column";
  comment->OwnerName = Column;
  comment->Parent = Table.GetName();
  comment->ParentOwner = Table.GetOwner();
  comment->PropValue = TVariant(Text);
  // The reference is bound before the move, since the unique_ptr is null afterwards.
  TOracleExtendedProperty& added = *comment;
  Table.Properties().Add(std::move(comment));
  return added;
}

// A null grant means different things by mode: for a create, the grants of the whole table are
// written, but for a drop nothing is. An alter of one grant writes the same GRANT as a create.
TEST(OracleManagerPermissions, GrantsByMode) {
  struct TCase {
    const char* Name;
    bool WithPermission;
    M Mode;
    std::string Main;
  };
  const TCase cases[] = {
      {"one grant, create", true, M::sCreate, "GRANT SELECT ON \"HR\".\"EMPLOYEES\" TO \"SCOTT\";"},
      {"one grant, alter", true, M::sAlter, "GRANT SELECT ON \"HR\".\"EMPLOYEES\" TO \"SCOTT\";"},
      {"one grant, drop", true, M::sDrop, "REVOKE SELECT ON \"HR\".\"EMPLOYEES\" FROM \"SCOTT\""},
      {"all grants of the table", false, M::sCreate,
       "GRANT SELECT ON \"HR\".\"EMPLOYEES\" TO \"SCOTT\";"},
      {"no grant to drop", false, M::sDrop, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraManagerRun run;
    TBasicObject* grant =
        c.WithPermission ? run.Source.Employees->Permissions().As<TBasicObject>(0) : nullptr;
    run.Manager->DescribePermScript(run.Source.Employees, grant, c.Mode);
    const std::string main = run.Manager->Script().Text();
    if (c.Main.empty()) {
      // Looks at all the text and not just the main section, so that a REVOKE written elsewhere is
      // noticed too.
      EXPECT_EQ(run.Text(), "");
    }
    else
      EXPECT_TRUE(Has(main, c.Main)) << run.Text();
    // Grants must leave both transaction sections empty in each mode.
    EXPECT_TRUE(run.Manager->PreTransScript().Empty());
    EXPECT_TRUE(run.Manager->PostTransScript().Empty());
  }
  TOraManagerRun run;
  // A null object together with a null grant is accepted quietly: no exception and no text.
  run.Manager->DescribePermScript(nullptr, nullptr, M::sCreate);
  EXPECT_EQ(run.Text(), "");
}

// Sends grants through Describe instead of calling DescribePermScript directly, to show that each
// grant action reaches the right statement. tdAlterPerm gives a GRANT, as tdCreatePerm does.
TEST(OracleManagerPermissions, GrantRowsOfTheDispatcher) {
  struct TCase {
    D Drop;
    D Create;
    bool IsDrop;
    std::string Text;
  };
  const TCase cases[] = {
      {D::tdDropPerm, D::tdNone, true, "REVOKE SELECT"},
      {D::tdNone, D::tdCreatePerm, false, "GRANT SELECT"},
      {D::tdNone, D::tdAlterPerm, false, "GRANT SELECT"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(DescriptionToText(c.IsDrop ? c.Drop : c.Create));
    TOraManagerRun run;
    // A grant to revoke exists in the target, a grant to give in the source. The row has to be
    // filled on the matching side, with nulls on the other.
    TOraHR& side = c.IsDrop ? run.Target : run.Source;
    TBasicObject* grant = side.Employees->Permissions().As<TBasicObject>(0);
    TDependItem& row = c.IsDrop
                           ? run.AddStep(nullptr, nullptr, grant, side.Employees, c.Drop, c.Create)
                           : run.AddStep(grant, side.Employees, nullptr, nullptr, c.Drop, c.Create);
    run.Manager->Describe(row, c.IsDrop);
    EXPECT_TRUE(Has(run.Text(), c.Text)) << run.Text();
  }
}

// A comment is dropped by setting it to an empty text in the pre section, and is written in the
// post section when its object is there. Quotes inside the text are doubled, so one's becomes
// one''s in the statement.
TEST(OracleManagerPermissions, CommentDropsComeBeforeAndCreatesAfterTheirRow) {
  struct TCase {
    M Mode;
    S Section;
    std::string Text;
  };
  const TCase cases[] = {
      {M::sDrop, S::ttPre, "COMMENT ON TABLE \"HR\".\"EMPLOYEES\" IS '';"},
      {M::sCreate, S::ttPost,
       "COMMENT ON TABLE \"HR\".\"EMPLOYEES\" IS 'Staff, with each one''s manager''s id';"},
      {M::sAlter, S::ttPost,
       "COMMENT ON TABLE \"HR\".\"EMPLOYEES\" IS 'Staff, with each one''s manager''s id';"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    TOraManagerRun run;
    run.Manager->DescribePropsScript(run.Source.Employees,
                                     run.Source.Employees->Properties().As<TBasicObject>(0),
                                     c.Mode);
    EXPECT_EQ(run.Manager->Sections()[c.Section].Text(), c.Text + "\r\n") << run.Text();
    // With the exact check of the expected section, this shows that the comment was not also
    // written into the main section.
    EXPECT_TRUE(run.Manager->Script().Empty());
    EXPECT_TRUE(SplitOracle(run.Text()).Errors.empty());
  }
}

TEST(OracleManagerPermissions, CommentsOfAColumnGetOnePrintLine) {
  TOraManagerRun run(THintMode::hmAsPrint);
  TOracleTable& emp = *run.Source.Employees;
  // Two comments for the same column make the count of print lines meaningful: one line per
  // comment would give two.
  AddColumnComment(emp, "EMAIL", "Work address");
  AddColumnComment(emp, "EMAIL", "Unique");
  TBasicObject* email = emp.Columns().As<TBasicObject>(3);
  run.Manager->Describe_CreateAllExtProps(nullptr, email);
  const std::string text = run.Manager->Script().Text();
  const std::size_t first = text.find("COMMENT ON COLUMN \"HR\".\"EMPLOYEES\".\"EMAIL\" IS 'Work address';");
  const std::size_t second = text.find("COMMENT ON COLUMN \"HR\".\"EMPLOYEES\".\"EMAIL\" IS 'Unique';");
  const std::size_t print = text.find("REM Creating Comments");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  ASSERT_NE(print, std::string::npos) << text;
  // Fixes the order: comments in the order they were added, then the print line that closes them.
  EXPECT_LT(first, second);
  EXPECT_LT(second, print);
  // Searching from one character past the first print line finds a second one if there is any.
  EXPECT_EQ(text.find("REM Creating Comments", print + 1), std::string::npos) << text;

  // A column without comments adds nothing, not even the print line.
  run.Manager->ClearAllScripts();
  run.Manager->Describe_CreateAllExtProps(nullptr, emp.Columns().As<TBasicObject>(0));
  EXPECT_EQ(run.Text(), "");
}

TEST(OracleManagerPermissions, CommentsOfWholeObjectsAndKeys) {
  TOraManagerRun run;
  TOracleTable& emp = *run.Source.Employees;
  // Clearing the scripts before the key's turn matters, because this call writes the table comment
  // that begins with "Staff" and the last check of the test forbids that word.
  run.Manager->Describe(&emp, D::tdCreateExtProps);
  EXPECT_TRUE(Has(run.Text(), "COMMENT ON TABLE \"HR\".\"EMPLOYEES\"")) << run.Text();

  // A key's comments are the table's comments owned by the key's name.
  run.Manager->ClearAllScripts();
  auto* key = emp.Constraints().As<TOracleConstraint>(1);
  auto comment = std::make_unique<TOracleExtendedProperty>();
  comment->OwnerType = "column"; // written like a column comment of the key's name
  comment->OwnerName = key->ConstraintName;
  comment->Parent = "EMPLOYEES";
  comment->ParentOwner = "HR";
  comment->PropValue = TVariant(std::string("one address each"));
  emp.Properties().Add(std::move(comment));
  run.Manager->Describe_CreateAllExtProps(nullptr, key);
  EXPECT_TRUE(Has(run.Text(), "'one address each'")) << run.Text();
  // The table's own comment is in the same property list, so its absence shows that the list is
  // filtered by the key's name.
  EXPECT_FALSE(Has(run.Text(), "Staff")) << "only the key's own comments";
}

// A part's comments are found where its owner keeps them: the referencing table for a foreign
// key, the table for one of its indexes, the view's index list for an index of a view; a view
// writes its own comment list.
TEST(OracleManagerPermissions, CommentsOfEachKindOfPart) {
  TOraManagerRun run;
  TOracleTable& emp = *run.Source.Employees;
  auto* view = dynamic_cast<TOracleView*>(run.Source.EmpDetailsView);
  ASSERT_NE(view, nullptr);
  auto* fk = emp.ForeignKeys().As<TBasicObject>(0);
  auto* table_index = emp.Indexes().As<TIndex>(0);
  // The foreign key's comment is stored under its display name, the index's under its index name.
  // Both sit in the list of EMPLOYEES next to the table's own comment.
  AddColumnComment(emp, fk->DisplayName(), "the department");
  AddColumnComment(emp, table_index->IndexName(), "the name index");
  auto view_index = std::make_unique<TOracleIndex>();
  view_index->SetIndexName("EMP_VIEW_IX");
  view_index->InTableView = view;
  // Kept as a plain pointer because the view's list takes over the unique_ptr on the next line,
  // while the case table still needs the index.
  TIndex* view_index_at = view_index.get();
  view->Indexes().Add(std::move(view_index));
  auto view_comment = [&](const std::string& Owner, const std::string& Type, const char* Text) {
    auto comment = std::make_unique<TOracleExtendedProperty>();
    comment->OwnerType = Type;
    comment->OwnerName = Owner;
    comment->Parent = view->GetName();
    comment->ParentOwner = "HR";
    comment->PropValue = TVariant(std::string(Text));
    view->Properties().Add(std::move(comment));
  };
  view_comment("EMP_VIEW_IX", "column", "the view's index");
  view_comment("", "view", "the whole view");
  struct TCase {
    const char* Name;
    TBasicObject* Object;
    std::string Has;
    // Names a text kept in the same list but owned by another part, so a writer that put out the
    // whole list would fail. For the view itself it is the table's text instead.
    std::string HasNot;
  };
  const TCase cases[] = {
      {"foreign key", fk, "'the department'", "'the name index'"},
      {"index of a table", table_index, "'the name index'", "'the department'"},
      {"index of a view", view_index_at, "'the view''s index'", "'the whole view'"},
      {"the view", view, "COMMENT ON TABLE \"HR\".\"EMP_DETAILS_VIEW\" IS 'the whole view'", "Staff"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Needed because the cases share one run. Without it, 'the department' from the foreign key
    // would still be in the text when the table index forbids it.
    run.Manager->ClearAllScripts();
    run.Manager->Describe(c.Object, D::tdCreateExtProps);
    EXPECT_TRUE(Has(run.Text(), c.Has)) << run.Text();
    EXPECT_FALSE(Has(run.Text(), c.HasNot)) << run.Text();
  }
}

// The grants of a view (a complex definition) come with a plain writer, without print lines.
TEST(OracleManagerPermissions, AllGrantsOfAView) {
  TOraManagerRun run(THintMode::hmAsPrint);
  auto* view = dynamic_cast<TOracleView*>(run.Source.EmpDetailsView);
  ASSERT_NE(view, nullptr);
  auto grant = std::make_unique<TOraclePermission>();
  grant->User = "SCOTT";
  grant->ActionName = "SELECT";
  grant->Owner = "HR";
  grant->Name = view->GetName();
  grant->ProtectType = 205;
  view->Permissions().Add(std::move(grant));
  // The empty result is expected: the grants go to the main script and are not returned.
  EXPECT_EQ(run.Manager->Describe(view, D::tdCreatePerms), "");
  EXPECT_TRUE(Has(run.Manager->Script().Text(),
                  "GRANT SELECT ON \"HR\".\"EMP_DETAILS_VIEW\" TO \"SCOTT\";"))
      << run.Text();
  // The run uses the print mode on purpose. In the default mode the absence of REM lines would say
  // little.
  EXPECT_FALSE(Has(run.Text(), "REM ")) << run.Text();
}

// A table writes its grants to the main script and returns nothing. A column handed to
// DescribeCreatePerms adds no text, even though its table has a grant.
TEST(OracleManagerPermissions, AllGrantsOfAnObject) {
  TOraManagerRun run;
  EXPECT_EQ(run.Manager->Describe(run.Source.Employees, D::tdCreatePerms), "");
  EXPECT_TRUE(Has(run.Manager->Script().Text(), "GRANT SELECT ON \"HR\".\"EMPLOYEES\" TO \"SCOTT\";"))
      << run.Text();
  // Removes the table's GRANT so that the empty text expected below speaks for the column alone.
  run.Manager->ClearAllScripts();
  run.Manager->DescribeCreatePerms(run.Source.Employees->Columns().As<TBasicObject>(0));
  EXPECT_EQ(run.Text(), "");
}

} // namespace
} // namespace orv::test
