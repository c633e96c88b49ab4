#pragma once
// TJsonLocal: turns an object into a JSON object and back by walking the properties its class
// declares, with per-property reverters that create list items and nested objects, or convert
// a value themselves, while a file is read. Saved tab layouts, the hints file and the schema
// export use it.

#include "core/rtti.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv {

/// A JSON conversion failed; the message says why (and names the file for file operations).
class EJsonConversion : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TJsonRevertEvent;

/// The object a nested property is read into: an existing one (not owned), or a new one, which
/// is stored in the property when the property is writable and nil.
struct TRevertTarget {
  TObject* Existing = nullptr;
  std::unique_ptr<TObject> Created;
};

/// Supplies the object a nested object property is read into; Current is its present value.
using TReverterFunc =
    std::function<TRevertTarget(TJsonRevertEvent& Sender, TObject* Current,
                                const std::string& PropertyName)>;
/// Creates a new item for List (the list property PropertyName of Owner); the reader fills it
/// from one array element and appends it.
using TListReverterFunc = std::function<std::unique_ptr<TObject>(
    TJsonRevertEvent& Sender, TObject& List, TObject& Owner, const std::string& PropertyName)>;
/// Converts one simple property of Instance from the raw JSON text of its value; true means
/// handled, false lets the default conversion run.
using TFieldReverterFunc =
    std::function<bool(TJsonRevertEvent& Sender, const std::string& PropertyName,
                       TObject& Instance, const std::string& JsonText)>;

class TJsonRevertEvent {
public:
  TListReverterFunc ListReverter;
  TReverterFunc ClassReverter;
  TFieldReverterFunc FieldReverter;
};

class TJsonLocal {
public:
  TJsonLocal();
  virtual ~TJsonLocal();
  TJsonLocal(const TJsonLocal&) = delete;
  TJsonLocal& operator=(const TJsonLocal&) = delete;

  const std::string& ErrorMsg() const { return FErrorMsg; }
  void SetErrorMsg(std::string Value) { FErrorMsg = std::move(Value); }
  bool DecodeJsonStrings() const { return FDecodeJsonStrings; }
  void SetDecodeJsonStrings(bool Value) { FDecodeJsonStrings = Value; }

  /// Each replaces an earlier reverter of its kind for that property name, at every depth.
  void AddClassReverter(const std::string& APropertyName, TReverterFunc ARevertFunc);
  void AddListReverter(const std::string& APropertyName, TListReverterFunc ARevertFunc);
  void AddFieldReverter(const std::string& APropertyName, TFieldReverterFunc ARevertFunc);

  /// The properties AnObject's own class declares (published, and public with AllowPublic) as a
  /// JSON object. Throws EJsonConversion for a property of a kind JSON cannot hold.
  nlohmann::ordered_json ObjectToJsonObject(const TObject* AnObject, bool AllowPublic) const;
  /// Fills AnObject from AJObject; members are matched without regard to letter case, missing
  /// ones leave their properties alone. Throws EJsonConversion.
  void JsonObjectToObject(const nlohmann::ordered_json& AJObject, TObject* AnObject,
                          bool AllowPublic);

  /// Writes AnObject as one line of 7-bit ASCII JSON, through a temporary file renamed over
  /// AFileName. False with ErrorMsg when the write fails; throws EJsonConversion when the
  /// object cannot be converted.
  bool SaveObjectToFile(const std::string& AFileName, const TObject* AnObject, bool AllowPublic);
  /// Fills AnObject from a JSON file; false with ErrorMsg naming the file when it is missing,
  /// corrupt, not a JSON object, or holds a value the object cannot take. Throws
  /// EJsonConversion for a nil object.
  bool LoadJsonFileToObject(const std::string& AFileName, TObject* AnObject, bool AllowPublic);

  /// Our string escapes: \b \t \n \f \r \" \/ \\, and \uXXXX (upper-case hex, UTF-16 code units)
  /// for every other character below 32 or above 127; the text ends at its first NUL.
  static std::string JsonEncodeStr(const std::string& AValue, bool AddDblQuote);
  /// The reverse of JsonEncodeStr. An invalid \u escape gives "?"; a lone backslash at the end
  /// is kept. With RemoveDblQuote a leading quote is skipped and a final one ends the text.
  static std::string JsonDecodeStr(const std::string& AValue, bool RemoveDblQuote);

private:
  TJsonRevertEvent& Entry(const std::string& Name);
  TJsonRevertEvent* FindEntry(const std::string& Name);
  void ReadProperty(const nlohmann::ordered_json& Member, const TPropInfo& Prop, TObject& Object,
                    bool AllowPublic);
  void ReadObjectProperty(const nlohmann::ordered_json& Member, const TPropInfo& Prop,
                          TObject& Object, bool AllowPublic);
  void ReadSimpleProperty(const nlohmann::ordered_json& Member, const TPropInfo& Prop,
                          TObject& Object);
  nlohmann::ordered_json DynArrayToJson(const TPropInfo& Prop, const TObject& Object) const;
  void ReadDynArrayProperty(const nlohmann::ordered_json& Member, const TPropInfo& Prop, TObject& Object);
  void ReadRecordFields(const nlohmann::ordered_json& Value, TObject& Record);
  void FillList(const nlohmann::ordered_json& Array, TObject& List, TObject& Owner,
                const std::string& PropertyName);

  std::map<std::string, std::unique_ptr<TJsonRevertEvent>> FReverters;
  std::string FErrorMsg;
  bool FDecodeJsonStrings = true;
};

/// The schema export's writer and reader; they follow the same rules.
class TJsonExport : public TJsonLocal {};
class TJsonImport : public TJsonLocal {
public:
  /// Read "Version" (a floating-point property) into VersionDetected.
  bool CheckVersion = false;
  double VersionDetected = 0;
  bool HasVersionProperty = false;

  /// Sets every simple published property of AnObject (ancestors' too) from the member of its
  /// name in JsonText, one JSON object; object and array properties are left alone. A value
  /// that is no number of the property's kind gives 0. Throws EJsonConversion when the text is
  /// no JSON object or a property has no member ("Your property was not found in JSON").
  void Import(const std::string& JsonText, TObject& AnObject);
};

} // namespace orv
