#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Reads the pictures that others stored (form values, notes, documents) at the size they are
// shown or printed, never at their own. A picture's size is read from its header first: one of
// more pixels than maxSourcePixels is not decoded at all, and a mark that says so stands in its
// place; the others are decoded straight to the size asked for where the format allows it (JPEG),
// or decoded and scaled down at once. One picture is read at a time in the whole program, from
// whichever thread (a read waits for the one under way), so that one source picture at most is
// in memory at a time; callers keep only what was read. Reading a large picture takes a good part
// of a second: the screens read off the UI thread.
class PictureReader
{
public:
    // 50 megapixels: the largest photographs of today's telephones and cameras pass.
    static constexpr qint64 maxSourcePixels = 50'000'000;
    // The text of the mark that stands for a picture beyond maxSourcePixels.
    static const QString tooLargeText;

    struct Picture
    {
        // Null when the bytes are no picture that can be read.
        QImage image;
        // The image is the mark: the picture has more pixels than maxSourcePixels.
        bool tooLarge = false;
    };

    PictureReader() = delete;

    // The picture of `bytes` fitted into `box` (its proportions kept, never enlarged).
    static Picture read(const QByteArray& bytes, const QSize& box);
    // The size of the picture of `bytes` as its header gives it, without decoding it; invalid
    // when the header does not tell.
    static QSize sourceSize(const QByteArray& bytes);
    // Whether a picture of `source` pixels is beyond the cap.
    static bool isTooLarge(const QSize& source);
    // The size read() gives a picture of `source` pixels for `box`.
    static QSize shownSize(const QSize& source, const QSize& box);
    // The mark that stands for a picture too large to be shown, fitted into `box`.
    static QImage tooLargeMark(const QSize& box);
};
