/*
 * Runs the AVI Options dialog on a copy of these options, seeded with the choices the application
 * object holds, and copies the edited copy back only when the dialog is accepted, so Cancel leaves
 * the options exactly as they were.
 */
#include "stage/media/AviCompressOptions.h"

#include "model/project/GlintmoteApp.h"
#include "stage/media/AviCompressDialog.h"

CAviRememberedChoices RememberedAviChoices(const CGlintmoteApp& app)
{
    CAviRememberedChoices remembered;
    remembered.compressorName = app.m_aviCompressorName;
    remembered.sliderPosition = app.m_aviQuality;
    remembered.dataRateOn = app.m_aviUseDataRate;
    remembered.dataRate = app.m_aviDataRate;
    remembered.keyFramesOn = app.m_aviUseKeyFrames;
    remembered.keyFrameEvery = app.m_aviKeyFrameInterval;
    return remembered;
}

bool CAviCompressOptions::Edit(const CAviFrameFormat& frameFormat, QWidget* parent)
{
    return Edit(frameFormat, RememberedAviChoices(GlintmoteApp()), parent);
}

bool CAviCompressOptions::Edit(const CAviFrameFormat& frameFormat, const CAviRememberedChoices& remembered,
                               QWidget* parent)
{
    // The dialog edits this copy; *this changes only after OK.
    CAviCompressOptions edited = *this;
    CAviOptionsDlg dialog(edited, frameFormat, remembered, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *this = edited;
    return true;
}
