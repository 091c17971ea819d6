#pragma once

// The Preferences' "HW OpenGL" page, shown when hardware OpenGL can be used: how the layers'
// background pictures are kept as textures, safe blending, and the switch between hardware and
// software OpenGL, which acts at the next start.

#include <QWidget>

#include "mainwnd/dialogs/PreferenceValues.h"

class QCheckBox;

class CPrefsOpenGLPage : public QWidget
{
    Q_OBJECT

public:
    explicit CPrefsOpenGLPage(QWidget* parent = nullptr);

    void Load(const CPreferenceValues& values);
    // The page's hardware options into `values`.
    void Save(CPreferenceValues& values) const;

    QCheckBox* NoTextureRAMBox() const { return m_noTextureRAM; }
    QCheckBox* HalfResBox() const { return m_halfRes; }
    QCheckBox* GreyBox() const { return m_grey; }
    QCheckBox* SafeBlendBox() const { return m_safeBlend; }
    QCheckBox* UseHWOpenGLBox() const { return m_useHWOpenGL; }

private:
    // Without texture memory there are no texture variants to choose.
    void ShowTextureVariants(bool show);

    QCheckBox* m_noTextureRAM;
    QCheckBox* m_halfRes;
    QCheckBox* m_grey;
    QCheckBox* m_safeBlend;
    QCheckBox* m_useHWOpenGL;
};
