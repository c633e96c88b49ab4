#pragma once
// TBaseColumn, any named column of a table, key or index, and TColumn, a table or view column
// with its type, size, default and rule, and the size conversion between dialects.

#include "core/base_object.h"

#include <memory>
#include <string>
#include <string_view>

namespace orv {

class TBaseTable;
class TUDT;
struct TDataItemMap;

class TBaseColumn : public TBasicObject {
  ORV_CLASS(TBaseColumn, TBasicObject)
public:
  TBaseColumn() = default;

  std::string ColName;
  int32_t ColPos = 0;
  int32_t ID = -1;

  std::string DisplayName() const override { return ColName; }
  std::string Get_SortValue() const override { return ColName; }
  /// Whether the column's data can be scripted.
  virtual bool ColIsDataScriptable() const { return true; }
  /// Whether the column takes part in a data comparison at all; true unless a dialect says no.
  virtual bool AvailForDC() const { return true; }
};

class TColumn : public TBaseColumn {
  ORV_CLASS(TColumn, TBaseColumn)
public:
  TColumn() = default;

  // Members go by size, so that the tens of thousands of columns a load makes waste no
  // padding; the order of the properties is that of DeclareProperties.
  std::string BaseType;
  std::string Collation;
  std::string IdentitySettings;
  std::string DefaultValue;
  std::string RuleName;
  std::string RuleOwner;
  std::string TargetName;
  std::string UDTOwner;
  /// "CHAR" for Oracle character-length semantics, else usually empty.
  std::string SizeType;
  /// The data type as loaded, before any translation.
  std::string OrgDataType;
  /// The table that owns the column (not owned).
  TBaseTable* InTable = nullptr;
  /// The column's user-defined type (not owned), or nullptr.
  TUDT* UDT = nullptr;
  /// The ID of the column's user-defined type, or -1.
  int32_t UDTType = -1;
  int32_t DefaultID = 0;
  int32_t RuleID = 0;
  int32_t Precision = -1;
  int32_t Scale = -1;
  int32_t NonScriptState = 0;
  int32_t HoldComputedSize = -2;
  bool Identity = false;
  bool Nullable = false;
  bool NotForReplication = false;
  bool Computed = false;
  bool GUIDCol = false;
  bool Keep = true;
  bool HiddenColumn = false;
  bool AllowDefaultName = true;
  bool IsRecreate = false;
  bool IsSchemaMapped = false;
  bool IsUnsigned = false;

  virtual std::string GetDataType() const { return FDataType; }
  void SetDataType(const std::string& Value) { FDataType = Value; }
  const std::string& Size() const { return FSize; }
  const std::string& BaseSize() const { return FBaseSize; }
  int32_t RawSize() const { return FRawSize; }
  /// Sets the raw size and both size texts to its decimal form.
  virtual void SetRawSize(int32_t Value);
  /// The bound default's name and owner; empty when AllowDefaultName is off.
  std::string GetDefaultName() const {
    return AllowDefaultName ? Rare().DefaultName : std::string();
  }
  std::string GetDefaultOwner() const {
    return AllowDefaultName ? Rare().DefaultOwner : std::string();
  }
  void SetDefaultName(const std::string& Value) { SetRare(&TRareTexts::DefaultName, Value); }
  void SetDefaultOwner(const std::string& Value) { SetRare(&TRareTexts::DefaultOwner, Value); }
  const std::string& ComputedValue() const { return Rare().ComputedValue; }
  void SetComputedValue(const std::string& Value) { SetRare(&TRareTexts::ComputedValue, Value); }
  /// The other side's name of a column the script renames; empty when not renamed.
  const std::string& ReverseName() const { return Rare().ReverseName; }
  void SetReverseName(const std::string& Value) { SetRare(&TRareTexts::ReverseName, Value); }
  /// The default as loaded, before any translation; empty when none was kept.
  const std::string& OrgDefaultValue() const { return Rare().OrgDefaultValue; }
  void SetOrgDefaultValue(const std::string& Value) {
    SetRare(&TRareTexts::OrgDefaultValue, Value);
  }
  /// A default a conversion holds back until the column's DefaultValue arrives.
  const std::string& PendingDefault() const { return Rare().PendingDefault; }
  void SetPendingDefault(const std::string& Value) { SetRare(&TRareTexts::PendingDefault, Value); }
  /// Whether the column sits in an Azure table, where fewer of its properties are compared.
  bool InAzureTable() const { return FAzureNoCompare; }
  /// Whether the column's type carries no precision and scale, so that they are not compared.
  bool HasUnscaledType() const;

  int Get_ObjectScriptPosition() const override { return 31; }
  /// Attaches the column to a table; a column copied from MySQL or Oracle has its default
  /// passed through the default conversion.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

  /// Converts Precision, Scale or RawSize for this column from the other side's column ObjClass
  /// through a data-type map row; without a row, and for other properties, Value unchanged.
  int32_t SizeConversion(int32_t Value, const std::string& PropName, const TObject* ObjClass,
                         const TDataItemMap* DataMapItem);

  /// By ColPos; an item that is no TColumn counts as position 0.
  static int SortColumn(const TObject* Item1, const TObject* Item2);
  /// By ColName under the locale, case ignored; 0 when either item is no TColumn.
  static int SortColumnName(const TObject* Item1, const TObject* Item2);

protected:
  /// The raw size a column copied from MySQL takes: Sized is the value after the data-type
  /// map, Value the source's own, Mapped whether a map row applied. ENUM and SET take twice
  /// their longest value, bit(n) its precision, the temporal types their fixed sizes (their
  /// Precision and Scale are set here too).
  int64_t MySQLRawSize(int64_t Sized, int64_t Value, bool Mapped);

  // Beside the flags above, so that no padding is left (see TBasicObject's FActive).
  int32_t FRawSize = 0;
  // Whether the column sits in an Azure table, which compares fewer of its properties.
  bool FAzureNoCompare = false;
  std::string FDataType;
  std::string FSize;
  std::string FBaseSize;

private:
  // Texts that most columns of every dialect leave empty, held apart: a load makes tens of
  // thousands of columns, and each text held in place costs every one of them its size.
  struct TRareTexts {
    std::string DefaultName;
    std::string DefaultOwner;
    std::string ComputedValue;
    std::string ReverseName;
    std::string OrgDefaultValue;
    std::string PendingDefault;
  };
  std::unique_ptr<TRareTexts> FRare;

  const TRareTexts& Rare() const {
    static const TRareTexts kNone;
    return FRare ? *FRare : kNone;
  }
  // An empty text is not worth a record; once one is there, every text goes into it.
  void SetRare(std::string TRareTexts::*Text, const std::string& Value) {
    if (!FRare) {
      if (Value.empty())
        return;
      FRare = std::make_unique<TRareTexts>();
    }
    (*FRare).*Text = Value;
  }

  int32_t CharLengthRule(int32_t Value, const TObject* Other) const;
  int32_t ApplyMaxType(int32_t Value, const TObject* Other, const TDataItemMap& Map);
};

/// An identity's "(seed, step)" text as identities are compared: without blanks, which the
/// catalogs and the conversions between dialects place differently. Empty stays empty.
std::string IdentitySettingsKey(std::string_view Settings);
/// Whether two identity settings name the same seed and step, however they are spaced.
bool SameIdentitySettings(std::string_view A, std::string_view B);

} // namespace orv
