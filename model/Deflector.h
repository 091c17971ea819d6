#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/EPoint.h"
#include "model/HitCodes.h"
#include "model/KeyTracks.h"
#include "platform/Archive.h"

class CGlintmoteApp;
class CLayer;
class CDeflectorSegments;
class CParticle;

// A polyline on a layer that particles bounce off. Its position may follow a keyframed path,
// its angle and activity are keyframe tracks and its vertices are keyed points relative to its
// position (unrotated).
class CDeflector : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CDeflector)

public:
    CDeflector();
    CDeflector(float x, float y);
    // Copies settings, position, current track values, points, keys and tracks; the copy
    // belongs to no layer until its owner sets m_layer.
    CDeflector(const CDeflector& other);
    CDeflector& operator=(const CDeflector&) = delete;
    ~CDeflector() override = default;

    void Serialize(CArchive& ar) override;

    // Position, the points' motion over the last frame (m_dx, m_dy), Active and Angle at `frame`.
    void EvaluateAtFrame(int frame);

    // x, y in layer coordinates; a HIT_DEFLECTOR code or HIT_NONE. A point hit leaves its index in
    // m_selectedPoint. `altHeld` picks the _ALT codes of the handles.
    int HitTest(int x, int y, bool altHeld = false);

    CKey* FindPositionKey(int frame) const;
    int HasCurvedKeyAt(int frame) const;
    // Returns 1 when a key was inserted, 0 when the key at that frame was moved.
    int SetPositionKey(int frame, float x, float y);
    void UpdateLinearHandles();
    void UpdateSmoothHandles();
    // Moves the origin to the centre of the points; the points stay where they are on the stage.
    void CenterOnPoints();

    // Track 20 (Active) or 21 (Angle); another property id does nothing and returns 0.
    int SetTrackKey(int frame, int propertyId, float value);
    // Never the first key.
    void DeleteTrackKey(int frame, int propertyId);
    CDataTrack* TrackFor(int propertyId);

    void CopyTracks(const CDeflector& other);
    void ClearTracks();
    void ShiftKeysLater(int n);
    void ShiftKeysToFirstActiveFrame();

    static void RotatePoint(float x, float y, float angle, float* rx, float* ry);

    // OpenGL drawings in the current context; cx, cy is the stage centre in view units.
    void DrawLines(int cx, int cy) const;
    void DrawOutline(bool selectedDisplay, int cx, int cy, float zoom) const;

    // Bounces the particle when its move of this step, from (oldX, oldY) to its current
    // position, crosses the deflector.
    void Deflect(CParticle* p, float oldX, float oldY);
    // --- Deflection with the segments placed once per step (model/Deflection.cpp) ---
    // The same test against `segments`, which must have been placed from this deflector as it
    // is now; the particle step places them once for all of its particles.
    void Deflect(CParticle* p, float oldX, float oldY, const CDeflectorSegments& segments);
    // --- end of deflection ---

    CGlintmoteApp* m_app = nullptr;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_bounce = 1.0f;
    float m_hits = 1.0f;
    float m_thickness = 0.0f;
    float m_active = 1.0f;
    float m_angle = 0.0f;
    int m_selectedPoint = -1;
    std::vector<std::unique_ptr<CEPoint>> m_points;
    CKeyTrack m_positionKeys;
    CDataTrack m_activeKeys;
    CDataTrack m_angleKeys;
    std::string m_name;
    int m_visible = 0;
    int m_selected = 0;
    CLayer* m_layer = nullptr;

private:
    // The first crossing of the move from (fromX, fromY) to the particle's position with a
    // segment other than `skipSegment`: 1 and the point, else 0.
    int FindFurtherCrossing(const CDeflectorSegments& segments, const CParticle* p, float fromX, float fromY,
                            int skipSegment, float* x, float* y) const;
};
