#pragma once
// Registration of every option class, so that project and options files can name them.

namespace orv {

/// Registers the core classes and every option class, the option set TOptions among them.
/// Call once at start-up, before any project or options file is read; again does nothing.
void RegisterOptionClasses();

} // namespace orv
