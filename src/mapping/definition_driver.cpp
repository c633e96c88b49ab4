// The translator's entry points over whole module definitions: the translation driver with its
// dispatch by object word, the fix-up of the name in a CREATE header, and the star test of a
// view's select list.

#include "mapping/map_parser.h"
#include "mapping/concat_pipes.h"

#include "core/text_compare.h"
#include "db/dialect_traits.h"
#include "mapping/data_map_list.h"
#include "mapping/name_parts.h"
#include "sqltext/lexor.h"

#include <array>
#include <memory>
#include <stdexcept>

namespace orv {

namespace {

// Releases the parser's script however the entry point is left.
class TScriptRelease {
public:
  // The reference is not owned, so the parser must outlive the guard. Entry points declare it
  // before LoadScript, which covers an exception thrown there too.
  explicit TScriptRelease(TMapParser& Parser) : FParser(Parser) {}
  ~TScriptRelease() { FParser.ReleaseScript(); }
  TScriptRelease(const TScriptRelease&) = delete;
  TScriptRelease& operator=(const TScriptRelease&) = delete;

private:
  TMapParser& FParser;
};

} // namespace

static bool IsSSStyle(TProcessStyle Style) {
  return Style == TProcessStyle::psSQLServer || Style == TProcessStyle::psDefault;
}

// The built-in data-type table of a direction; nothing for a source without one.
static std::optional<TDataMapType> DataTableOf(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  const bool to_mysql = CvtTo == TProcessStyle::psMySQL;
  const bool to_ss = CvtTo == TProcessStyle::psSQLServer;
  if (IsSSStyle(CvtFrom))
    return to_mysql ? TDataMapType::fmtSSMY : TDataMapType::fmtSSOR;
  if (CvtFrom == TProcessStyle::psMySQL)
    return to_ss ? TDataMapType::fmtMYSS : TDataMapType::fmtMYOR;
  if (CvtFrom == TProcessStyle::psOracle)
    return to_ss ? TDataMapType::fmtORSS : TDataMapType::fmtORMY;
  return std::nullopt;
}

/// A line comment written without a blank after its dashes, as MySQL needs one ("--x").
static bool NeedsCommentBlank(std::string_view Comment) {
  // The size test leaves a bare "--" alone; "--x" and "---" pass, "-- x" does not.
  return Comment.size() > 2 && Comment.substr(0, 2) == "--" && Comment.substr(0, 3) != "-- ";
}

std::string TMapParser::CvtSrcToTgtDef(const std::string& Script, TProcessStyle CvtFrom,
                                       TProcessStyle CvtTo, const TMapName* MapNames,
                                       const TStringList* ASchemaList) {
  TScriptRelease release(*this);
  LoadScript(Script, CvtFrom);
  FRemarks.clear();
  FTopReread = false;
  FNoDefinition = false;
  CvtMapList = MapNames;
  CvtOwnerList = ASchemaList;
  // The map lives for this call only. TMapReset is declared after it and so is destroyed before
  // it, which takes the parser's pointer away while the map still exists, also when a converter
  // throws.
  auto data_map = std::make_unique<TDataMapList>(CvtFrom);
  FDataMapList = data_map.get();
  struct TMapReset {
    TMapParser& P;
    ~TMapReset() { P.SetDataMapList(nullptr); }
  } reset{*this};
  FProcessedScript.clear();
  FHoldStr.clear();
  std::string header;
  bool create_seen = false;
  if (const auto table = DataTableOf(CvtFrom, CvtTo)) {
    LoadFuncsFor(CvtFrom, CvtTo);
    FDataMapList->MapfromResource({}, *table);
  } else {
    // Function rows loaded for an earlier script's direction must not apply to this one.
    MasterFuncMap.Clear();
  }
  bool dropped_header = false;
  for (;;) {
    NextElement();
    if (FToken == 0 || FEOF)
      break;
    if (FToken == tkWhiteSpace || FToken == tkLineComment || FToken == tkBlockComment) {
      // Before CREATE, blanks and comments go to the header. After it they collect in FHoldStr,
      // which this function does not add to the result itself.
      if (CvtTo == TProcessStyle::psMySQL && FToken == tkLineComment &&
          NeedsCommentBlank(FElement))
        FElement = "-- " + FElement.substr(2);
      (create_seen ? FHoldStr : header) += WrittenElement();
      continue;
    }
    if (!create_seen && SameText(FElement, "create")) {
      create_seen = true;
      header += WrittenElement();
      continue;
    }
    // Taken before the call, because a converter may read on and FElement would then hold another
    // word.
    const bool view_for_oracle =
        CvtTo == TProcessStyle::psOracle && SameText(FElement, "view");
    // Tried before CREATE as well, so ALTER PROCEDURE reaches its converter with ALTER already in
    // the header.
    if (ConvertByObjectWord(FElement, CvtFrom, CvtTo)) {
      // The Oracle view writer writes its own CREATE OR REPLACE FORCE VIEW ... AS: it takes
      // the query alone.
      dropped_header = view_for_oracle;
      break;
    }
    // Words no converter took: those before CREATE are kept, while those between CREATE and the
    // object word, such as OR REPLACE, are dropped, apart from AS, BEGIN and IS.
    if (!create_seen || SameText(FElement, "as") || SameText(FElement, "begin") ||
        SameText(FElement, "is"))
      header += WrittenElement();
  }
  // If the flag was set during the walk, the header collected so far is discarded too and the
  // caller gets an empty string.
  if (FNoDefinition)
    return {};
  std::string result = dropped_header ? FProcessedScript : header + FProcessedScript;
  if (CvtFrom == TProcessStyle::psOracle && CvtTo == TProcessStyle::psMySQL)
    result = ConcatPipesToMySQL(result);
  return result;
}

// The converter's answer is passed on: true ends the driver's loop, false makes it treat Word as
// an ordinary header word. Word refers to the driver's FElement, which a converter may overwrite,
// so each branch returns at once and no test follows a converter.
bool TMapParser::ConvertByObjectWord(const std::string& Word, TProcessStyle CvtFrom,
                                     TProcessStyle CvtTo) {
  if (SameText(Word, "view"))
    return CvtTo == TProcessStyle::psOracle ? CvtViewToOracle(CvtFrom, CvtTo)
                                            : CvtView(CvtFrom, CvtTo);
  if (SameText(Word, "trigger"))
    return CvtTrigger(CvtFrom, CvtTo);
  if (SameText(Word, "procedure") || SameText(Word, "proc"))
    return CvtProcFunc(CvtFrom, CvtTo, /*IsFunction=*/false);
  if (SameText(Word, "function") || SameText(Word, "func"))
    return CvtProcFunc(CvtFrom, CvtTo, /*IsFunction=*/true);
  if (SameText(Word, "type"))
    return CvtType(CvtFrom, CvtTo);
  return false;
}

// ---- name fix-up ----

static constexpr std::array<std::string_view, 8> kFixUpObjectWords = {
    "assembly", "func", "function", "proc", "procedure", "trigger", "type", "view"};

static bool IsFixUpObjectWord(std::string_view Word) {
  for (std::string_view word : kFixUpObjectWords)
    if (SameText(word, Word))
      return true;
  return false;
}

// Owner.Name as the SQL Server dialect row quotes a name; an empty owner gives the name alone,
// since "[]" names no schema and would not parse.
static std::string BracketedName(std::string_view Owner, std::string_view Name) {
  const std::string name = db::QuoteScriptIdentifierFor(db::TDbProvider::dpSQLServer, Name);
  if (Owner.empty())
    return name;
  return db::QuoteScriptIdentifierFor(db::TDbProvider::dpSQLServer, Owner) + "." + name;
}

// Copies the script element by element: everything up to and including the module name goes to
// header, the rest to FProcessedScript, and the two are joined at the end.
std::string TMapParser::DefinitionNameFixUp(const std::string& Script,
                                            const std::string& ExpectedName,
                                            const std::string& ExpectedOwner) {
  FProcessedScript.clear();
  std::string header;
  try {
    TScriptRelease release(*this);
    LoadScript(Script, TProcessStyle::psSQLServer);
    bool handled = false;
    for (;;) {
      NextElement();
      if (FEOF)
        break;
      if (handled) {
        FProcessedScript += WrittenElement();
        continue;
      }
      header += WrittenElement();
      const bool word =
          FState == TExtractState::exsSymbol || FState == TExtractState::exsElement;
      if (!word || !IsFixUpObjectWord(FElement))
        continue;
      handled = true;
      // The name step: the first name after the object word decides.
      for (;;) {
        NextElement();
        if (FEOF)
          break;
        if (FState == TExtractState::exsSymbol || FState == TExtractState::exsFunction ||
            FState == TExtractState::exsElement) {
          // Quotes are stripped so that [dbo].[p1] compares equal to dbo.p1. With those expected
          // values P1 alone also stays as written, while old.p1 becomes [dbo].[p1]; the break
          // behind the name is added again because only the name itself is replaced.
          const std::string bare = StripQuoteChars(FElement);
          if (SameText(bare, ExpectedOwner + "." + ExpectedName) ||
              SameText(bare, ExpectedName))
            header += WrittenElement();
          else
            header += BracketedName(ExpectedOwner, ExpectedName) +
                      std::string(BreakText(CurrentBreak()));
          break;
        }
        // Blanks and comments ahead of the name are kept; a literal ends the step with no name
        // replaced.
        header += WrittenElement();
        if (FState == TExtractState::exsLiteral)
          break;
      }
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
  return header + FProcessedScript;
}

// ---- star test ----

bool TMapParser::HasStar(const std::string& Script, TProcessStyle CvtFrom) {
  TScriptRelease release(*this);
  LoadScript(Script, CvtFrom);
  // The test covers the stretch from the first SELECT to the next FROM: "create view v as select *
  // from t" gives true at the star, "select a from t" gives false at FROM.
  bool in_select = false;
  for (;;) {
    NextElement();
    if (FEOF)
      return false;
    // Elements in other states, such as literals, are skipped, so a star or FROM within them does
    // not count.
    if (FState != TExtractState::exsSymbol && FState != TExtractState::exsElement)
      continue;
    if (!in_select) {
      in_select = SameText(FElement, "select");
      continue;
    }
    if (SameText(FElement, "from"))
      return false;
    if (TokenText() == "*")
      return true;
  }
}

} // namespace orv
