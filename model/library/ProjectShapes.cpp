// Which shape objects the library and the project share: particle types placed in the project
// show project shapes, one per distinct picture, and a project shape goes when its last user
// goes.

#include <algorithm>

#include "model/library/EmParticleType.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/TextureGroup.h"

namespace {

// Size and row stride are compared first, so pixel buffers are compared only when they are laid
// out alike.
bool SameFrame(const CTexture& a, const CTexture& b)
{
    if (a.m_width != b.m_width || a.m_height != b.m_height || a.m_bytesPerLine != b.m_bytesPerLine)
        return false;
    return a.m_pixels == b.m_pixels;
}

// Two shapes are the same picture when they have the same frames, at least one; names aside.
bool SameShape(const CMultiTexture& a, const CMultiTexture& b)
{
    // A shape with no frames never matches, not even another empty one, so frameless shapes are
    // never found or merged.
    if (a.m_frames.empty() || a.m_frames.size() != b.m_frames.size())
        return false;
    return std::equal(a.m_frames.begin(), a.m_frames.end(), b.m_frames.begin(),
                      [](const auto& x, const auto& y) { return SameFrame(*x, *y); });
}

// Compares pointers, so it sees only particle types that point at this very shape object.
bool UsesShape(const CEmitterType& type, const CMultiTexture* shape)
{
    return std::any_of(type.m_particleTypes.begin(), type.m_particleTypes.end(),
                       [shape](const auto& particleType) { return particleType->m_shape == shape; });
}

}  // namespace

// Returns the first shape of the first non-empty folder other than skipFolder, or null when all
// others are empty; a skipFolder of -1 skips nothing.
CMultiTexture* CGlintmoteApp::FindFirstShape(int skipFolder) const
{
    for (std::size_t f = 0; f < m_shapeFolders.size(); ++f)
        if (static_cast<int>(f) != skipFolder && !m_shapeFolders[f]->m_shapes.empty())
            return m_shapeFolders[f]->m_shapes.front().get();
    return nullptr;
}

// Matches by picture rather than by pointer, so a library shape finds the project shape copied
// from it.
CMultiTexture* CGlintmoteApp::FindProjectShape(const CMultiTexture* shape) const
{
    if (!shape)
        return nullptr;
    for (const auto& candidate : m_projectShapes)
        if (SameShape(*candidate, *shape))
            return candidate.get();
    return nullptr;
}

// Folders are searched in order and the first equal picture wins; on false, folder and index keep
// the caller's values.
bool CGlintmoteApp::FindLibraryShape(const CMultiTexture* shape, int& folder, int& index) const
{
    if (!shape)
        return false;
    for (std::size_t f = 0; f < m_shapeFolders.size(); ++f)
    {
        const auto& shapes = m_shapeFolders[f]->m_shapes;
        for (std::size_t s = 0; s < shapes.size(); ++s)
        {
            if (SameShape(*shapes[s], *shape))
            {
                folder = static_cast<int>(f);
                index = static_cast<int>(s);
                return true;
            }
        }
    }
    return false;
}

// Points the particle type at the project copy of its picture, making one copy the first time that
// picture is seen. Returns true only when a copy was appended, which is when the project textures
// need rebuilding.
bool CGlintmoteApp::ShareShapeWithProject(CEmParticleType& particleType)
{
    if (!particleType.m_shape)
        return false;
    if (CMultiTexture* existing = FindProjectShape(particleType.m_shape))
    {
        particleType.m_shape = existing;
        return false;
    }
    m_projectShapes.push_back(std::make_unique<CMultiTexture>(*particleType.m_shape));
    particleType.m_shape = m_projectShapes.back().get();
    return true;
}

void CGlintmoteApp::AddShapeToProject(CEmParticleType& particleType)
{
    if (ShareShapeWithProject(particleType))
        RebuildProjectTexturesIfReady();
}

void CGlintmoteApp::AddEmitterTypeShapesToProject(CEmitterType& emitterType)
{
    bool appended = false;
    // ShareShapeWithProject is evaluated before the ||, so every particle type is shared even
    // after one has appended.
    for (auto& particleType : emitterType.m_particleTypes)
        appended = ShareShapeWithProject(*particleType) || appended;
    if (appended)
        RebuildProjectTexturesIfReady();
}

// Works in two passes: it marks the project shapes that only this type uses, then drops them all
// at once. A shape shared by several of this type's particle types is marked once and erased once.
void CGlintmoteApp::ReleaseProjectEmitterType(CEmitterType* emitterType)
{
    if (!emitterType)
        return;
    // Marks are reset first because they may still hold values from an earlier call.
    for (auto& shape : m_projectShapes)
        shape->m_releaseMark = 0;
    for (const auto& particleType : emitterType->m_particleTypes)
    {
        CMultiTexture* shape = particleType->m_shape;
        if (!shape)
            continue;
        // Another project type that uses the same shape keeps it; the type being released is
        // skipped by pointer.
        const bool usedElsewhere = std::any_of(m_projectEmitterTypes.begin(), m_projectEmitterTypes.end(),
                                               [&](const auto& other) {
                                                   return other.get() != emitterType && UsesShape(*other, shape);
                                               });
        if (usedElsewhere)
            continue;
        for (auto& projectShape : m_projectShapes)
            if (projectShape.get() == shape)
                projectShape->m_releaseMark = 1;
    }

    // A type that the caller keeps must not point at shapes that are gone.
    for (auto& particleType : emitterType->m_particleTypes)
        if (particleType->m_shape && particleType->m_shape->m_releaseMark)
            particleType->m_shape = nullptr;
    // remove_if keeps the remaining shapes in their order, but the later ones move forward, which
    // changes their texture bases, so textures are rebuilt.
    const auto released = std::remove_if(m_projectShapes.begin(), m_projectShapes.end(),
                                         [](const auto& shape) { return shape->m_releaseMark != 0; });
    if (released != m_projectShapes.end())
    {
        m_projectShapes.erase(released, m_projectShapes.end());
        RebuildProjectTexturesIfReady();
    }

    // A type that is not in the list still has its shapes released above.
    const auto type = std::find_if(m_projectEmitterTypes.begin(), m_projectEmitterTypes.end(),
                                   [emitterType](const auto& t) { return t.get() == emitterType; });
    if (type != m_projectEmitterTypes.end())
        m_projectEmitterTypes.erase(type);
}

// Finds where a shape's frames start in the combined texture list by adding up the frame counts of
// the shapes before it. For project shapes with 3 and 2 frames, the second starts at 3. Library
// shapes count folder by folder, and a shape that is not found gives 0, the same as the first
// shape.
int CGlintmoteApp::GetShapeTextureBase(const CMultiTexture* shape, bool project) const
{
    int base = 0;
    if (project)
    {
        for (const auto& candidate : m_projectShapes)
        {
            if (candidate.get() == shape)
                return base;
            base += static_cast<int>(candidate->m_frames.size());
        }
        return 0;
    }
    for (const auto& folder : m_shapeFolders)
    {
        for (const auto& candidate : folder->m_shapes)
        {
            if (candidate.get() == shape)
                return base;
            base += static_cast<int>(candidate->m_frames.size());
        }
    }
    return 0;
}

void CGlintmoteApp::RebuildProjectTexturesIfReady()
{
    // Before OpenGL is ready nothing is built; the shape lists change without textures following.
    if (m_openGLReady)
        BuildProjectTextures();
}
