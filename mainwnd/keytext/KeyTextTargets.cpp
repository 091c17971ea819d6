/*
 * Converts between the current layer's keys and the whole-pixel rows of the keyframe text.
 * ChooseKeyTextTarget picks the track from the stage's edit modes and selection, and TrackOf gives
 * the row shape. Export reads offset, angle or object position keys into rows. Import clears the
 * target's keys and sets one key per row in frame order, mapped back the opposite way. Object
 * paths are placed through the layer's evaluated offset and angle, which move frame by frame and
 * are put back at the application's current frame, or the frame saved before import, when done.
 */
#include "mainwnd/keytext/KeyTextTargets.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/geometry/EditGeometry.h"
#include "model/keys/KeyTracks.h"
#include "model/keys/LoadChecks.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoOperations.h"

namespace
{

// floor(v + 0.5), held within the int range: halves go up on both sides of 0, so a negative
// whole value stays put.
int RoundToPixel(double value)
{
    // For example, 2.5 gives 3, -2.5 gives -2 and -3.0 stays -3. NaN fails the comparison below
    // and gives 0, while -inf gives INT_MIN.
    const double rounded = std::floor(value + 0.5);
    if (!(rounded > INT_MIN))
        return std::isnan(rounded) ? 0 : INT_MIN;
    return rounded < INT_MAX ? static_cast<int>(rounded) : INT_MAX;
}

// The whole-pixel key coordinate that export writes as `value`, held within kPixelReach. Export
// rounds halves up, so the way back rounds them down: a whole-pixel key comes back where it was
// whatever fraction the layer offset has.
float KeyCoordinate(double value)
{
    // ceil(v - 0.5) rounds halves down: 3.5 gives 3 and 3.6 gives 4. For example, a key at 3 with
    // offset 0.5 exports as 3.5, which rounds to 4, and imports as 4 - 0.5 = 3.5, which rounds
    // back to 3.
    const double reach = kPixelReach;
    return static_cast<float>(std::clamp(std::ceil(value - 0.5), -reach, reach));
}

struct CStagePixel
{
    double x;
    double y;
};

// The stage's turn of a point by a layer angle (RotatePoint's formula), in double so that whole
// pixels plus a fractional offset keep every bit and turning by -angle undoes it.
CStagePixel Turned(double x, double y, float angle)
{
    const double a = static_cast<double>(angle * kDegreesToRadians);
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Turning the result by -angle flips the sign of s, and substituting gives x(c² + s²) = x
    // back, so import exactly inverts export before rounding.
    return {x * c + y * s, y * c - x * s};
}

int ToHundredths(float degrees)
{
    // For example, 12.5 degrees gives 1250 and -1.25 gives -125.
    return RoundToPixel(static_cast<double>(degrees) * 100.0);
}

CLayer* CurrentLayer(CStageContent& stage)
{
    // Callers treat a null result as having no current layer.
    return ElementAt(stage.m_layers, stage.m_currentLayer);
}

const CKeyTrack* PositionKeysOf(CLayer& layer, const CStageContent& stage, KeyTextTarget target)
{
    // Indexes the selected element without a range check, so the target must come from
    // ChooseKeyTextTarget for the same selection. Layer targets and None give null, and ExportRows
    // never passes them here.
    switch (target)
    {
    case KeyTextTarget::Emitter: return &layer.m_emitters[static_cast<std::size_t>(stage.m_selEmitter)]->m_positionKeys;
    case KeyTextTarget::Deflector:
        return &layer.m_deflectors[static_cast<std::size_t>(stage.m_selDeflector)]->m_positionKeys;
    case KeyTextTarget::Blocker: return &layer.m_blockers[static_cast<std::size_t>(stage.m_selBlocker)]->m_positionKeys;
    default: return nullptr;
    }
}

struct CStageHalf
{
    int width;
    int height;
};

CStageHalf HalfStage(const CStageContent& stage)
{
    // Integer halves, so an odd width of 641 gives 320.
    return {stage.m_stageWidth / 2, stage.m_stageHeight / 2};
}

std::vector<CKeyTextRow> ObjectRows(CGlintmoteApp& app, CStageContent& stage, CLayer& layer, const CKeyTrack& keys,
                                    bool removeLayerOffset)
{
    const CStageHalf half = HalfStage(stage);
    std::vector<CKeyTextRow> rows;
    // Where the stage draws the key: at the layer offset plus the position, turned by the layer
    // angle about the stage centre.
    auto addRow = [&](int frame, float x, float y) {
        double placedX = x;
        double placedY = y;
        if (!removeLayerOffset)
        {
            layer.UpdateOffset(frame);
            placedX += layer.m_offsetX;
            placedY += layer.m_offsetY;
        }
        // The angle applies even when the offset is removed, so the row still shows the turned
        // position.
        layer.UpdateAngle(frame);
        const CStagePixel drawn = Turned(placedX, placedY, layer.m_angle);
        // The turn is about the centre-based origin, which is the stage centre, and the half stage
        // is added only after it.
        rows.push_back({frame, RoundToPixel(drawn.x + half.width), RoundToPixel(drawn.y + half.height)});
    };
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const CKey& key = *keys[i];
        const CKey* next = i + 1 < keys.size() ? keys[i + 1].get() : nullptr;
        // A key expands to one row per frame when it or the next key is not linear. For example, a
        // curved key at frame 10 followed by a key at 14 gives rows 10 to 13, and the key at 14
        // adds its own row. The last key always gives one row.
        if (next && !(key.m_linear && next->m_linear))
        {
            for (int frame = key.m_frame; frame < next->m_frame; ++frame)
            {
                float x = key.m_x;
                float y = key.m_y;
                EvaluatePositionPath(keys, frame, x, y);
                addRow(frame, x, y);
            }
        }
        else
            addRow(key.m_frame, key.m_x, key.m_y);
    }
    if (!removeLayerOffset)
        layer.UpdateOffset(app.m_currentFrame);
    layer.UpdateAngle(app.m_currentFrame);
    return rows;
}

// The position key of a row: its pixel back in centre-based stage coordinates, then through the
// layer's placement backwards.
void ImportObjectRows(CGlintmoteApp& app, CStageContent& stage, CLayer& layer, const std::vector<CKeyTextRow>& rows,
                      const CKeyTextImportOptions& options, const std::function<void(int, float, float)>& setKey)
{
    const CStageHalf half = HalfStage(stage);
    for (const CKeyTextRow& row : rows)
    {
        // The current frame follows each row while its key is set, and ImportRows restores the
        // saved frame afterwards.
        app.m_currentFrame = row.frame;
        CStagePixel placed{static_cast<double>(row.first) - half.width, static_cast<double>(row.second) - half.height};
        // Import undoes export in reverse order: the angle is turned back first, then the offset
        // is subtracted.
        if (options.applyLayerAngle)
        {
            layer.UpdateAngle(row.frame);
            placed = Turned(placed.x, placed.y, -layer.m_angle);
        }
        if (options.applyLayerOffset)
        {
            layer.UpdateOffset(row.frame);
            placed.x -= layer.m_offsetX;
            placed.y -= layer.m_offsetY;
        }
        setKey(row.frame, KeyCoordinate(placed.x), KeyCoordinate(placed.y));
    }
}

// The rows by frame, a later row of a frame after an earlier one, so that each key is set after
// the last: a long text goes in in linear time.
std::vector<CKeyTextRow> InFrameOrder(std::vector<CKeyTextRow> rows)
{
    // A stable sort keeps the text order within one frame, so the last row of a frame is the last
    // one set.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CKeyTextRow& a, const CKeyTextRow& b) { return a.frame < b.frame; });
    return rows;
}

} // namespace

KeyTextTarget ChooseKeyTextTarget(const CStageContent& stage, bool layerOffsetMode, bool layerAngleMode)
{
    // The precedence is no layer, then offset mode, then angle mode, then emitter, deflector and
    // blocker selection.
    const CLayer* layer = ElementAt(stage.m_layers, stage.m_currentLayer);
    if (!layer)
        return KeyTextTarget::None;
    if (layerOffsetMode)
        return KeyTextTarget::LayerOffset;
    if (layerAngleMode)
        return KeyTextTarget::LayerAngle;
    // An emitter below FirstStageEmitter is never chosen, and the selection falls through to the
    // deflector and blocker checks.
    if (stage.m_selEmitter >= static_cast<int>(layer->FirstStageEmitter()) &&
        NamesElement(layer->m_emitters, stage.m_selEmitter))
        return KeyTextTarget::Emitter;
    if (NamesElement(layer->m_deflectors, stage.m_selDeflector))
        return KeyTextTarget::Deflector;
    if (NamesElement(layer->m_blockers, stage.m_selBlocker))
        return KeyTextTarget::Blocker;
    return KeyTextTarget::None;
}

KeyTextTrack TrackOf(KeyTextTarget target)
{
    // Only the angle has single-value rows. Offset and object targets have rows of X and Y pixels.
    return target == KeyTextTarget::LayerAngle ? KeyTextTrack::Angle : KeyTextTrack::Position;
}

std::vector<CKeyTextRow> ExportRows(CGlintmoteApp& app, CStageContent& stage, KeyTextTarget target,
                                    bool removeLayerOffset)
{
    CLayer* layer = CurrentLayer(stage);
    std::vector<CKeyTextRow> rows;
    if (!layer)
        return rows;
    const CStageHalf half = HalfStage(stage);
    switch (target)
    {
    case KeyTextTarget::None: break;
    case KeyTextTarget::LayerOffset:
        // Offset keys are shifted by half the stage only, not turned by the angle. Import
        // subtracts the same half.
        for (const auto& key : layer->m_offsetKeys)
            rows.push_back({key->m_frame, RoundToPixel(static_cast<double>(key->m_x) + half.width),
                            RoundToPixel(static_cast<double>(key->m_y) + half.height)});
        break;
    case KeyTextTarget::LayerAngle:
        for (const auto& key : layer->m_angleKeys)
            rows.push_back({key->m_frame, ToHundredths(key->m_value), 0});
        break;
    default:
        // removeLayerOffset only matters for objects here.
        rows = ObjectRows(app, stage, *layer, *PositionKeysOf(*layer, stage, target), removeLayerOffset);
        break;
    }
    return rows;
}

void ImportRows(CGlintmoteApp& app, CStageContent& stage, KeyTextTarget target,
                const std::vector<CKeyTextRow>& textRows, const CKeyTextImportOptions& options, CUndoOperations* undo)
{
    CLayer* layer = CurrentLayer(stage);
    if (!layer || target == KeyTextTarget::None)
        return;
    // Works on a sorted copy, so the caller's rows keep their order.
    const std::vector<CKeyTextRow> rows = InFrameOrder(textRows);
    const int savedFrame = app.m_currentFrame;
    const CStageHalf half = HalfStage(stage);
    switch (target)
    {
    case KeyTextTarget::LayerAngle:
        // The before and after records bracket the clear and every set, so undo restores the whole
        // track at once.
        if (undo)
            undo->PushLayerUndo(*layer, UNDO_LAYER_BEFORE, stage.m_currentLayer);
        layer->m_angleKeys.clear();
        for (const CKeyTextRow& row : rows)
            layer->SetAngleKey(row.frame, static_cast<float>(row.first / 100.0));
        // The evaluated angle is refreshed at the saved frame from the new keys.
        layer->UpdateAngle(savedFrame);
        if (undo)
            undo->PushLayerUndo(*layer, UNDO_LAYER_AFTER, stage.m_currentLayer);
        break;
    case KeyTextTarget::LayerOffset:
        if (undo)
            undo->PushLayerUndo(*layer, UNDO_LAYER_BEFORE, stage.m_currentLayer);
        layer->m_offsetKeys.clear();
        for (const CKeyTextRow& row : rows)
        {
            app.m_currentFrame = row.frame;
            layer->SetOffsetKey(row.frame, KeyCoordinate(static_cast<double>(row.first) - half.width),
                                KeyCoordinate(static_cast<double>(row.second) - half.height));
        }
        app.m_currentFrame = savedFrame;
        layer->UpdateOffset(savedFrame);
        if (undo)
            undo->PushLayerUndo(*layer, UNDO_LAYER_AFTER, stage.m_currentLayer);
        break;
    case KeyTextTarget::Emitter:
    {
        const int index = stage.m_selEmitter;
        CEmitter& emitter = *layer->m_emitters[static_cast<std::size_t>(index)];
        if (undo)
            undo->PushEmitterUndo(emitter, UNDO_EMITTER_BEFORE, index, 1);
        emitter.m_positionKeys.clear();
        ImportObjectRows(app, stage, *layer, rows, options,
                         [&](int frame, float x, float y) { emitter.SetPositionKey(frame, x, y); });
        // Restores the frame and the layer placement that ImportObjectRows moved row by row, then
        // evaluates the emitter at the saved frame from its new keys.
        app.m_currentFrame = savedFrame;
        layer->UpdateOffset(savedFrame);
        layer->UpdateAngle(savedFrame);
        emitter.EvaluateAtFrame(savedFrame, 1, 1.0f);
        if (undo)
            undo->PushEmitterUndo(emitter, UNDO_EMITTER_AFTER, index, 1);
        break;
    }
    case KeyTextTarget::Deflector:
    {
        const int index = stage.m_selDeflector;
        CDeflector& deflector = *layer->m_deflectors[static_cast<std::size_t>(index)];
        if (undo)
            undo->PushDeflectorUndo(deflector, UNDO_DEFLECTOR_BEFORE, index, 1);
        deflector.m_positionKeys.clear();
        ImportObjectRows(app, stage, *layer, rows, options,
                         [&](int frame, float x, float y) { deflector.SetPositionKey(frame, x, y); });
        // Restores the frame and layer placement, then re-evaluates the deflector from its new
        // path.
        app.m_currentFrame = savedFrame;
        layer->UpdateOffset(savedFrame);
        layer->UpdateAngle(savedFrame);
        deflector.EvaluateAtFrame(savedFrame);
        if (undo)
            undo->PushDeflectorUndo(deflector, UNDO_DEFLECTOR_AFTER, index, 1);
        break;
    }
    case KeyTextTarget::Blocker:
    {
        const int index = stage.m_selBlocker;
        CBlocker& blocker = *layer->m_blockers[static_cast<std::size_t>(index)];
        if (undo)
            undo->PushBlockerUndo(blocker, UNDO_BLOCKER_BEFORE, index, 1);
        blocker.m_positionKeys.clear();
        ImportObjectRows(app, stage, *layer, rows, options,
                         // The image is rebuilt once, after the last key.
                         [&](int frame, float x, float y) { blocker.CKeyedPolyline::SetPositionKey(frame, x, y); });
        // The blocker is evaluated at the saved frame before its image is rebuilt, so the image
        // matches the new position.
        app.m_currentFrame = savedFrame;
        layer->UpdateOffset(savedFrame);
        layer->UpdateAngle(savedFrame);
        blocker.EvaluateAtFrame(savedFrame);
        blocker.RebuildImage();
        if (undo)
            undo->PushBlockerUndo(blocker, UNDO_BLOCKER_AFTER, index, 1);
        break;
    }
    // This case is not reached, because None returns early, but it keeps every enumerator in the
    // switch.
    case KeyTextTarget::None: break;
    }
}
