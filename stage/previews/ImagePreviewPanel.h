#pragma once

// The part that Open dialogs for pictures add: the "&Preview" check box, the preview area and
// the line of picture information.

#include <optional>
#include <string>

#include <QString>
#include <QWidget>

class CDibStatic;
class QCheckBox;
class QLabel;

class CImagePreviewPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CImagePreviewPanel(QWidget* parent = nullptr);

    // The dialog's selection changed: with the preview on, a file that loads is shown with its
    // information; one that does not leaves the preview as it was.
    void SelectFile(const QString& path);
    // The dialog shows another folder: no picture, no information.
    void FolderChanged();

    bool IsPreviewOn() const { return m_previewOn; }
    const CDibStatic& Preview() const { return *m_preview; }

private:
    void SetPreviewOn(bool on);
    void UpdateInformation();

    QCheckBox* m_previewCheck = nullptr;
    CDibStatic* m_preview = nullptr;
    QLabel* m_information = nullptr;
    QString m_selectedPath;
    bool m_previewOn = true;
};

// "%d x %d    %d bpp" of a picture, followed by "\n%d frames" for more than one frame; nothing
// while any of the four is 0.
std::optional<std::string> PreviewInformation(int width, int height, int bitsPerPixel, int frames);
