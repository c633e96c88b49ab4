#include "project/mysql_options.h"

#include "project/shared_option_rows.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TMySQLLoadOptions)
void TMySQLLoadOptions::DeclareProperties(TClassBuilder<TMySQLLoadOptions>&) {}

// ---- TMySQLTableOptions ----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TMySQLTableOptions)
void TMySQLTableOptions::DeclareProperties(TClassBuilder<TMySQLTableOptions>& B) {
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

void TMySQLTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"IgnoreEngine", true}, {"IgnoreAutoInc", false}};
  ApplyFactoryValues(kValues);
}

void TMySQLTableOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(EngineAndAutoIncHelpRows());
}

bool TMySQLTableOptions::AllowCompare(const std::string& SourcePropName,
                                      const std::string& TargetPropName,
                                      const std::string& ListName) const {
  using B = TBaseTableOptions;
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<B>(*this, PartitionRules(), SourcePropName, TargetPropName, ListName) &&
         PassesRules<B>(*this, CharsetCollationRules(), SourcePropName, TargetPropName, ListName) &&
         PassesRules<B>(*this, EngineAndAutoIncRules(), SourcePropName, TargetPropName, ListName);
}

// ---- TMySQLCompareOptions --------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TMySQLCompareOptions)
void TMySQLCompareOptions::DeclareProperties(TClassBuilder<TMySQLCompareOptions>& B) {
  using T = TBaseCompareOptions;
  ORV_OPTION(T, IgnoreIdentifierQuotes);
  ORV_OPTION(TBaseOptions, IgnorePermissions);
  ORV_OPTION(T, IgnoreFullTextIndexes);
  ORV_OPTION(TBaseOptions, FormatDefinitions);
  ORV_OPTION(T, CompareHigherFeatures);
  ORV_OPTION(T, LogResults);
}

void TMySQLCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"FormatDefinitions", true},
                                          {"IgnoreIdentifierQuotes", true}};
  ApplyFactoryValues(kValues);
}

void TMySQLCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(FormatDefinitionsHelpRows());
}

bool TMySQLCompareOptions::AllowCompare(const std::string& SourcePropName,
                                        const std::string& TargetPropName,
                                        const std::string& ListName) const {
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<TBaseCompareOptions>(*this, LowercaseNamesRules(), SourcePropName,
                                          TargetPropName, ListName);
}

// ---- TMySQLViewOptions -----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TMySQLViewOptions)
void TMySQLViewOptions::DeclareProperties(TClassBuilder<TMySQLViewOptions>& B) {
  ORV_OPTION(TMySQLViewOptions, AddSemi);
  ORV_OPTION(TMySQLViewOptions, ShowBrackets);
  ORV_OPTION(TBaseOptions, FormatDefinitions);
}

void TMySQLViewOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {
      {"ShowBrackets", true}, {"AddSemi", true}, {"FormatDefinitions", true}};
  ApplyFactoryValues(kValues);
}

// ---- TMySQLScriptOptions ---------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TMySQLScriptOptions)
void TMySQLScriptOptions::DeclareProperties(TClassBuilder<TMySQLScriptOptions>& B) {
  ORV_OPTION(TScriptOptions, AddUseInSchema);
  ORV_OPTION(TScriptOptions, ForceLowercase);
  ORV_OPTION(TScriptOptions, UseDefaultEngine);
}

void TMySQLScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"ShowBrackets", true},
                                          {"AddSemi", true},
                                          {"AddUseInSchema", true},
                                          {"UseDefaultEngine", false}};
  ApplyFactoryValues(kValues);
}

void TMySQLScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "My SQL Load Options"}};
  AddHelpRows(kRows);
}

// ---- TMySQLDataMapOptions, TMySQLDataCompareOptions, TMySQLDataScriptOptions -----------------

ORV_IMPLEMENT_CLASS(TMySQLDataMapOptions)
void TMySQLDataMapOptions::DeclareProperties(TClassBuilder<TMySQLDataMapOptions>&) {}

void TMySQLDataMapOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "MySQL Data Map Options"}};
  AddHelpRows(kRows);
}

std::string TMySQLDataMapOptions::BinaryTypes() const { return ",binary,varbinary,"; }
std::string TMySQLDataMapOptions::TimestampTypes() const { return ",timestamp,"; }

ORV_IMPLEMENT_CLASS(TMySQLDataCompareOptions)
void TMySQLDataCompareOptions::DeclareProperties(TClassBuilder<TMySQLDataCompareOptions>&) {}

void TMySQLDataCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "MySQL Data Compare Options"}};
  AddHelpRows(kRows);
}

bool TMySQLDataCompareOptions::IsCharType(const std::string& Value) const {
  return IsTypeInFramedList(Value, ",char,varchar,");
}

ORV_IMPLEMENT_CLASS(TMySQLDataScriptOptions)
void TMySQLDataScriptOptions::DeclareProperties(TClassBuilder<TMySQLDataScriptOptions>& B) {
  DeclareSharedDataScriptProperties(B);
}

void TMySQLDataScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"AddTransactions_toScript", true}};
  ApplyFactoryValues(kValues);
}

void TMySQLDataScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "MySQL Data Script Options"}};
  AddHelpRows(kRows);
}

} // namespace orv
