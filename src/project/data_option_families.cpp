/*
 * Supplies the shared behaviour of four option sets for comparing data, and the lookup of a type
 * name in a comma-framed list. Each class declares its options as properties, and its other
 * overrides then refer to them by name strings, for factory values and for help texts. Those
 * strings are not tied to the C++ members, so renaming an option means changing its declaration,
 * its factory value and its help row together. The export class adds a third link: it stores plain
 * choice numbers, which index both a visible choice list and an array of characters in the same
 * order.
 */
#include "project/data_option_families.h"

#include "core/text_compare.h"
#include "project/option_declare.h"

#include <array>

namespace orv {

// Only the type name is lowered, so the list itself has to be in lower case and to carry a comma
// at both ends; without the outer commas its first and last items would never match.
bool IsTypeInFramedList(std::string_view TypeName, std::string_view FramedList) {
  // A name with a comma could otherwise match across two neighbouring items: "char,varchar" framed
  // is found whole in ",char,varchar,".
  if (TypeName.empty() || TypeName.find(',') != std::string_view::npos)
    return false;
  // The frame makes the search match whole items: "Char" becomes ",char,", which is found in
  // ",char,nchar," but not in ",nchar,varchar,", where a plain search for "char" would succeed.
  std::string framed = "," + LowerCaseAscii(TypeName) + ",";
  return FramedList.find(framed) != std::string_view::npos;
}

// ---- TBaseDataMapOptions ---------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseDataMapOptions)
void TBaseDataMapOptions::DeclareProperties(TClassBuilder<TBaseDataMapOptions>& B) {
  using T = TBaseDataMapOptions;
  ORV_OPTION(T, IgnoreObjectNameCase);
  ORV_OPTION(T, IgnoreSpace_inName);
  ORV_OPTION(T, IgnoreUnderscore_inName);
  ORV_OPTION(T, IncludeViews);
  ORV_OPTION(T, IgnoreTimestamps);
  ORV_OPTION(T, IgnoreBinary);
}

void TBaseDataMapOptions::SetFactoryDefaults() {
  // The inherited values are applied first, so that where both levels name the same property the
  // value of this class stands.
  inherited::SetFactoryDefaults();
  // The member initialisers are all false; these two options are the ones this class turns on. The
  // other four are not listed, so this step does not touch them.
  static const TFactoryValue kValues[] = {
      {"IgnoreObjectNameCase", true},
      {"IgnoreTimestamps", true},
  };
  ApplyFactoryValues(kValues);
}

void TBaseDataMapOptions::LoadDefaults() {
  inherited::LoadDefaults();
  // An hlInfo row is a heading and carries text alone, while an hlItem row also names the property
  // that its text describes.
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "SQL Server Load Options"},
      {THelpLevel::hlItem, "IgnoreObjectNameCase",
       "Ignore name case when automatically mapping data compare object names."},
      {THelpLevel::hlItem, "IgnoreSpace_inName",
       "Ignore any spaces when automatically mapping data compare object names."},
      {THelpLevel::hlItem, "IgnoreUnderscore_inName",
       "Ignore any underscores \"_\" when automatically mapping data compare object names."},
      {THelpLevel::hlItem, "IncludeViews",
       "Include Views in the objects to data compare. Not all views can be updated and "
       "scripting may be restricted."},
      {THelpLevel::hlItem, "IgnoreTimestamps",
       "Ignore timestamp columns when automatically mapping columns\r\nFor an active project "
       "the mapping must be reloaded."},
      {THelpLevel::hlItem, "IgnoreBinary",
       "Ignore binary columns when automatically mapping data compare columns\r\nFor an active "
       "project the mapping must be reloaded."},
  };
  AddHelpRows(kRows);
}

// The three base lists are empty, so IsTypeInFramedList finds no type in them. An override has to
// return lower-case names with a comma before the first and after the last, as in
// ",binary,varbinary,".
std::string TBaseDataMapOptions::BinaryTypes() const { return {}; }
std::string TBaseDataMapOptions::TimestampTypes() const { return {}; }
std::string TBaseDataMapOptions::GUIDTypes() const { return {}; }

// ---- TBaseDataCompareOptions -----------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseDataCompareOptions)
void TBaseDataCompareOptions::DeclareProperties(TClassBuilder<TBaseDataCompareOptions>& B) {
  using T = TBaseDataCompareOptions;
  ORV_OPTION(T, ConvertToCRLF);
  ORV_OPTION(T, IgnoreKeyCase);
  ORV_OPTION(T, IgnoreCase);
  ORV_OPTION(T, ForceBinaryCollation);
  ORV_OPTION(T, MatchNull_toString);
  ORV_OPTION(T, RightTrimColumns);
  ORV_OPTION(T, CompressTempFiles);
  ORV_OPTION(T, ConvertCLRDataTypes_ToBinary).Public();
}

void TBaseDataCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // Only the case of ordinary character columns is ignored from the start. IgnoreKeyCase is a
  // separate option and is not turned on here, so the two can differ for the same row.
  static const TFactoryValue kValues[] = {{"IgnoreCase", true}};
  ApplyFactoryValues(kValues);
}

void TBaseDataCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "General Data Compare Options"},
      {THelpLevel::hlItem, "IgnoreCase", "Ignore case when comparing character data type columns."},
      {THelpLevel::hlItem, "IgnoreKeyCase",
       "Ignore case when comparing Sort Key (Primary Key) character data type columns."},
      {THelpLevel::hlItem, "RightTrimColumns",
       "Trim any trailing spaces from character data type columns."},
      // The comparison merges the two sides' rows in one order, by code point: a key sorted
      // by the database's own collation would pair the wrong rows, so character keys always
      // sort by a binary collation and the option can only say so.
      {THelpLevel::hlItem, "ForceBinaryCollation",
       "Character key columns are always sorted using a Binary collation, a case sensitive "
       "collation, overriding any default collation, so that both sides are read in the order "
       "the comparison pairs their rows. This option no longer changes the order."},
      {THelpLevel::hlItem, "ConvertToCRLF",
       "Convert stand-alone ASCII Characters for Carriage Return (0x13) and Linefeed (0x10) to "
       "a CRLF (0x13 0x10) combination for compare only."},
      {THelpLevel::hlItem, "MatchNull_toString",
       "Match NULL values to empty string values. We also recommend enabling Trim Columns for "
       "fixed length data types to compare to NULL. Also matches Null integers to zero value"},
      {THelpLevel::hlItem, "ConvertCLRDataTypes_ToBinary",
       "Convert CLR data types to binary and compare instead of using ToString."},
      {THelpLevel::hlItem, "CompressTempFiles",
       "All data differences are stored locally and this can use a large amount of disk space. "
       "Compression can reduce the amount of disk space however slows down the save process."},
  };
  AddHelpRows(kRows);
}

// The base class knows no database's type names and so calls no type a character type; a class for
// a given database has to override this for its own types.
bool TBaseDataCompareOptions::IsCharType(const std::string&) const { return false; }

// ---- TBaseDataScriptOptions ------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseDataScriptOptions)
void TBaseDataScriptOptions::DeclareProperties(TClassBuilder<TBaseDataScriptOptions>& B) {
  using T = TBaseDataScriptOptions;
  // All six options carry the Public mark here. DeclareSharedDataScriptProperties in the header
  // declares the same six again without it, together with two properties of TBaseScriptOptions,
  // for the classes that publish them.
  ORV_OPTION(T, DisableForeignKeys).Public();
  ORV_OPTION(T, DisableTriggers).Public();
  ORV_OPTION(T, DisableIndexes_andConstraints).Public();
  ORV_OPTION(T, Keep_CR_or_LF).Public();
  ORV_OPTION(T, AddTransactions_toScript).Public();
  ORV_OPTION(T, Default_AutoDelete).Public();
}

void TBaseDataScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // The table may also name properties that this class does not declare: StopOnErrors and Comments
  // are inherited. It mixes switches, a number and a text, and the false for
  // AddTransactions_toScript is written out so that it holds whatever value the member had before.
  static const TFactoryValue kValues[] = {
      {"DisableForeignKeys", true},
      {"DisableTriggers", true},
      {"DisableIndexes_andConstraints", true},
      {"Keep_CR_or_LF", true},
      {"AddTransactions_toScript", false},
      {"StopOnErrors", 10},
      {"Comments", kDataScriptHeaderTemplate},
      {"Default_AutoDelete", true},
  };
  ApplyFactoryValues(kValues);
}

void TBaseDataScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "General Data Script Options"},
      {THelpLevel::hlItem, "DisableForeignKeys",
       "Before applying data updates drop any Foreign keys and re-create when finished."},
      {THelpLevel::hlItem, "DisableTriggers",
       "Before applying data updates disable or drop any Triggers and re-create when finished."},
      {THelpLevel::hlItem, "DisableIndexes_andConstraints",
       "Before applying data updates disable or drop any Indexes and Constraints and re-create "
       "when finished."},
      {THelpLevel::hlItem, "Keep_CR_or_LF",
       "Keep 0x13 (CR) and 0x10 (LF) as is instead of conversion to CRLF (Windows platform "
       "default). SQL Larch explicitly writes the characters as part of the script."},
      {THelpLevel::hlItem, "AddTransactions_toScript",
       "Add transactions to object scripts. If a error occurs during scripting when "
       "transactions have been disabled may leave the database in an unstable state and we "
       "recommend always using transactions."},
  };
  AddHelpRows(kRows);
}

// ---- TBaseDataExportOptions ------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseDataExportOptions)
void TBaseDataExportOptions::DeclareProperties(TClassBuilder<TBaseDataExportOptions>& B) {
  using T = TBaseDataExportOptions;
  ORV_OPTION(T, RowDelimiter);
  ORV_OPTION(T, ColumnDelimiter);
  ORV_OPTION(T, TextQualifier);
  ORV_OPTION(T, OutputFormat);
  ORV_OPTION(T, NullAs);
  ORV_OPTION(T, AddTypeToHeader);
}

void TBaseDataExportOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // The zeros are positions in the choice lists of GetOptionsList, not characters: row choice 0 is
  // {CR}/{LF}, column choice 0 is Comma and format choice 0 is Unicode.
  static const TFactoryValue kValues[] = {
      {"RowDelimiter", 0},
      {"ColumnDelimiter", 0},
      {"TextQualifier", 0},
      {"OutputFormat", 0},
      {"NullAs", std::string_view("(Null)")},
      {"AddTypeToHeader", false},
  };
  ApplyFactoryValues(kValues);
}

void TBaseDataExportOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "Data Export Options"},
      {THelpLevel::hlItem, "RowDelimiter", "Each exported row is terminated with this value"},
      {THelpLevel::hlItem, "ColumnDelimiter", "Each column is separated with this value"},
      {THelpLevel::hlItem, "TextQualifier", "Text columns are wrapped in this value"},
      {THelpLevel::hlItem, "OutputFormat", "The text file is saved in this format"},
      {THelpLevel::hlItem, "NullAs",
       "A Null value is replaced with this text. Enter the text {empty} to output a zero length "
       "value (an empty string)."},
      {THelpLevel::hlItem, "AddTypeToHeader",
       "The column type is added to each column heading in the form ColName_Type."},
  };
  AddHelpRows(kRows);
}

std::string TBaseDataExportOptions::GetOptionsList(const std::string& PropName) const {
  // The position of an item in its list is the number stored in the property. Inserting or moving
  // an item therefore changes the meaning of settings already saved, and the arrays in the getters
  // below must change in step. Commas separate the items, which is why the comma delimiter is
  // spelled as a word.
  static const TChoiceList kLists[] = {
      {"RowDelimiter", "{CR}/{LF},{CR},{LF},SemiColon,Comma,Tab,Vertical Bar (|)"},
      {"ColumnDelimiter", "Comma,SemiColon,Tab,Vertical Bar (|),{CR}/{LF},{CR},{LF}"},
      {"TextQualifier", "None, Double Quote(\"), Single Quote (')"},
      {"OutputFormat", "Unicode,ANSI,UTF-8,UTF-7,Big Endian Unicode"},
  };
  return FindChoices(kLists, PropName);
}

// Turns a stored choice number into its text. The number may come from saved settings, so it is
// checked against both ends of the array; with seven values, 0 to 6 are accepted, and -1 or 7
// gives an empty string instead of a read outside the array.
template <size_t N>
static std::string ChoiceValue(const std::array<std::string_view, N>& Values, int32_t Choice) {
  if (Choice < 0 || static_cast<size_t>(Choice) >= N)
    return {};
  return std::string(Values[static_cast<size_t>(Choice)]);
}

std::string TBaseDataExportOptions::GetRowDelimiterValue() const {
  // Same order as the RowDelimiter list: choice 3 is SemiColon and gives ";", choice 5 is Tab and
  // gives "\t".
  static constexpr std::array<std::string_view, 7> kValues = {"\r\n", "\r", "\n", ";",
                                                              ",",    "\t", "|"};
  return ChoiceValue(kValues, RowDelimiter);
}

std::string TBaseDataExportOptions::GetColumnDelimiterValue() const {
  // The order differs from that of the row delimiters, so the numbers cannot be exchanged: choice
  // 4 is a line end (CR and LF) here but a comma for rows.
  static constexpr std::array<std::string_view, 7> kValues = {",",    ";",  "\t", "|",
                                                              "\r\n", "\r", "\n"};
  return ChoiceValue(kValues, ColumnDelimiter);
}

std::string TBaseDataExportOptions::GetTextQualifierValue() const {
  // Same order as the TextQualifier list: choice 1 is the double quote and choice 2 the single
  // quote.
  static constexpr std::array<std::string_view, 3> kValues = {"", "\"", "'"};
  return ChoiceValue(kValues, TextQualifier);
}

} // namespace orv
