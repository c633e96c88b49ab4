#pragma once
// The classes and seams a project run needs, from the object model up to this layer.

namespace orv {

/// Registers the model, option, settings and project classes and the loaders, and installs the
/// seams of the mapping, comparison and application layers. Idempotent.
void InstallRunServices();

} // namespace orv
