#pragma once

#include <QColor>
#include <QLabel>

// A plain-text label drawn in a preferred ink wherever that ink reads on the label's background,
// and in the readable ink of that background elsewhere (a grey or faint caption on a light
// dialog). It follows its background through every change of palette, the window's look
// included.
class ReadableLabel : public QLabel
{
    Q_OBJECT
public:
    ReadableLabel(const QString& text, const QColor& preferred, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void _followBackground();

    QColor m_preferred;
};
