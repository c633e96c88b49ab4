// The replication companion scripts. Every name and text the replication catalog gave goes
// into an N'...' literal with its quotes doubled; subscriptions are told apart by publication,
// subscriber and database together, so that two publications delivered to one database are
// both added back.

#include "script/sqlserver/sqlsvr_replication_script.h"

#include "script/sqlserver/sqlsvr_script_manager.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/sqlserver/sql_replication.h"
#include "model/sqlserver/sql_schema.h"

#include <fmt/format.h>

#include <set>
#include <string_view>
#include <tuple>

namespace orv {

namespace {

/// The inside of an N'...' literal.
std::string Lit(std::string_view Text) { return TSqlEscapeLiteral(Text); }

// Lines a parameter up under the first one, so the callers pass the length of "EXEC ", the
// procedure name and a blank: 5 + 14 + 1 = 20 for sp_droparticle, 19 for sp_addarticle. Blanks
// must not be negative, as the cast would turn it into a huge length.
std::string Indent(int Blanks, std::string_view Line) {
  return std::string(static_cast<std::size_t>(Blanks), ' ') + std::string(Line);
}

// Folds three cases into null, so callers need one test: no schema, a schema of another kind, and
// a database that does not publish.
const TSQLSvrBaseSchema* Publisher(const TSchema* Schema) {
  const auto* sql = dynamic_cast<const TSQLSvrBaseSchema*>(Schema);
  return sql && sql->IsPublisher ? sql : nullptr;
}

// Keeps the list's order and passes over items of other types. The pointers are borrowed from the
// list and must not outlive it.
template <class T> std::vector<const T*> ItemsOf(const TObjectList& List) {
  std::vector<const T*> items;
  for (const TObject* item : List)
    if (const auto* typed = dynamic_cast<const T*>(item))
      items.push_back(typed);
  return items;
}

/// Case-insensitive keys, as the server compares these names.
std::string Key(std::string_view Text) { return AnsiLowerCase(Text); }

constexpr const char* kNotPublisher = "-- This database is not a publisher for replication";
constexpr const char* kNotConfigured =
    "-- This database is not configured for replication or set as a replication publisher";

} // namespace

const TSchema* TSQLSvrReplicationScript::SchemaOf(bool UseTarget) const {
  return UseTarget ? FManager.TargetSchema() : FManager.Schema();
}

// The three sections belong to the manager and outlast a single call, so text of an earlier script
// would otherwise mix with the new one.
void TSQLSvrReplicationScript::ClearLists() {
  FManager.PreScript().Clear();
  FManager.Script().Clear();
  FManager.PostScript().Clear();
}

// A main section with a single comment line is a note, not a script: "-- No articles found to add"
// alone gives an empty result. The pre and post sections are not part of the text.
std::string TSQLSvrReplicationScript::MainResult() const {
  const TStringList& main = FManager.Script();
  if (main.Count() == 1 && StartsText("--", main[0]))
    return {};
  return main.Text();
}

// Returns the main section alone; the warning must be read from the pre section. When there is
// nothing to drop, the result is empty and the reason stands in the main section as a comment
// line.
std::string TSQLSvrReplicationScript::DescribeDropSubs(bool UseTarget) {
  ClearLists();
  TStringList& main = FManager.Script();
  const TSQLSvrBaseSchema* schema = Publisher(SchemaOf(UseTarget));
  if (!schema) {
    main.Add(kNotPublisher);
    return {};
  }
  const auto subs = ItemsOf<TSQLRepSubs>(schema->PublisherInfo().Subscriptions());
  if (subs.empty()) {
    main.Add("-- No Subscriptions found to remove");
    return {};
  }
  // "all" subscribers of a publication go at once: one drop per publication, wherever its
  // subscriptions stand in the list.
  std::set<std::string> dropped;
  // The set holds lower-cased names: rows for Sales, sales and HR give two drops, the first with
  // the spelling of the first row.
  for (const TSQLRepSubs* sub : subs)
    if (dropped.insert(Key(sub->PubName)).second)
      main.Add(fmt::format(
          "EXEC sp_dropsubscription @publication = N'{}', @article = N'all', @subscriber=N'all';",
          Lit(sub->PubName)));
  TStringList& pre = FManager.PreScript();
  for (const char* line :
       {"-- *** WARNING ******************************************************************************",
        "--     This script will remove the replication functionality from your database.",
        "--     Replication may be a critical process and removal may affect other systems and users.",
        "--     Make backups and ensure you understand the outcomes before proceeding.",
        "-- ******************************************************************************************",
        ""})
    pre.Add(line);
  main.Add("GO");
  main.Add("");
  return main.Text();
}

// Combines two scripts: the drops of the subscriptions, then one batch per article. An article
// with subscriptions can't simply be dropped, so the order matters.
std::string TSQLSvrReplicationScript::DescribeDropArticles(bool UseTarget) {
  ClearLists();
  TStringList& main = FManager.Script();
  const TSQLSvrBaseSchema* schema = Publisher(SchemaOf(UseTarget));
  if (!schema) {
    main.Add(kNotConfigured);
    return {};
  }
  const auto articles = ItemsOf<TSQLRepArticle>(schema->PublisherInfo().Articles());
  if (articles.empty()) {
    main.Add("-- No articles found to remove");
    return {};
  }
  // The subscriptions go first; their warning stays in the pre section.
  if (DescribeDropSubs(UseTarget).empty())
    main.Clear();
  // At this point the main section holds the subscription drops, or nothing if there were none,
  // since their note line has been cleared. DescribeDropSubs empties all sections when it starts,
  // so no article line may be written before that call.
  for (const TSQLRepArticle* article : articles) {
    main.Add(fmt::format("EXEC sp_droparticle @publication = N'{}',", Lit(article->PubName)));
    main.Add(Indent(20, fmt::format("@article = N'{}', ", Lit(article->ArtName))));
    // Without this the server refuses a change that would make an existing snapshot invalid.
    main.Add(Indent(20, "@force_invalidate_snapshot=1;"));
    main.Add("GO");
    main.Add("");
  }
  return main.Text();
}

std::string TSQLSvrReplicationScript::DescribeCreateArticles(bool UseTarget) {
  TStringList& main = FManager.Script();
  const TSQLSvrBaseSchema* schema = Publisher(SchemaOf(UseTarget));
  if (!schema) {
    main.Add(kNotPublisher);
    return {};
  }
  ClearLists();
  const auto articles = ItemsOf<TSQLRepArticle>(schema->PublisherInfo().Articles());
  if (articles.empty()) {
    main.Add("-- No articles found to add");
    return {};
  }
  TStringList& pre = FManager.PreScript();
  for (const char* line :
       {"-- *** EXPERIMENTAL ***",
        "-- This script will add the published article(s) and subscription(s) back to your database",
        "-- In some cases login information, specifically a password must be added to this script",
        "-- Passwords are sent to SQL Server unencrypted. In this case we recommend using an encrypted connection",
        "", "-- Run the drop script in the query tab to the left of this tab. Then perform your schema compare and sync",
        "-- When finished run this script.", ""})
    pre.Add(line);
  // Each parameter line ends in a comma and the identity range part closes the statement with a
  // semicolon. A new parameter therefore has to go before that part.
  for (const TSQLRepArticle* a : articles) {
    auto param = [&](const std::string& Line) { main.Add(Indent(19, Line)); };
    main.Add(fmt::format("EXEC sp_addarticle @publication = N'{}',", Lit(a->PubName)));
    param(fmt::format("@article = N'{}',", Lit(a->ArtName)));
    param(fmt::format("@source_owner = N'{}',", Lit(a->Source_Table_Schema)));
    param(fmt::format("@source_object = N'{}',", Lit(a->Source_Table)));
    param(fmt::format("@destination_table = N'{}',", Lit(a->Dest_Table)));
    param(fmt::format("@destination_owner = N'{}',", Lit(a->Dest_Owner)));
    param(fmt::format("@type = N'{}',", Lit(a->CalcType())));
    // An empty text leaves the parameter out, so the procedure's own default applies instead of an
    // empty string. The three command parameters below follow the same rule.
    if (!a->Creation_Script.empty())
      param(fmt::format("@creation_script = N'{}',", Lit(a->Creation_Script)));
    param(fmt::format("@pre_creation_cmd = N'{}',", Lit(a->PreCreateCmdName())));
    // The value is a binary literal and stays unquoted. The 0x is added here, so SchemaOptionsStr
    // has to deliver the hex digits without it.
    param(fmt::format("@schema_option = 0x{},", a->SchemaOptionsStr()));
    if (!a->Ins_Cmd.empty())
      param(fmt::format("@ins_cmd = N'{}',", Lit(a->Ins_Cmd)));
    if (!a->Del_Cmd.empty())
      param(fmt::format("@del_cmd = N'{}',", Lit(a->Del_Cmd)));
    if (!a->Upd_Cmd.empty())
      param(fmt::format("@upd_cmd = N'{}',", Lit(a->Upd_Cmd)));
    param("@force_invalidate_snapshot = 1,");
    // With a status of 0 or 1 the parameter is left out and the server's default stands.
    if (a->Status > 1)
      param(fmt::format("@status = {},", a->CalcStatus()));
    if (a->AType == 1 || a->AType == 3 || a->AType == 5 || a->AType == 7)
      param(fmt::format("@vertical_partition = N'{}',", a->Vertical_Partition ? "true" : "false"));
    // The ranges and the threshold are written for option 1 alone. In the other case the option
    // itself is the last parameter and takes the semicolon.
    if (a->Ident_Range_Option == 1) {
      param(fmt::format("@identityrangemanagementoption = N'{}',", a->IdentRangeOptionAsStr()));
      param(fmt::format("@pub_identity_range = {},", a->PubID_Range));
      param(fmt::format("@identity_range = {},", a->IDent_Range));
      param(fmt::format("@threshold = {};", a->Threshold));
    } else {
      param(fmt::format("@identityrangemanagementoption = N'{}';", a->IdentRangeOptionAsStr()));
    }
    main.Add("");
  }
  // One GO closes the calls for all articles, so they run as a single batch, unlike the drops,
  // which get one GO each.
  main.Add("GO");
  main.Add("");
  return main.Text();
}

// Fills two sections: the main one adds the subscriptions and their agents, the post one
// reinitialises the publications and starts their snapshots. Only the main text is returned, so
// the post section has to be read separately.
std::string TSQLSvrReplicationScript::DescribeCreateSubs(bool UseTarget) {
  ClearLists();
  TStringList& main = FManager.Script();
  const TSQLSvrBaseSchema* schema = Publisher(SchemaOf(UseTarget));
  if (!schema) {
    main.Add(kNotConfigured);
    return {};
  }
  const auto subs = ItemsOf<TSQLRepSubs>(schema->PublisherInfo().Subscriptions());
  if (subs.empty()) {
    main.Add("-- No Subscriptions found to Add");
    return {};
  }
  // One subscription call adds every article of its publication for that subscriber and
  // database, so the catalog's one row per article collapses to one call per triple.
  std::set<std::tuple<std::string, std::string, std::string>> added;
  // Counts publications, where the set above counts triples. Two subscribers to one publication
  // with two articles make four rows: two subscription calls, but one reinitialisation and one
  // snapshot start.
  std::set<std::string> restarted;
  TStringList& post = FManager.PostScript();
  const std::string gap(24, ' ');
  for (const TSQLRepSubs* sub : subs) {
    if (!added.insert({Key(sub->PubName), Key(sub->SubName), Key(sub->Dest_DB)}).second)
      continue;
    // The call is added as one entry with its own line breaks. The arguments alternate between the
    // indent and a value; two indents stand together near the end because the @article line has a
    // fixed value.
    main.Add(fmt::format("EXEC sp_addsubscription @publication = N'{}',\r\n"
                         "{}@subscriber=N'{}',\r\n"
                         "{}@destination_db = N'{}',\r\n"
                         "{}@subscription_type = N'{}',\r\n"
                         "{}@sync_type = N'{}',\r\n"
                         "{}@article = N'all',\r\n"
                         "{}@update_mode = N'{}';\r\n",
                         Lit(sub->PubName), gap, Lit(sub->SubName), gap, Lit(sub->Dest_DB), gap,
                         sub->SubTypeName(), gap, sub->Sync_Type == 1 ? "automatic" : "none", gap,
                         gap, sub->Update_ModeAsStr()));
    main.Add("GO");
    main.Add("");
    // A push subscription added back has no distribution agent until one is added for it, so
    // it would never be synchronised: its agent follows, with the password placeholders that
    // the articles script's note asks the user to fill in.
    DescribeCreateAddAgent(schema, *sub);
    if (restarted.insert(Key(sub->PubName)).second) {
      post.Add(fmt::format("EXEC sp_reinitsubscription @publication = N'{}', @subscriber=N'all', "
                           "@invalidate_snapshot=1;",
                           Lit(sub->PubName)));
      post.Add("GO");
      post.Add("");
      // The snapshot is started after the reinitialisation has marked the old one as invalid, so
      // the subscribers receive a fresh one.
      post.Add(fmt::format("EXEC sp_startpublication_snapshot @publication = N'{}';",
                           Lit(sub->PubName)));
      post.Add("GO");
      post.Add("");
    }
  }
  return main.Text();
}

// Appends to the main section without clearing it, so it has to follow the sp_addsubscription call
// of the same subscription.
void TSQLSvrReplicationScript::DescribeCreateAddAgent(const TSchema* ASchema,
                                                      const TSQLRepSubs& Sub) {
  (void)ASchema;
  // Writes nothing unless Sub_Type is 0 or 2 and a positive freq_type gives the agent a schedule.
  if ((Sub.Sub_Type != 0 && Sub.Sub_Type != 2) || Sub.freq_type <= 0)
    return;
  TStringList& main = FManager.Script();
  auto param = [&](const std::string& Line) { main.Add(Indent(34, Line)); };
  main.Add(fmt::format("EXEC sp_addpushsubscription_agent @publication = N'{}',",
                       Lit(Sub.PubName)));
  param(fmt::format("@subscriber = N'{}',", Lit(Sub.SubName)));
  param(fmt::format("@subscriber_db = N'{}',", Lit(Sub.Dest_DB)));
  param(fmt::format("@subscriber_security_mode = {},", Sub.SecMode));
  // No password is ever written: the user fills the placeholders in.
  if (Sub.SecMode != 1) {
    param(fmt::format("@subscriber_login = N'{}',", Lit(Sub.Login_name)));
    param("@subscriber_password = N'<YOUR PASSWORD>',");
  }
  // The job account is optional, and its placeholder appears only beside a recorded login name.
  if (!Sub.Job_Login_name.empty()) {
    param(fmt::format("@job_login = N'{}',", Lit(Sub.Job_Login_name)));
    param("@job_password = N'<YOUR PASSWORD>',");
  }
  // These values are integers and go out unquoted, each with a trailing comma: a freq_type of 4
  // gives "@frequency_type = 4,". The package location after the loop ends the statement.
  const std::pair<const char*, int32_t> schedule[] = {
      {"@frequency_type", Sub.freq_type},
      {"@frequency_interval", Sub.freq_int},
      {"@frequency_relative_interval", Sub.freq_rel_int},
      {"@frequency_recurrence_factor", Sub.freq_rec_fact},
      {"@frequency_subday", Sub.freq_subday},
      {"@frequency_subday_interval", Sub.freq_subday_int},
      {"@active_start_time_of_day", Sub.freq_act_start_day},
      {"@active_end_time_of_day", Sub.freq_act_end_day},
      {"@active_start_date", Sub.freq_act_start_date},
      {"@active_end_date", Sub.freq_act_end_date},
  };
  for (const auto& [name, value] : schedule)
    param(fmt::format("{} = {},", name, value));
  param(fmt::format("@dts_package_location = N'{}';", Sub.DTS_PackLocAsStr()));
  main.Add("GO");
  main.Add("");
}

// Appends the call that links a subscriber to its publication. It writes nothing if the schema is
// no SQL Server schema or its publisher information has no publication for this subscription.
void TSQLSvrReplicationScript::DescribeCreateSPLink(const TSchema* ASchema,
                                                    const TSQLRepSubs& Sub) {
  const auto* schema = dynamic_cast<const TSQLSvrBaseSchema*>(ASchema);
  if (!schema || !schema->PublisherInfo().GetPub(Sub))
    return;
  TStringList& main = FManager.Script();
  // The publisher is named by server and database because sp_link_publication runs at the
  // subscriber, not in the publishing database.
  main.Add(fmt::format("EXEC sp_link_publication @publisher = N'{}',", Lit(schema->ServerName)));
  main.Add(Indent(25, fmt::format("@publication = N'{}',", Lit(Sub.PubName))));
  main.Add(Indent(25, fmt::format("@publisher_db = N'{}',", Lit(schema->DatabaseName))));
  // This mode takes no separate login, so neither a login nor a password parameter follows.
  main.Add(Indent(25, "@security_mode = 1;"));
  main.Add("GO");
  main.Add("");
}

} // namespace orv
