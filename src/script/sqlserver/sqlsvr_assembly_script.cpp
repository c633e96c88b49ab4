#include "script/sqlserver/sqlsvr_assembly_script.h"

#include "script/sqlserver/sqlsvr_writer_alerts.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_schema.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <cctype>

namespace orv {

TSQLSvrAssemblyScript::TSQLSvrAssemblyScript(TSchema* ASchema, TSchema* ATargetSchema,
                                             TBasicObject* AScriptObject, TMapList* AMapList,
                                             TScriptManager* ScriptMgr)
    : TSQLSvrScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {}

namespace {

std::string WithoutBrackets(std::string Name) {
  std::string out;
  for (char c : Name)
    if (c != '[' && c != ']')
      out += c;
  return out;
}

} // namespace

bool TSQLSvrAssemblyScript::NeedsTrust() const {
  if (GenScriptMode != TGenScriptMode::gsmScripter || !FTargetSchema)
    return false;
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  if (!script || !script->ForceTrustedAssemblies)
    return false;
  const auto* target = dynamic_cast<const TSQLSvrBaseSchema*>(FTargetSchema);
  if (!target)
    return false;
  // Trusted assemblies came with SQL Server 2017; Azure SQL has none.
  for (TSQLServerVersion version : {TSQLServerVersion::sv17, TSQLServerVersion::sv19,
                                    TSQLServerVersion::sv22, TSQLServerVersion::sv25})
    if (target->SchemaVersion == version)
      return true;
  return false;
}

TAssemblyFile* TSQLSvrAssemblyScript::MainFile(const TAssembly& Assembly) {
  TAssemblyFile* first = nullptr;
  for (int i = 0; i < Assembly.Files().Count(); ++i) {
    auto* file = Assembly.Files().As<TAssemblyFile>(i);
    if (!file)
      continue;
    if (file->FileID == 1)
      return file;
    if (!first)
      first = file;
  }
  return first;
}

TAssembly* TSQLSvrAssemblyScript::FindTargetAssembly(const TAssembly& Assembly) const {
  const auto* target = dynamic_cast<const TBaseSchema*>(FTargetSchema);
  if (!target)
    return nullptr;
  return dynamic_cast<TAssembly*>(target->FindAnyObject(&Assembly, true, {}));
}

bool TSQLSvrAssemblyScript::HasMultipleFiles(const TAssembly& Assembly, const TAssembly* Target) {
  return Assembly.Files().Count() > 1 || (Target && Target->Files().Count() > 1);
}

bool TSQLSvrAssemblyScript::Bytes(const TAssemblyFile& File, std::string& Literal) {
  // Only hexadecimal digits (and the line continuations the loader keeps) may stand after 0x.
  for (char c : File.Content)
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '\\' && c != '\r' && c != '\n') {
      AddWriterAlert(*this, &File,
                     "Not scripted: the bytes of assembly file " + File.FileName +
                         " are not hexadecimal",
                     "The file's content cannot be written as a binary literal.");
      return false;
    }
  Literal = "0x" + File.Content;
  return true;
}

void TSQLSvrAssemblyScript::Guard(const TAssembly& Assembly, bool IsCreate) {
  const std::string guard = DescribeIfExists(Assembly.GetName(), IsCreate, gkAssembly);
  if (!guard.empty())
    AddStr(guard, TEOC::teNo);
}

void TSQLSvrAssemblyScript::PermissionSet(const TAssembly& Assembly) {
  switch (Assembly.Access) {
  case TAccessLevel::alSafe:
    AddStr("WITH PERMISSION_SET = SAFE", TEOC::teGO);
    break;
  case TAccessLevel::alExternal:
    AddStr("WITH PERMISSION_SET = EXTERNAL_ACCESS", TEOC::teGO);
    break;
  case TAccessLevel::alUnsafe:
    AddStr("WITH PERMISSION_SET = UNSAFE", TEOC::teGO);
    break;
  }
}

void TSQLSvrAssemblyScript::DescribeTrust(const TAssembly& Assembly, const TAssemblyFile& File) {
  std::string bytes;
  if (!Bytes(File, bytes))
    return;
  if (ShowHints)
    AddStr("-- Force the following Assembly to be Trusted ", TEOC::teNo);
  AddStr("DECLARE @ClrValue varbinary(max) = " + bytes + ";", TEOC::teNo);
  AddStr("DECLARE @HashValue varbinary(64);", TEOC::teNo);
  AddStr("SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);", TEOC::teNo);
  AddStr("SELECT @HashValue;", TEOC::teNo);
  AddStr("IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)",
         TEOC::teNo);
  const std::string description =
      !Assembly.Clr_Name.empty()
          ? Assembly.Clr_Name
          : Assembly.GetName() + ", version=0.0.0.0, culture=neutral, publickeytoken=null, "
                                 "processorarchitecture=msil";
  AddStr("   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = " +
             TSqlNLiteral(description) + ";",
         TEOC::teGO);
}

bool TSQLSvrAssemblyScript::DescribeVisibility(const TAssembly& Assembly, const TAssembly* Target,
                                               bool WithGuard) {
  const bool act = Target ? Target->Visible != Assembly.Visible : !Assembly.Visible;
  if (!act)
    return false;
  if (WithGuard)
    Guard(Assembly, false);
  AddStr(fmt::format("ALTER ASSEMBLY {} WITH VISIBILITY = {}", Q(Assembly.GetName()),
                     Assembly.Visible ? "ON" : "OFF"),
         TEOC::teGO);
  return true;
}

void TSQLSvrAssemblyScript::AddFile(const TAssembly& Assembly, const TAssemblyFile& File) {
  std::string bytes;
  if (!Bytes(File, bytes))
    return;
  Guard(Assembly, false);
  AddStr("ALTER ASSEMBLY " + Q(Assembly.GetName()), TEOC::teNo);
  AddStr("ADD FILE FROM " + bytes, TEOC::teNo);
  AddStr("AS " + TSqlLiteral(WithoutBrackets(File.FileName)), TEOC::teGO);
}

bool TSQLSvrAssemblyScript::DescribeRebuildFiles(const TAssembly& Assembly,
                                                 const TAssembly* Target, bool WithVisibility) {
  DoShowPrint("Drop and Recreate " + Assembly.DisplayName() + " Assembly files", true);
  Guard(Assembly, false);
  AddStr("ALTER ASSEMBLY " + Q(Assembly.GetName()), TEOC::teNo);
  AddStr("  DROP FILE ALL", TEOC::teGO);
  if (TAssemblyFile* main = MainFile(Assembly)) {
    std::string bytes;
    if (Bytes(*main, bytes)) {
      if (ShowHints && !Assembly.Clr_Name.empty())
        AddComment(Assembly.Clr_Name);
      DoShowPrint("Rebuild " + Assembly.DisplayName() + " Assembly", true);
      if (NeedsTrust())
        DescribeTrust(Assembly, *main);
      Guard(Assembly, false);
      AddStr("ALTER ASSEMBLY " + Q(Assembly.GetName()), TEOC::teNo);
      AddStr("FROM " + bytes, TEOC::teNo);
      PermissionSet(Assembly);
    }
  }
  for (int i = 0; i < Assembly.Files().Count(); ++i) {
    auto* file = Assembly.Files().As<TAssemblyFile>(i);
    if (file && file->FileID != 1)
      AddFile(Assembly, *file);
  }
  if (WithVisibility)
    DescribeVisibility(Assembly, Target, true);
  return true;
}

bool TSQLSvrAssemblyScript::Describe() {
  if (FNeedClear)
    ClearAllScript();
  FNeedClear = true;
  auto* assembly = dynamic_cast<TAssembly*>(FScriptObject);
  if (!assembly)
    return false;
  if (!RequireName(*this, assembly, "assembly name", assembly->GetName()))
    return false;
  return RunWriterStep(*this, assembly, "Assembly", [&] {
    if (ShowHints)
      AddStr("-- Assembly", TEOC::teNo);
    const auto* compare = dynamic_cast<const TSQLSvrCompareOptions*>(CompareOpts());
    for (int i = 0; i < assembly->Files().Count(); ++i) {
      auto* file = assembly->Files().As<TAssemblyFile>(i);
      if (!file)
        continue;
      if (file->FileID != 1) {
        AddFile(*assembly, *file);
        continue;
      }
      std::string bytes;
      if (!Bytes(*file, bytes))
        continue;
      if (ShowHints && !assembly->Clr_Name.empty())
        AddComment(assembly->Clr_Name);
      DoShowPrint(assembly->DisplayName() + " Assembly", false);
      if (NeedsTrust())
        DescribeTrust(*assembly, *file);
      Guard(*assembly, true);
      AddStr("CREATE ASSEMBLY " + Q(assembly->GetName()), TEOC::teNo);
      if (compare && !compare->IgnoreAuthorization && !assembly->Principal().empty())
        AddStr("AUTHORIZATION " + Q(MapName(assembly->Principal(), true)), TEOC::teNo);
      AddStr("FROM " + bytes, TEOC::teNo);
      PermissionSet(*assembly);
    }
    DescribeVisibility(*assembly, nullptr, false);
    if (FShowProperties)
      DescribePermissions();
    if (FShowExtended && Want_ExtProperties() && assembly->Properties().Count() > 0)
      DescribeExtendedProperties(assembly->Properties());
    return true;
  });
}

bool TSQLSvrAssemblyScript::Describe_Alter() {
  ClearAllScript();
  auto* assembly = dynamic_cast<TAssembly*>(FScriptObject);
  if (!assembly || !dynamic_cast<TSQLSvrSchema*>(FSchema))
    return false;
  return RunWriterStep(*this, assembly, "Alter of assembly", [&] {
    TAssembly* target = FindTargetAssembly(*assembly);
    if (HasMultipleFiles(*assembly, target))
      return DescribeRebuildFiles(*assembly, target, true);
    bool wrote = false;
    if (TAssemblyFile* main = MainFile(*assembly)) {
      std::string bytes;
      if (Bytes(*main, bytes)) {
        DoShowPrint(assembly->DisplayName() + " Assembly", false);
        if (NeedsTrust())
          DescribeTrust(*assembly, *main);
        Guard(*assembly, false);
        AddStr("ALTER ASSEMBLY " + Q(assembly->GetName()), TEOC::teNo);
        AddStr("FROM " + bytes, TEOC::teNo);
        PermissionSet(*assembly);
        wrote = true;
      }
    }
    return DescribeVisibility(*assembly, target, true) || wrote;
  });
}

void TSQLSvrAssemblyScript::FileWithoutAssembly(const TAssemblyFile& File) {
  AddComment(fmt::format("** Internal failure to locate Assembly details **  This may occur when "
                         "using an old snapshot. Assembly {}. Alter not scripted.",
                         File.FileName));
  AddWriterAlert(*this, &File,
                 "Not scripted: the assembly of file " + File.FileName + " was not found",
                 "The alter of the assembly file was not scripted; the schema may come from an "
                 "old snapshot without assembly details.");
}

bool TSQLSvrAssemblyScript::Describe_AlterFile() {
  ClearAllScript();
  auto* file = dynamic_cast<TAssemblyFile*>(FScriptObject);
  auto* schema = dynamic_cast<TSQLSvrSchema*>(FSchema);
  if (!file || !schema)
    return false;
  TAssembly* assembly = schema->GetAssemblyFromFileID(file->ParentID);
  if (!assembly) {
    FileWithoutAssembly(*file);
    return false;
  }
  return RunWriterStep(*this, file, "Alter of assembly file", [&] {
    TAssembly* target = FindTargetAssembly(*assembly);
    if (HasMultipleFiles(*assembly, target))
      return DescribeRebuildFiles(*assembly, target, true);
    std::string bytes;
    if (!Bytes(*file, bytes))
      return false;
    DoShowPrint(assembly->DisplayName() + " Assembly", false);
    if (NeedsTrust())
      DescribeTrust(*assembly, *file);
    Guard(*assembly, false);
    AddStr("ALTER ASSEMBLY " + Q(assembly->GetName()), TEOC::teNo);
    AddStr("FROM " + bytes, TEOC::teNo);
    PermissionSet(*assembly);
    DescribeVisibility(*assembly, target, true);
    return true;
  });
}

bool TSQLSvrAssemblyScript::Decribe_DropFile() {
  ClearAllScript();
  auto* file = dynamic_cast<TAssemblyFile*>(FScriptObject);
  auto* schema = dynamic_cast<TSQLSvrSchema*>(FTargetSchema);
  if (!file || !schema)
    return false;
  TAssembly* assembly = schema->GetAssemblyFromFileID(file->ParentID);
  if (!assembly) {
    FileWithoutAssembly(*file);
    return false;
  }
  DoShowPrint("Drop Assembly file from " + assembly->DisplayName(), true);
  Guard(*assembly, false);
  AddStr("ALTER ASSEMBLY " + Q(assembly->GetName()), TEOC::teNo);
  AddStr("  DROP FILE " + TSqlLiteral(file->FileName), TEOC::teGO);
  return true;
}

std::string TSQLSvrAssemblyScript::Describe_AlterAuth() {
  ClearAllScript();
  auto* assembly = dynamic_cast<TAssembly*>(FScriptObject);
  if (!assembly)
    return {};
  DoShowPrint("Alter " + assembly->DisplayName() + " Assembly Authorization", true);
  const auto* compare = dynamic_cast<const TSQLSvrCompareOptions*>(CompareOpts());
  std::string text;
  if (compare && !compare->IgnoreAuthorization && !assembly->Principal().empty())
    text = fmt::format("ALTER AUTHORIZATION ON ASSEMBLY::{} TO {}", Q(assembly->GetName()),
                       Q(MapName(assembly->Principal(), true)));
  if (!text.empty())
    AddStr(text, TEOC::teGO);
  else if (FWithGO && !FoundGo())
    AddGo();
  return text;
}

void RegisterSqlSvrAssemblyWriter() {
  RegisterSqlSvrWriterClass<TSQLSvrAssemblyScript>("TSQLSvrAssemblyScript");
}

} // namespace orv
