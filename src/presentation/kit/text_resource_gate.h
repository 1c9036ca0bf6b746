#pragma once

#include <QVariant>

class QUrl;

// What the program's text documents may load, whoever built them (labels, tooltips, notes,
// printed pages): pictures the program ships in its resources (":/" and "qrc:" addresses) and
// pictures written into the text itself as `data:image/...`, read no larger than a text shows them
// (SafeTextDocument::inlinePicture). Any other address (a file, a
// relative path, a network or share address) is answered with an empty picture, so that neither
// the document nor the image drawing that falls back on a file of that name reads it.
class TextResourceGate
{
public:
    // Makes answer() the program-wide resource provider of every text document.
    static void install();
    // No answer for a shipped resource (its document loads it); a picture for anything else.
    static QVariant answer(const QUrl& address);
};
