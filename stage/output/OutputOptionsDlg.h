#pragma once

// The "Output options" dialog of Save Output: the frame range, the zoom and with it the size of
// the written frames, the picture quality, Save Alpha with its shrink and black-background
// choices, single frame output, the grey-line adjustments and a movie's sound layer.

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
struct CAppSettings;

struct COutputOptions
{
    // What the dialog starts from.
    int stageWidth = 320;
    int stageHeight = 240;
    int clientWidth = 0;
    int clientHeight = 0;
    bool alphaAllowed = false;
    bool qualityAllowed = false;
    bool movie = false;
    int currentFrame = 0;
    // The names of the layers whose movies have sound, in layer order.
    std::vector<std::string> audioLayers;

    // Shown and taken back on OK.
    int zoomPercent = 100;
    int quality = 32;
    bool removeBlackBackground = true;
    // 0-based frames.
    int startFrame = 0;
    int endFrame = 119;
    bool singleImage = false;
    bool saveAlpha = false;
    float alphaShrink = 1.0f;

    // Set on OK.
    int outputWidth = 0;
    int outputHeight = 0;
    bool useAudio = false;
    // Index into audioLayers.
    int audioLayer = -1;
};

class COutputOptionsDlg : public QDialog
{
    Q_OBJECT

public:
    // `settings` receives the grey-line adjustments of Adjust Frame.
    COutputOptionsDlg(COutputOptions& options, CAppSettings& settings, QWidget* parent = nullptr);

    void accept() override;

private:
    void UpdateOutputSize();
    void UpdateAlphaControls();
    void UpdateSingleFrame();
    void OnAdjustFrame();

    COutputOptions& m_options;
    CAppSettings& m_settings;
    QSpinBox* m_startFrame = nullptr;
    QSpinBox* m_endFrame = nullptr;
    QSlider* m_quality = nullptr;
    QCheckBox* m_saveAlpha = nullptr;
    QSpinBox* m_zoom = nullptr;
    QLabel* m_outputSize = nullptr;
    QLabel* m_shrinkLabel = nullptr;
    QSlider* m_shrink = nullptr;
    QLabel* m_shrinkValue = nullptr;
    QCheckBox* m_removeBlackBackground = nullptr;
    QCheckBox* m_singleFrame = nullptr;
    QCheckBox* m_useAudio = nullptr;
    QComboBox* m_audioLayers = nullptr;
    int m_width = 0;
    int m_height = 0;
};
