/*
 * Paints an orange label that stays with the pointer during a drag. A timer moves it about every
 * 16 milliseconds, while a change of the drag start repaints it, the text being composed anew at
 * each paint.
 */
#include "presentation/widgets/agenda/drag_cursor_box.h"

#include "data/providers/state_notifier.h"

#include <QCursor>
#include <QPainter>

DragCursorBox::DragCursorBox(StateNotifier<std::optional<QString>>* dragStart,
    QString fallbackStart, QString customerName, QSize size, QPoint grabOffset, QWidget* window)
    : QWidget(window)
    , m_dragStart(dragStart)
    , m_fallbackStart(std::move(fallbackStart))
    , m_customerName(std::move(customerName))
    , m_grabOffset(grabOffset)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(size);
    if (m_dragStart)
        connect(m_dragStart, &NotifierBase::changed, this, qOverload<>(&QWidget::update));
    connect(&m_follow, &QTimer::timeout, this, &DragCursorBox::_follow);
    m_follow.start(16);
    // Placed before it is shown, so it does not appear first in the window's corner.
    _follow();
    raise();
    show();
}

QString DragCursorBox::text() const
{
    // The holder is watched by a QPointer: once destroyed it reads as null, and the fallback start
    // is used.
    const std::optional<QString> held = m_dragStart ? m_dragStart->state() : std::nullopt;
    return QStringLiteral("Déplacement du Rdv pour..\n") + held.value_or(m_fallbackStart)
        + QStringLiteral(" | ") + m_customerName;
}

// With the pointer at (300, 200) in the window and a grab offset of (20, 10), the box goes to
// (280, 190).
void DragCursorBox::_follow()
{
    if (parentWidget())
        move(parentWidget()->mapFromGlobal(QCursor::pos()) - m_grabOffset);
}

void DragCursorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0x98, 0x00));
    painter.drawRoundedRect(rect(), 4, 4);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text());
}
