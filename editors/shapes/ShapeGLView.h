#pragma once

// The OpenGL view of the reference point dialog: the first frame of a particle type's shape,
// centred and zoomed, with the reference point as a red dot. The reference point is measured in
// frame pixels from the frame's centre, y downwards. A left click moves the point there and
// writes it into the particle type.

#include <QOpenGLWidget>
#include <QPointF>

#include <cstdint>

class CEmParticleType;

class CShapeGLView : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit CShapeGLView(const QCursor& cursor, QWidget* parent = nullptr);
    // Deletes the frame's texture with the view's context current.
    ~CShapeGLView() override;

    // The frame point under a position in the view, at the current zoom.
    QPointF FramePointAt(QPointF position) const;
    // The texture of the frame shown; 0 before the first paint and when there is no frame.
    std::uint32_t TextureName() const { return m_texture; }

    // Read at the first paint for the frame to show; not owned.
    CEmParticleType* m_particleType = nullptr;
    float m_zoom = 1.0f;
    float m_refX = 0.0f;
    float m_refY = 0.0f;

signals:
    // The frame point under the mouse.
    void MouseMoved(QPointF framePoint);
    // A left click placed the reference point (already in m_refX, m_refY and the particle type).
    void ReferencePointPlaced(QPointF framePoint);
    // The first frame has a size but its pixels are missing; sent after the paint that found it.
    void TextureFailed();

protected:
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Uploads the first frame into m_texture; false when there is no frame to show.
    bool BuildTexture();

    // The texture is built at the first paint, from the particle type set by then.
    int m_firstPaint = 1;
    std::uint32_t m_texture = 0;
    bool m_hasTexture = false;
    float m_frameWidth = 0.0f;
    float m_frameHeight = 0.0f;
};
