/*
 * Works out the bytes an import's frames need, and refuses the import with a message in kilobytes
 * when that is more than the memory reported free.
 */
#include "editors/shapes/ShapeImportMemory.h"

std::uint64_t ImportBytes(int bytesPerFrame, int frameCount)
{
    if (bytesPerFrame <= 0 || frameCount <= 0)
        return 0;
    // Both values are widened before multiplying, so large totals do not overflow int.
    return static_cast<std::uint64_t>(bytesPerFrame) * static_cast<std::uint64_t>(frameCount);
}

std::optional<std::string> ImportMemoryRefusal(std::uint64_t needed, std::optional<std::uint64_t> available)
{
    if (!available || needed <= *available)
        return std::nullopt;
    // Both figures are divided by 1024 and rounded down.
    return "Not enough memory to import this shape.\n\nIts frames need " + std::to_string(needed / 1024) +
           " KB, and " + std::to_string(*available / 1024) +
           " KB are available.\nChoose a smaller shape size or skip frames.";
}
