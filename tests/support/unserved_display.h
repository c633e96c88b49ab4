#pragma once
// Displays that are set but that nobody serves, as a stale SSH session or a wrong variable
// leaves them: an X display number without a server, an X "server" on loopback that hangs up
// on every client, a Wayland socket that does not exist, a Qt platform that is not installed.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace orv::test {

/// One environment that names a display nobody serves, and what a start must say about it.
struct TUnservedDisplay {
  std::string Name;
  /// NAME=value entries added to an environment that has no display variables.
  std::vector<std::string> Variables;
  /// The reason the program gives.
  std::string Says;
};

/// Whether something listens on 127.0.0.1:Port.
inline bool LoopbackPortAnswers(int Port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(Port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

/// An X display number with no server on this machine, neither on its socket nor on loopback.
inline int UnservedXDisplayNumber(int From) {
  for (int n = From; n < From + 200; ++n)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !LoopbackPortAnswers(6000 + n))
      return n;
  return From;
}

/// Listens on loopback for X clients and hangs up on each at once, as a server that refuses
/// them would: the connection is made, the display is still unusable.
class THangUpXServer {
public:
  THangUpXServer() {
    for (int n = 150; n < 400 && FNumber < 0; ++n) {
      FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<uint16_t>(6000 + n));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(FSocket, 8) == 0) {
        FNumber = n;
        break;
      }
      ::close(FSocket);
      FSocket = -1;
    }
    if (FNumber >= 0)
      FThread = std::thread([this] {
        while (!FStop) {
          const int client = ::accept(FSocket, nullptr, nullptr);
          if (client >= 0)
            ::close(client);
        }
      });
  }
  ~THangUpXServer() {
    FStop = true;
    if (FNumber >= 0)
      LoopbackPortAnswers(6000 + FNumber); // wakes the accept
    if (FThread.joinable())
      FThread.join();
    if (FSocket >= 0)
      ::close(FSocket);
  }
  /// The display to give DISPLAY, or empty when no port could be had.
  std::string Display() const { return FNumber < 0 ? std::string() : "127.0.0.1:" + std::to_string(FNumber); }

private:
  int FSocket = -1;
  int FNumber = -1;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

/// The unserved displays a start is tried under; RuntimeDir is the XDG_RUNTIME_DIR given.
inline std::vector<TUnservedDisplay> UnservedDisplays(const std::string& RuntimeDir) {
  const std::string x = std::to_string(UnservedXDisplayNumber(97));
  const int tcp = UnservedXDisplayNumber(120);
  const std::string wayland = "orv-no-compositor";
  return {
      {"DISPLAY without a server", {"DISPLAY=:" + x},
       "the X display \":" + x + "\" (DISPLAY) cannot be reached (no X server answers at /tmp/.X11-unix/X" + x + ")"},
      {"DISPLAY of a forwarded session that ended", {"DISPLAY=127.0.0.1:" + std::to_string(tcp) + ".0"},
       "(no X server answers on 127.0.0.1 port " + std::to_string(6000 + tcp) + ")"},
      {"WAYLAND_DISPLAY without a socket", {"WAYLAND_DISPLAY=" + wayland, "XDG_RUNTIME_DIR=" + RuntimeDir},
       "no X display is set (DISPLAY)"},
      {"a Qt platform that is not installed", {"QT_QPA_PLATFORM=bogus", "DISPLAY=:" + x},
       "the Qt platform \"bogus\" (QT_QPA_PLATFORM) is not installed"},
  };
}

} // namespace orv::test
