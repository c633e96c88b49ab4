/*
 * Works out which Qt platforms a start would try and whether a display server answers for any of
 * them, by connecting to its socket. QtPlatformCandidates lists the names, PlatformDisplayProblem
 * probes one, and NoDisplayReason joins the failures into one message. Throughout, an empty string
 * means that no problem was found. Settings are read through the Env function passed in, where an
 * unset variable is distinct from an empty one.
 */
#include "platform/display_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace orv::platform {

namespace {

std::string LowerAscii(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Text;
}

std::string Trimmed(const std::string& Text) {
  const size_t first = Text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t") - first + 1);
}

// Closes its descriptor on every way out of a scope, including continue and early return. It must
// not be copied, since both copies would close the same descriptor.
struct TFd {
  int Fd = -1;
  ~TFd() {
    if (Fd >= 0)
      ::close(Fd);
  }
};

/// Whether a unix socket at Path (a leading '\0' for the abstract namespace) takes a connection.
bool UnixSocketAnswers(const std::string& Path) {
  sockaddr_un address{};
  // The path must leave room for a terminating NUL, so a length equal to the size of sun_path is
  // already refused.
  if (Path.empty() || Path.size() >= sizeof(address.sun_path))
    return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, Path.data(), Path.size());
  TFd socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (socket.Fd < 0)
    return false;
  // An abstract name is not terminated and all its bytes count, so the length must be exact; a
  // file path includes its terminating NUL.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + Path.size() +
                                             (Path[0] == '\0' ? 0 : 1));
  return ::connect(socket.Fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

/// Whether Host takes a TCP connection on Port within the timeout.
bool TcpPortAnswers(const std::string& Host, int Port, int TimeoutMs) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(Host.c_str(), std::to_string(Port).c_str(), &hints, &found) != 0)
    return false;
  bool answered = false;
  for (addrinfo* at = found; at && !answered; at = at->ai_next) {
    // Non-blocking, so that connect returns at once and poll can limit the wait.
    TFd socket{::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol)};
    if (socket.Fd < 0)
      continue;
    if (::connect(socket.Fd, at->ai_addr, at->ai_addrlen) == 0) {
      answered = true;
      break;
    }
    if (errno != EINPROGRESS)
      continue;
    pollfd wait{socket.Fd, POLLOUT, 0};
    // The timeout applies to each address in turn: with 2000 ms, a host with three silent
    // addresses can take 6 seconds, besides the name lookup.
    if (::poll(&wait, 1, TimeoutMs) != 1)
      continue;
    int error = 0;
    socklen_t size = sizeof error;
    // A failed connection also makes the socket writable, so SO_ERROR has to tell success from
    // refusal.
    answered = ::getsockopt(socket.Fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
  }
  ::freeaddrinfo(found);
  return answered;
}

/// The X server DISPLAY names ("[host]:n[.screen]", "unix:n", "/path/socket:n"), as libxcb reads it.
std::string XDisplayProblem(const TEnvironment& Env) {
  const std::optional<std::string> display = Env("DISPLAY");
  if (!display)
    return "no X display is set (DISPLAY)";
  const std::string& text = *display;
  // The last colon is the separator, since the host part may contain colons itself.
  const size_t colon = text.rfind(':');
  const std::string unreachable = "the X display \"" + text + "\" (DISPLAY) cannot be reached";
  if (colon == std::string::npos)
    return unreachable + " (not of the form host:number)";
  std::string host = text.substr(0, colon);
  // In "localhost:10.0" the colon is at 9 and the dot at 12, so two characters, "10", are taken.
  // Without a dot the count is larger than the text and substr stops at its end.
  const std::string number = text.substr(colon + 1, text.find('.', colon) - colon - 1);
  // At most five digits are accepted, which keeps the std::stoi below within the range of int.
  if (number.empty() || number.size() > 5 || !std::all_of(number.begin(), number.end(), ::isdigit))
    return unreachable + " (not of the form host:number)";
  // The prefix comes off before the host is judged, so "unix/:0" leaves an empty host and is
  // treated as local.
  if (host.rfind("unix/", 0) == 0)
    host = host.substr(5);
  if (!host.empty() && host[0] == '/') {
    // A socket named in full (as launchd and some forwarders give it).
    if (UnixSocketAnswers(host))
      return {};
    return unreachable + " (no X server answers at " + host + ")";
  }
  if (host.empty() || host == "unix") {
    const std::string socket = "/tmp/.X11-unix/X" + number;
    // A server may listen on the abstract name, the socket file or both; one answer is enough.
    if (UnixSocketAnswers(std::string(1, '\0') + socket) || UnixSocketAnswers(socket))
      return {};
    return unreachable + " (no X server answers at " + socket + ")";
  }
  if (host.rfind("tcp/", 0) == 0)
    host = host.substr(4);
  // An SSH session's forwarded display, or a server on another host.
  const int port = 6000 + std::stoi(number);
  // Display 10 is tried on port 6010, the usual base of 6000 plus the display number.
  if (TcpPortAnswers(host, port, 2000))
    return {};
  return unreachable + " (no X server answers on " + host + " port " + std::to_string(port) + ")";
}

/// The compositor's socket: WAYLAND_DISPLAY in full, or under XDG_RUNTIME_DIR.
std::string WaylandDisplayProblem(const TEnvironment& Env) {
  if (Env("WAYLAND_SOCKET"))
    return {}; // a socket handed over by the compositor that started us
  const std::string name = Env("WAYLAND_DISPLAY").value_or("wayland-0");
  std::string path = name;
  // A relative name is looked up in the runtime directory: "wayland-0" under /run/user/1000
  // becomes /run/user/1000/wayland-0.
  if (name[0] != '/') {
    const std::optional<std::string> runtime = Env("XDG_RUNTIME_DIR");
    if (!runtime)
      return "the Wayland display \"" + name + "\" cannot be reached (XDG_RUNTIME_DIR is not set)";
    path = *runtime + "/" + name;
  }
  if (UnixSocketAnswers(path))
    return {};
  // The variable is mentioned only if it is set, because otherwise the name is the default and not
  // the user's setting.
  const std::string which = Env("WAYLAND_DISPLAY") ? " (WAYLAND_DISPLAY)" : "";
  return "the Wayland display \"" + name + "\"" + which + " cannot be reached (no compositor answers at " + path +
         ")";
}

} // namespace

std::vector<std::string> QtPlatformCandidates(const TEnvironment& Env) {
  std::vector<std::string> names;
  // A variable that is set replaces the defaults completely, even when it is empty; the result is
  // then an empty list.
  if (const std::optional<std::string> list = Env("QT_QPA_PLATFORM")) {
    size_t start = 0;
    while (start <= list->size()) {
      // The last item has no semicolon, so its end is clamped to the text's size. For
      // "wayland;xcb" the ends are 7 and 11, and start becomes 12, which stops the loop.
      const size_t end = std::min(list->find(';', start), list->size());
      const std::string item = list->substr(start, end - start);
      // A platform may carry options after a colon ("xcb:..."), which the check leaves to Qt.
      const std::string name = Trimmed(item.substr(0, item.find(':')));
      if (!name.empty())
        names.push_back(name);
      start = end + 1;
    }
    return names;
  }
  // A Wayland session (or display) prefers Wayland, except under GNOME, where Qt keeps to X;
  // the default platform stays the fallback.
  const bool gnome = LowerAscii(Env("XDG_CURRENT_DESKTOP").value_or("")).find("gnome") != std::string::npos ||
                     LowerAscii(Env("XDG_SESSION_DESKTOP").value_or("")).find("gnome") != std::string::npos;
  if ((Env("WAYLAND_DISPLAY") || LowerAscii(Env("XDG_SESSION_TYPE").value_or("")) == "wayland") && !gnome)
    names.push_back("wayland");
  names.push_back("xcb");
  return names;
}

std::string PlatformDisplayProblem(const std::string& Name, const TEnvironment& Env) {
  const std::string name = LowerAscii(Name);
  if (name == "xcb")
    return XDisplayProblem(Env);
  if (name.rfind("wayland", 0) == 0)
    return WaylandDisplayProblem(Env);
  // Other platforms, such as "offscreen", are not probed and count as having no problem.
  return {};
}

std::string NoDisplayReason(const TEnvironment& Env,
                            const std::function<std::string(const std::string& Name)>& Problem) {
  const std::vector<std::string> names = QtPlatformCandidates(Env);
  // Platforms that all need a display, and none set: said as plainly as it is.
  const bool all_need_display = std::all_of(names.begin(), names.end(), [](const std::string& Name) {
    const std::string name = LowerAscii(Name);
    return name == "xcb" || name.rfind("wayland", 0) == 0;
  });
  const bool none_set = !Env("DISPLAY") && !Env("WAYLAND_DISPLAY") && !Env("WAYLAND_SOCKET");
  std::vector<std::string> problems;
  for (const std::string& name : names) {
    std::string problem = Problem(name);
    // One usable platform is enough, so the problems collected before it are discarded.
    if (problem.empty())
      return {};
    // Names such as "wayland" and "wayland-egl" give the same text, which is reported once.
    if (std::find(problems.begin(), problems.end(), problem) == problems.end())
      problems.push_back(std::move(problem));
  }
  // This test must come before the next one: all_of is true for an empty list, and front() below
  // needs an element.
  if (problems.empty())
    return "no Qt platform is named (QT_QPA_PLATFORM is empty)";
  if (all_need_display && none_set)
    return "no display is available (DISPLAY and WAYLAND_DISPLAY are not set)";
  std::string text = problems.front();
  // Three problems read "a, b, and c"; two read "a, and b".
  for (size_t i = 1; i < problems.size(); ++i)
    text += (i + 1 == problems.size() ? ", and " : ", ") + problems[i];
  return text;
}

// Supplies the real socket probe to the overload above; the lambda borrows Env only for the length
// of this call.
std::string NoDisplayReason(const TEnvironment& Env) {
  return NoDisplayReason(Env, [&Env](const std::string& Name) { return PlatformDisplayProblem(Name, Env); });
}

} // namespace orv::platform
