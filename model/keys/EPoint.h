#pragma once

#include <memory>
#include <vector>

#include "model/keys/KeyTracks.h"
#include "platform/archive/Archive.h"

// A two-dimensional point relative to its owner (a vertex of a line emitter, a deflector or a
// blocker) that can move along its own point path over project frames.
class CEPoint : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CEPoint)

public:
    CEPoint() = default;
    CEPoint(float x, float y) : m_x(x), m_y(y) {}
    // Copies the position and every key; the motion of the last frame starts at 0.
    CEPoint(const CEPoint& other);
    CEPoint& operator=(const CEPoint&) = delete;

    void Serialize(CArchive& ar) override;

    // Sets m_x, m_y from the point path; no effect without keys.
    void EvaluateAtFrame(int frame);
    // Returns 1 when a key was inserted, 0 when the key at that frame was changed.
    int SetKey(int frame, float x, float y);
    // Never deletes the first key.
    void DeleteKey(int frame);

    float m_x = 0.0f;
    float m_y = 0.0f;
    // Motion over the last frame, written by the owner after it evaluates the point.
    float m_dx = 0.0f;
    float m_dy = 0.0f;
    CPointTrack m_keys;
};

// The points take back the positions and keys of `earlier`, point by point: the point objects at
// the indexes both have stay, so that what refers to them stays valid; extra ones go and
// missing ones are copied.
void RestorePoints(std::vector<std::unique_ptr<CEPoint>>& points, const std::vector<std::unique_ptr<CEPoint>>& earlier);
