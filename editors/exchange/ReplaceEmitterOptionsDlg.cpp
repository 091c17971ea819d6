/*
 * Builds the Replace Emitter Options dialog: one check box per entry of kKeepBoxes, set out in two
 * columns, plus a Check All toggle and OK/Cancel. exec first runs OnInitDialog, which ticks the
 * boxes from the application's last mask and labels or disables the radius boxes according to the
 * shape fields the caller set. accept adds up the bits of the ticked boxes into m_keepMask. The
 * table's order is also the grid's order and fixes the radius box indices.
 */
#include "editors/exchange/ReplaceEmitterOptionsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"

namespace
{

// One check box: its label and the mask bit it contributes when ticked.
struct CKeepBox
{
    const char* text;
    std::uint32_t bit;
};

// The tracks in CopyTracks order, with the tint colour before the two radii, whose bits pass
// over the tint's.
const std::array<CKeepBox, CReplaceEmitterOptionsDlg::kBoxCount> kKeepBoxes{{
    {"Life", TrackMaskBit(0)},
    {"Number", TrackMaskBit(1)},
    {"Size", TrackMaskBit(2)},
    {"Velocity", TrackMaskBit(3)},
    {"Weight", TrackMaskBit(4)},
    {"Spin", TrackMaskBit(5)},
    {"Motion Rand.", TrackMaskBit(6)},
    {"Bounce", TrackMaskBit(7)},
    {"Zoom", TrackMaskBit(8)},
    {"Visibility", TrackMaskBit(9)},
    {"Tint Strength", TrackMaskBit(10)},
    {"Emission Angle", TrackMaskBit(11)},
    {"Emission Range", TrackMaskBit(12)},
    {"Active", TrackMaskBit(13)},
    {"Angle", TrackMaskBit(14)},
    {"Tint Color", TRACKMASK_TINT_COLOR},
    {"X Radius", TrackMaskBit(15)},
    {"Y Radius", TrackMaskBit(16)},
}};

// Positions of the two radius entries in kKeepBoxes, the last two of the table.
constexpr int kXRadiusBox = 16;
constexpr int kYRadiusBox = 17;

} // namespace

CReplaceEmitterOptionsDlg::CReplaceEmitterOptionsDlg(CGlintmoteApp& app, QWidget* parent) : QDialog(parent), m_app(app)
{
    setWindowTitle(QStringLiteral("Replace Emitter Options"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Check the properties of the stage emitter that you want to preserve.  If "
                                           "not checked, the existing library emitter values will be used."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* grid = new QGridLayout;
    // With 18 boxes kRows is 9: box i goes to row i % 9 and column i / 9. Life to Spin, Motion
    // Rand., Bounce and Zoom fill column 0; box 10, Tint Strength, lands at row 1 of column 1.
    constexpr int kRows = kBoxCount / 2;
    for (int i = 0; i < kBoxCount; ++i)
    {
        auto* box = new QCheckBox(QString::fromLatin1(kKeepBoxes[static_cast<std::size_t>(i)].text), this);
        m_boxes[static_cast<std::size_t>(i)] = box;
        grid->addWidget(box, i % kRows, i / kRows);
    }
    layout->addLayout(grid);
    m_checkAll = new QPushButton(QStringLiteral("Check All"), this);
    // Not auto-default, so Enter in the dialog presses OK and not this button.
    m_checkAll->setAutoDefault(false);
    connect(m_checkAll, &QPushButton::clicked, this, [this] { OnCheckAll(); });
    layout->addWidget(m_checkAll, 0, Qt::AlignLeft);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReplaceEmitterOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CReplaceEmitterOptionsDlg::reject);
    layout->addWidget(buttons);
}

void CReplaceEmitterOptionsDlg::OnInitDialog()
{
    // m_keepMask starts as the application's mask, so after Cancel it still holds that value.
    m_keepMask = m_app.m_replaceKeepMask;
    const auto mask = static_cast<std::uint32_t>(m_keepMask);
    for (int i = 0; i < kBoxCount; ++i)
        Box(i)->setChecked((mask & kKeepBoxes[static_cast<std::size_t>(i)].bit) != 0);
    // An area keeps both boxes enabled and renames them Width and Height; the return skips the
    // disabling below.
    if (m_isArea)
    {
        Box(kXRadiusBox)->setText(QStringLiteral("Width"));
        Box(kYRadiusBox)->setText(QStringLiteral("Height"));
        return;
    }
    // A circle disables Y and labels X "Radius". A shape that is neither ellipse nor area has both
    // flags 0, so both boxes are disabled and X still reads "Radius".
    if (!m_yRadiusOn)
    {
        Box(kYRadiusBox)->setEnabled(false);
        Box(kXRadiusBox)->setText(QStringLiteral("Radius"));
    }
    if (!m_xRadiusOn)
        Box(kXRadiusBox)->setEnabled(false);
}

void CReplaceEmitterOptionsDlg::OnCheckAll()
{
    // The toggle follows m_allChecked, not the boxes: the first press ticks all boxes, the next
    // clears all, whatever was ticked by hand in between.
    for (QCheckBox* box : m_boxes)
        box->setChecked(m_allChecked == 0);
    m_allChecked = m_allChecked ? 0 : 1;
    m_checkAll->setText(m_allChecked ? QStringLiteral("Uncheck All") : QStringLiteral("Check All"));
}

int CReplaceEmitterOptionsDlg::exec()
{
    // Running the init on each exec makes the boxes show the current application mask and the
    // shape fields as set just before.
    OnInitDialog();
    return QDialog::exec();
}

void CReplaceEmitterOptionsDlg::accept()
{
    // Disabled boxes keep the state OnInitDialog gave them, so a bit ticked in the last mask stays
    // in the result even when its box cannot be changed.
    std::uint32_t mask = 0;
    for (int i = 0; i < kBoxCount; ++i)
        if (Box(i)->isChecked())
            mask += kKeepBoxes[static_cast<std::size_t>(i)].bit;
    m_keepMask = static_cast<int>(mask);
    QDialog::accept();
}
