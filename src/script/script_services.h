#pragma once
// Installs what the script framework offers the layers below it (the regeneration of a
// converted schema's definitions by the script manager of its dialect) and the translator's
// rewrite of definitions for the writers.

namespace orv {

/// Idempotent; safe to call from every test and at start-up.
void InstallScriptServices();

} // namespace orv
