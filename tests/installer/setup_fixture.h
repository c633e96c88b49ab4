#pragma once
// A setup program for the wizard's tests and pictures: a private HOME, and a file that carries
// a small package archive and a stub orvupdate that ends with a chosen code.

#include "installer/larch_conf_base.h"
#include "installer_test_home.h"

#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

/// A ZIP archive of Files (name, content) in memory.
inline std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& Files, const std::string& Path) {
  int error = 0;
  std::filesystem::remove(Path);
  zip_t* archive = zip_open(Path.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  for (const auto& [name, content] : Files) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  zip_close(archive);
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TSetupFixture {
public:
  /// FilesJson: the manifest's "files" value.
  explicit TSetupFixture(int UpdaterCode = 0,
                         const std::string& FilesJson = R"([{"source":"orvmain","target":"orvmain","kind":"app"}])") {
    const std::string manifest = R"({"format_version":1,"package_id":"orv-test","package_version":"7.3.5.11",
        "architecture":"x64","payload_root":"payload","main_executable":"orvmain","files":)" +
                                 FilesJson + "}";
    const std::string package =
        ZipOf({{"orvupdate-package.json", manifest}, {"payload/orvmain", "main"}}, FHome.Path("package.zip"));
    const std::string updater = "#!/bin/sh\nexit " + std::to_string(UpdaterCode) + "\n";
    FSetup = FHome.Path("orvsetup-7.3.5.11-x64");
    std::ofstream(FSetup, std::ios::binary) << "setup" << package << updater
                                            << installer::ComposePayloadTrailer(package, updater);
    ::chmod(FSetup.c_str(), 0755);
  }
  const TInstallerHome& Home() const { return FHome; }
  installer::TSetupContext Context() const { return FHome.Context(FSetup); }
  /// Where the wizard installs by default.
  std::string InstallFolder() const { return FHome.Path("home/.local/opt/orv"); }

private:
  TInstallerHome FHome;
  std::string FSetup;
};

} // namespace orv::test
