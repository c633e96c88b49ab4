#include "project/pg_options.h"

#include "project/shared_option_rows.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPGLoadOptions)
void TPGLoadOptions::DeclareProperties(TClassBuilder<TPGLoadOptions>&) {}

// ---- TPGTableOptions -------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TPGTableOptions)
void TPGTableOptions::DeclareProperties(TClassBuilder<TPGTableOptions>& B) {
  using T = TBaseTableOptions;
  ORV_OPTION(T, PreserveColumnOrder);
  ORV_OPTION(T, SortColumnsBy);
  ORV_OPTION(T, IgnoreCollation);
  ORV_OPTION(T, IgnoreDefaults);
  ORV_OPTION(T, IgnoreAllIndexesAndConstraints);
  ORV_OPTION(T, IgnoreIndexesAndConstraints);
  ORV_OPTION(T, IgnoreIndexAndConstraintNames);
  ORV_OPTION(T, IgnoreCheckConstraints);
  ORV_OPTION(T, IgnorePartitions);
  ORV_OPTION(T, IgnoreForeignKeys);
  ORV_OPTION(T, IgnoreForeignKeyNames);
  ORV_OPTION(T, IgnoreAutoInc);
  ORV_OPTION(T, IgnoreEngine);
  ORV_OPTION(T, IgnoreWidthAttribute);
}

void TPGTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"IgnoreEngine", true}, {"IgnoreAutoInc", false}};
  ApplyFactoryValues(kValues);
}

void TPGTableOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(EngineAndAutoIncHelpRows());
}

bool TPGTableOptions::AllowCompare(const std::string& SourcePropName,
                                   const std::string& TargetPropName,
                                   const std::string& ListName) const {
  using B = TBaseTableOptions;
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<B>(*this, PartitionRules(), SourcePropName, TargetPropName, ListName) &&
         PassesRules<B>(*this, CharsetCollationRules(), SourcePropName, TargetPropName, ListName) &&
         PassesRules<B>(*this, EngineAndAutoIncRules(), SourcePropName, TargetPropName, ListName);
}

// ---- TPGCompareOptions -----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TPGCompareOptions)
void TPGCompareOptions::DeclareProperties(TClassBuilder<TPGCompareOptions>& B) {
  using T = TBaseCompareOptions;
  ORV_OPTION(T, IgnoreIdentifierQuotes);
  ORV_OPTION(TBaseOptions, IgnorePermissions);
  ORV_OPTION(T, IgnoreFullTextIndexes);
  ORV_OPTION(TBaseOptions, FormatDefinitions);
  ORV_OPTION(T, CompareHigherFeatures);
  ORV_OPTION(T, LogResults);
  ORV_OPTION(TPGCompareOptions, IgnoreExtensions);
  ORV_OPTION(TPGCompareOptions, IgnoreRoles);
}

void TPGCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {
      {"FormatDefinitions", true}, {"IgnoreIdentifierQuotes", true}, {"IgnoreExtensions", true},
      {"IgnoreRoles", true},       {"IgnorePermissions", true},
  };
  ApplyFactoryValues(kValues);
}

void TPGCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(FormatDefinitionsHelpRows());
  static const THelpRow kRows[] = {
      {THelpLevel::hlItem, "IgnoreExtensions",
       "Ignore installed PostgreSQL extensions during schema comparison. Extensions remain "
       "visible in Schema View and may still be required by compared objects."},
      {THelpLevel::hlItem, "IgnoreRoles",
       "Ignore cluster-wide PostgreSQL roles during schema comparison. Roles remain visible in "
       "Schema View."},
  };
  AddHelpRows(kRows);
}

bool TPGCompareOptions::AllowCompare(const std::string& SourcePropName,
                                     const std::string& TargetPropName,
                                     const std::string& ListName) const {
  using T = TPGCompareOptions;
  using enum TRuleSubject;
  static const TRefusal<T> kRules[] = {
      {{&T::IgnoreExtensions}, rsEitherOrList, TRuleMatch::rmAnyCase, {"Extensions"}},
      {{&T::IgnoreRoles}, rsEitherOrList, TRuleMatch::rmAnyCase, {"Roles"}},
  };
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<TBaseCompareOptions>(*this, LowercaseNamesRules(), SourcePropName,
                                          TargetPropName, ListName) &&
         PassesRules<T>(*this, kRules, SourcePropName, TargetPropName, ListName);
}

// ---- TPGViewOptions --------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TPGViewOptions)
void TPGViewOptions::DeclareProperties(TClassBuilder<TPGViewOptions>& B) {
  ORV_OPTION(TPGViewOptions, AddSemi);
  ORV_OPTION(TPGViewOptions, ShowBrackets);
  ORV_OPTION(TBaseOptions, FormatDefinitions);
}

void TPGViewOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {
      {"ShowBrackets", true}, {"AddSemi", true}, {"FormatDefinitions", true}};
  ApplyFactoryValues(kValues);
}

// ---- TPGScriptOptions ------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TPGScriptOptions)
void TPGScriptOptions::DeclareProperties(TClassBuilder<TPGScriptOptions>& B) {
  ORV_OPTION(TScriptOptions, AddUseInSchema);
  ORV_OPTION(TScriptOptions, ForceLowercase);
  ORV_OPTION(TScriptOptions, UseDefaultEngine);
}

void TPGScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"ShowBrackets", true},
                                          {"AddSemi", true},
                                          {"AddUseInSchema", true},
                                          {"UseDefaultEngine", false}};
  ApplyFactoryValues(kValues);
}

void TPGScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "My SQL Load Options"}};
  AddHelpRows(kRows);
}

// ---- TPGDataMapOptions, TPGDataCompareOptions, TPGDataScriptOptions --------------------------

ORV_IMPLEMENT_CLASS(TPGDataMapOptions)
void TPGDataMapOptions::DeclareProperties(TClassBuilder<TPGDataMapOptions>&) {}

void TPGDataMapOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "PostgreSQL Data Map Options"}};
  AddHelpRows(kRows);
}

std::string TPGDataMapOptions::BinaryTypes() const { return ",bytea,"; }
std::string TPGDataMapOptions::TimestampTypes() const {
  return ",timestamp,timestamp without time zone,timestamp with time zone,timestamptz,";
}

ORV_IMPLEMENT_CLASS(TPGDataCompareOptions)
void TPGDataCompareOptions::DeclareProperties(TClassBuilder<TPGDataCompareOptions>&) {}

void TPGDataCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "PostgreSQL Data Compare Options"}};
  AddHelpRows(kRows);
}

bool TPGDataCompareOptions::IsCharType(const std::string& Value) const {
  return IsTypeInFramedList(Value,
                            ",char,character,bpchar,varchar,character varying,text,name,citext,");
}

ORV_IMPLEMENT_CLASS(TPGDataScriptOptions)
void TPGDataScriptOptions::DeclareProperties(TClassBuilder<TPGDataScriptOptions>& B) {
  DeclareSharedDataScriptProperties(B);
}

void TPGDataScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"AddTransactions_toScript", true}};
  ApplyFactoryValues(kValues);
}

void TPGDataScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "Postgres Data Script Options"}};
  AddHelpRows(kRows);
}

} // namespace orv
