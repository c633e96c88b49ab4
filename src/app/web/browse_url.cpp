#include "app/web/browse_url.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace orv::TWebForWin {

int BrowseURL(const std::string& URL) {
  pid_t pid = 0;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(URL.c_str()), nullptr};
  const int started = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (started != 0)
    return started;
  // xdg-open hands the address to the browser and ends; waiting leaves no zombie behind.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return 0;
}

} // namespace orv::TWebForWin
