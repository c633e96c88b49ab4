/*
 * Gives the PostgreSQL option classes their published properties, starting values, help rows and
 * type lists, and adds the rules by which a comparison skips a property or list. DeclareProperties
 * publishes the fields, SetFactoryDefaults sets values by option name and LoadDefaults adds help
 * text. Each override of the last two calls the inherited method first and then adds its own part.
 * The option names in the value and help tables are plain strings the compiler cannot check
 * against the fields, so renaming a field means changing them here too.
 */
#include "project/pg_options.h"

#include "project/shared_option_rows.h"

#include <memory>

namespace orv {

ORV_IMPLEMENT_CLASS(TPGLoadOptions)
void TPGLoadOptions::DeclareProperties(TClassBuilder<TPGLoadOptions>&) {}

// ---- TPGTableOptions -------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TPGTableOptions)
void TPGTableOptions::DeclareProperties(TClassBuilder<TPGTableOptions>& B) {
  DeclareEngineTableProperties(B, TOptionalRow::orPublish);
}

// The inherited values go in first, so the shared engine values win where both name the same
// option.
void TPGTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(EngineTableFactoryValues());
}

void TPGTableOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(EngineAndAutoIncHelpRows());
}

// The engine rules run only when the inherited check has passed, so they can refuse more but never
// bring back what the base class refused.
bool TPGTableOptions::AllowCompare(const std::string& SourcePropName,
                                   const std::string& TargetPropName,
                                   const std::string& ListName) const {
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesEngineTableRules(*this, SourcePropName, TargetPropName, ListName);
}

// ---- TPGCompareOptions -----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TPGCompareOptions)
void TPGCompareOptions::DeclareProperties(TClassBuilder<TPGCompareOptions>& B) {
  DeclareLaidOutCompareProperties(B, TOptionalRow::orPublish);
  ORV_OPTION(TPGCompareOptions, IgnoreExtensions);
  ORV_OPTION(TPGCompareOptions, IgnoreRoles);
}

void TPGCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // Extensions and roles start out ignored because of this table, although both fields are
  // initialised to false in the class.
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

// A pair is compared only if the inherited check, the lowercase-names rules and this class's own
// rules all let it pass; the first refusal ends the check. With IgnoreRoles on, for example, the
// second row of kRules refuses the Roles list, and with it off that row refuses nothing.
bool TPGCompareOptions::AllowCompare(const std::string& SourcePropName,
                                     const std::string& TargetPropName,
                                     const std::string& ListName) const {
  using T = TPGCompareOptions;
  using enum TRuleSubject;
  static const TRefusal<T> kRules[] = {
      {{&T::IgnoreExtensions}, rsEitherOrList, TRuleMatch::rmAnyCase, {"Extensions"}},
      {{&T::IgnoreRoles}, rsEitherOrList, TRuleMatch::rmAnyCase, {"Roles"}},
  };
  // The two rule tables need separate calls because their switches are members of different
  // classes: the shared table is written against TBaseCompareOptions, kRules against this class.
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<TBaseCompareOptions>(*this, LowercaseNamesRules(), SourcePropName,
                                          TargetPropName, ListName) &&
         PassesRules<T>(*this, kRules, SourcePropName, TargetPropName, ListName);
}

// ---- TPGViewOptions --------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TPGViewOptions)
void TPGViewOptions::DeclareProperties(TClassBuilder<TPGViewOptions>& B) {
  DeclareLaidOutViewProperties(B);
}

void TPGViewOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(LaidOutViewFactoryValues());
}

// ---- TPGScriptOptions ------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TPGScriptOptions)
void TPGScriptOptions::DeclareProperties(TClassBuilder<TPGScriptOptions>& B) {
  DeclareEngineScriptProperties(B);
}

void TPGScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(EngineScriptFactoryValues());
}

void TPGScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(EngineScriptHelpRows());
}

// ---- TPGDataMapOptions, TPGDataCompareOptions, TPGDataScriptOptions --------------------------

ORV_IMPLEMENT_CLASS(TPGDataMapOptions)
void TPGDataMapOptions::DeclareProperties(TClassBuilder<TPGDataMapOptions>&) {}

void TPGDataMapOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "PostgreSQL Data Map Options"}};
  AddHelpRows(kRows);
}

// Even a single type keeps a comma on both sides, the same framing as the longer lists.
std::string TPGDataMapOptions::BinaryTypes() const { return ",bytea,"; }
// Both the short and the spelled-out names are listed, since timestamptz and timestamp with time
// zone are the same PostgreSQL type.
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

// The commas around each name keep whole names apart: varchar contains char, but ",char," occurs
// only at the entry for char itself. A new type must be added with its commas, including the one
// at the end.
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

// The object is built on the first call and shared by all later ones; C++ makes that first
// construction happen once even when threads call together. Callers get a reference to an object
// that lives until the program's static objects are destroyed, and must not delete it.
const TPGDataScriptOptions& PostgreSQLDataScriptDefaults() {
  static const std::unique_ptr<const TPGDataScriptOptions> defaults = [] {
    auto options = std::make_unique<TPGDataScriptOptions>();
    // LoadDefaults has to run before the pointer becomes const, because it changes the object.
    options->LoadDefaults();
    return options;
  }();
  return *defaults;
}

} // namespace orv
