#pragma once

#include <QDialog>

class CBlocker;
class QCheckBox;
class QLineEdit;

// Blocker Properties: the name of one blocker and whether its image shows a layer below. OK
// stores both; Cancel changes nothing.
class CBlockerPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CBlockerPropertiesDialog(CBlocker& blocker, QWidget* parent = nullptr);

    void accept() override;

private:
    CBlocker& m_blocker;
    QLineEdit* m_nameEdit = nullptr;
    QCheckBox* m_useLayersBelowCheck = nullptr;
};
