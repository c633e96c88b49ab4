/*
 * Holds what is known of a database's replication and turns its numeric codes into words.
 * TSQLRepPublish keeps three separate lists, for publications, articles and subscriptions. Callers
 * append an empty item with an Add method and fill it through the returned reference. The items
 * are tied together by publication name, not by pointer, so the lookups walk a list and compare
 * names without regard to case.
 */
#include "model/sqlserver/sql_replication.h"

#include "model/sqlserver/sql_convert.h"

#include "core/text_compare.h"

#include <map>

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLRepPubs, TOrigin::tdboSQLSvr)
void TSQLRepPubs::DeclareProperties(TClassBuilder<TSQLRepPubs>& B) {
  B.Field("PubName", &TSQLRepPubs::PubName);
  B.Field("Status", &TSQLRepPubs::Status);
  B.Field("RepFreq", &TSQLRepPubs::RepFreq);
  B.Field("SyncMeth", &TSQLRepPubs::SyncMeth);
  B.Field("Description", &TSQLRepPubs::Description);
  B.Field("Allow_Push", &TSQLRepPubs::Allow_Push);
  B.Field("Allow_Pull", &TSQLRepPubs::Allow_Pull);
  B.Field("Has_Subs", &TSQLRepPubs::Has_Subs);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLRepArticle, TOrigin::tdboSQLSvr)
void TSQLRepArticle::DeclareProperties(TClassBuilder<TSQLRepArticle>& B) {
  B.Field("ID", &TSQLRepArticle::ID);
  B.Field("ArtName", &TSQLRepArticle::ArtName);
  B.Field("ABaseObject", &TSQLRepArticle::ABaseObject);
  B.Field("Source_Table", &TSQLRepArticle::Source_Table);
  B.Field("Source_Table_Schema", &TSQLRepArticle::Source_Table_Schema);
  B.Field("Dest_Table", &TSQLRepArticle::Dest_Table);
  B.Field("AType", &TSQLRepArticle::AType);
  B.Field("Status", &TSQLRepArticle::Status);
  B.Field("Filter", &TSQLRepArticle::Filter);
  B.Field("Filter_Clause", &TSQLRepArticle::Filter_Clause);
  B.Field("Description", &TSQLRepArticle::Description);
  B.Field("Ins_Cmd", &TSQLRepArticle::Ins_Cmd);
  B.Field("Upd_Cmd", &TSQLRepArticle::Upd_Cmd);
  B.Field("Del_Cmd", &TSQLRepArticle::Del_Cmd);
  B.Field("Creation_Script", &TSQLRepArticle::Creation_Script);
  B.Field("Vertical_Partition", &TSQLRepArticle::Vertical_Partition);
  B.Field("Pre_Creation_Cmd", &TSQLRepArticle::Pre_Creation_Cmd);
  B.Field("PubID", &TSQLRepArticle::PubID);
  B.Field("PubName", &TSQLRepArticle::PubName);
  B.Field("Dest_Owner", &TSQLRepArticle::Dest_Owner);
  B.Field("AutoID_Range", &TSQLRepArticle::AutoID_Range);
  B.Field("PubID_Range", &TSQLRepArticle::PubID_Range);
  B.Field("IDent_Range", &TSQLRepArticle::IDent_Range);
  B.Field("Threshold", &TSQLRepArticle::Threshold);
  B.Field("Ident_Range_Option", &TSQLRepArticle::Ident_Range_Option);
  B.Field("Fire_Triggers_On_Snapshot", &TSQLRepArticle::Fire_Triggers_On_Snapshot);
}

// Bit 0 is the active bit. Status 25 (binary 11001) gives 24, while 24, with the bit clear, gives
// 0 and not 24. A status of 1 also gives 0, so the result alone cannot tell active from inactive.
int32_t TSQLRepArticle::CalcStatus() const { return (Status & 1) ? (Status & ~1) : 0; }

// Looks the type up as a whole number, not bit by bit. Though 259 is 256 + 3, it is found only
// because it has its own entry, so a new combination needs a new line in the table. The table is
// static and built once, on the first call.
std::string TSQLRepArticle::CalcType() const {
  static const std::map<int32_t, std::string> kTypes = {
      {3, "logbased manualfilter"},
      {5, "logbased manualview"},
      {7, "logbased manualboth"},
      {8, "proc exec"},
      {24, "serializable proc exec"},
      {32, "proc schema only"},
      {64, "view schema only"},
      {96, "aggregate schema only"},
      {128, "func schema only"},
      {257, "indexed view logbased"},
      {259, "indexed view logbased manualfilter"},
      {261, "indexed view logbased manualview"},
      {263, "indexed view logbased manualboth"},
      {320, "indexed view schema only"}};
  auto it = kTypes.find(AType);
  // A code without an entry, such as 0 or 1, falls back to the plain log-based type.
  return it == kTypes.end() ? "logbased" : it->second;
}

std::string TSQLRepArticle::IdentRangeOptionAsStr() const {
  switch (Ident_Range_Option) {
  case 1: return "auto";
  case 2: return "manual";
  // Zero, the initial value, and unknown codes both end here.
  default: return "none";
  }
}

std::string TSQLRepArticle::PreCreateCmdName() const {
  switch (Pre_Creation_Cmd) {
  case 1: return "drop";
  case 2: return "delete";
  case 3: return "truncate";
  // Code 0 and unknown codes give an empty text, not a word such as "none", so a caller must be
  // ready to print nothing.
  default: return {};
  }
}

std::string TSQLRepArticle::SchemaOptionsStr() const {
  // Without line breaks the digits form one unbroken run that can stand as a single literal: the
  // bytes 3 and 90 become "035A". No prefix is added here, and an empty vector has no digits to
  // give.
  return BytesToHex(Schema_Option, /*LineBreaks=*/false);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLRepSubs, TOrigin::tdboSQLSvr)
void TSQLRepSubs::DeclareProperties(TClassBuilder<TSQLRepSubs>& B) {
  B.Field("SubName", &TSQLRepSubs::SubName);
  B.Field("ArticleName", &TSQLRepSubs::ArticleName);
  B.Field("PubName", &TSQLRepSubs::PubName);
  B.Field("Dest_DB", &TSQLRepSubs::Dest_DB);
  B.Field("Status", &TSQLRepSubs::Status);
  B.Field("Sync_Type", &TSQLRepSubs::Sync_Type);
  B.Field("Sub_Type", &TSQLRepSubs::Sub_Type);
  B.Field("Full_Sub", &TSQLRepSubs::Full_Sub);
  B.Field("Update_Mode", &TSQLRepSubs::Update_Mode);
  B.Field("Loopback", &TSQLRepSubs::Loopback);
  B.Field("SrvName", &TSQLRepSubs::SrvName);
  B.Field("SecMode", &TSQLRepSubs::SecMode);
  B.Field("Login_name", &TSQLRepSubs::Login_name);
  B.Field("Job_Login_name", &TSQLRepSubs::Job_Login_name);
  B.Field("freq_type", &TSQLRepSubs::freq_type);
  B.Field("freq_int", &TSQLRepSubs::freq_int);
  B.Field("freq_rel_int", &TSQLRepSubs::freq_rel_int);
  B.Field("freq_rec_fact", &TSQLRepSubs::freq_rec_fact);
  B.Field("freq_subday", &TSQLRepSubs::freq_subday);
  B.Field("freq_subday_int", &TSQLRepSubs::freq_subday_int);
  B.Field("freq_act_start_day", &TSQLRepSubs::freq_act_start_day);
  B.Field("freq_act_end_day", &TSQLRepSubs::freq_act_end_day);
  B.Field("freq_act_start_date", &TSQLRepSubs::freq_act_start_date);
  B.Field("freq_act_end_date", &TSQLRepSubs::freq_act_end_date);
  B.Field("freq_type2", &TSQLRepSubs::freq_type2);
  B.Field("DTS_Package_Loc", &TSQLRepSubs::DTS_Package_Loc);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLRepPublish, TOrigin::tdboSQLSvr)
void TSQLRepPublish::DeclareProperties(TClassBuilder<TSQLRepPublish>& B) {
  // The three lists are properties themselves, so the items are reached through this object.
  B.Field("Pubs", &TSQLRepPublish::FPubs);
  B.Field("Articles", &TSQLRepPublish::FArticles);
  B.Field("Subscriptions", &TSQLRepPublish::FSubscriptions);
}

// The lists exist from construction on, because the accessors and Clear methods dereference them
// without a check.
TSQLRepPublish::TSQLRepPublish()
    : FPubs(std::make_unique<TObjectList>()), FArticles(std::make_unique<TObjectList>()),
      FSubscriptions(std::make_unique<TObjectList>()) {}

TSQLRepPublish::~TSQLRepPublish() = default;

TSQLRepPubs& TSQLRepPublish::AddPubs() {
  auto item = std::make_unique<TSQLRepPubs>();
  // The reference is taken before the move, since item is null once the list has received it. It
  // stays usable only as long as the list keeps the object, so it must not be held across
  // ClearPubs. AddArticle and AddSubscription work the same way.
  TSQLRepPubs& added = *item;
  FPubs->Add(std::move(item));
  return added;
}

TSQLRepArticle& TSQLRepPublish::AddArticle() {
  auto item = std::make_unique<TSQLRepArticle>();
  TSQLRepArticle& added = *item;
  FArticles->Add(std::move(item));
  return added;
}

TSQLRepSubs& TSQLRepPublish::AddSubscription() {
  auto item = std::make_unique<TSQLRepSubs>();
  TSQLRepSubs& added = *item;
  FSubscriptions->Add(std::move(item));
  return added;
}

// The pointer refers to an object held by the list; the caller must not delete it. If two
// publications share a name, the one added first wins.
TSQLRepPubs* TSQLRepPublish::GetPub(const TSQLRepSubs& Sub) const {
  for (TObject* item : *FPubs)
    if (auto* pub = dynamic_cast<TSQLRepPubs*>(item); pub && SameText(pub->PubName, Sub.PubName))
      return pub;
  return nullptr;
}

// The first match settles the answer and later ones are not looked at: with a push and then a pull
// subscription to the same publication the result is false. A publication without subscriptions
// also gives false, so false does not prove that a push subscription exists.
bool TSQLRepPublish::IsPullPublish(const std::string& PName) const {
  for (TObject* item : *FSubscriptions)
    if (auto* sub = dynamic_cast<TSQLRepSubs*>(item); sub && SameText(sub->PubName, PName))
      return sub->Sub_Type == 1;
  return false;
}

} // namespace orv
