#pragma once

// The "AVI Options" dialog: the compressor (by name, among those that take frames of the given
// size), its quality, key frame distance and data rate. The old installed compressors' own
// About and Configure boxes have no counterpart in the encoder table, so the dialog has neither.

#include <QDialog>

#include "stage/media/AviCompressOptions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
struct CMovieEncoder;

class CAviOptionsDlg : public QDialog
{
    Q_OBJECT

public:
    // Edits options in place when accepted.
    CAviOptionsDlg(CAviCompressOptions& options, const CAviFrameFormat& frameFormat,
                   const CAviRememberedChoices& remembered, QWidget* parent = nullptr);

    void accept() override;

private:
    void FillCompressorList(const CAviFrameFormat& frameFormat);
    void ApplyRemembered(const CAviRememberedChoices& remembered);
    void OnSelectionChanged();
    void UpdateEnabling();
    const CMovieEncoder* SelectedEncoder() const;

    CAviCompressOptions& m_options;
    QComboBox* m_compressorList = nullptr;
    QLabel* m_qualityLabel = nullptr;
    QLabel* m_lowLabel = nullptr;
    QLabel* m_highLabel = nullptr;
    QSlider* m_qualitySlider = nullptr;
    QCheckBox* m_keyFramesCheck = nullptr;
    QSpinBox* m_keyFramesEdit = nullptr;
    QLabel* m_framesLabel = nullptr;
    QCheckBox* m_dataRateCheck = nullptr;
    QSpinBox* m_dataRateEdit = nullptr;
    QLabel* m_dataRateLabel = nullptr;
};
