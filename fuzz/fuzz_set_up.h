#pragma once
// The set-up a fuzz target needs once in its process (class registrations, the password key),
// before the first input.

namespace orv::fuzz {

/// Runs SetUp the first time the call is reached in the process and never again; each call
/// site passes a lambda of its own type, so each is run once.
template <class TSetUp>
void OncePerProcess(TSetUp SetUp) {
  static const bool done = (SetUp(), true);
  (void)done;
}

} // namespace orv::fuzz
