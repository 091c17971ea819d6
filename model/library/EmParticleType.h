#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/keys/KeyTracks.h"
#include "model/keys/PropertyIds.h"
#include "platform/archive/Archive.h"

class CMultiTexture;

// One kind of particle an emitter type sends out: base values with their variations, flags,
// a shape, colour and transparency gradients over the life, keyframe tracks for the values
// (property ids 100 to 116) and curves that scale values over the life (ids 117 to 122).
class CEmParticleType : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CEmParticleType)

public:
    static constexpr int kFirstValueTrackId = PROP_PT_LIFE;
    static constexpr int kLastValueTrackId = PROP_PT_VISIBILITY;
    static constexpr int kFirstCurveId = PROP_PT_SIZE_OVER_LIFE;
    static constexpr int kLastCurveId = PROP_PT_BOUNCE_OVER_LIFE;
    static constexpr int kValueTrackCount = kLastValueTrackId - kFirstValueTrackId + 1;
    static constexpr int kCurveCount = kLastCurveId - kFirstCurveId + 1;

    // The defaults, each value track seeded with one key at frame 0 holding the field's
    // default and each curve with its two keys.
    CEmParticleType();
    // Copies every value, flag, the name, the gradients and the keys of all tracks. With
    // `copyShapes` 1 the copy shows a new copy of the source's shape, which it owns; with 0
    // it shares the source's shape.
    CEmParticleType(const CEmParticleType& source, int copyShapes);
    CEmParticleType(const CEmParticleType&) = delete;
    CEmParticleType& operator=(const CEmParticleType&) = delete;
    ~CEmParticleType() override;

    // The shape reference is written in the library form (folder index, shape index in the
    // application's shape folders) while the application's library is read or written, else
    // in the project form (0, index in the project shapes). A type without a shape writes
    // (-1, -1) or (0, -1) and reads back without one; a reference that names no shape is
    // refused. Empty tracks and curves, gradients without points or with more than 255, and
    // gradients and curves whose positions do not ascend within 0 to 1 are refused both ways.
    // Loading keeps the values, keys, repeats, angles and frame delay as stored, also past the
    // ranges the editors give them, and refuses values that are not finite and track keys out
    // of frame order (LoadChecks.h).
    void Serialize(CArchive& ar) override;

    // The value track of a property id from 100 to 116, or the curve of an id from 117 to
    // 122; null for any other id.
    CDataTrack* ValueTrack(int id);
    const CDataTrack* ValueTrack(int id) const;
    COverLifeCurve* OverLifeCurve(int id);
    const COverLifeCurve* OverLifeCurve(int id) const;

    // Replaces the keys of every track and curve with copies of the source's.
    void CopyTracks(const CEmParticleType& source);
    // Evaluates the tracks 100 to 116 at the frame into their value fields.
    void EvaluateAtFrame(int frame);
    // The largest last-key frame over the tracks 100 to 116 that hold more than one key;
    // -1 when none does.
    int GetLastKeyFrame() const;
    // Tracks 100 to 116 with more than one key hold their first value for `frames` more
    // frames and then run as before, `frames` later.
    void ShiftKeysLater(int frames);
    // Tracks 100 to 116 move `frames` earlier; keys pushed before frame 0 collapse onto it,
    // the latest of them surviving.
    void ShiftKeysEarlier(int frames);

    float m_size = 8.0f;
    float m_velocity = 12.0f;
    float m_life = 1.0f;
    float m_number = 15.0f;
    float m_weight = 0.0f;
    float m_motionRand = 0.0f;
    float m_bounce = 0.25f;
    float m_spin = 0.0f;
    float m_sizeVar = 0.0f;
    float m_velocityVar = 0.0f;
    float m_lifeVar = 0.0f;
    float m_numberVar = 0.0f;
    float m_weightVar = 0.0f;
    float m_motionRandVar = 0.0f;
    float m_bounceVar = 0.0f;
    float m_spinVar = 0.0f;
    // Fed by the visibility track; not archived.
    float m_visibility = 1.0f;
    int m_colorCycles = 0;
    // Kept equal to m_colorCycles while m_linkAlphaToColor is on.
    int m_alphaCycles = 0;
    int m_linkAlphaToColor = 1;
    std::string m_name = "New Particle Type";
    CColorGradient m_colorPoints;
    CAlphaGradient m_alphaPoints;
    // Owned by the library's shape folders, the project's shapes or m_ownedShape; null when
    // the type has no shape.
    CMultiTexture* m_shape = nullptr;
    int m_randomAngle = 0;
    int m_alignToMotion = 0;
    // Cleared on loading when m_alignToMotion is 0.
    int m_keepAligned = 0;
    int m_specifiedAngle = 0;
    int m_alignOffset = 0;
    int m_attached = 0;
    float m_attachAmount = 1.0f;
    int m_frameDelay = 0;
    int m_flipX = 0;
    int m_flipY = 0;
    int m_randomStartFrame = 0;
    int m_randomColorNoCycle = 0;
    float m_refPointX = 0.0f;
    float m_refPointY = 0.0f;
    // Index i holds the track of property id 100 + i.
    std::array<CDataTrack, kValueTrackCount> m_tracks;
    // Index i holds the curve of property id 117 + i.
    std::array<COverLifeCurve, kCurveCount> m_overLifeCurves;
    // Births of this type happen only while it is 1; run-time only.
    int m_enabled = 1;
    int m_intense = 0;
    int m_singleParticle = 0;
    int m_preserveColor = 0;

private:
    // The shape copy made by the copy constructor with `copyShapes` 1.
    std::unique_ptr<CMultiTexture> m_ownedShape;
};
