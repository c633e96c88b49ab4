/*
 * Maps a server's product version text and edition to a version class, gives the display texts for
 * version classes and driver types, and answers whether a class belongs to a named set. The
 * functions share no state. A class comes out of ClassifySQLServerVersion, which reads the leading
 * number through MajorVersion, and is then passed by value to the text and set functions.
 */
#include "loader/sqlserver/sql_server_version.h"

#include "core/text_compare.h"

#include <algorithm>
#include <cctype>

namespace orv {

using enum TSQLServerVersion;

// Reads digits from the first nonblank character up to the first other one, so "15.0.2000.5" gives
// 15. Without leading digits the result is 0, which has no case in the classification and so ends
// as svNA; for a blank text pos is npos and the loop does not start.
static int MajorVersion(const std::string& ProductVersion) {
  size_t pos = ProductVersion.find_first_not_of(" \t\r\n");
  int major = 0;
  for (; pos < ProductVersion.size() && std::isdigit(static_cast<unsigned char>(ProductVersion[pos]));
       ++pos) {
    major = major * 10 + (ProductVersion[pos] - '0');
    // Checked after each digit, so major never gets beyond 1000 * 10 + 9 and a long run of digits
    // cannot overflow the int.
    if (major > 1000)
      return 0;
  }
  return major;
}

// IsAzure is only ever set to true here, so the caller must initialise it. An empty ProductVersion
// returns before Edition is looked at and leaves the flag as it was.
TSQLServerVersion ClassifySQLServerVersion(const std::string& ProductVersion,
                                           const std::string& Edition, bool& IsAzure) {
  if (ProductVersion.empty())
    return svNA;
  const int major = MajorVersion(ProductVersion);
  // Must come before the switch, because major 12 stands for two products: with an Azure edition
  // it is svAZ12, otherwise sv14. An Azure edition with an unreadable version still gives svAZ,
  // not svNA.
  if (LowerCaseAscii(Edition).find("azure") != std::string::npos) {
    IsAzure = true;
    return major == 12 ? svAZ12 : svAZ;
  }
  // 12 is SQL Server 2014; 2012 is 11.
  switch (major) {
  case 7: return sv7;
  case 8: return sv8;
  case 9: return sv9;
  case 10: return sv10;
  case 11: return sv11;
  case 12: return sv14;
  case 13: return sv16;
  case 14: return sv17;
  case 15: return sv19;
  case 16: return sv22;
  case 17: return sv25;
  default: return svNA;
  }
}

std::string SQLServerVersionText(TSQLServerVersion Version) {
  switch (Version) {
  case svNA: return "Unknown Server";
  case sv7: return "SQL Server 7.0";
  case sv8: return "SQL Server 2000";
  case sv9: return "SQL Server 2005";
  case svAZ: return "Windows Azure SQL Database";
  case sv10: return "SQL Server 2008";
  case svAZ12: return "Windows Azure SQL Database V12";
  case sv11: return "SQL Server 2012";
  case sv14: return "SQL Server 2014";
  case sv16: return "SQL Server 2016";
  case sv17: return "SQL Server 2017";
  case sv19: return "SQL Server 2019";
  case sv22: return "SQL Server 2022";
  case sv25: return "SQL Server 2025";
  }
  return "Unknown Server";
}

std::string ADODriverTypeText(TADODriverType DriverType) {
  switch (DriverType) {
  case TADODriverType::adtUnknown: return "Unknown";
  case TADODriverType::adtOLEDB: return "Default OLE DB";
  case TADODriverType::adtNative10: return "Native Client 10";
  case TADODriverType::adtNative11: return "Native Client 11";
  case TADODriverType::adtNative12: return "Native Client 12";
  case TADODriverType::adtMSOLEDB: return "Microsoft OLE DB";
  }
  return "Unknown";
}

static bool OneOf(TSQLServerVersion Version, std::initializer_list<TSQLServerVersion> Members) {
  return std::find(Members.begin(), Members.end(), Version) != Members.end();
}

// Membership is listed, not derived from the order of the enumerators, so a new version has to be
// added to each list it belongs to. svNA, sv7 and sv8 are in no set, svAZ is only in
// vs10AndLaterWithAZ, and svAZ12 is in each AndLater set, whatever its number, but in no
// OnPremises one.
bool InVersionSet(TSQLServerVersion V, TSQLVersionSet Set) {
  switch (Set) {
  case TSQLVersionSet::vsAllButAZ:
    return OneOf(V, {sv9, sv10, svAZ12, sv11, sv14, sv16, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs9OnPremises:
    return OneOf(V, {sv9, sv10, sv11, sv14, sv16, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs10AndLater:
    return OneOf(V, {sv10, svAZ12, sv11, sv14, sv16, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs10AndLaterWithAZ:
    return OneOf(V, {svAZ, sv10, svAZ12, sv11, sv14, sv16, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs10OnPremises:
    return OneOf(V, {sv10, sv11, sv14, sv16, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs11AndLater:
    return OneOf(V, {svAZ12, sv11, sv14, sv16, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs11OnPremises:
    return OneOf(V, {sv11, sv14, sv16, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs14AndLater:
    return OneOf(V, {svAZ12, sv14, sv16, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs14OnPremises:
    return OneOf(V, {sv14, sv16, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs16AndLater:
    return OneOf(V, {svAZ12, sv16, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs17AndLater:
    return OneOf(V, {svAZ12, sv17, sv19, sv22, sv25});
  case TSQLVersionSet::vs19AndLater:
    return OneOf(V, {svAZ12, sv19, sv22, sv25});
  case TSQLVersionSet::vs22AndLater:
    return OneOf(V, {svAZ12, sv22, sv25});
  case TSQLVersionSet::vs22OnPremises:
    return OneOf(V, {sv22, sv25});
  // Not a range: sv22 is left out although svAZ12 is in.
  case TSQLVersionSet::vs25AndAZ12:
    return OneOf(V, {svAZ12, sv25});
  }
  return false;
}

} // namespace orv
