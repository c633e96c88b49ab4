#pragma once
// TLoadXML: reads the XML files the object writer makes into a light tree of TXMLItem nodes,
// with a preview mode that reads only the head and the tail of a snapshot.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace orv {

class TLarchStream;

/// One element of the tree. The tree owns every node; the links never own.
struct TXMLItem {
  /// The element name; the text lives in the parser's pool of names, which outlives the tree.
  std::string_view NodeName;
  /// The text of a leaf element, entities decoded; empty for elements with child elements.
  std::string NodeContent;
  /// The start tag's attributes as `name="value"` parts joined by one blank.
  std::string NodeAttr;
  bool IsClosed = false;
  TXMLItem* Parent = nullptr;
  TXMLItem* Child = nullptr;
  TXMLItem* Prev = nullptr;
  TXMLItem* Next = nullptr;
};
using PXMLItem = TXMLItem*;

/// The settings of a snapshot preview.
struct TLarchPreview {
  /// The start tag at which a preview stops reading the body.
  std::string FirstBreakToken = "tables";
  /// How many bytes at the end of the file a preview reads.
  int32_t EndTextSz = 512;
  /// The element whose end tag the preview looks for in that tail.
  std::string EndFindToken = "schema";
  /// The root element.
  std::string EndFillToken = "Snapshot";
  bool FoundEndFind = false;
  bool IsPreview = false;
};

/// Limits that keep a hostile file from exhausting the stack or memory.
inline constexpr int kMaxXMLDepth = 256;
inline constexpr size_t kMaxXMLAttributeText = 64 * 1024;
/// An element name: the writer's names are property and class names of a few dozen bytes.
inline constexpr size_t kMaxXMLElementName = 1024;
/// The text of an element that holds a name, an owner or a file name (an element whose name
/// ends in "Name", case ignored, or is "Owner"): no server takes an identifier of more than a
/// few hundred bytes, and no path is longer than 4096. One such value is copied into many
/// places on its way into a schema, so a far longer one is refused here.
inline constexpr size_t kMaxXMLNameText = 64 * 1024;
/// The text of any other element (definitions, comments): far above any real definition.
inline constexpr size_t kMaxXMLText = 64 * 1024 * 1024;
/// Bytes the XML parser may be given past the start of the markup it is in before it reports
/// anything: far above the longest start tag the limits above let through. A longer piece (a
/// huge name, a comment) is refused, as the parser would otherwise rescan it from its start
/// with every piece of the file it is given.
inline constexpr int64_t kMaxXMLMarkup = 1024 * 1024;
/// The limit of the text of the element Name.
size_t MaxXMLTextLength(std::string_view ElementName);

class TLoadXML {
public:
  TLoadXML();
  ~TLoadXML();
  TLoadXML(const TLoadXML&) = delete;
  TLoadXML& operator=(const TLoadXML&) = delete;

  /// Opens the file for reading; on failure ErrorMsg names the file and the reason.
  void LoadFromFile(const std::filesystem::path& ScriptFilename);
  /// Reads from a stream the caller owns and keeps alive until LoadXML returns.
  void LoadFromStream(TLarchStream& AStream);
  /// Builds the tree; false with ErrorMsg set when the input is empty, malformed, too deep or
  /// could not be opened.
  bool LoadXML();

  /// Frees the tree; TopNode becomes nil.
  void ClearNodes();
  /// ClearNodes, then closes the input.
  void CleanUp();

  PXMLItem TopNode() const { return FTopNode; }
  const std::string& ErrorMsg() const { return FErrorMsg; }

  /// Decode entities in element texts (the XML parser always does; kept for callers that ask).
  bool ApplyXMLConvert = true;
  /// Snapshot preview: stop at the table list and read the header from the end of the file.
  bool WithPreview = false;
  TLarchPreview Preview;

  /// The state of one parse and the node factory, for the parser's callbacks.
  struct TParseState;
  TXMLItem* NewNode(TXMLItem* Parent, std::string_view Name);
  /// Forgets the last-child record of an element that was closed.
  void CloseNode(const TXMLItem* Node) { FLastChild.erase(Node); }

private:
  bool ParseBody(TParseState& State, const char* Encoding);
  bool ReadTail(TParseState& State);
  void Fail(const std::string& What);

  std::deque<TXMLItem> FNodes;
  // Element names repeat by the thousand; each distinct one is kept once.
  std::unordered_set<std::string> FNames;
  // The last child of each element that is still open, so that appending is constant time.
  std::unordered_map<const TXMLItem*, TXMLItem*> FLastChild;
  PXMLItem FTopNode = nullptr;
  std::string FErrorMsg;
  std::string FFileName;
  std::unique_ptr<TLarchStream> FOwnStream;
  TLarchStream* FStream = nullptr;
};

/// Makes the next piece of a file ready for the XML parser: Held (an entity reference the piece
/// before left open) goes first, the named entities in any letter case are lower-cased, and an
/// entity reference this piece does not close yet moves to Held (unless the piece is the Last).
void PrepareXMLChunk(std::string& Chunk, std::string& Held, bool Last);
/// PrepareXMLChunk for a piece in the parser's own buffer, with the caller having put Held in
/// front of it already: lowers the entities in place and returns the length to parse now; an
/// entity reference left open at the end goes to Held.
size_t PrepareXMLBuffer(char* Data, size_t Size, std::string& Held, bool Last);

/// Escapes an element text: "&", "<", ">", CR and LF become "&amp;", "&lt;", "&gt;", "&#13;"
/// and "&#10;"; everything else is kept.
std::string XmlEscape(std::string_view Text);
/// XmlEscape(Text) appended to Out.
void AppendXmlEscaped(std::string& Out, std::string_view Text);

/// Decodes the entities of a text: the five named entities in any letter case and decimal or
/// hexadecimal character references. Anything that is no entity is kept as written, so a
/// literal "&#13;" that was written as "&amp;#13;" comes back as those five characters.
std::string XmlUnescape(std::string_view Text);

} // namespace orv
