/*
 * Decides whether a window can be opened by reading the display variables. DisplayProblem also
 * probes the named display server with a bare socket connect. Each probe opens a non-blocking
 * socket, waits up to two seconds in connectWithin and closes the socket through Socket once the
 * answer is known. DisplayProblem follows the platform Qt would pick, tries Wayland before X11 and
 * joins the reasons when both fail.
 */
#include "stub/StubDisplay.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorv::stub {

namespace {

constexpr int kConnectMilliseconds = 2000;

std::string fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// A connection that is closed when it goes away.
class Socket {
public:
    explicit Socket(int descriptor) : m_descriptor(descriptor) {}
    ~Socket()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Connects within the time allowed; the reason when it does not.
std::string connectWithin(int descriptor, const sockaddr* address, socklen_t length)
{
    // The socket is non-blocking, so a connect still under way reports EINPROGRESS and its outcome
    // is awaited below.
    if (::connect(descriptor, address, length) == 0)
        return {};
    if (errno != EINPROGRESS)
        return std::strerror(errno);
    pollfd waiting{descriptor, POLLOUT, 0};
    // Zero (a timeout) and -1 (a poll error) both count as no answer.
    if (::poll(&waiting, 1, kConnectMilliseconds) != 1)
        return "no answer";
    int error = 0;
    socklen_t size = sizeof error;
    // Once the socket is writable, SO_ERROR carries the connect's result, and zero means
    // connected.
    if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return std::strerror(errno);
    return error == 0 ? std::string() : std::string(std::strerror(error));
}

// A local socket by name; abstract names begin with '@'.
std::string connectLocal(const std::string& name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The check leaves room for a terminating zero byte, which the zeroed address supplies for
    // path names.
    if (name.size() >= sizeof address.sun_path)
        return "the name is too long";
    std::memcpy(address.sun_path, name.data(), name.size());
    if (name[0] == '@')
        address.sun_path[0] = '\0';
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return std::strerror(errno);
    // The length counts only the name's bytes. For abstract names this matters: their bytes after
    // the leading zero are the whole name, with no terminator.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    return connectWithin(socket.get(), reinterpret_cast<const sockaddr*>(&address), length);
}

std::string connectTcp(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr)
        return "unknown host " + host;
    // Keeps the last address's failure. It stays "no address" only when no socket could be made
    // for any address.
    std::string problem = "no address";
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        const Socket socket(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (socket.get() < 0)
            continue;
        problem = connectWithin(socket.get(), address->ai_addr, address->ai_addrlen);
        if (problem.empty())
            break;
    }
    ::freeaddrinfo(found);
    return problem;
}

// DISPLAY is [HOST]:NUMBER[.SCREEN]; without a host (or with "unix") the server listens on a
// local socket, else on TCP port 6000 + NUMBER.
std::string x11Problem(const std::string& display)
{
    // rfind takes the last colon, and atoi stops at the dot. So "host:2.0" gives host "host" and
    // TCP port 6002, and ":1" gives display 1 on a local socket.
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return "DISPLAY=" + display + " names no display";
    const std::string host = display.substr(0, colon);
    const int number = std::atoi(display.c_str() + colon + 1);
    std::string problem;
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        // The abstract socket is tried first and the path in /tmp only when that fails, so the
        // reason reported is the second attempt's.
        problem = connectLocal("@" + socket);
        if (!problem.empty())
            problem = connectLocal(socket);
    } else {
        problem = connectTcp(host, 6000 + number);
    }
    return problem.empty() ? std::string() : "the display " + display + " does not answer (" + problem + ")";
}

std::string waylandProblem(const EnvironmentReader& environment)
{
    std::string socket = environment("WAYLAND_DISPLAY");
    if (socket.empty())
        socket = "wayland-0";
    // A relative name, "wayland-0" by default, lives in XDG_RUNTIME_DIR; an absolute one is used
    // as it is.
    if (socket[0] != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return "XDG_RUNTIME_DIR is not set, so the Wayland display cannot be found";
        socket = runtime + "/" + socket;
    }
    const std::string problem = connectLocal(socket);
    return problem.empty() ? std::string() : "the Wayland display " + socket + " does not answer (" + problem + ")";
}

} // namespace

bool HasDisplay(const EnvironmentReader& environment)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!environment(name).empty())
            return true;
    }
    return false;
}

bool HasDisplay()
{
    return HasDisplay(fromEnvironment);
}

std::string DisplayProblem(const EnvironmentReader& environment)
{
    const std::string platform = environment("QT_QPA_PLATFORM");
    const std::string display = environment("DISPLAY");
    const bool wayland = !environment("WAYLAND_DISPLAY").empty() || !environment("WAYLAND_SOCKET").empty();
    if (platform.starts_with("xcb"))
        return display.empty() ? "DISPLAY is not set" : x11Problem(display);
    // WAYLAND_SOCKET hands over a connection already open, so there is nothing to probe.
    if (platform.starts_with("wayland"))
        return environment("WAYLAND_SOCKET").empty() ? waylandProblem(environment) : std::string();
    if (!platform.empty())
        return {}; // offscreen, vnc, eglfs and the like need no display server
    // Qt tries Wayland first where a session names it, then X11.
    std::string problem;
    if (wayland) {
        if (!environment("WAYLAND_SOCKET").empty())
            return {};
        problem = waylandProblem(environment);
        if (problem.empty())
            return {};
    }
    if (!display.empty()) {
        const std::string x11 = x11Problem(display);
        if (x11.empty())
            return {};
        // When both fail, the Wayland and X11 reasons are joined with "; ".
        problem = problem.empty() ? x11 : problem + "; " + x11;
    }
    // Nothing is left to report only when WAYLAND_DISPLAY, WAYLAND_SOCKET, DISPLAY and
    // QT_QPA_PLATFORM are all empty.
    return problem.empty() ? "no display is named" : problem;
}

std::string DisplayProblem()
{
    return DisplayProblem(fromEnvironment);
}

} // namespace zorv::stub
