#pragma once

// The "Layer Name" dialog: one edit with the layer's name, OK and Cancel.

#include <optional>
#include <string>

#include <QDialog>

class QLineEdit;

class CLayerNameDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CLayerNameDlg(QWidget* parent = nullptr);

    // Exchanged with the edit: shown when the dialog opens, read back on OK.
    std::string m_name;

    int exec() override;
    QLineEdit* NameEdit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};

// Runs the dialog on the name; the entered name on OK, nothing on Cancel.
std::optional<std::string> AskLayerName(QWidget* parent, const std::string& name);
