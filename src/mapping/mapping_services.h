#pragma once
// The translator layer's start-up call: installs how translators and data-type maps are made,
// and the model's data-type lookups, so that the model's conversions translate.

namespace orv {

/// Fills the translator and data-type map seams of the layers below; safe to call more than
/// once and from several threads (only the first call installs).
void InstallMappingServices();

} // namespace orv
