#pragma once

// "Image Transparency": a layer background's transparent colours (up to three, each with a
// tolerance) or its own alpha channel, and whether it serves as a stencil for the layer's
// particles, with a live preview in which a colour can be picked from the picture.

#include <QCursor>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "mainwnd/dialogs/TransparencyKeys.h"

class CColorSwatch;
class CLayer;
class CTransparencyPreviewWnd;
class QCheckBox;
class QGroupBox;
class QLabel;
class QSlider;

class CImageTransparencyDlg : public QDialog
{
    Q_OBJECT

public:
    // `background` is the layer's picture as the stage shows it; `reload` reads it again from
    // its file with its own alpha (nothing for a movie or when that fails).
    CImageTransparencyDlg(const CLayer& layer, CImage background, std::function<std::optional<CImage>()> reload,
                          QWidget* parent = nullptr);

    const CTransparencyKeys& Keys() const { return m_keys; }

    CTransparencyPreviewWnd* Preview() const { return m_preview; }
    QCheckBox* UseBox(int key) const { return m_useBoxes[key]; }
    CColorSwatch* Swatch(int key) const { return m_swatches[key]; }
    QSlider* Slider(int key) const { return m_sliders[key]; }
    QLabel* ValueText(int key) const { return m_valueTexts[key]; }
    QCheckBox* ImageAlphaBox() const { return m_imageAlphaBox; }
    QCheckBox* StencilBox() const { return m_stencilBox; }
    QLabel* NoColorText() const { return m_noColorText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void UpdateControls();
    void StopPicking();
    void StartPicking(int key);
    void OnSliderMoved(int key, int position);
    void OnImageAlpha(bool checked);
    void OnUseKey(int key, bool checked);
    void OnColorPicked(int key, int red, int green, int blue);

    CTransparencyKeys m_keys;
    std::array<QCursor, 2> m_cursors;
    CTransparencyPreviewWnd* m_preview = nullptr;
    QGroupBox* m_colorGroup = nullptr;
    std::array<QCheckBox*, kTransparencyKeyCount> m_useBoxes{};
    std::array<CColorSwatch*, kTransparencyKeyCount> m_swatches{};
    std::array<QSlider*, kTransparencyKeyCount> m_sliders{};
    std::array<QLabel*, kTransparencyKeyCount> m_valueTexts{};
    QCheckBox* m_imageAlphaBox = nullptr;
    QCheckBox* m_stencilBox = nullptr;
    QLabel* m_noColorText = nullptr;
};
