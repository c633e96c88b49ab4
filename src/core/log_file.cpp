#include "core/log_file.h"

#include "core/text_encoding.h"
#include "core/text_file_encoding.h"
#include "core/visible_text.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <ctime>
#include <fstream>
#include <sstream>

namespace orv {

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct TLogFailures {
  std::mutex Lock;
  std::function<void(const std::string&)> Handler;
  std::set<std::string> Said;
};

TLogFailures& LogFailures() {
  static TLogFailures failures;
  return failures;
}

/// A log that cannot be written is said once per file, where the program shows failures.
void ReportLogFailure(const std::filesystem::path& File, int Error) {
  std::function<void(const std::string&)> handler;
  {
    TLogFailures& failures = LogFailures();
    std::lock_guard guard(failures.Lock);
    if (!failures.Handler || !failures.Said.insert(File.string()).second)
      return;
    handler = failures.Handler;
  }
  if (Error == ELOOP)
    handler(fmt::format("the log \"{}\" is a symbolic link, which this program does not write through (the "
                        "file it points at is left as it is); remove the link to have the log again; the run "
                        "goes on without it",
                        File.string()));
  else
    handler(fmt::format("the log \"{}\" cannot be written: {}; the run goes on without it", File.string(),
                        std::strerror(Error)));
}

} // namespace

void SetLogFailureHandler(std::function<void(const std::string&)> Handler) {
  TLogFailures& failures = LogFailures();
  std::lock_guard guard(failures.Lock);
  failures.Handler = std::move(Handler);
  failures.Said.clear();
}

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
  return FHandle >= 0;
}

void TLogFile::CloseUnlocked() {
  if (FHandle >= 0)
    ::close(FHandle);
  FHandle = -1;
}

void TLogFile::Close() {
  std::lock_guard guard(FLock);
  CloseUnlocked();
}

bool TLogFile::Open(const std::filesystem::path& FileName, bool Append, bool NoHeader) {
  if (FileName.empty())
    return false;
  std::lock_guard guard(FLock);
  std::error_code ec;
  if (FHandle >= 0) {
    if (FileName == FFileName || std::filesystem::equivalent(FileName, FFileName, ec))
      return true;
    CloseUnlocked();
    FFileName.clear();
  }
  // A log grows line by line while a run goes on, so it is written in place, not replaced
  // through a temporary file: its lines must be there even when the run is killed.
  FUtf8 = false;
  bool needs_mark = true;
  if (Append && std::filesystem::exists(FileName, ec)) {
    // A file goes on in the encoding it was started in: UTF-16 after its mark, else (a log
    // an older program or another tool began) UTF-8, so that one file never mixes the two.
    char mark[2] = {0, 0};
    ssize_t got = 0;
    if (const int in = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); in >= 0) {
      got = ::read(in, mark, 2);
      ::close(in);
    }
    // The log's path is the program's own: a link another process planted there is not
    // followed into a file of the user's.
    FHandle = ::open(FileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    needs_mark = got <= 0;
    FUtf8 = got > 0 && !(got == 2 && mark[0] == '\xFF' && mark[1] == '\xFE');
  } else {
    if (FileName.has_parent_path())
      std::filesystem::create_directories(FileName.parent_path(), ec);
    FHandle = ::open(FileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  }
  if (FHandle < 0) {
    ReportLogFailure(FileName, errno);
    return false;
  }
  struct stat st {};
  if (::fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode)) {
    CloseUnlocked();
    ReportLogFailure(FileName, EISDIR);
    return false;
  }
  FGoodSize = st.st_size;
  FFileName = FileName;
  if (needs_mark && !WriteBytes("\xFF\xFE")) {
    FFileName.clear();
    return false;
  }
  // A file that ends in a part of a line (a run killed mid-line, another tool's text) gets its
  // line ended first: every entry of ours starts a line of its own. An odd byte in a UTF-16 file
  // is a character cut in half; it is completed so that later lines decode in step.
  if (!needs_mark && !EndPartLine(st.st_size)) {
    FFileName.clear();
    return false;
  }
  if (NoHeader)
    return true;
  return WriteUnlocked("SQL Larch Log File") && WriteUnlocked(std::string(18, '-')) &&
         WriteUnlocked(LogCreatedLine(FClock()));
}

bool TLogFile::WriteBytes(std::string_view Bytes) {
  if (FHandle < 0)
    return false;
  int err = 0;
  size_t done = 0;
  while (err == 0 && done < Bytes.size()) {
    const ssize_t n = ::write(FHandle, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      err = n < 0 ? errno : ENOSPC;
    else
      done += static_cast<size_t>(n);
  }
  if (err == 0) {
    FGoodSize += static_cast<int64_t>(Bytes.size());
    return true;
  }
  // What reached the file of this line is cut off again, unless another writer appended
  // meanwhile (its lines are not ours to cut); the log ends here for this run.
  struct stat st {};
  if (done > 0 && ::fstat(FHandle, &st) == 0 && st.st_size == FGoodSize + static_cast<int64_t>(done))
    (void)::ftruncate(FHandle, FGoodSize);
  CloseUnlocked();
  ReportLogFailure(FFileName, err);
  return false;
}

bool TLogFile::EndPartLine(int64_t Size) {
  const int64_t start = FUtf8 ? 0 : 2;
  if (Size <= start)
    return true;
  char tail[2] = {0, 0};
  const bool odd = !FUtf8 && (Size - start) % 2 != 0;
  const size_t want = FUtf8 || odd ? 1 : 2;
  // The log is open for appending only: its end is read through a handle of its own.
  ssize_t got = -1;
  if (const int in = ::open(FFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); in >= 0) {
    got = ::pread(in, tail, want, Size - static_cast<int64_t>(want));
    ::close(in);
  }
  if (got != static_cast<ssize_t>(want))
    return true; // nothing to go by: the line is written as it comes
  if (FUtf8)
    return tail[0] == '\n' || WriteBytes("\r\n");
  if (odd)
    return WriteBytes(std::string("\0", 1) + Utf8ToUtf16Bytes("\r\n"));
  return (tail[0] == '\n' && tail[1] == '\0') || WriteBytes(Utf8ToUtf16Bytes("\r\n"));
}

bool TLogFile::WriteUnlocked(std::string_view Text) {
  // An entry is one line whatever it holds: a name's line feed starts no line that reads as the
  // program's own, and no terminal sequence reaches whoever pages through the log.
  std::string line = VisibleText(Text);
  line += "\r\n";
  return WriteBytes(FUtf8 ? line : Utf8ToUtf16Bytes(line));
}

bool TLogFile::WriteLine(std::string_view Text, bool Close) {
  std::lock_guard guard(FLock);
  if (FHandle < 0)
    return false;
  const bool written = WriteUnlocked(Text);
  if (Close)
    CloseUnlocked();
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
