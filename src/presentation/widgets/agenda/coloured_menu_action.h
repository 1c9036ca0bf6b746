#pragma once

#include <QColor>
#include <QWidgetAction>

// A menu entry whose text is written in its own colour, for the entries that destroy something.
// It behaves as a plain entry: highlighted under the pointer, triggered by a click or the Return
// key, and the menu closes when it is chosen.
class ColouredMenuAction : public QWidgetAction
{
    Q_OBJECT
public:
    ColouredMenuAction(const QString& text, const QColor& colour, QObject* parent);

    QColor colour() const { return m_colour; }

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QColor m_colour;
};
