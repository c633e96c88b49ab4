/*
 * Fills, copies and publishes the fields of an e-mail description, and splits its comma-separated
 * lists. AddAttachment quotes each path so that SplitQuotedList can later keep a path with a comma
 * in one piece.
 */
#include "app/web/email.h"

#include "core/utility_helper.h"

#include <filesystem>

namespace orv {

ORV_IMPLEMENT_CLASS(TEmail)
void TEmail::DeclareProperties(TClassBuilder<TEmail>& B) {
  B.Field("ToList", &TEmail::ToList);
  B.Field("CCList", &TEmail::CCList);
  B.Field("BCCList", &TEmail::BCCList);
  B.Field("Subject", &TEmail::Subject);
  B.Field("Body", &TEmail::Body);
  B.Field("Attachments", &TEmail::Attachments);
  B.Field("UseHTML", &TEmail::UseHTML);
}

void TEmail::AddAttachment(const std::string& AFilename) {
  std::error_code error;
  if (!std::filesystem::exists(AFilename, error))
    return;
  const std::string item = !AFilename.empty() && AFilename.front() == '"' ? AFilename
                                                                          : "\"" + AFilename + "\"";
  Attachments = Utility::Helper::AppendWithSeparator(Attachments, item, ",");
}

// ProjectItemID is copied too, although it is not among the published properties.
void TEmail::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TEmail*>(Source);
  if (!other)
    return;
  Attachments = other->Attachments;
  Body = other->Body;
  CCList = other->CCList;
  UseHTML = other->UseHTML;
  Subject = other->Subject;
  BCCList = other->BCCList;
  ToList = other->ToList;
  ProjectItemID = other->ProjectItemID;
}

// A quote only toggles the grouping and is dropped, so "a,b.txt", c.txt with the first name quoted
// gives the two parts a,b.txt and c.txt. Blanks at the ends of a part are trimmed even when they
// stood inside the quotes.
std::vector<std::string> SplitQuotedList(const std::string& List) {
  std::vector<std::string> parts;
  std::string current;
  bool quoted = false;
  auto flush = [&] {
    const auto first = current.find_first_not_of(" \t");
    const auto last = current.find_last_not_of(" \t");
    if (first != std::string::npos)
      parts.push_back(current.substr(first, last - first + 1));
    current.clear();
  };
  for (char c : List) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == ',' && !quoted) {
      flush();
      continue;
    }
    current += c;
  }
  // The last part has no comma after it, so it is stored here.
  flush();
  return parts;
}

} // namespace orv
