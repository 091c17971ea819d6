#include "mainwnd/dialogs/PreferencesDlg.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mainwnd/dialogs/PrefsDefaultPage.h"
#include "mainwnd/dialogs/PrefsOpenGLPage.h"

CPreferencesDlg::CPreferencesDlg(bool hardwarePresent, QWidget* parent)
    : QDialog(parent), m_tabs(new QTabWidget(this)), m_general(new CPrefsDefaultPage)
{
    setWindowTitle(tr("Preferences"));
    m_tabs->addTab(m_general, tr("General"));
    if (hardwarePresent)
    {
        m_openGL = new CPrefsOpenGLPage;
        m_tabs->addTab(m_openGL, tr("HW OpenGL"));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addWidget(buttons);
}

void CPreferencesDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        InitControls();
    QDialog::showEvent(event);
}

void CPreferencesDlg::InitControls()
{
    m_initialised = true;
    m_general->Load(m_values);
    if (m_openGL)
        m_openGL->Load(m_values);
}

void CPreferencesDlg::accept()
{
    if (!m_initialised)
        InitControls();
    m_general->Save(m_values);
    if (m_openGL)
        m_openGL->Save(m_values);
    QDialog::accept();
}
