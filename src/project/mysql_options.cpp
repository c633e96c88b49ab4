#include "project/mysql_options.h"

#include "project/shared_option_rows.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TMySQLLoadOptions)
void TMySQLLoadOptions::DeclareProperties(TClassBuilder<TMySQLLoadOptions>&) {}

// ---- TMySQLTableOptions ----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TMySQLTableOptions)
void TMySQLTableOptions::DeclareProperties(TClassBuilder<TMySQLTableOptions>& B) {
  DeclareEngineTableProperties(B, TOptionalRow::orPublish);
}

void TMySQLTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(EngineTableFactoryValues());
}

void TMySQLTableOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(EngineAndAutoIncHelpRows());
}

bool TMySQLTableOptions::AllowCompare(const std::string& SourcePropName,
                                      const std::string& TargetPropName,
                                      const std::string& ListName) const {
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesEngineTableRules(*this, SourcePropName, TargetPropName, ListName);
}

// ---- TMySQLCompareOptions --------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TMySQLCompareOptions)
void TMySQLCompareOptions::DeclareProperties(TClassBuilder<TMySQLCompareOptions>& B) {
  DeclareLaidOutCompareProperties(B, TOptionalRow::orPublish);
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
  DeclareLaidOutViewProperties(B);
}

void TMySQLViewOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(LaidOutViewFactoryValues());
}

// ---- TMySQLScriptOptions ---------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TMySQLScriptOptions)
void TMySQLScriptOptions::DeclareProperties(TClassBuilder<TMySQLScriptOptions>& B) {
  DeclareEngineScriptProperties(B);
}

void TMySQLScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(EngineScriptFactoryValues());
}

void TMySQLScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(EngineScriptHelpRows());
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
