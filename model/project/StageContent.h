#pragma once

// The part of the project that the stage view owns: the layers and the stage values saved with
// the project, and the stage's selection in the current layer. The stage view holds one; the
// project document reaches it through the pointer the stage view hands it when it is created.

#include <memory>
#include <vector>

#include "model/layers/Layer.h"

struct CStageContent
{
    static constexpr int kDefaultMotionBlurFrames = 4;

    // The project's layers in drawing order; a project always has at least one.
    std::vector<std::unique_ptr<CLayer>> m_layers;
    int m_currentLayer = 0;
    // The lead selected emitter, deflector and blocker of the current layer (-1 none).
    int m_selEmitter = -1;
    int m_selDeflector = -1;
    int m_selBlocker = -1;
    int m_stageWidth = 320;
    int m_stageHeight = 240;
    // Extra frames of motion blur; the application's per-pass blur weight is 1 / this value.
    int m_motionBlurFrames = kDefaultMotionBlurFrames;
    int m_motionBlur = 0;
    // While stopped, motion-blurred drawing needs both this and m_motionBlur.
    int m_motionBlurPreview = 0;
};
