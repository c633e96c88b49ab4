// The editing rules of the On Completion list: kinds per project class, the run/close
// exclusion, the suggested and final order, moves with attachment renumbering, colons.

#include "model/on_completion.h"
#include "model/on_completion_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// Pins the rules for editing an On Completion list: the kinds a project class offers, the pairs
// that are refused, sorting, moving, and the small texts and parsers around file names, details
// and waits. Most tests build a TOnCompletion from plain kind numbers, call a rule function and
// compare its answer or the changed list. A step can be referred to by its position or by its
// OCID; a move changes the first and keeps the second, which is why attachment lists need
// renumbering.
std::vector<std::string> KindNames(TOnCompletionClass Class) {
  std::vector<std::string> out;
  for (const TActionKindEntry& entry : ActionKindsFor(Class))
    out.push_back(entry.Name);
  return out;
}

// Appends to what the list already holds, so each case needs a list of its own. The number goes
// straight into ActionID without passing SetAnAction, which allows stored numbers such as 99 and
// 20 alike.
void FillKinds(TOnCompletion& List, const std::vector<int32_t>& Kinds) {
  for (int32_t kind : Kinds)
    List.Add()->ActionID = kind;
}

// Reads the kinds in list order. Two steps of the same kind look alike here, so a test that must
// tell them apart has to compare another field.
std::vector<int32_t> Kinds(const TOnCompletion& List) {
  std::vector<int32_t> out;
  for (int i = 0; i < List.Count(); ++i)
    out.push_back(List.GetItem(i)->ActionID);
  return out;
}

TEST(OnCompletionRulesTest, KindListsFollowTheProjectClass) {
  // The project class can reword a kind: the schema view says "after Load" where the compare
  // projects, checked further down, say "after Compare".
  EXPECT_EQ(KindNames(TOnCompletionClass::occSchemaView),
            (std::vector<std::string>{"Generate Schema Report", "Email File", "Run Project after Load",
                                      "Save Snapshot", "Close Tab", "Execute a Script",
                                      "Close SQL Larch"}));
  EXPECT_EQ(KindNames(TOnCompletionClass::occSnapshot),
            (std::vector<std::string>{"Email File", "Save Snapshot", "Close SQL Larch"}));
  EXPECT_TRUE(ActionKindsFor(TOnCompletionClass::occOther).empty());
  struct Case {
    TOnCompletionClass Class;
    std::vector<int32_t> Ids;
  };
  // The order counts as well as the content. Kinds 5 and 14 belong to data compare only, and 3, 11
  // and 12 to schema compare only.
  const Case cases[] = {
      {TOnCompletionClass::occDataCompare, {0, 1, 2, 5, 6, 8, 9, 13, 14, 15, 99}},
      {TOnCompletionClass::occSchemaCompare, {0, 1, 2, 3, 6, 8, 9, 11, 12, 13, 15, 99}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> ids;
    for (const TActionKindEntry& entry : ActionKindsFor(c.Class))
      ids.push_back(entry.ActionID);
    EXPECT_EQ(ids, c.Ids);
  }
  // Compare projects keep the name of the table.
  EXPECT_EQ(ActionKindsFor(TOnCompletionClass::occSchemaCompare)[5].Name, "Run Project after Compare");
  EXPECT_EQ(ActionKindName(99), "Close SQL Larch");
  EXPECT_EQ(ActionKindName(17), "Reserved for future");
  // The lookup goes by stored number, not by position. A reserved number still has a name, while a
  // number without an entry, or the -1 of a step whose kind is not set, gives an empty text.
  EXPECT_EQ(ActionKindName(21), "");
  EXPECT_EQ(ActionKindName(-1), "");
}

TEST(OnCompletionRulesTest, RunningAnotherProjectAndClosingTheProgramExcludeEachOther) {
  const std::string quit_refused = "Adding a Close SQL Larch command when this project finishes is "
                                   "not compatible with running another project";
  const std::string run_refused = "Adding a Run Project command is not compatible with closing SQL "
                                  "Larch when this project finishes";
  struct Case {
    std::vector<int32_t> List;
    int32_t Kind;
    std::string Refusal;
  };
  // Closing is recognised under both of its numbers, 99 and 20, whether it is already in the list
  // or being added. The whole list is searched, as {1, 9} shows, and two run steps may stand
  // together. An empty refusal means the step may be added.
  const Case cases[] = {
      {{8}, 99, quit_refused},  {{1, 9}, 99, quit_refused}, {{9}, 20, quit_refused},
      {{99}, 9, run_refused},   {{20}, 8, run_refused},     {{99}, 6, ""},
      {{8}, 9, ""},             {{}, 99, ""},               {{0, 1}, 8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    TOnCompletion list;
    FillKinds(list, c.List);
    EXPECT_EQ(CanAddActionRefusal(list, c.Kind), c.Refusal);
  }
}

TEST(OnCompletionRulesTest, ReSortIsSuggestedOnlyAfterALaterGroup) {
  struct Case {
    std::vector<int32_t> List;
    bool Suggest;
  };
  // The suggestion is looser than the final sort: {5, 0} is not flagged here, although
  // FinalReorder puts 0 ahead of 5.
  const Case cases[] = {
      {{}, false},
      {{6, 1}, true},       // e-mail before a saved script
      {{5, 0}, false},      // misplaced among the first kinds: not flagged
      {{2, 3}, true},       // a report after the deployment
      {{13, 10}, true},     // a snapshot after closing the tab
      {{0, 1, 3, 6, 99}, false},
      {{99, 6}, true},
      {{10, 15, 11}, false}, // equal numbers do not count as misplaced
  };
  for (const Case& c : cases) {
    TOnCompletion list;
    FillKinds(list, c.List);
    EXPECT_EQ(SuggestReSort(list), c.Suggest) << ::testing::PrintToString(c.List);
  }
}

TEST(OnCompletionRulesTest, FinalReorderKeepsEveryStepAndTheOrderOfEqualKinds) {
  TOnCompletion list;
  FillKinds(list, {6, 99, 15, 2, 6, 10, 5, 0});
  // The two e-mail steps share kind 6, so their addresses mark which came first. They start at
  // positions 0 and 4 and must end at 5 and 6 in the same order.
  list.GetItem(0)->EmailTo = "first@x";
  list.GetItem(4)->EmailTo = "second@x";
  FinalReorder(list);
  // Execute Synchronize Script goes between the reports; Execute a Script before Save Snapshot.
  EXPECT_EQ(Kinds(list), (std::vector<int32_t>{0, 2, 5, 15, 10, 6, 6, 99}));
  EXPECT_EQ(list.GetItem(5)->EmailTo, "first@x");
  EXPECT_EQ(list.GetItem(6)->EmailTo, "second@x");
}

TEST(OnCompletionRulesTest, MovingAStepKeepsOcidReferencesAndRenumbersOldPositions) {
  TOnCompletion list;
  FillKinds(list, {1, 3, 6});
  TCompleteItem* script = list.GetItem(0);
  script->ItemName = "out.sql";
  // This is the form AttachmentFromChoice produces: a leading blank, the file name and the step's
  // OCID in braces.
  const std::string by_ocid = " out.sql {" + std::to_string(script->OCID) + "}";
  TCompleteItem* mail = list.GetItem(2);
  // Three kinds of entry stand side by side: a reference by OCID, one by old position and a plain
  // file name. Only the one by position may change its text.
  mail->AttachmentList = "\"" + by_ocid + "\",\"File Item 1: rep.html\",plain.txt";
  // Each fix is a pair of old and new position. Moving step 0 to position 2 shifts the other two
  // down by one, so 1 becomes 0 and 2 becomes 1, and the moved step itself goes from 0 to 2.
  const std::vector<TAFix> fixes = MoveStep(list, 0, 2);
  EXPECT_EQ(fixes, (std::vector<TAFix>{{1, 0}, {2, 1}, {0, 2}}));
  EXPECT_EQ(Kinds(list), (std::vector<int32_t>{3, 6, 1}));
  // The step moved with its identity: the reference still finds it.
  EXPECT_EQ(list.GetItemFromOCID(TCompleteItem::GetFileNameOCID(by_ocid)), list.GetItem(2));
  // The old position reference of the report (1) now names position 0 and comes first.
  EXPECT_EQ(list.GetItem(1)->AttachmentList,
            "\"File Item 0: rep.html\",\"" + by_ocid + "\",plain.txt");
  // Nothing moves if source and target are equal, or if the target lies past the end: position 3
  // does not exist in a list of three steps. No fixes come back then.
  EXPECT_TRUE(MoveStep(list, 1, 1).empty());
  EXPECT_TRUE(MoveStep(list, 0, 3).empty());
}

TEST(OnCompletionRulesTest, RenumberingMatchesEachEntryOnce) {
  struct Case {
    std::string List;
    std::vector<TAFix> Fixes;
    std::string Out;
  };
  // Renumbered entries come out in the order of the fixes, not of the input: in the second case
  // {1, 2} is applied first, so b stands ahead of a. The position is matched as a whole number, so
  // a fix for 1 leaves item 11 alone, but inside a matching entry each occurrence is changed.
  const Case cases[] = {
      {"a.txt,b.txt", {{0, 1}}, "a.txt,b.txt"},
      // Moved up from 2 to 0: entry 0 goes to 1, then must not be matched again by 1->2.
      {"\"File Item 0: a\",\"File Item 1: b\"", {{1, 2}, {0, 1}, {2, 0}},
       "\"File Item 2: b\",\"File Item 1: a\""},
      {"\"File Item 1: x File Item 1: y\"", {{1, 3}}, "\"File Item 3: x File Item 3: y\""},
      {"\"File Item 11: a\"", {{1, 2}}, "\"File Item 11: a\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.List);
    EXPECT_EQ(RenumberAttachments(c.List, c.Fixes), c.Out);
  }
}

TEST(OnCompletionRulesTest, ColonCheckWarnsOnlyOnUnusualColons) {
  const std::string many = "Too many colons (:) in the filename.\r\nAre you sure about that name";
  const std::string odd = "A colon (:) in the filename is in an unusual place.\r\nAre you sure about that name";
  struct Case {
    std::string Name;
    std::string Warning;
  };
  // A single colon passes up to index 5, as in abcde:f, and is reported from index 6, as in
  // abcdef:g. Two colons give the other warning wherever they stand, even if the first one follows
  // a drive letter.
  const Case cases[] = {
      {"C:\\logs\\run.txt", ""}, {"%R:x", ""},      {"abcde:f", ""},  {"run.txt", ""},
      {"abcdef:g", odd},         {"C:\\a:b", many}, {"a::", many},    {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ColonWarning(c.Name), c.Warning);
  }
}

TEST(OnCompletionRulesTest, DetailsTextPerKind) {
  TOnCompletion list;
  struct Case {
    int32_t Kind;
    std::string Field;
    std::string Details;
  };
  // Some of the texts end in a blank, which is part of what is compared. A script longer than 50
  // characters is cut to its first 50, and the reserved kind 17 has a name but no details.
  const Case cases[] = {
      {0, "", "No Additional Options - Opens new script tab"},
      {1, "", "Set a file name"},
      {3, "", "Define report options"},
      {6, "", "Define email options"},
      {6, "a@b", "Send email to a@b"},
      {8, "", "Define Next Project "},
      {10, "", "Define Snapshot Name "},
      {13, "", "No other options required"},
      {99, "", "No other options required"},
      {14, "", "Define Bulk Save details "},
      {15, "", "Define Exec Script details "},
      {15, std::string(60, 'x'), std::string(50, 'x')},
      {17, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    // The cases share one list, but each adds a step of its own, so no field carries over from the
    // case before.
    TCompleteItem& item = *list.Add();
    item.ActionID = c.Kind;
    // Field stands for a different member in each kind: the recipient for 6, the script for 15.
    // The other cases leave it unused.
    if (c.Kind == 6)
      item.EmailTo = c.Field;
    if (c.Kind == 15)
      item.ExecScript = c.Field;
    EXPECT_EQ(ActionDetailsText(item), c.Details);
  }
}

TEST(OnCompletionRulesTest, AttachmentsFromTheDropDownCarryReferencesAndTypedPathsStayWhole) {
  TOnCompletion list;
  FillKinds(list, {1, 6, 3, 13});
  list.GetItem(0)->ItemName = "sync.sql";
  // Closing a tab produces no file, so this step must not be offered even though it has a name.
  list.GetItem(3)->ItemName = "ignored";
  std::vector<TAttachChoice> choices = AttachmentChoices(list, /*LogWritten=*/true);
  ASSERT_EQ(choices.size(), 2u); // the log, the script; the report has no file name
  EXPECT_EQ(choices[0].Text, "Log File: SQLLarchLog++.txt");
  EXPECT_EQ(choices[1].Text, "Item 0: sync.sql");
  // The log is not a step of the list, so its reference carries 0 where a step's carries its OCID.
  EXPECT_EQ(AttachmentFromChoice(list, choices[0]), " SQLLarchLog++.txt{0}");
  EXPECT_EQ(AttachmentFromChoice(list, choices[1]),
            " sync.sql {" + std::to_string(list.GetItem(0)->OCID) + "}");
  // A log name set on the list replaces the default one, and the blank after the colon goes with
  // the default.
  list.LogFileName = "run.log";
  EXPECT_EQ(AttachmentChoices(list, true)[0].Text, "Log File:run.log");
  // Without a written log only the script remains, and it moves up to index 0, so an index is
  // valid only for the list of choices it came from.
  EXPECT_EQ(AttachmentChoices(list, false).size(), 1u);
  // A typed path keeps its drive-like prefix: nothing before a colon is cut off.
  EXPECT_EQ(AttachmentFromTyped("  C:/reports/out.html "), "C:/reports/out.html");
}

TEST(OnCompletionRulesTest, ExecWaitTakesALeadingMinusAndFallsBackTo60) {
  struct Case {
    std::string Text;
    int32_t Wait;
  };
  // The text must be a number as a whole: 12x falls back to 60 and is not read as 12. Blanks
  // around the number are allowed, and 0 and -1 are values of their own, not a reason to fall
  // back.
  const Case cases[] = {{"0", 0}, {"-1", -1}, {"120", 120}, {"", 60}, {"abc", 60}, {"12x", 60}, {" 5 ", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseExecWait(c.Text), c.Wait);
  }
}

} // namespace
} // namespace orv
