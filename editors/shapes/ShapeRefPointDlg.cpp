/*
 * A dialog for placing a particle type's reference point on a CShapeGLView. The first show runs
 * OnOpening once, copying the particle type's point into m_savedRefX/Y and into the view. Center
 * and Reset then write straight into the particle type through ApplyReferencePoint, and reject
 * writes the saved point back. The view's signals update the mouse and reference point texts and
 * report texture failures.
 */
#include "editors/shapes/ShapeRefPointDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/shapes/ShapeFrames.h"
#include "editors/shapes/ShapeGLView.h"
#include "model/drawing/Texture.h"
#include "model/library/EmParticleType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"

namespace
{
constexpr int kViewSide = 256;

// Truncates toward zero: 12.7 and -3.9 show as 12,-3.
QString PointText(double x, double y)
{
    return QStringLiteral("%1,%2").arg(static_cast<int>(x)).arg(static_cast<int>(y));
}

QPushButton* AddButton(QVBoxLayout* column, const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    // Keeps these buttons from becoming the dialog's default button when they take focus.
    button->setAutoDefault(false);
    column->addWidget(button);
    return button;
}
} // namespace

CShapeRefPointDlg::CShapeRefPointDlg(CGlintmoteApp& app, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Particle Shape Reference Point"));
    auto* layout = new QGridLayout(this);

    m_view = new CShapeGLView(app.m_cursors[StageCursor::Cross], this);
    m_view->setObjectName(QStringLiteral("shapeView"));
    m_view->setFixedSize(kViewSide, kViewSide);
    layout->addWidget(m_view, 0, 0);

    auto* column = new QVBoxLayout;
    auto* figures = new QGridLayout;
    m_shapeSizeText = new QLabel(this);
    m_shapeSizeText->setObjectName(QStringLiteral("shapeSizeText"));
    m_referencePointText = new QLabel(this);
    m_referencePointText->setObjectName(QStringLiteral("referencePointText"));
    m_mousePositionText = new QLabel(QStringLiteral(" "), this);
    m_mousePositionText->setObjectName(QStringLiteral("mousePositionText"));
    figures->addWidget(new QLabel(QStringLiteral("Shape size:"), this), 0, 0);
    figures->addWidget(m_shapeSizeText, 0, 1);
    figures->addWidget(new QLabel(QStringLiteral("Reference point:"), this), 1, 0);
    figures->addWidget(m_referencePointText, 1, 1);
    figures->addWidget(new QLabel(QStringLiteral("Mouse positon:"), this), 2, 0);
    figures->addWidget(m_mousePositionText, 2, 1);
    column->addLayout(figures);
    connect(AddButton(column, QStringLiteral("Reset"), "resetButton", this), &QPushButton::clicked, this,
            &CShapeRefPointDlg::OnReset);
    connect(AddButton(column, QStringLiteral("Center"), "centerButton", this), &QPushButton::clicked, this,
            &CShapeRefPointDlg::OnCenter);
    connect(AddButton(column, QStringLiteral("Zoom In"), "zoomInButton", this), &QPushButton::clicked, this,
            &CShapeRefPointDlg::OnZoomIn);
    connect(AddButton(column, QStringLiteral("Zoom Out"), "zoomOutButton", this), &QPushButton::clicked, this,
            &CShapeRefPointDlg::OnZoomOut);
    column->addStretch();
    layout->addLayout(column, 0, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CShapeRefPointDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CShapeRefPointDlg::reject);
    layout->addWidget(buttons, 1, 0, 1, 2);

    connect(m_view, &CShapeGLView::MouseMoved, this,
            [this](QPointF point) { m_mousePositionText->setText(PointText(point.x(), point.y())); });
    // Only the text is refreshed here; the point shown is read back from the view.
    connect(m_view, &CShapeGLView::ReferencePointPlaced, this, [this] { ShowReferencePoint(); });
    connect(m_view, &CShapeGLView::TextureFailed, this, &CShapeRefPointDlg::ReportTextureFailure);
}

void CShapeRefPointDlg::setVisible(bool visible)
{
    // m_opened makes OnOpening run once, and before QDialog::setVisible, so the view has its
    // particle type and point before it first paints; later hides and shows keep the edited point.
    if (visible && !m_opened)
    {
        m_opened = true;
        OnOpening();
    }
    QDialog::setVisible(visible);
}

void CShapeRefPointDlg::OnOpening()
{
    const CTexture* frame = m_particleType != nullptr ? FirstShapeFrame(*m_particleType) : nullptr;
    m_shapeSizeText->setText(frame != nullptr ? QStringLiteral("%1 x %2").arg(frame->m_width).arg(frame->m_height)
                                              : QString());
    m_view->m_particleType = m_particleType;
    // Without a particle type, the saved point keeps its earlier value and still goes to the view.
    if (m_particleType != nullptr)
    {
        m_savedRefX = m_particleType->m_refPointX;
        m_savedRefY = m_particleType->m_refPointY;
    }
    m_view->m_refX = m_savedRefX;
    m_view->m_refY = m_savedRefY;
    ShowReferencePoint();
}

void CShapeRefPointDlg::OnCenter()
{
    ApplyReferencePoint(0.0f, 0.0f);
}

void CShapeRefPointDlg::OnZoomIn()
{
    // 1.5 and 2/3 undo each other, so Zoom In then Zoom Out gives back the same zoom, up to float
    // rounding.
    m_view->m_zoom *= 1.5f;
    m_view->update();
}

void CShapeRefPointDlg::OnZoomOut()
{
    m_view->m_zoom *= 2.0f / 3.0f;
    m_view->update();
}

void CShapeRefPointDlg::OnReset()
{
    // Returns to a zoom of 1 and to the point the particle type had when the dialog opened.
    m_view->m_zoom = 1.0f;
    ApplyReferencePoint(m_savedRefX, m_savedRefY);
}

void CShapeRefPointDlg::reject()
{
    // Cancel, Escape and closing the window all come here and restore the point read at opening.
    if (m_particleType != nullptr)
    {
        m_particleType->m_refPointX = m_savedRefX;
        m_particleType->m_refPointY = m_savedRefY;
    }
    QDialog::reject();
}

void CShapeRefPointDlg::ApplyReferencePoint(float x, float y)
{
    // The view, the particle type and the text all take the point, so they stay in step.
    m_view->m_refX = x;
    m_view->m_refY = y;
    if (m_particleType != nullptr)
    {
        m_particleType->m_refPointX = x;
        m_particleType->m_refPointY = y;
    }
    m_view->update();
    ShowReferencePoint();
}

void CShapeRefPointDlg::ShowReferencePoint()
{
    m_referencePointText->setText(PointText(m_view->m_refX, m_view->m_refY));
}

void CShapeRefPointDlg::ReportTextureFailure()
{
    CurrentUi().ShowMessage("Error creating texture");
}
