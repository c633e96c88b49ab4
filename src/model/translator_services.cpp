#include "model/translator_services.h"

namespace orv {

static TTranslatorServices& Services() {
  static TTranslatorServices services;
  return services;
}

void SetTranslatorServices(const TTranslatorServices& Value) { Services() = Value; }

const TTranslatorServices& TranslatorServices() { return Services(); }

std::string CvtSrcToTgtDef(const std::string& Script, TProcessStyle CvtFrom, TProcessStyle CvtTo,
                           const TDataMapList* Maps) {
  if (!Services().CvtSrcToTgtDef)
    return Script;
  return Services().CvtSrcToTgtDef(Script, CvtFrom, CvtTo, Maps);
}

std::string CvtForDefault(const std::string& Script, TProcessStyle, TProcessStyle) {
  return Script;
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
    char c = Text[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i;
    }
  }
  return std::string::npos;
}

std::string UnwrapDefaultBrackets(const std::string& Text, bool) {
  std::string text = Text;
  while (text.size() >= 2 && text.front() == '(' && MatchingClose(text, 0) == text.size() - 1)
    text = text.substr(1, text.size() - 2);
  return text;
}

} // namespace MappingParser2

} // namespace orv
