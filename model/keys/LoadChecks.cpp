/*
 * Archive exchanges that check values while loading. Writing stores each value as it is held, with
 * no check or clamp.
 */
#include "model/keys/LoadChecks.h"

#include <algorithm>
#include <cmath>

void ExchangeInRange(CArchive& ar, float& value, CValueRange range, const char* what)
{
    ExchangeFinite(ar, value, what);
    // Clamping happens only on loading, after the finite check, so a NaN never reaches std::clamp.
    if (ar.IsLoading())
        value = std::clamp(value, range.low, range.high);
}

void ExchangeInRange(CArchive& ar, int& value, int low, int high)
{
    ar.Exchange(value);
    if (ar.IsLoading())
        value = std::clamp(value, low, high);
}

void ExchangeFinite(CArchive& ar, float& value, const char* what)
{
    // The offset is taken before reading, so the error points at the start of the bad value.
    const std::uint64_t at = ar.Position();
    ar.Exchange(value);
    if (ar.IsLoading() && !std::isfinite(value))
        CArchive::Fail(CArchiveError::Kind::BadValue, std::string(what) + " is not a finite number", at);
}

void ExchangeKeyFrame(CArchive& ar, int& frame)
{
    const std::uint64_t at = ar.Position();
    ar.Exchange(frame);
    // Out-of-range frames are refused rather than clamped, since clamping could put two keys at
    // one frame.
    if (ar.IsLoading() && (frame < -kMaxKeyFrame || frame > kMaxKeyFrame))
    {
        CArchive::Fail(CArchiveError::Kind::BadValue,
                       "key frame " + std::to_string(frame) + " is outside " + std::to_string(-kMaxKeyFrame) + ".." +
                           std::to_string(kMaxKeyFrame),
                       at);
    }
}
