// The data modification, view, trigger, synonym, security policy, block, condition, declaration,
// built-in function and word-dropping handlers of TDependencyExtract3.

#include "compare/def_depend_extract.h"

#include "compare/def_depend_text.h"

#include "core/text_compare.h"
#include "sqltext/lexor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orv {

using depend_text::OneOf; using depend_text::HasRowPrefix; using depend_text::CleanRaw;

namespace {

const std::string kEmpty;

/// The first words of Text (letters only), lower-cased, at most Count of them.
std::vector<std::string> LeadingWords(std::string_view Text, std::size_t Count) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (words.size() < Count && pos < Text.size()) {
    while (pos < Text.size() && std::string_view(" \t\r\n").find(Text[pos]) != std::string_view::npos)
      ++pos;
    std::string word;
    while (pos < Text.size() && std::isalpha(static_cast<unsigned char>(Text[pos])))
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(Text[pos++])));
    if (word.empty())
      break;
    words.push_back(word);
  }
  return words;
}

} // namespace

// ---- data modification -----------------------------------------------------------------------

bool TDependencyExtract3::HandleTop() {
  NextElement();
  if (ElementIs("top")) {
    NextElement();
    NextElement();
    return true;
  }
  return OneOf(FElement, {"into", "from"});
}

ORV_DEPEND_HANDLER(TDependencyExtract3::InsertMode) {
  if (IsLastPop(TPopItem::piTriggerAction)) {
    ResetElement();
    return;
  }
  Push(TPopItem::piInsert);
  bool read = HandleTop();
  if (ElementIs("into"))
    DispatchElement(buffer, Processed);
  int position = 1;
  do {
    if (read)
      ProcessNextElement(buffer, Processed, currentToken);
    read = true;
    if (position == 1) {
      if (IsNameOrCall())
        AddTable(FElement);
    } else {
      ColumnMode(buffer, currentToken, Processed);
    }
    ++position;
  } while (!IsStatementEnd() && !IsBracketedEnd());
  Pop(TPopItem::piInsert);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::IntoMode) {
  if (IsLastPop({TPopItem::piFetch, TPopItem::piUdt})) {
    FElement.clear();
    return;
  }
  if (IsLastPop(TPopItem::piInsert)) {
    std::int32_t depth = FBracketOpenCount;
    int position = 1;
    do {
      NextElement();
      if (position == 1) {
        depth = FBracketOpenCount;
        if (IsNameOrCall())
          AddTable(FElement);
      } else {
        if (position == 2 && FElement == "(")
          depth = FBracketOpenCount;
        if (IsNameOrCall())
          AddColumn(FElement);
      }
      ++position;
    } while (!IsStatementEnd() && FBracketOpenCount >= depth && depth != 0);
    ResetElement();
    return;
  }
  Push(TPopItem::piInto);
  NextElement();
  if (IsCall())
    AFunctionMode(buffer, currentToken, Processed);
  else if (FLang == TLoadType::ltSQLServer && FState != TExtractState::exsVariable)
    // INTO @variable (FETCH ... INTO) fills a variable; only a name makes a table.
    AddTable(FElement);
  else if (FLang != TLoadType::ltSQLServer)
    // SELECT ... INTO outside SQL Server fills variables; it makes no table.
    while (Ends() == TTokenBreak::tbComma && !IsStatementEnd())
      NextElement();
  ResetElement();
  Pop(TPopItem::piInto);
}

void TDependencyExtract3::UpdateColumnTest(TProcessedMode& Processed) {
  int position = 1;
  do {
    NextElement();
    if (position == 1) {
      if (IsName())
        AddColumn(FElement);
    } else {
      DispatchElement(kEmpty, Processed);
    }
    ++position;
  } while (!IsStatementEnd() && !IsBracketedEnd() && !ElementIs("begin"));
  ResetElement();
  ClearEnds();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::UpdateMode) {
  if (IsLastPop(TPopItem::piTriggerAction)) {
    ResetElement();
    return;
  }
  if (PopContains(TPopItem::piTrigger) && Ends() == TTokenBreak::tbOpenBracket) {
    UpdateColumnTest(Processed);
    return;
  }
  Push(TPopItem::piUpdate);
  int position = 1;
  for (;;) {
    NextElement();
    if (position == 1) {
      if (PopContains(TPopItem::piTrigger) &&
          (Ends() == TTokenBreak::tbOpenBracket || FElement == "(")) {
        UpdateColumnTest(Processed);
        break;
      }
      if (PopContains(TPopItem::piMerge) && ElementIs("set")) {
        DispatchElement(buffer, Processed);
        break;
      }
      // UPDATE TOP (n) t: TOP and its count come before the target, which would otherwise be
      // taken for a table named TOP, and the real one lost.
      if (ElementIs("top")) {
        NextElement();
        NextElement();
      }
      if (IsNameOrCall())
        FCreateTableName = AddTable(FElement);
    } else {
      DispatchElement(buffer, Processed);
    }
    ++position;
    if (IsStatementEnd())
      break;
  }
  Pop(TPopItem::piUpdate);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::DeleteMode) {
  if (IsLastPop(TPopItem::piTriggerAction) || PopContains(TPopItem::piMerge)) {
    ResetElement();
    return;
  }
  Push(TPopItem::piDelete);
  bool read = HandleTop();
  int position = 1;
  do {
    if (read)
      ProcessNextElement(buffer, Processed, currentToken);
    read = true;
    if (position == 1) {
      if (IsName())
        AddTable(FElement);
    } else if (position == 2) {
      ColumnMode(buffer, currentToken, Processed);
    }
    ++position;
  } while (!IsStatementEnd() && !IsBracketedEnd());
  Pop(TPopItem::piDelete);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::MergeMode) {
  Push(TPopItem::piMerge);
  bool read = HandleTop();
  int position = 1;
  do {
    if (read) {
      NextElement();
      // The source after USING is read like a FROM source, so that MERGE ... USING s records s.
      if (position > 1 && ElementIs("using")) {
        ProcessNextElement(buffer, Processed, currentToken);
        RecordTableSource(buffer, currentToken, Processed);
      } else if (!FEOF) {
        DispatchElement(buffer, Processed);
      }
    }
    read = true;
    if (position == 1) {
      if (IsName()) {
        AddTable(FElement);
        if (FState != TExtractState::exsNone && ProcessAlias())
          DispatchElement(buffer, Processed);
      }
    } else if (position > 2 && SameText(TokenString(), "on")) {
      SelectMode(kEmpty, currentToken, Processed);
    }
    ++position;
  } while (!IsStatementEnd());
  Pop(TPopItem::piMerge);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::ValuesMode) {
  Push(TPopItem::piValues);
  const std::int32_t depth = FBracketOpenCount;
  do {
    ProcessNextElement(buffer, Processed, currentToken);
    if (IsName())
      AddColumn(FElement);
  } while (!IsStatementEnd() && (Ends() == TTokenBreak::tbComma ||
                                 !(IsBracketedEnd() || FBracketOpenCount < depth)));
  Pop(TPopItem::piValues);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::SetMode) {
  for (;;) {
    NextElement();
    const bool option =
        !FElement.empty() && IsName() &&
        std::any_of(FSetList.begin(), FSetList.end(),
                    [&](const std::string& w) { return !w.empty() && SameText(w, FElement); });
    if (option) {
      NextElement();
    } else {
      DispatchElement(buffer, Processed);
      if (IsCall())
        AFunctionMode(buffer, currentToken, Processed);
      else if (IsName())
        AddColumn(FElement);
    }
    if (IsStatementEnd() || Ends() == TTokenBreak::tbSemiColon ||
        OneOf(TokenString(), {"end", "when"}))
      break;
  }
  if (!ElementIs("end")) {
    ResetElement();
    // The statement's own end stays, so that the statement around SET ends with it.
    if (Ends() != TTokenBreak::tbSemiColon)
      ClearEnds();
  }
}

ORV_DEPEND_HANDLER(TDependencyExtract3::OutputMode) {
  if (IsLastPop({TPopItem::piInsert, TPopItem::piDelete, TPopItem::piFrom, TPopItem::piInto}) ||
      PopContains(TPopItem::piMerge)) {
    SelectMode(kEmpty, currentToken, Processed);
    return;
  }
  ResetElement();
}

// ---- views, triggers, synonyms, security policies --------------------------------------------

void TDependencyExtract3::ReadOracleObjectViewType() {
  std::string type_name;
  do {
    NextElement();
    const std::string& token = TokenString();
    if (token == "\"" || token == "`")
      continue;
    if (OneOf(FElement, {"with", "as"}))
      break;
    std::string piece = FElement;
    if (piece.empty()) {
      piece = CleanRaw(token);
      if (piece.empty()) {
        if (token != ".")
          break;
        continue;
      }
    }
    type_name += type_name.empty() ? piece : "." + piece;
  } while (!IsStatementEnd());
  if (!type_name.empty())
    AddTable(type_name);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::ViewMode) {
  int position = 1;
  Push(TPopItem::piView);
  bool as_seen = false;
  do {
    NextElement();
    if (position == 1) {
      if (IsNameOrCall() && IsNestedDrop())
        break;
    } else if (FLang == TLoadType::ltOracle && ElementIs("of")) {
      ReadOracleObjectViewType();
      as_seen = ElementIs("as");
    } else if (ElementIs("as")) {
      as_seen = true;
    } else if (as_seen) {
      DispatchElement(buffer, Processed);
      if (FState != TExtractState::exsNone)
        ColumnMode(buffer, currentToken, Processed);
    }
    if (as_seen || !IsBracketedEnd())
      ++position;
  } while (!IsStatementEnd() && Ends() != TTokenBreak::tbSemiColon && !IsBracketedEnd());
  Pop(TPopItem::piView);
  ClearEnds();
  ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::TriggerMode) {
  const std::int32_t depth = FBracketOpenCount;
  Push(TPopItem::piTrigger);
  int position = 1;
  bool in_body = false;
  bool scanned = false;
  do {
    NextElement();
    if (position == 1 && IsNameOrCall() && IsNestedDrop())
      break;
    if (in_body && position > 1) {
      DispatchElement(buffer, Processed);
      if (OneOf(FElement, {"inserting", "updating", "deleting"})) {
        ResetElement();
      } else if (IsName() && Ends() == TTokenBreak::tbOpenBracket) {
        AddFunction(FElement);
        ProcessWithinFunction(kEmpty, Processed, currentToken);
        ResetElement();
      } else if (IsName() && FElement.find('.') != std::string::npos &&
                 !HasRowPrefix(FElement)) {
        AddFunction(FElement);
        ResetElement();
      } else if (FState != TExtractState::exsNone) {
        ColumnMode(buffer, currentToken, Processed);
      }
    } else if (!in_body) {
      if (ElementIs("on")) {
        NextElement();
        // ON DATABASE and ON ALL SERVER name the scope of a DDL trigger, not a table.
        if (ElementIs("all")) {
          NextElement();
        } else if (IsName() && !ElementIs("database")) {
          AddTable(FElement);
        }
      } else if (ElementIs("with")) {
        do {
          NextElement();
          if (ElementIs("execute")) {
            NextElement();
            if (ElementIs("as"))
              NextElement();
          }
        } while (!IsStatementEnd() && !ElementIs("as"));
      }
      if (ElementIs("as") ||
          (FLang == TLoadType::ltOracle && OneOf(FElement, {"is", "begin"}))) {
        in_body = true;
        if (FLang == TLoadType::ltOracle && !scanned) {
          scanned = true;
          ExtractOracleTriggerReferences(FScript);
        }
      }
    }
    ++position;
    if (IsStatementEnd() || (!in_body && FBracketOpenCount < depth))
      break;
  } while (true);
  Pop(TPopItem::piTrigger);
  ClearEnds();
  ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::TriggerActionMode) {
  Push(TPopItem::piTriggerAction);
  do
    ProcessNextElement(kEmpty, Processed, currentToken);
  while (!IsStatementEnd());
  Pop(TPopItem::piTriggerAction);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::TriggerOnNameMode) {
  if (IsLastPop(TPopItem::piTrigger) && ElementIs("all"))
    ProcessNextElement(kEmpty, Processed, currentToken);
  FElement.clear();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::SynonymMode) {
  do {
    NextElement();
    if (ElementIs("for")) {
      NextElement();
      if (IsName())
        AddTable(FElement);
      if (IsNestedDrop())
        return;
    }
  } while (!IsStatementEnd());
}

ORV_DEPEND_HANDLER(TDependencyExtract3::SecurityPolicyMode) {
  Push(TPopItem::piSecurityPolicy);
  do {
    NextElement();
    if (ElementIs("predicate")) {
      NextElement();
      if (IsNameOrCall())
        AddFunction(FElement);
      if (Ends() == TTokenBreak::tbOpenBracket || FElement == "(")
        ProcessWithinFunction(buffer, Processed, currentToken);
    } else if (ElementIs("on")) {
      NextElement();
      if (IsName())
        AddTable(FElement);
    }
  } while (!IsStatementEnd());
  Pop(TPopItem::piSecurityPolicy);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::SequenceMode) {}

// ---- blocks, conditions, declarations, built-in functions ------------------------------------

ORV_DEPEND_HANDLER(TDependencyExtract3::BeginMode) {
  Push(TPopItem::piBegin);
  do {
    NextElement();
    if (ElementIs("end"))
      break;
    DispatchElement(buffer, Processed);
    // A call standing as a statement (PKG.PROC(1); in PL/SQL, CALL p() in MySQL) is a use.
    if (IsCall())
      AFunctionMode(buffer, currentToken, Processed);
  } while (!IsStatementEnd());
  Pop(TPopItem::piBegin);
  ClearEnds();
  ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::AtomicMode) {
  int position = 1;
  do {
    NextElement();
    if (position == 1 && !ElementIs("with"))
      return;
    ++position;
  } while (!IsStatementEnd() && !IsBracketedEnd());
  ClearEnds();
  ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::IfMode) {
  if (FLang != TLoadType::ltOracle) {
    SelectMode(buffer, currentToken, Processed);
    return;
  }
  do {
    ProcessNextElement(buffer, Processed, currentToken);
    if (SameText(TokenString(), "then"))
      break;
    if (OneOf(FElement, {"inserting", "updating", "deleting"}))
      ResetElement();
    else if (IsCall())
      AFunctionMode(buffer, currentToken, Processed);
    else if (IsName() && FElement.find('.') != std::string::npos && !HasRowPrefix(FElement))
      AddFunction(FElement);
    else if (IsName())
      AddColumn(FElement);
  } while (!IsStatementEnd() && !SameText(TokenString(), "then") &&
           Ends() != TTokenBreak::tbSemiColon);
  ResetElement();
}

ORV_DEPEND_HANDLER(TDependencyExtract3::DeclareFunction) {
  NextElement();
  int position = 2;
  bool read_next = true;
  bool stop = false;
  do {
    if (read_next)
      NextElement();
    else
      read_next = true;
    if (position == 2) {
      if (ElementIs("as"))
        NextElement();
      if (IsNameOrCall()) {
        if (ElementIs("table")) {
          // The table variable's list starts at once: its first column is no table name.
          Push(TPopItem::piDeclare);
          TableMode(buffer, currentToken, Processed);
          Pop(TPopItem::piDeclare);
        } else {
          read_next = AddDataType(FElement);
          if (!read_next && FState != TExtractState::exsNone &&
              FState != TExtractState::exsLiteral && FState != TExtractState::exsVariable) {
            DispatchElement(buffer, Processed);
            stop = true;
          }
        }
      }
    } else if (position > 2) {
      if (AliasWordTest(FElement))
        break;
      if (IsCall())
        AFunctionMode(buffer, currentToken, Processed);
      else if (IsName())
        AddColumn(FElement);
    }
    if (stop)
      break;
    if (Ends() == TTokenBreak::tbComma || FElement == ",")
      position = 1;
    else
      ++position;
  } while (!IsStatementEnd() && Ends() != TTokenBreak::tbSemiColon && !AliasWordTest(FElement));
  if (!stop && AliasWordTest(FElement) && !IsStatementEnd())
    DispatchElement(buffer, Processed);
  else if (!stop) {
    ClearEnds();
    ResetElement();
  }
}

ORV_DEPEND_HANDLER(TDependencyExtract3::SystemFunction) {
  if (FLang == TLoadType::ltOracle && ElementIs("replace") && IsLastPop(TPopItem::piCreate)) {
    const std::vector<std::string> words = LeadingWords(FScript, 4);
    if (words.size() >= 4 && words[0] == "create" && words[1] == "or" && words[2] == "replace" &&
        (words[3] == "type" || words[3] == "trigger")) {
      DoTrace("SystemFunction Step=skip-oracle-create-replace");
      ResetElement();
      return;
    }
  }
  Push(TPopItem::piSysFunc);
  ProcessWithinFunction(buffer, Processed, currentToken);
  if (Tracing())
    DoTrace(fmt::format("SystemFunction Step=after-processwithinfuction Element={} "
                        "TokenString={} Entire={} Ends={} State={}",
                        TraceText(FElement), TraceText(TokenString()),
                        TraceText(EntireTokenString()), EnumName(Ends()), EnumName(FState)));
  Pop(TPopItem::piSysFunc);
  const bool alias = !IsLastPop(TPopItem::piAs) &&
                     !(Ends() == TTokenBreak::tbCloseBracket && FToken == ')');
  if (Ends() == TTokenBreak::tbCloseBracket)
    ClearEnds();
  if (FElement == ")")
    ResetElement();
  if (alias && ProcessAlias())
    DispatchElement(buffer, Processed);
}

ORV_DEPEND_HANDLER(TDependencyExtract3::FetchMode) {}

// ---- words that carry no reference -----------------------------------------------------------

ORV_DEPEND_HANDLER(TDependencyExtract3::IgnoreToken) { ResetElement(); }
ORV_DEPEND_HANDLER(TDependencyExtract3::BlankMode) { ResetElement(); }
ORV_DEPEND_HANDLER(TDependencyExtract3::UnionMode) { ResetElement(); }
ORV_DEPEND_HANDLER(TDependencyExtract3::UsingMode) { ResetElement(); }
ORV_DEPEND_HANDLER(TDependencyExtract3::MatchedMode) { ResetElement(); }
ORV_DEPEND_HANDLER(TDependencyExtract3::TiesMode) { ResetElement(); }

} // namespace orv
