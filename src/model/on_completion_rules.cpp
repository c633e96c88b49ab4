#include "model/on_completion_rules.h"

#include "core/string_list.h"
#include "model/on_completion.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

namespace orv {

namespace {

constexpr std::array<const char*, 21> kOncKindNames = {
    "Display Synchronize Script", "Save Synchronize Script", "Execute Synchronize Script",
    "Generate Compare Report",    "Generate Schema Report",  "Generate Data Report",
    "Email File",                 "Email Script Log",        "Run Project after Compare",
    "Run Project after Script",   "Save Snapshot",           "Save Source as Snapshot",
    "Save Target as Snapshot",    "Close Tab",               "Bulk Data Export",
    "Execute a Script",           "Reserved for future",     "Reserved for future",
    "Reserved for future",        "Reserved for future",     "Close SQL Larch"};

constexpr int32_t kOncQuitStored = 99;
constexpr int32_t kOncQuitRow = 20;

bool OncClosesProgram(int32_t Id) { return Id == kOncQuitStored || Id == kOncQuitRow; }
bool OncRunsProject(int32_t Id) { return Id == 8 || Id == 9; }

std::vector<int32_t> OncKindsOf(TOnCompletionClass Class) {
  switch (Class) {
  case TOnCompletionClass::occSnapshot:
    return {6, 10};
  case TOnCompletionClass::occSchemaView:
    return {4, 6, 8, 10, 13, 15};
  case TOnCompletionClass::occDataCompare:
    return {0, 1, 2, 5, 6, 8, 9, 13, 14, 15};
  case TOnCompletionClass::occSchemaCompare:
    return {0, 1, 2, 3, 6, 8, 9, 11, 12, 13, 15};
  case TOnCompletionClass::occOther:
    return {};
  }
  return {};
}

std::string OncTrim(const std::string& Text) {
  const size_t first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  const size_t last = Text.find_last_not_of(" \t\r\n");
  return Text.substr(first, last - first + 1);
}

std::string OncSaveNameOr(const TCompleteItem& Item, const char* Prefix, const char* Otherwise) {
  if (Item.ItemName.empty())
    return Otherwise;
  return Prefix + Item.GetSaveName(false);
}

/// The first 50 characters (code points) of a UTF-8 text.
std::string OncFirstChars(const std::string& Text, size_t Count) {
  size_t at = 0;
  size_t seen = 0;
  while (at < Text.size() && seen < Count) {
    ++at;
    while (at < Text.size() && (static_cast<unsigned char>(Text[at]) & 0xC0) == 0x80)
      ++at;
    ++seen;
  }
  return Text.substr(0, at);
}

std::string OncQuoted(const std::string& Entry) {
  std::string out = "\"";
  for (char c : Entry) {
    out += c;
    if (c == '"')
      out += '"';
  }
  return out + "\"";
}

} // namespace

std::vector<TActionKindEntry> ActionKindsFor(TOnCompletionClass Class) {
  std::vector<TActionKindEntry> out;
  const std::vector<int32_t> kinds = OncKindsOf(Class);
  if (kinds.empty())
    return out;
  const bool loads_only =
      Class == TOnCompletionClass::occSchemaView || Class == TOnCompletionClass::occSnapshot;
  for (int32_t kind : kinds) {
    std::string name = kOncKindNames[size_t(kind)];
    if (kind == 8 && loads_only)
      name = "Run Project after Load";
    out.push_back({kind, std::move(name)});
  }
  out.push_back({kOncQuitStored, kOncKindNames[kOncQuitRow]});
  return out;
}

std::string ActionKindName(int32_t ActionIdRow) {
  if (ActionIdRow == kOncQuitStored)
    ActionIdRow = kOncQuitRow;
  if (ActionIdRow < 0 || ActionIdRow >= int32_t(kOncKindNames.size()))
    return {};
  return kOncKindNames[size_t(ActionIdRow)];
}

std::string ActionDetailsText(const TCompleteItem& Item) {
  switch (Item.GetActionID()) {
  case 0:
    return "No Additional Options - Opens new script tab";
  case 1:
    return OncSaveNameOr(Item, "Save as example ", "Set a file name");
  case 2:
    return "No Additional Options - Deploy changes after compare";
  case 3:
  case 4:
  case 5:
    return OncSaveNameOr(Item, "Save report as ", "Define report options");
  case 6:
  case 7:
    return Item.EmailTo.empty() ? "Define email options" : "Send email to " + Item.EmailTo;
  case 8:
  case 9:
    return OncSaveNameOr(Item, "Next Project ", "Define Next Project ");
  case 10:
  case 11:
  case 12:
    return OncSaveNameOr(Item, "Save as ", "Define Snapshot Name ");
  case 13:
  case 20:
    return "No other options required";
  case 14:
    return (Item.ItemName.empty() ? std::string("Define Bulk Save details ") : std::string()) +
           Item.BulkDetails();
  case 15:
    return Item.ExecScript.empty() ? "Define Exec Script details " : OncFirstChars(Item.ExecScript, 50);
  default:
    return {};
  }
}

std::string CanAddActionRefusal(const TOnCompletion& List, int32_t Kind) {
  bool has_quit = false;
  bool has_run = false;
  for (int i = 0; i < List.Count(); ++i) {
    const int32_t id = List.GetItem(i)->ActionID;
    has_quit = has_quit || OncClosesProgram(id);
    has_run = has_run || OncRunsProject(id);
  }
  if (OncClosesProgram(Kind) && has_run)
    return "Adding a Close SQL Larch command when this project finishes is not compatible with "
           "running another project";
  if (OncRunsProject(Kind) && has_quit)
    return "Adding a Run Project command is not compatible with closing SQL Larch when this "
           "project finishes";
  return {};
}

int32_t NewOrderOf(int32_t ActionID) {
  static const std::map<int32_t, int32_t> kOrder = {
      {0, 0},   {1, 1},   {14, 2},  {3, 3},   {4, 4},   {5, 5},   {10, 6},  {15, 6},  {11, 7},
      {12, 8},  {2, 9},   {6, 10},  {7, 11},  {8, 12},  {9, 13},  {13, 20}, {20, 90}, {99, 99}};
  const auto it = kOrder.find(ActionID);
  return it == kOrder.end() ? -1 : it->second;
}

bool SuggestReSort(const TOnCompletion& List) {
  int32_t highest = -1;
  for (int i = 0; i < List.Count(); ++i) {
    const int32_t order = NewOrderOf(List.GetItem(i)->ActionID);
    if (order < 0)
      continue;
    if (order < highest && highest > 8)
      return true;
    highest = std::max(highest, order);
  }
  return false;
}

/// The re-sort key of a kind; kinds outside the table go just before the closing steps.
static std::string FinalKeyOf(int32_t ActionID) {
  static const std::map<int32_t, const char*> kKeys = {
      {0, "000"},  {1, "001"},  {14, "004"}, {3, "006"},  {4, "008"},  {2, "009"},
      {5, "010"},  {15, "011"}, {10, "012"}, {11, "014"}, {12, "016"}, {6, "020"},
      {7, "022"},  {8, "024"},  {9, "026"},  {13, "040"}, {20, "090"}, {99, "099"}};
  const auto it = kKeys.find(ActionID);
  return it == kKeys.end() ? "089" : it->second;
}

void FinalReorder(TOnCompletion& List) {
  std::vector<TCompleteItem*> steps;
  for (int i = 0; i < List.Count(); ++i)
    steps.push_back(List.GetItem(i));
  std::stable_sort(steps.begin(), steps.end(), [](const TCompleteItem* A, const TCompleteItem* B) {
    return FinalKeyOf(A->ActionID) < FinalKeyOf(B->ActionID);
  });
  for (int i = 0; i < int(steps.size()); ++i)
    steps[size_t(i)]->SetIndex(i);
}

std::vector<TAFix> MoveStep(TOnCompletion& List, int From, int To) {
  std::vector<TAFix> fixes;
  if (From < 0 || To < 0 || From >= List.Count() || To >= List.Count() || From == To)
    return fixes;
  // Each step keeps its settings and identity as it shifts: moving the item object is the
  // same as copying settings down the row, and keeps OCID references intact.
  if (To < From)
    for (int p = From; p > To; --p)
      fixes.push_back({p - 1, p});
  else
    for (int p = From; p < To; ++p)
      fixes.push_back({p + 1, p});
  fixes.push_back({From, To});
  List.GetItem(From)->SetIndex(To);
  for (int i = 0; i < List.Count(); ++i) {
    TCompleteItem* item = List.GetItem(i);
    if (item->ActionID == 6 && !item->AttachmentList.empty())
      item->AttachmentList = RenumberAttachments(item->AttachmentList, fixes);
  }
  return fixes;
}

std::string RenumberAttachments(const std::string& AttachmentList, const std::vector<TAFix>& Fixes) {
  TStringList entries;
  entries.SetCommaText(AttachmentList);
  std::vector<bool> done(size_t(entries.Count()), false);
  std::vector<std::string> renumbered;
  for (const TAFix& fix : Fixes) {
    const std::string old_text = fmt::format("File Item {}:", fix.first);
    const std::string new_text = fmt::format("File Item {}:", fix.second);
    for (int i = 0; i < entries.Count(); ++i) {
      if (done[size_t(i)] || entries[i].find(old_text) == std::string::npos)
        continue;
      std::string entry = entries[i];
      for (size_t at = entry.find(old_text); at != std::string::npos;
           at = entry.find(old_text, at + new_text.size()))
        entry.replace(at, old_text.size(), new_text);
      renumbered.push_back(!entry.empty() && entry.front() == '"' ? entry : OncQuoted(entry));
      done[size_t(i)] = true;
    }
  }
  if (renumbered.empty())
    return AttachmentList;
  TStringList untouched;
  for (int i = 0; i < entries.Count(); ++i)
    if (!done[size_t(i)])
      untouched.Add(entries[i]);
  std::string out;
  for (const std::string& entry : renumbered)
    out += (out.empty() ? "" : ",") + entry;
  if (untouched.Count() > 0)
    out += "," + untouched.CommaText();
  return out;
}

std::string ColonWarning(const std::string& FileName) {
  const size_t parts = size_t(std::count(FileName.begin(), FileName.end(), ':')) + 1;
  if (parts >= 3)
    return "Too many colons (:) in the filename.\r\nAre you sure about that name";
  if (parts == 2 && FileName.find(':') > 5)
    return "A colon (:) in the filename is in an unusual place.\r\nAre you sure about that name";
  return {};
}

std::vector<TAttachChoice> AttachmentChoices(const TOnCompletion& List, bool LogWritten) {
  std::vector<TAttachChoice> out;
  if (LogWritten)
    out.push_back({List.LogFileName.empty() ? std::string("Log File: SQLLarchLog++.txt")
                                            : "Log File:" + List.LogFileName,
                   -2});
  static constexpr std::array<int32_t, 8> kFileKinds = {1, 3, 4, 5, 10, 11, 12, 14};
  for (int i = 0; i < List.Count(); ++i) {
    const TCompleteItem* item = List.GetItem(i);
    if (item->ItemName.empty() ||
        std::find(kFileKinds.begin(), kFileKinds.end(), item->ActionID) == kFileKinds.end())
      continue;
    out.push_back({fmt::format("Item {}: {}", i, item->ItemName), item->ID()});
  }
  return out;
}

std::string AttachmentFromChoice(const TOnCompletion& List, const TAttachChoice& Choice) {
  const size_t colon = Choice.Text.find(':');
  const std::string rest = colon == std::string::npos ? Choice.Text : Choice.Text.substr(colon + 1);
  if (Choice.Ref == -2)
    return rest + "{0}";
  const auto* item = dynamic_cast<const TCompleteItem*>(List.FindItemID(Choice.Ref));
  if (!item)
    return {};
  return rest + fmt::format(" {{{}}}", item->OCID);
}

std::string AttachmentFromTyped(const std::string& Text) { return OncTrim(Text); }

int32_t ParseExecWait(const std::string& Text) {
  const std::string trimmed = OncTrim(Text);
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size())
    return 60;
  return value;
}

} // namespace orv
