// The one-pass reader of an object file: fills the objects while the XML parser reads the file,
// by the same rules as the node-tree reader of pf_xml.cpp, and keeps only the path of open
// elements. What it cannot read exactly as the tree reader would, it hands back, undoing what
// it changed, so that the tree reader reads the file instead.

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

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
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
static size_t AttributeSize(const XML_Char** Attrs) {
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
  TXMLObjectStream(TPXMLMapList& Reader, XML_Parser Parser) : FReader(Reader), FParser(Parser) {
    // Frames are held by reference while deeper ones are pushed: they must never move.
    FFrames.reserve(kMaxXMLDepth + 2);
  }

  void Start(const XML_Char* Name, const XML_Char** Attrs);
  void End();
  void Text(const XML_Char* Text, int Len);
  /// Stops the parse after a handler failed: whatever the reason, the tree reader reads the
  /// file again and reports it.
  void Stop();
  bool Failed() const { return FFailed; }
  bool SawRoot() const { return FSawRoot; }
  int Depth() const { return FDepth; }
  XML_Parser Parser() const { return FParser; }
  /// Where the parser last reported something.
  int64_t LastEvent = 0;
  void Undo();

private:
  TFrame& Push(TFrameKind Kind);
  TFrame& Top() { return FFrames[FTop - 1]; }
  void PushObject(TObject* Object, bool Existed, bool IsItem, TObject* Owner);
  void PushSkip() { Push(TFrameKind::fkSkip).SkipDepth = 1; }
  void StartInObject(TFrame& Frame, std::string_view Name, const XML_Char** Attrs);
  void StartInList(TFrame& Frame, const XML_Char** Attrs);
  void StartProperty(TFrame& Frame, const TPropInfo& Prop, const XML_Char** Attrs);
  void StartClassProperty(TFrame& Frame, const TPropInfo& Prop, std::string Attr);
  /// Reads the properties from the cursor up to Index (not included) as absent.
  void PassTo(TFrame& Frame, size_t Index);
  void ReadMissing(TFrame& Frame, const TPropInfo& Prop);
  void ReadValue(TFrame& Frame, const TPropInfo& Prop, const TXMLValue* Element);
  void EndObject(TFrame& Frame);
  void KeepValues(TObject& Object);
  /// The class of a list item's element; its name goes to FClassName.
  const TClass* ItemClass(const XML_Char** Attrs);

  TPXMLMapList& FReader;
  XML_Parser FParser;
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
  XML_StopParser(FParser, XML_FALSE);
}

void TXMLObjectStream::Start(const XML_Char* Name, const XML_Char** Attrs) {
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
                                     const XML_Char** Attrs) {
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
                                     const XML_Char** Attrs) {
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

void TXMLObjectStream::StartInList(TFrame& Frame, const XML_Char** Attrs) {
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

const TClass* TXMLObjectStream::ItemClass(const XML_Char** Attrs) {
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

void TXMLObjectStream::Text(const XML_Char* Text, int Len) {
  if (FTop == 0)
    return;
  const TFrame& frame = Top();
  if ((frame.Kind == TFrameKind::fkValue || frame.Kind == TFrameKind::fkStringList) &&
      !frame.HasChildren) {
    if (FText.size() + static_cast<size_t>(Len) > MaxXMLTextLength(frame.Prop ? frame.Prop->Name() : std::string()))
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
  stream.LastEvent = XML_GetCurrentByteIndex(stream.Parser());
  try {
    Step(stream);
  } catch (...) {
    // Nothing may pass through the C parser (ETreeNeeded is no std::exception): the stopped
    // stream hands the file to the tree reader, which reports its own errors.
    stream.Stop();
  }
}

static void XMLCALL OnStart(void* Data, const XML_Char* Name, const XML_Char** Attrs) {
  Guarded(Data, [&](TXMLObjectStream& s) { s.Start(Name, Attrs); });
}

static void XMLCALL OnEnd(void* Data, const XML_Char*) {
  Guarded(Data, [&](TXMLObjectStream& s) { s.End(); });
}

static void XMLCALL OnText(void* Data, const XML_Char* Text, int Len) {
  Guarded(Data, [&](TXMLObjectStream& s) { s.Text(Text, Len); });
}

static void XMLCALL OnRefused(void* Data, const XML_Char*, const XML_Char*, const XML_Char*,
                              int) {
  // Document types are refused; the tree reader says so.
  Guarded(Data, [](TXMLObjectStream&) { throw ETreeNeeded{}; });
}

static void XMLCALL OnEntityDecl(void* Data, const XML_Char*, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
  Guarded(Data, [](TXMLObjectStream&) { throw ETreeNeeded{}; });
}

bool TPXMLMapList::StreamObjectFromFile(const std::filesystem::path& AFilename) {
  if (!ObjectToLoad)
    return false;
  struct TParserDeleter {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
  };
  // UTF-8 or a byte-order mark only: 8-bit files of older versions go to the tree reader,
  // which knows their code page.
  std::unique_ptr<XML_ParserStruct, TParserDeleter> parser(XML_ParserCreate(nullptr));
  TXMLObjectStream stream(*this, parser.get());
  XML_SetUserData(parser.get(), &stream);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnRefused);
  XML_SetEntityDeclHandler(parser.get(), OnEntityDecl);
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  bool ok = false;
  try {
    TLarchStream file(AFilename, TFileMode::fmOpenRead, 32768);
    constexpr size_t kPiece = 256 * 1024;
    std::string held;
    int64_t fed = 0;
    file.Seek(0, TSeekOrigin::soBeginning);
    for (;;) {
      // The file is read straight into the parser's buffer, behind what the piece before held.
      auto* buffer = static_cast<char*>(XML_GetBuffer(parser.get(), static_cast<int>(held.size() + kPiece)));
      if (!buffer)
        break;
      std::memcpy(buffer, held.data(), held.size());
      const size_t got = file.Read(buffer + held.size(), kPiece);
      const bool last = got < kPiece;
      const size_t size = PrepareXMLBuffer(buffer, held.size() + got, held, last);
      fed += static_cast<int64_t>(size);
      // Markup that runs on without an event (a huge name) goes to the tree reader, which
      // refuses it naming the line.
      if (XML_ParseBuffer(parser.get(), static_cast<int>(size), last) == XML_STATUS_ERROR ||
          stream.Failed() || (!last && fed - stream.LastEvent > kMaxXMLMarkup))
        break;
      if (last) {
        ok = stream.SawRoot() && stream.Depth() == 0;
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
