/*
 * Free functions that run an emitter preview on the model alone, with no widget code. The window
 * size and zoom give the scene size. A preview starts some lead-in frames before the emitter's
 * first Active key. After each drawn frame AdvancePreviewFrame moves the frame on, and it restarts
 * the emitter once the keys and the repeat time have played out. A mouse press places and restarts
 * the emitter, and later drags move it and the particles it carries, with window pixels divided by
 * the zoom.
 */
#include "editors/previews/PreviewPlayback.h"

#include <algorithm>
#include <cmath>

#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/library/EmParticleType.h"
#include "model/project/GlintmoteApp.h"

namespace
{
// Frames played before the emitter becomes active.
constexpr int kLeadInFrames = 30;
constexpr double kDegreesPerRadian = 57.295;
} // namespace

// For example, an 800 x 600 window at zoom 2 shows a 400 x 300 scene, and at zoom 0.25 it shows
// 3200 x 2400.
CPreviewScene ZoomedScene(int windowWidth, int windowHeight, float zoom)
{
    return {static_cast<int>(static_cast<float>(windowWidth) / zoom),
            static_cast<int>(static_cast<float>(windowHeight) / zoom)};
}

int FirstActiveFrame(const CEmitter* emitter)
{
    if (emitter == nullptr || emitter->m_tracks[PROP_ACTIVE].empty())
        return 0;
    // The first key in the Active track is taken as the first Active key.
    return emitter->m_tracks[PROP_ACTIVE].front()->m_frame;
}

int PreviewStartFrame(const CEmitter* emitter)
{
    // For example, a first Active key at frame 100 starts the preview at 70, and a key at frame 10
    // starts it at 0, not -20.
    return std::max(0, FirstActiveFrame(emitter) - kLeadInFrames);
}

void RestartPreviewEmitter(CEmitter& emitter, int frame)
{
    emitter.ResetParticles();
    emitter.RebuildAccumulators();
    emitter.UpdatePreloadFrame(frame);
    emitter.EvaluateAtFrame(frame, 0, 1.0f);
}

bool AdvancePreviewFrame(CEmitter* emitter, int& frame, int repeatSeconds, int frameRate)
{
    // With no emitter, last is -1, so the call returns false and leaves `frame` untouched.
    const int last = emitter != nullptr ? emitter->GetLastKeyFrame() : -1;
    if (last <= -1)
    {
        if (emitter != nullptr)
            frame = FirstActiveFrame(emitter);
        return false;
    }
    ++frame;
    // For example, with the last key at 120, a repeat of 2 seconds and 30 frames per second,
    // frames up to 180 play and frame 181 restarts the emitter.
    if (frame <= last + repeatSeconds * frameRate)
        return false;
    frame = PreviewStartFrame(emitter);
    RestartPreviewEmitter(*emitter, frame);
    return true;
}

void PressPreviewEmitter(CEmitter& emitter, int x, int y, float zoom, int& frame)
{
    emitter.m_x = emitter.m_prevX = static_cast<float>(x) / zoom;
    emitter.m_y = emitter.m_prevY = static_cast<float>(y) / zoom;
    emitter.ResetParticles();
    frame = PreviewStartFrame(&emitter);
    // Unlike RestartPreviewEmitter, a press also rebuilds the single particles' states.
    emitter.RebuildSingleParticleStates();
    emitter.RebuildAccumulators();
    emitter.UpdatePreloadFrame(frame);
    emitter.EvaluateAtFrame(frame, 0, 1.0f);
}

void DragPreviewEmitter(CEmitter& emitter, int x, int y, float zoom)
{
    const float sceneX = static_cast<float>(x) / zoom;
    const float sceneY = static_cast<float>(y) / zoom;
    // The move is measured before the emitter takes its new place, so the particles follow the
    // same step.
    const float dx = sceneX - emitter.m_x;
    const float dy = sceneY - emitter.m_y;
    emitter.m_x = sceneX;
    emitter.m_y = sceneY;
    for (CParticle& p : emitter.m_particles)
    {
        // Dead particles and particles without a type are left where they are.
        if (p.m_life <= 0.0f || p.m_type == nullptr)
            continue;
        const CEmParticleType& type = *p.m_type;
        if (p.m_attached)
        {
            p.m_x += dx * type.m_attachAmount;
            p.m_y += dy * type.m_attachAmount;
        }
        else if (p.m_single)
        {
            p.m_x += dx;
            p.m_y += dy;
            // A zero move gives atan2(0, 0) = 0, so an aligned particle then points at just its
            // align offset.
            if (type.m_keepAligned)
                p.m_angle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * kDegreesPerRadian +
                                               type.m_alignOffset);
        }
    }
}

void DrawPreviewParticles(CGlintmoteApp& app, CEmitter& emitter, bool motionBlur, int motionBlurFrames)
{
    if (!motionBlur)
    {
        emitter.DrawParticles(0, 0, -1, -1);
        return;
    }
    // The application's blur weight is saved here and put back after drawing, so the stage's own
    // motion blur is not changed by the preview.
    const float stageWeight = app.m_motionBlurStep;
    // For example, 4 blur frames give a weight of 0.25 each, and 0 or fewer frames give 1.
    app.m_motionBlurStep = 1.0f / static_cast<float>(std::max(1, motionBlurFrames));
    emitter.DrawParticlesMotionBlur(0, 0, -1, -1);
    app.m_motionBlurStep = stageWeight;
}
