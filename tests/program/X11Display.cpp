/*
 * Drives an X server over one xcb connection for tests. It reads window-manager properties of
 * windows, grabs screen pixels, fakes pointer and keyboard input through XTEST, and sends client
 * messages that ask the window manager to close, minimise, maximise or activate a window. The
 * constructor opens the connection and picks the screen, and sets m_error when the connection or
 * XTEST is missing; the other methods use m_connection and m_screen without checking them.
 * Requests that change something end with Sync() or xcb_flush, so the server has them before the
 * caller looks at the result. Each reply is wrapped by Owned, so it is freed on every return path.
 */
#include "X11Display.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include <xcb/xtest.h>

namespace
{
// xcb replies are malloc'ed and freed by the caller.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The reply may be null when the request failed; the wrapper then holds null, and callers test it
// like a pointer before reading fields.
template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// Core X pointer buttons are numbered from 1: button 1 is the left one and button 3 the right one.
constexpr std::uint8_t kLeftButton = 1;
constexpr std::uint8_t kRightButton = 3;
constexpr std::chrono::milliseconds kDoubleClickGap{80};
// How deep a window manager's frame may hold the program's window.
constexpr int kFrameDepth = 3;
}

// xcb_connect with null arguments reads DISPLAY. On failure the constructor returns early with
// m_screen unset, so callers must check m_error before using any other method. m_screen is the
// first screen in the server's setup.
CX11Display::CX11Display()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        const char* display = std::getenv("DISPLAY");
        m_error = std::string("cannot connect to the X server at DISPLAY=") + (display ? display : "(unset)");
        return;
    }
    m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // Asking for the XTEST version also checks that XTEST is there: a null reply means it is
    // absent. The reply is freed at once because only its presence matters.
    const auto xtest = Owned(xcb_test_get_version_reply(m_connection, xcb_test_get_version(m_connection, 2, 2), nullptr));
    if (!xtest)
        m_error = "the X server has no XTEST extension";
}

CX11Display::~CX11Display()
{
    // The Xlib display that ShownCursor opens on demand is closed here as well, separately from
    // the xcb connection.
    CloseXlib();
    xcb_disconnect(m_connection);
}

xcb_atom_t CX11Display::Atom(const char* name)
{
    // only_if_exists is 0, so the server creates the atom when it is new. A failed reply yields
    // XCB_ATOM_NONE, and property reads with it then find nothing. Every call is a server round
    // trip, because nothing is cached.
    const auto reply = Owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Returns the root's direct children that are viewable, in the order of the query-tree reply. Each
// child is replaced by the WM_STATE-carrying window found inside it, or kept as itself when none
// is found. An empty vector means there are no children or the query failed.
std::vector<xcb_window_t> CX11Display::ViewableTopLevels()
{
    std::vector<xcb_window_t> windows;
    const auto tree = Owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_screen->root), nullptr));
    if (!tree)
        return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (IsViewable(children[i]))
            windows.push_back(ManagedWindowIn(children[i], kFrameDepth).value_or(children[i]));
    return windows;
}

// Depth-first search, checking the frame itself before its children, so depth 0 still accepts a
// frame that has WM_STATE. Starting from a root child with depth 3, windows down to three levels
// below that child are examined. The first match in child order wins.
std::optional<xcb_window_t> CX11Display::ManagedWindowIn(xcb_window_t frame, int depth)
{
    if (HasProperty(frame, Atom("WM_STATE")))
        return frame;
    if (depth == 0)
        return std::nullopt;
    const auto tree = Owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, frame), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (const std::optional<xcb_window_t> managed = ManagedWindowIn(children[i], depth - 1))
            return managed;
    return std::nullopt;
}

bool CX11Display::HasProperty(xcb_window_t window, xcb_atom_t property)
{
    // A length of 0 with any type returns no data, only the type; the server reports type None
    // when the property is absent. A failed reply also counts as absent.
    const auto reply = Owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

bool CX11Display::IsViewable(xcb_window_t window)
{
    const auto attributes = Owned(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // Viewable means mapped with every ancestor mapped, so a mapped window under an unmapped
    // parent gives false, as does a failed query.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QImage CX11Display::Icon(xcb_window_t window)
{
    // Width, height, then that many ARGB pixels, for each picture in turn.
    constexpr std::uint32_t kMaxWords = 1u << 20;
    // long_length counts 32-bit units, so at most kMaxWords words are fetched. A missing property,
    // or one that is not format 32, gives a null QImage.
    const auto reply = Owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, Atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, kMaxWords),
        nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* words = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the number of words.
    const std::size_t count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
    QImage largest;
    for (std::size_t at = 0; at + 2 <= count;) {
        const std::uint32_t width = words[at];
        const std::uint32_t height = words[at + 1];
        at += 2;
        // Stops at the first entry with a zero or over-4096 side, or with too few words left for
        // its pixels; pictures read before it are kept. Comparing count - at avoids overflow
        // because at never exceeds count. Example: with count 10, a 2×2 entry leaves at = 2, and
        // the 8 remaining words cover its 4 pixels.
        if (width == 0 || height == 0 || width > 4096 || height > 4096 || count - at < std::size_t{width} * height)
            break;
        // Only width decides. The first valid entry always beats the null image, whose width is 0,
        // and a later entry of equal width does not replace it.
        if (static_cast<int>(width) > largest.width()) {
            largest = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
            for (std::uint32_t y = 0; y < height; ++y)
                for (std::uint32_t x = 0; x < width; ++x)
                    largest.setPixel(static_cast<int>(x), static_cast<int>(y), words[at + y * width + x]);
        }
        // The pixels are skipped whether or not they were copied, which moves at to the next
        // header.
        at += std::size_t{width} * height;
    }
    return largest;
}

QMargins CX11Display::FrameExtents(xcb_window_t window)
{
    const auto reply = Owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, Atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return {};
    const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // _NET_FRAME_EXTENTS is stored as left, right, top, bottom, while QMargins takes left, top,
    // right, bottom; that is why the indices go 0, 2, 1, 3. A missing or short property gives zero
    // margins.
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                    static_cast<int>(sides[3]));
}

xcb_window_t CX11Display::CreateTitledWindow(const std::string& title, const QRect& rect)
{
    // Creates a white top-level window on the root with border width 0; the rect's values are cast
    // to 16 bits, so they must fit in that range.
    const xcb_window_t window = xcb_generate_id(m_connection);
    const std::uint32_t background = m_screen->white_pixel;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, static_cast<std::int16_t>(rect.x()),
                      static_cast<std::int16_t>(rect.y()), static_cast<std::uint16_t>(rect.width()),
                      static_cast<std::uint16_t>(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      m_screen->root_visual, XCB_CW_BACK_PIXEL, &background);
    // The same title bytes go into both the UTF-8 _NET_WM_NAME and the STRING WM_NAME. Title()
    // reads _NET_WM_NAME first.
    const std::pair<xcb_atom_t, xcb_atom_t> names[] = {{Atom("_NET_WM_NAME"), Atom("UTF8_STRING")},
                                                       {XCB_ATOM_WM_NAME, XCB_ATOM_STRING}};
    for (const auto& [property, type] : names)
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(m_connection, window);
    // Sync makes sure the window exists and the map request has been processed before the id is
    // returned.
    Sync();
    return window;
}

void CX11Display::DestroyWindow(xcb_window_t window)
{
    xcb_destroy_window(m_connection, window);
    Sync();
}

std::vector<std::string> CX11Display::AllowedActions(xcb_window_t window)
{
    constexpr std::uint32_t kMaxAtoms = 64;
    // Reads at most 64 atoms, then turns each one into its name with a separate round trip.
    const auto reply = Owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, Atom("_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM, 0, kMaxAtoms),
        nullptr));
    std::vector<std::string> names;
    if (!reply || reply->format != 32)
        return names;
    const auto* actions = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
        const auto name =
            Owned(xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, actions[i]), nullptr));
        // An atom whose name lookup fails is dropped, so the list can be shorter than the
        // property.
        if (name)
            names.emplace_back(xcb_get_atom_name_name(name.get()),
                               static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
    }
    return names;
}

std::optional<xcb_window_t> CX11Display::TransientFor(xcb_window_t window)
{
    const auto reply = Owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // Returns nullopt when the property is missing or shorter than one 32-bit item. Otherwise the
    // first stored window id is returned, even when it is None.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool CX11Display::IsMaximised(xcb_window_t window)
{
    constexpr std::uint32_t kMaxAtoms = 64;
    const auto reply = Owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, kMaxAtoms),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // Copies the atoms so the lambda can search them. holds interns its atom on every call, which
    // adds up to two round trips.
    const std::vector<xcb_atom_t> held(states, states + xcb_get_property_value_length(reply.get()) / 4);
    const auto holds = [&](const char* state) {
        return std::find(held.begin(), held.end(), Atom(state)) != held.end();
    };
    // Both axes must be present; a window maximised only vertically or only horizontally gives
    // false.
    return holds("_NET_WM_STATE_MAXIMIZED_VERT") && holds("_NET_WM_STATE_MAXIMIZED_HORZ");
}

std::string CX11Display::Title(xcb_window_t window)
{
    // Tries _NET_WM_NAME and then WM_NAME, taking the first 8-bit value that is not empty. 1024
    // units are 4096 bytes, so longer titles come back cut off. The bytes are returned as stored,
    // and an empty string means neither property had a title.
    for (const xcb_atom_t property : {Atom("_NET_WM_NAME"), static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME)}) {
        const auto reply = Owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr));
        if (reply && reply->format == 8 && xcb_get_property_value_length(reply.get()) > 0)
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }
    return {};
}

QRect CX11Display::ScreenRect(xcb_window_t window)
{
    // The geometry gives the inside size without the border. Translating (0, 0) to the root gives
    // the on-screen origin, and both replies must succeed.
    const auto geometry = Owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    const auto origin = Owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_screen->root, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QImage CX11Display::Grab(const QRect& rect)
{
    // Clipping to the root keeps the request inside the screen; an empty overlap gives a null
    // image.
    const QRect onScreen = rect.intersected(QRect(0, 0, m_screen->width_in_pixels, m_screen->height_in_pixels));
    if (onScreen.isEmpty())
        return {};
    const auto reply = Owned(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root, static_cast<std::int16_t>(onScreen.x()),
                      static_cast<std::int16_t>(onScreen.y()), static_cast<std::uint16_t>(onScreen.width()),
                      static_cast<std::uint16_t>(onScreen.height()), ~0u),
        nullptr));
    // A 24-bit screen keeps each pixel in 32 bits, blue first: QImage's RGB32 on this byte order.
    const int bytes = onScreen.width() * onScreen.height() * 4;
    // Any depth other than 24, or a byte count other than width × height × 4 (for example 20000
    // for 100×50), gives a null image.
    if (!reply || reply->depth != 24 || xcb_get_image_data_length(reply.get()) != bytes)
        return {};
    QImage image(onScreen.size(), QImage::Format_RGB32);
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    // Copying row by row into scanLine keeps the copy independent of QImage's row stride.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), data + static_cast<std::ptrdiff_t>(y) * onScreen.width() * 4,
                    static_cast<std::size_t>(onScreen.width()) * 4);
    return image;
}

void CX11Display::FakeInput(std::uint8_t type, std::uint8_t detail, int x, int y)
{
    // Events use CurrentTime, so the server acts on them at once. For motion, detail 0 means the
    // position is absolute on the root. This sends nothing to the server by itself; the callers
    // Sync afterwards.
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_screen->root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
}

void CX11Display::Sync()
{
    // GetInputFocus needs a reply, and the server answers only after it has processed every
    // earlier request on this connection, so waiting for the reply flushes the queue and orders
    // it.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void CX11Display::MoveTo(int x, int y)
{
    FakeInput(XCB_MOTION_NOTIFY, 0, x, y);
    Sync();
}

void CX11Display::Press(int x, int y)
{
    // The pointer is moved first, so the button goes down at (x, y).
    FakeInput(XCB_MOTION_NOTIFY, 0, x, y);
    FakeInput(XCB_BUTTON_PRESS, kLeftButton);
    Sync();
}

void CX11Display::Release(int x, int y)
{
    FakeInput(XCB_MOTION_NOTIFY, 0, x, y);
    FakeInput(XCB_BUTTON_RELEASE, kLeftButton);
    Sync();
}

void CX11Display::Click(int x, int y)
{
    // Press and Release each Sync, so a click makes two round trips.
    Press(x, y);
    Release(x, y);
}

void CX11Display::RightClick(int x, int y)
{
    // Press and release are sent back to back, with one Sync at the end.
    FakeInput(XCB_MOTION_NOTIFY, 0, x, y);
    FakeInput(XCB_BUTTON_PRESS, kRightButton);
    FakeInput(XCB_BUTTON_RELEASE, kRightButton);
    Sync();
}

void CX11Display::DoubleClick(int x, int y)
{
    Click(x, y);
    // The second click as a hand makes it: soon, well within a double click's time, but apart.
    std::this_thread::sleep_for(kDoubleClickGap);
    Click(x, y);
}

std::optional<xcb_keycode_t> CX11Display::KeyCode(xcb_keysym_t key)
{
    // Fetches the whole keyboard map on every call. For example, min 8 and max 255 give 248
    // keycodes.
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = Owned(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!mapping)
        return std::nullopt;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeyCode = mapping->keysyms_per_keycode;
    // Every column is searched, so a keysym found only in a shifted column still yields its
    // keycode. The lowest matching keycode wins.
    for (int code = 0; code < count; ++code)
        for (int column = 0; column < perKeyCode; ++column)
            if (keysyms[code * perKeyCode + column] == key)
                return static_cast<xcb_keycode_t>(setup->min_keycode + code);
    return std::nullopt;
}

std::optional<std::vector<xcb_keycode_t>> CX11Display::KeyCodes(std::initializer_list<xcb_keysym_t> keys)
{
    // All or nothing: a single keysym without a keycode gives nullopt for the whole list. The
    // order of the keys is kept.
    std::vector<xcb_keycode_t> codes;
    for (const xcb_keysym_t key : keys) {
        const std::optional<xcb_keycode_t> code = KeyCode(key);
        if (!code)
            return std::nullopt;
        codes.push_back(*code);
    }
    return codes;
}

void CX11Display::PressKeys(const std::vector<xcb_keycode_t>& keys)
{
    for (const xcb_keycode_t key : keys)
        FakeInput(XCB_KEY_PRESS, key);
}

void CX11Display::ReleaseKeys(const std::vector<xcb_keycode_t>& keys)
{
    // Released in reverse, so the last key pressed is the first released.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        FakeInput(XCB_KEY_RELEASE, *key);
}

bool CX11Display::Key(xcb_keysym_t key, std::initializer_list<xcb_keysym_t> modifiers)
{
    // Every keysym is resolved before any event is sent, so a failure returns false without
    // touching the keyboard.
    const std::optional<std::vector<xcb_keycode_t>> held = KeyCodes(modifiers);
    const std::optional<xcb_keycode_t> code = KeyCode(key);
    if (!held || !code)
        return false;
    PressKeys(*held);
    FakeInput(XCB_KEY_PRESS, *code);
    FakeInput(XCB_KEY_RELEASE, *code);
    ReleaseKeys(*held);
    Sync();
    return true;
}

bool CX11Display::Click(int x, int y, std::initializer_list<xcb_keysym_t> modifiers)
{
    // Click's own Sync also sends the pending modifier presses ahead of the button. The final Sync
    // covers the releases.
    const std::optional<std::vector<xcb_keycode_t>> held = KeyCodes(modifiers);
    if (!held)
        return false;
    PressKeys(*held);
    Click(x, y);
    ReleaseKeys(*held);
    Sync();
    return true;
}

void CX11Display::RequestClose(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the event goes to the client that created the window. Only a flush
    // follows, so the caller must poll to see whether the window closes.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

void CX11Display::Minimise(xcb_window_t window)
{
    constexpr std::uint32_t kIconicState = 3;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_CHANGE_STATE");
    message.data.data32[0] = kIconicState;
    // Sent to the root with the substructure masks, so that whoever selects substructure redirect
    // on the root, normally the window manager, receives it.
    xcb_send_event(m_connection, 0, m_screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

void CX11Display::Maximise(xcb_window_t window)
{
    constexpr std::uint32_t kAdd = 1;
    constexpr std::uint32_t kFromPager = 2;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("_NET_WM_STATE");
    // One message adds both maximised states together. The change is not awaited: only a flush
    // follows.
    message.data.data32[0] = kAdd;
    message.data.data32[1] = Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[2] = Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[3] = kFromPager;
    xcb_send_event(m_connection, 0, m_screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

void CX11Display::Activate(xcb_window_t window)
{
    constexpr std::uint32_t kFromPager = 2;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("_NET_ACTIVE_WINDOW");
    // The source indication is kFromPager, and the time is CurrentTime; as with the other
    // requests, only a flush follows.
    message.data.data32[0] = kFromPager;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, m_screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

std::optional<xcb_window_t> CX11Display::ActiveWindow()
{
    const auto reply = Owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_screen->root, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // Reads the root's _NET_ACTIVE_WINDOW. A missing or short property, or a stored None, gives
    // nullopt.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    const xcb_window_t active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    if (active == XCB_WINDOW_NONE)
        return std::nullopt;
    return active;
}
