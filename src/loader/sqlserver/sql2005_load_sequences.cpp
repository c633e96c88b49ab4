// TSQL2005Load: search property lists with their properties, row-level security policies with
// their predicates, and sequences.

#include "loader/sqlserver/sql2005_load.h"

#include "core/diagnostics.h"
#include "loader/sqlserver/sql2005_database_text.h"
#include "loader/sqlserver/sql2005_family_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"

#include <fmt/format.h>

#include <charconv>

namespace orv {

namespace {

// Reads one statement per family from the connection's shared query and builds model objects from
// its rows. Property lists and security policies spread one parent over several rows, so both
// loops rely on the rows of a parent standing next to each other. Sequences take one row each, and
// their 64-bit values pass through ParseInt64, which gives nothing unless the whole text is a
// number in range. A cancelled run sets StopLoad besides returning false, and an exception that
// leaves a row loop goes to FailFamily.
std::optional<int64_t> ParseInt64(const std::string& Text) {
  int64_t value = 0;
  const char* end = Text.data() + Text.size();
  // from_chars doesn't throw, ignores the locale and skips no leading blanks.
  const auto [ptr, ec] = std::from_chars(Text.data(), end, value);
  // Two checks are needed. The error code catches an empty text and an overflow such as
  // 9223372036854775808; the end pointer catches leftovers, as in "12.5", where parsing stops at
  // the point with 12 already read.
  if (ec != std::errc() || ptr != end)
    return std::nullopt;
  return value;
}

} // namespace

bool TSQL2005Load::LoadSearchPropertyLists() {
  TraceFamily(TSQL2005Trace::trSearchPropertyLists);
  if (FConnect->IsStopLoad("SearchPropertyList"))
    return true;
  bool result = true;
  try {
    // The count serves as the total for the progress display and saves the larger statement when
    // it is 0. No object filter is passed to it, so it may exceed the number of lists that are
    // loaded.
    const int32_t total =
        CountProbe(SQLDatabaseCounts::kSearchPropertyLists);
    if (total == 0)
      return true;
    OpenLines(SearchPropertyListsStatement(ObjFilter("pl.name", "dp.name", "searchpropertylist")));
    TGeneralQuery& query = *FConnect->FQ();
    uint32_t counter = 1;
    while (!query.Eof()) {
      // The counter starts at 1 and rises once per list, so cancelling is checked before every
      // second list, not per property row.
      if (counter % 2 == 0 && CancelProcess("Loading Search Property Lists", counter, total)) {
        // The load does not look at this family's result: the stop flag ends it.
        StopLoad = true;
        result = false;
        break;
      }
      ++counter;
      auto owned = std::make_unique<TSearchPropertyList>();
      // The reference outlives the move below, which empties the owning pointer but leaves the
      // object where it is.
      TSearchPropertyList& list = *owned;
      list.SetID(Int(0, 0));
      list.SetName(Str(1, TErrorState::esBad,
                       fmt::format("ID is Null in Search Property Name for ID {}", list.ID())));
      list.SetPrincipal(Str(2));
      SqlSchema().SearchPropertyList().Add(std::move(owned));
      // This loop moves the query for the outer one, which has no Next of its own. With list IDs
      // 7, 7, 9 it takes both rows of 7 and leaves the query on the row of 9.
      for (; !query.Eof() && Int(0, -1) == list.ID(); query.Next()) {
        // A row without a property ID adds no item, so a list can be loaded with no properties.
        // The continue still advances the query.
        if (IsNull(5))
          continue;
        auto item = std::make_unique<TSearchPropertyItem>();
        item->SetID(Int(5, 0));
        item->SetName(Str(6, TErrorState::esBad, "Name is Null in Search Property name"));
        item->PropertySetGUID =
            Str(7, TErrorState::esBad, "Property Set GUID is Null in Search Property name");
        item->PropertyIntID = Int(8, 0);
        item->Description = Str(9);
        list.SearchProperties().Add(std::move(item));
      }
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Search Property Lists");
  }
  return result;
}

bool TSQL2005Load::LoadSecurityPolicies() {
  if (FConnect->IsStopLoad("Security Policy"))
    return true;
  bool result = true;
  try {
    OpenLines(SecurityPoliciesStatement(ObjFilter("spo.name", "s.name", "securitypolicy")));
    TGeneralQuery& query = *FConnect->FQ();
    // Points at the policy added last, which the model owns; it is null until the first row has
    // been read.
    TSQLSecurityPolicy* policy = nullptr;
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Security Policy", counter, 10)) {
        // The load does not look at this family's result: the stop flag ends it.
        StopLoad = true;
        result = false;
        break;
      }
      ++counter;
      const int32_t id = Int(0, 0);
      // A policy's rows share its object id. Grouping by name alone would merge two policies
      // of the same name in two schemas into one, and the script would lose one of them.
      if (!policy || policy->ID() != id) {
        auto owned = std::make_unique<TSQLSecurityPolicy>();
        owned->SetID(id);
        owned->SetName(Str(1, TErrorState::esBad, "Name is Null in Security Policy"));
        owned->SetOwner(Str(2));
        owned->PolicyType = Str(3);
        owned->IsEnabled = Bool(4);
        owned->IsNFR = Bool(5);
        owned->UsesDBCollation = Bool(6);
        owned->IsSchemBinding = Bool(7);
        owned->SetDefinition({});
        // Taken before the move, since the owning pointer is empty afterwards and the predicates
        // of later rows still need the policy.
        policy = owned.get();
        SqlSchema().SecurityPolicy().Add(std::move(owned));
      }
      // Runs for each row, including the one that has just opened a policy: IDs 5, 5, 8 give
      // policy 5 two predicates and policy 8 one.
      auto predicate = std::make_unique<TSQLSecurityPredicates>();
      predicate->PredicateValue = StripOuterParentheses(Str(8));
      predicate->PredicateType = Int(9, 0);
      predicate->PredicteOper = Int(10, 0);
      predicate->BoundName = Str(11);
      predicate->BoundOwner = Str(12);
      policy->Predicates().Add(std::move(predicate));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Security Policy");
  }
  return result;
}

// One sequence with an unreadable number is left out and makes the result false, but the loop goes
// on and the remaining sequences are still loaded.
bool TSQL2005Load::LoadSequences() {
  TraceFamily(TSQL2005Trace::trSequences);
  if (FConnect->IsStopLoad("Sequence"))
    return true;
  bool result = true;
  try {
    OpenLines(SequencesStatement(ObjFilter("s.name", "ss.name", "sequence")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Sequences", counter, 10)) {
        // The load does not look at this family's result: the stop flag ends it.
        StopLoad = true;
        result = false;
        break;
      }
      ++counter;
      auto sequence = std::make_unique<TSequence>();
      sequence->SetID(Int(0, 0));
      sequence->SetName(Str(1, TErrorState::esBad,
                            fmt::format("Name is Null Sequence ID {}", sequence->ID())));
      sequence->SetOwner(Str(2, TErrorState::esIgnore, {}, sequence->GetName()));
      sequence->SetPrincipal(Str(17));
      if (!IsNull(3))
        try {
          sequence->SetModified(query.FieldAsDateTime(3, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "A sequence's modified date could not be read");
        }
      // A value the model cannot hold is never kept as another number.
      bool readable = true;
      // Null and unreadable are handled differently. A null adds an alert, leaves the target at
      // its initial value and keeps the sequence; a text that doesn't parse marks the whole
      // sequence as not loadable.
      const auto read64 = [&](int Column, const char* Label, int64_t& Target) {
        if (IsNull(Column)) {
          AddAlert(fmt::format("{} is Null in Sequence {}", Label, sequence->GetName()),
                   TErrorState::esBad, "");
          return;
        }
        // Read as text because a sequence may be based on a decimal type wider than 64 bits.
        // 9223372036854775807 is accepted, and one more is refused.
        const std::string text = Str(Column);
        if (const std::optional<int64_t> value = ParseInt64(text)) {
          Target = *value;
          return;
        }
        AddAlert(fmt::format("{} {} of sequence {}.{} is outside the 64-bit range: the "
                             "sequence is not loaded",
                             Label, text, sequence->GetOwner(), sequence->GetName()),
                 TErrorState::esBad, "Sequences");
        // Sets only the flag, so the columns after this one are still read and each bad value gets
        // its own alert.
        readable = false;
      };
      read64(6, "StartValue", sequence->StartValue);
      read64(7, "Increment", sequence->Increment);
      read64(8, "Minimum", sequence->Minimum);
      read64(9, "Maximum", sequence->Maximum);
      sequence->IsCycling = Bool(10);
      sequence->IsCache = Bool(11);
      sequence->CacheSize = Int(12, 0);
      // The present value is passed as the fallback, so a null column doesn't replace the model's
      // default with an empty text.
      sequence->SysType = Str(18, TErrorState::esIgnore, {}, sequence->SysType);
      sequence->UserType = Str(19, TErrorState::esIgnore, {}, sequence->UserType);
      // Joins two columns into one text: 18 and 0 become "18, 0".
      sequence->Size = Str(13) + ", " + Str(14);
      read64(15, "CurrentValue", sequence->CurrentValue);
      sequence->IsExhausted = Bool(16);
      // Tested once all columns are read. The continue drops the sequence before it reaches the
      // model and moves on to the next row.
      if (!readable) {
        result = false;
        continue;
      }
      SqlSchema().Sequences().Add(std::move(sequence));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Sequences");
  }
  return result;
}

} // namespace orv
