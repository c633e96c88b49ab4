#include "sqltext/poplist_mgr.h"

#include "core/larch_stream.h"
#include "core/text_compare.h"
#include "sqltext/lexor.h"
#include "sqltext/parser_assertion.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace orv {

TPoplistMgr::TPoplistMgr() = default;

TPoplistMgr::~TPoplistMgr() = default;

void TPoplistMgr::OpenText(std::string_view Text, TProcessStyle Language) {
  FLex.reset();
  FProcStream = std::make_unique<TLarchStream>(TLarchStream::FromText(Text));
  FLex = std::make_unique<TLexor>(*FProcStream);
  FLex->SetLanguage(Language);
  FLex->SetAllowInlineComments(true);
  FLex->SetAllowComments(true);
  FLex->SetIsXMLStyle(false);
  FLex->Initialize();
  FEOF = false;
  FBracketOpenCount = 0;
}

void TPoplistMgr::CloseText() {
  FLex.reset();
  FProcStream.reset();
}

// ---- elements ----

void TPoplistMgr::TakeText(std::string_view Text) {
  if (FState == TExtractState::exsElement)
    FElement += Text;
  else
    FElement.assign(Text);
}

void TPoplistMgr::TakeOther(std::string_view Text) {
  if (FKeepDottedPrefix && FState == TExtractState::exsElement)
    FElement += Text;
  else
    FElement.assign(Text);
}

void TPoplistMgr::CountBrackets() {
  const TTokenBreak ends = FLex->EndsWith();
  if (ends == TTokenBreak::tbOpenBracket)
    ++FBracketOpenCount;
  if (FElement == "(")
    ++FBracketOpenCount;
  if (ends == TTokenBreak::tbCloseBracket)
    --FBracketOpenCount;
  if (FElement == ")")
    --FBracketOpenCount;
}

void TPoplistMgr::NextToken() {
  if (!FLex) {
    FEOF = true;
    FState = TExtractState::exsNone;
    FElement.clear();
    FSourceElement.clear();
    return;
  }
  if (FFastMode) {
    FElement.clear();
    FToken = FLex->NextToken();
    FElement = FLex->TokenString();
    FSourceElement = FElement;
    FEOF = FToken == tkEOF;
    return;
  }
  FState = TExtractState::exsNone;
  FHasFullStop = false;
  FElement.clear();
  bool done = false;
  while (!done && !FEOF) {
    FToken = FLex->NextToken();
    switch (FToken) {
    case tkEOF:
      FEOF = true;
      FState = TExtractState::exsNone;
      done = true;
      break;
    case tkSymbol:
    case tkQuotedIdent:
    case '*':
      switch (FLex->EndsWith()) {
      case TTokenBreak::tbOpenBracket:
        TakeText(FLex->TokenString());
        FState = TExtractState::exsFunction;
        done = true;
        break;
      case TTokenBreak::tbFullStop:
        FHasFullStop = true;
        TakeText(FLex->EntireTokenString());
        FState = TExtractState::exsElement;
        break;
      default:
        TakeText(FLex->TokenString());
        FState = TExtractState::exsSymbol;
        done = true;
        break;
      }
      break;
    case tkWhiteSpace:
      if (FHasFullStop && FState == TExtractState::exsElement) {
        FElement += FLex->EntireTokenString();
        break;
      }
      TakeOther(FLex->TokenString());
      FState = TExtractState::exsWhiteSpace;
      done = true;
      break;
    case tkLineComment:
    case tkBlockComment:
      TakeOther(FLex->TokenString());
      FState = TExtractState::exsComment;
      done = true;
      break;
    case tkVariable:
    case tkSysVariable:
      TakeText(FLex->TokenString());
      FState = TExtractState::exsVariable;
      done = true;
      break;
    case ';':
    case '=':
      TakeOther(FLex->TokenString());
      FState = TExtractState::exsWhiteSpace;
      done = true;
      break;
    default:
      TakeOther(FLex->TokenString());
      FState = TExtractState::exsLiteral;
      done = true;
      break;
    }
  }
  CountBrackets();
  FSourceElement = FElement;
  if (SameText(FElement, "true") || SameText(FElement, "false")) {
    FElement = "'" + LowerCaseAscii(FElement) + "'";
    FState = TExtractState::exsLiteral;
  }
}

// ---- word stack ----

void TPoplistMgr::PopOn(std::string_view Value, TCurrentMode Mode, std::int32_t LineNum) {
  FPopList.insert(FPopList.begin(), TPopWord{LowerCaseAscii(Value), TPopData{Mode, LineNum}});
}

bool TPoplistMgr::PopOff(std::string_view Value) {
  const auto found = std::find_if(FPopList.begin(), FPopList.end(),
                                  [&](const TPopWord& w) { return SameText(w.Word, Value); });
  if (found == FPopList.end())
    return false;
  FPopList.erase(found);
  return true;
}

void TPoplistMgr::PopOffAll(std::string_view Value) {
  if (Value.empty()) {
    FPopList.clear();
    return;
  }
  std::erase_if(FPopList, [&](const TPopWord& w) { return SameText(w.Word, Value); });
}

void TPoplistMgr::PopOffAllToBegin(std::string_view Value) {
  std::size_t index = 0;
  while (index < FPopList.size()) {
    if (SameText(FPopList[index].Word, Value)) {
      FPopList.erase(FPopList.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    if (FPopList[index].Word == "begin") {
      if (index + 1 < FPopList.size() && SameText(FPopList[index + 1].Word, Value))
        FPopList.erase(FPopList.begin() + static_cast<std::ptrdiff_t>(index),
                       FPopList.begin() + static_cast<std::ptrdiff_t>(index + 2));
      return;
    }
    ++index;
  }
}

bool TPoplistMgr::InPopList(std::string_view Value, TPopScan Scan) const {
  if (Scan == TPopScan::scNewest)
    return IsLastPop(Value);
  return std::any_of(FPopList.begin(), FPopList.end(),
                     [&](const TPopWord& w) { return SameText(w.Word, Value); });
}

bool TPoplistMgr::SetInPopList(std::initializer_list<std::string_view> Values) const {
  return std::any_of(Values.begin(), Values.end(),
                     [&](std::string_view v) { return InPopList(v, TPopScan::scAnywhere); });
}

bool TPoplistMgr::IsLastPop(std::string_view Value) const {
  return !FPopList.empty() && SameText(FPopList.front().Word, Value);
}

bool TPoplistMgr::IsInPopList(std::string_view Value, std::int32_t UpTo) const {
  const std::size_t count = std::min<std::size_t>(FPopList.size(), std::max(UpTo, 1));
  for (std::size_t index = 0; index < count; ++index) {
    if (SameText(FPopList[index].Word, Value))
      return true;
  }
  return false;
}

bool TPoplistMgr::HasPopAfter(std::string_view After, std::string_view Find) const {
  std::size_t index = 0;
  while (index < FPopList.size() && !SameText(FPopList[index].Word, After))
    ++index;
  if (index == FPopList.size())
    return false;
  while (index < FPopList.size() && SameText(FPopList[index].Word, After))
    ++index;
  return index < FPopList.size() && SameText(FPopList[index].Word, Find);
}

std::string TPoplistMgr::FirstPopItem() const {
  return FPopList.empty() ? std::string() : FPopList.front().Word;
}

TCurrentMode TPoplistMgr::CurrentPopMode() const {
  if (FPopList.empty() || !FPopList.front().Data)
    return TCurrentMode::cmNone;
  return FPopList.front().Data->Mode;
}

std::int32_t TPoplistMgr::PopLineNum(std::string_view Value) const {
  for (const TPopWord& w : FPopList) {
    if (SameText(w.Word, Value))
      return w.Data ? w.Data->LineNum : -1;
  }
  return -1;
}

std::string TPoplistMgr::StackTrace() const {
  std::string trace;
  for (const TPopWord& w : FPopList) {
    if (!trace.empty())
      trace += ',';
    trace += fmt::format(" {} ({})", w.Word, w.Data ? w.Data->LineNum : -1);
  }
  return trace;
}

void TPoplistMgr::HoldPopList() {
  std::vector<std::string> words;
  words.reserve(FPopList.size());
  for (const TPopWord& w : FPopList)
    words.push_back(w.Word);
  FHoldPops.push_back(std::move(words));
  FPopList.clear();
}

void TPoplistMgr::RestorePopList() {
  if (FHoldPops.empty())
    return;
  FPopList.clear();
  for (std::string& word : FHoldPops.back())
    FPopList.push_back(TPopWord{std::move(word), std::nullopt});
  FHoldPops.pop_back();
}

// ---- item stack ----

void TPoplistMgr::PopOn(TPopItem Value, TCurrentMode /*Mode*/, std::int32_t /*LineNum*/) {
  FPopiList.push_back(Value);
}

bool TPoplistMgr::PopOff(TPopItem Value) {
  if (FPopiList.empty())
    throw std::out_of_range(fmt::format("PopOff {}: the item stack is empty", EnumName(Value)));
  if (FPopiList.back() != Value)
    throw EParserAssertion("Expected the pop off value to equal last item");
  FPopiList.pop_back();
  return true;
}

bool TPoplistMgr::IsLastPop(TPopItem Value) const {
  return !FPopiList.empty() && FPopiList.back() == Value;
}

bool TPoplistMgr::IsLastPop(std::initializer_list<TPopItem> Values) const {
  return !FPopiList.empty() &&
         std::find(Values.begin(), Values.end(), FPopiList.back()) != Values.end();
}

bool TPoplistMgr::IsLastPopPlusOne(TPopItem Value) const {
  const auto last = std::find(FPopiList.rbegin(), FPopiList.rend(), Value);
  return last != FPopiList.rend() && std::distance(last, FPopiList.rend()) - 1 == 1;
}

bool TPoplistMgr::IsPopOrder(std::initializer_list<TPopItem> Values) const {
  if (FPopiList.size() < Values.size())
    return false;
  return std::equal(Values.begin(), Values.end(), FPopiList.rbegin());
}

bool TPoplistMgr::PopContains(TPopItem Value) const {
  return std::find(FPopiList.begin(), FPopiList.end(), Value) != FPopiList.end();
}

TPopItem TPoplistMgr::LastPop() const {
  return FPopiList.empty() ? TPopItem::piNA : FPopiList.back();
}

} // namespace orv
