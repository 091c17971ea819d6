#pragma once

// The "Behavior" page of the Particles page: the particle type's graph with its frame scroll
// bar and the help text.

#include "editors/properties/EmbeddedGraphPage.h"

class CEmParticleType;

class CETPage1 : public CEmbeddedGraphPage
{
    Q_OBJECT

public:
    explicit CETPage1(CGlintmoteApp& app, QWidget* parent = nullptr) : CEmbeddedGraphPage(app, false, parent) {}

    CEmParticleType* m_particleType = nullptr;
};
