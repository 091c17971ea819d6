#pragma once

// "Enter Name": one line of text under a title that tells what is named. Callers set m_name
// and m_prompt before the dialog opens and read m_name after OK.

#include <QDialog>
#include <QString>

class QLineEdit;

class CEnterNameDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CEnterNameDlg(QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_edit; }

    void accept() override;

    QString m_name;
    QString m_prompt = QStringLiteral("New Library Emitter Name");

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
};
