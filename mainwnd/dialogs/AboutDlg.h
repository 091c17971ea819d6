#pragma once

// "About Sparvane": the program's name, its version and a few words of credit, with OK.

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* NameLabel() const { return m_name; }
    QLabel* VersionLabel() const { return m_version; }
    QLabel* CreditsLabel() const { return m_credits; }

private:
    QLabel* m_name = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_credits = nullptr;
};
