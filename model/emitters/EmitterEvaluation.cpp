/*
 * Brings an emitter to a frame in a fixed order: particle types, the optional position path, the
 * line points, then the 17 value tracks. Particles that are attached or single then move with the
 * emitter, and the preload runs once. The Active track is a step track evaluated on its own, and
 * it may clear every particle. Before and after each evaluation, the angle and the radii are
 * compared to give m_angleDelta and m_radiusDeltaX/Y, and the line points keep their
 * frame-to-frame motion in m_dx/m_dy. ShapeMotion reads these so that carried particles follow a
 * growing or moving shape. Preload and single-particle-life queries also read the Active track.
 */
#include <algorithm>
#include <cmath>

#include "model/geometry/EditGeometry.h"
#include "model/library/EmParticleType.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/SimulationWork.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/keys/PropertyIds.h"

namespace
{

struct CActiveValue
{
    float value;
    // The frame lies inside an inactive stretch (after a key of value 0, before the next key):
    // the particles are killed.
    bool kills;
};

// The Active step track: 0 before the first key; each key's value held up to the next key,
// where an inactive stretch kills the particles except at its last key's own frame.
CActiveValue EvaluateActive(const CDataTrack& track, int frame)
{
    // With no keys, or before the first key, the emitter is off, but nothing is killed.
    if (track.empty() || track.front()->m_frame > frame)
        return {0.0f, false};
    // Example with keys (0:1), (10:0), (20:1): frame 10 gives 0 without a kill, frame 15 gives 0
    // and kills, frame 20 gives 1 and frame 25 the last value, 1.
    for (std::size_t i = 1; i < track.size(); ++i)
    {
        if (track[i]->m_frame == frame)
            return {track[i]->m_value, false};
        if (track[i]->m_frame > frame)
        {
            const float value = track[i - 1]->m_value;
            return {value, value == 0.0f};
        }
    }
    return {track.back()->m_value, false};
}

// The first pair of keys around the frame (k[i-1].frame <= frame <= k[i].frame), as the index
// i, or 0 when there is none.
std::size_t FindStretchAround(const CDataTrack& track, int frame)
{
    // Example with keys at 0, 10 and 20: frame 10 returns 1 (the first pair wins), frame 15
    // returns 2 and frame 25 returns 0.
    for (std::size_t i = 1; i < track.size(); ++i)
        if (track[i - 1]->m_frame <= frame && frame <= track[i]->m_frame)
            return i;
    return 0;
}

void EvaluateLinePoints(CEmitter& emitter, int frame, float scale)
{
    for (const auto& point : emitter.m_linePoints)
    {
        float previousX = 0.0f;
        float previousY = 0.0f;
        // Frame 0 has no previous frame, so m_dx and m_dy keep whatever they held.
        if (frame > 0)
        {
            point->EvaluateAtFrame(frame - 1);
            previousX = point->m_x;
            previousY = point->m_y;
        }
        point->EvaluateAtFrame(frame);
        if (frame > 0)
        {
            point->m_dx = (point->m_x - previousX) * scale;
            point->m_dy = (point->m_y - previousY) * scale;
        }
        // Scaling comes after the delta, which is scaled separately, so both the place and the
        // motion end up in scaled units.
        point->m_x *= scale;
        point->m_y *= scale;
    }
}

// How the particle's place on the shape moved with the shape over the last evaluation.
void ShapeMotion(const CEmitter& emitter, const CParticle& particle, float& ox, float& oy)
{
    ox = 0.0f;
    oy = 0.0f;
    if (emitter.m_shape == EMITTER_SHAPE_LINE)
    {
        // Points may have been removed while the particle lives.
        if (particle.m_segment < 0 ||
            static_cast<std::size_t>(particle.m_segment) + 1 >= emitter.m_linePoints.size())
            return;
        const CEPoint& a = *emitter.m_linePoints[static_cast<std::size_t>(particle.m_segment)];
        const CEPoint& b = *emitter.m_linePoints[static_cast<std::size_t>(particle.m_segment) + 1];
        const float f = particle.m_shapePos;
        // Example: f = 0.25, a.m_dx = 4 and b.m_dx = 8 give ox = 8 * 0.25 + 4 * 0.75 = 5.
        ox = b.m_dx * f + a.m_dx * (1 - f);
        oy = b.m_dy * f + a.m_dy * (1 - f);
    }
    else if (emitter.m_shape == EMITTER_SHAPE_ELLIPSE)
    {
        // On an ellipse, m_shapePos is an angle in degrees; a radius change of 2 at 0 degrees
        // moves the particle 2 in x and 0 in y.
        const float a = particle.m_shapePos * kDegreesToRadians;
        ox = emitter.m_radiusDeltaX * std::cos(a);
        oy = emitter.m_radiusDeltaY * std::sin(a);
    }
}

void CarryFollowingParticles(CEmitter& emitter, float oldX, float oldY)
{
    const float mx = emitter.m_x - oldX;
    const float my = emitter.m_y - oldY;
    for (CParticle& particle : emitter.m_particles)
    {
        // Dead particles (a life of NaN counts as dead) and free particles stay where they are.
        if (!(particle.m_life > 0.0f) || (particle.m_attached == 0 && particle.m_single == 0))
            continue;
        particle.m_prevX = particle.m_x;
        particle.m_prevY = particle.m_y;
        float ox = 0.0f;
        float oy = 0.0f;
        ShapeMotion(emitter, particle, ox, oy);
        const CEmParticleType& type = *particle.m_type;
        if (particle.m_attached != 0)
        {
            // An attach amount of 0.5 moves the particle half as far as the emitter and shape
            // moved.
            particle.m_x += (mx + ox) * type.m_attachAmount;
            particle.m_y += (my + oy) * type.m_attachAmount;
            continue;
        }
        if (type.m_keepAligned != 0)
            particle.m_angle = static_cast<float>(std::atan2(my, mx) * 57.295 + type.m_alignOffset);
        particle.m_x += mx + ox;
        particle.m_y += my + oy;
    }
}

} // namespace

void CEmitter::EvaluateAtFrame(int frame, int followPath, float scale)
{
    bool anyFollowing = false;
    if (m_emitterType != nullptr)
    {
        for (const auto& type : m_emitterType->m_particleTypes)
        {
            type->EvaluateAtFrame(frame);
            anyFollowing = anyFollowing || type->m_attached != 0 || type->m_singleParticle != 0;
        }
    }

    // The place is saved before the path moves it, so that CarryFollowingParticles receives this
    // evaluation's move.
    const float oldX = m_x;
    const float oldY = m_y;
    if (followPath != 0 && !m_positionKeys.empty())
        EvaluatePositionPath(m_positionKeys, frame, m_x, m_y);

    if (m_shape == EMITTER_SHAPE_LINE)
        EvaluateLinePoints(*this, frame, scale);

    for (int track = 0; track < kTrackCount; ++track)
    {
        if (track == PROP_ACTIVE)
        {
            const CActiveValue active = EvaluateActive(m_tracks[PROP_ACTIVE], frame);
            m_active = active.value;
            if (active.kills)
                ResetParticles();
            continue;
        }
        // The old values are saved just before the track overwrites them, so the deltas below are
        // new minus old.
        if (track == PROP_ANGLE)
            m_angleDelta = m_angle;
        else if (track == PROP_RADIUS_X)
            m_radiusDeltaX = m_radiusX;
        else if (track == PROP_RADIUS_Y)
            m_radiusDeltaY = m_radiusY;
        const CDataTrack& keys = (track == PROP_RADIUS_Y && m_circle != 0) ? m_tracks[PROP_RADIUS_X] : m_tracks[track];
        TrackField(track) = EvaluateValueTrack(keys, frame);
    }

    if (m_emitterType != nullptr && m_emitterType->m_keepInOrder != 0)
        m_oldestFirst = m_emitterType->m_oldestInFront == 0 ? 1 : 0;

    // The clamp comes before the deltas, so both the old and the new radii are at least 1.
    m_radiusX = std::max(m_radiusX, 1.0f);
    m_radiusY = std::max(m_radiusY, 1.0f);

    m_angleDelta = m_angle - m_angleDelta;
    m_radiusDeltaX = (m_radiusX - m_radiusDeltaX) * scale;
    m_radiusDeltaY = (m_radiusY - m_radiusDeltaY) * scale;

    if (anyFollowing)
        CarryFollowingParticles(*this, oldX, oldY);

    // A re-simulation steps in strides that may pass over the preload frame.
    if (m_preloadDone == 0 && m_preloadFrame != -1 && frame >= m_preloadFrame)
    {
        // Preload steps run with the motion-blur step at 0, and the saved value is restored
        // afterwards.
        const float motionBlurStep = m_app->m_motionBlurStep;
        m_app->m_motionBlurStep = 0.0f;
        // Stopped by the user, the preload counts as run: the next reset arms it again.
        CSimulationWork work(*m_app);
        for (int i = 0; i < m_preloadFrames && work.Continue({frame, frame, i, m_preloadFrames}); ++i)
            StepParticles(1);
        m_preloadFrame = -1;
        m_preloadDone = 1;
        m_app->m_motionBlurStep = motionBlurStep;
    }
}

void CEmitter::UpdatePreloadFrame(int frame)
{
    const CDataTrack& active = m_tracks[PROP_ACTIVE];
    if (active.empty())
        return;
    // Example with keys (0:0), (10:1), (30:0): frame 15 lies in the stretch starting at 10, whose
    // value is 1, giving 10; frame 5 lies in an off stretch, giving the next key, 10; frame 40 is
    // in no stretch, giving the last key, 30. Only a value of exactly 1 counts as on.
    m_preloadFrame = active.back()->m_frame;
    const std::size_t i = FindStretchAround(active, frame);
    if (i == 0)
        return;
    m_preloadFrame = active[i - 1]->m_value == 1.0f ? active[i - 1]->m_frame : active[i]->m_frame;
}

CKey* CEmitter::FindPositionKey(int frame) const
{
    return FindKeyAt(m_positionKeys, frame);
}

float CEmitter::GetSingleParticleLife() const
{
    const auto fps = static_cast<float>(m_app->m_frameRate);
    const CDataTrack& active = m_tracks[PROP_ACTIVE];
    if (active.size() >= 2)
    {
        const std::size_t i = FindStretchAround(active, m_app->m_currentFrame);
        // Example: at 25 fps, keys (10:1), (60:0) and current frame 30 give 50 / 25 = 2 seconds;
        // otherwise 1000 / 25 = 40 seconds.
        if (i != 0 && active[i - 1]->m_value > 0.0f)
            return (active[i]->m_frame - active[i - 1]->m_frame) / fps;
    }
    return 1000 / fps;
}
