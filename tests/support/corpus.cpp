#include "support/corpus.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

namespace orv::test {

std::optional<std::filesystem::path> CorpusFile(const std::string& Package,
                                                const std::string& Relative) {
  const char* dir = std::getenv("ORV_CORPUS_DIR");
  if (!dir || !*dir)
    return std::nullopt;
  std::filesystem::path file = std::filesystem::path(dir) / Package / Relative;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    return std::nullopt;
  return file;
}

std::string ReadCorpusFile(const std::filesystem::path& File) {
  const std::string name = File.string();
  if (File.extension() == ".gz") {
    gzFile in = gzopen(name.c_str(), "rb");
    if (!in)
      throw std::runtime_error("cannot open " + name);
    std::string text;
    char buffer[65536];
    int got;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<size_t>(got));
    const bool failed = got < 0;
    gzclose(in);
    if (failed)
      throw std::runtime_error("cannot unpack " + name);
    return text;
  }
  std::ifstream in(File, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot open " + name);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad())
    throw std::runtime_error("cannot read " + name);
  return text.str();
}

} // namespace orv::test
