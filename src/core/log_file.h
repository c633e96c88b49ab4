#pragma once
// The run log: one UTF-16LE text file at a time that runs write line by line.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace orv {

/// One open log file at most. Lines are UTF-16 little-endian ending in CR LF, after the mark
/// FF FE (appended to a file begun without the mark: UTF-8 with CR LF); each line reaches the
/// file before WriteLine returns. Failures are results, not errors: a log is written at best
/// effort and never fails a run. A line that cannot be written whole is taken back and the log
/// closed, so that a full disk never leaves half a line nor a UTF-16 text out of step.
class TLogFile {
public:
  using TClock = std::function<std::chrono::system_clock::time_point()>;

  explicit TLogFile(TClock Clock = std::chrono::system_clock::now);
  ~TLogFile();
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;

  /// True when a log is open afterwards. An empty name gives false. With a log already open,
  /// the same name keeps it; another name closes it first, so that lines never go to the
  /// earlier file by mistake. Append on an existing file writes at its end, on a line of its
  /// own (a part-line the file ends in is ended first); else
  /// the file is made anew (folders too) with its mark. The three header lines follow unless
  /// NoHeader is set.
  bool Open(const std::filesystem::path& FileName, bool Append, bool NoHeader);
  /// Text and CR LF, one line: its control characters and line breaks are written escaped
  /// (VisibleText). False without an open log or when writing fails. Close ends the log after.
  bool WriteLine(std::string_view Text, bool Close);
  bool IsOpen() const;
  void Close();

private:
  bool WriteUnlocked(std::string_view Text);
  bool WriteBytes(std::string_view Bytes);
  /// Ends a part-line the open file of that size ends in; false when that cannot be written.
  bool EndPartLine(int64_t Size);
  void CloseUnlocked();

  TClock FClock;
  mutable std::mutex FLock;
  int FHandle = -1;
  std::filesystem::path FFileName;
  /// The file's size after its last whole line: where a failed line is cut back to.
  int64_t FGoodSize = 0;
  /// The open file was started in UTF-8 (no UTF-16 mark): its lines go on in UTF-8.
  bool FUtf8 = false;
};

/// "Log Created : mmm-dd-yyyy hh:mm:ss" in local time, English month abbreviations.
std::string LogCreatedLine(std::chrono::system_clock::time_point When);

/// Receives, once per file, the line saying that a log cannot be opened or written (the program
/// puts it on standard error); none is set by default. Setting one forgets the files said.
void SetLogFailureHandler(std::function<void(const std::string&)> Handler);

/// The process-wide log.
TLogFile& ProcessLog();
bool OpenLog(const std::filesystem::path& FileName, bool Append, bool NoHeader);
bool WriteLogLine(std::string_view Text, bool Close);

/// The text of a log (or any text) file as UTF-8, in the encoding its byte-order mark names
/// (without the mark), else UTF-8 or Windows-1252 by content. An empty, missing or unreadable
/// file gives "Error reading log file " + FileName.
std::string ReadLogFile(const std::filesystem::path& FileName);

} // namespace orv
