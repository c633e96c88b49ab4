#pragma once
// The check that the shared libraries the installed programs need are present: each recorded
// soname is resolved as the dynamic linker would (its cache, then the default folders),
// without loading it; the missing ones are named with the apt-get line that brings them.
// Nothing is downloaded or started.

#include <string>
#include <vector>

namespace orv::installer {

/// The list the build writes into the install folder: one "soname package" line per library.
inline constexpr const char* kLibraryListName = "orv-libraries.txt";

struct TRequiredLibrary {
  std::string Soname;
  /// The Debian package that brings it; empty when the build could not tell.
  std::string Package;
};

/// The lines of a library list; blank lines and lines starting with "#" are skipped.
std::vector<TRequiredLibrary> ParseLibraryList(const std::string& Text);
/// The sonames of the linker cache file (the "glibc-ld.so.cache1.1" format), for this
/// machine's 64-bit libraries; empty when the file is missing or not such a cache.
std::vector<std::string> ReadLinkerCache(const std::string& CacheFile);
/// The linker's default folders for 64-bit libraries.
const std::vector<std::string>& DefaultLibraryFolders();

struct TLibraryResolver {
  std::string CacheFile = "/etc/ld.so.cache";
  std::vector<std::string> Folders = DefaultLibraryFolders();
  bool Resolves(const std::string& Soname) const;

private:
  mutable bool FLoaded = false;
  mutable std::vector<std::string> FCache;
};

/// The missing libraries of the list in InstallFolder (none when there is no list).
std::vector<TRequiredLibrary> MissingLibraries(const std::string& InstallFolder, const TLibraryResolver& Resolver);
/// Whether Name is a Debian package name: lower-case letters, digits, "+", "-" and ".", at least
/// two, the first a letter or digit.
bool IsDebianPackageName(const std::string& Name);
/// Empty when nothing is missing; else a line naming the missing sonames (control characters
/// escaped) and the line "sudo apt-get install <packages>" (sorted, each once; a package text
/// that is no package name is left out of it).
std::string MissingLibrariesMessage(const std::vector<TRequiredLibrary>& Missing);

} // namespace orv::installer
