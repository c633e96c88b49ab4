#pragma once
// Helpers of the option tests: creating option objects by class name and reading or setting
// their options by property name.

#include "core/class_registry.h"
#include "project/base_options.h"
#include "project/option_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv::test {

/// A new option object of the registered class Name, with IsViewOptions set as asked and its
/// defaults loaded.
inline std::unique_ptr<TBaseOptions> MakeOptions(const std::string& Name, bool View = false) {
  RegisterOptionClasses();
  const TClass* cls = FindClass(Name);
  if (!cls) {
    ADD_FAILURE() << Name << " is not registered";
    return nullptr;
  }
  std::unique_ptr<TBaseOptions> o = CreateAs<TBaseOptions>(*cls);
  if (!o) {
    ADD_FAILURE() << Name << " cannot be created as option object";
    return nullptr;
  }
  o->IsViewOptions = View;
  o->LoadDefaults();
  return o;
}

/// The names of the stored properties of an object, comma-separated, in stored order.
inline std::string StoredNames(const TObject& O) {
  std::string names;
  for (const TPropInfo* p : O.ClassType().PublishedProperties()) {
    if (!names.empty())
      names += ",";
    names += p->Name();
  }
  return names;
}

/// An option's value through its property (published or public); -999 when there is none.
inline int64_t OptionOrd(const TObject& O, const std::string& Name) {
  const TPropInfo* p = O.ClassType().FindProperty(Name);
  return p ? p->GetOrd(O) : -999;
}

inline void SetOption(TObject& O, const std::string& Name, int64_t Value) {
  const TPropInfo* p = O.ClassType().FindProperty(Name);
  ASSERT_NE(p, nullptr) << O.ClassName() << "." << Name;
  p->SetOrd(O, Value);
}

} // namespace orv::test
