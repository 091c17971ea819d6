/*
 * Puts a CHierarchyView on the project fixture and hands it two recording fakes. CRecordingStage
 * answers from the fixture's stage content and counts redraws, modifications, property and delete
 * requests. CRecordingGraph logs over-life view and scroll calls in order and keeps the last
 * scroll bar choice. Tests drive the view, then read these records alongside the model. SetUp
 * wires stage and graph into the view after the project is built, and TearDown drops the view
 * first.
 */
#pragma once

// A project tree on the hand-built project, with a stage and a graph pane that record what the
// tree asks of them.

#include <QTreeWidgetItem>

#include <sstream>
#include <string>
#include <vector>

#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyHost.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "tests/mainwnd/hierarchy/HierarchyProjectFixture.h"

class CRecordingStage : public CHierarchyStage
{
public:
    explicit CRecordingStage(CStageContent& content) : m_content(content) {}

    CStageContent* Content() override { return &m_content; }
    bool IsPointEditing() const override { return m_pointEditing; }
    // Layer editing is on while either mode last set by SetLayerModes is on.
    bool IsLayerEditing() const override { return m_offsetMode || m_angleMode; }
    bool UnfinishedWorkRuns() const override { return false; }
    void SetLayerModes(bool offsetMode, bool angleMode) override
    {
        m_offsetMode = offsetMode;
        m_angleMode = angleMode;
    }
    void RedrawFully() override { ++m_redraws; }
    void MarkModified() override { ++m_modified; }
    void SelectLayerRow(int layer) override { m_layerRow = layer; }
    void ShowProperties() override { ++m_propertiesShown; }
    void DeleteSelection() override { ++m_deletions; }
    void TreeFocused() override {}
    // Null unless a test sets m_undo.
    CUndoOperations* UndoOperations() override { return m_undo; }
    void RepaintGraph() override { ++m_graphRepaints; }

    CStageContent& m_content;
    bool m_pointEditing = false;
    bool m_offsetMode = false;
    bool m_angleMode = false;
    int m_redraws = 0;
    int m_modified = 0;
    // Stays -1 until the view asks for a layer row.
    int m_layerRow = -1;
    int m_propertiesShown = 0;
    int m_deletions = 0;
    int m_graphRepaints = 0;
    CUndoOperations* m_undo = nullptr;
};

class CRecordingGraph : public CHierarchyGraph
{
public:
    void BeginOverLifeView() override { m_calls.push_back("begin"); }
    void EndOverLifeView() override { m_calls.push_back("end"); }
    void ResetValueScroll() override { m_calls.push_back("scroll0"); }
    void ShowScrollBars(bool vertical, bool horizontal) override
    {
        m_vertical = vertical;
        m_horizontal = horizontal;
    }

    std::vector<std::string> m_calls;
    // Both start true, so a test can see when the view hides a bar.
    bool m_vertical = true;
    bool m_horizontal = true;
};

class HierarchyViewFixture : public HierarchyProjectFixture
{
protected:
    void SetUp() override
    {
        HierarchyProjectFixture::SetUp();
        m_view = std::make_unique<CHierarchyView>(m_app);
        m_view->SetStage(&m_stageHost);
        m_view->SetGraph(&m_graph);
    }
    void TearDown() override
    {
        // The view holds the stage and graph fakes; it is destroyed before the base fixture's
        // teardown runs.
        m_view.reset();
        HierarchyProjectFixture::TearDown();
    }

    CEditTreeCtrl& Tree() { return m_view->Tree(); }

    // The item reached from the layer item of `codes[0]` through the children of the codes.
    QTreeWidgetItem* Item(const std::vector<int>& codes)
    {
        QTreeWidgetItem* item = nullptr;
        // Takes the first top-level item whose code equals codes[0]; the loop stops once one is
        // found.
        for (int i = 0; i < Tree().topLevelItemCount() && !item; ++i)
            if (CHierarchyView::CodeOf(Tree().topLevelItem(i)) == codes[0])
                item = Tree().topLevelItem(i);
        // Each further code picks the first child with that code. A missing code makes the result
        // null, as {0, 10003} does on the fixture's project.
        for (std::size_t depth = 1; item && depth < codes.size(); ++depth)
        {
            QTreeWidgetItem* child = nullptr;
            for (int i = 0; i < item->childCount() && !child; ++i)
                if (CHierarchyView::CodeOf(item->child(i)) == codes[depth])
                    child = item->child(i);
            item = child;
        }
        return item;
    }

    // "text=code" of each child of the item, in order.
    static std::string Children(const QTreeWidgetItem* item)
    {
        std::ostringstream out;
        for (int i = 0; i < item->childCount(); ++i)
            out << item->child(i)->text(0).toStdString() << '=' << CHierarchyView::CodeOf(item->child(i)) << ' ';
        return out.str();
    }

    // Base classes are built before members, so m_stage already exists when this fake binds to it.
    CRecordingStage m_stageHost{m_stage};
    CRecordingGraph m_graph;
    std::unique_ptr<CHierarchyView> m_view;
};
