#pragma once
// Registration of the model classes that snapshots, projects and script managers create by name.

namespace orv {

/// Registers the core classes, the neutral schema classes, the connection descriptions and the
/// project collections (name maps, filters, completion steps). Call once at start-up, before
/// any file is read; calling it again does nothing.
void RegisterModelClasses();

} // namespace orv
