/*
 * Defines what a comparison between two different database dialects starts from and what it
 * refuses to compare. A class publishes its options in DeclareProperties, and its
 * SetFactoryDefaults lets the parent fill its values before writing the pair's own, if there are
 * any. The table and compare classes also extend LoadDefaults, some with help rows, and
 * AllowCompare, which asks the parent first and any rule lists afterwards, so a pair can narrow
 * what the parent allows but never widen it. The constant tables and rule lists are only read, so
 * option objects share no changing state through them.
 */
#include "project/cross_options.h"

#include "project/shared_option_rows.h"

namespace orv {

namespace {

using enum TRuleSubject;

// Features of the SQL Server side that the other dialect does not have: their comparison is
// switched off for good in the SQL Server-side cross-dialect table classes.
const TFactoryValue kSQLServerOnlyTableFeatures[] = {
    {"IgnoreFileGroups", true},
    {"IgnoreLockEscalation", true},
    {"IgnoreWithNOCHECK", true},
    {"IgnoreBindings", true},
    {"IgnoreFillFactors", true},
    {"IgnoreStatistics", true},
    {"IgnoreSTATISTICS__NORECOMPUTE", true},
    {"IgnoreNotForReplication", true},
    {"IgnoreReplicationSettings", true},
    {"IgnoreChangeTracking", true},
    {"IgnoreSystemDefaultNames", true},
};

// SQL Server objects and properties that MySQL and Oracle do not have.
const TFactoryValue kSQLServerOnlyCompareFeatures[] = {
    {"IgnoreSquareBrackets", true},
    {"IgnoreUserProperties", true},
    {"IgnoreINSTEAD_Triggers", true},
    {"IgnoreAuthorization", true},
    {"IgnorePageLock_andRowLock", true},
    {"IgnoreDiagramProperties", true},
    {"IgnoreRoles", true},
    {"IgnoreCertificates", true},
    {"IgnoreUsers", true},
    {"IgnoreDatabaseNameInSynonyms", true},
    {"IgnoreDBO", true},
    {"IgnoreSET_Statements", false},
    {"IgnoreOwners", false},
    {"IgnoreWithElement", false},
    {"IgnoreWithElementOrder", false},
    {"IgnoreDML_TriggerOrder", false},
    {"No_Owner_Change", false},
};

// The Oracle storage attributes the SQL Server side does not have.
const TFactoryValue kSQLServerOracleCompareFeatures[] = {
    {"IgnoreDefaultFileGroup", true},
    {"IgnoreAttributes", true},
    {"IgnoreLogging", true},
    {"IgnoreTablespaces", true},
    {"IgnorePhysicalAttributes", true},
    {"IgnoreStorage", true},
    {"IgnoreDependentObjects_inOtherSchema", true},
    {"IgnoreCommentProperties", false},
    {"IgnorePermissions", true},
    {"IgnoreExtendedProperties", false},
    {"IgnoreSequenceValue", true},
    {"IgnoreIdentifierQuotes", true},
};

// Owners, principals and schemas are mapped between dialects, never compared.
std::span<const TRefusal<TBaseCompareOptions>> CrossDialectCompareRules() {
  // The empty first member ties a rule to no option, so these four refusals hold whatever the user
  // switches on or off. The match kind sets the reach: rmContains on Owner also stops a longer
  // name such as SchemaOwner, while rmExact on Schemas stops just that list name.
  static const TRefusal<TBaseCompareOptions> kRules[] = {
      {{}, rsEither, TRuleMatch::rmExact, {"LowercaseNames"}},
      {{}, rsEither, TRuleMatch::rmContains, {"Owner"}},
      {{}, rsEither, TRuleMatch::rmContains, {"Principal"}},
      {{}, rsList, TRuleMatch::rmExact, {"Schemas"}},
  };
  // The caller gets a view, not a copy, which is why the array is static: a plain local would be
  // gone by the time PassesRules walks it.
  return kRules;
}

// Takes the options as the common base type, on which the rules are typed, so compare classes of
// both the plain and the Oracle branch can pass *this. True means that no rule refused the names.
bool PassesCrossCompareRules(const TBaseCompareOptions& O, const std::string& S,
                             const std::string& T, const std::string& L) {
  return PassesRules<TBaseCompareOptions>(O, CrossDialectCompareRules(), S, T, L);
}

bool PassesCollationRules(const TBaseTableOptions& O, const std::string& S, const std::string& T,
                          const std::string& L) {
  return PassesRules<TBaseTableOptions>(O, CharsetCollationRules(), S, T, L);
}

// Used by TSSMySQLTableOptions and TOraMySQLTableOptions, the same two classes that publish the
// engine options, start them as ignored and add their help rows. A pair that gains or drops engine
// support has to change in all four places.
bool PassesEngineRules(const TBaseTableOptions& O, const std::string& S, const std::string& T,
                       const std::string& L) {
  return PassesRules<TBaseTableOptions>(O, EngineAndAutoIncRules(), S, T, L);
}

// Builds a rule with no option attached on each call and turns the answer round: RuleRefuses says
// true for a refused name, this says false. With rmExact and the names IndexStyle and Lob, the
// property Lob gives false, and the && chain of the caller stops there. The names are views, so
// their text must outlive the call, as string literals do.
bool PassesAlwaysRefused(const TBaseTableOptions& O, TRuleMatch Match,
                         std::vector<std::string_view> Names, const std::string& S,
                         const std::string& T, const std::string& L) {
  const TRefusal<TBaseTableOptions> rule{{}, rsName, Match, std::move(Names)};
  return !RuleRefuses(O, rule, S, T, L);
}

} // namespace

// ---- TMySQLOraLoadOptions --------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TMySQLOraLoadOptions)
void TMySQLOraLoadOptions::DeclareProperties(TClassBuilder<TMySQLOraLoadOptions>&) {}

// The parent runs first because it writes its own values; run last, it could undo the assignment
// of UseMySQLOwner.
void TMySQLOraLoadOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  UseMySQLOwner = true;
}

// ---- TSSMySQLTableOptions --------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TSSMySQLTableOptions)
void TSSMySQLTableOptions::DeclareProperties(TClassBuilder<TSSMySQLTableOptions>& B) {
  using T = TBaseTableOptions;
  DeclareEngineTableProperties(B, TOptionalRow::orOmit);
  // ORV_OPTION is given a class and a member but no builder, so it has to find the builder in the
  // enclosing scope; renaming the parameter would break these lines.
  ORV_OPTION(T, IgnoreDefaultNames);
  ORV_OPTION(T, IgnoreIdentitySettings);
  ORV_OPTION(T, IncludeWithValues);
}

void TSSMySQLTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(kSQLServerOnlyTableFeatures);
  // The entries are strings, so the compiler does not check them against the real members. None of
  // them occurs in kSQLServerOnlyTableFeatures, so the order of the two ApplyFactoryValues calls
  // does not matter, only that both follow the parent's.
  static const TFactoryValue kValues[] = {
      {"IgnoreCollation", true},      {"IgnoreIndexAndConstraintNames", true},
      {"IgnoreAutoInc", true},        {"IgnoreEngine", true},
      {"IgnoreWidthAttribute", true}, {"IgnoreIdentitySettings", true},
      {"IncludeWithValues", true},    {"IgnoreDataCompression", true},
  };
  ApplyFactoryValues(kValues);
}

void TSSMySQLTableOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(EngineAndAutoIncHelpRows());
}

// A refusal in one && term skips the terms after it. IndexStyle is refused under every setting,
// while the collation and engine rules receive the option object to decide by.
bool TSSMySQLTableOptions::AllowCompare(const std::string& S, const std::string& T,
                                        const std::string& L) const {
  return inherited::AllowCompare(S, T, L) &&
         PassesAlwaysRefused(*this, TRuleMatch::rmExact, {"IndexStyle"}, S, T, L) &&
         PassesCollationRules(*this, S, T, L) && PassesEngineRules(*this, S, T, L);
}

// ---- TSSOraTableOptions ----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TSSOraTableOptions)
void TSSOraTableOptions::DeclareProperties(TClassBuilder<TSSOraTableOptions>& B) {
  DeclareStorageTableProperties(B, TOptionalRow::orPublish);
}

void TSSOraTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(kSQLServerOnlyTableFeatures);
  // IgnoreAutoInc and IgnoreEngine have no entry, unlike in TSSMySQLTableOptions, as this class
  // calls neither the engine declaration nor the engine rules.
  static const TFactoryValue kValues[] = {
      {"IgnoreCollation", true},        {"IgnoreDataCompression", true},
      {"IgnoreIdentitySettings", true}, {"IncludeWithValues", true},
      {"IgnoreWidthAttribute", true},
  };
  ApplyFactoryValues(kValues);
}

// Adds nothing, but has to exist: the header's macro declares this override for each table and
// compare class, and a missing definition would fail at link time.
void TSSOraTableOptions::LoadDefaults() { inherited::LoadDefaults(); }

bool TSSOraTableOptions::AllowCompare(const std::string& S, const std::string& T,
                                      const std::string& L) const {
  // Between SQL Server and Oracle, Lob is refused by name in this direction only;
  // TOraSSTableOptions leaves it to its parent and the collation rules.
  return inherited::AllowCompare(S, T, L) &&
         PassesAlwaysRefused(*this, TRuleMatch::rmExact, {"IndexStyle", "Lob"}, S, T, L) &&
         PassesCollationRules(*this, S, T, L);
}

// ---- TOraSSTableOptions ----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TOraSSTableOptions)
void TOraSSTableOptions::DeclareProperties(TClassBuilder<TOraSSTableOptions>& B) {
  DeclareStorageTableProperties(B, TOptionalRow::orOmit);
}

void TOraSSTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(kSQLServerOnlyTableFeatures);
  // Compared with TSSOraTableOptions, this list adds IgnoreIndexAndConstraintNames; there the
  // option keeps the parent's value.
  static const TFactoryValue kValues[] = {
      {"IgnoreCollation", true},        {"IgnoreDataCompression", true},
      {"IgnoreIdentitySettings", true}, {"IncludeWithValues", true},
      {"IgnoreWidthAttribute", true},   {"IgnoreIndexAndConstraintNames", true},
  };
  ApplyFactoryValues(kValues);
}

void TOraSSTableOptions::LoadDefaults() { inherited::LoadDefaults(); }

bool TOraSSTableOptions::AllowCompare(const std::string& S, const std::string& T,
                                      const std::string& L) const {
  return inherited::AllowCompare(S, T, L) &&
         PassesAlwaysRefused(*this, TRuleMatch::rmExact, {"IndexStyle"}, S, T, L) &&
         PassesCollationRules(*this, S, T, L);
}

// ---- TMySQLOraTableOptions -------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TMySQLOraTableOptions)
void TMySQLOraTableOptions::DeclareProperties(TClassBuilder<TMySQLOraTableOptions>& B) {
  DeclareStorageTableProperties(B, TOptionalRow::orPublish);
}

void TMySQLOraTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"IgnoreCollation", true}};
  ApplyFactoryValues(kValues);
}

void TMySQLOraTableOptions::LoadDefaults() { inherited::LoadDefaults(); }

bool TMySQLOraTableOptions::AllowCompare(const std::string& S, const std::string& T,
                                         const std::string& L) const {
  // Case is ignored here, unlike in the exact matches of the other table classes, so TABLESPACE is
  // refused just like Tablespace. The names depend on no option and cannot be switched back on by
  // the user.
  return inherited::AllowCompare(S, T, L) &&
         PassesAlwaysRefused(
             *this, TRuleMatch::rmAnyCase,
             {"IndexStyle", "Identity", "SizeType", "Lob", "Tablespace", "IdentitySettings"}, S, T,
             L) &&
         PassesCollationRules(*this, S, T, L);
}

// ---- TOraMySQLTableOptions -------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TOraMySQLTableOptions)
void TOraMySQLTableOptions::DeclareProperties(TClassBuilder<TOraMySQLTableOptions>& B) {
  DeclareEngineTableProperties(B, TOptionalRow::orOmit);
}

void TOraMySQLTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // Collation has no entry, unlike in the other four table classes, so it starts with the parent's
  // value.
  static const TFactoryValue kValues[] = {
      {"IgnoreAutoInc", true}, {"IgnoreEngine", true}, {"IgnoreWidthAttribute", true}};
  ApplyFactoryValues(kValues);
}

void TOraMySQLTableOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(EngineAndAutoIncHelpRows());
}

bool TOraMySQLTableOptions::AllowCompare(const std::string& S, const std::string& T,
                                         const std::string& L) const {
  // No name is refused outright at this level, in contrast to the other four table classes: beyond
  // the parent, the outcome rests on the shared collation and engine rules.
  return inherited::AllowCompare(S, T, L) && PassesCollationRules(*this, S, T, L) &&
         PassesEngineRules(*this, S, T, L);
}

// ---- TSSMySQLCompareOptions, TMySQLSSCompareOptions ------------------------------------------

ORV_IMPLEMENT_CLASS(TSSMySQLCompareOptions)
void TSSMySQLCompareOptions::DeclareProperties(TClassBuilder<TSSMySQLCompareOptions>& B) {
  DeclareLaidOutCompareProperties(B, TOptionalRow::orOmit);
}

void TSSMySQLCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(kSQLServerOnlyCompareFeatures);
  // Extended properties start as ignored here but as compared in TMySQLSSCompareOptions, so that
  // entry cannot move into the shared kSQLServerOnlyCompareFeatures table.
  static const TFactoryValue kValues[] = {
      {"IgnoreExtendedProperties", true},
      {"IgnoreIdentifierQuotes", true},
      {"IgnorePermissions", true},
  };
  ApplyFactoryValues(kValues);
}

void TSSMySQLCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(FormatDefinitionsHelpRows());
}

bool TSSMySQLCompareOptions::AllowCompare(const std::string& S, const std::string& T,
                                          const std::string& L) const {
  return inherited::AllowCompare(S, T, L) && PassesCrossCompareRules(*this, S, T, L);
}

ORV_IMPLEMENT_CLASS(TMySQLSSCompareOptions)
void TMySQLSSCompareOptions::DeclareProperties(TClassBuilder<TMySQLSSCompareOptions>& B) {
  using T = TBaseCompareOptions;
  // Publishing and factory values are separate lists. IgnoreFullTextIndexes,
  // CompareHigherFeatures, FormatDefinitions and LogResults are published here but get no value
  // below and keep the parent's; IgnorePermissions gets a value below without being published
  // here.
  ORV_OPTION(T, IgnoreIdentifierQuotes);
  ORV_OPTION(T, IgnoreFullTextIndexes);
  ORV_OPTION(T, CompareHigherFeatures);
  ORV_OPTION(TBaseOptions, FormatDefinitions);
  ORV_OPTION(T, LogResults);
}

void TMySQLSSCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(kSQLServerOnlyCompareFeatures);
  static const TFactoryValue kValues[] = {
      {"IgnoreExtendedProperties", false},
      {"IgnoreIdentifierQuotes", true},
      {"IgnorePermissions", true},
  };
  ApplyFactoryValues(kValues);
}

void TMySQLSSCompareOptions::LoadDefaults() { inherited::LoadDefaults(); }

bool TMySQLSSCompareOptions::AllowCompare(const std::string& S, const std::string& T,
                                          const std::string& L) const {
  return inherited::AllowCompare(S, T, L) && PassesCrossCompareRules(*this, S, T, L);
}

// ---- TSSOraCompareOptions, TOraSSCompareOptions ----------------------------------------------

template <class C> static void DeclareSQLServerOracleCompare(TClassBuilder<C>& B) {
  using T = TBaseCompareOptions;
  // One list serves both directions, so the two classes cannot drift apart in what they publish.
  // IgnoreSequenceValue is a member of TOraBaseCompareOptions, so the template fits only classes
  // derived from it.
  ORV_OPTION(TBaseOptions, IgnorePermissions);
  ORV_OPTION(T, IgnoreExtendedProperties);
  ORV_OPTION(T, IgnoreTriggers);
  ORV_OPTION(TOraBaseCompareOptions, IgnoreSequenceValue);
  ORV_OPTION(T, IgnoreIdentifierQuotes);
  ORV_OPTION(T, LogResults);
}

ORV_IMPLEMENT_CLASS(TSSOraCompareOptions)
void TSSOraCompareOptions::DeclareProperties(TClassBuilder<TSSOraCompareOptions>& B) {
  DeclareSQLServerOracleCompare(B);
}

void TSSOraCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(kSQLServerOnlyCompareFeatures);
  // The two tables have no option in common, so neither call overwrites the other. IgnoreTriggers
  // is in neither, because its start value depends on the direction: false here, true in
  // TOraSSCompareOptions.
  ApplyFactoryValues(kSQLServerOracleCompareFeatures);
  IgnoreTriggers = false;
}

void TSSOraCompareOptions::LoadDefaults() { inherited::LoadDefaults(); }

bool TSSOraCompareOptions::AllowCompare(const std::string& S, const std::string& T,
                                        const std::string& L) const {
  return inherited::AllowCompare(S, T, L) && PassesCrossCompareRules(*this, S, T, L);
}

ORV_IMPLEMENT_CLASS(TOraSSCompareOptions)
void TOraSSCompareOptions::DeclareProperties(TClassBuilder<TOraSSCompareOptions>& B) {
  DeclareSQLServerOracleCompare(B);
}

void TOraSSCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  ApplyFactoryValues(kSQLServerOnlyCompareFeatures);
  ApplyFactoryValues(kSQLServerOracleCompareFeatures);
  // Oracle triggers rarely convert to T-SQL.
  IgnoreTriggers = true;
}

void TOraSSCompareOptions::LoadDefaults() { inherited::LoadDefaults(); }

bool TOraSSCompareOptions::AllowCompare(const std::string& S, const std::string& T,
                                        const std::string& L) const {
  using C = TOraSSCompareOptions;
  // The first rule hangs on an option, the second on none. With the factory value IgnoreTriggers =
  // true, the name Triggers is refused; once the user switches the option off, that rule no longer
  // applies. PartitionCol and the three names beside it stay refused either way.
  static const TRefusal<C> kRules[] = {
      {{&C::IgnoreTriggers}, rsName, TRuleMatch::rmAnyCase, {"Triggers"}},
      {{},
       rsName,
       TRuleMatch::rmAnyCase,
       {"PartitionCol", "FullTextIndexes", "FileGroup", "TextFileGroup"}},
  };
  // The shared rules are typed on the base class and the local ones on this class, so they need
  // two PassesRules calls.
  return inherited::AllowCompare(S, T, L) && PassesCrossCompareRules(*this, S, T, L) &&
         PassesRules<C>(*this, kRules, S, T, L);
}

// ---- TMySQLOraCompareOptions -----------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TMySQLOraCompareOptions)
void TMySQLOraCompareOptions::DeclareProperties(TClassBuilder<TMySQLOraCompareOptions>& B) {
  using O = TOraBaseCompareOptions;
  ORV_OPTION(TBaseOptions, IgnorePermissions);
  ORV_OPTION(TBaseOptions, AllowPermissionsIfUserPresent);
  ORV_OPTION(TBaseCompareOptions, IgnoreIdentifierQuotes);
  ORV_OPTION(O, IgnoreAttributes);
  ORV_OPTION(O, IgnoreLogging);
  ORV_OPTION(TBaseCompareOptions, IgnoreTablespaces);
  ORV_OPTION(O, IgnorePhysicalAttributes);
  ORV_OPTION(O, IgnoreStorage);
  ORV_OPTION(O, IgnoreSequenceValue);
  ORV_OPTION(O, IgnoreCommentProperties);
  ORV_OPTION(O, IgnoreDependentObjects_inOtherSchema);
  ORV_OPTION(TBaseCompareOptions, LogResults);
}

void TMySQLOraCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // The first eleven entries set options published above; the last six, from IgnoreUsers on, set
  // options that this class does not itself publish. LogResults is published without an entry and
  // keeps the parent's value.
  static const TFactoryValue kValues[] = {
      {"IgnorePermissions", true},
      {"AllowPermissionsIfUserPresent", false},
      {"IgnoreIdentifierQuotes", true},
      {"IgnoreAttributes", true},
      {"IgnoreLogging", true},
      {"IgnoreTablespaces", true},
      {"IgnorePhysicalAttributes", true},
      {"IgnoreStorage", true},
      {"IgnoreSequenceValue", true},
      {"IgnoreCommentProperties", false},
      {"IgnoreDependentObjects_inOtherSchema", true},
      {"IgnoreUsers", true},
      {"IgnoreRoles", true},
      {"IgnoreCertificates", true},
      {"IgnoreDatabaseNameInSynonyms", true},
      {"IgnoreDefaultFileGroup", true},
      {"No_Owner_Change", false},
  };
  ApplyFactoryValues(kValues);
}

void TMySQLOraCompareOptions::LoadDefaults() { inherited::LoadDefaults(); }

bool TMySQLOraCompareOptions::AllowCompare(const std::string& S, const std::string& T,
                                           const std::string& L) const {
  return inherited::AllowCompare(S, T, L) && PassesCrossCompareRules(*this, S, T, L);
}

// ---- TOraMySQLCompareOptions -----------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TOraMySQLCompareOptions)
void TOraMySQLCompareOptions::DeclareProperties(TClassBuilder<TOraMySQLCompareOptions>& B) {
  DeclareLaidOutCompareProperties(B, TOptionalRow::orOmit);
}

void TOraMySQLCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // FormatDefinitions starts switched on here, while TSSMySQLCompareOptions, which adds the same
  // help rows, leaves its start value to the parent.
  static const TFactoryValue kValues[] = {{"IgnoreIdentifierQuotes", true},
                                          {"FormatDefinitions", true}};
  ApplyFactoryValues(kValues);
}

void TOraMySQLCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  AddHelpRows(FormatDefinitionsHelpRows());
}

bool TOraMySQLCompareOptions::AllowCompare(const std::string& S, const std::string& T,
                                           const std::string& L) const {
  return inherited::AllowCompare(S, T, L);
}

// ---- script options --------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TSSMySQLScriptOptions)
void TSSMySQLScriptOptions::DeclareProperties(TClassBuilder<TSSMySQLScriptOptions>& B) {
  DeclareEngineScriptProperties(B);
}

void TSSMySQLScriptOptions::SetFactoryDefaults() { inherited::SetFactoryDefaults(); }

ORV_IMPLEMENT_CLASS(TMyOraScriptOptions)
void TMyOraScriptOptions::DeclareProperties(TClassBuilder<TMyOraScriptOptions>& B) {
  // TSSOraScriptOptions shares the SQL*Plus options that follow but not this one, which it sets to
  // true without publishing it.
  ORV_OPTION(TBaseScriptOptions, AutoMapTablespaces);
  DeclareSQLPlusScriptProperties(B);
}

void TMyOraScriptOptions::SetFactoryDefaults() { inherited::SetFactoryDefaults(); }

ORV_IMPLEMENT_CLASS(TOraSSScriptOptions)
void TOraSSScriptOptions::DeclareProperties(TClassBuilder<TOraSSScriptOptions>& B) {
  ORV_OPTION(TScriptOptions, AddUseInSchema);
  ORV_OPTION(TScriptOptions, DisableDDLTriggers);
  ORV_OPTION(TBaseScriptOptions, TransactionIsolation);
  ORV_OPTION(TScriptOptions, UseTransactions);
  ORV_OPTION(TBaseScriptOptions, SingleTransaction);
  ORV_OPTION(TScriptOptions, AddNotExistCheck);
}

void TOraSSScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // Only UseTransactions is also published by this class; the other five entries set options it
  // does not list itself. AddGO suits a T-SQL script, as SQL Server's client tools use GO to end a
  // batch.
  static const TFactoryValue kValues[] = {
      {"UseTransactions", true}, {"ShowBrackets", true},   {"AddGO", true},
      {"ShowExtended", true},    {"ShowProperties", true}, {"AddExistsDrops", false},
  };
  ApplyFactoryValues(kValues);
}

ORV_IMPLEMENT_CLASS(TSSOraScriptOptions)
void TSSOraScriptOptions::DeclareProperties(TClassBuilder<TSSOraScriptOptions>& B) {
  DeclareSQLPlusScriptProperties(B);
}

void TSSOraScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // A direct assignment instead of a one-entry table, so the compiler checks the member name; it
  // must follow the inherited call to hold.
  AutoMapTablespaces = true;
}

} // namespace orv
