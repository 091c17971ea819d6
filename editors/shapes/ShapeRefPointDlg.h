#pragma once

// The Particle Shape Reference Point dialog: the user clicks the point of the shape that sits on
// the particle's position. The particle type's reference point changes as the user edits; Cancel
// puts back the point it had when the dialog opened.
//
// Set m_particleType (and m_onStage) before exec().

#include <QDialog>

class QLabel;
class CEmParticleType;
class CGlintmoteApp;
class CShapeGLView;

class CShapeRefPointDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CShapeRefPointDlg(CGlintmoteApp& app, QWidget* parent = nullptr);

    // Showing the dialog the first time reads the particle type, before the view first paints.
    void setVisible(bool visible) override;
    void reject() override;

    void OnCenter();
    void OnZoomIn();
    void OnZoomOut();
    void OnReset();

    CEmParticleType* m_particleType = nullptr;
    // Whether the particle type belongs to a stage emitter; nothing here depends on it.
    int m_onStage = 0;
    float m_savedRefX = 0.0f;
    float m_savedRefY = 0.0f;
    CShapeGLView* m_view = nullptr;

private:
    // Fills the texts and hands the particle type and its point to the view.
    void OnOpening();
    // The view's point into the particle type, the text and a repaint.
    void ApplyReferencePoint(float x, float y);
    void ShowReferencePoint();
    void ReportTextureFailure();

    QLabel* m_shapeSizeText = nullptr;       // object name "shapeSizeText"
    QLabel* m_referencePointText = nullptr;  // object name "referencePointText"
    QLabel* m_mousePositionText = nullptr;   // object name "mousePositionText"
    bool m_opened = false;
};
