/*
 * Supplies the three-layer project and a recording host for the layer command tests.
 * CRecordingLayersHost answers each CLayersHost callback by appending a short text to m_calls, or
 * by returning a switch the test sets, so tests can compare exact call sequences. LayersFixture
 * owns the stage content, binds the host to it, and installs a scripted user interface as current
 * for the fixture's life. Member order matters: m_stage comes before m_host, which holds a
 * reference to it, and m_ui comes before the scope that installs it.
 */
#pragma once

// A project of three layers, "Ground" (0), "Middle" (1) and "Sky" (2), each with its own stored
// selection, Middle current, and a host that records what the layers pane asks of it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwnd/layers/LayersHost.h"
#include "model/layers/Layer.h"
#include "model/project/StageContent.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/model/EmitterFixture.h"

class CRecordingLayersHost : public CLayersHost
{
public:
    // Keeps a reference, so the content must outlive the host.
    explicit CRecordingLayersHost(CStageContent& content) : m_content(content) {}

    CStageContent* Content() override { return &m_content; }
    void RedrawStageFully() override { Record("redraw"); }
    void ReloadShownBackgrounds() override { Record("reload backgrounds"); }
    void MarkModified() override { Record("modified"); }
    void RebuildHierarchy() override { Record("rebuild tree"); }
    void SelectLayerInHierarchy(int layer) override { Record("tree layer " + std::to_string(layer)); }
    // m_mouseEdit stands for an unfinished mouse edit; the commands refuse while it is set.
    bool UnfinishedWorkRuns() const override { return m_mouseEdit; }
    bool UsesBackgroundTiles() const override { return m_tiles; }
    // The layer's name and how many layers the stage held at the call.
    void BuildBackgroundTextures(CLayer& layer) override { Record("build " + Describe(layer)); }
    void FreeBackgroundTextures(CLayer& layer) override { Record("free " + Describe(layer)); }
    void LoadBackground() override { Record("load background"); }
    bool CanEditTransparency() const override { return m_transparencyDialog; }
    // Records the call, applies the OK callback if one is set, and returns true only in that case.
    bool EditTransparency(CLayer& layer) override
    {
        Record("transparency " + layer.m_name);
        if (m_transparencyAccepted)
            m_transparencyAccepted(layer);
        return static_cast<bool>(m_transparencyAccepted);
    }
    void SetAllObjectsOnTop(bool onTop) override { Record(onTop ? "objects on top" : "objects in layers"); }

    // Counts the recorded calls equal to call, exactly as written.
    int Count(const std::string& call) const
    {
        int count = 0;
        for (const auto& recorded : m_calls)
            count += recorded == call ? 1 : 0;
        return count;
    }

    CStageContent& m_content;
    std::vector<std::string> m_calls;
    // Switches tests set to steer the host's answers.
    bool m_mouseEdit = false;
    bool m_tiles = false;
    bool m_transparencyDialog = false;
    // What the dialog's OK copies into the layer; unset means Cancel.
    std::function<void(CLayer&)> m_transparencyAccepted;

private:
    void Record(const std::string& call) { m_calls.push_back(call); }
    // Uses the layer count at the moment of the call, so tests can tell whether textures were
    // freed before or after a layer was removed.
    std::string Describe(const CLayer& layer) const
    {
        return layer.m_name + " of " + std::to_string(m_content.m_layers.size());
    }
};

class LayersFixture : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        BuildLayers();
    }

    // Rebuilds the layers from scratch; SetUp uses it, and so do tests whose cases reorder the
    // layers.
    void BuildLayers()
    {
        m_stage.m_layers.clear();
        const char* names[] = {"Ground", "Middle", "Sky"};
        for (int i = 0; i < 3; ++i)
        {
            CLayer& layer = *m_stage.m_layers.emplace_back(std::make_unique<CLayer>());
            layer.m_name = names[i];
            // Distinct stored selections, so that taking the wrong layer's shows.
            layer.m_selectedEmitter = 10 + i;
            layer.m_selectedDeflector = 20 + i;
            layer.m_selectedBlocker = 30 + i;
        }
        // Middle starts current.
        m_stage.m_currentLayer = 1;
    }

    // index must lie within the stage's layers.
    CLayer& Layer(int index) { return *m_stage.m_layers[index]; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& layer : m_stage.m_layers)
            names.push_back(layer->m_name);
        return names;
    }

    // A 1 x 1 background of colour (10, 20, 30) with colour key 0 on exactly that colour, loaded.
    void LoadKeyedPixel(CLayer& layer)
    {
        layer.m_imageFiles = {"plate.png"};
        layer.m_imageCount = 1;
        layer.m_imageLoaded = 1;
        layer.m_imageWidth = 1;
        layer.m_imageHeight = 1;
        layer.m_imagePixels = {10, 20, 30, 255};
        layer.m_colorKeyEnabled[0] = 1;
        layer.m_colorKeyColor[0][0] = 10;
        layer.m_colorKeyColor[1][0] = 20;
        layer.m_colorKeyColor[2][0] = 30;
        // Called only after the key colour and its enable flag are set.
        layer.ComputeColorKeyRanges();
    }

    // Declared before m_host, which binds to it on construction.
    CStageContent m_stage;
    CRecordingLayersHost m_host{m_stage};
    CScriptedUserInterface m_ui;
    // Installs m_ui as the current interface, so confirmations read its queued answers.
    CCurrentUiScope m_uiScope{m_ui};
};
