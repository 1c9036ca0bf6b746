#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QTextDocument>
#include <QUrl>

#include <optional>

// A text document for rich text that others wrote (notes, templates): the one resource it loads
// is an image written into the text itself as a `data:image/...` address, read at the size it can
// be shown at (PictureReader): no wider than the text, and no larger than largestShownPicture.
// A picture takes its place at once as a blank of its size and is read off the UI thread, one
// after the other, so that a text of many large pictures never holds up the window;
// pictureRead() tells each one read. Files,
// relative paths, style sheets and network addresses are never read; a refused resource draws
// nothing.
class SafeTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

    // The largest box a picture of a text is read into: pictures are shown at their own size,
    // which a column of text never needs larger.
    static constexpr QSize largestShownPicture { 800, 800 };

    // Shows `html` for reading only: its inline pictures are held aside by number, so that the
    // layout and the painting never go through their long addresses (their cost grows with the
    // picture's bytes, on every paint). A picture too large to be read shows its mark whole,
    // whatever size the text gives the picture.
    void setHtmlHoldingPictures(const QString& html);

    // The image bytes of a `data:image/...;base64,` address; none for any other address.
    static std::optional<QByteArray> inlineImage(const QUrl& address);
    // The picture of a `data:image/...` address read into `box`; a null image for any other
    // address or bytes that are no picture.
    static QImage inlinePicture(const QUrl& address, const QSize& box = largestShownPicture);

signals:
    // A picture of the text has been read and shows in place of its blank.
    void pictureRead();

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    struct PendingPicture
    {
        QUrl address;
        QSize box;
    };

    // The box a picture is read into: the text's width, within largestShownPicture.
    QSize _pictureBox() const;
    // A held picture too large to be read shows its mark at the mark's own size, whatever size
    // the text gives the picture: squeezed into a small one, its words would not read.
    void _showTooLargeAtTheirSize();
    // Reads the next picture waiting, if any, off the UI thread; shows it and goes on.
    void _readNextPicture();
    void _showPicture(const QUrl& address, const QImage& picture);

    // The bytes of `address`: inline, or held aside by setHtmlHoldingPictures().
    std::optional<QByteArray> _pictureBytes(const QUrl& address) const;

    QList<PendingPicture> m_pending;
    QHash<QString, QByteArray> m_heldPictures;
    // A picture is being read, or its reading is about to start.
    bool m_reading = false;
};
