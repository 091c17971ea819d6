#pragma once

// The small dialog of the graph's N and F keys: one whole number, a value or a frame. OK stays
// disabled while the box holds no number.

#include <QDialog>

#include "mainwnd/graph/GraphHost.h"

class CNumericEdit;
class QDialogButtonBox;
class QLabel;

class CFrameValueDlg : public QDialog
{
    Q_OBJECT

public:
    // The frame form reads "Frame:" in place of "Value:".
    CFrameValueDlg(bool frameMode, QWidget* parent = nullptr);

    CNumericEdit* Edit() const { return m_edit; }
    QDialogButtonBox* Buttons() const { return m_buttons; }

    void accept() override;

    int m_value = 0;
    int m_frameMode = 0;

private:
    void UpdateOkButton();

    QLabel* m_label = nullptr;
    CNumericEdit* m_edit = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

// The graph's N and F keys ask through this dialog.
class CFrameValuePrompt : public CGraphNumberPrompt
{
public:
    explicit CFrameValuePrompt(QWidget* parent) : m_parent(parent) {}
    std::optional<int> AskNumber(GraphNumberKind kind) override;

private:
    QWidget* m_parent;
};
