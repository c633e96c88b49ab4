/*
 * Turns the value held by a TVariant into text through a visitor with one overload for each
 * storage kind.
 */
#include "core/variant.h"

#include <fmt/format.h>

namespace orv {

std::string TVariant::ToString() const {
  struct TVisitor {
    std::string operator()(TVarEmpty) const { return {}; }
    std::string operator()(TVarNull) const { return {}; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3".
    std::string operator()(double d) const { return fmt::format("{:.15g}", d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(TVisitor{}, FValue);
}

} // namespace orv
