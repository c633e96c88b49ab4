#pragma once
// The base families of the data-compare options: automatic mapping, row comparison, data
// scripts and the export of data to delimited text.

#include "project/schema_option_families.h"

#include <string_view>

namespace orv {

/// Whether a type name (any case) is one of the items of a comma-framed list such as
/// ",char,varchar,"; an empty name or one holding a comma is never a member.
bool IsTypeInFramedList(std::string_view TypeName, std::string_view FramedList);

/// Automatic mapping of data-compare tables and columns.
class TBaseDataMapOptions : public TBaseOptions {
  ORV_CLASS(TBaseDataMapOptions, TBaseOptions)
public:
  TBaseDataMapOptions() = default;

  bool IgnoreObjectNameCase = false;
  bool IgnoreSpace_inName = false;
  bool IgnoreUnderscore_inName = false;
  bool IncludeViews = false;
  bool IgnoreTimestamps = false;
  bool IgnoreBinary = false;

  void LoadDefaults() override;
  /// Lower-case type names framed and separated by commas: the binary types IgnoreBinary
  /// leaves out of automatic column mapping.
  virtual std::string BinaryTypes() const;
  /// The row-version and time-stamp types IgnoreTimestamps leaves out.
  virtual std::string TimestampTypes() const;
  /// The globally unique identifier types.
  virtual std::string GUIDTypes() const;

protected:
  void SetFactoryDefaults() override;
};

/// Row comparison.
class TBaseDataCompareOptions : public TBaseOptions {
  ORV_CLASS(TBaseDataCompareOptions, TBaseOptions)
public:
  TBaseDataCompareOptions() = default;

  bool IgnoreCase = false;
  bool IgnoreKeyCase = false;
  bool RightTrimColumns = false;
  bool ForceBinaryCollation = false;
  bool ConvertToCRLF = false;
  bool MatchNull_toString = false;
  bool ConvertCLRDataTypes_ToBinary = false;
  bool CompressTempFiles = false;

  void LoadDefaults() override;
  /// Whether a column of the named data type holds character data.
  virtual bool IsCharType(const std::string& Value) const;

protected:
  void SetFactoryDefaults() override;
};

/// Data synchronisation scripts.
class TBaseDataScriptOptions : public TBaseScriptOptions {
  ORV_CLASS(TBaseDataScriptOptions, TBaseScriptOptions)
public:
  TBaseDataScriptOptions() = default;

  bool DisableForeignKeys = false;
  bool DisableTriggers = false;
  bool DisableIndexes_andConstraints = false;
  bool Keep_CR_or_LF = false;
  bool AddTransactions_toScript = false;
  /// The Auto Delete button of the data script starts in this state.
  bool Default_AutoDelete = false;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

/// Export of data to delimited text; every data-compare option set holds one.
class TBaseDataExportOptions : public TBaseOptions {
  ORV_CLASS(TBaseDataExportOptions, TBaseOptions)
public:
  TBaseDataExportOptions() = default;

  int32_t RowDelimiter = 0;
  int32_t ColumnDelimiter = 0;
  int32_t TextQualifier = 0;
  /// A choice of text encodings: Unicode, ANSI, UTF-8, UTF-7, Big Endian Unicode.
  int32_t OutputFormat = 0;
  std::string NullAs;
  bool AddTypeToHeader = false;

  void LoadDefaults() override;
  std::string GetOptionsList(const std::string& PropName) const override;

  /// The characters the chosen delimiters and qualifier stand for; empty out of range.
  std::string GetRowDelimiterValue() const;
  std::string GetColumnDelimiterValue() const;
  std::string GetTextQualifierValue() const;

protected:
  void SetFactoryDefaults() override;
};

/// Publishes the stored properties that the MySQL, PostgreSQL and Oracle data-script classes
/// share, in their stored order.
template <class C> void DeclareSharedDataScriptProperties(TClassBuilder<C>& B);

} // namespace orv

// ---- template definition ---------------------------------------------------------------------

#include "project/option_declare.h"

template <class C> void orv::DeclareSharedDataScriptProperties(TClassBuilder<C>& B) {
  ORV_OPTION(TBaseScriptOptions, AddHeaderComments);
  ORV_OPTION(TBaseDataScriptOptions, AddTransactions_toScript);
  ORV_OPTION(TBaseScriptOptions, Comments);
  ORV_OPTION(TBaseDataScriptOptions, Default_AutoDelete);
  ORV_OPTION(TBaseDataScriptOptions, DisableForeignKeys);
  ORV_OPTION(TBaseDataScriptOptions, DisableIndexes_andConstraints);
  ORV_OPTION(TBaseDataScriptOptions, DisableTriggers);
  ORV_OPTION(TBaseDataScriptOptions, Keep_CR_or_LF);
}
