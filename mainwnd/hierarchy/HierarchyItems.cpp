/*
 * Turns the model into flat lists of tree records, each with a depth, text, image code and data
 * code, in the order the tree shows them. Every builder returns its own object's record followed
 * by everything below it, and callers join the lists with Append. Nesting is carried only by
 * depth, for the view to rebuild. Layers, emitters and particle types are listed from the highest
 * index down, while deflectors, blockers and points keep index order. Each record's data code
 * still names the model index, not the record's position in the list.
 */
#include "mainwnd/hierarchy/HierarchyItems.h"

#include "mainwnd/hierarchy/HierarchyCodes.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/EmitterShapes.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterType.h"

namespace
{

// Pairs a property id with the image its tree item shows. The two tables below give the order of
// the property items under an emitter and under a particle type.
struct PropertyImage
{
    int id;
    int image;
};

constexpr PropertyImage kEmitterProperties[] = {
    {PROP_LIFE, HIER_IMAGE_EMITTER_VALUE},         {PROP_NUMBER, HIER_IMAGE_EMITTER_VALUE},
    {PROP_SIZE, HIER_IMAGE_EMITTER_VALUE},         {PROP_VELOCITY, HIER_IMAGE_EMITTER_VALUE},
    {PROP_WEIGHT, HIER_IMAGE_EMITTER_VALUE},       {PROP_SPIN, HIER_IMAGE_EMITTER_VALUE},
    {PROP_MOTION_RAND, HIER_IMAGE_EMITTER_VALUE},  {PROP_BOUNCE, HIER_IMAGE_EMITTER_VALUE},
    {PROP_ZOOM, HIER_IMAGE_EMITTER_VALUE},         {PROP_VISIBILITY, HIER_IMAGE_EMITTER_LOOK},
    {PROP_TINT_STRENGTH, HIER_IMAGE_EMITTER_LOOK}, {PROP_EMISSION_ANGLE, HIER_IMAGE_EMITTER_LOOK},
    {PROP_EMISSION_RANGE, HIER_IMAGE_EMITTER_LOOK}, {PROP_ACTIVE, HIER_IMAGE_ACTIVE},
    {PROP_ANGLE, HIER_IMAGE_ANGLE},
};

constexpr PropertyImage kParticleTypeProperties[] = {
    {PROP_PT_LIFE, HIER_IMAGE_PARTICLE_VALUE},
    {PROP_PT_NUMBER, HIER_IMAGE_PARTICLE_VALUE},
    {PROP_PT_SIZE, HIER_IMAGE_PARTICLE_VALUE},
    {PROP_PT_VELOCITY, HIER_IMAGE_PARTICLE_VALUE},
    {PROP_PT_WEIGHT, HIER_IMAGE_PARTICLE_VALUE},
    {PROP_PT_SPIN, HIER_IMAGE_PARTICLE_VALUE},
    {PROP_PT_MOTION_RAND, HIER_IMAGE_PARTICLE_VALUE},
    {PROP_PT_BOUNCE, HIER_IMAGE_PARTICLE_VALUE},
    {PROP_PT_VISIBILITY, HIER_IMAGE_VISIBILITY},
    {PROP_PT_LIFE_VAR, HIER_IMAGE_VARIATION},
    {PROP_PT_NUMBER_VAR, HIER_IMAGE_VARIATION},
    {PROP_PT_SIZE_VAR, HIER_IMAGE_VARIATION},
    {PROP_PT_VELOCITY_VAR, HIER_IMAGE_VARIATION},
    {PROP_PT_WEIGHT_VAR, HIER_IMAGE_VARIATION},
    {PROP_PT_SPIN_VAR, HIER_IMAGE_VARIATION},
    {PROP_PT_MOTION_RAND_VAR, HIER_IMAGE_VARIATION},
    {PROP_PT_BOUNCE_VAR, HIER_IMAGE_VARIATION},
    {PROP_PT_SIZE_OVER_LIFE, HIER_IMAGE_OVER_LIFE},
    {PROP_PT_VELOCITY_OVER_LIFE, HIER_IMAGE_OVER_LIFE},
    {PROP_PT_WEIGHT_OVER_LIFE, HIER_IMAGE_OVER_LIFE},
    {PROP_PT_SPIN_OVER_LIFE, HIER_IMAGE_OVER_LIFE},
    {PROP_PT_MOTION_RAND_OVER_LIFE, HIER_IMAGE_OVER_LIFE},
    {PROP_PT_BOUNCE_OVER_LIFE, HIER_IMAGE_OVER_LIFE},
};

CHierarchyItem PropertyItem(int depth, int id, int image, int shape = EMITTER_SHAPE_POINT, bool circle = false)
{
    // A property item's data code is the property id itself. The shape and circle flag are passed
    // on only to build the label.
    return {depth, PropertyHierarchyLabel(id, shape, circle), image, id};
}

void Append(CHierarchyItems& items, const CHierarchyItems& more)
{
    items.insert(items.end(), more.begin(), more.end());
}

CHierarchyItems PolylineItems(const CKeyedPolyline& object, int data, int image, int activeId, int angleId)
{
    // Builds the object record, then its Active and Angle properties, then the points folder. The
    // caller has already added the deflector or blocker base to the data code.
    CHierarchyItems items{{HIER_DEPTH_OBJECT, object.m_name, image, data},
                          PropertyItem(HIER_DEPTH_PROPERTY, activeId, HIER_IMAGE_ACTIVE),
                          PropertyItem(HIER_DEPTH_PROPERTY, angleId, HIER_IMAGE_ANGLE)};
    Append(items, PointsFolderItems(object.m_points.size()));
    return items;
}

} // namespace

std::string PointItemText(int index)
{
    // Point numbers shown are one-based: index 0 reads "point 1".
    return "point " + std::to_string(index + 1);
}

CHierarchyItems PointsFolderItems(std::size_t pointCount)
{
    // With zero points only the folder item is returned. Each point item carries HIER_POINT_BASE
    // plus the point index, which the selection code subtracts again.
    CHierarchyItems items{{HIER_DEPTH_PROPERTY, "points", HIER_IMAGE_FOLDER, HIER_POINTS_FOLDER}};
    for (std::size_t i = 0; i < pointCount; ++i)
    {
        const int index = static_cast<int>(i);
        items.push_back({HIER_DEPTH_SUBPROPERTY, PointItemText(index), HIER_IMAGE_POINT, HIER_POINT_BASE + index});
    }
    return items;
}

CHierarchyItems EmitterShapeItems(const CEmitter& emitter)
{
    const bool circle = emitter.m_circle != 0;
    CHierarchyItems items;
    // The label call receives the shape and circle flag, and any id it gives no label for is left
    // out. A shape without size items therefore yields an empty list.
    for (int id : {PROP_RADIUS_X, PROP_RADIUS_Y})
        if (PropertyHierarchyLabel(id, emitter.m_shape, circle))
            items.push_back(PropertyItem(HIER_DEPTH_PROPERTY, id, HIER_IMAGE_ANGLE, emitter.m_shape, circle));
    return items;
}

CHierarchyItems EmitterPropertyItems(const CEmitter& emitter)
{
    CHierarchyItems items;
    for (const PropertyImage& property : kEmitterProperties)
        items.push_back(PropertyItem(HIER_DEPTH_PROPERTY, property.id, property.image));
    Append(items, EmitterShapeItems(emitter));
    return items;
}

CHierarchyItems ParticleTypeItems(const CEmParticleType& particleType, int index)
{
    CHierarchyItems items{{HIER_DEPTH_PROPERTY, particleType.m_name, HIER_IMAGE_PARTICLE_TYPE,
                           HIER_PARTICLE_TYPE_BASE + index}};
    for (const PropertyImage& property : kParticleTypeProperties)
        items.push_back(PropertyItem(HIER_DEPTH_SUBPROPERTY, property.id, property.image));
    return items;
}

CHierarchyItems EmitterChildItems(const CEmitter& emitter)
{
    CHierarchyItems items = EmitterPropertyItems(emitter);
    if (emitter.m_emitterType)
    {
        const auto& particleTypes = emitter.m_emitterType->m_particleTypes;
        // Walks backwards so the last particle type comes first, yet each record keeps
        // HIER_PARTICLE_TYPE_BASE plus its own index as data. With three types, the codes appear
        // as base + 2, base + 1, base + 0.
        for (int i = static_cast<int>(particleTypes.size()) - 1; i >= 0; --i)
            Append(items, ParticleTypeItems(*particleTypes[i], i));
    }
    // Only line-shaped emitters get a points folder, which lists m_linePoints.
    if (emitter.m_shape == EMITTER_SHAPE_LINE)
        Append(items, PointsFolderItems(emitter.m_linePoints.size()));
    return items;
}

CHierarchyItems EmitterItems(const CEmitter& emitter, int index)
{
    // An emitter's data code is its bare index into m_emitters, with no base added.
    CHierarchyItems items{{HIER_DEPTH_OBJECT, emitter.m_name, HIER_IMAGE_EMITTER, index}};
    Append(items, EmitterChildItems(emitter));
    return items;
}

CHierarchyItems DeflectorItems(const CKeyedPolyline& deflector, int index)
{
    return PolylineItems(deflector, HIER_DEFLECTOR_BASE + index, HIER_IMAGE_DEFLECTOR, PROP_DEFLECTOR_ACTIVE,
                         PROP_DEFLECTOR_ANGLE);
}

CHierarchyItems BlockerItems(const CKeyedPolyline& blocker, int index)
{
    return PolylineItems(blocker, HIER_BLOCKER_BASE + index, HIER_IMAGE_BLOCKER, PROP_BLOCKER_ACTIVE,
                         PROP_BLOCKER_ANGLE);
}

CHierarchyItems LayerItems(const CLayer& layer, int layerIndex)
{
    // Every layer list starts with these three records, so it is never empty; RebuildTree relies
    // on that.
    CHierarchyItems items{{HIER_DEPTH_LAYER, layer.m_name, HIER_IMAGE_LAYER, layerIndex},
                          {HIER_DEPTH_OBJECT, "Offset", HIER_IMAGE_LAYER_OFFSET, HIER_LAYER_OFFSET},
                          {HIER_DEPTH_OBJECT, "Angle", HIER_IMAGE_LAYER_ANGLE, HIER_LAYER_ANGLE}};
    const int firstEmitter = static_cast<int>(layer.FirstStageEmitter());
    // Emitters below FirstStageEmitter get no items. With five emitters and a first stage emitter
    // of 2, items are made for emitters 4, 3 and 2, in that order.
    for (int i = static_cast<int>(layer.m_emitters.size()) - 1; i >= firstEmitter; --i)
        Append(items, EmitterItems(*layer.m_emitters[i], i));
    for (std::size_t i = 0; i < layer.m_deflectors.size(); ++i)
        Append(items, DeflectorItems(*layer.m_deflectors[i], static_cast<int>(i)));
    for (std::size_t i = 0; i < layer.m_blockers.size(); ++i)
        Append(items, BlockerItems(*layer.m_blockers[i], static_cast<int>(i)));
    return items;
}

CHierarchyItems ProjectItems(const std::vector<std::unique_ptr<CLayer>>& layers)
{
    CHierarchyItems items;
    // The last layer comes first, and each record carries its layer index as data.
    for (int i = static_cast<int>(layers.size()) - 1; i >= 0; --i)
        Append(items, LayerItems(*layers[i], i));
    return items;
}
