/*
 * Holds a preview window's border layer and runs its context menu. The border is a single
 * deflector on a layer of its own, outlining the scene around its centre. Its hit value is 1 or 0
 * as Edges is on or off, and the emitter points at that layer. ExecMenu builds checkable commands
 * that show the current state and pauses the preview while the menu is open. It passes the chosen
 * action's id to RunCommand, which changes the preview window, the border or the app's preview
 * colour.
 */
#include "editors/previews/PreviewControls.h"

#include <QMenu>

#include <array>
#include <utility>

#include "editors/previews/EmitterPreviewWnd.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"

namespace
{
// Index i matches ID_PREVIEW_ZOOM_25 + i in both RunCommand and ExecMenu, so the arrays must stay
// in the order of those ids.
constexpr std::array<float, 6> kZoomFactors{0.25f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f};
constexpr std::array<const char*, 6> kZoomTexts{"&25%", "&50 %", "&100 %", "2&00 %", "&300 %", "&400 %"};
constexpr std::array<const char*, 5> kRepeatTexts{"&2 s", "&4 s", "&6 s", "&8 s", "&10 s"};
constexpr std::array<const char*, 4> kColorTexts{"&Stage", "&Black", "&Grey", "&White"};

// The closed border of a w x h scene around its centre.
void SetBorderPoints(CDeflector& border, int width, int height)
{
    // Offsets are from the centre: a 400 x 300 scene gives corners at plus or minus 200 and 150,
    // and the fifth point repeats the first to close the outline.
    const float halfW = static_cast<float>(width) / 2.0f;
    const float halfH = static_cast<float>(height) / 2.0f;
    border.m_points.clear();
    const std::array<std::pair<float, float>, 5> corners{
        {{-halfW, -halfH}, {-halfW, halfH}, {halfW, halfH}, {halfW, -halfH}, {-halfW, -halfH}}};
    for (const auto& [x, y] : corners)
        border.m_points.push_back(std::make_unique<CEPoint>(x, y));
}

QAction* AddCommand(QMenu& menu, const char* text, int id, bool checked, const char* prompt)
{
    QAction* action = menu.addAction(QString::fromUtf8(text));
    action->setStatusTip(QString::fromUtf8(prompt));
    action->setData(id);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}
} // namespace

CPreviewControls::CPreviewControls(CGlintmoteApp& app, CEmitterPreviewWnd& preview) : m_app(app), m_preview(preview)
{
}

CPreviewControls::~CPreviewControls() = default;

void CPreviewControls::MakeBorderLayer(int width, int height)
{
    // A fresh layer replaces any earlier one; the emitter is repointed before the move into
    // m_layer frees the old layer.
    auto layer = std::make_unique<CLayer>();
    auto border = std::make_unique<CDeflector>(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    SetBorderPoints(*border, width, height);
    border->m_hits = m_edges ? 1.0f : 0.0f;
    border->m_layer = layer.get();
    layer->m_deflectors.push_back(std::move(border));
    layer->UpdateOffset(0);
    layer->UpdateAngle(0);
    if (m_preview.m_emitter != nullptr)
        m_preview.m_emitter->m_layer = layer.get();
    m_layer = std::move(layer);
}

void CPreviewControls::PlaceBorder(int width, int height)
{
    CDeflector* border = Border();
    if (border == nullptr)
    {
        MakeBorderLayer(width, height);
        return;
    }
    // Moving the existing border keeps its hit value, so the Edges state carries over a zoom
    // change.
    border->m_x = static_cast<float>(width / 2);
    border->m_y = static_cast<float>(height / 2);
    SetBorderPoints(*border, width, height);
}

CDeflector* CPreviewControls::Border() const
{
    // Null while no layer exists yet; SetEdges then only records the state, and MakeBorderLayer
    // applies it when it builds the layer.
    if (!m_layer || m_layer->m_deflectors.empty())
        return nullptr;
    return m_layer->m_deflectors.front().get();
}

void CPreviewControls::SetEdges(bool on)
{
    m_edges = on;
    if (CDeflector* border = Border())
        border->m_hits = on ? 1.0f : 0.0f;
}

bool CPreviewControls::RunCommand(int id)
{
    if (id == ID_PREVIEW_EDGES)
    {
        SetEdges(!m_edges);
    }
    else if (id == ID_PREVIEW_MOTION_BLUR)
    {
        m_preview.m_motionBlur = m_preview.m_motionBlur ? 0 : 1;
    }
    else if (id >= ID_PREVIEW_ZOOM_25 && id <= ID_PREVIEW_ZOOM_400)
    {
        // SetupProjection recomputes the scene for the new zoom before the border is fitted to it;
        // the particles are cleared because the emitter has moved to the new centre.
        m_preview.m_zoom = kZoomFactors[static_cast<std::size_t>(id - ID_PREVIEW_ZOOM_25)];
        m_preview.SetupProjection();
        PlaceBorder(m_preview.m_sceneWidth, m_preview.m_sceneHeight);
        if (m_preview.m_emitter != nullptr)
            m_preview.m_emitter->ResetParticles();
    }
    else if (id >= ID_PREVIEW_REPEAT_2 && id <= ID_PREVIEW_REPEAT_10)
    {
        // Offset 0 gives 2 s and offset 3 gives 8 s, in step with kRepeatTexts.
        m_preview.m_repeatSeconds = 2 * (id - ID_PREVIEW_REPEAT_2 + 1);
    }
    else if (id >= ID_PREVIEW_COLOR_STAGE && id <= ID_PREVIEW_COLOR_WHITE)
    {
        // The selection is the offset from the Stage entry; for Stage, the background colour is
        // copied after ApplyPreviewColorSelection has run.
        m_app.m_previewColorSel = id - ID_PREVIEW_COLOR_STAGE;
        m_app.ApplyPreviewColorSelection();
        // The project's own background, as it is now.
        if (id == ID_PREVIEW_COLOR_STAGE)
            m_app.m_previewColor = m_app.m_bgColor;
    }
    else
    {
        // False tells the caller that the id is none of the preview's commands.
        return false;
    }
    return true;
}

int CPreviewControls::ExecMenu(const QPoint& globalPos)
{
    QMenu menu(&m_preview);
    // The click that closes the menu goes nowhere.
    menu.setAttribute(Qt::WA_NoMouseReplay);
    AddCommand(menu, "&Edges", ID_PREVIEW_EDGES, m_edges, "Lets the particles bounce off the preview's edges");
    AddCommand(menu, "Motion &Blur", ID_PREVIEW_MOTION_BLUR, m_preview.m_motionBlur != 0,
               "Draws the preview with motion blur");
    QMenu* zoom = menu.addMenu("&Zoom");
    for (std::size_t i = 0; i < kZoomTexts.size(); ++i)
        AddCommand(*zoom, kZoomTexts[i], ID_PREVIEW_ZOOM_25 + static_cast<int>(i), m_preview.m_zoom == kZoomFactors[i],
                   "Shows the preview at this size");
    QMenu* repeat = menu.addMenu("&Repeat");
    for (std::size_t i = 0; i < kRepeatTexts.size(); ++i)
        AddCommand(*repeat, kRepeatTexts[i], ID_PREVIEW_REPEAT_2 + static_cast<int>(i),
                   m_preview.m_repeatSeconds == 2 * static_cast<int>(i + 1),
                   "Starts the preview again after this many seconds");
    QMenu* color = menu.addMenu("&Color");
    for (std::size_t i = 0; i < kColorTexts.size(); ++i)
    {
        AddCommand(*color, kColorTexts[i], ID_PREVIEW_COLOR_STAGE + static_cast<int>(i),
                   m_app.m_previewColorSel == static_cast<int>(i),
                   i == 0 ? "Shows the preview over the stage's background color" : "Shows the preview over this color");
        if (i == 0)
            color->addSeparator();
    }

    // The preview stays paused while the modal menu is open and goes back to its earlier state
    // afterwards, whatever was chosen.
    const int wasPaused = m_preview.m_paused;
    m_preview.m_paused = 1;
    const QAction* chosen = menu.exec(globalPos);
    m_preview.m_paused = wasPaused;
    // A dismissed menu returns null, which gives id 0; that runs nothing and is returned as it is.
    const int id = chosen != nullptr ? chosen->data().toInt() : 0;
    if (id != 0)
        RunCommand(id);
    return id;
}
