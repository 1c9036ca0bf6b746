/*
 * Tells whether a form's fields differ from a snapshot of their values. The snapshot is taken when
 * the form first shows, or earlier if note() is called, and changed() reads the same fields again
 * through the same function, so both sides compare alike. A value put back to what it was counts
 * as unchanged.
 */
#include "presentation/kit/typed_fields.h"

#include "presentation/kit/picker_field.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

TypedFields::TypedFields(QWidget* form)
    : QObject(form)
    , m_form(form)
{
    form->installEventFilter(this);
}

void TypedFields::note()
{
    // A later call replaces the snapshot, making the present values the new starting point.
    m_noted.clear();
    m_hasNote = true;
    for (QWidget* widget : m_form->findChildren<QWidget*>()) {
        const QVariant value = _valueOf(widget);
        // An invalid value marks a widget that holds no input, such as a label or a plain push
        // button.
        if (value.isValid())
            m_noted.append({ widget, value });
    }
}

bool TypedFields::changed() const
{
    // Fields destroyed since the snapshot are skipped, and fields added after it are not seen.
    // Before any snapshot the answer is false.
    return std::any_of(m_noted.cbegin(), m_noted.cend(),
        [](const Noted& noted) { return noted.field && _valueOf(noted.field) != noted.value; });
}

bool TypedFields::eventFilter(QObject* watched, QEvent* event)
{
    // Sent once the form has been laid out and filled, as it first shows.
    if (watched == m_form && event->type() == QEvent::ShowToParent && !m_hasNote)
        note();
    return QObject::eventFilter(watched, event);
}

QVariant TypedFields::_valueOf(const QWidget* widget)
{
    // A combo box's own line edit is read through the combo box.
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return qobject_cast<const QComboBox*>(line->parentWidget()) ? QVariant() : line->text();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    // Both are needed: typing in an editable box can change the text but not the index, and two
    // entries may share one text.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return QVariantList { combo->currentIndex(), combo->currentText() };
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->text();
    // Only check boxes and other checkable buttons carry a state to compare.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->isCheckable() ? QVariant(button->isChecked()) : QVariant();
    if (const auto* picker = qobject_cast<const PickerField*>(widget))
        return picker->text();
    return {};
}
