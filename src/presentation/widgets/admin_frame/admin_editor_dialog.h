#pragma once

#include <QDialog>

#include <QCoro/QCoroTask>

class AppContainer;
class WorkEntry;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class UnsavedChangesQuestion;

// The modal editor of one administration row: its fields in a box of fixed width that scrolls
// when they do not fit, then "Annuler" (closes, saves nothing, once the user agrees to drop what
// was changed in the fields since the editor opened) and "Enregistrer" (also Ctrl+S: the
// subclass's checks and save; the editor closes only when the save succeeded, and keeps
// everything typed otherwise). It opens on its first field. Further presses of "Enregistrer"
// are ignored while a save is on its way; closed meanwhile, the editor says that the save may be
// stored already. What was changed in the fields is the editor's entry in the list of unsaved
// work until it closes.
class AdminEditorDialog : public QDialog
{
    Q_OBJECT
public:
    AdminEditorDialog(AppContainer* container, const QString& title, int width, int height,
        QWidget* parent = nullptr);

    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool isSaving() const { return m_saving; }

    // Closes the editor, saving nothing, once the user agrees to drop what was changed.
    void reject() override;

protected:
    // Where the subclass puts its fields.
    QVBoxLayout* fields() const { return m_fields; }
    AppContainer* container() const { return m_container; }
    // The editor's entry in the list of unsaved work, with its write action.
    WorkEntry* work() const { return m_work; }
    // Makes the whole dialog `whole` large, title and buttons included: the fields' box takes
    // what they leave.
    void fitDialogTo(const QSize& whole);
    // Checks and saves; answers whether the row was saved. A failure it throws is reported.
    virtual QCoro::Task<bool> save() = 0;
    // How the list of unsaved work names this editor's typed values while their save was
    // refused with the session: "la fenêtre « " and the title, then " »".
    QString unsavedWork() const;
    // Shown, Tab goes through the fields in their order, then "Annuler" and "Enregistrer" from
    // left to right as the platform places them.
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> _saveAndClose();

    AppContainer* m_container;
    WorkEntry* m_work;
    QLabel* m_heading;
    QScrollArea* m_scroller;
    QWidget* m_box;
    QDialogButtonBox* m_buttons;
    QVBoxLayout* m_fields;
    QPushButton* m_save;
    QPushButton* m_cancel;
    bool m_saving = false;
    bool m_closed = false;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
};
