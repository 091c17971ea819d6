#pragma once

// The shapes of the default emitter library, drawn in code so that the library can be made
// without any picture files.

#include <memory>

class CMultiTexture;

// A round glow fading from an opaque centre (one alpha frame).
std::unique_ptr<CMultiTexture> MakeSoftGlowShape();
// A five-pointed star, white at the centre and gold at the tips (one colour frame).
std::unique_ptr<CMultiTexture> MakeStarShape();
// A thin horizontal streak for particles that point along their motion (one alpha frame).
std::unique_ptr<CMultiTexture> MakeStreakShape();
// A six-armed snowflake (one alpha frame).
std::unique_ptr<CMultiTexture> MakeSnowflakeShape();
// A grey puff of smoke that churns over four colour frames.
std::unique_ptr<CMultiTexture> MakeSmokePuffShape();
