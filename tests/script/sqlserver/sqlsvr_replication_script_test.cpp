// The replication companion scripts: which subscriptions and articles are removed and added
// back, their literals, and the comment-only answers of a database that does not publish.

#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_replication_script.h"
#include "script/sqlserver/sqlsvr_script_manager.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "model/sqlserver/sql_replication.h"

namespace orv::test {
namespace {

// Each test fills the source schema with subscriptions and articles, runs a replication writer
// over it and reads the text back from the script manager. The manager holds separate pre, main
// and post scripts, and the writers made by Writer() share it, so what one call leaves there is
// visible to the next. A test must therefore read a list before the next call, or clear it first.
// The writer's return value is compared with the main script where there is something to run, and
// with an empty string where only a comment is written.
class TSQLReplication : public ::testing::Test {
protected:
  void SetUp() override {
    InstallSqlServerScriptServices();
    Source = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
    Target = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
    Options.SetOptionsType(TOptionsType::otSSComp);
    Manager = std::make_unique<TSQLScriptManager>(Source.get(), Target.get(), &Preferences, false);
    Manager->SetOptions(&Options);
    Sql().IsPublisher = true;
    // The apostrophe means that any literal built from the server name must double it to stay
    // valid T-SQL.
    Sql().ServerName = "pub'srv";
    Sql().DatabaseName = "Shop";
  }
  TSQLSvrBaseSchema& Sql() { return *dynamic_cast<TSQLSvrBaseSchema*>(Source.get()); }
  TSQLRepPublish& Info() { return Sql().PublisherInfo(); }
  // Fills only the three names that form the key and leaves the other fields at their defaults for
  // the test to change. Tests hold the returned reference while adding more subscriptions, so
  // AddSubscription must not move earlier entries.
  TSQLRepSubs& Sub(const std::string& Pub, const std::string& Subscriber, const std::string& Db) {
    TSQLRepSubs& sub = Info().AddSubscription();
    sub.PubName = Pub;
    sub.SubName = Subscriber;
    sub.Dest_DB = Db;
    return sub;
  }
  TSQLRepArticle& Article(const std::string& Pub, const std::string& Name) {
    TSQLRepArticle& article = Info().AddArticle();
    article.PubName = Pub;
    article.ArtName = Name;
    article.Source_Table_Schema = "dbo";
    article.Source_Table = Name;
    article.Dest_Table = Name;
    article.Dest_Owner = "dbo";
    article.Schema_Option = {0x00, 0x00, 0x00, 0x00, 0x08, 0x03, 0x50, 0xDF};
    article.Pre_Creation_Cmd = 1;
    return article;
  }
  // Matching is case-sensitive, so N'dba' does not count N'DbA'. The search resumes one character
  // after each hit, so overlapping matches would count separately.
  static int Count(const std::string& Text, const std::string& Part) {
    int n = 0;
    for (std::size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1))
      ++n;
    return n;
  }
  TSQLSvrReplicationScript Writer() { return TSQLSvrReplicationScript(*Manager); }

  TPreferences Preferences;
  TOptions Options;
  std::unique_ptr<TSchema> Source;
  std::unique_ptr<TSchema> Target;
  // Declared last so that it is destroyed first, while the schemas, options and preferences whose
  // pointers it was given still exist.
  std::unique_ptr<TSQLScriptManager> Manager;
};

TEST_F(TSQLReplication, GoldenScriptsWithHostileNames) {
  TSQLRepArticle& auto_range = Article("P'ub", "a]b");
  auto_range.Source_Table_Schema = "o'w";
  auto_range.AType = 1;
  auto_range.Vertical_Partition = true;
  auto_range.Status = 25;
  auto_range.Ident_Range_Option = 1;
  auto_range.PubID_Range = 10000;
  // Larger than 32 bits can hold (the unsigned limit is 4294967295), so a narrower field or number
  // format would change the value in the golden text.
  auto_range.IDent_Range = 5000000000LL;
  auto_range.Threshold = 80;
  auto_range.Ins_Cmd = "CALL sp_MSins_dboa'b";
  TSQLRepArticle& manual = Article("Orders", "a\"b");
  manual.AType = 8;
  manual.Creation_Script = "C:\\rep\\it's.sch";
  manual.Ident_Range_Option = 2;
  TSQLRepSubs& push = Sub("P'ub", "SUB'1", "Shop'Copy");
  push.Sync_Type = 1;
  push.freq_type = 64;
  push.freq_int = 1;
  push.freq_subday = 4;
  push.freq_subday_int = 5;
  push.freq_act_end_day = 235959;
  push.freq_act_start_date = 20260101;
  push.freq_act_end_date = 99991231;
  push.Login_name = "rep'user";
  push.Job_Login_name = "DOM\\agent";
  Sub("Orders", "SUB2", "Reports").Update_Mode = 1;
  // DescribeCreateSPLink writes nothing for an unknown publication, so this entry is needed for a
  // link. It is p'ub where the subscription says P'ub, so the lookup has to ignore case to find
  // it.
  Info().AddPubs().PubName = "p'ub";

  std::string all;
  // The writer runs while the arguments are evaluated, so by the time the body starts the manager
  // already holds that call's scripts. The golden text takes all of the manager's scripts, while
  // the returned text must equal the main script alone.
  auto section = [&](const std::string& Name, const std::string& Text) {
    ExpectRunnableTSql(Manager->AllScriptsAsText());
    all += "-- ==== " + Name + "\r\n" + Manager->AllScriptsAsText();
    EXPECT_EQ(Text, Manager->Script().Text()) << Name;
  };
  section("DescribeDropSubs", Writer().DescribeDropSubs(false));
  section("DescribeDropArticles", Writer().DescribeDropArticles(false));
  section("DescribeCreateArticles", Writer().DescribeCreateArticles(false));
  section("DescribeCreateSubs", Writer().DescribeCreateSubs(false));
  // The two calls below write into the manager's script, so text left from DescribeCreateSubs
  // would otherwise end up in their section.
  Manager->ClearAllScripts();
  Writer().DescribeCreateAddAgent(Source.get(), push);
  Writer().DescribeCreateSPLink(Source.get(), push);
  section("DescribeCreateAddAgent and DescribeCreateSPLink", Manager->Script().Text());
  ExpectGolden("replication", all);
}

TEST_F(TSQLReplication, SubscriptionsAreKeyedByPublicationSubscriberAndDatabase) {
  // One publication to two databases; then two publications to one database (in another case);
  // then the first subscription again in other case.
  Sub("Sales", "S1", "DbA");
  Sub("Sales", "S1", "DbB");
  Sub("Stock", "S1", "dba");
  Sub("SALES", "s1", "DBA");
  const std::string drops = Writer().DescribeDropSubs(false);
  // Sales to S1 has two databases, DbA and DbB, yet gets one drop; Stock gets the other. Drops are
  // therefore not written per database, unlike the adds below.
  EXPECT_EQ(Count(drops, "sp_dropsubscription"), 2) << drops;
  EXPECT_EQ(Count(drops, "N'Sales'"), 1);
  EXPECT_EQ(Count(drops, "N'Stock'"), 1);
  EXPECT_EQ(Count(Manager->PreScript().Text(), "*** WARNING"), 1);

  const std::string adds = Writer().DescribeCreateSubs(false);
  // Four entries give three adds: Sales/DbA, Sales/DbB and Stock/dba. SALES/s1/DBA equals the
  // first when case is ignored and is skipped.
  EXPECT_EQ(Count(adds, "sp_addsubscription"), 3) << adds;
  EXPECT_EQ(Count(adds, "@destination_db = N'DbB'"), 1);
  EXPECT_EQ(Count(adds, "@destination_db = N'dba'"), 1) << "the second publication to DbA";
  const std::string post = Manager->PostScript().Text();
  // Two, not three: the two Sales databases share one reinitialisation and one snapshot start, and
  // Stock has its own.
  EXPECT_EQ(Count(post, "sp_reinitsubscription"), 2) << post;
  EXPECT_EQ(Count(post, "sp_startpublication_snapshot"), 2);
}

// Each push or anonymous subscription added back gets its agent right after it, in the same
// script; a pull subscription's agent runs at the subscriber and is not written.
TEST_F(TSQLReplication, PushSubscriptionsAddedBackGetTheirAgent) {
  TSQLRepSubs& push = Sub("Sales", "S'1", "DbA");
  push.freq_type = 4;
  push.SecMode = 0;
  push.Login_name = "rep";
  TSQLRepSubs& pull = Sub("Sales", "S2", "DbB");
  pull.Sub_Type = 1;
  pull.freq_type = 4;
  TSQLRepSubs& anonymous = Sub("Stock", "S3", "DbC");
  anonymous.Sub_Type = 2;
  anonymous.freq_type = 1;
  anonymous.SecMode = 1;
  const std::string adds = Writer().DescribeCreateSubs(false);
  EXPECT_EQ(Count(adds, "sp_addsubscription"), 3) << adds;
  EXPECT_EQ(Count(adds, "sp_addpushsubscription_agent"), 2) << adds;
  // The positions prove the order S'1, its agent, S2. If the first subscriber or the agent is
  // missing, find gives npos, the largest size_t, and one of the comparisons fails.
  const std::size_t first = adds.find("@subscriber=N'S''1'");
  const std::size_t agent = adds.find("sp_addpushsubscription_agent @publication = N'Sales'");
  const std::size_t second = adds.find("@subscriber=N'S2'");
  EXPECT_LT(first, agent) << adds;
  EXPECT_LT(agent, second) << adds;
  EXPECT_EQ(Count(adds, "<YOUR PASSWORD>"), 1) << "only the push agent with a SQL login";
  ExpectRunnableTSql(Manager->AllScriptsAsText());
}

TEST_F(TSQLReplication, ArticleEndsByIdentityRangeOption) {
  struct TCase {
    int32_t Option;
    const char* Last;
  } cases[] = {{0, "@identityrangemanagementoption = N'none';"},
               {2, "@identityrangemanagementoption = N'manual';"},
               {1, "@threshold = 0;"}};
  for (const TCase& c : cases) {
    // Without this, articles from earlier passes would remain and the tail checked below might not
    // belong to the current option.
    Info().ClearArticles();
    Article("Pub", "T").Ident_Range_Option = c.Option;
    Writer().DescribeCreateArticles(false);
    const TStringList& main = Manager->Script();
    ASSERT_GE(main.Count(), 3);
    // Counted from the end, the fourth line is the last argument and the second is GO, so a change
    // to the lines closing the batch shifts both indexes. Option 1 goes on to the range arguments
    // and ends with the threshold, 0 here because Article leaves it unset.
    EXPECT_EQ(main[main.Count() - 4], std::string(19, ' ') + c.Last) << c.Option;
    EXPECT_EQ(main[main.Count() - 2], "GO");
  }
}

TEST_F(TSQLReplication, AgentWritesLoginsOnlyWhenNeeded) {
  TSQLRepSubs& trusted = Sub("Pub", "S", "D");
  trusted.SecMode = 1;
  trusted.freq_type = 4;
  Writer().DescribeCreateAddAgent(Source.get(), trusted);
  const std::string text = Manager->Script().Text();
  EXPECT_NE(text.find("@subscriber_security_mode = 1,"), std::string::npos) << text;
  EXPECT_EQ(text.find("login"), std::string::npos) << text;
  EXPECT_EQ(text.find("PASSWORD"), std::string::npos) << text;

  // A pull subscription, or one without a schedule, has no push agent; an unknown
  // publication has no link.
  Manager->ClearAllScripts();
  TSQLRepSubs& pull = Sub("Pub", "S", "D2");
  pull.Sub_Type = 1;
  pull.freq_type = 4;
  Writer().DescribeCreateAddAgent(Source.get(), pull);
  // Sub leaves freq_type at its default, which is what makes this a subscription without a
  // schedule.
  Writer().DescribeCreateAddAgent(Source.get(), Sub("Pub", "S", "D3"));
  // No test step added "Pub" through AddPubs, so the publication is unknown. The single check
  // below covers all three calls.
  Writer().DescribeCreateSPLink(Source.get(), trusted);
  EXPECT_TRUE(Manager->Script().Empty()) << Manager->Script().Text();
}

TEST_F(TSQLReplication, CommentOnlyAnswers) {
  using TOp = std::string (TSQLSvrReplicationScript::*)(bool);
  // DescribeCreateArticles without a publisher is absent from the table because it does not empty
  // the pre script, which the loop requires of every row.
  struct TCase {
    TOp Op;
    bool Publisher;
    const char* Comment;
  } cases[] = {
      {&TSQLSvrReplicationScript::DescribeDropSubs, false,
       "-- This database is not a publisher for replication"},
      {&TSQLSvrReplicationScript::DescribeDropSubs, true, "-- No Subscriptions found to remove"},
      {&TSQLSvrReplicationScript::DescribeDropArticles, false,
       "-- This database is not configured for replication or set as a replication publisher"},
      {&TSQLSvrReplicationScript::DescribeDropArticles, true, "-- No articles found to remove"},
      {&TSQLSvrReplicationScript::DescribeCreateArticles, true, "-- No articles found to add"},
      {&TSQLSvrReplicationScript::DescribeCreateSubs, false,
       "-- This database is not configured for replication or set as a replication publisher"},
      {&TSQLSvrReplicationScript::DescribeCreateSubs, true, "-- No Subscriptions found to Add"},
  };
  for (const TCase& c : cases) {
    Sql().IsPublisher = c.Publisher;
    // A leftover line shows that the call empties the pre script even when it finds nothing to do.
    Manager->PreScript().Add("-- left over");
    TSQLSvrReplicationScript writer(*Manager);
    EXPECT_EQ((writer.*c.Op)(false), "") << c.Comment;
    // The comment goes to the main script while the return value stays empty, so a caller can tell
    // that there is nothing to run. The exact match also shows that the previous row's comment was
    // cleared.
    EXPECT_EQ(Manager->Script().Text(), std::string(c.Comment) + "\r\n");
    EXPECT_TRUE(Manager->PreScript().Empty()) << c.Comment;
  }
  // Adding articles to a database that does not publish leaves the lists as they were.
  Sql().IsPublisher = false;
  // Cleared by hand because the next call does not do it; the last row's comment would otherwise
  // still precede the one expected.
  Manager->ClearAllScripts();
  Manager->PreScript().Add("-- kept");
  EXPECT_EQ(Writer().DescribeCreateArticles(false), "");
  EXPECT_EQ(Manager->PreScript().Text(), "-- kept\r\n");
  EXPECT_EQ(Manager->Script().Text(), "-- This database is not a publisher for replication\r\n");
  // The target side is read when asked for.
  dynamic_cast<TSQLSvrBaseSchema*>(Target.get())->IsPublisher = true;
  // The source is still marked as no publisher here, so getting the "No Subscriptions" comment
  // instead of the "not a publisher" one proves that true selects the target.
  Writer().DescribeDropSubs(true);
  EXPECT_EQ(Manager->Script().Text(), "-- No Subscriptions found to remove\r\n");
}

} // namespace
} // namespace orv::test
