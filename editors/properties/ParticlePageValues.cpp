/*
 * Converts between slider positions and stored particle-type values. For example, frame delay 5
 * shows at position 15, and attach amount 0.3 at position 3; both positions convert back to those
 * values.
 */
#include "editors/properties/ParticlePageValues.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kFrameSpeedOff = 1;
constexpr int kFrameSpeedFast = 20;

} // namespace

int FrameSpeedPosition(int frameDelay)
{
    return frameDelay == -1 ? kFrameSpeedOff : kFrameSpeedFast - frameDelay;
}

int FrameDelayFromPosition(int position)
{
    return position == kFrameSpeedOff ? -1 : kFrameSpeedFast - position;
}

int AttachPosition(float attachAmount)
{
    return static_cast<int>(std::lround(static_cast<double>(attachAmount) * 10.0));
}

float AttachAmountFromPosition(int position)
{
    return static_cast<float>(position * 0.1);
}

int ClampAngle(int degrees)
{
    return std::clamp(degrees, 0, 359);
}
