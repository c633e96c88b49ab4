// The statements the PostgreSQL script manager writes to hold a table's triggers and indexes
// around a data script and to restore them, and the steps it refuses (writes nothing for), which
// the data script then leaves as they are.

#include "script/postgres/pg_display_script_manager.h"

#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv {
namespace {

using D = TDescription;

// Each test builds model objects in memory around one fixture table, asks Step for the text of a
// hold or a restore, and compares that text whole, so no server is needed. GoogleTest makes a new
// fixture for each test, so indexes and constraints added to Table last for one test but do build
// up within it.
class PgHoldStepsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both names hold spaces and double quotes, and the table's a semicolon as well, so an
    // expected statement matches only if identifiers are quoted and inner quotes doubled: sales
    // "eu" is written as "sales ""eu""".
    Table.SetOwner("sales \"eu\"");
    Table.SetName("Odd \"q\" ;x");
  }

  /// The manager's text for one step, empty when it writes nothing.
  std::string Step(TBasicObject* Object, D Action, bool IsDrop) {
    // A new manager for each step keeps the text of earlier steps out of Sections(), so an empty
    // result means that this very step wrote nothing.
    TPostgreSQLDisplayScriptManager manager(nullptr, nullptr, nullptr, false);
    TDependItem item;
    // A hold goes into the Tgt fields with DropAction, a restore into the Src fields with
    // CreateAction. Describe is given the same flag, so the half that is filled and the half it is
    // told to describe agree.
    if (IsDrop) {
      item.TgtDepend = Object;
      item.TgtTable = &Table;
      item.DropAction = Action;
    } else {
      item.SrcDepend = Object;
      item.SrcTable = &Table;
      item.CreateAction = Action;
    }
    manager.Describe(item, IsDrop);
    return manager.Sections().AllText();
  }

  TPostgreSQLModelIndex& Index(const std::string& Name) {
    auto index = std::make_unique<TPostgreSQLModelIndex>();
    index->SetIndexName(Name);
    index->InTableView = &Table;
    // The reference is taken before the move, which leaves the pointer empty. It holds until
    // Table.Indexes() is cleared.
    TPostgreSQLModelIndex& added = *index;
    Table.Indexes().Add(std::move(index));
    return added;
  }

  TPostgreSQLModelTable Table;
};

TEST_F(PgHoldStepsTest, TriggersAreSwitchedOffAndBackToTheModeTheyHad) {
  const char* const kTable = "ALTER TABLE \"sales \"\"eu\"\"\".\"Odd \"\"q\"\" ;x\" ";
  const struct {
    const char* Mode;
    D Action;
    const char* Expected;
  } kCases[] = {
      {"origin", D::tdDisableTrigger, "DISABLE TRIGGER \"t \"\"1\"\"\";"},
      {"origin", D::tdEnableTrigger, "ENABLE TRIGGER \"t \"\"1\"\"\";"},
      {"replica", D::tdEnableTrigger, "ENABLE REPLICA TRIGGER \"t \"\"1\"\"\";"},
      {"always", D::tdEnableTrigger, "ENABLE ALWAYS TRIGGER \"t \"\"1\"\"\";"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Mode);
    TPostgreSQLModelTrigger trigger;
    trigger.SetName("t \"1\"");
    trigger.EnabledMode = c.Mode;
    // Disabling is described as a drop and enabling as a create. The mode matters only on the way
    // back: a plain ENABLE TRIGGER would set a "replica" or "always" trigger to fire in origin
    // mode.
    EXPECT_EQ(std::string(kTable) + c.Expected + "\r\n", Step(&trigger, c.Action, c.Action == D::tdDisableTrigger));
  }
}

TEST_F(PgHoldStepsTest, IndexesDropByTheirConstraintWhenOneStandsBehindThem) {
  TPostgreSQLModelIndex& plain = Index("ix \"a\"");
  EXPECT_EQ("DROP INDEX \"sales \"\"eu\"\"\".\"ix \"\"a\"\"\";\r\n", Step(&plain, D::tdDropIndex, true));

  TPostgreSQLModelIndex& backed = Index("uq_note");
  // PostgreSQL refuses DROP INDEX for an index that a constraint needs, so the constraint has to
  // be dropped instead. It is found by the index's name: the same call writes nothing while the
  // table has no uq_note constraint, and the ALTER TABLE once it has.
  backed.ConstraintBacked = true;
  EXPECT_EQ("", Step(&backed, D::tdDropIndex, true)) << "no constraint of that name: the index is left alone";
  auto constraint = std::make_unique<TPostgreSQLModelConstraint>();
  constraint->ConstraintName = "uq_note";
  constraint->ConstraintType = TConstraintType::ctUnique;
  constraint->Definition = "UNIQUE (note)";
  Table.Constraints().Add(std::move(constraint));
  EXPECT_EQ("ALTER TABLE \"sales \"\"eu\"\"\".\"Odd \"\"q\"\" ;x\" DROP CONSTRAINT \"uq_note\";\r\n",
            Step(&backed, D::tdDropIndex, true));
  EXPECT_EQ("ALTER TABLE \"sales \"\"eu\"\"\".\"Odd \"\"q\"\" ;x\" ADD CONSTRAINT \"uq_note\" UNIQUE (note);\r\n",
            Step(&backed, D::tdCreateTableItem, false));

  TPostgreSQLModelIndex& partition = Index("part_ix");
  // This flag is what stops the drop; without it the index is as plain as the first one here,
  // whose DROP INDEX is written.
  partition.Partition = true;
  EXPECT_EQ("", Step(&partition, D::tdDropIndex, true)) << "a partition's index goes with its parent's";
}

// A constraint comes back with the parameters of the index it stands on, which the server's
// text of the constraint leaves out: the storage clause and the tablespace go after the
// columns and INCLUDE list, before a predicate or DEFERRABLE; an exclusion constraint's text,
// which has its storage clause, keeps it once.
TEST_F(PgHoldStepsTest, AConstraintIsRestoredWithItsIndexParameters) {
  // The third case has a closing parenthesis inside a quoted value, 'a)b', so a storage clause cut
  // at the first parenthesis would lose its end. In the last case NULLS NOT DISTINCT stands before
  // the columns in the constraint's text but after them in the index's, and must not be copied a
  // second time.
  const struct {
    const char* Definition;
    const char* IndexDefinition;
    const char* Tablespace;
    const char* Expected;
  } kCases[] = {
      {"UNIQUE (v)", "CREATE UNIQUE INDEX u ON public.t USING btree (v) WITH (fillfactor='70')", "",
       "UNIQUE (v) WITH (fillfactor='70')"},
      {"PRIMARY KEY (id)", "CREATE UNIQUE INDEX u ON public.t USING btree (id)", "fast \"ts\"",
       "PRIMARY KEY (id) USING INDEX TABLESPACE \"fast \"\"ts\"\"\""},
      {"UNIQUE (r) INCLUDE (w) DEFERRABLE INITIALLY DEFERRED",
       "CREATE UNIQUE INDEX u ON public.t USING btree (r) INCLUDE (w) WITH (fillfactor='80', x='a)b')", "ts",
       "UNIQUE (r) INCLUDE (w) WITH (fillfactor='80', x='a)b') USING INDEX TABLESPACE \"ts\" DEFERRABLE INITIALLY "
       "DEFERRED"},
      {"EXCLUDE USING gist (r WITH =) WITH (fillfactor='90') WHERE ((r > 10))",
       "CREATE INDEX u ON public.t USING gist (r) WITH (fillfactor='90') WHERE (r > 10)", "",
       "EXCLUDE USING gist (r WITH =) WITH (fillfactor='90') WHERE ((r > 10))"},
      {"UNIQUE (v)", "CREATE UNIQUE INDEX u ON public.t USING btree (v)", "", "UNIQUE (v)"},
      {"UNIQUE NULLS NOT DISTINCT (v, w)",
       "CREATE UNIQUE INDEX u ON public.t USING btree (v, w) NULLS NOT DISTINCT WITH (fillfactor='60')", "",
       "UNIQUE NULLS NOT DISTINCT (v, w) WITH (fillfactor='60')"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Definition);
    // The cases share Table and all use the name "u", so a constraint left from the case before
    // could be taken for this one's.
    Table.Constraints().Clear();
    Table.Indexes().Clear();
    TPostgreSQLModelIndex& index = Index("u");
    index.ConstraintBacked = true;
    index.Definition = c.IndexDefinition;
    index.TablespaceName = c.Tablespace;
    auto constraint = std::make_unique<TPostgreSQLModelConstraint>();
    constraint->ConstraintName = "u";
    constraint->ConstraintType = std::string(c.Definition).starts_with("PRIMARY") ? TConstraintType::ctPrimary
                                 : std::string(c.Definition).starts_with("EXCLUDE") ? TConstraintType::ctExclusion
                                                                                    : TConstraintType::ctUnique;
    constraint->Definition = c.Definition;
    Table.Constraints().Add(std::move(constraint));
    EXPECT_EQ(std::string("ALTER TABLE \"sales \"\"eu\"\"\".\"Odd \"\"q\"\" ;x\" ADD CONSTRAINT \"u\" ") + c.Expected +
                  ";\r\n",
              Step(&index, D::tdCreateTableItem, false));
  }
}

TEST_F(PgHoldStepsTest, StepsOtherThanHoldAndRestoreWriteNothing) {
  TPostgreSQLModelIndex& plain = Index("ix");
  TPostgreSQLModelTrigger trigger;
  trigger.SetName("t");
  EXPECT_EQ("", Step(&plain, D::tdDropTable, true));
  EXPECT_EQ("", Step(&trigger, D::tdDropTrigger, true));
  EXPECT_EQ("", Step(&trigger, D::tdCreateTrigger, false));
  // The item is filled by hand because Step puts the fixture's table into it. The action is the
  // one that writes DISABLE TRIGGER for a table.
  TDependItem on_view; // a view's trigger cannot be switched off
  TPostgreSQLDisplayScriptManager manager(nullptr, nullptr, nullptr, false);
  TPostgreSQLModelView view;
  view.SetOwner("public");
  view.SetName("v");
  on_view.TgtDepend = &trigger;
  on_view.TgtTable = &view;
  on_view.DropAction = D::tdDisableTrigger;
  manager.Describe(on_view, true);
  EXPECT_EQ("", manager.Sections().AllText());
}

} // namespace
} // namespace orv
