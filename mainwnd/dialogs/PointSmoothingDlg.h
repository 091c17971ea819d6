#pragma once

// The dialog after mouse recording: a slider from "none" to "max" smooths the emitter's path
// from the recording's start frame on with a moving average of 1 to 10 keys, showing each
// change on the stage at once. "Done" closes it; the keys stay as the slider left them, so
// Escape and the close box keep them too.

#include <QDialog>

#include <functional>
#include <vector>

#include "model/keys/Key.h"

class CEmitter;
class QPushButton;
class QSlider;

class CPointSmoothingDlg : public QDialog
{
    Q_OBJECT

public:
    // `repaintStage` redraws the whole stage at once.
    CPointSmoothingDlg(CEmitter& emitter, int startFrame, std::function<void()> repaintStage,
                       QWidget* parent = nullptr);

    QSlider* Slider() const { return m_slider; }
    QPushButton* DoneButton() const { return m_done; }

private:
    void Smooth(int window);

    CEmitter& m_emitter;
    int m_startFrame;
    std::function<void()> m_repaintStage;
    // The keys as recorded, which every slider position smooths afresh.
    std::vector<CKey> m_keyCopies;
    QSlider* m_slider = nullptr;
    QPushButton* m_done = nullptr;
};
