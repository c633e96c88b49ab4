#pragma once
// The replication information of a published SQL Server database: publications, articles and
// subscriptions, with the texts of their codes that the replication script writer prints.

#include "core/base_object.h"
#include "core/lists.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TSQLRepPubs : public TBasicObject {
  ORV_CLASS(TSQLRepPubs, TBasicObject)
public:
  TSQLRepPubs() = default;

  std::string PubName;
  int32_t Status = 0;
  int32_t RepFreq = 0;
  int32_t SyncMeth = 0;
  std::string Description;
  bool Allow_Push = false;
  bool Allow_Pull = false;
  bool Has_Subs = false;
};

class TSQLRepArticle : public TBasicObject {
  ORV_CLASS(TSQLRepArticle, TBasicObject)
public:
  TSQLRepArticle() = default;

  int32_t ID = 0;
  std::string ArtName;
  std::string ABaseObject;
  std::string Source_Table;
  std::string Source_Table_Schema;
  std::string Dest_Table;
  int32_t AType = 0;
  int32_t Status = 0;
  std::string Filter;
  std::string Filter_Clause;
  std::string Description;
  std::string Ins_Cmd;
  std::string Upd_Cmd;
  std::string Del_Cmd;
  std::string Creation_Script;
  bool Vertical_Partition = false;
  int32_t Pre_Creation_Cmd = 0;
  /// The schema option bit mask. Byte arrays are no property kind, so it is kept as a field.
  std::vector<uint8_t> Schema_Option;
  int32_t PubID = 0;
  std::string PubName;
  std::string Dest_Owner;
  bool AutoID_Range = false;
  int32_t PubID_Range = 0;
  int64_t IDent_Range = 0;
  int64_t Threshold = 0;
  int32_t Ident_Range_Option = 0;
  bool Fire_Triggers_On_Snapshot = false;
  std::string Dest_Table_Schema;

  /// The status without its active bit when that bit is set, else 0.
  int32_t CalcStatus() const;
  std::string CalcType() const;
  std::string IdentRangeOptionAsStr() const;
  std::string PreCreateCmdName() const;
  /// The schema option bytes as hexadecimal text, two upper-case digits a byte.
  std::string SchemaOptionsStr() const;
};

/// One subscription; never stored in a snapshot, so never registered.
class TSQLRepSubs : public TBasicObject {
  ORV_CLASS(TSQLRepSubs, TBasicObject)
public:
  TSQLRepSubs() = default;

  std::string SubName;
  std::string ArticleName;
  std::string PubName;
  std::string Dest_DB;
  int32_t Status = 0;
  int32_t Sync_Type = 0;
  /// 1 means pull.
  int32_t Sub_Type = 0;
  bool Full_Sub = false;
  int32_t Update_Mode = 0;
  bool Loopback = false;
  std::string SrvName;
  int32_t SecMode = 0;
  std::string Login_name;
  std::string Job_Login_name;
  int32_t freq_type = 0;
  int32_t freq_int = 0;
  int32_t freq_rel_int = 0;
  int32_t freq_rec_fact = 0;
  int32_t freq_subday = 0;
  int32_t freq_subday_int = 0;
  int32_t freq_act_start_day = 0;
  int32_t freq_act_end_day = 0;
  int32_t freq_act_start_date = 0;
  int32_t freq_act_end_date = 0;
  int32_t freq_type2 = 0;
  int32_t DTS_Package_Loc = 0;

  std::string SubTypeName() const { return Sub_Type == 1 ? "Pull" : "Push"; }
  std::string Update_ModeAsStr() const { return Update_Mode == 1 ? "failover" : "read only"; }
  std::string DTS_PackLocAsStr() const { return DTS_Package_Loc == 1 ? "subscriber" : "distributor"; }
};

class TSQLRepPublish : public TBasicObject {
  ORV_CLASS(TSQLRepPublish, TBasicObject)
public:
  TSQLRepPublish();
  ~TSQLRepPublish() override;

  const TObjectList& Pubs() const { return *FPubs; }

  TObjectList& Pubs() { return *FPubs; }
  const TObjectList& Articles() const { return *FArticles; }
  TObjectList& Articles() { return *FArticles; }
  const TObjectList& Subscriptions() const { return *FSubscriptions; }
  TObjectList& Subscriptions() { return *FSubscriptions; }

  /// A new empty item, appended to its list.
  TSQLRepPubs& AddPubs();
  TSQLRepArticle& AddArticle();
  TSQLRepSubs& AddSubscription();
  void ClearPubs() { FPubs->Clear(); }
  void ClearArticles() { FArticles->Clear(); }
  void ClearSubscriptions() { FSubscriptions->Clear(); }

  /// The first publication named as the subscription's (case ignored), or nullptr.
  TSQLRepPubs* GetPub(const TSQLRepSubs& Sub) const;
  /// Whether the first subscription of publication PName is a pull subscription.
  bool IsPullPublish(const std::string& PName) const;

private:
  std::unique_ptr<TObjectList> FPubs;
  std::unique_ptr<TObjectList> FArticles;
  std::unique_ptr<TObjectList> FSubscriptions;
};

} // namespace orv
