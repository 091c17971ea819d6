#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/drawing/MultiTexture.h"
#include "platform/archive/Archive.h"

// A folder of the library's shapes.
class CTextureGroup : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CTextureGroup)

public:
    CTextureGroup() = default;

    void Serialize(CArchive& ar) override;

    std::vector<std::unique_ptr<CMultiTexture>> m_shapes;
    std::string m_name = "New Shape Folder";
    // The folder's item in the shape page's tree and whether it is expanded; run-time only.
    void* m_treeItem = nullptr;
    int m_expanded = 0;
};
