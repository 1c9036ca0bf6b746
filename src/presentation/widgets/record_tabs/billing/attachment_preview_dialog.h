#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPixmap>

class QLabel;
class QScrollArea;

// The preview of a bill's attachment: a bar with a close button and the title, and the content
// below it: a picture (PNG, JPEG, GIF or BMP by its first bytes) centred, zoomed with the wheel
// up to 5 times, or else a PDF document.
class AttachmentPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr double largestZoom = 5.0;

    // `title` empty shows "Aperçu du document".
    AttachmentPreviewDialog(const QString& title, QByteArray content, QWidget* parent = nullptr);

    // Whether `content` begins like a picture: more than 3 bytes, and the signature of PNG,
    // JPEG, GIF or BMP.
    static bool isLikelyImage(const QByteArray& content);

    double zoom() const { return m_zoom; }
    // Zooms the picture by `factor`, between 1 and largestZoom.
    void zoomBy(double factor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildPicture();
    QWidget* _buildPdf();
    void _renderPicture();

    QByteArray m_content;
    QPixmap m_picture;
    bool m_isPicture = false;
    QLabel* m_pictureLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    double m_zoom = 1.0;
};
