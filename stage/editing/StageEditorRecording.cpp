// Mouse recording of an emitter's path: arming, the two clicks and the cursor samples between.
#include "stage/editing/StageEditor.h"

#include <algorithm>

#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

// Toggles arming of the lead emitter for path recording. An armed emitter is disarmed without
// asking. Otherwise, after an OK, the flag of every emitter in every layer is cleared and only
// this one is armed. No emitter, or a selected index below the layer's FirstStageEmitter, does
// nothing.
void CStageEditor::RecordPosition()
{
    CEmitter* emitter = LeadEmitter();
    // RecordedEmitterIndex scans only from FirstStageEmitter on, so an emitter below it could
    // never be found again once armed.
    if (!emitter || Content().m_selEmitter < static_cast<int>(CurrentLayer()->FirstStageEmitter()))
        return;
    if (emitter->m_recordPosition)
    {
        Disarm();
        emitter->m_recordPosition = 0;
        return;
    }
    if (CurrentUi().AskOkCancel("L-Click in stage window starts recording.\nL-Click again to stop recording.",
                                MessageIcon::Information) != Answer::Ok)
        return;
    // One emitter is armed at a time, and the check mark shows which.
    for (const auto& layer : Content().m_layers)
        for (const auto& other : layer->m_emitters)
            other->m_recordPosition = 0;
    emitter->m_recordPosition = 1;
    m_state.m_paint.recording = true;
    m_state.m_paint.recordEmitter = emitter;
    // Armed but not started: the first click in the stage calls StartRecording, and the second
    // calls StopRecording.
    m_recordingStarted = false;
    m_window->ChooseCursor();
}

void CStageEditor::SampleRecordedPosition(CStagePoint client)
{
    // Samples are taken only while armed and with a current layer, and are kept in the current
    // layer's own coordinates.
    if (!m_state.m_paint.recording || !CurrentLayer())
        return;
    const CStagePoint layerPoint = ToCurrentLayer(client);
    m_state.m_paint.recordX = layerPoint.x;
    m_state.m_paint.recordY = layerPoint.y;
}

// Finds the armed emitter by pointer in the current layer, from FirstStageEmitter on. It returns
// -1 when there is no layer or the emitter is not in this layer, for example after the current
// layer changed.
int CStageEditor::RecordedEmitterIndex() const
{
    const CLayer* layer = CurrentLayer();
    if (!layer)
        return -1;
    for (std::size_t i = layer->FirstStageEmitter(); i < layer->m_emitters.size(); ++i)
        if (layer->m_emitters[i].get() == m_state.m_paint.recordEmitter)
            return static_cast<int>(i);
    return -1;
}

void CStageEditor::Disarm()
{
    // The flag is cleared only when the emitter is still found in the current layer; the paint
    // state is cleared in any case.
    const int index = RecordedEmitterIndex();
    if (index != -1)
        CurrentLayer()->m_emitters[static_cast<std::size_t>(index)]->m_recordPosition = 0;
    m_state.m_paint.recording = false;
    m_state.m_paint.recordEmitter = nullptr;
    m_recordingStarted = false;
}

void CStageEditor::StartRecording(CStagePoint layerPoint)
{
    const int index = RecordedEmitterIndex();
    CEmitter& emitter = *CurrentLayer()->m_emitters[static_cast<std::size_t>(index)];
    const int frame = m_app.m_currentFrame;
    m_state.m_paint.recordX = layerPoint.x;
    m_state.m_paint.recordY = layerPoint.y;
    m_recordingStarted = true;
    // The before entry is pushed ahead of the key cut, so undo brings back the whole path as it
    // was before recording.
    if (CUndoOperations* undo = m_host->UndoOperations())
        Push(*undo, emitter, UNDO_EMITTER_ADDED + kBefore, index, 1);
    auto& keys = emitter.m_positionKeys;
    // Keys at and after the current frame are dropped, because the recording rewrites the path
    // from here on. Example: keys at 0, 10 and 20 with the current frame at 10 leave the key at 0,
    // and then a new key at 10.
    keys.erase(std::remove_if(keys.begin(), keys.end(), [frame](const auto& key) { return key->m_frame >= frame; }),
               keys.end());
    emitter.SetPositionKey(frame, static_cast<float>(layerPoint.x), static_cast<float>(layerPoint.y));
    // Kept for SmoothRecordedPath when recording stops.
    m_recordStartFrame = frame;
    // Toggled here and again in StopRecording; the mouse capture keeps moves coming while the
    // cursor is outside the window.
    m_host->TogglePlayback();
    m_window->CaptureMouse();
}

void CStageEditor::StopRecording()
{
    const int index = RecordedEmitterIndex();
    // State is cleared before the index check, so recording ends even when the emitter has left
    // the current layer.
    m_state.m_paint.recording = false;
    m_state.m_paint.recordEmitter = nullptr;
    m_recordingStarted = false;
    m_host->TogglePlayback();
    m_window->ReleaseMouse();
    if (index == -1)
    {
        FullRedraw();
        return;
    }
    CEmitter& emitter = *CurrentLayer()->m_emitters[static_cast<std::size_t>(index)];
    // Smoothing runs before the after entry is pushed, so redo restores the smoothed path.
    m_host->SmoothRecordedPath(emitter, m_recordStartFrame);
    if (CUndoOperations* undo = m_host->UndoOperations())
        Push(*undo, emitter, UNDO_EMITTER_ADDED + kAfter, index, 1);
    emitter.m_recordPosition = 0;
    Modified();
    FullRedraw();
}
