// The user-defined type, Service Broker and full-text handlers of TDependencyExtract3.

#include "compare/def_depend_extract.h"

#include "compare/def_depend_text.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "sqltext/lexor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orv {

using depend_text::OneOf; using depend_text::CleanRaw; using depend_text::WithoutTrailingDots;

namespace {

const std::string kEmpty;

std::string EscapeControls(std::string_view Text) {
  std::string out;
  for (std::size_t index = 0; index < Text.size(); ++index) {
    const char c = Text[index];
    if (c == '\r' && index + 1 < Text.size() && Text[index + 1] == '\n') {
      out += "\\r\\n";
      ++index;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

/// A dotted name read from Text at Pos: parts between double quotes or runs of name characters.
std::string ReadNameAt(std::string_view Text, std::size_t Pos) {
  auto skip = [&] {
    while (Pos < Text.size() && std::string_view(" \t\r\n").find(Text[Pos]) != std::string_view::npos)
      ++Pos;
  };
  std::string name;
  skip();
  while (Pos < Text.size()) {
    std::string part;
    if (Text[Pos] == '"') {
      const std::size_t close = Text.find('"', Pos + 1);
      const std::size_t end = close == std::string_view::npos ? Text.size() : close;
      part = std::string(Text.substr(Pos + 1, end - Pos - 1));
      Pos = close == std::string_view::npos ? Text.size() : close + 1;
    } else {
      const std::size_t start = Pos;
      while (Pos < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[Pos])) ||
                                   Text[Pos] == '_' || Text[Pos] == '#' || Text[Pos] == '$'))
        ++Pos;
      part = std::string(Text.substr(start, Pos - start));
    }
    part = CleanRaw(part);
    if (part.empty())
      break;
    name += name.empty() ? part : "." + part;
    skip();
    if (Pos >= Text.size() || Text[Pos] != '.')
      break;
    ++Pos;
    skip();
  }
  return name;
}

} // namespace

// ---- user-defined types ----------------------------------------------------------------------

void TDependencyExtract3::ReadOracleAttributeList(bool RecordAttributes, bool TypesAsTables) {
  const std::int32_t depth = FBracketOpenCount;
  bool overriding = false;
  bool in_method = false;
  bool got_method_name = false;
  bool expect_type = false;
  // Depth of a method's own parameter list: nothing inside it is an attribute.
  std::int32_t param_depth = -1;
  auto record_type = [&] {
    if (!IsSystemDataType(CleanName(FElement))) {
      AddDataType(FElement);
      if (TypesAsTables)
        AddTable(FElement);
    }
  };
  for (;;) {
    NextElement();
    if (param_depth >= 0) {
      if (FBracketOpenCount < param_depth)
        param_depth = -1;
    } else if (ElementIs("overriding")) {
      overriding = true;
    } else if (OneOf(FElement, {"member", "static", "final", "instantiable", "not", "map",
                                "order", "constructor"})) {
    } else if (OneOf(FElement, {"function", "procedure"})) {
      in_method = true;
      got_method_name = false;
      expect_type = false;
    } else if (in_method) {
      if (IsNameOrCall() && !got_method_name) {
        // A method whose "(" follows its name is a call element: it is still the name.
        if (!overriding)
          AddFunction(FElement);
        got_method_name = true;
        if (IsCall())
          param_depth = FBracketOpenCount;
      } else if (ElementIs("return")) {
        expect_type = true;
      } else if (IsName() && expect_type) {
        record_type();
        expect_type = false;
      } else if (FElement == "(") {
        param_depth = FBracketOpenCount;
      } else if (Ends() == TTokenBreak::tbComma) {
        overriding = in_method = got_method_name = expect_type = false;
      }
    } else {
      if (ElementIs("ref")) {
        expect_type = true;
      } else if (IsName() && !expect_type) {
        if (RecordAttributes)
          AddColumn(FElement);
        expect_type = true;
      } else if (IsNameOrCall() && expect_type) {
        record_type();
        expect_type = false;
      }
      if (Ends() == TTokenBreak::tbComma)
        overriding = in_method = got_method_name = expect_type = false;
    }
    if (param_depth < 0 && in_method && Ends() == TTokenBreak::tbComma)
      overriding = in_method = got_method_name = expect_type = false;
    if (IsStatementEnd() || FBracketOpenCount < depth || (depth == 0 && FBracketOpenCount == 0))
      break;
  }
}

void TDependencyExtract3::ReadOracleTypeBody(std::string& currentToken, TProcessedMode& Processed) {
  do {
    NextElement();
    if (OneOf(FElement, {"member", "overriding"}))
      continue;
    if (ElementIs("function"))
      CreateFunctionMode(kEmpty, currentToken, Processed);
    else if (ElementIs("procedure"))
      ProcedureMode(kEmpty, currentToken, Processed);
    else if (ElementIs("end") && Ends() == TTokenBreak::tbSemiColon)
      break;
  } while (!IsStatementEnd());
}

void TDependencyExtract3::HandleOracleCollectionType() {
  std::string observed;
  std::string pending;
  std::string element_name;
  bool added = false;
  auto trace = [&](std::string_view step) {
    if (!Tracing())
      return;
    std::string tables;
    for (int index = 0; index < Tables().Count(); ++index)
      tables += (index ? "," : "") + Tables()[index];
    auto text = [](std::string_view t) { return TraceText(EscapeControls(t)); };
    DoTrace(fmt::format("HandleOracleCollectionType Step={} State={} Element={} TokenString={} "
                        "Entire={} Ends={} Observed={} PendingQualifier={} ElementName={} "
                        "Tables={}",
                        step, EnumName(FState), text(FElement), text(TokenString()),
                        text(EntireTokenString()), EnumName(Ends()), text(observed),
                        text(pending), text(element_name), text(tables)));
  };
  auto observe = [&] {
    observed = CleanRaw(FElement);
    if (observed.empty())
      observed = CleanRaw(TokenString());
    if (observed.empty())
      observed = CleanRaw(EntireTokenString());
  };
  trace("enter");
  do {
    NextElement();
    observe();
    trace("scan-for-of");
    if (ElementIs("of") || SameText(observed, "of")) {
      trace("found-of");
      element_name.clear();
      pending.clear();
      do {
        NextElement();
        trace("after-nexttoken");
        const std::string& token = TokenString();
        if (token == "\"" || token == "`") {
          trace("skip-quote-token");
          continue;
        }
        if (token == ".") {
          trace("skip-dot-token");
          continue;
        }
        observe();
        trace("candidate-token");
        if (OneOf(FElement, {"with", "as"}) || OneOf(observed, {"with", "as"})) {
          trace("break-on-keyword");
          break;
        }
        if (observed.empty()) {
          trace("break-on-empty-token");
          break;
        }
        if (observed.back() == '.' || Ends() == TTokenBreak::tbFullStop) {
          pending = WithoutTrailingDots(observed);
          trace("set-pending-qualifier");
          continue;
        }
        if (!pending.empty()) {
          element_name = observed.rfind(pending + ".", 0) == 0
                             ? observed
                             : pending + "." + WithoutTrailingDots(observed);
          pending.clear();
          trace("set-qualified-element");
          break;
        }
        element_name = WithoutTrailingDots(observed);
        trace("set-element");
        break;
      } while (!IsStatementEnd());
      if (!element_name.empty()) {
        AddTable(element_name);
        added = true;
        trace("after-addtable");
        break;
      }
    }
  } while (!IsStatementEnd() && Ends() != TTokenBreak::tbSemiColon);
  trace("before-text-fallback");
  if (element_name.empty()) {
    const std::size_t of = UpperCaseAscii(FScript).find(" OF ");
    if (of != std::string::npos) {
      element_name = ReadNameAt(FScript, of + 4);
      trace("text-fallback");
    }
  }
  if (!added && !element_name.empty()) {
    AddTable(element_name);
    trace("after-text-fallback-addtable");
  }
  trace("done");
}

ORV_DEPEND_HANDLER(TDependencyExtract3::UDTMode) {
  if (!PopContains(TPopItem::piCreate))
    return;
  if (Tracing())
    DoTrace(fmt::format("UDTMode Step=enter Element={} TokenString={} Entire={} Ends={}",
                        TraceText(FElement), TraceText(TokenString()),
                        TraceText(EntireTokenString()), EnumName(Ends())));
  Push(TPopItem::piUdt);
  auto loop_ends = [&] {
    return IsStatementEnd() || Ends() == TTokenBreak::tbSemiColon || IsBracketedEnd();
  };
  if (FLang != TLoadType::ltOracle) {
    int position = 1;
    do {
      NextElement();
      if (position == 1 && IsNameOrCall() && IsNestedDrop())
        break;
      if (position == 2) {
        if (ElementIs("external")) {
          DispatchElement(buffer, Processed);
        } else if (ElementIs("as")) {
          ProcessNextElement(buffer, Processed, currentToken);
          break;
        }
      }
      ++position;
    } while (!loop_ends());
  } else {
    int position = 1;
    bool name_handled = false;
    bool under_seen = false;
    bool is_body = false;
    bool record_attributes = false;
    bool types_as_tables = false;
    std::string raw;
    auto trace_token = [&](std::string_view step) {
      if (Tracing())
        DoTrace(fmt::format("UDTMode Step={} ItemPosition={} TypeNameHandled={} State={} "
                            "Element={} TokenString={} Entire={} Ends={} RawTokenValue={}",
                            step, position, name_handled ? "True" : "False", EnumName(FState),
                            TraceText(FElement), TraceText(TokenString()),
                            TraceText(EntireTokenString()), EnumName(Ends()), TraceText(raw)));
    };
    auto is = [&](std::string_view word) { return ElementIs(word) || SameText(raw, word); };
    do {
      NextElement();
      raw = CleanRaw(TokenString());
      trace_token("token");
      if (!name_handled && position == 1 && is("body")) {
        is_body = true;
        continue;
      }
      if (!name_handled && IsNameOrCall() && !is("as") && !is("is") && !is("under")) {
        name_handled = true;
        if (IsNestedDrop())
          break;
        continue;
      }
      if (is_body) {
        if (is("as") || is("is")) {
          ReadOracleTypeBody(currentToken, Processed);
          break;
        }
        ++position;
        continue;
      }
      if (is("under")) {
        NextElement();
        if (IsName())
          AddTable(FElement);
        under_seen = true;
        record_attributes = false;
        types_as_tables = true;
        ++position;
        continue;
      }
      // Oracle takes IS as readily as AS before OBJECT, TABLE OF and VARRAY: a type written
      // either way depends on the same attribute and element types.
      if (is("as") || is("is")) {
        NextElement();
        raw = CleanRaw(TokenString());
        if (Tracing())
          DoTrace(fmt::format("UDTMode Step=after-as-nexttoken State={} Element={} "
                              "TokenString={} Entire={} Ends={} RawTokenValue={}",
                              EnumName(FState), TraceText(FElement), TraceText(TokenString()),
                              TraceText(EntireTokenString()), EnumName(Ends()), TraceText(raw)));
        if (is("object")) {
          record_attributes = true;
          types_as_tables = false;
          continue;
        }
        DoTrace("UDTMode Step=dispatch-collection-handler");
        HandleOracleCollectionType();
        break;
      }
      if ((under_seen || record_attributes) &&
          (Ends() == TTokenBreak::tbOpenBracket || FElement == "(")) {
        ReadOracleAttributeList(record_attributes, types_as_tables);
        break;
      }
      ++position;
    } while (!loop_ends());
  }
  Pop(TPopItem::piUdt);
  ClearEnds();
  ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::UnderMode) {
  if (FLang != TLoadType::ltOracle || !IsLastPop(TPopItem::piUdt)) {
    ResetElement();
    return;
  }
  Push(TPopItem::piUnder);
  NextElement();
  if (IsName())
    AddTable(FElement);
  Pop(TPopItem::piUnder);
  ResetElement();
}

// ---- Service Broker and full-text ------------------------------------------------------------

void TDependencyExtract3::ReadContractList() {
  do {
    NextElement();
    if (IsName()) {
      AddColumn(FElement);
      AddOther(FElement);
    }
  } while (!IsStatementEnd() && !IsBracketedEnd());
}

ORV_DEPEND_HANDLER(TDependencyExtract3::ServiceMode) {
  if (IsLastPop(TPopItem::piSelect))
    return;
  Push(TPopItem::piContract);
  NextElement();
  do {
    NextElement();
    if (ElementIs("authorization")) {
      NextElement();
    } else if (ElementIs("on")) {
      NextElement();
      if (ElementIs("queue")) {
        NextElement();
        if (IsName())
          AddColumn(FElement);
        if (Ends() == TTokenBreak::tbOpenBracket) {
          ReadContractList();
        } else {
          NextElement();
          if (FElement == "(")
            ReadContractList();
        }
      }
    } else if (ElementIs("collection")) {
      NextElement();
      if (IsName())
        AddTable(FElement);
    }
  } while (!IsStatementEnd());
  Pop(TPopItem::piContract);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::QueueMode) {
  if (IsLastPop(TPopItem::piSelect))
    return;
  Push(TPopItem::piContract);
  NextElement();
  do {
    NextElement();
    if (ElementIs("procedure_name")) {
      NextElement();
      if (FToken == '=') {
        NextElement();
        if (IsName())
          AddColumn(FElement);
      }
    }
  } while (!IsStatementEnd());
  Pop(TPopItem::piContract);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::ContractMode) {
  if (IsLastPop(TPopItem::piSelect))
    return;
  const std::int32_t depth = FBracketOpenCount;
  Push(TPopItem::piContract);
  do {
    NextElement();
    if (!ElementIs("authorization"))
      continue;
    do {
      NextElement();
      if (Ends() == TTokenBreak::tbOpenBracket || FElement == "(") {
        NextElement();
        if (IsName()) {
          AddColumn(FElement);
          break;
        }
      }
    } while (!IsStatementEnd() && !IsBracketedEnd() && FBracketOpenCount >= depth);
  } while (!IsStatementEnd());
  Pop(TPopItem::piContract);
}

void TDependencyExtract3::ReadFullTextColumns() {
  bool first = true;
  do {
    NextElement();
    if (first && IsName()) {
      AddColumn(FElement);
      first = false;
    }
    if (Ends() == TTokenBreak::tbComma || FElement == ",")
      first = true;
  } while (!IsStatementEnd() && !IsBracketedEnd());
}

void TDependencyExtract3::ReadFullTextCatalogs() {
  do {
    NextElement();
    if (ElementIs("filegroup")) {
      NextElement();
      continue;
    }
    if (!IsName())
      continue;
    const std::string name = CleanName(FElement);
    if (!SameText(name, "primary"))
      AddTable(name);
  } while (!IsStatementEnd() && !IsBracketedEnd());
}

ORV_DEPEND_HANDLER(TDependencyExtract3::FullTextMode) {
  if (IsLastPop(TPopItem::piAlter)) {
    do
      NextElement();
    while (!IsStatementEnd());
    return;
  }
  int position = 1;
  bool property_seen = false;
  Push(TPopItem::piFullText);
  do {
    NextElement();
    if (position == 3 && IsName()) {
      AddTable(FElement);
    } else if (position == 4 && FElement == "(") {
      ReadFullTextColumns();
    } else if (position >= 4 && ElementIs("on")) {
      if (Ends() == TTokenBreak::tbOpenBracket) {
        ReadFullTextCatalogs();
      } else {
        NextElement();
        if (FElement == "(")
          ReadFullTextCatalogs();
        else if (IsName())
          AddTable(FElement);
      }
    } else if (position >= 4 && ElementIs("stoplist")) {
      NextElement();
      if (!OneOf(FElement, {"off", "system"}) && IsName())
        AddTable(FElement);
    } else if (property_seen && position >= 4 && ElementIs("list")) {
      NextElement();
      if (FToken == '=')
        NextElement();
      if (IsName())
        AddTable(FElement);
    }
    if (ElementIs("property"))
      property_seen = true;
    ++position;
  } while (!IsStatementEnd());
  Pop(TPopItem::piFullText);
}

} // namespace orv
