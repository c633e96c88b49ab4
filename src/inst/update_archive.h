#pragma once
// Extraction of an update archive into one folder, refusing every entry that could land
// outside it.

#include <filesystem>
#include <string>

namespace orv::inst {

/// Extracts every entry of the ZIP file Archive below Root (created when missing). Refuses,
/// before anything is written, an archive holding an absolute path, a ".." part, a link, a
/// device or any entry that is not a plain file or folder. Throws std::runtime_error naming
/// the archive and the entry.
void ExtractUpdateArchive(const std::filesystem::path& Archive, const std::filesystem::path& Root);

} // namespace orv::inst
