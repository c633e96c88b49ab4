#pragma once
// The process-wide registry of classes that files and list copies create by name.

#include "core/rtti.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

/// A second, different class under a name that is already taken.
class EClassRegistration : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// A class name that no registered class has.
class EClassNotFound : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Registers Class and each of its ancestors up to TPersistent. Registering a class again does
/// nothing; registering a different class under a taken name (ASCII case ignored) throws
/// EClassRegistration naming it. Thread-safe.
void RegisterClass(const TClass& Class);
void RegisterClasses(std::initializer_list<const TClass*> Classes);

/// The registered class of that name (ASCII case ignored), or nullptr.
const TClass* FindClass(std::string_view Name);

/// The registered class of that name; throws EClassNotFound naming it when there is none.
const TClass& GetClass(std::string_view Name);

/// A class named in a file, which drops one leading "T": a blank name gives nullptr; a name
/// without a leading "T" gets one; when that is not registered, a second "T" is tried (so both
/// "Table" and "Trigger" resolve for a class TTrigger).
const TClass* ResolveClassName(std::string_view Name);

/// The names of all registered classes, sorted.
std::vector<std::string> RegisteredClassNames();

} // namespace orv
