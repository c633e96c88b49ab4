/*
 * Decides how a script file is imported, turns its bytes into editor text, and creates and removes
 * the temporary script of a run. Reading reports trouble in its result: a file that is too large
 * fills Refused, one that cannot be opened puts the error into the text. Making the temporary
 * script throws instead, while deleting it ignores errors. Creation and deletion share the folder
 * prefix, so both must change together.
 */
#include "ui/schema/script_file_rules.h"

#include "core/text_compare.h"
#include "core/text_encoding.h"

#include <fmt/format.h>

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace orv::ui {

namespace fs = std::filesystem;

// The folder prefix of a run's private temporary script; deleting removes only such folders.
static constexpr std::string_view kRunFolderPrefix = "orv-run-";

// Only the last extension counts, so "dump.tar.gz" is read as hex. A name such as ".sql" has no
// extension for std::filesystem and counts as text.
TScriptImportKind ImportKindOf(const fs::path& FileName) {
  const std::string ext = LowerCaseAscii(FileName.extension().string());
  if (ext == ".xml")
    return TScriptImportKind::sikXml;
  if (ext.empty() || ext == ".sql" || ext == ".txt")
    return TScriptImportKind::sikText;
  return TScriptImportKind::sikHex;
}

std::string HexText(std::string_view Bytes, int LineWidth) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 + Bytes.size() * 2 + (LineWidth > 0 ? Bytes.size() / 64 + 2 : 0));
  out += "0x";
  int position = 1;
  for (const char c : Bytes) {
    // Plain char may be signed; without the cast a byte from 0x80 up could give a negative index
    // into kDigits.
    const auto byte = static_cast<unsigned char>(c);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
    position += 2;
    // The leading "0x" is not counted. At width 255 the position runs 1, 3, 5 and reaches 255
    // after 127 bytes, so exactly 127 bytes end with a line break.
    if (LineWidth > 0 && position >= LineWidth) {
      out += "\r\n";
      position = 1;
    }
  }
  return out;
}

std::string XmlLinesText(std::string_view Text) {
  std::string out;
  out.reserve(Text.size() + Text.size() / 16);
  for (size_t i = 0; i < Text.size(); ++i) {
    out += Text[i];
    // Only directly adjoining tags are split: "<a><b/></a>" becomes three lines, while tags with
    // white space between them stay as they are.
    if (Text[i] == '>' && i + 1 < Text.size() && Text[i + 1] == '<')
      out += "\r\n";
  }
  return out;
}

static std::string DecodeImportText(std::string_view Bytes) {
  for (const TTextEncoding encoding : {TTextEncoding::teUTF8, TTextEncoding::teUTF16LE, TTextEncoding::teUTF16BE}) {
    const std::string_view mark = EncodingPreamble(encoding);
    // substr clamps to the text's length, so input shorter than a mark is compared without running
    // past its end.
    if (Bytes.substr(0, mark.size()) == mark)
      return DecodeText(Bytes.substr(mark.size()), encoding);
  }
  return DecodeText(Bytes, TTextEncoding::teASCII);
}

TImportRead ReadImportFile(const fs::path& FileName, bool AsHex, int LineWidth, int64_t MaxBytes) {
  std::error_code error;
  const auto size = fs::file_size(FileName, error);
  // A failed size query is passed over here, so that a missing file gets its message from the open
  // below. A file of exactly MaxBytes is accepted.
  if (!error && static_cast<int64_t>(size) > MaxBytes)
    return {{}, fmt::format("The file {} is {} bytes, too large to import (at most {} bytes).", FileName.string(),
                            size, MaxBytes)};
  std::ifstream in(FileName, std::ios::binary);
  if (!in)
    return {"Cannot load file\r\n" + fmt::format("Cannot open file \"{}\". {}", FileName.string(),
                                                 std::strerror(errno)),
            std::nullopt};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    return {"Cannot load file\r\n" + fmt::format("Reading \"{}\" failed.", FileName.string()), std::nullopt};
  return {AsHex ? HexText(bytes, LineWidth) : DecodeImportText(bytes), std::nullopt};
}

int GutterDigitsFor(int64_t LineCount) {
  int digits = 1;
  for (int64_t n = LineCount; n >= 10; n /= 10)
    ++digits;
  return std::max(digits, 4);
}

fs::path MakePrivateRunScript() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error)
    base = "/tmp";
  std::string folder = (base / (std::string(kRunFolderPrefix) + "XXXXXX")).string();
  // mkdtemp writes the chosen name over the X's in place, so folder must be a writable string and
  // holds the real path afterwards.
  if (!mkdtemp(folder.data()))
    throw std::runtime_error(
        fmt::format("Cannot make a private folder for the script in \"{}\": {}", base.string(), std::strerror(errno)));
  std::string file = (fs::path(folder) / "script-XXXXXX.sql").string();
  // The 4 is the length of ".sql", which mkstemps keeps behind the X's it replaces.
  const int handle = mkstemps(file.data(), 4);
  if (handle < 0) {
    // Kept before the clean-up, which may overwrite errno.
    const int reason = errno;
    fs::remove(folder, error);
    throw std::runtime_error(
        fmt::format("Cannot make the temporary script in \"{}\": {}", folder, std::strerror(reason)));
  }
  close(handle);
  return file;
}

void DeletePrivateRunScript(const fs::path& FileName) {
  if (FileName.empty())
    return;
  std::error_code error;
  // The file goes first, since its folder can only be removed once empty.
  fs::remove(FileName, error);
  const fs::path folder = FileName.parent_path();
  if (folder.filename().string().rfind(kRunFolderPrefix, 0) == 0)
    fs::remove(folder, error); // only when empty: a folder holding anything else stays
}

} // namespace orv::ui
