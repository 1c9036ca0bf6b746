#pragma once

#include "data/services/write_action.h"
#include "presentation/widgets/record/section_frame.h"

#include <QIcon>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class QPushButton;
class QStackedWidget;
class BusyIndicator;
class UnsavedWorkList;
class WorkEntry;

// A card of a general tab that shows a group of the record's fields read-only and, on demand,
// an edit form with "Annuler" and "Sauvegarder". It knows nothing of records or of the server:
// the tab gives it its two contents and its two actions.
//
// States: viewing (the view content; a pencil while hovered or while it has the keyboard focus,
// Tab reaching it even while it is not drawn), editing (the edit content and the
// two buttons), saving (editing with the save button disabled and turning). Transitions: the
// pencil → editing; "Annuler" → viewing, then onCancel (also while saving: the save goes on, and
// the user is told that it may be stored already); "Sauvegarder" → saving, then viewing when
// onSave answers that the server confirmed the save, or editing, with what was typed, when it
// answers false or throws (a throw is passed on). The flags belong to the card, not to its
// contents: setting new contents keeps them.
//
// The card's typed values are one entry of the session's unsaved work (work()): unsaved from the
// first value typed in edit mode (markTyped) until a save is confirmed or "Annuler" gives them
// up. The entry holds the edit's write action, which every save of the edit sends through: the
// same key for every attempt, across the lock, renewed once the server confirmed or refused.
class EditableSectionCard : public SectionFrame
{
    Q_OBJECT
public:
    // Saves the form and answers whether the server confirmed it; the card waits for it. It
    // reports its own failures; after one (false, or a throw, which reaches the card) the card
    // stays in edit mode.
    // It sends its request through `write`, the write action of the card's edit.
    using SaveAction = std::function<QCoro::Task<bool>(WriteAction write)>;
    using CancelAction = std::function<void()>;

    EditableSectionCard(const QString& title, const QIcon& icon, QWidget* parent = nullptr);

    // The contents are owned by the card from now on; a previous content is deleted.
    void setViewContent(QWidget* content);
    void setEditContent(QWidget* content);
    void setOnSave(SaveAction action) { m_onSave = std::move(action); }
    void setOnCancel(CancelAction action) { m_onCancel = std::move(action); }
    // The card's typed values join `list` under the name that `name` gives, as work of the
    // record tab `tabId`. Until then they are in no list.
    void setWork(UnsavedWorkList* list, std::function<QString()> name, const QString& tabId);

    bool isEditing() const { return m_editing; }
    bool isSaving() const { return m_saving; }
    // Whether the pencil shows: hovered or focused, and not editing.
    bool isPencilShown() const;

    // The pencil.
    void startEditing();
    // "Annuler".
    void cancel();
    // "Sauvegarder": waits for onSave; throws what onSave throws. Does nothing while saving.
    QCoro::Task<> save();
    // The user typed or chose a value in the edit form: unsaved work while editing.
    void markTyped();
    // The card's entry in the list of unsaved work, with the edit's write action
    // (write_action.h) that onSave sends through: kept across the attempts of one edit, renewed
    // by the server's answer, and a new one when the edit is cancelled.
    WorkEntry* work() const { return m_work; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _setHovered(bool hovered);
    void _focusFirstField();
    void _apply();
    void _fadeIn(QWidget* page);

    QPushButton* m_pencil;
    QStackedWidget* m_stack;
    QWidget* m_viewPage;
    QWidget* m_editPage;
    QPointer<QWidget> m_viewContent;
    QPointer<QWidget> m_editContent;
    QPushButton* m_cancelButton;
    QPushButton* m_saveButton;
    BusyIndicator* m_saveIndicator;
    SaveAction m_onSave;
    WorkEntry* m_work;
    CancelAction m_onCancel;
    QIcon m_pencilIcon;
    bool m_hovered = false;
    bool m_pencilFocused = false;
    bool m_editing = false;
    bool m_saving = false;
};
