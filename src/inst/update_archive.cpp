#include "inst/update_archive.h"

#include "platform/safe_file.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace orv::inst {

namespace {

struct TZipCloser {
  void operator()(zip_t* Archive) const { zip_discard(Archive); }
};
struct TZipFileCloser {
  void operator()(zip_file_t* File) const { zip_fclose(File); }
};

struct TEntry {
  zip_uint64_t Index;
  std::filesystem::path Relative;
  bool IsFolder;
};

[[noreturn]] void Refuse(const std::filesystem::path& Archive, const std::string& Entry,
                         const std::string& Why) {
  throw std::runtime_error("update package \"" + Archive.string() + "\": entry \"" + Entry +
                           "\" " + Why);
}

/// The entry's path as parts, or a refusal: the archive must say where each file goes inside
/// the package, never above or beside it.
std::filesystem::path SafeRelativePath(const std::filesystem::path& Archive,
                                       const std::string& Name) {
  if (Name.empty())
    Refuse(Archive, Name, "has no name");
  if (Name.find('\0') != std::string::npos)
    Refuse(Archive, Name, "holds a zero byte");
  std::string name = Name;
  for (char& c : name)
    if (c == '\\')
      c = '/';
  if (name.front() == '/' || (name.size() >= 2 && name[1] == ':'))
    Refuse(Archive, Name, "has an absolute path");
  std::filesystem::path relative;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part == "..")
      Refuse(Archive, Name, "leads outside the package (\"..\")");
    if (!part.empty() && part != ".")
      relative /= part;
    start = end + 1;
  }
  if (relative.empty())
    Refuse(Archive, Name, "has no name");
  return relative;
}

bool IsUnixEntry(zip_t* Zip, zip_uint64_t Index, zip_uint32_t& Mode) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(Zip, Index, 0, &system, &attributes) != 0)
    return false;
  if (system != ZIP_OPSYS_UNIX)
    return false;
  Mode = attributes >> 16;
  return true;
}

void WriteEntry(const std::filesystem::path& Archive, zip_t* Zip, const TEntry& Entry,
                const std::filesystem::path& Target) {
  std::unique_ptr<zip_file_t, TZipFileCloser> in(zip_fopen_index(Zip, Entry.Index, 0));
  if (!in)
    Refuse(Archive, Entry.Relative.string(), std::string("cannot be read: ") + zip_strerror(Zip));
  try {
    // A file that fails part-way never appears under its name; a name taken already (an entry
    // given twice) is never replaced.
    platform::TSafeFile file(Target);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
      if (got < 0)
        Refuse(Archive, Entry.Relative.string(), std::string("could not be extracted (damaged archive): ") +
                                                     zip_file_strerror(in.get()));
      if (got == 0)
        break;
      file.Write(std::string_view(buffer.data(), static_cast<size_t>(got)));
    }
    file.Commit(platform::TSafeFile::TReplace::rpKeepExisting);
  } catch (const platform::ESafeWriteError& error) {
    // A file that cannot be written safely: refused with the archive's and the entry's names.
    Refuse(Archive, Entry.Relative.string(), std::string("could not be extracted: ") + error.what());
  }
}

} // namespace

void ExtractUpdateArchive(const std::filesystem::path& Archive, const std::filesystem::path& Root) {
  int error_code = 0;
  std::unique_ptr<zip_t, TZipCloser> zip(zip_open(Archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS,
                                                  &error_code));
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, error_code);
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("update package \"" + Archive.string() + "\" is not a readable ZIP archive: " + text);
  }
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  // Every entry is checked before the first byte is written, so a refused package leaves an
  // empty folder, not half a package.
  std::vector<TEntry> entries;
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* raw = zip_get_name(zip.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
    const std::string name = raw ? raw : "";
    const std::filesystem::path relative = SafeRelativePath(Archive, name);
    const bool is_folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    zip_uint32_t mode = 0;
    if (IsUnixEntry(zip.get(), static_cast<zip_uint64_t>(index), mode) && mode != 0) {
      if (S_ISLNK(mode))
        Refuse(Archive, name, "is a link");
      if (!S_ISREG(mode) && !S_ISDIR(mode))
        Refuse(Archive, name, "is not a plain file or folder");
    }
    entries.push_back({static_cast<zip_uint64_t>(index), relative, is_folder});
  }
  std::filesystem::create_directories(Root);
  for (const TEntry& entry : entries) {
    const std::filesystem::path target = Root / entry.Relative;
    if (entry.IsFolder) {
      std::filesystem::create_directories(target);
      continue;
    }
    std::filesystem::create_directories(target.parent_path());
    WriteEntry(Archive, zip.get(), entry, target);
  }
}

} // namespace orv::inst
