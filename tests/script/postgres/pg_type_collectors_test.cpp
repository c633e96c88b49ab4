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


// Holds one source type and one target type, each owned by its own model, and the compare result
// that pairs them. Source, Target and the result are plain pointers into those models, so the
// fixture must outlive anything collected from it. Both sides start out as s.ty with the same
// kind; a test then changes the fields it cares about, marks the property names and runs a
// collector.
struct TTypeFixture {
  TModelBuilder SourceModel, TargetModel;
  TPostgreSQLModelType* Source = nullptr;
  TPostgreSQLModelType* Target = nullptr;
  std::unique_ptr<TPostgreSQLModelLookup> SourceLookup, TargetLookup;
  TCompareResult Result;

  // The result starts as a selected, modified pair, so a refusal in a test comes from what that
  // test changed and not from a missing status or an unpaired type.
  explicit TTypeFixture(const char* AKind) {
    Source = &Add(SourceModel, AKind);
    Target = &Add(TargetModel, AKind);
    Result.SetSource(Source);
    Result.SetTarget(Target);
    Result.SetStatus(TObjectStatus::osModified);
    Result.SetSelected(true);
  }

  // Gives the type to the model and returns a reference to the stored object. SetOwner sets the
  // qualifier seen in messages as s.ty; RoleOwner is a separate field, left alone here, and a
  // difference in it is what produces an owner change.
  static TPostgreSQLModelType& Add(TModelBuilder& AModel, const char* AKind) {
    auto type = std::make_unique<TPostgreSQLModelType>();
    type->SetOwner("s");
    type->SetName("ty");
    type->TypeKind = AKind;
    return TModelBuilder::Add<TPostgreSQLModelType>(AModel.Model.UDTs(), std::move(type));
  }

  // Rebuilds both lookups on each call, so edits made to the models since the last call are seen.
  // The returned context refers to lookups held by the fixture: a second call replaces them, and a
  // context from an earlier call must not be used after that.
  TCollectContext Context() {
    SourceLookup = std::make_unique<TPostgreSQLModelLookup>(SourceModel.Model);
    TargetLookup = std::make_unique<TPostgreSQLModelLookup>(TargetModel.Model);
    return TCollectContext{*SourceLookup, *TargetLookup, nullptr};
  }
};

TEST(PostgreSQLTypeCollectorTest, EnumLabelsAreOnlyAdded) {
  TTypeFixture f("enum");
  // Against the target's a, b, the source has x between two existing labels and y after the last
  // one, which covers both ways of placing a new label.
  f.Source->EnumLabels = R"(["a", "x", "b", "y"])";
  f.Target->EnumLabels = R"(["a", "b"])";
  f.Result.MarkChanged("EnumLabels");
  TChangeList<TPostgreSQLEnumAddition> additions;
  TChangeList<TPostgreSQLOwnerChange> owners;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectEnumAdditions(f.Result, f.Context(), additions, owners); }), "accepted");
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(additions.size(), 2u);
  EXPECT_EQ(additions[0]->Value, "x");
  // x is placed relative to the label that follows it in the source. y has no label after it, so
  // its HasBeforeValue is false and it goes to the end.
  EXPECT_EQ(additions[0]->BeforeValue, "b");
  EXPECT_TRUE(additions[0]->HasBeforeValue);
  // SequenceOrder is the zero-based position in the source labels, not a running count of
  // additions: in a, x, b, y the new labels sit at 1 and 3.
  EXPECT_EQ(additions[0]->SequenceOrder, 1);
  EXPECT_EQ(additions[1]->Value, "y");
  EXPECT_FALSE(additions[1]->HasBeforeValue);
  EXPECT_EQ(additions[1]->SequenceOrder, 3);

  struct TCase {
    const char* SourceLabels;
    const char* Expected;
  };
  // The target stays at a, b throughout. The first row swaps the labels, the second lacks b, the
  // third is equal to the target, and the last holds a number among the strings.
  const TCase refused[] = {
      {R"(["b", "a"])", "PostgreSQL enum synchronization cannot remove, relabel, or reorder values: s.ty"},
      {R"(["a"])", "PostgreSQL enum synchronization cannot remove, relabel, or reorder values: s.ty"},
      {R"(["a", "b"])", "Selected PostgreSQL enum s.ty has no additive label changes"},
      {"", "PostgreSQL enum labels must be a JSON array"},
      {R"(["a", 1])", "PostgreSQL enum labels must contain only strings"},
  };
  // With the role owner also different, the row with equal labels shows that an owner change does
  // not make up for missing label additions on an enum.
  f.Source->RoleOwner = "someone_else";
  for (const TCase& c : refused) {
    SCOPED_TRACE(c.SourceLabels);
    f.Source->EnumLabels = c.SourceLabels;
    EXPECT_EQ(test::AdapterRefusal([&] { CollectEnumAdditions(f.Result, f.Context(), additions, owners); }), c.Expected);
  }
  // The labels now hold a valid addition, c, so the refusal below can only come from the changed
  // property name.
  f.Source->EnumLabels = R"(["a", "b", "c"])";
  f.Result.MarkChanged("Definition");
  // A separate result over the same two types, marked with TypeKind alone, a property the enum
  // collector does not accept.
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
  // The text of c1 differs from the source by its NOT VALID suffix as well as by the flag. The
  // collector must not take that suffix for a changed check, or c1 would be dropped and added
  // instead of just validated.
  f.Target->DomainConstraints = R"j([{"name": "c1", "definition": "CHECK (VALUE > 0) NOT VALID", "validated": false},
                                    {"name": "c2", "definition": "CHECK (VALUE < 8)", "validated": false}])j";
  f.Result.MarkChanged("DomainConstraints");
  TChangeList<TPostgreSQLDomainAlteration> alterations;
  TChangeList<TPostgreSQLDomainConstraintChange> changes;
  TChangeList<TPostgreSQLOwnerChange> owners;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "accepted");
  // Flattens each change to kind:name so that one comparison covers content and order. The digits
  // are the enum values: 0 drops, 1 adds, 2 validates.
  std::vector<std::string> kinds;
  for (const auto& change : changes)
    kinds.push_back(std::to_string(static_cast<int>(change->Kind)) + ":" + change->Name);
  // c2 is dropped before it is added because both steps use the same name. c3 takes two steps, an
  // add and then a validation, since the source has it validated; c2 is not validated in the
  // source and so gets no such step.
  EXPECT_EQ(kinds, (std::vector<std::string>{"2:c1", "0:c2", "1:c2", "1:c3", "2:c3"}));
  EXPECT_TRUE(alterations.empty()) << "default and NOT NULL are unchanged";
  // The third change is the add of c2, and it must carry the source's limit of 9, not the target's
  // 8.
  EXPECT_EQ(changes[2]->Definition, "CHECK (VALUE < 9)");
  EXPECT_EQ(changes[0]->Kind, K::pgdccValidate);

  // With the constraints made equal, the default is the only difference. The result is still
  // marked with DomainConstraints and not with DomainDefault, so the expected alteration has to
  // come from comparing the types themselves.
  f.Source->DomainConstraints = f.Target->DomainConstraints;
  f.Source->DomainDefault = "1";
  changes.clear();
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "accepted");
  ASSERT_EQ(alterations.size(), 1u);
  EXPECT_TRUE(alterations[0]->DefaultChanged);
  EXPECT_FALSE(alterations[0]->NullabilityChanged);

  // Putting the default back leaves the two domains equal. The property mark on the result is not
  // enough to be accepted, and the record still in the list from the previous call does not count
  // either.
  f.Source->DomainDefault = f.Target->DomainDefault;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "Selected PostgreSQL domain s.ty has no supported changes");
  f.Source->BaseType = "bigint";
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "PostgreSQL domain synchronization cannot alter its base type: s.ty");
  // The base type is restored first, as its refusal would otherwise hide the one for the metadata.
  // Here validated is the string "true" where a JSON boolean is required.
  f.Source->BaseType = "integer";
  f.Source->DomainConstraints = R"j([{"name": "c", "definition": "CHECK (true)", "validated": "true"}])j";
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "PostgreSQL domain constraint metadata is invalid");
  // The malformed constraint from the previous step is still in place, so getting the
  // nested-change message shows that the flags are checked before the metadata is read.
  f.Result.ColumnModified = true;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "PostgreSQL domain alteration has unsupported nested changes: s.ty");
}

TEST(PostgreSQLTypeCollectorTest, CompositeAttributesRenamedRetypedOrAppendedButNeverReordered) {
  // Builds the attribute JSON from name and type pairs; {{"a", "int"}} gives [{"name": "a",
  // "definition": "int"}]. A text longer than the opening bracket means an entry was already
  // written, hence the comma. Nothing is escaped, so names and types must not contain quotes or
  // backslashes.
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
  // The kind digits are 0 for a drop, 1 for a rename, 2 for a retype and 3 for an append. b
  // becomes b2 as a rename because both are text at position 1; once the type differs too, b2 is a
  // new attribute ahead of c, and PostgreSQL adds attributes only at the end. In the second row c
  // moves from position 2 to 1 merely because b is dropped, which is not a reorder and yields no
  // record.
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
    // A new fixture for each case keeps marks and attributes from carrying over to the next one.
    TTypeFixture f("composite");
    f.Source->CompositeAttributes = c.Source;
    f.Target->CompositeAttributes = c.Target;
    f.Result.MarkChanged("CompositeAttributes");
    TChangeList<TPostgreSQLCompositeChange> changes;
    TChangeList<TPostgreSQLOwnerChange> owners;
    const std::string outcome = test::AdapterRefusal([&] { CollectCompositeChanges(f.Result, f.Context(), changes, owners); });
    // Expected holds either a refusal or a list of changes. An unexpected refusal fails here with
    // its message shown, and an unexpected acceptance fails at the comparison after the loop.
    if (outcome != "accepted") {
      EXPECT_EQ(outcome, c.Expected);
      continue;
    }
    // Each record ends with a space, so the expected lists in the table end with one too.
    std::string text;
    for (const auto& change : changes)
      text += std::to_string(static_cast<int>(change->Kind)) + ":" + change->Name + ">" + change->NewName + ":" +
              change->Definition + "@" + std::to_string(change->SequenceOrder) + " ";
    EXPECT_EQ(text, c.Expected);
  }
}

/// The collector of Kind run once on the fixture: "accepted" with the owner changes it made, or
/// the refusal.
std::string CollectOnce(TTypeFixture& f, const char* Kind, const TMapList* Map = nullptr) {
  // The lists are local to the run, so the owner count returned at the end belongs to this one
  // call.
  TChangeList<TPostgreSQLEnumAddition> additions;
  TChangeList<TPostgreSQLDomainAlteration> alterations;
  TChangeList<TPostgreSQLDomainConstraintChange> constraint_changes;
  TChangeList<TPostgreSQLCompositeChange> composite_changes;
  TChangeList<TPostgreSQLOwnerChange> owners;
  // The context is adjusted after it is built because the fixture fills in no schema map. With Map
  // left null the owners of the two types have to match as they are.
  TCollectContext context = f.Context();
  context.Map = Map;
  // Held as a string so that the comparisons below look at the text and not at pointers. A kind
  // other than enum or domain goes to the composite collector.
  const std::string kind = Kind;
  const std::string outcome = test::AdapterRefusal([&] {
    if (kind == "enum")
      CollectEnumAdditions(f.Result, context, additions, owners);
    else if (kind == "domain")
      CollectDomainAlteration(f.Result, context, alterations, constraint_changes, owners);
    else
      CollectCompositeChanges(f.Result, context, composite_changes, owners);
  });
  return outcome == "accepted" ? outcome + " owners:" + std::to_string(owners.size()) : outcome;
}

/// A fixture of Kind whose source differs from its target in one supported way.
std::unique_ptr<TTypeFixture> ChangedType(const char* Kind) {
  // Kept on the heap so that the fixture stays at one address while its result and pointers refer
  // into its own models.
  auto f = std::make_unique<TTypeFixture>(Kind);
  const std::string kind = Kind;
  if (kind == "enum") {
    f->Source->EnumLabels = R"(["a", "b"])";
    f->Target->EnumLabels = R"(["a"])";
    f->Result.MarkChanged("EnumLabels");
  } else if (kind == "domain") {
    f->Source->DomainDefault = "1";
    // Both sides get an empty JSON array, which the constraint reader accepts, so the default
    // remains the only difference.
    f->Source->DomainConstraints = f->Target->DomainConstraints = "[]";
    f->Result.MarkChanged("DomainDefault");
  } else {
    // The new attribute b comes last, the one place where an addition is accepted.
    f->Source->CompositeAttributes = R"([{"name": "a", "definition": "int"}, {"name": "b", "definition": "text"}])";
    f->Target->CompositeAttributes = R"([{"name": "a", "definition": "int"}])";
    f->Result.MarkChanged("CompositeAttributes");
  }
  return f;
}

// What every user-type collector checks first: the pair (through the schema map), the nested
// flags and the changed properties; after its own records it adds the owner change.
TEST(PostgreSQLTypeCollectorTest, PairingNestedChangesMetadataAndOwnerOfEachCollector) {
  struct TRules {
    const char* Kind;
    const char* Pairing;
    const char* Nested;
    const char* Metadata;
  };
  const TRules rules[] = {
      {"enum", "PostgreSQL enum alteration requires matching mapped enum types",
       "PostgreSQL enum alteration has unsupported nested changes: s.ty",
       "PostgreSQL enum alteration contains unsupported metadata: TypeKind"},
      {"domain", "PostgreSQL domain alteration requires matching mapped domains",
       "PostgreSQL domain alteration has unsupported nested changes: s.ty",
       "PostgreSQL domain alteration contains unsupported metadata: TypeKind"},
      {"composite", "PostgreSQL composite alteration requires matching mapped types",
       "PostgreSQL composite alteration has unsupported nested changes: s.ty",
       "PostgreSQL composite alteration contains unsupported metadata: TypeKind"},
  };
  // An active map from dev on the source side to s on the target side, passed only to the run that
  // needs it.
  TMapList map;
  map.SetActive(true);
  TMapItem* entry = map.Add();
  entry->SetSourceName("dev");
  entry->SetTargetName("s");
  // Each check builds its own changed type, so it departs from an accepted pair in one respect and
  // the expected message can be tied to that respect.
  for (const TRules& r : rules) {
    SCOPED_TRACE(r.Kind);
    EXPECT_EQ(CollectOnce(*ChangedType(r.Kind), r.Kind), "accepted owners:0");
    auto owner = ChangedType(r.Kind);
    owner->Source->RoleOwner = "new_owner";
    EXPECT_EQ(CollectOnce(*owner, r.Kind), "accepted owners:1") << "the owner follows the type's own changes";

    auto mapped = ChangedType(r.Kind);
    mapped->Source->SetOwner("dev");
    EXPECT_EQ(CollectOnce(*mapped, r.Kind), r.Pairing) << "the owners differ without the map";
    EXPECT_EQ(CollectOnce(*mapped, r.Kind, &map), "accepted owners:0") << "dev is mapped to s";
    auto renamed = ChangedType(r.Kind);
    renamed->Target->SetName("other");
    EXPECT_EQ(CollectOnce(*renamed, r.Kind), r.Pairing);
    // One side is a range and the other keeps the kind under test; equal names are not enough to
    // form a pair.
    auto other_kind = ChangedType(r.Kind);
    other_kind->Target->TypeKind = "range";
    EXPECT_EQ(CollectOnce(*other_kind, r.Kind), r.Pairing);
    // The result points at a loose type with the right owner, name and kind, while the target
    // model is emptied before CollectOnce builds its lookup. The pair therefore looks right on its
    // own, and only the search in the model can refuse it.
    auto missing = ChangedType(r.Kind);
    missing->TargetModel.Model.UDTs().Clear();
    TPostgreSQLModelType loose;
    loose.SetOwner("s");
    loose.SetName("ty");
    loose.TypeKind = r.Kind;
    missing->Result.SetTarget(&loose);
    EXPECT_EQ(CollectOnce(*missing, r.Kind), r.Pairing) << "the target model lacks the type";

    auto nested = ChangedType(r.Kind);
    nested->Result.SubPropertyModified = true;
    EXPECT_EQ(CollectOnce(*nested, r.Kind), r.Nested);
    auto definition = ChangedType(r.Kind);
    definition->Result.DefinitionModified = true;
    definition->Result.MarkChanged("Definition");
    EXPECT_EQ(CollectOnce(*definition, r.Kind), "accepted owners:0") << "a changed definition is allowed";
    // The supported property is marked as well; a single unsupported name among the marks is
    // enough for a refusal.
    auto metadata = ChangedType(r.Kind);
    metadata->Result.MarkChanged("TypeKind");
    EXPECT_EQ(CollectOnce(*metadata, r.Kind), r.Metadata);
  }
  // An unmodified status gets a different message from a pair that fails to match.
  auto unmodified = ChangedType("enum");
  unmodified->Result.SetStatus(TObjectStatus::osSame);
  EXPECT_EQ(CollectOnce(*unmodified, "enum"), "PostgreSQL enum alteration requires paired modified types");

  // An owner change alone is a supported change of a domain or composite type, not of an enum.
  auto domain_owner = ChangedType("domain");
  // Takes back the change made by ChangedType, leaving the role owner as the only difference. The
  // property stays marked on the result, which does no harm.
  domain_owner->Source->DomainDefault = "";
  domain_owner->Source->RoleOwner = "new_owner";
  EXPECT_EQ(CollectOnce(*domain_owner, "domain"), "accepted owners:1");
  auto composite_owner = ChangedType("composite");
  composite_owner->Source->CompositeAttributes = composite_owner->Target->CompositeAttributes;
  composite_owner->Source->RoleOwner = "new_owner";
  EXPECT_EQ(CollectOnce(*composite_owner, "composite"), "accepted owners:1");
}

TEST(PostgreSQLTypeCollectorTest, MetadataReadersRefuseOtherShapes) {
  struct TCase {
    const char* Reader;
    const char* Text;
    const char* Expected;
  };
  // Expected is a refusal or, where it is a number, the count of entries read. Names are compared
  // with case, so c and C are two constraints, and the unknown key extra is ignored. Repeated enum
  // labels pass this reader, whereas repeated constraint or attribute names are refused.
  const TCase cases[] = {
      {"domain", "{\"name\": \"c\"}", "PostgreSQL domain constraints must be a JSON array"},
      {"domain", "not json", "PostgreSQL domain constraints must be a JSON array"},
      {"domain", "[\"c\"]", "PostgreSQL domain constraints must contain only objects"},
      {"domain", R"j([{"name": "c", "validated": true}])j", "PostgreSQL domain constraint metadata is invalid"},
      {"domain", R"j([{"name": 1, "definition": "CHECK (true)", "validated": true}])j",
       "PostgreSQL domain constraint metadata is invalid"},
      {"domain",
       R"j([{"name": "c", "definition": "CHECK (true)", "validated": true}, {"name": "c", "definition": "CHECK (false)", "validated": false}])j",
       "Duplicate PostgreSQL domain constraint name: c"},
      {"domain",
       R"j([{"name": "c", "definition": "CHECK (true)", "validated": true}, {"name": "C", "definition": "CHECK (true)", "validated": true, "extra": 1}])j",
       "2"},
      {"composite", "", "PostgreSQL composite attributes must be a JSON array"},
      {"composite", "[[]]", "PostgreSQL composite attributes must contain only objects"},
      {"composite", R"j([{"name": "a"}])j", "PostgreSQL composite attribute metadata is invalid"},
      {"composite", R"j([{"name": "a", "definition": "int"}, {"name": "a", "definition": "text"}])j",
       "Duplicate PostgreSQL composite attribute name: a"},
      {"composite", R"j([{"name": "a\"b", "definition": "int"}])j", "1"},
      {"enum", R"j(["a", "a", "\u00e9"])j", "3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Reader) + " " + c.Text);
    const std::string reader = c.Reader;
    EXPECT_EQ(test::AdapterRefusal([&] {
                const size_t count = reader == "domain"      ? ParseDomainConstraints(c.Text).size()
                                     : reader == "composite" ? ParseCompositeAttributes(c.Text).size()
                                                             : ParseEnumLabels(c.Text).size();
                // A successful read is reported by throwing its count as a refusal, so
                // AdapterRefusal returns "2" instead of "accepted" and one string comparison
                // serves both outcomes.
                throw EPostgreSQLScriptManagerAdapter(std::to_string(count));
              }),
              c.Expected);
  }
  // The JSON holds a backslash before the quote; the name that comes out has the quote alone.
  EXPECT_EQ(ParseCompositeAttributes(R"j([{"name": "a\"b", "definition": "int"}])j")[0].Name, "a\"b")
      << "strings are taken decoded";
}

// A constraint the target has validated and the source has not is dropped and added again
// unvalidated; nothing validates it afterwards.
TEST(PostgreSQLTypeCollectorTest, DomainConstraintLosesItsValidation) {
  using K = TPostgreSQLDomainConstraintChangeKind;
  TTypeFixture f("domain");
  // The reverse of c1 in the earlier domain test. ALTER DOMAIN can validate a constraint but has
  // no form that takes validation back, which leaves dropping and adding it.
  f.Source->DomainConstraints =
      R"j([{"name": "c", "definition": "CHECK (VALUE > 0) NOT VALID", "validated": false}])j";
  f.Target->DomainConstraints = R"j([{"name": "c", "definition": "CHECK (VALUE > 0)", "validated": true}])j";
  f.Result.MarkChanged("DomainConstraints");
  TChangeList<TPostgreSQLDomainAlteration> alterations;
  TChangeList<TPostgreSQLDomainConstraintChange> changes;
  TChangeList<TPostgreSQLOwnerChange> owners;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectDomainAlteration(f.Result, f.Context(), alterations, changes, owners); }),
            "accepted");
  ASSERT_EQ(changes.size(), 2u);
  // The drop has to come first, since the added constraint reuses the name c.
  EXPECT_EQ(changes[0]->Kind, K::pgdccDrop);
  EXPECT_EQ(changes[1]->Kind, K::pgdccAdd);
  EXPECT_EQ(changes[1]->Definition, "CHECK (VALUE > 0) NOT VALID") << "the definition as stored";
  // The change refers to the source's type object itself, so it stays usable only as long as the
  // source model does.
  EXPECT_EQ(changes[1]->TypeItem, f.Source);
}

} // namespace
} // namespace orv
