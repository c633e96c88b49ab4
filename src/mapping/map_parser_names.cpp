// Owner and object name mapping in definitions: ProcessObjectV2 rewrites the owner parts of
// the names of one definition through the owner map, drops ignored owners, puts the expected
// owner in front of a trigger's table and can force "[dbo]." onto the created object.

#include "mapping/map_parser.h"

#include "core/string_list.h"
#include "core/text_compare.h"
#include "mapping/name_parts.h"
#include "model/map_name.h"
#include "sqltext/lexor.h"

#include <array>

namespace orv {

namespace {

struct TObjectKind {
  const char* Words;
  bool TakesOwner;
};

// Every kind CREATE may be followed by; the created object of a kind that takes an owner gets
// the forced one.
constexpr std::array<TObjectKind, 64> kObjectKinds = {{
    {"AGGREGATE", true},
    {"APPLICATION ROLE", false},
    {"ASSEMBLY", false},
    {"ASYMMETRIC KEY", false},
    {"AVAILABILITY GROUP", false},
    {"BROKER PRIORITY", false},
    {"CERTIFICATE", false},
    {"COLUMNSTORE INDEX", false},
    {"COLUMN ENCRYPTION KEY", false},
    {"COLUMN MASTER KEY", false},
    {"CONTRACT", false},
    {"CREDENTIAL", false},
    {"CRYPTOGRAPHIC PROVIDER", false},
    {"DATABASE", false},
    {"DATABASE AUDIT SPECIFICATION", false},
    {"DATABASE ENCRYPTION KEY", false},
    {"DATABASE SCOPED CREDENTIAL", false},
    {"DEFAULT", true},
    {"ENDPOINT", false},
    {"EVENT NOTIFICATION", false},
    {"EVENT SESSION", false},
    {"EXTERNAL DATA SOURCE", false},
    {"EXTERNAL LIBRARY", false},
    {"EXTERNAL FILE FORMAT", false},
    {"EXTERNAL RESOURCE POOL", false},
    {"EXTERNAL TABLE", true},
    {"FULLTEXT CATALOG", false},
    {"FULLTEXT INDEX", true},
    {"FULLTEXT STOPLIST", false},
    {"FUNCTION", true},
    {"INDEX", true},
    {"LOGIN", false},
    {"MASTER KEY", false},
    {"MESSAGE TYPE", false},
    {"PARTITION FUNCTION", false},
    {"PARTITION SCHEME", false},
    {"PROCEDURE", true},
    {"QUEUE", false},
    {"REMOTE SERVICE BINDING", false},
    {"RESOURCE POOL", false},
    {"ROLE", false},
    {"ROUTE", false},
    {"RULE", true},
    {"SCHEMA", false},
    {"SEARCH PROPERTY LIST", false},
    {"SECURITY POLICY", false},
    {"SELECTIVE XML INDEX", false},
    {"SEQUENCE", true},
    {"SERVER AUDIT", false},
    {"SERVER AUDIT SPECIFICATION", false},
    {"SERVER ROLE", false},
    {"SERVICE", false},
    {"SPATIAL INDEX", true},
    {"STATISTICS", true},
    {"SYMMETRIC KEY", false},
    {"SYNONYM", true},
    {"TABLE", true},
    {"TRIGGER", true},
    {"TYPE", true},
    {"USER", false},
    {"VIEW", true},
    {"WORKLOAD GROUP", false},
    {"XML INDEX", true},
    {"XML SCHEMA COLLECTION", true},
}};

std::vector<std::string_view> KindWords(const TObjectKind& Kind) {
  std::vector<std::string_view> words;
  std::string_view text = Kind.Words;
  while (!text.empty()) {
    const size_t blank = text.find(' ');
    words.push_back(text.substr(0, blank));
    if (blank == std::string_view::npos)
      break;
    text.remove_prefix(blank + 1);
  }
  return words;
}

constexpr const char* kBodyStart[] = {"AS",     "INSTEAD", "AUTHID",  "DECLARE",
                                      "BEGIN",  "IS",      "SELECT",  "UPDATE",
                                      "DELETE", "RETURNS", "SET"};
constexpr const char* kOracleBodyStart[] = {"AS", "BEGIN", "CALL", "DECLARE", "IS"};
constexpr const char* kOnClauseWords[] = {"all", "database", "for", "with", "as", "after"};
constexpr const char* kReplicationClauses[] = {"not for replication ", "not for replication",
                                               "for replication ", "for replication"};

template <size_t N> bool IsOneOf(std::string_view Word, const char* const (&Words)[N]) {
  for (const char* candidate : Words)
    if (SameText(Word, candidate))
      return true;
  return false;
}

std::string JoinParts(const std::vector<std::string>& Parts, size_t From) {
  std::string text;
  for (size_t i = From; i < Parts.size(); ++i) {
    if (i > From)
      text += '.';
    text += Parts[i];
  }
  return text;
}

} // namespace

/// The state of one ProcessObjectV2 call.
class TNameMapper {
public:
  TNameMapper(TMapParser& Parser, const TNameMapArgs& Args) : P(Parser), A(Args) {}

  bool Run(const std::string& Script);

private:
  void Step();
  void Write(std::string_view Text) { P.FProcessedScript += Text; }
  /// The current element as written in the text, with its break.
  std::string Source() const {
    std::string text = P.FSourceElement;
    text += BreakText(P.CurrentBreak());
    return text;
  }
  bool IsSignificant() const;
  bool IsName() const;
  /// Reads up to the next significant element; what lies between goes to Between.
  void ReadSignificant(std::string& Between);
  void OnClause();
  void WithOptions();
  bool ForcedOwner();
  void StartBody();
  std::string MapName(const std::string& Name) const;
  std::string MapOwners(std::vector<std::string> Parts, const std::string& Name) const;
  bool InSchemaList(const std::string& Part) const;

  TMapParser& P;
  const TNameMapArgs& A;
  std::string FExpectedOwner;
  bool FIgnoreAll = false;
  bool FHasCreate = false;
  bool FTriggerSeen = false;
  bool FBodyStarted = false;
  bool FForcePending = false;
  bool FReprocess = false;

public:
  bool HasCreate() const { return FHasCreate; }
};

bool TNameMapper::Run(const std::string& Script) {
  P.FForceBrackets = !A.ForceDBO;
  P.FLang = A.LangFrom;
  P.LoadScript(Script, A.LangFrom);
  // The owner may come quoted; its own characters stay (doubled again when it is written).
  FExpectedOwner = A.ExpectedOwner;
  if (FExpectedOwner.size() >= 2 && FExpectedOwner.front() == P.FLeft &&
      FExpectedOwner.back() == P.FRight) {
    std::string inner;
    const std::string_view quoted(FExpectedOwner.data() + 1, FExpectedOwner.size() - 2);
    for (size_t i = 0; i < quoted.size(); ++i) {
      inner += quoted[i];
      if (quoted[i] == P.FRight && i + 1 < quoted.size() && quoted[i + 1] == P.FRight)
        ++i;
    }
    FExpectedOwner = inner;
  }
  FIgnoreAll = A.IgnoreOwner && A.IgnoreAll && A.SchemaList && !A.SchemaList->Empty();
  FForcePending = TMapParser::IsMappableObject(Script, A.ForceDBO);
  for (;;) {
    // An element read ahead while matching an object kind is handled by the next round.
    if (!FReprocess) {
      if (P.FEOF)
        break;
      P.NextElement();
    }
    FReprocess = false;
    Step();
  }
  P.ReleaseScript();
  return true;
}

bool TNameMapper::IsSignificant() const {
  if (P.FState == TExtractState::exsComment)
    return false;
  // ";" and "=" read as white space, but they are text of their own.
  return P.FState != TExtractState::exsWhiteSpace || P.FToken == ';' || P.FToken == '=';
}

bool TNameMapper::IsName() const {
  return P.FState == TExtractState::exsSymbol || P.FState == TExtractState::exsFunction ||
         P.FState == TExtractState::exsElement;
}

void TNameMapper::ReadSignificant(std::string& Between) {
  for (;;) {
    P.NextElement();
    if (P.FEOF || IsSignificant())
      return;
    // Blanks, line breaks and comments are copied with their breaks, so a line comment keeps
    // the line break that ends it.
    Between += Source();
  }
}

void TNameMapper::Step() {
  const std::string& element = P.FSourceElement;
  if (IsName()) {
    if (!FHasCreate && SameText(element, "create"))
      FHasCreate = true;
    if (FHasCreate && !FTriggerSeen && SameText(element, "trigger"))
      FTriggerSeen = true;
    if (FTriggerSeen && !FBodyStarted && SameText(element, "on")) {
      OnClause();
      return;
    }
    if (!FBodyStarted && SameText(element, "with")) {
      WithOptions();
      return;
    }
    if (FForcePending && FHasCreate && !element.empty() && ForcedOwner())
      return;
    if (!FBodyStarted) {
      const bool starts = A.LangFrom == TProcessStyle::psOracle ? IsOneOf(element, kOracleBodyStart)
                                                                : IsOneOf(element, kBodyStart);
      if (starts)
        StartBody();
    }
    if (element.find('.') != std::string::npos) {
      Write(MapName(element));
      Write(BreakText(P.CurrentBreak()));
      return;
    }
  }
  // Literals, comments and variables are never names: a default of 1.5 stays 1.5.
  Write(Source());
}

void TNameMapper::StartBody() {
  FBodyStarted = true;
  if (A.LangFrom == TProcessStyle::psOracle || A.StripElements != 1)
    return;
  std::string& text = P.FProcessedScript;
  for (const char* clause : kReplicationClauses) {
    const std::string lower = LowerCaseAscii(text);
    const size_t at = lower.find(clause);
    if (at != std::string::npos)
      text.erase(at, std::string_view(clause).size());
  }
}

void TNameMapper::OnClause() {
  Write(Source());
  if (A.IgnoreOwner || FExpectedOwner.empty())
    return;
  std::string between;
  ReadSignificant(between);
  Write(between);
  if (P.FEOF) {
    Write(Source());
    return;
  }
  const std::string element = P.FSourceElement;
  if (!IsName() || IsOneOf(element, kOnClauseWords)) {
    if (SameText(element, "as"))
      StartBody();
    Write(Source());
    return;
  }
  std::string name = element;
  if (SplitDottedName(name).size() == 1)
    name = std::string(1, P.FLeft) + QuoteInner(FExpectedOwner, P.FRight) + P.FRight + "." + name;
  Write(MapName(name));
  Write(BreakText(P.CurrentBreak()));
}

void TNameMapper::WithOptions() {
  Write(Source());
  for (;;) {
    P.NextElement();
    if (P.FEOF) {
      Write(Source());
      return;
    }
    Write(Source());
    if (!IsSignificant())
      continue;
    if (SameText(P.FSourceElement, "encryption") || SameText(P.FSourceElement, "execute"))
      continue;
    return; // the first other option ends the clause; an AS here does not start the body
  }
}

// The object kind named by the current element and the words after it, matched by whole words
// (the first may be shortened, as PROC for PROCEDURE). Handles the created object's name when
// the kind takes a forced owner. False when the element names no kind.
bool TNameMapper::ForcedOwner() {
  std::vector<size_t> candidates;
  for (size_t i = 0; i < kObjectKinds.size(); ++i)
    if (StartsText(P.FSourceElement, KindWords(kObjectKinds[i])[0]))
      candidates.push_back(i);
  if (candidates.empty())
    return false;
  std::string out = Source();
  size_t words = 1;
  int kind = -1;
  bool element_pending = false; // the current element follows the kind's words
  for (;;) {
    std::vector<size_t> longer;
    for (size_t index : candidates) {
      const size_t count = KindWords(kObjectKinds[index]).size();
      if (count == words && kind < 0)
        kind = static_cast<int>(index);
      else if (count > words)
        longer.push_back(index);
    }
    if (longer.empty())
      break;
    std::string between;
    ReadSignificant(between);
    if (P.FEOF) {
      out += between;
      element_pending = true;
      break;
    }
    std::vector<size_t> matching;
    for (size_t index : longer)
      if (SameText(KindWords(kObjectKinds[index])[words], P.FSourceElement))
        matching.push_back(index);
    if (matching.empty()) {
      out += between;
      element_pending = true;
      break;
    }
    out += between + Source();
    candidates = std::move(matching);
    ++words;
    kind = -1;
  }
  Write(out);
  if (kind < 0 || !kObjectKinds[static_cast<size_t>(kind)].TakesOwner) {
    // A kind without an owner (CREATE SCHEMA) settles the object: nothing is forced later.
    if (kind >= 0)
      FForcePending = false;
    FReprocess = element_pending;
    return true;
  }
  FForcePending = false;
  if (!element_pending) {
    std::string between;
    ReadSignificant(between);
    Write(between);
  }
  if (P.FEOF) {
    Write(Source());
    return true;
  }
  // A full-text index has no name of its own: CREATE FULLTEXT INDEX ON t.
  if (IsName() && SplitDottedName(P.FSourceElement).size() == 1 &&
      !SameText(P.FSourceElement, "on"))
    Write("[dbo].");
  Write(Source());
  return true;
}

bool TNameMapper::InSchemaList(const std::string& Part) const {
  if (!A.SchemaList)
    return false;
  const std::string bare = StripQuoteChars(Part);
  for (int i = 0; i < A.SchemaList->Count(); ++i)
    if (SameText(A.SchemaList->Strings(i), bare))
      return true;
  return false;
}

std::string TNameMapper::MapName(const std::string& Name) const {
  std::vector<std::string> parts = SplitDottedName(Name);
  if (parts.size() < 2 || parts.back().empty())
    return Name; // not a whole dotted name (text cut after its ".")
  if (FIgnoreAll) {
    for (size_t i = parts.size() - 1; i-- > 0;)
      if (InSchemaList(parts[i]))
        return JoinParts(parts, i + 1);
    return Name;
  }
  if (A.IgnoreOwner && !FBodyStarted)
    return parts.back();
  return MapOwners(std::move(parts), Name);
}

std::string TNameMapper::MapOwners(std::vector<std::string> Parts, const std::string& Name) const {
  if (!A.MapNames || A.MapNames->Count() == 0)
    return Name;
  for (size_t i = 0; i + 1 < Parts.size(); ++i) {
    const std::string bare = StripQuoteChars(Parts[i]);
    for (int item_idx = 0; item_idx < A.MapNames->Count(); ++item_idx) {
      const TMapNameItem* item = A.MapNames->Item(item_idx);
      if (!SameText(item->SrcName, bare))
        continue;
      if (SameText(item->TgtName, item->SrcName))
        break;
      // A target that is no plain name is quoted too, with its closing character doubled, so
      // that no name in the map can end the quoted part and change the statement.
      const bool quote = item->TgtName.find(' ') != std::string::npos || P.FForceBrackets ||
                         (!Parts[i].empty() && Parts[i][0] == P.FLeft) ||
                         !IsPlainName(item->TgtName);
      Parts[i] = quote ? std::string(1, P.FLeft) + QuoteInner(item->TgtName, P.FRight) + P.FRight
                       : item->TgtName;
      return JoinParts(Parts, 0);
    }
  }
  return Name;
}

bool TMapParser::ProcessObjectV2(const std::string& Script, const TNameMapArgs& Args,
                                 bool* HasCreate) {
  TNameMapper mapper(*this, Args);
  mapper.Run(Script);
  if (HasCreate)
    *HasCreate = mapper.HasCreate();
  return true;
}

} // namespace orv
