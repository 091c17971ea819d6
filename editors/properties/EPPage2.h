#pragma once

// The "Particles" page of the Emitter Properties dialog: the selected particle type's flags,
// its attach amount and frame speed, its shape's frames and reference point, and the nested
// sheet of the Behavior, Change Shape and Colors pages. While it exists the preview can show
// one particle type alone; when it goes every particle type gives birth again.

#include <QWidget>

class CEmParticleType;
class CEmitter;
class CGlintmoteApp;
class CShapePreviewStatic;
class CSliderSettleStore;
class CTexture;
struct CEmitterDialogControls;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;

class CEPPage2 : public QWidget
{
    Q_OBJECT

public:
    explicit CEPPage2(CGlintmoteApp& app, QWidget* parent = nullptr);
    ~CEPPage2() override;

    QTabWidget* Sheet() const { return m_sheet; }

    // The particle type m_selParticleType names in the emitter's type, or null.
    CEmParticleType* SelectedType() const;
    // Shows the selected particle type's flags and sliders and its shape's first frame,
    // writing nothing back.
    void ShowParticleType();
    // The visibility of the page's controls under the dialog's control states; Ref. Point is
    // enabled only for a shape with a frame.
    void ApplyControlStates(const CEmitterDialogControls& controls);
    // The dialog closes: every particle type of the emitter's type gives birth again.
    void OnDialogClosing();

    void OnIntense(bool checked);
    void OnPreserveColor(bool checked);
    void OnSingleParticle(bool checked);
    void OnAttached(bool checked);
    void OnApplyToAll(bool checked);
    void OnFlipX(bool checked);
    void OnFlipY(bool checked);
    void OnRandomStartFrame(bool checked);
    // The end of a scroll of the attach or frame-speed slider: the position is stored.
    void OnAttachScrollEnd(int position);
    void OnFrameSpeedScrollEnd(int position);
    void OnPrevFrame();
    void OnNextFrame();
    // Sets the selected particle type's reference point on its shape's first frame.
    void OnRefPoint();

    QPushButton* m_btnRefPoint = nullptr;
    QLabel* m_colorMark = nullptr;
    QLabel* m_greyMark = nullptr;
    QCheckBox* m_btnApplyToAll = nullptr;
    QPushButton* m_btnPrevFrame = nullptr;
    QPushButton* m_btnNextFrame = nullptr;
    QCheckBox* m_btnRandomStartFrame = nullptr;
    QCheckBox* m_btnFlipY = nullptr;
    QCheckBox* m_btnFlipX = nullptr;
    QLabel* m_offText = nullptr;
    QLabel* m_fastText = nullptr;
    QSlider* m_frameSpeed = nullptr;
    QSlider* m_attachSlider = nullptr;
    QCheckBox* m_btnSingle = nullptr;
    QCheckBox* m_btnPreserve = nullptr;
    QCheckBox* m_btnIntense = nullptr;
    QCheckBox* m_btnAttached = nullptr;
    CShapePreviewStatic* m_shapePreview = nullptr;

    // The frame the shape preview shows; null when the particle type has no shape or frames.
    const CTexture* m_previewTexture = nullptr;
    // The emitter the dialog edits (the working copy in library mode).
    CEmitter* m_emitter = nullptr;
    int m_selParticleType = -1;
    int m_frameIndex = 0;

private:
    // Shows frame `index` of the selected particle type's shape (none without frames).
    void ShowFrame(int index);
    // The attached flag and, when attached, the amount go into the selected particle type, or
    // into every particle type of the emitter's type with Apply to all checked.
    void StoreAttachSettings(bool attached, float amount);
    // The amount the attach slider stands for: the selected type's own until the user moves
    // the slider, which may lie past the slider's range.
    float ShownAttachAmount() const;
    void KillParticles();

    CGlintmoteApp& m_app;
    QTabWidget* m_sheet = nullptr;
    CSliderSettleStore* m_attachStore = nullptr;
    CSliderSettleStore* m_frameSpeedStore = nullptr;
};
