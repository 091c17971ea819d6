#pragma once

// The shapes of the default emitter library, drawn in code so that the library can be made
// without any picture files.

#include <memory>

class CMultiTexture;

// A round glow fading from an opaque centre (one alpha frame).
std::unique_ptr<CMultiTexture> MakeSoftGlowShape();
// An upright tongue of flame, round at the bottom and pointed at the top (one alpha frame).
std::unique_ptr<CMultiTexture> MakeFlameShape();
// A five-pointed star with a solid centre (one alpha frame), coloured by its particles.
std::unique_ptr<CMultiTexture> MakeStarShape();
// A thin horizontal streak for particles that point along their motion (one alpha frame).
std::unique_ptr<CMultiTexture> MakeStreakShape();
// A six-armed snowflake (one alpha frame).
std::unique_ptr<CMultiTexture> MakeSnowflakeShape();
// A grey puff of smoke that churns over four colour frames.
std::unique_ptr<CMultiTexture> MakeSmokePuffShape();
