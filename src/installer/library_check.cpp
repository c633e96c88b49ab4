#include "installer/library_check.h"

#include "core/visible_text.h"
#include "inst/inst_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace orv::installer {

namespace {

constexpr char kCacheMagic[] = "glibc-ld.so.cache";
constexpr char kCacheVersion[] = "1.1";
/// ELF libc6 entries for x86-64 (the linker's FLAG_ELF_LIBC6 | FLAG_X8664_LIB64).
constexpr int32_t kX8664Libc6 = 0x0303;
// Magic and version, library count, string-table size, flags with padding, extension offset,
// three unused words.
constexpr size_t kHeaderSize = 20 + 4 + 4 + 4 + 4 + 4 * 3;
constexpr size_t kEntrySize = 4 + 4 + 4 + 4 + 8;

uint32_t Get32(const std::string& Data, size_t At) {
  uint32_t value = 0;
  std::memcpy(&value, Data.data() + At, 4);
  return value;
}

} // namespace

std::vector<TRequiredLibrary> ParseLibraryList(const std::string& Text) {
  std::vector<TRequiredLibrary> list;
  std::istringstream in(Text);
  std::string line;
  while (std::getline(in, line)) {
    line = inst::TrimBlanks(line);
    if (line.empty() || line[0] == '#')
      continue;
    TRequiredLibrary library;
    const size_t blank = line.find_first_of(" \t");
    library.Soname = line.substr(0, blank);
    if (blank != std::string::npos)
      library.Package = inst::TrimBlanks(line.substr(blank));
    list.push_back(std::move(library));
  }
  return list;
}

std::vector<std::string> ReadLinkerCache(const std::string& CacheFile) {
  std::ifstream in(CacheFile, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), {});
  // Older caches put the new table after an old one: find its header wherever it starts.
  const size_t start = data.find(std::string(kCacheMagic) + kCacheVersion);
  if (start == std::string::npos || data.size() < start + kHeaderSize)
    return {};
  const uint32_t count = Get32(data, start + 20);
  std::vector<std::string> names;
  for (uint64_t i = 0; i < count; ++i) {
    const size_t at = start + kHeaderSize + static_cast<size_t>(i) * kEntrySize;
    if (at + kEntrySize > data.size())
      break;
    int32_t flags = 0;
    std::memcpy(&flags, data.data() + at, 4);
    // String offsets of the new format count from the start of its header.
    const size_t key = start + Get32(data, at + 4);
    if (flags != kX8664Libc6 || key >= data.size())
      continue;
    names.emplace_back(data.c_str() + key);
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string>& DefaultLibraryFolders() {
  static const std::vector<std::string> folders{"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64",
                                                "/usr/lib64", "/lib", "/usr/lib"};
  return folders;
}

bool TLibraryResolver::Resolves(const std::string& Soname) const {
  if (!FLoaded) {
    FCache = ReadLinkerCache(CacheFile);
    FLoaded = true;
  }
  if (std::binary_search(FCache.begin(), FCache.end(), Soname))
    return true;
  std::error_code error;
  for (const std::string& folder : Folders)
    if (std::filesystem::exists(folder + "/" + Soname, error))
      return true;
  return false;
}

std::vector<TRequiredLibrary> MissingLibraries(const std::string& InstallFolder, const TLibraryResolver& Resolver) {
  std::ifstream in(InstallFolder + "/" + kLibraryListName, std::ios::binary);
  if (!in)
    return {};
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<TRequiredLibrary> missing;
  for (TRequiredLibrary& library : ParseLibraryList(text))
    if (!Resolver.Resolves(library.Soname))
      missing.push_back(std::move(library));
  return missing;
}

bool IsDebianPackageName(const std::string& Name) {
  if (Name.size() < 2 || !(std::islower(static_cast<unsigned char>(Name[0])) || std::isdigit(static_cast<unsigned char>(Name[0]))))
    return false;
  return std::all_of(Name.begin(), Name.end(), [](char C) {
    const auto c = static_cast<unsigned char>(C);
    return std::islower(c) || std::isdigit(c) || c == '+' || c == '-' || c == '.';
  });
}

std::string MissingLibrariesMessage(const std::vector<TRequiredLibrary>& Missing) {
  if (Missing.empty())
    return {};
  std::string names;
  std::set<std::string> packages;
  for (const TRequiredLibrary& library : Missing) {
    // The list comes with the package: its names are shown, never able to end the line.
    names += (names.empty() ? "" : ", ") + VisibleText(library.Soname);
    // The install line is a command users copy: only a word that is a package name goes in.
    if (IsDebianPackageName(library.Package))
      packages.insert(library.Package);
  }
  std::string text = "SQL Orv needs shared libraries that are missing on this system: " + names + ".";
  if (!packages.empty()) {
    text += "\nsudo apt-get install";
    for (const std::string& package : packages)
      text += " " + package;
  }
  return text;
}

} // namespace orv::installer
