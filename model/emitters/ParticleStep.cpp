// The particle motion step: every live particle of the emitter is moved, deflected, aged and
// recoloured for a step of whole project frames, then the emitter gives birth.
//
// This loop runs for every particle of every emitter at every played frame, so it keeps the
// per-particle work straight-line: the particle type's values are copied out once per run of
// particles of the same type, the deflectors' segments are placed once per step, and nothing is
// allocated per particle. The arithmetic keeps the stated operand order and precision (double
// constants widen their expression, floats are stored back), so every build steps alike.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/layers/DeflectorCandidates.h"
#include "model/layers/DeflectorSegments.h"
#include "model/geometry/EditGeometry.h"
#include "model/library/EmParticleType.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "model/drawing/MultiTexture.h"

namespace
{
// Four fields of a particle stepped together, one lane each: the colour channels (red, green,
// blue, opacity), or the weight, spin, motion randomness and bounce.
using CFloatLanes = float __attribute__((vector_size(16)));
using CLaneMask = std::int32_t __attribute__((vector_size(16)));
// The drawn bytes of the four channels.
using CChannelBytes = std::uint8_t __attribute__((vector_size(4)));

// The value of an over-life curve whose keys all hold one value, which it then has at every life
// fraction, interpolated or not. Curves with a key value or position that is not finite, or a
// value of -0 (which interpolation would turn into +0), do not count as flat.
bool FindFlatValue(const COverLifeCurve& curve, float* value)
{
    if (curve.empty())
        return false;
    const float first = curve.front()->m_value;
    if (!std::isfinite(first) || (first == 0.0f && std::signbit(first)))
        return false;
    for (const auto& key : curve)
        if (std::bit_cast<std::uint32_t>(key->m_value) != std::bit_cast<std::uint32_t>(first) ||
            !std::isfinite(key->m_position))
            return false;
    *value = first;
    return true;
}

// The particle type's values the step reads, held in locals so that writes to the particle
// cannot force them to be read again.
struct CTypeStepValues
{
    CTypeStepValues() = default;
    explicit CTypeStepValues(const CEmParticleType& type)
        : m_type(&type),
          m_attachAmount(type.m_attachAmount),
          m_size(type.m_size),
          m_spin(type.m_spin),
          m_keepAligned(type.m_keepAligned),
          m_alignOffset(type.m_alignOffset),
          m_randomColor(type.m_randomColorNoCycle),
          m_steppedChannels(m_randomColor == 0 ? CLaneMask{-1, -1, -1, -1} : CLaneMask{0, 0, 0, -1}),
          m_frameCount(type.m_shape != nullptr ? static_cast<int>(type.m_shape->m_frames.size()) : 0),
          m_frameDelay(type.m_frameDelay)
    {
        const auto& curves = type.m_overLifeCurves;
        m_flatOverLife = true;
        for (std::size_t i = 0; i < curves.size(); ++i)
            m_flatOverLife = m_flatOverLife && FindFlatValue(curves[i], &m_overLife[i]);
        if (m_flatOverLife)
        {
            // The weight and spin curves hold their multiplier plus 1.
            m_overLife[PROP_PT_WEIGHT_OVER_LIFE - CEmParticleType::kFirstCurveId] -= 1.0f;
            m_overLife[PROP_PT_SPIN_OVER_LIFE - CEmParticleType::kFirstCurveId] -= 1.0f;
            m_productsOverLife = CFloatLanes{m_overLife[PROP_PT_WEIGHT_OVER_LIFE - CEmParticleType::kFirstCurveId],
                                             m_overLife[PROP_PT_SPIN_OVER_LIFE - CEmParticleType::kFirstCurveId],
                                             m_overLife[PROP_PT_MOTION_RAND_OVER_LIFE - CEmParticleType::kFirstCurveId],
                                             m_overLife[PROP_PT_BOUNCE_OVER_LIFE - CEmParticleType::kFirstCurveId]};
        }
    }

    // Gives the particle the multipliers of its life fraction: UpdateOverLife, or the flat
    // curves' values, which are the same whenever the fraction is a number from 0 up (a live
    // particle's fraction always is).
    void UpdateOverLife(CParticle& p) const
    {
        if (!m_flatOverLife || !(p.m_lifeAtBirth > 0.0f && p.m_life <= p.m_lifeAtBirth))
        {
            p.UpdateOverLife();
            return;
        }
        std::memcpy(&p.m_weightOverLife, &m_productsOverLife, sizeof m_productsOverLife);
        p.m_sizeOverLife = m_overLife[PROP_PT_SIZE_OVER_LIFE - CEmParticleType::kFirstCurveId];
        p.m_velocityOverLife = m_overLife[PROP_PT_VELOCITY_OVER_LIFE - CEmParticleType::kFirstCurveId];
    }

    const CEmParticleType* m_type = nullptr;
    float m_attachAmount = 0.0f;
    float m_size = 0.0f;
    float m_spin = 0.0f;
    int m_keepAligned = 0;
    int m_alignOffset = 0;
    int m_randomColor = 0;
    // The channel lanes that the step moves: a random colour stays, its opacity fades.
    CLaneMask m_steppedChannels{};
    int m_frameCount = 0;
    int m_frameDelay = 0;
    // Every over-life curve is flat; m_overLife holds the multipliers, in curve order.
    bool m_flatOverLife = false;
    std::array<float, CEmParticleType::kCurveCount> m_overLife{};
    // The weight's, spin's, motion randomness's and bounce's, as the particle holds them.
    CFloatLanes m_productsOverLife{};
};

static_assert(offsetof(CParticle, m_alphaExact) == offsetof(CParticle, m_redExact) + 3 * sizeof(float));
static_assert(offsetof(CParticle, m_alphaStep) == offsetof(CParticle, m_redStep) + 3 * sizeof(float));
static_assert(offsetof(CParticle, m_alpha) == offsetof(CParticle, m_red) + 3);
static_assert(offsetof(CParticle, m_bounce) == offsetof(CParticle, m_weight) + 3 * sizeof(float));
static_assert(offsetof(CParticle, m_baseBounce) == offsetof(CParticle, m_baseWeight) + 3 * sizeof(float));
static_assert(offsetof(CParticle, m_bounceOverLife) == offsetof(CParticle, m_weightOverLife) + 3 * sizeof(float));

// Each lane limited to 0..255, as x < 0 ? 0 : x and then x > 255 ? 255 : x: -0 and not a number
// stay as they are.
CFloatLanes LimitToByteRange(CFloatLanes x)
{
#if defined(__SSE2__)
    // maxps and minps give their second operand unless the first is greater (smaller).
    return _mm_min_ps(_mm_set1_ps(255.0f), _mm_max_ps(_mm_setzero_ps(), x));
#else
    x = x < 0.0f ? CFloatLanes{} : x;
    return x > 255.0f ? CFloatLanes{} + 255.0f : x;
#endif
}

// The drawn bytes (red, green, blue, opacity), one lane each.
CLaneMask LoadDrawnBytes(const CParticle& p)
{
    std::int32_t packed;
    std::memcpy(&packed, &p.m_red, sizeof packed);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    return reinterpret_cast<CLaneMask>(
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(packed), zero), zero));
#else
    CChannelBytes bytes;
    std::memcpy(&bytes, &packed, sizeof bytes);
    return __builtin_convertvector(bytes, CLaneMask);
#endif
}

// Lanes that hold 0..255 written as the drawn bytes.
void StoreDrawnBytes(CParticle& p, CLaneMask lanes)
{
#if defined(__SSE2__)
    const __m128i words = _mm_packs_epi32(reinterpret_cast<__m128i>(lanes), reinterpret_cast<__m128i>(lanes));
    const std::int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
#else
    const CChannelBytes bytes = __builtin_convertvector(lanes, CChannelBytes);
    std::int32_t packed;
    std::memcpy(&packed, &bytes, sizeof packed);
#endif
    std::memcpy(&p.m_red, &packed, sizeof packed);
}

// Each colour channel whose lane is set in `stepped`, and the opacity, moved on by its step
// times dt: the exact value carries the fraction from step to step, so fades of less than half a
// unit per step still advance, and the drawn byte is the exact value rounded. A change that is
// not a number (a gradient span of no length) leaves the channel where it is.
void StepChannels(CParticle& p, float dt, CLaneMask stepped)
{
    CFloatLanes exact;
    CFloatLanes step;
    std::memcpy(&exact, &p.m_redExact, sizeof exact);
    std::memcpy(&step, &p.m_redStep, sizeof step);
    const CFloatLanes moved = exact + step * dt;
    const CLaneMask changes = stepped & (moved == moved);
    exact = changes != 0 ? LimitToByteRange(moved) : exact;
    // Rounded as exact + 0.5 in double precision would be, which is exact: the whole part, plus
    // one from a fraction of a half up (the fraction of a float is a float).
    const CLaneMask whole = __builtin_convertvector(exact, CLaneMask);
    const CLaneMask rounded = whole - (exact - __builtin_convertvector(whole, CFloatLanes) >= 0.5f);
    std::memcpy(&p.m_redExact, &exact, sizeof exact);
    StoreDrawnBytes(p, changes != 0 ? rounded : LoadDrawnBytes(p));
}

// (rx cos a, ry sin a), a in degrees: a point of the emitter's unrotated ellipse.
void EllipsePoint(float radiusX, float radiusY, float angle, float* x, float* y)
{
    const float a = angle * kDegreesToRadians;
    *x = radiusX * std::cos(a);
    *y = radiusY * std::sin(a);
}
} // namespace

void CEmitter::StepParticles(int frames)
{
    const float dt = static_cast<float>(1.0 / m_app->m_frameRate * frames);
    CRand& cRand = m_app->m_cRand;

    // The deflectors cannot change during the step, so their segments are placed once.
    std::vector<CDeflectorSegments> deflectorSegments;
    if (m_layer != nullptr)
    {
        deflectorSegments.reserve(m_layer->m_deflectors.size());
        for (const auto& deflector : m_layer->m_deflectors)
            deflectorSegments.emplace_back(*deflector);
    }
    std::vector<std::unique_ptr<CDeflector>>* deflectors = m_layer != nullptr ? &m_layer->m_deflectors : nullptr;
    const CDeflectorCandidates candidates =
        deflectors != nullptr ? CDeflectorCandidates(*deflectors, deflectorSegments) : CDeflectorCandidates({}, {});

    CTypeStepValues type;

    // The pass also files the slots dead at its end, for the births that follow.
    m_particles.StartFilingPass();
    const std::span<CParticle> particles = m_particles.Slots();
    for (std::size_t slot = 0; slot < particles.size(); ++slot)
    {
        CParticle& p = particles[slot];
        if (p.m_life <= 0.0f)
        {
            m_particles.FileDead(slot);
            continue;
        }
        if (p.m_type != type.m_type)
            type = CTypeStepValues(*p.m_type);

        p.m_prevAngle = p.m_angle;
        const bool single = p.m_single != 0;
        const bool attached = p.m_attached != 0;
        if (!attached && !single)
        {
            p.m_prevX = p.m_x;
            p.m_prevY = p.m_y;
        }

        if (attached)
        {
            // Turns with the emitter.
            RotatePoint(p.m_x - m_x, p.m_y - m_y, m_angleDelta * type.m_attachAmount, &p.m_x, &p.m_y);
            p.m_x += m_x;
            p.m_y += m_y;
        }

        const float oldX = p.m_x;
        const float oldY = p.m_y;

        if (!single)
        {
            p.m_x += p.m_vx * dt;
            p.m_y += p.m_vy * dt;
        }
        else
        {
            // A single particle stays on the emitter.
            if (m_shape == EMITTER_SHAPE_POINT || m_emitAtPoints == 0)
            {
                p.m_x = m_x;
                p.m_y = m_y;
            }
            else if (m_shape == EMITTER_SHAPE_LINE)
            {
                RotatePoint(p.m_x - m_x, p.m_y - m_y, m_angleDelta, &p.m_x, &p.m_y);
                p.m_x += m_x;
                p.m_y += m_y;
            }
            else if (m_shape == EMITTER_SHAPE_ELLIPSE && m_emitAtPoints > 0)
            {
                if (p.m_pointIndex == -1)
                {
                    p.m_pointIndex = m_pointCounter;
                    m_pointCounter = (m_pointCounter + 1) % m_emitAtPoints;
                }
                const int angle = (p.m_pointIndex * 360) / m_emitAtPoints;
                float ex = 0.0f;
                float ey = 0.0f;
                EllipsePoint(static_cast<float>(m_radiusX + 0.5), static_cast<float>(m_radiusY + 0.5),
                             static_cast<float>(angle), &ex, &ey);
                RotatePoint(ex, ey, m_angle, &p.m_x, &p.m_y);
                p.m_x += m_x;
                p.m_y += m_y;
            }
            p.m_prevSize = p.m_size;
            float s = p.m_sizeOffset + type.m_size;
            if (s < 0.0f)
                s = 0.0f;
            p.m_baseSize = m_zoom * m_size * s;
            p.m_size = p.m_baseSize;
            p.m_spin = (p.m_spinOffset + type.m_spin) * m_spin;
        }

        if (deflectors != nullptr)
        {
            if (p.m_skipDeflect != 0)
                p.m_skipDeflect = 0;
            else
            {
                // Testing the bounds of the deflectors' segments here first spares the calls for
                // the many moves nowhere near them. Each deflector is met once, in order.
                std::size_t nextDeflector = 0;
                for (std::size_t group = 0; group < candidates.GroupCount(); ++group)
                {
                    unsigned lanes = candidates.Candidates(group, p, oldX, oldY) & candidates.LanesFrom(group, nextDeflector);
                    while (lanes != 0)
                    {
                        const std::size_t i = candidates.DeflectorOf(group, std::countr_zero(lanes));
                        (*deflectors)[i]->Deflect(&p, oldX, oldY, deflectorSegments[i]);
                        nextDeflector = i + 1;
                        // A bounce moved the particle: the later deflectors meet its new move.
                        if (p.m_skipDeflect != 0)
                            lanes = candidates.Candidates(group, p, oldX, oldY);
                        lanes &= candidates.LanesFrom(group, nextDeflector);
                    }
                }
            }
        }

        p.m_life -= dt;
        if (CParticleArray::IsDead(p))
            m_particles.FileDead(slot);
        type.UpdateOverLife(p);

        float bx = p.m_baseVx;
        float by = p.m_baseVy;
        if (attached)
            RotatePoint(bx, by, (m_angle - p.m_birthAngle) * type.m_attachAmount, &bx, &by);
        p.m_vx = bx * p.m_velocityOverLife;
        p.m_vy = by * p.m_velocityOverLife;

        if (!single)
            p.m_prevSize = p.m_size;

        // The weight, spin, motion randomness and bounce: base value times over-life multiplier.
        CFloatLanes base;
        CFloatLanes overLife;
        std::memcpy(&base, &p.m_baseWeight, sizeof base);
        std::memcpy(&overLife, &p.m_weightOverLife, sizeof overLife);
        const CFloatLanes current = base * overLife;
        std::memcpy(&p.m_weight, &current, sizeof current);
        // Weight pulls downwards; the change shows in the next step's velocity.
        p.m_baseVy += 100 * current[0] * dt;
        p.m_size = p.m_baseSize * p.m_sizeOverLife;
        const float motionRand = current[2];

        if (motionRand > 0.0f)
        {
            // A jitter per step, x first.
            p.m_baseVx += motionRand * 0.5 - cRand.rand() * motionRand * 3.0518509e-05f;
            p.m_baseVy += motionRand * 0.5 - cRand.rand() * motionRand * 3.0518509e-05f;
        }

        // The colour's and the opacity's keys are apart, so both move on before either steps.
        if (type.m_randomColor == 0 && p.m_life <= p.m_nextColorLife)
            p.AdvanceColorKey();
        if (p.m_life <= p.m_nextAlphaLife)
            p.AdvanceAlphaKey();
        StepChannels(p, dt, type.m_steppedChannels);

        if (attached)
            p.m_angle -= m_angleDelta * type.m_attachAmount;
        if (single)
            p.m_angle -= m_angleDelta;
        if (type.m_keepAligned != 0)
        {
            // A single particle keeps its angle: the emitter's evaluation aligns it.
            if (!single)
                p.m_angle = static_cast<float>(std::atan2(p.m_vy, p.m_vx) * 57.295 + type.m_alignOffset);
        }
        else
        {
            p.m_angle += dt * p.m_spin;
        }

        // The previous angle wraps with the angle, so motion blur between them stays continuous.
        if (p.m_angle > 360.0f)
        {
            p.m_angle -= 360.0f;
            p.m_prevAngle -= 360.0f;
        }
        if (p.m_angle < 0.0f)
        {
            p.m_angle += 360.0f;
            p.m_prevAngle += 360.0f;
        }

        // With a delay d the shape changes frame every d + 1 steps; a countdown of -1 freezes it.
        if (type.m_frameCount > 1 && p.m_frameCountdown != -1)
        {
            if (p.m_frameCountdown == 0)
            {
                p.m_frameCountdown = type.m_frameDelay;
                ++p.m_frame;
                if (p.m_frame >= type.m_frameCount)
                    p.m_frame = 0;
            }
            else
            {
                --p.m_frameCountdown;
            }
        }
    }

    // Particles born here already lie along the step; they move from the next step on.
    if (m_birthsOff == 0)
        BirthParticles(dt);
    m_prevX = m_x;
    m_prevY = m_y;
}
