#pragma once

#include <QByteArray>

#include <optional>
#include <stdexcept>

// Shrinks a picked image before it is stored. Small pictures and files that are not images are
// kept as they are.
class ImageOptimizer
{
public:
    // Contents shorter than this are kept as picked.
    static constexpr qsizetype minimumBytes = 262144;
    // Wider images are scaled to this width, the height in proportion.
    static constexpr int maximumWidth = 1024;
    static constexpr int jpegQuality = 80;

    // Raised when the shrunk image cannot be encoded.
    class EncodeError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    ImageOptimizer() = delete;

    // The JPEG of `picked`, at most maximumWidth wide, transparent parts drawn on white; answered
    // even when larger than `picked`. None when `picked` is shorter than minimumBytes or is not an
    // image. Throws EncodeError when the JPEG cannot be written.
    static std::optional<QByteArray> optimize(const QByteArray& picked);
};
