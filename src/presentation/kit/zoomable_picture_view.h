#pragma once

#include <QGraphicsView>
#include <QImage>

class QGraphicsPixmapItem;

// A picture that the user pans by dragging and zooms with the wheel or the keys "+", "-" and "0"
// (fit). A new picture is shown whole, fitted to the view.
class ZoomablePictureView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ZoomablePictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    bool hasPicture() const;
    // The current scale of the picture (1.0: one pixel for one pixel).
    qreal zoom() const;
    void zoomBy(qreal factor);
    void fitToView();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QGraphicsPixmapItem* m_item;
    // Fitted until the user zooms, so that a resize keeps the whole picture in view.
    bool m_fitted = true;
};
