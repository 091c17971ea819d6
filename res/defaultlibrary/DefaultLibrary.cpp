/*
 * Builds the program's default emitter library in memory, replacing whatever library the
 * application holds. BuildDefaultLibrary runs a builder that clears the library, resets the
 * library counter, draws the shapes into two shape folders and then fills the emitter folders.
 * AddShapes must run first: it sets the builder's shape pointers, which each particle type then
 * stores. The shapes are owned by the application's shape folders. Each emitter value goes through
 * SetValue, which writes the plain field and key 0 of the matching track, so the two always hold
 * the same number. Gradients and over-life curves are replaced whole, not merged.
 */
#include "res/defaultlibrary/DefaultLibrary.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "res/defaultlibrary/DefaultLibraryShapes.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "model/drawing/TextureGroup.h"

namespace {

// One stop of either list given to SetGradient. Colour stops use only red, green and blue, and
// opacity stops use only alpha, so the unused channels are written as 0 in every call here.
struct CGradientStop
{
    float position;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t alpha;
};

// One key of an over-life curve. The calls here give positions from 0 (birth) to 1 (end of life).
struct CCurveKey
{
    float position;
    float value;
};

// A particle value and the one key of its track.
void SetValue(CEmParticleType& type, float CEmParticleType::*field, int trackId, float value)
{
    // trackId must name the track that belongs to the field, such as PROP_PT_LIFE for m_life. A
    // mismatched pair would set the field and put the key on another track.
    type.*field = value;
    SetValueKey(*type.ValueTrack(trackId), 0, value);
}

// Emitter tracks are indexed directly in m_tracks, so trackId must be a valid index into that
// container.
void SetValue(CEmitter& emitter, float CEmitter::*field, int trackId, float value)
{
    emitter.*field = value;
    SetValueKey(emitter.m_tracks[trackId], 0, value);
}

// Points are appended in the order given and are not sorted here, so stops are listed by rising
// position. For example, the four flame colour stops become four colour points at 0, 0.3, 0.7 and
// 1.
void SetGradient(CEmParticleType& type, std::initializer_list<CGradientStop> colours,
                 std::initializer_list<CGradientStop> opacities)
{
    // The list is cleared first, so a second call replaces the gradient instead of adding to it.
    type.m_colorPoints.clear();
    for (const CGradientStop& stop : colours)
    {
        auto point = std::make_unique<CColorPoint>(stop.red, stop.green, stop.blue);
        point->m_position = stop.position;
        type.m_colorPoints.push_back(std::move(point));
    }
    type.m_alphaPoints.clear();
    for (const CGradientStop& stop : opacities)
    {
        // An opacity stop such as {0.1f, 0, 0, 0, 220} becomes an alpha point of 220 at position
        // 0.1.
        auto point = std::make_unique<CAlphaPoint>(stop.alpha);
        point->m_position = stop.position;
        type.m_alphaPoints.push_back(std::move(point));
    }
}

// Replaces one over-life curve with the given keys. For example, {{0, 1}, {1, 0.4}} on
// PROP_PT_SIZE_OVER_LIFE takes the value from 1.0 at birth to 0.4 at the end.
void SetCurve(CEmParticleType& type, int curveId, std::initializer_list<CCurveKey> keys)
{
    // The result is dereferenced without a check, so curveId must name a curve that the particle
    // type has.
    COverLifeCurve& curve = *type.OverLifeCurve(curveId);
    curve.clear();
    for (const CCurveKey& key : keys)
    {
        auto curveKey = std::make_unique<CDataOverLifeKey>(key.value);
        curveKey->m_position = key.position;
        curve.push_back(std::move(curveKey));
    }
}

// Holds the application it fills and non-owning pointers to the shapes it has drawn. The pointers
// are null until AddShapes has run.
class CDefaultLibraryBuilder
{
public:
    explicit CDefaultLibraryBuilder(CGlintmoteApp& app) : m_app(app) {}

    void Build()
    {
        // After the clear and the counter reset, ids follow the order of AddEmitter calls: Fire 0,
        // Smoke 1, Sparks 2, Point Burst 3, Snow 4. Their seeds are therefore 1000 to 1004.
        m_app.ClearEmitterLibrary();
        m_app.m_libraryCounter = 0;
        // Must come before the emitter sections, which pass m_glow, m_flame and the other shape
        // pointers to their particle types.
        AddShapes();
        AddFireAndSmoke();
        AddSparkle();
    }

private:
    void AddShapes()
    {
        auto basic = std::make_unique<CTextureGroup>();
        basic->m_name = "Basic Shapes";
        m_glow = AddShape(*basic, MakeSoftGlowShape());
        m_flame = AddShape(*basic, MakeFlameShape());
        m_star = AddShape(*basic, MakeStarShape());
        m_streak = AddShape(*basic, MakeStreakShape());
        m_snowflake = AddShape(*basic, MakeSnowflakeShape());
        // The folder moves into the application only after its shapes are added. Moving the
        // unique_ptr leaves the shapes where they are, so m_glow and the other pointers stay
        // valid.
        m_app.m_shapeFolders.push_back(std::move(basic));

        auto smoke = std::make_unique<CTextureGroup>();
        smoke->m_name = "Smoke";
        m_smoke = AddShape(*smoke, MakeSmokePuffShape());
        m_app.m_shapeFolders.push_back(std::move(smoke));
    }

    // The returned pointer refers to the shape itself, not to the vector slot. It survives later
    // reallocations of m_shapes and lasts as long as the folder owns the shape.
    static CMultiTexture* AddShape(CTextureGroup& folder, std::unique_ptr<CMultiTexture> shape)
    {
        folder.m_shapes.push_back(std::move(shape));
        return folder.m_shapes.back().get();
    }

    // The returned reference is to the folder now owned by the application, and it stays valid
    // while later folders are pushed.
    CEmitterGroup& AddFolder(const std::string& name)
    {
        auto folder = std::make_unique<CEmitterGroup>();
        folder->m_name = name;
        m_app.m_emitterFolders.push_back(std::move(folder));
        return *m_app.m_emitterFolders.back();
    }

    // A new emitter type with its library emitter, both named `name`.
    std::pair<CEmitterType&, CEmitter&> AddEmitter(CEmitterGroup& folder, const std::string& name, int shape)
    {
        auto type = std::make_unique<CEmitterType>();
        // Post-increment gives this type the counter's old value, so the first emitter built gets
        // id 0.
        type->m_id = static_cast<int>(m_app.m_libraryCounter++);
        type->m_name = name;
        auto emitter = std::make_unique<CEmitter>();
        emitter->m_name = name;
        // The emitter points at its type without owning it. Both end up in the same folder.
        emitter->m_emitterType = type.get();
        emitter->m_shape = shape;
        // The geometry is reset for the chosen shape before the loop below reads each line point's
        // coordinates.
        emitter->ResetShapeGeometry(1.0f);
        // A line's points are keyed from frame 0, as the editors and the file reader key them.
        for (auto& point : emitter->m_linePoints)
            point->SetKey(0, point->m_x, point->m_y);
        // A fixed seed keeps the generated file the same from build to build.
        emitter->m_seed = 1000u + static_cast<std::uint32_t>(type->m_id);
        // The pair returned refers to the objects after they have moved into the folder, taken
        // through back() once each push is done.
        folder.m_emitterTypes.push_back(std::move(type));
        folder.m_emitters.push_back(std::move(emitter));
        return {*folder.m_emitterTypes.back(), *folder.m_emitters.back()};
    }

    // The particle type stores the shape pointer without owning it. The shape stays owned by one
    // of the application's shape folders.
    static CEmParticleType& AddParticleType(CEmitterType& type, const std::string& name, CMultiTexture* shape)
    {
        auto particleType = std::make_unique<CEmParticleType>();
        particleType->m_name = name;
        particleType->m_shape = shape;
        type.m_particleTypes.push_back(std::move(particleType));
        return *type.m_particleTypes.back();
    }

    void AddFireAndSmoke()
    {
        CEmitterGroup& folder = AddFolder("Fire and Smoke");

        // Flames leave a flat ellipse inwards, so that they close into tongues as they rise.
        auto [fire, fireEmitter] = AddEmitter(folder, "Fire", EMITTER_SHAPE_ELLIPSE);
        fireEmitter.m_circle = 0;
        SetValue(fireEmitter, &CEmitter::m_radiusX, PROP_RADIUS_X, 24.0f);
        SetValue(fireEmitter, &CEmitter::m_radiusY, PROP_RADIUS_Y, 8.0f);
        SetValue(fireEmitter, &CEmitter::m_emissionAngle, PROP_EMISSION_ANGLE, 90.0f);
        SetValue(fireEmitter, &CEmitter::m_emissionRange, PROP_EMISSION_RANGE, 60.0f);
        SetValue(fireEmitter, &CEmitter::m_visibility, PROP_VISIBILITY, 1.0f);
        fireEmitter.m_emitOut = 0;
        // Fire has two particle types: flame tongues on the flame shape, and a few embers on the
        // soft glow shape.
        CEmParticleType& flames = AddParticleType(fire, "Flames", m_flame);
        SetValue(flames, &CEmParticleType::m_life, PROP_PT_LIFE, 1.2f);
        SetValue(flames, &CEmParticleType::m_lifeVar, PROP_PT_LIFE_VAR, 0.4f);
        SetValue(flames, &CEmParticleType::m_number, PROP_PT_NUMBER, 24.0f);
        SetValue(flames, &CEmParticleType::m_size, PROP_PT_SIZE, 13.0f);
        SetValue(flames, &CEmParticleType::m_sizeVar, PROP_PT_SIZE_VAR, 5.0f);
        SetValue(flames, &CEmParticleType::m_velocity, PROP_PT_VELOCITY, 12.0f);
        // Flames, embers and smoke puffs get negative weights, while sparks and snowflakes get
        // positive ones.
        SetValue(flames, &CEmParticleType::m_weight, PROP_PT_WEIGHT, -1.5f);
        SetValue(flames, &CEmParticleType::m_motionRand, PROP_PT_MOTION_RAND, 3.0f);
        // Each tongue stands on its particle rather than hanging below it.
        flames.m_refPointY = 8.0f;
        flames.m_intense = 1;
        flames.m_preserveColor = 1;
        // Colour runs from (255,210,90) at birth to (120,20,0) at the end. Opacity starts at 0,
        // rises to 220 by 0.1 of life, is 150 at half life and returns to 0.
        SetGradient(flames,
                    {{0.0f, 255, 210, 90, 0}, {0.3f, 255, 140, 30, 0}, {0.7f, 220, 60, 10, 0}, {1.0f, 120, 20, 0, 0}},
                    {{0.0f, 0, 0, 0, 0}, {0.1f, 0, 0, 0, 220}, {0.5f, 0, 0, 0, 150}, {1.0f, 0, 0, 0, 0}});
        SetCurve(flames, PROP_PT_SIZE_OVER_LIFE, {{0.0f, 1.0f}, {1.0f, 0.4f}});
        CEmParticleType& embers = AddParticleType(fire, "Embers", m_glow);
        SetValue(embers, &CEmParticleType::m_size, PROP_PT_SIZE, 2.0f);
        SetValue(embers, &CEmParticleType::m_sizeVar, PROP_PT_SIZE_VAR, 1.0f);
        SetValue(embers, &CEmParticleType::m_number, PROP_PT_NUMBER, 3.0f);
        SetValue(embers, &CEmParticleType::m_life, PROP_PT_LIFE, 1.5f);
        SetValue(embers, &CEmParticleType::m_lifeVar, PROP_PT_LIFE_VAR, 1.0f);
        SetValue(embers, &CEmParticleType::m_velocity, PROP_PT_VELOCITY, 12.0f);
        SetValue(embers, &CEmParticleType::m_weight, PROP_PT_WEIGHT, -0.5f);
        SetValue(embers, &CEmParticleType::m_motionRand, PROP_PT_MOTION_RAND, 10.0f);
        embers.m_intense = 1;
        embers.m_colorCycles = 2;
        embers.m_alphaCycles = 2;
        // Embers go from (255,210,90) to (255,90,0), with opacity falling from 255 to 60.
        SetGradient(embers, {{0.0f, 255, 210, 90, 0}, {1.0f, 255, 90, 0, 0}},
                    {{0.0f, 0, 0, 0, 255}, {1.0f, 0, 0, 0, 60}});

        auto [smoke, smokeEmitter] = AddEmitter(folder, "Smoke", EMITTER_SHAPE_AREA);
        SetValue(smokeEmitter, &CEmitter::m_radiusX, PROP_RADIUS_X, 60.0f);
        SetValue(smokeEmitter, &CEmitter::m_radiusY, PROP_RADIUS_Y, 20.0f);
        SetValue(smokeEmitter, &CEmitter::m_emissionAngle, PROP_EMISSION_ANGLE, 90.0f);
        SetValue(smokeEmitter, &CEmitter::m_emissionRange, PROP_EMISSION_RANGE, 40.0f);
        SetValue(smokeEmitter, &CEmitter::m_visibility, PROP_VISIBILITY, 1.0f);
        // Puffs use the four-frame smoke shape.
        CEmParticleType& puffs = AddParticleType(smoke, "Puffs", m_smoke);
        SetValue(puffs, &CEmParticleType::m_life, PROP_PT_LIFE, 4.0f);
        SetValue(puffs, &CEmParticleType::m_lifeVar, PROP_PT_LIFE_VAR, 1.0f);
        SetValue(puffs, &CEmParticleType::m_number, PROP_PT_NUMBER, 50.0f);
        SetValue(puffs, &CEmParticleType::m_size, PROP_PT_SIZE, 20.0f);
        SetValue(puffs, &CEmParticleType::m_sizeVar, PROP_PT_SIZE_VAR, 4.0f);
        SetValue(puffs, &CEmParticleType::m_velocity, PROP_PT_VELOCITY, 22.0f);
        SetValue(puffs, &CEmParticleType::m_velocityVar, PROP_PT_VELOCITY_VAR, 6.0f);
        SetValue(puffs, &CEmParticleType::m_weight, PROP_PT_WEIGHT, -0.05f);
        SetValue(puffs, &CEmParticleType::m_motionRand, PROP_PT_MOTION_RAND, 2.0f);
        SetValue(puffs, &CEmParticleType::m_spin, PROP_PT_SPIN, 15.0f);
        SetValue(puffs, &CEmParticleType::m_spinVar, PROP_PT_SPIN_VAR, 30.0f);
        puffs.m_randomAngle = 1;
        // The puffs start on a random frame of the shape, and the frame delay of 4 sets how fast
        // they step through the frames.
        puffs.m_randomStartFrame = 1;
        puffs.m_frameDelay = 4;
        puffs.m_flipX = 1;
        SetGradient(puffs, {{0.0f, 235, 235, 235, 0}, {1.0f, 170, 170, 170, 0}},
                    {{0.0f, 0, 0, 0, 0}, {0.15f, 0, 0, 0, 220}, {0.6f, 0, 0, 0, 150}, {1.0f, 0, 0, 0, 0}});
        // The size-over-life value goes from 0.5 to 2.0, so a puff ends four times the size it
        // started.
        SetCurve(puffs, PROP_PT_SIZE_OVER_LIFE, {{0.0f, 0.5f}, {1.0f, 2.0f}});
    }

    // Adds the three emitters of the Sparkle folder: Sparks, Point Burst and Snow.
    void AddSparkle()
    {
        CEmitterGroup& folder = AddFolder("Sparkle");

        auto [sparks, sparksEmitter] = AddEmitter(folder, "Sparks", EMITTER_SHAPE_POINT);
        SetValue(sparksEmitter, &CEmitter::m_emissionAngle, PROP_EMISSION_ANGLE, 90.0f);
        SetValue(sparksEmitter, &CEmitter::m_emissionRange, PROP_EMISSION_RANGE, 120.0f);
        SetValue(sparksEmitter, &CEmitter::m_visibility, PROP_VISIBILITY, 1.0f);
        // The type's velocity tops out at 60: the emitter's own factor makes the sparks fly fast.
        SetValue(sparksEmitter, &CEmitter::m_velocity, PROP_VELOCITY, 1.8f);
        CEmParticleType& streaks = AddParticleType(sparks, "Sparks", m_streak);
        SetValue(streaks, &CEmParticleType::m_life, PROP_PT_LIFE, 1.2f);
        SetValue(streaks, &CEmParticleType::m_lifeVar, PROP_PT_LIFE_VAR, 0.6f);
        SetValue(streaks, &CEmParticleType::m_number, PROP_PT_NUMBER, 60.0f);
        SetValue(streaks, &CEmParticleType::m_size, PROP_PT_SIZE, 10.0f);
        SetValue(streaks, &CEmParticleType::m_velocity, PROP_PT_VELOCITY, 60.0f);
        SetValue(streaks, &CEmParticleType::m_velocityVar, PROP_PT_VELOCITY_VAR, 33.0f);
        SetValue(streaks, &CEmParticleType::m_weight, PROP_PT_WEIGHT, 1.5f);
        // Sparks are the only particle type here given a bounce value.
        SetValue(streaks, &CEmParticleType::m_bounce, PROP_PT_BOUNCE, 0.5f);
        streaks.m_alignToMotion = 1;
        streaks.m_keepAligned = 1;
        streaks.m_intense = 1;
        SetGradient(streaks, {{0.0f, 255, 255, 200, 0}, {0.5f, 255, 190, 60, 0}, {1.0f, 255, 100, 10, 0}},
                    {{0.0f, 0, 0, 0, 255}, {0.7f, 0, 0, 0, 220}, {1.0f, 0, 0, 0, 0}});

        auto [burst, burstEmitter] = AddEmitter(folder, "Point Burst", EMITTER_SHAPE_POINT);
        SetValue(burstEmitter, &CEmitter::m_visibility, PROP_VISIBILITY, 1.0f);
        SetValue(burstEmitter, &CEmitter::m_velocity, PROP_VELOCITY, 1.4f);
        // The flare, born first, stays in front of the stars that leave it.
        burst.m_keepInOrder = 1;
        burst.m_oldestInFront = 1;
        CEmParticleType& flare = AddParticleType(burst, "Flare", m_star);
        SetValue(flare, &CEmParticleType::m_size, PROP_PT_SIZE, 20.0f);
        SetValue(flare, &CEmParticleType::m_velocity, PROP_PT_VELOCITY, 0.0f);
        SetValue(flare, &CEmParticleType::m_spin, PROP_PT_SPIN, 30.0f);
        // The flare is a single particle attached to the emitter, with no life value set here.
        flare.m_singleParticle = 1;
        flare.m_attached = 1;
        flare.m_intense = 1;
        // With one stop in each list, the flare keeps the colour (255,240,190) and full opacity
        // for its whole life.
        SetGradient(flare, {{0.0f, 255, 240, 190, 0}}, {{0.0f, 0, 0, 0, 255}});
        CEmParticleType& stars = AddParticleType(burst, "Stars", m_star);
        SetValue(stars, &CEmParticleType::m_life, PROP_PT_LIFE, 1.5f);
        SetValue(stars, &CEmParticleType::m_size, PROP_PT_SIZE, 7.0f);
        SetValue(stars, &CEmParticleType::m_sizeVar, PROP_PT_SIZE_VAR, 3.0f);
        SetValue(stars, &CEmParticleType::m_number, PROP_PT_NUMBER, 50.0f);
        SetValue(stars, &CEmParticleType::m_velocity, PROP_PT_VELOCITY, 50.0f);
        SetValue(stars, &CEmParticleType::m_velocityVar, PROP_PT_VELOCITY_VAR, 21.0f);
        SetValue(stars, &CEmParticleType::m_spin, PROP_PT_SPIN, 90.0f);
        SetValue(stars, &CEmParticleType::m_spinVar, PROP_PT_SPIN_VAR, 90.0f);
        // The five colour stops give the stars red, yellow, green, blue and violet, from 0 to 1.
        stars.m_randomColorNoCycle = 1;
        SetGradient(stars,
                    {{0.0f, 255, 70, 70, 0}, {0.25f, 255, 230, 70, 0}, {0.5f, 70, 255, 110, 0},
                     {0.75f, 80, 140, 255, 0}, {1.0f, 230, 90, 255, 0}},
                    {{0.0f, 0, 0, 0, 255}, {0.7f, 0, 0, 0, 220}, {1.0f, 0, 0, 0, 0}});

        // Flakes leave the line downwards only, from anywhere along it.
        auto [snow, snowEmitter] = AddEmitter(folder, "Snow", EMITTER_SHAPE_LINE);
        SetValue(snowEmitter, &CEmitter::m_emissionAngle, PROP_EMISSION_ANGLE, 90.0f);
        SetValue(snowEmitter, &CEmitter::m_emissionRange, PROP_EMISSION_RANGE, 20.0f);
        SetValue(snowEmitter, &CEmitter::m_visibility, PROP_VISIBILITY, 1.0f);
        snowEmitter.m_emitIn = 0;
        CEmParticleType& flakes = AddParticleType(snow, "Flakes", m_snowflake);
        SetValue(flakes, &CEmParticleType::m_life, PROP_PT_LIFE, 4.0f);
        SetValue(flakes, &CEmParticleType::m_lifeVar, PROP_PT_LIFE_VAR, 1.0f);
        SetValue(flakes, &CEmParticleType::m_number, PROP_PT_NUMBER, 15.0f);
        SetValue(flakes, &CEmParticleType::m_size, PROP_PT_SIZE, 5.0f);
        SetValue(flakes, &CEmParticleType::m_sizeVar, PROP_PT_SIZE_VAR, 3.0f);
        SetValue(flakes, &CEmParticleType::m_velocity, PROP_PT_VELOCITY, 16.0f);
        SetValue(flakes, &CEmParticleType::m_velocityVar, PROP_PT_VELOCITY_VAR, 8.0f);
        SetValue(flakes, &CEmParticleType::m_weight, PROP_PT_WEIGHT, 0.05f);
        SetValue(flakes, &CEmParticleType::m_motionRand, PROP_PT_MOTION_RAND, 5.0f);
        SetValue(flakes, &CEmParticleType::m_spinVar, PROP_PT_SPIN_VAR, 60.0f);
        flakes.m_randomAngle = 1;
        // Flakes keep one pale colour. Their opacity fades in to 255 by 0.08 of life, holds near
        // 230 until 0.8, and then fades to 0.
        SetGradient(flakes, {{0.0f, 235, 245, 255, 0}},
                    {{0.0f, 0, 0, 0, 0}, {0.08f, 0, 0, 0, 255}, {0.8f, 0, 0, 0, 230}, {1.0f, 0, 0, 0, 0}});
    }

    // A reference to the application, so the builder must not outlive it.
    CGlintmoteApp& m_app;
    CMultiTexture* m_glow = nullptr;
    CMultiTexture* m_flame = nullptr;
    CMultiTexture* m_star = nullptr;
    CMultiTexture* m_streak = nullptr;
    CMultiTexture* m_snowflake = nullptr;
    CMultiTexture* m_smoke = nullptr;
};

}  // namespace

// The builder is a temporary that lives only for this call.
void BuildDefaultLibrary(CGlintmoteApp& app)
{
    CDefaultLibraryBuilder(app).Build();
}
