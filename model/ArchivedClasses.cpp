/*
 * Registers the class info of the archived model classes, from the library's shape and emitter
 * folders through layers and what they hold to the keys of tracks and curves, so that reading can
 * recognise them.
 */
#include "model/ArchivedClasses.h"

#include "model/drawing/MultiTexture.h"
#include "model/drawing/Texture.h"
#include "model/drawing/TextureGroup.h"
#include "model/emitters/Emitter.h"
#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/keys/DataKey.h"
#include "model/keys/DataOverLifeKey.h"
#include "model/keys/EPoint.h"
#include "model/keys/Key.h"
#include "model/keys/PointKey.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/library/LegacyParticleRecords.h"

void RegisterArchivedClasses()
{
    // The list is registered in the order written, each entry once per call. A new class that
    // project or library files may name needs its classInfo added to this list.
    for (const CClassInfo* info : {
             // The library's shape folders.
             &CTextureGroup::classInfo, &CMultiTexture::classInfo, &CTexture::classInfo,
             // The library's emitter folders and the project's emitter types.
             &CEmitterGroup::classInfo, &CEmitterType::classInfo, &CEmParticleType::classInfo,
             &CParticleGroup::classInfo, &CParticleType::classInfo,
             // The project's layers and what they hold.
             &CLayer::classInfo, &CEmitter::classInfo, &CDeflector::classInfo, &CBlocker::classInfo,
             &CEPoint::classInfo,
             // Keys of tracks, paths, curves and gradients.
             &CKey::classInfo, &CPointKey::classInfo, &CDataKey::classInfo, &CDataOverLifeKey::classInfo,
             &CColorPoint::classInfo, &CAlphaPoint::classInfo,
         })
        CClassInfo::Register(*info);
}
