// Build tool: writes Output as the setup program followed by the package archive, orvupdate
// and the trailer that orvsetup checks before it writes or runs either.

#include "installer/larch_conf_base.h"

#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

static bool ReadAll(const char* Path, std::string& Data) {
  std::ifstream in(Path, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream text;
  text << in.rdbuf();
  Data = text.str();
  return true;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: orv_setup_pack <orvsetup> <package.zip> <orvupdate> <output>\n";
    return 2;
  }
  std::string setup, package, updater;
  for (auto [path, data] : {std::pair{argv[1], &setup}, {argv[2], &package}, {argv[3], &updater}}) {
    if (!ReadAll(path, *data)) {
      std::cerr << "orv_setup_pack: cannot read \"" << path << "\"\n";
      return 1;
    }
  }
  const std::string temporary = std::string(argv[4]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << setup << package << updater << orv::installer::ComposePayloadTrailer(package, updater);
    if (!out.flush()) {
      std::cerr << "orv_setup_pack: cannot write \"" << temporary << "\"\n";
      return 1;
    }
  }
  ::chmod(temporary.c_str(), 0755);
  if (std::rename(temporary.c_str(), argv[4]) != 0) {
    std::cerr << "orv_setup_pack: cannot write \"" << argv[4] << "\"\n";
    return 1;
  }
  return 0;
}
