// The display the window is to open, tried before Qt tries it: where none answers, Qt
// prints its platform plugins' diagnostics and aborts, and the program says in one line
// what is missing instead.
#pragma once

struct xcb_connection_t;

// Connects to the X display that DISPLAY names and to the Wayland compositor that
// WAYLAND_DISPLAY names (a variable unset or empty names none), as Qt's platform plugins
// do. The X connection stays open while the object lives, so that the server, seeing
// Qt's connection come before this one closes, is not left without a client between
// the two (a server that resets or ends with its last client would do so).
class TDisplayProbe {
public:
    TDisplayProbe();
    ~TDisplayProbe();
    TDisplayProbe(const TDisplayProbe&) = delete;
    TDisplayProbe& operator=(const TDisplayProbe&) = delete;

    // Whether either of them answered.
    bool Reached() const { return X11_ != nullptr || Wayland_; }

private:
    xcb_connection_t* X11_ = nullptr;
    bool Wayland_ = false;
};
