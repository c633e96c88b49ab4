#pragma once
// TOptions: the option set of a project. It owns the option objects its type calls for, asks
// them whether a property may be compared, and reads and writes them as one XML file, both as
// the user's default options of a type and as an options file the user names.

#include "project/data_option_families.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orv {

class TOptions : public TBaseOptions {
  ORV_CLASS(TOptions, TBaseOptions)
public:
  /// An empty set of type otNone.
  TOptions();
  ~TOptions() override;

  TOptionsType OptionsType() const { return FOptionsType; }
  /// Builds the option objects of Value and loads their defaults. The current type does
  /// nothing. A type that cannot be set throws EOptionsError and changes nothing.
  void SetOptionsType(TOptionsType Value);

  TBaseLoadOptions* LoadOptions() const { return FObjects.Load.get(); }
  TBaseViewOptions* DisplayOptions() const { return FObjects.Display.get(); }
  TBaseDataMapOptions* DataMapOptions() const { return FObjects.DataMap.get(); }
  TBaseDataExportOptions* DataExportOptions() const { return FObjects.DataExport.get(); }
  TBaseDataCompareOptions* GetDataCompareOptions() const { return FObjects.DataCompare.get(); }
  TBaseDataScriptOptions* GetDataScriptOptions() const { return FObjects.DataScript.get(); }
  /// The internal table options when in use, else the plain ones; carries the set's Azure
  /// flags onto the object it returns.
  TBaseTableOptions* GetTableOptions() const;
  TBaseCompareOptions* GetCompareOptions() const;
  TScriptOptions* GetScriptOptions() const;
  TBaseTableOptions* TableOptions() const { return GetTableOptions(); }
  TBaseCompareOptions* CompareOptions() const { return GetCompareOptions(); }
  TScriptOptions* ScriptOptions() const { return GetScriptOptions(); }

  TScriptOptions* InternalScriptOptions() const { return FObjects.InternalScript.get(); }
  TBaseTableOptions* InternalTableOptions() const { return FObjects.InternalTable.get(); }
  TBaseCompareOptions* InternalCompareOptions() const { return FObjects.InternalCompare.get(); }
  bool UseInternalScriptOptions = false;
  bool UseInternalTableOptions = false;
  bool UseInternalCompareOptions = false;

  /// The folder of the default-options files; empty: there are none.
  std::string ExternalFolder;
  /// The option groups the type offers, as ",LoadOptions,TableOptions,...,".
  const std::string& AllowedList() const { return FAllowedList; }
  /// Why the last load or save failed; empty after a success.
  const std::string& LastError() const { return FLastError; }

  /// The built-in defaults of every object, then the default-options file of the type over
  /// them when there is one.
  void LoadDefaults() override;
  /// Reads the default-options file of the type; false (with LastError) when there is none,
  /// it cannot be read, or it holds options of another type.
  bool LoadExternalDefaults();
  /// Writes the default-options file of the type; false when there is no folder or file name,
  /// or the write fails.
  bool SaveExternalDefaults();
  /// Reads an options file (a bare name is looked for in ExternalFolder). The file's type
  /// replaces the set's. On failure the set keeps its state.
  bool ActualLoadOptions(const std::string& AFilename);
  bool SaveOptions(const std::string& AFilename);

  std::string OptionTypeAsText() const { return OptionsTypeText(FOptionsType); }
  bool ThisOptionAllowed(const std::string& OptionName) const;

  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;
  void SetSourceOriginalLevel(int32_t Value) override;
  void SetTargetOriginalLevel(int32_t Value) override;
  /// Takes the type of another option set, then every published value.
  void Assign(const TPersistent* Source) override;
  /// Carries the data-script settings that schema script writers read into the script options.
  void CopyDataScriptToScript();

  /// The root element of default-options and options files.
  static constexpr const char* kRootName = "SQLLarchOptions";

private:
  struct TObjects {
    std::unique_ptr<TBaseDataMapOptions> DataMap;
    std::unique_ptr<TBaseDataScriptOptions> DataScript;
    std::unique_ptr<TScriptOptions> Script;
    std::unique_ptr<TBaseDataCompareOptions> DataCompare;
    std::unique_ptr<TBaseCompareOptions> Compare;
    std::unique_ptr<TBaseLoadOptions> Load;
    std::unique_ptr<TBaseTableOptions> Table;
    std::unique_ptr<TBaseViewOptions> Display;
    std::unique_ptr<TScriptOptions> InternalScript;
    std::unique_ptr<TBaseTableOptions> InternalTable;
    std::unique_ptr<TBaseCompareOptions> InternalCompare;
    std::unique_ptr<TBaseDataExportOptions> DataExport;
  };

  std::filesystem::path ResolveFileName(const std::string& AFilename) const;
  /// Reads a file into a fresh set that starts as a copy of this one; nullptr on failure.
  std::unique_ptr<TOptions> ReadFile(const std::filesystem::path& File);
  void LoadBuiltInDefaults();
  template <class F> void ForEachObject(F Fn) const;

  TObjects FObjects;
  TOptionsType FOptionsType = TOptionsType::otNone;
  std::string FAllowedList;
  std::string FLastError;
};

} // namespace orv
