#pragma once

// The objects that the tests of commands during a mouse edit work on: a Point emitter, an
// elliptic emitter to size and a two-point deflector, each at a place of its own on the stage.

#include <QPointF>

#include <memory>

#include "model/emitters/EmitterShapes.h"
#include "model/keys/EPoint.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Deflector.h"
#include "tests/support/LibraryEmitters.h"

constexpr QPointF kFountain(-80.0, -40.0);
constexpr QPointF kGlow(80.0, -40.0);
constexpr float kGlowRadiusX = 40.0f;
constexpr QPointF kWall(0.0, 60.0);
constexpr float kWallHalfLength = 30.0f;

// Adds "Fountain" (the first library emitter, keyed at frame 0), "Glow" (an ellipse of radii
// kGlowRadiusX and 25) and the deflector "Wall" to the layer; the Fountain.
inline CEmitter& AddMouseEditObjects(CGlintmoteApp& app, CLayer& layer)
{
    const CEmitterGroup& folder = *app.m_emitterFolders.front();
    CEmitter& fountain = AddLibraryEmitter(app, folder, 0, layer, kFountain.x(), kFountain.y());
    fountain.m_name = "Fountain";
    fountain.m_positionKeys.clear();
    fountain.SetPositionKey(0, kFountain.x(), kFountain.y());
    CEmitter& glow = AddLibraryEmitter(app, folder, 0, layer, kGlow.x(), kGlow.y());
    glow.m_name = "Glow";
    glow.m_positionKeys.clear();
    glow.SetPositionKey(0, kGlow.x(), kGlow.y());
    glow.m_shape = EMITTER_SHAPE_ELLIPSE;
    glow.m_circle = 0;
    glow.m_tracks[PROP_RADIUS_X].clear();
    glow.m_tracks[PROP_RADIUS_Y].clear();
    glow.SetTrackKey(0, PROP_RADIUS_X, kGlowRadiusX);
    glow.SetTrackKey(0, PROP_RADIUS_Y, 25.0f);
    auto wall = std::make_unique<CDeflector>(kWall.x(), kWall.y());
    wall->m_name = "Wall";
    wall->m_layer = &layer;
    for (const float x : {-kWallHalfLength, kWallHalfLength})
    {
        wall->m_points.push_back(std::make_unique<CEPoint>(x, 0.0f));
        wall->m_points.back()->SetKey(0, x, 0.0f);
    }
    wall->SetPositionKey(0, kWall.x(), kWall.y());
    layer.m_deflectors.push_back(std::move(wall));
    return fountain;
}
