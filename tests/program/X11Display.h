#pragma once

// The X server that a program under test shows its windows on, seen from the test's own
// process as a user's tools see it: the top-level windows with their titles and places, the
// screen's pixels and the cursor shown, the mouse and keyboard through the XTEST extension and the
// window manager's close request (WM_DELETE_WINDOW).

#include <QImage>
#include <QPoint>
#include <QMargins>
#include <QRect>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

// The pointer's picture as the X server shows it: its pixels (premultiplied ARGB) and hot spot.
struct CCursorPicture
{
    QImage image;
    QPoint hotSpot;

    bool operator==(const CCursorPicture& other) const
    {
        return image == other.image && hotSpot == other.hotSpot;
    }
    bool operator!=(const CCursorPicture& other) const { return !(*this == other); }
};

struct _XDisplay;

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

    // The top-level windows that are mapped and viewable, as their programs made them: the
    // root's children, or with a window manager the program windows inside its frames; bottom
    // to top, as they are stacked.
    std::vector<xcb_window_t> ViewableTopLevels();
    // The window's title: _NET_WM_NAME, or WM_NAME when there is none.
    std::string Title(xcb_window_t window);
    // The window's rectangle in screen coordinates.
    QRect ScreenRect(xcb_window_t window);
    bool IsViewable(xcb_window_t window);
    // Whether the window manager shows the window maximised both ways (_NET_WM_STATE).
    bool IsMaximised(xcb_window_t window);
    // The largest picture of the window's icon (_NET_WM_ICON), as the title bar and task list
    // show it; null when it has none.
    QImage Icon(xcb_window_t window);
    // How far the window manager's frame reaches past the window on each side
    // (_NET_FRAME_EXTENTS): left, right, top and bottom; all 0 when it draws none.
    QMargins FrameExtents(xcb_window_t window);
    // The names of the actions that the window manager offers on the window
    // (_NET_WM_ALLOWED_ACTIONS), as "_NET_WM_ACTION_MINIMIZE".
    std::vector<std::string> AllowedActions(xcb_window_t window);
    // The window that the window belongs to (WM_TRANSIENT_FOR), when it names one.
    std::optional<xcb_window_t> TransientFor(xcb_window_t window);

    // A plain window of the test's own with the title, mapped at the rectangle for the window
    // manager to frame; gone when destroyed or when the connection closes.
    xcb_window_t CreateTitledWindow(const std::string& title, const QRect& rect);
    void DestroyWindow(xcb_window_t window);

    // The screen's pixels inside `rect`.
    QImage Grab(const QRect& rect);
    // The mouse's left button at screen points, as the mouse would work it: the pointer moves
    // there first.
    void MoveTo(int x, int y);
    void Press(int x, int y);
    void Release(int x, int y);
    void Click(int x, int y);
    // A click with the modifier keys held, as Shift+click; false when the keyboard has no such
    // key.
    bool Click(int x, int y, std::initializer_list<xcb_keysym_t> modifiers);
    void DoubleClick(int x, int y);
    // The right button pressed and let go at the point: a context menu's click.
    void RightClick(int x, int y);
    // Presses the key with the modifier keys held, then lets them go; false when the keyboard has
    // no such key.
    bool Key(xcb_keysym_t key, std::initializer_list<xcb_keysym_t> modifiers = {});
    // Asks the window's client to close it, as a window manager's close button does.
    void RequestClose(xcb_window_t window);
    // Asks the window manager to minimise the window, as its minimise button does.
    void Minimise(xcb_window_t window);
    // Asks the window manager to maximise the window both ways, as its maximise button does
    // (_NET_WM_STATE from a pager).
    void Maximise(xcb_window_t window);
    // Asks the window manager to bring the window back and give it the focus, as a taskbar's
    // button does (_NET_ACTIVE_WINDOW from a pager).
    void Activate(xcb_window_t window);
    // The window that the window manager has given the focus (_NET_ACTIVE_WINDOW), if any.
    std::optional<xcb_window_t> ActiveWindow();
    // The cursor shown now (XFixes), or nothing when the server cannot tell.
    std::optional<CCursorPicture> ShownCursor();

private:
    xcb_atom_t Atom(const char* name);
    bool HasProperty(xcb_window_t window, xcb_atom_t property);
    // The window of `frame` or its descendants that a window manager manages (it has WM_STATE).
    std::optional<xcb_window_t> ManagedWindowIn(xcb_window_t frame, int depth);
    std::optional<xcb_keycode_t> KeyCode(xcb_keysym_t key);
    // The key codes of all the keys, or none when the keyboard lacks one.
    std::optional<std::vector<xcb_keycode_t>> KeyCodes(std::initializer_list<xcb_keysym_t> keys);
    void PressKeys(const std::vector<xcb_keycode_t>& keys);
    // In the reverse order of pressing.
    void ReleaseKeys(const std::vector<xcb_keycode_t>& keys);
    void FakeInput(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0);
    // A round trip: the server has taken the earlier requests when it answers.
    void Sync();
    void CloseXlib();

    xcb_connection_t* m_connection = nullptr;
    // Xlib's connection, for the cursor picture only; opened at the first ask.
    _XDisplay* m_xlib = nullptr;
    xcb_screen_t* m_screen = nullptr;
    std::string m_error;
};
