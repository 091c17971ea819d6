#pragma once

// "Project Settings": the settings saved with the project (frame rate, stage size, background
// colour, motion blur), the list of stage sizes kept in the settings store, and the project
// notes. The caller sets the public values before the dialog opens and reads them after OK.
// Adding or removing a stage size and editing the notes take effect at once, also when the
// dialog is cancelled afterwards.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CColorSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

struct CStageSize
{
    int width = 0;
    int height = 0;

    bool operator==(const CStageSize&) const = default;
};

inline constexpr int kMinStageSide = 2;
inline constexpr int kMaxStageSide = 8192;

// "640 x 480".
std::string StageSizeText(int width, int height);
// The width before the first space and the height after the last one, each limited to
// kMinStageSide..kMaxStageSide; nothing when either is not a decimal number.
std::optional<CStageSize> ParseStageSize(const std::string& text);

class CProjectSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    // `stageSizes` is the settings store's list, changed by Add and Del; `showNotes` opens the
    // project notes.
    CProjectSettingsDlg(std::vector<std::string>& stageSizes, std::function<void()> showNotes,
                        QWidget* parent = nullptr);

    QSpinBox* FrameRateSpin() const { return m_frameRateSpin; }
    QSpinBox* WidthSpin() const { return m_widthSpin; }
    QSpinBox* HeightSpin() const { return m_heightSpin; }
    QComboBox* StageSizeList() const { return m_stageSizeList; }
    QPushButton* AddButton() const { return m_addButton; }
    QPushButton* DelButton() const { return m_delButton; }
    CColorSwatch* BackgroundSwatch() const { return m_backgroundSwatch; }
    QCheckBox* MotionBlurBox() const { return m_motionBlurBox; }
    QSpinBox* ExtraFramesSpin() const { return m_extraFramesSpin; }
    QSlider* BlurAmountSlider() const { return m_blurAmountSlider; }
    QLabel* BlurAmountLabel() const { return m_blurAmountLabel; }
    QSlider* BlurIntensitySlider() const { return m_blurIntensitySlider; }
    QLabel* BlurIntensityLabel() const { return m_blurIntensityLabel; }
    QCheckBox* PreviewBox() const { return m_previewBox; }
    // The controls shown only while motion blur is on.
    QWidget* MotionBlurControls() const { return m_motionBlurControls; }
    QPushButton* NotesButton() const { return m_notesButton; }

    void accept() override;

    int m_frameRate = 30;
    int m_bgRed = 0;
    int m_bgGreen = 0;
    int m_bgBlue = 0;
    int m_stageWidth = 320;
    int m_stageHeight = 240;
    // Shown as at least 2.
    int m_extraFrames = 2;
    // 1..10 and 1..20: tenths of the project's blur amount and intensity.
    int m_blurAmount = 10;
    int m_blurIntensity = 10;
    int m_motionBlur = 0;
    int m_blurPreview = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitControls();
    // The list shows the entry of the width and height in the spins, or none.
    void ShowStageSizeInList();
    void OnStageSizeChosen(int index);
    void OnAdd();
    void OnDel();
    void OnBlurAmount(int position);
    void OnBlurIntensity(int position);

    std::vector<std::string>& m_stageSizes;
    std::function<void()> m_showNotes;
    bool m_initialised = false;

    QSpinBox* m_frameRateSpin = nullptr;
    QSpinBox* m_widthSpin = nullptr;
    QSpinBox* m_heightSpin = nullptr;
    QComboBox* m_stageSizeList = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_delButton = nullptr;
    CColorSwatch* m_backgroundSwatch = nullptr;
    QCheckBox* m_motionBlurBox = nullptr;
    QWidget* m_motionBlurControls = nullptr;
    QSpinBox* m_extraFramesSpin = nullptr;
    QSlider* m_blurAmountSlider = nullptr;
    QLabel* m_blurAmountLabel = nullptr;
    QSlider* m_blurIntensitySlider = nullptr;
    QLabel* m_blurIntensityLabel = nullptr;
    QCheckBox* m_previewBox = nullptr;
    QPushButton* m_notesButton = nullptr;
};
