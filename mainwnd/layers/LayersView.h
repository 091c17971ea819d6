#pragma once

// The layers pane: one row per layer, the last layer at the top, with the background's
// thumbnail, the layer's name, the background's file name and frame information, and the
// layer's four switches (colour keys, objects, particles, background). A click chooses the
// current layer or flips a switch; double clicks rename a layer, open its background or its
// transparency, or add a layer below the rows; the context menu adds, deletes and reorders
// layers and sets the pane's display modes.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QAbstractScrollArea>
#include <QFont>
#include <QPixmap>

#include "mainwnd/layers/LayerCommands.h"
#include "mainwnd/layers/LayersHost.h"

class CGlintmoteApp;
class QMenu;

class CLayersView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Context menu command ids.
    static constexpr int kCommandNewLayer = 32885;
    static constexpr int kCommandDeleteLayer = 32884;
    static constexpr int kCommandMoveUp = 32882;
    static constexpr int kCommandMoveDown = 32883;
    static constexpr int kCommandBackgroundImage = 32912;
    static constexpr int kCommandTransparency = 32916;
    static constexpr int kCommandCurrentObjectsOnly = 32887;
    static constexpr int kCommandCurrentParticlesOnly = 32886;
    static constexpr int kCommandCurrentBgOnly = 32888;
    static constexpr int kCommandAllObjectsOnTop = 32889;

    // The Layer Name dialog: the entered name, or nothing on Cancel.
    using NameDialog = std::function<std::optional<std::string>(const std::string& name)>;

    explicit CLayersView(CGlintmoteApp& app, QWidget* parent = nullptr);
    ~CLayersView() override;

    // The windows around the pane (not owned); the stage also takes the All Objects on top mode.
    void SetHost(CLayersHost& host);
    // Replaces the Layer Name dialog (tests answer it).
    void SetNameDialog(NameDialog dialog) { m_nameDialog = std::move(dialog); }

    CLayerCommands& Commands() { return m_commands; }
    const QFont& RowFont() const { return m_font; }
    // The rows' geometry for the stage's current layers and size.
    CLayerRowLayout Layout() const;

    // The layer becomes the current row and the display modes follow; the pane repaints at
    // once. Called by the project tree.
    void SelectLayerRow(int index);
    // Repaints the pane and rebuilds the project tree.
    void RefreshHierarchy();
    // Fits the scroll ranges to the number of layers; call after it changed.
    void UpdateScrollSizes();

    // The context menu for the current layer; its actions run the commands.
    std::unique_ptr<QMenu> CreateContextMenu();
    void RunCommand(int command);

    void OnNewLayer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Scrolls the least that shows the layer's row, its top first where the pane is lower.
    void ScrollToLayer(int layer);
    // A viewport point in the coordinates of the scrolled rows.
    QPoint ScrolledPoint(const QPoint& point) const;
    int RowWidth() const;
    void DrawRow(QPainter& painter, const CLayerRowLayout& layout, int layer, int rowWidth);
    void RenameCurrentLayer();

    CLayersHost m_noHost;
    CLayersHost* m_host = &m_noHost;
    CLayerCommands m_commands;
    NameDialog m_nameDialog;
    QFont m_font;
    // By switch, the picture when on and when off.
    std::array<std::array<QPixmap, 2>, CLayerRowLayout::kIconCount> m_icons;
    int m_wheelDelta = 0;
};
