// TSQL2005Load: the publications of a published database, their articles and subscriptions,
// read through the replication system procedures. Names reach the procedures as parameters.

#include "loader/sqlserver/sql2005_load.h"

#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_row_reader.h"
#include "model/sqlserver/sql_replication.h"
#include "model/sqlserver/sql_schema_versions.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace orv {

namespace {

// Reads publications, their articles and their subscriptions through replication procedures and
// stores them in the schema's publisher info. LoadReplication decides whether there is anything to
// read, then runs the article load before the subscription load, because the latter loops over the
// publications the former stored. The connection's shared query drives the outer rows, while
// separate queries fetch the details of a row so the outer cursor is not disturbed. Cancelling
// makes the result false; an exception that reaches LoadReplication is reported as an alert
// instead.
std::string Lower(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Text;
}

/// Runs a replication procedure with one name parameter on Query.
void RunProcedure(TGeneralQuery& Query, const char* Sql, const std::string& Name) {
  // The same query object is reused for call after call, so the earlier result and its parameter
  // are dropped first. The single placeholder then meets exactly the one name added below.
  Query.Close();
  Query.ClearParams();
  Query.SetSQL(Sql);
  Query.AddParam(db::TDbValue(Name));
  Query.Open();
}

} // namespace

bool TSQL2005Load::LoadReplication() {
  TraceFamily(TSQL2005Trace::trReplication);
  TSQLSvrSchema& schema = SqlSchema();
  // A database that publishes nothing is a success, not a failure, and no procedure is called for
  // it.
  if (!schema.IsPublisher)
    return true;
  if (FConnect->IsStopLoad("Publisher Articles"))
    return true;
  bool result = true;
  try {
    OpenLines({"Select Count(*) From sysextendedarticlesview WITH (NOLOCK)"});
    // The article count serves twice: zero ends the load early, and otherwise it is handed to both
    // loaders as the total for their progress report.
    const int32_t total = FConnect->FQ()->Eof() ? 0 : Int(0, 0);
    // The shared query must be free again before LoadArticles opens its own statement on it.
    FConnect->FQ()->Close();
    if (total == 0)
      return true;
    // A false result here does not skip the subscriptions: they are still read for the
    // publications stored so far, and the overall result stays false.
    if (!LoadArticles(total))
      result = false;
    if (!LoadSubscriptions(total))
      result = false;
  } catch (const std::exception& e) {
    // The tables load without what replication adds to their scripts: say so.
    AddAlert(fmt::format("The replication settings could not be loaded: {}", e.what()),
             TErrorState::esBad, "Replication");
    FConnect->FQ()->Close();
  }
  return result;
}

// Walks the publications on the shared query and, for each active one, runs a second query for its
// articles. Exceptions are left to LoadReplication.
bool TSQL2005Load::LoadArticles(int32_t Total) {
  TSQLRepPublish& info = SqlSchema().PublisherInfo();
  std::unique_ptr<TGeneralQuery> articles = FConnect->CreateQuery();
  // Bound once to the query object, not to a result, so it goes on reading the current row each
  // time RunProcedure reopens that query.
  const TSQLRowReader row{*articles};
  OpenLines({"exec sp_helppublication"});
  TGeneralQuery& query = *FConnect->FQ();
  bool result = true;
  for (uint32_t counter = 1; !query.Eof(); query.Next()) {
    // The counter starts at 1 and grows after the test, so cancelling is checked on every second
    // row: the first row passes unchecked, the second is checked at 2, the fourth at 4.
    if (counter % 2 == 0 && CancelProcess("Loading Articles", counter, Total)) {
      result = false;
      break;
    }
    ++counter;
    if (Int(3, 0) != 1)
      continue; // an inactive publication is not replicated
    TSQLRepPubs& publication = info.AddPubs();
    publication.PubName = Str(1);
    publication.Status = Int(3, 0);
    publication.RepFreq = Int(5, 0);
    publication.SyncMeth = Int(6, 0);
    publication.Description = Str(7);
    publication.Allow_Push = Bool(10);
    publication.Allow_Pull = Bool(11);
    RunProcedure(*articles, "exec sp_helparticle @publication = ?", publication.PubName);
    for (; !articles->Eof(); articles->Next()) {
      TSQLRepArticle& article = info.AddArticle();
      // Articles of all publications go into one list, so the publication name is what ties an
      // article back to its owner.
      article.PubName = publication.PubName;
      article.ID = row.Int(0);
      article.ArtName = row.Text(1);
      article.ABaseObject = row.Text(2);
      article.Dest_Table = row.Text(3);
      article.AType = row.Int(5);
      article.Status = row.Int(6);
      article.Filter = row.Text(7);
      article.Description = row.Text(8);
      article.Ins_Cmd = row.Text(9);
      article.Upd_Cmd = row.Text(10);
      article.Del_Cmd = row.Text(11);
      article.Creation_Script = row.Text(12);
      article.Vertical_Partition = row.Bool(13);
      article.Pre_Creation_Cmd = row.Int(14);
      article.Filter_Clause = row.Text(15);
      // Read as raw bytes rather than text or a number; a null leaves the field as the new article
      // had it.
      if (!row.Null(16))
        article.Schema_Option = articles->Query().AsBytes(16);
      article.Dest_Owner = row.Text(17);
      article.Source_Table_Schema = row.Text(18);
      article.Source_Table = row.Text(19);
      article.AutoID_Range = row.Bool(24);
      article.PubID_Range = row.Int(25);
      // The identity range and threshold are read as 64-bit values, with null stored as 0.
      article.IDent_Range = row.Null(26) ? 0 : articles->FieldAsInt64(26, 0);
      article.Threshold = row.Null(27) ? 0 : articles->FieldAsInt64(27, 0);
      article.Ident_Range_Option = row.Int(28);
      article.Fire_Triggers_On_Snapshot = row.Bool(29);
    }
    articles->Close();
  }
  query.Close();
  return result;
}

// Runs the subscription procedure once per stored publication and keeps the first row of each
// distinct subscription, adding the subscriber's schedule from a separate query.
bool TSQL2005Load::LoadSubscriptions(int32_t Total) {
  TSQLRepPublish& info = SqlSchema().PublisherInfo();
  std::unique_ptr<TGeneralQuery> subscriber = FConnect->CreateQuery();
  // One subscription per publication, subscriber and destination database: subscriptions of
  // different publications or subscribers to same-named databases are all kept.
  std::set<std::tuple<std::string, std::string, std::string>> seen;
  bool result = true;
  // The names are copied out first, so the loop below does not iterate over the publisher info
  // while it adds subscriptions to it.
  std::vector<std::string> publications;
  for (const auto& item : info.Pubs())
    publications.push_back(static_cast<const TSQLRepPubs&>(*item).PubName);
  for (const std::string& publication : publications) {
    RunProcedure(*FConnect->FQ(), "exec sp_helpsubscription @publication = ?", publication);
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Subscriptions", counter, Total)) {
        result = false;
        break;
      }
      ++counter;
      // Lower case makes the comparison ignore case: rows for Sales, SRV1, Shop and sales, srv1,
      // shop give one key. The second is skipped, so ArticleName holds the article of the first
      // row only.
      const auto key = std::tuple{Lower(Str(1)), Lower(Str(0)), Lower(Str(3))};
      if (!seen.insert(key).second)
        continue;
      TSQLRepSubs& subscription = info.AddSubscription();
      subscription.SubName = Str(0);
      subscription.PubName = Str(1);
      subscription.ArticleName = Str(2);
      subscription.Dest_DB = Str(3);
      subscription.Status = Int(4, 0);
      subscription.Sync_Type = Int(5, 0);
      subscription.Sub_Type = Int(6, 0);
      subscription.Full_Sub = Bool(7);
      subscription.SrvName = Str(8);
      subscription.Update_Mode = Int(9, 0);
      subscription.Loopback = Bool(11);
      subscription.DTS_Package_Loc = Int(15, 0);
      subscription.SecMode = Int(16, 0);
      subscription.Login_name = Str(17);
      subscription.Job_Login_name = Str(19);
      // Comes after SubName is set, since that name is the procedure's parameter. It uses its own
      // query because the shared one is still in the middle of its rows.
      LoadSubscriberInfo(*subscriber, subscription);
    }
    query.Close();
  }
  return result;
}

// Handles its own exceptions, so a subscriber whose schedule cannot be read costs a warning and
// the remaining subscriptions are still loaded.
void TSQL2005Load::LoadSubscriberInfo(TGeneralQuery& Query, TSQLRepSubs& Subscription) {
  try {
    RunProcedure(Query, "exec sp_helpsubscriberinfo @subscriber = ?", Subscription.SubName);
    const TSQLRowReader row{Query};
    // Only the first row is used; an empty result leaves the schedule fields untouched and raises
    // no alert.
    if (!Query.Eof()) {
      Subscription.freq_type = row.Int(8);
      Subscription.freq_int = row.Int(9);
      Subscription.freq_rel_int = row.Int(10);
      Subscription.freq_rec_fact = row.Int(11);
      Subscription.freq_subday = row.Int(12);
      Subscription.freq_subday_int = row.Int(13);
      Subscription.freq_act_start_day = row.Int(14);
      Subscription.freq_act_end_day = row.Int(15);
      Subscription.freq_act_start_date = row.Int(16);
      Subscription.freq_act_end_date = row.Int(17);
    }
    Query.Close();
  } catch (const std::exception& e) {
    // An unknown subscriber keeps a zero schedule.
    AddAlert(fmt::format("The schedule of subscriber {} could not be read: {}",
                         Subscription.SubName, e.what()),
             TErrorState::esWarning, "Replication");
    Query.Close();
  }
}

} // namespace orv
