#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/geometry/EditGeometry.h"
#include "model/library/EmParticleType.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/ParticleSlots.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/drawing/MultiTexture.h"

namespace
{

// The birth direction's own constant, in double precision.
constexpr double kDirectionDegreesToRadians = 0.0174532928;

// Truncation toward zero, held within a range where adding 1 or multiplying by 10 cannot
// overflow, and 0 for NaN: counts of random draws come from user values.
int TruncateCount(double v)
{
    constexpr double kLimit = 100000000.0;
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// A gradient's runs over a life as the particle counts them: a stored number of repeats past the
// editor's is kept, but a negative one runs the gradient once, and the count stays far enough
// from the int limit that adding the first run cannot overflow.
int GradientRepeats(int stored)
{
    constexpr int kMostRepeats = 1'000'000;
    return std::clamp(stored, 0, kMostRepeats);
}

// base + random(1 + trunc(100 * variation)) * 0.01 - variation * 0.5, the spread of a particle
// type's value around its base.
double Vary(KitRandom& random, float base, float variation)
{
    return base + random.random(1 + TruncateCount(100 * variation)) * 0.01 - variation * 0.5;
}

float SegmentLength(const CEPoint& from, const CEPoint& to)
{
    const float dx = to.m_x - from.m_x;
    const float dy = to.m_y - from.m_y;
    return std::sqrt(dx * dx + dy * dy);
}

float LineLength(const CEmitter& emitter)
{
    float length = 0.0f;
    for (std::size_t j = 1; j < emitter.m_linePoints.size(); ++j)
        length += SegmentLength(*emitter.m_linePoints[j - 1], *emitter.m_linePoints[j]);
    return length;
}

// Particles per second of emission owed, per particle per second of the type's rate.
float EmissionFactor(const CEmitter& emitter, float rate)
{
    const int n = emitter.m_emitAtPoints;
    switch (emitter.m_shape)
    {
    case EMITTER_SHAPE_LINE:
        return n > 0 ? n * rate : static_cast<float>(LineLength(emitter) * rate * 0.03);
    case EMITTER_SHAPE_ELLIPSE:
    {
        if (n > 0)
            return n * rate;
        const auto perimeter = static_cast<float>(
            std::sqrt((emitter.m_radiusX * emitter.m_radiusX + emitter.m_radiusY * emitter.m_radiusY) * 0.5) *
            6.28319);
        return static_cast<float>(perimeter * rate * 0.03);
    }
    case EMITTER_SHAPE_AREA:
        if (n > 0)
            return (emitter.m_emitAtPointsRows * n) * rate;
        return static_cast<float>(emitter.m_radiusX * emitter.m_radiusY * 0.0003) * rate;
    default:
        return rate;
    }
}

// The emission point counter, back in range when the number of points was lowered.
int TakePointCounter(CEmitter& emitter, int n)
{
    if (emitter.m_pointCounter >= n || emitter.m_pointCounter < 0)
        emitter.m_pointCounter = 0;
    const int counter = emitter.m_pointCounter;
    emitter.m_pointCounter = (counter + 1) % n;
    return counter;
}

// The birth of one particle into a slot; the slot's search is done.
class CBirth
{
public:
    CBirth(CEmitter& emitter, CParticle& particle, CEmParticleType& type, int k, int births, float dt)
        : m_emitter(emitter), m_particle(particle), m_type(type), m_k(k), m_births(births), m_dt(dt),
          m_random(emitter.m_app->m_kitRandom), m_rand(emitter.m_app->m_cRand)
    {
    }

    void Run();

private:
    void PlaceOnShape();
    void OffsetOnLine();
    void OffsetOnEllipse();
    void OffsetOnArea();
    void RotateWithEmitter();
    float Direction();
    void ChooseColors();

    CEmitter& m_emitter;
    CParticle& m_particle;
    CEmParticleType& m_type;
    int m_k;
    int m_births;
    float m_dt;
    KitRandom& m_random;
    CRand& m_rand;
    float m_x = 0.0f;
    float m_y = 0.0f;
    // The place on the turned shape, before a single particle is put on the emitter: an
    // ellipse's particles leave away from its centre through it.
    float m_shapeX = 0.0f;
    float m_shapeY = 0.0f;
};

void CBirth::Run()
{
    CEmitter& e = m_emitter;
    CParticle& p = m_particle;
    CEmParticleType& t = m_type;

    p.m_pointIndex = -1;
    p.m_single = t.m_singleParticle;
    p.m_attached = t.m_attached;
    if (p.m_attached != 0)
        p.m_birthAngle = e.m_angle;

    if (t.m_randomStartFrame != 0)
        p.m_frame = m_random.random(t.m_shape != nullptr ? static_cast<int>(t.m_shape->m_frames.size()) : 0);
    else
        p.m_frame = 0;
    // Any negative delay freezes the shape's frame, as -1 (Off) does, rather than counting down
    // without end.
    p.m_frameCountdown = t.m_frameDelay < 0 ? -1 : t.m_frameDelay;

    PlaceOnShape();
    p.m_x = m_x;
    p.m_y = m_y;

    p.m_life = static_cast<float>(Vary(m_random, t.m_life, t.m_lifeVar) * e.m_life);
    if (p.m_single != 0)
        p.m_life = e.GetSingleParticleLife();
    p.m_lifeAtBirth = p.m_life;
    p.m_type = &t;
    p.UpdateOverLife();

    const float v = std::max(static_cast<float>(Vary(m_random, t.m_velocity, t.m_velocityVar)), 0.0f);
    const float speed = e.m_velocity * v * e.m_zoom;
    const float a = Direction();
    const float vx = speed * std::cos(a);
    const float vy = speed * std::sin(a);
    p.m_baseVx = vx;
    p.m_baseVy = vy;
    p.m_vx = vx * p.m_velocityOverLife;
    p.m_vy = vy * p.m_velocityOverLife;

    p.m_sizeOffset = static_cast<float>(Vary(m_random, 0.0f, t.m_sizeVar));
    p.m_baseSize = e.m_size * (t.m_size + p.m_sizeOffset) * e.m_zoom;
    p.m_size = p.m_sizeOverLife * p.m_baseSize;
    p.m_prevSize = p.m_size;

    // The births of one step are spread evenly over the step's time.
    const float f = m_k * m_dt / m_births;
    p.m_x += f * p.m_vx;
    p.m_y += f * p.m_vy;
    p.m_prevX = p.m_x - m_dt * p.m_vx;
    p.m_prevY = p.m_y - m_dt * p.m_vy;

    if (t.m_alignToMotion != 0)
        p.m_angle = static_cast<float>(std::atan2(p.m_vy, p.m_vx) * 57.295 + t.m_alignOffset);
    else if (t.m_randomAngle != 0)
        p.m_angle = static_cast<float>(m_random.random(360));
    else
        p.m_angle = static_cast<float>(t.m_specifiedAngle);
    if (p.m_attached != 0)
        p.m_angle -= e.m_angle * t.m_attachAmount;
    else if (p.m_single != 0)
        p.m_angle -= e.m_angle;
    if (p.m_angle > 359.0f)
        p.m_angle -= 360;
    if (p.m_angle < 0)
        p.m_angle += 360;

    p.m_spinOffset = 0.0f;
    p.m_prevAngle = p.m_angle;
    if (t.m_spinVar != 0.0f)
        p.m_spinOffset = static_cast<float>(Vary(m_random, 0.0f, t.m_spinVar));
    p.m_baseSpin = e.m_spin * (t.m_spin + p.m_spinOffset);
    p.m_spin = p.m_spinOverLife * p.m_baseSpin;
    p.m_prevAngle -= m_dt * p.m_spin;

    float b = std::max(static_cast<float>(Vary(m_random, t.m_bounce, t.m_bounceVar)), 0.0f);
    if (t.m_bounce != 0.0f && b < 0.1f)
        b = 0.1f;
    p.m_baseBounce = e.m_bounce * b;
    p.m_bounce = p.m_bounceOverLife * p.m_baseBounce;

    const float m = std::max(static_cast<float>(Vary(m_random, t.m_motionRand, t.m_motionRandVar)), 0.0f);
    p.m_baseMotionRand = e.m_motionRand * e.m_zoom * m;
    p.m_motionRand = p.m_motionRandOverLife * p.m_baseMotionRand;

    const auto w = static_cast<float>(Vary(m_random, t.m_weight, t.m_weightVar));
    p.m_baseWeight = e.m_weight * w * e.m_zoom;
    p.m_weight = p.m_weightOverLife * p.m_baseWeight;

    ChooseColors();
}

void CBirth::PlaceOnShape()
{
    CEmitter& e = m_emitter;
    // A whole-pixel step back along the emitter's path since the last step.
    const float dx = e.m_x - e.m_prevX;
    const float dy = e.m_y - e.m_prevY;
    const float s = dx == 0.0f ? 200.0f : dy / dx;
    if (std::fabs(s) > 1)
    {
        int r = m_random.random(TruncateCount(std::fabs(dy) + 1));
        if (dy < 0)
            r = -r;
        m_x = e.m_x - r / s;
        m_y = e.m_y - r;
    }
    else
    {
        int r = m_random.random(TruncateCount(std::fabs(dx) + 1));
        if (dx < 0)
            r = -r;
        m_x = e.m_x - r;
        m_y = e.m_y - s * r;
    }
    if (m_particle.m_attached != 0)
    {
        m_x = e.m_x;
        m_y = e.m_y;
    }

    switch (e.m_shape)
    {
    case EMITTER_SHAPE_LINE:
        OffsetOnLine();
        break;
    case EMITTER_SHAPE_ELLIPSE:
        OffsetOnEllipse();
        break;
    case EMITTER_SHAPE_AREA:
        OffsetOnArea();
        break;
    default:
        break;
    }
    if (e.m_shape != EMITTER_SHAPE_POINT)
        RotateWithEmitter();
    m_shapeX = m_x;
    m_shapeY = m_y;

    if (m_particle.m_single != 0 && e.m_emitAtPoints == 0)
    {
        m_x = e.m_x;
        m_y = e.m_y;
    }
}

void CBirth::OffsetOnLine()
{
    CEmitter& e = m_emitter;
    const auto& points = e.m_linePoints;
    const int n = e.m_emitAtPoints;
    const float length = LineLength(e);
    float d = 0.0f;
    if (n == 0)
        d = m_rand.rand() * length * 3.0518509e-05f;
    else if (n > 1)
        d = static_cast<float>((length / (n - 1)) * TakePointCounter(e, n) * 0.98);
    else
        TakePointCounter(e, n);

    m_particle.m_segment = 0;
    if (points.size() < 2)
        return;
    // From the far end back: the segment whose start lies at or before d. A float residue can
    // leave the start of segment 0 just above d; the particle then lies at that start.
    std::size_t segment = 0;
    float start = 0.0f;
    float remaining = length;
    for (std::size_t j = points.size() - 1; j > 0; --j)
    {
        if (remaining > d)
            remaining -= SegmentLength(*points[j - 1], *points[j]);
        if (remaining <= d)
        {
            segment = j - 1;
            start = remaining;
            break;
        }
    }
    const CEPoint& from = *points[segment];
    const CEPoint& to = *points[segment + 1];
    const float segmentLength = SegmentLength(from, to);
    float f = 0.0f;
    if (segmentLength != 0.0f)
        f = std::clamp((d - start) / segmentLength, 0.0f, 1.0f);
    m_particle.m_segment = static_cast<int>(segment);
    m_particle.m_shapePos = f;
    m_x += from.m_x + (to.m_x - from.m_x) * f;
    m_y += from.m_y + (to.m_y - from.m_y) * f;
}

void CBirth::OffsetOnEllipse()
{
    CEmitter& e = m_emitter;
    const int n = e.m_emitAtPoints;
    int degrees = 0;
    if (n == 0)
        degrees = (m_rand.rand() * 360) / CRand::RAND_MAX_VALUE;
    else
        degrees = (TakePointCounter(e, n) * 360) / n;

    const int jitterX = std::abs(TruncateCount(e.m_radiusDeltaX * 10));
    const int jitterY = std::abs(TruncateCount(e.m_radiusDeltaY * 10));
    float ex = jitterX != 0 ? static_cast<float>(m_random.random(jitterX) * 0.1) : 0.0f;
    float ey = jitterY != 0 ? static_cast<float>(m_random.random(jitterY) * 0.1) : 0.0f;
    if (e.m_radiusDeltaX < 0)
        ex = -ex;
    if (e.m_radiusDeltaY < 0)
        ey = -ey;
    if (e.m_circle != 0)
        ey = ex;

    float ox = 0.0f;
    float oy = 0.0f;
    float unusedX = 0.0f;
    float unusedY = 0.0f;
    CEmitter::GetEllipsePoints(static_cast<float>(e.m_radiusX + 0.5 - ex), static_cast<float>(e.m_radiusY + 0.5 - ey),
                               static_cast<float>(degrees), 0.0f, &ox, &oy, &unusedX, &unusedY);
    m_x += ox;
    m_y += oy;
    m_particle.m_shapePos = static_cast<float>(degrees);
}

void CBirth::OffsetOnArea()
{
    CEmitter& e = m_emitter;
    const int n = e.m_emitAtPoints;
    if (n == 0)
    {
        const int cellsX = TruncateCount(std::max(e.m_radiusX * 0.25, 1.0));
        const int cellsY = TruncateCount(std::max(e.m_radiusY * 0.25, 1.0));
        const int cellX = m_rand.rand() % cellsX;
        const int quarterX = m_rand.rand() % 4;
        m_x += static_cast<float>(cellX + quarterX * cellsX - e.m_radiusX * 0.5);
        const int cellY = m_rand.rand() % cellsY;
        const int quarterY = m_rand.rand() % 4;
        m_y += static_cast<float>(cellY + quarterY * cellsY - e.m_radiusY * 0.5);
        return;
    }

    const int rows = e.m_emitAtPointsRows;
    if (e.m_rowCounter >= rows || e.m_rowCounter < 0)
        e.m_rowCounter = 0;
    if (e.m_pointCounter >= n || e.m_pointCounter < 0)
        e.m_pointCounter = 0;
    const float ox = n == 1 ? 0.0f : static_cast<float>(e.m_pointCounter * e.m_radiusX / (n - 1) - e.m_radiusX * 0.5);
    const float oy =
        rows <= 1 ? 0.0f : static_cast<float>(e.m_rowCounter * e.m_radiusY / (rows - 1) - e.m_radiusY * 0.5);
    m_x += ox;
    m_y += oy;
    ++e.m_pointCounter;
    if (e.m_pointCounter >= n)
    {
        e.m_pointCounter = 0;
        e.m_rowCounter = rows > 0 ? (e.m_rowCounter + 1) % rows : 0;
    }
}

// Particles born during a turn of the emitter are spread over the angles it passed.
void CBirth::RotateWithEmitter()
{
    CEmitter& e = m_emitter;
    const int count = std::abs(TruncateCount(e.m_angleDelta * 100)) % 360;
    float j = count != 0 ? static_cast<float>(m_random.random(count) * 0.01) : 0.0f;
    if (e.m_angleDelta < 0)
        j = -j;
    float rx = 0.0f;
    float ry = 0.0f;
    CEmitter::RotatePoint(m_x - e.m_x, m_y - e.m_y, e.m_angle - j, &rx, &ry);
    m_x = rx + e.m_x;
    m_y = ry + e.m_y;
}

// The direction of travel in radians.
float CBirth::Direction()
{
    const CEmitter& e = m_emitter;
    const float emissionAngle = e.m_emissionAngle;
    const float range = e.m_emissionRange;
    const double c = kDirectionDegreesToRadians;
    float a = 0.0f;
    if (e.m_shape == EMITTER_SHAPE_POINT || e.m_shape == EMITTER_SHAPE_AREA)
    {
        int width = TruncateCount(range);
        const int low = TruncateCount(emissionAngle - range * 0.5);
        const int high = TruncateCount(emissionAngle + range * 0.5);
        if (high < low)
            width += 360;
        float degrees = static_cast<float>(low);
        if (width != 0)
            degrees = static_cast<float>(low + m_random.random(10 * width) * 0.1);
        // 6.28 rather than 2 pi; the minus sign turns positive angles upwards on the stage.
        return static_cast<float>(degrees * -6.28 * (1.0 / 360.0));
    }

    if (e.m_shape == EMITTER_SHAPE_LINE)
    {
        float sx = 0.0f;
        float sy = 0.0f;
        const auto segment = static_cast<std::size_t>(m_particle.m_segment);
        if (segment + 1 < e.m_linePoints.size())
        {
            sx = e.m_linePoints[segment + 1]->m_x - e.m_linePoints[segment]->m_x;
            sy = e.m_linePoints[segment + 1]->m_y - e.m_linePoints[segment]->m_y;
        }
        a = static_cast<float>(std::atan2(sy, sx) + 1.5708 - e.m_angle * c + (emissionAngle - 90) * c);
    }
    else
    {
        a = static_cast<float>(std::atan2(m_shapeY - e.m_y, m_shapeX - e.m_x) + (emissionAngle - 90) * c);
    }
    if (range > 1.0f)
        a = static_cast<float>(a + (m_random.random(TruncateCount(range)) - range * 0.5) * c);
    if (e.m_emitIn != 0 && e.m_emitOut == 0)
        a = static_cast<float>(a - 3.14159);
    else if (e.m_emitIn != 0 && e.m_emitOut != 0)
    {
        const bool inward = m_births == 1 ? (m_rand.rand() % 2) != 0 : (m_births > 1 && m_k % 2 != 0);
        if (inward)
            a = static_cast<float>(a - 3.14159);
    }
    return a;
}

void CBirth::ChooseColors()
{
    CParticle& p = m_particle;
    const CEmParticleType& t = m_type;
    if (t.m_randomColorNoCycle != 0)
        p.PickRandomColor();
    else if (!t.m_colorPoints.empty())
        p.SetColor(t.m_colorPoints[0]->m_red, t.m_colorPoints[0]->m_green, t.m_colorPoints[0]->m_blue);
    p.m_colorKey = 0;
    p.m_lastColorKey = static_cast<unsigned char>(std::max<std::size_t>(t.m_colorPoints.size(), 1) - 1);
    p.m_redStep = 0.0f;
    p.m_greenStep = 0.0f;
    p.m_blueStep = 0.0f;
    p.m_nextColorLife = 0.0f;
    p.m_colorCycles = GradientRepeats(t.m_colorCycles);
    p.m_colorCyclesLeft = p.m_colorCycles;
    if (t.m_randomColorNoCycle == 0)
    {
        p.AdvanceColorKey();
        if (!t.m_alphaPoints.empty())
            p.SetAlpha(t.m_alphaPoints[0]->m_alpha);
    }

    p.m_alphaKey = 0;
    p.m_alphaStep = 0.0f;
    p.m_lastAlphaKey = static_cast<unsigned char>(std::max<std::size_t>(t.m_alphaPoints.size(), 1) - 1);
    p.m_alphaCycles = GradientRepeats(t.m_alphaCycles);
    p.m_alphaCyclesLeft = p.m_alphaCycles;
    p.AdvanceAlphaKey();
}

} // namespace

void CEmitter::BirthParticles(float dt)
{
    if (m_active == 0.0f || m_emitterType == nullptr)
        return;
    KitRandom& random = m_app->m_kitRandom;
    CParticleSlots particleSlots(*this);
    const auto& types = m_emitterType->m_particleTypes;
    const int n = m_emitAtPoints;
    for (std::size_t index = 0; index < types.size(); ++index)
    {
        CEmParticleType& type = *types[index];
        const auto i = static_cast<int>(index);
        AddToAccumulator(i, dt);

        if (m_numberCountdown == 0)
        {
            m_numberJitter = static_cast<float>(Vary(random, 0.0f, type.m_numberVar));
            m_numberCountdown = 10 * static_cast<int>(types.size());
        }
        else
        {
            --m_numberCountdown;
        }

        const float rate = std::max(0.0f, type.m_number + m_numberJitter) * m_number;
        const float factor = EmissionFactor(*this, rate);
        // Nothing is owed while nothing can be emitted, so that emission resumes without a burst.
        if (!(factor > 0.0f))
            ClearAccumulator(i);

        int births = TruncateCount(GetAccumulator(i) * factor);
        if (births > 0)
        {
            if (m_emitterType->m_oldNumberMethod != 0)
                ClearAccumulator(i);
            else
                m_accumulators[index]->m_value -= births / factor;
        }

        if (type.m_enabled == 0)
        {
            births = 0;
        }
        else if (type.m_singleParticle != 0)
        {
            births = 0;
            if (GetSingleParticleEmitted(&type) == 0)
            {
                births = CountSingleParticleStates(&type);
                if (n > 0)
                {
                    births *= n;
                    if (m_shape == EMITTER_SHAPE_AREA)
                        births *= m_emitAtPointsRows;
                }
                SetSingleParticleEmitted(&type, 1);
            }
        }

        // Particles born dead free their slots at once, so the slot cap alone does not end
        // such births: a step gives no more births of a type than an emitter has slots.
        births = std::min(births, CParticleSlots::kMaxSlots);
        for (int k = 0; k < births; ++k)
        {
            const int slot = particleSlots.Take();
            if (slot < 0)
            {
                // Without memory the step's births end; with every slot live, this type's.
                if (particleSlots.OutOfMemory())
                    return;
                break;
            }
            const auto taken = static_cast<std::size_t>(slot);
            CBirth(*this, m_particles.Slots()[taken], type, k, births, dt).Run();
            m_particles.Refile(taken);
        }
    }
}

void CEmitter::ResetParticles()
{
    // No dead slot may stay behind: later births would take it instead of a new slot, so a
    // re-simulation would place its particles in other slots (the drawing order) than the run
    // before, and the motion jitter would fall on other particles. The capacity stays.
    m_particles.clear();
    // Every state, also of types that never got a slot, so that each single particle is born
    // again after the reset.
    for (const auto& state : m_singleStates)
        state->m_emitted = 0;
    m_reuseCursor = 0;
    m_preloadDone = 0;
    m_numberCountdown = static_cast<int>(m_seed % 10);
    m_pointCounter = 0;
    m_rowCounter = 0;
}

void CEmitter::RestartSimulation(CGlintmoteApp& app, int targetFrame)
{
    app.m_kitRandom.Seed(m_seed);
    app.m_cRand.srand(0);
    ResetParticles();
    m_reuseCursor = 0;
    m_numberCountdown = 0;
    m_pointCounter = 0;
    EvaluateAtFrame(0, 1, 1.0f);
    m_prevX = m_x;
    m_prevY = m_y;
    RebuildAccumulators();
    UpdatePreloadFrame(targetFrame);
}

void CEmitter::AddToAccumulator(int i, float amount)
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_accumulators.size())
        return;
    float& value = m_accumulators[static_cast<std::size_t>(i)]->m_value;
    value += amount;
    if (value < 0.0f)
        value = 0.0f;
}

void CEmitter::ClearAccumulator(int i)
{
    if (i >= 0 && static_cast<std::size_t>(i) < m_accumulators.size())
        m_accumulators[static_cast<std::size_t>(i)]->m_value = 0.0f;
}

float CEmitter::GetAccumulator(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_accumulators.size())
        return 0.0f;
    return m_accumulators[static_cast<std::size_t>(i)]->m_value;
}

void CEmitter::SetSingleParticleEmitted(const CEmParticleType* type, int value)
{
    for (const auto& state : m_singleStates)
        if (state->m_type == type)
            state->m_emitted = value;
}

int CEmitter::GetSingleParticleEmitted(const CEmParticleType* type) const
{
    for (const auto& state : m_singleStates)
        if (state->m_type == type)
            return state->m_emitted;
    return 0;
}

int CEmitter::CountSingleParticleStates(const CEmParticleType* type) const
{
    return static_cast<int>(std::count_if(m_singleStates.begin(), m_singleStates.end(),
                                          [type](const auto& state) { return state->m_type == type; }));
}

void CEmitter::ResetParticleColorIndex()
{
    for (CParticle& particle : m_particles)
        if (particle.m_type != nullptr)
            particle.m_lastColorKey =
                static_cast<unsigned char>(std::max<std::size_t>(particle.m_type->m_colorPoints.size(), 1) - 1);
}

void CEmitter::ResetParticleAlphaIndex()
{
    for (CParticle& particle : m_particles)
        if (particle.m_type != nullptr)
            particle.m_lastAlphaKey =
                static_cast<unsigned char>(std::max<std::size_t>(particle.m_type->m_alphaPoints.size(), 1) - 1);
}

