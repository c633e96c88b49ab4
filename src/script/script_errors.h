#pragma once
// The errors of script generation: a step that could not be written, a writer or phase that
// does not exist, a run that was cancelled.

#include <stdexcept>
#include <string>

namespace orv {

/// A step could not be written; the message names its position, object and cause.
class EScriptStepError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The run was cancelled; no script text may be used.
class EScriptCancelled : public std::runtime_error {
public:
  EScriptCancelled() : std::runtime_error("Script generation was cancelled") {}
};

} // namespace orv
