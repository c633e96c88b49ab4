#include "core/cmd_line_data.h"

#include "core/text_compare.h"
#include "platform/cancel_signals.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <fstream>

namespace orv {

bool IsSoftExitCode(int32_t Code) {
  return Code == kExitNoDifferences || Code == kExitDifferencesFound ||
         Code == kExitNothingCompared;
}

int ProcessExitStatus(int32_t Code) {
  switch (Code) {
  case kExitNoDifferences:
  case kExitFileNotFound:
  case kExitCannotProcess:
  case kExitScriptErrors:
  case kExitDifferencesFound:
    return Code;
  case kExitNothingCompared:
    return kStatusNothingCompared;
  default:
    return kStatusScriptErrors;
  }
}

int RunProcessStatus(int32_t Code, int Signal) {
  return Signal > 0 ? platform::CancelledExitStatus(Signal) : ProcessExitStatus(Code);
}

std::string ExitStatusLogText(int32_t Code, int64_t ScriptErrors, int Signal) {
  std::string text = fmt::format("Exit code {} returned as process status {}", Code, RunProcessStatus(Code, Signal));
  if (Code == kExitScriptErrors && ScriptErrors > 0)
    text += fmt::format(" ({} failed statement{} of the scripts run)", ScriptErrors, ScriptErrors == 1 ? "" : "s");
  if (Signal > 0)
    text += fmt::format(" (the run was cancelled by signal {})", Signal);
  return text;
}

std::string ReadPasswordFile(const std::filesystem::path& FileName) {
  struct stat st {};
  if (::stat(FileName.c_str(), &st) != 0)
    throw EPasswordSource("password file \"" + FileName.string() + "\" not found");
  if (!S_ISREG(st.st_mode))
    throw EPasswordSource("password file \"" + FileName.string() + "\" is not a regular file");
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    throw EPasswordSource("password file \"" + FileName.string() +
                          "\" may be read by others; make it mode 0600");
  std::ifstream in(FileName, std::ios::binary);
  if (!in)
    throw EPasswordSource("password file \"" + FileName.string() + "\" cannot be read");
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

void TCmdLineData::Reset() { *this = TCmdLineData{}; }

bool TCmdLineData::HasCLR_ID(int32_t Id) const {
  for (int32_t running : CmdLineRunning)
    if (running == Id)
      return true;
  return false;
}

int TCmdLineData::NewCLR_ID(int32_t Id) {
  CmdLineRunning.push_back(Id);
  return static_cast<int>(CmdLineRunning.size()) - 1;
}

void TCmdLineData::MergeExitCode(int32_t Code, const std::string& ProjectFile,
                                 bool AllowSoftReset) {
  const int32_t current = ExitErrorCode;
  auto take = [&] {
    ExitErrorCode = Code;
    ExitProjectFile = ProjectFile;
  };
  if (Code == kExitNoDifferences) {
    const bool same_file =
        ExitProjectFile.empty() || ProjectFile.empty() || SameText(ExitProjectFile, ProjectFile);
    if (AllowSoftReset && same_file && IsSoftExitCode(current))
      take();
    return;
  }
  if (!IsSoftExitCode(current))
    return;
  if (!IsSoftExitCode(Code)) {
    take();
    return;
  }
  if (Code == kExitDifferencesFound) {
    if (current == kExitNoDifferences || current == kExitNothingCompared)
      take();
    return;
  }
  if (current == kExitNoDifferences)
    take();
}

void TCmdLineData::MergeScriptErrors(int64_t Count, const std::string& ProjectFile) {
  if (Count <= 0)
    return;
  ScriptErrorCount += Count;
  MergeExitCode(kExitScriptErrors, ProjectFile, /*AllowSoftReset=*/false);
}

void TCmdLineData::UpdateIsTmpProject() {
  IsTmpProject = !SrcServer.empty() || !TgtServer.empty() || !SrcUser.empty() ||
                 !TgtUser.empty() || !SrcDB.empty() || !TgtDB.empty();
}

void TCmdLineData::TakePasswordsFromEnvironment(const platform::TEnvironment& Env) {
  if (SrcPass.empty())
    SrcPass = Env(kSourcePasswordVariable).value_or("");
  if (TgtPass.empty())
    TgtPass = Env(kTargetPasswordVariable).value_or("");
}

static std::string Joined(const std::vector<std::string>& Items) {
  std::string out;
  for (const std::string& item : Items)
    out += (out.empty() ? "" : ", ") + item;
  return out;
}

std::string TCmdLineData::LogText() const {
  auto mask = [](const std::string& P) { return P.empty() ? std::string() : std::string("***"); };
  return fmt::format("projects [{}]{} files [{}] silent {} autorun {} log {} level {} monitor {} "
                     "source {}/{}/{} password \"{}\" target {}/{}/{} password \"{}\"",
                     Joined(ProjectList), ProjectListIsGroup ? " (group)" : "", Joined(FileList),
                     IsSilentRunning, IsAutoRun, IsAutoLog, CmdLogLevel, NewMonitor, SrcServer,
                     SrcDB, SrcUser, mask(SrcPass), TgtServer, TgtDB, TgtUser, mask(TgtPass));
}

} // namespace orv
