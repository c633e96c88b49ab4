#include "core/log_file.h"

#include "core/text_encoding.h"
#include "core/text_file_encoding.h"

#include <fmt/format.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace orv {

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

std::string LogCreatedLine(std::chrono::system_clock::time_point When) {
  const std::time_t t = std::chrono::system_clock::to_time_t(When);
  std::tm local{};
  ::localtime_r(&t, &local);
  return fmt::format("Log Created : {}-{:02}-{:04} {:02}:{:02}:{:02}", kMonths[local.tm_mon], local.tm_mday,
                     local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

TLogFile::TLogFile(TClock Clock) : FClock(std::move(Clock)) {}

TLogFile::~TLogFile() { Close(); }

bool TLogFile::IsOpen() const {
  std::lock_guard guard(FLock);
  return FFile != nullptr;
}

void TLogFile::Close() {
  std::lock_guard guard(FLock);
  if (FFile)
    std::fclose(FFile);
  FFile = nullptr;
}

bool TLogFile::Open(const std::filesystem::path& FileName, bool Append, bool NoHeader) {
  if (FileName.empty())
    return false;
  std::lock_guard guard(FLock);
  std::error_code ec;
  if (FFile) {
    if (FileName == FFileName || std::filesystem::equivalent(FileName, FFileName, ec))
      return true;
    std::fclose(FFile);
    FFile = nullptr;
    FFileName.clear();
  }
  // A log grows line by line while a run goes on, so it is written in place, not replaced.
  FUtf8 = false;
  if (Append && std::filesystem::exists(FileName, ec)) {
    // A file goes on in the encoding it was started in: UTF-16 after its mark, else (a log
    // an older program or another tool began) UTF-8, so that one file never mixes the two.
    char mark[2] = {0, 0};
    size_t got = 0;
    if (std::FILE* in = std::fopen(FileName.c_str(), "rb")) {
      got = std::fread(mark, 1, 2, in);
      std::fclose(in);
    }
    FFile = std::fopen(FileName.c_str(), "ab");
    if (FFile && got == 0 && std::fwrite("\xFF\xFE", 1, 2, FFile) != 2) {
      std::fclose(FFile);
      FFile = nullptr;
    }
    FUtf8 = got > 0 && !(got == 2 && mark[0] == '\xFF' && mark[1] == '\xFE');
  } else {
    if (FileName.has_parent_path())
      std::filesystem::create_directories(FileName.parent_path(), ec);
    FFile = std::fopen(FileName.c_str(), "wb");
    if (FFile && std::fwrite("\xFF\xFE", 1, 2, FFile) != 2) {
      std::fclose(FFile);
      FFile = nullptr;
    }
  }
  if (!FFile)
    return false;
  FFileName = FileName;
  if (NoHeader)
    return true;
  return WriteUnlocked("SQL Larch Log File") && WriteUnlocked(std::string(18, '-')) &&
         WriteUnlocked(LogCreatedLine(FClock()));
}

bool TLogFile::WriteUnlocked(std::string_view Text) {
  std::string line(Text);
  line += "\r\n";
  const std::string bytes = FUtf8 ? line : Utf8ToUtf16Bytes(line);
  return std::fwrite(bytes.data(), 1, bytes.size(), FFile) == bytes.size() && std::fflush(FFile) == 0;
}

bool TLogFile::WriteLine(std::string_view Text, bool Close) {
  std::lock_guard guard(FLock);
  if (!FFile)
    return false;
  const bool written = WriteUnlocked(Text);
  if (Close) {
    std::fclose(FFile);
    FFile = nullptr;
  }
  return written;
}

TLogFile& ProcessLog() {
  static TLogFile log;
  return log;
}

bool OpenLog(const std::filesystem::path& FileName, bool Append, bool NoHeader) {
  return ProcessLog().Open(FileName, Append, NoHeader);
}

bool WriteLogLine(std::string_view Text, bool Close) { return ProcessLog().WriteLine(Text, Close); }

std::string ReadLogFile(const std::filesystem::path& FileName) {
  const std::string error = "Error reading log file " + FileName.string();
  std::ifstream in(FileName, std::ios::binary);
  if (!in)
    return error;
  std::stringstream content;
  content << in.rdbuf();
  const std::string bytes = content.str();
  if (bytes.empty())
    return error;
  TMemoryStream stream(bytes);
  std::uint32_t preamble = 0;
  const TTextEncoding encoding = TextFileEncoding::DetectPreamble(stream, preamble);
  return DecodeText(std::string_view(bytes).substr(preamble), encoding);
}

} // namespace orv
