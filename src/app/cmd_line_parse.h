#pragma once
// The command-line grammar: the arguments of orvmain read into TCmdLineData, with the Linux
// forms ("-" for "/", --help, --version, absolute paths as project files), and the help text.

#include "core/cmd_line_data.h"

#include <string>
#include <vector>

namespace orv {

/// What the parse found beyond the record: a version request, password files to read, and the
/// one error that stops the program (an unknown "-x" switch).
struct TCmdLineParse {
  bool ShowVersion = false;
  std::string SrcPasswordFile;
  std::string TgtPasswordFile;
  /// Non-empty when an argument cannot be used; it names the argument. The exit code is 2.
  std::string Error;
  /// Arguments that name nothing to run (an empty group); each is reported, the run's code
  /// becomes 2, and the other projects still run.
  std::vector<std::string> Problems;
};

/// True when A (trimmed, starting with "/") is a switch: the part before its first ":" or "="
/// is a switch name, optionally followed by letters or digits, and holds no further "/".
bool IsCmdLineSwitch(const std::string& A);

/// Fills Data from the process arguments 1 to n (Args holds them without the program name).
/// Data is reset first; IsFirstTime is kept.
TCmdLineParse ParseCmdLine(const std::vector<std::string>& Args, TCmdLineData& Data);

/// Reads the password files of Parse into Data (a switch's password wins), then the password
/// variables for sides still without one. Throws EPasswordSource naming a file that cannot be
/// used.
void ResolveCmdLinePasswords(const TCmdLineParse& Parse, TCmdLineData& Data,
                             const platform::TEnvironment& Env);

/// The help text, lines separated by "\n", beginning with two empty lines.
std::string CmdLineHelpText();

} // namespace orv
