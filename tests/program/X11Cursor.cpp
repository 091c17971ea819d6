// The cursor part of CX11Display, through Xlib and its XFixes extension: apart from the rest,
// whose names Xlib's macros (IsViewable, None, Bool ...) would take.
#include "X11Display.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

void CX11Display::CloseXlib()
{
    if (m_xlib)
        XCloseDisplay(m_xlib);
    m_xlib = nullptr;
}

std::optional<CCursorPicture> CX11Display::ShownCursor()
{
    if (!m_xlib)
        m_xlib = XOpenDisplay(nullptr);
    int eventBase = 0;
    int errorBase = 0;
    if (!m_xlib || !XFixesQueryExtension(m_xlib, &eventBase, &errorBase))
        return std::nullopt;
    XFixesCursorImage* shown = XFixesGetCursorImage(m_xlib);
    if (!shown)
        return std::nullopt;
    CCursorPicture picture;
    picture.image = QImage(shown->width, shown->height, QImage::Format_ARGB32_Premultiplied);
    // The pixels come as longs, one 32-bit ARGB value in each.
    for (int y = 0; y < shown->height; ++y)
        for (int x = 0; x < shown->width; ++x)
            picture.image.setPixel(x, y, static_cast<QRgb>(shown->pixels[y * shown->width + x]));
    picture.hotSpot = QPoint(shown->xhot, shown->yhot);
    XFree(shown);
    return picture;
}
