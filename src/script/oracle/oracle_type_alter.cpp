// Attribute-level alteration of an Oracle object type, found by comparing the attribute lists
// of the two definitions.

#include "script/oracle/oracle_type_alter.h"

#include "core/text_compare.h"
#include "model/udt.h"

#include <cctype>
#include <fmt/format.h>

namespace orv {
namespace {

/// Upper case, runs of blanks as one space, no blanks around "(", ")" and ",".
std::string Normal(std::string_view Text) {
  // A blank is only remembered here and written when the next character needs it, so leading and
  // trailing blanks vanish. " number ( 10 , 2 ) " becomes "NUMBER(10,2)", while "varchar2(10) not
  // null" keeps one space after the bracket.
  std::string out;
  bool blank = false;
  for (char c : Text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      blank = true;
      continue;
    }
    const bool tight = c == '(' || c == ')' || c == ',';
    if (blank && !out.empty() && !tight && out.back() != '(' && out.back() != ',')
      out += ' ';
    blank = false;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

struct TParsed {
  std::vector<std::string> Elements; // attribute and method entries of the list, as written
  std::string Tail;                  // what follows the list (NOT FINAL, ...), normalised
};

/// The entries of "... AS OBJECT ( entries ) tail"; nothing for any other definition.
std::optional<TParsed> Parse(const std::string& Definition) {
  // The search runs on the upper-cased copy but its offset later indexes Definition, so both texts
  // must have the same length.
  const std::string upper = UpperCaseAscii(Definition);
  std::size_t at = std::string::npos;
  for (std::size_t from = 0; (from = upper.find("AS", from)) != std::string::npos; from += 2) {
    std::size_t p = from + 2;
    while (p < upper.size() && std::isspace(static_cast<unsigned char>(upper[p])))
      ++p;
    // The second condition demands at least one blank between the two words; otherwise the search
    // moves on to the next "AS".
    if (upper.compare(p, 6, "OBJECT") == 0 && p > from + 2) {
      at = p + 6;
      break;
    }
  }
  if (at == std::string::npos)
    return std::nullopt;
  while (at < upper.size() && std::isspace(static_cast<unsigned char>(upper[at])))
    ++at;
  if (at >= upper.size() || upper[at] != '(')
    return std::nullopt;
  TParsed parsed;
  // Depth 1 is the list itself, and only commas there separate entries. "(a NUMBER(10,2), b DATE)"
  // gives "a NUMBER(10,2)" and " b DATE": the outer brackets are skipped, the inner ones are
  // copied.
  int depth = 0;
  bool quoted = false;
  std::string current;
  std::size_t i = at;
  for (; i < Definition.size(); ++i) {
    const char c = Definition[i];
    if (c == '"' || c == '\'')
      quoted = !quoted;
    if (!quoted && c == '(') {
      if (depth++ == 0)
        continue;
    } else if (!quoted && c == ')') {
      if (--depth == 0)
        break;
    } else if (!quoted && c == ',' && depth == 1) {
      parsed.Elements.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  // Reached without the closing bracket, the text has no complete list and no tail to compare.
  if (depth != 0 || i >= Definition.size())
    return std::nullopt;
  // The last entry has no comma after it. An empty list "()" therefore yields one empty entry,
  // whose empty attribute name makes OracleTypeAlterStatements return nothing.
  parsed.Elements.push_back(current);
  parsed.Tail = Normal(Definition.substr(i + 1));
  return parsed;
}

std::string Trim(const std::string& Text) {
  std::size_t b = 0, e = Text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(Text[b])))
    ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(Text[e - 1])))
    --e;
  return Text.substr(b, e - b);
}

// Decides by the first word alone. A quoted attribute name such as "MAP" keeps its quotes in the
// normalised text and so matches none of the keywords.
bool IsMethod(const std::string& Element) {
  const std::string first = Normal(Trim(Element)).substr(0, Normal(Trim(Element)).find(' '));
  for (const char* word : {"MEMBER", "STATIC", "MAP", "ORDER", "CONSTRUCTOR", "FINAL", "NOT",
                           "OVERRIDING", "INSTANTIABLE", "PRAGMA"})
    if (first == word)
      return true;
  return false;
}

struct TAttr {
  std::string Name; // as written
  std::string Type; // as written
};

TAttr SplitAttr(const std::string& Element) {
  const std::string text = Trim(Element);
  std::size_t stop = 0;
  // A quoted name may contain blanks, so it ends at its closing quote. Without one the whole text
  // becomes the name and the type stays empty, which the caller rejects.
  if (!text.empty() && text[0] == '"') {
    stop = text.find('"', 1);
    stop = stop == std::string::npos ? text.size() : stop + 1;
  } else {
    while (stop < text.size() && !std::isspace(static_cast<unsigned char>(text[stop])))
      ++stop;
  }
  return {text.substr(0, stop), Trim(text.substr(stop))};
}

/// The attribute name as Oracle stores it: bare names upper-cased.
std::string StoredName(const std::string& Name) {
  if (!Name.empty() && Name[0] == '"')
    return Name;
  return UpperCaseAscii(Name);
}

/// Whether an attribute of type Target can be modified to Source without losing values: the
/// same base type whose length, precision and scale do not shrink.
bool Widens(const std::string& Source, const std::string& Target) {
  // Both types need a bracketed part: VARCHAR2(20) to VARCHAR2(50) passes, but NUMBER(10) to
  // NUMBER is refused.
  const std::string s = Normal(Source), t = Normal(Target);
  const std::size_t sp = s.find('('), tp = t.find('(');
  if (s.substr(0, sp) != t.substr(0, tp) || sp == std::string::npos || tp == std::string::npos)
    return false;
  const auto args = [](const std::string& Text, std::size_t Open) {
    std::vector<std::string> out;
    const std::size_t close = Text.find(')', Open);
    // Text after the closing bracket gives an empty list, which counts as not widenable.
    if (close == std::string::npos || close + 1 != Text.size())
      return out;
    std::string inner = Text.substr(Open + 1, close - Open - 1);
    for (std::size_t from = 0;;) {
      const std::size_t comma = inner.find(',', from);
      out.push_back(inner.substr(from, comma - from));
      if (comma == std::string::npos)
        break;
      from = comma + 1;
    }
    return out;
  };
  const std::vector<std::string> sa = args(s, sp), ta = args(t, tp);
  if (sa.empty() || sa.size() != ta.size())
    return false;
  for (std::size_t i = 0; i < sa.size(); ++i) {
    // Splits each argument into leading digits and the rest. "50 CHAR" against "20 CHAR" compares
    // 50 with 20, while "50 CHAR" against "20 BYTE" is refused because the rests differ. An
    // argument without leading digits, such as "*", is refused too, and the limit of nine digits
    // keeps std::stol within range.
    std::size_t sd = 0, td = 0;
    while (sd < sa[i].size() && std::isdigit(static_cast<unsigned char>(sa[i][sd])))
      ++sd;
    while (td < ta[i].size() && std::isdigit(static_cast<unsigned char>(ta[i][td])))
      ++td;
    if (sd == 0 || td == 0 || sd > 9 || td > 9 || sa[i].substr(sd) != ta[i].substr(td))
      return false;
    if (std::stol(sa[i].substr(0, sd)) < std::stol(ta[i].substr(0, td)))
      return false;
  }
  return true;
}

const std::string& TextOf(const TUDT& Type) {
  return Type.Definition();
}

} // namespace

// All or nothing: one attribute that cannot be added or widened discards the statements gathered
// so far.
std::optional<std::vector<std::string>> OracleTypeAlterStatements(const TUDT& Source,
                                                                  const TUDT& Target,
                                                                  const std::string& Qualified) {
  if (Source.UDTType != Target.UDTType || !SameText(Source.GetName(), Target.GetName()))
    return std::nullopt;
  const std::optional<TParsed> source = Parse(TextOf(Source));
  const std::optional<TParsed> target = Parse(TextOf(Target));
  if (!source || !target || source->Tail != target->Tail)
    return std::nullopt;
  std::vector<TAttr> source_attrs, target_attrs;
  std::vector<std::string> source_methods, target_methods;
  // Methods are only compared, so they are normalised and layout or case does not count.
  // Attributes keep their written text because it goes into the statements.
  for (const std::string& e : source->Elements)
    IsMethod(e) ? source_methods.push_back(Normal(Trim(e))) : source_attrs.push_back(SplitAttr(e));
  for (const std::string& e : target->Elements)
    IsMethod(e) ? target_methods.push_back(Normal(Trim(e))) : target_attrs.push_back(SplitAttr(e));
  // Methods would need the type body replaced as well; attributes may only grow.
  if (source_methods != target_methods || source_attrs.size() < target_attrs.size())
    return std::nullopt;
  std::vector<std::string> statements;
  // Attributes are paired by position. With target (A, B) and source (A, X, B), X meets B at the
  // second place and the result is nothing, so new attributes are accepted only after the existing
  // ones.
  for (std::size_t i = 0; i < source_attrs.size(); ++i) {
    const TAttr& s = source_attrs[i];
    if (s.Name.empty() || s.Type.empty())
      return std::nullopt;
    if (i >= target_attrs.size()) {
      statements.push_back(
          fmt::format("ALTER TYPE {} ADD ATTRIBUTE ({} {}) CASCADE;", Qualified, s.Name, s.Type));
      continue;
    }
    const TAttr& t = target_attrs[i];
    if (StoredName(s.Name) != StoredName(t.Name))
      return std::nullopt;
    if (Normal(s.Type) == Normal(t.Type))
      continue;
    if (!Widens(s.Type, t.Type))
      return std::nullopt;
    statements.push_back(
        fmt::format("ALTER TYPE {} MODIFY ATTRIBUTE ({} {}) CASCADE;", Qualified, s.Name, s.Type));
  }
  // Definitions that differ only in layout end here, so a returned list always holds at least one
  // statement.
  if (statements.empty())
    return std::nullopt;
  return statements;
}

} // namespace orv

#include "model/sequence.h"

namespace orv {

namespace {

// Accepts digits with one optional leading minus; a lone "-" fails. The value stays text, so its
// length is not limited by an integer type.
bool IsCatalogNumber(const std::string& Value) {
  if (Value.empty() || Value == "NA" || Value == "-999999")
    return false;
  const std::size_t start = Value[0] == '-' ? 1 : 0;
  return start < Value.size() && Value.find_first_not_of("0123456789", start) == std::string::npos;
}

} // namespace

// Values are compared as text and clauses follow a fixed order: increment 5 against 1 and cache
// "0" against "20", all else equal, give "INCREMENT BY 5 NOCACHE".
std::string OracleSequenceAlterClauses(const TBaseSequence& Source, const TBaseSequence& Target) {
  std::string clauses;
  const auto add = [&](const std::string& Clause) {
    clauses += (clauses.empty() ? "" : " ") + Clause;
  };
  if (IsCatalogNumber(Source.IncValue) && Source.IncValue != Target.IncValue)
    add("INCREMENT BY " + Source.IncValue);
  // A source limit that is not a number removes the target's limit, whereas an unusable increment
  // above writes no clause.
  if (Source.MinValue != Target.MinValue)
    add(IsCatalogNumber(Source.MinValue) ? "MINVALUE " + Source.MinValue : "NOMINVALUE");
  if (Source.MaxValue != Target.MaxValue)
    add(IsCatalogNumber(Source.MaxValue) ? "MAXVALUE " + Source.MaxValue : "NOMAXVALUE");
  // A negative or non-numeric source cache writes nothing, leaving the target's setting as it is.
  if (Source.Cache != Target.Cache) {
    if (Source.Cache == "0")
      add("NOCACHE");
    else if (IsCatalogNumber(Source.Cache) && Source.Cache[0] != '-')
      add("CACHE " + Source.Cache);
  }
  if (Source.Cycle != Target.Cycle)
    add(Source.Cycle ? "CYCLE" : "NOCYCLE");
  if (Source.Order != Target.Order)
    add(Source.Order ? "ORDER" : "NOORDER");
  return clauses;
}

} // namespace orv
