#pragma once

#include <QColor>
#include <QSet>
#include <QString>

// Reads the colour texts of agenda rows for painting. A text that cannot be read paints white and
// is logged once per reader; reading never throws.
class AgendaColours
{
public:
    QColor read(const QString& text);

private:
    QSet<QString> m_logged;
};
