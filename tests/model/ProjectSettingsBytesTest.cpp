// The project settings at the end of the project file, each with a value of its own, so that a
// setting written or read in place of another shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ArchiveBytes.h"
#include "EmitterFixture.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace
{

// Background colour, output range, frame rate, alpha shrink, stage size, blur frames and
// switch, blur amount and intensity, blur preview: the file's last 56 bytes.
struct ProjectSettings
{
    // The colour goes out as three ints in red, green, blue order, so it takes the first three of
    // the fourteen values.
    CRgbColor background;
    std::int32_t outputStart;
    std::int32_t outputEnd;
    std::int32_t frameRate;
    float alphaShrink;
    std::int32_t stageWidth;
    std::int32_t stageHeight;
    std::int32_t blurFrames;
    std::int32_t blur;
    float blurAmount;
    float blurIntensity;
    std::int32_t blurPreview;

    // Builds the expected end of the file by writing the fields in the order the file is expected
    // to hold them. The result must match the file's last kSettingsBytes byte for byte, so
    // swapping two writes here changes which setting each test expects in each place.
    std::vector<std::uint8_t> Bytes() const
    {
        ArchiveBytes w;
        w.Int(background.red).Int(background.green).Int(background.blue);
        w.Int(outputStart).Int(outputEnd);
        w.Int(frameRate);
        w.Float(alphaShrink);
        w.Int(stageWidth).Int(stageHeight);
        w.Int(blurFrames).Int(blur);
        w.Float(blurAmount).Float(blurIntensity);
        w.Int(blurPreview);
        return w.Get();
    }
};

// Fourteen values of four bytes each: three colour channels, output start and end, frame rate,
// alpha shrink, stage width and height, blur frames, blur switch, blur amount, blur intensity and
// blur preview.
constexpr std::size_t kSettingsBytes = 14 * 4;

class ProjectSettingsBytesTest : public EmitterFixture
{
protected:
    // Attaches m_stage to the document and then empties the document, so each test saves and loads
    // a document that holds this stage.
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_doc.AttachStage(&m_stage, nullptr);
        m_doc.DeleteContents();
    }

    // The settings live in two places. Colour, output range, frame rate, alpha shrink, blur amount
    // and blur intensity go to m_app. Stage size and the three motion-blur fields go to m_stage. A
    // save must gather from both, and a load must write back to both.
    void Apply(const ProjectSettings& s)
    {
        m_app.m_bgColor = s.background;
        m_app.m_outputStartFrame = s.outputStart;
        m_app.m_outputEndFrame = s.outputEnd;
        m_app.m_frameRate = s.frameRate;
        m_app.m_alphaShrink = s.alphaShrink;
        m_stage.m_stageWidth = s.stageWidth;
        m_stage.m_stageHeight = s.stageHeight;
        m_stage.m_motionBlurFrames = s.blurFrames;
        m_stage.m_motionBlur = s.blur;
        m_app.m_blurAmount = s.blurAmount;
        m_app.m_blurIntensity = s.blurIntensity;
        m_stage.m_motionBlurPreview = s.blurPreview;
    }

    CScriptedUserInterface m_ui;
    // Members are built in declaration order, so m_ui already exists when this scope takes it.
    CCurrentUiScope m_uiScope{m_ui};
    CStageContent m_stage;
    CGlintmoteDoc m_doc{m_app};
};

// Every field differs between kWritten and kRead, for example frame rate 24 against 25. A setting
// that is read from the wrong place, or not read at all, therefore still holds a written value and
// fails its check.
const ProjectSettings kWritten{{11, 22, 33}, 6, 87, 24, 0.75f, 720, 486, 8, 1, 0.7f, 1.3f, 1};
const ProjectSettings kRead{{44, 55, 66}, 3, 99, 25, 0.85f, 800, 600, 6, 0, 0.4f, 1.8f, 0};

TEST_F(ProjectSettingsBytesTest, EachSettingIsWrittenInItsPlace)
{
    Apply(kWritten);
    const std::vector<std::uint8_t> file = m_doc.SaveToBytes();
    // Checking the size first keeps file.end() - kSettingsBytes from pointing before the start of
    // the vector.
    ASSERT_GT(file.size(), kSettingsBytes);
    EXPECT_EQ(std::vector<std::uint8_t>(file.end() - kSettingsBytes, file.end()), kWritten.Bytes());
}

// The app and stage still hold kWritten when the load starts. Any field the load skips therefore
// keeps its kWritten value and fails against kRead.
TEST_F(ProjectSettingsBytesTest, EachSettingIsReadIntoItsPlace)
{
    Apply(kWritten);
    std::vector<std::uint8_t> file = m_doc.SaveToBytes();
    ASSERT_GT(file.size(), kSettingsBytes);
    const std::vector<std::uint8_t> settings = kRead.Bytes();
    // Overwrites only the settings bytes at the end, in place. The file keeps its size and
    // everything before the settings is left as saved.
    std::copy(settings.begin(), settings.end(), file.end() - kSettingsBytes);

    ASSERT_EQ(m_doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);

    EXPECT_EQ(m_app.m_bgColor, (CRgbColor{44, 55, 66}));
    EXPECT_EQ(m_app.m_outputStartFrame, 3);
    EXPECT_EQ(m_app.m_outputEndFrame, 99);
    EXPECT_EQ(m_app.m_frameRate, 25);
    EXPECT_EQ(m_app.m_alphaShrink, 0.85f);
    EXPECT_EQ(m_stage.m_stageWidth, 800);
    EXPECT_EQ(m_stage.m_stageHeight, 600);
    EXPECT_EQ(m_stage.m_motionBlurFrames, 6);
    EXPECT_EQ(m_stage.m_motionBlur, 0);
    EXPECT_EQ(m_app.m_blurAmount, 0.4f);
    EXPECT_EQ(m_app.m_blurIntensity, 1.8f);
    EXPECT_EQ(m_stage.m_motionBlurPreview, 0);
}

} // namespace
