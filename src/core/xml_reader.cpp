/*
 * Parses an XML stream with expat into a linked tree of elements. A stream is chosen first; the
 * load then feeds it in chunks to handlers that share one parse state, and a handler ends the
 * parse by storing an error there and stopping the parser. A preview stops the body at a chosen
 * element, then parses the end of the file on its own and hangs the result into the same tree. A
 * body that is not well-formed and has no byte-order mark is parsed once more as Windows-1252. The
 * escaping functions at the end work on plain strings and need no parser.
 */
#include "core/xml_reader.h"

#include "core/larch_stream.h"
#include "core/xml_attributes.h"
#include "core/text_compare.h"
#include "core/text_encoding.h"

#include <expat.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace orv {

// The XML parser works on raw bytes; its handlers build the node tree as elements arrive.
struct TLoadXML::TParseState {
  TLoadXML* Owner = nullptr;
  XML_Parser Parser = nullptr;
  TXMLItem* Current = nullptr; // the innermost open element
  TXMLItem* AttachTo = nullptr; // parent for top-level elements of a tail parse
  // One buffer serves all levels, because only elements without children keep their text.
  std::string Text;            // character data of the innermost element
  size_t TextLimit = kMaxXMLText; // how long that may grow
  // ParseBody compares this offset with the bytes fed so far, to notice markup that never ends.
  int64_t LastEvent = 0;          // where the parser last reported something
  int64_t LastEventLine = 1;
  int Depth = 0;
  int BaseDepth = 0; // depth of the synthetic root in a tail parse
  bool StoppedForPreview = false;
  int64_t StopOffset = 0;  // where the preview stopped reading the body
  std::string Error;
};

std::string XMLAttributeText(const char* const* Attrs) {
  std::string out;
  // Names and values alternate in the list, so a step of two goes from name to name.
  for (int i = 0; Attrs[i]; i += 2) {
    if (!out.empty())
      out += ' ';
    std::string_view value = Attrs[i + 1];
    char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    out += Attrs[i];
    out += '=';
    out += quote;
    out += value;
    out += quote;
  }
  return out;
}

static void NoteXMLEvent(TLoadXML::TParseState& State) {
  State.LastEvent = XML_GetCurrentByteIndex(State.Parser);
  State.LastEventLine = static_cast<int64_t>(XML_GetCurrentLineNumber(State.Parser));
}

static void XMLCALL OnStart(void* Data, const XML_Char* Name, const XML_Char** Attrs) {
  auto& s = *static_cast<TLoadXML::TParseState*>(Data);
  NoteXMLEvent(s);
  // Stopping the parser makes XML_Parse return an error; the message set here beforehand is the
  // one the caller reports.
  if (++s.Depth > kMaxXMLDepth) {
    s.Error = fmt::format("elements are nested more than {} levels deep", kMaxXMLDepth);
    XML_StopParser(s.Parser, XML_FALSE);
    return;
  }
  // The synthetic root gets no node, so Current stays null and the elements below it go to
  // AttachTo.
  if (s.BaseDepth > 0 && s.Depth == s.BaseDepth) // the synthetic root of a tail parse
    return;
  std::string attrs = XMLAttributeText(Attrs);
  if (attrs.size() > kMaxXMLAttributeText) {
    s.Error = fmt::format("the attributes of element \"{}\" are longer than {} bytes", Name,
                          kMaxXMLAttributeText);
    XML_StopParser(s.Parser, XML_FALSE);
    return;
  }
  if (std::strlen(Name) > kMaxXMLElementName) {
    s.Error = fmt::format("an element name at line {} is longer than {} bytes (\"{}...\")",
                          XML_GetCurrentLineNumber(s.Parser), kMaxXMLElementName, std::string_view(Name).substr(0, 40));
    XML_StopParser(s.Parser, XML_FALSE);
    return;
  }
  // In a body parse both are null for the document's root element, which NewNode then makes the
  // top node.
  TXMLItem* parent = s.Current ? s.Current : s.AttachTo;
  TXMLItem* node = s.Owner->NewNode(parent, Name);
  s.TextLimit = MaxXMLTextLength(node->NodeName);
  node->NodeAttr = std::move(attrs);
  s.Text.clear();
  s.Current = node;
  const TLarchPreview& preview = s.Owner->Preview;
  // BaseDepth is 0 only in the body parse, so an element of this name in the tail is read like the
  // others.
  if (s.Owner->WithPreview && s.BaseDepth == 0 && node->NodeAttr.empty() &&
      SameText(node->NodeName, preview.FirstBreakToken)) {
    // The table list of a snapshot: recorded as empty, the rest of the body is skipped.
    node->IsClosed = true;
    s.Current = node->Parent;
    --s.Depth;
    s.StoppedForPreview = true;
    // This is the offset of the break element's start tag; ReadTail never reads from before it.
    s.StopOffset = XML_GetCurrentByteIndex(s.Parser);
    XML_StopParser(s.Parser, XML_FALSE);
  }
}

static void XMLCALL OnEnd(void* Data, const XML_Char*) {
  auto& s = *static_cast<TLoadXML::TParseState*>(Data);
  NoteXMLEvent(s);
  --s.Depth;
  // Null for the synthetic root, which has no node to close.
  if (!s.Current)
    return;
  // Text next to child elements is dropped: of "<a>x<b/>y</a>", OnStart clears "x" when b opens
  // and OnText ignores "y" because a then has a child.
  if (!s.Current->Child)
    s.Current->NodeContent = std::move(s.Text);
  s.Text.clear();
  s.Current->IsClosed = true;
  // CloseNode must leave the node alive, since its Parent is read right after.
  s.Owner->CloseNode(s.Current);
  // Back at the top level of a tail parse, Current becomes null rather than AttachTo, so that text
  // there is ignored and ReadTail itself closes the real root.
  s.Current = s.Current->Parent == s.AttachTo && s.BaseDepth > 0 ? nullptr : s.Current->Parent;
}

static void XMLCALL OnText(void* Data, const XML_Char* Text, int Len) {
  auto& s = *static_cast<TLoadXML::TParseState*>(Data);
  // Noted before the text may be dropped; otherwise long white space between elements would count
  // as markup without an end.
  NoteXMLEvent(s);
  if (!s.Current || s.Current->Child)
    return;
  // Expat may deliver one text in several pieces, so the limit applies to the sum and is checked
  // before the buffer grows.
  if (s.Text.size() + static_cast<size_t>(Len) > s.TextLimit) {
    std::string begins = s.Text.substr(0, 40);
    // The excerpt shows the first 40 bytes: with 30 already buffered, up to 10 come from the new
    // piece.
    if (begins.size() < 40)
      begins.append(Text, std::min<size_t>(static_cast<size_t>(Len), 40 - begins.size()));
    s.Error = fmt::format("the text of element \"{}\" at line {} is longer than {} bytes (\"{}...\")",
                          s.Current->NodeName, XML_GetCurrentLineNumber(s.Parser), s.TextLimit, begins);
    XML_StopParser(s.Parser, XML_FALSE);
    return;
  }
  s.Text.append(Text, static_cast<size_t>(Len));
}

size_t MaxXMLTextLength(std::string_view ElementName) {
  // Matches "Owner" and names ending in "name", such as "UserName". The size check must come
  // first, because for a shorter name size() - 4 would wrap and substr would throw.
  const bool name_like = SameText(ElementName, "Owner") ||
                         (ElementName.size() >= 4 && SameText(ElementName.substr(ElementName.size() - 4), "name"));
  return name_like ? kMaxXMLNameText : kMaxXMLText;
}

// Entities are declared inside a document type declaration, so stopping at its start ends the
// parse before the first of them.
static void XMLCALL OnDoctype(void* Data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto& s = *static_cast<TLoadXML::TParseState*>(Data);
  s.Error = "document type declarations are not allowed";
  XML_StopParser(s.Parser, XML_FALSE);
}

static void XMLCALL OnEntityDecl(void* Data, const XML_Char*, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
  auto& s = *static_cast<TLoadXML::TParseState*>(Data);
  s.Error = "entity declarations are not allowed";
  XML_StopParser(s.Parser, XML_FALSE);
}

// Windows-1252 for files of older versions that are neither UTF-8 nor carry a byte-order mark.
static int XMLCALL OnUnknownEncoding(void*, const XML_Char* Name, XML_Encoding* Info) {
  // Expat has no built-in table for this code page and asks here, both when LoadXML forces it and
  // when the file's XML declaration names it. Other unknown names make the parse fail.
  if (!SameText(Name, "windows-1252"))
    return XML_STATUS_ERROR;
  for (int i = 0; i < 256; ++i)
    Info->map[i] = static_cast<int>(Cp1252Char(static_cast<unsigned char>(i)));
  Info->data = nullptr;
  // No converter is needed, as each byte is a complete character in the map.
  Info->convert = nullptr;
  Info->release = nullptr;
  return XML_STATUS_OK;
}

struct TParserDeleter {
  void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};
using TParserPtr = std::unique_ptr<XML_ParserStruct, TParserDeleter>;

// The parser keeps the address of State, so State must outlive it and stay in place. With a null
// Encoding expat goes by the byte-order mark or the XML declaration, else UTF-8.
static TParserPtr MakeParser(TLoadXML::TParseState& State, const char* Encoding) {
  TParserPtr parser(XML_ParserCreate(Encoding));
  XML_SetUserData(parser.get(), &State);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
  XML_SetEntityDeclHandler(parser.get(), OnEntityDecl);
  XML_SetUnknownEncodingHandler(parser.get(), OnUnknownEncoding, nullptr);
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  State.Parser = parser.get();
  return parser;
}

TLoadXML::TLoadXML() = default;
TLoadXML::~TLoadXML() = default;

TXMLItem* TLoadXML::NewNode(TXMLItem* Parent, std::string_view Name) {
  // Nodes point at each other by address, so FNodes must be a container that does not move its
  // elements as it grows.
  TXMLItem& node = FNodes.emplace_back();
  // A repeated name yields the entry already stored, so each distinct name is held once.
  node.NodeName = *FNames.emplace(Name).first;
  node.Parent = Parent;
  if (!Parent) {
    if (!FTopNode)
      FTopNode = &node;
    return &node;
  }
  // Remembering the last child makes appending independent of the number of siblings. A parent
  // without an entry gets a null one here; if it already has children, the chain is walked once to
  // find the end.
  TXMLItem*& last = FLastChild[Parent];
  if (!Parent->Child) {
    Parent->Child = &node;
  } else {
    if (!last) // a closed element that gets more children (the tail of a preview)
      for (last = Parent->Child; last->Next; last = last->Next) {
      }
    last->Next = &node;
    node.Prev = last;
  }
  last = &node;
  return &node;
}

void TLoadXML::Fail(const std::string& What) {
  FErrorMsg = FFileName.empty() ? What : fmt::format("\"{}\": {}", FFileName, What);
}

// Does not throw when opening fails: the message is kept and FStream stays null, which makes
// LoadXML return false with that message.
void TLoadXML::LoadFromFile(const std::filesystem::path& ScriptFilename) {
  FErrorMsg.clear();
  FStream = nullptr;
  FOwnStream.reset();
  FFileName = ScriptFilename.string();
  try {
    FOwnStream = std::make_unique<TLarchStream>(ScriptFilename, TFileMode::fmOpenRead, 32768);
    FStream = FOwnStream.get();
  } catch (const std::exception& e) {
    Fail(std::string("cannot open the file: ") + e.what());
  }
}

// The stream is borrowed and must live until loading is done; with the file name cleared, error
// messages carry no name.
void TLoadXML::LoadFromStream(TLarchStream& AStream) {
  FErrorMsg.clear();
  FFileName.clear();
  FOwnStream.reset();
  FStream = &AStream;
}

void TLoadXML::ClearNodes() {
  FNodes.clear();
  // The keys are node addresses, so this map must be emptied together with the nodes.
  FLastChild.clear();
  FTopNode = nullptr;
}

void TLoadXML::CleanUp() {
  ClearNodes();
  FStream = nullptr;
  FOwnStream.reset();
}

static bool HasByteOrderMark(const char* Data, size_t Size) {
  auto starts = [&](std::initializer_list<unsigned char> mark) {
    return Size >= mark.size() && std::equal(mark.begin(), mark.end(), Data,
                                             [](unsigned char a, char b) {
                                               return a == static_cast<unsigned char>(b);
                                             });
  };
  return starts({0xEF, 0xBB, 0xBF}) || starts({0xFF, 0xFE}) || starts({0xFE, 0xFF});
}

static constexpr std::string_view kNamedEntities[] = {"amp", "lt", "gt", "apos", "quot"};
static constexpr size_t kLongestNamedEntity = 4;

/// The reading rules take the five named entities in any letter case ("&AMP;" is "&"); the
/// XML parser knows only the lower-case forms, so the others are lower-cased in place before it
/// sees them. The text keeps its length, so byte offsets stay those of the file.
static void LowerNamedEntities(char* Data, size_t Size) {
  char* const end = Data + Size;
  for (char* at = static_cast<char*>(std::memchr(Data, '&', Size)); at;
       at = static_cast<char*>(std::memchr(at + 1, '&', static_cast<size_t>(end - at - 1)))) {
    const size_t rest = static_cast<size_t>(end - at - 1);
    // Looks at five bytes at most, four for the longest name and one for the semicolon, so a stray
    // ampersand costs no long search.
    const auto* semi =
        static_cast<const char*>(std::memchr(at + 1, ';', std::min(rest, kLongestNamedEntity + 1)));
    if (!semi)
      continue;
    const std::string_view name(at + 1, static_cast<size_t>(semi - at - 1));
    for (std::string_view entity : kNamedEntities)
      if (name != entity && SameText(name, entity)) {
        // Names that differ only in case have the same length, so the copy stays within the
        // reference.
        std::memcpy(at + 1, entity.data(), entity.size());
        break;
      }
  }
}

static void LowerNamedEntities(std::string& Text) { LowerNamedEntities(Text.data(), Text.size()); }

/// The length of Data without an entity reference its end does not close yet, which goes to Held.
static size_t HoldOpenEntity(const char* Data, size_t Size, std::string& Held) {
  // Five bytes suffice: "&quot" is the longest named reference that can still lack its semicolon.
  // A chunk ending in "x &AM" puts "&AM" in Held and becomes three bytes shorter.
  const size_t tail = std::min(Size, kLongestNamedEntity + 1);
  const char* from = Data + Size - tail;
  const std::string_view last(from, tail);
  const size_t amp = last.rfind('&');
  if (amp == std::string_view::npos || last.find(';', amp) != std::string_view::npos)
    return Size;
  Held.assign(from + amp, tail - amp);
  return Size - (tail - amp);
}

// Overwrites Held, so the caller must already have put the previous remainder in front of Data.
// With Last nothing is held back, and an unfinished reference goes to the parser as it is.
size_t PrepareXMLBuffer(char* Data, size_t Size, std::string& Held, bool Last) {
  Held.clear();
  if (!Last)
    Size = HoldOpenEntity(Data, Size, Held);
  LowerNamedEntities(Data, Size);
  return Size;
}

void PrepareXMLChunk(std::string& Chunk, std::string& Held, bool Last) {
  // The remainder goes in front before lower-casing: "&AM" and a chunk starting with "P;" become
  // "&amp;".
  if (!Held.empty()) {
    Chunk.insert(0, Held);
    Held.clear();
  }
  Chunk.resize(PrepareXMLBuffer(Chunk.data(), Chunk.size(), Held, Last));
}

bool TLoadXML::ParseBody(TParseState& State, const char* Encoding) {
  TParserPtr parser = MakeParser(State, Encoding);
  std::vector<char> buffer(32768);
  std::string chunk;
  std::string held;
  FStream->Seek(0, TSeekOrigin::soBeginning);
  int64_t fed = 0;
  for (;;) {
    size_t got = FStream->Read(buffer.data(), buffer.size());
    // A short read counts as the end of the file. When the size is an exact multiple of the
    // buffer, one more read of 0 bytes makes the final call.
    const bool last = got < buffer.size();
    chunk.assign(buffer.data(), got);
    PrepareXMLChunk(chunk, held, last);
    // Counts what the parser was given, not what was read, so that it compares with the parser's
    // own byte offsets.
    fed += static_cast<int64_t>(chunk.size());
    const XML_Status status = XML_Parse(parser.get(), chunk.data(), static_cast<int>(chunk.size()), last);
    // Expat buffers an unfinished tag or comment while no handler runs, so this distance bounds
    // how much memory such markup can take.
    if (status != XML_STATUS_ERROR && !last && fed - State.LastEvent > kMaxXMLMarkup) {
      State.Error = fmt::format("the markup after line {} runs on for more than {} bytes without an end",
                                State.LastEventLine, kMaxXMLMarkup);
      return false;
    }
    if (status == XML_STATUS_ERROR) {
      // A preview stop also comes back as an error status, so it has to be told apart before a
      // message is made.
      if (State.StoppedForPreview)
        return true;
      // An error set by a handler wins over expat's general one. Expat counts columns from 0,
      // hence the + 1.
      if (State.Error.empty())
        State.Error = fmt::format("malformed XML at line {}, column {}: {}",
                                  XML_GetCurrentLineNumber(parser.get()),
                                  XML_GetCurrentColumnNumber(parser.get()) + 1,
                                  XML_ErrorString(XML_GetErrorCode(parser.get())));
      return false;
    }
    if (last)
      return true;
  }
}

bool TLoadXML::ReadTail(TParseState& State) {
  // Only the last bytes of the file hold the end of the schema element and the header
  // properties that follow it.
  const int64_t size = FStream->Size();
  // With a size of 100000, an EndTextSz of 4000 and a stop at 2000, reading starts at 96000; with
  // a stop at 98000 it starts there, so nothing before the break element is read twice.
  int64_t from = std::max(State.StopOffset, size - Preview.EndTextSz);
  from = std::max<int64_t>(from, 0);
  std::string tail(static_cast<size_t>(size - from), '\0');
  FStream->Seek(from, TSeekOrigin::soBeginning);
  tail.resize(FStream->Read(tail.data(), tail.size()));

  TXMLItem* schema = State.Current; // the innermost open element
  const std::string end_tag = "</" + Preview.EndFindToken;
  size_t at = std::string::npos;
  for (size_t i = 0; i + end_tag.size() <= tail.size(); ++i) {
    if (!SameText(std::string_view(tail).substr(i, end_tag.size()), end_tag))
      continue;
    // Blanks may stand before the closing bracket, while a longer element name that merely begins
    // with the token is passed over.
    size_t close = tail.find_first_not_of(" \t\r\n", i + end_tag.size());
    if (close != std::string::npos && tail[close] == '>') {
      at = close + 1;
      break;
    }
  }
  if (schema)
    schema->IsClosed = true;
  TXMLItem* root = schema ? schema->Parent : nullptr;
  if (at == std::string::npos) {
    // Without the end tag the preview still succeeds with the nodes read so far, and FoundEndFind
    // is not set here.
    if (root)
      root->IsClosed = true;
    return true;
  }
  Preview.FoundEndFind = true;
  Preview.IsPreview = true;

  TParseState tail_state;
  tail_state.Owner = this;
  // The elements after the schema become its later siblings, because they are attached to its
  // parent.
  tail_state.AttachTo = root;
  tail_state.BaseDepth = 1;
  TParserPtr parser = MakeParser(tail_state, "UTF-8");
  // The tail has no single root, so one is put around it. A rest of "<A>1</A></Root>" yields A,
  // and then "</Root>" fails to match "<tail>", which is the expected end.
  std::string text = "<tail>" + tail.substr(at);
  LowerNamedEntities(text);
  if (XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR) {
    // The root's end tag does not match the synthetic root: that is where the tail ends.
    bool root_end = XML_GetErrorCode(parser.get()) == XML_ERROR_TAG_MISMATCH &&
                    tail_state.Depth == 1 && tail_state.Error.empty();
    if (!root_end) {
      State.Error = tail_state.Error.empty()
                        ? fmt::format("malformed XML near the end of the file: {}",
                                      XML_ErrorString(XML_GetErrorCode(parser.get())))
                        : tail_state.Error;
      return false;
    }
  }
  if (root)
    root->IsClosed = true;
  return true;
}

bool TLoadXML::LoadXML() {
  if (!FStream) {
    // Keeps the reason LoadFromFile gave, if there is one.
    if (FErrorMsg.empty())
      Fail("no file was opened");
    return false;
  }
  ClearNodes();
  try {
    char head[4] = {};
    FStream->Seek(0, TSeekOrigin::soBeginning);
    size_t head_size = FStream->Read(head, sizeof head);
    const bool has_mark = HasByteOrderMark(head, head_size);
    const int64_t size = FStream->Size();
    // A file that consists of the three-byte UTF-8 mark alone counts as empty too.
    if (size == 0 || (has_mark && size <= 3 && head[0] == '\xEF')) {
      FErrorMsg = FFileName.empty() ? std::string("No data in XML file but the file exists")
                                    : fmt::format("No data in XML file but the file exists: \"{}\"",
                                                  FFileName);
      return false;
    }
    TParseState state;
    state.Owner = this;
    bool ok = ParseBody(state, nullptr);
    // The choice depends on expat's wording within the message built by ParseBody, so changing
    // that message to leave the wording out would disable the second attempt.
    if (!ok && !has_mark && !state.StoppedForPreview && state.Error.find("not well-formed") !=
                                                             std::string::npos) {
      // 8-bit text from older versions: one fixed code page, decided for the whole file.
      ClearNodes();
      // The nodes, depth and error of the first attempt must go, or the second would build on
      // them.
      state = TParseState{};
      state.Owner = this;
      ok = ParseBody(state, "windows-1252");
    }
    if (ok && state.StoppedForPreview)
      ok = ReadTail(state);
    if (!ok) {
      // A failed load leaves no partial tree behind.
      ClearNodes();
      Fail(state.Error);
      return false;
    }
    if (!FTopNode) {
      Fail("the file holds no element");
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    // Exceptions, such as a failing read, end like syntax errors, so callers need to check only
    // the result and the message.
    ClearNodes();
    Fail(std::string("cannot read the file: ") + e.what());
    return false;
  }
}

// ---- Escaping ---------------------------------------------------------------------------------

void AppendXmlEscaped(std::string& Out, std::string_view Text) {
  // The runs between the characters that take an entity go over in one piece each.
  for (size_t at = 0; at < Text.size();) {
    // Line breaks are written as references because a parser turns a raw CR LF into a single LF.
    // Quotes are not escaped, so the result suits element text rather than attribute values.
    const size_t next = Text.find_first_of("&<>\r\n", at);
    if (next == std::string_view::npos) {
      Out.append(Text.substr(at));
      return;
    }
    Out.append(Text.substr(at, next - at));
    switch (Text[next]) {
    case '&': Out += "&amp;"; break;
    case '<': Out += "&lt;"; break;
    case '>': Out += "&gt;"; break;
    case '\r': Out += "&#13;"; break;
    default: Out += "&#10;"; break;
    }
    at = next + 1;
  }
}

std::string XmlEscape(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  AppendXmlEscaped(out, Text);
  return out;
}


static bool DecodeEntity(std::string_view Name, std::string& Out) {
  // The named entities in any letter case, as the reader takes them.
  if (SameText(Name, "lt")) { Out += '<'; return true; }
  if (SameText(Name, "gt")) { Out += '>'; return true; }
  if (SameText(Name, "amp")) { Out += '&'; return true; }
  if (SameText(Name, "apos")) { Out += '\''; return true; }
  if (SameText(Name, "quot")) { Out += '"'; return true; }
  if (Name.size() < 2 || Name[0] != '#')
    return false;
  const bool hex = Name[1] == 'x' || Name[1] == 'X';
  std::string_view digits = Name.substr(hex ? 2 : 1);
  // Eight digits fit in 32 bits even in hexadecimal, so the sum below cannot overflow.
  if (digits.empty() || digits.size() > 8)
    return false;
  uint32_t code = 0;
  for (char c : digits) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      return false;
    // For "#x41" this gives 4 * 16 + 1 = 65, the letter A.
    code = code * (hex ? 16 : 10) + static_cast<uint32_t>(v);
  }
  // Zero, surrogates and values beyond Unicode's range are refused, and the reference then stays
  // in the text as written.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return false;
  AppendUtf8(Out, static_cast<char32_t>(code));
  return true;
}

std::string XmlUnescape(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '&') {
      out += Text[i];
      continue;
    }
    size_t semi = Text.find(';', i + 1);
    // Ten bytes from the ampersand to the semicolon leave room for a name of nine, as in
    // "#x010FFFF".
    if (semi != std::string_view::npos && semi - i <= 10 &&
        DecodeEntity(Text.substr(i + 1, semi - i - 1), out)) {
      // Decoded output is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
      i = semi;
      continue;
    }
    // An unknown or unfinished reference keeps its ampersand, and the scan goes on with the next
    // character.
    out += '&';
  }
  return out;
}

} // namespace orv
