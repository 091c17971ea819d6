// Library and project seeds: every emitter shape, shapes of grey and colour frames, particle
// types with keys and gradients, single and attached particles, deflectors, blockers and
// layer paths, each built once and written by the program's own writers.

#include <memory>
#include <string>

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/seeds/Seeds.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/TextureGroup.h"
#include "model/emitters/Emitter.h"
#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/keys/EPoint.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"

namespace
{

// Frames whose pixel bytes all differ: grey (one byte a pixel) or colour (four).
std::unique_ptr<CMultiTexture> MakeShape(const std::string& name, int frameCount, int width, int height, bool colour)
{
    // Pixel bytes are 37·(i + index) + 11 modulo 256: 37 is odd, so bytes in one frame differ
    // while it holds at most 256, and the frame index shifts the pattern; e.g. Dot's 3 by 2 grey
    // frame starts 11, 48, 85.
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_name = name;
    for (int index = 0; index < frameCount; ++index)
    {
        auto frame = std::make_unique<CTexture>();
        frame->m_name = name + " " + std::to_string(index);
        frame->m_hasColor = colour ? 1 : 0;
        frame->m_width = width;
        frame->m_height = height;
        frame->m_bitsPerPixel = colour ? 32 : 8;
        // The line length comes from BytesPerPixel, so m_bitsPerPixel has to be set before this
        // line.
        frame->m_bytesPerLine = width * frame->BytesPerPixel();
        frame->m_pixels.resize(static_cast<std::size_t>(height) * static_cast<std::size_t>(frame->m_bytesPerLine));
        for (std::size_t i = 0; i < frame->m_pixels.size(); ++i)
            frame->m_pixels[i] = static_cast<std::uint8_t>(37 * (i + index) + 11);
        shape->m_frames.push_back(std::move(frame));
    }
    return shape;
}

std::unique_ptr<CEmParticleType> MakeParticleType(const std::string& name, CMultiTexture* shape)
{
    auto type = std::make_unique<CEmParticleType>();
    type->m_name = name;
    type->m_shape = shape;
    type->m_number = 9.0f;
    type->m_life = 0.6f;
    type->m_sizeVar = 2.0f;
    type->m_velocityVar = 3.0f;
    type->m_weight = 4.0f;
    type->m_motionRand = 1.5f;
    type->m_spin = 20.0f;
    // Two colour keys and two alpha keys, the later ones moved to position 1, give each type
    // two-point gradients, alpha running from 255 down to 0.
    auto firstColor = std::make_unique<CColorPoint>(250, 120, 30);
    auto lastColor = std::make_unique<CColorPoint>(20, 60, 240);
    lastColor->m_position = 1.0f;
    type->m_colorPoints.push_back(std::move(firstColor));
    type->m_colorPoints.push_back(std::move(lastColor));
    auto firstAlpha = std::make_unique<CAlphaPoint>(255);
    auto lastAlpha = std::make_unique<CAlphaPoint>(0);
    lastAlpha->m_position = 1.0f;
    type->m_alphaPoints.push_back(std::move(firstAlpha));
    type->m_alphaPoints.push_back(std::move(lastAlpha));
    // A key at 4 with 14 on the number track means the saved number is more than the constant 9.
    SetValueKey(*type->ValueTrack(PROP_PT_NUMBER), 4, 14.0f);
    return type;
}

std::unique_ptr<CEmitterType> MakeEmitterType(const std::string& name)
{
    auto type = std::make_unique<CEmitterType>();
    type->m_name = name;
    return type;
}

std::unique_ptr<CEmitter> MakeEmitter(const std::string& name, int shape, float x, float y)
{
    auto emitter = std::make_unique<CEmitter>(x, y);
    emitter->m_name = name;
    emitter->m_shape = shape;
    // The shape is set before ResetShapeGeometry, so the geometry is reset for that shape with
    // argument 1.
    emitter->ResetShapeGeometry(1.0f);
    emitter->m_birthsOff = 0;
    // Position, size and emission-range keys at 3, 2 and 5 give each emitter animated tracks; the
    // position key moves it to x + 30, y - 20.
    emitter->SetPositionKey(3, x + 30.0f, y - 20.0f);
    emitter->SetTrackKey(2, PROP_SIZE, 1.5f);
    emitter->SetTrackKey(5, PROP_EMISSION_RANGE, 90.0f);
    return emitter;
}

// Emitter types of each kind of particle, by the emitter shape they go with.
std::unique_ptr<CEmitterType> FountainType(CMultiTexture* shape)
{
    auto type = MakeEmitterType("Fountain");
    type->m_particleTypes.push_back(MakeParticleType("Drops", shape));
    return type;
}

std::unique_ptr<CEmitterType> TrailType(CMultiTexture* shape)
{
    auto type = MakeEmitterType("Trail");
    type->m_keepInOrder = 1;
    auto sparks = MakeParticleType("Sparks", shape);
    sparks->m_alignToMotion = 1;
    sparks->m_randomStartFrame = 1;
    type->m_particleTypes.push_back(std::move(sparks));
    // Glow has no shape and is a single particle, so the seeds also hold a particle type with a
    // null shape.
    auto glow = MakeParticleType("Glow", nullptr);
    glow->m_singleParticle = 1;
    type->m_particleTypes.push_back(std::move(glow));
    return type;
}

std::unique_ptr<CEmitterType> RingType(CMultiTexture* shape)
{
    auto type = MakeEmitterType("Ring");
    type->m_oldestInFront = 1;
    auto motes = MakeParticleType("Motes", shape);
    // Motes are attached with m_attachAmount 0.5 and kept aligned, which puts the
    // attached-particle fields into the seeds.
    motes->m_attached = 1;
    motes->m_attachAmount = 0.5f;
    motes->m_keepAligned = 1;
    type->m_particleTypes.push_back(std::move(motes));
    return type;
}

std::unique_ptr<CEmitterType> FieldType(CMultiTexture* shape)
{
    auto type = MakeEmitterType("Field");
    auto flakes = MakeParticleType("Flakes", shape);
    flakes->m_randomAngle = 1;
    flakes->m_bounceVar = 0.2f;
    type->m_particleTypes.push_back(std::move(flakes));
    return type;
}

std::vector<std::uint8_t> SaveLibrary(CGlintmoteApp& app)
{
    // The library is serialized into a storing archive and its bytes are returned; nothing is
    // written to disk here.
    CArchive ar = CArchive::ForStoring();
    app.SerializeLibrary(ar);
    return ar.Bytes();
}

void AddLibraryEmitter(CEmitterGroup& folder, std::unique_ptr<CEmitterType> type, std::unique_ptr<CEmitter> emitter)
{
    // The emitter keeps a raw pointer to its type; moving the unique_ptr into the folder leaves
    // that object where it is, so the pointer stays valid while the folder owns the type.
    emitter->m_emitterType = type.get();
    folder.m_emitterTypes.push_back(std::move(type));
    folder.m_emitters.push_back(std::move(emitter));
}

// A project emitter with a project emitter type of its own.
CEmitter& AddStageEmitter(CGlintmoteApp& app, CLayer& layer, std::unique_ptr<CEmitterType> type,
                          std::unique_ptr<CEmitter> emitter)
{
    // Same pattern as AddLibraryEmitter plus the layer back-pointer; the type goes to the app's
    // project types, not to the layer, and the returned reference points into the layer's list.
    emitter->m_emitterType = type.get();
    emitter->m_layer = &layer;
    app.m_projectEmitterTypes.push_back(std::move(type));
    layer.m_emitters.push_back(std::move(emitter));
    return *layer.m_emitters.back();
}

// A document over a stage, cleared to a new project.
struct CSeedProject
{
    CSeedProject()
    {
        // DeleteContents runs after the stage is attached; BuildRichProject then expects the stage
        // to hold layer 0.
        doc.AttachStage(&stage, nullptr);
        doc.DeleteContents();
    }

    // Members are built in declaration order: the environment first, then app bound to its m_app,
    // then the stage, and the document last because it takes app.
    CFuzzModelEnvironment environment;
    CGlintmoteApp& app = environment.m_app;
    CStageContent stage;
    CGlintmoteDoc doc{app};
};

// Two layers with paths, every emitter shape, a deflector that turns and a blocker that
// switches off, with values other than the defaults.
void BuildRichProject(CSeedProject& project)
{
    CGlintmoteApp& app = project.app;
    app.m_projectShapes.push_back(MakeShape("Dot", 1, 3, 2, false));
    app.m_projectShapes.push_back(MakeShape("Star", 2, 2, 2, true));
    // The raw pointers are taken after both pushes, and the app's project shapes keep owning the
    // shapes.
    CMultiTexture* dot = app.m_projectShapes[0].get();
    CMultiTexture* star = app.m_projectShapes[1].get();

    // The first layer must already exist, left by CSeedProject's constructor; it gets the point
    // and line emitters and keys for offset and angle.
    CLayer& ground = *project.stage.m_layers[0];
    AddStageEmitter(app, ground, FountainType(dot), MakeEmitter("Fountain", EMITTER_SHAPE_POINT, 5.0f, -7.0f));
    AddStageEmitter(app, ground, TrailType(star), MakeEmitter("Trail", EMITTER_SHAPE_LINE, -40.0f, 10.0f));
    ground.SetOffsetKey(4, 3.0f, 4.0f);
    ground.SetAngleKey(6, 15.0f);

    // The second layer holds the ellipse and area emitters, a two-point deflector with an angle
    // key at 5, and a three-point blocker with an active key of 0 at 4.
    auto sky = std::make_unique<CLayer>();
    sky->m_name = "Sky";
    AddStageEmitter(app, *sky, RingType(star), MakeEmitter("Ring", EMITTER_SHAPE_ELLIPSE, 0.0f, 30.0f));
    AddStageEmitter(app, *sky, FieldType(dot), MakeEmitter("Field", EMITTER_SHAPE_AREA, 20.0f, -20.0f));
    auto deflector = std::make_unique<CDeflector>(0.0f, -40.0f);
    deflector->m_name = "Floor";
    deflector->m_points.push_back(std::make_unique<CEPoint>(-60.0f, 0.0f));
    deflector->m_points.push_back(std::make_unique<CEPoint>(60.0f, 5.0f));
    deflector->SetTrackKey(5, PROP_DEFLECTOR_ANGLE, 30.0f);
    sky->m_deflectors.push_back(std::move(deflector));
    auto blocker = std::make_unique<CBlocker>(10.0f, 10.0f);
    blocker->m_name = "Rock";
    for (const auto& [x, y] : {std::pair{-10.0f, -10.0f}, {10.0f, -10.0f}, {0.0f, 12.0f}})
        blocker->m_points.push_back(std::make_unique<CEPoint>(x, y));
    blocker->SetTrackKey(4, PROP_BLOCKER_ACTIVE, 0.0f);
    sky->m_blockers.push_back(std::move(blocker));
    project.stage.m_layers.push_back(std::move(sky));

    project.doc.m_notes = "Seed";
    app.m_bgColor = {1, 2, 3};
    app.m_outputStartFrame = 2;
    app.m_outputEndFrame = 40;
    app.m_frameRate = 24;
    app.m_alphaShrink = 0.75f;
    app.m_blurAmount = 0.5f;
    app.m_blurIntensity = 1.5f;
    project.stage.m_stageWidth = 160;
    project.stage.m_stageHeight = 120;
    project.stage.m_motionBlurFrames = 3;
    project.stage.m_motionBlur = 1;
    project.stage.m_motionBlurPreview = 1;
}

// The same file as a version 9 project: the older magic and no motion-blur preview flag.
std::vector<std::uint8_t> AsVersion9(std::vector<std::uint8_t> file)
{
    const std::string version9 = CGlintmoteDoc::kMagicVersion9;
    // The version 9 magic overwrites as many bytes from offset 1 as it holds, and byte 0 keeps
    // what SaveToBytes wrote.
    std::copy(version9.begin(), version9.end(), file.begin() + 1);
    // Cutting exactly four bytes relies on that field being the last thing SaveToBytes writes.
    file.resize(file.size() - 4);
    return file;
}

} // namespace

CSeedFiles LibrarySeeds()
{
    CFuzzModelEnvironment environment;
    CGlintmoteApp& app = environment.m_app;
    CSeedFiles seeds;
    // The empty library is saved first, before any folder is added, so it holds only the app's
    // starting state.
    seeds.emplace_back("empty.sel", SaveLibrary(app));

    auto shapes = std::make_unique<CTextureGroup>();
    shapes->m_name = "Dots";
    shapes->m_shapes.push_back(MakeShape("Grey dot", 1, 3, 2, false));
    shapes->m_shapes.push_back(MakeShape("Spark", 2, 2, 2, true));
    CMultiTexture* grey = shapes->m_shapes[0].get();
    CMultiTexture* spark = shapes->m_shapes[1].get();
    app.m_shapeFolders.push_back(std::move(shapes));
    // A second folder with no name and no shapes puts an empty shape folder into the seed.
    app.m_shapeFolders.push_back(std::make_unique<CTextureGroup>());

    auto basics = std::make_unique<CEmitterGroup>();
    basics->m_name = "Basics";
    AddLibraryEmitter(*basics, FountainType(grey), MakeEmitter("Fountain", EMITTER_SHAPE_POINT, 0.0f, 0.0f));
    AddLibraryEmitter(*basics, TrailType(spark), MakeEmitter("Trail", EMITTER_SHAPE_LINE, 0.0f, 0.0f));
    auto shaped = std::make_unique<CEmitterGroup>();
    shaped->m_name = "Shaped";
    AddLibraryEmitter(*shaped, RingType(spark), MakeEmitter("Ring", EMITTER_SHAPE_ELLIPSE, 0.0f, 0.0f));
    // Field gets a null shape here, while the project seed gives it Dot.
    AddLibraryEmitter(*shaped, FieldType(nullptr), MakeEmitter("Field", EMITTER_SHAPE_AREA, 0.0f, 0.0f));
    app.m_emitterFolders.push_back(std::move(basics));
    app.m_emitterFolders.push_back(std::move(shaped));
    app.m_libraryCounter = 7;
    seeds.emplace_back("emitters-of-every-shape.sel", SaveLibrary(app));
    return seeds;
}

CSeedFiles ProjectSeeds()
{
    CSeedFiles seeds;
    {
        CSeedProject project;
        seeds.emplace_back("new.spf", project.doc.SaveToBytes());
    }
    CSeedProject project;
    BuildRichProject(project);
    const std::vector<std::uint8_t> rich = project.doc.SaveToBytes();
    seeds.emplace_back("layers-emitters-deflector-blocker.spf", rich);
    // The version 9 seed is made from the same rich bytes, so the two differ only in the magic and
    // the final four bytes.
    seeds.emplace_back("version-9.spf", AsVersion9(rich));
    return seeds;
}
