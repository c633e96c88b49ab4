#pragma once
// Whole-file writes that never leave a half-written target behind.

#include <filesystem>
#include <string_view>

namespace orv::platform {

/// Writes Content to a temporary file in Target's folder, flushes it to disk and renames it over
/// Target. On any failure the temporary file is removed, Target is left as it was, and an
/// std::runtime_error naming Target is thrown.
void WriteFileAtomic(const std::filesystem::path& Target, std::string_view Content);

/// A temporary path beside Target ("name.tmp-<pid>-<n>"), unique within this process.
std::filesystem::path TempPathBeside(const std::filesystem::path& Target);

/// Flushes Temp to disk and renames it over Target; removes Temp and throws on failure.
void CommitTempFile(const std::filesystem::path& Temp, const std::filesystem::path& Target);

} // namespace orv::platform
