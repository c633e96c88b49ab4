/*
 * Reads report templates into UTF-8 text, writes report pages through a file that has to be
 * committed, and encodes names for links. A page stream goes through Open, any number of Write
 * calls and one Commit. The first failed write is kept in FError, which turns later writes away
 * and makes Commit fail with that reason, so a caller may check Commit alone.
 */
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
  // Each rfind with position 0 is a starts-with test. The mark itself is cut off, three bytes here
  // and two for UTF-16, so that it never reaches the page.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    result.Text = bytes.substr(3);
    result.HadUtf8Bom = true;
  } else if (bytes.rfind("\xFF\xFE", 0) == 0) {
    result.Text = Utf16BytesToUtf8(std::string_view(bytes).substr(2), TTextEncoding::teUTF16LE);
  } else if (bytes.rfind("\xFE\xFF", 0) == 0) {
    result.Text = Utf16BytesToUtf8(std::string_view(bytes).substr(2), TTextEncoding::teUTF16BE);
  } else {
    bool non_ascii = false;
    // Without a mark the bytes decide: a lone E9 before an ASCII letter is not well-formed UTF-8,
    // so the whole file is read as code page 1252 and that byte becomes C3 A9.
    result.Text = IsWellFormedUtf8(bytes, non_ascii) ? bytes : Cp1252ToUtf8(bytes);
  }
  // Tested after decoding, so a file holding just a byte order mark also counts as empty.
  if (result.Text.find_first_not_of(" \t\r\n") == std::string::npos)
    throw std::runtime_error(fmt::format("report template \"{}\" is empty", File.string()));
  if (result.Text.find('\0') != std::string::npos)
    throw std::runtime_error(fmt::format("report template \"{}\" is damaged: it holds NUL characters",
                                         File.string()));
  return result;
}

static std::string ReasonOf(const platform::ESafeWriteError& E) {
  return E.Errno() == EEXIST ? "file exists" : E.Reason();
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
  stream.Write(Content); // a failure is kept and reported by Commit
  return stream.Commit(Error);
}

TReportFileStream::~TReportFileStream() = default;

bool TReportFileStream::Open(const fs::path& File, std::string& Error) {
  // Opening again drops a page not yet committed, along with its stored error.
  FFile.reset();
  FError.clear();
  FNameTaken = false;
  try {
    FFile = std::make_unique<platform::TSafeFile>(File);
    return true;
  } catch (const platform::ESafeWriteError& e) {
    Error = ReasonOf(e);
    return false;
  }
}

bool TReportFileStream::Write(std::string_view Bytes) {
  if (!FFile || !FError.empty())
    return false;
  try {
    FFile->Write(Bytes);
    return true;
  } catch (const platform::ESafeWriteError& e) {
    FError = ReasonOf(e);
    return false;
  }
}

bool TReportFileStream::Commit(std::string& Error, TReportWrite Mode) {
  if (!FFile) {
    Error = "the page is not open";
    return false;
  }
  // Taking the file out of the member closes the stream on every path below, so a second Commit
  // answers that the page is not open.
  const std::unique_ptr<platform::TSafeFile> file = std::move(FFile);
  if (!FError.empty()) {
    // The first failure is the one to report; the page is dropped with its file.
    Error = FError;
    return false;
  }
  try {
    file->Commit(Mode == TReportWrite::rwReplace ? platform::TSafeFile::TReplace::rpReplace
                                                 : platform::TSafeFile::TReplace::rpKeepExisting);
    return true;
  } catch (const platform::ESafeWriteError& e) {
    // Lets a name that already exists be told apart from other commit failures; Open resets it.
    FNameTaken = e.Errno() == EEXIST;
    Error = ReasonOf(e);
    return false;
  }
}

std::string PercentEncodeLink(std::string_view Name) {
  std::string out;
  // Bytes are taken as unsigned so that each gives exactly two hex digits: C3 A9 becomes %C3%A9. A
  // slash becomes %2F, so pass a single name, not a path.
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
