/*
 * Sorts a server's version text into a TMySQLVersion by looking at single characters; no number is
 * parsed.
 */
#include "loader/mysql/mysql_server_class.h"

#include "core/text_compare.h"

namespace orv {

bool IsMariaDBVersionText(std::string_view FullVersionText) {
  return ContainsText(FullVersionText, "-MariaDB");
}

// Minor is the text's third character: "5.7.44" gives '7' and ends at svMy57, as does any
// character without a case, including the '\0' passed for a bare "5.".
static TMySQLVersion FiveSeries(char Minor) {
  switch (Minor) {
  case '0':
    return TMySQLVersion::svMy50;
  case '1':
    return TMySQLVersion::svMy51;
  case '5':
    return TMySQLVersion::svMy55;
  case '6':
    return TMySQLVersion::svMy56;
  }
  return TMySQLVersion::svMy57;
}

TMySQLVersion ClassifyMySQLVersion(std::string_view VersionText, bool IsMariaDB,
                                   TMySQLVersion Previous) {
  if (IsMariaDB)
    return TMySQLVersion::svMaria;
  // A lone "8" is too short to classify and keeps Previous.
  if (VersionText.size() < 2)
    return Previous;
  const char major = VersionText[0];
  if (major == '5')
    return FiveSeries(VersionText.size() > 2 ? VersionText[2] : '\0');
  // Only the first character counts as the major version: 8.0 and 9.1 are one class.
  if (major >= '6' && major <= '9')
    return TMySQLVersion::svMy8;
  return Previous;
}

} // namespace orv
