#include "DisplayProbe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Whether a compositor listens on the socket a Wayland client connects to for this
// display name: the name itself when it is a path, else the name in XDG_RUNTIME_DIR
// (a client finds no socket without that folder, or with one not given as an absolute
// path). A Wayland connection has no handshake: a connected socket is a compositor
// that answers.
bool WaylandAnswers(const char* name) {
    std::string path;
    const char* runtime = Variable("XDG_RUNTIME_DIR");
    if (name[0] == '/') {
        path = name;
    } else if (runtime != nullptr && runtime[0] == '/') {
        path = std::string(runtime) + '/' + name;
    } else {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0) {
        return false;
    }
    const bool connected = ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(client);
    return connected;
}

}  // namespace

TDisplayProbe::TDisplayProbe() {
    if (Variable("DISPLAY") != nullptr) {
        // Connects as Qt's X11 plugin does, the server's authorization included.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) == 0) {
            X11_ = connection;
        } else {
            xcb_disconnect(connection);
        }
    }
    if (const char* name = Variable("WAYLAND_DISPLAY")) {
        Wayland_ = WaylandAnswers(name);
    }
}

TDisplayProbe::~TDisplayProbe() {
    if (X11_ != nullptr) {
        xcb_disconnect(X11_);
    }
}
