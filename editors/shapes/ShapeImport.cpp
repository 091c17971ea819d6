/*
 * Runs a shape import as a chain of steps. It opens the source and reads the first frame, shows
 * the options dialog on that frame, and asks for a frame stride. It then checks the estimated
 * memory and converts the kept frames one by one. Any step can end the import with nothing
 * returned, either on a cancel or after a message. Conversion errors are carried out in a string
 * and shown only after the progress dialog is gone.
 */
#include "editors/shapes/ShapeImport.h"

#include <QApplication>
#include <QProgressDialog>

#include "editors/shapes/ShapeImportDlg.h"
#include "editors/shapes/ShapeImportMemory.h"
#include "editors/shapes/ShapeImportSource.h"
#include "mainwnd/dialogs/MovieFramesDlg.h"
#include "platform/imaging/ImageError.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WaitCursor.h"

namespace
{
// The frames kept: one dialog for more than one frame. Nothing on Cancel.
std::optional<int> ChooseStride(QWidget* parent, const CShapeImportSource& source, const CShapeImportChoices& choices)
{
    // A source of one frame keeps that frame and shows no dialog.
    if (source.FrameCount() <= 1)
        return 1;
    CMovieFramesDlg dialog(parent);
    dialog.m_frameCount = source.FrameCount();
    dialog.m_bytesPerFrame = EstimatedBytesPerFrame(choices);
    dialog.m_isMovie = source.IsMovie() ? 1 : 0;
    dialog.Initialise();
    // A cancel here ends the whole import, and the options already chosen are dropped.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_stride;
}

// Appends frame `index`; otherwise returns the message for the user.
std::string ConvertFrame(CShapeImportSource& source, int index, const CShapeImportChoices& choices,
                         std::vector<std::unique_ptr<CTexture>>& frames)
{
    CImage picture;
    // A read failure passes on the source's own error text. A picture that cannot be converted
    // gets a message for that frame, and running out of memory gets a fixed one.
    if (!source.ReadFrame(index, picture))
        return source.Error();
    try
    {
        // Only a successful conversion appends, so frames stays in kept order with no gaps.
        frames.push_back(ConvertPictureToFrame(picture, choices));
    }
    catch (const CImageError&)
    {
        return source.UnusableFrameText(index);
    }
    catch (const std::bad_alloc&)
    {
        return "Out of Memory";
    }
    return {};
}

// The kept frames, or nothing when the user cancelled or a frame failed; `failure` then holds the
// message, shown by the caller once the progress dialog is gone so that nothing hides it.
std::optional<std::vector<std::unique_ptr<CTexture>>> ConvertFrames(QWidget* parent, CShapeImportSource& source,
                                                                    const CShapeImportChoices& choices, int stride,
                                                                    std::string& failure)
{
    std::vector<std::unique_ptr<CTexture>> frames;
    const int count = KeptFrameCount(source.FrameCount(), stride);
    // One kept frame gets a wait cursor instead of a progress dialog.
    if (count == 1)
    {
        CWaitCursor wait;
        failure = ConvertFrame(source, 0, choices, frames);
        if (!failure.empty())
            return std::nullopt;
        return frames;
    }
    QProgressDialog progress(QStringLiteral("Importing frames"), QStringLiteral("Cancel"), 0, count, parent);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog is shown at once and is window-modal, so its setValue calls let the Cancel button
    // work between frames while the parent stays blocked.
    progress.setMinimumDuration(0);
    for (int kept = 0; kept < count; ++kept)
    {
        progress.setLabelText(QStringLiteral("Frame %1 of %2").arg(kept + 1).arg(count));
        progress.setValue(kept);
        // Cancel is checked before each frame, so a conversion already running finishes first. A
        // cancel returns nothing with failure left empty, so no message is shown.
        if (progress.wasCanceled())
            return std::nullopt;
        // Kept frame k is source frame k·stride; with stride 3 and 10 kept frames, those are 0, 3,
        // ... 27.
        failure = ConvertFrame(source, kept * stride, choices, frames);
        if (!failure.empty())
            return std::nullopt;
    }
    progress.setValue(count);
    return frames;
}
} // namespace

std::optional<std::vector<std::unique_ptr<CTexture>>> ImportShapeFrames(QWidget* parent,
                                                                        const CShapeImportRequest& request)
{
    CShapeImportSource source;
    CImage first;
    // The first frame is read here only to size and preview the options dialog; ConvertFrames
    // reads it again by index.
    if (!source.Open(request.files, request.isMovie) || !source.ReadFrame(0, first))
    {
        CurrentUi().ShowMessage(source.Error());
        return std::nullopt;
    }
    CShapeImportDlg options(parent);
    options.m_shapeWidth = first.Width();
    options.m_shapeHeight = first.Height();
    options.m_imageHasAlpha = source.HasAlpha() ? 1 : 0;
    options.m_maxTextureSize = request.maxTextureSize;
    // first is moved into the dialog, which is why its width and height are read before this call.
    options.Initialise(std::move(first));
    if (options.exec() != QDialog::Accepted)
        return std::nullopt;
    const CShapeImportChoices choices = options.Choices();
    const std::optional<int> stride = ChooseStride(parent, source, choices);
    if (!stride)
        return std::nullopt;
    // The estimate uses the chosen options and the number of frames left after the stride, so it
    // is checked before any conversion starts.
    const std::uint64_t needed =
        ImportBytes(EstimatedBytesPerFrame(choices), KeptFrameCount(source.FrameCount(), *stride));
    const std::optional<std::uint64_t> available =
        request.availableMemory ? request.availableMemory() : std::nullopt;
    if (const auto refusal = ImportMemoryRefusal(needed, available))
    {
        CurrentUi().ShowMessage(*refusal);
        return std::nullopt;
    }
    std::string failure;
    auto frames = ConvertFrames(parent, source, choices, *stride, failure);
    // Shown here, after ConvertFrames has closed its progress dialog. After a cancel failure is
    // empty and nothing is shown.
    if (!failure.empty())
        CurrentUi().ShowMessage(failure);
    return frames;
}
