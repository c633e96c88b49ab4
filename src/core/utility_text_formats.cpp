/*
 * Checks, reformats and reads JSON and XML, and decodes entities and simple HTML into text. JSON
 * goes through nlohmann's ordered_json, which keeps members in the order written. XML goes through
 * Expat, whose callbacks build a TXmlDocument tree; ReserializeXml writes that tree back in one
 * run, and FormatXml lays its elements out with indents. The formatting functions return text they
 * cannot parse unchanged, so a caller need not check it first.
 */
#include "core/utility_text_formats.h"

#include "core/text_compare.h"

#include <expat.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <vector>

namespace orv::Utility::Helper {

using TJson = nlohmann::ordered_json;

static std::string_view Trim(std::string_view S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ')
    S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ')
    S.remove_suffix(1);
  return S;
}

static std::string LfToCrLf(std::string_view S) {
  std::string out;
  for (char c : S) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

// ---- JSON -----------------------------------------------------------------------------------

bool IsValidJson(std::string_view S) {
  // accept only reports the outcome and does not throw on bad text, which lets FormatJson call
  // parse after it without a try block.
  return !S.empty() && TJson::accept(S);
}

std::string FormatJson(std::string_view S) {
  if (!IsValidJson(S))
    return std::string(S);
  // dump(3) indents by three spaces and ends lines with a bare LF, hence the conversion. A line
  // break inside a string value is written as an escape and so is not touched.
  return LfToCrLf(TJson::parse(S).dump(3));
}

// Follows "a.b[2].c" from Value; nullptr when a step is missing or the path is malformed.
static const TJson* Follow(const TJson& Value, std::string_view Path) {
  // The root must be an object even for an empty path, which then yields the root itself.
  if (!Value.is_object())
    return nullptr;
  const TJson* at = &Value;
  size_t i = 0;
  while (i < Path.size()) {
    // Dots only separate and take no step of their own, so "a..b" is followed like "a.b".
    if (Path[i] == '.') {
      ++i;
      continue;
    }
    if (Path[i] == '[') {
      size_t close = Path.find(']', i);
      if (close == std::string_view::npos || !at->is_array())
        return nullptr;
      std::string digits(Path.substr(i + 1, close - i - 1));
      // Checked before stoul, which would accept a sign or leading blanks and throw on a text
      // without digits.
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
      size_t index = std::stoul(digits);
      // The const operator[] does no range check, so the index must be tested first; the name step
      // below calls contains for the same reason.
      if (index >= at->size())
        return nullptr;
      at = &(*at)[index];
      i = close + 1;
      continue;
    }
    size_t end = Path.find_first_of(".[", i);
    // For "a.b" at i = 0, end is 1 and name is "a"; for the last step end is npos and the rest of
    // the path is taken.
    std::string name(Path.substr(i, end == std::string_view::npos ? end : end - i));
    if (!at->is_object() || !at->contains(name))
      return nullptr;
    at = &(*at)[name];
    i = end == std::string_view::npos ? Path.size() : end;
  }
  return at;
}

bool JsonPathExists(const TJson& Value, std::string_view Path) {
  return Follow(Value, Path) != nullptr;
}

bool JsonReadBool(const TJson& Value, std::string_view Path) {
  const TJson* at = Follow(Value, Path);
  // A missing step reads as false; a caller who must tell it from a stored false can ask
  // JsonPathExists.
  if (!at)
    return false;
  // A JSON null is present but no Boolean, so it throws too.
  if (!at->is_boolean())
    throw std::runtime_error("JSON value at \"" + std::string(Path) + "\" is no Boolean");
  return at->get<bool>();
}

std::string JsonReadText(const TJson& Value, std::string_view Path) {
  const TJson* at = Follow(Value, Path);
  if (!at)
    return {};
  if (!at->is_string())
    throw std::runtime_error("JSON value at \"" + std::string(Path) + "\" is no string");
  return LfToCrLf(at->get_ref<const std::string&>());
}

// ---- XML ------------------------------------------------------------------------------------

namespace {

// One node of the tree, owning its children. Kind decides which fields are filled: elements have
// Name, Attributes and Children, instructions Name and Text, and text and comments just Text.
struct TXmlNode {
  enum class TKind { nkElement, nkText, nkComment, nkInstruction } Kind = TKind::nkElement;
  std::string Name; // element name, or instruction target
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::string Text; // text, comment or instruction data
  std::vector<std::unique_ptr<TXmlNode>> Children;
};

struct TXmlDocument {
  std::string Declaration; // as written back, empty when the text had none
  std::vector<std::unique_ptr<TXmlNode>> Prolog; // comments and instructions before the root
  std::unique_ptr<TXmlNode> Root;
  // Elements started but not yet ended, innermost last. The pointers do not own: Root and the
  // Children lists keep the nodes alive.
  std::vector<TXmlNode*> Open;

  // Hangs a node under the innermost open element. With none open, text is dropped, as only
  // elements hold text.
  void Add(std::unique_ptr<TXmlNode> Node) {
    if (!Open.empty())
      Open.back()->Children.push_back(std::move(Node));
    else if (Node->Kind != TXmlNode::TKind::nkText)
      Prolog.push_back(std::move(Node));
  }
};

} // namespace

static void XMLCALL OnStart(void* Data, const XML_Char* Name, const XML_Char** Attrs) {
  auto* doc = static_cast<TXmlDocument*>(Data);
  auto node = std::make_unique<TXmlNode>();
  node->Name = Name;
  // Expat passes names and values in turn and ends the list with a null pointer, so k moves by
  // two.
  for (int k = 0; Attrs[k]; k += 2)
    node->Attributes.emplace_back(Attrs[k], Attrs[k + 1]);
  // Taken before the move empties node; the address stays valid because moving a unique_ptr does
  // not move the node it owns.
  TXmlNode* raw = node.get();
  if (doc->Open.empty())
    doc->Root = std::move(node);
  else
    doc->Open.back()->Children.push_back(std::move(node));
  doc->Open.push_back(raw);
}

static void XMLCALL OnEnd(void* Data, const XML_Char*) {
  // Expat reports an end only for an element whose start it has reported, so Open is not empty
  // here.
  static_cast<TXmlDocument*>(Data)->Open.pop_back();
}

static void XMLCALL OnText(void* Data, const XML_Char* Text, int Len) {
  auto* doc = static_cast<TXmlDocument*>(Data);
  if (doc->Open.empty())
    return;
  auto& children = doc->Open.back()->Children;
  // Expat may deliver one run of text in several calls, for example around line breaks and
  // entities. Joining them keeps a run in a single node.
  if (!children.empty() && children.back()->Kind == TXmlNode::TKind::nkText) {
    children.back()->Text.append(Text, static_cast<size_t>(Len));
    return;
  }
  auto node = std::make_unique<TXmlNode>();
  node->Kind = TXmlNode::TKind::nkText;
  node->Text.assign(Text, static_cast<size_t>(Len));
  doc->Add(std::move(node));
}

static void XMLCALL OnComment(void* Data, const XML_Char* Text) {
  auto node = std::make_unique<TXmlNode>();
  node->Kind = TXmlNode::TKind::nkComment;
  node->Text = Text;
  static_cast<TXmlDocument*>(Data)->Add(std::move(node));
}

static void XMLCALL OnInstruction(void* Data, const XML_Char* Target, const XML_Char* Text) {
  auto node = std::make_unique<TXmlNode>();
  node->Kind = TXmlNode::TKind::nkInstruction;
  node->Name = Target;
  node->Text = Text;
  static_cast<TXmlDocument*>(Data)->Add(std::move(node));
}

static void XMLCALL OnDeclaration(void* Data, const XML_Char* Version, const XML_Char* Encoding,
                                  int Standalone) {
  std::string decl = "<?xml version=\"" + std::string(Version ? Version : "1.0") + "\"";
  if (Encoding)
    decl += " encoding=\"" + std::string(Encoding) + "\"";
  // Expat passes -1 when the declaration has no standalone part, 0 for "no" and 1 for "yes".
  if (Standalone >= 0)
    decl += std::string(" standalone=\"") + (Standalone ? "yes" : "no") + "\"";
  static_cast<TXmlDocument*>(Data)->Declaration = decl + "?>";
}

// Parses S into a document; nullptr when it is not well-formed. Expat expands no external
// entities, so a text from a server cannot make us read files.
static std::unique_ptr<TXmlDocument> ParseXml(std::string_view S) {
  auto doc = std::make_unique<TXmlDocument>();
  // Naming UTF-8 overrides the encoding in the XML declaration, so text already converted to UTF-8
  // still parses when it names another one. The deleter frees the parser on each way out.
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
      XML_ParserCreate("UTF-8"), &XML_ParserFree);
  if (!parser)
    return nullptr;
  XML_SetUserData(parser.get(), doc.get());
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetCommentHandler(parser.get(), OnComment);
  XML_SetProcessingInstructionHandler(parser.get(), OnInstruction);
  XML_SetXmlDeclHandler(parser.get(), OnDeclaration);
  // The whole text goes in as one final piece, so an element left open is an error and not a wait
  // for more input.
  if (XML_Parse(parser.get(), S.data(), static_cast<int>(S.size()), /*isFinal=*/1) !=
      XML_STATUS_OK)
    return nullptr;
  return doc;
}

bool LooksLikeXml(std::string_view S) {
  std::string_view t = Trim(S);
  // A cheap look without parsing: a fragment with unclosed tags passes too, and only IsValidXml
  // settles whether it is well-formed.
  return t.size() >= 6 && t.front() == '<' && t.find('>') != std::string_view::npos;
}

bool IsValidXml(std::string_view S) {
  // Blanks in front must go before parsing, as Expat rejects an XML declaration that is not at the
  // very start.
  std::string_view t = Trim(S);
  return !t.empty() && t.front() == '<' && ParseXml(t) != nullptr;
}

static std::string Escape(std::string_view S, bool InAttribute) {
  std::string out;
  for (char c : S) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    // Only attribute values are written between double quotes, so only there would a bare quote
    // end the value early.
    case '"': out += InAttribute ? "&quot;" : "\""; break;
    default: out += c;
    }
  }
  return out;
}

static void Serialize(const TXmlNode& Node, std::string& Out) {
  switch (Node.Kind) {
  case TXmlNode::TKind::nkText:
    Out += Escape(Node.Text, false);
    return;
  case TXmlNode::TKind::nkComment:
    // Comments are written raw, because entities are not recognised inside them and escaping would
    // change their text.
    Out += "<!--" + Node.Text + "-->";
    return;
  case TXmlNode::TKind::nkInstruction:
    Out += "<?" + Node.Name + (Node.Text.empty() ? "" : " " + Node.Text) + "?>";
    return;
  case TXmlNode::TKind::nkElement:
    break;
  }
  Out += "<" + Node.Name;
  for (const auto& [name, value] : Node.Attributes)
    Out += " " + name + "=\"" + Escape(value, true) + "\"";
  // The tree does not tell an empty element's two spellings apart, so <a></a> comes back as <a/>.
  if (Node.Children.empty()) {
    Out += "/>";
    return;
  }
  Out += ">";
  for (const auto& child : Node.Children)
    Serialize(*child, Out);
  Out += "</" + Node.Name + ">";
}

std::string ReserializeXml(std::string_view S) {
  auto doc = ParseXml(S);
  if (!doc || !doc->Root)
    return std::string(S);
  // Blanks between declaration, prolog and root are not in the tree, so these parts are written
  // without gaps.
  std::string out = doc->Declaration;
  for (const auto& node : doc->Prolog)
    Serialize(*node, out);
  Serialize(*doc->Root, out);
  return out;
}

// Joins the element's own text, which a comment can split into several nodes: a<!--x-->b gives
// "ab". Text of nested elements is not included.
static std::string ElementText(const TXmlNode& Node) {
  std::string text;
  for (const auto& child : Node.Children)
    if (child->Kind == TXmlNode::TKind::nkText)
      text += child->Text;
  return text;
}

static void Layout(const TXmlNode& Node, int Level, std::string& Out) {
  const std::string indent(static_cast<size_t>(2 * Level), ' ');
  std::string start = indent + "<" + Node.Name;
  for (const auto& [name, value] : Node.Attributes)
    start += " " + name + "=\"" + value + "\"";
  if (Node.Children.empty()) {
    Out += start + "/>\r\n";
    return;
  }
  bool has_elements = false;
  // A child element is what spreads a node over several lines; one with just text stays on its
  // line.
  for (const auto& child : Node.Children)
    has_elements = has_elements || child->Kind == TXmlNode::TKind::nkElement;
  if (!has_elements) {
    Out += start + ">" + std::string(Trim(ElementText(Node))) + "</" + Node.Name + ">\r\n";
    return;
  }
  Out += start + ">\r\n";
  for (const auto& child : Node.Children)
    if (child->Kind == TXmlNode::TKind::nkElement)
      Layout(*child, Level + 1, Out);
  Out += indent + "</" + Node.Name + ">\r\n";
}

std::string FormatXml(std::string_view S) {
  auto doc = ParseXml(S);
  if (!doc)
    return std::string(S);
  if (!doc->Root)
    return {};
  std::string out = "<?xml version=\"1.0\"?>\r\n";
  // This instruction is copied from S as written, not from the tree. The length end + 2 - at takes
  // in the closing "?>"; with no end found, the rest of S is taken.
  if (size_t at = S.find("<?xml-stylesheet"); at != std::string_view::npos) {
    size_t end = S.find("?>", at);
    out += std::string(S.substr(at, end == std::string_view::npos ? end : end + 2 - at)) + "\r\n";
  }
  Layout(*doc->Root, 0, out);
  return out;
}

static void AppendUtf8(std::string& Out, unsigned long Code) {
  // Zero, surrogates and codes past U+10FFFF stand for no usable character and become U+FFFD, the
  // replacement character.
  if (Code == 0 || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
    Code = 0xFFFD;
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    // Upper bits go into the lead byte and the low six into the next: 0xA9 gives 0xC0 | 2 = C2 and
    // 0x80 | 0x29 = A9.
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Code >> 18));
    Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

std::string DecodeXmlText(std::string_view S) {
  // Text that does not look like XML is returned as it is, so an "&lt;" in plain text stays
  // undecoded.
  if (S.empty() || !LooksLikeXml(S))
    return std::string(S);
  static const std::pair<const char*, unsigned long> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
      {"nbsp", 0xA0}, {"copy", 0xA9}, {"reg", 0xAE}};
  std::string out;
  for (size_t i = 0; i < S.size(); ++i) {
    size_t semi = S[i] == '&' ? S.find(';', i) : std::string_view::npos;
    // A semicolon more than 10 bytes on does not belong to this "&". The limit also leaves at most
    // 8 decimal or 7 hex digits, so stoul below cannot overflow.
    if (semi == std::string_view::npos || semi - i > 10) {
      out += S[i];
      continue;
    }
    std::string_view ref = S.substr(i + 1, semi - i - 1);
    bool done = false;
    if (ref.size() > 1 && ref[0] == '#') {
      bool hex = ref[1] == 'x' || ref[1] == 'X';
      std::string digits(ref.substr(hex ? 2 : 1));
      if (!digits.empty() &&
          digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") ==
              std::string::npos) {
        AppendUtf8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
        done = true;
      }
    } else {
      for (const auto& [name, code] : kNamed)
        if (ref == name) {
          AppendUtf8(out, code);
          done = true;
        }
    }
    if (!done) {
      // For an unknown reference just the "&" is copied; the following turns copy the rest, so it
      // survives unchanged.
      out += S[i];
      continue;
    }
    // The loop's own step then passes the semicolon. Decoded characters are not looked at again,
    // so "&amp;lt;" gives "&lt;" and not "<".
    i = semi;
  }
  return out;
}

// ---- Text -----------------------------------------------------------------------------------

std::string HtmlToPlainText(std::string_view S) {
  std::string out;
  for (size_t i = 0; i < S.size();) {
    if (StartsText("<br>", S.substr(i))) {
      out += "\r\n";
      i += 4;
    } else if (StartsText("</br>", S.substr(i))) {
      out += "\r\n";
      i += 5;
    } else {
      out += S[i++];
    }
  }
  size_t open = out.find("<a");
  size_t close = out.find("</a>");
  // The first link goes with its text: "x<a href=1>y</a>z" gives "xz", the 4 being the length of
  // the end tag. Without an end tag behind the start, nothing is erased.
  if (open != std::string::npos && close != std::string::npos && close >= open)
    out.erase(open, close + 4 - open);
  return out;
}

int DigitPosition(std::string_view Order, int Value) {
  // A value outside 0 to the length of Order minus one is returned unchanged.
  if (Value < 0 || static_cast<int>(Order.size()) <= Value)
    return Value;
  int position = 0;
  for (char c : Order) {
    // Other characters take up no position: in "2-0-1" the digit 0 stands at position 1.
    if (c < '0' || c > '9')
      continue;
    if (c - '0' == Value)
      return position;
    ++position;
  }
  return Value;
}

} // namespace orv::Utility::Helper
