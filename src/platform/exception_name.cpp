/*
 * Finds the dynamic type of an exception through RTTI, demangles its name and keeps what follows
 * the last "::".
 */
#include "platform/exception_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace orv::platform {

std::string ExceptionClassName(const std::exception& Error) {
  const char* mangled = typeid(Error).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free must release it.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (const size_t colon = name.rfind("::"); colon != std::string::npos)
    name = name.substr(colon + 2);
  return name;
}

} // namespace orv::platform
