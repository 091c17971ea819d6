/*
 * Draws the first frame of a particle type's shape as a texture in a zoomable OpenGL view, with
 * the reference point as a red dot, and maps mouse positions to frame coordinates. The texture is
 * uploaded once, at the first paint while the context is current, from whatever particle type is
 * set by then. Later changes to the frame are not uploaded again. Mouse moves only report the
 * frame point; a left click also stores it in the view and the particle type and asks for a
 * repaint.
 */
#include "editors/shapes/ShapeGLView.h"

#include <GL/gl.h>

#include <QMouseEvent>

#include <type_traits>

#include "editors/shapes/ShapeFrames.h"
#include "model/drawing/Texture.h"
#include "model/library/EmParticleType.h"
#include "stage/view/OpenGLRenderer.h"

// The texture name is kept as std::uint32_t and its address is passed to glGenTextures, so GLuint
// must be exactly that type.
static_assert(std::is_same_v<GLuint, std::uint32_t>, "texture names are kept as 32-bit values");

CShapeGLView::CShapeGLView(const QCursor& cursor, QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(StageSurfaceFormat());
    setCursor(cursor);
    setMouseTracking(true);
}

CShapeGLView::~CShapeGLView()
{
    // With no texture there is nothing to free, and without a context there is nothing to make
    // current.
    if (m_texture == 0 || context() == nullptr)
        return;
    makeCurrent();
    glDeleteTextures(1, &m_texture);
    doneCurrent();
}

QPointF CShapeGLView::FramePointAt(QPointF position) const
{
    // Reverses paintGL's move to the centre and its scale. In a 200 by 100 view at zoom 2, the
    // position (140, 30) is the frame point (20, -10).
    return {(position.x() - width() * 0.5) / m_zoom, (position.y() - height() * 0.5) / m_zoom};
}

bool CShapeGLView::BuildTexture()
{
    const CTexture* frame = m_particleType != nullptr ? FirstShapeFrame(*m_particleType) : nullptr;
    // A missing or zero-size frame just shows nothing. Only a frame that has a size but too few
    // pixels is reported.
    if (frame == nullptr || frame->m_width <= 0 || frame->m_height <= 0)
        return false;
    if (!HasDrawablePixels(*frame))
    {
        // Reported once this paint is over.
        QMetaObject::invokeMethod(this, &CShapeGLView::TextureFailed, Qt::QueuedConnection);
        return false;
    }
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Alpha frames' rows are not padded to 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Giving the row length in pixels lets the upload step over each row's padding. It is reset to
    // 0 after the upload so later uploads on this context read packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, frame->m_bytesPerLine / frame->BytesPerPixel());
    // Colour frames are uploaded as RGBA. Other frames become a one-channel alpha texture, which
    // is drawn below as white scaled by that alpha.
    if (frame->m_hasColor)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame->m_width, frame->m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     frame->m_pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, frame->m_width, frame->m_height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                     frame->m_pixels.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    m_frameWidth = static_cast<float>(frame->m_width);
    m_frameHeight = static_cast<float>(frame->m_height);
    return true;
}

void CShapeGLView::paintGL()
{
    // The flag is cleared before building, so the upload is tried exactly once, inside paintGL
    // where the context is current. A failed build is not retried.
    if (m_firstPaint)
    {
        m_firstPaint = 0;
        m_hasTexture = BuildTexture();
    }
    const int clientWidth = width();
    const int clientHeight = height();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel, y downwards, so that drawing and the mouse agree.
    glOrtho(0.0, clientWidth, clientHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Moves the origin to the view's centre and then applies the zoom, so the frame point (x, y)
    // lands at centre + zoom·(x, y).
    glTranslatef(static_cast<float>(clientWidth / 2), static_cast<float>(clientHeight / 2), 0.0f);
    glScalef(m_zoom, m_zoom, m_zoom);
    if (m_hasTexture)
    {
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // With GL_ZERO for the destination, the texel scaled by its alpha replaces the grey
        // background, so fully transparent texels show as black.
        glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        const float hw = m_frameWidth * 0.5f;
        const float hh = m_frameHeight * 0.5f;
        glBegin(GL_QUADS);
        // Texture row 0 goes to the top edge at -hh, which with y downwards shows the frame's row
        // 0 at the top.
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(-hw, -hh);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(-hw, hh);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(hw, hh);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(hw, -hh);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
    }
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glPointSize(2.0f);
    glBegin(GL_POINTS);
    // The dot is given in frame units, so it moves and scales with the frame when the zoom
    // changes.
    glVertex2f(m_refX, m_refY);
    glEnd();
    glPointSize(1.0f);
    // The window is composited as premultiplied: keep it opaque.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFlush();
}

void CShapeGLView::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMoved(FramePointAt(event->position()));
}

void CShapeGLView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = FramePointAt(event->position());
    m_refX = static_cast<float>(point.x());
    m_refY = static_cast<float>(point.y());
    // Without a particle type the dot still moves and the signal is still sent, but nothing is
    // stored.
    if (m_particleType != nullptr)
    {
        m_particleType->m_refPointX = m_refX;
        m_particleType->m_refPointY = m_refY;
    }
    update();
    emit ReferencePointPlaced(point);
}
