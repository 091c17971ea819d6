/*
 * Maps a graphed property's id to its help text. Emitter properties use ids from 0 and index the
 * emitter table directly. Particle-type properties use ids from kFirstParticleTypeId and index the
 * second table after that value is subtracted. Any id outside both ranges gets
 * kNoGraphablePropertyText. Each table's order is its id order, so inserting or reordering a text
 * shifts the text of every later id.
 */
#include "editors/properties/PropertyHelpTexts.h"

#include <iterator>

namespace
{

// Entry k is the text of emitter id k, so the table's length sets the last emitter id that has a
// text of its own.
constexpr const char* kEmitterTexts[] = {
    "Emitter life scale percentage.  Scales the life of all particle types of this emitter.",
    "Emitter number scale percentage.  Scales the number of all particle types of this emitter.",
    "Emitter size scale percentage.  Scales the size of all particle types of this emitter.",
    "Emitter velocity scale percentage.  Scales the velocity of all particle types of this emitter.",
    "Emitter weight scale percentage.  Scales the weight of all particle types of this emitter.",
    "Emitter spin scale percentage.  Scales the spin of all particle types of this emitter.",
    "Emitter motion randomness scale percentage.  Scales the motion randomness of all particle types of this "
    "emitter.",
    "Emitter bounce scale percentage.  Scales the bounce of all particle types of this emitter.",
    "Emitter zoom scale percentage.  Affects the size and velocity of all particle types of this emitter to make "
    "them appear closer or further from the viewer.",
    "Emitter visibility percentage.  Scales the visiblity of all particles of this emitter.",
    "Emitter tint strength percentage.  Determines how much the tint color is blended with the particle colors.",
    "Angle (in degrees) at which particles are emitted.",
    "Variation of the angle (in degrees) at which particles are emitted.",
    "Determines when an emitter is On or Off.  When an emitter turns off, all of its particles disappear "
    "instantly.",
    "The angle of the emitter.  Used for rotation.",
    "The radius of an elliptical or circular emitter.",
    "The radius of an elliptical or circular emitter.",
};

// Entry k is the text of particle-type id 100 + k: the base values first, then their variations,
// then visibility, then the over-life graphs.
constexpr const char* kParticleTypeTexts[] = {
    "Determines the relative life of particles of this type.",
    "Determines the relative number of particles of this type that are emitted.",
    "Determines the relative size of particles of this type.",
    "Determines the relative velocity of particles of this type.",
    "Determines the relative weight of particles of this type.  Negative values cause particles to rise.",
    "Determines the relative spin of particles of this type.  Negative values spin counter-clockwise, positive "
    "values spin clockwise.",
    "Determines the relative motion randomness of particles of this type.",
    "Determines the relative bounce of particles of this type.",
    "Varies the life of particles of this type.",
    "Varies the number of particles of this type that are emitted.",
    "Varies the size of particles of this type.",
    "Varies the velocity of particles of this type.",
    "Varies the weight of particles of this type.",
    "Varies the spin of particles of this type.",
    "Varies the motion randomness of particles of this type.",
    "Varies the bounce of particles of this type.",
    "Determines the visiblity or intensity of particles of this type.",
    "Particle type size over the life of the particle.",
    "Particle type velocity over the life of the particle.",
    "Particle type weight over the life of the particle.",
    "Particle type spin over the life of the particle.",
    "Particle type motion randomness over the life of the particle.",
    "Particle type bounce over the life of the particle.",
};

// Ids below this value that lie past the emitter table, such as 17 to 99, fall through to the
// no-property text.
constexpr int kFirstParticleTypeId = 100;

} // namespace

const char* PropertyHelpText(int id)
{
    if (id >= 0 && id < static_cast<int>(std::size(kEmitterTexts)))
        return kEmitterTexts[id];
    // For id 103 the index is 3, the velocity text. For id 17 the index is -83 and for id 123 it
    // is 23; both lie outside the table.
    const int index = id - kFirstParticleTypeId;
    if (index >= 0 && index < static_cast<int>(std::size(kParticleTypeTexts)))
        return kParticleTypeTexts[index];
    return kNoGraphablePropertyText;
}
