#pragma once
// TBasePrint: the report writer. It fills the placeholders of an HTML template (built in, or the
// user's copy in the report folder), names and saves the page, writes the pictures beside it,
// and holds the building blocks of the schema and data reports; TSQLSvrPrint, TMySQLPrint,
// TOraclePrint and TPostgresPrint choose the describers of their dialect.

#include "compare/compare_result.h"
#include "core/core_types.h"
#include "core/rtti.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {

class TBaseList;
class TBaseObject;
class TBasicObject;
class TBaseProject;
class TCompareResultGroup;
class TCompareResults;
class TDC_Result;
class TOptions;
class TPreferences;
class TReportDetailPages;
class TSchema;
class TScriptManager;
struct TDataRowSourceFactory;

/// The result tree a comparison view shows, as the reports read it: rows of column texts
/// (column 1 and 2 source owner and name, 5 and 6 target name and owner).
class TReportTree : public TObject {
public:
  virtual int ColumnCount() const = 0;
  virtual int NodeCount() const = 0;
  virtual bool NodeVisible(int Node) const = 0;
  virtual std::string Text(int Node, int Column) const = 0;
};

/// The lines joined by CR LF, as the report pages are written.
std::string JoinLines(const std::vector<std::string>& Lines);
/// A report's date-time: the short date, a blank and the long time; the date alone at exactly
/// midnight.
std::string ReportDateTimeText(const std::tm& When);

class TBasePrintOptions {
public:
  /// False: a schema comparison report shows only the results the caller's tree lists.
  bool IgnoreFilters = false;
  /// True: checked and unchecked results; false: only the checked ones.
  bool IgnoreChecked = true;
  /// Carried only: every report is HTML.
  bool AsHTML = false;
};

class TBasePrint {
public:
  TBasePrint(TBaseProject* AProject, TPreferences* APreferences);
  virtual ~TBasePrint();
  TBasePrint(const TBasePrint&) = delete;
  TBasePrint& operator=(const TBasePrint&) = delete;

  const std::string& PrintFileName() const { return FPrintFileName; }
  const std::string& ErrorMsg() const { return FErrorMsg; }
  /// Stores the text; HasError becomes whether it is not empty.
  void SetErrorMsg(const std::string& Value);
  bool HasError() const { return FHasError; }
  TBasePrintOptions& PrintOptions() { return FPrintOptions; }
  TBaseProject* CurrentProject() const { return FProject; }
  TPreferences* Preferences() const { return FPreferences; }
  const std::string& SchemaData() const { return FSchemaData; }

  /// The file name the caller asks for; empty lets the writer draw one.
  std::string RequiredFilename;
  /// True makes a schema comparison report a compare summary without definitions.
  bool NoScriptData = false;
  /// Set when the report runs as an On Completion step; carried only.
  bool AsOnCompEvent = false;
  /// The "Generated on" text; the local short date and long time unless replaced (tests).
  std::function<std::string()> DateTimeText;
  /// The number of a drawn file name, 0 to 999998; random unless replaced (tests).
  std::function<int()> DrawNumber;
  /// Where the data detail rows come from; the result files unless replaced.
  std::shared_ptr<const TDataRowSourceFactory> RowSources;
  /// Receives each data detail page as soon as it is in place, when set (also the pages of a
  /// report that is cancelled or fails later).
  std::shared_ptr<TReportDetailPages> DetailPages;

  /// Prepares the writer for the next report.
  void Load();

  // ---- print operations: true when the report file was written ----
  /// The schema tree of one side, or of SchemaObject alone when it is given.
  virtual bool PrintSchemaTree(bool UseTarget, const TBasicObject* SchemaObject);
  virtual bool PrintSchemaExecSummary();
  virtual bool PrintSchemaCompareSummary(const TReportTree* VT);
  /// SingleNode limits the report to one row of VT.
  virtual bool PrintSchemaCompare(const TReportTree* VT, std::optional<int> SingleNode);
  virtual bool PrintDataCompare();
  virtual bool PrintDataCompareSummary();

  /// Deletes the data detail pages this writer has written; a second call does nothing.
  void ClearPrintDataDetails();
  const std::vector<std::string>& DataItemNames() const { return FDataItemNames; }
  /// The page as last filled (what Save writes).
  const std::string& ReportTemplate() const { return FReportTemplate; }

  /// The report folder with a trailing "/", after EnsureReportFolder; empty before.
  const std::string& ReportFolder() const { return FReportFolder; }

protected:
  // ---- dialect ----
  virtual TLoadType Dialect() const = 0;
  virtual TProcessStyle SqlStyle() const = 0;
  /// Whether the compare summary lists the results body as well (SQL Server only).
  virtual bool SummaryWithResults() const { return false; }

  // ---- templates, names and saving (base_print.cpp) ----
  bool EnsureReportFolder();
  bool LoadReportTemplate(const std::string& FileName, const std::string& ResName);
  /// Writes a built-in picture into the report folder, replacing an existing file.
  void WritePicture(const std::string& Name);
  void WritePictures(const std::vector<std::string>& Names);
  /// Replaces the first occurrence of {%Name%}; nothing when the template lacks it.
  void Fill(const std::string& Name, const std::string& Value);
  void SetPrintFilename(const std::string& Prefix);
  /// A drawn, not yet existing name "<folder><prefix><project><suffix>_<nnnnnn>.html".
  std::string MakeReportFilename(const std::string& Prefix, const std::string& Suffix);
  /// The folder, with its trailing "/", of the names the writer chooses itself.
  std::string ReportNameFolder() const;
  std::string ProjectPart() const;
  bool Save();
  std::string Now() const;
  /// Clears the error of an earlier report and checks for a project.
  bool BeginReport();
  std::string SourceInfo() const;

  // ---- schema reports (schema_print.cpp) ----
  bool PrepareSchemaReport(const std::string& FileName, const std::string& ResName);
  void MakeDescribers(TSchema* Source, TSchema* Target);
  void ReleaseDescribers();
  void ListObjectTypes(TSchema& Schema);
  void InitNameInTree();
  bool NameInTree(const TBasicObject* AObj) const;
  void BuildCompareIndex(bool IndexOnly);
  bool AddGroupResults(TCompareResultGroup& Group);
  void AddDefinitionRows(const std::string& RowId, TObjectStatus Status, const std::string& Left,
                         const std::string& Right);
  std::string Describe(TScriptManager* Manager, const TBasicObject* Object) const;
  void AddObjectSection(const std::string& Name, TBaseList& List);
  virtual void AddObjectDetail(const TBasicObject* Obj);
  std::string SchemaInfo() const;
  bool FinishSchemaReport(const std::string& Prefix);
  std::string TypeName(const TSchema* Schema, const TBasicObject* Object) const;

  // ---- data reports (data_print.cpp) ----
  bool SetupDataCommonDetail();
  bool SetupDataCompareDetail();
  bool PrepareDataReport(bool Detail);
  void SetDataResults(bool Summary);
  bool FinishDataReport(const std::string& Prefix, bool Summary);
  /// The detail page of Result in the report being written: "<folder>DCD_<project><table>_<r>
  /// .html", r the main page's number when drawn, else its name; not one of Taken.
  std::string DetailPageName(const TDC_Result& Result, const std::set<std::string>& Taken) const;
  /// Removes the pages an earlier report of the main page's name linked that this one did not
  /// write again.
  void RemoveEarlierPages();

  std::string FPrintFileName;
  std::string FErrorMsg;
  bool FHasError = false;
  std::string FReportTemplate;
  std::string FSubReportTemplate;
  /// The template file had a UTF-8 byte-order mark, which the saved page keeps.
  bool FTemplateBom = false;
  std::string FSchemaData;
  TBasePrintOptions FPrintOptions;
  TBaseProject* FProject;
  TPreferences* FPreferences;
  std::string FReportFolder;

  struct TConstantEntry {
    std::string Name;
    TBaseList* List;
  };
  std::vector<TConstantEntry> ConstantList;
  std::vector<std::string> CompareBody;
  std::string SchemaNamesList;
  TSchema* SrcSchema = nullptr;
  TSchema* TgtSchema = nullptr;
  int TotalDiff = 0, TotalNIS = 0, TotalNIT = 0, TotalSame = 0;
  TCompareResults* CompareResults = nullptr;
  std::unique_ptr<TScriptManager> ScriptManager;
  std::unique_ptr<TScriptManager> TgtScriptManager;
  std::vector<std::string> SearchList;
  TOptions* Options = nullptr;
  const TReportTree* FVT = nullptr;
  std::vector<std::string> CompareIndex;
  const TBasicObject* SingleObject = nullptr;
  std::optional<int> SingleNode;
  std::vector<std::string> FDataItemNames;
  /// The detail pages of the report that stood under the main page's name before this one.
  std::vector<std::string> FEarlierPages;
  /// Ids of the rows and sections of the current report: counters, never names.
  int FNextId = 0;
  /// The prefix of a drawn page name, so that Save can draw again when the name was taken.
  std::optional<std::string> FDrawnPrefix;
  /// Detail pages link to the drawn name: it can no longer change.
  bool FNameLinked = false;
};

class TSQLSvrPrint : public TBasePrint {
public:
  using TBasePrint::TBasePrint;

protected:
  TLoadType Dialect() const override { return TLoadType::ltSQLServer; }
  TProcessStyle SqlStyle() const override { return TProcessStyle::psSQLServer; }
  bool SummaryWithResults() const override { return true; }
};

class TMySQLPrint : public TBasePrint {
public:
  using TBasePrint::TBasePrint;

protected:
  TLoadType Dialect() const override { return TLoadType::ltMySQL; }
  TProcessStyle SqlStyle() const override { return TProcessStyle::psMySQL; }
};

class TOraclePrint : public TBasePrint {
public:
  using TBasePrint::TBasePrint;

protected:
  TLoadType Dialect() const override { return TLoadType::ltOracle; }
  TProcessStyle SqlStyle() const override { return TProcessStyle::psOracle; }
};

class TPostgresPrint : public TBasePrint {
public:
  using TBasePrint::TBasePrint;

protected:
  TLoadType Dialect() const override { return TLoadType::ltPostgres; }
  TProcessStyle SqlStyle() const override { return TProcessStyle::psPG; }
};

/// The writer for a project's dialect: by its source schema's kind when loaded, else by its
/// source connection's kind (a data comparison: by its target data schema). Nil for a kind
/// without one (a snapshot connection without a loaded schema, a project without source).
std::unique_ptr<TBasePrint> MakeReportWriter(TBaseProject* AProject, TPreferences* APreferences);

} // namespace orv
