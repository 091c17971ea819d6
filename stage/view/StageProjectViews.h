#pragma once

// The project document's hooks on the stage that shows the project: a new or loaded project
// places the stage again, has its layers' background frames loaded by the next paint (and tells
// whoever else shows the project), and the project textures are built with the stage's OpenGL
// context current.

#include <functional>

#include "model/project/GlintmoteDoc.h"

class CGlintmoteView;

class CStageProjectViews : public CProjectViews
{
public:
    explicit CStageProjectViews(CGlintmoteView& view) : m_view(view) {}
    // Called after the stage was placed for a new or loaded project.
    void SetProjectReplaced(std::function<void()> replaced) { m_replaced = std::move(replaced); }

    void ProjectCleared() override;
    void ProjectLoaded() override;
    void MakeStageContextCurrent() override;
    void ReleaseStageContext() override;

private:
    void Replaced();

    CGlintmoteView& m_view;
    std::function<void()> m_replaced;
};
