/*
 * Keeps a copy of one strip's selected point, or of all its points, in the application object and
 * writes it back into another strip. Each copy function fills the held point or the held list and
 * sets one shared kind flag. The Can functions check that something is held and that the flag
 * matches the target strip's mode. The Paste functions return early unless their Can function
 * agrees.
 */
#include "editors/properties/GradientClipboard.h"

#include <memory>

#include "editors/properties/GradientStripPoints.h"
#include "model/project/GlintmoteApp.h"

namespace
{

bool ClipboardMatches(const CGlintmoteApp& app, const CGradientStripPoints& strip)
{
    // The flag is 1 after a copy from a colour strip and 0 after a copy from a transparency strip.
    // It therefore matches a strip whose m_alphaMode is 0 in the first case and non-zero in the
    // second.
    return (app.m_clipboardIsColor != 0) == (strip.m_alphaMode == 0);
}

CColorPoint AsStripPoint(const CGradientStripPoints& strip, const CColorPoint& held)
{
    if (!strip.m_alphaMode)
        return held;
    // A held grey point such as (90, 90, 90) gives alpha 90, so a transparency value copied from a
    // transparency strip comes back unchanged.
    const std::uint8_t alpha = LargestByte(held);
    CColorPoint grey(alpha, alpha, alpha);
    grey.m_position = held.m_position;
    return grey;
}

} // namespace

void CopySelectedPoint(CGlintmoteApp& app, const CGradientStripPoints& strip)
{
    const CColorPoint* selected = strip.Selected();
    if (!selected)
        return;
    app.m_pointClipboard = std::make_unique<CColorPoint>(*selected);
    if (strip.m_alphaMode)
        app.m_pointClipboard->m_position = 0.0f;
    // One flag serves both the held point and the held gradient, so the latest copy of either
    // decides where both can be pasted.
    app.m_clipboardIsColor = strip.m_alphaMode ? 0 : 1;
}

bool CanPasteSelectedPoint(const CGlintmoteApp& app, const CGradientStripPoints& strip)
{
    return app.m_pointClipboard && ClipboardMatches(app, strip);
}

void PasteSelectedPoint(const CGlintmoteApp& app, CGradientStripPoints& strip)
{
    if (!CanPasteSelectedPoint(app, strip))
        return;
    const CColorPoint pasted = AsStripPoint(strip, *app.m_pointClipboard);
    strip.SetSelectedColor(pasted.m_red, pasted.m_green, pasted.m_blue);
}

void CopyGradient(CGlintmoteApp& app, const CGradientStripPoints& strip)
{
    app.m_gradientClipboard.clear();
    for (const CColorPoint& point : strip.m_points)
        app.m_gradientClipboard.push_back(std::make_unique<CColorPoint>(point));
    app.m_clipboardIsColor = strip.m_alphaMode ? 0 : 1;
}

bool CanPasteGradient(const CGlintmoteApp& app, const CGradientStripPoints& strip)
{
    return !app.m_gradientClipboard.empty() && ClipboardMatches(app, strip);
}

void PasteGradient(const CGlintmoteApp& app, CGradientStripPoints& strip)
{
    if (!CanPasteGradient(app, strip))
        return;
    strip.m_points.clear();
    for (const auto& held : app.m_gradientClipboard)
        strip.m_points.push_back(AsStripPoint(strip, *held));
    strip.m_selected = 0;
}
