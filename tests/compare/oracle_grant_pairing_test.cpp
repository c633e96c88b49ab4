// Oracle grants carry no sort key of their own: the merge pairs them by grantee, privilege,
// object and column, so an extra grant in the target is reported alone and revoked, and the
// grants both sides hold are not compared against each other's neighbours.

#include "compare_test_support.h"

#include "compare/compare_result_group.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_table.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// One grant as a test case spells it. Merge turns each row into a TOraclePermission through
// AddGrants, compares the two lists with the real engine and flattens the result into strings, so
// a case is just two row lists and the expected lines. The members point at string literals, so
// copying a row copies no text.
struct TGrant {
  const char* User;
  const char* Privilege;
  const char* Column;
  int32_t ProtectType; // 204 with grant option, 205 plain
};

// The owner and object name come from the table, not from the row, so the table must have both set
// before this is called. Grants are added in the given order, which lets a case hand the two sides
// differently ordered lists.
void AddGrants(TBaseTable& Table, const std::vector<TGrant>& Grants) {
  for (const TGrant& g : Grants) {
    auto grant = std::make_unique<TOraclePermission>();
    grant->User = g.User;
    grant->ActionName = g.Privilege;
    grant->Column = g.Column;
    grant->ProtectType = g.ProtectType;
    grant->Owner = Table.GetOwner();
    grant->Name = Table.GetName();
    Table.Permissions().Add(std::move(grant));
  }
}

/// "<status> <user> <privilege> <column>" per merged entry.
std::vector<std::string> Merge(const std::vector<TGrant>& Source,
                               const std::vector<TGrant>& Target) {
  std::unique_ptr<TSchemaCompareProject> project = test::MakeOracleProject();
  auto source = std::make_unique<TOracle11Schema>();
  auto target = std::make_unique<TOracle11Schema>();
  auto source_table = std::make_unique<TOracleTable>();
  auto target_table = std::make_unique<TOracleTable>();
  // Both tables get the same name and owner, and their grants inherit them. Rows can therefore
  // differ only in user, privilege, column and grant option.
  for (TOracleTable* t : {source_table.get(), target_table.get()}) {
    t->SetName("EMPLOYEES");
    t->SetOwner("HR");
  }
  AddGrants(*source_table, Source);
  AddGrants(*target_table, Target);
  // These references name the tables themselves, not the pointers that hold them, because
  // source_table and target_table are moved away in the next two lines and must not be
  // dereferenced afterwards.
  TBaseTable& s = *source_table;
  TBaseTable& t = *target_table;
  source->Tables().Add(std::move(source_table));
  target->Tables().Add(std::move(target_table));
  // The results point back at grants inside the schemas, and run is declared before parent so that
  // it is destroyed after it.
  test::TCompareRun run(std::move(source), std::move(target), std::move(project));
  TCompareResult parent;
  bool changed = false;
  EXPECT_TRUE(run.Engine->CompareSubList(&s.Permissions(), &t.Permissions(), parent, changed));
  std::vector<std::string> entries;
  // Without a group the list stays empty, which fails every case here because each one expects at
  // least one entry.
  const auto* group = parent.Properties().As<TCompareResultGroup>(0);
  if (!group)
    return entries;
  for (int i = 0; i < group->GetResultCount(); ++i) {
    const TCompareResult* result = group->Result(i);
    // An entry found on one side only has no object on the other, so the target's grant is read
    // when there is no source. For a changed pair the text comes from the source.
    const auto* grant = dynamic_cast<const TPermission*>(result->Source() ? result->Source()
                                                                          : result->Target());
    // The direction is from source to target: osAdded means the grant exists only in the target,
    // osDeleted only in the source.
    const TObjectStatus status = result->Status();
    std::string text = status == TObjectStatus::osSame      ? "same"
                       : status == TObjectStatus::osAdded   ? "target only"
                       : status == TObjectStatus::osDeleted ? "source only"
                                                            : "changed";
    // ProtectType is left out of the text, so 204 against 205 shows up only as the word "changed".
    text += " " + grant->User + " " + grant->ActionName;
    if (!grant->Column.empty())
      text += " " + grant->Column;
    entries.push_back(text);
  }
  return entries;
}

TEST(OracleGrantPairing, GrantsPairByGranteePrivilegeAndColumn) {
  struct TCase {
    const char* Name;
    std::vector<TGrant> Source;
    std::vector<TGrant> Target;
    std::vector<std::string> Expected;
  };
  // Expected lists are compared in order, and that order is the merge's, not the input's: DELETE
  // is the last target row of the first case but its first result.
  const TCase cases[] = {
      {"an extra DELETE in the target stands alone",
       {{"SALES", "SELECT", "", 204}, {"SALES", "UPDATE", "FIRST_NAME", 205}},
       {{"SALES", "SELECT", "", 204},
        {"SALES", "UPDATE", "FIRST_NAME", 205},
        {"SALES", "DELETE", "", 205}},
       {"target only SALES DELETE", "same SALES SELECT", "same SALES UPDATE FIRST_NAME"}},
      {"the column tells two UPDATE grants apart",
       {{"SALES", "UPDATE", "FIRST_NAME", 205}},
       {{"SALES", "UPDATE", "LAST_NAME", 205}},
       {"source only SALES UPDATE FIRST_NAME", "target only SALES UPDATE LAST_NAME"}},
      {"the grantee tells them apart",
       {{"HR_APP", "SELECT", "", 205}},
       {{"SALES", "SELECT", "", 205}},
       {"source only HR_APP SELECT", "target only SALES SELECT"}},
      {"the grant option is a change of the same grant",
       {{"SALES", "SELECT", "", 204}},
       {{"SALES", "SELECT", "", 205}},
       {"changed SALES SELECT"}},
      {"lists in another order still pair",
       {{"SALES", "UPDATE", "FIRST_NAME", 205}, {"SALES", "SELECT", "", 205}},
       {{"SALES", "SELECT", "", 205}, {"SALES", "UPDATE", "FIRST_NAME", 205}},
       {"same SALES SELECT", "same SALES UPDATE FIRST_NAME"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Merge(c.Source, c.Target), c.Expected);
  }
}

} // namespace
} // namespace orv
