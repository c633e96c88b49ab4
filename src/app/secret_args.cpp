/*
 * Masks password values inside the argument strings themselves, so a copy taken beforehand keeps
 * the real password.
 */
#include "app/secret_args.h"

#include <cstring>
#include <string_view>

namespace orv {

static bool IsPasswordSwitch(std::string_view Arg) {
  if (Arg.size() < 4 || (Arg[0] != '/' && Arg[0] != '-'))
    return false;
  const std::string_view name = Arg.substr(1, 2);
  return (name == "SP" || name == "TP") && (Arg[3] == ':' || Arg[3] == '=');
}

void ScrubPasswordArguments(int Argc, char** Argv) {
  for (int i = 1; i < Argc; ++i) {
    char* arg = Argv[i];
    if (!arg || !IsPasswordSwitch(arg))
      continue;
    char* value = arg + 4;
    const size_t length = std::strlen(value);
    // A value of six characters becomes three stars and three zero bytes; one of two becomes two
    // stars.
    const size_t stars = length < 3 ? length : 3;
    std::memset(value, '*', stars);
    std::memset(value + stars, '\0', length - stars);
  }
}

} // namespace orv
