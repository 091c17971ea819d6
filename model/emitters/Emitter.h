#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/emitters/BirthState.h"
#include "model/keys/EPoint.h"
#include "model/emitters/EmitterShapes.h"
#include "model/keys/KeyTracks.h"
#include "model/emitters/Particle.h"
#include "model/emitters/ParticleArray.h"
#include "platform/archive/Archive.h"

class CEmitterType;
class CGlintmoteApp;
class CLayer;

// Track selections of CEmitter::CopyTracks: TrackMaskBit(i) for track i.
constexpr std::uint32_t TRACKMASK_ALL = 0xFFFFF;
// Selects the tint colour in the Replace Emitter options; no track.
constexpr std::uint32_t TRACKMASK_TINT_COLOR = 0x8000;
// 1 << i for tracks 0 to 14; tracks 15 and 16 skip the tint colour's bit.
std::uint32_t TrackMaskBit(int track);

// An emitter: sends out the particles of the particle types of one emitter type. The same class
// is the stage emitter of a layer, the library emitter beside each emitter type of a folder
// (carrying that type's default settings and tracks) and the working copy of the previews.
class CEmitter : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CEmitter)

public:
    static constexpr int kTrackCount = 17;

    CEmitter();
    CEmitter(float x, float y);
    ~CEmitter() override = default;
    CEmitter(const CEmitter&) = delete;
    CEmitter& operator=(const CEmitter&) = delete;

    // Loading keeps the current values, the track keys and the tint as stored, holds the
    // frames to preload, the emission points and rows within the editors' limits and the radii
    // within a million pixels, and refuses an unknown shape, a negative type index, an empty
    // track and what LoadChecks.h refuses.
    void Serialize(CArchive& ar) override;

    // After loading a stage emitter: its emitter type is the project's type at the stored index.
    // An index that names none raises CArchiveError BadValue.
    void ResolveEmitterType(const std::vector<std::unique_ptr<CEmitterType>>& projectTypes);

    // The settings (not keys, points, particles, type or layer) and the tracks selected by
    // `mask` (TrackMaskBit), as copied between library and stage emitters.
    void CopySettings(const CEmitter& src);
    void CopyTracks(const CEmitter& src, std::uint32_t mask);

    // Gives a line two points 80 * scale apart, and an ellipse that has just become one (whose
    // radius tracks hold one key each) a circle of radius 30 * scale. An ellipse whose settings
    // came with it (loaded or copied) keeps its radii.
    void ResetShapeGeometry(float scale);

    // Never the first key; another track index than 0 to 16 does nothing.
    void DeleteTrackKey(int frame, int track);
    // The last key frame over every track of two or more keys and every particle type; -1 none.
    int GetLastKeyFrame() const;
    // Moves the animated tracks (and the particle types' keys) `n` frames later, each keeping
    // its start value up to the moved keys.
    void ShiftKeysLater(int n);
    // Moves every track, the position keys and the particle types' keys so that the Active
    // track's first key lies at frame 0.
    void ShiftKeysToFirstActiveFrame();
    void ClearTracks();

    void RebuildSingleParticleStates();
    void RebuildAccumulators();

    // --- Evaluation at a frame and particle birth ---
    // Evaluates the particle types, the position path (when followPath is non-zero), the line
    // points and the 17 tracks at the frame, carries attached and single particles along and
    // runs the preload steps once the frame reaches m_preloadFrame. `scale` multiplies the line
    // points and the radius changes.
    void EvaluateAtFrame(int frame, int followPath, float scale);
    // m_preloadFrame for a simulation that starts at `frame`: the start of the active stretch
    // the frame lies in, or of the next one.
    void UpdatePreloadFrame(int frame);
    // The first position key at exactly `frame`, or null.
    CKey* FindPositionKey(int frame) const;
    // Gives birth to the particles owed for a step of dt seconds (called by StepParticles).
    void BirthParticles(float dt);
    // Removes every particle, leaving no slot, and re-arms the single particles, the preload and
    // the emission counters.
    void ResetParticles();
    // The start of a re-simulation from frame 0 up to `targetFrame`: the application's generators
    // seeded for this emitter, no particles, the frame-0 place also as the previous place, fresh
    // birth accumulators and the preload frame of the target.
    void RestartSimulation(CGlintmoteApp& app, int targetFrame);
    // Removes the dead slots; the live particles keep their order and the reuse cursor its place
    // among them (ParticleSlots.cpp).
    void FreeDeadParticles();
    // Accumulators by particle-type index; an index out of range does nothing (reads 0).
    void AddToAccumulator(int i, float amount);
    void ClearAccumulator(int i);
    float GetAccumulator(int i) const;
    void SetSingleParticleEmitted(const CEmParticleType* type, int value);
    int GetSingleParticleEmitted(const CEmParticleType* type) const;
    int CountSingleParticleStates(const CEmParticleType* type) const;
    // Seconds: the length of the active stretch around the current frame, else 1000 frames.
    float GetSingleParticleLife() const;
    // After a gradient changed: every particle's last key index follows its type's gradient.
    void ResetParticleColorIndex();
    void ResetParticleAlphaIndex();
    // Advances the particles by `frames` project frames, then gives birth.
    void StepParticles(int frames);

    // Live and dead slots; dead ones are reused by later births.
    CParticleArray m_particles;
    // --- end of evaluation and birth ---

    // --- Editing operations (EmitterEditing.cpp) ---
    // x' = x cos a + y sin a, y' = y cos a - x sin a, a in degrees.
    static void RotatePoint(float x, float y, float angle, float* rx, float* ry);
    // (rx cos A, ry sin A) and (rx cos B, ry sin B), A and B in degrees.
    static void GetEllipsePoints(float rx, float ry, float angleA, float angleB, float* x1, float* y1, float* x2,
                                 float* y2);
    // Moves the key at that frame (its handles stay) and returns 0, or inserts a key shaped by
    // the "Keys Curved" setting and returns 1.
    int SetPositionKey(int frame, float x, float y);
    // Tracks 0 to 16: returns 1 when a key was inserted, 0 when one was changed or the track
    // index names no track.
    int SetTrackKey(int frame, int track, float value);
    // Handles of the position key at the application's current frame.
    void UpdateLinearHandles();
    void UpdateSmoothHandles();
    int IsCurvedKeyAt(int frame) const;
    // Moves the emitter onto the centre of its line points; the line stays where it is on the
    // stage.
    void CenterOnPoints();
    // x, y in layer coordinates; a HIT_EMITTER code or HIT_NONE. `altHeld` picks the _ALT codes.
    int HitTest(int x, int y, bool altHeld = false);
    // The editing display in the current OpenGL context; x, y is the stage centre in view units.
    void DrawOutline(bool highlight, int x, int y, float zoom) const;
    // --- end of editing operations ---

    // --- Particle drawing (ParticleDrawing.cpp) ---
    // The live particles as textured quads in the current OpenGL context, whose projection is in
    // stage pixels; the model-view matrix is set here. cx, cy is the stage centre in view units;
    // particles beyond halfW, halfH (plus their reach) are left out unless either is negative.
    // Nothing is drawn while m_active is 0.
    void DrawParticles(int cx, int cy, int halfW, int halfH);
    void DrawParticlesMotionBlur(int cx, int cy, int halfW, int halfH);
    // The grey coverage image for the alpha channel, always in the layer's frame, sizes
    // multiplied by sizeFactor.
    void DrawParticlesAlphaPass(int cx, int cy, int halfW, int halfH, float sizeFactor);
    void DrawParticlesAlphaPassMotionBlur(int cx, int cy, int halfW, int halfH, float sizeFactor);
    // --- end of particle drawing ---

    CGlintmoteApp* m_app = nullptr;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_prevX = 0.0f;
    float m_prevY = 0.0f;
    float m_numberJitter = 0.0f;
    float m_active = 1.0f;
    float m_angle = 0.0f;
    float m_angleDelta = 0.0f;
    float m_radiusDeltaX = 0.0f;
    float m_radiusDeltaY = 0.0f;
    int m_birthsOff = 0;
    int m_layerRelative = 0;
    int m_oldestFirst = 1;
    int m_recordPosition = 0;
    int m_selected = 0;
    int m_reuseCursor = 0;
    int m_selectedPoint = -1;
    int m_numberCountdown = 0;
    int m_pointCounter = 0;
    int m_rowCounter = 0;
    int m_preloadFrame = -1;
    std::vector<std::unique_ptr<CSingleParticleState>> m_singleStates;
    std::vector<std::unique_ptr<CBirthAccumulator>> m_accumulators;
    CEmitterType* m_emitterType = nullptr;
    CLayer* m_layer = nullptr;

    // Current values of the tracks, which are multipliers of the particle types' own values.
    float m_velocity = 1.0f;
    float m_size = 1.0f;
    float m_life = 1.0f;
    float m_number = 1.0f;
    float m_zoom = 1.0f;
    float m_weight = 1.0f;
    float m_spin = 1.0f;
    float m_motionRand = 1.0f;
    float m_bounce = 1.0f;
    float m_visibility = 0.5f;
    float m_emissionAngle = 0.0f;
    float m_emissionRange = 360.0f;
    // Radius of a circle or X radius of an ellipse, or width of an area.
    float m_radiusX = 10.0f;
    // Y radius of an ellipse, or height of an area.
    float m_radiusY = 10.0f;
    float m_tintStrength = 0.0f;

    int m_reserved1 = 0;
    int m_reserved2 = 1000;
    int m_preloadFrames = 0;
    int m_typeIndex = 0;
    int m_shape = EMITTER_SHAPE_POINT;
    std::uint32_t m_seed = 0;
    int m_tintRed = 128;
    int m_tintGreen = 128;
    int m_tintBlue = 128;
    int m_tintHue = 0;
    int m_tintSaturation = 0;
    // 0: emit anywhere on the shape.
    int m_emitAtPoints = 0;
    int m_emitAtPointsRows = 0;
    // An ellipse with one radius: track 15 serves for both.
    int m_circle = 0;
    int m_emitIn = 1;
    int m_emitOut = 1;
    int m_preloadDone = 0;
    int m_rebuildTreeItem = 0;
    // The shape whose geometry the radii and the circle flag were last given for, so that
    // ResetShapeGeometry changes them only for a shape the emitter has just taken.
    int m_geometryShape = EMITTER_SHAPE_POINT;
    std::string m_name;

    CKeyTrack m_positionKeys;
    // Relative to the emitter's position and unrotated.
    std::vector<std::unique_ptr<CEPoint>> m_linePoints;
    // Indexed as the property ids PROP_LIFE (0) to PROP_RADIUS_Y (16).
    std::array<CDataTrack, kTrackCount> m_tracks;

private:
    // The defaults that the members' initialisers cannot give: the seed from the clock, the
    // emitter type from the library's selection (null when no folder offers one), the per-type
    // state and one key at frame 0 in each track.
    void InitDefaults();
    // The member whose current value track `track` (0 to 16) gives.
    float& TrackField(int track);
    void SelectLibraryEmitterType();
    void UpdateTintHueAndSaturation();
};
