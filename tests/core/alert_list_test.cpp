/*
 * Exercises a list of alerts in which the message text alone decides whether AddAlert takes a new
 * entry. The bulk calls copy entries from another list without that check, AddList at the end and
 * InsertList at the front. The remaining tests cover the query by severity, the defaults of a new
 * item and Assign.
 */
#include "core/alert_list.h"

#include <gtest/gtest.h>

namespace orv {

static std::vector<std::string> Messages(const TAlertList& List) {
  std::vector<std::string> out;
  for (int i = 0; i < List.Count(); ++i)
    out.push_back(List.Items(i)->Msg);
  return out;
}

TEST(AlertList, ARepeatedMessageIsDroppedWhateverItsLevel) {
  TAlertList list;
  list.AddAlert(TErrorState::esWarning, "Not Null Col", "M", -1, "", false);
  list.AddAlert(TErrorState::esFatal, "Other header", "M", 0, "t1", true);
  // m differs from M, so this one is added and the count becomes 2; the second alert was dropped
  // in spite of its other level, header and object.
  list.AddAlert(TErrorState::esBad, "H", "m", 0, "t1", true); // case counts
  ASSERT_EQ(list.Count(), 2);
  const TAlertListItem* first = list.Items(0);
  EXPECT_EQ(first->AlertType, TErrorState::esWarning);
  EXPECT_EQ(first->Header, "Not Null Col");
  EXPECT_EQ(first->ObjectType, -1);
  EXPECT_FALSE(first->IsDrop);
  EXPECT_TRUE(list.AlertMsgExists("m"));
  EXPECT_FALSE(list.AlertMsgExists("x"));
}

TEST(AlertList, AddListKeepsOrderAndInsertListReversesIt) {
  TAlertList source;
  for (const char* m : {"A", "B", "C"})
    source.AddAlert(TErrorState::esSuggestion, "", m, -1, "", false);
  TAlertList appended, inserted;
  appended.AddList(&source);
  inserted.InsertList(&source);
  EXPECT_EQ(Messages(appended), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Messages(inserted), (std::vector<std::string>{"C", "B", "A"}));
  // The list grows while it is being read, so the number of items to copy must be fixed
  // beforehand. Six entries also show that repeated messages are not filtered here.
  source.AddList(&source);
  EXPECT_EQ(source.Count(), 6) << "a list appended to itself doubles once";
  EXPECT_EQ(inserted.Items(0)->AlertType, TErrorState::esSuggestion);
}

TEST(AlertList, ErrorStateExistsTestsSetMembership) {
  TAlertList list;
  EXPECT_FALSE(list.ErrorStateExists({TErrorState::esFatal}));
  list.AddAlert(TErrorState::esWarning, "", "w", -1, "", false);
  EXPECT_TRUE(list.ErrorStateExists({TErrorState::esFatal, TErrorState::esWarning}));
  EXPECT_FALSE(list.ErrorStateExists({TErrorState::esFatal, TErrorState::esBad}));
  // An empty set matches nothing, even with an alert in the list.
  EXPECT_FALSE(list.ErrorStateExists({}));
}

TEST(AlertList, NewAlertsHaveTheirDefaultsAndAssignCopiesTheAlertFields) {
  TAlertList list;
  TAlertListItem* fresh = list.Add();
  EXPECT_EQ(fresh->AlertType, TErrorState::esIgnore);
  EXPECT_EQ(fresh->ObjectType, -1);
  EXPECT_EQ(fresh->Collection(), &list);
  TAlertListItem source;
  source.Msg = "m";
  source.Header = "h";
  source.ObjectName = "o";
  source.ObjectType = 4;
  source.AlertType = TErrorState::esBad;
  source.IsDrop = true;
  fresh->Assign(&source);
  EXPECT_EQ(fresh->Msg, "m");
  EXPECT_EQ(fresh->Header, "h");
  EXPECT_EQ(fresh->ObjectName, "o");
  EXPECT_EQ(fresh->ObjectType, 4);
  EXPECT_EQ(fresh->AlertType, TErrorState::esBad);
  EXPECT_TRUE(fresh->IsDrop);
  TComponent owner;
  // Declared after owner and so destroyed before it, which keeps the owner pointer valid for the
  // life of the list.
  TAlertList owned(&owner);
  EXPECT_EQ(owned.Owner(), &owner);
}

} // namespace orv
