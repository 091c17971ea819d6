#pragma once

// The Emitter Name dialog: asks for the name an emitter gets in the library. Set m_name, run
// exec() and read m_name after it returns Accepted.

#include <QDialog>

#include <string>

class QLineEdit;

class CEmitterNameDlg : public QDialog
{
public:
    explicit CEmitterNameDlg(QWidget* parent = nullptr);

    // Puts m_name into the edit; on OK the edit's text is read back into m_name.
    int exec() override;
    void accept() override;

    std::string m_name;

private:
    QLineEdit* m_nameEdit = nullptr;  // object name "nameEdit"
};
