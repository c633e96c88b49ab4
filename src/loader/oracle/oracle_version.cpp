/*
 * Classifies a version text by its characters at fixed positions, without parsing numbers.
 */
#include "loader/oracle/oracle_version.h"

namespace orv {

using enum TOracleVersion;

TOracleVersion OracleVersionOf(std::string_view Text) {
  // Past the end this yields '\0', which matches no case, so a bare "11" ends as svoNA.
  const auto at = [&](size_t I) { return I < Text.size() ? Text[I] : '\0'; };
  const char c1 = at(0);
  const char c2 = at(1);
  // Index 3 is the digit after the dot: '2' in "11.2.0.4.0".
  const char c4 = at(3);
  if (c1 == '8')
    return svo8i;
  if (c1 == '9')
    return svo9i;
  if (c1 == '1') {
    switch (c2) {
    case '0': return svo10i;
    case '1':
      if (c4 == '1')
        return svo11i;
      if (c4 == '2')
        return svo11_2i;
      return svoNA;
    case '2': return svo12;
    case '8': return svo18;
    case '9': return svo19;
    default: return svoNA;
    }
  }
  if (c1 == '2' && c2 == '1')
    return svo19;
  return svoNA;
}

} // namespace orv
