#pragma once
// The rules of script files in the query editor that need no window: how an imported file is
// read (text, hex or XML, by its extension), the size above which a script is paged from disk
// instead of read whole, the hex and XML texts, and the private temporary script a run uses.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv::ui {

/// Scripts up to this many bytes are read into the editor; larger ones are paged from disk.
/// Hex and XML imports refuse files above it.
inline constexpr int64_t kLargeScriptBytes = 20000000;
/// Characters per hex line: "0x" and 127 bytes on the first, 127 bytes on each further one.
inline constexpr int kHexLineWidth = 255;

enum class TScriptImportKind { sikText, sikXml, sikHex };
/// By the extension in lower case: ".xml" XML, ".sql", ".txt" and none text, any other hex.
TScriptImportKind ImportKindOf(const std::filesystem::path& FileName);

/// "0x" and two upper-case hex digits per byte; with LineWidth > 0 a CR LF whenever the
/// position (1, growing by 2 per byte) reaches LineWidth.
std::string HexText(std::string_view Bytes, int LineWidth);
/// Text with CR LF put between every ">" directly followed by "<".
std::string XmlLinesText(std::string_view Text);

/// What reading a file whole for the hex or XML import gave.
struct TImportRead {
  /// The text for the editor ("Cannot load file\r\n" and the error when it could not be read).
  std::string Text;
  /// Set (and Text empty) when the file is above kLargeScriptBytes: nothing was read.
  std::optional<std::string> Refused;
};
/// Reads FileName whole, refusing files above MaxBytes before reading a byte. As text the
/// byte-order mark decides the encoding, else Windows-1252 (UTF-8 when the bytes are UTF-8).
TImportRead ReadImportFile(const std::filesystem::path& FileName, bool AsHex, int LineWidth,
                           int64_t MaxBytes = kLargeScriptBytes);

/// Gutter digits for a text of LineCount lines: its digits, at least 4.
int GutterDigitsFor(int64_t LineCount);

/// A new empty file made by mkstemp (mode 0600) in a folder of its own made by mkdtemp (mode
/// 0700) under the system's temporary folder. Throws std::runtime_error naming the folder.
std::filesystem::path MakePrivateRunScript();
/// Deletes the file and, when it is one made by MakePrivateRunScript, its folder; errors are
/// ignored (a file already gone is fine).
void DeletePrivateRunScript(const std::filesystem::path& FileName);

} // namespace orv::ui
