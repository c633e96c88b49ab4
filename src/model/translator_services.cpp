/*
 * Forwards translation and type-map requests to function pointers kept in one process-wide table,
 * and removes wrapping brackets from SQL texts. Each forwarding function tests its pointer first
 * and, when it is null, returns the input text, no row, or leaves the map alone. The bracket
 * functions need no installed service: they find the closing partner of the first bracket and cut
 * only when it is the last character.
 */
#include "model/translator_services.h"

namespace orv {

// The table is created on first use, so it can be reached during the start-up of other static
// objects.
static TTranslatorServices& Services() {
  static TTranslatorServices services;
  return services;
}

// The whole table is replaced, so a pointer left null in Value switches that service off again.
void SetTranslatorServices(const TTranslatorServices& Value) { Services() = Value; }

const TTranslatorServices& TranslatorServices() { return Services(); }

std::string CvtSrcToTgtDef(const std::string& Script, TProcessStyle CvtFrom, TProcessStyle CvtTo,
                           const TDataMapList* Maps) {
  if (!Services().CvtSrcToTgtDef)
    return Script;
  return Services().CvtSrcToTgtDef(Script, CvtFrom, CvtTo, Maps);
}

std::string CvtForDefault(const std::string& Script, TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  if (!Services().CvtForDefault)
    return Script;
  return Services().CvtForDefault(Script, CvtFrom, CvtTo);
}

std::string ProcessFromSSTOMySQLDef(bool QuoteIdentifier, const std::string& Script) {
  if (!Services().ProcessFromSSTOMySQLDef)
    return Script;
  return Services().ProcessFromSSTOMySQLDef(QuoteIdentifier, Script);
}

std::string RemoveFuncProcFeatures(const std::string& Script, TObjStyle ObjStyle,
                                   TSQLServerVersion FromLevel, TSQLServerVersion ToLevel,
                                   bool WithEnc) {
  if (!Services().RemoveFuncProcFeatures)
    return Script;
  return Services().RemoveFuncProcFeatures(Script, ObjStyle, FromLevel, ToLevel, WithEnc);
}

void MapfromResource(TDataMapList* Map, const std::string& ListName, TDataMapType ForMapType) {
  // A null Map or a service that is not installed leaves the map's rows as they were.
  if (Map && Services().MapfromResource)
    Services().MapfromResource(Map, ListName, ForMapType);
}

std::optional<TDataItemMap> MapSrc(const TDataMapList* Map, const std::string& SrcValue) {
  if (!Map || !Services().MapSrc)
    return std::nullopt;
  return Services().MapSrc(Map, SrcValue);
}

namespace MappingParser2 {

// The index of the ")" that closes the "(" at Open, skipping quoted text; npos when unbalanced.
static size_t MatchingClose(const std::string& Text, size_t Open) {
  int depth = 0;
  char quote = 0;
  for (size_t i = Open; i < Text.size(); ++i) {
    const char c = Text[i];
    if (quote) {
      // A doubled quote inside a literal needs no special case: in 'it''s' the first of the pair
      // ends the quote and the second opens it again.
      if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '\'' || c == '"')
      quote = c;
    else if (c == '(')
      ++depth;
    else if (c == ')' && --depth == 0)
      return i;
  }
  return std::string::npos;
}

std::string StripOuterBrackets(const std::string& Text) {
  std::string text = Text;
  // Every turn removes two characters, and the size test keeps front() away from an empty text:
  // "()" becomes "" and the loop ends.
  while (text.size() >= 2 && text.front() == '(' && MatchingClose(text, 0) == text.size() - 1)
    text = text.substr(1, text.size() - 2);
  return text;
}

namespace {

// The copy of a default text between its wrapping brackets (see UnwrapDefaultBrackets).
struct TUnwrap {
  const std::string& Text;
  bool Flag;
  std::string Out;
  // An opening bracket is held back here until the next characters show whether it is copied or
  // dropped.
  size_t Pending = std::string::npos; // a "(" not yet copied
  size_t Number = std::string::npos;  // where the number being collected starts
  bool InQuote = false;

  void CopyPending() {
    if (Pending != std::string::npos)
      Out += '(';
    Pending = std::string::npos;
  }
  void CopyNumber(size_t End) {
    if (Number != std::string::npos)
      Out += Text.substr(Number, End - Number);
    Number = std::string::npos;
  }
  void Other(size_t Pos) {
    const char c = Text[Pos];
    if (Number != std::string::npos) {
      const bool close = c == ')';
      if (!close)
        CopyPending();
      CopyNumber(Pos);
      // A bracket pair that holds just a number is dropped when Flag is set. For "((0))" the inner
      // "(" is pending at 1 and the number starts at 2; the ")" at 3 copies "0" and is skipped
      // itself, leaving "0".
      const bool skip = close && Pending != std::string::npos && Flag;
      Pending = std::string::npos;
      if (skip)
        return;
      Handle(Pos);
      return;
    }
    CopyPending();
    Out += c;
  }
  void Handle(size_t Pos) {
    const char c = Text[Pos];
    if (c == '(') {
      if (Pending != std::string::npos) {
        // A second "(" shows that the pending one wraps more than a number, so it is copied with
        // whatever followed it, and the new one becomes pending.
        Out += Text.substr(Pending, Pos - Pending);
        Number = std::string::npos; // the number went with the text
      } else {
        CopyNumber(Pos);
      }
      Pending = Pos;
      return;
    }
    const bool digit = c >= '0' && c <= '9';
    if (digit || c == '.') {
      if (InQuote) {
        CopyPending();
        Out += c;
        return;
      }
      // Later digits and the point only extend the number, so "1.5" is copied in one piece when it
      // ends.
      if (Number != std::string::npos)
        return;
      if (!digit) {
        CopyPending(); // a "(" before a bare "." is kept, not lost
        Out += c;
        return;
      }
      // Without Flag the bracket before a number is copied at once, so none is pending at the ")"
      // and that is copied too: "((0))" gives "(0)".
      if (Pending != std::string::npos && Pending + 1 == Pos && !Flag)
        CopyPending();
      Number = Pos;
      return;
    }
    if (c == '\'')
      InQuote = !InQuote;
    Other(Pos);
  }
};

} // namespace

std::string UnwrapDefaultBrackets(const std::string& Text, bool Flag) {
  if (Text.size() < 2 || Text.front() != '(')
    return Text;
  // Only a wrapper is taken off: in "(1)+(2)" the first bracket closes early, and cutting the
  // outer characters would break the expression.
  if (MatchingClose(Text, 0) != Text.size() - 1)
    return Text;
  TUnwrap unwrap{Text, Flag, {}};
  const size_t last = Text.size() - 1;
  size_t pos = 1;
  for (; pos < last; ++pos) {
    // The copy ends at an embedded NUL character.
    if (Text[pos] == '\0')
      break;
    unwrap.Handle(pos);
  }
  // A number that runs up to the wrapper's end is still uncopied here: for "(42)" it starts at 1,
  // pos is 3, and "42" is added.
  unwrap.CopyNumber(pos);
  return unwrap.Out;
}

} // namespace MappingParser2

} // namespace orv
