// The clean PostgreSQL preview over hand-built models and results: what it refuses, with which
// message, and the order of what it plans where that order matters.

#include "script/postgres/pg_adapter_collectors.h"
#include "script/postgres/pg_script_manager_adapter.h"

#include "compare/compare_engine.h"
#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "core/preferences.h"
#include "model/map_list.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_identifier.h"
#include "project/schema_compare_project.h"
#include "script/make_script_engine.h"
#include "script/script_handler.h"
#include "script/script_registry.h"

#include "compare/compare_test_support.h"
#include "pg_plan_fixture.h"
#include "support/changed_list.h"
#include "script/schema_script_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using test::TModelBuilder;
using TStatus = TObjectStatus;

// The status names tell which side has the object: osDeleted goes with a source object the target
// lacks, which the plan creates, and osAdded with a target object the source lacks, which the plan
// drops. The absent side is passed as null. The result gets plain pointers, so the models must
// outlive it.
TCompareResult& AddResult(TCompareResultGroup& AGroup, const TBasicObject* ASource,
                          const TBasicObject* ATarget, TStatus AStatus, bool ASelected) {
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(ASource);
  result->SetTarget(ATarget);
  result->SetStatus(AStatus);
  result->SetSelected(ASelected);
  return AGroup.AddResult(std::move(result));
}

// One comparison ready to be planned: two models, the results and a single top-level group.
// Members are destroyed in reverse order of declaration, so Results goes before the models its
// entries point into; keep the models declared first.
struct TPreviewFixture {
  TModelBuilder Source, Target;
  TCompareResults Results;
  TCompareResultGroup* Group = nullptr;

  // The group is called Tables, yet the cases also put views, types, sequences and routines into
  // it. Their plans come out by the kind of the object, whatever the group is called.
  TPreviewFixture() { Group = &Results.AddGroup(std::make_unique<TCompareResultGroup>("Tables")); }

  // Top-level pairs are selected unless a case says otherwise. Rows nested below a table are
  // passed to AddResult as unselected in these tests; their changes are still scripted, through
  // the selected table that holds them.
  TCompareResult& Pair(const TBasicObject* ASource, const TBasicObject* ATarget, TStatus AStatus,
                       bool ASelected = true) {
    return AddResult(*Group, ASource, ATarget, AStatus, ASelected);
  }

  /// The plan as "phase:object" lines, or "refused: message" / "<class>: message".
  std::string Outcome(const TMapList* AMap = nullptr) {
    // An exception becomes text with a prefix for its class, so one string comparison checks both
    // the class and the message. The two specific handlers must stay ahead of std::exception,
    // which would otherwise take a class derived from it and turn the prefix into "other".
    try {
      const auto plan =
          TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(&Source.Model, &Target.Model, &Results, AMap);
      std::string text;
      for (const std::string& line : test::PlanLines(*plan))
        text += line + "\n";
      return text;
    } catch (const EPostgreSQLScriptManagerAdapter& e) {
      return std::string("refused: ") + e.what();
    } catch (const EPostgreSQLIdentifier& e) {
      return std::string("EPostgreSQLIdentifier: ") + e.what();
    } catch (const std::exception& e) {
      return std::string("other: ") + e.what();
    }
  }
};

// Adds a column with its position and a link back to its table. The index in the list and
// APosition are independent: a case may add name at 3 before note at 2, and the plan then goes by
// the position.
TPostgreSQLModelColumn& Column(TPostgreSQLModelTable& ATable, const std::string& AName,
                               const std::string& AType, int32_t APosition) {
  auto column = test::MakeColumn(AName, AType);
  column->ColPos = APosition;
  column->InTable = &ATable;
  return TModelBuilder::Add<TPostgreSQLModelColumn>(ATable.Columns(), std::move(column));
}

/// A modified table pair with a name-based column group.
TCompareResultGroup& ColumnGroup(TCompareResult& ATable) {
  auto group = std::make_unique<TCompareResultGroup>("Columns");
  group->ColNamesList = true;
  return ATable.AddGroup(std::move(group));
}

// Each refused call leaves out one argument and supplies the others, so the message shows which
// check fired. The second half fixes the exact text around the statements: header, note, blank
// line, transaction.
TEST(PostgreSQLPreviewPlanTest, MissingInputsAndFormatting) {
  TModelBuilder model;
  TCompareResults results;
  // Turns a refusal into its message. Another exception class is not caught here and fails the
  // test through the framework, while a call that returns normally gives "no refusal", which
  // equals none of the expected texts.
  auto refusal = [](const std::function<void()>& ARun) {
    try {
      ARun();
    } catch (const EPostgreSQLScriptManagerAdapter& e) {
      return std::string(e.what());
    }
    return std::string("no refusal");
  };
  EXPECT_EQ(refusal([&] { TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(nullptr, &model.Model, &results, nullptr); }),
            "Clean PostgreSQL scripting requires a source schema model");
  // The same model serves as source and target. The call ends in the refusal about the results, so
  // what the models hold plays no part.
  EXPECT_EQ(refusal([&] { TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(&model.Model, &model.Model, nullptr, nullptr); }),
            "Clean PostgreSQL scripting requires compare results");
  EXPECT_EQ(refusal([&] { TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(&model.Model, nullptr, &results, nullptr); }),
            "Clean PostgreSQL scripting requires a target schema model");
  EXPECT_EQ(refusal([&] { PostgreSQL::ScriptManagerAdapter::FormatPreview(nullptr); }),
            "PostgreSQL preview formatting requires a typed plan");
  TPostgreSQLScriptPlan empty;
  // An empty plan is accepted and formatted as the header alone; it is the null plan that is
  // refused.
  const std::string header = PostgreSQL::ScriptManagerAdapter::FormatPreview(&empty);
  EXPECT_EQ(header, PostgreSQL::ScriptManagerAdapter::PreviewHeader());
  // With start position 0, rfind can match at the very beginning or not at all, which makes this a
  // starts-with test.
  EXPECT_EQ(header.rfind("-- SQL Larch clean PostgreSQL preview\r\n-- Review before execution.", 0), 0u);
  // The header closes with a blank line. The expectations with a note build on this: they cut the
  // last CRLF, append the note line and put the blank line back after it.
  EXPECT_EQ(header.substr(header.size() - 4), "\r\n\r\n");
  EXPECT_EQ(header,
            "-- SQL Larch clean PostgreSQL preview\r\n"
            "-- Review before execution. Complete explicitly selected blank-source target wipes, creates, reviewed "
            "column rename/add/drop/type/default/nullability, primary/unique constraints, NOT VALID check and "
            "foreign-key additions/replacements, trigger/policy replacements, row-security state, constraint "
            "validation/removal, and non-constraint index additions/replacements/removals and ordinary-table "
            "LOGGED/UNLOGGED changes are supported; these may be combined on a table. Sequence definition "
            "settings (without RESTART), isolated regular-view replacement, dependency-closed materialized-view "
            "rebuilds, and dependency-closed view/table/schema drops, unreferenced standalone sequence drops, "
            "explicitly paired name-only renames, and isolated owner or materialized population changes are "
            "also supported. Additive enum values are emitted as an isolated reviewed plan and must commit "
            "before dependent objects use them. Domain default, nullability, and CHECK constraint lifecycle "
            "changes are supported when the base type is unchanged. New or replaced validated domain "
            "constraints are added NOT VALID before validation. Composite attributes can be removed, ordinally "
            "renamed, changed with PostgreSQL's native cast rules, or appended; insertion and reordering are "
            "rejected. Unmatched names remain creation/removal changes. Other partial top-level drops remain "
            "unsupported.\r\n"
            "-- SET NOT NULL validates existing rows and rolls back the reviewed transaction if any row is "
            "null.\r\n"
            "-- WITH DATA refreshes recalculate the full materialized view and may hold locks for the duration "
            "of the reviewed transaction.\r\n"
            "-- SET LOGGED/UNLOGGED rewrites the table and its indexes and holds an exclusive lock; it preserves "
            "the logical table rather than using SQL Larch's deferred replacement-table rebuild path.\r\n"
            "-- A referenced primary/unique constraint can be dropped only after its dependent foreign keys; "
            "PostgreSQL rejects and rolls back unsafe plans.\r\n"
            "-- Column drops lose data. Type changes use PostgreSQL's implicit cast only; no USING expression or "
            "RESTART is invented. Composite attribute drops remove that field from stored composite values. "
            "Unchanged dependent regular views are rebuilt in dependency order.\r\n\r\n");
  // A note ends the header as one comment line, whatever line breaks the names in it hold.
  const std::string noted = PostgreSQL::ScriptManagerAdapter::FormatPreview(&empty, "covers s.\"a\r\nDROP TABLE x;\"");
  // Cutting two characters removes the blank line, so the note follows the last header line
  // directly. CR and LF inside the quoted name come out as \000D and \000A, a backslash and four
  // hex digits each. Left raw, they would put DROP TABLE x; on a line of its own, outside the
  // comment, where it would run.
  EXPECT_EQ(noted, header.substr(0, header.size() - 2) + "-- covers s.\"a\\000D\\000ADROP TABLE x;\"\r\n\r\n");
  // The saved script: the same header and note, the statements in a transaction of their own.
  EXPECT_EQ(refusal([&] { PostgreSQL::ScriptManagerAdapter::FormatPreviewTransaction(nullptr); }),
            "PostgreSQL preview formatting requires a typed plan");
  // Two statements are enough to show the layout: they follow in plan order between BEGIN; and
  // COMMIT;, one to a line, with CRLF throughout. The blank line comes after the note, so header
  // and note read as one comment block.
  TPostgreSQLScriptPlan plan;
  plan.Add(TPostgreSQLScriptPhase::pgspSchemas, "s", "s", "CREATE SCHEMA \"s\";");
  plan.Add(TPostgreSQLScriptPhase::pgspTables, "s.t", "s.t", "CREATE TABLE \"s\".\"t\" ();");
  EXPECT_EQ(PostgreSQL::ScriptManagerAdapter::FormatPreviewTransaction(&plan, "note"),
            header.substr(0, header.size() - 2) +
                "-- note\r\n\r\nBEGIN;\r\nCREATE SCHEMA \"s\";\r\nCREATE TABLE \"s\".\"t\" ();\r\nCOMMIT;\r\n");
}

// Adds the schema as an object of its own, so that it can be paired, renamed or dropped. A case
// that merely needs a schema to exist in the target can do without it: a table s.kept already
// makes s count as present.
TPostgreSQLModelSchema& SchemaObject(TModelBuilder& AModel, const std::string& AName) {
  auto schema = std::make_unique<TPostgreSQLModelSchema>();
  schema->SetName(AName);
  return TModelBuilder::Add<TPostgreSQLModelSchema>(AModel.Model.Schemas(), std::move(schema));
}

// Starts with the single label a. A case that adds values overwrites EnumLabels on the source
// object, so the target keeps the shorter list.
TPostgreSQLModelType& EnumType(TModelBuilder& AModel, const std::string& AName) {
  auto type = std::make_unique<TPostgreSQLModelType>();
  type->SetOwner("s");
  type->SetName(AName);
  type->TypeKind = "enum";
  type->EnumLabels = R"(["a"])";
  return TModelBuilder::Add<TPostgreSQLModelType>(AModel.Model.UDTs(), std::move(type));
}

/// A composite type s.pair whose attributes are the JSON text AAttributes.
TPostgreSQLModelType& CompositeType(TModelBuilder& AModel, const char* AAttributes) {
  auto type = std::make_unique<TPostgreSQLModelType>();
  type->SetOwner("s");
  type->SetName("pair");
  type->TypeKind = "composite";
  type->CompositeAttributes = AAttributes;
  return TModelBuilder::Add<TPostgreSQLModelType>(AModel.Model.UDTs(), std::move(type));
}

/// The pair s.pair with attribute x retyped from integer to bigint.
void RetypeCompositeAttribute(TPreviewFixture& f) {
  // The source side holds the wanted state, bigint, and the target the present one, integer. The
  // name x is the same on both sides, so this is a type change and not a removal with an addition.
  f.Pair(&CompositeType(f.Source, R"([{"name":"x","definition":"bigint"}])"),
         &CompositeType(f.Target, R"([{"name":"x","definition":"integer"}])"), TStatus::osModified)
      .MarkChanged("CompositeAttributes");
}

/// A column of ATable storing s.pair, or arrays of it with AArray.
void StorePair(TPostgreSQLModelTable& ATable, const std::string& AColumn, bool AArray) {
  // Position 2 puts the column behind the id column that the builder gives the table.
  TPostgreSQLModelColumn& column = Column(ATable, AColumn, AArray ? "s.pair[]" : "s.pair", 2);
  column.TypeSchema = "s";
  // PostgreSQL names the array type of pair _pair. TypeName carries this internal name, while the
  // column's type text reads s.pair[]; the array case depends on both forms being understood.
  column.TypeName = AArray ? "_pair" : "pair";
}

// Each case: models and results built by hand, then the preview's outcome.
struct TRefusalCase {
  // The table holds functions, not models: Build runs inside the test, on a fixture made for that
  // case, so the cases share no objects and their order does not matter.
  const char* Label;
  std::function<void(TPreviewFixture&)> Build;
  std::string Expected;
};

// The expected text is the complete outcome, prefix included. A case has to get past the checks
// that come before the one it names, which is why some of them set flags or add tables that the
// message does not mention.
const std::vector<TRefusalCase> kRefusalCases = {
    {"nothing selected",
     [](TPreviewFixture& f) {
       // Both tables exist and the status says modified, but the last argument leaves the pair
       // unselected, so nothing is left to plan.
       f.Pair(&f.Source.Table("s", "t"), &f.Target.Table("s", "t"), TStatus::osModified, false);
     },
     "refused: No supported PostgreSQL preview changes are selected"},
    {"selected pair without differences",
     [](TPreviewFixture& f) { f.Pair(&f.Source.Table("s", "t"), &f.Target.Table("s", "t"), TStatus::osSame); },
     "refused: Clean PostgreSQL preview cannot script this modification or drop: s.t"},
    {"sub-object at the top level",
     [](TPreviewFixture& f) {
       // The table's id column is passed as if it were a top-level object. Get returns a general
       // list item, hence the cast to the type that results take.
       TPostgreSQLModelTable& table = f.Source.Table("s", "t");
       f.Pair(dynamic_cast<const TBasicObject*>(table.Columns().Get(0)), nullptr, TStatus::osDeleted);
     },
     "refused: Clean PostgreSQL preview currently supports only selected top-level schema, type, table, "
     "view, sequence, function, and procedure, rewrite-rule, or event-trigger creates"},
    {"missing object left unselected",
     [](TPreviewFixture& f) {
       // s.a is selected, s.b is not, and the message names b. A plan that adds enum values is
       // exempt from this check: two frame cases leave a new table unselected beside it and still
       // get their plan.
       f.Pair(&f.Source.Table("s", "a"), nullptr, TStatus::osDeleted);
       f.Pair(&f.Source.Table("s", "b"), nullptr, TStatus::osDeleted, false);
     },
     "refused: Select every PostgreSQL object missing from the target before using preview scripting; "
     "s.b is not selected"},
    {"column group that the flags do not reflect",
     [](TPreviewFixture& f) {
       TCompareResult& table = f.Pair(&f.Source.Table("s", "t"), &f.Target.Table("s", "t"), TStatus::osModified);
       // The column group holds a modified row while ColumnModified stays unset; IndexModified
       // claims some other change. Flags and groups must agree, because following the flags alone
       // would silently leave the column change out of the script.
       table.IndexModified = true;
       AddResult(ColumnGroup(table), nullptr, nullptr, TStatus::osModified, false);
       table.AddGroup(std::make_unique<TCompareResultGroup>("Indexes"));
     },
     "refused: PostgreSQL column changes are not reflected by the table result"},
    {"forced recreate in a model without dependency rows",
     [](TPreviewFixture& f) {
       TCompareResult& table = f.Pair(&f.Source.Table("s", "t"), &f.Target.Table("s", "t"), TStatus::osModified);
       // Neither model has had a Depends call, so nothing says which views read s.t. A rebuild
       // drops the old table, and without that knowledge the plan could not take down its readers
       // first and bring them back afterwards.
       table.ColumnModified = true;
       table.ForceTableRecreate = true;
     },
     "refused: PostgreSQL rebuild dependency capture is incomplete for s.t"},
    {"column inserted before existing ones",
     [](TPreviewFixture& f) {
       TPostgreSQLModelTable& source = f.Source.Table("s", "t");
       TPostgreSQLModelTable& target = f.Target.Table("s", "t");
       // The builder does not set ColPos on the id column, so cases in which column order matters
       // put it at 1 on both sides.
       static_cast<TColumn*>(source.Columns().Get(0))->ColPos = 1;
       static_cast<TColumn*>(target.Columns().Get(0))->ColPos = 1;
       // Target order is id 1, name 3; source order is id 1, note 2, name 3. PostgreSQL appends
       // new columns, so note could not be put before name. The refusal also shows that positions
       // count and not list order, since note is the last item in the source list.
       Column(target, "name", "text", 3);
       TPostgreSQLModelColumn& name = Column(source, "name", "text", 3);
       TPostgreSQLModelColumn& note = Column(source, "note", "text", 2);
       TCompareResult& table = f.Pair(&source, &target, TStatus::osModified);
       table.ColumnModified = true;
       TCompareResultGroup& columns = ColumnGroup(table);
       // Index 1 is name, the first column added behind id. It is reported as equal on both sides,
       // which leaves note as the one change.
       AddResult(columns, &name, dynamic_cast<const TBasicObject*>(target.Columns().Get(1)), TStatus::osSame, false);
       AddResult(columns, &note, nullptr, TStatus::osDeleted, false);
     },
     "refused: Clean PostgreSQL preview can only add columns at the end of table s.t"},
    {"table drop in a model whose view dependencies were not loaded",
     [](TPreviewFixture& f) {
       // Adding a view does not mark the dependencies as loaded. With a view in the target and no
       // dependency information, it is unknown whether the view reads s.gone, and the drop might
       // fail on the server.
       f.Target.View("s", "v");
       f.Pair(nullptr, &f.Target.Table("s", "gone"), TStatus::osAdded);
     },
     "refused: PostgreSQL table drops require loaded view dependencies"},
    {"kept table's foreign key into a dropped table",
     [](TPreviewFixture& f) {
       TPostgreSQLModelTable& gone = f.Target.Table("s", "gone");
       TPostgreSQLModelTable& kept = f.Target.Table("s", "kept");
       // The key is found through the target model: no result mentions s.kept. PostgreSQL would
       // refuse to drop s.gone while kept_fk still references it, so the message tells the user
       // what to remove first.
       auto key = std::make_unique<TPostgreSQLModelForeignKey>();
       key->KeyName = "kept_fk";
       key->RefTable = &gone;
       key->FKTable = &kept;
       TModelBuilder::Add<TPostgreSQLModelForeignKey>(kept.ForeignKeys(), std::move(key));
       f.Pair(nullptr, &gone, TStatus::osAdded);
     },
     "refused: Remove foreign key kept_fk from s.kept before dropping table s.gone"},
    {"dropped column selected without its table",
     [](TPreviewFixture& f) {
       // The table exists in the target but has no result. A column drop is planned from the
       // column group of its table's result, so a column at the top level is turned down.
       TPostgreSQLModelColumn& gone = Column(f.Target.Table("s", "t"), "gone", "text", 2);
       f.Pair(nullptr, &gone, TStatus::osAdded);
     },
     "refused: Clean PostgreSQL preview cannot partially drop this object: gone"},
    // A target-only object is dropped only when the target model holds it as a kind that can be
    // dropped on its own; an object of the source model stands for one the target lacks.
    {"target-only foreign table",
     [](TPreviewFixture& f) {
       // s.kept stays behind, which makes this the drop of one object and not a wipe of the whole
       // target. Tables of that name serve the same purpose in many of the cases below.
       f.Target.Table("s", "kept");
       TPostgreSQLModelTable& foreign = f.Target.Table("s", "ft");
       foreign.RelationKind = "foreign-table";
       f.Pair(nullptr, &foreign, TStatus::osAdded);
     },
     "refused: Clean PostgreSQL preview cannot drop this table kind: s.ft"},
    {"target-only table the target model lacks",
     [](TPreviewFixture& f) { f.Pair(nullptr, &f.Source.Table("s", "t"), TStatus::osAdded); },
     "refused: Clean PostgreSQL preview cannot drop this table kind: s.t"},
    {"target-only sequence without an ownership kind",
     [](TPreviewFixture& f) {
       f.Target.Table("s", "kept");
       f.Pair(nullptr, &f.Target.Sequence("q", ""), TStatus::osAdded);
     },
     "refused: Clean PostgreSQL preview cannot independently drop sequence s.q"},
    {"target-only schema the target model lacks",
     [](TPreviewFixture& f) { f.Pair(nullptr, &SchemaObject(f.Source, "ghost"), TStatus::osAdded); },
     "refused: Clean PostgreSQL preview cannot drop unknown schema ghost"},
    {"target-only function the target model holds with other arguments",
     [](TPreviewFixture& f) {
       // The target does hold a function s.f, but as f(integer), while the result asks for f().
       // PostgreSQL allows overloads, so a routine is identified by its name together with its
       // identity arguments; a match by name alone could drop the wrong one.
       f.Target.Function("f").IdentityArguments = "integer";
       f.Pair(nullptr, &f.Source.Function("f"), TStatus::osAdded);
     },
     "refused: Clean PostgreSQL preview cannot drop unknown routine s.f()"},
    {"target-only type the target model lacks",
     [](TPreviewFixture& f) { f.Pair(nullptr, &EnumType(f.Source, "mood"), TStatus::osAdded); },
     "refused: Clean PostgreSQL preview cannot drop unknown type s.mood"},
    {"table pair whose source the source model lacks",
     [](TPreviewFixture& f) {
       // Both tables come from the target's builder. The pair has two sides and a flagged change,
       // yet its source object is not part of the source model, and that is what gets refused.
       f.Pair(&f.Target.Table("s", "t"), &f.Target.Table("s", "t"), TStatus::osModified).ColumnModified = true;
     },
     "refused: Clean PostgreSQL additive changes require tables from both schema models"},
    {"table pair without any difference it can script",
     [](TPreviewFixture& f) { f.Pair(&f.Source.Table("s", "t"), &f.Target.Table("s", "t"), TStatus::osModified); },
     "refused: Selected PostgreSQL table s.t has no supported changes"},
    {"a partition's persistence changed beside a new check",
     [](TPreviewFixture& f) {
       TPostgreSQLModelTable& source = f.Source.Partition("s", "t_1", "t");
       TPostgreSQLModelTable& target = f.Target.Partition("s", "t_1", "t");
       // The persistence differs between the models but is not marked on the result. The new check
       // constraint gives the pair a change that can be scripted, and the planner still finds the
       // persistence difference and refuses it, because the table is a partition.
       source.Persistence = "unlogged";
       auto check = test::MakeConstraint("c", TConstraintType::ctCheck, "CHECK (id > 0)");
       check->InTable = &source;
       auto& added = TModelBuilder::Add<TPostgreSQLModelConstraint>(source.CheckConstraints(), std::move(check));
       TCompareResult& table = f.Pair(&source, &target, TStatus::osModified);
       table.CheckConstraintModified = true;
       AddResult(table.AddGroup(std::make_unique<TCompareResultGroup>("CheckConstraints")), &added, nullptr,
                 TStatus::osDeleted, false);
     },
     "refused: PostgreSQL persistence changes require an ordinary table: s.t_1"},
    {"a retyped column read by a view only the source has",
     [](TPreviewFixture& f) {
       TPostgreSQLModelTable& source = f.Source.Table("s", "t");
       TPostgreSQLModelTable& target = f.Target.Table("s", "t");
       TPostgreSQLModelColumn& wide = Column(source, "qty", "bigint", 2);
       TPostgreSQLModelColumn& narrow = Column(target, "qty", "integer", 2);
       f.Source.View("s", "reader");
       // Depends marks the source's dependencies as loaded. The target has no rows to add, so its
       // flag is set directly; both sides then count as known and can be compared. The source has
       // s.reader on top of s.t, the target has nothing there.
       f.Source.Depends("s.reader", "s.t");
       f.Target.Model.ViewDependenciesLoaded = true;
       TCompareResult& table = f.Pair(&source, &target, TStatus::osModified);
       table.ColumnModified = true;
       AddResult(ColumnGroup(table), &wide, &narrow, TStatus::osModified, false);
     },
     "refused: PostgreSQL source and target view dependency closures differ"},
    {"owned sequence without its table",
     [](TPreviewFixture& f) {
       // The owning table has a result but is not selected. PostgreSQL removes an owned sequence
       // together with its table, so the sequence is not dropped on its own while the table stays.
       f.Pair(nullptr, &f.Target.Table("s", "t"), TStatus::osAdded, false);
       f.Pair(nullptr, &f.Target.Sequence("t_id_seq", "owned"), TStatus::osAdded);
     },
     "refused: Owned sequence s.t_id_seq can only be removed with its owning table"},
    {"enum labels that are not JSON",
     [](TPreviewFixture& f) {
       // The written return type is needed: a deduced one would drop the reference, and the
       // address passed to Pair must be that of the object inside the model. The same holds for
       // the other factory lambdas here.
       auto make = [](TModelBuilder& AModel, const std::string& ALabels) -> TPostgreSQLModelType& {
         auto type = std::make_unique<TPostgreSQLModelType>();
         type->SetOwner("s");
         type->SetName("mood");
         type->TypeKind = "enum";
         type->EnumLabels = ALabels;
         return TModelBuilder::Add<TPostgreSQLModelType>(AModel.Model.UDTs(), std::move(type));
       };
       // One unreadable side is enough for the refusal; the target's labels are a proper array.
       TCompareResult& result = f.Pair(&make(f.Source, "not json"), &make(f.Target, "[\"a\"]"), TStatus::osModified);
       MarkChangedList(result, "EnumLabels,");
     },
     "refused: PostgreSQL enum labels must be a JSON array"},
    {"domain constraint validated given as text",
     [](TPreviewFixture& f) {
       auto make = [](TModelBuilder& AModel, const std::string& AConstraints) -> TPostgreSQLModelType& {
         auto type = std::make_unique<TPostgreSQLModelType>();
         type->SetOwner("s");
         type->SetName("d");
         type->TypeKind = "domain";
         type->BaseType = "integer";
         type->DomainConstraints = AConstraints;
         return TModelBuilder::Add<TPostgreSQLModelType>(AModel.Model.UDTs(), std::move(type));
       };
       // Here validated is the string "true", not a JSON boolean; the frame case with two domains
       // passes a real true and gets its plan. The raw literal needs the delimiter j because its
       // text contains a closing parenthesis followed by a quote, which would end a plain raw
       // literal.
       f.Pair(&make(f.Source, R"j([{"name":"c","definition":"CHECK (VALUE > 0)","validated":"true"}])j"),
              &make(f.Target, "[]"), TStatus::osModified);
     },
     "refused: PostgreSQL domain constraint metadata is invalid"},
    {"composite attributes named twice",
     [](TPreviewFixture& f) {
       auto make = [](TModelBuilder& AModel, const std::string& AAttributes) -> TPostgreSQLModelType& {
         auto type = std::make_unique<TPostgreSQLModelType>();
         type->SetOwner("s");
         type->SetName("pair");
         type->TypeKind = "composite";
         type->CompositeAttributes = AAttributes;
         return TModelBuilder::Add<TPostgreSQLModelType>(AModel.Model.UDTs(), std::move(type));
       };
       // The source lists x twice, as integer and as text, so a lookup by name would have no
       // single answer. The target's list is fine, and the pair is refused all the same.
       f.Pair(&make(f.Source, R"([{"name":"x","definition":"integer"},{"name":"x","definition":"text"}])"),
              &make(f.Target, R"([{"name":"x","definition":"integer"}])"), TStatus::osModified);
     },
     "refused: Duplicate PostgreSQL composite attribute name: x"},
    // The server cannot change an attribute's type while a column stores the type: the script
    // would stop there.
    {"a composite attribute retyped while a table's column stores the type",
     [](TPreviewFixture& f) {
       RetypeCompositeAttribute(f);
       // No result mentions s.t; the storing column is found by going through the target model.
       // Compare the frame case in which the storing table is itself dropped and the change is
       // allowed.
       StorePair(f.Target.Table("s", "t"), "p", false);
     },
     "refused: Clean PostgreSQL preview cannot change the type of attribute x of s.pair while column s.t.p "
     "stores the type"},
    {"a composite attribute retyped while a column stores arrays of the type",
     [](TPreviewFixture& f) {
       RetypeCompositeAttribute(f);
       // The column's type name is _pair and not pair, so this case fails if the check compares
       // plain names and ignores arrays.
       StorePair(f.Target.Table("s", "t"), "ps", true);
     },
     "refused: Clean PostgreSQL preview cannot change the type of attribute x of s.pair while column s.t.ps "
     "stores the type"},
    {"a composite attribute retyped while a kept materialized view's column stores the type",
     [](TPreviewFixture& f) {
       RetypeCompositeAttribute(f);
       f.Target.Table("s", "t");
       TPostgreSQLModelView& view = f.Target.View("s", "mv");
       // A materialized view stores rows, so its columns block the change just as a table's do.
       // Both fields must be set, because View fills in the kind of a plain view; a mismatch of
       // the two is refused in another case.
       view.Materialized = true;
       view.RelationKind = "materialized-view";
       auto column = test::MakeColumn("p", "s.pair");
       column->TypeSchema = "s";
       column->TypeName = "pair";
       view.Columns().AddItem(std::move(column));
     },
     "refused: Clean PostgreSQL preview cannot change the type of attribute x of s.pair while column s.mv.p "
     "stores the type"},
    {"enum value added beside a new table",
     [](TPreviewFixture& f) {
       auto make = [](TModelBuilder& AModel, const std::string& ALabels) -> TPostgreSQLModelType& {
         auto type = std::make_unique<TPostgreSQLModelType>();
         type->SetOwner("s");
         type->SetName("mood");
         type->TypeKind = "enum";
         type->EnumLabels = ALabels;
         return TModelBuilder::Add<TPostgreSQLModelType>(AModel.Model.UDTs(), std::move(type));
       };
       // The source adds b to the existing a. PostgreSQL does not let a transaction use an enum
       // value that was added within it, so the enum change must have a plan of its own. s.t2 has
       // just an id column and does not use the type, but its creation is still reported as the
       // conflict.
       f.Pair(&make(f.Source, R"(["a","b"])"), &make(f.Target, R"(["a"])"), TStatus::osModified)
           .MarkChanged("EnumLabels");
       f.Pair(&f.Source.Table("s", "t2"), nullptr, TStatus::osDeleted);
       f.Target.Table("s", "kept");
     },
     "refused: PostgreSQL enum value additions must be executed and committed before synchronizing other "
     "objects. The conflicting statement is phase 20 for s.t2."},
};

/// Every result's pair, status, selection and changed fields, nested groups included.
std::string ResultsSnapshot(const TBaseList& AGroups) {
  // Recurses into Properties, the groups nested below a result; a result without nested groups
  // adds empty braces and ends the recursion. The list must hold result groups, since the cast is
  // used without a test.
  std::string text;
  for (TObject* item : AGroups) {
    auto* group = dynamic_cast<const TCompareResultGroup*>(item);
    text += "[" + group->ObjectType() + "]";
    for (TObject* sub : group->Results()) {
      auto* result = static_cast<const TCompareResult*>(sub);
      // Objects are told apart by address, so two snapshots can be compared within one run but not
      // stored. The two selection flags get letters of their own, s and S, and a change in either
      // one shows up in the text.
      text += std::to_string(reinterpret_cast<uintptr_t>(result->Source())) + "/" +
              std::to_string(reinterpret_cast<uintptr_t>(result->Target())) + ":" +
              std::to_string(static_cast<int>(result->Status())) + (result->Selected() ? "s" : "-") +
              (result->ScriptSelected ? "S" : "-") + result->ModFieldsList() + "{" +
              ResultsSnapshot(result->Properties()) + "}";
    }
  }
  return text;
}

TEST(PostgreSQLPreviewPlanTest, RefusalsNameTheObjectAndTheReason) {
  test::RegisterCompareTestClasses();
  for (const TRefusalCase& c : kRefusalCases) {
    SCOPED_TRACE(c.Label);
    TPreviewFixture fixture;
    c.Build(fixture);
    // Taken after Build and before the planning, so a later difference can only come from the
    // planner.
    const std::string before = ResultsSnapshot(fixture.Results.ResultGroups());
    // A table that the planner put into either model and left there would raise this sum, even if
    // the results look untouched.
    const int32_t tables = fixture.Source.Model.Tables().Count() + fixture.Target.Model.Tables().Count();
    EXPECT_EQ(fixture.Outcome(), c.Expected);
    // A refusal leaves the results and the models as they were.
    EXPECT_EQ(ResultsSnapshot(fixture.Results.ResultGroups()), before);
    EXPECT_EQ(fixture.Source.Model.Tables().Count() + fixture.Target.Model.Tables().Count(), tables);
  }
}

// The frame's short cuts and cross-family checks: a whole-target wipe, missing schemas, a schema
// rename alone, the referenced table of a new foreign key, identity sequences, the name map.
struct TFrameCase {
  // Like the refusal cases, but Build also receives the name map. Most cases leave that parameter
  // unnamed; their map stays empty and inactive, so the plan keeps the source names.
  const char* Label;
  std::function<void(TPreviewFixture&, TMapList&)> Build;
  std::string Expected;
};


// Describes the referenced table both by pointer and by owner and name, and gives a definition
// text to script from. From orders to parent, the key is called orders_fk and belongs to the
// source table's own key list.
TPostgreSQLModelForeignKey& KeyTo(TPostgreSQLModelTable& AFrom, TPostgreSQLModelTable& ATo) {
  auto key = std::make_unique<TPostgreSQLModelForeignKey>();
  key->KeyName = AFrom.GetName() + "_fk";
  key->RefTable = &ATo;
  key->FKTable = &AFrom;
  key->RefTableOwner = ATo.GetOwner();
  key->RefTableName = ATo.GetName();
  key->Definition = "FOREIGN KEY (id) REFERENCES " + ATo.DisplayName() + "(id)";
  return TModelBuilder::Add<TPostgreSQLModelForeignKey>(AFrom.ForeignKeys(), std::move(key));
}

// Expected plans have one line per statement, in rising phase order, whatever order the results
// were added in. A plan with several lines therefore checks the ordering as well as the content.
const std::vector<TFrameCase> kFrameCases = {
    {"every target object selected against an empty source: the whole-schema drop plan",
     [](TPreviewFixture& f, TMapList&) {
       // The source model is empty and each target object is selected, so the plan for dropping a
       // whole schema is used. It lists b before a, the table with the lower ID first (99 against
       // 100), while the object-by-object plan orders unrelated tables by name.
       f.Pair(nullptr, &SchemaObject(f.Target, "s"), TStatus::osAdded);
       f.Pair(nullptr, &f.Target.Table("s", "a"), TStatus::osAdded);
       f.Pair(nullptr, &f.Target.Table("s", "b"), TStatus::osAdded);
     },
     "6:s.b\n6:s.a\n10:s\n"},
    {"one target object left: dropped object by object",
     [](TPreviewFixture& f, TMapList&) {
       // With s.b unselected the wipe does not apply. The schema stays too: it is in the target
       // model, but no result asks for its removal.
       SchemaObject(f.Target, "s");
       f.Pair(nullptr, &f.Target.Table("s", "a"), TStatus::osAdded);
       f.Pair(nullptr, &f.Target.Table("s", "b"), TStatus::osAdded, false);
     },
     "6:s.a\n"},
    {"a new table in a schema the target lacks: the schema first",
     [](TPreviewFixture& f, TMapList&) {
       // No schema object and no schema result is involved. The target knows the schema kept
       // through its table, but nothing in it uses fresh, so the plan derives the creation of
       // fresh from the table's own schema name and puts it ahead in phase 15.
       f.Target.Table("kept", "t");
       f.Pair(&f.Source.Table("fresh", "t"), nullptr, TStatus::osDeleted);
     },
     "15:fresh\n20:fresh.t\n"},
    {"a schema rename alone",
     [](TPreviewFixture& f, TMapList&) {
       f.Pair(&SchemaObject(f.Source, "new_s"), &SchemaObject(f.Target, "old_s"), TStatus::osModified)
           .MarkChanged("Name");
     },
     "11:old_s\n"}, // the object named is the one renamed
    {"a schema rename beside another change",
     [](TPreviewFixture& f, TMapList&) {
       f.Pair(&SchemaObject(f.Source, "new_s"), &SchemaObject(f.Target, "old_s"), TStatus::osModified)
           .MarkChanged("Name");
       // The second change lives in new_s, a name the target would have only once the rename has
       // run. The planner does not mix the two but asks for the rename on its own.
       f.Pair(&f.Source.Table("new_s", "t"), nullptr, TStatus::osDeleted);
     },
     "refused: PostgreSQL schema rename must be the only selected change"},
    {"a new foreign key to a table created in the same plan",
     [](TPreviewFixture& f, TMapList&) {
       // s.orders is in both models and gains a key; s.parent is new. The key's row comes before
       // the result for s.parent, yet the table is created in phase 20 and the key follows in
       // phase 32, since the server needs the referenced table first.
       TPostgreSQLModelTable& orders = f.Source.Table("s", "orders");
       TPostgreSQLModelTable& parent = f.Source.Table("s", "parent");
       TPostgreSQLModelTable& target_orders = f.Target.Table("s", "orders");
       TCompareResult& table = f.Pair(&orders, &target_orders, TStatus::osModified);
       table.FKModified = true;
       auto group = std::make_unique<TCompareResultGroup>("Foreign Keys");
       AddResult(table.AddGroup(std::move(group)), &KeyTo(orders, parent), nullptr, TStatus::osDeleted, false);
       f.Pair(&parent, nullptr, TStatus::osDeleted);
     },
     "20:s.parent\n32:s.orders.orders_fk\n"},
    {"a new foreign key to a table neither in the target nor created",
     [](TPreviewFixture& f, TMapList&) {
       // s.parent exists in the source model alone and has no result, so nothing in the plan would
       // create it, and adding the key would fail on the server.
       TPostgreSQLModelTable& orders = f.Source.Table("s", "orders");
       TPostgreSQLModelTable& parent = f.Source.Table("s", "parent");
       TCompareResult& table = f.Pair(&orders, &f.Target.Table("s", "orders"), TStatus::osModified);
       table.FKModified = true;
       auto group = std::make_unique<TCompareResultGroup>("Foreign Keys");
       AddResult(table.AddGroup(std::move(group)), &KeyTo(orders, parent), nullptr, TStatus::osDeleted, false);
       // The referenced table has no result of its own, so the missing-object check passes it.
     },
     "refused: Clean PostgreSQL preview requires referenced table s.parent to exist in the target or be "
     "selected for creation in the same plan"},
    {"an identity sequence selected without its table",
     [](TPreviewFixture& f, TMapList&) {
       f.Target.Table("s", "kept");
       // The builder gives the sequence the owning column s.t.id, and s.t is in the source model,
       // but the table has no result. An identity sequence comes into being with its column, so by
       // itself there is nothing to create.
       TPostgreSQLModelSequence& sequence = f.Source.Sequence("t_id_seq", "identity");
       f.Source.Table("s", "t");
       f.Pair(&sequence, nullptr, TStatus::osDeleted);
     },
     "refused: Identity sequence s.t_id_seq can only be scripted with its owning table"},
    {"an identity sequence with its table: no statement of its own",
     [](TPreviewFixture& f, TMapList&) {
       f.Target.Table("s", "kept");
       // CREATE TABLE makes the identity sequence along with the column. A statement for the
       // sequence as well would try to create it twice, so its selected result is accepted and
       // adds no line.
       f.Pair(&f.Source.Sequence("t_id_seq", "identity"), nullptr, TStatus::osDeleted);
       f.Pair(&f.Source.Table("s", "t"), nullptr, TStatus::osDeleted);
     },
     "20:s.t\n"},
    {"a view and its reader: the reader is dropped first, whatever the names",
     [](TPreviewFixture& f, TMapList&) {
       f.Target.Table("s", "kept");
       f.Pair(nullptr, &f.Target.View("s", "a_base"), TStatus::osAdded);
       f.Pair(nullptr, &f.Target.View("s", "z_reader"), TStatus::osAdded);
       // The row says that z_reader reads a_base. PostgreSQL refuses to drop a view that another
       // one still reads unless it may cascade, so the reader goes first, against alphabetical
       // order and against the order of the results.
       f.Target.Depends("s.z_reader", "s.a_base");
     },
     "2:s.z_reader\n2:s.a_base\n"},
    {"a standalone sequence drops after the tables",
     [](TPreviewFixture& f, TMapList&) {
       f.Target.Table("s", "kept");
       // The builder fills in s.t.id as the owned column here too, and s.t is dropped in the same
       // plan. The kind "none" decides: the sequence counts as standalone and gets its own drop,
       // after the table whose column defaults might use it.
       f.Pair(nullptr, &f.Target.Sequence("free", "none"), TStatus::osAdded);
       f.Pair(nullptr, &f.Target.Table("s", "t"), TStatus::osAdded);
     },
     "6:s.t\n7:s.free\n"},
    {"a table with its serial sequence: only the table",
     [](TPreviewFixture& f, TMapList&) {
       f.Target.Table("s", "kept");
       f.Pair(nullptr, &f.Target.Table("s", "t"), TStatus::osAdded);
       // An owned sequence goes away with its table. A second DROP would then find no sequence and
       // fail, so the plan has the one line for the table.
       f.Pair(nullptr, &f.Target.Sequence("t_id_seq", "owned"), TStatus::osAdded);
     },
     "6:s.t\n"},
    {"a schema with all its objects, without CASCADE",
     [](TPreviewFixture& f, TMapList&) {
       f.Target.Table("kept", "t");
       // The schema's result is added before its table's, and the plan reverses this: a DROP
       // SCHEMA without CASCADE works only on an empty schema. The table in the schema kept makes
       // this no wipe.
       f.Pair(nullptr, &SchemaObject(f.Target, "old"), TStatus::osAdded);
       f.Pair(nullptr, &f.Target.Table("old", "t"), TStatus::osAdded);
     },
     "6:old.t\n10:old\n"},
    {"target-only routines, a type, a rule and an event trigger: each in its phase, routines by identity",
     [](TPreviewFixture& f, TMapList&) {
       f.Target.Table("s", "kept");
       // The results are added in mixed order and come out by phase: event trigger 0, rule 1,
       // routines 8, type 9. Within phase 8 the names decide, a_proc before b_fn. Routine names
       // carry their arguments, with empty parentheses for none, and the rule is named through its
       // relation, s.kept.r.
       TPostgreSQLModelFunction& function = f.Target.Function("b_fn");
       function.IdentityArguments = "integer";
       auto procedure = std::make_unique<TPostgreSQLModelProcedure>();
       procedure->SetOwner("s");
       procedure->SetName("a_proc");
       auto& proc = TModelBuilder::Add<TPostgreSQLModelProcedure>(f.Target.Model.Procedures(), std::move(procedure));
       auto rule = std::make_unique<TPostgreSQLModelRule>();
       rule->SetName("r");
       rule->RelationSchema = "s";
       rule->RelationName = "kept";
       auto& kept_rule = TModelBuilder::Add<TPostgreSQLModelRule>(f.Target.Model.Rules(), std::move(rule));
       auto event = std::make_unique<TPostgreSQLModelEventTrigger>();
       event->SetName("evt");
       event->EventName = "ddl_command_end";
       auto& evt = TModelBuilder::Add<TPostgreSQLModelEventTrigger>(f.Target.Model.DDLTriggers(), std::move(event));
       f.Pair(nullptr, &function, TStatus::osAdded);
       f.Pair(nullptr, &EnumType(f.Target, "mood"), TStatus::osAdded);
       f.Pair(nullptr, &kept_rule, TStatus::osAdded);
       f.Pair(nullptr, &proc, TStatus::osAdded);
       f.Pair(nullptr, &evt, TStatus::osAdded);
     },
     "0:evt\n1:s.kept.r\n8:s.a_proc()\n8:s.b_fn(integer)\n9:s.mood\n"},
    {"a materialized view flagged as a plain view",
     [](TPreviewFixture& f, TMapList&) {
       f.Target.Table("s", "kept");
       TPostgreSQLModelView& odd = f.Target.View("s", "odd");
       // The builder's RelationKind still says "view", so the two fields contradict each other.
       // Plain and materialized views need different DROP statements, and the planner refuses
       // instead of choosing one.
       odd.Materialized = true;
       f.Pair(nullptr, &odd, TStatus::osAdded);
     },
     "refused: Clean PostgreSQL preview cannot drop this view kind: s.odd"},
    {"two added columns come in source column order, not by name",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelTable& source = f.Source.Table("s", "t");
       TPostgreSQLModelTable& target = f.Target.Table("s", "t");
       static_cast<TColumn*>(source.Columns().Get(0))->ColPos = 1;
       static_cast<TColumn*>(target.Columns().Get(0))->ColPos = 1;
       // zz has position 2 and aa position 3, but the rows are added with aa first, which is also
       // the alphabetical order. Just the source position gives zz before aa, and PostgreSQL
       // appends columns in the order in which they are added.
       TPostgreSQLModelColumn& zz = Column(source, "zz", "text", 2);
       TPostgreSQLModelColumn& aa = Column(source, "aa", "text", 3);
       TCompareResult& table = f.Pair(&source, &target, TStatus::osModified);
       table.ColumnModified = true;
       TCompareResultGroup& columns = ColumnGroup(table);
       AddResult(columns, &aa, nullptr, TStatus::osDeleted, false);
       AddResult(columns, &zz, nullptr, TStatus::osDeleted, false);
     },
     "24:s.t.zz\n24:s.t.aa\n"},
    {"a type change without a source default: the old default dropped, none set",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelTable& source = f.Source.Table("s", "t");
       TPostgreSQLModelTable& target = f.Target.Table("s", "t");
       TPostgreSQLModelColumn& wide = Column(source, "qty", "bigint", 2);
       TPostgreSQLModelColumn& narrow = Column(target, "qty", "integer", 2);
       // Only the target has a default. It is dropped before the type change, because PostgreSQL
       // would otherwise try to cast the old default to the new type. The source has none, so no
       // line sets one afterwards.
       narrow.DefaultValue = "1";
       TCompareResult& table = f.Pair(&source, &target, TStatus::osModified);
       table.ColumnModified = true;
       AddResult(ColumnGroup(table), &wide, &narrow, TStatus::osModified, false);
     },
     "24:s.t.qty.default-drop\n24:s.t.qty.type\n"},
    {"defaults that differ only by blanks give no default statement",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelTable& source = f.Source.Table("s", "t");
       TPostgreSQLModelTable& target = f.Target.Table("s", "t");
       TPostgreSQLModelColumn& qty = Column(source, "qty", "integer", 2);
       // " 1 " and "1" are taken as equal, so neither a drop nor a set of the default is planned.
       // The nullability difference gives the plan its one statement; without a change the pair
       // would not be a usable case.
       qty.DefaultValue = " 1 ";
       qty.Nullable = false;
       TPostgreSQLModelColumn& old_qty = Column(target, "qty", "integer", 2);
       old_qty.DefaultValue = "1";
       TCompareResult& table = f.Pair(&source, &target, TStatus::osModified);
       table.ColumnModified = true;
       AddResult(ColumnGroup(table), &qty, &old_qty, TStatus::osModified, false);
     },
     "24:s.t.qty.nullability\n"},
    {"row security enabled and forced: enabled first",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelTable& source = f.Source.Table("s", "t");
       // Both settings are turned on in the source. They are separate statements in the same
       // phase, so their order cannot come from the phase number; it is checked here by the two
       // lines.
       source.RowSecurity = source.ForceRowSecurity = true;
       TCompareResult& table = f.Pair(&source, &f.Target.Table("s", "t"), TStatus::osModified);
       table.MarkChanged("RowSecurity");
       table.MarkChanged("ForceRowSecurity");
     },
     "24:s.t.row-security\n24:s.t.force-row-security\n"},
    {"a persistence change alone on a partitioned table",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelTable& source = f.Source.Table("s", "t");
       TPostgreSQLModelTable& target = f.Target.Table("s", "t");
       // Both sides are partitioned, so the kind itself is no difference. The refusal is about the
       // relation kind and not about persistence, unlike the partition case among the refusals,
       // whose message asks for an ordinary table.
       source.RelationKind = target.RelationKind = "partitioned-table";
       source.Persistence = "unlogged";
       f.Pair(&source, &target, TStatus::osModified).MarkChanged("Persistence");
     },
     "refused: Clean PostgreSQL preview cannot alter this relation kind: partitioned-table"},
    {"a view replaced in place keeps its owner: no owner statement",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelView& source = f.Source.View("s", "v");
       TPostgreSQLModelView& target = f.Target.View("s", "v");
       // The definitions differ and the owners match. CREATE OR REPLACE VIEW leaves the owner as
       // it is, so the single line in phase 27 is enough; a view that was dropped and created
       // would need its owner set again.
       source.SetDefinition("SELECT 2");
       source.RoleOwner = target.RoleOwner = "o";
       f.Source.Model.ViewDependenciesLoaded = true;
       f.Pair(&source, &target, TStatus::osModified).DefinitionModified = true;
     },
     "27:s.v\n"},
    {"view options changed: the old reset before the new set",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelView& source = f.Source.View("s", "v");
       TPostgreSQLModelView& target = f.Target.View("s", "v");
       // The two sides share no option. Setting the source's option alone would leave
       // check_option=local in force on the target, so the old one is reset first and the new one
       // set after it.
       source.Options = "security_barrier=true";
       target.Options = "check_option=local";
       f.Pair(&source, &target, TStatus::osModified).MarkChanged("Options");
     },
     "29:s.v.options-reset\n29:s.v.options-set\n"},
    {"view options removed: only the reset",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelView& source = f.Source.View("s", "v");
       TPostgreSQLModelView& target = f.Target.View("s", "v");
       target.Options = "check_option=local";
       f.Pair(&source, &target, TStatus::osModified).MarkChanged("Options");
     },
     "29:s.v.options-reset\n"},
    {"view options added: only the set",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelView& source = f.Source.View("s", "v");
       source.Options = "security_barrier=true";
       f.Pair(&source, &f.Target.View("s", "v"), TStatus::osModified).MarkChanged("Options");
     },
     "29:s.v.options-set\n"},
    {"two new views, one reading the other: in dependency order, not by name",
     [](TPreviewFixture& f, TMapList&) {
       f.Target.Table("s", "kept");
       f.Pair(&f.Source.View("s", "a_reader"), nullptr, TStatus::osDeleted);
       f.Pair(&f.Source.View("s", "z_base"), nullptr, TStatus::osDeleted);
       // Creation is the mirror image of dropping: the view that is read must exist before its
       // reader. a_reader reads z_base, so z_base comes first although its name and its result
       // come later.
       f.Source.Depends("s.a_reader", "s.z_base");
     },
     "27:s.z_base\n27:s.a_reader\n"},
    {"a population change alone: one refresh",
     [](TPreviewFixture& f, TMapList&) {
       // Makes the same materialized view for either side, apart from the population flag.
       // Materialized and RelationKind are set together, since View starts with a plain view.
       auto matview = [](TModelBuilder& B, bool APopulated) -> TPostgreSQLModelView& {
         TPostgreSQLModelView& view = B.View("s", "mv");
         view.Materialized = true;
         view.RelationKind = "materialized-view";
         view.Populated = APopulated;
         return view;
       };
       // The source is populated and the target is not; the definitions are equal. Filling the
       // view therefore takes a single refresh in phase 30 and no rebuild.
       f.Pair(&matview(f.Source, true), &matview(f.Target, false), TStatus::osModified).MarkChanged("Populated");
     },
     "30:s.mv\n"},
    {"a changed rule and a changed event trigger are dropped and created again",
     [](TPreviewFixture& f, TMapList&) {
       auto rule = [](TModelBuilder& B) -> TPostgreSQLModelRule& {
         auto made = std::make_unique<TPostgreSQLModelRule>();
         made->SetName("r");
         made->RelationSchema = "s";
         made->RelationName = "t";
         made->SetDefinition("CREATE RULE r AS ON INSERT TO s.t DO INSTEAD NOTHING");
         return TModelBuilder::Add<TPostgreSQLModelRule>(B.Model.Rules(), std::move(made));
       };
       auto event = [](TModelBuilder& B) -> TPostgreSQLModelEventTrigger& {
         auto made = std::make_unique<TPostgreSQLModelEventTrigger>();
         made->SetName("evt");
         made->EventName = "ddl_command_end";
         made->OwnerOwner = "s";
         made->OwnerName = "fn";
         made->RoleOwner = "o";
         return TModelBuilder::Add<TPostgreSQLModelEventTrigger>(B.Model.DDLTriggers(), std::move(made));
       };
       // Both objects are taken down early and come back late under the same names. The event
       // trigger reacts to the end of DDL commands, so dropping it in phase 0 and creating it in
       // phase 37 keeps it from firing for the statements in between.
       f.Pair(&rule(f.Source), &rule(f.Target), TStatus::osModified).DefinitionModified = true;
       f.Pair(&event(f.Source), &event(f.Target), TStatus::osModified).DefinitionModified = true;
     },
     "0:evt\n1:s.t.r\n28:s.t.r\n37:evt\n37:evt\n"},
    {"two domains changing a check: every drop before every addition, validations later",
     [](TPreviewFixture& f, TMapList&) {
       auto domain = [](TModelBuilder& B, const char* AName, const char* ACheck) -> TPostgreSQLModelType& {
         auto type = std::make_unique<TPostgreSQLModelType>();
         type->SetOwner("s");
         type->SetName(AName);
         type->TypeKind = "domain";
         type->BaseType = "integer";
         // The JSON is put together around the check's text. Both sides use the constraint name c,
         // so the different definition is a replacement: CHECK (VALUE > 0) is dropped and CHECK
         // (VALUE > 1) added.
         type->DomainConstraints =
             std::string(R"j([{"name": "c", "definition": ")j") + ACheck + R"j(", "validated": true}])j";
         return TModelBuilder::Add<TPostgreSQLModelType>(B.Model.UDTs(), std::move(type));
       };
       // Results are added for b first, then a, and the plan lists a before b within each step.
       // The steps themselves are not split by domain: both drops, both additions in phase 17,
       // then both validations in phase 35.
       for (const char* name : {"b", "a"})
         f.Pair(&domain(f.Source, name, "CHECK (VALUE > 1)"), &domain(f.Target, name, "CHECK (VALUE > 0)"),
                TStatus::osModified)
             .MarkChanged("DomainConstraints");
     },
     "17:s.a.domain.drop.c\n17:s.b.domain.drop.c\n17:s.a.domain.add.c\n17:s.b.domain.add.c\n"
     "35:s.a.domain.validate.c\n35:s.b.domain.validate.c\n"},
    {"two enum values and an owner change of the same enum",
     [](TPreviewFixture& f, TMapList&) {
       auto enumeration = [](TModelBuilder& B, const char* ALabels, const char* AOwner) -> TPostgreSQLModelType& {
         auto type = std::make_unique<TPostgreSQLModelType>();
         type->SetOwner("s");
         type->SetName("mood");
         type->TypeKind = "enum";
         type->EnumLabels = ALabels;
         type->RoleOwner = AOwner;
         return TModelBuilder::Add<TPostgreSQLModelType>(B.Model.UDTs(), std::move(type));
       };
       // The target has a, the source a, b and c, which gives one statement for b and one for c.
       // They must keep their order, since labels are added relative to the ones already there.
       // The owner change is no conflict for the enum plan and follows in phase 36.
       TCompareResult& result = f.Pair(&enumeration(f.Source, R"(["a", "b", "c"])", "new"),
                                       &enumeration(f.Target, R"(["a"])", "old"), TStatus::osModified);
       result.MarkChanged("EnumLabels");
       result.MarkChanged("RoleOwner");
     },
     "17:s.mood.enum.1\n17:s.mood.enum.2\n36:s.mood\n"},
    {"a composite type: drops, then renames, then type changes, then appends",
     [](TPreviewFixture& f, TMapList&) {
       auto composite = [](TModelBuilder& B, const char* AAttributes) -> TPostgreSQLModelType& {
         auto type = std::make_unique<TPostgreSQLModelType>();
         type->SetOwner("s");
         type->SetName("pair");
         // The kind is written in capitals here and in lower case elsewhere, and both lead to the
         // composite plan, so case does not count.
         type->TypeKind = "COMPOSITE";
         type->CompositeAttributes = AAttributes;
         return TModelBuilder::Add<TPostgreSQLModelType>(B.Model.UDTs(), std::move(type));
       };
       // Attribute by attribute: x stays and goes from integer to bigint; y stands where y_old
       // stood, with the same definition text, so it is a rename; extra (date) and old (integer)
       // share neither name nor definition, so old is dropped and extra appended.
       f.Pair(&composite(f.Source, R"([{"name":"x","definition":"bigint"},{"name":"y","definition":"text"},)"
                                   R"({"name":"extra","definition":"date"}])"),
              &composite(f.Target, R"([{"name":"x","definition":"integer"},{"name":"y_old","definition":"text"},)"
                                   R"({"name":"old","definition":"integer"}])"),
              TStatus::osModified)
           .MarkChanged("CompositeAttributes");
     },
     "17:s.pair.composite.drop.old\n17:s.pair.composite.rename.y_old\n17:s.pair.composite.alter.x\n"
     "17:s.pair.composite.add.extra\n"},
    {"a composite attribute retyped whose only storing table is dropped: the drop, then the change",
     [](TPreviewFixture& f, TMapList&) {
       // The same type change as in the refusal cases. s.gone stores the type, but it is dropped
       // in phase 6, so by phase 17 no column holds the type any more and the server accepts the
       // change. s.kept has just its id column.
       RetypeCompositeAttribute(f);
       f.Target.Table("s", "kept");
       TPostgreSQLModelTable& gone = f.Target.Table("s", "gone");
       StorePair(gone, "p", false);
       f.Pair(nullptr, &gone, TStatus::osAdded);
     },
     "6:s.gone\n17:s.pair.composite.alter.x\n"},
    {"a composite attribute appended and dropped while a column stores the type: the server allows it",
     [](TPreviewFixture& f, TMapList&) {
       // x and y differ in name and in definition, so this is a removal and an addition and not a
       // rename. Neither changes the type of an attribute in place, which is what the stored
       // column would block.
       f.Pair(&CompositeType(f.Source, R"([{"name":"y","definition":"text"}])"),
              &CompositeType(f.Target, R"([{"name":"x","definition":"integer"}])"), TStatus::osModified)
           .MarkChanged("CompositeAttributes");
       StorePair(f.Target.Table("s", "t"), "p", false);
     },
     "17:s.pair.composite.drop.x\n17:s.pair.composite.add.y\n"},
    {"an enum value added while a new table is left unselected: the enum plan alone",
     [](TPreviewFixture& f, TMapList&) {
       // s.later is absent from the target and unselected, which refuses an ordinary plan. The
       // enum addition has to run and be committed on its own anyway, so here the table may wait
       // for a later plan.
       TPostgreSQLModelType& source = EnumType(f.Source, "mood");
       source.EnumLabels = R"(["a", "b"])";
       f.Pair(&source, &EnumType(f.Target, "mood"), TStatus::osModified).MarkChanged("EnumLabels");
       f.Pair(&f.Source.Table("s", "later"), nullptr, TStatus::osDeleted, false);
     },
     "17:s.mood.enum.1\n"},
    {"a changed range type",
     [](TPreviewFixture& f, TMapList&) {
       auto range = [](TModelBuilder& B) -> TPostgreSQLModelType& {
         auto type = std::make_unique<TPostgreSQLModelType>();
         type->SetOwner("s");
         type->SetName("span");
         type->TypeKind = "range";
         return TModelBuilder::Add<TPostgreSQLModelType>(B.Model.UDTs(), std::move(type));
       };
       // Both sides are the same range type and the flag alone reports a change. The kind is
       // refused whatever the change is, while enum, domain and composite types have their own
       // plans.
       f.Pair(&range(f.Source), &range(f.Target), TStatus::osModified).DefinitionModified = true;
     },
     "refused: Clean PostgreSQL preview cannot alter this type kind: s.span"},
    {"a table rename after the drop of another table",
     [](TPreviewFixture& f, TMapList&) {
       f.Target.Table("s", "kept");
       // Source s.b and target s.a are paired by hand as one table under two names. The statement
       // is named after s.a, the name that exists when it runs. Drops run in phase 6 and renames
       // in 14, although the rename's result was added first.
       f.Pair(&f.Source.Table("s", "b"), &f.Target.Table("s", "a"), TStatus::osModified).MarkChanged("Name");
       f.Pair(nullptr, &f.Target.Table("s", "gone"), TStatus::osAdded);
     },
     "6:s.gone\n14:s.a\n"},
    {"a sequence whose increment and owner changed",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelSequence& source = f.Source.Sequence("q", "none");
       TPostgreSQLModelSequence& target = f.Target.Sequence("q", "none");
       // The builder gives both sides an increment of 1, so 5 is a real difference. Settings and
       // owner are separate statements, each with a suffix to its name, and the owner comes much
       // later, in phase 36.
       source.Increment = 5;
       source.RoleOwner = "new";
       target.RoleOwner = "old";
       TCompareResult& result = f.Pair(&source, &target, TStatus::osModified);
       result.MarkChanged("Increment");
       result.MarkChanged("RoleOwner");
     },
     "19:s.q.settings\n36:s.q.owner\n"},
    {"a sequence that comes to belong to a column: only its OWNED BY",
     [](TPreviewFixture& f, TMapList&) {
       f.Source.Table("s", "t");
       f.Target.Table("s", "t");
       // The builder writes the same owned column s.t.id on both sides, so OwnershipKind is the
       // one field that differs: "owned" against "none". s.t exists in both models and needs no
       // change, which leaves the OWNED BY statement.
       TPostgreSQLModelSequence& source = f.Source.Sequence("q", "owned");
       f.Pair(&source, &f.Target.Sequence("q", "none"), TStatus::osModified).MarkChanged("OwnershipKind");
     },
     "25:s.q.owned-by\n"},
    {"two sequences changed: by name in UTF-16 code units, a character beyond the basic plane first",
     [](TPreviewFixture& f, TMapList&) {
       // U+FF21 is the single UTF-16 unit FF21, while U+1F600 is the surrogate pair D83D DE00.
       // D83D is less than FF21, so the second name sorts first. A comparison by code points or by
       // UTF-8 bytes (EF against F0) would give the opposite order.
       for (const char* name : {"\uFF21", "\U0001F600"}) {
         TPostgreSQLModelSequence& source = f.Source.Sequence(name, "none");
         f.Target.Sequence(name, "none");
         source.Increment = 5;
         // Last() is the target sequence added two lines above, so each round pairs the two
         // sequences of its own name.
         f.Pair(&source, static_cast<const TBasicObject*>(f.Target.Model.Sequences().Last()), TStatus::osModified).MarkChanged("Increment");
       }
     },
     "19:s.\U0001F600.settings\n19:s.\uFF21.settings\n"},
    {"a function whose arguments changed: the old signature dropped, the new one created",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelFunction& source = f.Source.Function("f");
       TPostgreSQLModelFunction& target = f.Target.Function("f");
       // The arguments are part of a function's identity: f(integer, text) would be created as an
       // overload beside f(integer), not in its place. The old signature therefore needs a drop of
       // its own, in phase 8, before the create in phase 26.
       source.IdentityArguments = "integer, text";
       target.IdentityArguments = "integer";
       TCompareResult& result = f.Pair(&source, &target, TStatus::osModified);
       result.DefinitionModified = true;
       result.MarkChanged("IdentityArguments");
     },
     // The new function's default PUBLIC EXECUTE goes: the source lists no such grant.
     "8:s.f(integer)\n26:s.f(integer, text)\n36:s.f(integer, text).revoke.PUBLIC\n"},
    {"a parameter default taken away: dropped and made again with its owner and grants",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelFunction& source = f.Source.Function("f");
       TPostgreSQLModelFunction& target = f.Target.Function("f");
       // Source and target get the same arguments, owner and grant, so the default in the
       // definition is the one difference. The lines in phase 36 come from the drop: a function
       // created anew has neither its former owner nor its grants, and both must be set again.
       for (TPostgreSQLModelFunction* function : {&source, &target}) {
         function->IdentityArguments = "a integer";
         function->RoleOwner = "o";
         auto grant = std::make_unique<TPostgreSQLModelGrant>();
         grant->ObjectKind = "function";
         grant->SchemaName = "s";
         grant->ObjectName = "f";
         grant->IdentityArguments = "a integer";
         grant->PrivilegeName = "EXECUTE";
         grant->User = "PUBLIC";
         grant->ProtectType = 205;
         function->Permissions().AddItem(std::move(grant));
       }
       // The source takes its parameter without a default. The word DEFAULT stands only in a
       // string inside the body, so a plain text search would take the source for a function that
       // still has one and miss the change.
       source.SetDefinition("CREATE OR REPLACE FUNCTION s.f(a integer)\n RETURNS text LANGUAGE sql AS "
                            "$$select 'DEFAULT (x)'$$");
       // PostgreSQL does not let CREATE OR REPLACE remove a parameter default, hence the drop.
       // Finding the end of the parameter list is hard here on purpose: "DEFAULT" is also a quoted
       // function name, and the literal 'x)' holds a parenthesis that must not be counted.
       target.SetDefinition("CREATE OR REPLACE FUNCTION s.f(a integer DEFAULT (1 + \"DEFAULT\"('x)')))\n "
                            "RETURNS text LANGUAGE sql AS $$select 'DEFAULT (x)'$$");
       f.Pair(&source, &target, TStatus::osModified).DefinitionModified = true;
     },
     "8:s.f(a integer)\n26:s.f(a integer)\n36:s.f(a integer)\n36:s.f(a integer).grant.PUBLIC EXECUTE\n"},
    {"a parameter default added: replaced in place",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelFunction& source = f.Source.Function("f");
       TPostgreSQLModelFunction& target = f.Target.Function("f");
       // The reverse direction: the source has a default and the target has none. CREATE OR
       // REPLACE accepts an added default, so the function stays in place with its owner and
       // grants, and phase 26 is the only one used.
       source.SetDefinition("CREATE OR REPLACE FUNCTION s.f(a integer DEFAULT 1) RETURNS integer");
       target.SetDefinition("CREATE OR REPLACE FUNCTION s.f(a integer) RETURNS integer");
       f.Pair(&source, &target, TStatus::osModified).DefinitionModified = true;
     },
     "26:s.f()\n"},
    {"a function whose body alone changed: only the create",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelFunction& source = f.Source.Function("f");
       // The builder gives both functions the same definition text, so DefinitionModified is what
       // asks for the create. With equal arguments and no default taken away there is nothing to
       // drop.
       f.Pair(&source, &f.Target.Function("f"), TStatus::osModified).DefinitionModified = true;
     },
     "26:s.f()\n"},
    {"a view whose owner alone changed",
     [](TPreviewFixture& f, TMapList&) {
       TPostgreSQLModelView& source = f.Source.View("s", "v");
       TPostgreSQLModelView& target = f.Target.View("s", "v");
       source.RoleOwner = "new";
       target.RoleOwner = "old";
       f.Pair(&source, &target, TStatus::osModified).MarkChanged("RoleOwner");
     },
     "36:s.v\n"},
    {"a wipe whose drop plan has nothing to drop",
     [](TPreviewFixture& f, TMapList&) { f.Pair(nullptr, &f.Target.Sequence("owned_seq", "owned"), TStatus::osAdded); },
     "refused: The selected PostgreSQL target wipe produced no statements"},
    {"a new schema without a name",
     [](TPreviewFixture& f, TMapList&) { f.Pair(&SchemaObject(f.Source, " "), nullptr, TStatus::osDeleted); },
     "refused: Clean PostgreSQL preview cannot create an unnamed schema"},
    {"a new table without a schema",
     [](TPreviewFixture& f, TMapList&) { f.Pair(&f.Source.Table(" ", "t"), nullptr, TStatus::osDeleted); },
     "refused: Clean PostgreSQL preview cannot script an object without a schema: t"},
    {"a new schema whose name the target's objects already use: nothing to create",
     [](TPreviewFixture& f, TMapList&) {
       // The target has no schema object s, but the table s.kept uses that name, so the schema
       // counts as present. The selected result then has nothing to create, and an empty plan is
       // reported as a refusal.
       f.Target.Table("s", "kept");
       f.Pair(&SchemaObject(f.Source, "s"), nullptr, TStatus::osDeleted);
     },
     "refused: Selected PostgreSQL object s produced no preview statements"},
    {"an enum value added with a new table left unselected: the enum stays alone",
     [](TPreviewFixture& f, TMapList&) {
       auto make = [](TModelBuilder& AModel, const std::string& ALabels) -> TPostgreSQLModelType& {
         auto type = std::make_unique<TPostgreSQLModelType>();
         type->SetOwner("s");
         type->SetName("mood");
         type->TypeKind = "enum";
         type->EnumLabels = ALabels;
         return TModelBuilder::Add<TPostgreSQLModelType>(AModel.Model.UDTs(), std::move(type));
       };
       f.Pair(&make(f.Source, R"(["a","b"])"), &make(f.Target, R"(["a"])"), TStatus::osModified)
           .MarkChanged("EnumLabels");
       f.Pair(&f.Source.Table("s", "t2"), nullptr, TStatus::osDeleted, false);
     },
     "17:s.mood.enum.1\n"},
    {"an inactive map keeps the source names",
     [](TPreviewFixture& f, TMapList& AMap) {
       f.Target.Table("prod", "kept");
       f.Pair(&f.Source.Table("dev", "t"), nullptr, TStatus::osDeleted);
       // The map holds an entry from dev to prod but is not switched on, so the entry is ignored.
       // The target knows prod alone, and dev has to be created for the new table.
       TMapItem* item = AMap.Add();
       item->SetSourceName("dev");
       item->SetTargetName("prod");
     },
     "15:dev\n20:dev.t\n"},
    {"an active map renames statements and their names",
     [](TPreviewFixture& f, TMapList& AMap) {
       f.Target.Table("prod", "kept");
       f.Pair(&f.Source.Table("dev", "t"), nullptr, TStatus::osDeleted);
       // The same entry, now in force: dev.t becomes prod.t, in the statement's name too. The
       // mapped schema is the one looked up in the target, and s.kept's counterpart prod.kept
       // shows it exists, so no schema statement appears.
       AMap.SetActive(true);
       TMapItem* item = AMap.Add();
       item->SetSourceName("dev");
       item->SetTargetName("prod");
     },
     "20:prod.t\n"},
};

TEST(PostgreSQLPreviewPlanTest, FrameShortCutsAndCrossFamilyChecks) {
  test::RegisterCompareTestClasses();
  for (const TFrameCase& c : kFrameCases) {
    SCOPED_TRACE(c.Label);
    TPreviewFixture fixture;
    TMapList map;
    c.Build(fixture, map);
    // The map is handed over in each case. An empty, inactive map must give the same names as
    // none, which the cases that ignore it confirm along the way.
    EXPECT_EQ(fixture.Outcome(&map), c.Expected);
  }
}

TEST(PostgreSQLPreviewPlanTest, TablesThatReferenceEachOtherLoseTheirKeysBeforeTheDrops) {
  test::RegisterCompareTestClasses();
  TPreviewFixture f;
  TPostgreSQLModelTable& a = f.Target.Table("s", "a");
  TPostgreSQLModelTable& b = f.Target.Table("s", "b");
  // a references b and b references a, so neither table could be dropped first while the keys
  // exist. Both keys are therefore removed in phase 5, ahead of the table drops in phase 6.
  for (auto [from, to, name] : {std::tuple{&a, &b, "a_fk"}, std::tuple{&b, &a, "b_fk"}}) {
    auto key = std::make_unique<TPostgreSQLModelForeignKey>();
    key->KeyName = name;
    key->RefTable = to;
    key->FKTable = from;
    TModelBuilder::Add<TPostgreSQLModelForeignKey>(from->ForeignKeys(), std::move(key));
  }
  // Added after a and b, the partition is item 2 of the table list, which is how it is fetched
  // below. Dropping a partitioned parent removes its partitions as well, so a_1 has to go before
  // a, or its own DROP would find nothing.
  f.Target.Partition("s", "a_1", "a");
  f.Pair(nullptr, &a, TStatus::osAdded);
  f.Pair(nullptr, &b, TStatus::osAdded);
  f.Pair(nullptr, dynamic_cast<const TBasicObject*>(f.Target.Model.Tables().Get(2)), TStatus::osAdded);
  // A target object left alone: not a wipe of the whole target.
  f.Pair(nullptr, &f.Target.Table("s", "kept"), TStatus::osAdded, false);
  // Keys first (phase 5), then the partition before its parent, then by name.
  EXPECT_EQ(f.Outcome(), "5:s.a.a_fk\n5:s.b.b_fk\n6:s.a_1\n6:s.a\n6:s.b\n");
}

// Checks and foreign keys go in NOT VALID and are validated last, only where the source is
// validated; a changed key is dropped and added again; removals go lowest dependency order first
// whatever their tables' names (foreign keys, then checks, then keys).
TEST(PostgreSQLPreviewPlanTest, ConstraintChangesComeInTheirPhases) {
  test::RegisterCompareTestClasses();
  TPreviewFixture f;
  TPostgreSQLModelTable& source_parent = f.Source.Table("s", "p");
  TPostgreSQLModelTable& target_parent = f.Target.Table("s", "p");
  // ACheck picks both the constraint type and the list the constraint goes into, which must match.
  // AValidated states whether the constraint is validated on its side; for a source constraint
  // this decides whether a validation step is planned.
  auto constraint = [](TPostgreSQLModelTable& ATable, bool ACheck, const char* AName, const char* ADefinition,
                       bool AValidated) -> TPostgreSQLModelConstraint& {
    auto made = test::MakeConstraint(AName, ACheck ? TConstraintType::ctCheck : TConstraintType::ctUnique, ADefinition);
    made->InTable = &ATable;
    made->Validated = AValidated;
    return TModelBuilder::Add<TPostgreSQLModelConstraint>(ACheck ? ATable.CheckConstraints() : ATable.Constraints(),
                                                          std::move(made));
  };
  // Each key is tied to the parent of its own model, passed as ATo, while the definition names
  // s.p, the parent used throughout this test. ATail lets two keys with the same name differ in
  // their definition.
  auto key = [](TPostgreSQLModelTable& AFrom, TPostgreSQLModelTable& ATo, const char* AName,
                const std::string& ATail) -> TPostgreSQLModelForeignKey& {
    auto made = std::make_unique<TPostgreSQLModelForeignKey>();
    made->KeyName = AName;
    made->RefTable = &ATo;
    made->FKTable = &AFrom;
    made->RefTableOwner = ATo.GetOwner();
    made->RefTableName = ATo.GetName();
    made->Validated = true;
    made->Definition = "FOREIGN KEY (id) REFERENCES s.p(id)" + ATail;
    return TModelBuilder::Add<TPostgreSQLModelForeignKey>(AFrom.ForeignKeys(), std::move(made));
  };
  auto group = [](TCompareResult& ATable, const char* AName) -> TCompareResultGroup& {
    return ATable.AddGroup(std::make_unique<TCompareResultGroup>(AName));
  };

  TPostgreSQLModelTable& a = f.Source.Table("s", "a");
  TPostgreSQLModelTable& old_a = f.Target.Table("s", "a");
  TCompareResult& table_a = f.Pair(&a, &old_a, TStatus::osModified);
  // One flag for each kind of nested group that follows. As the refusal about columns shows, a
  // group with changes whose flag is not set is an error and is not picked up quietly.
  table_a.CheckConstraintModified = table_a.FKModified = table_a.IndexModified = table_a.ConstraintModified = true;
  TCompareResultGroup& checks_a = group(table_a, "CheckConstraints");
  // a_pos is validated in the source and a_nv is not. Both are added NOT VALID in phase 24, by
  // name, and only a_pos gets a validation in phase 35.
  AddResult(checks_a, &constraint(a, true, "a_pos", "CHECK (id > 0)", true), nullptr, TStatus::osDeleted, false);
  AddResult(checks_a, &constraint(a, true, "a_nv", "CHECK (id < 9) NOT VALID", false), nullptr, TStatus::osDeleted,
            false);
  // The same key on both sides, with ON DELETE CASCADE in the source alone. It is replaced in
  // three steps: dropped in phase 21, added NOT VALID in phase 32 and validated in phase 35.
  AddResult(group(table_a, "Foreign Keys"), &key(a, source_parent, "a_ref", " ON DELETE CASCADE"),
            &key(old_a, target_parent, "a_ref", ""), TStatus::osModified, false);
  auto index = std::make_unique<TPostgreSQLModelIndex>();
  index->SetIndexName("a_idx");
  index->Definition = "CREATE INDEX a_idx ON s.a USING btree (id)";
  index->InTableView = &a;
  AddResult(group(table_a, "Indexes"), &TModelBuilder::Add<TPostgreSQLModelIndex>(a.Indexes(), std::move(index)),
            nullptr, TStatus::osDeleted, false);
  // A unique key that the target alone has. It belongs to table a, but its drop comes after those
  // of table z, because foreign keys and checks are removed before keys, and a foreign key may
  // depend on a unique one.
  AddResult(group(table_a, "Constraints"), nullptr, &constraint(old_a, false, "a_uk", "UNIQUE (id)", true),
            TStatus::osAdded, false);

  TPostgreSQLModelTable& z = f.Source.Table("s", "z");
  TPostgreSQLModelTable& old_z = f.Target.Table("s", "z");
  TCompareResult& table_z = f.Pair(&z, &old_z, TStatus::osModified);
  table_z.CheckConstraintModified = table_z.FKModified = true;
  AddResult(group(table_z, "CheckConstraints"), nullptr, &constraint(old_z, true, "z_old", "CHECK (id > 1)", true),
            TStatus::osAdded, false);
  AddResult(group(table_z, "Foreign Keys"), nullptr, &key(old_z, target_parent, "z_fk", ""), TStatus::osAdded, false);

  // Phase 21 shows the ranking across tables: the foreign keys a_ref and z_fk, then the check
  // z_old, then the key a_uk. Sorting by table name would have put a_uk in front of z_fk.
  EXPECT_EQ(f.Outcome(), "21:s.a.a_ref\n21:s.z.z_fk\n21:s.z.z_old\n21:s.a.a_uk\n"
                         "24:s.a.a_nv\n24:s.a.a_pos\n31:s.a.a_idx\n32:s.a.a_ref\n"
                         "35:s.a.a_pos\n35:s.a.a_ref\n");
  // Planned a second time, because Outcome returns just the phase and name lines and the checks
  // below need the statements themselves.
  const auto plan = TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(&f.Source.Model, &f.Target.Model, &f.Results,
                                                                      nullptr);
  for (int32_t idx = 0; idx < plan->Count(); ++idx) {
    const TPostgreSQLScriptStatement& statement = plan->GetStatement(idx);
    SCOPED_TRACE(statement.SQL());
    // The object name is the table's name followed by the constraint or index, and the tables are
    // s.a and s.z, so three characters give the root: s.a.a_ref belongs to s.a.
    EXPECT_EQ(statement.RootObjectName(), statement.ObjectName().substr(0, 3));
    // The search includes the semicolon because a_ref rightly contains ON DELETE CASCADE inside
    // its definition. A cascading drop would end in CASCADE; and be found.
    EXPECT_EQ(statement.SQL().find("CASCADE;"), std::string::npos) << "no drop cascades";
    // In this plan the table alterations are the two new checks, and the foreign key phase holds
    // a_ref. The comparison works both ways: these statements must say NOT VALID, and the drops,
    // the index and the validations must not.
    const bool added_unvalidated = statement.Phase() == TPostgreSQLScriptPhase::pgspForeignKeys ||
                                   (statement.Phase() == TPostgreSQLScriptPhase::pgspTableAlterations);
    EXPECT_EQ(statement.SQL().find("NOT VALID") != std::string::npos, added_unvalidated);
  }
}

// Renames and owner-only changes of every kind that has them: each its own statement and phase;
// a rename is named by the old identity under the new one, an owner change by its object.
TEST(PostgreSQLPreviewPlanTest, RenamesAndOwnerChangesUseTheStatementOfTheirKind) {
  test::RegisterCompareTestClasses();
  TPreviewFixture f;
  auto type = [](TModelBuilder& B, const char* AName, const char* AOwner) -> TPostgreSQLModelType& {
    TPostgreSQLModelType& made = EnumType(B, AName);
    made.RoleOwner = AOwner;
    return made;
  };
  auto procedure = [](TModelBuilder& B, const char* AName, const char* AOwner) -> TPostgreSQLModelProcedure& {
    auto made = std::make_unique<TPostgreSQLModelProcedure>();
    made->SetOwner("s");
    made->SetName(AName);
    made->RoleOwner = AOwner;
    return TModelBuilder::Add<TPostgreSQLModelProcedure>(B.Model.Procedures(), std::move(made));
  };
  // The arguments are equal on both sides, so a pair differs in its name or in its owner and not
  // in its signature, which would lead to a drop and a create.
  auto function = [](TModelBuilder& B, const char* AName, const char* AOwner) -> TPostgreSQLModelFunction& {
    TPostgreSQLModelFunction& made = B.Function(AName);
    made.IdentityArguments = "integer";
    made.RoleOwner = AOwner;
    return made;
  };
  // Marks the name as the changed field. The pairs passed here have equal owners, so no owner
  // statement joins the rename.
  auto rename = [&](const TBasicObject& ASource, const TBasicObject& ATarget) {
    f.Pair(&ASource, &ATarget, TStatus::osModified).MarkChanged("Name");
  };
  rename(f.Source.View("s", "v_new"), f.Target.View("s", "v_old"));
  rename(f.Source.Sequence("q_new", "none"), f.Target.Sequence("q_old", "none"));
  rename(function(f.Source, "f_new", "o"), function(f.Target, "f_old", "o"));
  rename(procedure(f.Source, "p_new", "o"), procedure(f.Target, "p_old", "o"));
  rename(type(f.Source, "ty_new", "o"), type(f.Target, "ty_old", "o"));
  auto owner = [&](const TBasicObject& ASource, const TBasicObject& ATarget) {
    f.Pair(&ASource, &ATarget, TStatus::osModified).MarkChanged("RoleOwner");
  };
  // The target's schema, table and sequence keep the builder's unset owner; the pairs of routines
  // and types go from "old" to "new". The statements name the new owner alone, so both forms give
  // the same kind of line.
  TPostgreSQLModelSchema& new_schema = SchemaObject(f.Source, "own");
  new_schema.RoleOwner = "new";
  owner(new_schema, SchemaObject(f.Target, "own"));
  TPostgreSQLModelTable& table = f.Source.Table("s", "t");
  table.RoleOwner = "new";
  owner(table, f.Target.Table("s", "t"));
  owner(function(f.Source, "g", "new"), function(f.Target, "g", "old"));
  owner(procedure(f.Source, "pr", "new"), procedure(f.Target, "pr", "old"));
  owner(type(f.Source, "ot", "new"), type(f.Target, "ot", "old"));
  TPostgreSQLModelSequence& sequence = f.Source.Sequence("oq", "none");
  sequence.RoleOwner = "new";
  owner(sequence, f.Target.Sequence("oq", "none"));

  std::vector<std::string> lines;
  // Caught here so that a refusal shows its message in the test output; FAIL ends the test before
  // the lines are compared.
  try {
    const auto plan = TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(&f.Source.Model, &f.Target.Model,
                                                                        &f.Results, nullptr);
    for (int32_t idx = 0; idx < plan->Count(); ++idx) {
      const TPostgreSQLScriptStatement& statement = plan->GetStatement(idx);
      // Phase, root object, object and SQL go into one string. For a rename, the root is the new
      // name and the object the old one, which is also the name the SQL must use, since it is the
      // one that exists when the statement runs.
      lines.push_back(std::to_string(static_cast<int>(statement.Phase())) + " " + statement.RootObjectName() + " " +
                      statement.ObjectName() + ": " + statement.SQL());
    }
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  // ElementsAre fixes both the order and the number of lines. Renames run by kind: types in phase
  // 12, routines in 13, relations in 14. Owner changes share phase 36 and are sorted by name
  // there, so the schema own comes before the names that start with s.
  EXPECT_THAT(lines, ::testing::ElementsAre(
                         "12 s.ty_new s.ty_old: ALTER TYPE \"s\".\"ty_old\" RENAME TO \"ty_new\";",
                         "13 s.f_new(integer) s.f_old(integer): ALTER FUNCTION \"s\".\"f_old\"(integer) RENAME TO \"f_new\";",
                         "13 s.p_new() s.p_old(): ALTER PROCEDURE \"s\".\"p_old\"() RENAME TO \"p_new\";",
                         "14 s.q_new s.q_old: ALTER SEQUENCE \"s\".\"q_old\" RENAME TO \"q_new\";",
                         "14 s.v_new s.v_old: ALTER VIEW \"s\".\"v_old\" RENAME TO \"v_new\";",
                         "36 own own: ALTER SCHEMA \"own\" OWNER TO \"new\";",
                         "36 s.g(integer) s.g(integer): ALTER FUNCTION \"s\".\"g\"(integer) OWNER TO \"new\";",
                         "36 s.oq s.oq: ALTER SEQUENCE \"s\".\"oq\" OWNER TO \"new\";",
                         "36 s.ot s.ot: ALTER TYPE \"s\".\"ot\" OWNER TO \"new\";",
                         "36 s.pr() s.pr(): ALTER PROCEDURE \"s\".\"pr\"() OWNER TO \"new\";",
                         "36 s.t s.t: ALTER TABLE \"s\".\"t\" OWNER TO \"new\";"));
}

// One table with a renamed, an added, a retyped (defaults on both sides) and a dropped column:
// the rename, the addition, the type change between its default drop and set, and the drop in
// its earlier phase.
TEST(PostgreSQLPreviewPlanTest, ColumnChangesComeInTheirOrder) {
  test::RegisterCompareTestClasses();
  TPreviewFixture f;
  TPostgreSQLModelTable& source = f.Source.Table("s", "t");
  TPostgreSQLModelTable& target = f.Target.Table("s", "t");
  static_cast<TColumn*>(source.Columns().Get(0))->ColPos = 1;
  static_cast<TColumn*>(target.Columns().Get(0))->ColPos = 1;
  // name and nm are both text at position 2, one in the source and one in the target, and are
  // planned as a rename. gone and note are both text as well, but stand at 4 and 5, and are
  // planned as a drop and an addition.
  TPostgreSQLModelColumn& new_name = Column(source, "name", "text", 2);
  TPostgreSQLModelColumn& old_name = Column(target, "nm", "text", 2);
  TPostgreSQLModelColumn& retyped = Column(source, "qty", "bigint", 3);
  // Both sides have a default, 1 in the target and 2 in the source. The old one goes before the
  // type change, so that it need not be cast, and the new one is set once the column is bigint.
  retyped.DefaultValue = "2";
  TPostgreSQLModelColumn& old_qty = Column(target, "qty", "integer", 3);
  old_qty.DefaultValue = "1";
  TPostgreSQLModelColumn& gone = Column(target, "gone", "text", 4);
  TPostgreSQLModelColumn& added = Column(source, "note", "text", 5);
  TCompareResult& table = f.Pair(&source, &target, TStatus::osModified);
  table.ColumnModified = true;
  TCompareResultGroup& columns = ColumnGroup(table);
  // The comparison goes by column name, so it reports name as present in the source alone and nm
  // in the target alone. Recognising the two rows as one rename is left to the planner.
  AddResult(columns, &new_name, nullptr, TStatus::osDeleted, false);
  AddResult(columns, nullptr, &old_name, TStatus::osAdded, false);
  AddResult(columns, &retyped, &old_qty, TStatus::osModified, false);
  AddResult(columns, nullptr, &gone, TStatus::osAdded, false);
  AddResult(columns, &added, nullptr, TStatus::osDeleted, false);
  // The drop stands in the earlier phase 23 although its row comes late. Within phase 24 the kinds
  // of change have an order: rename, addition, then the three steps for qty.
  EXPECT_EQ(f.Outcome(), "23:s.t.gone\n24:s.t.rename.nm\n24:s.t.note\n24:s.t.qty.default-drop\n24:s.t.qty.type\n"
                         "24:s.t.qty.default\n");
}

TEST(PostgreSQLPreviewPlanTest, MappedNameWithZeroByteIsRefusedByQuoting) {
  test::RegisterCompareTestClasses();
  TPreviewFixture f;
  TPostgreSQLModelTable& source = f.Source.Table("dev", "t");
  // prod.other is in the target, so the mapping points to a schema in use there under its ordinary
  // name.
  f.Target.Table("prod", "other");
  f.Pair(&source, nullptr, TStatus::osDeleted);
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  item->SetSourceName("dev");
  // The explicit length 5 keeps the zero byte and the two letters behind it; built from the
  // literal alone, the string would end after "pr". PostgreSQL identifiers cannot hold a zero
  // byte, and a name cut short would point to another schema.
  item->SetTargetName(std::string("pr\0od", 5));
  // Outcome puts the class name in front, so this checks that the identifier class raised the
  // error and not the planner. The wording of the message is left open.
  EXPECT_THAT(f.Outcome(&map), ::testing::StartsWith("EPostgreSQLIdentifier: "));
}

TEST(PostgreSQLPreviewPlanTest, HandlerPreviewRefusesWhatIsNotACleanPostgreSQLComparison) {
  test::RegisterCompareTestClasses();
  // Calls the adapter directly and returns the refusal's text; another exception class is passed
  // on and fails the test.
  auto message = [](const TBaseProject* AProject, const TPreferences* APreferences) {
    try {
      PostgreSQL::ScriptManagerAdapter::BuildPostgreSQLPreviewPlan(AProject, APreferences);
    } catch (const EPostgreSQLScriptManagerAdapter& e) {
      return std::string(e.what());
    }
    return std::string("no refusal");
  };
  auto project = test::MakePgProject();
  TPreferences preferences;
  EXPECT_EQ(message(nullptr, &preferences), "PostgreSQL preview execution requires a schema compare project");
  // The three refusals are reached one after another: no project, then the option switched off,
  // then, with the option on, a project whose two schemas are not both the clean PostgreSQL model.
  // The same project is used for the last two, so the option alone makes the difference.
  preferences.DBSettings()->UseCleanPostgreSQLLoader = false;
  EXPECT_EQ(message(project.get(), &preferences),
            "Clean PostgreSQL scripting is disabled. Enable the PostgreSQL preview option first.");
  preferences.DBSettings()->UseCleanPostgreSQLLoader = true;
  EXPECT_EQ(message(project.get(), &preferences),
            "Clean PostgreSQL scripting requires both schemas to use the clean PostgreSQL model.");
  // The handler's own operation gives the same refusal for its project.
  TScriptHandler handler(project.get(), &preferences);
  // Checks the exception class; the messages are compared through the direct calls above.
  EXPECT_THROW(handler.BuildPostgreSQLPreviewPlan(), EPostgreSQLScriptManagerAdapter);
}

TEST(PostgreSQLPreviewPlanTest, PlannerIsInstalledForTheScriptHandler) {
  // The registry is shared by the whole test program. Its state is saved before the planner is
  // registered and put back at the end, so that other tests see what was there before.
  const TScriptRegistry::TState saved = ScriptRegistry().Save();
  PostgreSQL::ScriptManagerAdapter::RegisterPostgreSQLScriptPlanner();
  const TPostgresScriptPlanner planner = ScriptRegistry().PostgresPlanner();
  // Both callbacks must be set before one of them is called: calling an empty function object
  // would throw and hide the actual failure.
  ASSERT_TRUE(planner.IsCleanModel && planner.BuildCleanScript);
  TPostgreSQLSchemaModel model;
  // A new model without objects is accepted, so the question is about the kind of model and not
  // about its contents.
  EXPECT_TRUE(planner.IsCleanModel(model));
  ScriptRegistry().Restore(saved);
}

// The script handler's schema script for a PostgreSQL comparison: the clean script, with the
// project's name map on this path too, so a mapped project's script names the target schema.
TEST(PostgreSQLPreviewPlanTest, HandlerSchemaScriptIsTheCleanScriptOfTheMappedProject) {
  test::RegisterCompareTestClasses();
  const TScriptRegistry::TState saved = ScriptRegistry().Save();
  PostgreSQL::ScriptManagerAdapter::RegisterPostgreSQLScriptPlanner();
  auto project = test::MakePgProject();
  auto source = std::make_unique<TPostgreSQLSchemaModel>();
  auto target = std::make_unique<TPostgreSQLSchemaModel>();
  auto table = test::MakeTable("dev", "t");
  table->Columns().AddItem(test::MakeColumn("id", "integer", false));
  // The address is taken while the local pointer still owns the table. The table then moves into
  // the model and the model into the project, but the object stays where it is, so the result can
  // point to it.
  const TPostgreSQLModelTable* created = table.get();
  source->Tables().AddItem(std::move(table));
  // This gives the target the schema prod, so the mapped table finds its schema there and needs no
  // statement to create it.
  target->Tables().AddItem(test::MakeTable("prod", "kept"));
  project->SetSourceSchema(std::move(source), false);
  project->SetTargetSchema(std::move(target), false);
  auto results = std::make_unique<TCompareResults>();
  TCompareResultGroup& group = results->AddGroup(std::make_unique<TCompareResultGroup>("Tables"));
  // The results are made by hand and set on the project, so no comparison runs here; the one new
  // table is selected and leads straight to the script.
  AddResult(group, created, nullptr, TStatus::osDeleted, true);
  project->SetCompareResults(std::move(results));
  // Here the map belongs to the project and is not passed to the planner by the test. What is
  // checked is that the handler takes it from there.
  project->MapList()->SetActive(true);
  TMapItem* item = project->MapList()->Add();
  item->SetSourceName("dev");
  item->SetTargetName("prod");
  TPreferences preferences;
  preferences.DBSettings()->UseCleanPostgreSQLLoader = true;
  TScriptHandler handler(project.get(), &preferences);
  const test::TSchemaScriptRun run = test::BuildSchemaScript(handler);
  // The run holds the status, the script and the failure text. The result and the message are
  // references into it, so run must stay alive until the last check.
  const TStatusResult status = run.Status;
  const std::unique_ptr<TMakeScriptResult>& result = run.Result;
  const std::string& message = run.Failure;
  // Put back before the first ASSERT, which leaves the test at once when it fails and would
  // otherwise skip this line.
  ScriptRegistry().Restore(saved);
  ASSERT_EQ(status, TStatusResult::srProjectDone) << message;
  ASSERT_TRUE(result);
  // Comparing with PreviewHeader at position 0 shows that the script comes from the clean planner
  // and that nothing stands in front of its header.
  EXPECT_EQ(result->ActiveScript.rfind(PostgreSQL::ScriptManagerAdapter::PreviewHeader(), 0), 0u);
  EXPECT_NE(result->ActiveScript.find("CREATE TABLE \"prod\".\"t\""), std::string::npos) << result->ActiveScript;
  // Searches the whole script, comments included: a single statement or note that still used the
  // source schema's name would be found.
  EXPECT_EQ(result->ActiveScript.find("dev"), std::string::npos) << result->ActiveScript;
}


// A map item whose target schema is gone is ignored by the compare, which says so; the script of
// that compare ignores it too and names the source's schema. The project keeps the item.
TEST(PostgreSQLPreviewPlanTest, HandlerSchemaScriptIgnoresAMappingTheCompareIgnored) {
  test::RegisterCompareTestClasses();
  const TScriptRegistry::TState saved = ScriptRegistry().Save();
  PostgreSQL::ScriptManagerAdapter::RegisterPostgreSQLScriptPlanner();
  auto project = test::MakePgProject();
  auto source = std::make_unique<TPostgreSQLSchemaModel>();
  auto target = std::make_unique<TPostgreSQLSchemaModel>();
  // Both models list the schema sales, so the comparison can match it by name and can see that
  // gone_target is not among the target's schemas.
  for (auto* model : {source.get(), target.get()}) {
    auto schema = std::make_unique<TPostgreSQLModelSchema>();
    schema->SetName("sales");
    model->Schemas().Add(std::move(schema));
  }
  auto table = test::MakeTable("sales", "T");
  table->Columns().AddItem(test::MakeColumn("id", "integer", false));
  source->Tables().AddItem(std::move(table));
  project->SetSourceSchema(std::move(source), false);
  project->SetTargetSchema(std::move(target), false);
  // The mapping is entered before the comparison, because it is the comparison that has to notice
  // the absent schema and set the entry aside.
  test::MapOwner(*project, "sales", "gone_target");
  {
    // The block ends the engine's life before the script is made. The results are read from the
    // project afterwards, so they do not depend on the engine.
    TCompareEngine engine(project.get());
    ASSERT_TRUE(engine.CompareSchemas()) << engine.ErrorMsg();
  }
  // Makes sure the situation is the intended one: if the comparison had not set the entry aside,
  // the checks on the script below would prove nothing about ignoring it.
  ASSERT_TRUE(project->TargetSchema()->SchemaAlerts().AlertMsgExists(
      "The target schema no longer has \"gone_target\" and the associated mapping has been ignored"));
  auto* results = dynamic_cast<TCompareResults*>(project->CompareResults());
  ASSERT_NE(results, nullptr);
  // Selects each result that shows a difference. Equal ones must stay unselected, since a selected
  // pair without differences is refused, as the pair of schemas named sales would be if it were
  // reported as equal.
  for (TObject* group_item : results->ResultGroups())
    if (auto* group = dynamic_cast<TCompareResultGroup*>(group_item))
      for (TObject* item : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(item))
          result->SetSelected(result->Status() != TStatus::osSame);
  TPreferences preferences;
  preferences.DBSettings()->UseCleanPostgreSQLLoader = true;
  TScriptHandler handler(project.get(), &preferences);
  const test::TSchemaScriptRun run = test::BuildSchemaScript(handler);
  const TStatusResult status = run.Status;
  const std::unique_ptr<TMakeScriptResult>& result = run.Result;
  const std::string& message = run.Failure;
  // As in the test before, the registry is restored ahead of the checks that can end the test.
  ScriptRegistry().Restore(saved);
  ASSERT_EQ(status, TStatusResult::srProjectDone) << message;
  ASSERT_TRUE(result);
  // The table is created under the source's own schema, in quotes and with its capital T kept;
  // unquoted, PostgreSQL would fold the name to lower case.
  EXPECT_NE(result->ActiveScript.find("CREATE TABLE \"sales\".\"T\""), std::string::npos) << result->ActiveScript;
  EXPECT_EQ(result->ActiveScript.find("gone_target"), std::string::npos) << result->ActiveScript;
  // Ignoring the entry for this script must not delete it: the user's mapping is still there
  // should the target schema exist again.
  EXPECT_EQ(project->MapList()->Count(), 1);
}

} // namespace
} // namespace orv
