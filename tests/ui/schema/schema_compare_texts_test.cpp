// The schema compare tab's definition texts: two SQL Server 2008 tables that both escalate
// locks by table show no lock escalation clause, and the table option the rule changes for the
// text is as it was afterwards.

#include "compare_tab_fixture.h"

#include "compare/compare_result.h"
#include "core/base_object.h"
#include "model/sqlserver/sql_table.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "ui/schema/compare_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

class CompareTextsTest : public test::TCompareTabFixture {
protected:
  /// The window's SQL Server snapshot as a SQL Server 2008 one, its tables 2008 tables.
  fs::path As2008(bool Target) {
    std::ifstream in(SqlPair(Target), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto replace = [&text](const std::string& From, const std::string& To) {
      for (size_t at = text.find(From); at != std::string::npos; at = text.find(From, at + To.size()))
        text.replace(at, From.size(), To);
    };
    replace("Class=\"SQL2000Schema\"", "Class=\"SQL2008Schema\"");
    replace("Class=\"SQLTable\"", "Class=\"SQL2008Table\"");
    replace("Class=\"SQLColumn\"", "Class=\"SQL2008Column\"");
    replace("<ServerVersion>1.0</ServerVersion>", "<ServerVersion>10.0</ServerVersion>");
    // The tables are what the test reads; the views go.
    const size_t views = text.find("<Views>"), end = text.find("</Views>");
    if (views != std::string::npos && end != std::string::npos)
      text.replace(views, end + 8 - views, "<Views/>");
    const fs::path file = fs::path(FProjects) / (Target ? "target2008.xml" : "source2008.xml");
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
};

TEST_F(CompareTextsTest, TwoTablesThatEscalateByTableShowNoLockEscalationAndTheOptionStaysAsItWas) {
  TfSchemaCompare* form = RunPair("Lock escalation", As2008(false), As2008(true));
  ASSERT_NE(form, nullptr);
  ASSERT_FALSE(form->IsPending()) << FEntry->AlertMsg;
  const TCompareResult* both = nullptr;
  for (const auto& row : form->Rows().AllRows())
    if (row->CResult && dynamic_cast<const TSQL2008Table*>(row->CResult->Source()) &&
        dynamic_cast<const TSQL2008Table*>(row->CResult->Target()))
      both = row->CResult;
  ASSERT_NE(both, nullptr) << "a table both sides hold, as 2008 tables";
  auto* source = const_cast<TSQL2008Table*>(dynamic_cast<const TSQL2008Table*>(both->Source()));
  auto* target = const_cast<TSQL2008Table*>(dynamic_cast<const TSQL2008Table*>(both->Target()));
  TBaseTableOptions* options = form->Project()->Options()->TableOptions();
  ASSERT_NE(options, nullptr);
  const struct {
    TLockEscalation Source, Target;
    bool UserIgnores;
    bool Clause;
  } cases[] = {
      {TLockEscalation::leTable, TLockEscalation::leTable, false, false},
      {TLockEscalation::leAuto, TLockEscalation::leTable, false, true},
      {TLockEscalation::leAuto, TLockEscalation::leTable, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.Source) << " " << c.UserIgnores);
    source->LockEscalation = c.Source;
    target->LockEscalation = c.Target;
    options->IgnoreLockEscalation = c.UserIgnores;
    const std::string text = form->ObjectDefinition(both, /*FromTarget=*/false);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("LOCK_ESCALATION") != std::string::npos, c.Clause) << text;
    EXPECT_EQ(options->IgnoreLockEscalation, c.UserIgnores) << "the option is put back";
  }
}

// A result side that is no schema object and no definition cannot be described: the text says
// so in place of a definition, for either side, and an absent side gives no text.
TEST_F(CompareTextsTest, ASideThatIsNeitherADefinitionNorASchemaObjectSaysItCannotBeDescribed) {
  TfSchemaCompare* form = RunPair("Undescribable", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  ASSERT_FALSE(form->IsPending()) << FEntry->AlertMsg;
  TBasicObject plain;
  TCompareResult result;
  result.SetSource(&plain);
  const std::string said = "Internal Error: Cannot calculate the schema definition for this object type";
  EXPECT_EQ(form->ObjectDefinition(&result, /*FromTarget=*/false), said);
  EXPECT_EQ(form->ObjectDefinition(&result, /*FromTarget=*/true), "");
  result.SetTarget(&plain);
  EXPECT_EQ(form->ObjectDefinition(&result, /*FromTarget=*/true), said);
  EXPECT_EQ(form->ObjectDefinition(nullptr, /*FromTarget=*/false), "");
  result.SetSource(nullptr);
  result.SetTarget(nullptr);
}

} // namespace
} // namespace orv::ui
