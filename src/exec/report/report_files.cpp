#include "exec/report/report_files.h"

#include "core/text_encoding.h"
#include "platform/safe_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace orv {

namespace fs = std::filesystem;

namespace {

// Puts Temp in place as Target unless Target exists: link() refuses a taken name atomically,
// where a rename would silently replace it.
bool LinkInPlace(const fs::path& Temp, const fs::path& Target, std::string& Error, bool& Taken) {
  Taken = false;
  if (::link(Temp.c_str(), Target.c_str()) == 0) {
    ::unlink(Temp.c_str());
    return true;
  }
  const int code = errno;
  ::unlink(Temp.c_str());
  Taken = code == EEXIST;
  Error = Taken ? "file exists" : std::strerror(code);
  return false;
}

bool FlushToDisk(std::FILE* File) { return std::fflush(File) == 0 && ::fsync(::fileno(File)) == 0; }

} // namespace

TReportText ReadReportTemplateFile(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  if (!in)
    throw std::runtime_error(fmt::format("report template \"{}\" cannot be read: {}", File.string(),
                                         std::strerror(errno)));
  std::ostringstream bytes_stream;
  bytes_stream << in.rdbuf();
  if (in.bad())
    throw std::runtime_error(fmt::format("report template \"{}\" cannot be read", File.string()));
  const std::string bytes = bytes_stream.str();
  TReportText result;
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    result.Text = bytes.substr(3);
    result.HadUtf8Bom = true;
  } else if (bytes.rfind("\xFF\xFE", 0) == 0) {
    result.Text = Utf16BytesToUtf8(std::string_view(bytes).substr(2), TTextEncoding::teUTF16LE);
  } else if (bytes.rfind("\xFE\xFF", 0) == 0) {
    result.Text = Utf16BytesToUtf8(std::string_view(bytes).substr(2), TTextEncoding::teUTF16BE);
  } else {
    bool non_ascii = false;
    result.Text = IsWellFormedUtf8(bytes, non_ascii) ? bytes : Cp1252ToUtf8(bytes);
  }
  if (result.Text.find_first_not_of(" \t\r\n") == std::string::npos)
    throw std::runtime_error(fmt::format("report template \"{}\" is empty", File.string()));
  if (result.Text.find('\0') != std::string::npos)
    throw std::runtime_error(fmt::format("report template \"{}\" is damaged: it holds NUL characters",
                                         File.string()));
  return result;
}

bool WriteReportFile(const fs::path& File, std::string_view Content, TReportWrite Mode, std::string& Error) {
  if (Mode == TReportWrite::rwReplace) {
    try {
      platform::WriteFileAtomic(File, Content);
      return true;
    } catch (const std::exception& e) {
      Error = e.what();
      return false;
    }
  }
  TReportFileStream stream;
  if (!stream.Open(File, Error))
    return false;
  if (!stream.Write(Content)) {
    Error = std::strerror(errno);
    return false;
  }
  return stream.Commit(Error);
}

TReportFileStream::~TReportFileStream() { Discard(); }

void TReportFileStream::Discard() {
  if (FFile) {
    std::fclose(FFile);
    FFile = nullptr;
  }
  if (!FTemp.empty()) {
    std::error_code ignored;
    fs::remove(FTemp, ignored);
    FTemp.clear();
  }
}

bool TReportFileStream::Open(const fs::path& File, std::string& Error) {
  Discard();
  FTarget = File;
  FFailed = false;
  FNameTaken = false;
  FTemp = platform::TempPathBeside(File);
  const int fd = ::open(FTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    Error = std::strerror(errno);
    FTemp.clear();
    return false;
  }
  FFile = ::fdopen(fd, "wb");
  if (!FFile) {
    Error = std::strerror(errno);
    ::close(fd);
    Discard();
    return false;
  }
  return true;
}

bool TReportFileStream::Write(std::string_view Bytes) {
  if (!FFile || FFailed)
    return false;
  if (std::fwrite(Bytes.data(), 1, Bytes.size(), FFile) != Bytes.size())
    FFailed = true;
  return !FFailed;
}

bool TReportFileStream::Commit(std::string& Error) {
  if (!FFile) {
    Error = "the page is not open";
    return false;
  }
  const bool flushed = !FFailed && FlushToDisk(FFile);
  const int code = errno;
  std::fclose(FFile);
  FFile = nullptr;
  if (!flushed) {
    Error = std::strerror(code);
    Discard();
    return false;
  }
  const fs::path temp = FTemp;
  FTemp.clear();
  return LinkInPlace(temp, FTarget, Error, FNameTaken);
}

std::string PercentEncodeLink(std::string_view Name) {
  std::string out;
  for (unsigned char c : Name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
      continue;
    }
    out += fmt::format("%{:02X}", static_cast<unsigned>(c));
  }
  return out;
}

} // namespace orv
