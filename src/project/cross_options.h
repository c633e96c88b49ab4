/*
 * Declares, mostly through two local macros, option classes that differ only in name and parent,
 * so that the pairs offer the same overrides to the code that loads and checks options. The table
 * and compare macro declares LoadDefaults, AllowCompare and SetFactoryDefaults; the script macro
 * declares SetFactoryDefaults alone, on top of TScriptOptions. Both macros are undefined after
 * their last use, so their names do not leak into sources that include this header.
 */
#pragma once
// The option classes of schema comparisons between two dialects: SQL Server with Oracle or
// MySQL, and Oracle with MySQL, in both directions.

#include "project/ora_options.h"
#include "project/sqlsvr_options.h"

namespace orv {

/// Load options of the Oracle and MySQL pair: the MySQL loader gives its objects an owner.
class TMySQLOraLoadOptions : public TBaseLoadOptions {
  // The second argument repeats the base class from the class head, so the two have to change
  // together.
  ORV_CLASS(TMySQLOraLoadOptions, TBaseLoadOptions)
public:
  TMySQLOraLoadOptions() = default;

protected:
  // Protected, as in the macro classes below; the body runs the parent's values first and then
  // turns UseMySQLOwner on.
  void SetFactoryDefaults() override;
};

// ---- table and compare options ---------------------------------------------------------------

/// A cross-dialect table or compare class: own factory values, help rows and refusal rules.
#define ORV_CROSS_OPTIONS_CLASS(Name, Parent)                                                      \
  class Name : public Parent {                                                                     \
    ORV_CLASS(Name, Parent)                                                                        \
  public:                                                                                          \
    Name() = default;                                                                              \
    void LoadDefaults() override;                                                                  \
    bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,        \
                      const std::string& ListName) const override;                                 \
                                                                                                   \
  protected:                                                                                       \
    void SetFactoryDefaults() override;                                                            \
  };

// The second argument decides whose values, help rows and refusals come first.
// TMySQLOraTableOptions stands on TCustomSQLSvrTableOptions like the three SQL Server pairs, while
// its reverse, TOraMySQLTableOptions, stands on TBaseTableOptions: a change to the SQL Server
// parent therefore reaches one direction of the Oracle and MySQL pair but not the other. The macro
// ends with its own semicolon, so these lines need none.
ORV_CROSS_OPTIONS_CLASS(TSSMySQLTableOptions, TCustomSQLSvrTableOptions)
ORV_CROSS_OPTIONS_CLASS(TSSOraTableOptions, TCustomSQLSvrTableOptions)
ORV_CROSS_OPTIONS_CLASS(TOraSSTableOptions, TCustomSQLSvrTableOptions)
ORV_CROSS_OPTIONS_CLASS(TMySQLOraTableOptions, TCustomSQLSvrTableOptions)
ORV_CROSS_OPTIONS_CLASS(TOraMySQLTableOptions, TBaseTableOptions)

// ---- compare options -------------------------------------------------------------------------

ORV_CROSS_OPTIONS_CLASS(TSSMySQLCompareOptions, TBaseCompareOptions)
ORV_CROSS_OPTIONS_CLASS(TMySQLSSCompareOptions, TBaseCompareOptions)
ORV_CROSS_OPTIONS_CLASS(TSSOraCompareOptions, TOraBaseCompareOptions)
ORV_CROSS_OPTIONS_CLASS(TOraSSCompareOptions, TOraBaseCompareOptions)
ORV_CROSS_OPTIONS_CLASS(TMySQLOraCompareOptions, TOraBaseCompareOptions)
ORV_CROSS_OPTIONS_CLASS(TOraMySQLCompareOptions, TBaseCompareOptions)

#undef ORV_CROSS_OPTIONS_CLASS

// ---- script options --------------------------------------------------------------------------

#define ORV_CROSS_SCRIPT_CLASS(Name)                                                               \
  class Name : public TScriptOptions {                                                             \
    ORV_CLASS(Name, TScriptOptions)                                                                \
  public:                                                                                          \
    Name() = default;                                                                              \
                                                                                                   \
  protected:                                                                                       \
    void SetFactoryDefaults() override;                                                            \
  };

ORV_CROSS_SCRIPT_CLASS(TSSMySQLScriptOptions)
ORV_CROSS_SCRIPT_CLASS(TMyOraScriptOptions)
ORV_CROSS_SCRIPT_CLASS(TOraSSScriptOptions)
ORV_CROSS_SCRIPT_CLASS(TSSOraScriptOptions)

#undef ORV_CROSS_SCRIPT_CLASS

} // namespace orv
