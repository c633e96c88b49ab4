#pragma once
// The pictures compiled into the window library (icons, dialog pictures), under ":/icons/".

namespace orv::ui {

/// Makes the library's resources reachable; a static library's own registration would be
/// dropped by the linker. Idempotent.
void InitUiResources();

} // namespace orv::ui
