/*
 * Declares the import options dialog; a caller runs Initialise, then the dialog, then reads
 * Choices. The public int fields are both the dialog's inputs and its state. The flags hold 0 or
 * 1, each handler sets one, and UpdatePreview copies them into the preview widget, which holds the
 * picture, the crop rectangle and the pixel rules. The accessors hand out the child widgets, which
 * the dialog owns as their Qt parent.
 */
#pragma once

// "Particle Shape Import Options": the shape size (by resizing or by a crop of the picture),
// grey scale or full colour, and at most one way of deriving transparency, all shown live on
// the picture.

#include <QCursor>
#include <QDialog>
#include <array>

#include "model/drawing/ShapeFrameConversion.h"
#include "platform/imaging/Image.h"

class CColorSwatch;
class CCropPreviewWnd;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;

class CShapeImportDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CShapeImportDlg(QWidget* parent = nullptr);

    // Sets the dialog up for `picture` (top-down RGBA; for a movie its first frame). The caller
    // sets m_shapeWidth, m_shapeHeight (the picture's size), m_imageHasAlpha and
    // m_maxTextureSize first.
    void Initialise(CImage picture);
    // The choices made, for the frames.
    CShapeImportChoices Choices() const;

    // Copies the crop rectangle from the preview into m_cropLeft, m_cropTop, m_cropWidth and
    // m_cropHeight before closing.
    void accept() override;

    CCropPreviewWnd* Preview() const { return m_preview; }
    QLabel* SizeText() const { return m_sizeText; }
    QComboBox* WidthList() const { return m_widthList; }
    QComboBox* HeightList() const { return m_heightList; }
    QRadioButton* CropButton() const { return m_cropButton; }
    QRadioButton* ResizeButton() const { return m_resizeButton; }
    QRadioButton* GreyButton() const { return m_greyButton; }
    QRadioButton* FullColorButton() const { return m_fullColorButton; }
    QCheckBox* ImageAlphaBox() const { return m_imageAlphaBox; }
    QCheckBox* ColorKeyBox() const { return m_colorKeyBox; }
    QCheckBox* DarkColorsBox() const { return m_darkColorsBox; }
    QCheckBox* HighQualityBox() const { return m_highQualityBox; }
    QSlider* ToleranceSlider() const { return m_toleranceSlider; }
    QSlider* ThresholdSlider() const { return m_thresholdSlider; }
    QLabel* ThresholdText() const { return m_thresholdText; }
    CColorSwatch* Swatch() const { return m_swatch; }

    // The caller sets this to the picture's size. Afterwards it holds the shape size chosen in the
    // lists, or the crop's size once a crop is fixed.
    int m_shapeWidth = 0;
    int m_shapeHeight = 0;
    // Filled only by accept.
    int m_cropLeft = 0;
    int m_cropTop = 0;
    int m_cropWidth = 0;
    int m_cropHeight = 0;
    int m_fullColor = 0;
    // Enables the image transparency box and decides whether it starts checked.
    int m_imageHasAlpha = 0;
    int m_useImageAlpha = 0;
    int m_colorKeyOn = 0;
    int m_highQuality = 1;
    int m_darkColors = 0;
    int m_cropMode = 0;
    int m_cropped = 0;
    // Caps the sides offered in the size lists, as ShapeSizeLists uses it.
    int m_maxTextureSize = 1024;

protected:
    // Turns a left click on the swatch into the start of colour picking.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void BuildControls();
    void FillSizeLists(int width, int height, bool selectCurrent);
    void UpdateControls();
    void UpdatePreview();
    void Reload();
    void ShowPicking(bool picking);

    void OnCrop();
    void OnResize();
    void OnWidthSelected(int index);
    void OnHeightSelected(int index);
    void OnFullColor(bool checked);
    void OnGreyScale(bool checked);
    void OnImageAlpha(bool checked);
    void OnColorKey(bool checked);
    void OnDarkColors(bool checked);
    void OnHighQuality(bool checked);
    void OnSwatchClicked();
    void OnToleranceMoved(int position);
    void OnThresholdMoved(int position);
    void OnCropFixed();
    void RefillSizeLists();

    // Starts at 1 so that no handler rebuilds the preview before Initialise has given it a
    // picture.
    int m_initialising = 1;
    // Set while RefillSizeLists fills the lists, so the selection handlers ignore the changes.
    int m_refillingSizes = 0;
    // The swatch colour from before picking began, put back when picking is cancelled.
    QRgb m_savedSwatchColor = 0;
    // Index 0 holds the arrow and index 1 the picker.
    std::array<QCursor, 2> m_cursors;

    CCropPreviewWnd* m_preview = nullptr;
    QLabel* m_sizeText = nullptr;
    QRadioButton* m_cropButton = nullptr;
    QRadioButton* m_resizeButton = nullptr;
    QComboBox* m_widthList = nullptr;
    QComboBox* m_heightList = nullptr;
    QCheckBox* m_highQualityBox = nullptr;
    QRadioButton* m_greyButton = nullptr;
    QRadioButton* m_fullColorButton = nullptr;
    QCheckBox* m_imageAlphaBox = nullptr;
    QCheckBox* m_colorKeyBox = nullptr;
    CColorSwatch* m_swatch = nullptr;
    QSlider* m_toleranceSlider = nullptr;
    QLabel* m_toleranceText = nullptr;
    QCheckBox* m_darkColorsBox = nullptr;
    QSlider* m_thresholdSlider = nullptr;
    QLabel* m_thresholdText = nullptr;
};
