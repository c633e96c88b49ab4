// The ENCRYPTION option of a SQL Server module header: added to or removed from the WITH list
// in front of the body.

#include "mapping/map_parser.h"

#include "core/text_compare.h"
#include "sqltext/lexor.h"


namespace orv {

namespace {

// The state of one pass over a module header.
struct THeaderScan {
  // Set at the first WITH of the header; the two option flags below are set only after it.
  bool WithSeen = false;
  bool EncryptionSeen = false;
  bool NativeSeen = false;
  bool ReturnsSeen = false;
  bool Done = false;
  // Text ahead of the WITH list: it includes the word WITH when inserting and stops short of it
  // when removing.
  std::string BeforeWith;
};

} // namespace

static bool IsBodyWord(std::string_view Word) {
  // AS is optional before a T-SQL function body, so RETURN or BEGIN may be the first word of it.
  return SameText(Word, "as") || SameText(Word, "return") || SameText(Word, "begin") ||
         SameText(Word, "external");
}

static bool EndsWithLineBreak(std::string_view Text) {
  return !Text.empty() && (Text.back() == '\r' || Text.back() == '\n');
}

static std::string TrimmedRight(std::string_view Text) {
  size_t end = Text.size();
  while (end > 0 && static_cast<unsigned char>(Text[end - 1]) <= ' ')
    --end;
  return std::string(Text.substr(0, end));
}

static bool IsOnlyWith(std::string_view Text) {
  size_t start = 0;
  while (start < Text.size() && static_cast<unsigned char>(Text[start]) <= ' ')
    ++start;
  return SameText(TrimmedRight(Text.substr(start)), "with");
}

// The WITH list (from WITH up to the body) without ENCRYPTION; line breaks stay.
static std::string WithoutEncryption(const std::string& WithText) {
  // Words are split at blanks only, so a word carries its line break along: "WITH ENCRYPTION" plus
  // CR LF gives "WITH " plus CR LF, and "WITH ENCRYPTION, SCHEMABINDING" gives "WITH SCHEMABINDING
  // ".
  std::string rebuilt;
  size_t start = 0;
  while (start <= WithText.size()) {
    size_t blank = WithText.find(' ', start);
    if (blank == std::string::npos)
      blank = WithText.size();
    const std::string word = WithText.substr(start, blank - start);
    start = blank + 1;
    const std::string trimmed = LowerCaseAscii(TrimmedRight(word));
    if (trimmed == "encryption," || trimmed == "encryption") {
      rebuilt += word.substr(TrimmedRight(word).size());
      continue;
    }
    if (word == "\r\n" || word == "\n") {
      rebuilt += word;
      continue;
    }
    if (!word.empty())
      rebuilt += word + " ";
  }
  return rebuilt;
}

std::string TMapParser::InsertWithEncryption(const std::string& Definition,
                                             TObjStyle CallerType) {
  return SetEncryptionOption(Definition, CallerType, /*Insert=*/true);
}

std::string TMapParser::RemoveWithEncryption(const std::string& Definition,
                                             TObjStyle CallerType) {
  return SetEncryptionOption(Definition, CallerType, /*Insert=*/false);
}

// Reads the header once and makes the change at the element that follows the place of the option
// list; from there on the text is copied. CallerType matters for functions and triggers, whose
// body or event is found by rules of their own.
std::string TMapParser::SetEncryptionOption(const std::string& Definition, TObjStyle CallerType,
                                            bool Insert) {
  FLang = TProcessStyle::psSQLServer;
  LoadScript(Definition, TProcessStyle::psSQLServer);
  FProcessedScript.clear();
  THeaderScan scan;
  std::string previous;
  const auto is_word = [this] {
    return FState == TExtractState::exsSymbol || FState == TExtractState::exsElement;
  };
  // The change is made where the body (or a trigger's event) starts: at the current element.
  const auto apply = [&] {
    scan.Done = true;
    const std::string at = WrittenElement();
    if (Insert) {
      // With either option present, the pieces are joined again unchanged.
      if (scan.NativeSeen || scan.EncryptionSeen) {
        FProcessedScript = scan.BeforeWith + FProcessedScript + at;
      } else if (scan.WithSeen) {
        // The option goes right behind WITH, so "WITH SCHEMABINDING AS" becomes "WITH ENCRYPTION,
        // SCHEMABINDING AS".
        FProcessedScript = scan.BeforeWith + "ENCRYPTION, " + FProcessedScript + at;
      } else {
        if (!EndsWithLineBreak(FProcessedScript))
          FProcessedScript += "\r\n";
        FProcessedScript += "WITH ENCRYPTION\r\n" + at;
      }
      return;
    }
    if (!scan.WithSeen) {
      FProcessedScript += at;
      return;
    }
    // FProcessedScript holds just the WITH list here, since the scan restarted it at WITH.
    const std::string rebuilt = WithoutEncryption(FProcessedScript);
    // With no option left the word WITH must go too, as WITH alone would not parse. The line break
    // that ended the list is kept in front of the body.
    if (IsOnlyWith(rebuilt)) {
      std::string tail;
      if (rebuilt.size() >= 2 && rebuilt.compare(rebuilt.size() - 2, 2, "\r\n") == 0)
        tail = "\r\n";
      else if (!rebuilt.empty() && rebuilt.back() == '\n')
        tail = "\n";
      FProcessedScript = scan.BeforeWith + tail + at;
      return;
    }
    FProcessedScript = scan.BeforeWith + rebuilt + at;
  };
  for (;;) {
    NextElement();
    if (FEOF)
      break;
    if (scan.Done) {
      FProcessedScript += WrittenElement();
      previous = FElement;
      continue;
    }
    if (is_word() && IsBodyWord(FElement)) {
      if (CallerType == TObjStyle::osFunc) {
        // Before RETURNS, an AS can only belong to a parameter, so it is copied as header text.
        if (!scan.ReturnsSeen) {
          FProcessedScript += WrittenElement();
        } else {
          // A bracketed RETURNS TABLE definition holds words of its own.
          while (FBracketOpenCount > 0 && !FEOF) {
            FProcessedScript += WrittenElement();
            NextElement();
          }
          if (!FEOF && (FElement == ")" || CurrentBreak() == TTokenBreak::tbCloseBracket)) {
            FProcessedScript += WrittenElement();
            NextElement();
          }
          // Without a bracket this is still the word found above, and the change is made here.
          // Behind a bracket it is a new element, which must be tested again.
          if (!FEOF && is_word() && IsBodyWord(FElement))
            apply();
          else if (!FEOF)
            FProcessedScript += WrittenElement();
        }
      } else if (!previous.empty() && previous[0] == '@') {
        // The optional AS between a parameter and its type: not the body.
      } else {
        apply();
      }
      previous = FElement;
      continue;
    }
    // A trigger's options stand before its event, so the change is made at AFTER, FOR or INSTEAD;
    // at AS it would come too late.
    if (CallerType == TObjStyle::osTrigger && is_word() &&
        (SameText(FElement, "after") || SameText(FElement, "for") ||
         SameText(FElement, "instead"))) {
      apply();
      previous = FElement;
      continue;
    }
    if (scan.WithSeen && is_word()) {
      if (SameText(FElement, "encryption"))
        scan.EncryptionSeen = true;
      if (SameText(FElement, "native_compilation"))
        scan.NativeSeen = true;
    }
    if (!scan.WithSeen && is_word() && SameText(FElement, "with")) {
      scan.WithSeen = true;
      if (Insert) {
        scan.BeforeWith = FProcessedScript + WrittenElement();
        FProcessedScript.clear();
      } else {
        scan.BeforeWith = FProcessedScript;
        FProcessedScript = WrittenElement();
      }
      previous = FElement;
      continue;
    }
    // In "WITH EXECUTE AS OWNER AS BEGIN" the first AS would pass for the body word, so it is
    // consumed here and the scan goes on at OWNER.
    if (is_word() && SameText(FElement, "execute")) {
      FProcessedScript += WrittenElement();
      // The AS of EXECUTE AS names the principal, not the body.
      for (;;) {
        NextElement();
        if (FEOF)
          break;
        if (SameText(FElement, "as")) {
          FProcessedScript += WrittenElement();
          break;
        }
        FProcessedScript += TokenText();
      }
      previous = FElement;
      continue;
    }
    if (CallerType == TObjStyle::osFunc && is_word() && SameText(FElement, "returns"))
      scan.ReturnsSeen = true;
    FProcessedScript += WrittenElement();
    previous = FElement;
  }
  std::string result = FProcessedScript;
  // Once the change is made, BeforeWith is already part of FProcessedScript, and adding it again
  // would double the header.
  if (!scan.Done && scan.WithSeen)
    result = scan.BeforeWith + FProcessedScript; // a header cut off before its body
  ReleaseScript();
  return result;
}

} // namespace orv
