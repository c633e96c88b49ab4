#pragma once
// Registration of the project, project list, history and layout classes that files name.

namespace orv {

/// Registers the model and option classes, then every project and project-list class. Call
/// once at start-up before a project or list file is read; again does nothing.
void RegisterProjectClasses();

} // namespace orv
