#pragma once

// The X server that a program under test shows its windows on, seen from the test's own
// process as a user's tools see it: the top-level windows with their titles and places, the
// screen's pixels, mouse clicks through the XTEST extension and the window manager's close
// request (WM_DELETE_WINDOW).

#include <QImage>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

class CX11Display
{
public:
    // Connects to $DISPLAY.
    CX11Display();
    ~CX11Display();
    CX11Display(const CX11Display&) = delete;
    CX11Display& operator=(const CX11Display&) = delete;

    // Empty when connected; otherwise why not.
    const std::string& ConnectionError() const { return m_error; }

    // The root's children that are mapped and viewable (with no window manager, the top-level
    // windows themselves).
    std::vector<xcb_window_t> ViewableTopLevels();
    // The window's title: _NET_WM_NAME, or WM_NAME when there is none.
    std::string Title(xcb_window_t window);
    // The window's rectangle in screen coordinates.
    QRect ScreenRect(xcb_window_t window);
    bool IsViewable(xcb_window_t window);

    // The screen's pixels inside `rect`.
    QImage Grab(const QRect& rect);
    // A left click at a screen point, as the mouse would make it.
    void Click(int x, int y);
    // Asks the window's client to close it, as a window manager's close button does.
    void RequestClose(xcb_window_t window);

private:
    xcb_atom_t Atom(const char* name);

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    std::string m_error;
};
