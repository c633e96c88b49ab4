/*
 * Turns a tree of compare results into indented text, so that a test can check a whole comparison
 * against one string. ResultsText walks the top groups in order and GroupText walks the results of
 * a group. ResultText writes a result's line and calls GroupText again, one level deeper, for the
 * groups among its properties. They all append to one string, so the lines stand in the order of
 * the walk.
 */
#include "compare_test_support.h"

#include "compare/compare_result_group.h"

#include <fmt/format.h>

namespace orv::test {

namespace {

std::string ObjectName(const TCompareResult& Result) {
  // An object found only in the target has no source, so its name comes from the target.
  const TBasicObject* object = Result.Source() ? Result.Source() : Result.Target();
  return object ? object->DisplayName() : std::string("?");
}

std::string Flags(const TCompareResult& Result) {
  std::string flags;
  const std::pair<bool, const char*> all[] = {
      {Result.ColumnModified, "Column"},
      {Result.IndexModified, "Index"},
      {Result.ConstraintModified, "Constraint"},
      {Result.CheckConstraintModified, "Check"},
      {Result.FKModified, "FK"},
      {Result.SubPropertyModified, "Sub"},
      {Result.DefinitionModified, "Definition"},
      {Result.ForceTableRecreate, "Recreate"},
  };
  for (const auto& [on, name] : all)
    if (on)
      flags += std::string(flags.empty() ? "" : ",") + name;
  return flags;
}

// Declared ahead because ResultText and GroupText call each other.
void GroupText(const TCompareResultGroup& Group, int Depth, bool WithSame, std::string& Out);

void ResultText(const TCompareResult& Result, const std::string& List, int Depth, bool WithSame,
                std::string& Out) {
  // Returning here also leaves out the groups nested under an equal result.
  if (!WithSame && Result.Status() == TObjectStatus::osSame)
    return;
  Out += fmt::format("{}{} | {} | {} | {} | {}\n", std::string(Depth * 2, ' '), List,
                     ObjectName(Result), Result.StatusName(), Result.ModFieldsList(),
                     Flags(Result));
  for (TObject* item : Result.Properties())
    if (const auto* group = dynamic_cast<const TCompareResultGroup*>(item))
      GroupText(*group, Depth + 1, WithSame, Out);
}

void GroupText(const TCompareResultGroup& Group, int Depth, bool WithSame, std::string& Out) {
  for (int result_idx = 0; result_idx < Group.GetResultCount(); ++result_idx)
    if (const TCompareResult* result = Group.Result(result_idx))
      ResultText(*result, Group.ObjectType() + (Group.ColNamesList ? " (by name)" : ""), Depth,
                 WithSame, Out);
}

} // namespace

std::string ResultsText(const TCompareResults& Results, bool WithSameResults) {
  std::string out;
  for (int group_idx = 0; group_idx < Results.ResultGroups().Count(); ++group_idx) {
    const TCompareResultGroup* group = Results.Group(group_idx);
    if (!group)
      continue;
    if (group->Modified || WithSameResults)
      out += fmt::format("[{}]{}{}\n", group->ObjectType(), group->Modified ? " modified" : "",
                         group->NotSupportedGroup ? " not supported" : "");
    // Called for unmodified groups too, so a result that differs is listed even where no heading
    // was written.
    GroupText(*group, 1, WithSameResults, out);
  }
  return out;
}

} // namespace orv::test
