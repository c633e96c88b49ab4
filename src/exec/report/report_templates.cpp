/*
 * Assembles the built-in HTML report templates from shared style, script and page pieces, and adds
 * a block of CSS variables for light and dark display. Page joins the pieces with LF line ends,
 * BuiltInTemplate converts them to CR LF, and AddDarkModeStyles then inserts the block, which is
 * already CR LF. That order matters, since converting twice would double the carriage returns. The
 * {%...%} fields stay in the text for the report code to fill. The marker comment inside the block
 * keeps it from being inserted twice.
 */
#include "exec/report/report_templates.h"

#include "core/text_compare.h"

#include <array>
#include <utility>

namespace orv {

namespace {

// Expects bare LF input: a CR LF pair would come out as CR CR LF. The reserve allows for about one
// line end per twenty characters and is only a guess at the size.
std::string ToCrLf(std::string_view Text) {
  std::string out;
  out.reserve(Text.size() + Text.size() / 20);
  for (char c : Text) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

// The light look that the pages share. The classes def and primaryobj start hidden here in the
// style sheet, not on the element, and ToggleDisplay depends on that when it treats an empty
// inline display as hidden.
constexpr std::string_view kBaseStyle = R"(body { margin: 5px; font-family: arial, sans-serif; font-size: 0.80em; color: #808080; }
a { color: #3E9EFF; text-decoration: none; }
a:hover { color: #0077EE; }
h1 { font-size: 1.4em; color: #3E9EFF; }
h2 { font-weight: normal; font-size: 1.2em; color: #007EFD; margin-top: 10px; margin-bottom: 12px; }
img { border: 0; }
.index table, .dbos table { width: 90%; border: 1px solid #7CADFE; border-collapse: collapse; }
.index td, .index th { border: 1px solid #7CADFE; padding: 5px; }
.index, .index a { color: #858585; }
.indexactive, .indexactive a { color: #3E9EFF; }
thead, .indextotal { font-weight: bold; background-color: #CEE3FD; color: #585858; }
.tdi { width: 20%; }
.tdir { width: 20%; border-right: 1px solid #7CADFE; }
.dbos { margin-top: 10px; font-size: 0.8em; }
.schemarow { border-bottom: 1px solid #7CADFE; border-right: 1px solid #7CADFE; }
.schemarowfr { border-bottom: 1px solid #7CADFE; }
.schemafarleft { border-bottom: 1px solid #7CADFE; }
.schemasrc, .schematgt { font-family: "Courier New", monospace; font-size: 8pt; vertical-align: top; width: 49%; }
.schemasrc pre, .schematgt pre { margin: 0; }
.schemacenter { text-align: center; width: 1%; }
.def { margin-left: 20px; font-size: 1.2em; display: none; }
.primaryobj { margin-left: 20px; display: none; }
.togglearrow { margin-right: 6px; position: relative; top: 4px; }
.toggle { margin-right: 6px; }
.sql1-comment { color: #008000; font-style: italic; }
.sql1-conditionalcomment { color: #B3B3FF; font-style: italic; }
.sql1-datatype { }
.sql1-defaultpackages { color: #FF8000; font-weight: bold; }
.sql1-delimitedidentifier { color: #808080; }
.sql1-exception { color: #FF0080; font-weight: bold; font-style: italic; }
.sql1-function { color: #FF8080; font-weight: bold; }
.sql1-identifier { }
.sql1-number { }
.sql1-plsql-reservedword { color: #0000FF; font-weight: bold; }
.sql1-reservedword { color: #0000FF; }
.sql1-space { }
.sql1-sqlplus-command { color: #004080; font-weight: bold; }
.sql1-string { color: #FF0000; }
.sql1-symbol { color: #808040; }
.sql1-tablename { color: #808000; }
.sql1-variable { color: #FF00FF; }
)";

// Follows the base style in the page, so its padding of 2px wins over the 5px given there by an
// equally specific rule.
constexpr std::string_view kTreeIndexStyle = ".index td { padding: 2px; }\n";

constexpr std::string_view kDataStyle =
    R"(.celldata { word-wrap: break-word; overflow-wrap: anywhere; max-width: 1200px; }
.srcdiff { color: #008000; }
.tgtdiff { color: #0101fd; }
)";

// The schema comparison's hidden rows are table rows; the summary's and the tree's sections
// are blocks. Both are shown and hidden alike; a shown one differs only in its display.
std::string ToggleDisplayScript(std::string_view Shown) {
  // The script reads the inline display alone, so an element hidden by the style sheet shows ""
  // and counts as closed. Its picture is found by id: the element's own id plus "_arrow" or
  // "_btn", chosen by IsArrow. For element r1 opened with IsArrow set, the picture r1_arrow
  // changes to arrowdown.png. An unknown id is ignored.
  std::string script = R"(function ToggleDisplay(IDName, IsArrow) {
  var e = document.getElementById(IDName);
  if (!e) return true;
  if (e.style.display == "" || e.style.display == "none") {
    e.style.display = ")";
  script += Shown;
  script += R"(";
    if (IsArrow) { var a = document.getElementById(IDName + "_arrow"); if (a) a.src = "arrowdown.png"; }
    else { var b = document.getElementById(IDName + "_btn"); if (b) b.src = "minus.png"; }
  } else {
    e.style.display = "none";
    if (IsArrow) { var a2 = document.getElementById(IDName + "_arrow"); if (a2) a2.src = "arrow.png"; }
    else { var b2 = document.getElementById(IDName + "_btn"); if (b2) b2.src = "plus.png"; }
  }
  return true;
}
)";
  return script;
}

// Expand All and Collapse All for the comparison page. Rows without an id are passed over: those
// are the object rows and the lines inside a definition, while the hidden definition rows carry
// one. The class schemaobj decides which picture is switched, so it must match what
// AddDefinitionRows writes.
std::string ScriptRows() {
  return ToggleDisplayScript("table-row") + R"(function ProcessAll(DoExpand) {
  var body = document.getElementById("mainbody");
  if (!body) return false;
  var rows = body.getElementsByTagName("tr");
  for (var i = 0; i < rows.length; i++) {
    var r = rows[i];
    if (!r.id) continue;
    var shown = r.style.display == "table-row";
    if (DoExpand ? !shown : shown) ToggleDisplay(r.id, r.className == "schemaobj" ? 1 : 0);
  }
  return false;
}
)";
}

// The same for pages whose sections are div elements. The class primaryobj marks a section with an
// arrow; other blocks have a plus or minus button. A page without a mainbody element is left as it
// is.
std::string ScriptBlocks() {
  return ToggleDisplayScript("block") + R"(function ProcessAll(DoExpand) {
  var body = document.getElementById("mainbody");
  if (!body) return false;
  var blocks = body.getElementsByTagName("div");
  for (var i = 0; i < blocks.length; i++) {
    var d = blocks[i];
    var shown = d.style.display == "block";
    if (DoExpand ? !shown : shown) ToggleDisplay(d.id, d.className == "primaryobj" ? 1 : 0);
  }
  return false;
}
)";
}

// Keeps ProcessAll defined on the data pages, where it has nothing to open or close.
constexpr std::string_view kScriptData = "function ProcessAll(DoExpand) { return 1; }\n";

// Every page opens with the title, the information block, its heading and the index; After
// follows the index.
std::string Page(std::string_view Style, std::string_view Script, std::string_view Heading,
                 std::string_view After, bool MetaCharset) {
  // Style comes after the base style so that its rules win where both are equally specific.
  // Heading and After go in as markup without escaping. PrintSchemaTree searches for the heading
  // in its exact "<h2>Index</h2>" form, so the tags around it must stay bare.
  std::string text = "<!DOCTYPE html>\n<html>\n<head>\n";
  if (MetaCharset)
    text += "<meta charset=\"utf-8\">\n";
  text += "<title>{%PAGETITLE%}</title>\n<style>\n";
  text += kBaseStyle;
  text += Style;
  text += "</style>\n<script>\n";
  text += Script;
  text += "</script>\n</head>\n<body>\n<h1>{%TITLE%}</h1>\n{%INFO%}\n<h2>";
  text += Heading;
  text += "</h2>\n<div class=\"index\" id=\"mainindex\">\n{%INDEX%}\n</div>\n";
  text += After;
  return text;
}

constexpr std::string_view kPageEnd = "</body>\n</html>\n";

// Names are compared with their case. An unknown name gives an empty text, which BuiltInTemplate
// reports as no template.
std::string MakeTemplate(std::string_view Name) {
  if (Name == "SchemaCompare")
    return Page("", ScriptRows(), "Schema Compare",
                "<div class=\"dbos\" id=\"mainbody\">\n<h2>Schema Compare Results</h2>\n"
                "<a href=\"#\" onclick=\"return ProcessAll(true)\">Expand All</a>&nbsp;&nbsp;"
                "<a href=\"#\" onclick=\"return ProcessAll(false)\">Collapse All</a><br>\n"
                "{%RESULTS%}\n</div>\n</body>\n</html>\n",
                true);
  // This page has an index but no {%RESULTS%} field and no mainbody element.
  if (Name == "SchemaCompareSum")
    return Page("", ScriptBlocks(), "Schema Compare Summary", kPageEnd, true);
  if (Name == "SchemaTree")
    return Page(kTreeIndexStyle, ScriptBlocks(), "Index",
                "<div class=\"dbos\" id=\"mainbody\">\n{%OBJECTS%}\n</div>\n</body>\n</html>\n",
                true);
  if (Name == "DataCompareSum")
    return Page("", kScriptData, "Data Compare Summary", kPageEnd, true);
  if (Name == "DataCompareDetail")
    // A detail page is written as UTF-16 with its byte-order mark, which names the encoding.
    return Page(kDataStyle, kScriptData, "Data Compare Details", "</body>\n\n</html>\n", false);
  return {};
}

// One CSS custom property with its value for each colour scheme.
struct TVariable {
  const char* Name;
  const char* Light;
  const char* Dark;
};

// The size must equal the number of rows: a missing row would leave null pointers, which
// MakeDarkModeBlock would add to a string.
constexpr std::array<TVariable, 36> kVariables = {{
    {"--report-bg", "#FFFFFF", "#161A1F"},
    {"--report-text", "#808080", "#B5BFCA"},
    {"--report-strong-text", "#000000", "#E8EDF4"},
    {"--report-muted-text", "#858585", "#C0C8D2"},
    {"--report-link", "#3E9EFF", "#7DB7FF"},
    {"--report-link-hover", "#0077EE", "#A6CDFF"},
    {"--report-heading", "#3E9EFF", "#97CCFF"},
    {"--report-subheading", "#007EFD", "#78BBFF"},
    {"--report-index-hover", "#717171", "#E0E6ED"},
    {"--report-table-header-bg", "#CEE3FD", "#24384D"},
    {"--report-table-header-text", "#585858", "#EDF5FF"},
    {"--report-srcdiff", "#008000", "#7FD992"},
    {"--report-tgtdiff", "#0101FD", "#8FB8FF"},
    {"--report-row-same", "#FFFFFF", "#1B2026"},
    {"--report-row-source", "#E6F7E8", "#193020"},
    {"--report-row-target", "#FFF5E8", "#37291B"},
    {"--report-row-diff", "#E3F2FF", "#1B2F45"},
    {"--report-sql-comment", "#008000", "#7FD992"},
    {"--report-sql-conditionalcomment", "#B3B3FF", "#B8B9FF"},
    {"--report-sql-defaultpackages", "#FF8000", "#FFC16B"},
    {"--report-sql-delimitedidentifier", "#808080", "#C7D0D9"},
    {"--report-sql-exception", "#FF0080", "#FF98CB"},
    {"--report-sql-function", "#FF8080", "#FFB4B4"},
    {"--report-sql-reservedword", "#0000FF", "#8CB9FF"},
    {"--report-sql-sqlplus", "#004080", "#8FCFFF"},
    {"--report-sql-string", "#FF0000", "#FF9A8A"},
    {"--report-sql-symbol", "#808040", "#D7C67A"},
    {"--report-sql-tablename", "#808000", "#D4D97A"},
    {"--report-sql-variable", "#FF00FF", "#F1A8FF"},
    {"--legacy-heading-bg", "#E8A623", "#9D6A1E"},
    {"--legacy-heading-text", "#FFFFFF", "#FFFFFF"},
    {"--legacy-accent", "#E8A623", "#F1B657"},
    {"--legacy-added", "#FF0000", "#FF9696"},
    {"--legacy-deleted", "#0000FF", "#8FB8FF"},
    {"--legacy-modified", "#FF0000", "#FFB16E"},
    {"--legacy-border", "#000000", "#75869A"},
}};

// Each token class and the variable that colours it.
constexpr std::array<std::pair<const char*, const char*>, 13> kSqlClasses = {{
    {"comment", "comment"},
    {"conditionalcomment", "conditionalcomment"},
    {"defaultpackages", "defaultpackages"},
    {"delimitedidentifier", "delimitedidentifier"},
    {"exception", "exception"},
    {"function", "function"},
    {"plsql-reservedword", "reservedword"},
    {"reservedword", "reservedword"},
    {"sqlplus-command", "sqlplus"},
    {"string", "string"},
    {"symbol", "symbol"},
    {"tablename", "tablename"},
    {"variable", "variable"},
}};

std::string MakeDarkModeBlock() {
  // The comment must contain kDarkModeMarker in the same spelling, or AddDarkModeStyles would not
  // recognise its own work and would add the block again.
  std::string css = "\n/* sl7-dark-mode-theme-v1 */\n:root {\n  color-scheme: light dark;\n";
  // The light values are the defaults, for example "  --report-bg: #FFFFFF;". The rules below name
  // the variables and not the colours, so the dark scheme has to redefine only the variables.
  for (const auto& v : kVariables)
    css += std::string("  ") + v.Name + ": " + v.Light + ";\n";
  css += "}\n";
  css += "html, body { background-color: var(--report-bg); color: var(--report-text); }\n";
  css += "pre { background: transparent; color: inherit; }\n";
  css += "a, a.normlink, a.datalink, .normlink, .datalink { color: var(--report-link); }\n";
  css += "a:hover, a.normlink:hover, a.datalink:hover { color: var(--report-link-hover); }\n";
  css += "h1 { color: var(--report-heading); }\n";
  css += "h2 { color: var(--report-subheading); }\n";
  css += ".index, .dbos, .index td, .index th, .dbos td, .dbos th { color: var(--report-muted-text); }\n";
  css += ".index a { color: var(--report-muted-text); }\n";
  css += ".index a:hover { color: var(--report-index-hover); }\n";
  css += ".indexactive, .indexactive a { color: var(--report-link); }\n";
  css += ".indexactive a:hover { color: var(--report-link-hover); }\n";
  css += ".index thead, .dbos thead, .indextotal { background-color: var(--report-table-header-bg); "
         "color: var(--report-table-header-text); }\n";
  // The cells need a rule of their own. The muted text colour set above applies to td and th
  // directly, so a colour on thead alone would not reach them; the extra element in these
  // selectors makes them win.
  css += ".index thead td, .index thead th, .dbos thead td, .dbos thead th, .indextotal td { "
         "color: var(--report-table-header-text); }\n";
  css += ".srcdiff { color: var(--report-srcdiff); }\n";
  css += ".tgtdiff { color: var(--report-tgtdiff); }\n";
  // The pair plsql-reservedword and reservedword gives ".sql1-plsql-reservedword { color:
  // var(--report-sql-reservedword); }", so both kinds of reserved word share one variable.
  for (const auto& [cls, var] : kSqlClasses)
    css += std::string(".sql1-") + cls + " { color: var(--report-sql-" + var + "); }\n";
  // The classes from here down to modified do not occur in the built-in styles; the rules take
  // effect in a template that uses those names.
  css += ".headingtxt { background-color: var(--legacy-heading-bg); color: var(--legacy-heading-text); "
         "border-top: 1px solid var(--legacy-border); border-bottom: 1px solid var(--legacy-border); }\n";
  css += ".sectiontxt, .headertxt, .bodytxt, .smltxt { color: var(--report-strong-text); }\n";
  css += ".itemtxt { color: var(--legacy-accent); }\n";
  css += ".added { color: var(--legacy-added); }\n";
  css += ".deleted { color: var(--legacy-deleted); }\n";
  css += ".modified { color: var(--legacy-modified); }\n";
  // Must follow the first :root rule: both are equally specific, so the later one wins when the
  // viewer prefers a dark scheme.
  css += "@media (prefers-color-scheme: dark) {\n  :root {\n";
  for (const auto& v : kVariables)
    css += std::string("    ") + v.Name + ": " + v.Dark + ";\n";
  css += "  }\n";
  // The grey control pictures would be hard to see on a dark page. Brightness 0 makes their pixels
  // black and the inversion makes them white, while transparent pixels stay transparent. The
  // coloured status marks are not listed and keep their colours.
  css += "  img[src$=\"arrow.png\"], img[src$=\"arrowdown.png\"], img[src$=\"minus.png\"], "
         "img[src$=\"plus.png\"] { filter: brightness(0) invert(1); }\n";
  css += "}\n";
  return ToCrLf(css);
}

} // namespace

std::optional<std::string> BuiltInTemplate(std::string_view Name) {
  // The text still has LF line ends here and no dark-mode block.
  std::string text = MakeTemplate(Name);
  if (text.empty())
    return std::nullopt;
  // The built-in templates come already marked.
  return AddDarkModeStyles(ToCrLf(text));
}

const std::string& DarkModeBlock() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::string block = MakeDarkModeBlock();
  return block;
}

std::string AddDarkModeStyles(const std::string& Text) {
  // Both searches run on the lowered copy, which makes them ignore case; this needs
  // kDarkModeMarker itself to be lower case. The offset found is then used in Text, so lowering
  // must not change the length.
  const std::string lower = LowerCaseAscii(Text);
  if (lower.find(kDarkModeMarker) != std::string::npos)
    return Text;
  const size_t end = lower.find("</style>");
  if (end == std::string::npos)
    return Text;
  // Inserting just before the closing tag puts the block after the template's own rules in that
  // element, so it overrides those that are equally specific.
  return Text.substr(0, end) + DarkModeBlock() + Text.substr(end);
}

} // namespace orv
