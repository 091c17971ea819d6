#include "mainwnd/dialogs/PrefsOpenGLPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/ui/Ui.h"

CPrefsOpenGLPage::CPrefsOpenGLPage(QWidget* parent)
    : QWidget(parent),
      m_noTextureRAM(new QCheckBox(tr("Don't use texture RAM for bg images"))),
      m_halfRes(new QCheckBox(tr("Use half-res version of bg images"))),
      m_grey(new QCheckBox(tr("Use grayscale version of bg images"))),
      m_safeBlend(new QCheckBox(tr("Use safe blending"), this)),
      m_useHWOpenGL(new QCheckBox(tr("Use HW OpenGL"), this))
{
    auto* images = new QGroupBox(tr("Background Images"), this);
    auto* imagesLayout = new QVBoxLayout(images);
    imagesLayout->addWidget(m_noTextureRAM);
    imagesLayout->addWidget(m_halfRes);
    imagesLayout->addWidget(m_grey);
    auto* column = new QVBoxLayout(this);
    column->addWidget(images);
    column->addWidget(m_safeBlend);
    column->addWidget(m_useHWOpenGL);
    column->addStretch();

    connect(m_noTextureRAM, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
        {
            m_halfRes->setChecked(false);
            m_grey->setChecked(false);
        }
        ShowTextureVariants(!ticked);
    });
    connect(m_useHWOpenGL, &QCheckBox::clicked, this, [] {
        CurrentUi().ShowMessage("This change will not take effect\nuntil Sparvane is restarted.",
                                MessageIcon::Information);
    });
}

void CPrefsOpenGLPage::ShowTextureVariants(bool show)
{
    m_halfRes->setVisible(show);
    m_grey->setVisible(show);
}

void CPrefsOpenGLPage::Load(const CPreferenceValues& values)
{
    m_noTextureRAM->setChecked(values.noTextureRAM != 0);
    m_halfRes->setChecked(values.halfResTextures != 0);
    m_grey->setChecked(values.greyTextures != 0);
    m_safeBlend->setChecked(values.safeBlend != 0);
    m_useHWOpenGL->setChecked(values.useHWOpenGL != 0);
    ShowTextureVariants(values.noTextureRAM == 0);
}

void CPrefsOpenGLPage::Save(CPreferenceValues& values) const
{
    values.noTextureRAM = m_noTextureRAM->isChecked() ? 1 : 0;
    values.halfResTextures = m_halfRes->isChecked() ? 1 : 0;
    values.greyTextures = m_grey->isChecked() ? 1 : 0;
    values.safeBlend = m_safeBlend->isChecked() ? 1 : 0;
    values.useHWOpenGL = m_useHWOpenGL->isChecked() ? 1 : 0;
}
