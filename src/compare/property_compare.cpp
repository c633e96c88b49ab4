// Property comparison: whether the two objects of one result are the same, walking the
// published properties of both classes in step.

#include "compare/compare_engine.h"
#include "compare/class_cast.h"
#include "mapping/map_parser.h"


#include "core/base_object.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/column_object.h"
#include "model/connection.h"
#include "compare/postgres/pg_schema_mapping.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_schema_model.h"
#include "model/schema.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/synonym.h"
#include "project/schema_option_families.h"
#include "sqltext/def_convert.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

// Working state for one pair of objects, made by CompareItems and passed by reference through the
// property methods. Each nested CompareItems call has its own, so a difference found deeper must
// be carried up into this Modified by the caller. Modified is only ever raised here, not taken
// back.
struct TCompareEngine::TItemState {
  std::string Context;
  const TObject* Source = nullptr;
  const TObject* Target = nullptr;
  bool Modified = false;
  bool MustRecreate = false;
  // The property at hand is normalised alike on both sides (see TCompareStep).
  bool SameRules = false;
};

namespace {

// These lists go through CompareKeyList and have a flag each in the result. CompareListProperty
// gives the foreign key flag to whatever name is not one of the other three, so a name added here
// needs its own branch there.
bool IsKeyListName(const std::string& Name) {
  return Name == "Indexes" || Name == "Constraints" || Name == "CheckConstraints" ||
         Name == "Foreign Keys";
}

/// An unset spatial grid level is the server's default, medium: two indexes, one with the
/// level unset and one with it medium, are the same.
int64_t CompareTimeOrdinal(const TObject& Object, const TPropInfo& Prop, int64_t Value) {
  static const char* const kGridLevels[] = {"Lvl1Grid", "Lvl2Grid", "Lvl3Grid", "Lvl4Grid"};
  // Most ordinals are zero, the unset level among them: the name rules out the rest cheaply.
  if (Value != Ord(TGridLevel::glNotSet) || !Prop.Name().starts_with("Lvl") ||
      !ClassCast<TSQL2008Index>(&Object))
    return Value;
  // Other properties whose names begin with "Lvl" pass the test above and must keep their value;
  // only the four grid levels are replaced.
  for (const char* name : kGridLevels)
    if (Prop.Name() == name && Value == Ord(TGridLevel::glNotSet))
      return Ord(TGridLevel::glMedium);
  return Value;
}

// Gives the name with the number behind it. A value outside the enumeration, or a type without
// one, leaves the name empty, so 7 becomes " (7)" instead of an invalid lookup.
std::string OrdinalLogText(const TPropInfo& Prop, int64_t Value) {
  const TEnumInfo* info = Prop.Type().Enum();
  std::string name = info && Value >= 0 && Value < info->Count()
                         ? info->NameOf(Value)
                         : std::string();
  return fmt::format("{} ({})", name, Value);
}

} // namespace

std::string TCompareEngine::ReadText(const TObject& Object, const TPropInfo& Prop,
                                     TCompareSide Side) const {
  // An ownerless object the matching gave an owner is compared under that owner.
  if (Prop.CompareKind() == TCompareKind::ckOwner)
    if (const auto* base = ClassCast<TBaseObject>(&Object))
      return EffectiveOwner(*base, Side);
  return Prop.GetStr(Object);
}

// Avoids a copy when the object holds the text itself. The result refers either to the object or
// to Buffer, so both must outlive its use. An owner is read into Buffer instead, because the
// matching may have replaced it.
const std::string& TCompareEngine::ReadTextInPlace(const TObject& Object, const TPropInfo& Prop,
                                                   TCompareSide Side,
                                                   std::string& Buffer) const {
  if (Prop.CompareKind() != TCompareKind::ckOwner)
    if (const std::string* held = Prop.TextRef(Object))
      return *held;
  Buffer = ReadText(Object, Prop, Side);
  return Buffer;
}

// When column positions are ignored, each side's position reads as 0 and the two cannot differ.
int64_t TCompareEngine::ReadOrdinal(const TObject& Object, const TPropInfo& Prop) const {
  if (FIgnoreColumnPositions && Prop.CompareKind() == TCompareKind::ckColumnPosition &&
      ClassCast<TColumn>(&Object))
    return 0;
  if (Prop.Kind() != TTypeKind::tkEnumeration)
    return Prop.GetOrd(Object);
  return CompareTimeOrdinal(Object, Prop, Prop.GetOrd(Object));
}

// Looks first in a few recent plans, then in the map, and builds a plan only when both fail.
// FRecentPlans keeps pointers into FComparePlans, so the map's entries must stay in place while
// others are added, and the recent slots must not outlive them.
const std::vector<TCompareEngine::TCompareStep>&
TCompareEngine::ComparablePositions(const TObject& Source, const TObject& Target,
                                    const std::string& Context) const {
  // What decides the positions depends on the two classes and the list context only (the
  // options do not change during a run); it is worked out once per pair in a run. Properties
  // the source's class skips for some objects only, or that some objects do not store, are
  // asked per object.
  for (const TRecentPlan& recent : FRecentPlans)
    if (recent.Key && recent.Key->Source == &Source.ClassType() &&
        recent.Key->Target == &Target.ClassType() && recent.Key->Context == Context)
      return *recent.Plan;
  auto remember = [this](const auto& Entry) -> const std::vector<TCompareStep>& {
    // Slots are filled in turn and the index wraps around, so the oldest entry is replaced.
    FRecentPlans[FNextRecentPlan] = {&Entry.first, &Entry.second};
    FNextRecentPlan = (FNextRecentPlan + 1) % FRecentPlans.size();
    return Entry.second;
  };
  TPlanKey key{&Source.ClassType(), &Target.ClassType(), Context};
  auto found = FComparePlans.find(key);
  if (found != FComparePlans.end())
    return remember(*found);
  const auto& props_s = Source.ClassType().PublishedProperties();
  const auto& props_t = Target.ClassType().PublishedProperties();
  const auto* azure12 = ClassCast<TSQLAzure12Schema>(FTargetSchema);
  // The dialect rules look at the class of each side's object: only objects of one class are
  // sure to have their values treated alike.
  const bool one_class = key.Source == key.Target;
  std::vector<TCompareStep> steps;
  // Properties are paired by position, up to the shorter list: with 12 on one side and 10 on the
  // other, positions 0 to 9 are looked at.
  for (size_t prop_idx = 0; prop_idx < props_s.size() && prop_idx < props_t.size(); ++prop_idx) {
    const TPropInfo& prop_s = *props_s[prop_idx];
    const TPropInfo& prop_t = *props_t[prop_idx];
    // A pair whose kind or name disagrees is left out of the plan and does not count as a
    // difference.
    if (prop_s.Kind() != prop_t.Kind() || !SameText(prop_s.Name(), prop_t.Name()) ||
        key.Source->NeverCompared(prop_idx))
      continue;
    // Where the target does not allow memory-based objects this property is not compared.
    if (SameText(prop_s.Name(), "NativeCompile") && azure12 && !azure12->AllowMemoryBased())
      continue;
    if (!AllowCompare(prop_s.Name(), prop_t.Name(), Context))
      continue;
    steps.push_back({prop_idx, one_class && SidesNormaliseAlike(prop_s.Name(), Context)});
  }
  // The key is moved into the map here, so nothing may read it afterwards.
  return remember(*FComparePlans.emplace(std::move(key), std::move(steps)).first);
}

// False means that the comparison was broken off, by closing down or by an error, not that the
// objects differ. Differences are reported through the status and flags of Result.
bool TCompareEngine::CompareItems(TCompareResult& Result, std::string FromSrcList) {
  const int32_t target_level = FTargetSchema->SchemaLevel();
  // Without a list name the context tells of a conversion across level 2000: an original level of
  // 2008 against a target of 2000 gives "CvtTo2000", 2000 against 2012 gives "CvtTo2005". Two
  // levels above 2000 leave it empty.
  if (FromSrcList.empty()) {
    if (FSourceOriginalLevel > 2000 && target_level == 2000)
      FromSrcList = "CvtTo2000";
    else if (FSourceOriginalLevel == 2000 && target_level > 2000)
      FromSrcList = "CvtTo2005";
  } else if (FromSrcList == "CheckConstraints" && target_level == FSourceOriginalLevel) {
    // Between equal levels the check constraints are compared without a context, so no rule tied
    // to that list name applies.
    FromSrcList.clear();
  }
  // An object on one side only is settled without reading a property: present in the target alone
  // it is added, otherwise deleted.
  if (!Result.Target() || !Result.Source()) {
    Result.SetStatus(Result.Target() ? TObjectStatus::osAdded : TObjectStatus::osDeleted);
    Result.SetSelected(true);
    return true;
  }
  TItemState state;
  state.Context = FromSrcList;
  state.Source = Result.Source();
  state.Target = Result.Target();
  // A table already marked for recreation by an earlier step starts with that mark.
  if (const auto* table = ClassCast<TBaseColumnObject>(state.Source))
    state.MustRecreate = FResults->TableMustRecreate(table);
  try {
    const TClass& class_s = state.Source->ClassType();
    const auto& props_s = class_s.PublishedProperties();
    const auto& props_t = state.Target->ClassType().PublishedProperties();
    for (const TCompareStep& step :
         ComparablePositions(*state.Source, *state.Target, state.Context)) {
      if (ClosingDown())
        return false;
      const size_t prop_idx = step.Position;
      // The plan holds for the two classes; this test and the next depend on the single objects
      // and so cannot be part of it.
      if (!class_s.IsCompared(prop_idx, *state.Source))
        continue;
      const TPropInfo& prop_s = *props_s[prop_idx];
      const TPropInfo& prop_t = *props_t[prop_idx];
      // One side that does not store the property is enough to leave it out.
      if (!prop_s.IsStored(*state.Source) || !prop_t.IsStored(*state.Target))
        continue;
      // With a name map active, equal raw texts may still differ once mapped: a schema called "a"
      // on both sides is a difference if the source's "a" maps to "b". The shortcut in
      // CompareScalar is therefore turned off.
      state.SameRules = step.SameRules && !FMappingActive;
      if (!CompareProperty(Result, prop_s, prop_t, state))
        return false;
    }
  } catch (const std::exception& error) {
    // The message is kept for the caller. Flags already set in Result stay, but its status and
    // selection are not updated.
    FErrorMsg = error.what();
    return false;
  }
  // Without a modification the status is left alone, so osColOrderDiffers, which
  // CompareListProperty may have set, survives.
  if (state.Modified)
    Result.SetStatus(TObjectStatus::osModified);
  Result.SetSelected(state.Modified);
  if (state.Modified && ClassCast<TColumn>(state.Source))
    Result.ForceTableRecreate = state.MustRecreate;
  return true;
}

// Chooses the comparison by property type and compare kind. Objects come first; definitions and
// references must be caught before CompareScalar, which would compare them as plain text.
bool TCompareEngine::CompareProperty(TCompareResult& Result, const TPropInfo& PropS,
                                     const TPropInfo& PropT, TItemState& State) {
  if (PropS.Kind() == TTypeKind::tkClass)
    return CompareObjectProperty(Result, PropS, PropT, State);
  if (PropS.CompareKind() == TCompareKind::ckDefinition) {
    const auto* def_s = ClassCast<TBaseDefinition>(State.Source);
    const auto* def_t = ClassCast<TBaseDefinition>(State.Target);
    // Only the source is asked for HasExtDef; without it the definition counts as equal.
    if (!def_s || !def_t || !def_s->HasExtDef())
      return true;
    // A mapped text, where there is one, takes the place of the object's own.
    auto text_of = [](const TBaseDefinition& Def) {
      return Def.MappedDef.empty() ? Def.Definition() : Def.MappedDef;
    };
    return CompareDefinition(Result, PropS, PropT, text_of(*def_s), text_of(*def_t), State);
  }
  if (PropS.CompareKind() == TCompareKind::ckReference) {
    const auto* syn_s = ClassCast<TSynonym>(State.Source);
    const auto* syn_t = ClassCast<TSynonym>(State.Target);
    // A reference on anything but two synonyms falls through to the scalar comparison.
    if (syn_s && syn_t) {
      auto text_of = [](const TSynonym& Syn) {
        return Syn.MappedDef.empty() ? Syn.Reference : Syn.MappedDef;
      };
      return CompareDefinition(Result, PropS, PropT, text_of(*syn_s), text_of(*syn_t), State);
    }
  }
  if (PropS.Kind() == TTypeKind::tkDynArray)
    throw std::logic_error(
        "Compare Dynamic Array no longer supported and code review required in Compare");
  return CompareScalar(Result, PropS, PropT, State);
}

// Works on copies, so the objects keep their texts. Between two PostgreSQL schemas only the source
// is mapped, which brings both texts to the target's names before they are compared.
bool TCompareEngine::CompareDefinition(TCompareResult& Result, const TPropInfo& PropS,
                                       const TPropInfo& PropT, const std::string& SourceText,
                                       const std::string& TargetText, TItemState& State) {
  std::string source = SourceText;
  std::string target = TargetText;
  if (FMappingActive && ClassCast<TPostgreSQLSchemaModel>(FSourceSchema) &&
      ClassCast<TPostgreSQLSchemaModel>(FTargetSchema)) {
    // An event trigger's text is the program's own, every name in quotes: the mapped schema
    // is written so too. The server's texts quote a name only where it must be.
    if (ClassCast<TPostgreSQLModelEventTrigger>(State.Source)) {
      try {
        source = PostgreSQL::SchemaMapping::MapDefinitionSchemasQuoted(source, FMapList.get());
      } catch (const std::exception& error) {
        // After a failed mapping the source keeps its own schema names, and the reason travels
        // with the text as an SQL comment, so that a logged difference shows it.
        source += "\n-- the schema names could not be mapped: " + std::string(error.what());
      }
    } else
      source = MapPostgreSQLSchemas(source, /*QualifiedName=*/false);
  }
  if (FCompareOptions && FCompareOptions->IgnoreWithEncryption) {
    // Where the clause stands depends on the kind of routine the source is.
    const int kind = ClassCast<TSQLTrigger>(State.Source)           ? 2
                     : ClassCast<TSQLUserFunction>(State.Source)    ? 1
                     : ClassCast<TSQLStoredProcedure>(State.Source) ? 0
                                                                               : 3;
    // Both texts are stripped by the source's kind, even where the target is of another class.
    TMapParser parser;
    source = parser.RemoveWithEncryption(source, static_cast<TObjStyle>(kind));
    target = parser.RemoveWithEncryption(target, static_cast<TObjStyle>(kind));
  }
  // The converters compare the texts with each side's language in hand; plain string equality is
  // not the test for definitions.
  const bool differ = FTgtDefConvert->CompareConvert(source, target, FSrcDefConvert->Language(),
                                                     FTgtDefConvert->Language());
  if (!differ)
    return true;
  Result.DefinitionModified = true;
  State.Modified = true;
  if (FLogResults)
    SaveLogData(&PropS, &PropT, State.Context, source, target, State.Source, State.Target);
  return true;
}

// Finds whether two simple values differ and, if they do, makes the texts for the log and the
// recreate test. It returns true in each case: a difference is told through State and Result, and
// an error is thrown on to CompareItems, except for variants.
bool TCompareEngine::CompareScalar(TCompareResult& Result, const TPropInfo& PropS,
                                   const TPropInfo& PropT, TItemState& State) {
  const TObject& source = *State.Source;
  const TObject& target = *State.Target;
  // Most ordinals are equal: they are settled before any text is made for them.
  const TTypeKind kind = PropS.Kind();
  const bool ordinal = kind == TTypeKind::tkInteger || kind == TTypeKind::tkInt64 ||
                       kind == TTypeKind::tkChar || kind == TTypeKind::tkWChar ||
                       kind == TTypeKind::tkEnumeration;
  // Ordinal kinds get past this line only when they differ, so their cases below mainly serve to
  // produce the texts.
  if (ordinal && ReadOrdinal(source, PropS) == ReadOrdinal(target, PropT))
    return true;
  std::string text_s;
  std::string text_t;
  bool differ = false;
  switch (PropS.Kind()) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkInt64:
  case TTypeKind::tkChar:
  case TTypeKind::tkWChar: {
    const int64_t value_s = ReadOrdinal(source, PropS);
    const int64_t value_t = ReadOrdinal(target, PropT);
    differ = value_s != value_t;
    if (differ) {
      text_s = std::to_string(value_s);
      text_t = std::to_string(value_t);
    }
    break;
  }
  case TTypeKind::tkEnumeration: {
    const int64_t value_s = ReadOrdinal(source, PropS);
    const int64_t value_t = ReadOrdinal(target, PropT);
    differ = value_s != value_t;
    if (differ) {
      text_s = OrdinalLogText(PropS, value_s);
      text_t = OrdinalLogText(PropT, value_t);
    }
    break;
  }
  case TTypeKind::tkFloat: {
    const double value_s = PropS.GetFloat(source);
    const double value_t = PropT.GetFloat(target);
    // The comparison is exact, without a tolerance. Two NaN values therefore count as different.
    differ = value_s != value_t;
    if (differ) {
      text_s = fmt::format("{}", value_s);
      text_t = fmt::format("{}", value_t);
    }
    break;
  }
  case TTypeKind::tkString:
  case TTypeKind::tkLString:
  case TTypeKind::tkWString:
  case TTypeKind::tkUString: {
    // The buffers must live as long as the references below, which may point into them.
    std::string buffer_s;
    std::string buffer_t;
    const std::string& read_s = ReadTextInPlace(source, PropS, TCompareSide::csSource, buffer_s);
    const std::string& read_t = ReadTextInPlace(target, PropT, TCompareSide::csTarget, buffer_t);
    // Most values are equal as read; where both sides are normalised alike, so are their
    // normalised texts.
    if (State.SameRules && read_s == read_t)
      return true;
    // Each side is normalised with its own object and side, as the rules may depend on both.
    text_s = NormalizeCompareValue(read_s, PropS.Name(), State.Context, &source,
                                   TCompareSide::csSource);
    text_t = NormalizeCompareValue(read_t, PropT.Name(), State.Context, &target,
                                   TCompareSide::csTarget);
    // Mapped defaults are compared as definitions, so two texts that are not identical can still
    // be equal here.
    if (PropS.CompareKind() == TCompareKind::ckMappedDefault)
      differ = MappedDefinitionsDiffer(text_s, text_t);
    else
      differ = text_s != text_t;
    break;
  }
  case TTypeKind::tkVariant: {
    // A value that cannot be read or compared is a difference, never an equality.
    try {
      const TVariant value_s = PropS.GetVariant(source);
      const TVariant value_t = PropT.GetVariant(target);
      const auto* str_s = std::get_if<std::string>(&value_s.Storage());
      const auto* str_t = std::get_if<std::string>(&value_t.Storage());
      // Two strings go through the same normalising as text properties. For other values the
      // stored types must match before the values are compared, and the texts stay empty, so a
      // logged difference shows no values.
      if (str_s && str_t) {
        text_s = NormalizeCompareValue(*str_s, PropS.Name(), State.Context, &source,
                                       TCompareSide::csSource);
        text_t = NormalizeCompareValue(*str_t, PropT.Name(), State.Context, &target,
                                       TCompareSide::csTarget);
        differ = text_s != text_t;
      } else {
        differ = value_s.Storage().index() != value_t.Storage().index() || !(value_s == value_t);
      }
    } catch (const std::exception& error) {
      // The error text stands in for the source value and the target text is emptied, so the log
      // shows why the property counts as different.
      differ = true;
      text_s = std::string("<unreadable: ") + error.what() + ">";
      text_t.clear();
    }
    break;
  }
  // Property kinds without a case are treated as equal.
  default:
    return true;
  }
  if (!differ)
    return true;
  const std::string& name = PropS.Name();
  // These three properties can differ in text while both sides mean the same implicit timestamp
  // default; such a pair is not reported.
  if ((name == "HasDefault" || name == "DefaultValue" || name == "Extra") &&
      SameImplicitTimestampDefault(&source, &target, name))
    return true;
  AfterScalarDifference(Result, PropS, PropT, text_s, text_t, State);
  return true;
}

// Records a difference and raises the alerts that go with it. The alerts are reached only through
// a differing scalar property, so a converted column without one raises none here.
void TCompareEngine::AfterScalarDifference(TCompareResult& Result, const TPropInfo& PropS,
                                           const TPropInfo& PropT, const std::string& TextS,
                                           const std::string& TextT, TItemState& State) {
  State.Modified = true;
  if (FLogResults)
    SaveLogData(&PropS, &PropT, State.Context, TextS, TextT, State.Source, State.Target);
  Result.MarkChanged(PropS);
  const auto* column = ClassCast<TColumn>(State.Source);
  // Once recreation is required it stays so; IsTableRecreate is asked only until the first yes.
  if (column && !State.MustRecreate)
    State.MustRecreate = IsTableRecreate(PropS.Name(), TextS, TextT);
  // Only the beginning of the original type is compared, as it may carry a length: "varchar(20)"
  // cut to 7 characters equals "varchar" and gives no alert, while "money" against "decimal" does.
  if (column && !column->OrgDataType.empty() &&
      column->GetDataType() != column->OrgDataType.substr(0, column->GetDataType().size())) {
    // The first ten conversions, counts 0 to 9, are named one by one, the eleventh gives the
    // summary, and later ones are only counted.
    if (DataTypeChangeWarns < 10)
      AddAlert(fmt::format("Data Type {} was converted to {} during object conversion",
                           column->OrgDataType, column->GetDataType()));
    else if (DataTypeChangeWarns == 10)
      AddAlert(fmt::format("Many Data Types such as {} to {} have been converted",
                           column->OrgDataType, column->GetDataType()));
    ++DataTypeChangeWarns;
  }
  if (column && !column->OrgDefaultValue().empty() &&
      column->OrgDefaultValue() != column->DefaultValue) {
    // Defaults follow the same limit with a counter of their own.
    if (DefaultChangeWarns < 10)
      AddAlert(fmt::format("Default {} was converted to {} during object conversion",
                           column->OrgDefaultValue(), column->DefaultValue));
    else if (DefaultChangeWarns == 10)
      AddAlert(fmt::format("Many Defaults such as {} to {} have been converted",
                           column->OrgDefaultValue(), column->DefaultValue));
    ++DefaultChangeWarns;
  }
  const auto* basic = ClassCast<TBasicObject>(State.Source);
  // HasFixedName lets this alert through once, however many names were changed.
  if (basic && basic->NameFixed && FConverted && HasFixedName == 0) {
    HasFixedName = 1;
    AddAlert("Source Object Name changed. Server rules limit the object name size.");
  }
}

// Two lists are compared as lists and two missing objects are equal. Everything else, including a
// list with no partner, goes to CompareNestedObject.
bool TCompareEngine::CompareObjectProperty(TCompareResult& Result, const TPropInfo& PropS,
                                           const TPropInfo& PropT, TItemState& State) {
  const TObject* value_s = PropS.GetObject(*State.Source);
  const TObject* value_t = PropT.GetObject(*State.Target);
  const auto* list_s = ClassCast<TBaseList>(value_s);
  const auto* list_t = ClassCast<TBaseList>(value_t);
  if (list_s && list_t)
    return CompareListProperty(Result, PropS, PropT, list_s, list_t, State);
  if (!value_s && !value_t)
    return true;
  return CompareNestedObject(Result, PropS, PropT, value_s, value_t, State);
}

bool TCompareEngine::CompareListProperty(TCompareResult& Result, const TPropInfo& PropS,
                                         const TPropInfo& PropT, const TBaseList* ListS,
                                         const TBaseList* ListT, TItemState& State) {
  const std::string& list_name = ListS->ListName;
  // Columns have a path of their own, because their order can be a difference in itself and
  // because the table's recreate flags are read before and written back after.
  if (list_name == "Columns") {
    bool modified_pos = false;
    bool modified_name = false;
    const auto* table = ClassCast<TBaseColumnObject>(State.Source);
    bool must_recreate = table && FResults->TableMustRecreate(table);
    bool has_col_diff = table && FResults->TableHasColDiff(table);
    if (!CompareColumns(*ListS, *ListT, Result, modified_pos, modified_name, must_recreate,
                        has_col_diff))
      return false;
    if (!modified_pos)
      return true;
    // A changed order counts as a modification only when the option asks for it to be kept.
    // PostgreSQL cannot move a column within an existing table, so the table has to be recreated
    // there.
    if (FTableOptions && FTableOptions->PreserveColumnOrder) {
      State.Modified = true;
      if (SourceConnectType() == Ord(TConnectType::ctPostgres)) {
        must_recreate = true;
        Result.ForceTableRecreate = true;
      }
    }
    // A mere change of order gives the weaker status, and only if nothing stronger is set.
    // CompareItems replaces it with osModified when State.Modified is true.
    if (modified_name)
      State.Modified = true;
    else if (Result.Status() == TObjectStatus::osSame)
      Result.SetStatus(TObjectStatus::osColOrderDiffers);
    if (table)
      FResults->SetTableFlags(table, must_recreate, has_col_diff);
    // An earlier true is kept; State.Modified may also have been raised by a property other than
    // the columns.
    if (!Result.ColumnModified)
      Result.ColumnModified = State.Modified;
    return true;
  }
  bool changed = false;
  if (IsKeyListName(list_name)) {
    if (!CompareKeyList(*ListS, *ListT, Result, changed, list_name))
      return false;
    // The chain must cover the same names as IsKeyListName, as its last branch takes whatever is
    // left.
    bool* flag = list_name == "Indexes"            ? &Result.IndexModified
                 : list_name == "Constraints"      ? &Result.ConstraintModified
                 : list_name == "CheckConstraints" ? &Result.CheckConstraintModified
                                                   : &Result.FKModified;
    // The flag also limits the log to one entry for each kind of list.
    if (changed && !*flag) {
      *flag = true;
      State.Modified = true;
      if (FLogResults)
        SaveLogData(&PropS, &PropT, State.Context, "", "", State.Source, State.Target);
    }
    // A later difference in the same kind of list still makes the object modified.
    if (changed)
      State.Modified = true;
    return true;
  }
  if (!CompareSubList(ListS, ListT, Result, changed))
    return false;
  if (changed) {
    // The flag is read before it is set below, so only the first changed sublist of an object is
    // logged.
    if (!Result.SubPropertyModified && FLogResults)
      SaveLogData(&PropS, &PropT, State.Context, "", "", State.Source, State.Target);
    Result.SubPropertyModified = true;
    State.Modified = true;
  }
  return true;
}

// Handles a list with no partner, two string lists, and single objects. For the last two it adds a
// group named after the property to Result, whether or not a difference is found.
bool TCompareEngine::CompareNestedObject(TCompareResult& Result, const TPropInfo& PropS,
                                         const TPropInfo& PropT, const TObject* ValueS,
                                         const TObject* ValueT, TItemState& State) {
  const auto* list_s = ClassCast<TBaseList>(ValueS);
  const auto* list_t = ClassCast<TBaseList>(ValueT);
  // CompareSubList gets a null list for the missing side, so the entries of the other can be
  // reported as added or deleted.
  if ((list_s && !ValueT) || (list_t && !ValueS)) {
    bool changed = false;
    if (!CompareSubList(list_s, list_t, Result, changed))
      return false;
    if (changed) {
      State.Modified = true;
      if (FLogResults)
        SaveLogData(&PropS, &PropT, State.Context, "", "", State.Source, State.Target);
    }
    return true;
  }
  TCompareResultGroup& group =
      Result.AddGroup(std::make_unique<TCompareResultGroup>(PropS.Name()));
  auto sub = std::make_unique<TCompareResult>();
  sub->SetResultParent(&Result);
  const auto* strings_s = ClassCast<TStringList>(ValueS);
  const auto* strings_t = ClassCast<TStringList>(ValueT);
  // String lists are compared as one text, so the order of their lines matters. The result added
  // for them has neither source nor target; the difference is marked on the parent.
  if (strings_s && strings_t) {
    const std::string text_s = NormalizeCompareValue(strings_s->Text(), PropS.Name(),
                                                     State.Context, State.Source,
                                                     TCompareSide::csSource);
    const std::string text_t = NormalizeCompareValue(strings_t->Text(), PropT.Name(),
                                                     State.Context, State.Target,
                                                     TCompareSide::csTarget);
    group.AddResult(std::move(sub));
    if (text_s != text_t) {
      State.Modified = true;
      Result.MarkChanged(PropS);
      if (FLogResults)
        SaveLogData(&PropS, &PropT, State.Context, text_s, text_t, State.Source, State.Target);
    }
    return true;
  }
  const auto* basic_s = ClassCast<TBasicObject>(ValueS);
  const auto* basic_t = ClassCast<TBasicObject>(ValueT);
  sub->SetSource(basic_s);
  sub->SetTarget(basic_t);
  // Ownership passes to the group here. From now on the result must be reached through added, as
  // sub is empty.
  TCompareResult& added = group.AddResult(std::move(sub));
  bool differs = false;
  // An inactive object counts as absent: active in the source alone it is deleted, in the target
  // alone added, and two inactive ones do not differ.
  if (basic_s && basic_t) {
    const bool active_s = basic_s->GetActive();
    const bool active_t = basic_t->GetActive();
    if (active_s && active_t) {
      if (!CompareItems(added, State.Context))
        return false;
      differs = added.Status() != TObjectStatus::osSame;
    } else if (active_s || active_t) {
      added.SetStatus(active_s ? TObjectStatus::osDeleted : TObjectStatus::osAdded);
      differs = true;
    }
  } else {
    // With one side missing, CompareItems sets the added or deleted status itself, and that makes
    // the property differ.
    if (!CompareItems(added, State.Context))
      return false;
    differs = added.Status() != TObjectStatus::osSame;
  }
  if (!differs)
    return true;
  // The nested result holds its own status; this carries the difference up to the object that owns
  // the property.
  State.Modified = true;
  Result.MarkChanged(PropS);
  if (FLogResults)
    SaveLogData(&PropS, &PropT, State.Context, "", "", State.Source, State.Target);
  return true;
}

} // namespace orv
