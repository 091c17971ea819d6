/*
 * Draws and drives the layers pane as a scroll area whose rows come from a CLayerRowLayout that
 * Layout() builds afresh from the host's stage content on each call. Painting, hit tests and
 * scroll ranges all use that same layout, and mouse positions are shifted by the scroll bars'
 * values before testing, so drawing and clicking agree. User actions go through CLayerCommands,
 * which edits the layers and display modes. The view then repaints and, where the layer count
 * changed, refits the scroll ranges. Until SetHost is called, the member m_noHost serves as host,
 * so m_host always points somewhere.
 */
#include "mainwnd/layers/LayersView.h"

#include <algorithm>
#include <cstdlib>

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "mainwnd/layers/LayerIcons.h"
#include "mainwnd/layers/LayerNameDlg.h"
#include "model/layers/Layer.h"
#include "model/layers/NameNumbers.h"
#include "model/project/StageContent.h"

namespace
{

// Fill of the current layer's row; every other row is filled white.
const QColor kCurrentRowColor(255, 210, 210);
// Fills the thumbnail box of a layer whose thumbnail cannot be built.
const QColor kNoThumbnailColor(128, 128, 128);
constexpr int kFontPointSize = 8;
// A wheel notch.
constexpr int kWheelStep = 120;

// The layer's thumbnail (rows bottom first) as an image; null when it has none.
QImage ThumbnailImage(const CLayer& layer)
{
    // The pixel buffer must hold exactly 4 bytes per pixel; for example, 4 x 2 pixels need 32
    // bytes. Any other size, a zero or negative side, or no images gives a null image, which
    // DrawRow paints as a grey box.
    const int width = layer.m_combinedWidth;
    const int height = layer.m_combinedHeight;
    if (layer.m_imageCount == 0 || width <= 0 || height <= 0 ||
        layer.m_combinedPixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    // This image only wraps the layer's bytes. mirrored() returns a new, vertically flipped image
    // with its own pixels, so the result does not depend on the layer's buffer and has its top row
    // first.
    const QImage bottomUp(layer.m_combinedPixels.data(), width, height, width * 4, QImage::Format_RGBA8888);
    return bottomUp.mirrored();
}

} // namespace

// m_commands gets m_noHost, which the header declares before m_commands, so that member already
// exists here. The default name dialog calls AskLayerName with this view.
CLayersView::CLayersView(CGlintmoteApp& app, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_commands(app, m_noHost),
      m_nameDialog([this](const std::string& name) { return AskLayerName(this, name); }),
      m_font(QFontDatabase::systemFont(QFontDatabase::GeneralFont))
{
    // Rows use the system's general font at 8 points; Layout() measures row text with this same
    // font.
    m_font.setPointSize(kFontPointSize);
    // Each switch icon gets two pixmaps: slot 0 for on and slot 1 for off. DrawRow picks between
    // them by the layer's flag.
    for (int icon = 0; icon < CLayerRowLayout::kIconCount; ++icon)
    {
        m_icons[icon][0] = LayerIconPixmap(static_cast<LayerIcon>(icon), true);
        m_icons[icon][1] = LayerIconPixmap(static_cast<LayerIcon>(icon), false);
    }
    // Click focus lets a click on the pane reach focusInEvent, which suspends the host's preview.
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // At this point the host is m_noHost, so the ranges fit whatever Layout() gives for it;
    // SetHost fits them again.
    UpdateScrollSizes();
}

CLayersView::~CLayersView() = default;

void CLayersView::SetHost(CLayersHost& host)
{
    // The host is not owned. The commands switch to the same host.
    m_host = &host;
    m_commands.SetHost(host);
    // Pushes the commands' current All Objects on top mode to the new host at once, so the stage
    // starts in step with the menu tick.
    host.SetAllObjectsOnTop(m_commands.Modes().allObjectsOnTop != 0);
    UpdateScrollSizes();
    viewport()->update();
}

CLayerRowLayout CLayersView::Layout() const
{
    // Row text takes one line of the font plus one pixel.
    const int textHeight = QFontMetrics(m_font).height() + 1;
    const CStageContent* content = m_host->Content();
    // With no content, the layout is built for a 320 x 240 stage with no layers, so painting and
    // hit tests find no rows.
    if (!content)
        return CLayerRowLayout(textHeight, 320, 240, 0);
    return CLayerRowLayout(textHeight, content->m_stageWidth, content->m_stageHeight,
                           static_cast<int>(content->m_layers.size()));
}

void CLayersView::SelectLayerRow(int index)
{
    CStageContent* content = m_host->Content();
    // An out-of-range index or missing content leaves the current layer as it is, but the pane
    // still repaints.
    if (content && index >= 0 && index < static_cast<int>(content->m_layers.size()))
    {
        content->m_currentLayer = index;
        m_commands.ApplyCurrentOnlyModes();
    }
    // repaint() paints before returning, unlike update(), so a choice made in the project tree
    // shows at once.
    viewport()->repaint();
}

void CLayersView::RefreshHierarchy()
{
    // update() only schedules the pane's paint; the hierarchy is rebuilt right after.
    viewport()->update();
    m_host->RebuildHierarchy();
}

void CLayersView::UpdateScrollSizes()
{
    const CLayerRowLayout layout = Layout();
    const QSize view = viewport()->size();
    // The vertical range is how far the rows extend below the viewport. For example, 500 px of
    // rows in a 200 px view scroll from 0 to 300, and rows that fit give a range of 0.
    verticalScrollBar()->setRange(0, std::max(layout.TotalHeight() - view.height(), 0));
    // Steps are held to at least 1, so a collapsed viewport still gets valid steps. An arrow click
    // moves half a row.
    verticalScrollBar()->setPageStep(std::max(view.height(), 1));
    verticalScrollBar()->setSingleStep(std::max(layout.RowHeight() / 2, 1));
    horizontalScrollBar()->setRange(0, std::max(layout.ContentWidth() - view.width(), 0));
    horizontalScrollBar()->setPageStep(std::max(view.width(), 1));
    horizontalScrollBar()->setSingleStep(10);
}

void CLayersView::ScrollToLayer(int layer)
{
    const CLayerRowLayout layout = Layout();
    // Uses the layer's displayed row, so the position reflects the pane's bottom-to-top order
    // rather than the raw index.
    const int top = layout.RowOfLayer(layer) * layout.RowHeight();
    const int bottom = top + layout.RowHeight();
    QScrollBar* bar = verticalScrollBar();
    // For example, with rows 60 px high, row 3 spans 180 to 240. In a 100 px view at value 0 its
    // bottom is hidden, so the value becomes 140 and the row sits at the lower edge.
    if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
    // Tested second, so a row taller than the view ends with its top shown.
    if (top < bar->value())
        bar->setValue(top);
}

QPoint CLayersView::ScrolledPoint(const QPoint& point) const
{
    // Adds the scroll offsets, so a click at viewport y 10 with the bar at 300 tests content y
    // 310.
    return point + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

int CLayersView::RowWidth() const
{
    // Rows span at least the viewport, so their fill reaches the right edge even when the content
    // is narrower.
    return std::max(viewport()->width(), Layout().ContentWidth());
}

void CLayersView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // The white fill covers the whole viewport, even when there is no content to draw.
    painter.fillRect(viewport()->rect(), Qt::white);
    if (!m_host->Content())
        return;
    // Shifting the painter by the scroll values lets DrawRow work in content coordinates, the same
    // ones ScrolledPoint gives the mouse handlers.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.setFont(m_font);
    const CLayerRowLayout layout = Layout();
    // Rows are drawn from the last layer down to layer 0, each across the full row width.
    for (int layer = layout.LayerCount() - 1; layer >= 0; --layer)
        DrawRow(painter, layout, layer, RowWidth());
}

void CLayersView::DrawRow(QPainter& painter, const CLayerRowLayout& layout, int index, int rowWidth)
{
    // Dereferenced without a check; paintEvent calls this only after finding content.
    const CStageContent& content = *m_host->Content();
    const CLayer& layer = *content.m_layers[index];
    const int origin = layout.RowOrigin(index);
    const int textHeight = layout.TextHeight();
    const QColor rowColor = index == content.m_currentLayer ? kCurrentRowColor : QColor(Qt::white);
    // The row fill starts 3 px above the row's origin and spans one full row height.
    painter.fillRect(0, origin - 3, rowWidth, layout.RowHeight(), rowColor);

    const CThumbnailSize& thumbnail = layout.Thumbnail();
    const QImage picture = ThumbnailImage(layer);
    const QRect thumbnailRect(CLayerRowLayout::kMargin, origin, thumbnail.width, thumbnail.height);
    // The picture is drawn from its top-left corner at the thumbnail box's size, so a larger
    // picture is cropped rather than scaled.
    if (picture.isNull())
        painter.fillRect(thumbnailRect, kNoThumbnailColor);
    else
        painter.drawImage(thumbnailRect.topLeft(), picture, QRect(QPoint(0, 0), thumbnailRect.size()));

    // Ordered as the icon numbers, so switches[icon] pairs with m_icons[icon]; a non-zero flag
    // picks the on pixmap.
    const int switches[CLayerRowLayout::kIconCount] = {layer.m_colorKeysOn, layer.m_showObjects, layer.m_showParticles,
                                                        layer.m_showBackground};
    for (int icon = 0; icon < CLayerRowLayout::kIconCount; ++icon)
        painter.drawPixmap(layout.IconLeft(icon), layout.IconStripTop(index), m_icons[icon][switches[icon] ? 0 : 1]);

    painter.setPen(Qt::black);
    const int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    const int nameLeft = layout.IconStripLeft();
    // The name starts at the icon strip's left edge on the row's first line. The file label runs
    // from the margin on its own line.
    painter.drawText(QRect(nameLeft, origin, rowWidth - nameLeft, textHeight), textFlags,
                     QString::fromStdString(layer.m_name));
    const int fileTop = layout.FileLineTop(index);
    painter.drawText(QRect(CLayerRowLayout::kMargin, fileTop, rowWidth - CLayerRowLayout::kMargin, textHeight),
                     textFlags, QString::fromStdString(LayerFileLabel(layer)));

    const QString info = QString::fromStdString(LayerFrameInfo(layer));
    // Layers with no frame information keep only the file line.
    if (info.isEmpty())
        return;
    // Measured with the font it is drawn in, and drawn over the file name on the row's colour.
    const int infoWidth = QFontMetrics(m_font).horizontalAdvance(info);
    // FrameInfoLeft places the text from the row width and its measured width; the box then runs
    // to the right margin.
    const int infoLeft = CLayerRowLayout::FrameInfoLeft(rowWidth, infoWidth);
    const QRect infoRect(infoLeft, fileTop, rowWidth - CLayerRowLayout::kMargin - infoLeft, textHeight);
    painter.fillRect(infoRect, rowColor);
    painter.drawText(infoRect, textFlags, info);
}

void CLayersView::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first, and UpdateScrollSizes then reads the viewport's new
    // size.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

void CLayersView::mousePressEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mousePressEvent(event);
    // The base handler runs for every press, but only left clicks with content act here.
    if (event->button() != Qt::LeftButton || !m_host->Content())
        return;
    const QPoint point = ScrolledPoint(event->position().toPoint());
    const CLayerRowLayout layout = Layout();
    // Every layer's icons are tested before any row is chosen, so a click on a switch flips it
    // without changing the current layer.
    for (int layer = layout.LayerCount() - 1; layer >= 0; --layer)
    {
        const LayerIcon icon = layout.IconAt(layer, point.x(), point.y());
        if (icon != LayerIcon::None)
        {
            m_commands.ToggleIcon(layer, icon);
            viewport()->update();
            return;
        }
    }
    // With a single layer there is nothing to choose. The pane repaints only when ChooseLayer
    // returns true.
    if (layout.LayerCount() >= 2 && m_commands.ChooseLayer(layout.LayerAt(point.y())))
        viewport()->update();
}

void CLayersView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Without a current layer, double clicks do nothing.
    if (event->button() != Qt::LeftButton || !m_commands.CurrentLayer())
        return;
    const QPoint point = ScrolledPoint(event->position().toPoint());
    const CLayerRowLayout layout = Layout();
    const int current = m_commands.CurrentLayerIndex();
    // The target is judged against the current layer's row, which the first press of this double
    // click may just have chosen.
    switch (layout.DoubleClickAt(current, point.x(), point.y()))
    {
    case LayerDoubleClick::NewLayer:
        OnNewLayer();
        break;
    case LayerDoubleClick::Background:
        RunCommand(kCommandBackgroundImage);
        break;
    case LayerDoubleClick::Rename:
        RenameCurrentLayer();
        break;
    case LayerDoubleClick::Icons:
        // Of the icons, only the colour-key switch opens the transparency editor; on any icon the
        // pane repaints.
        if (layout.IconAt(current, point.x(), point.y()) == LayerIcon::ColorKeys)
            m_commands.EditTransparency();
        viewport()->update();
        break;
    }
}

void CLayersView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint point = ScrolledPoint(event->pos());
    const CLayerRowLayout layout = Layout();
    // The row under the pointer becomes current before the menu is built, so the menu's enabled
    // and ticked states describe that layer. repaint() shows the new row before exec blocks.
    if (layout.LayerCount() >= 2 && m_commands.ChooseLayer(layout.LayerAt(point.y())))
        viewport()->repaint();
    // The menu lives until exec returns, and any action chosen runs RunCommand while exec is still
    // running.
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    menu->exec(event->globalPos());
}

void CLayersView::wheelEvent(QWheelEvent* event)
{
    // Deltas add up across events, so two small steps of 60 make one 120 notch. The sum is reset
    // on each notch, so any excess beyond one notch is dropped.
    m_wheelDelta += event->angleDelta().y();
    if (std::abs(m_wheelDelta) >= kWheelStep)
    {
        // A negative delta scrolls down, one single step (half a row) per notch.
        const bool down = m_wheelDelta < 0;
        m_wheelDelta = 0;
        verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd
                                                : QAbstractSlider::SliderSingleStepSub);
    }
    // Accepted in every case, so the wheel event does not pass on to a parent widget.
    event->accept();
}

void CLayersView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_host->SuspendPreview();
}

std::unique_ptr<QMenu> CLayersView::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const CLayersMenuState state = m_commands.MenuState();
    const CLayersModes& modes = m_commands.Modes();
    // Each action stores its command id and, when triggered, calls RunCommand with it, the same
    // path double clicks use.
    const auto add = [&](int command, const char* text, bool enabled, const char* prompt) {
        QAction* action = menu->addAction(text);
        action->setData(command);
        action->setEnabled(enabled);
        action->setStatusTip(prompt);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        return action;
    };
    const auto addTicked = [&](int command, const char* text, bool enabled, bool ticked, const char* prompt) {
        QAction* action = add(command, text, enabled, prompt);
        action->setCheckable(true);
        action->setChecked(ticked);
    };
    // The background item needs only a current layer; the other edit items take their enabled
    // state from MenuState.
    const bool hasLayer = m_commands.CurrentLayer() != nullptr;
    add(kCommandNewLayer, "&New Layer", state.canAddLayer, "Adds a new layer after the last one");
    add(kCommandDeleteLayer, "&Delete Layer", state.canDelete, "Deletes the current layer with its objects");
    add(kCommandMoveUp, "Move &Up", state.canMoveUp, "Moves the current layer one place up");
    add(kCommandMoveDown, "&Move Down", state.canMoveDown, "Moves the current layer one place down");
    menu->addSeparator();
    addTicked(kCommandBackgroundImage, "Background Image", hasLayer, state.backgroundLoaded,
              "Chooses a picture, picture sequence or movie to show behind the layer's objects");
    add(kCommandTransparency, "&Transparency", state.canEditTransparency,
        "Chooses which colors of the layer's background are see-through");
    menu->addSeparator();
    // The four mode items are always enabled; their ticks read the commands' mode flags.
    addTicked(kCommandCurrentObjectsOnly, "Current Objects only", true, modes.currentObjectsOnly != 0,
              "Shows the objects of the current layer only");
    addTicked(kCommandCurrentParticlesOnly, "Current Particles only", true, modes.currentParticlesOnly != 0,
              "Shows the particles of the current layer only");
    addTicked(kCommandCurrentBgOnly, "Current Bg only", true, modes.currentBgOnly != 0,
              "Shows the background of the current layer only");
    addTicked(kCommandAllObjectsOnTop, "&All Objects on top", true, modes.allObjectsOnTop != 0,
              "Draws the objects of every layer over all the layers' particles");
    return menu;
}

void CLayersView::RunCommand(int command)
{
    switch (command)
    {
    // Returns at once because OnNewLayer refits the scroll ranges, scrolls and repaints on its
    // own.
    case kCommandNewLayer:
        OnNewLayer();
        return;
    case kCommandDeleteLayer:
        // The scroll ranges are refitted only when a layer was actually deleted.
        if (m_commands.DeleteCurrentLayer())
            UpdateScrollSizes();
        break;
    case kCommandMoveUp:
        // +1 moves the layer toward higher indices, which the pane shows higher up because the
        // last layer sits at the top.
        m_commands.MoveCurrentLayer(+1);
        break;
    case kCommandMoveDown:
        m_commands.MoveCurrentLayer(-1);
        break;
    case kCommandBackgroundImage:
        // Loading goes through the host and needs a current layer; the pane repaints at once
        // either way.
        if (m_commands.CurrentLayer())
            m_host->LoadBackground();
        viewport()->repaint();
        return;
    case kCommandTransparency:
        m_commands.EditTransparency();
        break;
    case kCommandCurrentObjectsOnly:
        m_commands.ToggleCurrentObjectsOnly();
        break;
    case kCommandCurrentParticlesOnly:
        m_commands.ToggleCurrentParticlesOnly();
        break;
    case kCommandCurrentBgOnly:
        m_commands.ToggleCurrentBgOnly();
        break;
    case kCommandAllObjectsOnTop:
        m_commands.ToggleAllObjectsOnTop();
        break;
    // Unknown ids do nothing and skip the repaint.
    default:
        return;
    }
    viewport()->update();
}

void CLayersView::OnNewLayer()
{
    // A negative result means no layer was added, and nothing else happens.
    const int layer = m_commands.AppendLayer();
    if (layer < 0)
        return;
    CLayer& added = *m_commands.Content()->m_layers[layer];
    // The dialog starts from the default name. Cancel, or a name that IsAcceptableName rejects,
    // keeps the default.
    if (const std::optional<std::string> name = m_nameDialog(added.m_name); name && IsAcceptableName(*name))
        added.m_name = *name;
    // The name is settled before FinishNewLayer runs.
    m_commands.FinishNewLayer(layer);
    // The ranges must include the new row before ScrollToLayer can reach it.
    UpdateScrollSizes();
    ScrollToLayer(layer);
    viewport()->update();
}

void CLayersView::RenameCurrentLayer()
{
    CLayer* layer = m_commands.CurrentLayer();
    if (!layer)
        return;
    if (const std::optional<std::string> name = m_nameDialog(layer->m_name))
    {
        // The entered name and the current index go to RenameLayer. Cancel leaves the name alone
        // and skips the repaint.
        m_commands.RenameLayer(m_commands.CurrentLayerIndex(), *name);
        viewport()->update();
    }
}
