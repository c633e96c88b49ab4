// Build tool: writes Output as the setup program followed by the package archive, orvupdate
// and the trailer that orvsetup checks before it writes or runs either; with --zip, writes a
// folder's files (sorted, with their modes) as the package archive.

#include "installer/larch_conf_base.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

static bool ReadAll(const char* Path, std::string& Data) {
  std::ifstream in(Path, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream text;
  // The bytes go through unchanged as the file is opened in binary mode; an empty file gives an
  // empty string and still counts as read.
  text << in.rdbuf();
  Data = text.str();
  return true;
}

// Adds each regular file below Folder under its relative path, builds the archive beside Output
// and renames it into place only once it is complete. Returns 0, or 1 when libzip reports a
// failure; the std::filesystem calls throw instead.
static int ZipFolder(const std::string& Folder, const std::string& Output) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(Folder))
    if (entry.is_regular_file())
      files.push_back(fs::relative(entry.path(), Folder));
  // Directory iteration has no specified order, so sorting keeps the entry order the same from run
  // to run.
  std::sort(files.begin(), files.end());
  const std::string temporary = Output + ".tmp";
  // ZIP_EXCL refuses an existing file, so a temporary left by a stopped run has to go first.
  fs::remove(temporary);
  int error = 0;
  zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  if (!archive) {
    std::cerr << "orv_setup_pack: cannot create \"" << temporary << "\"\n";
    return 1;
  }
  for (const fs::path& file : files) {
    const std::string source = (fs::path(Folder) / file).string();
    zip_source_t* data = zip_source_file(archive, source.c_str(), 0, -1);
    // The archive owns the source once the add succeeds; after a failure it still belongs to this
    // function, which frees it. generic_string gives the entry name forward slashes.
    const zip_int64_t index = data ? zip_file_add(archive, file.generic_string().c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      zip_source_free(data);
      std::cerr << "orv_setup_pack: cannot add \"" << source << "\": " << zip_strerror(archive) << "\n";
      zip_discard(archive);
      return 1;
    }
    struct stat info {};
    ::stat(source.c_str(), &info);
    // Unix modes sit in the upper 16 bits of the attributes: a file with mode 0755 gives 0100755,
    // or 0x81ED, stored as 0x81ED0000.
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFREG | (info.st_mode & 0777)) << 16);
    // One fixed time for every entry keeps the files' own modification times out of the archive.
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 315532800, 0);
  }
  // libzip reads the source files and writes the archive here, so they must stay in place until
  // now. A failed close leaves the archive open, hence the discard.
  if (zip_close(archive) != 0) {
    std::cerr << "orv_setup_pack: cannot write \"" << temporary << "\": " << zip_strerror(archive) << "\n";
    zip_discard(archive);
    return 1;
  }
  fs::rename(temporary, Output);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--zip")
    return ZipFolder(argv[2], argv[3]);
  if (argc != 5) {
    std::cerr << "usage: orv_setup_pack <orvsetup> <package.zip> <orvupdate> <output>\n"
                 "       orv_setup_pack --zip <folder> <package.zip>\n";
    return 2;
  }
  std::string setup, package, updater;
  // All three inputs are held in memory before any output is opened, so an unreadable one leaves
  // no temporary behind.
  for (auto [path, data] : {std::pair{argv[1], &setup}, {argv[2], &package}, {argv[3], &updater}}) {
    if (!ReadAll(path, *data)) {
      std::cerr << "orv_setup_pack: cannot read \"" << path << "\"\n";
      return 1;
    }
  }
  const std::string temporary = std::string(argv[4]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // The trailer is computed from the same package and updater bytes that are written, and comes
    // last.
    out << setup << package << updater << orv::installer::ComposePayloadTrailer(package, updater);
    // Flushing brings out a late write error, such as a full disk, before the rename can replace
    // the old output.
    if (!out.flush()) {
      std::cerr << "orv_setup_pack: cannot write \"" << temporary << "\"\n";
      return 1;
    }
  }
  ::chmod(temporary.c_str(), 0755);
  // The mode is already set and the stream closed by its scope, so the output appears under its
  // final name complete and executable.
  if (std::rename(temporary.c_str(), argv[4]) != 0) {
    std::cerr << "orv_setup_pack: cannot write \"" << argv[4] << "\"\n";
    return 1;
  }
  return 0;
}
