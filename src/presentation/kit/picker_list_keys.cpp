#include "presentation/kit/picker_list_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

PickerListKeys* PickerListKeys::attach(QLineEdit* field, QListWidget* list)
{
    return new PickerListKeys(field, list);
}

PickerListKeys::PickerListKeys(QLineEdit* field, QListWidget* list)
    : QObject(list)
    , m_field(field)
    , m_list(list)
{
    // The field keeps the focus while the list is worked: a click on a result takes none.
    list->setFocusPolicy(Qt::NoFocus);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    field->installEventFilter(this);
    connect(list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { emit picked(m_list->row(item)); });
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { _focusMoved(now); });
}

QLineEdit* PickerListKeys::field() const
{
    return qobject_cast<QLineEdit*>(m_field.data());
}

bool PickerListKeys::_open() const
{
    return m_list && m_list->isVisible() && m_list->count() > 0;
}

void PickerListKeys::_move(int step)
{
    const int row = m_list->currentRow() < 0 ? (step > 0 ? 0 : m_list->count() - 1)
                                             : m_list->currentRow() + step;
    m_list->setCurrentRow(std::clamp(row, 0, m_list->count() - 1));
    m_list->scrollToItem(m_list->currentItem());
}

void PickerListKeys::_focusMoved(QWidget* now)
{
    if (!m_list || !m_field || !m_list->isVisible())
        return;
    // The focus may leave the program's window for a while (another window, a menu): the list
    // closes only when a control of this window takes it.
    if (!now || now == m_field || m_list->isAncestorOf(now) || now == m_list)
        return;
    m_list->hide();
}

bool PickerListKeys::_takes(const QKeyEvent& key) const
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || m_list->count() == 0)
        return false;
    // Down opens again a list that the focus closed when it left the field.
    if (key.key() == Qt::Key_Down)
        return true;
    return _open()
        && (key.key() == Qt::Key_Up || key.key() == Qt::Key_Escape || key.key() == Qt::Key_Return
            || key.key() == Qt::Key_Enter);
}

void PickerListKeys::_answer(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Down:
        if (m_list->isVisible()) {
            _move(1);
            return;
        }
        // Opened again on the choice that was current when it closed.
        m_list->show();
        if (m_list->currentRow() < 0)
            _move(1);
        else
            m_list->scrollToItem(m_list->currentItem());
        return;
    case Qt::Key_Up:
        _move(-1);
        return;
    case Qt::Key_Escape:
        m_list->hide();
        return;
    default:
        // Enter held down picks once.
        if (!key.isAutoRepeat())
            emit picked(std::max(m_list->currentRow(), 0));
    }
}

bool PickerListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field || !m_list
        || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!_takes(key))
        return QObject::eventFilter(watched, event);
    // A dialog's Enter and Escape are taken before the field sees them: they are claimed here
    // first, so that the field receives them as keys, and answered here.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return false;
    }
    _answer(key);
    return true;
}
