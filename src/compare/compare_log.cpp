// The diagnostic compare log: why objects were found different, with the values as the
// comparer saw them, bounded so that a large schema cannot make it grow without limit.

#include "compare/compare_engine.h"

#include "core/diagnostics.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/schema.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

namespace orv {

namespace {

// Counted in list entries, header included: the seven header lines of a fresh list leave room for
// 9993 differences. The limit line is then added on top, so the list stops at 10001 entries.
constexpr int kLogLimit = 10000;
// SaveLogData recognises this exact text as the last entry to tell that the limit was already
// noted.
const char* const kLimitLine = "Diagnostic log limit reached; additional differences were omitted.";

// Returns UTF-8 because a separator need not be ASCII; some locales group digits with a no-break
// space.
std::string SymbolOf(const icu::DecimalFormatSymbols& Symbols,
                     icu::DecimalFormatSymbols::ENumberFormatSymbol Which) {
  std::string text;
  Symbols.getConstSymbol(Which).toUTF8String(text);
  return text;
}

// Puts a type number, fixed for each alternative, before the value so that equal-looking values
// stay apart: the integer 42 gives "type=20 value=42", the string "42" gives "type=258 value=42".
std::string VariantLogText(const TVariant& Value) {
  struct TVisit {
    std::string operator()(const TVarEmpty&) const { return "type=0 value=<empty>"; }
    std::string operator()(const TVarNull&) const { return "type=1 value=<null>"; }
    std::string operator()(bool V) const {
      return fmt::format("type=11 value={}", V ? "True" : "False");
    }
    std::string operator()(int64_t V) const { return fmt::format("type=20 value={}", V); }
    std::string operator()(double V) const { return fmt::format("type=5 value={}", V); }
    std::string operator()(const std::string& V) const {
      return fmt::format("type=258 value={}", V);
    }
  };
  return std::visit(TVisit{}, Value.Storage());
}

std::string PropertyLogText(const TObject& Object, const TPropInfo& Prop) {
  switch (Prop.Kind()) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkInt64:
    return std::to_string(Prop.GetOrd(Object));
  case TTypeKind::tkEnumeration: {
    const int64_t value = Prop.GetOrd(Object);
    const TEnumInfo* info = Prop.Type().Enum();
    // The range is checked before NameOf is called. A value of 9 in an enumeration of 5 has no
    // name and is logged as plain "9"; a named value is logged as the name with its number in
    // parentheses.
    const std::string name = info && value >= 0 && value < info->Count()
                                 ? info->NameOf(value)
                                 : std::string();
    return name.empty() ? std::to_string(value) : fmt::format("{} ({})", name, value);
  }
  case TTypeKind::tkFloat:
    return fmt::format("{}", Prop.GetFloat(Object));
  case TTypeKind::tkString:
  case TTypeKind::tkLString:
  case TTypeKind::tkWString:
  case TTypeKind::tkUString:
    return Prop.GetStr(Object);
  case TTypeKind::tkVariant:
    return VariantLogText(Prop.GetVariant(Object));
  // Kinds without a text form here give an empty string, which the log shows as "".
  default:
    return {};
  }
}

// A null object gives an empty name, which SaveLogData takes as the cue to try the target item
// instead.
std::string LogObjectName(const TObject* Object) {
  if (!Object)
    return {};
  if (const auto* basic = dynamic_cast<const TBasicObject*>(Object)) {
    std::string name = basic->DisplayName();
    if (!name.empty())
      return name;
  }
  return Object->ClassName();
}

} // namespace

// Keeps each value on one line of the log. The backslash is escaped too, so a real line break
// (written \n) differs from a backslash followed by the letter n (written \\n).
std::string EscapeLogValue(const std::string& S) {
  std::string out;
  out.reserve(S.size() + 2);
  for (char c : S) {
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      out += c;
    }
  }
  // The length is measured in bytes after escaping, so a value full of line breaks reaches the
  // limit at about half its original size.
  if (out.size() > 2000) {
    // Never cut inside a UTF-8 sequence.
    size_t cut = 2000;
    // Bytes of the form 10xxxxxx continue a character. If a three-byte character occupies bytes
    // 1999 to 2001, out[2000] is such a byte, cut steps back to 1999 and the whole character is
    // dropped.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
      --cut;
    out = out.substr(0, cut) + "...<truncated>";
  }
  return "\"" + out + "\"";
}

// Both schemas must be set before this call, as they are dereferenced unchecked; missing compare
// options are logged as False.
void TCompareEngine::WriteLogHeader() {
  if (!FLogFile)
    FLogFile = std::make_unique<TStringList>();
  const std::string locale_name = UserCollator().LocaleName();
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(icu::Locale(locale_name.c_str()), status);
  std::string decimal = ".";
  std::string thousand = ",";
  // U_SUCCESS also accepts ICU warnings, such as falling back to default locale data. Only a real
  // failure leaves the preset "." and ",".
  if (U_SUCCESS(status)) {
    decimal = SymbolOf(symbols, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    thousand = SymbolOf(symbols, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
  }
  FLogFile->Add("SQL Larch comparison diagnostic log");
  FLogFile->Add(fmt::format("Source schema: {}; server version: {}; original level: {}",
                            FSourceSchema->ClassName(), FSourceSchema->ServerVersion,
                            FSourceSchema->OriginalSchemaLevel));
  FLogFile->Add(fmt::format("Target schema: {}; server version: {}; original level: {}",
                            FTargetSchema->ClassName(), FTargetSchema->ServerVersion,
                            FTargetSchema->OriginalSchemaLevel));
  FLogFile->Add(fmt::format("Compare higher features: {}",
                            FCompareOptions && FCompareOptions->CompareHigherFeatures ? "True"
                                                                                       : "False"));
  // Linux has no numeric locale identifier: the name of the locale stands in its place.
  FLogFile->Add(fmt::format("Locale ID: {}; decimal separator: {}; thousand separator: {}",
                            locale_name, decimal, thousand));
  FLogFile->Add("Values below are the normalized values presented to the comparer.");
  FLogFile->Add("");
}

// Src and Tgt are taken by value because empty ones are filled in here from the properties. A
// caller that has already normalized a value passes it, and that text is logged as given.
void TCompareEngine::SaveLogData(const TPropInfo* PropInfoS, const TPropInfo* PropInfoT,
                                 const std::string& ListName, std::string Src, std::string Tgt,
                                 const TObject* SourceItem, const TObject* TargetItem) {
  try {
    if (!FLogFile)
      FLogFile = std::make_unique<TStringList>();
    // Tested before any property is read, so calls past the limit cost little.
    if (FLogFile->Count() >= kLogLimit) {
      if (FLogFile->Strings(FLogFile->Count() - 1) != kLimitLine)
        FLogFile->Add(kLimitLine);
      return;
    }
    std::string object = LogObjectName(SourceItem);
    if (object.empty())
      object = LogObjectName(TargetItem);
    const std::string property =
        PropInfoS ? PropInfoS->Name() : (PropInfoT ? PropInfoT->Name() : std::string());
    // Empty means "not supplied": the value is read from the object. A property that really is
    // empty still ends up as "".
    if (Src.empty() && PropInfoS && SourceItem)
      Src = PropertyLogText(*SourceItem, *PropInfoS);
    if (Tgt.empty() && PropInfoT && TargetItem)
      Tgt = PropertyLogText(*TargetItem, *PropInfoT);
    // One descriptor is enough for a full line; with neither, only the context in ListName is
    // written.
    if (PropInfoS || PropInfoT)
      FLogFile->Add(fmt::format(
          "Difference | Group={} | Object={} | Property={} | Source={} | Target={}",
          EscapeLogValue(ListName), EscapeLogValue(object), EscapeLogValue(property),
          EscapeLogValue(Src), EscapeLogValue(Tgt)));
    else
      FLogFile->Add("Object difference | Context=" + EscapeLogValue(ListName));
  } catch (const std::exception&) {
    // A log line that cannot be written is lost; logging never fails a compare.
    AddCaughtDiagnostic("compare", "A line of the comparison log could not be written");
  }
}

} // namespace orv
