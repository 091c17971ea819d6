#pragma once

// "Replace Emitter Options": which properties of the stage emitter survive its replacement by
// a library emitter, as a mask of CEmitter::CopyTracks bits plus TRACKMASK_TINT_COLOR. Set the
// shape fields, run exec() and read m_keepMask after it returns Accepted.

#include <QDialog>

#include <array>

class CGlintmoteApp;
class QCheckBox;
class QPushButton;

class CReplaceEmitterOptionsDlg : public QDialog
{
public:
    static constexpr int kBoxCount = 18;

    explicit CReplaceEmitterOptionsDlg(CGlintmoteApp& app, QWidget* parent = nullptr);

    // Ticks the boxes of the application's last mask and labels the radius boxes for the shape.
    void OnInitDialog();
    void OnCheckAll();

    int exec() override;
    void accept() override;

    QCheckBox* Box(int index) const { return m_boxes[static_cast<std::size_t>(index)]; }
    QPushButton* CheckAllButton() const { return m_checkAll; }

    int m_keepMask = 0;
    int m_allChecked = 0;
    int m_xRadiusOn = 0;
    int m_yRadiusOn = 0;
    int m_isArea = 0;

private:
    CGlintmoteApp& m_app;
    std::array<QCheckBox*, kBoxCount> m_boxes{};
    QPushButton* m_checkAll = nullptr;
};
