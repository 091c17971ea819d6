#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/library/EmitterType.h"
#include "platform/archive/Archive.h"

class CEmitter;

// A folder of the library's emitters: element i of `m_emitters` holds the settings and tracks
// of library emitter i, whose particle types are those of `m_emitterTypes` element i. Both
// arrays always have the same length.
class CEmitterGroup : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CEmitterGroup)

public:
    CEmitterGroup();
    ~CEmitterGroup() override;
    CEmitterGroup(const CEmitterGroup&) = delete;
    CEmitterGroup& operator=(const CEmitterGroup&) = delete;

    // Reading refuses a folder whose two arrays differ in length.
    void Serialize(CArchive& ar) override;

    std::string m_name = "New Emitter Folder";
    // Whether the folder's tree item is expanded and which item it is; run-time only.
    int m_expanded = 0;
    void* m_treeItem = nullptr;
    std::vector<std::unique_ptr<CEmitterType>> m_emitterTypes;
    std::vector<std::unique_ptr<CEmitter>> m_emitters;
};
