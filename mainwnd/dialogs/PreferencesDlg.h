#pragma once

// "Preferences": the General page and, when hardware OpenGL can be used, the HW OpenGL page, on
// tabs. The caller sets m_values before the dialog opens and reads them after OK.

#include <QDialog>

#include "mainwnd/dialogs/PreferenceValues.h"

class CPrefsDefaultPage;
class CPrefsOpenGLPage;
class QTabWidget;

class CPreferencesDlg : public QDialog
{
    Q_OBJECT

public:
    CPreferencesDlg(bool hardwarePresent, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }
    CPrefsDefaultPage* GeneralPage() const { return m_general; }
    // Null without hardware OpenGL.
    CPrefsOpenGLPage* OpenGLPage() const { return m_openGL; }

    void accept() override;

    CPreferenceValues m_values;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitControls();

    QTabWidget* m_tabs;
    CPrefsDefaultPage* m_general;
    CPrefsOpenGLPage* m_openGL = nullptr;
    bool m_initialised = false;
};
