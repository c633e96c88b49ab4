#pragma once
// TFuncParams: the parameter list of a procedure or function header, read from the source
// dialect's declarations and written out in a target dialect's form.

#include "core/core_types.h"

#include <string>
#include <vector>

namespace orv {

class TDataMapList;

/// One parameter declaration.
class TFuncParamItem {
public:
  /// The declaration text as given.
  const std::string& Value() const { return FValue; }
  /// Parses a declaration in the list's source dialect: mode, name, type and the rest.
  void SetValue(const std::string& Text);
  const std::string& PName() const { return FPName; }
  /// The type translated through the list's data-type map (as written without a map or row).
  std::string PType() const;
  const std::string& RawPType() const { return FPType; }
  const std::string& PDefault() const { return FPDefault; }
  const std::string& PStyle() const { return FPStyle; }
  bool HasAt() const { return FHasAt; }
  bool StartCRLF() const { return FStartCRLF; }
  bool Ignore() const { return FIgnore; }

private:
  friend class TFuncParams;
  void EndWord(std::string& Word);
  void TakeLastWord(const std::string& Word);

  const class TFuncParams* FOwner = nullptr;
  std::string FPDefault;
  std::string FPType;
  std::string FValue;
  bool FIgnore = false;
  std::string FPName;
  bool FHasAt = false;
  std::string FPStyle;
  bool FStartCRLF = false;
};

class TFuncParams {
public:
  TFuncParams() = default;
  TFuncParams(const TFuncParams&) = delete;
  TFuncParams& operator=(const TFuncParams&) = delete;

  /// Appends an empty parameter; its reference stays valid until the next Add.
  TFuncParamItem& Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  const TFuncParamItem& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  TFuncParamItem& Items(int Index) { return FItems.at(static_cast<size_t>(Index)); }

  TDataMapList* DataMapList() const { return FDataMapList; }
  void SetDataMapList(TDataMapList* Value) { FDataMapList = Value; }
  TProcessStyle CvtFrom() const { return FCvtFrom; }
  /// Also sets the source dialect's quote pair (DelimArray).
  void SetCvtFrom(TProcessStyle Value);
  TProcessStyle CvtTo() const { return FCvtTo; }
  void SetCvtTo(TProcessStyle Value) { FCvtTo = Value; }
  const char* DelimArray() const { return FDelims; }

  /// The list for SQL Server: "(...)" for a function, " ..." for a procedure (AsProc).
  std::string ExportAsSQLSvr(bool AsProc) const;
  std::string ExportAsMySQL() const;
  std::string ExportAsOracle() const;

private:
  std::string Export(TProcessStyle Target, bool AsProc) const;

  std::vector<TFuncParamItem> FItems;
  char FDelims[2] = {'[', ']'};
  TDataMapList* FDataMapList = nullptr;
  TProcessStyle FCvtTo = TProcessStyle::psDefault;
  TProcessStyle FCvtFrom = TProcessStyle::psDefault;
};

} // namespace orv
