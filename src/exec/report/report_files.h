#pragma once
// How report pages reach the disk: template files read by their byte-order mark, pages written
// whole under a temporary name and then put in place, never over another report unless the
// caller named the file itself.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace orv::platform {
class TSafeFile;
}

namespace orv {

struct TReportText {
  /// UTF-8.
  std::string Text;
  bool HadUtf8Bom = false;
};

/// A template file's text, decoded by its byte-order mark (UTF-8 without one when it is valid
/// UTF-8, else Windows-1252). Throws std::runtime_error naming the file when it cannot be read
/// or holds no usable text (empty, NUL characters).
TReportText ReadReportTemplateFile(const std::filesystem::path& File);

enum class TReportWrite {
  /// The name is the writer's own choice: an existing file is never replaced.
  rwExclusive,
  /// The caller named the file: it is replaced as a whole.
  rwReplace
};

/// Writes Content to File through a temporary file in its folder. False with Error (the
/// system's text, or "file exists") when it cannot; nothing is left half-written.
bool WriteReportFile(const std::filesystem::path& File, std::string_view Content, TReportWrite Mode,
                     std::string& Error);

/// A page written piece by piece into a temporary file and put in place by Commit; a stream that
/// is never committed leaves nothing behind.
class TReportFileStream {
public:
  TReportFileStream() = default;
  ~TReportFileStream();
  TReportFileStream(const TReportFileStream&) = delete;
  TReportFileStream& operator=(const TReportFileStream&) = delete;

  /// Opens a temporary file beside File; false with Error when it cannot.
  bool Open(const std::filesystem::path& File, std::string& Error);
  bool Write(std::string_view Bytes);
  /// Flushes and puts the file in place, replacing an existing one only with rwReplace; false
  /// with Error.
  bool Commit(std::string& Error, TReportWrite Mode = TReportWrite::rwExclusive);
  /// Whether the last Commit failed because the name was taken.
  bool NameTaken() const { return FNameTaken; }

private:
  std::unique_ptr<platform::TSafeFile> FFile;
  std::string FError;
  bool FNameTaken = false;
};

/// A file name as a relative link: every byte outside letters, digits and "-._~" percent-encoded.
std::string PercentEncodeLink(std::string_view Name);

} // namespace orv
