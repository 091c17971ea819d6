/*
 * Joins a check box, a CDibStatic and an information label. The owning dialog reports selection
 * and folder changes, and the check box turns the preview on and off. After each change,
 * UpdateInformation reads the size, depth and frames back from the preview's picture.
 */
#include "stage/previews/ImagePreviewPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "stage/previews/DibStatic.h"

std::optional<std::string> PreviewInformation(int width, int height, int bitsPerPixel, int frames)
{
    // A freed or never-loaded picture reports 0 for these, which hides the label. For example,
    // 640, 480, 24, 1 gives "640 x 480    24 bpp", and 3 frames would add "\n3 frames".
    if (width == 0 || height == 0 || bitsPerPixel == 0 || frames == 0)
        return std::nullopt;
    std::string text = std::to_string(width) + " x " + std::to_string(height) + "    " + std::to_string(bitsPerPixel) + " bpp";
    if (frames > 1)
        text += "\n" + std::to_string(frames) + " frames";
    return text;
}

CImagePreviewPanel::CImagePreviewPanel(QWidget* parent) : QWidget(parent)
{
    m_previewCheck = new QCheckBox(QStringLiteral("&Preview"), this);
    m_previewCheck->setObjectName(QStringLiteral("previewCheck"));
    m_previewCheck->setChecked(m_previewOn);
    m_preview = new CDibStatic(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_information = new QLabel(QStringLiteral("320 x 240"), this);
    m_information->setObjectName(QStringLiteral("information"));
    m_information->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_previewCheck);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_information);

    connect(m_previewCheck, &QCheckBox::toggled, this, &CImagePreviewPanel::SetPreviewOn);
}

void CImagePreviewPanel::SelectFile(const QString& path)
{
    // Kept even with the preview off, so that turning it on loads the file last selected.
    m_selectedPath = path;
    if (m_previewOn && m_preview->LoadDib(path.toStdString()))
        UpdateInformation();
}

void CImagePreviewPanel::FolderChanged()
{
    m_preview->FreeDib();
    UpdateInformation();
}

void CImagePreviewPanel::SetPreviewOn(bool on)
{
    m_previewOn = on;
    // The picture was freed when the preview went off, so a file that fails to load here leaves
    // the area showing the cross and the label hidden.
    if (m_previewOn)
        m_preview->LoadDib(m_selectedPath.toStdString());
    else
        m_preview->FreeDib();
    UpdateInformation();
}

void CImagePreviewPanel::UpdateInformation()
{
    const CDib& dib = m_preview->Dib();
    const std::optional<std::string> text =
        PreviewInformation(dib.GetWidth(), dib.GetHeight(), dib.GetBitsPerPixel(), dib.GetFrames());
    m_information->setText(text ? QString::fromStdString(*text) : QString());
    m_information->setVisible(text.has_value());
}
