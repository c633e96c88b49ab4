// Removal of the header features a SQL Server routine has at a newer server level than the one
// it is scripted for: WITH options, READONLY table parameters of functions, BEGIN ATOMIC.

#include "mapping/map_parser.h"

#include "core/text_compare.h"
#include "sqltext/lexor.h"

#include <array>
#include <stdexcept>

namespace orv {

static bool IsOneOf(TSQLServerVersion Level, std::initializer_list<TSQLServerVersion> Set) {
  for (TSQLServerVersion member : Set)
    if (member == Level)
      return true;
  return false;
}

static bool IsReadOnlyLevel(TSQLServerVersion Level) {
  using enum TSQLServerVersion;
  return IsOneOf(Level, {sv10, svAZ12, sv11, sv14, sv16, sv17, sv19, sv22, sv25});
}

static bool IsAtomicLevel(TSQLServerVersion Level) {
  using enum TSQLServerVersion;
  return IsOneOf(Level, {svAZ12, sv14, sv16, sv17, sv19, sv22, sv25});
}

static bool IsOptionRemovalLevel(TSQLServerVersion Level) {
  using enum TSQLServerVersion;
  return IsOneOf(Level, {sv8, sv9, sv10, svAZ12});
}

static constexpr std::array<std::string_view, 11> kBodyStartWords = {
    "as", "instead", "authid", "declare", "begin", "is", "select", "update", "delete",
    "returns", "set"};

static bool IsBodyStartWord(std::string_view Word) {
  for (std::string_view word : kBodyStartWords)
    if (SameText(word, Word))
      return true;
  return false;
}

// Cuts a "," (and the blanks after it) that ended the kept text: the option after it went.
static void CutTrailingComma(std::string& Kept, TTokenBreak RemovedBreak) {
  size_t end = Kept.size();
  while (end > 0 && (Kept[end - 1] == ' ' || Kept[end - 1] == '\t'))
    --end;
  if (end == 0 || Kept[end - 1] != ',')
    return;
  Kept.resize(end - 1);
  if (RemovedBreak != TTokenBreak::tbCRLF && RemovedBreak != TTokenBreak::tbLF)
    Kept += ' ';
}

std::string TMapParser::RemoveFuncProcFeatures(const std::string& Script, TObjStyle ObjStyle,
                                               TSQLServerVersion FromLevel,
                                               TSQLServerVersion ToLevel, bool WithEnc) {
  struct TRelease {
    TMapParser& P;
    ~TRelease() { P.ReleaseScript(); }
  } release{*this};
  try {
    FRemarks.clear();
    FLang = TProcessStyle::psSQLServer;
    LoadScript(Script, TProcessStyle::psSQLServer);
    bool body = false;
    bool is_function = false;
    bool create_seen = false;
    int count = 0;
    // The WITH list before the body: options the older level lacks go, with their commas.
    const auto with_step = [&] {
      const std::string head = WrittenElement();
      std::string kept;
      bool option_kept = false;
      bool after_removed = false;
      for (;;) {
        NextElement();
        if (FEOF || IsBodyStartWord(FElement))
          break;
        ++count;
        // The blanks after a removed option go with it.
        if (after_removed && FToken == tkWhiteSpace)
          continue;
        after_removed = false;
        const bool native = SameText(FElement, "native_compilation");
        const bool schemabinding = SameText(FElement, "schemabinding");
        const bool encryption = SameText(FElement, "encryption");
        const bool remove = (native && IsOptionRemovalLevel(ToLevel)) ||
                            (schemabinding && ObjStyle != TObjStyle::osFunc &&
                             IsOptionRemovalLevel(ToLevel)) ||
                            (encryption && WithEnc);
        if (remove) {
          CutTrailingComma(kept, CurrentBreak());
          after_removed = true;
          continue;
        }
        if (native || schemabinding || encryption || SameText(FElement, "recompile") ||
            SameText(FElement, "returns") || SameText(FElement, "inline"))
          option_kept = true;
        kept += WrittenElement();
        if (SameText(FElement, "execute")) {
          option_kept = true;
          NextElement();
          if (!FEOF)
            kept += WrittenElement();
        }
      }
      FProcessedScript += option_kept ? head + kept : kept;
      body = true;
    };
    for (;;) {
      NextElement();
      if (FEOF)
        break;
      ++count;
      if (!body && SameText(FElement, "with")) {
        with_step();
        if (FEOF)
          break;
      }
      if (count <= 5 && SameText(FElement, "create"))
        create_seen = true;
      else if (count <= 5 && create_seen && SameText(FElement, "function"))
        is_function = true;
      if (!body && IsReadOnlyLevel(FromLevel) && ObjStyle == TObjStyle::osFunc &&
          SameText(FElement, "readonly")) {
        // The word goes, not the bracket or comma that ended it.
        const TTokenBreak ends = CurrentBreak();
        if (ends == TTokenBreak::tbCloseBracket || ends == TTokenBreak::tbComma ||
            ends == TTokenBreak::tbSemiColon)
          FProcessedScript += BreakText(ends);
        continue;
      }
      if (body && IsAtomicLevel(FromLevel) && SameText(FElement, "atomic")) {
        // BEGIN ATOMIC WITH (...) is natively compiled code: up to the closing bracket.
        while (!FEOF && FElement != ")" && CurrentBreak() != TTokenBreak::tbCloseBracket)
          NextElement();
        continue;
      }
      if ((!is_function && SameText(FElement, "as")) ||
          (is_function && SameText(FElement, "begin")))
        body = true;
      FProcessedScript += WrittenElement();
    }
    FEOF = true;
    return FProcessedScript;
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
}

} // namespace orv
