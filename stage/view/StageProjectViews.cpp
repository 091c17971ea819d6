#include "stage/view/StageProjectViews.h"

#include "stage/view/GlintmoteView.h"

void CStageProjectViews::ProjectCleared()
{
    Replaced();
}

void CStageProjectViews::ProjectLoaded()
{
    Replaced();
}

void CStageProjectViews::MakeStageContextCurrent()
{
    m_view.makeCurrent();
}

void CStageProjectViews::ReleaseStageContext()
{
    m_view.doneCurrent();
}

void CStageProjectViews::Replaced()
{
    // The next stopped paint loads the new layers' background frames, and names every file
    // that cannot be read again.
    m_view.State().m_paint.refreshBackgrounds = true;
    m_view.State().m_unreadableFrames.Forget();
    m_view.PlaceStage();
    if (m_replaced)
        m_replaced();
}
