// The picture loader on bytes: the first input byte picks the format, as a file name's
// extension does, and the rest is the file. Every file either gives a picture of the size it
// describes or a CImageError; nothing else may come out.

#include <cstdint>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/Imaging.h"

namespace
{

constexpr int kFormatCount = static_cast<int>(EImageFormat::Cmp) + 1;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto format = static_cast<EImageFormat>(data[0] % kFormatCount);
    const std::vector<std::uint8_t> file = FuzzInputBytes(data + 1, size - 1);

    try
    {
        InspectImage(file, format);
    }
    catch (const CImageError&)
    {
    }

    try
    {
        const CLoadedImage loaded = DecodeImage(file, format);
        FuzzCheck(loaded.image.Width() == loaded.info.width && loaded.image.Height() == loaded.info.height,
                  "a decoded picture has another size than its description");
        FuzzCheck(loaded.image.Width() > 0 && loaded.image.Height() > 0, "a decoded picture is empty");
    }
    catch (const CImageError&)
    {
    }
    return 0;
}
