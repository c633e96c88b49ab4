/*
 * Pins down what is known about each options type without creating any option object: its text,
 * its default file name and whether a set may take it. The first test checks chosen types against
 * a table, and the second walks all ordinals to count the default files.
 */
#include "project/option_types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orv {

TEST(OptionTypes, TextsAndDefaultFiles) {
  struct TCase {
    TOptionsType Type;
    const char* Text;
    const char* File;
    bool Settable;
  };
  // Having a text, having a file and being settable are separate facts. otNone has a text but
  // cannot be set, and otMySQLSSComp can be set without text or file.
  const TCase cases[] = {
      {TOptionsType::otNone, "Type of options is not defined", "", false},
      {TOptionsType::otSSView, "SQL Server View", "Larch_GO_SSView.xml", true},
      {TOptionsType::otOraView, "Oracle View", "Larch_GO_ORView.xml", true},
      {TOptionsType::otMySQLView, "MySQL View", "Larch_GO_MYView.xml", true},
      {TOptionsType::otSSComp, "SQL Server Compare", "Larch_GO_SSComp.xml", true},
      {TOptionsType::otOraComp, "Oracle Compare", "Larch_GO_ORComp.xml", true},
      {TOptionsType::otMySQLComp, "MySQL Compare", "Larch_GO_MYComp.xml", true},
      {TOptionsType::otSSDataComp, "SQL Server Data Compare", "Larch_GO_SSDComp.xml", true},
      {TOptionsType::otOraDataComp, "Oracle Data Compare", "Larch_GO_ORDComp.xml", true},
      {TOptionsType::otMySQLDataComp, "MySQL Data Compare", "Larch_GO_MYDComp.xml", true},
      {TOptionsType::otSSOraComp, "SQL Server and Oracle Compare", "Larch_GO_SOComp.xml", true},
      {TOptionsType::otSSMySQLComp, "SQL Server and MySQL Compare", "Larch_GO_SMComp.xml", true},
      {TOptionsType::otOraMySQLComp, "Oracle and MySQL Compare", "Larch_GO_OMComp.xml", true},
      {TOptionsType::otSSOraDataComp, "SQL Server and Oracle Data Compare", "Larch_GO_SODComp.xml",
       true},
      {TOptionsType::otSSMySQLDataComp, "SQL Server and MySQL Data Compare", "Larch_GO_SMDComp.xml",
       true},
      {TOptionsType::otOraMySQLDataComp, "Oracle and MySQL Data Compare", "Larch_GO_OMDComp.xml",
       true},
      {TOptionsType::otOraSSComp, "Oracle Compare and SQL Server Compare", "Larch_GO_SOComp.xml",
       true},
      {TOptionsType::otMySQLSSComp, "", "", true},
      {TOptionsType::otMySQLOraComp, "", "", true},
      {TOptionsType::otOraSSDataComp, "", "", false},
      {TOptionsType::otMySQLOraDataComp, "", "", false},
      {TOptionsType::otPGView, "PostgreSQL View", "Larch_GO_PGView.xml", true},
      {TOptionsType::otPGComp, "PostgreSQL Compare", "Larch_GO_PGComp.xml", true},
      {TOptionsType::otPGDataComp, "PostgreSQL Data Compare", "Larch_GO_PGDComp.xml", true},
      {TOptionsType::otSSPGComp, "", "", false},
      {TOptionsType::otPGMySQLDataComp, "", "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Type));
    EXPECT_EQ(OptionsTypeText(c.Type), c.Text);
    EXPECT_EQ(DefaultOptionsFileName(c.Type), c.File);
    EXPECT_EQ(IsSettableOptionsType(c.Type), c.Settable);
  }
  EXPECT_EQ(EnumInfoOf<TOptionsType>().Count(), 37);
  // Options files store the type as its ordinal, so inserting or moving an enumerator would change
  // the meaning of files already saved.
  EXPECT_EQ(Ord(TOptionsType::otPGView), 22);
  EXPECT_EQ(EnumName(TOptionsType::otPGMySQLDataComp), "otPGMySQLDataComp");
}

TEST(OptionTypes, EighteenDefaultFilesServeNineteenTypes) {
  std::set<std::string> files;
  int with_file = 0;
  // The bound equals the enumerator count checked in the test above and has to grow with it, or
  // new types would go uncounted.
  for (int i = 0; i < 37; ++i) {
    const std::string& f = DefaultOptionsFileName(static_cast<TOptionsType>(i));
    if (f.empty())
      continue;
    ++with_file;
    files.insert(f);
  }
  // One more type than files, because otSSOraComp and otOraSSComp both use Larch_GO_SOComp.xml and
  // the std::set keeps that name once.
  EXPECT_EQ(with_file, 19);
  EXPECT_EQ(files.size(), 18u);
}

} // namespace orv
