#include "project/shared_option_rows.h"

namespace orv {

using enum TRuleSubject;

std::span<const TRefusal<TBaseTableOptions>> CharsetCollationRules() {
  using T = TBaseTableOptions;
  static const TRefusal<T> kRules[] = {
      {{&T::IgnoreCollation},
       rsName,
       TRuleMatch::rmExact,
       {"BaseCollation", "BaseCharSet", "CharSetName"}},
  };
  return kRules;
}

std::span<const TRefusal<TBaseTableOptions>> EngineAndAutoIncRules() {
  using T = TBaseTableOptions;
  static const TRefusal<T> kRules[] = {
      {{&T::IgnoreEngine}, rsName, TRuleMatch::rmExact, {"Engine"}},
      {{&T::IgnoreAutoInc}, rsName, TRuleMatch::rmExact, {"AutoInc"}},
  };
  return kRules;
}

std::span<const TRefusal<TBaseTableOptions>> PartitionRules() {
  using T = TBaseTableOptions;
  static const TRefusal<T> kRules[] = {
      {{&T::IgnorePartitions}, rsName, TRuleMatch::rmExact, {"Partitions"}},
  };
  return kRules;
}

std::span<const THelpRow> EngineAndAutoIncHelpRows() {
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "General Table Options"},
      {THelpLevel::hlItem, "IgnoreAutoInc",
       "Ignore compare and script of the Auto_Increment value on a table."},
      {THelpLevel::hlItem, "IgnoreEngine",
       "Ignore compare and script of the Engine value on a table."},
  };
  return kRows;
}

std::span<const TRefusal<TBaseCompareOptions>> LowercaseNamesRules() {
  static const TRefusal<TBaseCompareOptions> kRules[] = {
      {{}, rsEither, TRuleMatch::rmExact, {"LowercaseNames"}},
  };
  return kRules;
}

std::span<const THelpRow> FormatDefinitionsHelpRows() {
  static const THelpRow kRows[] = {
      {THelpLevel::hlItem, "FormatDefinitions",
       "Automatically format View definition to cleaner layout. MySQL can compress the View "
       "definition into a les readable layout and this option improves the default."},
  };
  return kRows;
}

bool PassesEngineTableRules(const TBaseTableOptions& Options, const std::string& SourcePropName,
                            const std::string& TargetPropName, const std::string& ListName) {
  using T = TBaseTableOptions;
  for (auto rules : {PartitionRules(), CharsetCollationRules(), EngineAndAutoIncRules()})
    if (!PassesRules<T>(Options, rules, SourcePropName, TargetPropName, ListName))
      return false;
  return true;
}

std::span<const TFactoryValue> EngineTableFactoryValues() {
  static const TFactoryValue kValues[] = {{"IgnoreEngine", true}, {"IgnoreAutoInc", false}};
  return kValues;
}

std::span<const TFactoryValue> LaidOutViewFactoryValues() {
  static const TFactoryValue kValues[] = {
      {"ShowBrackets", true}, {"AddSemi", true}, {"FormatDefinitions", true}};
  return kValues;
}

std::span<const TFactoryValue> EngineScriptFactoryValues() {
  static const TFactoryValue kValues[] = {{"ShowBrackets", true},
                                          {"AddSemi", true},
                                          {"AddUseInSchema", true},
                                          {"UseDefaultEngine", false}};
  return kValues;
}

std::span<const THelpRow> EngineScriptHelpRows() {
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "My SQL Load Options"}};
  return kRows;
}

} // namespace orv
