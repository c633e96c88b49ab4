#include "core/class_registry.h"

#include "core/text_compare.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace orv {

namespace {

struct TNoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return CompareText(a, b) < 0;
  }
};

struct TRegistry {
  std::shared_mutex Lock;
  std::map<std::string, const TClass*, TNoCaseLess> Classes;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

} // namespace

static void RegisterOne(TRegistry& r, const TClass& Class) {
  auto [it, inserted] = r.Classes.emplace(Class.Name(), &Class);
  if (!inserted && it->second != &Class)
    throw EClassRegistration("A class named \"" + Class.Name() + "\" is already registered");
}

void RegisterClass(const TClass& Class) {
  TRegistry& r = Registry();
  std::unique_lock guard(r.Lock);
  // Ancestors first, so that a failure leaves no descendant without its parents.
  std::vector<const TClass*> chain;
  for (const TClass* c = &Class; c && c != &TObject::StaticClass(); c = c->Parent())
    chain.push_back(c);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    RegisterOne(r, **it);
}

void RegisterClasses(std::initializer_list<const TClass*> Classes) {
  for (const TClass* c : Classes)
    RegisterClass(*c);
}

const TClass* FindClass(std::string_view Name) {
  TRegistry& r = Registry();
  std::shared_lock guard(r.Lock);
  auto it = r.Classes.find(std::string(Name));
  return it == r.Classes.end() ? nullptr : it->second;
}

const TClass& GetClass(std::string_view Name) {
  if (const TClass* c = FindClass(Name))
    return *c;
  throw EClassNotFound("Class \"" + std::string(Name) + "\" not found");
}

const TClass* ResolveClassName(std::string_view Name) {
  if (IsBlank(Name))
    return nullptr;
  std::string name(Name);
  if (name[0] != 'T')
    name.insert(0, "T");
  if (const TClass* c = FindClass(name))
    return c;
  return FindClass("T" + name);
}

std::vector<std::string> RegisteredClassNames() {
  TRegistry& r = Registry();
  std::shared_lock guard(r.Lock);
  std::vector<std::string> names;
  for (const auto& [name, cls] : r.Classes)
    names.push_back(name);
  return names;
}

} // namespace orv
