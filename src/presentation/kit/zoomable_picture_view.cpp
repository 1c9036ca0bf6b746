/*
 * Shows one pixmap item in a scene and keeps the zoom nowhere but in the view's transform. The
 * wheel and the keys go through zoomBy(), which ends the fitted state; fitToView() restores it,
 * and while it holds, each resize fits the picture again.
 */
#include "presentation/kit/zoomable_picture_view.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr qreal pictureZoomStep = 1.25;
constexpr qreal pictureZoomMin = 0.02;
constexpr qreal pictureZoomMax = 40.0;
} // namespace

ZoomablePictureView::ZoomablePictureView(QWidget* parent)
    : QGraphicsView(parent)
    , m_item(new QGraphicsPixmapItem)
{
    // The view owns the scene and the scene owns the item, so m_item needs no delete of its own.
    auto* scene = new QGraphicsScene(this);
    scene->addItem(m_item);
    setScene(scene);
    m_item->setTransformationMode(Qt::SmoothTransformation);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
}

void ZoomablePictureView::setPicture(const QImage& picture)
{
    m_item->setPixmap(QPixmap::fromImage(picture));
    // A scene's automatic rectangle grows but does not shrink, so a smaller picture needs its
    // bounds set here.
    scene()->setSceneRect(m_item->boundingRect());
    fitToView();
}

bool ZoomablePictureView::hasPicture() const
{
    return !m_item->pixmap().isNull();
}

qreal ZoomablePictureView::zoom() const
{
    return transform().m11();
}

void ZoomablePictureView::zoomBy(qreal factor)
{
    // The resulting scale is clamped, not the factor: at 35.0 a step of 1.25 asks for 43.75, gets
    // 40.0, and scale() receives 40 / 35.
    const qreal next = std::clamp(zoom() * factor, pictureZoomMin, pictureZoomMax);
    scale(next / zoom(), next / zoom());
    m_fitted = false;
}

void ZoomablePictureView::fitToView()
{
    resetTransform();
    if (hasPicture())
        fitInView(m_item, Qt::KeepAspectRatio);
    // A small picture is not blown up past its own size.
    if (zoom() > 1.0)
        resetTransform();
    m_fitted = true;
}

void ZoomablePictureView::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y();
    // A purely horizontal scroll has no vertical delta and stays with the base class.
    if (steps == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    zoomBy(steps > 0 ? pictureZoomStep : 1 / pictureZoomStep);
    event->accept();
}

void ZoomablePictureView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(pictureZoomStep);
        return;
    case Qt::Key_Minus:
        zoomBy(1 / pictureZoomStep);
        return;
    case Qt::Key_0:
        fitToView();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

void ZoomablePictureView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_fitted)
        fitToView();
}
