// Archive records and copies of the library model: shape frames, shapes, shape folders, emitter
// types, emitter folders and the old particle records.
#include <gtest/gtest.h>

#include <memory>

#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/library/LegacyParticleRecords.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/TextureGroup.h"
#include "tests/model/ArchiveBytes.h"

namespace
{

using Kind = CArchiveError::Kind;

// Builds a frame whose depth follows hasColor (32 bits for colour, 8 for grey) and whose pixel
// block holds height * bytesPerLine bytes counting up from firstByte, wrapping past 255 through
// the byte cast. For example, ("grey", 0, 3, 2, 4, 10) gives the 8 bytes 10 to 17. A zero height
// or zero row length leaves the block empty.
std::unique_ptr<CTexture> MakeFrame(const char* name, int hasColor, int width, int height, int bytesPerLine,
                                    std::uint8_t firstByte)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_name = name;
    frame->m_hasColor = hasColor;
    frame->m_width = width;
    frame->m_height = height;
    frame->m_bitsPerPixel = hasColor ? 32 : 8;
    frame->m_bytesPerLine = bytesPerLine;
    for (int i = 0; i < height * bytesPerLine; ++i)
        frame->m_pixels.push_back(static_cast<std::uint8_t>(firstByte + i));
    return frame;
}

// A shape of two frames: a grey frame 3 pixels wide (rows padded to 4 bytes) and a colour
// frame of 1 x 2 pixels.
std::unique_ptr<CMultiTexture> MakeSpark()
{
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_name = "Spark";
    shape->m_frames.push_back(MakeFrame("grey", 0, 3, 2, 4, 10));
    shape->m_frames.push_back(MakeFrame("colour", 1, 1, 2, 4, 100));
    return shape;
}

// Compares every stored field of each frame, not pointers. The ASSERT on the frame count returns
// from this helper before the loop can index past the shorter list.
void ExpectSameFrames(const CMultiTexture& expected, const CMultiTexture& actual)
{
    EXPECT_EQ(actual.m_name, expected.m_name);
    ASSERT_EQ(actual.m_frames.size(), expected.m_frames.size());
    for (std::size_t i = 0; i < expected.m_frames.size(); ++i)
    {
        const CTexture& a = *actual.m_frames[i];
        const CTexture& e = *expected.m_frames[i];
        EXPECT_EQ(a.m_name, e.m_name);
        EXPECT_EQ(a.m_hasColor, e.m_hasColor);
        EXPECT_EQ(a.m_width, e.m_width);
        EXPECT_EQ(a.m_height, e.m_height);
        EXPECT_EQ(a.m_bitsPerPixel, e.m_bitsPerPixel);
        EXPECT_EQ(a.m_bytesPerLine, e.m_bytesPerLine);
        EXPECT_EQ(a.m_pixels, e.m_pixels);
    }
}

// The bytes of one CTexture record (without its class tag).
ArchiveBytes& FrameRecord(ArchiveBytes& bytes, const std::string& name, int hasColor, int width, int height,
                          int bitsPerPixel, int bytesPerLine, const std::vector<std::uint8_t>& pixels)
{
    // The pixel bytes follow the six fields with no count of their own, so a reader can size them
    // only from height * bytesPerLine.
    return bytes.String(name).Int(hasColor).Int(width).Int(height).Int(bitsPerPixel).Int(bytesPerLine).Bytes(pixels);
}

// Yields the same run of bytes that MakeFrame writes. Sequence(10, 8) is the grey Spark frame's
// pixels, 10 to 17.
std::vector<std::uint8_t> Sequence(std::uint8_t first, int count)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(first + i));
    return bytes;
}

TEST(ShapeRecordTest, ShapeWithAGreyAndAColourFrameIsStoredFieldByFieldAndReadBack)
{
    const auto shape = MakeSpark();
    ArchiveBytes expected;
    // The first frame brings in the CTexture class with schema 2; the second frame below only
    // refers back to it.
    expected.NewClass("CMultiTexture", 1).String("Spark").Word(2).NewClass("CTexture", 2);
    FrameRecord(expected, "grey", 0, 3, 2, 8, 4, Sequence(10, 8));
    // Class index 3: CMultiTexture is 1, the shape object 2.
    expected.ClassRef(3);
    FrameRecord(expected, "colour", 1, 1, 2, 32, 4, Sequence(100, 8));

    // Storing must give exactly these bytes, and reading them back must restore every frame field.
    const auto bytes = StoreObject(*shape);
    EXPECT_EQ(bytes, expected.Get());
    ExpectSameFrames(*shape, *LoadObject<CMultiTexture>(bytes));
}

TEST(ShapeRecordTest, EmptyShapeAndEmptyFramesCarryNoPixelBytes)
{
    CMultiTexture empty;
    const auto emptyBytes = StoreObject(empty);
    // A default-built shape stores its default name "New Shape" and a frame count of 0.
    EXPECT_EQ(emptyBytes, ArchiveBytes().NewClass("CMultiTexture", 1).String("New Shape").Word(0).Get());
    EXPECT_TRUE(LoadObject<CMultiTexture>(emptyBytes)->m_frames.empty());

    CMultiTexture flat;
    // Zero width with 0 bytes a line, and zero height with 28 bytes a line (7 colour pixels of 4
    // bytes), both give an empty pixel block that must still round-trip.
    flat.m_frames.push_back(MakeFrame("no width", 0, 0, 5, 0, 0));
    flat.m_frames.push_back(MakeFrame("no height", 1, 7, 0, 28, 0));
    const auto loaded = LoadObject<CMultiTexture>(StoreObject(flat));
    ExpectSameFrames(flat, *loaded);

    // The record has no length of its own, so a pixel block of the wrong size is not written.
    flat.m_frames[0]->m_pixels.push_back(1);
    EXPECT_THROW(StoreObject(flat), CArchiveError);
}

TEST(ShapeRecordTest, ShapeOfAnUnknownSchemaIsRefused)
{
    // Schema 1 is the shape schema that is written, so 2 is refused.
    const auto bytes = ArchiveBytes().NewClass("CMultiTexture", 2).String("Spark").Word(0).Get();
    EXPECT_EQ(LoadErrorKind<CMultiTexture>(bytes), Kind::BadSchema);
}

TEST(ShapeRecordTest, FrameOfAnotherSchemaIsRefused)
{
    ArchiveBytes bytes;
    bytes.NewClass("CTexture", 1);
    // Frames are written in schema 2, so a schema 1 frame is refused even though its fields are
    // well formed.
    FrameRecord(bytes, "old", 0, 1, 1, 8, 1, {0});
    EXPECT_EQ(LoadErrorKind<CTexture>(bytes.Get()), Kind::BadSchema);
}

// Each record carries only the 3 pixel bytes {1, 2, 3}. Signs and row widths give BadValue: a grey
// row of 5 pixels needs 5 bytes and a colour row of 2 pixels needs 8, but each has 4. Sizes past
// the limit give TooLong. The 2 x 2 frame of 2 bytes a line needs 4 bytes, one more than the data,
// so it gives BadCount.
TEST(ShapeRecordTest, FrameSizesThatThePixelsCannotHoldAreRefusedBeforeAllocating)
{
    const struct
    {
        const char* what;
        int hasColor, width, height, bytesPerLine;
        Kind kind;
    } cases[] = {
        {"negative width", 0, -1, 1, 4, Kind::BadValue},
        {"negative height", 0, 1, -1, 4, Kind::BadValue},
        {"negative bytes per line", 0, 1, 1, -4, Kind::BadValue},
        {"grey row shorter than its width", 0, 5, 1, 4, Kind::BadValue},
        {"colour row shorter than four bytes a pixel", 1, 2, 1, 4, Kind::BadValue},
        {"absurd height", 0, 4, 0x7FFFFFFF, 4, Kind::TooLong},
        {"absurd width and row", 0, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, Kind::TooLong},
        {"one byte more than the data", 0, 2, 2, 2, Kind::BadCount},
    };
    for (const auto& c : cases)
    {
        ArchiveBytes bytes;
        bytes.NewClass("CTexture", 2);
        // bitsPerPixel is 8 in every case, so only hasColor decides the bytes a pixel here.
        FrameRecord(bytes, "hostile", c.hasColor, c.width, c.height, 8, c.bytesPerLine, {1, 2, 3});
        EXPECT_EQ(LoadErrorKind<CTexture>(bytes.Get()), c.kind) << c.what;
    }
}

// Shapes are made at most 2048 pixels a side; a file may hold frames of up to 8192 x 8192
// pixels of 4 bytes. A larger frame is refused before memory is taken for its pixels, even when
// the data holds them, and it is not written either.
TEST(ShapeRecordTest, FramesUpToTheLargestSizeAFileHoldsReadAndLargerOnesAreRefused)
{
    // Each accepted case sits on 8192 pixels a side or 8192 * 4 = 32768 bytes a colour line. Each
    // refused case goes one past one of these.
    const struct
    {
        const char* what;
        int hasColor, width, height, bytesPerLine;
        bool read;
    } cases[] = {
        {"grey, 8192 wide", 0, 8192, 1, 8192, true},
        {"grey, 8192 high", 0, 1, 8192, 1, true},
        {"colour, 8192 wide", 1, 8192, 1, 32768, true},
        {"grey, 8193 wide", 0, 8193, 1, 8193, false},
        {"grey, 8193 high", 0, 1, 8193, 1, false},
        {"colour row of 32769 bytes", 1, 8192, 1, 32769, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The pixel block is really built, so a refusal cannot come from short data.
        const auto frame = MakeFrame("large", c.hasColor, c.width, c.height, c.bytesPerLine, 7);
        ArchiveBytes bytes;
        bytes.NewClass("CTexture", 2);
        FrameRecord(bytes, "large", c.hasColor, c.width, c.height, c.hasColor ? 32 : 8, c.bytesPerLine,
                    frame->m_pixels);
        if (c.read)
        {
            EXPECT_EQ(LoadObject<CTexture>(bytes.Get())->m_pixels, frame->m_pixels);
            // Accepted frames must also be written back to the very same bytes.
            EXPECT_EQ(StoreObject(*frame), bytes.Get());
            continue;
        }
        // Reading reports TooLong, while writing the same frame reports WriteFailed. The try block
        // checks the error kind, which EXPECT_THROW alone cannot check.
        EXPECT_EQ(LoadErrorKind<CTexture>(bytes.Get()), Kind::TooLong);
        try
        {
            StoreObject(*frame);
            ADD_FAILURE() << "written";
        }
        catch (const CArchiveError& error)
        {
            EXPECT_EQ(error.kind(), Kind::WriteFailed);
        }
    }
}

// The copy gets new frame objects with equal contents. Its release mark starts at 0 instead of
// taking the source's 1.
TEST(ShapeCopyTest, CopyHasItsOwnFramesWithTheSamePixelsAndNoReleaseMark)
{
    auto source = MakeSpark();
    source->m_releaseMark = 1;
    CMultiTexture copy(*source);
    ExpectSameFrames(*source, copy);
    EXPECT_NE(copy.m_frames[0].get(), source->m_frames[0].get());
    EXPECT_EQ(copy.m_releaseMark, 0);
    // A change to the source's pixels must leave the copy at the first grey byte, 10.
    source->m_frames[0]->m_pixels[0] = 0xEE;
    EXPECT_EQ(copy.m_frames[0]->m_pixels[0], 10);
}

// A folder is stored in schema 2 as its name, a shape count and each shape as a full CMultiTexture
// record.
TEST(ShapeFolderRecordTest, FolderHoldsItsNameAndShapes)
{
    CTextureGroup folder;
    folder.m_name = "Fire";
    folder.m_shapes.push_back(std::make_unique<CMultiTexture>());
    const auto bytes = StoreObject(folder);
    EXPECT_EQ(bytes, ArchiveBytes()
                         .NewClass("CTextureGroup", 2)
                         .String("Fire")
                         .Word(1)
                         .NewClass("CMultiTexture", 1)
                         .String("New Shape")
                         .Word(0)
                         .Get());
    const auto loaded = LoadObject<CTextureGroup>(bytes);
    EXPECT_EQ(loaded->m_name, "Fire");
    EXPECT_EQ(loaded->m_shapes.size(), 1u);

    // A folder record of schema 1 is refused.
    EXPECT_EQ(LoadErrorKind<CTextureGroup>(ArchiveBytes().NewClass("CTextureGroup", 1).String("x").Word(0).Get()),
              Kind::BadSchema);
}

// Records that hold particle types need the application for their shape references.
class LibraryModelTest : public ::testing::Test
{
protected:
    // One folder at index 0 holds a default shape at index 0 and Spark at index 1. Shape
    // references read here resolve against m_app.
    LibraryModelTest()
    {
        auto folder = std::make_unique<CTextureGroup>();
        folder->m_shapes.push_back(std::make_unique<CMultiTexture>());
        folder->m_shapes.push_back(MakeSpark());
        m_app.m_shapeFolders.push_back(std::move(folder));
        m_app.m_libraryBusy = 1;
    }

    // Gives the very object owned by the app's folder. Tests compare against this pointer to see
    // that a reference resolves to that shape rather than to a copy.
    CMultiTexture* Spark() const { return m_app.m_shapeFolders[0]->m_shapes[1].get(); }

    // One white colour point and one alpha point of 255. The shape pointer refers to the fixture's
    // Spark, which stays owned by its folder.
    std::unique_ptr<CEmParticleType> MakeParticleType() const
    {
        auto type = std::make_unique<CEmParticleType>();
        type->m_colorPoints.push_back(std::make_unique<CColorPoint>(255, 255, 255));
        type->m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
        type->m_shape = Spark();
        return type;
    }

    CGlintmoteApp m_app;
};

// Schema 3 writes the id, the name, keepInOrder, oldNumberMethod, oldestInFront and then the count
// of particle types. Here 7, "Smoke", 1, 0, 1 and 0.
TEST_F(LibraryModelTest, EmitterTypeIsStoredInSchema3AndReadBackWithItsParticleTypes)
{
    CEmitterType type;
    type.m_id = 7;
    type.m_name = "Smoke";
    type.m_keepInOrder = 1;
    type.m_oldestInFront = 1;
    const auto emptyBytes = StoreObject(type);
    EXPECT_EQ(emptyBytes,
              ArchiveBytes().NewClass("CEmitterType", 3).Int(7).String("Smoke").Int(1).Int(0).Int(1).Word(0).Get());

    type.m_particleTypes.push_back(MakeParticleType());
    type.m_particleTypes.push_back(MakeParticleType());
    type.m_particleTypes[1]->m_name = "Embers";
    const auto loaded = LoadObject<CEmitterType>(StoreObject(type));
    EXPECT_EQ(loaded->m_id, 7);
    EXPECT_EQ(loaded->m_name, "Smoke");
    EXPECT_EQ(loaded->m_keepInOrder, 1);
    EXPECT_EQ(loaded->m_oldNumberMethod, 0);
    EXPECT_EQ(loaded->m_oldestInFront, 1);
    ASSERT_EQ(loaded->m_particleTypes.size(), 2u);
    EXPECT_EQ(loaded->m_particleTypes[1]->m_name, "Embers");
    // The loaded particle type points at the fixture's Spark object itself.
    EXPECT_EQ(loaded->m_particleTypes[1]->m_shape, Spark());
}

// Schema 2 lacks the two flags after keepInOrder. Reading it sets oldNumberMethod to 1 and
// oldestInFront to 0.
TEST_F(LibraryModelTest, EmitterTypeOfSchema2UsesTheOldNumberMethod)
{
    const auto bytes = ArchiveBytes().NewClass("CEmitterType", 2).Int(4).String("Old").Int(1).Word(0).Get();
    const auto loaded = LoadObject<CEmitterType>(bytes);
    EXPECT_EQ(loaded->m_id, 4);
    EXPECT_EQ(loaded->m_name, "Old");
    EXPECT_EQ(loaded->m_keepInOrder, 1);
    EXPECT_EQ(loaded->m_oldNumberMethod, 1);
    EXPECT_EQ(loaded->m_oldestInFront, 0);

    // Schema 4 is refused even though its fields follow the schema 3 layout.
    const auto future = ArchiveBytes().NewClass("CEmitterType", 4).Int(4).String("New").Int(1).Int(0).Int(0).Word(0).Get();
    EXPECT_EQ(LoadErrorKind<CEmitterType>(future), Kind::BadSchema);
}

// The second constructor argument chooses the shape handling: 0 keeps pointing at the library's
// Spark, and 1 gives the copy a shape of its own with equal frames. Both copies reset the id to 0
// and make new particle-type objects.
TEST_F(LibraryModelTest, EmitterTypeCopySharesOrCopiesTheShapes)
{
    CEmitterType source;
    source.m_id = 12;
    source.m_name = "Rain";
    source.m_keepInOrder = 1;
    source.m_oldNumberMethod = 1;
    source.m_oldestInFront = 1;
    source.m_particleTypes.push_back(MakeParticleType());

    const CEmitterType sharing(source, 0);
    const CEmitterType owning(source, 1);
    for (const CEmitterType* copy : {&sharing, &owning})
    {
        EXPECT_EQ(copy->m_id, 0);
        EXPECT_EQ(copy->m_name, "Rain");
        EXPECT_EQ(copy->m_keepInOrder, 1);
        EXPECT_EQ(copy->m_oldNumberMethod, 1);
        EXPECT_EQ(copy->m_oldestInFront, 1);
        ASSERT_EQ(copy->m_particleTypes.size(), 1u);
        EXPECT_NE(copy->m_particleTypes[0].get(), source.m_particleTypes[0].get());
    }
    EXPECT_EQ(sharing.m_particleTypes[0]->m_shape, Spark());
    const CMultiTexture* copiedShape = owning.m_particleTypes[0]->m_shape;
    ASSERT_NE(copiedShape, nullptr);
    EXPECT_NE(copiedShape, Spark());
    ExpectSameFrames(*Spark(), *copiedShape);
}

// The emitter types and the emitters must have the same count, on reading and on writing.
TEST_F(LibraryModelTest, EmitterFolderKeepsItsTwoArraysParallel)
{
    CEmitterGroup folder;
    folder.m_name = "Weather";
    folder.m_emitterTypes.push_back(std::make_unique<CEmitterType>());
    folder.m_emitters.push_back(std::make_unique<CEmitter>());
    const auto loaded = LoadObject<CEmitterGroup>(StoreObject(folder));
    EXPECT_EQ(loaded->m_name, "Weather");
    EXPECT_EQ(loaded->m_emitterTypes.size(), 1u);
    EXPECT_EQ(loaded->m_emitters.size(), 1u);

    // One emitter type followed by an emitter count of 0 is refused as BadValue.
    const auto uneven = ArchiveBytes()
                            .NewClass("CEmitterGroup", 2)
                            .String("Uneven")
                            .Word(1)
                            .NewClass("CEmitterType", 3)
                            .Int(0)
                            .String("Lonely")
                            .Int(0)
                            .Int(0)
                            .Int(0)
                            .Word(0)
                            .Word(0)
                            .Get();
    EXPECT_EQ(LoadErrorKind<CEmitterGroup>(uneven), Kind::BadValue);
    // With one type left and no emitters, storing throws.
    folder.m_emitters.clear();
    EXPECT_THROW(StoreObject(folder), CArchiveError);
    // A folder record of schema 3 is refused.
    EXPECT_EQ(LoadErrorKind<CEmitterGroup>(ArchiveBytes().NewClass("CEmitterGroup", 3).String("x").Word(0).Word(0).Get()),
              Kind::BadSchema);
}

// An old particle group record of any schema with one old particle type naming shape 1 of
// folder `folder`.
std::vector<std::uint8_t> OldParticleGroup(std::uint16_t groupSchema, std::uint16_t typeSchema, int folder)
{
    // Three ints (3, 4, 5), the name, the folder index, shape index 1, one colour point of bytes
    // 1, 2, 3 at position 0 and one alpha point of 200.
    return ArchiveBytes()
        .NewClass("CParticleGroup", groupSchema)
        .String("Group")
        .Word(1)
        .NewClass("CParticleType", typeSchema)
        .Int(3)
        .Int(4)
        .Int(5)
        .String("Old Type")
        .Int(folder)
        .Int(1)
        .Word(1)
        .NewClass("CColorPoint", 1)
        .Byte(1)
        .Byte(2)
        .Byte(3)
        .Float(0.0f)
        .Word(1)
        .NewClass("CAlphaPoint", 1)
        .Byte(200)
        .Float(0.0f)
        .Get();
}

// Group schemas 1 and 9 read alike and resolve shape 1 of folder 0 to Spark. A particle-type
// schema of 2 is refused. Folder index 1 is refused as BadValue, since the fixture holds only
// folder 0.
TEST_F(LibraryModelTest, OldParticleRecordsAreReadWithTheirLibraryShape)
{
    for (std::uint16_t groupSchema : {1, 9})
    {
        const auto group = LoadObject<CParticleGroup>(OldParticleGroup(groupSchema, 3, 0));
        EXPECT_EQ(group->m_name, "Group");
        ASSERT_EQ(group->m_particleTypes.size(), 1u);
        const CParticleType& type = *group->m_particleTypes[0];
        EXPECT_EQ(type.m_value1, 3);
        EXPECT_EQ(type.m_value3, 5);
        EXPECT_EQ(type.m_name, "Old Type");
        EXPECT_EQ(type.m_shape, Spark());
        ASSERT_EQ(type.m_colorPoints.size(), 1u);
        EXPECT_EQ(type.m_colorPoints[0]->m_blue, 3);
        ASSERT_EQ(type.m_alphaPoints.size(), 1u);
        EXPECT_EQ(type.m_alphaPoints[0]->m_alpha, 200);
    }
    EXPECT_EQ(LoadErrorKind<CParticleGroup>(OldParticleGroup(1, 2, 0)), Kind::BadSchema);
    EXPECT_EQ(LoadErrorKind<CParticleGroup>(OldParticleGroup(1, 3, 1)), Kind::BadValue);
}

} // namespace
