#pragma once
// TViewText: what a text generator of the schema view hands back: a titled text for a new tab,
// or, when the selection does not fit, the message to toast instead.

#include <string>

namespace orv {

struct TViewText {
  std::string Title;
  std::string Text;
  /// Set when no tab opens; the message the view shows instead.
  std::string Toast;

  bool Ok() const { return Toast.empty(); }
  static TViewText Refused(std::string Message) { return {{}, {}, std::move(Message)}; }
};

/// The texts the generators share for a missing or unsuitable selection.
inline constexpr const char* kSelectAnObject = "Select an object from the Schema tree";
inline constexpr const char* kSelectATable = "Select a table from the Schema tree";

} // namespace orv
