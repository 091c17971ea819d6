#pragma once

// What the library preview pane and the Emitter Properties dialog share around their preview
// window: the layer whose border deflector keeps particles inside the window, and the preview's
// context menu (Edges, Motion Blur, Zoom, Repeat, Colour) with its commands.

#include <memory>

class CDeflector;
class CEmitterPreviewWnd;
class CGlintmoteApp;
class CLayer;
class QPoint;

// Command ids of the preview menu.
enum PreviewCommandId
{
    ID_PREVIEW_EDGES = 32853,
    ID_PREVIEW_ZOOM_25 = 32872,   // to ID_PREVIEW_ZOOM_400 = 32877
    ID_PREVIEW_ZOOM_400 = 32877,
    ID_PREVIEW_REPEAT_2 = 32918,  // to ID_PREVIEW_REPEAT_10 = 32922
    ID_PREVIEW_REPEAT_10 = 32922,
    ID_PREVIEW_MOTION_BLUR = 32945,
    ID_PREVIEW_COLOR_STAGE = 32946, // Stage, Black, Grey, White to 32949
    ID_PREVIEW_COLOR_WHITE = 32949,
};

class CPreviewControls
{
public:
    CPreviewControls(CGlintmoteApp& app, CEmitterPreviewWnd& preview);
    ~CPreviewControls();

    // A new layer holding one deflector along the edges of a w x h scene, centred at
    // (w / 2, h / 2); its hits are 1.0 with edges on, else 0. The layer's offset and angle are
    // evaluated at frame 0, and the preview's emitter (when there is one) is put on the layer.
    void MakeBorderLayer(int width, int height);
    // The border moved to a w x h scene (after a zoom).
    void PlaceBorder(int width, int height);
    CLayer* Layer() const { return m_layer.get(); }
    CDeflector* Border() const;

    bool Edges() const { return m_edges; }
    void SetEdges(bool on);

    // Carries out a command of the menu; false for an id that is not one of them.
    bool RunCommand(int id);
    // Pauses the preview, shows the menu at the global point with the present choices ticked,
    // runs the chosen command and resumes the preview's paint. Returns the chosen id, 0 none.
    int ExecMenu(const QPoint& globalPos);

private:
    CGlintmoteApp& m_app;
    CEmitterPreviewWnd& m_preview;
    std::unique_ptr<CLayer> m_layer;
    bool m_edges = false;
};
