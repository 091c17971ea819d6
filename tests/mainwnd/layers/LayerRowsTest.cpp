#include <gtest/gtest.h>

#include "mainwnd/layers/LayerRows.h"
#include "model/layers/Layer.h"
#include "tests/model/EmitterFixture.h"

TEST(LayerRowLayoutTest, ThumbnailAndRowHeightFollowTheStage)
{
    struct Case
    {
        int stageWidth, stageHeight, textHeight;
        int thumbWidth, thumbHeight, rowHeight;
    };
    // Row height: the larger of text + thumbnail + 6 and four text lines.
    const Case cases[] = {
        {320, 240, 14, 56, 42, 62},
        {720, 486, 14, 56, 37, 57},
        {240, 320, 14, 31, 42, 62},
        {300, 300, 14, 42, 42, 62},
        // Extreme stages still get a thumbnail of at least one pixel each way.
        {8192, 2, 20, 56, 1, 80},
        {2, 8192, 14, 1, 42, 62},
    };
    for (const Case& c : cases)
    {
        const CLayerRowLayout layout(c.textHeight, c.stageWidth, c.stageHeight, 2);
        EXPECT_EQ(layout.Thumbnail(), (CThumbnailSize{c.thumbWidth, c.thumbHeight}))
            << c.stageWidth << " x " << c.stageHeight;
        EXPECT_EQ(layout.RowHeight(), c.rowHeight) << c.stageWidth << " x " << c.stageHeight;
    }
}

// Text height 14 on a 320 x 240 stage with three layers: rows 62 high, layer 2 on top (origin 3),
// layer 1 origin 65, layer 0 origin 127. Icons from x = 4 + 56 + 2 = 62, 16 wide with 2, 1 and 1
// pixels between them: 62, 80, 97, 114; the row needs 114 + 16 + 4 = 134 pixels.
class LayerRowZonesTest : public ::testing::Test
{
protected:
    CLayerRowLayout m_layout{14, 320, 240, 3};
};

TEST_F(LayerRowZonesTest, RowsRunFromTheLastLayerDown)
{
    EXPECT_EQ(m_layout.RowOrigin(2), 3);
    EXPECT_EQ(m_layout.RowOrigin(1), 65);
    EXPECT_EQ(m_layout.RowOrigin(0), 127);
    EXPECT_EQ(m_layout.FileLineTop(1), 65 + 62 - 14 - 4);

    struct Case
    {
        int y, layer;
    };
    // A row strictly contains y: its first pixel line and the lines below the last row name none.
    const Case cases[] = {{0, -1}, {1, 2}, {61, 2}, {62, -1}, {63, 1}, {124, -1}, {125, 0}, {185, 0}, {186, -1}, {400, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(m_layout.LayerAt(c.y), c.layer) << "y " << c.y;
}

TEST_F(LayerRowZonesTest, IconsAreHitStrictlyInside)
{
    // Layer 1's icon strip lies strictly between y = 65 + 14 + 3 = 82 and 98.
    struct Case
    {
        int x, y;
        LayerIcon icon;
    };
    const Case cases[] = {
        {63, 83, LayerIcon::ColorKeys},   {77, 97, LayerIcon::ColorKeys},  {62, 90, LayerIcon::None},
        {78, 90, LayerIcon::None},        {80, 90, LayerIcon::None},       {81, 90, LayerIcon::Objects},
        {95, 90, LayerIcon::Objects},     {96, 90, LayerIcon::None},       {98, 90, LayerIcon::Particles},
        {113, 90, LayerIcon::None},       {115, 90, LayerIcon::Background}, {129, 90, LayerIcon::Background},
        {130, 90, LayerIcon::None},       {63, 82, LayerIcon::None},       {63, 98, LayerIcon::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_layout.IconAt(1, c.x, c.y), c.icon) << c.x << ", " << c.y;
    // Another row's strip does not answer for layer 1.
    EXPECT_EQ(m_layout.IconAt(2, 65, 83), LayerIcon::None);
    EXPECT_EQ(m_layout.IconAt(2, 65, 21), LayerIcon::ColorKeys);
}

TEST_F(LayerRowZonesTest, ContentWidthEndsAMarginAfterTheLastIcon)
{
    EXPECT_EQ(m_layout.ContentWidth(), 134);
    // A square stage's thumbnail is 42 wide.
    EXPECT_EQ(CLayerRowLayout(14, 300, 300, 1).ContentWidth(), 120);
}

TEST_F(LayerRowZonesTest, DoubleClickZonesOfTheCurrentRow)
{
    struct Case
    {
        int x, y;
        LayerDoubleClick zone;
    };
    // Layer 1 current: name line 65..79, file-name line after the thumbnail 107..121, all rows
    // end at 186 and a new layer starts below 189.
    const Case cases[] = {
        {100, 190, LayerDoubleClick::NewLayer},   {10, 190, LayerDoubleClick::NewLayer},
        {100, 189, LayerDoubleClick::Icons},      {55, 70, LayerDoubleClick::Background},
        {100, 108, LayerDoubleClick::Background}, {100, 120, LayerDoubleClick::Background},
        {100, 121, LayerDoubleClick::Icons},      {100, 66, LayerDoubleClick::Rename},
        {100, 78, LayerDoubleClick::Rename},      {100, 65, LayerDoubleClick::Icons},
        {65, 90, LayerDoubleClick::Icons},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_layout.DoubleClickAt(1, c.x, c.y), c.zone) << c.x << ", " << c.y;
}

TEST(LayerRowLayoutTest, FrameInfoStaysInsideTheRow)
{
    EXPECT_EQ(CLayerRowLayout::FrameInfoLeft(200, 30), 166);
    EXPECT_EQ(CLayerRowLayout::FrameInfoLeft(150, 142), 4);
    EXPECT_EQ(CLayerRowLayout::FrameInfoLeft(150, 400), 4);
}

class LayerTextsTest : public EmitterFixture
{
protected:
    CLayer m_layer;
};

TEST_F(LayerTextsTest, FileLabelAndFrameInfo)
{
    EXPECT_EQ(LayerFileLabel(m_layer), "--------");
    EXPECT_EQ(LayerFrameInfo(m_layer), "");

    m_layer.m_imageFiles = {"plate.png"};
    m_layer.m_imageCount = 1;
    EXPECT_EQ(LayerFileLabel(m_layer), "plate.png");
    EXPECT_EQ(LayerFrameInfo(m_layer), " @ 1");

    m_layer.m_imageFiles = {"run0007.tga", "run0008.tga", "run0009.tga"};
    m_layer.m_imageCount = 3;
    m_layer.m_imageStartFrame = 9;
    EXPECT_EQ(LayerFileLabel(m_layer), "run0007.tga");
    EXPECT_EQ(LayerFrameInfo(m_layer), "3 @ 10");
}
