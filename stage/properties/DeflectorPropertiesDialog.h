#pragma once

#include <QDialog>

class CDeflector;
class QCheckBox;
class QLineEdit;
class QSlider;

// Deflector Properties: name, visibility, bounce, hits and thickness of one deflector. The
// sliders and the check box change the deflector while the dialog is open (settingsChanged
// tells the stage to redraw); Cancel puts the four settings back, OK also takes the name.
class CDeflectorPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDeflectorPropertiesDialog(CDeflector& deflector, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

signals:
    void settingsChanged();

private:
    QSlider* AddSlider(const QString& objectName, float value, float step);

    CDeflector& m_deflector;
    QLineEdit* m_nameEdit = nullptr;
    QCheckBox* m_visibleCheck = nullptr;
    QSlider* m_bounceSlider = nullptr;
    QSlider* m_hitsSlider = nullptr;
    QSlider* m_thicknessSlider = nullptr;
    float m_savedBounce;
    float m_savedHits;
    float m_savedThickness;
    int m_savedVisible;
};
