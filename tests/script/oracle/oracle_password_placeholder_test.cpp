// The Oracle user writer and the Oracle loader share one placeholder setting for passwords the
// loader could not or would not read: a user carrying the project's own placeholder is never
// written with that text as its password, even when stored hashes are asked for.

#include "oracle_script_fixture.h"

#include "script/oracle/oracle_code_scripts.h"
#include "script/oracle/oracle_script_services.h"

#include "model/oracle/oracle_security.h"
#include "project/ora_options.h"
#include "project/options.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

TEST(TOraclePasswordPlaceholder, TheProjectsOwnPlaceholdersAreNeverWrittenAsPasswords) {
  InstallOracleScriptServices();
  TOraHR hr;
  TOraRun run(&hr.Schema);
  auto* preferences = dynamic_cast<TOraLoadOptions*>(run.Options->LoadOptions());
  ASSERT_NE(preferences, nullptr);
  preferences->KeepPasswordHashes = true;
  preferences->PlaceholderPassword = "<none>";
  preferences->UnreadPasswordText = "<hidden>";
  struct TCase {
    const char* Password;
    bool Written;
  };
  for (const TCase& c : {TCase{"<none>", false}, TCase{"<hidden>", false}, TCase{"S:ABCDEF0123", true}}) {
    SCOPED_TRACE(c.Password);
    TOracleUser scott;
    scott.SetName("SCOTT");
    scott.Password = c.Password;
    auto writer = run.Make<TOracleUserScript>(&scott, TGenScriptMode::gsmScripter);
    writer->Describe();
    const std::string text = OraAllText(*writer);
    EXPECT_EQ(text.find(c.Password) != std::string::npos, c.Written) << text;
    EXPECT_EQ(text.find("IDENTIFIED BY VALUES") != std::string::npos, c.Written) << text;
  }
}

} // namespace
} // namespace orv::test
