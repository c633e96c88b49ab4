#pragma once
// Texts the database-level families of the SQL Server 2005+ loader make from catalog values:
// the laid-out content of an XML schema collection, partition boundary literals, predicate
// texts without their outer parentheses, bracketed scope names and the statement that
// creates a plan guide.

#include <optional>
#include <string>

namespace orv {

/// The schema documents one tag per line, indented four blanks per nesting level. A ">"
/// inside a quoted attribute value, a comment, a CDATA section or a processing instruction
/// never ends a line.
std::string LayoutXMLSchemaContent(const std::string& Content);

/// The T-SQL literal of one partition boundary value: BaseType is the value's sql_variant
/// base type, Text its server-side text (ISO 8601 for date and time values, "0x..." for
/// binary values). Nothing when the value cannot be made a literal the server reads alike
/// under every language and DATEFORMAT.
std::optional<std::string> BoundaryLiteral(bool IsNull, const std::string& BaseType,
                                           const std::string& Text);

/// Text without one pair of parentheses that encloses all of it; unchanged otherwise
/// ("(a) AND (b)" keeps both of its pairs).
std::string StripOuterParentheses(const std::string& Text);

/// Name in square brackets, each "]" inside doubled.
std::string BracketName(const std::string& Name);

/// What a plan guide is made of, as the catalog gives it.
struct TPlanGuideText {
  std::string Name;
  std::string Statement;
  /// "OBJECT", "SQL" or "TEMPLATE".
  std::string Type;
  /// The module of an OBJECT guide, or the batch of a SQL guide; empty for none.
  std::string ModuleOrBatch;
  std::string Parameters;
  std::string Hints;
  bool Disabled = false;
};

/// The sp_create_plan_guide call that makes the guide again, and the sp_control_plan_guide
/// call that disables it when it is disabled. Empty texts are passed as NULL.
std::string PlanGuideDefinition(const TPlanGuideText& Guide);

} // namespace orv
