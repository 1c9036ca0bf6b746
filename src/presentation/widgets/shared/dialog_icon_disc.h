#pragma once

#include "data/platform/dialog_presenter.h"

#include <QColor>
#include <QWidget>

// The icon of a confirmation: a raised disc filled with the confirm colour, the icon drawn on it
// in black or white, whichever reads better on that colour.
class DialogIconDisc : public QWidget
{
    Q_OBJECT
public:
    // help: a question mark in a circle outline; deleteForever: a dustbin with a cross.
    using Icon = DialogIcon;

    DialogIconDisc(Icon icon, const QColor& fill, QWidget* parent = nullptr);

    Icon icon() const { return m_icon; }
    QColor fill() const { return m_fill; }
    // The colour the icon is drawn in.
    QColor ink() const { return m_ink; }

    QSize sizeHint() const override { return { 72, 72 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintHelp(QPainter& painter, const QRectF& box) const;
    void paintDeleteForever(QPainter& painter, const QRectF& box) const;

    Icon m_icon;
    QColor m_fill;
    QColor m_ink;
};
