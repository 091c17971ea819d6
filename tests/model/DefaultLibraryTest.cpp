// The default library's settings: whoever opens one of its emitters to learn from it finds no
// setting that the simulation or the drawing passes over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/drawing/MultiTexture.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "res/defaultlibrary/DefaultLibrary.h"

namespace {

// One check on an emitter and its type: doesNothing returns true when the setting is set while the
// other settings leave it no effect, and setting is the text reported for it.
struct CEmitterRule
{
    const char* setting;
    std::function<bool(const CEmitter&, const CEmitterType&)> doesNothing;
};

struct CParticleTypeRule
{
    const char* setting;
    std::function<bool(const CEmParticleType&)> doesNothing;
};

// The shapes on which the third rule lets In or Out stand alone; on any other shape, clearing
// either of them is reported.
bool OnLineOrEllipse(const CEmitter& emitter)
{
    return emitter.m_shape == EMITTER_SHAPE_LINE || emitter.m_shape == EMITTER_SHAPE_ELLIPSE;
}

const std::vector<CEmitterRule> kEmitterRules = {
    {"oldest in front without keep in order",
     [](const CEmitter&, const CEmitterType& type) { return type.m_oldestInFront != 0 && type.m_keepInOrder == 0; }},
    {"rows of emission points on another shape than an area",
     [](const CEmitter& e, const CEmitterType&) { return e.m_emitAtPointsRows != 0 && e.m_shape != EMITTER_SHAPE_AREA; }},
    {"In or Out alone on a point or an area",
     [](const CEmitter& e, const CEmitterType&) { return !OnLineOrEllipse(e) && (e.m_emitIn == 0 || e.m_emitOut == 0); }},
    // A full circle of directions leaves nothing for the angle to turn or In and Out to choose.
    {"an emission angle under a range of 360",
     [](const CEmitter& e, const CEmitterType&) { return e.m_emissionRange >= 360.0f && e.m_emissionAngle != 0.0f; }},
    {"In or Out alone under a range of 360",
     [](const CEmitter& e, const CEmitterType&) {
         // For example, a range of 360 with m_emitIn 1 and m_emitOut 0 is reported, whatever the
         // shape.
         return e.m_emissionRange >= 360.0f && (e.m_emitIn == 0 || e.m_emitOut == 0);
     }},
};

// An attach amount counts as set when it differs from 1.0f, so 1.0f on an unattached particle
// passes.
const std::vector<CParticleTypeRule> kParticleTypeRules = {
    {"an align offset without Align to Motion",
     [](const CEmParticleType& t) { return t.m_alignOffset != 0 && t.m_alignToMotion == 0; }},
    {"a specified angle while the angle is random or aligned",
     [](const CEmParticleType& t) { return t.m_specifiedAngle != 0 && (t.m_randomAngle != 0 || t.m_alignToMotion != 0); }},
    {"an attach amount on a particle that is not attached",
     [](const CEmParticleType& t) { return t.m_attachAmount != 1.0f && t.m_attached == 0; }},
    {"frame speed or random start frame on a shape of one frame",
     [](const CEmParticleType& t) {
         // A particle type with no shape is never reported here; a shape with zero or one frames
         // is.
         return (t.m_frameDelay != 0 || t.m_randomStartFrame != 0) && t.m_shape != nullptr &&
                t.m_shape->m_frames.size() < 2;
     }},
};

TEST(DefaultLibraryTest, NoEmitterCarriesASettingThatDoesNothing)
{
    CGlintmoteApp app;
    // A fresh app holds only what BuildDefaultLibrary puts in its folders.
    BuildDefaultLibrary(app);

    std::vector<std::string> found;
    for (const auto& folder : app.m_emitterFolders)
    {
        for (std::size_t i = 0; i < folder->m_emitters.size(); ++i)
        {
            const CEmitter& emitter = *folder->m_emitters[i];
            // The type at the same index belongs to the emitter; at() throws if a folder holds
            // fewer types than emitters, which fails the test.
            const CEmitterType& type = *folder->m_emitterTypes.at(i);
            for (const CEmitterRule& rule : kEmitterRules)
                if (rule.doesNothing(emitter, type))
                    found.push_back(emitter.m_name + ": " + rule.setting);
            // Every particle type of the emitter's type meets every particle-type rule, and each
            // finding names the emitter and the particle type.
            for (const auto& particleType : type.m_particleTypes)
                for (const CParticleTypeRule& rule : kParticleTypeRules)
                    if (rule.doesNothing(*particleType))
                        found.push_back(emitter.m_name + " / " + particleType->m_name + ": " + rule.setting);
        }
    }
    // Findings are gathered first, so one failure lists every emitter and setting at once.
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
