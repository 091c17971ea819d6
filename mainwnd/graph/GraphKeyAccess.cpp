/*
 * Reads and writes one key of a CGraphKeys variant, whatever track class it holds, by visiting the
 * variant and choosing at compile time which members the key class has. WithKey does the shared
 * bounds check, so every getter returns 0 and every setter does nothing for an empty variant, a
 * null track or an index outside the track. Over-life keys are the only ones without a frame and
 * the only ones with a position; only CDataKey and over-life keys carry a value.
 */
#include "mainwnd/graph/GraphKeyAccess.h"

#include <cstddef>
#include <type_traits>

namespace
{

// Key classes are told apart by type alone: every key class but CDataOverLifeKey has m_frame.
template <class Key>
constexpr bool kHasFrame = !std::is_same_v<Key, CDataOverLifeKey>;
template <class Key>
constexpr bool kHasValue = std::is_same_v<Key, CDataKey> || std::is_same_v<Key, CDataOverLifeKey>;

// Calls `f` with the key at `index` of the target's track; nothing for an index outside it.
template <class Function>
void WithKey(const CGraphKeys& keys, int index, Function f)
{
    std::visit(
        [&](const auto& alternative) {
            // The monostate alternative (no target) is dropped at compile time; a null track
            // pointer is dropped at run time below.
            if constexpr (!std::is_same_v<std::decay_t<decltype(alternative)>, std::monostate>)
            {
                // Elements are dereferenced once more, so the track holds pointers or pointer-like
                // handles to its keys.
                if (alternative && index >= 0 && index < static_cast<int>(alternative->size()))
                    f(*(*alternative)[static_cast<std::size_t>(index)]);
            }
        },
        keys);
}

} // namespace

int GraphKeyCount(const CGraphKeys& keys)
{
    return std::visit(
        [](const auto& alternative) -> int {
            if constexpr (std::is_same_v<std::decay_t<decltype(alternative)>, std::monostate>)
                return 0;
            else
                return alternative ? static_cast<int>(alternative->size()) : 0;
        },
        keys);
}

int GraphKeyFrame(const CGraphKeys& keys, int index)
{
    // Stays 0 for an over-life key or an index out of range.
    int frame = 0;
    WithKey(keys, index, [&](auto& key) {
        if constexpr (kHasFrame<std::decay_t<decltype(key)>>)
            frame = key.m_frame;
    });
    return frame;
}

void SetGraphKeyFrame(const CGraphKeys& keys, int index, int frame)
{
    WithKey(keys, index, [&](auto& key) {
        if constexpr (kHasFrame<std::decay_t<decltype(key)>>)
            key.m_frame = frame;
    });
}

float GraphKeyValue(const CGraphKeys& keys, int index)
{
    // Stays 0 for position and point keys, which have no value.
    float value = 0.0f;
    WithKey(keys, index, [&](auto& key) {
        if constexpr (kHasValue<std::decay_t<decltype(key)>>)
            value = key.m_value;
    });
    return value;
}

void SetGraphKeyValue(const CGraphKeys& keys, int index, float value)
{
    WithKey(keys, index, [&](auto& key) {
        if constexpr (kHasValue<std::decay_t<decltype(key)>>)
            key.m_value = value;
    });
}

float GraphKeyPosition(const CGraphKeys& keys, int index)
{
    float position = 0.0f;
    WithKey(keys, index, [&](auto& key) {
        if constexpr (!kHasFrame<std::decay_t<decltype(key)>>)
            position = key.m_position;
    });
    return position;
}

void SetGraphKeyPosition(const CGraphKeys& keys, int index, float position)
{
    WithKey(keys, index, [&](auto& key) {
        if constexpr (!kHasFrame<std::decay_t<decltype(key)>>)
            key.m_position = position;
    });
}

// Does its own bounds check instead of using WithKey because erasing needs the container, not the
// key; an out-of-range index erases nothing.
void EraseGraphKey(const CGraphKeys& keys, int index)
{
    std::visit(
        [index](const auto& alternative) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(alternative)>, std::monostate>)
            {
                if (alternative && index >= 0 && index < static_cast<int>(alternative->size()))
                    alternative->erase(alternative->begin() + index);
            }
        },
        keys);
}
