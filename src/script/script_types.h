#pragma once
// The vocabulary of script writers and managers: the five script sections, end-of-command
// styles, the modes of a writer and the seam through which definitions are rewritten.

#include "core/core_types.h"
#include "core/enum_info.h"
#include "core/string_list.h"

#include <array>
#include <optional>
#include <string>

namespace orv {

class TMapName;

/// The five sections of a script, in script order; ttNah stands for the current one.
ORV_ENUM(TToStringList, ttTranPre, ttPre, ttStd, ttPost, ttTranPost, ttNah)
/// How AddStr closes a statement.
ORV_ENUM(TEOC, teNo, teNone, teGO, teSemiGo, teSemi, tePreComma, tePreSemi, teSemiCRLF)
ORV_ENUM(TGenScriptMode, gsmCompare, gsmDisplay, gsmScripter)
ORV_ENUM(THintMode, hmNone, hmAsComment, hmAsPrint)
ORV_ENUM(TScriptMode, sCreate, sAlter, sDrop)
ORV_ENUM(TDescDataAction, ddaSetIdentON, ddaSetIdentOFF)
ORV_ENUM(TDependStyle, dsDropping, dpAltering, dpCreating)
/// How a writer's text splits into lines: at every line break (lqPlain), or outside the quoted
/// names and literals of a dialect (lqMySQL: backticks and backslash escapes; lqStandard: '
/// and " quotes with doubling only).
ORV_ENUM(TLineQuoting, lqPlain, lqMySQL, lqStandard)

/// Five owned string lists with CR LF line breaks, indexed by section.
class TScriptSections {
public:
  TStringList& operator[](TToStringList Section) { return FLists[Index(Section)]; }
  const TStringList& operator[](TToStringList Section) const { return FLists[Index(Section)]; }
  void Clear() {
    for (TStringList& list : FLists)
      list.Clear();
  }
  bool Empty() const {
    for (const TStringList& list : FLists)
      if (!list.Empty())
        return false;
    return true;
  }
  /// The five sections' texts in script order.
  std::string AllText() const {
    std::string text;
    for (const TStringList& list : FLists)
      text += list.Text();
    return text;
  }

private:
  static std::size_t Index(TToStringList Section) {
    const int ord = Ord(Section);
    return static_cast<std::size_t>(ord < 5 ? ord : 2);
  }
  std::array<TStringList, 5> FLists;
};

/// The definition rewriter of the mapping library: an object definition of dialect From with
/// its owner and object names mapped; nothing when no rewriter is installed or the text
/// cannot be parsed.
struct TDefinitionRewriteRequest {
  TProcessStyle Style = TProcessStyle::psDefault;
  std::string Script;
  const TMapName* MapNames = nullptr;
  bool IgnoreOwner = false;
  std::string ExpectedOwner;
  std::string ExpectedName;
  const TStringList* SchemaList = nullptr;
  int StripElements = 0;
  std::string ExpectedTableName;
  bool IncObjType = false;
};
struct TDefinitionRewriteResult {
  std::string Script;
  bool HasCreate = false;
};
using TDefinitionRewriter =
    std::optional<TDefinitionRewriteResult> (*)(const TDefinitionRewriteRequest& Request);
void SetDefinitionRewriter(TDefinitionRewriter Rewriter);
TDefinitionRewriter DefinitionRewriter();

} // namespace orv
