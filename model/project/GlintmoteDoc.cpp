/*
 * Reads and writes the project file and clears the project to a new one, although the project's
 * content lives in the stage's CStageContent and in the application object. Loading checks the
 * magic first, then moves the application's project shapes and emitter types aside, reads the new
 * arrays into their place and reads the remaining items into a CProjectFileValues. Nothing else
 * changes until the whole read succeeds; a failure puts the old arrays and flags back. After that
 * the values are copied in, the editing state is reset, textures are rebuilt and PrepareLayers
 * re-links every layer's objects. Storing writes the same items in the same order.
 */
#include "model/project/GlintmoteDoc.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "model/layers/Blocker.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/drawing/MultiTexture.h"
#include "model/project/StageContent.h"
#include "model/project/StageEmitterTypes.h"
#include "platform/ui/Ui.h"

namespace
{

// Everything of a project file that is not read into the application's arrays in place.
struct CProjectFileValues
{
    std::string notes;
    std::vector<std::unique_ptr<CLayer>> layers;
    CRgbColor bgColor;
    int outputStartFrame = 0;
    int outputEndFrame = 0;
    int frameRate = 0;
    float alphaShrink = 0.0f;
    int stageWidth = 0;
    int stageHeight = 0;
    int motionBlurFrames = 0;
    int motionBlur = 0;
    float blurAmount = 0.0f;
    float blurIntensity = 0.0f;
    // Version 10 only.
    std::optional<int> motionBlurPreview;
};

// The limits of the settings that drive the work of playback, output and motion blur: the
// editors' own, so that nothing they write is touched. A value read beyond them is taken at
// the nearest limit. The other settings are kept as stored; a float that is no number at all
// refuses the file.
constexpr int kMaxOutputFrame = 9999;
// A stored frame rate of 0 is read as 1 and one of 500 as 120.
constexpr int kMaxFrameRate = 120;
constexpr int kMaxMotionBlurFrames = 51;

// The value is consumed even when it is out of range, so the items after it stay aligned. For
// example, with limits 0 and 9999, -5 reads as 0 and 12000 reads as 9999.
int ReadClampedInt(CArchive& ar, int minimum, int maximum)
{
    return std::clamp(ar.ReadInt(), minimum, maximum);
}

float ReadFiniteFloat(CArchive& ar, const char* what)
{
    // The position is taken before the read, so the error points at the start of the bad float
    // rather than past it.
    const std::uint64_t at = ar.Position();
    const float value = ar.ReadFloat();
    if (!std::isfinite(value))
        CArchive::Fail(CArchiveError::Kind::BadValue, std::string(what) + " is not a finite number", at);
    return value;
}

// The components are not range-checked and are kept exactly as stored.
CRgbColor ReadColor(CArchive& ar)
{
    CRgbColor color;
    color.red = ar.ReadInt();
    color.green = ar.ReadInt();
    color.blue = ar.ReadInt();
    return color;
}

// The magic's version, 9 or 10. Anything that does not read as one of the two strings is not a
// project file, not a damaged one.
int ReadVersion(CArchive& ar)
{
    std::string magic;
    try
    {
        magic = ar.ReadString();
    }
    catch (const CArchiveError&)
    {
        // Data too short even for a string is also treated as not a project file, so the caller
        // refuses it instead of reporting a damaged project.
        throw CNotAProjectFileError();
    }
    if (magic == CGlintmoteDoc::kMagic)
        return 10;
    if (magic == CGlintmoteDoc::kMagicVersion9)
        return 9;
    throw CNotAProjectFileError();
}

// Items 5 to 13 of the file, after the notes and the two arrays.
void ReadStageItems(CArchive& ar, int version, CProjectFileValues& values)
{
    // The position is taken before the array, so the empty-array error points at the array itself.
    const std::uint64_t layersAt = ar.Position();
    values.layers = ar.ReadObjectArray<CLayer>();
    // ResetEditingState selects layer 0, so a project with no layers could not be edited.
    if (values.layers.empty())
        CArchive::Fail(CArchiveError::Kind::BadValue, "the project has no layer", layersAt);
    values.bgColor = ReadColor(ar);
    values.outputStartFrame = ReadClampedInt(ar, 0, kMaxOutputFrame);
    values.outputEndFrame = ReadClampedInt(ar, 0, kMaxOutputFrame);
    values.frameRate = ReadClampedInt(ar, 1, kMaxFrameRate);
    values.alphaShrink = ReadFiniteFloat(ar, "alpha shrink");
    values.stageWidth = ReadClampedInt(ar, CGlintmoteDoc::kMinStageSide, CGlintmoteDoc::kMaxStageSide);
    values.stageHeight = ReadClampedInt(ar, CGlintmoteDoc::kMinStageSide, CGlintmoteDoc::kMaxStageSide);
    values.motionBlurFrames = ReadClampedInt(ar, 1, kMaxMotionBlurFrames);
    values.motionBlur = ar.ReadInt();
    values.blurAmount = ReadFiniteFloat(ar, "blur amount");
    values.blurIntensity = ReadFiniteFloat(ar, "blur intensity");
    // A version 9 file has no preview item, so the optional stays empty and Load keeps the stage's
    // current value.
    if (version >= 10)
        values.motionBlurPreview = ar.ReadInt();
}

// A reload that keeps the undo history keeps each layer's emitter slots too: a layer gets the
// mouse emitter that the layer at its place had, or none when that had none, whatever the
// library selection made the loaded layer. The selected emitter keeps pointing at its emitter.
void KeepEmitterSlots(CLayer& loaded, CLayer& previous)
{
    if (loaded.m_hasMouseEmitter == previous.m_hasMouseEmitter)
        return;
    // The old layer's mouse emitter moves to the front of the loaded layer, and its m_layer is
    // pointed at its new owner. The selection shifts up by one, so a selected 2 becomes 3 and
    // still names the same emitter.
    if (previous.m_hasMouseEmitter)
    {
        previous.m_emitters.front()->m_layer = &loaded;
        loaded.m_emitters.insert(loaded.m_emitters.begin(), std::move(previous.m_emitters.front()));
        previous.m_emitters.erase(previous.m_emitters.begin());
        previous.m_hasMouseEmitter = 0;
        loaded.m_hasMouseEmitter = 1;
        if (loaded.m_selectedEmitter >= 0)
            ++loaded.m_selectedEmitter;
        return;
    }
    // The loaded layer had a mouse emitter at the front that the old layer lacked, so it is
    // dropped. A selection of 0 (that emitter itself) becomes -1, meaning none.
    loaded.m_emitters.erase(loaded.m_emitters.begin());
    loaded.m_hasMouseEmitter = 0;
    if (loaded.m_selectedEmitter >= 0)
        --loaded.m_selectedEmitter;
}

} // namespace

CNotAProjectFileError::CNotAProjectFileError()
    : CArchiveError(Kind::BadValue, "Not a valid Sparvane Project file!", 0)
{
}

CGlintmoteDoc::CGlintmoteDoc(CGlintmoteApp& app) : m_app(app)
{
}

void CGlintmoteDoc::AttachStage(CStageContent* stage, CProjectViews* views)
{
    m_stage = stage;
    // m_views is never null, so the other methods call its hooks without checking.
    m_views = views ? views : &m_noViews;
}

CStageContent& CGlintmoteDoc::Stage() const
{
    // Store, Load, ResetEditingState and PrepareLayers all go through here.
    if (!m_stage)
        throw std::logic_error("the project document has no stage attached");
    return *m_stage;
}

void CGlintmoteDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        Store(ar);
        return;
    }
    // If Load throws, ShowLoaded is skipped and the windows are not told anything.
    Load(ar);
    ShowLoaded();
}

void CGlintmoteDoc::Store(CArchive& ar)
{
    const CStageContent& stage = Stage();
    // This check runs before the first write, so a bad type leaves the archive empty.
    CheckStageEmitterTypes(stage.m_layers, m_app.m_projectEmitterTypes);
    // The order of items here must match ReadVersion, Load and ReadStageItems exactly.
    ar.WriteString(kMagic);
    ar.WriteString(m_notes);
    ar.WriteObjectArray(m_app.m_projectShapes);
    ar.WriteObjectArray(m_app.m_projectEmitterTypes);
    ar.WriteObjectArray(stage.m_layers);
    ar.WriteInt(m_app.m_bgColor.red);
    ar.WriteInt(m_app.m_bgColor.green);
    ar.WriteInt(m_app.m_bgColor.blue);
    ar.WriteInt(m_app.m_outputStartFrame);
    ar.WriteInt(m_app.m_outputEndFrame);
    ar.WriteInt(m_app.m_frameRate);
    ar.WriteFloat(m_app.m_alphaShrink);
    ar.WriteInt(stage.m_stageWidth);
    ar.WriteInt(stage.m_stageHeight);
    ar.WriteInt(stage.m_motionBlurFrames);
    ar.WriteInt(stage.m_motionBlur);
    ar.WriteFloat(m_app.m_blurAmount);
    ar.WriteFloat(m_app.m_blurIntensity);
    // This item is always written because storing always uses version 10.
    ar.WriteInt(stage.m_motionBlurPreview);
}

void CGlintmoteDoc::Load(CArchive& ar)
{
    CStageContent& stage = Stage();
    // The version is read before anything is moved, so a wrong magic leaves every array and flag
    // untouched.
    const int version = ReadVersion(ar);

    // The particle types find their shapes in the application's project shapes and the stage
    // emitters their types in its project emitter types, both by index while they are read;
    // so the new arrays stand there during the read and the old ones go back if it fails.
    auto previousShapes = std::move(m_app.m_projectShapes);
    auto previousTypes = std::move(m_app.m_projectEmitterTypes);
    // A moved-from vector is valid but unspecified, so clearing it gives the read a definitely
    // empty array to fill.
    m_app.m_projectShapes.clear();
    m_app.m_projectEmitterTypes.clear();
    const int previousTypesLoaded = m_app.m_projectTypesLoaded;
    const int previousModifiedWhileLoading = m_app.m_modifiedWhileLoading;
    CProjectFileValues values;
    try
    {
        // The flag is 0 while the types are read and 1 once the types array is in place. The catch
        // restores the earlier value.
        m_app.m_projectTypesLoaded = 0;
        values.notes = ar.ReadString();
        m_app.m_projectShapes = ar.ReadObjectArray<CMultiTexture>();
        m_app.m_projectEmitterTypes = ar.ReadObjectArray<CEmitterType>();
        m_app.m_projectTypesLoaded = 1;
        ReadStageItems(ar, version, values);
        // Stage emitters that shared one type in the file each get a separate type here, with its
        // own id.
        GiveEachStageEmitterItsOwnType(values.layers, m_app.m_projectEmitterTypes);
    }
    catch (...)
    {
        // The loaded layers are destroyed before the old types and shapes return, because layers
        // refer to them. m_modifiedWhileLoading is also restored, so a failed read leaves no
        // trace.
        values.layers.clear();
        m_app.m_projectEmitterTypes = std::move(previousTypes);
        m_app.m_projectShapes = std::move(previousShapes);
        m_app.m_projectTypesLoaded = previousTypesLoaded;
        m_app.m_modifiedWhileLoading = previousModifiedWhileLoading;
        throw;
    }

    if (m_keepUndo)
    {
        // Layers are paired by index up to the shorter count; any extra layers keep the slots they
        // were read with.
        for (std::size_t i = 0; i < std::min(values.layers.size(), stage.m_layers.size()); ++i)
            KeepEmitterSlots(*values.layers[i], *stage.m_layers[i]);
    }
    // The old layers go before the types and shapes they refer to.
    stage.m_layers.swap(values.layers);
    // After the swap, values.layers holds the old layers, which are destroyed before the old types
    // and shapes.
    values.layers.clear();
    previousTypes.clear();
    previousShapes.clear();

    m_notes = std::move(values.notes);
    m_app.m_bgColor = values.bgColor;
    m_app.m_outputStartFrame = values.outputStartFrame;
    m_app.m_outputEndFrame = values.outputEndFrame;
    m_app.m_frameRate = values.frameRate;
    m_app.m_alphaShrink = values.alphaShrink;
    stage.m_stageWidth = values.stageWidth;
    stage.m_stageHeight = values.stageHeight;
    stage.m_motionBlurFrames = values.motionBlurFrames;
    stage.m_motionBlur = values.motionBlur;
    m_app.m_blurAmount = values.blurAmount;
    m_app.m_blurIntensity = values.blurIntensity;
    if (values.motionBlurPreview)
        stage.m_motionBlurPreview = *values.motionBlurPreview;
    ResetEditingState();

    RebuildProjectTextures();
    // For example, 4 motion-blur frames give a step of 0.25. The clamp on reading keeps the frame
    // count at least 1, so this never divides by zero.
    if (stage.m_motionBlurPreview && stage.m_motionBlur)
        m_app.m_motionBlurStep = 1.0f / static_cast<float>(stage.m_motionBlurFrames);
    m_app.m_currentFrame = 0;
    PrepareLayers();
}

void CGlintmoteDoc::ShowLoaded()
{
    m_views->ProjectLoaded();
    if (m_app.m_previewColorSel == 0)
        m_app.m_previewColor = m_app.m_bgColor;
}

void CGlintmoteDoc::PrepareLayers()
{
    // Every emitter, blocker and deflector gets its m_layer set to its owning layer, then is
    // evaluated at frame 0.
    const auto& layers = Stage().m_layers;
    for (std::size_t layerIndex = 0; layerIndex < layers.size(); ++layerIndex)
    {
        CLayer& layer = *layers[layerIndex];
        layer.UpdateOffset(0);
        layer.UpdateAngle(0);
        for (std::size_t i = 0; i < layer.m_emitters.size(); ++i)
        {
            CEmitter& emitter = *layer.m_emitters[i];
            // Emitters ahead of FirstStageEmitter() have births switched off instead of looking up
            // a project type.
            if (i < layer.FirstStageEmitter())
                emitter.m_birthsOff = 1;
            else
                emitter.ResolveEmitterType(m_app.m_projectEmitterTypes);
            emitter.EvaluateAtFrame(0, 1, 1.0f);
            emitter.RebuildSingleParticleStates();
            emitter.RebuildAccumulators();
            emitter.m_layer = &layer;
        }
        for (auto& blocker : layer.m_blockers)
        {
            blocker->m_layer = &layer;
            blocker->EvaluateAtFrame(0);
            blocker->m_needsRebuild = 1;
            // The blocker chooses among all layers, so this needs the full layer list and its own
            // index.
            blocker->ChooseBackgroundLayer(layers, static_cast<int>(layerIndex));
        }
        for (auto& deflector : layer.m_deflectors)
            deflector->m_layer = &layer;
    }
}

void CGlintmoteDoc::RebuildProjectTextures()
{
    // Before OpenGL is ready there is no context, and the stage builds the project textures when
    // it makes its context.
    if (!m_app.m_openGLReady)
        return;
    // The build needs a current context, so the stage's context is made current around it.
    m_views->MakeStageContextCurrent();
    m_app.BuildProjectTextures();
    m_views->ReleaseStageContext();
}

void CGlintmoteDoc::ResetEditingState()
{
    CStageContent& stage = Stage();
    m_app.m_graphKeys = {};
    stage.m_currentLayer = 0;
    stage.m_selEmitter = -1;
    stage.m_selDeflector = -1;
    stage.m_selBlocker = -1;
    m_app.m_currentFrame = 0;
    // The flag is cleared before the call, so the library tree is filled only on the first
    // clearing or load.
    if (m_app.m_libraryTreePending)
    {
        m_app.m_libraryTreePending = 0;
        m_views->FillLibraryTree();
    }
    if (!m_keepUndo)
        m_app.ClearUndoHistory();
}

void CGlintmoteDoc::DeleteContents()
{
    // The settings reset even without a stage; only the arrays and layers depend on one.
    m_app.m_frameRate = m_app.m_defaultFrameRate;
    m_app.m_bgColor = m_app.m_defaultBgColor;
    if (m_app.m_previewColorSel == 0)
        m_app.m_previewColor = m_app.m_defaultBgColor;
    m_notes = " ";
    m_app.m_graphKeys = {};
    if (!m_stage)
        return;

    // The layers go before the project types and shapes they refer to.
    m_stage->m_layers.clear();
    m_app.m_projectEmitterTypes.clear();
    m_app.m_projectShapes.clear();
    // The single layer keeps the stage from ever having no layers, which ResetEditingState's
    // current layer 0 relies on.
    auto layer = std::make_unique<CLayer>();
    layer->m_name = "Layer 0";
    m_stage->m_layers.push_back(std::move(layer));
    ResetEditingState();
    m_stage->m_motionBlur = 0;
    m_stage->m_motionBlurFrames = CStageContent::kDefaultMotionBlurFrames;
    m_app.m_blurAmount = 1.0f;
    m_app.m_blurIntensity = 1.0f;
    m_app.m_alphaShrink = 1.0f;
    m_stage->m_stageWidth = m_app.m_defaultStageWidth;
    m_stage->m_stageHeight = m_app.m_defaultStageHeight;
    m_views->ProjectCleared();
}

std::vector<std::uint8_t> CGlintmoteDoc::SaveToBytes()
{
    CArchive ar = CArchive::ForStoring();
    // Storing goes through Serialize, so the emitter-type check runs here too.
    Serialize(ar);
    return ar.Bytes();
}

CControlledDocument::LoadResult CGlintmoteDoc::LoadFromBytes(const std::vector<std::uint8_t>& bytes)
{
    CArchive ar = CArchive::ForLoadingInPlace(bytes);
    const LoadResult result = LoadFromArchive(ar);
    // A refused file has already been reported by RefuseFile and left the project as it was, so
    // the windows are not told to show anything.
    if (result != LoadResult::Refused)
        ShowLoaded();
    return result;
}

CControlledDocument::LoadResult CGlintmoteDoc::LoadFromArchive(CArchive& ar)
{
    try
    {
        // Only a wrong magic is caught. Other CArchiveErrors reach the caller with the project
        // unchanged.
        Load(ar);
    }
    catch (const CNotAProjectFileError&)
    {
        RefuseFile();
        return LoadResult::Refused;
    }
    // The flag is reported once and reset, so the next load starts from 0.
    const bool changed = m_app.m_modifiedWhileLoading != 0;
    m_app.m_modifiedWhileLoading = 0;
    return changed ? LoadResult::LoadedWithChanges : LoadResult::Loaded;
}

bool CGlintmoteDoc::AcceptsFileHeader(const std::vector<std::uint8_t>& header) const
{
    // Only the magic is read, so the header must hold the whole magic string to be accepted.
    CArchive ar = CArchive::ForLoadingInPlace(header);
    try
    {
        ReadVersion(ar);
    }
    catch (const CNotAProjectFileError&)
    {
        return false;
    }
    return true;
}

void CGlintmoteDoc::RefuseFile()
{
    CurrentUi().ShowMessage(CNotAProjectFileError().message(), MessageIcon::Warning);
}

void CGlintmoteDoc::RestoreProjectSnapshot(const std::vector<std::uint8_t>& snapshot)
{
    CArchive ar = CArchive::ForLoadingInPlace(snapshot);
    // On a failed read, Load restores the project and the error propagates to the caller.
    Serialize(ar);
}
