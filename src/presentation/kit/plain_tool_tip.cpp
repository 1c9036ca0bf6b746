/*
 * Text that Qt reads as plain passes unchanged; the rest becomes escaped HTML.
 */
#include "presentation/kit/plain_tool_tip.h"

#include <QTextDocument>

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
