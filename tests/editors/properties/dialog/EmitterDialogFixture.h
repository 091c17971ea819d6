#pragma once

// An Emitter Properties dialog in library mode on a small library, driven without being shown.
// Folder 0 ("Near") holds "A" (particle types "A0", "A1") and "B" (one particle type), folder 1
// ("Far") holds "C" with the particle types "P0" to "P3". Each library emitter's size track
// (track 2) has one key at frame 0 of its own value: 1.5 for A, 2.5 for B, 3.5 for C.

#include <gtest/gtest.h>

#include <QTreeWidgetItem>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "editors/properties/DialogTreeItems.h"
#include "editors/properties/EmitterPropertiesDlg.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "model/emitters/Emitter.h"
#include "model/keys/DataKey.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/model/EmitterFixture.h"

class EmitterDialogFixture : public EmitterFixture
{
protected:
    static constexpr int kSizeTrack = 2;

    void SetUp() override
    {
        EmitterFixture::SetUp();
        AddLibraryFolder("Near", {{"A", {"A0", "A1"}, 1.5f}, {"B", {"B0"}, 2.5f}});
        AddLibraryFolder("Far", {{"C", {"P0", "P1", "P2", "P3"}, 3.5f}});
        m_app.m_selectedLibraryFolder = 0;
        m_app.m_selectedLibraryEmitter = 0;
        m_app.m_selectedParticleType = -1;
        m_app.m_editingLibraryEmitter = 1;
        m_dialog = std::make_unique<CEmitterPropertiesDlg>(m_app, nullptr);
        // What the first showing does for the selection machine.
        m_dialog->m_initialising = 0;
    }
    void TearDown() override
    {
        m_dialog.reset();
        EmitterFixture::TearDown();
    }

    struct CLibraryEmitterRecipe
    {
        std::string name;
        std::vector<std::string> particleTypes;
        float size;
    };

    void AddLibraryFolder(const std::string& name, std::initializer_list<CLibraryEmitterRecipe> emitters)
    {
        auto folder = std::make_unique<CEmitterGroup>();
        folder->m_name = name;
        for (const CLibraryEmitterRecipe& recipe : emitters)
        {
            auto type = std::make_unique<CEmitterType>();
            type->m_name = recipe.name;
            for (const std::string& particleType : recipe.particleTypes)
                type->m_particleTypes.emplace_back(std::make_unique<CEmParticleType>())->m_name = particleType;
            auto emitter = std::make_unique<CEmitter>();
            emitter->m_emitterType = type.get();
            emitter->m_tracks[kSizeTrack].clear();
            SetValueKey(emitter->m_tracks[kSizeTrack], 0, recipe.size);
            folder->m_emitterTypes.push_back(std::move(type));
            folder->m_emitters.push_back(std::move(emitter));
        }
        m_app.m_emitterFolders.push_back(std::move(folder));
    }

    CEditTreeCtrl& Tree() { return *m_dialog->m_tree; }

    // The item reached from the root through children of the given item data.
    QTreeWidgetItem* Item(std::initializer_list<int> path)
    {
        QTreeWidgetItem* item = Tree().invisibleRootItem();
        for (int data : path)
        {
            QTreeWidgetItem* next = nullptr;
            for (int c = 0; c < item->childCount() && !next; ++c)
                if (ItemData(item->child(c)) == data)
                    next = item->child(c);
            if (!next)
                return nullptr;
            item = next;
        }
        return item;
    }

    void Choose(std::initializer_list<int> path)
    {
        QTreeWidgetItem* item = Item(path);
        ASSERT_NE(item, nullptr);
        Tree().setCurrentItem(item);
    }

    // The frame and value of every key of a track.
    static std::vector<std::pair<int, float>> Keys(const CDataTrack& track)
    {
        std::vector<std::pair<int, float>> keys;
        for (const auto& key : track)
            keys.emplace_back(key->m_frame, key->m_value);
        return keys;
    }

    CEmitter& LibraryEmitter(int folder, int emitter) { return *m_app.m_emitterFolders[folder]->m_emitters[emitter]; }
    CEmitterType& LibraryType(int folder, int emitter)
    {
        return *m_app.m_emitterFolders[folder]->m_emitterTypes[emitter];
    }

    // Label and item data of the particle-type items under an emitter item, top to bottom.
    std::vector<std::pair<std::string, int>> ParticleTypeItems(QTreeWidgetItem* emitterItem)
    {
        std::vector<std::pair<std::string, int>> items;
        for (int c = 0; c < emitterItem->childCount(); ++c)
            if (ItemData(emitterItem->child(c)) >= 10000)
                items.emplace_back(emitterItem->child(c)->text(0).toStdString(), ItemData(emitterItem->child(c)));
        return items;
    }

    static std::vector<std::string> Names(const CEmitterType& type)
    {
        std::vector<std::string> names;
        for (const auto& particleType : type.m_particleTypes)
            names.push_back(particleType->m_name);
        return names;
    }

    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    std::unique_ptr<CEmitterPropertiesDlg> m_dialog;
};
