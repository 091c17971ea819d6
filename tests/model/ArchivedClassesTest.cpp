#include <gtest/gtest.h>

#include <string>

#include "model/ArchivedClasses.h"
#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"

namespace {

// Every class that a project or library file may name, with the schema it writes.
TEST(ArchivedClassesTest, RegistrationMakesEveryClassOfTheFilesKnown)
{
    RegisterArchivedClasses();
    // Emitters take their defaults from the running application.
    CGlintmoteApp app;
    const struct
    {
        const char* name;
        std::uint16_t schema;
    } classes[] = {
        {"CTextureGroup", 2}, {"CMultiTexture", 1},   {"CTexture", 2},       {"CEmitterGroup", 2},
        {"CEmitterType", 3},  {"CEmParticleType", 20}, {"CParticleGroup", 1}, {"CParticleType", 3},
        {"CLayer", 12},       {"CEmitter", 19},        {"CDeflector", 4},     {"CBlocker", 5},
        {"CEPoint", 3},       {"CKey", 2},             {"CPointKey", 1},      {"CDataKey", 1},
        {"CDataOverLifeKey", 1}, {"CColorPoint", 1},   {"CAlphaPoint", 1},
    };
    for (const auto& c : classes)
    {
        const CClassInfo* info = CClassInfo::Find(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->name(), c.name);
        EXPECT_EQ(info->schema(), c.schema) << c.name;
        // Reading makes objects of the class the file names, not of another.
        EXPECT_EQ(&info->Create()->GetClassInfo(), info) << c.name;
    }
}

}  // namespace
