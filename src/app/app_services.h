#pragma once
// The seams the application layer fills at start-up.

namespace orv {

/// Installs what the application layer provides to the layers below it (the e-mail sender of
/// the On Completion steps). Idempotent.
void InstallAppServices();

} // namespace orv
