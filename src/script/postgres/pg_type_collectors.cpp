// The user-type collectors: enums gain labels, domains change default, NOT NULL and named
// constraints, composite types drop, rename, retype or append attributes. The parts of a type
// come as JSON text from the model; the readers refuse anything but the expected shapes.

#include "script/postgres/pg_adapter_collectors.h"

#include "compare/postgres/pg_schema_mapping.h"
#include "model/postgres/pg_model_type.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace orv::PostgreSQL::Adapter {

using TJson = nlohmann::json;

// Turns model text into a JSON array or refuses with the caller's message. With exceptions off,
// malformed text comes back as a discarded value instead of a throw, so bad syntax and a wrong
// top-level shape end in the same refusal. Empty text is malformed too; a type with no parts has
// to say "[]".
static TJson ParseArray(const std::string& AText, const char* ANotArray) {
  TJson value = TJson::parse(AText, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || !value.is_array())
    Refuse(ANotArray);
  return value;
}

// Label order is kept, because CollectEnumAdditions reads the positions in this list as the enum's
// sort order. An empty array gives an empty list.
std::vector<std::string> ParseEnumLabels(const std::string& AText) {
  const TJson value = ParseArray(AText, "PostgreSQL enum labels must be a JSON array");
  std::vector<std::string> labels;
  for (const TJson& element : value) {
    if (!element.is_string())
      Refuse("PostgreSQL enum labels must contain only strings");
    labels.push_back(element.get<std::string>());
  }
  return labels;
}

// Every element needs a string name, a string definition and a boolean validated flag; other keys
// are ignored. Order is kept and names are unique in the result, which the lookups by name depend
// on.
std::vector<TPostgreSQLDomainConstraint> ParseDomainConstraints(const std::string& AText) {
  const TJson value = ParseArray(AText, "PostgreSQL domain constraints must be a JSON array");
  std::vector<TPostgreSQLDomainConstraint> constraints;
  std::set<std::string> names;
  for (const TJson& element : value) {
    if (!element.is_object())
      Refuse("PostgreSQL domain constraints must contain only objects");
    const auto name = element.find("name");
    const auto definition = element.find("definition");
    const auto validated = element.find("validated");
    // Each end() test stands before the dereference of the same iterator, so a missing key is
    // refused without being read.
    if (name == element.end() || !name->is_string() || definition == element.end() ||
        !definition->is_string() || validated == element.end() || !validated->is_boolean())
      Refuse("PostgreSQL domain constraint metadata is invalid");
    TPostgreSQLDomainConstraint constraint{name->get<std::string>(), definition->get<std::string>(),
                                           validated->get<bool>()};
    // insert reports false in second when the name is already there. The comparison is exact, so
    // names differing only in case count as two constraints.
    if (!names.insert(constraint.Name).second)
      Refuse(Format("Duplicate PostgreSQL domain constraint name: %s", constraint.Name));
    constraints.push_back(std::move(constraint));
  }
  return constraints;
}

// Works like ParseDomainConstraints, without the validated flag. Here the order carries meaning:
// CollectCompositeChanges compares positions to find renames and to reject reordering.
std::vector<TPostgreSQLCompositeAttribute> ParseCompositeAttributes(const std::string& AText) {
  const TJson value = ParseArray(AText, "PostgreSQL composite attributes must be a JSON array");
  std::vector<TPostgreSQLCompositeAttribute> attributes;
  std::set<std::string> names;
  for (const TJson& element : value) {
    if (!element.is_object())
      Refuse("PostgreSQL composite attributes must contain only objects");
    const auto name = element.find("name");
    const auto definition = element.find("definition");
    if (name == element.end() || !name->is_string() || definition == element.end() ||
        !definition->is_string())
      Refuse("PostgreSQL composite attribute metadata is invalid");
    TPostgreSQLCompositeAttribute attribute{name->get<std::string>(), definition->get<std::string>()};
    if (!names.insert(attribute.Name).second)
      Refuse(Format("Duplicate PostgreSQL composite attribute name: %s", attribute.Name));
    attributes.push_back(std::move(attribute));
  }
  return attributes;
}

namespace {

// What sets one kind of type apart in the shared checks. PairingMessage is used as it stands,
// while NestedMessage and MetadataMessage are formatted with one argument, so each must keep its
// single %s.
struct TTypeRules {
  const char* Kind;
  const char* PairingMessage;
  // Names of the properties that may differ. A property belongs here only if the matching
  // collector deals with it, since anything else is refused. The views point at string literals,
  // which live as long as the program.
  std::vector<std::string_view> Allowed;
  const char* NestedMessage;
  const char* MetadataMessage;
};

const TTypeRules kEnumRules{"enum",
                            "PostgreSQL enum alteration requires matching mapped enum types",
                            {"Definition", "EnumLabels", "RoleOwner"},
                            "PostgreSQL enum alteration has unsupported nested changes: %s",
                            "PostgreSQL enum alteration contains unsupported metadata: %s"};
const TTypeRules kDomainRules{"domain",
                              "PostgreSQL domain alteration requires matching mapped domains",
                              {"Definition", "DomainDefault", "DomainNotNull", "DomainConstraints",
                               "RoleOwner"},
                              "PostgreSQL domain alteration has unsupported nested changes: %s",
                              "PostgreSQL domain alteration contains unsupported metadata: %s"};
const TTypeRules kCompositeRules{"composite",
                                 "PostgreSQL composite alteration requires matching mapped types",
                                 {"Definition", "CompositeAttributes", "RoleOwner"},
                                 "PostgreSQL composite alteration has unsupported nested changes: %s",
                                 "PostgreSQL composite alteration contains unsupported metadata: %s"};

// Source is the wanted state and Target the state to be changed: labels, constraints and
// attributes found only in Source are added. Both are borrowed from the compare result.
struct TTypePair {
  const TPostgreSQLModelType* Source;
  const TPostgreSQLModelType* Target;
};

// The casts give null for an absent side and for an object of another class, so the pair must be
// checked before use.
TTypePair TypesOf(const TCompareResult& AResult) {
  return {dynamic_cast<const TPostgreSQLModelType*>(AResult.Source()),
          dynamic_cast<const TPostgreSQLModelType*>(AResult.Target())};
}

// Accepts a pair only if both types belong to their side's context, the source owner maps to the
// target owner, the names match and both have the expected kind. The null tests come first because
// the later operands dereference the pointers. The collectors use the pair freely afterwards, so
// they count on Refuse not returning.
void CheckPairing(const TTypePair& APair, const TCompareResult& AResult, const TCollectContext& AContext,
                  const TTypeRules& ARules) {
  if (!APair.Source || !APair.Target || !AContext.Source.HasType(*APair.Source) ||
      !AContext.Target.HasType(*APair.Target) ||
      SchemaMapping::MapQualifiedName(APair.Source->GetOwner(), AContext.Map) != APair.Target->GetOwner() ||
      APair.Source->GetName() != APair.Target->GetName() ||
      !SameText(APair.Source->TypeKind, ARules.Kind) ||
      !SameText(APair.Target->TypeKind, ARules.Kind))
    Refuse(ARules.PairingMessage);
  (void)AResult;
}

// Must run after CheckPairing, since the refusal message reads pair.Source. It stops a difference
// the collector can't express from being dropped silently: first the structural flags, then every
// changed property against the allowed list.
void CheckNestedAndMetadata(const TTypePair& APair, const TCompareResult& AResult,
                            const TTypeRules& ARules) {
  if (AResult.ColumnModified || AResult.IndexModified || AResult.ConstraintModified ||
      AResult.CheckConstraintModified || AResult.FKModified || AResult.SubPropertyModified ||
      AResult.ForceTableRecreate || AResult.ForceDropCreate)
    Refuse(Format(ARules.NestedMessage, APair.Source->DisplayName()));
  for (const TPropInfo* changed : AResult.ChangedProperties()) {
    const std::string& entry = changed->Name();
    const bool allowed = std::any_of(ARules.Allowed.begin(), ARules.Allowed.end(),
                                     [&](std::string_view name) { return SameText(entry, name); });
    if (!allowed)
      Refuse(Format(ARules.MetadataMessage, entry));
  }
}

// The collectors call this last, so a type refused by their own checks gets no owner change.
void OwnerChangeIfDiffers(const TTypePair& APair, const TCompareResult& AResult,
                          const TCollectContext& AContext,
                          TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges) {
  if (APair.Source->RoleOwner != APair.Target->RoleOwner)
    CollectOwnerChange(AResult, AContext, TOwnerChangeScope::ocsAlongside, AOwnerChanges);
}

} // namespace

// Emits one addition for each label the target lacks, and accepts only growth: existing labels
// must survive in their order. An owner difference alone isn't enough here, unlike for domains and
// composites.
void CollectEnumAdditions(const TCompareResult& AResult, const TCollectContext& AContext,
                          TChangeList<TPostgreSQLEnumAddition>& AAdditions,
                          TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges) {
  const TTypePair pair = TypesOf(AResult);
  if (!pair.Source || !pair.Target || EffectiveResultStatus(AResult) != TObjectStatus::osModified)
    Refuse("PostgreSQL enum alteration requires paired modified types");
  CheckPairing(pair, AResult, AContext, kEnumRules);
  CheckNestedAndMetadata(pair, AResult, kEnumRules);
  const std::vector<std::string> source = ParseEnumLabels(pair.Source->EnumLabels);
  const std::vector<std::string> target = ParseEnumLabels(pair.Target->EnumLabels);
  // Walks the source once to test that the target labels are a subsequence of it. Target a, b, c
  // against source a, c, b, d matches a and b, finds no c after b, and ends with matched 2 instead
  // of 3, so it is refused.
  size_t matched = 0;
  for (const std::string& label : source)
    if (matched < target.size() && label == target[matched])
      ++matched;
  if (matched != target.size())
    Refuse(Format("PostgreSQL enum synchronization cannot remove, relabel, or reorder values: %s",
                  pair.Source->DisplayName()));
  // Labels that exist at the current step: the target's at first, then each added one as well.
  std::set<std::string> known(target.begin(), target.end());
  size_t added = 0;
  for (size_t pos = 0; pos < source.size(); ++pos) {
    if (known.count(source[pos]))
      continue;
    auto addition = std::make_unique<TPostgreSQLEnumAddition>();
    addition->TypeItem = pair.Source;
    addition->Value = source[pos];
    addition->SequenceOrder = static_cast<int32_t>(pos);
    // Anchors the new label before the nearest later label that already exists. With target a, c
    // and source a, x, y, c, x goes before c, then y before c, giving a, x, y, c. This works only
    // if additions are applied in list order. With no later known label, HasBeforeValue isn't set
    // here and the label belongs at the end.
    for (size_t later = pos + 1; later < source.size(); ++later)
      if (known.count(source[later])) {
        addition->BeforeValue = source[later];
        addition->HasBeforeValue = true;
        break;
      }
    AAdditions.push_back(std::move(addition));
    known.insert(source[pos]);
    ++added;
  }
  if (added == 0)
    Refuse(Format("Selected PostgreSQL enum %s has no additive label changes", pair.Source->DisplayName()));
  OwnerChangeIfDiffers(pair, AResult, AContext, AOwnerChanges);
}

// Returns a pointer into AList, valid while that vector is unchanged, or null when the name is
// absent.
static const TPostgreSQLDomainConstraint* FindDomainConstraint(
    const std::vector<TPostgreSQLDomainConstraint>& AList, const std::string& AName) {
  for (const TPostgreSQLDomainConstraint& item : AList)
    if (item.Name == AName)
      return &item;
  return nullptr;
}

// Splits the differences into one alteration for default and NOT NULL, a list of constraint steps
// and an owner change. A different base type is refused outright.
void CollectDomainAlteration(const TCompareResult& AResult, const TCollectContext& AContext,
                             TChangeList<TPostgreSQLDomainAlteration>& AAlterations,
                             TChangeList<TPostgreSQLDomainConstraintChange>& AConstraintChanges,
                             TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges) {
  using K = TPostgreSQLDomainConstraintChangeKind;
  const TTypePair pair = TypesOf(AResult);
  CheckPairing(pair, AResult, AContext, kDomainRules);
  if (pair.Source->BaseType != pair.Target->BaseType)
    Refuse(Format("PostgreSQL domain synchronization cannot alter its base type: %s",
                  pair.Source->DisplayName()));
  CheckNestedAndMetadata(pair, AResult, kDomainRules);
  const auto source = ParseDomainConstraints(pair.Source->DomainConstraints);
  const auto target = ParseDomainConstraints(pair.Target->DomainConstraints);
  // Ignores the NOT VALID marker, so a constraint differing only in validation isn't taken for a
  // changed one; the Validated flags decide that case.
  auto same_definition = [](const TPostgreSQLDomainConstraint& A, const TPostgreSQLDomainConstraint& B) {
    return StripNotValid(A.Definition) == StripNotValid(B.Definition);
  };
  auto add_change = [&](K AKind, const std::string& AName, const std::string& ADefinition) {
    auto change = std::make_unique<TPostgreSQLDomainConstraintChange>();
    change->TypeItem = pair.Source;
    change->Kind = AKind;
    change->Name = AName;
    change->Definition = ADefinition;
    AConstraintChanges.push_back(std::move(change));
  };
  // Drops constraints that are gone, redefined, or validated in the target but not in the source,
  // as validation can't be undone in place. The opposite case, validated only in the source, needs
  // just a validate step.
  for (const TPostgreSQLDomainConstraint& t : target) {
    const TPostgreSQLDomainConstraint* s = FindDomainConstraint(source, t.Name);
    if (!s || !same_definition(*s, t) || (!s->Validated && t.Validated))
      add_change(K::pgdccDrop, t.Name, "");
    else if (s->Validated && !t.Validated)
      add_change(K::pgdccValidate, s->Name, "");
  }
  // The continue condition mirrors the drop test above, so whatever was dropped but still exists
  // in the source is added again. Drops are queued first, which frees the name before its add. A
  // validated constraint gets a separate validate step after its add.
  for (const TPostgreSQLDomainConstraint& s : source) {
    const TPostgreSQLDomainConstraint* t = FindDomainConstraint(target, s.Name);
    if (t && same_definition(s, *t) && (s.Validated || !t->Validated))
      continue;
    add_change(K::pgdccAdd, s.Name, s.Definition);
    if (s.Validated)
      add_change(K::pgdccValidate, s.Name, "");
  }
  auto alteration = std::make_unique<TPostgreSQLDomainAlteration>();
  alteration->SourceType = pair.Source;
  alteration->DefaultChanged = pair.Source->DomainDefault != pair.Target->DomainDefault;
  alteration->NullabilityChanged = pair.Source->DomainNotNull != pair.Target->DomainNotNull;
  // The alteration is queued only if default or nullability differs; otherwise it is discarded.
  // Owner or constraint differences still count as a change, so only a type with none of these is
  // refused.
  if (alteration->DefaultChanged || alteration->NullabilityChanged)
    AAlterations.push_back(std::move(alteration));
  else if (pair.Source->RoleOwner == pair.Target->RoleOwner &&
           pair.Source->DomainConstraints == pair.Target->DomainConstraints)
    Refuse(Format("Selected PostgreSQL domain %s has no supported changes", pair.Source->DisplayName()));
  OwnerChangeIfDiffers(pair, AResult, AContext, AOwnerChanges);
}

// Queues renames first, then drops and alters in target order, then adds in source order. Matching
// goes by name or by a recorded rename, so the renames must be known before any counterpart is
// looked up.
void CollectCompositeChanges(const TCompareResult& AResult, const TCollectContext& AContext,
                             TChangeList<TPostgreSQLCompositeChange>& AChanges,
                             TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges) {
  using K = TPostgreSQLCompositeChangeKind;
  const TTypePair pair = TypesOf(AResult);
  CheckPairing(pair, AResult, AContext, kCompositeRules);
  CheckNestedAndMetadata(pair, AResult, kCompositeRules);
  const auto source = ParseCompositeAttributes(pair.Source->CompositeAttributes);
  const auto target = ParseCompositeAttributes(pair.Target->CompositeAttributes);
  auto index_of = [](const std::vector<TPostgreSQLCompositeAttribute>& AList,
                     const std::string& AName) -> int {
    for (size_t idx = 0; idx < AList.size(); ++idx)
      if (AList[idx].Name == AName)
        return static_cast<int>(idx);
    return -1;
  };
  // Parallel lists: new_names[i] is the source name that replaces old_names[i] from the target.
  std::vector<std::string> new_names, old_names;
  // AChanges may already hold entries from other types, so the final check compares sizes instead
  // of testing for empty.
  const size_t before = AChanges.size();
  auto add_change = [&](K AKind, const std::string& AName, const std::string& ANewName,
                        const std::string& ADefinition, size_t AOrder) {
    auto change = std::make_unique<TPostgreSQLCompositeChange>();
    change->TypeItem = pair.Source;
    change->Kind = AKind;
    change->Name = AName;
    change->NewName = ANewName;
    change->Definition = ADefinition;
    change->SequenceOrder = static_cast<int32_t>(AOrder);
    AChanges.push_back(std::move(change));
  };
  // A rename is assumed only at the same position, with equal definitions and neither name present
  // on the other side. Target (a int, b text) against source (a int, c text) renames b to c.
  // Target (a int, b int) against source (b int) doesn't rename a, because b already exists in the
  // target; a is dropped instead.
  for (size_t pos = 0; pos < std::min(source.size(), target.size()); ++pos)
    if (source[pos].Name != target[pos].Name && source[pos].Definition == target[pos].Definition &&
        index_of(target, source[pos].Name) < 0 && index_of(source, target[pos].Name) < 0) {
      new_names.push_back(source[pos].Name);
      old_names.push_back(target[pos].Name);
      add_change(K::pgccRename, target[pos].Name, source[pos].Name, "", pos);
    }
  // Counterparts by name, or through a recorded rename.
  auto source_counterpart = [&](const TPostgreSQLCompositeAttribute& t) -> int {
    int found = index_of(source, t.Name);
    if (found >= 0)
      return found;
    for (size_t idx = 0; idx < old_names.size(); ++idx)
      if (old_names[idx] == t.Name)
        return index_of(source, new_names[idx]);
    return -1;
  };
  auto target_counterpart = [&](const TPostgreSQLCompositeAttribute& s) -> int {
    int found = index_of(target, s.Name);
    if (found >= 0)
      return found;
    for (size_t idx = 0; idx < new_names.size(); ++idx)
      if (new_names[idx] == s.Name)
        return index_of(target, old_names[idx]);
    return -1;
  };
  // Surviving attributes must appear in the source in rising order. Target a, b against source b,
  // a gives positions 1 then 0 and is refused. Dropped attributes have no position and are
  // skipped, so a gap is fine.
  int last = -1;
  for (const TPostgreSQLCompositeAttribute& t : target) {
    const int position = source_counterpart(t);
    if (position < 0)
      continue;
    if (position <= last)
      Refuse(Format("PostgreSQL composite synchronization cannot reorder attributes: %s",
                    pair.Source->DisplayName()));
    last = position;
  }
  // Once a new attribute is seen, all later ones must be new too. Source a, x, b against target a,
  // b is refused, since x would have to go in the middle.
  bool unmatched_seen = false;
  for (const TPostgreSQLCompositeAttribute& s : source) {
    const bool unmatched = target_counterpart(s) < 0;
    if (unmatched_seen && !unmatched)
      Refuse(Format("PostgreSQL composite synchronization can only append new attributes: %s",
                    pair.Source->DisplayName()));
    unmatched_seen = unmatched_seen || unmatched;
  }
  for (size_t pos = 0; pos < target.size(); ++pos) {
    const int counterpart = source_counterpart(target[pos]);
    // Renamed attributes have equal definitions, so they reach neither branch. SequenceOrder is
    // the target position here, but the source position for the adds below.
    if (counterpart < 0)
      add_change(K::pgccDrop, target[pos].Name, "", "", pos);
    else if (source[counterpart].Definition != target[pos].Definition)
      add_change(K::pgccAlter, source[counterpart].Name, "", source[counterpart].Definition, pos);
  }
  for (size_t pos = 0; pos < source.size(); ++pos)
    if (target_counterpart(source[pos]) < 0)
      add_change(K::pgccAdd, source[pos].Name, "", source[pos].Definition, pos);
  if (AChanges.size() == before && pair.Source->RoleOwner == pair.Target->RoleOwner)
    Refuse(Format("Selected PostgreSQL composite type %s has no supported changes",
                  pair.Source->DisplayName()));
  OwnerChangeIfDiffers(pair, AResult, AContext, AOwnerChanges);
}

} // namespace orv::PostgreSQL::Adapter
