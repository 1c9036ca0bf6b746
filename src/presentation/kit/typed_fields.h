#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QWidget;

// Tells whether the user changed what a form shows since it opened: the values of its fields
// (the text of line edits and text areas, the choice of dropdowns, the state of check boxes and
// switches, the text of spin boxes, date and time edits, and the value of picker fields) are
// noted once, when the form is first shown, and compared with what they show now. Fields made
// after the note, and fields gone since, are not compared.
class TypedFields : public QObject
{
    Q_OBJECT
public:
    // Watches `form` for as long as it lives; owned by it.
    explicit TypedFields(QWidget* form);

    // Notes the fields as they stand now, in place of any earlier note.
    void note();
    // Whether a noted field shows another value than when it was noted; false before any note.
    bool changed() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Noted
    {
        QPointer<QWidget> field;
        QVariant value;
    };

    // The value that `widget` shows, or an invalid one when it is no field.
    static QVariant _valueOf(const QWidget* widget);

    QWidget* m_form;
    QList<Noted> m_noted;
    bool m_hasNote = false;
};
