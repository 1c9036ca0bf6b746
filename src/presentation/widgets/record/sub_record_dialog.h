#pragma once

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class TypedFields;
class UnsavedChangesQuestion;

// The frame of a sub-record's modal editor: the title, a column that scrolls, and the actions
// "Annuler" (closes, keeps nothing) and the accept button ("Enregistrer", also Ctrl+S). The
// accept button closes the dialog only when mayAccept() lets it; a refusal tells the user why
// itself and leaves everything as typed. Closing the dialog any other way acts as "Annuler",
// which asks first when something was typed since the dialog opened (hasTypedWork()).
class SubRecordDialog : public QDialog
{
    Q_OBJECT
public:
    SubRecordDialog(const QString& title, QWidget* parent,
        const QString& acceptLabel = QStringLiteral("Enregistrer"));

    QPushButton* acceptButton() const { return m_accept; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Closes the dialog, keeping nothing, once the user agrees to drop what was typed.
    void reject() override;

protected:
    // The column that the subclass fills.
    QVBoxLayout* column() const { return m_column; }
    // The widget beside the title (the favourite mark of a product line).
    void setTitleControl(QWidget* control);
    // Gives the dialog, and what was added to it since, the look of the record views, and fits
    // its height to the column (up to a limit, beyond which the column scrolls).
    void applyLook();
    virtual bool mayAccept() { return true; }
    // Whether the user changed something since the dialog opened: by default, a field shows
    // another value.
    virtual bool hasTypedWork() const;

private:
    void _putActionsLast();

    QVBoxLayout* m_column;
    class QScrollArea* m_scroll;
    QWidget* m_titleRow;
    QPushButton* m_accept;
    QPushButton* m_cancel;
    QHBoxLayout* m_actions;
    TypedFields* m_typed;
    UnsavedChangesQuestion* m_closeQuestion;
};
