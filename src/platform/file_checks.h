#pragma once
// Existence checks and folder creation that never throw: callers decide what a missing
// file or folder means.

#include <string>

namespace orv::platform {

/// True when Path names an existing folder (links followed); false for an empty path.
bool DirExists(const std::string& Path);

/// True when Path names an existing regular file (links followed); false for an empty path.
bool FileExists(const std::string& Path);

/// Creates Path and its missing parents; true when the folder exists afterwards.
bool ForceDirectories(const std::string& Path);

} // namespace orv::platform
