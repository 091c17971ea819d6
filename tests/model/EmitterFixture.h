#pragma once

// A running application object with an empty library and a clock that stands still, which
// every emitter needs for its defaults.

#include <gtest/gtest.h>

#include <memory>

#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"

class EmitterFixture : public ::testing::Test
{
protected:
    static constexpr std::uint32_t kClockMs = 0x12345678;

    void SetUp() override
    {
        m_clock.Set(kClockMs);
        SetCurrentClock(&m_clock);
    }
    void TearDown() override { SetCurrentClock(nullptr); }

    // Appends a library folder with `typeCount` emitter types named "<folder>:<index>".
    CEmitterGroup& AddFolder(int typeCount)
    {
        auto folder = std::make_unique<CEmitterGroup>();
        const auto folderIndex = m_app.m_emitterFolders.size();
        for (int i = 0; i < typeCount; ++i)
        {
            folder->m_emitterTypes.push_back(std::make_unique<CEmitterType>());
            folder->m_emitterTypes.back()->m_name = std::to_string(folderIndex) + ":" + std::to_string(i);
        }
        m_app.m_emitterFolders.push_back(std::move(folder));
        return *m_app.m_emitterFolders.back();
    }

    CGlintmoteApp m_app;
    CManualClock m_clock;
};
