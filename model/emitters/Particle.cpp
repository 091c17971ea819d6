/*
 * Per-particle colour, opacity and over-life multipliers, read from the particle's
 * CEmParticleType. UpdateOverLife samples the type's over-life curves at the fraction of life
 * already used. AdvanceColorKey and AdvanceAlphaKey move a particle on to its next gradient point:
 * they set per-second steps toward that point and the remaining life at which the next move is
 * due, and they restart at point 0 while cycles remain. PickRandomColor instead samples the colour
 * gradient once, at a random position, and the opacity at the same position when it is linked.
 * SetColor and SetAlpha keep float copies in step with the byte channels.
 */
#include "model/emitters/Particle.h"

#include "model/library/EmParticleType.h"
#include "model/project/GlintmoteApp.h"

namespace
{
// The value at `s` between two points; a span of length 0 jumps at once, at its position.
float Interpolate(float fromValue, float toValue, float fromPosition, float toPosition, float s)
{
    // Example: values 0 to 10 over positions 0.2 to 0.2 give 0 below 0.2 and 10 from 0.2 on.
    if (toPosition == fromPosition)
        return s >= toPosition ? toValue : fromValue;
    return fromValue + (s - fromPosition) * (toValue - fromValue) / (toPosition - fromPosition);
}

// A gradient channel at `s`, in the gradient's own operand order; a span of length 0 jumps at
// once, at its position.
float GradientValue(int fromValue, int toValue, float fromPosition, float toPosition, float s)
{
    if (toPosition == fromPosition)
        return static_cast<float>(s >= toPosition ? toValue : fromValue);
    // Example: 0 to 255 over positions 0 to 0.5 gives 127.5 at 0.25, which ToByte truncates to
    // 127.
    return fromValue + (toValue - fromValue) / (toPosition - fromPosition) * (s - fromPosition);
}

// A channel value as a byte, truncated; also safe for values out of range and NaN.
unsigned char ToByte(float value)
{
    // NaN fails the comparison and falls here, giving 0.
    if (!(value > 0.0f))
        return 0;
    if (value > 255.0f)
        return 255;
    return static_cast<unsigned char>(value);
}

float OverLifeValue(const COverLifeCurve& curve, float fraction)
{
    // With no curve, the multiplier is 1 and leaves the value unchanged.
    if (curve.empty())
        return 1.0f;
    float value = curve.back()->m_value;
    // Example with keys (0:1) and (1:0): a fraction of 0.25 gives 0.75, and a fraction past the
    // last key gives the last key's value.
    for (std::size_t i = 1; i < curve.size(); ++i)
    {
        const CDataOverLifeKey& key = *curve[i];
        if (key.m_position == fraction)
            return key.m_value;
        if (key.m_position > fraction)
        {
            const CDataOverLifeKey& prev = *curve[i - 1];
            return Interpolate(prev.m_value, key.m_value, prev.m_position, key.m_position, fraction);
        }
    }
    return value;
}

// Where a gradient point lies within one run: its position over the last point's. A gradient
// whose points all lie at 0 runs through at once.
float RunFraction(float position, float lastPosition)
{
    // Example: a point at 0.5 of a gradient whose last point is at 2 lies at 0.25 of the run.
    return lastPosition > 0.0f ? position / lastPosition : 0.0f;
}

// Timing of the move from gradient point A to B, one run of the gradient lasting `span` of life.
struct CKeyTiming
{
    float duration;
    float nextLife;
};

CKeyTiming TimeKeyMove(float fromPosition, float toPosition, float lastPosition, float lifeAtBirth,
                       float span, int runsDone)
{
    // Example: 4 s of life with 1 cycle gives a span of 2 s; moving from point 0 to point 0.5
    // (last point at 1) in run 0 takes 0.5 * 2 = 1 s, and the next move is due when the remaining
    // life reaches 4 - 0.5 * 2 = 3.
    const float duration = lastPosition > 0.0f ? (toPosition - fromPosition) * span / lastPosition : 0.0f;
    const float nextLife = lifeAtBirth - runsDone * span - RunFraction(toPosition, lastPosition) * span;
    return {duration, nextLife};
}

float StepPerSecond(int from, int to, float duration)
{
    // A move of no duration gets no step, so the value jumps when the next point is set.
    return duration != 0.0f ? (to - from) / duration : 0.0f;
}
} // namespace

// random(200) is scaled by 0.01 and shifted by 1, so results 0 to 199 give factors from -1 to
// 0.99.
CParticle::CParticle()
    : m_randomFactor(static_cast<float>(GlintmoteApp().m_kitRandom.random(200) * 0.01 - 1.0))
{
}

void CParticle::SetColor(int red, int green, int blue)
{
    m_red = static_cast<unsigned char>(red);
    m_green = static_cast<unsigned char>(green);
    m_blue = static_cast<unsigned char>(blue);
    // The exact copies restart from the byte values, so any fraction gathered while stepping is
    // dropped.
    m_redExact = static_cast<float>(m_red);
    m_greenExact = static_cast<float>(m_green);
    m_blueExact = static_cast<float>(m_blue);
}

void CParticle::SetAlpha(int alpha)
{
    m_alpha = static_cast<unsigned char>(alpha);
    m_alphaExact = static_cast<float>(m_alpha);
}

void CParticle::UpdateOverLife()
{
    // The fraction is 0 at birth and rises to 1 as m_life counts down to 0.
    const float fraction = (m_lifeAtBirth - m_life) / m_lifeAtBirth;
    const auto& curves = m_type->m_overLifeCurves;
    m_sizeOverLife = OverLifeValue(curves[PROP_PT_SIZE_OVER_LIFE - CEmParticleType::kFirstCurveId], fraction);
    m_velocityOverLife =
        OverLifeValue(curves[PROP_PT_VELOCITY_OVER_LIFE - CEmParticleType::kFirstCurveId], fraction);
    // The weight and spin curves hold their multiplier plus 1.
    m_weightOverLife =
        OverLifeValue(curves[PROP_PT_WEIGHT_OVER_LIFE - CEmParticleType::kFirstCurveId], fraction) - 1.0f;
    m_spinOverLife =
        OverLifeValue(curves[PROP_PT_SPIN_OVER_LIFE - CEmParticleType::kFirstCurveId], fraction) - 1.0f;
    m_motionRandOverLife =
        OverLifeValue(curves[PROP_PT_MOTION_RAND_OVER_LIFE - CEmParticleType::kFirstCurveId], fraction);
    m_bounceOverLife =
        OverLifeValue(curves[PROP_PT_BOUNCE_OVER_LIFE - CEmParticleType::kFirstCurveId], fraction);
}

void CParticle::AdvanceColorKey()
{
    const CColorGradient& points = m_type->m_colorPoints;
    if (points.empty())
        return;
    // Past the last point with cycles left, the gradient restarts at point 0 and its colour.
    if (m_colorKey >= m_lastColorKey && m_colorCyclesLeft > 0)
    {
        --m_colorCyclesLeft;
        m_colorKey = 0;
        SetColor(points[0]->m_red, points[0]->m_green, points[0]->m_blue);
    }
    // The last key index may be stale while the gradient is edited.
    if (m_colorKey < m_lastColorKey && m_colorKey + 1u < points.size())
    {
        const CColorPoint& a = *points[m_colorKey];
        const CColorPoint& b = *points[m_colorKey + 1u];
        // Each run of the gradient gets an equal share of life; 2 cycles over 6 s give 2 s a run.
        const float span = m_lifeAtBirth / (m_colorCycles + 1);
        const CKeyTiming timing = TimeKeyMove(a.m_position, b.m_position, points.back()->m_position,
                                              m_lifeAtBirth, span, m_colorCycles - m_colorCyclesLeft);
        m_nextColorLife = timing.nextLife;
        m_redStep = StepPerSecond(a.m_red, b.m_red, timing.duration);
        m_greenStep = StepPerSecond(a.m_green, b.m_green, timing.duration);
        m_blueStep = StepPerSecond(a.m_blue, b.m_blue, timing.duration);
        ++m_colorKey;
        // The particle starts the move at point A's colour, and the steps carry it toward B.
        SetColor(a.m_red, a.m_green, a.m_blue);
    }
}

void CParticle::AdvanceAlphaKey()
{
    const CAlphaGradient& points = m_type->m_alphaPoints;
    if (points.empty())
        return;
    if (m_alphaKey >= m_lastAlphaKey && m_alphaCyclesLeft > 0)
    {
        --m_alphaCyclesLeft;
        m_alphaKey = 0;
        SetAlpha(points[0]->m_alpha);
    }
    if (m_alphaKey < m_lastAlphaKey && m_alphaKey + 1u < points.size())
    {
        const CAlphaPoint& a = *points[m_alphaKey];
        const CAlphaPoint& b = *points[m_alphaKey + 1u];
        const float span = m_lifeAtBirth / (m_alphaCycles + 1);
        const CKeyTiming timing = TimeKeyMove(a.m_position, b.m_position, points.back()->m_position,
                                              m_lifeAtBirth, span, m_alphaCycles - m_alphaCyclesLeft);
        m_nextAlphaLife = timing.nextLife;
        m_alphaStep = StepPerSecond(a.m_alpha, b.m_alpha, timing.duration);
        ++m_alphaKey;
        // The opacity carries on from its stepped value.
    }
}

void CParticle::PickRandomColor()
{
    const CColorGradient& colors = m_type->m_colorPoints;
    const CAlphaGradient& alphas = m_type->m_alphaPoints;
    // Without alpha points, the opacity is 255.
    const int firstAlpha = alphas.empty() ? 255 : alphas.front()->m_alpha;
    if (colors.empty())
    {
        SetAlpha(firstAlpha);
        return;
    }
    if (colors.size() == 1)
    {
        SetColor(colors[0]->m_red, colors[0]->m_green, colors[0]->m_blue);
        SetAlpha(firstAlpha);
        return;
    }
    const CColorPoint& last = *colors.back();
    // s is a random position in thousandths below the last point's position; for a last point at 1
    // it comes from random(1000) * 0.001.
    const float s = static_cast<float>(
        GlintmoteApp().m_kitRandom.random(static_cast<int>(last.m_position * 1000)) * 0.001);
    // The last colour is preset in case no point lies at or past s.
    SetColor(last.m_red, last.m_green, last.m_blue);
    for (std::size_t i = 1; i < colors.size(); ++i)
    {
        const CColorPoint& b = *colors[i];
        if (b.m_position >= s)
        {
            const CColorPoint& a = *colors[i - 1];
            SetColor(ToByte(GradientValue(a.m_red, b.m_red, a.m_position, b.m_position, s)),
                     ToByte(GradientValue(a.m_green, b.m_green, a.m_position, b.m_position, s)),
                     ToByte(GradientValue(a.m_blue, b.m_blue, a.m_position, b.m_position, s)));
            break;
        }
    }
    // The opacity follows the same s only when it is linked to the colour and there are two or
    // more alpha points; otherwise it is the first point's value.
    if (m_type->m_linkAlphaToColor == 0 || alphas.size() <= 1)
    {
        SetAlpha(firstAlpha);
        return;
    }
    SetAlpha(alphas.back()->m_alpha);
    for (std::size_t i = 1; i < alphas.size(); ++i)
    {
        const CAlphaPoint& b = *alphas[i];
        if (b.m_position >= s)
        {
            const CAlphaPoint& a = *alphas[i - 1];
            SetAlpha(ToByte(GradientValue(a.m_alpha, b.m_alpha, a.m_position, b.m_position, s)));
            break;
        }
    }
}
