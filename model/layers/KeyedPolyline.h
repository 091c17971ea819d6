#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/keys/EPoint.h"
#include "model/keys/KeyTracks.h"
#include "platform/archive/Archive.h"

class CGlintmoteApp;
class CLayer;

// What tells the kinds of keyed polyline apart in the operations they share.
struct CKeyedPolylineKind
{
    // Names the kind in archive error messages.
    const char* name;
    int activePropertyId;
    int anglePropertyId;
    // HitTest results.
    int hitOrigin;
    int hitPoint;
    int hitKeyIn;
    int hitKeyOut;
    int hitKeyInAlt;
    int hitKeyOutAlt;
    // RGB colours of the outline, the selected outline and the selected point.
    std::array<std::uint8_t, 3> outlineColor;
    std::array<std::uint8_t, 3> selectedOutlineColor;
    std::array<std::uint8_t, 3> selectedPointColor;
};

// A stage object on a layer made of vertices: the common part of deflectors and blockers. Its
// position may follow a keyframed path, its angle and activity are keyframe tracks and its
// vertices are keyed points relative to its position (unrotated).
class CKeyedPolyline : public CSerializable
{
public:
    CKeyedPolyline& operator=(const CKeyedPolyline&) = delete;
    ~CKeyedPolyline() override = default;

    // x, y in layer coordinates; one of the kind's hit codes or HIT_NONE. A point hit leaves its
    // index in m_selectedPoint. `altHeld` picks the _ALT codes of the handles.
    int HitTest(int x, int y, bool altHeld = false);

    CKey* FindPositionKey(int frame) const;
    int HasCurvedKeyAt(int frame) const;
    // Returns 1 when a key was inserted, 0 when the key at that frame was moved.
    virtual int SetPositionKey(int frame, float x, float y);
    void UpdateLinearHandles();
    void UpdateSmoothHandles();
    // Moves the origin to the centre of the points; the points stay where they are on the stage.
    void CenterOnPoints();

    // The kind's Active or Angle track; another property id does nothing and returns 0.
    int SetTrackKey(int frame, int propertyId, float value);
    // Never the first key.
    void DeleteTrackKey(int frame, int propertyId);
    CDataTrack* TrackFor(int propertyId);

    void CopyTracks(const CKeyedPolyline& other);
    // Takes back the position, the current track values, the position keys, the points and the
    // tracks of `earlier`, a copy of this object; name, selection and layer stay.
    void RestoreKeysAndPoints(const CKeyedPolyline& earlier);
    void ClearTracks();
    void ShiftKeysLater(int n);
    void ShiftKeysToFirstActiveFrame();

    static void RotatePoint(float x, float y, float angle, float* rx, float* ry);

    // The editing display in the current OpenGL context (model/KeyedPolylineOutline.cpp); cx, cy
    // is the stage centre in view units.
    void DrawOutline(bool selectedDisplay, int cx, int cy, float zoom) const;

    CGlintmoteApp* m_app = nullptr;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_active = 1.0f;
    float m_angle = 0.0f;
    int m_selectedPoint = -1;
    int m_selected = 0;
    std::vector<std::unique_ptr<CEPoint>> m_points;
    CKeyTrack m_positionKeys;
    CDataTrack m_activeKeys;
    CDataTrack m_angleKeys;
    std::string m_name;
    CLayer* m_layer = nullptr;

protected:
    // Active 1 and Angle 0 from frame 0.
    explicit CKeyedPolyline(const CKeyedPolylineKind& kind);
    // Copies position, current track values, points, keys, tracks and the name; the copy is not
    // selected and belongs to no layer.
    CKeyedPolyline(const CKeyedPolyline& other);

    // The position keys, the points and the Active and Angle tracks, in that order; loading
    // refuses an empty track and what LoadChecks.h refuses, and keeps the key values as stored.
    void ExchangeKeysAndPoints(CArchive& ar);

    // The outline's lines between the points, whose stage positions are (cornersX, cornersY), in
    // the current colour.
    virtual void DrawOutlineSegments(const std::vector<float>& cornersX, const std::vector<float>& cornersY) const = 0;

private:
    const CKeyedPolylineKind& m_kind;
};
