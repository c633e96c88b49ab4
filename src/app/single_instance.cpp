/*
 * Decides by a lock file whether this process is the user's first instance, and carries short text
 * requests from later instances to it over a local socket. The constructor settles the role once.
 * The first instance may then call Listen, whose thread accepts one client at a time, runs the
 * matching handler and answers. A later instance sends one request per connection and takes only
 * "OK" as success.
 */
#include "app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace orv {

/// The folder of the lock, made private to the user; empty when it cannot be.
static std::string RuntimeFolder(const platform::TEnvironment& Env) {
  std::string base = Env("XDG_RUNTIME_DIR").value_or("");
  if (base.empty())
    base = std::filesystem::temp_directory_path().string() + "/orv-" + std::to_string(::getuid());
  const std::string folder = base + "/orv";
  // The outer folder comes first, as mkdir makes no missing parents. One that already exists is
  // accepted here.
  for (const std::string& dir : {base, folder}) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
      return {};
  }
  // lstat does not follow a symbolic link, so a link in the folder's place fails the directory
  // test.
  struct stat st {};
  // Another user's folder, or one others may write to, is not ours to trust.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    return {};
  return folder;
}

TSingleInstance::TSingleInstance(const platform::TEnvironment& Env) {
  const std::string folder = RuntimeFolder(Env);
  if (folder.empty())
    return;
  FLockFile = folder + "/orvmain.lock";
  FSocketFile = folder + "/orvmain.sock";
  // Close-on-exec keeps a started program from inheriting the descriptor, which would hold the
  // lock beyond this process's end.
  FHandle = ::open(FLockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FHandle < 0)
    return;
  // Only a lock held elsewhere makes this a later instance; another failure of flock leaves it
  // counted as the first.
  if (::flock(FHandle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    FIsFirstTime = false;
}

// The thread ends before its socket is closed under it. The lock goes last, so the socket file is
// removed before another process can become first and make its own.
TSingleInstance::~TSingleInstance() {
  if (FServer.joinable()) {
    FServer.request_stop();
    FServer.join();
  }
  if (FListener >= 0) {
    ::close(FListener);
    ::unlink(FSocketFile.c_str());
  }
  if (FHandle >= 0)
    ::close(FHandle);
}

static bool SocketAddress(const std::string& File, sockaddr_un& Address) {
  std::memset(&Address, 0, sizeof Address);
  Address.sun_family = AF_UNIX;
  // The path must leave room for the closing zero, which the memset above has already put there.
  if (File.empty() || File.size() >= sizeof Address.sun_path)
    return false;
  std::memcpy(Address.sun_path, File.c_str(), File.size());
  return true;
}

bool TSingleInstance::Listen(std::function<void(int)> Handler, std::function<bool()> Raise) {
  // A process that counts as first without a lock file may not listen, nor may one that listens
  // already.
  if (!FIsFirstTime || FHandle < 0 || FListener >= 0)
    return false;
  sockaddr_un address{};
  if (!SocketAddress(FSocketFile, address))
    return false;
  // We hold the lock: a socket file left there belongs to an instance that is gone.
  ::unlink(FSocketFile.c_str());
  FListener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (FListener < 0)
    return false;
  if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(FSocketFile.c_str(), 0600) != 0 || ::listen(FListener, 4) != 0) {
    ::close(FListener);
    // Back to -1, so that a later Listen may try again and the destructor leaves the socket alone.
    FListener = -1;
    return false;
  }
  // Both handlers are set before the thread starts, as Serve reads them without a lock.
  FHandler = std::move(Handler);
  FRaise = std::move(Raise);
  FServer = std::jthread([this](std::stop_token Stop) { Serve(Stop); });
  return true;
}

/// What a later start asks for: "M <number>\n" (a monitor), "R\n" (raise the window).
static constexpr int kRaiseRequest = -2;

/// Reads one request (at most 32 bytes): the monitor number, kRaiseRequest, or -1 for anything
/// else.
static int ReadRequest(int Client) {
  char buffer[33] = {};
  size_t got = 0;
  // A stream may deliver a request in pieces, so reading goes on until a line end or 32 bytes.
  // Each piece may take up to a second.
  while (got < 32) {
    pollfd wait{Client, POLLIN, 0};
    if (::poll(&wait, 1, 1000) <= 0)
      return -1;
    const ssize_t n = ::read(Client, buffer + got, 32 - got);
    if (n <= 0)
      return -1;
    got += static_cast<size_t>(n);
    if (std::memchr(buffer, '\n', got))
      break;
  }
  const std::string_view text(buffer, got);
  if (text == "R\n")
    return kRaiseRequest;
  if (text.size() < 4 || text.substr(0, 2) != "M " || text.back() != '\n')
    return -1;
  int monitor = -1;
  // For "M 12\n" the size is 5, so two characters from position 2 are taken: "12". "M 2x\n" fails
  // because parsing stops before the end, and a negative number is refused, so it cannot pass for
  // kRaiseRequest.
  const std::string_view digits = text.substr(2, text.size() - 3);
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), monitor);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || monitor < 0)
    return -1;
  return monitor;
}

void TSingleInstance::Serve(std::stop_token Stop) {
  while (!Stop.stop_requested()) {
    pollfd wait{FListener, POLLIN, 0};
    // The short wait lets the loop notice a stop request within about a tenth of a second, which
    // bounds the destructor's join.
    if (::poll(&wait, 1, 100) <= 0)
      continue;
    const int client = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
      continue;
    // Only the user's own processes may move the window.
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool own = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
                     peer.uid == ::getuid();
    const int request = own ? ReadRequest(client) : -1;
    if (request >= 0) {
      if (FHandler)
        FHandler(request);
      (void)!::write(client, "OK\n", 3);
    } else if (request == kRaiseRequest) {
      const bool raised = FRaise && FRaise();
      (void)!::write(client, raised ? "OK\n" : "NO\n", 3);
    }
    ::close(client);
  }
}

bool TSingleInstance::SendMonitor(int Monitor) const {
  return SendRequest("M " + std::to_string(Monitor) + "\n");
}

bool TSingleInstance::SendRaise() const { return SendRequest("R\n"); }

bool TSingleInstance::SendRequest(const std::string& Request) const {
  sockaddr_un address{};
  if (FIsFirstTime || !SocketAddress(FSocketFile, address))
    return false;
  const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (client < 0)
    return false;
  bool confirmed = false;
  if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // A request written only in part counts as not delivered.
    if (::write(client, Request.data(), Request.size()) == static_cast<ssize_t>(Request.size())) {
      pollfd wait{client, POLLIN, 0};
      char answer[4] = {};
      // "NO\n", a connection closed without an answer and a timeout all leave this false.
      confirmed = ::poll(&wait, 1, 1000) > 0 && ::read(client, answer, 3) == 3 &&
                  std::string_view(answer, 3) == "OK\n";
    }
  }
  ::close(client);
  return confirmed;
}

} // namespace orv
