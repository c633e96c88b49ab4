#pragma once
// What the writers of the database-level SQL Server object kinds (principals, keys, storage,
// Service Broker, sequences, diagrams) share: the values a script run generates (temporary
// passwords, data-file suffixes, the one-time diagram table), plain and batch-ending lines,
// the AUTHORIZATION rule, and the comment lines and alert written when a statement cannot be
// made because something it names is missing.

#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_script.h"

#include <functional>
#include <string>
#include <string_view>

namespace orv {

class TSQLSvrCompareOptions;

/// The values one script run generates. A run hands the same object to all its writers;
/// tests replace the sources to make the text byte-identical. Nothing generated here is
/// written back into the schema model.
struct TSqlSvrScriptRun {
  /// A new temporary password for each login or application role that has none; by default
  /// the model's cryptographic generator.
  std::function<std::string()> Password;
  /// A number from 0 to 9999 for the name of a new data file; by default drawn from the
  /// operating system's random source.
  std::function<int()> FileSuffix;
  /// The dbo.sysdiagrams table has been written into this run's final script.
  bool SysDiagramsWritten = false;

  std::string NewPassword() const;
  int NewFileSuffix() const;
};

class TSQLSvrObjectScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;

  /// The run this writer belongs to (not owned); nil makes the writer use the default sources.
  TSqlSvrScriptRun* FRun = nullptr;

protected:
  /// A line without end-of-command handling; an empty text adds nothing.
  void AddLine(const std::string& Value);
  /// A hint comment line, when hints are on.
  void AddHint(const std::string& Value);
  /// The statement followed by the batch end; an empty statement adds only the batch end, and
  /// that only when the section does not already end with GO.
  void AddStatementEnd(const std::string& Value);
  /// With GO lines on: a ";" after the statement just written, then GO.
  void EndStatementWithSemicolon();
  /// Appends Suffix to the last line written into the current section.
  void AppendToLastLine(const std::string& Suffix);
  /// AUTHORIZATION clauses and owner changes are written for this principal.
  bool AuthorizationWanted(const std::string& APrincipal) const;
  /// The principal (or schema) mapped through the name map and bracketed.
  std::string MappedPrincipal(const std::string& APrincipal) const;
  const TSQLSvrCompareOptions* SqlCompareOpts() const;
  bool IsAzureLevel() const { return GenScriptAs == 2006 || GenScriptAs == 2013; }
  std::string NewPassword() const;
  /// The password a statement writes: in a compare or display text a fixed mask (passwords are
  /// secrets, never compared and never shown), in a script the stored one or, without one, a
  /// new one for this script.
  std::string PasswordText(const std::string& Stored) const;
  int NewFileSuffix() const;
  /// The esBad alert and "--" lines of a statement that cannot be written because What is
  /// missing; the object's kind word and name are in both.
  void MissingReference(const std::string& Kind, const std::string& ObjectName,
                        const std::string& What);
  /// The display word of the object's kind in the source schema ("Catalog", "Schema", ...).
  std::string KindWord(const TBaseObject& Object) const;
  /// The drop of an object that sys.objects does not hold: progress line, the guard on its
  /// own catalog view (Catalog, tested by name) and DROP <kind> [name].
  bool DescribeNamedDrop(TBasicObject* SchemaTargetObject, const std::string& Catalog);
  /// Hands this writer's settings, alert list and run to a writer made inside it.
  void HandOver(TSQLSvrObjectScript& Other) const;
};

/// Registers TWriter as the SQL Server writer of the class name.
template <class TWriter> void RegisterSqlSvrWriter(const char* ClassName) {
  ScriptRegistry().RegisterWriter(
      TLoadType::ltSQLServer, ClassName,
      [](TSchema* Source, TSchema* Target, TBasicObject* Object, TMapList* MapList,
         TScriptManager* Manager) -> std::unique_ptr<TBaseScript> {
        return std::make_unique<TWriter>(Source, Target, Object, MapList, Manager);
      });
}

/// Text that stays inside a "--" comment line (VisibleText).
std::string TSqlCommentText(std::string_view Text);
/// A date-time (days since 30 December 1899) as "yyyy-mm-dd hh:nn:ss.zzz"; with IsoT the
/// blank is a "T" (read the same whatever DATEFORMAT or language the session has); with
/// DropMidnight a value of exactly midnight gives the date alone. Empty for a value outside
/// the years 1 to 9999.
std::string TSqlDateTimeText(double Value, bool IsoT, bool DropMidnight);

} // namespace orv
