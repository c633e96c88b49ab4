#pragma once
// TSQLSvrAssemblyScript: CLR assemblies and their files: CREATE ASSEMBLY from the files' bytes,
// ALTER ASSEMBLY for a changed assembly or file, the visibility, the owner change, and on
// SQL Server 2017 and later the registration of the assembly's hash as trusted.

#include "script/sqlserver/sqlsvr_script.h"

namespace orv {

class TAssembly;
class TAssemblyFile;

class TSQLSvrAssemblyScript : public TSQLSvrScript {
public:
  TSQLSvrAssemblyScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                        TMapList* AMapList, TScriptManager* ScriptMgr);

  bool FNeedClear = true;

  bool Describe() override;
  bool DescribeWithTrust() { return Describe(); }
  bool Describe_Alter();
  bool Describe_AlterFile();
  bool Decribe_DropFile();
  std::string Describe_AlterAuth() override;

  bool NeedsTrust() const;
  static TAssemblyFile* MainFile(const TAssembly& Assembly);
  TAssembly* FindTargetAssembly(const TAssembly& Assembly) const;
  static bool HasMultipleFiles(const TAssembly& Assembly, const TAssembly* Target);

private:
  void DescribeTrust(const TAssembly& Assembly, const TAssemblyFile& File);
  bool DescribeVisibility(const TAssembly& Assembly, const TAssembly* Target, bool WithGuard);
  bool DescribeRebuildFiles(const TAssembly& Assembly, const TAssembly* Target,
                            bool WithVisibility);
  void Guard(const TAssembly& Assembly, bool IsCreate);
  void PermissionSet(const TAssembly& Assembly);
  /// The file's bytes as a 0x literal; false (with an alert) when they are not hexadecimal.
  bool Bytes(const TAssemblyFile& File, std::string& Literal);
  void AddFile(const TAssembly& Assembly, const TAssemblyFile& File);
  void FileWithoutAssembly(const TAssemblyFile& File);
};

void RegisterSqlSvrAssemblyWriter();

} // namespace orv
