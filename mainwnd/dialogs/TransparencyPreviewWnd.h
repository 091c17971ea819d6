#pragma once

// The Image Transparency dialog's preview: the layer's background at the preview size over a
// checkerboard, with the dialog's transparent colours applied. While picking, a click takes the
// colour under the pointer from the full-size background.

#include <QImage>
#include <QWidget>
#include <functional>

#include "mainwnd/dialogs/TransparencyKeys.h"
#include "platform/imaging/Image.h"

class CTransparencyPreviewWnd : public QWidget
{
    Q_OBJECT

public:
    // `background`: the layer's picture as the stage shows it (top-down RGBA); `reload` gives
    // the picture with its own alpha again from its file, or nothing when it cannot; a movie
    // background has no `reload`.
    CTransparencyPreviewWnd(CImage background, std::function<std::optional<CImage>()> reload, QWidget* parent = nullptr);

    // Builds the working image from the source and `keys`, reloading the source first when the
    // reload flag is set, and repaints.
    void Reload(const CTransparencyKeys& keys);
    QImage Render() const;

    // The full-size background's colour under the preview point; none outside the preview.
    std::optional<CRgbBytes> ColorAt(QPoint point) const;

    int m_picking = 0;
    int m_pickedKey = 0;
    int m_reload = 0;

signals:
    void ColorPicked(int key, int red, int green, int blue);
    void PickingCancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CImage m_background;
    std::function<std::optional<CImage>()> m_reloadPicture;
    CImage m_source;
    CImage m_working;
    QImage m_workingImage;
};
