// Table rebuilds: the rebuild step with everything protected around it, and the column
// mapping that decides where each column of the new table takes its data from.

#include "script/make_script_engine.h"
#include "script/script_manager.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/foreign_key.h"
#include "model/table.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv {

using D = TDescription;

bool TMakeScriptEngine::SameValueText(const std::string& DataType, const std::string&,
                                      const std::string& OtherDataType, const std::string&) {
  return SameText(DataType, OtherDataType);
}

// Three kinds of result: 1 to 6 for the coded consonant groups, 0 for vowels and any other
// character, and -1 for H and W, which Soundex steps over without ending the current run.
static int SoundexDigit(char C) {
  switch (C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C) {
  case 'B': case 'F': case 'P': case 'V': return 1;
  case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': return 2;
  case 'D': case 'T': return 3;
  case 'L': return 4;
  case 'M': case 'N': return 5;
  case 'R': return 6;
  case 'H': case 'W': return -1;
  default: return 0;
  }
}

// The first character is kept as a letter and the rest become digits, one for each run of the same
// group. "Ashcraft" at length 4 gives A, then 2 for s; h is skipped, so c (also 2) adds nothing; r
// gives 6 and f gives 1, hence "A261".
std::string TMakeScriptEngine::Soundex(const std::string& Text, std::size_t Length) {
  // Covers the empty name before Text[0] is read. The result still has Length characters, so codes
  // of equal length stay comparable.
  if (Length == 0 || Text.empty())
    return std::string(Length, '0');
  std::string code;
  char first = Text[0];
  if (first >= 'a' && first <= 'z')
    first = static_cast<char>(first - 'a' + 'A');
  code += first;
  // The run starts with the first letter itself, so a second letter of the same group adds no
  // digit: in "Pfister" both P and f are 1 and f is dropped.
  int previous = SoundexDigit(Text[0]);
  for (std::size_t i = 1; i < Text.size() && code.size() < Length; ++i) {
    const int digit = SoundexDigit(Text[i]);
    if (digit < 0)
      continue; // H and W keep the run going
    if (digit != 0 && digit != previous)
      code += static_cast<char>('0' + digit);
    // A vowel sets this to 0, so the same digit on both sides of a vowel is written twice, while H
    // and W never reach this line.
    previous = digit;
  }
  code.resize(Length, '0');
  return code;
}

// Both names are cut to the shorter length, which is also the code length. A name that begins the
// other one therefore matches: "Cust" and "CustomerNo" are compared as "Cust" and "Cust". "Qty"
// against "Quantity" compares "Q30" with "Q00" and fails. An empty name matches everything, since
// both codes are empty.
bool TMakeScriptEngine::NamesSoundSimilar(const std::string& Name1, const std::string& Name2) {
  const std::size_t n = std::min(Name1.size(), Name2.size());
  return Soundex(Name1.substr(0, n), n) == Soundex(Name2.substr(0, n), n);
}

std::string TMakeScriptEngine::RowCheckTableName(const TBaseTable& Table) {
  const std::string owner = Table.GetOwner();
  return (owner.empty() ? std::string() : QuoteName(owner) + ".") + QuoteName(Table.GetName());
}

// SQL Server fills computed and timestamp columns itself and refuses values for them. BaseType is
// looked at first, so a column of a user type built on timestamp is caught too.
bool TMakeScriptEngine::ColumnDataCopyable(const TColumn& Column) const {
  const std::string type = Column.BaseType.empty() ? Column.GetDataType() : Column.BaseType;
  return !Column.Computed && AnsiLowerCase(type) != "timestamp";
}

// Queues the rebuild of one table. Dependent views, policies, foreign keys and column keys are
// dealt with before the rebuild step enters the script, and the foreign keys pointing at the table
// after it. Nothing is queued without a manager, or when the target is missing or has no columns.
void TMakeScriptEngine::ScriptReCreateTable(TCompareResult& ResValue, TDescription NewAction) {
  auto* s = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  auto* t = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  if (!t || t->Columns().Empty() || !FScripter)
    return;
  FScripter->AddAlert(TErrorState::esWarning, "",
                      fmt::format("The Target Table {} will be recreated and any data is copied "
                                  "to the new table",
                                  t->DisplayName()),
                      -1, t->DisplayName(), false);
  RecreateDependentSchemaBoundViews(t);
  if (s)
    CheckForSecurityPolicy(s, t);
  CheckForSchemaBoundPermDrops();
  if (FTargetSchema)
    ProtectReferencingFKs(&FTargetSchema->Tables(), t, "", 0, false);
  // Column 0 is there because an empty target was turned away at the top.
  RecreateKeyDependents(t->Columns().As<TColumn>(0), t, s, true, false);
  for (TObject* object : t->Columns())
    if (auto* column = dynamic_cast<TColumn*>(object))
      DropAndRecreateKey(column, column, s, t,
                         {.AllItems = true,
                          .NoDependents = true,
                          .KeepPK = true,
                          .WithComputedColumns = true,
                          .NoTableLevel = true});
  if (s && FScripter->DependSortCreate())
    for (TObject* object : s->ForeignKeys())
      if (auto* fk = dynamic_cast<TForeignKey*>(object))
        ProtectCreate(FScripter->DependSortCreate(), fk, s, D::tdCreateRefFK);
  AddNeededColumnUDTs(t);
  AddNeededColumnUDTs(s);
  DependObjectCheck(s, t, true);
  // The early archive action may need another object's step first, so that step is queued ahead of
  // the rebuild.
  if (NewAction == D::tdCreateEarlyArchiveObject)
    if (TBaseObject* needed = GetNeededObject(t, false, 1, 1))
      FScripter->NewScript(nullptr, nullptr, nullptr, needed, D::tdStopIndexVer, D::tdNone, false);
  // This action travels in the fifth argument of NewScript, whereas every other rebuild action
  // goes in the sixth. A new action has to be put in the right one of the two.
  if (NewAction == D::tdRecreateTableNoEnc)
    FScripter->NewScript(s, nullptr, t, nullptr, D::tdRecreateTableNoEnc, D::tdNone, false);
  else
    FScripter->NewScript(s, nullptr, t, nullptr, D::tdNone, NewAction, false);
  RecreateReferencingFKs(s);
  // Writes Keep and TargetName into the source table's own column objects, the same ones the
  // queued step reaches through s.
  MapRecreateTable(s, t);
}

namespace {

/// One call of the column mapping.
struct TColumnMapping {
  TMakeScriptEngine& Engine;
  TScriptManager& Scripter;
  // Display name of the source table for the alert texts. Inside this struct it hides the
  // file-wide alias D for TDescription.
  std::string D;
  // Src and Tgt are in column order, so the indexes of the name diff address them directly. Fin
  // collects the source columns that receive target data and still need the final transfer check.
  std::vector<TColumn*> Src, Tgt, Fin;
  /// Each column whose data the copy carries, with the target column it comes from.
  std::vector<std::pair<TColumn*, TColumn*>> Copied;
  // Set once a made-up default was needed; MapRecreateTable then raises a single alert however
  // many columns were affected.
  bool DefaultAssigned = false;
  bool ForceAll = false;
  bool IdentityCounts = false;

  void Alert(TErrorState Level, const std::string& Header, const std::string& Text, bool Drop) {
    Scripter.AddAlert(Level, Header, Text, -1, "", Drop);
  }

  bool Copyable(const TColumn& Col) const { return Engine.ColumnDataCopyable(Col); }
  static std::string TypeOf(const TColumn& Col) {
    return Col.BaseType.empty() ? Col.GetDataType() : Col.BaseType;
  }

  // Settles a source column that gets nothing from the target. If the server fills it, or it takes
  // NULL or has a default, it is left out of the copy. Otherwise every copied row needs a value,
  // so an identity or default value is assigned, and Keep records whether that worked.
  void NoData(int S) {
    TColumn& sc = *Src[static_cast<std::size_t>(S)];
    if (!Copyable(sc) || sc.Nullable || !sc.DefaultValue.empty()) {
      sc.Keep = false;
      return;
    }
    // With identity settings ignored, an identity column falls through to the default value below.
    if (sc.Identity && IdentityCounts) {
      sc.Keep = Engine.AssignIdentityTransfer(sc);
      return;
    }
    sc.Keep = Engine.AssignTransferDefault(sc);
    if (sc.Keep)
      DefaultAssigned = true;
  }

  // Decides how target column T feeds source column S. The tests run from the hardest obstacle
  // down: a column that cannot be written, types that do not fit, then a cast that would truncate.
  // The last two raise an alert and fall back to NoData, so a NOT NULL column still gets a value.
  void Transfer(int S, int T) {
    TColumn& sc = *Src[static_cast<std::size_t>(S)];
    TColumn& tc = *Tgt[static_cast<std::size_t>(T)];
    if (!Copyable(sc)) {
      sc.Keep = false;
      return;
    }
    if (!Engine.CanTransferColumnData(sc, tc)) {
      Alert(TErrorState::esBad, "Change of type",
            fmt::format("Recreating {}, \"{}\" data type does not match aligned target column "
                        "type or size and target data cannot be transferred.",
                        D, sc.ColName),
            false);
      NoData(S);
      return;
    }
    // Forcing skips the cast and names the target column as it is, but only after the type test
    // above has passed.
    if (ForceAll) {
      sc.Keep = true;
      sc.TargetName = Engine.QuoteName(tc.ColName);
      Fin.push_back(&sc);
      Copied.emplace_back(&sc, &tc);
      return;
    }
    if (Engine.BuildTransferCast(sc, tc)) {
      sc.Keep = true;
      Fin.push_back(&sc);
      Copied.emplace_back(&sc, &tc);
      return;
    }
    Alert(TErrorState::esBad, "Change of Name",
          fmt::format("Recreating {} will truncate data for column \"{}\". Data cannot be "
                      "transferred from target.",
                      D, tc.ColName),
          true);
    NoData(S);
  }

  void DroppingColumn(const TColumn& Tc) {
    Alert(TErrorState::esBad, "Change of Name",
          fmt::format("Recreating {}, DROPPING COLUMN \"{}\" and data may be lost.", D,
                      Tc.ColName),
          true);
  }

  // A source column took the place of a target column of another name. Its data crosses when
  // the names sound alike, when both stand at the same position (the user is told which column
  // fed which, so nothing is lost unseen), or when the column analysis accepted the rename.
  void Replaced(int S, int T) {
    TColumn& sc = *Src[static_cast<std::size_t>(S)];
    TColumn& tc = *Tgt[static_cast<std::size_t>(T)];
    // A computed column is left out silently; only a timestamp column raises the alert about the
    // column it replaces.
    if (!Copyable(sc)) {
      if (AnsiLowerCase(TypeOf(sc)) == "timestamp")
        Alert(TErrorState::esBad, "Change of Name",
              fmt::format("Recreating {}, DROPPING original Timestamp column \"{}\" and data may "
                          "be lost.",
                          D, tc.ColName),
              true);
      sc.Keep = false;
      return;
    }
    if (Engine.CanTransferColumnData(sc, tc)) {
      // A rename accepted by the column analysis brings the data across with no alert from here.
      // Otherwise a similar name gives a warning, and a different name at the same position gives
      // the more serious esBad.
      const bool renamed = !sc.ReverseName().empty() && sc.ReverseName() == tc.ColName;
      const bool similar = TMakeScriptEngine::NamesSoundSimilar(sc.ColName, tc.ColName);
      const bool same_position = sc.ColPos == tc.ColPos;
      if (!renamed && similar)
        Alert(TErrorState::esWarning, "Change of name",
              fmt::format("Recreating {}, importing data from target column \"{}\" with similar "
                          "name to source \"{}\"",
                          D, tc.ColName, sc.ColName),
              false);
      else if (!renamed && same_position)
        Alert(TErrorState::esBad, "Change of name",
              fmt::format("Recreating {}, importing data from target column \"{}\" with "
                          "different name to source \"{}\"",
                          D, tc.ColName, sc.ColName),
              false);
      if (similar || same_position || renamed) {
        // Transfer can still refuse the data when no cast can be built, so the import alert above
        // does not promise that the data arrives.
        Transfer(S, T);
        return;
      }
      NoData(S);
      // If another source column bears the target column's name, the name lives on in the new
      // table and no drop is reported. The comparison is exact, including case.
      for (const TColumn* column : Src)
        if (column->ColName == tc.ColName)
          return;
      if (!tc.Computed)
        DroppingColumn(tc);
      return;
    }
    NoData(S);
    Alert(TErrorState::esBad, "Change of Name",
          fmt::format("Recreating {}, \"{}\" data type does not match aligned target column type "
                      "or size and target data cannot be transferred.",
                      D, sc.ColName),
          true);
    if (!tc.Computed)
      DroppingColumn(tc);
  }
};

} // namespace

// Lines up the two column lists by name with a diff and lets each difference decide: matched names
// transfer, source-only columns go to NoData, target-only columns are reported as dropped, and
// replaced ones go through Replaced. Results are left on the source columns.
void TMakeScriptEngine::MapRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable) {
  auto* source = dynamic_cast<TBaseTable*>(SrcTable);
  auto* target = dynamic_cast<TBaseTable*>(TgtTable);
  if (!source || !target || !FScripter)
    return;
  const TOptions* options = FProject ? FProject->Options() : nullptr;
  const TScriptOptions* script = options ? options->GetScriptOptions() : nullptr;
  const TBaseTableOptions* table = options ? options->GetTableOptions() : nullptr;
  // The values follow the field order of TColumnMapping, so a field added or moved there has to be
  // matched here.
  TColumnMapping map{*this, *FScripter, source->DisplayName(), {}, {}, {}, {}, false,
                     script && script->ForceRecreateAllColumns,
                     table && !table->IgnoreIdentitySettings};
  TNewDiff diff;
  const int count = std::max(source->Columns().Count(), target->Columns().Count());
  // The shorter side is padded with empty names. With three source and two target columns the
  // third pair is a name against "", while Tgt holds two entries, which is why diff indexes pass
  // in_range before use.
  for (int i = 0; i < count; ++i) {
    TColumn* sc = i < source->Columns().Count() ? source->Columns().As<TColumn>(i) : nullptr;
    TColumn* tc = i < target->Columns().Count() ? target->Columns().As<TColumn>(i) : nullptr;
    diff.AddItem(sc ? sc->ColName : std::string(), tc ? tc->ColName : std::string());
    if (sc)
      map.Src.push_back(sc);
    if (tc)
      map.Tgt.push_back(tc);
  }
  diff.Execute();
  const auto in_range = [](int32_t index, const std::vector<TColumn*>& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
  };
  for (const TColDiffResult& r : diff.Compares) {
    switch (r.Kind) {
    case TChangeKind::ckNone:
      if (in_range(r.SrcIndex, map.Src) && in_range(r.TgtIndex, map.Tgt))
        map.Transfer(r.SrcIndex, r.TgtIndex);
      break;
    case TChangeKind::ckAdd:
      if (in_range(r.SrcIndex, map.Src))
        map.NoData(r.SrcIndex);
      break;
    case TChangeKind::ckDelete:
      if (in_range(r.TgtIndex, map.Tgt) && !map.Tgt[static_cast<std::size_t>(r.TgtIndex)]->Computed)
        map.DroppingColumn(*map.Tgt[static_cast<std::size_t>(r.TgtIndex)]);
      break;
    case TChangeKind::ckModify:
      if (in_range(r.SrcIndex, map.Src) && in_range(r.TgtIndex, map.Tgt))
        map.Replaced(r.SrcIndex, r.TgtIndex);
      break;
    }
  }
  for (TColumn* column : map.Fin)
    CheckColumnTransfer(*column);
  // A NULL the copy would put into a column made NOT NULL is counted at the script's start,
  // where the script stops before changing anything.
  if (ChecksRebuildNulls())
    for (const auto& [column, from] : map.Copied)
      if (column->Keep && !column->Nullable && from->Nullable && !column->Identity &&
          !column->TargetName.empty()) {
        // Counts the target rows that would break the new NOT NULL rule. The parentheses let
        // TargetName be an expression as well as a plain column name.
        TRowCheck check{target->DisplayName(), column->ColName,
                        "row(s) hold NULL, which the rebuilt column refuses (NOT NULL)",
                        fmt::format("SELECT COUNT(*) FROM {} WHERE ({}) IS NULL",
                                    RowCheckTableName(*target), column->TargetName)};
        std::vector<TRowCheck>& checks = FScripter->RowChecks();
        // The query text identifies a check, so mapping the same table again does not add it
        // twice.
        if (std::none_of(checks.begin(), checks.end(),
                         [&](const TRowCheck& Held) { return Held.CountSql == check.CountSql; }))
          checks.push_back(std::move(check));
      }
  if (map.DefaultAssigned)
    FScripter->AddAlert(TErrorState::esWarning, "No default value",
                        fmt::format("Recreating {}, one or more columns is NOT NULL with no "
                                    "default value. To assist with scripting a default value has "
                                    "been created.",
                                    map.D),
                        -1, "", false);
}

} // namespace orv
