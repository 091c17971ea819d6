// Loading a background frame into a layer: picture files cut to the stage, and movie frames by
// project frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "BackgroundFiles.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "platform/imaging/ImageOperations.h"
#include "platform/movie/MovieReader.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "stage/backgrounds/BackgroundFrames.h"

namespace
{

// Fixture for loading one background frame into a layer. The stage is 4 x 2, and the context's
// callbacks record each tile build and each unreadable frame so that tests can check them. Files
// live in a temporary folder.
class BackgroundFramesTest : public ::testing::Test
{
protected:
    BackgroundFramesTest()
    {
        // At 4 x 2, the 6 x 4 picture in the first test is larger than the stage in both
        // directions, so it has to be cut.
        m_context.stageWidth = 4;
        m_context.stageHeight = 2;
        // Each layer passed to the tile callback is kept. Every test that checks the count expects
        // one entry per successful load that produced pixels.
        m_context.buildTileTextures = [this](CLayer& layer) { m_tileBuilds.push_back(&layer); };
        // Unreadable frames are gathered here instead of being shown, so tests can check their
        // path, movie frame and reason.
        m_context.unreadable = [this](const CUnreadableFrame& frame) { m_unreadable.push_back(frame); };
    }

    std::string PathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }

    // Checks that the pixel buffer holds exactly width × height × 4 bytes. It then rebuilds a
    // top-down image from the layer's bottom-up rows, so results can be compared as whole CImages.
    CImage LayerPicture() const
    {
        EXPECT_EQ(m_layer->m_imagePixels.size(),
                  static_cast<std::size_t>(m_layer->m_imageWidth) * m_layer->m_imageHeight * 4);
        return ImageFromBottomUpRows(m_layer->m_imageWidth, m_layer->m_imageHeight, m_layer->m_imagePixels.data());
    }

    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    // Built after m_ui because members are constructed in declaration order and this scope takes
    // m_ui by reference. The tests then check m_ui.Shown() to confirm that the loader shows
    // nothing.
    CCurrentUiScope m_uiScope{m_ui};
    // LoadAviFrame is never given a frame number. The movie tests set m_app.m_currentFrame and
    // expect the chosen movie frame to follow it.
    CGlintmoteApp m_app;
    std::unique_ptr<CLayer> m_layer = std::make_unique<CLayer>();
    CBackgroundFrameContext m_context;
    std::vector<CLayer*> m_tileBuilds;
    std::vector<CUnreadableFrame> m_unreadable;
};

// The 6 x 4 picture on the 4 x 2 stage is cut from (6 − 4) / 2 = 1 and (4 − 2) / 2 = 1, giving
// rect {1, 1, 4, 2}. The picture is saved at 24 bits, so it has no alpha.
TEST_F(BackgroundFramesTest, LargerPictureIsCutToTheStageFromItsCentre)
{
    WritePicture(PathOf("big.png"), NumberedPicture(6, 4));
    ASSERT_TRUE(LoadBackgroundFrame(PathOf("big.png"), *m_layer, m_context));
    EXPECT_EQ(m_layer->m_imageLoaded, 1);
    EXPECT_EQ(m_layer->m_imageHasAlpha, 0);
    ASSERT_EQ(m_layer->m_imageWidth, 4);
    ASSERT_EQ(m_layer->m_imageHeight, 2);
    // Columns 1 to 4 and rows 1 and 2 of the picture, opaque.
    EXPECT_EQ(LayerPicture(), CroppedImage(NumberedPicture(6, 4), {1, 1, 4, 2}));
    // The thumbnail keeps the stage's 2 : 1 shape: 56 wide and 56 / 2 = 28 high.
    EXPECT_EQ(m_layer->m_combinedWidth, 56) << "the first load makes the thumbnail";
    EXPECT_EQ(m_layer->m_combinedHeight, 28);
    EXPECT_EQ(m_tileBuilds, std::vector<CLayer*>{m_layer.get()});
    EXPECT_TRUE(m_ui.Shown().empty());
}

// A 3 x 2 picture on a 320 x 240 stage is not cut. Because it is saved at 32 bits, its alpha of 77
// survives and the layer is flagged as having alpha.
TEST_F(BackgroundFramesTest, SmallerPictureKeepsItsSizeAndItsOwnAlpha)
{
    m_context.stageWidth = 320;
    m_context.stageHeight = 240;
    WritePicture(PathOf("small.png"), NumberedPicture(3, 2, 77), 32);
    ASSERT_TRUE(LoadBackgroundFrame(PathOf("small.png"), *m_layer, m_context));
    EXPECT_EQ(m_layer->m_imageHasAlpha, 1);
    EXPECT_EQ(LayerPicture(), NumberedPicture(3, 2, 77));
}

// Colour key slot 1 is set to the picture's only colour, (10, 200, 30), so every pixel should
// become transparent. At zoom 0.5 with software OpenGL the load also makes a 2 x 1 scaled copy.
// Alpha byte [3] of that copy being 0 shows that the keys were applied before scaling.
TEST_F(BackgroundFramesTest, TransparentColoursReachTheScaledCopy)
{
    m_context.softwareOpenGL = true;
    m_context.zoom = 0.5f;
    WritePicture(PathOf("keyed.png"), CImage(4, 2, CRgba{10, 200, 30, 255}));
    m_layer->m_colorKeysOn = 1;
    m_layer->m_colorKeyEnabled[1] = 1;
    m_layer->m_colorKeyColor = {{{0, 10, 0}, {0, 200, 0}, {0, 30, 0}}};
    // The key ranges are derived before the load, which this test expects to key the colour out.
    m_layer->ComputeColorKeyRanges();
    ASSERT_TRUE(LoadBackgroundFrame(PathOf("keyed.png"), *m_layer, m_context));
    EXPECT_EQ(LayerPicture().Pixel(0, 0), (CRgba{10, 200, 30, 0}));
    ASSERT_EQ(m_layer->m_scaledWidth, 2);
    ASSERT_EQ(m_layer->m_scaledHeight, 1);
    EXPECT_EQ(m_layer->m_scaledPixels[3], 0) << "the scaled copy is made after the keys";
}

// A good load comes first, so the two failures are seen to clear a picture that was really loaded.
// Each failure is reported with movieFrame −1 and a non-empty reason. Only the good load built
// tiles.
TEST_F(BackgroundFramesTest, FileThatDoesNotLoadLeavesNoPictureAndIsToldWithItsReason)
{
    WritePicture(PathOf("good.png"), NumberedPicture(4, 2));
    ASSERT_TRUE(LoadBackgroundFrame(PathOf("good.png"), *m_layer, m_context));
    EXPECT_TRUE(m_unreadable.empty());
    WriteBytes(PathOf("broken.png"), "not a picture");
    for (const char* name : {"broken.png", "missing.png"})
    {
        EXPECT_FALSE(LoadBackgroundFrame(PathOf(name), *m_layer, m_context)) << name;
        EXPECT_EQ(m_layer->m_imageLoaded, 0);
        EXPECT_TRUE(m_layer->m_imagePixels.empty());
    }
    ASSERT_EQ(m_unreadable.size(), 2u);
    EXPECT_EQ(m_unreadable[0].path, PathOf("broken.png"));
    EXPECT_EQ(m_unreadable[1].path, PathOf("missing.png"));
    for (const CUnreadableFrame& frame : m_unreadable)
    {
        EXPECT_EQ(frame.movieFrame, -1);
        EXPECT_FALSE(frame.reason.empty()) << frame.path;
    }
    // The stage decides how to say it: the loader shows nothing itself.
    EXPECT_TRUE(m_ui.Shown().empty());
    EXPECT_EQ(m_tileBuilds.size(), 1u);
}

// Each movie test uses an 8 x 6, four-frame, 30 fps clip, already opened in the layer's reader,
// with start frame 2. Project frame f then gives movie frame f − 2: frame 4 gives 2 and frame 5
// gives 3.
class MovieFramesTest : public BackgroundFramesTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT inside WriteMovie only returns from WriteMovie. This check stops SetUp
        // as well.
        ASSERT_NO_FATAL_FAILURE(WriteMovie(PathOf("clip.avi"), 8, 6, 4, 30));
        m_layer->m_imageFolder = m_dir.path().toStdString();
        m_layer->m_imageFiles = {"clip.avi"};
        m_layer->m_aviReader = std::make_unique<CMovieReader>();
        ASSERT_TRUE(m_layer->m_aviReader->Open(PathOf("clip.avi")));
        m_layer->m_imageStartFrame = 2;
    }

    // Every pixel of a movie frame has the same colour, so any single pixel identifies the frame.
    CRgba LoadedColor() const { return LayerPicture().Pixel(3, 2); }
};

TEST_F(MovieFramesTest, ProjectFrameChoosesTheMovieFrame)
{
    m_app.m_currentFrame = 0;
    ASSERT_TRUE(LoadAviFrame(*m_layer, m_context));
    EXPECT_EQ(LoadedColor(), MovieFrameColor(0)) << "before the start the thumbnail comes from the first frame";
    EXPECT_EQ(m_layer->m_imageWidth, 8);
    EXPECT_EQ(m_layer->m_imageHeight, 6);
    EXPECT_EQ(m_layer->m_combinedWidth, 56);

    // Before the start, with a thumbnail, nothing is read.
    m_layer->m_imagePixels.clear();
    // Frame 1 is still before the start frame. Since a thumbnail already exists, the call succeeds
    // without filling any pixels.
    m_app.m_currentFrame = 1;
    EXPECT_TRUE(LoadAviFrame(*m_layer, m_context));
    EXPECT_TRUE(m_layer->m_imagePixels.empty());

    m_app.m_currentFrame = 4;
    ASSERT_TRUE(LoadAviFrame(*m_layer, m_context));
    EXPECT_EQ(LoadedColor(), MovieFrameColor(2));
    EXPECT_EQ(m_layer->m_imageLoaded, 1);
    // One build for project frame 0 and one for frame 4. The skipped frame 1 built nothing.
    EXPECT_EQ(m_tileBuilds.size(), 2u);
}

// Project frame 5 loads movie frame 3, the last one. Frame 6 asks for movie frame 4, which the
// four-frame clip does not have. That frame is reported with the reader's own error text, and the
// frame 3 picture stays in the layer.
TEST_F(MovieFramesTest, FrameTheReaderRefusesFailsIsToldAndKeepsThePictureLoadedBefore)
{
    m_app.m_currentFrame = 5;
    ASSERT_TRUE(LoadAviFrame(*m_layer, m_context));
    m_app.m_currentFrame = 6;
    EXPECT_FALSE(LoadAviFrame(*m_layer, m_context));
    EXPECT_EQ(LoadedColor(), MovieFrameColor(3));
    EXPECT_EQ(m_layer->m_imageLoaded, 1);
    ASSERT_EQ(m_unreadable.size(), 1u);
    EXPECT_EQ(m_unreadable[0].path, PathOf("clip.avi"));
    EXPECT_EQ(m_unreadable[0].movieFrame, 4);
    EXPECT_EQ(m_unreadable[0].reason, m_layer->m_aviReader->LastError());
    EXPECT_FALSE(m_unreadable[0].reason.empty());

    // With no reader at all, the load fails.
    m_layer->m_aviReader.reset();
    m_app.m_currentFrame = 3;
    EXPECT_FALSE(LoadAviFrame(*m_layer, m_context)) << "no movie";
}

} // namespace
