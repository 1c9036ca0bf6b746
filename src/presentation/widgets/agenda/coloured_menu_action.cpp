/*
 * Paints a menu entry by hand so that its text can have its own colour. The action makes an item
 * widget for the menu that shows it, and the item reads the text and colour back from the action
 * whenever it paints. Choosing the item triggers the action, so whoever listens to the action
 * needs to know nothing of the widget.
 */
#include "presentation/widgets/agenda/coloured_menu_action.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

class ColouredMenuItem : public QWidget
{
public:
    ColouredMenuItem(ColouredMenuAction* action, QWidget* parent)
        : QWidget(parent)
        , m_action(action)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // Room for what paintEvent leaves around the text: margin + 24 on the left, margin on the
        // right.
        return { metrics.horizontalAdvance(m_action->text()) + 2 * margin + 24,
            metrics.height() + 10 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool lit = underMouse() || hasFocus();
        if (lit)
            painter.fillRect(rect(), palette().color(QPalette::Highlight));
        painter.setPen(m_action->colour());
        painter.drawText(rect().adjusted(margin + 24, 0, -margin, 0),
            Qt::AlignVCenter | Qt::AlignLeft, m_action->text());
    }

    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press released outside the entry chooses nothing.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        // The menus close first, as they do for a plain entry.
        for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
            // The walk goes on past the first menu, so menus further up the parents close too.
            if (auto* menu = qobject_cast<QMenu*>(up))
                menu->close();
        }
        m_action->trigger();
    }

private:
    static constexpr int margin = 8;
    ColouredMenuAction* m_action;
};

} // namespace

ColouredMenuAction::ColouredMenuAction(const QString& text, const QColor& colour, QObject* parent)
    : QWidgetAction(parent)
    , m_colour(colour)
{
    setText(text);
}

QWidget* ColouredMenuAction::createWidget(QWidget* parent)
{
    return new ColouredMenuItem(this, parent);
}
