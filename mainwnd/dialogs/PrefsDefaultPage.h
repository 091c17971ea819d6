#pragma once

// The Preferences' "General" page: the defaults of new projects, the recent-file count, the undo
// depth, the library backups, the particle preview accuracy and three behaviour switches.

#include <QWidget>

#include "mainwnd/dialogs/PreferenceValues.h"

class CColorSwatch;
class QCheckBox;
class QSlider;
class QSpinBox;

class CPrefsDefaultPage : public QWidget
{
    Q_OBJECT

public:
    explicit CPrefsDefaultPage(QWidget* parent = nullptr);

    void Load(const CPreferenceValues& values);
    // The page's values into `values`, leaving the hardware options alone.
    void Save(CPreferenceValues& values) const;

    QSpinBox* FrameRateSpin() const { return m_frameRate; }
    CColorSwatch* BackgroundSwatch() const { return m_swatch; }
    QSpinBox* RecentFilesSpin() const { return m_recentFiles; }
    QSlider* AccuracySlider() const { return m_accuracy; }
    QSpinBox* UndoSpin() const { return m_undo; }
    QCheckBox* KeysCurvedBox() const { return m_keysCurved; }
    QCheckBox* ShapeAlphaBox() const { return m_shapeAlpha; }
    QCheckBox* SkipDeleteConfirmBox() const { return m_skipDeleteConfirm; }
    QSpinBox* StageWidthSpin() const { return m_stageWidth; }
    QSpinBox* StageHeightSpin() const { return m_stageHeight; }
    QSpinBox* BackupsSpin() const { return m_backups; }

private:
    QSpinBox* m_frameRate;
    CColorSwatch* m_swatch;
    CRgbColor m_color;
    QSpinBox* m_recentFiles;
    QSlider* m_accuracy;
    QSpinBox* m_undo;
    QCheckBox* m_keysCurved;
    QCheckBox* m_shapeAlpha;
    QCheckBox* m_skipDeleteConfirm;
    QSpinBox* m_stageWidth;
    QSpinBox* m_stageHeight;
    QSpinBox* m_backups;
};
