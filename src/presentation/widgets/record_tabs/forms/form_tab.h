#pragma once

#include "data/models/form_model.h"
#include "data/platform/dialog_presenter.h"
#include "data/platform/form_page.h"
#include "data/providers/form_list_holder.h"
#include "data/services/bounded_log.h"
#include "presentation/widgets/shared/record_sub_tab.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;
class FailedLoadPanel;
class WorkEntry;
class QCheckBox;
class QLabel;
class QPushButton;
class RecordListFrame;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class RequestFailure;

// The forms sub-tab ("FORMULAIRES") of a contact, company or product: the forms filled for the
// record, a new form from a template, the chosen form as a web page whose values are saved as
// the form's row, printing, and the PDF export. It sets the form marks of its record tab itself:
// dirty at the page's first edit, just saved after a save. A page stopped by the host is replaced
// by a notice naming the form, with "Réessayer" to open it again; a page that leaves a save's
// request unanswered is told in a bar with "RECHARGER". What it logs of a page's messages is
// bounded per kind and page.
class FormTab : public RecordSubTab
{
    Q_OBJECT
public:
    FormTab(AppContainer* container, std::shared_ptr<const Entity> record, const QString& tabId,
        const QString& pageStorageKey, QWidget* parent = nullptr);
    // Takes away the bar about a page that did not answer, if it still shows.
    ~FormTab() override;

    // Control+S in the record view: requestSave() when the page has edits.
    void saveShown() override;

    // The form shown in the page.
    const std::optional<FormModel>& selectedForm() const { return m_list.selected(); }
    // True from opening a form until its page reports that it has loaded.
    bool isPageLoading() const { return m_pageLoading; }
    // The web page; null until a first form is opened in the tab (the web engine starts then,
    // not when the record opens), or when no page can be made.
    FormPage* page() const { return m_page; }

    // The list of the record's forms within the frame's window, loaded again; a load overtaken by
    // a newer one is dropped.
    QCoro::Task<> reload();
    // Opens `form` in the page, built from its template's HTML; the tab's form mark is cleared.
    void openForm(const FormModel& form, const QString& templateHtml);
    // Opens the form listed at `row`, when its template is known (amber message otherwise); the
    // form already shown is left as it is. A page with edits is replaced only once the user has
    // agreed to drop them.
    void openListedForm(int row);
    // Opens the listed form whose id is `id`, as openListedForm() does.
    void openListedFormById(int id);
    // Starts a new, unsaved form from `formTemplate` and opens it, asking first as
    // openListedForm() does.
    void createFromTemplate(const FormModel& formTemplate);
    // Asks the page for its values, which it posts back to be saved (Ctrl+S, "Sauvegarder"). The
    // one message of values that answers the request starts the save; values that the page
    // posts of itself, unasked or while a save is running, are logged and ignored.
    void requestSave();
    // Exports `forms` to the PDF file at `path`; answers whether it was written.
    QCoro::Task<bool> exportPdf(QList<FormModel> forms, QString path);

    // A save runs, from its dialog to the server's answer.
    bool isSaving() const { return m_saving; }

    // The list frame: window, "Inactifs", the rows and the selected one.
    RecordListFrame* frame() const { return m_frame; }
    QPushButton* newButton() const;
    QPushButton* exportButton() const { return m_exportButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    // The header's print and "Exporter ce formulaire" buttons.
    QToolButton* printButton() const { return m_printButton; }
    QToolButton* exportOneButton() const { return m_exportOneButton; }
    QCheckBox* inactiveBox() const;
    QLabel* headerTitle() const { return m_headerTitle; }
    // The notice in the place of a page stopped by the host, with "Réessayer".
    FailedLoadPanel* stoppedNotice() const { return m_stoppedPanel; }
    // The details of the selected form ("Par :" and the others).
    QWidget* detailsColumn() const;

signals:
    // A list load has been applied.
    void formsLoaded();
    // The page of the selected form has reported that it is loaded.
    void pageLoaded();
    // A save ended; `saved` when the server took it.
    void saveFinished(bool saved);

protected:
    // Lists the forms of the record that replaced the tab's.
    void recordReplaced() override;
    // Shown with the keyboard's focus lost (nothing focused, or a control now hidden), the tab
    // takes it on its first control.
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab go through the tab's controls in the order _tabStops() gives, and from
    // its last and first to the controls round the tab.
    bool focusNextPrevChild(bool next) override;

private:
    // Makes the tab's web page and places it, unless it has one; false when none can be made.
    bool _ensurePage();
    QWidget* _buildLeftColumn(QWidget* parent);
    QWidget* _buildRightColumn(QWidget* parent);
    void _onPageMessage(const QString& json);
    // The page was stopped: a notice naming the form stands in its place.
    void _pageStopped(FormPage::StopReason reason);
    // The page has not answered the request for its values in time: the bar says so.
    void _pageUnresponsive();
    // Opens the form shown again, from its template and its stored values.
    void _reloadShown();
    // Saves the shown form with the page's `values`, after its dialog, under the page's write
    // action; a failure is told through the failure reporter, whose "ROUVRIR" brings the dialog
    // back as it was answered.
    QCoro::Task<> _handleSave(QString values);
    // The form that a save of `shown` for `owner` sends, with the page's `values` and what the
    // dialog answered.
    FormModel _formToSave(const FormModel& shown, const MotherObject& owner, const QString& values,
        const FormInfo& info);
    // The save was not confirmed: the user is told, with `reopen` to try it again, and the next
    // save's dialog shows `typed`.
    void _tellFailure(const RequestFailure& failure, const FormInfo& typed, const QString& work,
        const std::function<void()>& reopen);
    // The save of `shown` was confirmed as `form`: the page goes on with the stored row.
    void _takeStored(const FormModel& shown, const FormModel& form, const QString& work);
    // Says that the save was confirmed, once the list was read again.
    void _showStored();
    // What became of a save whose tab has closed.
    static void _tellAfterClose(
        AppContainer* container, const FormListHolder::Stored& stored, const QString& work);
    // Saves of a form other than the one shown are another write action.
    void _startNewAction(const FormModel& form);
    // Asks the page of `shown`, if still shown, for its values again, the dialog showing `typed`.
    void _reopenSave(const FormModel& shown, const FormInfo& typed);
    void _showNewFormDialog();
    // Whether the record's tab has the form mark: the page has edits not saved.
    bool _pageDirty() const;
    // Opens `form` in place of the page shown, after asking when that page has edits.
    void _replacePage(const FormModel& form, const QString& templateHtml);
    QCoro::Task<> _showExportDialog(QList<FormModel> forms, bool filtered);
    QCoro::Task<> _editStateOfSelected();
    void _showForms();
    void _showSelected();
    void _showDetails();
    // Tab goes from the list's controls into the page, and out of the page to the form's
    // details, "Imprimer", the PDF button and "Sauvegarder"; Shift+Tab from the page's first
    // field goes back to the list. Set again whenever those controls are made anew.
    void _orderTabStops();
    // The controls of the tab that Tab stops on now (shown, enabled), in their order.
    QList<QWidget*> _tabStops() const;
    // The control next to the tab (after it, or before it), in the window's order.
    QWidget* _neighbourOutside(bool next) const;
    // Puts the keyboard in the page just shown, unless the user is working elsewhere.
    void _focusShownPage();
    // Gives the focus to the tab's first control when the focus was lost.
    void _recoverLostFocus();

    AppContainer* m_container;
    QString m_tabId;
    QPointer<FormPage> m_page;
    bool m_pageLoading = false;
    bool m_exporting = false;
    // The page has been asked for its values and has not answered yet.
    bool m_valuesAsked = false;
    // A save runs, from its dialog to the server's answer: one at a time.
    bool m_saving = false;
    // What the dialog of a failed save held, shown by the next save's dialog.
    std::optional<FormInfo> m_retyped;
    // The moment of the write action's first save, kept for its later attempts.
    std::optional<QDateTime> m_actionStarted;
    // The work whose save is on its way to the server; empty when none is.
    QString m_storing;
    // How the list of unsaved work names the form whose last save failed; empty when none did.
    QString m_refusedWork;
    // The bar that tells the last save's failure or unknown outcome; 0 when none shows.
    quint64 m_saveFailureBar = 0;
    // Why the page shown was stopped; empty while it runs.
    QString m_stoppedNotice;
    // The bar that says the page left a save unanswered; 0 when none shows.
    quint64 m_unansweredBar = 0;
    // The lines about the page's messages, a few per kind for each form opened.
    BoundedLog m_pageLog;
    // The forms of the record and the one shown in the page.
    FormListHolder m_list;
    // The page's typed values in the list of unsaved work.
    WorkEntry* m_work;
    // The forms listed, in the list's order.
    QList<FormModel> m_shownForms;

    RecordListFrame* m_frame = nullptr;
    QPushButton* m_exportButton = nullptr;
    QVBoxLayout* m_details = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_headerTitle = nullptr;
    QPushButton* m_saveButton = nullptr;
    QToolButton* m_printButton = nullptr;
    QToolButton* m_exportOneButton = nullptr;
    QLabel* m_centreLine = nullptr;
    QStackedWidget* m_webArea = nullptr;
    // Stands in the page's place while a form is chosen and no page could be made.
    QWidget* m_loadingPanel = nullptr;
    // Stands in the place of a page stopped by the host, with the notice.
    QWidget* m_stoppedPlace = nullptr;
    FailedLoadPanel* m_stoppedPanel = nullptr;
    // Stands in the page's place while no form is chosen: an empty web view takes no focus.
    QWidget* m_noPage = nullptr;
};
