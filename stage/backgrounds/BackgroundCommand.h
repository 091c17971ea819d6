#pragma once

// The layer-background command: choosing, replacing or removing the current layer's background
// (one picture, a numbered picture sequence or an AVI movie) through the Background Image dialog
// and the Open dialog with a preview. Questions and messages go through CurrentUi().

#include <optional>
#include <string>

#include "platform/ui/Ui.h"

class CLayer;
struct CStageContent;

// What the Background Image dialog shows of a layer's background.
struct CBackgroundImageSettings
{
    std::string currentPath;
    int startFrame = 0;  // project frame, counted from 0
    bool holdLastImage = true;
};

// The Background Image dialog's result after OK.
struct CBackgroundImageChoice
{
    enum class EAction
    {
        Keep,     // OK: only the start frame and the hold flag changed
        Remove,
        Replace,
    };

    EAction action = EAction::Keep;
    int startFrame = 0;
    bool holdLastImage = true;
};

// The command's two dialogs; nothing comes back on Cancel.
class CBackgroundDialogs
{
public:
    virtual ~CBackgroundDialogs() = default;
    virtual std::optional<CBackgroundImageChoice> EditBackground(const CBackgroundImageSettings& current) = 0;
    virtual std::optional<std::string> ChooseBackgroundFile(const CFileDialogOptions& options) = 0;
};

// What the stage view does for the command.
class CBackgroundStageHooks
{
public:
    virtual ~CBackgroundStageHooks() = default;
    virtual void SetModified() = 0;
    // Deletes the layer's tile textures (with the stage's OpenGL context current) and empties
    // m_textureNames.
    virtual void FreeBackgroundTextures(CLayer& layer) = 0;
    // The stage content holds a new stage size: the projection and the stage's place follow it.
    virtual void StageResized() = 0;
    // Marks the backgrounds for refreshing and the stage for a full redraw, and repaints it at
    // once: the paint loads the new background's frame.
    virtual void RepaintWithNewBackgrounds() = 0;
    virtual void InvalidateLayersPane() = 0;
};

// The command for the stage's current layer. With a background, the Background Image dialog
// comes first: OK keeps it with the new start frame and hold flag, Remove takes it away, Replace
// goes on to the Open dialog. The background (with its start frame and hold flag) is replaced
// only by a file that was chosen and read: a Cancel, or a movie that does not open, leaves the
// layer as it was, and a picture file that cannot be read brings the Open dialog back after a
// message: "Unsupported file format." for a format we do not read, else "Error loading: " with
// the path and the reason the file is damaged or unreadable.
void LoadLayerBackground(CStageContent& stage, CBackgroundDialogs& dialogs, CBackgroundStageHooks& hooks);

// A movie's rate as whole frames per second; 0 for a rate that is no number of frames (a
// movie whose time scale is 0 declares none).
int WholeFramesPerSecond(double rate);
