// The user-type collectors of the clean PostgreSQL preview: enum labels only added, domain
// constraints dropped, added and validated, composite attributes renamed, retyped, dropped and
// appended, and the refusals of what cannot be done in place.

#include "script/postgres/pg_adapter_collectors.h"
#include "script/postgres/pg_script_manager_adapter.h"

#include "compare/compare_result.h"
#include "model/map_list.h"

#include "pg_plan_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace PostgreSQL::Adapter;
using test::TModelBuilder;


struct TTypeFixture {
  TModelBuilder SourceModel, TargetModel;
  TPostgreSQLModelType* Source = nullptr;
  TPostgreSQLModelType* Target = nullptr;
  std::unique_ptr<TPostgreSQLModelLookup> SourceLookup, TargetLookup;
  TCompareResult Result;

  explicit TTypeFixture(const char* AKind) {
    Source = &Add(SourceModel, AKind);
    Target = &Add(TargetModel, AKind);
    Result.SetSource(Source);
    Result.SetTarget(Target);
    Result.SetStatus(TObjectStatus::osModified);
    Result.SetSelected(true);
  }

  static TPostgreSQLModelType& Add(TModelBuilder& AModel, const char* AKind) {
    auto type = std::make_unique<TPostgreSQLModelType>();
    type->SetOwner("s");
    type->SetName("ty");
    type->TypeKind = AKind;
    return TModelBuilder::Add<TPostgreSQLModelType>(AModel.Model.UDTs(), std::move(type));
  }

  TCollectContext Context() {
    SourceLookup = std::make_unique<TPostgreSQLModelLookup>(SourceModel.Model);
    TargetLookup = std::make_unique<TPostgreSQLModelLookup>(TargetModel.Model);
    return TCollectContext{*SourceLookup, *TargetLookup, nullptr};
  }
};

TEST(PostgreSQLTypeCollectorTest, EnumLabelsAreOnlyAdded) {
  TTypeFixture f("enum");
  f.Source->EnumLabels = R"(["a", "x", "b", "y"])";
  f.Target->EnumLabels = R"(["a", "b"])";
  f.Result.MarkChanged("EnumLabels");
  TChangeList<TPostgreSQLEnumAddition> additions;
  TChangeList<TPostgreSQLOwnerChange> owners;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectEnumAdditions(f.Result, f.Context(), additions, owners); }), "accepted");
  ASSERT_EQ(additions.size(), 2u);
  EXPECT_EQ(additions[0]->Value, "x");
  EXPECT_EQ(additions[0]->BeforeValue, "b");
  EXPECT_TRUE(additions[0]->HasBeforeValue);
  EXPECT_EQ(additions[0]->SequenceOrder, 1);
  EXPECT_EQ(additions[1]->Value, "y");
  EXPECT_FALSE(additions[1]->HasBeforeValue);
  EXPECT_EQ(additions[1]->SequenceOrder, 3);

  struct TCase {
    const char* SourceLabels;
    const char* Expected;
  };
  const TCase refused[] = {
      {R"(["b", "a"])", "PostgreSQL enum synchronization cannot remove, relabel, or reorder values: s.ty"},
      {R"(["a"])", "PostgreSQL enum synchronization cannot remove, relabel, or reorder values: s.ty"},
      {R"(["a", "b"])", "Selected PostgreSQL enum s.ty has no additive label changes"},
      {"", "PostgreSQL enum labels must be a JSON array"},
      {R"(["a", 1])", "PostgreSQL enum labels must contain only strings"},
  };
  f.Source->RoleOwner = "someone_else";
  for (const TCase& c : refused) {
    SCOPED_TRACE(c.SourceLabels);
    f.Source->EnumLabels = c.SourceLabels;
    EXPECT_EQ(test::AdapterRefusal([&] { CollectEnumAdditions(f.Result, f.Context(), additions, owners); }), c.Expected);
  }
  f.Source->EnumLabels = R"(["a", "b", "c"])";
  f.Result.MarkChanged("Definition");
  TCompareResult with_column;
  with_column.SetSource(f.Source);
  with_column.SetTarget(f.Target);
  with_column.SetStatus(TObjectStatus::osModified);
  with_column.MarkChanged("TypeKind");
  EXPECT_EQ(test::AdapterRefusal([&] { CollectEnumAdditions(with_column, f.Context(), additions, owners); }),
            "PostgreSQL enum alteration contains unsupported metadata: TypeKind");
}

TEST(PostgreSQLTypeCollectorTest, DomainConstraintsDroppedAddedAndValidated) {
  using K = TPostgreSQLDomainConstraintChangeKind;
  TTypeFixture f("domain");
  f.Source->BaseType = f.Target->BaseType = "integer";
  // c1 only loses its NOT VALID: validated; c2 changes: dropped and added; c3 is new, validated.
  f.Source->DomainConstraints = R"j([{"name": "c1", "definition": "CHECK (VALUE > 0)", "validated": true},
                                    {"name": "c2", "definition": "CHECK (VALUE < 9)", "validated": false},
                                    {"name": "c3", "definition": "CHECK (VALUE <> 5)", "validated": true}])j";
  f.Target->DomainConstraints = R"j([{"name": "c1", "definition": "CHECK (VALUE > 0) NOT VALID", "validated": false},
                                    {"name": "c2", "definition": "CHECK (VALUE < 8)", "validated": false}])j";
  f.Result.MarkChanged("DomainConstraints");
  TChangeList<TPostgreSQLDomainAlteration> alterations;
  TChangeList<TPostgreSQLDomainConstraintChange> changes;
  TChangeList<TPostgreSQLOwnerChange> owners;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "accepted");
  std::vector<std::string> kinds;
  for (const auto& change : changes)
    kinds.push_back(std::to_string(static_cast<int>(change->Kind)) + ":" + change->Name);
  EXPECT_EQ(kinds, (std::vector<std::string>{"2:c1", "0:c2", "1:c2", "1:c3", "2:c3"}));
  EXPECT_TRUE(alterations.empty()) << "default and NOT NULL are unchanged";
  EXPECT_EQ(changes[2]->Definition, "CHECK (VALUE < 9)");
  EXPECT_EQ(changes[0]->Kind, K::pgdccValidate);

  f.Source->DomainConstraints = f.Target->DomainConstraints;
  f.Source->DomainDefault = "1";
  changes.clear();
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "accepted");
  ASSERT_EQ(alterations.size(), 1u);
  EXPECT_TRUE(alterations[0]->DefaultChanged);
  EXPECT_FALSE(alterations[0]->NullabilityChanged);

  f.Source->DomainDefault = f.Target->DomainDefault;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "Selected PostgreSQL domain s.ty has no supported changes");
  f.Source->BaseType = "bigint";
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "PostgreSQL domain synchronization cannot alter its base type: s.ty");
  f.Source->BaseType = "integer";
  f.Source->DomainConstraints = R"j([{"name": "c", "definition": "CHECK (true)", "validated": "true"}])j";
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "PostgreSQL domain constraint metadata is invalid");
  f.Result.ColumnModified = true;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "PostgreSQL domain alteration has unsupported nested changes: s.ty");
}

TEST(PostgreSQLTypeCollectorTest, CompositeAttributesRenamedRetypedOrAppendedButNeverReordered) {
  auto attributes = [](std::initializer_list<std::pair<const char*, const char*>> AList) {
    std::string text = "[";
    for (const auto& [name, type] : AList)
      text += std::string(text.size() > 1 ? ", " : "") + R"({"name": ")" + name + R"(", "definition": ")" + type + "\"}";
    return text + "]";
  };
  struct TCase {
    const char* Label;
    std::string Source;
    std::string Target;
    std::string Expected; // kind:name>new name:definition@order, or the refusal
  };
  const TCase cases[] = {
      {"a rename keeps the type", attributes({{"a", "int"}, {"b2", "text"}, {"c", "date"}}),
       attributes({{"a", "int"}, {"b", "text"}, {"c", "date"}}), "1:b>b2:@1 "},
      {"a retype, a drop and an append", attributes({{"a", "bigint"}, {"c", "date"}, {"d", "text"}}),
       attributes({{"a", "int"}, {"b", "text"}, {"c", "date"}}), "2:a>:bigint@0 0:b>:@1 3:d>:text@2 "},
      {"renamed and retyped is an add in the middle",
       attributes({{"a", "int"}, {"b2", "uuid"}, {"c", "date"}}),
       attributes({{"a", "int"}, {"b", "text"}, {"c", "date"}}),
       "PostgreSQL composite synchronization can only append new attributes: s.ty"},
      {"a reorder", attributes({{"b", "text"}, {"a", "int"}}), attributes({{"a", "int"}, {"b", "text"}}),
       "PostgreSQL composite synchronization cannot reorder attributes: s.ty"},
      {"nothing to do", attributes({{"a", "int"}}), attributes({{"a", "int"}}),
       "Selected PostgreSQL composite type s.ty has no supported changes"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TTypeFixture f("composite");
    f.Source->CompositeAttributes = c.Source;
    f.Target->CompositeAttributes = c.Target;
    f.Result.MarkChanged("CompositeAttributes");
    TChangeList<TPostgreSQLCompositeChange> changes;
    TChangeList<TPostgreSQLOwnerChange> owners;
    const std::string outcome = test::AdapterRefusal([&] { CollectCompositeChanges(f.Result, f.Context(), changes, owners); });
    if (outcome != "accepted") {
      EXPECT_EQ(outcome, c.Expected);
      continue;
    }
    std::string text;
    for (const auto& change : changes)
      text += std::to_string(static_cast<int>(change->Kind)) + ":" + change->Name + ">" + change->NewName + ":" +
              change->Definition + "@" + std::to_string(change->SequenceOrder) + " ";
    EXPECT_EQ(text, c.Expected);
  }
}

} // namespace
} // namespace orv
