// The one-pass reader of an object file: fills the objects while the XML parser reads the file,
// by the same rules as the node-tree reader of pf_xml.cpp, and keeps only the path of open
// elements. What it cannot read exactly as the tree reader would, it hands back, undoing what
// it changed, so that the tree reader reads the file instead.
// The parser is libxml2's SAX interface, which reads these files in half the time of the tree
// reader's parser; the two agree on what is well-formed, and wherever this reader stops, for
// whatever reason, the tree reader reads the file again and names what is wrong with it.

#include "core/diagnostics.h"
#include "core/pf_xml.h"

#include "core/base_list.h"
#include "core/class_registry.h"
#include "core/collection.h"
#include "core/larch_stream.h"
#include "core/lists.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "core/xml_attributes.h"
#include "core/xml_reader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace orv {

namespace {

/// The stream cannot read the file as the tree reader would; the tree reader takes over.
struct ETreeNeeded {};

/// What became of a published property of an object being read.
enum class TPropState : uint8_t {
  psPending,  // not reached yet
  psRead,     // its element was read
  psMissing,  // passed without an element: read as absent
  psNotRead,  // not stored or not writable: its elements are ignored
};

enum class TFrameKind : uint8_t {
  fkObject,     // an object whose properties are the child elements
  fkList,       // a list whose items are the child elements
  fkValue,      // the element of a property that is no class
  fkStringList, // the element of a string-list property
  fkSkip,       // an element the rules ignore, with all it holds
};

/// One open element.
struct TFrame {
  TFrameKind Kind = TFrameKind::fkSkip;
  TObject* Object = nullptr;     // the object filled (fkObject, fkStringList)
  TCustomList* List = nullptr;   // fkList
  TObject* Owner = nullptr;      // the object a list or list item belongs to
  const TPropInfo* Prop = nullptr; // fkValue, fkStringList: the property read
  const std::vector<const TPropInfo*>* Props = nullptr;
  std::vector<TPropState> States;
  size_t Cursor = 0;             // the next property in declared order
  bool Existed = false;          // the object was there before this read (changes are undone)
  bool IsItem = false;           // a list item: its hooks run when it ends
  bool HasChildren = false;      // fkValue, fkStringList: the element holds elements
  std::string Attr;              // fkValue, fkStringList
  size_t TextLimit = 0;          // fkValue, fkStringList: how long the text may grow
  std::string ListName;          // fkList: the element name, for errors
  const TClass* CheckedClass = nullptr; // fkList: an item class found fit for the list
  int SkipDepth = 0;             // fkSkip
};

/// A change to an object that was there before the read, to be undone when the tree reader
/// takes over.
struct TUndo {
  enum class TKind : uint8_t { ukValue, ukObject, ukStrings } Kind;
  TObject* Object = nullptr;
  const TPropInfo* Prop = nullptr;
  TPropValue Old{};
  std::unique_ptr<TStringList> Strings{};
};

/// The length XMLAttributeText gives, without making the text.
static size_t AttributeSize(const char* const* Attrs) {
  size_t size = 0;
  for (int i = 0; Attrs[i]; i += 2)
    size += (i > 0 ? 1 : 0) + std::char_traits<char>::length(Attrs[i]) +
            std::char_traits<char>::length(Attrs[i + 1]) + 3;
  return size;
}

/// A property name against an element name: as written, else in any letter case.
static bool SameName(const std::string& PropName, std::string_view Name) {
  return PropName.size() == Name.size() &&
         (std::memcmp(PropName.data(), Name.data(), Name.size()) == 0 || SameText(PropName, Name));
}

static bool IsReadable(const TPropInfo& Prop, const TObject& Object) {
  return Prop.IsStored(Object) && (Prop.HasSetter() || Prop.Kind() == TTypeKind::tkClass);
}

} // namespace

class TXMLObjectStream {
public:
  explicit TXMLObjectStream(TPXMLMapList& Reader) : FReader(Reader) {
    // Frames are held by reference while deeper ones are pushed: they must never move.
    FFrames.reserve(kMaxXMLDepth + 2);
  }

  void Start(const char* Name, const char* const* Attrs);
  void End();
  void Text(const char* Text, int Len);
  /// Stops the parse after a handler failed: whatever the reason, the tree reader reads the
  /// file again and reports it.
  void Stop();
  bool Failed() const { return FFailed; }
  bool SawRoot() const { return FSawRoot; }
  int Depth() const { return FDepth; }
  void SetParser(xmlParserCtxtPtr Parser) { FParser = Parser; }
  /// Where the parser is in the bytes it was given.
  int64_t Position() const {
    const xmlParserInputPtr input = FParser ? FParser->input : nullptr;
    return input ? static_cast<int64_t>(input->consumed) + (input->cur - input->base) : 0;
  }
  /// Where the parser last reported something.
  int64_t LastEvent = 0;
  void Undo();

private:
  TFrame& Push(TFrameKind Kind);
  TFrame& Top() { return FFrames[FTop - 1]; }
  void PushObject(TObject* Object, bool Existed, bool IsItem, TObject* Owner);
  void PushSkip() { Push(TFrameKind::fkSkip).SkipDepth = 1; }
  void StartInObject(TFrame& Frame, std::string_view Name, const char* const* Attrs);
  void StartInList(TFrame& Frame, const char* const* Attrs);
  void StartProperty(TFrame& Frame, const TPropInfo& Prop, const char* const* Attrs);
  void StartClassProperty(TFrame& Frame, const TPropInfo& Prop, std::string Attr);
  /// Reads the properties from the cursor up to Index (not included) as absent.
  void PassTo(TFrame& Frame, size_t Index);
  void ReadMissing(TFrame& Frame, const TPropInfo& Prop);
  void ReadValue(TFrame& Frame, const TPropInfo& Prop, const TXMLValue* Element);
  void EndObject(TFrame& Frame);
  void KeepValues(TObject& Object);
  /// The class of a list item's element; its name goes to FClassName.
  const TClass* ItemClass(const char* const* Attrs);

  TPXMLMapList& FReader;
  xmlParserCtxtPtr FParser = nullptr;
  // Frames past FTop keep their buffers for the next elements.
  std::vector<TFrame> FFrames;
  size_t FTop = 0;
  std::string FText;
  std::vector<TUndo> FUndo;
  // The values of objects that were there before the read, in declared order.
  std::vector<TUndo> FKept;
  // The lists of objects that were there before, with their counts before the read.
  std::vector<std::pair<TObjectList*, int>> FListCounts;
  std::string FClassName;
  const TClass* FClass = nullptr;
  std::unordered_map<std::string, const TClass*> FClasses;
  int FDepth = 0;
  bool FFailed = false;
  bool FSawRoot = false;
};

TFrame& TXMLObjectStream::Push(TFrameKind Kind) {
  if (FTop == FFrames.size())
    FFrames.emplace_back();
  TFrame& frame = FFrames[FTop++];
  frame.Kind = Kind;
  frame.Object = nullptr;
  frame.List = nullptr;
  frame.Owner = nullptr;
  frame.Prop = nullptr;
  frame.Existed = false;
  frame.IsItem = false;
  frame.HasChildren = false;
  frame.Attr.clear();
  return frame;
}

void TXMLObjectStream::PushObject(TObject* Object, bool Existed, bool IsItem, TObject* Owner) {
  TFrame& frame = Push(TFrameKind::fkObject);
  frame.Object = Object;
  frame.Existed = Existed;
  frame.IsItem = IsItem;
  frame.Owner = Owner;
  frame.Props = &Object->ClassType().PublishedProperties();
  frame.States.assign(frame.Props->size(), TPropState::psPending);
  frame.Cursor = 0;
  if (Existed)
    KeepValues(*Object);
}

void TXMLObjectStream::Stop() {
  FFailed = true;
  xmlStopParser(FParser);
}

void TXMLObjectStream::Start(const char* Name, const char* const* Attrs) {
  // Past a limit the tree reader takes over, which refuses the file naming the line.
  if (++FDepth > kMaxXMLDepth || FTop >= kMaxXMLDepth + 1 ||
      AttributeSize(Attrs) > kMaxXMLAttributeText || std::strlen(Name) > kMaxXMLElementName)
    throw ETreeNeeded{};
  if (FTop == 0) {
    if (FSawRoot)
      throw ETreeNeeded{};
    FSawRoot = true;
    PushObject(FReader.ObjectToLoad, /*Existed=*/true, /*IsItem=*/false, nullptr);
    return;
  }
  TFrame& frame = Top();
  switch (frame.Kind) {
  case TFrameKind::fkObject:
    StartInObject(frame, Name, Attrs);
    return;
  case TFrameKind::fkList:
    StartInList(frame, Attrs);
    return;
  case TFrameKind::fkValue:
  case TFrameKind::fkStringList:
    // A value element that holds elements reads as an empty text.
    frame.HasChildren = true;
    PushSkip();
    return;
  case TFrameKind::fkSkip:
    ++frame.SkipDepth;
    return;
  }
}

void TXMLObjectStream::StartInObject(TFrame& Frame, std::string_view Name,
                                     const char* const* Attrs) {
  const std::vector<const TPropInfo*>& props = *Frame.Props;
  // Files are written in declared order, leaving out what is not stored: the property is the
  // next one or a few further on, and only an element out of order needs the ones before.
  // Names are unique in any letter case, so the first match is the only one.
  size_t index = props.size();
  for (size_t i = Frame.Cursor; i < props.size(); ++i)
    if (SameName(props[i]->Name(), Name)) {
      index = i;
      break;
    }
  if (index == props.size())
    for (size_t i = 0; i < Frame.Cursor; ++i)
      if (SameName(props[i]->Name(), Name)) {
        index = i;
        break;
      }
  if (index == props.size()) { // no property of that name: ignored
    PushSkip();
    return;
  }
  if (index < Frame.Cursor) {
    // A second element for a property: the first one counts. A property already read as
    // absent whose element comes late is out of order, which only the tree reader can take.
    if (Frame.States[index] == TPropState::psMissing)
      throw ETreeNeeded{};
    PushSkip();
    return;
  }
  PassTo(Frame, index);
  Frame.Cursor = index + 1;
  const TPropInfo& prop = *props[index];
  if (!IsReadable(prop, *Frame.Object)) {
    Frame.States[index] = TPropState::psNotRead;
    PushSkip();
    return;
  }
  Frame.States[index] = TPropState::psRead;
  StartProperty(Frame, prop, Attrs);
}

void TXMLObjectStream::StartProperty(TFrame& Frame, const TPropInfo& Prop,
                                     const char* const* Attrs) {
  std::string attr = Attrs[0] ? XMLAttributeText(Attrs) : std::string();
  if (attr.size() > kMaxXMLAttributeText)
    throw ETreeNeeded{};
  if (Prop.Kind() == TTypeKind::tkClass) {
    StartClassProperty(Frame, Prop, std::move(attr));
    return;
  }
  TFrame& value = Push(TFrameKind::fkValue);
  value.Prop = &Prop;
  value.Attr = std::move(attr);
  value.TextLimit = MaxXMLTextLength(Prop.Name());
  FText.clear();
}

void TXMLObjectStream::StartClassProperty(TFrame& Frame, const TPropInfo& Prop,
                                          std::string Attr) {
  TObject* owner = Frame.Object;
  const bool owner_existed = Frame.Existed;
  TObject* value = Prop.GetObject(*owner);
  bool existed = owner_existed;
  if (!value && Prop.HasSetter()) {
    const TXMLValue element{{}, Attr};
    if (std::unique_ptr<TObject> made = FReader.MakePropertyValue(*owner, Prop, &element)) {
      Prop.SetObject(*owner, std::move(made));
      if (owner_existed)
        FUndo.push_back({TUndo::TKind::ukObject, owner, &Prop, {}, nullptr});
      value = Prop.GetObject(*owner);
      existed = false;
    }
  }
  if (!value) {
    PushSkip();
    return;
  }
  // An object that was there before the read may be replaced by a setter read later, so no
  // change to it could safely be undone: such files are read through the tree. The objects
  // of a snapshot are all made by the read.
  if (existed)
    throw ETreeNeeded{};
  if (value->Is<TStringList>()) {
    TFrame& strings = Push(TFrameKind::fkStringList);
    strings.Object = value;
    strings.Owner = owner;
    strings.Existed = existed;
    strings.Prop = &Prop;
    strings.Attr = std::move(Attr);
    strings.TextLimit = MaxXMLTextLength(Prop.Name());
    FText.clear();
    return;
  }
  if (value->Is<TCollection>())
    throw ETreeNeeded{};
  if (value->Is<TCustomList>()) {
    auto* list = static_cast<TCustomList*>(value);
    if (&list->ClassType() == &TList::StaticClass()) {
      PushSkip();
      return;
    }
    TFrame& frame = Push(TFrameKind::fkList);
    frame.List = list;
    frame.CheckedClass = nullptr;
    frame.Owner = owner;
    frame.Existed = existed;
    frame.ListName = Prop.Name();
    return;
  }
  PushObject(value, existed, /*IsItem=*/false, nullptr);
}

void TXMLObjectStream::StartInList(TFrame& Frame, const char* const* Attrs) {
  TCustomList* list = Frame.List;
  TObject* owner = Frame.Owner;
  const bool existed = Frame.Existed;
  if (!Attrs[0]) {
    // An element without a class holds the list's own properties.
    PushObject(list, existed, /*IsItem=*/false, nullptr);
    return;
  }
  const TClass* cls = ItemClass(Attrs);
  std::unique_ptr<TObject> made;
  // The items of a list are mostly of one class: what the first one was checked for holds for
  // the others.
  if (cls && cls == Frame.CheckedClass)
    made = CreateByRtti(*cls);
  if (!made) {
    made = FReader.MakeListItem(*list, Frame.ListName, "", FClassName, cls, owner);
    Frame.CheckedClass = cls;
  }
  TObject* item = made.get();
  // MakeListItem refuses any list that does not own its items.
  auto* owning = static_cast<TObjectList*>(list);
  // A list that was there keeps its count before the read, once: what lies past it is undone.
  if (existed && (FListCounts.empty() || FListCounts.back().first != owning) &&
      std::none_of(FListCounts.begin(), FListCounts.end(),
                   [&](const auto& Kept) { return Kept.first == owning; }))
    FListCounts.emplace_back(owning, owning->Count());
  owning->Add(std::move(made));
  PushObject(item, /*Existed=*/false, /*IsItem=*/true, owner);
}

const TClass* TXMLObjectStream::ItemClass(const char* const* Attrs) {
  // Items of one list are mostly of one class, written as the one attribute Class="Name":
  // that name is taken as it stands, and the last class found is kept.
  const std::string_view value = Attrs[1];
  if (!Attrs[2] && SameText(Attrs[0], "Class") &&
      value.find_first_of(" =\"'") == std::string_view::npos && !value.empty()) {
    if (FClassName == value)
      return FClass;
    FClassName = value;
  } else {
    FClassName = GetAttributeValue(XMLAttributeText(Attrs), "Class");
  }
  // A snapshot names a few dozen classes, each thousands of times.
  auto found = FClasses.find(FClassName);
  if (found == FClasses.end())
    found = FClasses.emplace(FClassName, ResolveClassName(FClassName)).first;
  FClass = found->second;
  return FClass;
}

void TXMLObjectStream::ReadValue(TFrame& Frame, const TPropInfo& Prop, const TXMLValue* Element) {
  FReader.ReadValue(*Frame.Object, Prop, Element);
}

void TXMLObjectStream::KeepValues(TObject& Object) {
  // All values, before the first is read: a setter may derive another property's value, so
  // only putting every one back in declared order gives the object as it was.
  for (const TPropInfo* prop : Object.ClassType().PublishedProperties())
    if (prop->Kind() != TTypeKind::tkClass && prop->HasGetter() && prop->HasSetter())
      FKept.push_back({TUndo::TKind::ukValue, &Object, prop, prop->GetValue(Object), nullptr});
}

void TXMLObjectStream::ReadMissing(TFrame& Frame, const TPropInfo& Prop) {
  if (Prop.Kind() != TTypeKind::tkClass) {
    ReadValue(Frame, Prop, nullptr);
    return;
  }
  TObject& owner = *Frame.Object;
  TObject* value = Prop.GetObject(owner);
  if (!value && Prop.HasSetter()) {
    if (std::unique_ptr<TObject> made = FReader.MakePropertyValue(owner, Prop, nullptr)) {
      Prop.SetObject(owner, std::move(made));
      if (Frame.Existed)
        FUndo.push_back({TUndo::TKind::ukObject, &owner, &Prop, {}, nullptr});
      value = Prop.GetObject(owner);
    }
  }
  // A missing list, string list or collection stays as it is; a missing nested object is read
  // from the top of the file by the tree reader's rule.
  if (value && !value->Is<TStringList>() && !value->Is<TCollection>() && !value->Is<TCustomList>())
    throw ETreeNeeded{};
}

void TXMLObjectStream::PassTo(TFrame& Frame, size_t Index) {
  for (; Frame.Cursor < Index; ++Frame.Cursor) {
    const TPropInfo& prop = *(*Frame.Props)[Frame.Cursor];
    if (!IsReadable(prop, *Frame.Object)) {
      Frame.States[Frame.Cursor] = TPropState::psNotRead;
      continue;
    }
    Frame.States[Frame.Cursor] = TPropState::psMissing;
    ReadMissing(Frame, prop);
  }
}

void TXMLObjectStream::EndObject(TFrame& Frame) {
  PassTo(Frame, Frame.Props->size());
  if (Frame.IsItem)
    RunItemLoadHooks(Frame.Object, Frame.Owner);
}

void TXMLObjectStream::End() {
  --FDepth;
  TFrame& frame = Top();
  switch (frame.Kind) {
  case TFrameKind::fkObject:
    EndObject(frame);
    break;
  case TFrameKind::fkList:
    break;
  case TFrameKind::fkValue: {
    const TXMLValue element{frame.HasChildren ? std::string_view() : std::string_view(FText),
                            frame.Attr};
    ReadValue(FFrames[FTop - 2], *frame.Prop, &element);
    break;
  }
  case TFrameKind::fkStringList: {
    const TXMLValue element{frame.HasChildren ? std::string_view() : std::string_view(FText),
                            frame.Attr};
    auto* strings = static_cast<TStringList*>(frame.Object);
    if (frame.Existed) {
      auto backup = std::make_unique<TStringList>();
      backup->Assign(strings);
      FUndo.push_back({TUndo::TKind::ukStrings, strings, nullptr, {}, std::move(backup)});
    }
    FReader.ReadStringList(*static_cast<TStringList*>(frame.Object), *frame.Prop, element);
    break;
  }
  case TFrameKind::fkSkip:
    if (--frame.SkipDepth > 0)
      return;
    break;
  }
  --FTop;
}

void TXMLObjectStream::Text(const char* Text, int Len) {
  if (FTop == 0)
    return;
  const TFrame& frame = Top();
  if ((frame.Kind == TFrameKind::fkValue || frame.Kind == TFrameKind::fkStringList) &&
      !frame.HasChildren) {
    if (FText.size() + static_cast<size_t>(Len) > frame.TextLimit)
      throw ETreeNeeded{};
    FText.append(Text, static_cast<size_t>(Len));
  }
}

void TXMLObjectStream::Undo() {
  for (auto kept = FListCounts.rbegin(); kept != FListCounts.rend(); ++kept)
    while (kept->first->Count() > kept->second) {
      // A partly read object is taken out of its list and freed here.
      auto partial = kept->first->ExtractOwned(kept->first->Last());
      partial.reset();
    }
  FListCounts.clear();
  for (auto undo = FUndo.rbegin(); undo != FUndo.rend(); ++undo) {
    try {
      switch (undo->Kind) {
      case TUndo::TKind::ukValue:
        break;
      case TUndo::TKind::ukObject:
        undo->Prop->SetObject(*undo->Object, nullptr);
        break;

      case TUndo::TKind::ukStrings:
        static_cast<TStringList*>(undo->Object)->Assign(undo->Strings.get());
        break;
      }
    } catch (const std::exception&) {
      // Undoing only goes back to what was there; the tree reader reads every value again.
      AddCaughtDiagnostic("settings", "A value could not be put back while undoing a read");
    }
  }
  FUndo.clear();
  for (const TUndo& kept : FKept) {
    try {
      kept.Prop->SetValue(*kept.Object, kept.Old);
    } catch (const std::exception&) {
      // The value was read from this object: it can be set again; if not, the tree reader
      // reads it anew.
      AddCaughtDiagnostic("settings", "A kept value could not be set again");
    }
  }
  FKept.clear();
}

// ---- Parser callbacks: C code calls them, so nothing may be thrown through it ----------------

template <class F> static void Guarded(void* Data, F&& Step) {
  auto& stream = *static_cast<TXMLObjectStream*>(Data);
  if (stream.Failed())
    return;
  stream.LastEvent = stream.Position();
  try {
    Step(stream);
  } catch (...) {
    // Nothing may pass through the C parser (ETreeNeeded is no std::exception): the stopped
    // stream hands the file to the tree reader, which reports its own errors.
    stream.Stop();
  }
}

static const char* const kNoAttributes[] = {nullptr};

static void OnStart(void* Data, const xmlChar* Name, const xmlChar** Attrs) {
  Guarded(Data, [&](TXMLObjectStream& s) {
    s.Start(reinterpret_cast<const char*>(Name),
            Attrs ? reinterpret_cast<const char* const*>(Attrs) : kNoAttributes);
  });
}

static void OnEnd(void* Data, const xmlChar*) {
  Guarded(Data, [&](TXMLObjectStream& s) { s.End(); });
}

static void OnText(void* Data, const xmlChar* Text, int Len) {
  Guarded(Data, [&](TXMLObjectStream& s) { s.Text(reinterpret_cast<const char*>(Text), Len); });
}

static void OnRefused(void* Data, const xmlChar*, const xmlChar*, const xmlChar*) {
  // Document types are refused; the tree reader says so.
  Guarded(Data, [](TXMLObjectStream&) { throw ETreeNeeded{}; });
}

static void OnEntityDecl(void* Data, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  Guarded(Data, [](TXMLObjectStream&) { throw ETreeNeeded{}; });
}

// The parser's messages are not printed: the tree reader reads a file this reader could not,
// and reports what is wrong with it.
static void OnParserMessage(void*, const char*, ...) {}

bool TPXMLMapList::StreamObjectFromFile(const std::filesystem::path& AFilename) {
  if (!ObjectToLoad)
    return false;
  static std::once_flag initialised;
  std::call_once(initialised, [] { xmlInitParser(); });
  // SAX1 callbacks (a handler of the first version, which the parser tells by its mark):
  // element and attribute names as written, prefixes and "xmlns" attributes included, as the
  // tree reader sees them.
  xmlSAXHandler sax{};
  sax.initialized = 1;
  sax.startElement = OnStart;
  sax.endElement = OnEnd;
  sax.characters = OnText;
  sax.ignorableWhitespace = OnText;
  sax.cdataBlock = OnText;
  sax.internalSubset = OnRefused;
  sax.externalSubset = OnRefused;
  sax.entityDecl = OnEntityDecl;
  sax.warning = OnParserMessage;
  sax.error = OnParserMessage;
  sax.fatalError = OnParserMessage;
  TXMLObjectStream stream(*this);
  struct TParserDeleter {
    void operator()(xmlParserCtxt* p) const { xmlFreeParserCtxt(p); }
  };
  bool ok = false;
  try {
    TLarchStream file(AFilename, TFileMode::fmOpenRead, 32768);
    file.Seek(0, TSeekOrigin::soBeginning);
    const std::string name = AFilename.string();
    std::unique_ptr<xmlParserCtxt, TParserDeleter> parser(
        xmlCreatePushParserCtxt(&sax, &stream, nullptr, 0, name.c_str()));
    if (!parser)
      return false;
    // No network, no limits of the parser's own on names, texts and depth (this reader's are
    // those of the tree reader), and the XML 1.0 name rules the tree reader's parser applies.
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_OLD10);
    stream.SetParser(parser.get());
    constexpr size_t kPiece = 64 * 1024;
    // Markup that runs on without an event (a huge name, a comment) goes to the tree reader,
    // which refuses it naming the line. This parser reports an element when it has read its
    // start tag, not when it begins, so the stream hands over at half the tree reader's limit:
    // what it keeps reading is always within that limit.
    constexpr int64_t kStreamMarkup = kMaxXMLMarkup / 2;
    std::vector<char> buffer(kPiece + 16);
    std::string held;
    int64_t fed = 0;
    bool first = true;
    for (;;) {
      std::memcpy(buffer.data(), held.data(), held.size());
      const size_t got = file.Read(buffer.data() + held.size(), kPiece);
      const bool last = got < kPiece;
      const size_t size = PrepareXMLBuffer(buffer.data(), held.size() + got, held, last);
      // UTF-8 only: a file in UTF-16 (or anything else the parser would convert) is read by
      // the tree reader, which knows every form of the older versions' files.
      if (first) {
        first = false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
        if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF) ||
                          bytes[0] == 0 || bytes[1] == 0))
          break;
      }
      fed += static_cast<int64_t>(size);
      if (xmlParseChunk(parser.get(), buffer.data(), static_cast<int>(size), last ? 1 : 0) != 0 ||
          stream.Failed() || !parser->wellFormed || (!last && fed - stream.LastEvent > kStreamMarkup))
        break;
      // A declared encoding other than UTF-8 makes the parser convert: the tree reader reads it.
      if (parser->input && parser->input->buf && parser->input->buf->encoder)
        break;
      if (last) {
        ok = stream.SawRoot() && stream.Depth() == 0 && parser->wellFormed;
        break;
      }
    }
  } catch (const std::exception&) {
    // A file that cannot be read here is read by the tree reader, which names the reason.
    ok = false;
  }
  if (!ok)
    stream.Undo();
  return ok;
}

} // namespace orv
