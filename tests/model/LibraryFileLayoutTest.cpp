// The library file's own layout around the records of its folders: the magic string, the shape
// folders before the emitter folders, and the counter last.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/drawing/MultiTexture.h"
#include "model/drawing/TextureGroup.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"
#include "tests/model/ArchiveBytes.h"

namespace {

// Two shape folders, "A" with the frameless shape "Dot" and an empty "B", one empty emitter
// folder "Fx" and the counter 0x0A0B0C0D. Classes and objects share one index: CTextureGroup 1,
// folder A 2, CMultiTexture 3, Dot 4, folder B 5, CEmitterGroup 6, Fx 7.
std::vector<std::uint8_t> ExpectedLibraryBytes()
{
    return ArchiveBytes()
        .String("CRVlib1")
        .Word(2)                                   // shape folders
        .NewClass("CTextureGroup", 2).String("A")
        .Word(1).NewClass("CMultiTexture", 1).String("Dot").Word(0)
        .ClassRef(1).String("B").Word(0)
        .Word(1)                                   // emitter folders
        .NewClass("CEmitterGroup", 2).String("Fx").Word(0).Word(0)
        .Int(0x0A0B0C0D)
        .Get();
}

TEST(LibraryFileLayoutTest, MagicThenShapeFoldersThenEmitterFoldersThenTheCounter)
{
    CGlintmoteApp app;
    auto folderA = std::make_unique<CTextureGroup>();
    folderA->m_name = "A";
    folderA->m_shapes.push_back(std::make_unique<CMultiTexture>());
    folderA->m_shapes[0]->m_name = "Dot";
    auto folderB = std::make_unique<CTextureGroup>();
    folderB->m_name = "B";
    app.m_shapeFolders.push_back(std::move(folderA));
    app.m_shapeFolders.push_back(std::move(folderB));
    app.m_emitterFolders.push_back(std::make_unique<CEmitterGroup>());
    app.m_emitterFolders[0]->m_name = "Fx";
    app.m_libraryCounter = 0x0A0B0C0D;

    CArchive out = CArchive::ForStoring();
    app.SerializeLibrary(out);
    EXPECT_EQ(out.Bytes(), ExpectedLibraryBytes());
}

TEST(LibraryFileLayoutTest, ReadingTakesTheSameLayout)
{
    CGlintmoteApp app;
    CArchive in = CArchive::ForLoading(ExpectedLibraryBytes());
    app.SerializeLibrary(in);

    EXPECT_EQ(in.BytesLeft(), 0u);
    ASSERT_EQ(app.m_shapeFolders.size(), 2u);
    EXPECT_EQ(app.m_shapeFolders[0]->m_name, "A");
    ASSERT_EQ(app.m_shapeFolders[0]->m_shapes.size(), 1u);
    EXPECT_EQ(app.m_shapeFolders[0]->m_shapes[0]->m_name, "Dot");
    EXPECT_EQ(app.m_shapeFolders[1]->m_name, "B");
    ASSERT_EQ(app.m_emitterFolders.size(), 1u);
    EXPECT_EQ(app.m_emitterFolders[0]->m_name, "Fx");
    EXPECT_EQ(app.m_libraryCounter, 0x0A0B0C0Du);
}

}  // namespace
