#pragma once
// Copying the published properties of one object into another by value.

#include "core/rtti.h"

namespace orv {

/// Copies every published property of Source that Target publishes under the same name and
/// can take: ordinals, numbers, texts and variants by value, objects by copying into the
/// object Target already holds (never replacing it). Properties Target cannot write, or whose
/// kinds differ, are skipped.
void CopyPublishedProperties(const TObject& Source, TObject& Target);

} // namespace orv
