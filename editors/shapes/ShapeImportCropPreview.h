#pragma once

// The import options dialog's preview: the picture at the chosen shape size as the frames will
// be made, over a checkerboard; in crop mode the whole picture with the crop rectangle that
// follows the pointer. A click picks the key colour while picking.

#include <QImage>
#include <QWidget>

#include "editors/shapes/ShapeImportLayout.h"
#include "model/drawing/ShapePixelRules.h"
#include "platform/imaging/Image.h"

class CCropPreviewWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CCropPreviewWnd(QWidget* parent = nullptr);

    // The picture the shape is made from, top-down RGBA.
    void SetPicture(CImage picture);
    // Makes the shown picture from the source by the choices below: loads (trims, resizes) it
    // again when m_reload is set, then applies the pixel rules.
    void RebuildImage();
    // Takes the key colour from the bottom-left pixel of the picture shown, when one is shown.
    void TakeKeyColorFromPicture();
    void ComputeKeyRanges();
    // Places the crop rectangle around the crop centre; before a crop is fixed, the crop in
    // picture pixels follows it.
    void PlaceCropRect();
    void CancelPicking();

    // What the widget shows, drawn without a display.
    QImage Render() const;
    CShapePixelRules PixelRules() const;
    const CImage& ShownPicture() const { return m_shown; }
    CDisplaySize Display() const { return m_display; }
    const CImageRect& CropRectangle() const { return m_cropRect; }

    int m_picking = 0;
    int m_fullColor = 0;
    int m_useImageAlpha = 0;
    int m_colorKeyOn = 0;
    int m_highQuality = 1;
    int m_fitToWindow = 0;
    int m_darkColors = 0;
    int m_cropMode = 0;
    int m_cropped = 0;
    int m_reload = 1;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int m_cropWidth = 0;
    int m_cropHeight = 0;
    int m_cropLeft = 0;
    int m_cropTop = 0;
    int m_cropCentreX = 0;
    int m_cropCentreY = 0;
    CRgbBytes m_keyColor{};
    int m_tolerance = 0;
    CKeyRanges m_keyRanges;
    int m_darkThreshold = 1;

signals:
    // The colour under the pointer while picking.
    void ColorUnderPointer(int red, int green, int blue);
    // A colour was picked: m_keyColor holds it.
    void ColorPicked(int red, int green, int blue);
    void PickingCancelled();
    // A click fixed the crop: the shape is now made from m_cropWidth x m_cropHeight pixels.
    void CropFixed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool InsideShownPicture(QPoint point) const;
    void ApplyRules();

    CImage m_picture;
    // The source at the display size before the pixel rules, and after them.
    CImage m_resized;
    CImage m_shown;
    QImage m_shownImage;
    CDisplaySize m_display;
    CImageRect m_cropRect{10, 10, 30, 30};
};
