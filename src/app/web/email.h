#pragma once
// TEmail: one e-mail description (recipients, subject, body, attachment files), persisted by its
// published properties.

#include "core/rtti.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

class TEmail : public TPersistent {
  ORV_CLASS(TEmail, TPersistent)
public:
  TEmail() = default;

  std::string ToList;
  std::string CCList;
  std::string BCCList;
  std::string Subject;
  std::string Body;
  /// Each path in double quotes, separated by commas without blanks.
  std::string Attachments;
  bool UseHTML = true;
  int32_t ProjectItemID = -1;

  /// Appends an existing file to Attachments (quoted unless it already starts with a quote);
  /// a missing file changes nothing.
  void AddAttachment(const std::string& AFilename);
  /// Copies the message fields of another TEmail; any other source is ignored.
  void Assign(const TPersistent* Source) override;
};

/// The parts of a comma-separated list in which double quotes group a part (quotes removed,
/// parts trimmed, empty parts dropped).
std::vector<std::string> SplitQuotedList(const std::string& List);

} // namespace orv
