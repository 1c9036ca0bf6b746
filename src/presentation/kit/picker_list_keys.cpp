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

bool PickerListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field || !m_list)
        return QObject::eventFilter(watched, event);
    // A dialog's Enter and Escape are taken before the field sees them: answer them here first.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || m_list->count() == 0)
        return QObject::eventFilter(watched, event);
    // Down opens again a list that the focus closed when it left the field.
    const bool reopen = key->key() == Qt::Key_Down && !m_list->isVisible();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool handled = reopen
        || (_open()
            && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up
                || key->key() == Qt::Key_Escape || (enter && m_list->currentRow() >= 0)));
    if (!handled)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return false;
    }
    if (reopen)
        m_list->show();
    if (key->key() == Qt::Key_Down)
        _move(1);
    else if (key->key() == Qt::Key_Up)
        _move(-1);
    else if (key->key() == Qt::Key_Escape)
        m_list->hide();
    else
        emit picked(m_list->currentRow());
    return true;
}
