#include "script/dependency_list.h"

#include "core/base_object.h"
#include "core/text_compare.h"
#include "model/schema.h"

#include <fmt/format.h>

#include <charconv>

namespace orv {

// The search box holds a whole decimal integer (an optional sign, digits, nothing else).
static bool IsWholeDependencyId(const std::string& Text) {
  int value = 0;
  const char* begin = Text.data();
  const char* end = begin + Text.size();
  if (begin != end && *begin == '+')
    ++begin;
  auto [at, error] = std::from_chars(begin, end, value);
  return error == std::errc() && at == end && begin != end;
}

static std::string DependencyIdSearch(const TSchema& Schema, const std::string& SearchText) {
  std::string out;
  for (TObject* item : Schema.ComplexDependencyList()) {
    const auto* dep = dynamic_cast<const TDependency*>(item);
    if (!dep || std::to_string(dep->ReferencedID).find(SearchText) == std::string::npos)
      continue;
    out += fmt::format("{}) {} is referring to {}) {}\r\n", dep->ReferencedID, dep->ReferencedName,
                       dep->ReferencingID, dep->ReferencingName);
  }
  return out;
}

static bool IsOracleDependencySchema(const TSchema& Schema) {
  return Schema.GetSchemaType() == TLoadType::ltOracle;
}

// An object without an id (0: a snapshot or a hand-made schema) shares that 0 with every other
// such object; its records are then told apart by the object they point to, or by its name.
static bool IsDependencyEnd(const TBaseObject& Object, int32_t ID, const TBaseObject* Pointed,
                            const std::string& Name) {
  if (Object.ID() != 0)
    return ID == Object.ID();
  if (Pointed)
    return Pointed == &Object;
  return ID == 0 && Name == Object.DisplayName();
}

static bool IsReferencedBy(const TDependency& Dep, const TBaseObject& Object) {
  return IsDependencyEnd(Object, Dep.ReferencedID, Dep.ReferencedObject, Dep.ReferencedName);
}

static bool IsReferencing(const TDependency& Dep, const TBaseObject& Object) {
  return IsDependencyEnd(Object, Dep.ReferencingID, Dep.ReferencingObject, Dep.ReferencingName);
}

static std::string DependentsText(const TSchema& Schema, const TBaseObject& Object) {
  const bool oracle = IsOracleDependencySchema(Schema);
  std::string out =
      oracle ? fmt::format("Objects that Depend on {}\r\n", Object.DisplayName())
             : fmt::format("Objects that Depend on {} ({})\r\n", Object.DisplayName(), Object.ID());
  const std::string quoted = AnsiUpperCase(Object.OraQuotedName());
  bool any = false;
  for (TObject* item : Schema.ComplexDependencyList()) {
    const auto* dep = dynamic_cast<const TDependency*>(item);
    if (!dep)
      continue;
    if (oracle && dep->ReferencedName == quoted) {
      out += fmt::format("{}-{}/{}) {}\r\n", dep->DependencyID, dep->ReferencedID,
                         dep->ReferencingID, dep->ReferencingName);
      any = true;
    } else if (!oracle && IsReferencedBy(*dep, Object)) {
      out += fmt::format("{}) {}\r\n", dep->ReferencingID, dep->ReferencingName);
      any = true;
    }
  }
  return out + (any ? "\r\n" : "No Dependents found\r\n");
}

static std::string DependsOnText(const TSchema& Schema, const TBaseObject& Object) {
  std::string out =
      fmt::format("Objects on which {} ({}) depends\r\n", Object.DisplayName(), Object.ID());
  bool any = false;
  for (TObject* item : Schema.ComplexDependencyList()) {
    const auto* dep = dynamic_cast<const TDependency*>(item);
    if (!dep || !IsReferencing(*dep, Object))
      continue;
    out += fmt::format("{}) {}\r\n", dep->ReferencedID, dep->ReferencedName);
    any = true;
  }
  if (!any)
    out += "No dependents\r\n";
  const TBaseList* schema_list = Schema.SchemaDependList();
  if (!schema_list)
    return out;
  const bool oracle = IsOracleDependencySchema(Schema);
  const std::string quoted = Object.OraQuotedName();
  for (TObject* item : *schema_list) {
    const auto* dep = dynamic_cast<const TDependency*>(item);
    if (!dep)
      continue;
    if (oracle ? dep->ReferencingName == quoted : IsReferencing(*dep, Object))
      out += "Depends on Schema " + dep->ReferencedName + "\r\n";
  }
  return out;
}

std::string DependencyListText(const TSchema* Schema, const TBasicObject* Object,
                               const std::string& SearchText) {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  if (!object)
    return "Please select a specific object for the dependency list generation";
  std::string out;
  if (Schema && IsWholeDependencyId(SearchText))
    out = DependencyIdSearch(*Schema, SearchText);
  else if (Schema)
    out = DependentsText(*Schema, *object) + DependsOnText(*Schema, *object);
  return out.empty() ? "No dependencies found" : out;
}

} // namespace orv
