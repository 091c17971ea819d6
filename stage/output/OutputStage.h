#pragma once

// What Save Output needs of the stage view and of the user: the view's state and playback, the
// window around it, the two images of a painted frame, and the three option dialogs (the Qt
// dialogs in the program, scripted answers in tests).

#include <cstdint>
#include <functional>

#include "stage/painting/PaintPlan.h"

class CAviCompressOptions;
class CStageViewHost;
class CStageViewState;
class QWidget;
struct CAppSettings;
struct CAviFrameFormat;
struct CAviRememberedChoices;
struct COutputOptions;

class COutputStage
{
public:
    virtual ~COutputStage() = default;

    virtual CStageViewState& State() = 0;
    virtual CStageViewHost& Host() = 0;
    virtual void TogglePlayback() = 0;
    // Reads width x height pixels with their lower left corner at (x, y), in device pixels from
    // the client's lower left, bottom row first and rows packed: red, green, blue (3 bytes) or
    // red, green, blue, alpha (4) of the colour image, or the red byte (1) of the alpha image.
    // Only inside a paint, where the stage's context is current.
    virtual void ReadImage(PaintImage image, int x, int y, int width, int height, int bytesPerPixel,
                           std::uint8_t* pixels) = 0;
    // Runs the work once the paint under way is over: stopping playback shows the frame number,
    // which repaints the stage.
    virtual void RunAfterPaint(std::function<void()> work) = 0;
};

class COutputDialogs
{
public:
    virtual ~COutputDialogs() = default;

    // The TIF Image options; false on Cancel.
    virtual bool RunTifOptions(int& tifFormat) = 0;
    // The Output options; false on Cancel. Adjust Frame changes `settings`.
    virtual bool RunOutputOptions(COutputOptions& options, CAppSettings& settings) = 0;
    // The AVI Options, starting from the remembered choices; false on Cancel.
    virtual bool EditCompression(CAviCompressOptions& options, const CAviFrameFormat& format,
                                 const CAviRememberedChoices& remembered) = 0;
};

// The dialogs as the program shows them, over `parent`.
class CQtOutputDialogs final : public COutputDialogs
{
public:
    explicit CQtOutputDialogs(QWidget* parent) : m_parent(parent) {}

    bool RunTifOptions(int& tifFormat) override;
    bool RunOutputOptions(COutputOptions& options, CAppSettings& settings) override;
    bool EditCompression(CAviCompressOptions& options, const CAviFrameFormat& format,
                         const CAviRememberedChoices& remembered) override;

private:
    QWidget* m_parent;
};
