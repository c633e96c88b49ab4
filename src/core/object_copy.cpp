#include "core/object_copy.h"

#include "core/alert_list.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/collection.h"
#include "core/diagnostics.h"
#include "core/string_list.h"

namespace orv {

static bool IsStringKind(TTypeKind Kind) {
  return Kind == TTypeKind::tkString || Kind == TTypeKind::tkLString ||
         Kind == TTypeKind::tkWString || Kind == TTypeKind::tkUString;
}

static bool CanCopy(const TPropInfo& Prop) {
  return Prop.HasSetter() || Prop.Kind() == TTypeKind::tkClass;
}

// The schema classes live above this library; they are recognised by name, as the run-time
// type information would.
static bool IsSchema(const TObject& Object) {
  for (const TClass* c = &Object.ClassType(); c; c = c->Parent())
    if (c->Name() == "TSchema")
      return true;
  return false;
}

static void CallSetFK(const TObject* Source, TObject* Target) {
  if (!IsSchema(*Source) || !IsSchema(*Target))
    return;
  static_cast<TPersistent*>(Target)->SetFK(const_cast<TObject*>(Source));
}

static void CallSetTableView(TObject* Item, TObject* Owner, const TObject* Original) {
  auto* persistent = dynamic_cast<TPersistent*>(Item);
  if (!persistent)
    return;
  persistent->SetTableView(Owner, const_cast<TObject*>(Original));
}

static bool Aborted(const TObject* Object) {
  const auto* basic = dynamic_cast<const TBasicObject*>(Object);
  return basic && basic->AbortCopy;
}

// The object a nil class-typed property of Target gets: a new one of Source's class, or of the
// declared class when Source's does not fit (another dialect's class); nil when none can be
// stored.
static TObject* EnsureTargetObject(const TPropInfo& TProp, TObject& Target,
                                   const TObject& SourceValue) {
  if (TObject* existing = TProp.GetObject(Target))
    return existing;
  if (!TProp.HasSetter())
    return nullptr;
  const TClass* declared = TProp.Type().Class();
  const TClass* cls = &SourceValue.ClassType();
  if (declared && !cls->InheritsFrom(*declared))
    cls = declared;
  std::unique_ptr<TObject> made = cls->Create();
  if (!made)
    return nullptr;
  TProp.SetObject(Target, std::move(made));
  return TProp.GetObject(Target);
}

// ---- Conversion ---------------------------------------------------------------------------

static bool ConvertImpl(const TObject* Source, TObject* Target, bool InCompatMode,
                        TDataMapList* FuncMapList);

static void ConvertList(const TBaseList& Source, TBaseList& Target, TObject* TargetOwner,
                        bool InCompatMode, TDataMapList* FuncMapList) {
  for (const TObject* item : Source) {
    if (!item)
      continue;
    // An item that cannot be converted stops the whole conversion: dropping it and going on
    // would leave the target without it, and a missing column is later scripted as a drop.
    try {
      std::unique_ptr<TObject> made = TBaseList::GetNewObject2(&Target.StoreClass());
      if (!made)
        throw std::runtime_error("class " + Target.StoreClass().Name() + " cannot be created");
      if (auto* basic = dynamic_cast<TBasicObject*>(made.get()))
        basic->InCompatMode = InCompatMode;
      if (!ConvertImpl(item, made.get(), InCompatMode, FuncMapList))
        continue; // the target asked to stop: the new object is dropped
      TObject* added = made.get();
      Target.AddItem(std::move(made));
      CallSetTableView(added, TargetOwner, item);
      if (Aborted(added))
        Target.Remove(added);
    } catch (const EConversionError&) {
      throw;
    } catch (const std::exception& e) {
      const auto* named = dynamic_cast<const TBaseObject*>(item);
      throw EConversionError("Cannot convert " + item->ClassName() +
                             (named ? " " + named->DisplayName() : std::string()) + " of " +
                             Target.ListName + ": " + e.what());
    }
  }
}

static void ConvertClassProperty(const TPropInfo& SProp, const TObject& Source,
                                 const TPropInfo& TProp, TObject& Target, bool InCompatMode,
                                 TDataMapList* FuncMapList) {
  const TObject* value = SProp.GetObject(Source);
  if (!value)
    return;
  if (const auto* coll = dynamic_cast<const TCollection*>(value)) {
    auto* target_coll = dynamic_cast<TCollection*>(TProp.GetObject(Target));
    if (!target_coll)
      return;
    for (const auto& item : coll->ItemList())
      ConvertImpl(item.get(), target_coll->Add(), InCompatMode, FuncMapList);
    CopyObjectProperties(coll, target_coll);
    return;
  }
  if (const auto* list = dynamic_cast<const TBaseList*>(value)) {
    if (auto* target_list = dynamic_cast<TBaseList*>(TProp.GetObject(Target)))
      ConvertList(*list, *target_list, &Target, InCompatMode, FuncMapList);
    return;
  }
  TObject* target_value = EnsureTargetObject(TProp, Target, *value);
  if (!target_value)
    return;
  ConvertImpl(value, target_value, InCompatMode, FuncMapList);
  if (Aborted(target_value) && TProp.HasSetter())
    TProp.SetObject(Target, nullptr);
}

static void ConvertValue(const TPropInfo& SProp, const TObject& Source, const TPropInfo& TProp,
                         TObject& Target, bool InCompatMode, TDataMapList* FuncMapList) {
  const std::string& name = SProp.Name();
  auto* hooks = dynamic_cast<TBasicObject*>(&Target);
  const bool source_basic = dynamic_cast<const TBasicObject*>(&Source) != nullptr;
  switch (SProp.Kind()) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkEnumeration: {
    int64_t v = SProp.GetOrd(Source);
    TProp.SetValue(Target, hooks ? hooks->TransInt(v, name, &Source, FuncMapList) : v);
    return;
  }
  case TTypeKind::tkFloat:
    TProp.SetValue(Target, SProp.GetFloat(Source));
    return;
  case TTypeKind::tkString:
  case TTypeKind::tkLString:
  case TTypeKind::tkWString:
  case TTypeKind::tkUString: {
    std::string v = SProp.GetStr(Source);
    if (hooks && source_basic)
      v = hooks->TransStr(v, name, &Source, FuncMapList);
    TProp.SetValue(Target, std::move(v));
    return;
  }
  case TTypeKind::tkVariant: {
    TVariant v = SProp.GetVariant(Source);
    if (hooks && source_basic)
      v = hooks->TransVariant(v, name, &Source, FuncMapList);
    TProp.SetValue(Target, v);
    return;
  }
  case TTypeKind::tkInt64:
    TProp.SetValue(Target, SProp.GetOrd(Source));
    return;
  case TTypeKind::tkClass:
    ConvertClassProperty(SProp, Source, TProp, Target, InCompatMode, FuncMapList);
    return;
  default:
    return; // characters, sets, methods and the rest are not converted
  }
}

static int IndexOfExact(const std::vector<const TPropInfo*>& Props, const std::string& Name) {
  for (size_t k = 0; k < Props.size(); ++k)
    if (Props[k]->Name() == Name)
      return static_cast<int>(k);
  return -1;
}

bool ConvertObjectProperties(const TObject* Source, TObject* Target, bool InCompatMode,
                             TDataMapList* FuncMapList, TAlertList* Alerts) {
  try {
    return ConvertImpl(Source, Target, InCompatMode, FuncMapList);
  } catch (const EConversionError& e) {
    if (Alerts)
      Alerts->AddAlert(TErrorState::esFatal, "Conversion", e.what(), -1, "", false);
    return false;
  }
}

static bool ConvertImpl(const TObject* Source, TObject* Target, bool InCompatMode,
                        TDataMapList* FuncMapList) {
  if (!Source || !Target)
    return true;
  const auto& s = Source->ClassType().PublishedProperties();
  const auto& t = Target->ClassType().PublishedProperties();
  auto* hooks = dynamic_cast<TBasicObject*>(Target);
  size_t j = 0;
  // The walk does not end when j passes the target's last property: a dialect subclass
  // declares its own properties last (a MariaDB table's check constraints), and a source
  // property matched there would otherwise end the walk before the foreign keys and
  // triggers that follow it in the source, which the comparison then misses and a script
  // drops from the target.
  for (size_t i = 0; i < s.size(); ++i) {
    const TPropInfo& sp = *s[i];
    if (j >= t.size() || t[j]->Name() != sp.Name()) {
      int found = IndexOfExact(t, sp.Name());
      if (found < 0) {
        // A value the target's dialect has no property for may still mean something to it.
        if (IsStringKind(sp.Kind()) && hooks)
          hooks->TransUnkStr(sp.GetStr(*Source), sp.Name(), Source);
        continue;
      }
      j = static_cast<size_t>(found);
    }
    const TPropInfo& tp = *t[j];
    if (sp.IsStored(*Source) && tp.IsStored(*Target) && CanCopy(sp) && CanCopy(tp)) {
      try {
        ConvertValue(sp, *Source, tp, *Target, InCompatMode, FuncMapList);
      } catch (const EPropertyError&) {
        // The other dialect declares the name with a kind or range this value does not fit.
        AddCaughtDiagnostic("settings", "A property value does not fit the other dialect's property");
      }
      if (Aborted(Target))
        return false;
    }
    ++j;
  }
  CallSetFK(Source, Target);
  return true;
}

// ---- Copy ---------------------------------------------------------------------------------

static void CopyClassProperty(const TPropInfo& SProp, const TObject& Source,
                              const TPropInfo& TProp, TObject& Target) {
  const TObject* value = SProp.GetObject(Source);
  if (!value)
    return;
  TObject* target_value = TProp.GetObject(Target);
  if (const auto* coll = dynamic_cast<const TCollection*>(value)) {
    if (auto* target_coll = dynamic_cast<TCollection*>(target_value)) {
      for (const auto& item : coll->ItemList())
        CopyObjectProperties(item.get(), target_coll->Add());
      CopyObjectProperties(coll, target_coll);
    }
    return;
  }
  if (const auto* strings = dynamic_cast<const TStringList*>(value)) {
    if (auto* target_strings = dynamic_cast<TStringList*>(target_value))
      for (int k = 0; k < strings->Count(); ++k)
        // A list that owns its objects would free the source's objects a second time.
        target_strings->AddObject(strings->Strings(k),
                                  target_strings->OwnsObjects() ? nullptr : strings->Objects(k));
    return;
  }
  if (const auto* list = dynamic_cast<const TBaseList*>(value)) {
    auto* target_list = dynamic_cast<TBaseList*>(target_value);
    if (!target_list)
      return;
    try {
      for (const TObject* item : *list) {
        if (!item)
          continue;
        std::unique_ptr<TObject> made = TBaseList::GetNewObject2(&item->ClassType());
        if (!made)
          continue;
        TObject* added = made.get();
        target_list->TObjectList::Add(std::move(made));
        CopyObjectProperties(item, added);
        CallSetTableView(added, &Target, &Source);
      }
    } catch (const std::exception&) {
      // As in a conversion: the items copied so far stay.
      AddCaughtDiagnostic("settings", "A list's items could not all be copied");
    }
    return;
  }
  if (!target_value)
    target_value = EnsureTargetObject(TProp, Target, *value);
  CopyObjectProperties(value, target_value);
}

static void CopyValue(const TPropInfo& SProp, const TObject& Source, const TPropInfo& TProp,
                      TObject& Target) {
  switch (SProp.Kind()) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkEnumeration:
  case TTypeKind::tkInt64:
  case TTypeKind::tkSet:
    TProp.SetValue(Target, SProp.GetOrd(Source));
    return;
  case TTypeKind::tkFloat:
    TProp.SetValue(Target, SProp.GetFloat(Source));
    return;
  case TTypeKind::tkString:
  case TTypeKind::tkLString:
  case TTypeKind::tkWString:
  case TTypeKind::tkUString:
    TProp.SetValue(Target, SProp.GetStr(Source));
    return;
  case TTypeKind::tkVariant:
    TProp.SetValue(Target, SProp.GetVariant(Source));
    return;
  case TTypeKind::tkClass:
    CopyClassProperty(SProp, Source, TProp, Target);
    return;
  default:
    return;
  }
}

bool CopyObjectProperties(const TObject* Source, TObject* Target) {
  if (!Source || !Target)
    return true;
  const auto& s = Source->ClassType().PublishedProperties();
  const auto& t = Target->ClassType().PublishedProperties();
  for (size_t k = 0; k < s.size() && k < t.size(); ++k) {
    const TPropInfo& sp = *s[k];
    const TPropInfo& tp = *t[k];
    if (sp.Name() != tp.Name() || !sp.IsStored(*Source) || !tp.IsStored(*Target) || !CanCopy(sp))
      continue;
    if (sp.Kind() != TTypeKind::tkClass && !tp.HasSetter())
      continue;
    try {
      CopyValue(sp, *Source, tp, *Target);
    } catch (const EPropertyError&) {
      // Same name, another kind: nothing sensible to copy.
      AddCaughtDiagnostic("settings", "A property of the same name but another kind was not copied");
    }
  }
  CallSetFK(Source, Target);
  return true;
}

} // namespace orv
