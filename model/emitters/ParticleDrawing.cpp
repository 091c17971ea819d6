/*
 * Draws an emitter's live particles as textured quads into a quad sink, for either the colour
 * image or the grey alpha image, once per particle or once per motion-blur sample.
 * DrawEmitterParticles turns on OpenGL blending and texturing, and a short-lived CParticlePainter
 * then reads the layer pose, the request and the application's texture lists. Its Paint walks the
 * particle array, builds each particle type's CTypeDrawing once and caches it, and culls, colours
 * and places one quad per sample. The colour image takes a dark pass for Preserve Color types and
 * then a culled colour pass, while the alpha image takes one culled pass. The sink is finished
 * before the flush and before the state is turned off.
 */
#include "model/emitters/ParticleDrawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/geometry/EditGeometry.h"
#include "model/library/EmParticleType.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/ParticleQuad.h"
#include "model/drawing/ParticleQuadBatch.h"
#include "model/drawing/Texture.h"

namespace
{

// Turns a 0..255 colour byte into the 0..1 range that quad colours use.
constexpr float kByteToUnit = 1.0f / 255.0f;
// Far beyond any blur the stage offers; keeps a stray tiny step from stalling a paint.
constexpr long kMaxBlurSamples = 1000;

// The layer's offset and angle now and before the last step; all 0 without a layer.
struct CLayerPose
{
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float prevOffsetX = 0.0f;
    float prevOffsetY = 0.0f;
    float angle = 0.0f;
    float prevAngle = 0.0f;
};

// Without a layer every field stays 0, so culling and placement work about the stage origin with
// no turn.
CLayerPose PoseOf(const CLayer* layer)
{
    if (layer == nullptr)
        return {};
    return {layer->m_offsetX, layer->m_offsetY, layer->m_prevOffsetX, layer->m_prevOffsetY, layer->m_angle,
            layer->m_prevAngle};
}

float Interpolate(float previous, float current, float f)
{
    return previous + (current - previous) * f;
}

// What a particle type draws with, found once per type and operation.
struct CTypeDrawing
{
    const CEmParticleType* type = nullptr;
    // False when the type has no shape, its first frame is null, or MakeShapeQuad refuses the
    // frame.
    bool drawable = false;
    CShapeQuad quad;
    // The index of frame 0 in the texture lists. TextureOf treats a negative value as no textures.
    int textureBase = 0;
    int frameCount = 0;
    bool hasColor = false;
};

class CParticlePainter
{
public:
    // Layer-relative emitters and the alpha image both draw in the layer's frame from project
    // textures. Without motion blur there is one sample and a blur step of 0.
    CParticlePainter(CEmitter& emitter, const CParticleDrawRequest& request, CParticleQuadSink& sink)
        : m_emitter(emitter),
          m_app(*emitter.m_app),
          m_textures(m_app.m_shapeTextures),
          m_request(request),
          m_sink(sink),
          m_pose(PoseOf(emitter.m_layer)),
          m_alphaImage(request.image == ParticleImage::Alpha),
          m_stageFrame(emitter.m_layerRelative != 0 || m_alphaImage),
          m_projectTextures(emitter.m_layerRelative != 0 || m_alphaImage),
          m_culling(request.halfW >= 0 && request.halfH >= 0),
          m_samples(request.motionBlur ? MotionBlurSampleCount(m_app.m_motionBlurStep) : 1),
          m_blurStep(request.motionBlur && m_app.m_motionBlurStep > 0.0f ? m_app.m_motionBlurStep : 0.0f)
    {
    }

    void Paint()
    {
        if (m_alphaImage)
        {
            // The alpha image always runs first to last, whatever order the emitter asks for.
            ForEachLive(true, [this](CParticle& p, const CTypeDrawing& d, int frame) {
                if (PassesCulling(p))
                    DrawAlphaSamples(p, d, frame);
            });
            return;
        }
        const bool oldestFirst = m_emitter.m_oldestFirst != 0;
        // The dark quads go out before the colour quads so that the colour lands on the darkened
        // background. The dark pass does no culling.
        ForEachLive(oldestFirst, [this](CParticle& p, const CTypeDrawing& d, int frame) {
            if (d.type->m_preserveColor)
                DrawDarkSamples(p, d, frame);
        });
        ForEachLive(oldestFirst, [this](CParticle& p, const CTypeDrawing& d, int frame) {
            if (PassesCulling(p))
                DrawColourSamples(p, d, frame);
        });
    }

private:
    // Calls draw(particle, type drawing, frame) for every live particle whose type has something
    // to draw, first to last or last to first.
    template <typename Draw>
    void ForEachLive(bool firstToLast, Draw draw)
    {
        CParticleArray& particles = m_emitter.m_particles;
        const auto count = static_cast<std::ptrdiff_t>(particles.size());
        for (std::ptrdiff_t n = 0; n < count; ++n)
        {
            // Last to first maps n of 0 to the last slot; a count of 0 runs no iterations.
            CParticle& p = particles[static_cast<std::size_t>(firstToLast ? n : count - 1 - n)];
            if (p.m_life <= 0.0f || p.m_type == nullptr)
                continue;
            const CTypeDrawing& drawing = DrawingOf(p.m_type);
            if (!drawing.drawable)
                continue;
            // The reset is written into the particle, so later passes and steps see frame 0 too.
            if (p.m_frame < 0 || p.m_frame >= drawing.frameCount)
                p.m_frame = 0;
            draw(p, drawing, p.m_frame);
        }
    }

    const CTypeDrawing& DrawingOf(const CEmParticleType* type)
    {
        // Neighbouring particles often share a type, so the last lookup is checked before the
        // linear search.
        if (m_lastDrawing != nullptr && m_lastDrawing->type == type)
            return *m_lastDrawing;
        auto found = std::find_if(m_drawings.begin(), m_drawings.end(),
                                  [type](const CTypeDrawing& d) { return d.type == type; });
        if (found == m_drawings.end())
            found = m_drawings.insert(m_drawings.end(), MakeDrawing(type));
        // Set after any insert, so it points into the vector as it now stands.
        m_lastDrawing = &*found;
        return *found;
    }

    CTypeDrawing MakeDrawing(const CEmParticleType* type) const
    {
        CTypeDrawing drawing;
        drawing.type = type;
        const CMultiTexture* shape = type->m_shape;
        if (shape == nullptr || shape->m_frames.empty() || shape->m_frames.front() == nullptr)
            return drawing;
        const CTexture& first = *shape->m_frames.front();
        // The quad's geometry comes from the first frame only, with the type's reference point and
        // flips. The later frames differ only in texture.
        drawing.drawable = MakeShapeQuad(first, type->m_refPointX, type->m_refPointY, type->m_flipX != 0,
                                         type->m_flipY != 0, &drawing.quad);
        drawing.textureBase = m_app.GetShapeTextureBase(shape, m_projectTextures);
        drawing.frameCount = static_cast<int>(shape->m_frames.size());
        drawing.hasColor = first.m_hasColor != 0;
        return drawing;
    }

    // The frame's texture from the list; false when the list has none there (not built yet).
    static bool TextureOf(const std::vector<std::uint32_t>& list, const CTypeDrawing& d, int frame,
                          std::uint32_t* texture)
    {
        // With a base of 12 and frame 3 the index is 15; a list shorter than 16 gives false.
        const auto index = static_cast<std::size_t>(d.textureBase) + static_cast<std::size_t>(frame);
        if (d.textureBase < 0 || index >= list.size())
            return false;
        *texture = list[index];
        return true;
    }

    bool PassesCulling(const CParticle& p) const
    {
        if (!m_culling)
            return true;
        // The reach beyond the half-extents grows with the drawn size. An emitter size of 2 and a
        // particle size of 10 give r = 28.4, so with halfW 320 x must lie strictly within ±348.4.
        const float r = m_emitter.m_size * p.m_size * 1.42;
        float x = 0.0f;
        float y = 0.0f;
        // Tests the current position in the layer's turned frame, so all blur samples of a
        // particle are kept or dropped together.
        RotatePoint(m_pose.offsetX + p.m_x, m_pose.offsetY + p.m_y, m_pose.angle, &x, &y);
        const float limitX = m_request.halfW + r;
        const float limitY = m_request.halfH + r;
        return -limitX < x && x < limitX && -limitY < y && y < limitY;
    }

    float BaseAlpha(const CParticle& p, const CEmParticleType& type) const
    {
        // An alpha byte of 255 with visibilities 1 and 0.5 gives 0.5.
        return static_cast<float>(p.m_alpha) * m_emitter.m_visibility * type.m_visibility * kByteToUnit;
    }

    float Tinted(unsigned char channel, int tint) const
    {
        const float t = m_emitter.m_tintStrength;
        // Mixes the particle's channel toward the emitter tint. Channel 200, tint 100 and strength
        // 0.25 give 175/255.
        return (static_cast<float>(channel) * (1.0f - t) + static_cast<float>(tint) * t) * kByteToUnit;
    }

    // Sends the particle's quad once without motion blur, else once per blur sample.
    void SendSamples(const CParticle& p, const CTypeDrawing& d, float sizeFactor, CParticleQuad& quad)
    {
        // The shape, texture, blend and colour are set once; only the placement changes from
        // sample to sample.
        quad.shape = d.quad;
        if (!m_request.motionBlur)
        {
            Place(p, sizeFactor, &quad.placement);
            m_sink.Add(quad);
            return;
        }
        for (int k = 0; k < m_samples; ++k)
        {
            // With 4 samples and a blur amount of 1, f runs 0, 0.25, 0.5, 0.75, from the previous
            // pose toward the current one.
            const float f = static_cast<float>(k) * m_app.m_blurAmount / static_cast<float>(m_samples);
            PlaceBlurSample(p, f, sizeFactor, &quad.placement);
            m_sink.Add(quad);
        }
    }

    void Place(const CParticle& p, float sizeFactor, CQuadPlacement* placement) const
    {
        const auto cx = static_cast<float>(m_request.cx);
        const auto cy = static_cast<float>(m_request.cy);
        // In the stage frame the quad is translated to the centre, turned by the negated layer
        // angle, then offset by the layer offset plus the position, and sized by sizeFactor.
        // Otherwise sizeFactor is not used.
        if (m_stageFrame)
        {
            *placement = {cx, cy, -m_pose.angle, m_pose.offsetX + p.m_x, m_pose.offsetY + p.m_y, p.m_angle,
                          sizeFactor * p.m_size};
        }
        else
        {
            *placement = {cx + p.m_x, cy + p.m_y, 0.0f, 0.0f, 0.0f, p.m_angle, p.m_size};
        }
    }

    // Every value runs from its previous value toward its current one, the layer angle too.
    void PlaceBlurSample(const CParticle& p, float f, float sizeFactor, CQuadPlacement* placement) const
    {
        const float layerAngle = Interpolate(m_pose.prevAngle, m_pose.angle, f);
        float dx = 0.0f;
        float dy = 0.0f;
        // The fraction f of the particle's last move, turned by the interpolated layer angle, is
        // added to the centre. The placement then starts from the previous position.
        RotatePoint((p.m_x - p.m_prevX) * f, (p.m_y - p.m_prevY) * f, layerAngle, &dx, &dy);
        const float tx = static_cast<float>(m_request.cx) + dx;
        const float ty = static_cast<float>(m_request.cy) + dy;
        const float angle = Interpolate(p.m_prevAngle, p.m_angle, f);
        const float size = Interpolate(p.m_prevSize, p.m_size, f);
        if (m_stageFrame)
        {
            const float offsetX = Interpolate(m_pose.prevOffsetX, m_pose.offsetX, f);
            const float offsetY = Interpolate(m_pose.prevOffsetY, m_pose.offsetY, f);
            *placement = {tx, ty, -layerAngle, offsetX + p.m_prevX, offsetY + p.m_prevY, angle, sizeFactor * size};
        }
        else
        {
            *placement = {tx + p.m_prevX, ty + p.m_prevY, 0.0f, 0.0f, 0.0f, angle, size};
        }
    }

    // Darkens what lies behind a Preserve Color particle by its alpha.
    void DrawDarkSamples(const CParticle& p, const CTypeDrawing& d, int frame)
    {
        CParticleQuad quad;
        const auto& list = m_projectTextures ? m_textures.m_projAlphaTextures : m_textures.m_libAlphaTextures;
        if (!TextureOf(list, d, frame, &quad.texture))
            return;
        // A black quad blended over the background darkens it by the particle's alpha.
        quad.blend = ParticleBlend::Over;
        float a = BaseAlpha(p, *d.type);
        if (m_blurStep > 0.0f)
            a = (d.type->m_intense ? a * m_app.m_blurIntensity : a) * m_blurStep;
        quad.colour = {0.0f, 0.0f, 0.0f, a};
        SendSamples(p, d, 1.0f, quad);
    }

    void DrawColourSamples(const CParticle& p, const CTypeDrawing& d, int frame)
    {
        const CEmParticleType& type = *d.type;
        const bool intense = type.m_intense != 0;
        const bool hwSafe = m_app.m_hwSafeBlend != 0;
        CParticleQuad quad;
        const std::vector<std::uint32_t>* list = nullptr;
        if (m_projectTextures)
            list = intense ? &m_textures.m_projGreyTextures : &m_textures.m_projAlphaTextures;
        else
            list = intense ? &m_textures.m_libLuminanceTextures : &m_textures.m_libAlphaTextures;
        if (!TextureOf(*list, d, frame, &quad.texture))
            return;
        // Intense types add light. The hardware-safe variant uses plain Add, so their colour is
        // premultiplied by alpha below.
        if (intense)
            quad.blend = hwSafe ? ParticleBlend::Add : ParticleBlend::AddAlpha;

        float a = BaseAlpha(p, type);
        if (m_blurStep > 0.0f)
        {
            // With a step of 0.25 and an alpha of 0.8, a plain type gives 0.2 per sample, but a
            // type whose shape has colour gives 0.4.
            if (intense)
                a = a * m_app.m_blurIntensity * m_blurStep;
            else if (d.hasColor)
                a = a * 0.5f;
            else
                a = a * m_blurStep;
        }
        float red = Tinted(p.m_red, m_emitter.m_tintRed);
        float green = Tinted(p.m_green, m_emitter.m_tintGreen);
        float blue = Tinted(p.m_blue, m_emitter.m_tintBlue);
        if (hwSafe && intense)
        {
            red *= a;
            green *= a;
            blue *= a;
        }
        quad.colour = {red, green, blue, a};
        SendSamples(p, d, 1.0f, quad);
    }

    void DrawAlphaSamples(const CParticle& p, const CTypeDrawing& d, int frame)
    {
        const CEmParticleType& type = *d.type;
        const bool intense = type.m_intense != 0;
        CParticleQuad quad;
        // Intense types draw grey textures. Others draw luminance textures when the shape has
        // colour, and alpha textures when it does not.
        const auto& list = intense ? m_textures.m_projGreyTextures
                                   : (d.hasColor ? m_textures.m_projLuminanceTextures : m_textures.m_projAlphaTextures);
        if (!TextureOf(list, d, frame, &quad.texture))
            return;

        float a = BaseAlpha(p, type);
        float grey = 1.0f;
        // Reads the application's step directly rather than m_blurStep.
        const float step = m_app.m_motionBlurStep;
        if (step > 0.0f)
        {
            grey = step;
            if (intense)
                a = m_app.m_blurIntensity * a * step;
        }
        if (intense)
        {
            // An intense particle adds as grey the brightest of its tinted channels times its
            // alpha. With a of 0.5 and tinted channels 0.2, 0.8 and 0.4, that is 0.4.
            const float m = std::max({Tinted(p.m_red, m_emitter.m_tintRed) * a,
                                      Tinted(p.m_green, m_emitter.m_tintGreen) * a,
                                      Tinted(p.m_blue, m_emitter.m_tintBlue) * a});
            quad.blend = ParticleBlend::Add;
            quad.colour = {m, m, m, a};
        }
        else
        {
            quad.blend = ParticleBlend::AddAlpha;
            quad.colour = {grey, grey, grey, a};
        }
        // Only the alpha image scales particle sizes by the request's factor.
        SendSamples(p, d, m_request.sizeFactor, quad);
    }

    CEmitter& m_emitter;
    const CGlintmoteApp& m_app;
    const CShapeTextureLists& m_textures;
    // Held by reference, since the painter lives only for one DrawEmitterParticles call.
    const CParticleDrawRequest& m_request;
    CParticleQuadSink& m_sink;
    const CLayerPose m_pose;
    const bool m_alphaImage;
    // Drawn in the layer's frame: translate to the centre, turn by the layer, then the position.
    const bool m_stageFrame;
    const bool m_projectTextures;
    const bool m_culling;
    const int m_samples;
    // The blur step that scales the alphas of the colour image; 0 without motion blur.
    const float m_blurStep;
    // Filled on first use of each type and kept only for this painter.
    std::vector<CTypeDrawing> m_drawings;
    const CTypeDrawing* m_lastDrawing = nullptr;
};

} // namespace

int MotionBlurSampleCount(float motionBlurStep)
{
    // Written as a negated comparison so that a step that is not a number also gives 1.
    if (!(motionBlurStep > 0.0f))
        return 1;
    // A step of 0.25 gives 4 samples. A step of 0.0001 would give 10000, which the clamp holds at
    // 1000.
    const long frames = std::lround(1.0 / static_cast<double>(motionBlurStep));
    return static_cast<int>(std::clamp(frames, 1L, kMaxBlurSamples));
}

void DrawEmitterParticles(CEmitter& emitter, const CParticleDrawRequest& request, CParticleQuadSink& sink)
{
    // An inactive emitter draws nothing and leaves the OpenGL state untouched.
    if (emitter.m_active == 0.0f)
        return;
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    CParticlePainter(emitter, request, sink).Paint();
    // Finishing the sink before the flush and before blending and texturing are turned off lets
    // batched quads draw under that state.
    sink.Finish();
    glFlush();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void CEmitter::DrawParticles(int cx, int cy, int halfW, int halfH)
{
    // The four operations differ only in the image, the blur flag and, for the alpha image, the
    // size factor. Each sends its quads through its own batch.
    CParticleQuadBatch batch;
    DrawEmitterParticles(*this, {ParticleImage::Colour, false, cx, cy, halfW, halfH, 1.0f}, batch);
}

void CEmitter::DrawParticlesMotionBlur(int cx, int cy, int halfW, int halfH)
{
    CParticleQuadBatch batch;
    DrawEmitterParticles(*this, {ParticleImage::Colour, true, cx, cy, halfW, halfH, 1.0f}, batch);
}

void CEmitter::DrawParticlesAlphaPass(int cx, int cy, int halfW, int halfH, float sizeFactor)
{
    CParticleQuadBatch batch;
    DrawEmitterParticles(*this, {ParticleImage::Alpha, false, cx, cy, halfW, halfH, sizeFactor}, batch);
}

void CEmitter::DrawParticlesAlphaPassMotionBlur(int cx, int cy, int halfW, int halfH, float sizeFactor)
{
    CParticleQuadBatch batch;
    DrawEmitterParticles(*this, {ParticleImage::Alpha, true, cx, cy, halfW, halfH, sizeFactor}, batch);
}
