/*
 * Builds a layer whose offset path and angle track each start with a key at frame 0, and which
 * gets a mouse emitter in slot 0 when a library emitter is selected. The Select methods set or
 * clear the selected flags of one object array.
 */
#include "model/layers/Layer.h"

#include "model/layers/Blocker.h"
#include "model/project/GlintmoteApp.h"
#include "platform/movie/MovieReader.h"

namespace
{

template <class Object>
void SelectInArray(std::vector<std::unique_ptr<Object>>& objects, int index, int clearOthers)
{
    // An index of -1, or one past the end, matches no object, so with clearOthers every flag is
    // cleared and without it nothing changes.
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        if (static_cast<int>(i) == index)
            objects[i]->m_selected = 1;
        else if (clearOthers)
            objects[i]->m_selected = 0;
    }
}

} // namespace

CLayer::CLayer() : m_app(&GlintmoteApp())
{
    // m_emitters is still empty here, so only the library selection decides whether the layer gets
    // a mouse emitter.
    if (m_emitters.empty() && m_app->m_selectedLibraryEmitter != -1)
    {
        auto mouseEmitter = std::make_unique<CEmitter>(0.0f, 0.0f);
        mouseEmitter->m_birthsOff = 1;
        mouseEmitter->m_name = "Mouse Emitter";
        mouseEmitter->m_layer = this;
        m_emitters.push_back(std::move(mouseEmitter));
        m_hasMouseEmitter = 1;
    }
    // Both tracks need a key to be evaluated from, so each gets one at frame 0.
    SetOffsetKey(0, 0.0f, 0.0f);
    SetAngleKey(0, 0.0f);
}

CLayer::~CLayer() = default;

void CLayer::SelectEmitter(int index, int clearOthers)
{
    SelectInArray(m_emitters, index, clearOthers);
}

void CLayer::SelectDeflector(int index, int clearOthers)
{
    SelectInArray(m_deflectors, index, clearOthers);
}

void CLayer::SelectBlocker(int index, int clearOthers)
{
    SelectInArray(m_blockers, index, clearOthers);
}
