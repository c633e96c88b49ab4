#include "project/ora_options.h"

#include "project/option_rules.h"
#include "project/shared_option_rows.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TOraLoadOptions)
void TOraLoadOptions::DeclareProperties(TClassBuilder<TOraLoadOptions>& B) {
  ORV_OPTION(TOraLoadOptions, PlaceholderPassword);
  ORV_OPTION(TOraLoadOptions, UnreadPasswordText);
  ORV_OPTION(TOraLoadOptions, KeepPasswordHashes);
}

void TOraLoadOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  PlaceholderPassword = kOraNullPasswordMarker;
  UnreadPasswordText = kOraUnreadPasswordMarker;
  KeepPasswordHashes = false;
}

void TOraLoadOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlItem, "PlaceholderPassword",
       "Stored in place of a user's password when the server gives none or only a hash. Scripts "
       "never write it as a password."},
      {THelpLevel::hlItem, "UnreadPasswordText",
       "Stored as the password of users read without access to the password column."},
      {THelpLevel::hlItem, "KeepPasswordHashes",
       "Keep the password hashes of users and roles in the loaded schema and its snapshots."},
  };
  AddHelpRows(kRows);
}

static const TOraLoadOptions* OraLoad(const TBaseLoadOptions* Options) {
  return dynamic_cast<const TOraLoadOptions*>(Options);
}

const std::string& OraPlaceholderPassword(const TBaseLoadOptions* Options) {
  static const std::string marker = kOraNullPasswordMarker;
  const TOraLoadOptions* ora = OraLoad(Options);
  return ora && !ora->PlaceholderPassword.empty() ? ora->PlaceholderPassword : marker;
}

const std::string& OraUnreadPasswordText(const TBaseLoadOptions* Options) {
  static const std::string marker = kOraUnreadPasswordMarker;
  const TOraLoadOptions* ora = OraLoad(Options);
  return ora && !ora->UnreadPasswordText.empty() ? ora->UnreadPasswordText : marker;
}

bool OraKeepPasswordHashes(const TBaseLoadOptions* Options) {
  const TOraLoadOptions* ora = OraLoad(Options);
  return ora && ora->KeepPasswordHashes;
}

bool IsOraPasswordPlaceholder(const std::string& Password, const TBaseLoadOptions* Options) {
  return Password == kOraNullPasswordMarker || Password == kOraUnreadPasswordMarker ||
         Password == OraPlaceholderPassword(Options) || Password == OraUnreadPasswordText(Options);
}

// ---- TOraTableOptions, TOraTableViewOptions --------------------------------------------------

ORV_IMPLEMENT_CLASS(TOraTableOptions)
void TOraTableOptions::DeclareProperties(TClassBuilder<TOraTableOptions>& B) {
  using T = TBaseTableOptions;
  ORV_OPTION(T, PreserveColumnOrder);
  ORV_OPTION(T, SortColumnsBy);
  ORV_OPTION(T, IgnoreCollation);
  ORV_OPTION(T, IgnoreDataCompression);
  ORV_OPTION(T, IgnoreDefaults);
  ORV_OPTION(T, IgnoreDefaultNames);
  DeclareKeyTableProperties(B, TOptionalRow::orOmit);
}

void TOraTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"IgnoreFileGroups", true}};
  ApplyFactoryValues(kValues);
}

bool TOraTableOptions::AllowCompare(const std::string& SourcePropName,
                                    const std::string& TargetPropName,
                                    const std::string& ListName) const {
  using T = TOraTableOptions;
  using enum TRuleSubject;
  static const TRefusal<T> kRules[] = {
      {{&T::IgnoreDataCompression}, rsName, TRuleMatch::rmExact, {"Compression", "CompressionKey"}},
      {{&T::IgnoreDefaultNames}, rsName, TRuleMatch::rmExact, {"DefaultName", "DefaultOwner"}},
  };
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<T>(*this, kRules, SourcePropName, TargetPropName, ListName);
}

ORV_IMPLEMENT_CLASS(TOraTableViewOptions)
void TOraTableViewOptions::DeclareProperties(TClassBuilder<TOraTableViewOptions>&) {}

// ---- TOraBaseCompareOptions ------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TOraBaseCompareOptions)
void TOraBaseCompareOptions::DeclareProperties(TClassBuilder<TOraBaseCompareOptions>& B) {
  using T = TOraBaseCompareOptions;
  ORV_OPTION(T, IgnoreStorage).Public();
  ORV_OPTION(T, IgnoreSequenceValue).Public();
  ORV_OPTION(T, IgnoreCommentProperties).Public();
  ORV_OPTION(T, IgnoreDependentObjects_inOtherSchema).Public();
  ORV_OPTION(T, IgnorePhysicalAttributes).Public();
  ORV_OPTION(T, IgnoreLogging).Public();
  ORV_OPTION(T, IgnoreAttributes).Public();
}

void TOraBaseCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {
      {"IgnoreStorage", true},
      {"IgnorePhysicalAttributes", true},
      {"IgnoreIdentifierQuotes", true},
      {"IgnoreTablespaces", false},
  };
  ApplyFactoryValues(kValues);
}

void TOraBaseCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "Oracle Compare Options"},
      {THelpLevel::hlItem, "IgnoreStorage",
       "Ignore all storage properties when comparing and scripting.", "IgnoreAttributes!,"},
      {THelpLevel::hlItem, "IgnoreSequenceValue",
       "Ignore the Sequence values when comparing and scripting Sequence objects"},
      {THelpLevel::hlItem, "IgnoreCommentProperties",
       "Ignore the Comment Properties when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreDependentObjects_inOtherSchema",
       "Do not generate a dependent schema map for objects outside the selected schema."},
      {THelpLevel::hlItem, "IgnorePhysicalAttributes",
       "Ignore all physical attributes including storage when comparing and scripting. This "
       "overrides Ignore Storage if true",
       "IgnoreAttributes!,"},
      {THelpLevel::hlItem, "IgnoreAttributes",
       "Ignore all attributes including Logging, Extents, Tablespaces and Storage when comparing "
       "and scripting. This overrides individual options.",
       "IgnoreLogging,IgnorePhysicalAttributes,IgnoreTablespaces,IgnoreStorage,"},
      {THelpLevel::hlItem, "IgnoreLogging",
       "Ignore the logging attribute during compare and scripting.", "IgnoreAttributes!,"},
  };
  AddHelpRows(kRows);
}

bool TOraBaseCompareOptions::AllowCompare(const std::string& SourcePropName,
                                          const std::string& TargetPropName,
                                          const std::string& ListName) const {
  using T = TOraBaseCompareOptions;
  using enum TRuleSubject;
  using enum TRuleMatch;
  static const TRefusal<T> kRules[] = {
      {{}, rsList, rmExact, {"Schemas"}},
      {{}, rsEither, rmAnyCase, {"Valid"}},
      {{&T::IgnoreAttributes, &T::IgnorePhysicalAttributes},
       rsEither,
       rmExact,
       {"IniTrans", "PCTFree"}},
      {{&T::IgnoreAttributes, &T::IgnoreLogging}, rsEither, rmExact, {"Logging"}},
      {{&T::IgnoreAttributes, &T::IgnoreTablespaces},
       rsEither,
       rmExact,
       {"FileGroup", "IndexGroup", "Tablespace", "Partitions"}},
      {{&T::IgnoreAttributes, &T::IgnorePhysicalAttributes, &T::IgnoreStorage},
       rsEither,
       rmExact,
       {"MaxTrans", "InitialExtent", "NextExtent", "MinExtent", "MaxExtent", "PCTIncrease",
        "PCTThreshold", "Freelists", "FreelistGroups", "BufferPool", "Degree", "Instances",
        "Encrypt"}},
      {{&T::IgnoreSequenceValue}, rsEither, rmExact, {"LastNumber"}},
  };
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<T>(*this, kRules, SourcePropName, TargetPropName, ListName);
}

bool TOraBaseCompareOptions::AllowListCompare(const std::string& SourcePropName,
                                              const std::string& TargetPropName,
                                              const std::string& ListName) const {
  using T = TOraBaseCompareOptions;
  static const TRefusal<T> kRules[] = {
      {{}, TRuleSubject::rsList, TRuleMatch::rmExact, {"Schemas", "Triggers", "Tablespaces"}},
      // Between two Oracle schemas a changed user must reach the script (ALTER USER): users
      // are left out only with IgnoreUsers. The cross-dialect sets never compare them.
      {{},
       TRuleSubject::rsList,
       TRuleMatch::rmExact,
       {"Users"},
       {},
       [](const T& O) { return O.IgnoreUsers || !dynamic_cast<const TOraCompareOptions*>(&O); }},
      {{&T::IgnoreCommentProperties},
       TRuleSubject::rsList,
       TRuleMatch::rmExact,
       {"ExtendedProperty"}},
  };
  return inherited::AllowListCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<T>(*this, kRules, SourcePropName, TargetPropName, ListName);
}

// ---- TOraCompareOptions ----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TOraCompareOptions)
void TOraCompareOptions::DeclareProperties(TClassBuilder<TOraCompareOptions>& B) {
  using T = TOraBaseCompareOptions;
  ORV_OPTION(TBaseCompareOptions, IgnoreIdentifierQuotes);
  ORV_OPTION(TBaseOptions, IgnorePermissions);
  ORV_OPTION(TBaseOptions, AllowPermissionsIfUserPresent);
  ORV_OPTION(T, IgnoreAttributes);
  ORV_OPTION(T, IgnoreLogging);
  ORV_OPTION(TBaseCompareOptions, IgnoreTablespaces);
  ORV_OPTION(T, IgnorePhysicalAttributes);
  ORV_OPTION(T, IgnoreStorage);
  ORV_OPTION(T, IgnoreSequenceValue);
  ORV_OPTION(T, IgnoreCommentProperties);
  ORV_OPTION(T, IgnoreDependentObjects_inOtherSchema);
  ORV_OPTION(TBaseCompareOptions, CompareHigherFeatures);
  ORV_OPTION(TBaseCompareOptions, LogResults);
}

void TOraCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"AllowPermissionsIfUserPresent", true}};
  ApplyFactoryValues(kValues);
}

void TOraCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlItem, "AllowPermissionsIfUserPresent",
       "When comparing and deploying permissions apply schema filter to GRANTEE. When No SQL "
       "Larch will compare/deploy all permissions which may fail if the grantee does not exist "
       "in target."},
  };
  AddHelpRows(kRows);
}

// ---- TOraViewOptions -------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TOraViewOptions)
void TOraViewOptions::DeclareProperties(TClassBuilder<TOraViewOptions>& B) {
  ORV_OPTION(TOraViewOptions, AddSemi);
  ORV_OPTION(TOraViewOptions, ShowBrackets);
  ORV_OPTION(TBaseOptions, IgnorePermissions);
  ORV_OPTION(TBaseOptions, AllowPermissionsIfUserPresent);
}

void TOraViewOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"ShowBrackets", true}, {"AddSemi", true}};
  ApplyFactoryValues(kValues);
}

void TOraViewOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlItem, "AllowPermissionsIfUserPresent",
       "When loading permissions apply schema filter to GRANTEE. When No SQL Larch will display "
       "all permissions which may increase load time."},
      {THelpLevel::hlItem, "IgnorePermissions",
       "Ignore permission properties when displaying and scripting."},
  };
  AddHelpRows(kRows);
}

// ---- TOraScriptOptions -----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TOraScriptOptions)
void TOraScriptOptions::DeclareProperties(TClassBuilder<TOraScriptOptions>& B) {
  ORV_OPTION(TBaseScriptOptions, AutoMapTablespaces);
  DeclareSQLPlusScriptProperties(B);
}

void TOraScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {
      {"AddSlash", true}, {"SetEchoOn", true}, {"SetBlankLines", false}, {"SetDefine", false}};
  ApplyFactoryValues(kValues);
}

// ---- TOraDataMapOptions, TOraDataCompareOptions, TOraDataScriptOptions -----------------------

ORV_IMPLEMENT_CLASS(TOraDataMapOptions)
void TOraDataMapOptions::DeclareProperties(TClassBuilder<TOraDataMapOptions>&) {}

void TOraDataMapOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "Oracle Data Map Options"}};
  AddHelpRows(kRows);
}

std::string TOraDataMapOptions::BinaryTypes() const {
  return ",blob,clob,nclob,bfile,raw,long raw,long,";
}
std::string TOraDataMapOptions::TimestampTypes() const {
  return ",timestamp,timestamp with time zone,timestamp with local time zone,";
}

ORV_IMPLEMENT_CLASS(TOraDataCompareOptions)
void TOraDataCompareOptions::DeclareProperties(TClassBuilder<TOraDataCompareOptions>&) {}

void TOraDataCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "Oracle Data Compare Options"}};
  AddHelpRows(kRows);
}

bool TOraDataCompareOptions::IsCharType(const std::string& Value) const {
  return IsTypeInFramedList(Value, ",char,nchar,varchar,nvarchar,varchar2,nvarchar2,");
}

ORV_IMPLEMENT_CLASS(TOraDataScriptOptions)
void TOraDataScriptOptions::DeclareProperties(TClassBuilder<TOraDataScriptOptions>& B) {
  DeclareSharedDataScriptProperties(B);
}

} // namespace orv
