/*
 * Writes the published properties of objects as XML text and reads them back. On a save, each
 * property goes by its kind to a value element or, for objects, lists and collections, to a nested
 * call; the text gathers in FOut and is flushed to the stream in blocks. On a load from the node
 * tree, the target's own published properties are walked and each is looked up by element name,
 * ignoring case. The list and collection readers mirror the element shapes of the writers, so
 * those pairs must change together. Password values are ciphered on the way out and deciphered on
 * the way in.
 */
#include "core/pf_xml.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/class_registry.h"
#include "core/collection.h"
#include "core/crypto.h"
#include "core/larch_stream.h"
#include "core/lists.h"
#include "core/string_list.h"
#include "core/text_compare.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cmath>

namespace orv {

// ---- Values -----------------------------------------------------------------------------------

std::string FloatToXMLText(double Value) {
  if (std::isnan(Value))
    return "NAN";
  if (std::isinf(Value))
    return Value > 0 ? "INF" : "-INF";
  // The general format with 15 significant digits, its exponent written as "E15" or "E-5".
  std::string text = fmt::format("{:.15g}", Value);
  // "1e+20" becomes "1E20" and "1e-05" becomes "1E-5": stoi drops the plus sign and the leading
  // zero.
  size_t e = text.find('e');
  if (e == std::string::npos)
    return text;
  std::string mantissa = text.substr(0, e);
  int exponent = std::stoi(text.substr(e + 1));
  return mantissa + "E" + std::to_string(exponent);
}

// Accepts the INF, -INF and NAN that FloatToXMLText writes, since from_chars reads those words in
// either case. The whole text must be a number: "12 kg" gives nullopt, as does a value out of
// range such as "1e999".
std::optional<double> XMLTextToFloat(std::string_view Text) {
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
    Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
    Text.remove_suffix(1);
  if (Text.empty())
    return std::nullopt;
  std::string text(Text);
  // Older files may hold the decimal comma of the machine that wrote them.
  if (text.find('.') == std::string::npos) {
    // Just one comma and no point counts as a decimal comma: "1,5" becomes 1.5, while "1,234,5"
    // and "1,234.5" stay as they are and are refused below.
    size_t comma = text.find(',');
    if (comma != std::string::npos && text.find(',', comma + 1) == std::string::npos)
      text[comma] = '.';
  }
  const char* begin = text.data();
  if (*begin == '+')
    ++begin;
  double value = 0;
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// Reads decimal, or hexadecimal after "$" or "0x", with the sign in front of the prefix: "$FF" is
// 255 and "-0x10" is -16. Text that is empty, has anything left over or does not fit gives nullopt
// rather than a clipped value.
static std::optional<int64_t> TextToInt64(std::string_view Text) {
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
    Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
    Text.remove_suffix(1);
  if (Text.empty())
    return std::nullopt;
  bool negative = false;
  if (Text.front() == '-' || Text.front() == '+') {
    negative = Text.front() == '-';
    Text.remove_prefix(1);
  }
  int base = 10;
  if (!Text.empty() && Text.front() == '$') {
    base = 16;
    Text.remove_prefix(1);
  } else if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
    base = 16;
    Text.remove_prefix(2);
  }
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), magnitude, base);
  if (ec != std::errc() || end != Text.data() + Text.size() || Text.empty())
    return std::nullopt;
  if (negative) {
    // The negative range reaches one further than the positive: a magnitude of 2^63 is allowed,
    // and the unsigned 0 - magnitude gives the bits of INT64_MIN without a signed overflow.
    if (magnitude > uint64_t{1} << 63)
      return std::nullopt;
    return static_cast<int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<uint64_t>(INT64_MAX))
    return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

// Stored passwords written by this thread's current save: a file that holds one is private.
static thread_local int t_passwords_written = 0;

// Values pass through unless the name contains "password". The counter goes up for a value already
// in stored form too, since SaveObjectToFile uses it to decide whether the file is made private;
// an empty password is not counted.
std::string EncodePasswordValue(const std::string& Value, const std::string& PropName) {
  if (!ContainsText(PropName, "password") || Value.empty())
    return Value;
  ++t_passwords_written;
  // A value that is already a stored password is written as it stands; a plain one that
  // merely starts with "!" is encrypted like any other.
  if (Crypto::IsStoredPassword(Value))
    return Value;
  return Crypto::EncryptPassword(Value);
}

// Gives the Class attribute text: "TColumn" becomes "Column". Names with "<" are refused, as they
// would break the tag they are written into, except for the one list type that has a fixed short
// name.
std::string ClassAttributeName(const TObject& AObject) {
  std::string name = AObject.ClassName();
  if (SameText(name, "TObjectList<Data.Compare.Types.TDCColumn>"))
    return "ColList";
  if (name.find('<') != std::string::npos)
    throw std::logic_error("You are trying to save an object with a generic T value");
  if (!name.empty() && name[0] == 'T')
    name.erase(0, 1);
  return name;
}

std::unique_ptr<TObject> CreateByRtti(const TClass& Class) {
  return Class.Create();
}

// ---- Writer -----------------------------------------------------------------------------------

void TPFXMLNode::Clear() {
  NodeName.clear();
  Value.clear();
  Attribute.clear();
  AttributeValue.clear();
  IsListNode = false;
  IsEmptyListNode = false;
}

// Decides whether an attribute value may stand without quotes. It tests characters, not number
// syntax, so "1-2" passes as well; what counts is that such text holds no blank or quote.
static bool IsPlainNumber(const std::string& Text) {
  return !Text.empty() && Text.find_first_not_of("0123456789-.") == std::string::npos;
}

static std::string StartTag(const std::string& Name, const std::string& Attribute,
                            const std::string& AttributeValue) {
  if (Attribute.empty())
    return "<" + Name + ">";
  if (IsPlainNumber(AttributeValue))
    return "<" + Name + " " + Attribute + "=" + AttributeValue + ">";
  return "<" + Name + " " + Attribute + "=\"" + AttributeValue + "\">";
}

// The empty list form wins over the list form, and the list form is an open start tag whose end
// comes from AsEndString.
std::string TPFXMLNode::AsString() const {
  if (IsEmptyListNode)
    return "<" + NodeName + "/>";
  std::string start = StartTag(NodeName, Attribute, AttributeValue);
  if (IsListNode)
    return start;
  return start + Value + "</" + NodeName + ">";
}

std::string TPFXMLNode::AsEndString() const { return "</" + NodeName + ">"; }

// Writes straight to FS, past the FOut buffer, so on a shared stream it lands ahead of text that
// TPFXMLNodes has not flushed yet.
bool TPFXMLNode::WriteNode(bool AsEnd) {
  if (!FS)
    return false;
  std::string text = AsEnd ? AsEndString() : AsString();
  if (AddCRLF)
    text += "\r\n";
  return FS->Write(text.data(), text.size()) == text.size();
}

void TPFXMLNodes::SetAddCRLF(bool Value) {
  FAddCRLF = Value;
  FNode.AddCRLF = Value;
}

// FOut is cleared only after a complete write, so a throw leaves the text in it.
void TPFXMLNodes::Flush() {
  if (!FS)
    throw std::logic_error("the XML writer has no stream");
  if (!FOut.empty() && FS->Write(FOut.data(), FOut.size()) != FOut.size())
    throw std::runtime_error("cannot write to the file");
  FOut.clear();
}

// Ends one tag or element. The size is checked after the text is added, so FOut can run past 65536
// by the length of one element, and a shorter rest waits for the Flush in SaveObjectToStream.
void TPFXMLNodes::EndItem() {
  if (FAddCRLF)
    FOut += "\r\n";
  // The text goes to the stream in blocks: the elements are put together here, without a
  // string of their own each.
  if (FOut.size() >= 65536)
    Flush();
}

// Callers turn Escape off for number and ordinal texts the writer forms itself; text from an
// object's strings needs it on, or a "<" in it would be written as markup.
void TPFXMLNodes::WriteValueElement(const std::string& Name, std::string_view Value, bool Escape) {
  FOut += '<';
  FOut += Name;
  FOut += '>';
  if (Escape)
    AppendXmlEscaped(FOut, Value);
  else
    FOut.append(Value);
  FOut += "</";
  FOut += Name;
  FOut += '>';
  EndItem();
}

// An empty ClassAttr leaves the attribute out. That matters on reading: LoadObjectList makes an
// object just for a child element that has attributes.
void TPFXMLNodes::WriteStartTag(const std::string& Name, const std::string& ClassAttr) {
  FOut += '<';
  FOut += Name;
  if (!ClassAttr.empty()) {
    const bool quoted = !IsPlainNumber(ClassAttr);
    FOut += " Class=";
    if (quoted)
      FOut += '"';
    FOut += ClassAttr;
    if (quoted)
      FOut += '"';
  }
  FOut += '>';
  EndItem();
}

void TPFXMLNodes::WriteEndTag(const std::string& Name) {
  FOut += "</";
  FOut += Name;
  FOut += '>';
  EndItem();
}

void TPFXMLNodes::WriteEmptyElement(const std::string& Name) {
  FOut += '<';
  FOut += Name;
  FOut += "/>";
  EndItem();
}

bool TPFXMLNodes::AddNode(const std::string& AName, const std::string& AValue) {
  WriteValueElement(AName, AValue, /*Escape=*/true);
  return true;
}

// ParseObject writes the properties between the two tags and recurses through AddClass for nested
// objects. With NoEnd the element stays open and the caller owes a WriteEndTag of the same name. A
// null object writes nothing and gives false, whereas AddClass writes an empty element for it.
bool TPFXMLNodes::AddClassNode(const TObject* AObject, const std::string& AName,
                               bool HasAttribute, bool NoEnd) {
  if (!AObject)
    return false;
  WriteStartTag(AName, HasAttribute ? ClassAttributeName(*AObject) : std::string());
  ParseObject(AObject);
  if (!NoEnd)
    WriteEndTag(AName);
  return true;
}

// Picks the element shape by the object's run-time class, not the property's declared one.
// LoadObjectProperty makes a matching choice when reading.
bool TPFXMLNodes::AddClass(const TObject* WorkObject, const std::string& AName) {
  if (!WorkObject) {
    WriteEmptyElement(AName);
    return true;
  }
  if (const auto* list = dynamic_cast<const TCustomList*>(WorkObject))
    return AddListNode(list, AName);
  if (const auto* strings = dynamic_cast<const TStringList*>(WorkObject)) {
    // A copy takes the strict setting because the source is const. The list becomes one delimited
    // text, ciphered as a whole when the element name contains "password"; ReadStringList undoes
    // both.
    TStringList strict;
    strict.SetStrictDelimiter(true);
    strict.Assign(strings);
    return AddNode(AName, EncodePasswordValue(strict.DelimitedText(), AName));
  }
  if (const auto* coll = dynamic_cast<const TCollection*>(WorkObject))
    return AddCollectionNode(coll, AName);
  return AddClassNode(WorkObject, AName, /*HasAttribute=*/true, /*NoEnd=*/false);
}

bool TPFXMLNodes::AddListNode(const TCustomList* AList, const std::string& AName) {
  // The test is for the exact class TList, so derived lists pass. LoadObjectList skips the same
  // class.
  if (!AList || &AList->ClassType() == &TList::StaticClass())
    return false;
  if (AList->Empty()) {
    WriteEmptyElement(AName);
    return true;
  }
  WriteStartTag(AName, "");
  // Items of a list "Columns" are written as "ColumnsItem". Null entries are dropped, so positions
  // can shift between the saved and the loaded list.
  const std::string item_name = AName + "Item";
  for (const TObject* item : *AList)
    if (item)
      AddClassNode(item, item_name, /*HasAttribute=*/true, /*NoEnd=*/false);
  WriteEndTag(AName);
  return true;
}

// The settings of a TBaseCollection with published properties come first, in a nested element of
// the same name without a class: "Columns" holds "Columns", then "ColumnsItem" elements.
// LoadCollection tells settings from items by name and place, so the settings must stay ahead of
// the items.
bool TPFXMLNodes::AddCollectionNode(const TCollection* AList, const std::string& AName) {
  WriteStartTag(AName, ClassAttributeName(*AList));
  if (AList->Is<TBaseCollection>() && !AList->ClassType().PublishedProperties().empty()) {
    WriteStartTag(AName, "");
    ParseObject(AList);
    WriteEndTag(AName);
  }
  const std::string item_name = AName + "Item";
  for (const auto& item : AList->ItemList())
    if (item->WrittenToFile())
      AddClassNode(item.get(), item_name, /*HasAttribute=*/true, /*NoEnd=*/false);
  WriteEndTag(AName);
  return true;
}

void TPFXMLNodes::WriteProperty(const TObject& AObject, const TPropInfo& Prop) {
  // Sets, characters, methods and the other kinds are not written.
  const std::string& name = Prop.Name();
  const TTypeKind kind = Prop.Kind();
  if (kind == TTypeKind::tkInteger || kind == TTypeKind::tkEnumeration ||
      kind == TTypeKind::tkInt64) {
    const int64_t value = Prop.GetOrd(AObject);
    // An omitted zero leaves no element, and ReadValue then keeps what the target holds, so the
    // zero comes back just when the target already has it.
    if (value != 0 || !Prop.OmittedWhenZero())
      WriteValueElement(name, OrdinalText(Prop, value), /*Escape=*/false);
  }
  else if (kind == TTypeKind::tkFloat)
    WriteValueElement(name, FloatToXMLText(Prop.GetFloat(AObject)), /*Escape=*/false);
  else if (Prop.Type().IsString() || kind == TTypeKind::tkVariant) {
    std::string value = Prop.GetStr(AObject);
    // Only a property named for a password holds one ("password" is eight letters).
    if (!value.empty() && name.size() >= 8 && ContainsText(name, "password"))
      value = EncodePasswordValue(value, name);
    WriteValueElement(name, value, /*Escape=*/true);
  }
  else if (kind == TTypeKind::tkRecord && SameText(Prop.Type().Name(), "TGUID"))
    WriteValueElement(name, "", /*Escape=*/false);
  else if (kind == TTypeKind::tkClass)
    AddClass(Prop.GetObject(AObject), name);
}

// Nested objects come back here through WriteProperty and AddClass, so the stored object
// references must form a tree: a cycle would not end.
bool TPFXMLNodes::ParseObject(const TObject* AObject) {
  if (!AObject)
    return false;
  for (const TPropInfo* prop : AObject->ClassType().PublishedProperties())
    if (prop->IsStored(*AObject) && prop->HasGetter())
      WriteProperty(*AObject, *prop);
  return true;
}

// ---- TPFXML -----------------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TPFXML)
void TPFXML::DeclareProperties(TClassBuilder<TPFXML>&) {}

TPFXML::TPFXML() = default;
TPFXML::~TPFXML() = default;

void TPFXML::SetAddCRLF(bool Value) {
  FAddCRLF = Value;
  if (FWriter)
    FWriter->SetAddCRLF(Value);
}

void TPFXML::ClearList() { FWriter.reset(); }

bool TPFXML::SaveObjectToStream(const std::string& CoreName, const TObject* AObject,
                                TLarchStream& AFS) {
  if (!AObject)
    return false;
  if (!FWriter) {
    FWriter = std::make_unique<TPFXMLNodes>();
    FWriter->SetAddCRLF(FAddCRLF);
  }
  // The writer outlives this call and keeps the pointer to AFS, so the stream has to be set anew
  // for each save.
  FWriter->FS = &AFS;
  FWriter->Discard();
  const auto* coll = dynamic_cast<const TCollection*>(AObject);
  // The root element of a plain object carries no class, because the caller hands a ready target
  // to the load; a collection's root carries its own.
  const bool written = coll ? FWriter->AddCollectionNode(coll, CoreName)
                            : FWriter->AddClassNode(AObject, CoreName, /*HasAttribute=*/false, /*NoEnd=*/false);
  // Sends the rest that did not reach the block size; without it a small object would leave the
  // stream empty.
  FWriter->Flush();
  return written;
}

// A std::exception on the way comes back as false with FLastError set. Commit is reached after
// everything has been written, and a throw before it skips it.
bool TPFXML::SaveObjectToFile(const std::string& CoreName, const std::filesystem::path& AFilename,
                              const TObject* AObject) {
  FLastError.clear();
  try {
    if (!AObject)
      throw std::invalid_argument("there is no object to save");
    TLarchStream stream(AFilename, TFileMode::fmCreate, 65536);
    if (KeepOnCancel)
      stream.KeepOnCancel();
    static const unsigned char kBom[] = {0xEF, 0xBB, 0xBF};
    stream.Write(kBom, sizeof kBom);
    // Comparing the counter before and after needs no reset, and as it belongs to the thread, a
    // save running in another thread does not count.
    const int passwords_before = t_passwords_written;
    if (!SaveObjectToStream(CoreName, AObject, stream))
      throw std::runtime_error("the object could not be written");
    if (t_passwords_written != passwords_before)
      stream.MakePrivate();
    stream.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = fmt::format("cannot save \"{}\": {}", AFilename.string(), e.what());
    return false;
  }
}

/// What is unsafe about the stored passwords a load read: a built-in key anyone with the program
/// can undo, a file that group or others may read. A save re-ciphers and narrows; until one
/// happens the file stays as it is, and the user is told so.
static std::string PasswordNoticeOf(const std::filesystem::path& File, const TPXMLMapList& Reader) {
  if (Reader.StoredPasswordsRead() == 0)
    return {};
  struct stat st {};
  // A file that cannot be examined counts as not open to others.
  const bool open_mode = ::stat(File.c_str(), &st) == 0 && (st.st_mode & 077) != 0;
  const bool built_in = Reader.BuiltInKeyPasswordsRead() > 0;
  if (!open_mode && !built_in)
    return {};
  std::string problem;
  std::string remedy;
  if (built_in) {
    problem = "holds passwords under the program's built-in key";
    remedy = "re-ciphers them with your own key";
  }
  // With both problems and mode 0644 the two halves join up: "... built-in key and may be read by
  // others (mode 0644)" and "re-ciphers them with your own key and makes it mode 0600".
  if (open_mode) {
    problem += fmt::format("{}may be read by others (mode {:04o})", built_in ? " and " : "", st.st_mode & 0777);
    remedy += std::string(built_in ? " and " : "") + "makes it mode 0600";
  }
  return fmt::format("\"{}\" {}: its next save {}", File.string(), problem, remedy);
}

// Common frame of the file loads: it checks the file, sets up a fresh reader, runs Load and copies
// the reader's findings out before the reader goes away. After an exception the warnings gathered
// so far are still copied, but no password notice is made.
bool TPFXML::LoadWith(const std::filesystem::path& AFilename, TObject* AObject,
                      const std::function<bool(TPXMLMapList&)>& Load) {
  FLastError.clear();
  std::error_code ec;
  if (!std::filesystem::exists(AFilename, ec)) {
    FLastError = fmt::format("\"{}\" does not exist", AFilename.string());
    return false;
  }
  TPXMLMapList reader;
  reader.MaxChildLevel = MaxChildLevel;
  reader.AsLarchSnapPreview = AsLarchSnapPreview;
  reader.ObjectToLoad = AObject;
  FWarnings.clear();
  FUnreadable.clear();
  FPasswordNotice.clear();
  try {
    bool ok = Load(reader);
    FLastError = reader.LastError();
    FWarnings = reader.Warnings();
    FUnreadable = reader.UnreadableValues();
    FPasswordNotice = PasswordNoticeOf(AFilename, reader);
    return ok;
  } catch (const std::exception& e) {
    FLastError = e.what();
    FWarnings = reader.Warnings();
    FUnreadable = reader.UnreadableValues();
    return false;
  }
}

// CoreName matters for a collection alone; other targets are read without it.
bool TPFXML::LoadObjectFromFile(const std::string& CoreName,
                                const std::filesystem::path& AFilename, TObject* AObject) {
  return LoadWith(AFilename, AObject, [&](TPXMLMapList& reader) {
    return reader.LoadObjectFromFile(CoreName, AFilename);
  });
}

// Copies by saving into memory and loading the text into Target, so properties that are not stored
// are not carried over. CoreName only names the root element.
bool TPFXML::CopyObject(const std::string& CoreName, const TObject& Source, TObject& Target) {
  FLastError.clear();
  try {
    TLarchStream stream = TLarchStream::FromText("");
    if (!SaveObjectToStream(CoreName, &Source, stream))
      throw std::runtime_error("the object could not be written");
    // Saving leaves the position at the end of the text, where a load would find nothing.
    stream.MoveToStart();
    TPXMLMapList reader;
    reader.ObjectToLoad = &Target;
    const bool ok = reader.LoadObjectFromStream(stream);
    FLastError = reader.LastError();
    return ok;
  } catch (const std::exception& e) {
    FLastError = fmt::format("cannot copy {}: {}", CoreName, e.what());
    return false;
  }
}

bool TPFXML::LoadListtFromFile(const std::string& CoreName, const std::filesystem::path& Filename,
                               TObject* AObject) {
  return LoadWith(Filename, AObject, [&](TPXMLMapList& reader) {
    return reader.LoadListFromFile(CoreName, Filename);
  });
}

// ---- Reader -----------------------------------------------------------------------------------

TPXMLMapList::TPXMLMapList()
    : FOwnLoadXML(std::make_unique<TLoadXML>()), FLoadXML(FOwnLoadXML.get()) {}

TPXMLMapList::~TPXMLMapList() = default;

// A parser passed in stays the caller's and must live as long as it is used here; null goes back
// to one owned here. FOwnLoadXML also steers LoadObjectFromFile, which tries the one-pass read
// just with an owned parser.
void TPXMLMapList::SetLoadXML(TLoadXML* Parser) {
  if (Parser) {
    FOwnLoadXML.reset();
    FLoadXML = Parser;
    return;
  }
  FOwnLoadXML = std::make_unique<TLoadXML>();
  FLoadXML = FOwnLoadXML.get();
}

// Does not return. Callers rely on that, for example when they use a class pointer right after
// refusing null.
void TPXMLMapList::Fail(const std::string& What) const {
  throw EXMLLoadError(fmt::format("\"{}\": {}", FFileName, What));
}

// Looks at direct children only; of several with the same name the first wins.
PXMLItem TPXMLMapList::FindNode(PXMLItem AStartNode, std::string_view AName) {
  if (!AStartNode)
    return nullptr;
  for (PXMLItem n = AStartNode->Child; n; n = n->Next)
    if (SameText(n->NodeName, AName))
      return n;
  return nullptr;
}

PXMLItem TPXMLMapList::FindNodeInChildren(PXMLItem AStartNode, std::string_view AName) {
  if (!AStartNode)
    return nullptr;
  for (PXMLItem n = AStartNode->Child; n;) {
    if (SameText(n->NodeName, AName))
      return n;
    n = n->Child ? n->Child : n->Next;
  }
  return nullptr;
}

// A missing, unreadable or out-of-range number gives the default: "4294967296" does not wrap to 0.
int32_t TPXMLMapList::FindNodeInt(PXMLItem AStartNode, std::string_view AName,
                                  int32_t DefaultValue) {
  PXMLItem n = FindNode(AStartNode, AName);
  if (!n)
    return DefaultValue;
  std::optional<int64_t> v = TextToInt64(n->NodeContent);
  if (!v || *v < INT32_MIN || *v > INT32_MAX)
    return DefaultValue;
  return static_cast<int32_t>(*v);
}

int64_t TPXMLMapList::FindNodeInt64(PXMLItem AStartNode, std::string_view AName,
                                    int64_t DefaultValue) {
  PXMLItem n = FindNode(AStartNode, AName);
  if (!n)
    return DefaultValue;
  return TextToInt64(n->NodeContent).value_or(DefaultValue);
}

double TPXMLMapList::FindNodeFloat(PXMLItem AStartNode, std::string_view AName,
                                   double DefaultValue) {
  PXMLItem n = FindNode(AStartNode, AName);
  if (!n)
    return DefaultValue;
  return XMLTextToFloat(n->NodeContent).value_or(DefaultValue);
}

// An element that is present but empty gives the default, unlike in ReadValue, where it empties a
// string property.
std::string TPXMLMapList::FindNodeString(PXMLItem AStartNode, std::string_view AName,
                                         const std::string& DefaultValue) {
  PXMLItem n = FindNode(AStartNode, AName);
  if (!n || n->NodeContent.empty())
    return DefaultValue;
  return n->NodeContent;
}

// From Class="Column" Kind="x y" the name Class gives Column and Kind gives x y, since a blank
// inside quotes does not cut.
std::string GetAttributeValue(const std::string& AttrText, std::string_view Name) {
  // Parts are cut at blanks outside quotes; the first part named Name gives the value.
  std::vector<std::string> parts;
  std::string part;
  char quote = 0;
  for (char c : AttrText) {
    if (quote) {
      if (c == quote)
        quote = 0;
      part += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      part += c;
    } else if (c == ' ') {
      if (!part.empty())
        parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty())
    parts.push_back(std::move(part));
  for (const std::string& p : parts) {
    size_t eq = p.find('=');
    if (!SameText(std::string_view(p).substr(0, eq), Name))
      continue;
    if (eq == std::string::npos)
      return {};
    std::string value = p.substr(eq + 1);
    size_t cut = value.find('=');
    if (cut != std::string::npos)
      value.resize(cut);
    if (value.size() >= 2) {
      const char opening_quote = value[0];
      std::erase(value, opening_quote);
    }
    return value;
  }
  // With no part of that name the whole text is returned, so bare attribute text serves as the
  // value itself.
  return AttrText;
}

// Without an Element the value is the object's current one and not from the file, so it must not
// be deciphered. An attribute containing "clear" marks an element whose text is taken as it
// stands.
std::string TPXMLMapList::DecodePasswordValue(std::string Value, const TPropInfo& Prop,
                                              const TXMLValue* Element) const {
  if (!Prop.NamesPassword())
    return Value;
  if (!Element || ContainsText(Element->Attr, "clear"))
    return Value;
  if (Value.size() > 1 && Crypto::IsStoredPassword(Value)) {
    ++FStoredPasswords;
    if (Crypto::IsUnderBuiltInKey(Value))
      ++FBuiltInKeyPasswords;
  }
  return Crypto::DecryptPassword(Value);
}

// Keeps a missing element (nullopt) apart from one that is present but empty, a difference
// ReadValue acts on.
static std::optional<TXMLValue> ValueOf(PXMLItem Node) {
  if (!Node)
    return std::nullopt;
  return TXMLValue{Node->NodeContent, Node->NodeAttr};
}

/// The class of an object and, when it has one yet, its name: 'TColumn "id"'.
static std::string ObjectText(const TObject& AObject) {
  const auto* named = dynamic_cast<const TBasicObject*>(&AObject);
  if (!named || named->DisplayName().empty())
    return AObject.ClassName();
  return fmt::format("{} \"{}\"", AObject.ClassName(), named->DisplayName());
}

// Records the same event twice: as a sentence for the user and as an entry with the object's
// address. That address is usable only while the object lives.
void TPXMLMapList::WarnUnreadable(const TObject& AObject, const TPropInfo& Prop,
                                  std::string_view Content, std::string_view Expected,
                                  const std::string& Kept) {
  const std::string object = ObjectText(AObject);
  FWarnings.push_back(fmt::format("\"{}\": {} of {}: \"{}\" is not {}; the value is left at {}",
                                  FFileName, Prop.Name(), object, Content, Expected, Kept));
  FUnreadable.push_back({&AObject, Prop.Name(), std::string(Content), std::string(Expected)});
}

void TPXMLMapList::ReadProperty(TObject& AObject, const TPropInfo& Prop, PXMLItem Start) {
  if (Prop.Kind() == TTypeKind::tkClass) {
    LoadObjectProperty(AObject, Prop, Start);
    return;
  }
  const std::optional<TXMLValue> element = ValueOf(FindNode(Start, Prop.Name()));
  ReadValue(AObject, Prop, element ? &*element : nullptr);
}

void TPXMLMapList::ReadValue(TObject& AObject, const TPropInfo& Prop, const TXMLValue* Element) {
  // Sets, characters, records and the other kinds are not read. An element with an empty text
  // leaves a number as it is; a string element that is present sets the text, even an empty
  // one, because the writer saved that empty value and a default would change it on reload.
  const TTypeKind kind = Prop.Kind();
  const bool has_text = Element && !Element->Content.empty();
  if (kind == TTypeKind::tkInteger || kind == TTypeKind::tkEnumeration ||
      kind == TTypeKind::tkInt64) {
    // A missing element leaves v empty. Unsigned properties have their own parser, as TextToInt64
    // refuses anything above INT64_MAX, such as 18446744073709551615.
    std::optional<int64_t> v = !Element             ? std::nullopt
                               : IsUnsigned64(Prop) ? UnsignedOrdinalFromText(Element->Content)
                                                    : TextToInt64(Element->Content);
    // Text that is no number may still be one the property itself knows; the warning comes only
    // after both readings fail.
    if (has_text && !v)
      v = Prop.OrdinalOfText(Element->Content);
    if (has_text && !v)
      WarnUnreadable(AObject, Prop, Element->Content, "a whole number",
                     OrdinalText(Prop, Prop.GetOrd(AObject)));
    // The setter runs even when the value equals the current one: setters that derive other
    // values (a column's size texts from its raw size) must see every value read. Out-of-range
    // ordinals are refused with their value.
    Prop.SetOrd(AObject, v ? *v : Prop.GetOrd(AObject));
  } else if (kind == TTypeKind::tkFloat) {
    std::optional<double> v = Element ? XMLTextToFloat(Element->Content) : std::nullopt;
    if (has_text && !v)
      WarnUnreadable(AObject, Prop, Element->Content, "a number",
                     FloatToXMLText(Prop.GetFloat(AObject)));
    Prop.SetFloat(AObject, v ? *v : Prop.GetFloat(AObject));
  } else if (Prop.Type().IsString()) {
    std::string value = Element ? std::string(Element->Content) : Prop.GetStr(AObject);
    Prop.SetStr(AObject, DecodePasswordValue(std::move(value), Prop, Element));
  } else if (kind == TTypeKind::tkVariant) {
    // An empty element leaves a variant as it is, unlike a string.
    std::string value = has_text ? std::string(Element->Content) : Prop.GetStr(AObject);
    Prop.SetValue(AObject, TVariant(DecodePasswordValue(std::move(value), Prop, Element)));
  }
}

// Goes by the properties of the object, not by the elements of the file: an element no property
// asks for is passed over without a message.
bool TPXMLMapList::ParseObject(TObject* AObject, PXMLItem StartNode) {
  if (!AObject)
    return false;
  PXMLItem start = StartNode ? StartNode : FLoadXML->TopNode();
  for (const TPropInfo* prop : AObject->ClassType().PublishedProperties()) {
    if (!prop->IsStored(*AObject))
      continue;
    // An object property without a setter is still read, as the object already there is filled in
    // place.
    if (!prop->HasSetter() && prop->Kind() != TTypeKind::tkClass)
      continue;
    try {
      ReadProperty(*AObject, *prop, start);
    } catch (const EPropertyError& e) {
      Fail(fmt::format("{} of {}: {}", prop->Name(), ObjectText(*AObject), e.what()));
    }
  }
  return true;
}

// Chooses what to create for an object property that is still null. Apart from the two list types,
// an element that is missing or has no attributes gives null, and the property then stays null.
std::unique_ptr<TObject> TPXMLMapList::MakePropertyValue(const TObject& AObject,
                                                         const TPropInfo& Prop,
                                                         const TXMLValue* Element) const {
  const std::string& type_name = Prop.Type().Name();
  const TClass* declared = Prop.Type().Class();
  if (SameText(type_name, "TBaseList"))
    return std::make_unique<TBaseList>(Prop.Name(), TBasicObject::StaticClass());
  if (SameText(type_name, "TList"))
    return std::make_unique<TList>();
  if (!Element || Element->Attr.empty())
    return nullptr;
  const std::string class_name = GetAttributeValue(std::string(Element->Attr), "Class");
  const TClass* cls = ResolveClassName(class_name);
  if (cls && declared && !cls->InheritsFrom(*declared))
    Fail(fmt::format("{} of {} must hold a {}, not a {}", Prop.Name(), AObject.ClassName(),
                     declared->Name(), cls->Name()));
  // An unknown class falls back to the declared one; only when that cannot be made either
  // (an abstract schema) is the file refused, naming the class it asked for.
  if (!cls)
    cls = declared;
  std::unique_ptr<TObject> made;
  if (cls)
    made = CreateByRtti(*cls);
  // Holds too when both pointers are null, that is for an unknown class with nothing declared. A
  // known class other than the declared one that gives no object returns null instead.
  if (!made && cls == declared)
    Fail(fmt::format("{} of {}: the class \"{}\" is unknown", Prop.Name(), AObject.ClassName(),
                     class_name));
  return made;
}

void TPXMLMapList::ReadStringList(TStringList& Strings, const TPropInfo& Prop,
                                  const TXMLValue& Element) const {
  bool strict = Strings.StrictDelimiter();
  char delimiter = Strings.Delimiter(), quote = Strings.QuoteChar();
  // Sets the list to the form the file uses, whatever its own settings are; those are put back
  // afterwards.
  Strings.SetStrictDelimiter(true);
  Strings.SetDelimiter(',');
  Strings.SetQuoteChar('"');
  Strings.SetDelimitedText(DecodePasswordValue(std::string(Element.Content), Prop, &Element));
  Strings.SetStrictDelimiter(strict);
  Strings.SetDelimiter(delimiter);
  Strings.SetQuoteChar(quote);
}

void TPXMLMapList::LoadObjectProperty(TObject& AObject, const TPropInfo& Prop,
                                      PXMLItem StartNode) {
  PXMLItem element = FindNode(StartNode, Prop.Name());
  const std::optional<TXMLValue> element_value = ValueOf(element);
  // Counts nesting for as long as the call lasts; the destructor takes it back on each return and
  // on a throw.
  struct TLevel {
    int& Level;
    explicit TLevel(int& L) : Level(L) { ++Level; }
    ~TLevel() { --Level; }
  } level(FChildLevel);
  // Counting from 0, a limit of 1 reads no nested objects and a limit of 2 reads one level of
  // them; 0 means no limit.
  if (MaxChildLevel > 0 && FChildLevel >= MaxChildLevel)
    return;

  TObject* value = Prop.GetObject(AObject);
  if (!value && Prop.HasSetter()) {
    if (std::unique_ptr<TObject> made =
            MakePropertyValue(AObject, Prop, element_value ? &*element_value : nullptr)) {
      Prop.SetObject(AObject, std::move(made));
      // made was moved into the property, so the pointer is asked for again.
      value = Prop.GetObject(AObject);
    }
  }
  if (!value)
    return;
  if (auto* strings = dynamic_cast<TStringList*>(value)) {
    if (element)
      ReadStringList(*strings, Prop, *element_value);
    return;
  }
  if (auto* coll = dynamic_cast<TCollection*>(value)) {
    // This loader and the list loader below accept a null element and then change nothing.
    LoadCollection(coll, element);
    return;
  }
  if (auto* list = dynamic_cast<TCustomList*>(value)) {
    LoadObjectList(list, element, &AObject);
    return;
  }
  ParseObject(value, element);
}

// Server generations switch a list's store class to their own class; an item written by a
// neighbouring generation (a sibling under the same parent) still belongs in the list. A class
// under an unrelated or merely generic base does not.
static bool FitsStoreClass(const TClass& Item, const TClass& Store) {
  if (Item.InheritsFrom(Store))
    return true;
  // One step up only: a descendant of Store's direct parent fits, at any depth below it. Without
  // the list of generic names, a store class derived straight from one of them would admit nearly
  // every class.
  const TClass* parent = Store.Parent();
  if (!parent || !Item.InheritsFrom(*parent))
    return false;
  for (const char* generic :
       {"TObject", "TPersistent", "TBasicObject", "TBaseObject", "TBaseDefinition", "TDefinition",
        "TCollectionItem"})
    if (parent->Name() == generic)
      return false;
  return true;
}

// Called once an item's properties have been read. Objects other than TPersistent have no hooks,
// and Owner is null for a list loaded by LoadListFromFile.
void RunItemLoadHooks(TObject* Item, TObject* Owner) {
  auto* persistent = dynamic_cast<TPersistent*>(Item);
  if (!persistent)
    return;
  // A hook that fails stops the load: an object left half tidied would be compared as read.
  persistent->SetTableView(Owner, nullptr);
  persistent->FixUpSnapshot();
}

// Class is already resolved by the caller; ClassName serves the message alone. The checks come
// before the creation, and the one for TObjectList lets LoadObjectList use its own cast pointer
// without testing it.
std::unique_ptr<TObject> TPXMLMapList::MakeListItem(const TCustomList& List, std::string_view ListName,
                                                    std::string_view ItemName,
                                                    const std::string& ClassName,
                                                    const TClass* Class,
                                                    const TObject* Owner) const {
  const std::string& class_name = ClassName;
  const TClass* cls = Class;
  if (!cls)
    Fail(fmt::format("Cannot find an expected object class (LOC=PLO) \"{}\" in {} of {}",
                     class_name, ListName, Owner ? ObjectText(*Owner) : "the file"));
  const auto* base_list = dynamic_cast<const TBaseList*>(&List);
  if (base_list && !FitsStoreClass(*cls, base_list->StoreClass()))
    Fail(fmt::format("list \"{}\" holds {} objects, not {}", ItemName,
                     base_list->StoreClass().Name(), cls->Name()));
  const auto* owning = dynamic_cast<const TObjectList*>(&List);
  if (!owning)
    Fail(fmt::format("list \"{}\" cannot own the objects it would read", ItemName));
  std::unique_ptr<TObject> made = CreateByRtti(*cls);
  if (!made)
    Fail(fmt::format("class {} cannot be created", cls->Name()));
  return made;
}

void TPXMLMapList::LoadObjectList(TCustomList* List, PXMLItem Node, TObject* Owner) {
  if (!Node || !Node->Child || &List->ClassType() == &TList::StaticClass())
    return;
  auto* owning = dynamic_cast<TObjectList*>(List);
  for (PXMLItem c = Node->Child; c; c = c->Next) {
    // A child without attributes is no item: it holds properties of the list itself and is read
    // into it.
    TObject* item = List;
    if (!c->NodeAttr.empty()) {
      const std::string class_name = GetAttributeValue(c->NodeAttr, "Class");
      std::unique_ptr<TObject> made = MakeListItem(*List, Node->NodeName, c->NodeName,
                                                   class_name, ResolveClassName(class_name),
                                                   Owner);
      // The plain pointer is taken before the move. From Add on the list owns the item, so a throw
      // while it is read leaks nothing.
      item = made.get();
      owning->Add(std::move(made));
    }
    ParseObject(item, c);
    if (item != List)
      RunItemLoadHooks(item, Owner);
  }
}

static bool IsItemName(const TXMLItem* Node) { return Node && EndsText("item", Node->NodeName); }

// Reads what AddCollectionNode writes: for "Columns" holding a nested "Columns" and then
// "ColumnsItem" elements, p starts at the nested element, ParseObject takes the settings from it,
// and p moves on to the first item. Nothing is cleared first, so items are added to those Coll
// already holds. An element without children gives false.
bool TPXMLMapList::LoadCollection(TCollection* Coll, PXMLItem Node) {
  if (!Node || !Coll || !Node->Child)
    return false;
  PXMLItem p = Node->Child;
  // The nested element of the same name holds the collection's own properties.
  if (SameText(p->NodeName, Node->NodeName)) {
    PXMLItem first = p->Child;
    if (first && first->Child && IsItemName(first))
      p = first;
    else
      p = Node->Child;
  }
  const bool has_properties = !Coll->ClassType().PublishedProperties().empty();
  if (has_properties) {
    ParseObject(Coll, p);
    p = p->Next;
    // Node was itself the nested settings element when the items follow it. A list written
    // with its settings directly inside (no nested element) is no such case: the elements after
    // it belong to its owner and never become items of the list.
    if (p && !IsItemName(p))
      p = IsItemName(Node->Next) ? Node->Next : nullptr;
  } else if (!p->Child) {
    p = p->Next;
  }
  // Every element from p on becomes an item. Coll makes the items itself, so the Class attribute
  // of the element is not looked at.
  for (; p; p = p->Next)
    ParseObject(Coll->Add(), p);
  // Called last, when settings and items are in place.
  if (auto* base = dynamic_cast<TBaseCollection*>(Coll))
    base->Loaded();
  return true;
}

// The node tree is needed for previews, collections and a parser passed in, and it is the fallback
// when StreamObjectFromFile gives false. Errors on the tree path end as false with FLastError set.
bool TPXMLMapList::LoadObjectFromFile(const std::string& CoreName,
                                      const std::filesystem::path& AFilename) {
  FLastError.clear();
  FFileName = AFilename.string();
  FWarnings.clear();
  FLoadXML->ClearNodes();
  FLoadXML->LoadFromFile(AFilename);
  if (!FLoadXML->ErrorMsg().empty()) {
    FLastError = FLoadXML->ErrorMsg();
    return false;
  }
  FLoadXML->WithPreview = AsLarchSnapPreview || MaxChildLevel > 0;
  // The one pass fills the objects while the file is read; a preview stops early and a
  // collection looks ahead, so both read the node tree.
  if (!FLoadXML->WithPreview && FOwnLoadXML && !dynamic_cast<TCollection*>(ObjectToLoad) &&
      StreamObjectFromFile(AFilename)) {
    FLoadXML->CleanUp();
    return true;
  }
  // Drops warnings of a one-pass attempt that gave up, since the tree pass reads everything again.
  FWarnings.clear();
  bool ok = false;
  try {
    if (!FLoadXML->LoadXML()) {
      FLastError = FLoadXML->ErrorMsg();
    } else if (auto* coll = dynamic_cast<TCollection*>(ObjectToLoad)) {
      PXMLItem top = FLoadXML->TopNode();
      PXMLItem start = FindNode(top, CoreName);
      if (!start)
        start = FindNodeInChildren(top, CoreName);
      // An empty collection is a good load, so the false LoadCollection gives for an element
      // without children is not passed on. Without a start element the top node is read for the
      // collection's properties.
      ok = start ? LoadCollection(coll, start) || true : ParseObject(coll, top);
    } else {
      ok = ParseObject(ObjectToLoad, FLoadXML->TopNode());
    }
  } catch (const std::exception& e) {
    FLastError = e.what();
    ok = false;
  }
  FLoadXML->CleanUp();
  return ok;
}

// Goes through the node tree and fills ObjectToLoad from the top node, whatever that element is
// called.
bool TPXMLMapList::LoadObjectFromStream(TLarchStream& AStream) {
  FLastError.clear();
  FFileName = "(memory)";
  FWarnings.clear();
  FLoadXML->ClearNodes();
  FLoadXML->LoadFromStream(AStream);
  bool ok = false;
  try {
    if (!FLoadXML->LoadXML())
      FLastError = FLoadXML->ErrorMsg();
    else
      ok = ParseObject(ObjectToLoad, FLoadXML->TopNode());
  } catch (const std::exception& e) {
    FLastError = e.what();
  }
  FLoadXML->CleanUp();
  return ok;
}

// Unlike LoadObjectFromFile it also accepts the top element itself as the start, and it lets
// exceptions out to the caller.
bool TPXMLMapList::LoadListFromFile(const std::string& StartNodeName,
                                    const std::filesystem::path& AFilename) {
  FLastError.clear();
  FFileName = AFilename.string();
  FWarnings.clear();
  FLoadXML->ClearNodes();
  FLoadXML->LoadFromFile(AFilename);
  if (!FLoadXML->ErrorMsg().empty() || !FLoadXML->LoadXML()) {
    // A list load that parsed nothing is a failure, not an empty success.
    FLastError = FLoadXML->ErrorMsg();
    if (FLoadXML->TopNode() == nullptr && FLastError.empty())
      FLastError = FFileName + " is corrupt";
    FLoadXML->CleanUp();
    return false;
  }
  PXMLItem top = FLoadXML->TopNode();
  if (!top) {
    FLoadXML->CleanUp();
    throw EXMLLoadError(FFileName + " is corrupt");
  }
  PXMLItem start = SameText(top->NodeName, StartNodeName) ? top : FindNode(top, StartNodeName);
  if (!start)
    start = FindNodeInChildren(top, StartNodeName);
  // The nodes are needed until reading ends, so CleanUp follows it on both ways out.
  try {
    if (start) {
      if (auto* coll = dynamic_cast<TCollection*>(ObjectToLoad))
        LoadCollection(coll, start);
      else if (auto* list = dynamic_cast<TCustomList*>(ObjectToLoad))
        LoadObjectList(list, start, nullptr);
      else
        ParseObject(ObjectToLoad, start);
    }
  } catch (...) {
    // Whatever a loading object raised goes on unchanged, once the parsed file is let go.
    FLoadXML->CleanUp();
    throw;
  }
  FLoadXML->CleanUp();
  return true;
}

} // namespace orv
