#pragma once
// TPFXML: writes any object as XML through its published properties and fills objects back
// from such files, creating nested objects by their registered class names.
//
// The format: UTF-8 with byte-order mark, no declaration, one element per published property
// (ancestors' first), the class of a nested object without its leading "T" in a Class
// attribute, list items as "<name>Item" elements, and password properties as "!" + cipher text.

#include "core/rtti.h"
#include "core/xml_reader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

namespace orv {

class TLarchStream;
class TCustomList;
class TCollection;
class TStringList;

/// One tag or element being written.
class TPFXMLNode {
public:
  std::string NodeName;
  std::string Value;
  std::string Attribute;
  std::string AttributeValue;
  bool IsListNode = false;
  bool IsEmptyListNode = false;
  bool AddCRLF = false;
  TLarchStream* FS = nullptr;

  void Clear();
  /// The start tag, or the whole value element when Value is set or IsListNode is false.
  std::string AsString() const;
  std::string AsEndString() const;
  /// Writes the start tag (or the end tag when AsEnd), with CR LF when AddCRLF.
  bool WriteNode(bool AsEnd);
};

/// The writer: walks an object's published properties and writes each as it goes, so that a
/// large snapshot is written without building a document.
class TPFXMLNodes {
public:
  TLarchStream* FS = nullptr;
  bool AddCRLF() const { return FAddCRLF; }
  void SetAddCRLF(bool Value);

  bool AddClassNode(const TObject* AObject, const std::string& AName, bool HasAttribute,
                    bool NoEnd);
  bool AddClass(const TObject* WorkObject, const std::string& AName);
  bool AddListNode(const TCustomList* AList, const std::string& AName);
  bool AddCollectionNode(const TCollection* AList, const std::string& AName);
  bool AddNode(const std::string& AName, const std::string& AValue);
  bool ParseObject(const TObject* AObject);
  /// Writes what is gathered to FS; throws when the stream refuses it.
  void Flush();
  /// Drops what is gathered and not yet written (a write that failed before).
  void Discard() { FOut.clear(); }

private:
  /// <Name>Value</Name>, Value escaped when Escape.
  void WriteValueElement(const std::string& Name, std::string_view Value, bool Escape);
  void WriteStartTag(const std::string& Name, const std::string& ClassAttr);
  void WriteEndTag(const std::string& Name);
  void WriteEmptyElement(const std::string& Name);
  void WriteProperty(const TObject& AObject, const TPropInfo& Prop);
  /// Ends an element's text (its line break when AddCRLF); gathered text goes to FS in blocks.
  void EndItem();

  bool FAddCRLF = false;
  TPFXMLNode FNode;
  /// The text gathered for FS.
  std::string FOut;
};

/// What the reading rules see of one element found for a property: its text (entities
/// decoded, empty when it has child elements) and its attributes as `name="value"` parts.
/// A value a load could not take: the object and property it was for, the text found, and
/// what was expected ("a whole number").
struct TUnreadableValue {
  const TObject* Object = nullptr;
  std::string Property;
  std::string Text;
  std::string Expected;
};

struct TXMLValue {
  std::string_view Content;
  std::string_view Attr;
};

/// The reader of one load: the file and the object it fills. An object file is read in one
/// pass that fills the objects as their elements arrive; a file that pass cannot take exactly
/// (a preview, a collection, elements out of their declared order, any error) is read again
/// into a node tree first, so every file reads by the same rules and fails with the same text.
class TPXMLMapList {
public:
  TPXMLMapList();
  ~TPXMLMapList();

  /// The parser in use; setting another one uses it without owning it, nil makes a new one.
  TLoadXML& LoadXML() { return *FLoadXML; }
  void SetLoadXML(TLoadXML* Parser);

  TObject* ObjectToLoad = nullptr;
  int32_t MaxChildLevel = 0;
  bool AsLarchSnapPreview = false;
  /// Why the last load failed, naming the file.
  const std::string& LastError() const { return FLastError; }
  /// Values the last load could not take and left at what the object held before, each naming
  /// the file, the object, the property and the value found.
  const std::vector<std::string>& Warnings() const { return FWarnings; }
  /// The same values, each with the object it belongs to (valid while the loaded tree lives).
  const std::vector<TUnreadableValue>& UnreadableValues() const { return FUnreadable; }
  /// Stored passwords the last load read, and how many of them were under the built-in key.
  int StoredPasswordsRead() const { return FStoredPasswords; }
  int BuiltInKeyPasswordsRead() const { return FBuiltInKeyPasswords; }

  /// Parses the file and fills ObjectToLoad; false when the file cannot be parsed or holds a
  /// value the object cannot take.
  bool LoadObjectFromFile(const std::string& CoreName, const std::filesystem::path& AFilename);
  /// As LoadObjectFromFile for text already in memory (written by TPFXML::SaveObjectToStream).
  bool LoadObjectFromStream(TLarchStream& AStream);
  /// Parses the file and fills ObjectToLoad from the element StartNodeName. Throws when the
  /// file parses to nothing ("<file> is corrupt") or an item class is unknown.
  bool LoadListFromFile(const std::string& StartNodeName, const std::filesystem::path& AFilename);

  /// Fills AObject's published properties from the children of StartNode (nil: the top node).
  bool ParseObject(TObject* AObject, PXMLItem StartNode);

  static PXMLItem FindNode(PXMLItem AStartNode, std::string_view AName);
  /// Searches along the chain of first children and the siblings met along it, never the
  /// whole subtree.
  static PXMLItem FindNodeInChildren(PXMLItem AStartNode, std::string_view AName);
  static int32_t FindNodeInt(PXMLItem AStartNode, std::string_view AName, int32_t DefaultValue);
  static int64_t FindNodeInt64(PXMLItem AStartNode, std::string_view AName, int64_t DefaultValue);
  static double FindNodeFloat(PXMLItem AStartNode, std::string_view AName, double DefaultValue);
  static std::string FindNodeString(PXMLItem AStartNode, std::string_view AName,
                                    const std::string& DefaultValue);

private:
  friend class TXMLObjectStream;

  void ReadProperty(TObject& AObject, const TPropInfo& Prop, PXMLItem Start);
  /// Reads a property that is no class from its element, or from nothing when Element is nil.
  void ReadValue(TObject& AObject, const TPropInfo& Prop, const TXMLValue* Element);
  void LoadObjectProperty(TObject& AObject, const TPropInfo& Prop, PXMLItem StartNode);
  /// The object a class-typed property without one gets: a generic list, or the class its
  /// element names; nil when neither applies. Throws for a class of the wrong kind.
  std::unique_ptr<TObject> MakePropertyValue(const TObject& AObject, const TPropInfo& Prop,
                                             const TXMLValue* Element) const;
  void ReadStringList(TStringList& Strings, const TPropInfo& Prop,
                      const TXMLValue& Element) const;
  /// A new item for List of Class (resolved from ClassName, nil when unknown); throws naming
  /// the list for an unknown or unfitting class.
  std::unique_ptr<TObject> MakeListItem(const TCustomList& List, std::string_view ListName,
                                        std::string_view ItemName, const std::string& ClassName,
                                        const TClass* Class, const TObject* Owner) const;
  bool LoadCollection(TCollection* Coll, PXMLItem Node);
  void LoadObjectList(TCustomList* List, PXMLItem Node, TObject* Owner);
  std::string DecodePasswordValue(std::string Value, const TPropInfo& Prop,
                                  const TXMLValue* Element) const;
  [[noreturn]] void Fail(const std::string& What) const;
  /// A value of the file that is not of its property's kind.
  void WarnUnreadable(const TObject& AObject, const TPropInfo& Prop, std::string_view Content,
                      std::string_view Expected, const std::string& Kept);
  /// The one-pass read of the file into ObjectToLoad; false, with every change it made undone,
  /// when the file must be read through the node tree instead.
  bool StreamObjectFromFile(const std::filesystem::path& AFilename);

  std::unique_ptr<TLoadXML> FOwnLoadXML;
  TLoadXML* FLoadXML;
  std::string FFileName;
  std::string FLastError;
  std::vector<std::string> FWarnings;
  std::vector<TUnreadableValue> FUnreadable;
  int FChildLevel = 0;
  mutable int FStoredPasswords = 0;
  mutable int FBuiltInKeyPasswords = 0;
};

/// A file could not be read into an object: malformed, of the wrong class, or out of range.
class EXMLLoadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TPFXML : public TPersistent {
  ORV_CLASS(TPFXML, TPersistent)
public:
  TPFXML();
  ~TPFXML() override;

  bool AddCRLF() const { return FAddCRLF; }
  void SetAddCRLF(bool Value);
  /// The files this writer saves are the program's own state (settings, lists), kept whole
  /// even once a cancel signal has arrived; off, they are a run's output, dropped then.
  bool KeepOnCancel = false;
  int32_t MaxChildLevel = 0;
  bool AsLarchSnapPreview = false;
  /// Why the last save or load failed, naming the file; empty after a success.
  const std::string& LastError() const { return FLastError; }
  /// The values the last load could not read (see TPXMLMapList::Warnings).
  const std::vector<std::string>& Warnings() const { return FWarnings; }
  /// Those values with their objects (see TPXMLMapList::UnreadableValues).
  const std::vector<TUnreadableValue>& UnreadableValues() const { return FUnreadable; }
  /// Empty, or what the last load found unsafe about the file's stored passwords (under the
  /// built-in key, or in a file others may read) and what the next save does about it.
  const std::string& PasswordNotice() const { return FPasswordNotice; }

  /// Writes the byte-order mark and AObject to a new file beside AFilename, then renames it
  /// over AFilename. False, with the old file untouched, when anything fails.
  bool SaveObjectToFile(const std::string& CoreName, const std::filesystem::path& AFilename,
                        const TObject* AObject);
  /// Writes AObject as the element CoreName; false for nil. Throws when a value cannot be
  /// written (an encryption failure, a generic class).
  bool SaveObjectToStream(const std::string& CoreName, const TObject* AObject, TLarchStream& AFS);
  /// False when the file does not exist or cannot be read into AObject.
  bool LoadObjectFromFile(const std::string& CoreName, const std::filesystem::path& AFilename,
                          TObject* AObject);
  /// Fills Target with Source's published values by writing Source as CoreName and reading it
  /// back in memory: a copy as a save and a load would make it. False, with LastError, when
  /// either side fails.
  bool CopyObject(const std::string& CoreName, const TObject& Source, TObject& Target);
  /// False when the file does not exist or cannot be read; true otherwise.
  bool LoadListtFromFile(const std::string& CoreName, const std::filesystem::path& Filename,
                         TObject* AObject);
  void ClearList();

private:
  bool LoadWith(const std::filesystem::path& AFilename, TObject* AObject,
                const std::function<bool(TPXMLMapList&)>& Load);

  bool FAddCRLF = false;
  std::unique_ptr<TPFXMLNodes> FWriter;
  std::string FLastError;
  std::string FPasswordNotice;
  std::vector<std::string> FWarnings;
  std::vector<TUnreadableValue> FUnreadable;
};

/// "!" + the encrypted value for a property whose name contains "password" (any case) and
/// whose value is neither empty nor already a stored password; otherwise Value unchanged.
std::string EncodePasswordValue(const std::string& Value, const std::string& PropName);

/// Lets a list item read from a file restore its links to Owner (SetTableView) and tidy
/// itself (FixUpSnapshot); a failing hook leaves the item as read.
void RunItemLoadHooks(TObject* Item, TObject* Owner);

/// The class name written in a Class attribute: without its leading "T".
std::string ClassAttributeName(const TObject& AObject);

/// The value of attribute Name in an attribute text; the whole text when it has no such
/// attribute (so a text without Class resolves to no class).
std::string GetAttributeValue(const std::string& AttrText, std::string_view Name);

/// A new object of Class through its default constructor; nullptr when it cannot be made.
std::unique_ptr<TObject> CreateByRtti(const TClass& Class);

/// Floats as the files hold them: up to 15 significant digits, "." as decimal separator.
std::string FloatToXMLText(double Value);
/// Reads a float written with "." or "," as decimal separator; nothing when it is no number.
std::optional<double> XMLTextToFloat(std::string_view Text);

} // namespace orv
