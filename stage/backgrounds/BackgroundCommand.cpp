#include "stage/backgrounds/BackgroundCommand.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <vector>

#include "model/layers/Blocker.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieReader.h"
#include "platform/files/ProgramFolder.h"
#include "stage/backgrounds/ImageSequence.h"
#include "stage/backgrounds/LayerThumbnail.h"
#include "stage/view/StageFileFilters.h"

namespace
{

struct CChosenFile
{
    std::string folder;
    std::string name;
    std::string extension;  // after the last '.', without it
};

CChosenFile SplitChosenPath(const std::string& path)
{
    CChosenFile file;
    const std::size_t slash = path.rfind('/');
    file.folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    file.name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.name.rfind('.');
    file.extension = dot == std::string::npos ? std::string() : file.name.substr(dot + 1);
    return file;
}

// "avi" in any case of letters: "CLIP.AVI" is a movie too.
bool IsMovieExtension(std::string extension)
{
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "avi";
}

// Everything of the layer's background goes: pixels, thumbnail, scaled copy, tile textures, the
// movie with its sound (the file is closed, so the layer is no longer a sound source) and the
// file names.
void ClearBackground(CLayer& layer, CBackgroundStageHooks& hooks)
{
    layer.FreeBackgroundImage();
    layer.m_combinedPixels.clear();
    layer.m_combinedWidth = 0;
    layer.m_combinedHeight = 0;
    layer.m_scaledPixels.clear();
    layer.m_scaledWidth = 0;
    layer.m_scaledHeight = 0;
    hooks.FreeBackgroundTextures(layer);
    layer.m_aviReader.reset();
    layer.m_imageFiles.clear();
    layer.m_imageFolder.clear();
    layer.m_imageCount = 0;
    layer.m_imageIndex = -1;
    layer.m_colorKeysOn = 0;
    layer.m_showBackground = 0;
    layer.m_imageHasAlpha = 0;
    layer.m_useImageAlpha = 0;
}

enum class EEditOutcome
{
    Finished,  // Cancel, or OK without Remove or Replace
    Removed,
    Replacing,
};

// The Background Image dialog for a layer that has a background. After Replace the layer keeps
// its background, start frame and hold flag until a new file has been chosen and read: `replacing`
// holds the start frame and hold flag chosen for the new one.
EEditOutcome EditCurrentBackground(CLayer& layer, CBackgroundDialogs& dialogs, CBackgroundStageHooks& hooks,
                                   std::optional<CBackgroundImageChoice>& replacing)
{
    CBackgroundImageSettings current;
    if (!layer.m_imageFiles.empty())
        current.currentPath = JoinFolder(layer.m_imageFolder, layer.m_imageFiles.front());
    current.startFrame = layer.m_imageStartFrame;
    current.holdLastImage = layer.m_holdLastImage != 0;
    const std::optional<CBackgroundImageChoice> choice = dialogs.EditBackground(current);
    if (!choice)
        return EEditOutcome::Finished;
    if (choice->action == CBackgroundImageChoice::EAction::Replace)
    {
        replacing = choice;
        return EEditOutcome::Replacing;
    }
    layer.m_imageStartFrame = choice->startFrame;
    layer.m_holdLastImage = choice->holdLastImage ? 1 : 0;
    hooks.SetModified();
    if (choice->action == CBackgroundImageChoice::EAction::Keep)
        return EEditOutcome::Finished;
    ClearBackground(layer, hooks);
    return EEditOutcome::Removed;
}

// A chosen background file as it was read, before it becomes a layer's.
struct CNewBackground
{
    std::string folder;
    std::vector<std::string> files;
    int imageCount = 0;
    int imageIndex = -1;
    bool hasAlpha = false;
    std::unique_ptr<CMovieReader> movie;
};

void TakeMovie(CNewBackground& background, const std::string& path, const CChosenFile& file, int projectRate)
{
    auto reader = std::make_unique<CMovieReader>();
    if (!reader->Open(path))
    {
        CurrentUi().ShowMessage("Error initializing AVI.");
        background.imageCount = 0;
        return;
    }
    const int movieRate = WholeFramesPerSecond(reader->FrameRate());
    if (movieRate != projectRate)
        CurrentUi().ShowMessage("The framerate of this AVI (" + std::to_string(movieRate) +
                                " fps) is not\nthe same as the project framerate (" + std::to_string(projectRate) +
                                " fps).\n\nThe AVI will still be used, but results may\nnot be what you intended.");
    background.files = {file.name};
    background.imageIndex = 0;
    background.movie = std::move(reader);
}

void TakePictures(CNewBackground& background, const CChosenFile& file)
{
    std::vector<std::string> sequence = FindNumberedSequence(file.folder, file.name);
    if (sequence.size() > 1 &&
        CurrentUi().AskYesNo(file.name + "  appears to be part of\na sequence of  " + std::to_string(sequence.size()) +
                             "  files.\n\nDo you want to use\nthe sequence?") == Answer::Yes)
        background.files = std::move(sequence);
    else
        background.files = {file.name};
    background.imageCount = static_cast<int>(background.files.size());
}

// The chosen file as a background: a movie, a picture or a sequence; no files when the movie
// does not open.
CNewBackground TakeBackgroundFile(const std::string& path, int projectRate)
{
    const CChosenFile file = SplitChosenPath(path);
    CNewBackground background;
    background.folder = file.folder;
    background.imageCount = 1;
    if (IsMovieExtension(file.extension))
        TakeMovie(background, path, file, projectRate);
    else
        TakePictures(background, file);
    return background;
}

// The old background (if any) goes, the new one takes its place and is shown.
void PutNewBackground(CLayer& layer, CNewBackground& background, CBackgroundStageHooks& hooks)
{
    if (layer.m_imageCount != 0)
        ClearBackground(layer, hooks);
    layer.m_imageFolder = background.folder;
    layer.m_imageFiles = std::move(background.files);
    layer.m_imageCount = background.imageCount;
    layer.m_imageIndex = background.imageIndex;
    layer.m_aviReader = std::move(background.movie);
    layer.m_showBackground = 1;
    layer.m_imageHasAlpha = background.hasAlpha ? 1 : 0;
}

struct CPictureSize
{
    int width = 0;
    int height = 0;
};

// What the user is told of a picture file whose description cannot be read: a format we do not
// read is unsupported; a file of a format we read is damaged or unreadable, for the reason given.
std::string UnreadablePictureText(const std::string& path, const CImageError& error)
{
    if (error.kind() == CImageError::Kind::UnknownFormat || error.kind() == CImageError::Kind::UnsupportedFormat)
        return "Unsupported file format.";
    return "Error loading: " + path + "\n\n" + error.what();
}

// The background's size. Throws CImageError when the picture file cannot be read.
CPictureSize BackgroundSize(CNewBackground& background, const std::string& path)
{
    if (background.movie)
        return CPictureSize{background.movie->Width(), background.movie->Height()};
    const CImageFileInfo info = ReadImageInfo(path);
    background.hasAlpha = info.bitsPerPixel == 32;
    return CPictureSize{info.width, info.height};
}

// Offers the stage the picture's size. True when the stage took it.
bool OfferPictureSize(CStageContent& stage, const CPictureSize& size, CBackgroundStageHooks& hooks)
{
    if (size.width == stage.m_stageWidth && size.height == stage.m_stageHeight)
        return false;
    if (CurrentUi().AskYesNo("Image is not the same size as the stage.\nMake stage same size as image?") != Answer::Yes)
        return false;
    stage.m_stageWidth = std::clamp(size.width, CGlintmoteDoc::kMinStageSide, CGlintmoteDoc::kMaxStageSide);
    stage.m_stageHeight = std::clamp(size.height, CGlintmoteDoc::kMinStageSide, CGlintmoteDoc::kMaxStageSide);
    hooks.StageResized();
    for (auto& layer : stage.m_layers)
        if (layer->m_imageLoaded)
            layer->m_alphaModeChanged = 1;
    return true;
}

struct CReplaceResult
{
    bool replaced = false;
    bool stageResized = false;
};

// The Open dialog until a usable file is chosen or the user cancels. The layer's background is
// replaced only by a file that was read; a Cancel, or a movie that does not open, leaves it as
// it was.
CReplaceResult ChooseNewBackground(CStageContent& stage, CLayer& layer, CBackgroundDialogs& dialogs,
                                   CBackgroundStageHooks& hooks)
{
    CFileDialogOptions options;
    options.title = "Open";
    options.filter = kBackgroundOpenFilter;
    options.defaultExtension = kBackgroundOpenExtensions;
    for (;;)
    {
        const std::optional<std::string> path = dialogs.ChooseBackgroundFile(options);
        if (!path)
            return {};
        CNewBackground background = TakeBackgroundFile(*path, layer.m_app->m_frameRate);
        if (background.imageCount == 0)
            return {};
        CPictureSize size;
        try
        {
            size = BackgroundSize(background, *path);
        }
        catch (const CImageError& error)
        {
            CurrentUi().ShowMessage(UnreadablePictureText(*path, error));
            continue;
        }
        hooks.SetModified();
        PutNewBackground(layer, background, hooks);
        return {true, OfferPictureSize(stage, size, hooks)};
    }
}

void RechooseBlockerBackgrounds(CStageContent& stage)
{
    for (std::size_t index = 0; index < stage.m_layers.size(); ++index)
        for (auto& blocker : stage.m_layers[index]->m_blockers)
        {
            blocker->ChooseBackgroundLayer(stage.m_layers, static_cast<int>(index));
            blocker->m_needsRebuild = 1;
        }
}

} // namespace

int WholeFramesPerSecond(double rate)
{
    if (!(rate >= 0.0 && rate < static_cast<double>(INT_MAX)))
        return 0;
    return static_cast<int>(rate);
}

void LoadLayerBackground(CStageContent& stage, CBackgroundDialogs& dialogs, CBackgroundStageHooks& hooks)
{
    if (stage.m_currentLayer < 0 || stage.m_currentLayer >= static_cast<int>(stage.m_layers.size()))
        return;
    CLayer& layer = *stage.m_layers[stage.m_currentLayer];
    EEditOutcome outcome = EEditOutcome::Replacing;
    std::optional<CBackgroundImageChoice> replacing;
    if (layer.m_imageCount != 0)
        outcome = EditCurrentBackground(layer, dialogs, hooks, replacing);
    if (outcome == EEditOutcome::Finished)
        return;
    bool stageResized = false;
    if (outcome == EEditOutcome::Replacing)
    {
        const CReplaceResult result = ChooseNewBackground(stage, layer, dialogs, hooks);
        if (!result.replaced)
            return;
        stageResized = result.stageResized;
        if (replacing)
        {
            layer.m_imageStartFrame = replacing->startFrame;
            layer.m_holdLastImage = replacing->holdLastImage ? 1 : 0;
        }
    }

    RechooseBlockerBackgrounds(stage);
    hooks.RepaintWithNewBackgrounds();
    if (stageResized)
        for (auto& other : stage.m_layers)
            if (other->m_imageLoaded)
                BuildLayerThumbnail(nullptr, *other, stage.m_stageWidth, stage.m_stageHeight);
    hooks.InvalidateLayersPane();
}
