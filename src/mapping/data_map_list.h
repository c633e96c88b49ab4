#pragma once
// TDataMapList: the data-type map of one translation direction (rows parsed from the built-in
// CSV tables), its default-value rows, and the owner name map and schema list of a schema.

#include "core/core_types.h"
#include "model/data_map.h"
#include "model/translator_services.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TMapName;
class TSchema;
class TStringList;

/// A map text that cannot be read: names the row and column and what was found.
class EDataMapError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// One default-value row: a column default containing SrcName becomes TgtName (FullReplace)
/// or has SrcName replaced by TgtName.
struct TDefaultMap {
  std::string SrcName;
  std::string TgtName;
  bool FullReplace = false;
};

class TDataMapList {
public:
  explicit TDataMapList(TProcessStyle ADBProcessType);
  ~TDataMapList();
  TDataMapList(const TDataMapList&) = delete;
  TDataMapList& operator=(const TDataMapList&) = delete;

  /// Loads the built-in table of ForMapType with its default-value rows; ListName is not used.
  /// Loading twice appends the rows twice.
  void MapfromResource(const std::string& ListName, TDataMapType ForMapType);
  /// Appends the rows of a CSV map text and sorts the list. An empty text does nothing. A
  /// column 5, 8 or 9 that is no integer throws EDataMapError; the rows read before it stay
  /// (unsorted).
  void MapFromList(std::string_view AList, TDataMapType ForMapType);

  /// The row for a source type text such as "NVARCHAR(100)", with InternalSz set from the text's
  /// size; nothing when no row matches. The list is not changed, so readers may share it.
  std::optional<TDataItemMap> MapSrc(std::string_view ASrcValue) const;
  /// The target type text of ASrcValue (MapSrc, then the size rules of the target of the table
  /// last loaded); nothing without a row.
  std::optional<std::string> MapTypeText(std::string_view ASrcValue) const;
  /// A column default converted through the default-value rows; unchanged when none matches.
  std::string CvtDefault(std::string_view ASrcValue) const;

  const std::vector<TDataItemMap>& Rows() const { return FList; }
  /// Every row whose target type is From now gives To (for a target older than the table's
  /// types); sizes and the other columns stay. Returns the number of rows changed.
  int ReplaceTargetType(std::string_view From, std::string_view To);
  const std::vector<TDefaultMap>& DefaultRows() const { return FDefaultList; }
  TDataMapType DataMapType() const { return FDataMapType; }
  TProcessStyle DBProcessType() const { return FDBProcessType; }
  TStringList& SchemaList() const { return *FSchemaList; }
  TMapName& MapNames() const { return *FMapNames; }
  /// Replaces the owner name map by a copy of Value's pairs (nil clears it).
  void SetMapNames(const TMapName* Value);
  TSchema* OwnerSchema() const { return FOwnerSchema; }
  void SetOwnerSchema(TSchema* Value) { FOwnerSchema = Value; }

private:
  TDataItemMap& AddItem();
  void AddDefault(std::string SrcName, std::string TgtName, bool FullReplace);

  std::vector<TDataItemMap> FList;
  TDataMapType FDataMapType = TDataMapType::fmtMYSS;
  std::unique_ptr<TMapName> FMapNames;
  std::unique_ptr<TStringList> FSchemaList;
  std::vector<TDefaultMap> FDefaultList;
  TSchema* FOwnerSchema = nullptr;
  TProcessStyle FDBProcessType;
};

/// Finishes a lookup: applies Row's size rules to its InternalSz and may set InternalType. A
/// size of "-1" stands for the target's unbounded form and "-2" for NewMaxType with the source
/// size; neither is ever written into the type text.
void CheckSx(TDataItemMap& Row, TProcessStyle Target);
/// The translated type text of a looked-up row: InternalType, else NewName and InternalSz.
std::string MappedTypeText(const TDataItemMap& Row);
/// The dialect a built-in table translates into.
TProcessStyle MapTarget(TDataMapType Type);

/// The CSV text of a built-in table (rows ending CR LF).
std::string_view BuiltInMapText(TDataMapType Type);

} // namespace orv
