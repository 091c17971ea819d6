// The default library as a new user first meets it: each library emitter, loaded from the
// library file's bytes and played as the library preview plays it, is drawn at the default stage
// size over the default background, and the picture must show what the emitter's name promises.
//
// With SPARVANE_LOOK_SHEET naming a PNG file, the test also writes the pictures side by side
// there, in library order, for a person to look at.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "tests/support/HeadlessGlContext.h"

namespace
{

// The stage size of a new project; the emitter sits at the stage centre.
constexpr int kStageWidth = 320;
constexpr int kStageHeight = 240;
constexpr int kCentreX = kStageWidth / 2;
constexpr int kCentreY = kStageHeight / 2;
constexpr int kStageArea = kStageWidth * kStageHeight;
// Five seconds at the default 30 frames per second: every default particle type has reached a
// steady stream by then.
constexpr int kFramesPlayed = 150;
// The brightest channel of a pixel that a viewer tells from the black background.
constexpr int kVisibleLevel = 48;

struct CRgb
{
    int red = 0;
    int green = 0;
    int blue = 0;

    int Brightest() const { return std::max({red, green, blue}); }
    int Darkest() const { return std::min({red, green, blue}); }
    int Chroma() const { return Brightest() - Darkest(); }
};

// The stage as drawn: x to the right and y downwards from the stage's top left corner.
class CStagePicture
{
public:
    explicit CStagePicture(const std::vector<std::uint8_t>& bottomRowFirst)
    {
        m_pixels.reserve(kStageArea);
        for (int y = 0; y < kStageHeight; ++y)
        {
            const std::size_t row = static_cast<std::size_t>(kStageHeight - 1 - y) * kStageWidth * 4;
            for (int x = 0; x < kStageWidth; ++x)
            {
                const std::size_t i = row + static_cast<std::size_t>(x) * 4;
                m_pixels.push_back({bottomRowFirst[i], bottomRowFirst[i + 1], bottomRowFirst[i + 2]});
            }
        }
    }

    const CRgb& At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * kStageWidth + x]; }

    // Visible pixels in the columns x0 to x1 - 1 and rows y0 to y1 - 1 (clipped to the stage)
    // whose colour passes `test`.
    int CountVisible(int x0, int y0, int x1, int y1,
                     const std::function<bool(const CRgb&)>& test = [](const CRgb&) { return true; }) const
    {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kStageHeight); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kStageWidth); ++x)
            {
                const CRgb& pixel = At(x, y);
                if (pixel.Brightest() >= kVisibleLevel && test(pixel))
                    ++count;
            }
        return count;
    }

    int CountVisible(const std::function<bool(const CRgb&)>& test = [](const CRgb&) { return true; }) const
    {
        return CountVisible(0, 0, kStageWidth, kStageHeight, test);
    }

    int Brightest() const
    {
        int brightest = 0;
        for (const CRgb& pixel : m_pixels)
            brightest = std::max(brightest, pixel.Brightest());
        return brightest;
    }

    // The mean colour of the visible pixels.
    CRgb MeanVisibleColour() const
    {
        long long red = 0, green = 0, blue = 0, count = 0;
        for (const CRgb& pixel : m_pixels)
        {
            if (pixel.Brightest() < kVisibleLevel)
                continue;
            red += pixel.red;
            green += pixel.green;
            blue += pixel.blue;
            ++count;
        }
        if (count == 0)
            return {};
        return {static_cast<int>(red / count), static_cast<int>(green / count), static_cast<int>(blue / count)};
    }

    // The lowest and highest rows that hold a visible pixel; -1, -1 when none does.
    std::pair<int, int> VisibleRows() const
    {
        int top = -1, bottom = -1;
        for (int y = 0; y < kStageHeight; ++y)
        {
            if (CountVisible(0, y, kStageWidth, y + 1) == 0)
                continue;
            if (top == -1)
                top = y;
            bottom = y;
        }
        return {top, bottom};
    }

private:
    std::vector<CRgb> m_pixels;
};

// The visible pixels of `bins` equal columns side by side from x0 to x1, over rows y0 to y1.
std::vector<int> VisibleByColumns(const CStagePicture& picture, int x0, int x1, int y0, int y1, int bins)
{
    std::vector<int> counts;
    for (int bin = 0; bin < bins; ++bin)
        counts.push_back(picture.CountVisible(x0 + (x1 - x0) * bin / bins, y0, x0 + (x1 - x0) * (bin + 1) / bins, y1));
    return counts;
}

// Every column holds at least a quarter of the mean: the pixels spread over the whole span
// rather than piling up at one end.
void ExpectEvenlySpread(const std::vector<int>& counts, const std::string& what)
{
    int total = 0;
    for (int count : counts)
        total += count;
    const int mean = total / static_cast<int>(counts.size());
    EXPECT_GT(mean, 0) << what;
    for (std::size_t bin = 0; bin < counts.size(); ++bin)
        EXPECT_GE(counts[bin] * 4, mean) << what << ": column " << bin << " of " << counts.size();
}

// A plume that rises from a shape spanning rows `top` to `bottom`: far more of it above the shape
// than below, reaching at least `height` pixels above the shape.
void ExpectRisingFrom(const CStagePicture& picture, int top, int bottom, int height)
{
    const int above = picture.CountVisible(0, 0, kStageWidth, top);
    const int below = picture.CountVisible(0, bottom, kStageWidth, kStageHeight);
    EXPECT_GE(above, 4 * below) << "visible above the shape, against below it";
    EXPECT_LE(picture.VisibleRows().first, top - height) << "the highest visible row";
}

// A played library emitter: its picture and the working copy's shape geometry.
struct CPlayed
{
    std::string name;
    CStagePicture picture;
    int shape = EMITTER_SHAPE_POINT;
    float radiusX = 0.0f;
    float radiusY = 0.0f;
    float lineLeft = 0.0f;
    float lineRight = 0.0f;
};

class DefaultLibraryLookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_gl.IsValid())
            GTEST_SKIP() << m_gl.FailureReason();
        ASSERT_EQ(m_app.m_defaultStageWidth, kStageWidth);
        ASSERT_EQ(m_app.m_defaultStageHeight, kStageHeight);
        // What the library file holds, read back as the program reads it.
        BuildDefaultLibrary(m_app);
        CArchive storing = CArchive::ForStoring();
        m_app.SerializeLibrary(storing);
        m_app.ClearEmitterLibrary();
        CArchive loading = CArchive::ForLoading(storing.Bytes());
        m_app.SerializeLibrary(loading);
        m_app.BuildLibraryTextures();

        glViewport(0, 0, kStageWidth, kStageHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kStageWidth, kStageHeight, 0.0, -1.0, 1.0);
    }

    void TearDown() override
    {
        if (!m_gl.IsValid())
            return;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        m_app.FreeLibraryTextures();
    }

    // Plays the library emitter at folder `folder`, index `index` as the library preview does (a
    // working copy with the emitter's settings and tracks, stepped a frame at a time) and draws
    // it. Both random generators start from the emitter's seed, so every run draws the same.
    CPlayed Play(std::size_t folder, std::size_t index)
    {
        CEmitterGroup& group = *m_app.m_emitterFolders.at(folder);
        CEmitterType& type = *group.m_emitterTypes.at(index);
        const CEmitter& library = *group.m_emitters.at(index);
        CEmitter emitter;
        for (auto& particleType : type.m_particleTypes)
            particleType->m_enabled = 1;
        emitter.m_emitterType = &type;
        emitter.CopySettings(library);
        emitter.CopyTracks(library, TRACKMASK_ALL);
        emitter.ResetShapeGeometry(1.0f);
        emitter.RebuildSingleParticleStates();
        emitter.RebuildAccumulators();
        emitter.ResetParticles();
        emitter.UpdatePreloadFrame(0);
        m_app.m_kitRandom.Seed(emitter.m_seed);
        m_app.m_cRand.srand(emitter.m_seed);
        for (int frame = 0; frame < kFramesPlayed; ++frame)
        {
            emitter.EvaluateAtFrame(0, 0, 1.0f);
            emitter.StepParticles(1);
        }

        const CRgbColor& background = m_app.m_defaultBgColor;
        glClearColor(background.red / 255.0f, background.green / 255.0f, background.blue / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        emitter.DrawParticles(kCentreX, kCentreY, kCentreX, kCentreY);

        CPlayed played{library.m_name, CStagePicture(m_gl.ReadPixels())};
        played.shape = emitter.m_shape;
        played.radiusX = emitter.m_radiusX;
        played.radiusY = emitter.m_radiusY;
        for (const auto& point : emitter.m_linePoints)
        {
            played.lineLeft = std::min(played.lineLeft, point->m_x);
            played.lineRight = std::max(played.lineRight, point->m_x);
        }
        return played;
    }

    CPlayed Play(const std::string& name)
    {
        for (std::size_t folder = 0; folder < m_app.m_emitterFolders.size(); ++folder)
        {
            const auto& emitters = m_app.m_emitterFolders[folder]->m_emitters;
            for (std::size_t index = 0; index < emitters.size(); ++index)
                if (emitters[index]->m_name == name)
                    return Play(folder, index);
        }
        ADD_FAILURE() << "the default library has no emitter \"" << name << "\"";
        return {name, CStagePicture(std::vector<std::uint8_t>(kStageArea * 4))};
    }

    CHeadlessGlContext m_gl{kStageWidth, kStageHeight};
    CGlintmoteApp m_app;
};

void WriteContactSheet(const std::vector<CPlayed>& played, const char* path)
{
    constexpr int kColumns = 3;
    const int rows = (static_cast<int>(played.size()) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * (kStageWidth + 4), rows * (kStageHeight + 4), QImage::Format_RGB32);
    sheet.fill(qRgb(96, 96, 96));
    for (std::size_t n = 0; n < played.size(); ++n)
    {
        const int left = static_cast<int>(n % kColumns) * (kStageWidth + 4) + 2;
        const int top = static_cast<int>(n / kColumns) * (kStageHeight + 4) + 2;
        for (int y = 0; y < kStageHeight; ++y)
            for (int x = 0; x < kStageWidth; ++x)
            {
                const CRgb& pixel = played[n].picture.At(x, y);
                sheet.setPixel(left + x, top + y, qRgb(pixel.red, pixel.green, pixel.blue));
            }
    }
    EXPECT_TRUE(sheet.save(path, "PNG")) << path;
}

TEST_F(DefaultLibraryLookTest, EveryEmitterIsPlainlySeenOverTheStageBackground)
{
    std::vector<CPlayed> played;
    for (std::size_t folder = 0; folder < m_app.m_emitterFolders.size(); ++folder)
        for (std::size_t index = 0; index < m_app.m_emitterFolders[folder]->m_emitters.size(); ++index)
            played.push_back(Play(folder, index));
    ASSERT_EQ(played.size(), 5u);

    for (const CPlayed& p : played)
    {
        // At least 2 % of the stage, and some of it bright rather than a faint glimmer.
        EXPECT_GE(p.picture.CountVisible(), kStageArea / 50) << p.name;
        EXPECT_GE(p.picture.Brightest(), 128) << p.name;
    }
    if (const char* path = std::getenv("SPARVANE_LOOK_SHEET"))
        WriteContactSheet(played, path);
}

TEST_F(DefaultLibraryLookTest, SnowFallsFromTheWholeLengthOfItsLine)
{
    const CPlayed snow = Play("Snow");
    ASSERT_EQ(snow.shape, EMITTER_SHAPE_LINE);
    const int left = kCentreX + static_cast<int>(snow.lineLeft);
    const int right = kCentreX + static_cast<int>(snow.lineRight);
    ASSERT_GE(right - left, 40);
    const CStagePicture& picture = snow.picture;
    const int visible = picture.CountVisible();
    ASSERT_GT(visible, 0);

    // Flakes below every part of the line.
    ExpectEvenlySpread(VisibleByColumns(picture, left, right, kCentreY, kStageHeight, 8), "flakes under the line");
    // Falling: nearly all of it below the line, reaching well down the stage.
    EXPECT_GE(picture.CountVisible(0, kCentreY - 3, kStageWidth, kStageHeight) * 10, visible * 9);
    EXPECT_GE(picture.VisibleRows().second, kCentreY + 60);
    // White: hardly any colour in the flakes.
    EXPECT_GE(picture.CountVisible([](const CRgb& c) { return c.Chroma() <= 32; }) * 10, visible * 9);
}

TEST_F(DefaultLibraryLookTest, SmokeRisesFromTheWholeAreaAsVisibleGrey)
{
    const CPlayed smoke = Play("Smoke");
    ASSERT_EQ(smoke.shape, EMITTER_SHAPE_AREA);
    const int halfWidth = static_cast<int>(smoke.radiusX / 2.0f);
    const int bottom = kCentreY + static_cast<int>(smoke.radiusY / 2.0f);
    ASSERT_GE(halfWidth, 20);
    const CStagePicture& picture = smoke.picture;
    // Smoke is a large, soft cloud.
    const int visible = picture.CountVisible();
    EXPECT_GE(visible, kStageArea / 16);

    // Rising from the whole width of the area: every part of it smokes at and above it.
    ExpectEvenlySpread(VisibleByColumns(picture, kCentreX - halfWidth, kCentreX + halfWidth, 0, bottom, 6),
                       "smoke over the area");
    ExpectRisingFrom(picture, kCentreY - static_cast<int>(smoke.radiusY / 2.0f), bottom, 70);

    // Grey: no colour cast, neither faint nor white.
    EXPECT_GE(picture.CountVisible([](const CRgb& c) { return c.Chroma() <= 12; }) * 20, visible * 19);
    const CRgb mean = picture.MeanVisibleColour();
    EXPECT_GE(mean.green, 70);
    EXPECT_LE(picture.Brightest(), 235);
}

TEST_F(DefaultLibraryLookTest, FireRisesInWarmTonguesFromItsEllipse)
{
    const CPlayed fire = Play("Fire");
    ASSERT_EQ(fire.shape, EMITTER_SHAPE_ELLIPSE);
    const int halfWidth = static_cast<int>(fire.radiusX);
    const int base = kCentreY + static_cast<int>(fire.radiusY);
    ASSERT_GE(halfWidth, 15);
    const CStagePicture& picture = fire.picture;
    const int visible = picture.CountVisible();
    ASSERT_GT(visible, 0);

    // The whole width of the ellipse burns, and the flames rise well above it.
    ExpectEvenlySpread(VisibleByColumns(picture, kCentreX - halfWidth, kCentreX + halfWidth, 0, base, 6),
                       "flames over the ellipse");
    ExpectRisingFrom(picture, kCentreY - static_cast<int>(fire.radiusY), base, 40);

    // Warm: red over green over blue, with a clear lead of red over blue.
    const CRgb mean = picture.MeanVisibleColour();
    EXPECT_GT(mean.red, mean.green);
    EXPECT_GT(mean.green, mean.blue);
    EXPECT_GE(mean.red - mean.blue, 100);
    EXPECT_GE(picture.CountVisible([](const CRgb& c) { return c.red >= c.green && c.green >= c.blue; }) * 10,
              visible * 9);
    // Not white-hot: a few white pixels at the core at most.
    EXPECT_LE(picture.CountVisible([](const CRgb& c) { return c.Darkest() >= 220; }) * 20, visible);
}

TEST_F(DefaultLibraryLookTest, SparksFlyUpToBothSidesInWarmStreaks)
{
    const CPlayed sparks = Play("Sparks");
    ASSERT_EQ(sparks.shape, EMITTER_SHAPE_POINT);
    const CStagePicture& picture = sparks.picture;
    const int visible = picture.CountVisible();
    ASSERT_GT(visible, 0);

    EXPECT_GE(picture.CountVisible(0, 0, kCentreX - 10, kStageHeight) * 5, visible) << "to the left";
    EXPECT_GE(picture.CountVisible(kCentreX + 10, 0, kStageWidth, kStageHeight) * 5, visible) << "to the right";
    EXPECT_LE(picture.VisibleRows().first, kCentreY - 15) << "up from the point";
    const CRgb mean = picture.MeanVisibleColour();
    EXPECT_GE(mean.red, mean.green);
    EXPECT_GT(mean.green, mean.blue);
}

TEST_F(DefaultLibraryLookTest, PointBurstSendsColouredStarsAllAroundABrightFlare)
{
    const CPlayed burst = Play("Point Burst");
    ASSERT_EQ(burst.shape, EMITTER_SHAPE_POINT);
    const CStagePicture& picture = burst.picture;

    // The flare on the point.
    EXPECT_GE(picture.At(kCentreX, kCentreY).Brightest(), 200);
    // Stars in every quarter around it, beyond the flare.
    constexpr int kFlareReach = 30;
    const int quarters[4] = {
        picture.CountVisible(0, 0, kCentreX - kFlareReach, kCentreY),
        picture.CountVisible(kCentreX + kFlareReach, 0, kStageWidth, kCentreY),
        picture.CountVisible(0, kCentreY, kCentreX - kFlareReach, kStageHeight),
        picture.CountVisible(kCentreX + kFlareReach, kCentreY, kStageWidth, kStageHeight),
    };
    for (int quarter : quarters)
        EXPECT_GE(quarter, 30);
    // Stars of several colours: red, green and blue ones among them.
    const int reddish = picture.CountVisible([](const CRgb& c) { return c.red > c.green + 40 && c.red > c.blue + 40; });
    const int greenish = picture.CountVisible([](const CRgb& c) { return c.green > c.red + 40 && c.green > c.blue + 40; });
    const int bluish = picture.CountVisible([](const CRgb& c) { return c.blue > c.red + 40 && c.blue > c.green + 20; });
    EXPECT_GE(reddish, 50);
    EXPECT_GE(greenish, 50);
    EXPECT_GE(bluish, 50);
}

}  // namespace
