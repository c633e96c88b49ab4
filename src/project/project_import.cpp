// Import of project files of the older generation: validation and the project list entry.

#include "project/project_list.h"

#include "core/paged_string_list.h"
#include "core/text_file_encoding.h"
#include "core/utility_helper.h"
#include "core/xml_reader.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>

namespace orv {

namespace {

/// One element look-up of the older file's scanner; the position is shared between the
/// look-ups of one validation.
struct TTagLookup {
  std::string Value;
  bool Found = false;
};

/// HTML entities beyond the XML ones that older files may hold.
std::string DecodeHtmlText(const std::string& Text) {
  std::string text = Text;
  static const std::pair<const char*, const char*> kNamed[] = {{"&nbsp;", "\xC2\xA0"},
                                                               {"&copy;", "\xC2\xA9"},
                                                               {"&reg;", "\xC2\xAE"},
                                                               {"&pound;", "\xC2\xA3"},
                                                               {"&euro;", "\xE2\x82\xAC"}};
  for (const auto& [entity, utf8] : kNamed)
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at))
      text.replace(at, std::string_view(entity).size(), utf8);
  return XmlUnescape(text);
}

TTagLookup FindTagValue(const std::string& Text, size_t& P, const std::string& Wanted) {
  TTagLookup out;
  bool capture = false, closing = false;
  std::string word;
  int opening_count = 0;
  // P is 1-based; the last character of the text is never examined.
  while (P < Text.size()) {
    const char c = Text[P - 1];
    ++P;
    if (c == '/') {
      if (P - 1 > 1 && Text[P - 3] == '<')
        closing = true;
    } else if (c == '\n' || c == '\r') {
    } else if (c == '<') {
      if (capture)
        out.Value = word;
      word.clear();
    } else if (c == '>' && closing) {
      if (opening_count > 30 || out.Found)
        break;
      closing = false;
    } else if (c == '>') {
      if (word == Wanted)
        capture = out.Found = true;
      ++opening_count;
      word.clear();
    } else {
      word += c;
    }
  }
  out.Value = DecodeHtmlText(out.Value);
  return out;
}

/// The file as lines, each followed by CR LF, the last one included.
std::string ReadAsLines(const std::string& AFilename) {
  const std::string raw = TextFileEncoding::ReadTextFile(AFilename);
  std::string out;
  out.reserve(raw.size() + 64);
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      out.append(raw, start, std::string::npos);
      out += "\r\n";
      break;
    }
    out.append(raw, start, end - start);
    out += "\r\n";
    start = end + (raw[end] == '\r' && end + 1 < raw.size() && raw[end + 1] == '\n' ? 2 : 1);
  }
  return out;
}

} // namespace

int TProjectList::ValidateProject(const std::string& AFilename, std::string& ErrMsg,
                                  std::string& AProjectName, TProjectType& AProjectType) {
  AProjectType = TProjectType::ptNone;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AFilename, ec)) {
    ErrMsg = "Cannot locate the import file";
    return 0;
  }
  try {
    const std::string text = ReadAsLines(AFilename);
    // The length is counted in characters, as the file's text is, not in the bytes of its
    // UTF-8 form: a name in accented letters is no longer a file.
    if (Utf16Length(text) < 100) {
      ErrMsg = "The project file does not appear to be valid or is corrupt. The length of the "
               "file is less than expected";
      return 0;
    }
    size_t p = 1;
    TTagLookup name = FindTagValue(text, p, "ProjectName");
    AProjectName = name.Value;
    if (!name.Found) {
      p = 1;
      if (FindTagValue(text, p, "Version").Found)
        ErrMsg = "An older project should have either an SLP or OLP extension. Try changing the "
                 "extension and re-import.\\nIf this doesn't help then the file is possibly the "
                 "wrong type or corrupt.";
      else
        ErrMsg = "Cannot find the Project Name line - is this a valid SQL Larch project?";
      return 2;
    }
    TTagLookup type = FindTagValue(text, p, "ProjectType");
    if (!type.Found) {
      ErrMsg = "Cannot find the Project Type line - is this a valid SQL Larch project?";
      return 2;
    }
    std::string_view digits = Utility::Helper::TrimText(type.Value);
    int value = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || err != std::errc() || end != digits.data() + digits.size()) {
      ErrMsg = "Cannot calculate the project type - is this a valid SQL Larch project?";
      return 2;
    }
    if (value >= 0 && value <= 5)
      AProjectType = static_cast<TProjectType>(value);
    return 1;
  } catch (const std::exception& e) {
    ErrMsg = fmt::format("Cannot import file {} because {}", AFilename, e.what());
    return 2;
  }
}

bool TProjectList::ImportV6Project(const std::string& Filename, TProjectListItem*& CurItem,
                                   std::string& ErrMsg, bool DoAdd) {
  CurItem = nullptr;
  std::error_code ec;
  if (!std::filesystem::exists(Filename, ec)) {
    ErrMsg = "Cannot locate the import file";
    return false;
  }
  try {
    std::string name;
    TProjectType type = TProjectType::ptNone;
    if (ValidateProject(Filename, ErrMsg, name, type) != 1)
      return false;
    CurItem = FindByName(name);
    if (CurItem) {
      // The caller gets that entry to open, and the reason goes with the failure: a name already
      // listed is the user's to settle (rename the entry, or the project in the file), and only
      // a text that names it tells them so. With no reason, the project manager could say only
      // that there was a problem, and a bulk import only that the file was not imported.
      ErrMsg = fmt::format("Cannot import file {} because the project list already has a project "
                           "named \"{}\"",
                           Filename, CurItem->ProjectName);
      return false;
    }
    CurItem = Add();
    if (!DoAdd)
      CurItem->IsTemporary = true;
    CurItem->ProjectName = name;
    CurItem->ProjectType = type;
    CurItem->ProjectFilename = Filename;
    return true;
  } catch (const std::exception& e) {
    ErrMsg = fmt::format("Cannot import file {} because {}", Filename, e.what());
    return false;
  }
}

} // namespace orv
