#pragma once

// The gradient strips' clipboard, held by the application for every Colors page while the
// program runs: one point and one whole gradient, both as colour points, marked as copied from a
// colour strip or from a transparency strip (whose alpha then fills all three bytes). A paste
// only goes to a strip of the kind copied from.

class CGlintmoteApp;
class CGradientStripPoints;

void CopySelectedPoint(CGlintmoteApp& app, const CGradientStripPoints& strip);
bool CanPasteSelectedPoint(const CGlintmoteApp& app, const CGradientStripPoints& strip);
// The held point's colour (its largest byte on a transparency strip) goes into the selected
// point, which keeps its position.
void PasteSelectedPoint(const CGlintmoteApp& app, CGradientStripPoints& strip);

void CopyGradient(CGlintmoteApp& app, const CGradientStripPoints& strip);
bool CanPasteGradient(const CGlintmoteApp& app, const CGradientStripPoints& strip);
// The strip's points become the held ones (on a transparency strip, each with its largest
// byte), point 0 selected.
void PasteGradient(const CGlintmoteApp& app, CGradientStripPoints& strip);
