#pragma once
// TDataComparePrinter: writes the detail page of one compared table, row by row, from the
// detail template's header and footer and the table's rows.

#include <memory>
#include <string>

namespace orv {

class TBaseProject;
class TDC_Result;
class TPreferences;
struct TDataRowSourceFactory;

class TDataComparePrinter {
public:
  TDataComparePrinter(TBaseProject* AProject, TPreferences* APreferences,
                      std::shared_ptr<const TDataRowSourceFactory> Rows);

  /// Splits the detail template at its first "{%INDEX%}" (the line break after it, CR LF or
  /// LF, dropped). Without the placeholder the whole template is the header.
  void SetDetailsTemplate(const std::string& Template);
  const std::string& Header() const { return FDetailsTemplate; }
  const std::string& Footer() const { return FFooter; }
  /// The main page the detail pages link back to; empty for none.
  std::string MasterFilename;
  /// "Generated on" text.
  std::string GeneratedOn;
  /// The folder the row pictures go to.
  std::string ReportFolder;

  /// Writes the four row pictures into the report folder when "datadiff.png" is missing there.
  void CheckForNeedPNG() const;
  /// Writes the page of CR to SaveFileName (UTF-16 LE with its byte-order mark) and returns
  /// the name; empty when the project is no data comparison, the table has no rows, or the
  /// page cannot be written (nothing is then left behind).
  std::string SetDataDetails(const TDC_Result& CR, const std::string& SaveFileName) const;

private:
  TBaseProject* FProject;
  TPreferences* FSystemSettings;
  std::shared_ptr<const TDataRowSourceFactory> FRows;
  std::string FDetailsTemplate;
  std::string FFooter;
};

/// A link from the page Page to the file Target: relative to Page's folder, each path segment
/// percent-encoded.
std::string RelativeLink(const std::string& Page, const std::string& Target);

} // namespace orv
