// The layers pane's Transparency command: the Image Transparency dialog on a layer's background.

#include "mainwnd/dialogs/ImageTransparencyDlg.h"
#include "mainwnd/frame/LayersPaneLink.h"
#include "mainwnd/frame/MainFrame.h"
#include "model/layers/Layer.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageOperations.h"
#include "platform/imaging/Imaging.h"
#include "stage/backgrounds/StageCrop.h"
#include "stage/view/GlintmoteView.h"

namespace
{
// The background in memory as the stage shows it; empty when its pixels do not fill its size.
CImage LayerBackgroundImage(const CLayer& layer)
{
    // Four bytes per pixel, with negative sizes clamped to 0: a 3×2 image needs 24 bytes. A zero
    // size or a short buffer yields an empty image rather than reading past the data.
    const std::size_t needed =
        static_cast<std::size_t>(std::max(layer.m_imageWidth, 0)) * static_cast<std::size_t>(std::max(layer.m_imageHeight, 0)) * 4;
    if (needed == 0 || layer.m_imagePixels.size() < needed)
        return {};
    return ImageFromBottomUpRows(layer.m_imageWidth, layer.m_imageHeight, layer.m_imagePixels.data());
}
} // namespace

bool CLayersPaneLink::EditTransparency(CLayer& layer)
{
    // Left empty for a layer played from an AVI reader or one with a negative image index, so the
    // dialog receives no reload function.
    std::function<std::optional<CImage>()> reload;
    if (!layer.m_aviReader && layer.m_imageIndex >= 0)
    {
        const std::string path = layer.BackgroundFilePath(static_cast<std::size_t>(layer.m_imageIndex));
        const int stageWidth = m_view.Content().m_stageWidth;
        const int stageHeight = m_view.Content().m_stageHeight;
        // Path and stage size are copied into the lambda, so it depends on neither the layer nor
        // the view. It reloads the file, crops it as StageCropRect computes for the stage, and
        // gives nullopt on a CImageError.
        reload = [path, stageWidth, stageHeight]() -> std::optional<CImage> {
            try
            {
                const CImage picture = LoadImage(path).image;
                return CroppedImage(picture, StageCropRect(picture.Width(), picture.Height(), stageWidth, stageHeight));
            }
            catch (const CImageError&)
            {
                return std::nullopt;
            }
        };
    }
    CImageTransparencyDlg dialog(layer, LayerBackgroundImage(layer), std::move(reload), &m_frame);
    // A rejected dialog leaves the layer's keys untouched and returns false.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CopyTransparencyKeysToLayer(dialog.Keys(), layer);
    return true;
}
