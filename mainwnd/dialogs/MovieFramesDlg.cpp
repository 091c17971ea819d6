#include "mainwnd/dialogs/MovieFramesDlg.h"
#include "platform/ui/LimitedSpinBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdint>

int KeptFrameCount(int frameCount, int stride)
{
    if (frameCount <= 0)
        return 0;
    stride = stride < 1 ? 1 : stride;
    return (frameCount + stride - 1) / stride;
}

std::string ShapeFramesSummary(int frames, int bytesPerFrame)
{
    const std::int64_t kilobytes = static_cast<std::int64_t>(bytesPerFrame) * frames / 1024;
    return "Shape contains " + std::to_string(frames) + " frames  ( " + std::to_string(kilobytes) + " KB)";
}

CMovieFramesDlg::CMovieFramesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Movie frames"));
    m_countText = new QLabel(this);
    m_resultText = new QLabel(this);
    m_skip = new CLimitedSpinBox(0, 100, this);
    auto* skipRow = new QHBoxLayout;
    skipRow->addWidget(new QLabel(QStringLiteral("Skip every"), this));
    skipRow->addWidget(m_skip);
    skipRow->addWidget(new QLabel(QStringLiteral("frames"), this));
    skipRow->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_countText);
    layout->addLayout(skipRow);
    layout->addWidget(m_resultText);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_skip, &QSpinBox::valueChanged, this, &CMovieFramesDlg::SkipChanged);
}

void CMovieFramesDlg::Initialise()
{
    if (m_isMovie)
    {
        m_countText->setText(QStringLiteral("Movie contains %1 frames").arg(m_frameCount));
    }
    else
    {
        m_countText->setText(QStringLiteral("Sequence contains %1 images").arg(m_frameCount));
        setWindowTitle(QStringLiteral("Image Sequence frames"));
    }
    m_stride = m_skip->value() + 1;
    m_resultText->setText(QString::fromStdString(ShapeFramesSummary(KeptFrameCount(m_frameCount, m_stride), m_bytesPerFrame)));
    m_initialising = 0;
}

void CMovieFramesDlg::SkipChanged(int skip)
{
    if (m_initialising)
        return;
    m_stride = (skip < 0 ? 0 : skip) + 1;
    m_resultText->setText(QString::fromStdString(ShapeFramesSummary(KeptFrameCount(m_frameCount, m_stride), m_bytesPerFrame)));
}

QString CMovieFramesDlg::CountText() const
{
    return m_countText->text();
}

QString CMovieFramesDlg::ResultText() const
{
    return m_resultText->text();
}
