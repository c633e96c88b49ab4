#pragma once
// Refusal rules: the table rows by which option classes refuse to compare a property of a
// schema object, or a whole schema list.

#include "core/text_compare.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

/// What a rule tests: the source property name, either property name, the target property
/// name, the list name, or either property name and the list name.
enum class TRuleSubject { rsName, rsEither, rsTarget, rsList, rsEitherOrList };

/// How a rule tests it: equal names (case counts), equal in any case, containing one of the
/// names (case counts), or equal to none of the names.
enum class TRuleMatch { rmExact, rmAnyCase, rmContains, rmNoneOf };

/// One refusal: when its condition holds and its subject matches one of Names (and, when
/// InLists is given, the list is one of those), the property is not compared.
template <class C> struct TRefusal {
  /// The switches of which one must be on; with none (and no Extra) the rule always applies.
  std::vector<bool C::*> When = {};
  TRuleSubject Subject = TRuleSubject::rsName;
  TRuleMatch Match = TRuleMatch::rmExact;
  std::vector<std::string_view> Names = {};
  std::vector<std::string_view> InLists = {};
  /// A condition that is not a switch; counts as one more switch.
  bool (*Extra)(const C&) = nullptr;
};

namespace rule_detail {

inline bool MatchesName(std::string_view Name, TRuleMatch Match,
                        const std::vector<std::string_view>& Names) {
  for (std::string_view n : Names) {
    bool hit = false;
    switch (Match) {
    case TRuleMatch::rmExact:
    case TRuleMatch::rmNoneOf:
      hit = Name == n;
      break;
    case TRuleMatch::rmAnyCase:
      hit = SameText(Name, n);
      break;
    case TRuleMatch::rmContains:
      hit = Name.find(n) != std::string_view::npos;
      break;
    }
    if (hit)
      return Match != TRuleMatch::rmNoneOf;
  }
  return Match == TRuleMatch::rmNoneOf;
}

inline bool InList(std::string_view ListName, const std::vector<std::string_view>& Lists) {
  for (std::string_view l : Lists)
    if (ListName == l)
      return true;
  return false;
}

} // namespace rule_detail

template <class C> bool RuleApplies(const C& Options, const TRefusal<C>& Rule) {
  if (Rule.When.empty() && !Rule.Extra)
    return true;
  for (bool C::*flag : Rule.When)
    if (Options.*flag)
      return true;
  return Rule.Extra && Rule.Extra(Options);
}

template <class C>
bool RuleRefuses(const C& Options, const TRefusal<C>& Rule, std::string_view Source,
                 std::string_view Target, std::string_view List) {
  using rule_detail::MatchesName;
  if (!RuleApplies(Options, Rule))
    return false;
  if (!Rule.InLists.empty() && !rule_detail::InList(List, Rule.InLists))
    return false;
  switch (Rule.Subject) {
  case TRuleSubject::rsName:
    return MatchesName(Source, Rule.Match, Rule.Names);
  case TRuleSubject::rsTarget:
    return MatchesName(Target, Rule.Match, Rule.Names);
  case TRuleSubject::rsEither:
    return MatchesName(Source, Rule.Match, Rule.Names) ||
           MatchesName(Target, Rule.Match, Rule.Names);
  case TRuleSubject::rsList:
    return MatchesName(List, Rule.Match, Rule.Names);
  case TRuleSubject::rsEitherOrList:
    return MatchesName(Source, Rule.Match, Rule.Names) ||
           MatchesName(Target, Rule.Match, Rule.Names) || MatchesName(List, Rule.Match, Rule.Names);
  }
  return false;
}

/// True when no rule of the table refuses.
template <class C>
bool PassesRules(const C& Options, std::span<const TRefusal<C>> Rules, std::string_view Source,
                 std::string_view Target, std::string_view List) {
  for (const TRefusal<C>& rule : Rules)
    if (RuleRefuses(Options, rule, Source, Target, List))
      return false;
  return true;
}

} // namespace orv
