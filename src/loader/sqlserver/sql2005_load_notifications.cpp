// TSQL2005Load: event notifications, full-text stoplists with their words, plan guides and
// Service Broker conversation priorities.

#include "loader/sqlserver/sql2005_load.h"

#include "core/diagnostics.h"
#include "loader/sqlserver/sql2005_database_text.h"
#include "loader/sqlserver/sql2005_family_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_row_reader.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_schema_versions.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace orv {

namespace {

/// A stoplist lacking fewer system words than this is told as the system list with changes.
constexpr int32_t kSystemListThreshold = 7000;

// Maps the catalog's scope code to the model's type. An unknown code, say 4, gives an empty
// optional instead of a default, so LoadPlanGuides can report the guide and not script it under
// the wrong type.
std::optional<TScopeType> ScopeOf(int32_t Code) {
  switch (Code) {
  case 1: return TScopeType::stObject;
  case 2: return TScopeType::stSQL;
  case 3: return TScopeType::stTemplate;
  default: return std::nullopt;
  }
}

// Reads every row of Words into List as stopwords of Stoplist.
void ReadStopwords(TGeneralQuery& Words, const std::vector<std::string>& Lines,
                   TSQLStoplist& Stoplist, TBaseList& List, bool Dropped,
                   const std::function<void(const std::string&)>& NullWord) {
  // The same query object serves several statements in turn, so it is closed and its old
  // parameters are dropped before the new text is set.
  Words.Close();
  Words.ClearParams();
  Words.SetSQL(JoinCatalogLines(Lines));
  Words.Open();
  const TSQLRowReader row{Words};
  for (; !Words.Eof(); Words.Next()) {
    auto word = std::make_unique<TSQLStopword>();
    // The word carries the id of its stoplist, not one of its own.
    word->SetID(Stoplist.ID());
    // A null word is reported through the callback but still added to the list, so the count of
    // words matches the rows read.
    if (row.Null(0))
      NullWord(fmt::format("Stoplist word is Null for {}", Stoplist.GetName()));
    word->Word = row.Text(0);
    word->LanguageID = row.Int(1);
    word->Dropped = Dropped;
    word->OwnerName = Stoplist.DisplayName();
    List.Add(std::move(word));
  }
  Words.Close();
}

} // namespace

// First learns the broker identity of the current database, then reads the notifications and marks
// those that point at this same broker. Several rows may form one notification; the map finds the
// one already built when a further event row arrives.
bool TSQL2005Load::LoadEventNotifications() {
  TraceFamily(TSQL2005Trace::trEventNotifications);
  if (FConnect->IsStopLoad("EventNotification"))
    return true;
  bool result = true;
  try {
    std::string broker;
    // The database name is bound, never pasted into the statement.
    TGeneralQuery& probe = *FConnect->FQ();
    // The probe is the connection's own query, the one that Str reads from below. It must be
    // closed again before the notifications are opened on it.
    probe.Close();
    probe.ClearParams();
    probe.SetSQL(BrokerIdentityStatement());
    probe.AddParam(db::TDbValue(SqlSchema().DatabaseName));
    probe.Open();
    if (!FConnect->FQ()->Eof()) {
      broker = Str(0, TErrorState::esBad,
                   "Database Service Broker Count is Null in Database Service Broker");
      // The identity may come wrapped in braces, and {AB12} becomes AB12 so that it can equal the
      // broker instance compared further down. The size test comes first because front and back
      // are undefined on an empty string.
      if (broker.size() >= 2 && broker.front() == '{' && broker.back() == '}')
        broker = broker.substr(1, broker.size() - 2);
    }
    FConnect->FQ()->Close();
    OpenLines(EventNotificationsStatement(ObjFilter("en.name", "dp.name", "eventnotification")));
    TGeneralQuery& query = *FConnect->FQ();
    // The catalog gives one row per event type of a notification. SQL Server takes one
    // notification of a name in its scope, created FOR all its events: a notification per
    // row would script a second CREATE of the same name, which fails (or, guarded, is skipped
    // and loses its events). The rows of one object id are one notification, its events
    // listed in name order so that two loads of the same notification compare alike.
    std::map<int32_t, std::pair<TEventNotification*, std::vector<std::string>>> by_id;
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Event Notifications", counter)) {
        result = false;
        break;
      }
      // For a known id just the event in column 10 is taken; the other columns were stored from
      // the first row. The rows of one notification need not be adjacent.
      if (const auto known = by_id.find(Int(0, 0)); known != by_id.end()) {
        auto& [loaded, events] = known->second;
        events.push_back(Str(10, TErrorState::esBad,
                             fmt::format("Event Type is Null in {}", loaded->GetName())));
        // The list is sorted and the text rebuilt from scratch for each added event. With
        // CREATE_TABLE stored and ALTER_TABLE arriving, EventType becomes ALTER_TABLE,
        // CREATE_TABLE.
        std::sort(events.begin(), events.end());
        loaded->EventType.clear();
        for (const std::string& event : events)
          loaded->EventType += (loaded->EventType.empty() ? "" : ", ") + event;
        continue;
      }
      auto notification = std::make_unique<TEventNotification>();
      notification->SetID(Int(0, 0));
      notification->SetName(Str(1, TErrorState::esBad,
                                fmt::format("Name is Null in Event Notifications ID {}",
                                            notification->ID())));
      const std::string& name = notification->GetName();
      notification->SetPrincipal(
          Str(2, TErrorState::esBad, fmt::format("Principal is Null in {}", name)));
      if (!IsNull(3))
        try {
          notification->SetModified(query.FieldAsDateTime(3, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "An event notification's modified date could not be read");
        }
      // A parent id of 0 stands for the database as a whole; other values mean a narrower scope,
      // for which the queue name and owner are read next.
      notification->DatabaseScope = Int(4, 0) == 0;
      notification->QueueName = Str(5);
      notification->QueueOwner = Str(6);
      notification->ServiceName =
          Str(7, TErrorState::esBad, fmt::format("Service Name is Null in {}", name));
      notification->BrokerInstance =
          Str(8, TErrorState::esBad, fmt::format("Broker Instance is Null in {}", name));
      // Just the presence of a value in column 9 counts; the value itself is not kept.
      notification->FanIn = !IsNull(9);
      notification->EventType =
          Str(10, TErrorState::esBad, fmt::format("Event Type is Null in {}", name));
      // The comparison is exact, which is why the braces were removed from the probed identity.
      notification->CurrentDatabase = notification->BrokerInstance == broker;
      notification->SetDefinition({});
      // Must come before the move on the next line, after which notification is empty. The map
      // holds a plain pointer while the schema owns the object, so it may be used just while the
      // schema keeps the notification.
      by_id[notification->ID()] = {notification.get(), {notification->EventType}};
      SqlSchema().EventNotifications().Add(std::move(notification));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Event Notifications");
  }
  return result;
}

// Reads the stoplists on the connection's query and the words of each on a second query, because
// the first is still in the middle of its rows. Each stoplist is stored either as the system list
// with changes or as a full list of words.
bool TSQL2005Load::LoadFullTextStoplists() {
  TraceFamily(TSQL2005Trace::trFullTextStoplists);
  if (FConnect->IsStopLoad("StopList"))
    return true;
  bool result = true;
  std::unique_ptr<TGeneralQuery> words;
  // Declared after words, so it is destroyed before it, and the closer still finds the query alive
  // on every way out, exceptions included. It is built while words is still null.
  const TQueryCloser close_words(words);
  try {
    OpenLines({SQLDatabaseCounts::kStoplists});
    const int32_t total = FConnect->FQ()->Eof()
                              ? 0
                              : Int(0, 0, TErrorState::esBad, "FullText Stoplists Count is Null ");
    FConnect->FQ()->Close();
    if (total == 0)
      return true;
    words = FConnect->CreateQuery();
    if (!words) {
      AddAlert("No second query could be made to read the stoplist words", TErrorState::esBad,
               "Stop Lists");
      return false;
    }
    OpenLines(StoplistsStatement(ObjFilter("sl.name", "dp.name", "stoplist")));
    const auto null_word = [&](const std::string& Message) {
      AddAlert(Message, TErrorState::esBad, "Value Assign");
    };
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Stoplists", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto stoplist = std::make_unique<TSQLStoplist>();
      stoplist->SetID(Int(0, 0));
      stoplist->SetName(
          Str(1, TErrorState::esBad, fmt::format("Name is Null in StopList ID {}", stoplist->ID())));
      stoplist->SetPrincipal(
          Str(2, TErrorState::esBad, fmt::format("Principal is Null in {}", stoplist->GetName())));
      if (!IsNull(3))
        try {
          stoplist->SetModified(query.FieldAsDateTime(3, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "A stoplist's modified date could not be read");
        }
      // Counts the system words that this stoplist lacks. No row or a null count is taken as 0,
      // which leads to the system-list form below.
      words->Close();
      words->ClearParams();
      words->SetSQL(JoinCatalogLines(MissingSystemStopwordsStatement(stoplist->ID())));
      words->Open();
      const int32_t missing =
          words->Eof() || words->FieldIsNull(0) ? 0 : words->FieldAsInt(0, 0);
      words->Close();
      // With 12 words missing, the list is stored as the system list, with those dropped and its
      // own additions kept apart. With 9000 missing, its words are read in full. Exactly 7000 also
      // takes the full form, because the test is strict.
      if (missing < kSystemListThreshold) {
        stoplist->UseSystemList = true;
        TraceFamily(TSQL2005Trace::trStopwordList);
        ReadStopwords(*words, DeletedStopwordsStatement(stoplist->ID()), *stoplist,
                      stoplist->DeletedStopwords(), /*Dropped=*/true, null_word);
        TraceFamily(TSQL2005Trace::trStopwordList);
        ReadStopwords(*words, AddedStopwordsStatement(stoplist->ID()), *stoplist,
                      stoplist->AddedStopwords(), /*Dropped=*/false, null_word);
      } else {
        // Here all words go into AddedStopwords and UseSystemList is left unset, so the list
        // stands on its own.
        TraceFamily(TSQL2005Trace::trStopwordList);
        ReadStopwords(*words, StopwordsStatement(stoplist->ID()), *stoplist,
                      stoplist->AddedStopwords(), /*Dropped=*/false, null_word);
      }
      stoplist->SetDefinition({});
      SqlSchema().Stoplists().Add(std::move(stoplist));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Stop Lists");
  }
  return result;
}

// Reads each plan guide and then builds its definition from the fields just filled. A guide with
// an unknown scope type is left out and makes the whole result false, while the loop goes on and
// still loads the others.
bool TSQL2005Load::LoadPlanGuides() {
  TraceFamily(TSQL2005Trace::trPlanGuides);
  if (FConnect->IsStopLoad("PlanGuide"))
    return true;
  bool result = true;
  try {
    OpenLines({SQLDatabaseCounts::kPlanGuides});
    const int32_t total = FConnect->FQ()->Eof()
                              ? 0
                              : Int(0, 0, TErrorState::esBad, "Plan Guides Count is Null");
    FConnect->FQ()->Close();
    if (total == 0)
      return true;
    OpenLines(PlanGuidesStatement(ObjFilter("pg.name", "s.name", "planguide")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Plan Guides", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto guide = std::make_unique<TSQLPlanGuide>();
      guide->SetID(Int(0, 0));
      guide->SetName(
          Str(1, TErrorState::esBad, fmt::format("Name is Null in Plan Guides ID {}", guide->ID())));
      const std::string& name = guide->GetName();
      if (!IsNull(2))
        try {
          guide->SetModified(query.FieldAsDateTime(2, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "A plan guide's modified date could not be read");
        }
      // The alert does not drop the guide; it is still loaded, with the value Bool gives for a
      // null column.
      if (IsNull(3))
        AddAlert(fmt::format("Disabled is Null in {}", name), TErrorState::esBad, "Value Assign");
      guide->Disabled = Bool(3);
      guide->Query = Str(4, TErrorState::esBad, fmt::format("Query is Null in {}", name));
      // Three outcomes are kept apart: a null scope is reported and leaves the guide's default
      // type, a known code sets the type, and an unknown code skips the guide.
      if (IsNull(5)) {
        AddAlert(fmt::format("ScopeType is Null in {}", name), TErrorState::esBad,
                 "Value Assign");
      } else if (const std::optional<TScopeType> scope = ScopeOf(Int(5, 0))) {
        guide->ScopeType = *scope;
      } else {
        AddAlert(fmt::format("Unknown scope type {} of plan guide {}: the plan guide is not "
                             "loaded",
                             Int(5, 0), name),
                 TErrorState::esBad, "Plan Guides");
        result = false;
        continue;
      }
      guide->ScopeBatch = Str(6, TErrorState::esBad, fmt::format("ScopeBatch is Null in {}", name));
      guide->Parameters =
          Str(7, TErrorState::esBad, fmt::format("Parameters is Null in {}", name));
      guide->Hints = Str(8, TErrorState::esBad, fmt::format("Hints is Null in {}", name));
      // Column 9 is the object name and column 10 its schema. Each part is bracketed on its own
      // before the dot is added, so a dot inside a name does not look like a separator. Without a
      // schema the name stands alone.
      if (!IsNull(9))
        guide->ScopeObject = IsNull(10) ? BracketName(Str(9))
                                        : BracketName(Str(10)) + "." + BracketName(Str(9));
      // The writer scripts a plan guide by its definition; an empty one would leave a guide
      // of the source out of the script with nothing to say so. The definition is the call
      // that makes the guide from what the catalog holds.
      TPlanGuideText text;
      text.Name = name;
      text.Statement = guide->Query;
      text.Type = guide->ScopeType == TScopeType::stObject ? "OBJECT"
                  : guide->ScopeType == TScopeType::stSQL  ? "SQL"
                                                           : "TEMPLATE";
      // The one text field serves two scopes: the module name for an object guide and the batch
      // for an SQL guide. For a template guide it stays empty, even if the row had a batch.
      if (guide->ScopeType == TScopeType::stObject)
        text.ModuleOrBatch = guide->ScopeObject;
      else if (guide->ScopeType == TScopeType::stSQL)
        text.ModuleOrBatch = guide->ScopeBatch;
      text.Parameters = guide->Parameters;
      text.Hints = guide->Hints;
      text.Disabled = guide->Disabled;
      // The definition has to be set after all fields are read and before the guide is moved into
      // the schema on the next line, as the pointer is empty from then on.
      guide->SetDefinition(PlanGuideDefinition(text));
      SqlSchema().PlanGuides().Add(std::move(guide));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Plan Guides");
  }
  return result;
}

// Counts first and returns early when there are no priorities, so the fuller statement is not run
// for nothing. Unlike the other loaders here, it passes no name filter to its statement.
bool TSQL2005Load::LoadBrokerPriorities() {
  TraceFamily(TSQL2005Trace::trBrokerPriorities);
  if (FConnect->IsStopLoad("BrokerPriority"))
    return true;
  bool result = true;
  try {
    OpenLines({SQLDatabaseCounts::kBrokerPriorities});
    const int32_t total =
        FConnect->FQ()->Eof()
            ? 0
            : Int(0, 0, TErrorState::esBad, "Count is Null in Conversation Priorities");
    FConnect->FQ()->Close();
    if (total == 0)
      return true;
    OpenLines(BrokerPrioritiesStatement());
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      // Counter starts at 1 and grows after this test, so the check for a cancel first runs on the
      // second row and then on every other one.
      if (counter % 2 == 0 && CancelProcess("Loading Broker Priorities", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto priority = std::make_unique<TSQLBrokerPriority>();
      priority->SetID(Int(0, 0));
      priority->SetName(Str(1, TErrorState::esBad,
                            fmt::format("Name is Null in Broker Priority ID {}", priority->ID())));
      const std::string& name = priority->GetName();
      priority->ServiceContract =
          Str(2, TErrorState::esBad, fmt::format("ServiceContract is Null in {}", name));
      priority->LocalService =
          Str(3, TErrorState::esBad, fmt::format("LocalService is Null in {}", name));
      priority->RemoteService =
          Str(4, TErrorState::esBad, fmt::format("RemoteService is Null in {}", name));
      // A null in this column, as in the text columns above, raises an alert but does not skip the
      // row, so the priority still enters the schema.
      priority->Priority =
          Int(5, 0, TErrorState::esBad, fmt::format("Priority is Null in {}", name));
      priority->SetDefinition({});
      SqlSchema().BrokerPriorities().Add(std::move(priority));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Broker Priorities");
  }
  return result;
}

} // namespace orv
