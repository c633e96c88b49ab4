#pragma once
// What the dialect families use of the SQL text layer's translator: definitions, expressions
// and procedure headers rewritten between dialects, and data-type map lookups.
//
// The translator sits above the model, so the model only calls through these services, which
// the program installs at start-up. Until then every rewrite returns its input unchanged and
// no data-type row is found, so conversions keep the source text as it stands.

#include "core/core_types.h"
#include "model/data_map.h"

#include <optional>
#include <string>

namespace orv {

/// The kind of routine whose header features are removed.
ORV_ENUM(TObjStyle, osProc, osFunc, osTrigger, osOther)

/// The direction of a built-in data-type map, source first (the 25 forms are SQL Server 2025).
ORV_ENUM(TDataMapType, fmtMYSS, fmtSSMY, fmtSSOR, fmtORSS, fmtORMY, fmtMYOR, fmtMYSS25,
         fmtSSMY25)

struct TTranslatorServices {
  /// A view, procedure, function or trigger definition translated from one dialect into
  /// another, with the name maps and schema names of Maps (the target schema's map; may be nil).
  std::string (*CvtSrcToTgtDef)(const std::string& Script, TProcessStyle CvtFrom,
                                TProcessStyle CvtTo, const TDataMapList* Maps) = nullptr;
  /// A SQL Server expression in MySQL syntax.
  std::string (*ProcessFromSSTOMySQLDef)(bool QuoteIdentifier, const std::string& Script) =
      nullptr;
  /// A routine definition without the header features of FromLevel that ToLevel lacks.
  std::string (*RemoveFuncProcFeatures)(const std::string& Script, TObjStyle ObjStyle,
                                        TSQLServerVersion FromLevel, TSQLServerVersion ToLevel,
                                        bool WithEnc) = nullptr;
  /// Fills Map with the rows of a built-in resource for one direction.
  void (*MapfromResource)(TDataMapList* Map, const std::string& ListName,
                          TDataMapType ForMapType) = nullptr;
  /// The first data-type row of Map for a source type text (lower-cased, trimmed, cut before
  /// "("), or nothing.
  std::optional<TDataItemMap> (*MapSrc)(const TDataMapList* Map, const std::string& SrcValue) =
      nullptr;
  /// A column default or check text in the target dialect.
  std::string (*CvtForDefault)(const std::string& Script, TProcessStyle CvtFrom,
                               TProcessStyle CvtTo) = nullptr;
};

void SetTranslatorServices(const TTranslatorServices& Services);
const TTranslatorServices& TranslatorServices();

std::string CvtSrcToTgtDef(const std::string& Script, TProcessStyle CvtFrom, TProcessStyle CvtTo,
                           const TDataMapList* Maps);
/// Default values and check clauses are copied between dialects unconverted.
std::string CvtForDefault(const std::string& Script, TProcessStyle CvtFrom, TProcessStyle CvtTo);
std::string ProcessFromSSTOMySQLDef(bool QuoteIdentifier, const std::string& Script);
std::string RemoveFuncProcFeatures(const std::string& Script, TObjStyle ObjStyle,
                                   TSQLServerVersion FromLevel, TSQLServerVersion ToLevel,
                                   bool WithEnc);
void MapfromResource(TDataMapList* Map, const std::string& ListName, TDataMapType ForMapType);
std::optional<TDataItemMap> MapSrc(const TDataMapList* Map, const std::string& SrcValue);

namespace MappingParser2 {
/// Removes the parentheses SQL Server puts around a default-value text, keeping quoted text and
/// the parentheses of inner calls: "((0))" gives "0" ("(0)" with Flag false), "((-1))" gives
/// "(-1)", "(getdate())" gives "getdate()". A text of
/// fewer than two characters, or one that does not start with "(", comes back unchanged.
std::string UnwrapDefaultBrackets(const std::string& Text, bool Flag = true);
/// Text without every pair of parentheses that wraps all of it: "((-1))" gives "-1",
/// "(('a'))" gives "'a'", "(1)+(2)" stays.
std::string StripOuterBrackets(const std::string& Text);
} // namespace MappingParser2

} // namespace orv
