#pragma once

// The stage view without its window: the project's layers and stage values, the placement of
// the stage in the client area, zoom and scroll, the modes that choose the cursor, the switches
// of playback and Show Particles, and the bookkeeping around each paint. CGlintmoteView keeps
// one and adds the window, OpenGL and the cursors; the tests drive it directly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/project/StageContent.h"
#include "stage/backgrounds/UnreadableFrameReports.h"
#include "stage/painting/PaintPlan.h"
#include "stage/painting/StagePaintView.h"
#include "stage/view/StageCursorChoice.h"

class CGlintmoteApp;
class CStageViewHost;

// The object edit modes of mouse editing; any of them shows the edit cursor.
struct CObjectEditModes
{
    bool addingPoints = false;
    bool movingPoint = false;
    bool insertingPoint = false;
    bool sizingRadiusX = false;
    bool sizingRadiusY = false;
    bool moveMode = false;

    bool Any() const;
};

class CStageViewState
{
public:
    // A stage of the default size ("DefStageWidth" x "DefStageHeight"). Apart from this only a
    // new project sets the default size: a new context or a resize keeps the project's own.
    explicit CStageViewState(CGlintmoteApp& app);

    // --- Placement, zoom and scroll ---
    // The client area's new size in device pixels. A zero side leaves the placement as it was.
    // Either way the next paint redraws the stage fully, and while playing the layers are
    // re-simulated before the next played frame.
    void Resize(int clientWidth, int clientHeight);
    // Places the stage in the client area at the zoom, after a change of the zoom, the scroll,
    // the stage size or the project: every stencil mask is drawn again at the next paint.
    void PlaceStage();
    // Zoom and Scroll arm a drag that starts from the present zoom or scroll.
    void ArmZoomDrag();
    void ArmScrollDrag();
    void ZoomTo100();
    void Recenter();
    // No scroll, and the zoom at which the stage fills the client area with a margin.
    void ZoomToFit();

    // --- Modes ---
    int ChooseCursor() const;

    // --- Playback and Show Particles ---
    // Starts or stops playback. Start: Show Particles is put aside and off, the title saved, the
    // layers marked for re-simulation at the first frame, the pacing resumed. Stop: the pacing
    // suspended, Show Particles and the title (when one was saved) put back. Both reset every
    // stage emitter's particles and show the frame number.
    void TogglePlayback(CStageViewHost& host);
    void ToggleShowParticles();
    // The current frame jumped, or the project changed while stopped: the shown layers are to be
    // re-simulated from frame 0.
    void FrameJumped() { m_catchUpNeeded = true; }
    // Re-simulates from frame 0 to the current frame every layer whose particles are shown, when
    // a frame jump, a change of the project, Show Particles, play start or a resize while playing
    // asked for it, as one piece of simulation work that a Cancel stops for every layer. Stopped,
    // it runs only with Show Particles on, and then also for a layer whose particles were hidden
    // at the last re-simulation. Painting never does this: it only draws what was simulated.
    void CatchUp();
    // Stopped with Show Particles on, the particles shown are not those of the project as it is
    // at the current frame: CatchUp has work to do.
    bool ParticlesStale() const;
    // Every stage emitter evaluated at the current frame again, after a re-simulation that stopped
    // short left it at an earlier one.
    void PlaceEmittersAtCurrentFrame();
    // A drag with the button held on the stage, or a mode in which the objects follow the mouse.
    bool DragUnderWay() const { return m_mouseDown || m_editModes.Any(); }

    // --- Painting ---
    // The plan of the paint about to run, after the entry actions it calls for: the first paint
    // gives a project without layers its "Layer 0", start-up switches playback off (it opens the
    // start-up file later, in RunStartupActions).
    CPaintPlan BeginPaint(CStageViewHost& host);
    // After a paint of the plan that began at `startMs` on the current clock: a played frame is
    // shown and the frame advances, the alpha pass of output toggles, the full-redraw mark is cleared and
    // the paint time joins the average.
    void FinishPaint(const CPaintPlan& plan, std::uint32_t startMs, CStageViewHost& host);
    // After the first paint, outside it: the main window's start-up actions and the opening of
    // the start-up file (none for "-").
    void RunStartupActions(CStageViewHost& host);

    CStageContent m_content;
    // Zoom, scroll, placement and the values that painting reads and changes.
    CStagePaintView m_paint;
    int m_clientWidth = 0;
    int m_clientHeight = 0;

    bool m_contextCreated = false;
    bool m_firstPaint = true;
    bool m_startupPending = true;
    bool m_openingStartupFile = false;
    // The next repaint must draw the whole stage; while playing only such a repaint advances.
    bool m_needsFullRedraw = false;
    // The paint under way renders the alpha image of an output frame.
    bool m_alphaPass = false;
    // Frames painted while playing since the main window's last rate display.
    int m_framesDrawn = 0;
    // Running average of the paint time, which the playback pacing takes off its wait.
    int m_lastPaintMs = 0;
    int m_playStartFrame = 0;
    bool m_savedShowParticles = false;
    // The layers await a re-simulation from frame 0 (CatchUp).
    bool m_catchUpNeeded = false;
    // How long the last re-simulation ran, in milliseconds of the current clock.
    int m_lastCatchUpMs = 0;
    // The main window's title saved at play start; none before the first start.
    std::optional<std::string> m_statusText;
    // The background files of this project whose frames could not be read, named already.
    CUnreadableFrameReports m_unreadableFrames;

    // Mouse editing's modes.
    bool m_mouseDown = false;
    bool m_pickingPoint = false;
    CObjectEditModes m_editModes;
    bool m_selectMode = false;
    bool m_zoomDrag = false;
    bool m_scrollDrag = false;
    float m_zoomAtDragStart = 1.0f;
    float m_scrollXAtDragStart = 0.0f;
    float m_scrollYAtDragStart = 0.0f;

private:
    void RebuildActiveBlockerImages();
    CPaintState PaintState() const;

    CGlintmoteApp& m_app;
    // The layers that the last re-simulation of all of them left behind, their particles hidden
    // then or the work stopped short, until one brings them to the current frame.
    std::vector<const CLayer*> m_unsimulatedLayers;
};
