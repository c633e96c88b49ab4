#include "oracle_script_fixture.h"

#include "support/fixtures.h"

#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"
#include "project/ora_options.h"
#include "sqltext/script_exec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orv::test {

namespace {

TOracleColumn& AddColumn(TOracleTable& Table, const std::string& Name, const std::string& Type,
                         const std::string& Size, bool Nullable, int32_t ID) {
  auto column = std::make_unique<TOracleColumn>();
  column->ColName = Name;
  column->SetDataType(Type);
  column->BaseType = Type;
  column->Nullable = Nullable;
  column->ID = ID;
  column->ColPos = ID;
  column->InTable = &Table;
  if (!Size.empty()) {
    column->Precision = std::stoi(Size);
    column->Scale = -99;
    column->SetRawSize(std::stoi(Size));
  }
  TOracleColumn& added = *column;
  Table.Columns().Add(std::move(column));
  return added;
}

TOracleTable& AddTable(TOracle11Schema& Schema, const std::string& Name) {
  auto table = std::make_unique<TOracleTable>();
  table->SetName(Name);
  table->SetOwner("HR");
  table->Logging = true;
  table->Degree = "1";
  table->Instances = "1";
  table->InitialExtent = "65536";
  table->BufferPool = "DEFAULT";
  table->Freelists = 0;
  table->FreelistGroups = 0;
  table->PCTIncrease = "";
  TOracleTable& added = *table;
  Schema.Tables().Add(std::move(table));
  return added;
}

void AddKeyColumn(TBaseList& List, const std::string& Name) {
  auto column = std::make_unique<TOracleConstraintCol>();
  column->ColName = Name;
  List.Add(std::move(column));
}

TOracleConstraint& AddConstraint(TOracleTable& Table, const std::string& Name, TConstraintType Type,
                                 std::initializer_list<const char*> Columns) {
  auto constraint = std::make_unique<TOracleConstraint>();
  constraint->ConstraintName = Name;
  constraint->ConstraintType = Type;
  constraint->InTable = &Table;
  for (const char* column : Columns)
    AddKeyColumn(constraint->Columns(), column);
  TOracleConstraint& added = *constraint;
  if (Type == TConstraintType::ctCheck)
    Table.CheckConstraints().Add(std::move(constraint));
  else
    Table.Constraints().Add(std::move(constraint));
  return added;
}

std::unique_ptr<TOracleIndex> MakeIndex(TOracleTable& Table, const std::string& Name,
                                        std::initializer_list<const char*> Columns) {
  auto index = std::make_unique<TOracleIndex>();
  index->SetIndexName(Name);
  index->IndexType = TIndexType::itIndex;
  index->IndexOwner = "HR";
  index->OwnerOwner = "HR";
  index->InTableView = &Table;
  index->Logging = true;
  index->IniTrans = 2;
  for (const char* column : Columns)
    AddKeyColumn(index->Columns(), column);
  return index;
}

template <class T> T* AddObject(TBaseList& List, const std::string& Name) {
  auto object = std::make_unique<T>();
  object->SetName(Name);
  object->SetOwner("HR");
  T* raw = object.get();
  List.Add(std::move(object));
  return raw;
}

} // namespace

TOraHR::TOraHR() {
  Schema.ServerVersion = "11.2.0.4";
  Schema.DatabaseName = "ORCL";

  // DEPARTMENTS: a plain heap table with its key and a comment.
  TOracleTable& dept = AddTable(Schema, "DEPARTMENTS");
  Departments = &dept;
  dept.FileGroup = "USERS";
  AddColumn(dept, "DEPARTMENT_ID", "NUMBER", "4", false, 1);
  AddColumn(dept, "DEPARTMENT_NAME", "VARCHAR2", "30", false, 2).SizeType = "";
  TOracleConstraint& dept_pk =
      AddConstraint(dept, "DEPT_ID_PK", TConstraintType::ctPrimary, {"DEPARTMENT_ID"});
  auto dept_index = MakeIndex(dept, "DEPT_ID_PK", {"DEPARTMENT_ID"});
  dept_index->IsUnique = true;
  dept_index->SysName = false;
  dept_pk.IndexName = "DEPT_ID_PK";
  dept_pk.SetIndexed(std::move(dept_index));

  // EMPLOYEES: keys, a named unique key with an index of its own, checks, an index, a
  // foreign key, a comment, a grant and a trigger.
  TOracleTable& emp = AddTable(Schema, "EMPLOYEES");
  Employees = &emp;
  emp.FileGroup = "USERS";
  AddColumn(emp, "EMPLOYEE_ID", "NUMBER", "6", false, 1);
  AddColumn(emp, "FIRST_NAME", "VARCHAR2", "20", true, 2);
  TOracleColumn& last = AddColumn(emp, "LAST_NAME", "VARCHAR2", "25", false, 3);
  last.SizeType = "BYTE";
  AddColumn(emp, "EMAIL", "VARCHAR2", "25", false, 4);
  TOracleColumn& hired = AddColumn(emp, "HIRE_DATE", "DATE", "", false, 5);
  hired.DefaultValue = "SYSDATE ";
  AddColumn(emp, "SALARY", "NUMBER", "", true, 6);
  AddColumn(emp, "DEPARTMENT_ID", "NUMBER", "4", true, 7);
  TOracleConstraint& emp_pk =
      AddConstraint(emp, "EMP_EMP_ID_PK", TConstraintType::ctPrimary, {"EMPLOYEE_ID"});
  auto emp_pk_index = MakeIndex(emp, "EMP_EMP_ID_PK", {"EMPLOYEE_ID"});
  emp_pk_index->IsUnique = true;
  emp_pk_index->IndexGroup = "IDX_TS";
  emp_pk.IndexName = "EMP_EMP_ID_PK";
  emp_pk.SetIndexed(std::move(emp_pk_index));
  TOracleConstraint& email_uk =
      AddConstraint(emp, "EMP_EMAIL_UK", TConstraintType::ctUnique, {"EMAIL"});
  auto email_index = MakeIndex(emp, "EMP_EMAIL_IX", {"EMAIL"});
  email_index->IsUnique = true;
  email_uk.IndexName = "EMP_EMAIL_IX";
  email_uk.Deferrable = true;
  email_uk.SetIndexed(std::move(email_index));
  AddConstraint(emp, "EMP_SALARY_MIN", TConstraintType::ctCheck, {"SALARY"}).CheckClause =
      "salary > 0";
  TOracleConstraint& generated =
      AddConstraint(emp, "SYS_C0011", TConstraintType::ctCheck, {"FIRST_NAME", "LAST_NAME"});
  generated.CheckClause = "first_name <> last_name";
  generated.SystemGeneratedName = true;
  auto name_index = MakeIndex(emp, "EMP_NAME_IX", {"LAST_NAME", "FIRST_NAME"});
  name_index->IndexGroup = "IDX_TS";
  name_index->PCTFree = 10;
  emp.Indexes().Add(std::move(name_index));
  auto fk = std::make_unique<TOracleForeignKey>();
  fk->KeyName = "EMP_DEPT_FK";
  fk->FKTable = &emp;
  fk->RefTable = &dept;
  fk->DeleteAction = TReferentialAction::raSetNull;
  AddKeyColumn(fk->Columns(), "DEPARTMENT_ID");
  AddKeyColumn(fk->References(), "DEPARTMENT_ID");
  emp.ForeignKeys().Add(std::move(fk));
  auto comment = std::make_unique<TOracleExtendedProperty>();
  comment->OwnerType = "table";
  comment->Parent = "EMPLOYEES";
  comment->ParentOwner = "HR";
  comment->PropValue = TVariant(std::string("Staff, with each one's manager's id"));
  emp.Properties().Add(std::move(comment));
  auto grant = std::make_unique<TOraclePermission>();
  grant->User = "SCOTT";
  grant->ActionName = "SELECT";
  grant->Owner = "HR";
  grant->Name = "EMPLOYEES";
  grant->ProtectType = 205;
  emp.Permissions().Add(std::move(grant));
  auto trigger = std::make_unique<TOracleTrigger>();
  trigger->SetName("UPDATE_JOB_HISTORY");
  trigger->SetOwner("HR");
  trigger->OwnerOwner = "HR";
  trigger->OwnerName = "EMPLOYEES";
  trigger->Enabled = false;
  trigger->SetDefinition("TRIGGER update_job_history\n  AFTER UPDATE OF department_id ON "
                         "employees\n  FOR EACH ROW\nBEGIN\n  add_job_history(:old.employee_id);\n"
                         "END;");
  UpdateJobHistory = trigger.get();
  emp.Triggers().Add(std::move(trigger));

  // COUNTRIES: index-organised with an overflow segment.
  TOracleTable& countries = AddTable(Schema, "COUNTRIES");
  Countries = &countries;
  countries.IOTType = TIOTType::itBase;
  AddColumn(countries, "COUNTRY_ID", "CHAR", "2", false, 1);
  AddColumn(countries, "COUNTRY_NAME", "VARCHAR2", "40", true, 2);
  TOracleConstraint& country_pk =
      AddConstraint(countries, "COUNTRY_C_ID_PK", TConstraintType::ctPrimary, {"COUNTRY_ID"});
  auto country_index = MakeIndex(countries, "COUNTRY_C_ID_PK", {"COUNTRY_ID"});
  country_index->IndexType = TIndexType::itIOT;
  country_index->PCTThreshold = 50;
  country_index->LastColumn = "1";
  country_index->IndexGroup = "USERS";
  country_pk.IndexName = "COUNTRY_C_ID_PK";
  country_pk.SetIndexed(std::move(country_index));

  // EXT_JOBS: an external table.
  TOracleTable& ext = AddTable(Schema, "EXT_JOBS");
  ExtJobs = &ext;
  AddColumn(ext, "JOB_ID", "VARCHAR2", "10", true, 1);
  ext.ExternalName = "ORACLE_LOADER";
  ext.ExternalDirectory = "DATA_DIR";
  ext.ExternalAccess = "RECORDS DELIMITED BY NEWLINE FIELDS TERMINATED BY ','";
  ext.ExternalRejectLimit = "UNLIMITED";
  ext.ExternalLocations().Add("jobs.csv");
  ext.ExternalLocations().Add("o'neil.csv");

  // SALES_HIST: range partitioned by month with list subpartitions.
  TOracleTable& sales = AddTable(Schema, "SALES_HIST");
  SalesHist = &sales;
  AddColumn(sales, "SALE_DATE", "DATE", "", false, 1);
  AddColumn(sales, "REGION", "VARCHAR2", "2", false, 2);
  sales.IsPartitioned = true;
  sales.PartitionType = TPartitionType::ptRange;
  sales.PartitionSubType = TPartitionType::ptList;
  sales.PartitionInterval = "NUMTOYMINTERVAL(1,'MONTH')";
  {
    auto col = std::make_unique<TOracleColumn>();
    col->ColName = "SALE_DATE";
    sales.PartitionCols().Add(std::move(col));
    auto sub = std::make_unique<TOracleColumn>();
    sub->ColName = "REGION";
    sales.SubpartitionCols().Add(std::move(sub));
  }
  for (const char* name : {"P2024", "P2025"}) {
    auto partition = std::make_unique<TOraclePartition>();
    partition->Partition = name;
    partition->HighValue = std::string("TO_DATE('") + (name[4] == '4' ? "2025" : "2026") +
                           "-01-01', 'YYYY-MM-DD')";
    partition->Tablespace = "USERS";
    for (const char* region : {"EU", "US"}) {
      auto sub = std::make_unique<TOraclePartition>();
      sub->Partition = name;
      sub->Subpartition = std::string(name) + "_" + region;
      sub->HighValue = std::string("'") + region + "'";
      partition->SubPartitions().Add(std::move(sub));
    }
    sales.Partitions().Add(std::move(partition));
  }

  // Views: a plain one with columns and an object view.
  auto* view = AddObject<TOracleView>(Schema.Views(), "EMP_DETAILS_VIEW");
  view->SetDefinition("SELECT e.employee_id, d.department_name\nFROM employees e, departments d\n"
                      "WHERE e.department_id = d.department_id");
  for (const char* name : {"EMPLOYEE_ID", "DEPARTMENT_NAME"}) {
    auto column = std::make_unique<TOracleColumn>();
    column->ColName = name;
    view->Columns().Add(std::move(column));
  }
  EmpDetailsView = view;
  auto* object_view = AddObject<TOracleView>(Schema.Views(), "EMP_OV");
  object_view->TypeOwner = "HR";
  object_view->TypeName = "EMP_T";
  object_view->OIDText = "employee_id";
  object_view->Superview = "PERSON_OV";
  object_view->SetDefinition("SELECT employee_id, last_name FROM employees");
  ObjectView = object_view;

  // Code objects.
  auto* procedure = AddObject<TOracleStoredProcedure>(Schema.Procedures(), "ADD_JOB_HISTORY");
  procedure->SetDefinition(" add_job_history (p_emp_id job_history.employee_id%type)\nIS\n"
                           "BEGIN\n  INSERT INTO job_history (employee_id) VALUES (p_emp_id);\n"
                           "END add_job_history;");
  AddJobHistory = procedure;
  auto* function = AddObject<TOracleUserFunction>(Schema.Functions(), "GET_SALARY");
  function->SetDefinition(" get_salary (p_id NUMBER) RETURN NUMBER\nIS\n  v NUMBER;\nBEGIN\n"
                          "  SELECT salary INTO v FROM employees WHERE employee_id = p_id;\n"
                          "  RETURN v;\nEND;");
  GetSalary = function;
  auto* package = AddObject<TOraclePackage>(Schema.Packages(), "EMP_PKG");
  package->SetDefinition(" emp_pkg AS\n  PROCEDURE raise (p_id NUMBER);\nEND emp_pkg;");
  EmpPkg = package;
  auto* body = AddObject<TOraclePackageBody>(Schema.PackageBodies(), "EMP_PKG");
  body->SetDefinition(" emp_pkg AS\n  PROCEDURE raise (p_id NUMBER) IS\n  BEGIN\n    NULL;\n"
                      "  END;\nEND emp_pkg;");
  EmpPkgBody = body;
  auto* type = AddObject<TOracleUDT>(Schema.UDTs(), "ADDRESS_T");
  type->SetDefinition(" address_t AS OBJECT (street VARCHAR2(40))\n"
                      "  ALTER TYPE address_t ADD ATTRIBUTE (city VARCHAR2(30)) CASCADE\n");
  type->TypeBody = " address_t AS\n  MEMBER FUNCTION label RETURN VARCHAR2 IS\n  BEGIN\n"
                   "    RETURN street;\n  END;\nEND;";
  AddressType = type;

  auto* sequence = AddObject<TOracleSequence>(Schema.Sequences(), "EMPLOYEES_SEQ");
  sequence->IncValue = "1";
  sequence->LastNumber = "207";
  sequence->MinValue = "1";
  sequence->MaxValue = "9999999999999999999999999999";
  sequence->Cache = "0";
  EmployeesSeq = sequence;

  auto* synonym = AddObject<TOracleSynonym>(Schema.Synonyms(), "EMP");
  synonym->Reference = "HR.EMPLOYEES";
  EmpSynonym = synonym;

  auto* mview = AddObject<TOracleMaterializedView>(Schema.MaterializedViews(), "EMP_MV");
  mview->SetDefinition("SELECT department_id, COUNT(*) staff FROM employees GROUP BY department_id");
  mview->RefreshMethod = TRefreshMethod::rmFast;
  mview->RefreshMode = TRefreshMode::rmCommit;
  mview->RewriteEnabled = true;
  EmpMView = mview;
  auto* log = AddObject<TOracleMaterializedViewLog>(Schema.MaterializedViewLogs(), "EMPLOYEES");
  log->PrimaryKey = true;
  log->RowId = true;
  log->IncludeNewValues = true;
  EmpMViewLog = log;

  auto* user = AddObject<TOracleUser>(Schema.Users(), "HR");
  user->SetOwner("");
  user->Password = "<password not loaded>";
  user->DefaultSchema = "USERS";
  user->TempSchema = "TEMP";
  HRUser = user;
  auto* link = AddObject<TOracleDBLink>(Schema.DBLinks(), "REMOTE_DB");
  link->Host = "(DESCRIPTION=(ADDRESS=(HOST=db'1)(PORT=1521)))";
  RemoteLink = link;
}

TOraHR::~TOraHR() = default;

std::unique_ptr<TOptions> OraCompareOptions() {
  auto options = std::make_unique<TOptions>();
  options->SetOptionsType(TOptionsType::otOraComp);
  TOraScriptOptions& script = OraScript(*options);
  script.ShowBrackets = true;
  script.AddSemi = true;
  script.IndentSpaces = 3;
  script.AddComments = false;
  script.ForceLowercase = false;
  script.AutoMapTablespaces = false;
  script.SetDefine = false;
  script.SetEchoOn = false;
  script.SetBlankLines = false;
  TOraCompareOptions& compare = OraCompare(*options);
  compare.IgnoreAttributes = false;
  compare.IgnoreLogging = false;
  compare.IgnoreTablespaces = false;
  compare.IgnorePhysicalAttributes = false;
  compare.IgnoreStorage = false;
  compare.IgnoreOwners = false;
  compare.IgnoreCommentProperties = false;
  compare.IgnoreUsers = false;
  compare.IgnoreCRLF = false;
  TOraTableOptions& table = OraTable(*options);
  table.IgnoreDataCompression = false;
  table.IgnoreStatistics = true;
  table.IgnoreCollation = false;
  table.IgnoreDefaults = false;
  table.IgnoreCheckConstraints = false;
  table.IgnoreForeignKeys = false;
  table.IgnoreIndexesAndConstraints = false;
  table.IgnoreAllIndexesAndConstraints = false;
  table.IgnoreIndexAndConstraintNames = false;
  return options;
}

std::unique_ptr<TOptions> OraDisplayOptions() {
  auto options = std::make_unique<TOptions>();
  options->SetOptionsType(TOptionsType::otOraView);
  if (auto* display = dynamic_cast<TOraViewOptions*>(options->DisplayOptions())) {
    display->ShowBrackets = true;
    display->AddSemi = true;
    display->AddComments = false;
    display->IndentSpaces = 3;
  }
  return options;
}

TOraCompareOptions& OraCompare(TOptions& Options) {
  return dynamic_cast<TOraCompareOptions&>(*Options.GetCompareOptions());
}
TOraScriptOptions& OraScript(TOptions& Options) {
  return dynamic_cast<TOraScriptOptions&>(*Options.GetScriptOptions());
}
TOraTableOptions& OraTable(TOptions& Options) {
  return dynamic_cast<TOraTableOptions&>(*Options.GetTableOptions());
}

TOraRun::TOraRun(TSchema* Source, TSchema* Target)
    : Options(OraCompareOptions()), Manager(Source, Target, nullptr, false), FSource(Source),
      FTarget(Target) {}

void TOraRun::Prepare(TOracleScript& Writer, TGenScriptMode Mode) {
  Writer.SetAlerts(&Alerts);
  Writer.SetDependentList(&Steps);
  Writer.SetOptions(Options.get());
  Writer.GenScriptMode = Mode;
}

std::vector<std::string> TOraRun::AlertTexts() const {
  std::vector<std::string> texts;
  for (int i = 0; i < Alerts.Count(); ++i)
    texts.push_back(Alerts.Items(i)->Header + ": " + Alerts.Items(i)->Msg);
  return texts;
}

std::string OraAllText(const TBaseScript& Writer) { return Writer.Sections().AllText(); }

void ExpectOracleGolden(const std::string& Name, const std::string& Text) {
  const std::filesystem::path path = FixturePath("oracle_scripts/" + Name);
  if (const char* update = std::getenv("ORV_UPDATE_GOLDENS"); update && std::string(update) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << Text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden file " << path;
  std::stringstream buffer;
  buffer << in.rdbuf();
  EXPECT_EQ(Text, buffer.str()) << "golden file " << path;
}

TOraSplit SplitOracle(const std::string& Script) {
  TOraSplit split;
  TScriptExec2 exec;
  exec.Lang = TProcessStyle::psOracle;
  exec.OnRunScript = [&](TScriptExec2&, const std::string& Batch, bool, bool& Continue, int32_t,
                         std::string&) {
    split.Batches.push_back(Batch);
    Continue = true;
  };
  exec.OnPrint = [&](TScriptExec2&, const std::string& Text, bool, bool& Continue, int32_t) {
    split.Prints.push_back(Text);
    Continue = true;
  };
  exec.OnScriptError = [&](TScriptExec2&, const std::string& Error, const std::string&,
                           bool& Continue, int32_t) {
    split.Errors.push_back(Error);
    Continue = true;
  };
  exec.Load(Script);
  exec.ProcessScript();
  exec.Finish();
  return split;
}

} // namespace orv::test
