#pragma once
// EParserAssertion: an internal consistency check of a parser failed; the text names the check.

#include <stdexcept>

namespace orv {

/// Ends the current parse with the failed check's text, word for word.
class EParserAssertion : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

} // namespace orv
