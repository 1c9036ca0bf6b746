/*
 * Shows a record's forms as a list with details beside a web page that holds the open form.
 * Opening goes through _replacePage, which asks about unsaved edits, and then openForm, which
 * resets the page's state, selects the form and loads the page text. The page answers through
 * _onPageMessage: its start-up report ends the loading, an edit marks unsaved work, and the values
 * requested by requestSave lead to _handleSave. _showSelected brings the widgets in line with the
 * selection, m_page, m_pageLoading and m_stoppedNotice, so it has to run after these change.
 * Exports run as coroutines that may outlast the tab.
 */
#include "presentation/widgets/record_tabs/forms/form_tab.h"

#include "config/themes/fixed_palette.h"
#include "data/models/contact.h"
#include "data/models/entity.h"
#include "data/models/json_text.h"
#include "data/models/readable_ink.h"
#include "data/models/reference_data.h"
#include "data/models/response.h"
#include "data/models/save_reply_id.h"
#include "data/platform/dialog_presenter.h"
#include "data/platform/environment.h"
#include "data/platform/form_page.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/off_thread.h"
#include "data/services/request_failure.h"
#include "data/services/run_for.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/content_height_scroll.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/elided_label.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/kit/focus_chain.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/list_detail_panes.h"
#include "presentation/kit/sideways_scroll.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/widgets/record_tabs/forms/form_defaults.h"
#include "presentation/widgets/record_tabs/forms/form_export_dialog.h"
#include "presentation/widgets/record_tabs/forms/form_page_text.h"
#include "presentation/widgets/record_tabs/forms/form_pdf.h"
#include "presentation/widgets/record_tabs/forms/form_save_rules.h"
#include "presentation/widgets/record_tabs/forms/new_form_dialog.h"
#include "presentation/widgets/record_tabs/record_list_delegate.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "presentation/widgets/shared/detail_row.h"
#include "presentation/widgets/shared/loaders.h"
#include "utils/helper.h"
#include "utils/language_properties.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <utility>

namespace {

// Calls the function that the script of FormPageText defines, so the two names have to match. The
// values do not come back from this call: they arrive later as a page message.
const QString formCollectScript = QStringLiteral("window.sendDataToVelkin();");
// Room for the header's buttons and a readable page beside the list.
constexpr int minimumPageWidth = 420;

RecordListSetup formListSetup()
{
    return { QStringLiteral("form.period.month.before"), QStringLiteral("date"), QString(),
        QStringLiteral("Aucun formulaire trouvé") };
}

RecordListTexts formListTexts()
{
    return { QStringLiteral("Chargements des formulaires en cours..."),
        QStringLiteral("Chargement des formulaires : "), QString(), QString(), QString() };
}

// The day and the note share the subtitle, on two lines. A form without an id gets row id 0, which
// _showSelected does not mark as selected.
RecordListRow formListRow(const FormModel& form)
{
    RecordListRow row;
    row.id = form.id.value_or(0);
    row.title = form.name;
    row.subtitle = form.date + QLatin1Char('\n') + form.note;
    row.toolTip = form.description;
    row.icon = AppIcon::Glyph::pdf;
    row.iconColor = FixedPalette::blueAccent();
    row.deleted = form.isDeleted.value_or(0) == 1;
    return row;
}

// The form's name, with " *" while it has never been saved.
QString formTitle(const FormModel& form)
{
    return form.id.value_or(0) < 1 ? form.name + QStringLiteral(" *") : form.name;
}

// The state member of a posted object, empty when it has none that is a text.
QString postedState(const Json& message)
{
    // The type is checked before get, which throws when the member is not a string.
    const auto state = message.find("state");
    if (state == message.end() || !state->is_string())
        return {};
    return toQString(state->get<std::string>());
}

} // namespace

// The member initialisers come first because the columns use them: the left one takes its filter
// from m_list. Both columns have to be built before _showSelected, which writes to widgets of
// each. The first load is started last and detached, as a constructor cannot wait for it.
FormTab::FormTab(AppContainer* container, std::shared_ptr<const Entity> record,
    const QString& tabId, const QString& pageStorageKey, QWidget* parent)
    : RecordSubTab(std::move(record), pageStorageKey, parent)
    , m_container(container)
    , m_tabId(tabId)
    , m_list(container, formListTexts(), formListSetup(), &FormSaveRules::filtered)
    , m_work(new WorkEntry(
          container->unsavedWork(), EditorKind::formPage,
          [this] {
              // The class name is needed because the constructor's parameter, already moved from,
              // hides the method record(). The record is read when the text is asked for, so a
              // replaced record gives its current name.
              const std::shared_ptr<const Entity> shown = RecordSubTab::record();
              return QStringLiteral("le formulaire en cours de la fiche « %1 »")
                  .arg(shown ? shown->getFullname() : QString());
          },
          this))
{
    m_work->setTabId(tabId);
    // A record view narrower than the two columns (a 1200-wide window with both sidebars open)
    // shows the list above the page, so that the page and its buttons stay in view.
    auto* panes = new ListDetailPanes(
        _buildLeftColumn(this), _buildRightColumn(this), 370, minimumPageWidth, this);
    // Stacked, the page keeps at least the height of the list and details above it: the list
    // shows fewer rows first (one at the least).
    panes->setStackedDetailFirst(true);
    // The rows ask for no more than one row: where the column is short, the details keep their
    // height and the list shows fewer rows; where it is tall, the rows take what is left.
    m_frame->listView()->setMinimumHeight(RecordListDelegate::rowHeight);
    m_frame->listView()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SidewaysScroll(panes, this));

    connect(&m_list, &RecordListHolderBase::rowsLoaded, this, [this] {
        _showForms();
        // The next forms tab finds a page ready.
        if (FormPageFactory* pages = FormPageFactory::instance())
            pages->prepareSpare();
        emit formsLoaded();
    });
    connect(&m_list, &RecordListHolderBase::selectionChanged, this, &FormTab::_showSelected);
    // With no form open the page shows only a hint: the list takes the height it does not need.
    const auto idleWithoutForm = [this, panes] { panes->setDetailIdle(!m_list.selected()); };
    connect(&m_list, &RecordListHolderBase::selectionChanged, panes, idleWithoutForm);
    // Run once by hand: no selection has been signalled yet, and the panes need their idle state
    // from the start.
    idleWithoutForm();

    _showSelected();
    _orderTabStops();
    runDetached(reload(), QStringLiteral("Formulaires"));
}

void FormTab::recordReplaced()
{
    if (record())
        m_frame->setRecord(*record());
}

QPushButton* FormTab::newButton() const
{
    return m_frame->newButton();
}

QCheckBox* FormTab::inactiveBox() const
{
    return m_frame->inactiveBox();
}

QWidget* FormTab::detailsColumn() const
{
    // The layout's parent is the plain widget inside the scroll, the same one that _showDetails
    // fills.
    return m_details->parentWidget();
}

QWidget* FormTab::_buildLeftColumn(QWidget* parent)
{
    auto* column = new QFrame(parent);
    column->setObjectName(QStringLiteral("formListColumn"));
    column->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    m_frame = new RecordListFrame(m_list.listFilter(), column);
    m_frame->follow(&m_list);
    if (record())
        m_frame->setRecord(*record());
    m_exportButton = new QPushButton(QStringLiteral("Exporter"), m_frame);
    // White on the orange where it reads, black where it does not.
    QPalette orange = m_exportButton->palette();
    orange.setColor(QPalette::Button, FixedPalette::orange());
    orange.setColor(QPalette::ButtonText, ReadableInk::on(FixedPalette::orange(), Qt::white));
    m_exportButton->setPalette(orange);
    InkKeeper::keepGlyph(m_exportButton, AppIcon::Glyph::pdf, LookInk::buttonText(), 18);
    m_exportButton->setAutoFillBackground(true);
    // Stays off until _showForms finds at least one row to export.
    m_exportButton->setEnabled(false);
    m_frame->addToolbarExtra(m_exportButton);
    layout->addWidget(m_frame, 1);

    // The details scroll rather than push the page below out of its height (a narrow view).
    auto* details = new QWidget;
    m_details = new QVBoxLayout(details);
    m_details->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new ContentHeightScroll(details, column));

    connect(m_frame, &RecordListFrame::newRequested, this, [this] { _showNewFormDialog(); });
    // The list is passed by value, so the export keeps the forms that were shown at the click,
    // even if a reload changes m_shownForms while the dialog is open.
    connect(m_exportButton, &QPushButton::clicked, this, [this] {
        runDetached(_showExportDialog(m_shownForms, true), QStringLiteral("Export PDF"));
    });
    connect(m_frame, &RecordListFrame::reloadRequested, this,
        [this] { runDetached(reload(), QStringLiteral("Formulaires")); });
    connect(m_frame, &RecordListFrame::rowActivated, this, &FormTab::openListedFormById);
    return column;
}

// Builds the header, the hint line and the stack with its loading, empty and stopped places. The
// page's own widget is not made here; _showSelected brings it to the front once m_page exists.
QWidget* FormTab::_buildRightColumn(QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);

    m_header = new QWidget(column);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    m_headerTitle = new QLabel(m_header);
    m_headerTitle->setTextFormat(Qt::PlainText);
    QFont bold = m_headerTitle->font();
    bold.setBold(true);
    m_headerTitle->setFont(bold);
    auto* print = new QToolButton(m_header);
    m_printButton = print;
    // The header's buttons act on the selection at the time of the click, so they need no update
    // when another form is opened.
    print->setText(QStringLiteral("Imprimer"));
    print->setToolTip(QStringLiteral("Imprimer (rendu exact via Windows)"));
    auto* exportOne = new QToolButton(m_header);
    m_exportOneButton = exportOne;
    exportOne->setIcon(AppIcon::icon(AppIcon::Glyph::pdf, QColor(0xE5, 0x39, 0x35), 20));
    exportOne->setToolTip(QStringLiteral("Exporter ce formulaire"));
    exportOne->setAccessibleName(QStringLiteral("Exporter ce formulaire"));
    m_saveButton = new QPushButton(QStringLiteral("Sauvegarder"), m_header);
    header->addWidget(m_headerTitle, 1);
    header->addWidget(print);
    header->addWidget(exportOne);
    header->addWidget(m_saveButton);
    layout->addWidget(m_header);
    layout->addSpacing(16);

    m_centreLine = new QLabel(QStringLiteral("Sélectionnez ou créez un formulaire"), column);
    m_centreLine->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_centreLine);

    m_webArea = new QStackedWidget(column);
    m_loadingPanel = Loaders::buildBarLoader();
    m_webArea->addWidget(m_loadingPanel);
    m_noPage = new QWidget(m_webArea);
    m_webArea->addWidget(m_noPage);
    // The notice and its button together, in the middle of the page's place.
    m_stoppedPlace = new QWidget(m_webArea);
    auto* stoppedColumn = new QVBoxLayout(m_stoppedPlace);
    m_stoppedPanel = new FailedLoadPanel(m_stoppedPlace);
    stoppedColumn->addStretch();
    stoppedColumn->addWidget(m_stoppedPanel);
    stoppedColumn->addStretch();
    m_webArea->addWidget(m_stoppedPlace);
    layout->addWidget(m_webArea, 1);

    connect(print, &QToolButton::clicked, this, [this] {
        // A stopped page has nothing to print.
        if (m_page && m_list.selected() && m_stoppedNotice.isEmpty())
            m_page->print();
    });
    connect(exportOne, &QToolButton::clicked, this, [this] {
        if (m_list.selected())
            runDetached(
                _showExportDialog({ *m_list.selected() }, false), QStringLiteral("Export PDF"));
    });
    connect(m_saveButton, &QPushButton::clicked, this, &FormTab::requestSave);
    connect(m_stoppedPanel, &FailedLoadPanel::retryRequested, this, &FormTab::_reloadShown);
    return column;
}

QCoro::Task<> FormTab::reload()
{
    co_await m_list.load();
}

// Rows and m_shownForms are renewed together and in the same order, because openListedForm uses a
// row number as an index into m_shownForms.
void FormTab::_showForms()
{
    m_shownForms = m_list.filtered();
    QList<RecordListRow> rows;
    rows.reserve(m_shownForms.size());
    for (const FormModel& form : std::as_const(m_shownForms))
        rows.append(formListRow(form));
    m_frame->setRows(std::move(rows));
    // A reload can end while a PDF is being written; the m_exporting test keeps the button off
    // until exportPdf turns it on again.
    m_exportButton->setEnabled(!m_shownForms.isEmpty() && !m_exporting);
}

// Translates a row's id into its position in m_shownForms; an id that is no longer listed does
// nothing.
void FormTab::openListedFormById(int id)
{
    for (qsizetype row = 0; row < m_shownForms.size(); ++row) {
        if (m_shownForms.at(row).id.value_or(0) == id) {
            openListedForm(int(row));
            return;
        }
    }
}

void FormTab::openListedForm(int row)
{
    if (row < 0 || row >= m_shownForms.size())
        return;
    // A copy, because a reload replaces m_shownForms as a whole.
    const FormModel form = m_shownForms.at(row);
    // The html member has two uses: in a saved form it holds the values as JSON, in a template the
    // page's HTML. The template is therefore looked up through idForm, and without it there is no
    // page to put the values in.
    const std::optional<FormModel> formTemplate
        = m_container->records()->referenceDataNotifierProvider()->getFormById(form.idForm);
    if (!formTemplate) {
        Helper::showToaster(ToasterColor::orange,
            QStringLiteral("Le modèle de ce formulaire n'est plus disponible"));
        return;
    }
    // The form already in the page stays as it is, typed values included.
    const std::optional<FormModel>& shown = m_list.selected();
    // Only ids above 0 identify a form, so two forms not yet saved are not taken for the same one.
    // _showSelected still runs, to put the list's mark back on the open form.
    if (shown && form.id.value_or(0) > 0 && shown->id == form.id) {
        _showSelected();
        return;
    }
    _replacePage(form, formTemplate->html);
}

bool FormTab::_pageDirty() const
{
    return m_work->isUnsaved();
}

// Both ways of opening a form, from the list and from a template, come through here, so that
// unsaved edits are not dropped without a question. openForm itself does not ask.
void FormTab::_replacePage(const FormModel& form, const QString& templateHtml)
{
    if (!_pageDirty()) {
        openForm(form, templateHtml);
        return;
    }
    // The answer comes later, so the form and the HTML are captured by value; the caller's
    // references may be gone by then. On a refusal, _showSelected marks the form that is still in
    // the page.
    runFor(
        this,
        UnsavedChangesQuestion::ask(
            this, QStringLiteral("Fermer le formulaire sans enregistrer les modifications ?")),
        [this, form, templateHtml](bool discard) {
            if (discard)
                openForm(form, templateHtml);
            else
                _showSelected();
        },
        QStringLiteral("Remplacement du formulaire"));
}

// The page text is built before any state changes. The flags are then reset ahead of
// m_list.select, because a change of selection runs _showSelected, which reads m_pageLoading and
// m_stoppedNotice. The page is loaded last; m_pageLoading stays set until it posts PAGE_LOADED,
// and until then saving is refused and edits are not counted.
void FormTab::openForm(const FormModel& form, const QString& templateHtml)
{
    const std::optional<ReferenceData> reference
        = m_container->records()->referenceDataNotifierProvider()->getReferenceData();
    // Points into the local optional, which has to live as long as the defaults and the logo are
    // being built from it. It is null when the reference data is absent.
    const ReferenceData* referenceData = reference ? &*reference : nullptr;
    const Json defaults
        = record() ? FormDefaults::build(*record(), referenceData, Helper::now()) : Json::object();
    const QString page = FormPageText::build(templateHtml,
        FormPageText::savedValuesOrEmpty(form.html, form.id.value_or(0)),
        toQString(defaults.dump()), FormDefaults::logo(referenceData));
    _startNewAction(form);
    m_pageLoading = true;
    m_valuesAsked = false;
    m_stoppedNotice.clear();
    m_pageLog.reset();
    // exchange reads the bar's id and sets it to 0, meaning no bar, in one step, so the same bar
    // is not hidden twice.
    Helper::hideSnackBar(std::exchange(m_unansweredBar, 0));
    // The mark belongs to the page that is replaced: the new one has no edit yet.
    if (_pageDirty())
        m_work->setUnsaved(false);
    m_list.select(form);
    AppLogger::info(QStringLiteral("Formulaire %1 ouvert (%2 octets)")
                        .arg(form.id.value_or(0))
                        .arg(page.size()));
    // The first form opened has to wait for the page object. When _ensurePage answers false,
    // nothing is loaded and the form stays selected; when it answers true, _showSelected runs
    // again to put the page in the place of the loading panel.
    if (!m_page) {
        AppLogger::info(QStringLiteral("Attente de l'initialisation..."));
        if (!_ensurePage())
            return;
        _showSelected();
        _orderTabStops();
    }
    m_page->load(page);
}

void FormTab::createFromTemplate(const FormModel& formTemplate)
{
    // idForm keeps the link to the template, which openListedForm needs to open the form again
    // later. The form starts with "{}" as its values, while the template's HTML goes to
    // _replacePage as a separate argument.
    FormModel::Changes changes;
    changes.idForm = formTemplate.id.value_or(0);
    SignedInSession* session = m_container->signedInSession();
    changes.idClient = record() ? record()->idClient : session->clientId();
    changes.useridCreate = session->connectedUser().id.value_or(0);
    const FormModel form = formTemplate.copyWith(QDateTime::currentDateTime(), Helper::now(),
        QStringLiteral("{}"), session->clientId(), changes);
    _replacePage(form, formTemplate.html);
}

void FormTab::saveShown()
{
    // Only a page with edits: a form opened and left untouched is not saved by the shortcut.
    if (_pageDirty())
        requestSave();
}

// Only asks the page for its values; the save itself starts in _onPageMessage when they arrive. It
// does nothing without a selected form, while the page is loading or stopped, or during a save, as
// no usable answer could come then.
void FormTab::requestSave()
{
    if (!m_list.selected() || m_pageLoading || !m_page || m_saving || !m_stoppedNotice.isEmpty())
        return;
    // Set before the script runs, so that the answer finds it. Two quick clicks send two requests:
    // the first answer clears the flag, and the second is logged and ignored.
    m_valuesAsked = true;
    m_page->runScript(formCollectScript);
}

// Sorts the page's messages by their state member: start-up done, an edit, or otherwise the
// collected values. Text that is not a JSON object is dropped, and the order of the tests matters,
// since what reaches the end is treated as values to save.
void FormTab::_onPageMessage(const QString& json)
{
    // The page talks: a save that it left unanswered is no longer in question.
    Helper::hideSnackBar(std::exchange(m_unansweredBar, 0));
    m_pageLog.info(QStringLiteral("Appel reçu de JS"), QStringLiteral("Appel reçu de JS !"));
    const QByteArray utf8 = json.toUtf8();
    const std::optional<Json> message
        = JsonText::tryParse(std::string_view(utf8.data(), size_t(utf8.size())));
    if (!message || !message->is_object())
        return;
    const QString state = postedState(*message);
    if (state == QLatin1String("PAGE_LOADED")) {
        m_pageLog.info(
            QStringLiteral("From JS: PAGE_LOADED"), QStringLiteral("From JS: PAGE_LOADED !"));
        // Cleared before _showSelected, which shows the save button only when no loading is under
        // way.
        m_pageLoading = false;
        _showSelected();
        _orderTabStops();
        _focusShownPage();
        emit pageLoaded();
        return;
    }
    if (state == QLatin1String("FORM_DIRTY")) {
        // An edit counts only on a page that has reported its start-up.
        if (m_pageLoading || !m_list.selected())
            return;
        m_pageLog.info(QStringLiteral("From JS: FORM_DIRTY"),
            QStringLiteral("From JS: FORM_DIRTY ! (formulaire %1)")
                .arg(m_list.selected()->id.value_or(0)));
        m_work->setUnsaved(true);
        return;
    }
    // Only the answer to the host's request is a save: a page cannot open the dialog by itself.
    if (!m_valuesAsked || m_saving) {
        m_pageLog.warning(QStringLiteral("Message de la page ignoré"),
            QStringLiteral("Message de la page ignoré : %1 (%2 octets)")
                .arg(m_saving ? QStringLiteral("une sauvegarde est en cours")
                              : QStringLiteral("valeurs non demandées"))
                .arg(utf8.size()));
        return;
    }
    // Cleared before the save starts, so one request leads to one save at most. The values go on
    // as the posted text, not as a rewritten parse.
    m_valuesAsked = false;
    runDetached(_handleSave(json), QStringLiteral("Sauvegarde du formulaire"));
}

// Safe to call again at any time: it changes no state of the form and only sets the widgets from
// it. With a form selected, a stopped notice wins over the page, and the page over the loading
// panel.
void FormTab::_showSelected()
{
    const std::optional<FormModel>& selected = m_list.selected();
    const int selectedId = selected ? selected->id.value_or(0) : 0;
    // A form not yet saved has no row of its own, so the list then shows no mark.
    m_frame->setSelectedId(selectedId > 0 ? std::optional<int>(selectedId) : std::nullopt);
    m_header->setVisible(selected.has_value());
    m_centreLine->setVisible(!selected.has_value());
    // The web view shows only with a form in it: shown empty, it would take the keyboard's
    // focus and leave no mark of it. Without a page the loading panel stands in its place.
    if (!selected) {
        m_webArea->setCurrentWidget(m_noPage);
    } else if (!m_stoppedNotice.isEmpty()) {
        m_webArea->setCurrentWidget(m_stoppedPlace);
        m_stoppedPanel->showFailure(m_stoppedNotice);
    } else if (m_page) {
        m_webArea->setCurrentWidget(m_page->widget());
    } else {
        m_webArea->setCurrentWidget(m_loadingPanel);
    }
    if (selected)
        m_headerTitle->setText(formTitle(*selected));
    m_saveButton->setVisible(!m_pageLoading && m_stoppedNotice.isEmpty());
    _showDetails();
}

// Builds the details anew on each call instead of updating them, so no widget in this column may
// be kept in a member or used after the next call.
void FormTab::_showDetails()
{
    QWidget* holder = m_details->parentWidget();
    // The chip made again keeps the focus that the old one had.
    const bool chipFocused = holder->isAncestorOf(QApplication::focusWidget());
    // takeAt hands the layout item over but leaves its widget alive, so both are deleted here. For
    // the spacing item widget() is null, and deleting null does nothing.
    while (QLayoutItem* item = m_details->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<FormModel>& selected = m_list.selected();
    if (!selected) {
        auto* none = new QLabel(
            QStringLiteral("Sélectionnez un formulaire pour voir les détails"), holder);
        none->setWordWrap(true);
        m_details->addWidget(none);
        return;
    }
    const FormModel& form = *selected;
    ReferenceDataNotifier* reference = m_container->records()->referenceDataNotifierProvider();
    auto* title = new QLabel(QStringLiteral("DÉTAILS DU FORMULAIRE"), holder);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QPalette blue = title->palette();
    blue.setColor(QPalette::WindowText, FixedPalette::blueAccent());
    title->setPalette(blue);
    m_details->addWidget(title);
    auto* divider = new QFrame(holder);
    divider->setFrameShape(QFrame::HLine);
    m_details->addWidget(divider);
    // Cut with an ellipsis rather than wrapped: a wrapped line would make the whole tab ask for
    // its preferred height, taller than a narrow view.
    auto* name = new ElidedLabel(holder);
    name->setText(formTitle(form));
    name->setTextFormat(Qt::PlainText);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    m_details->addWidget(name);
    // An absent author id is looked up as 0; when no user is found the row shows "S/O", as it does
    // for an unknown category.
    const std::optional<User> author = reference->getUserById(form.useridCreate.value_or(0));
    const std::optional<Category> category = reference->getCategoryById(form.idCategory);
    m_details->addWidget(new DetailRow(QStringLiteral("Créé le :"),
        PureHelper::getStringFromDatetime(form.createDate), nullptr, holder));
    m_details->addWidget(new DetailRow(
        QStringLiteral("Par :"), author ? author->key : QStringLiteral("S/O"), nullptr, holder));
    m_details->addWidget(new DetailRow(QStringLiteral("Modifié le :"),
        PureHelper::getStringFromDatetime(form.updateDate), nullptr, holder));
    m_details->addWidget(new DetailRow(QStringLiteral("Catégorie :"),
        category ? category->name.value_or(QStringLiteral("S/O")) : QStringLiteral("S/O"), nullptr,
        holder));
    const bool inactive = form.isDeleted.value_or(0) == 1;
    auto* chip = new QPushButton(inactive ? QStringLiteral("INACTIF") : QStringLiteral("ACTIF"));
    chip->setObjectName(inactive ? QStringLiteral("inactiveChip") : QStringLiteral("activeChip"));
    QPalette chipColours = chip->palette();
    chipColours.setColor(
        QPalette::Button, inactive ? FixedPalette::darkRed() : QColor(0x1B, 0x5E, 0x20));
    chipColours.setColor(QPalette::ButtonText, Qt::white);
    chip->setPalette(chipColours);
    chip->setAutoFillBackground(true);
    connect(chip, &QPushButton::clicked, this,
        [this] { runDetached(_editStateOfSelected(), QStringLiteral("Formulaire")); });
    m_details->addSpacing(8);
    m_details->addWidget(new DetailRow(QStringLiteral("État :"), std::nullopt, chip, holder));
    _orderTabStops();
    // The old chip was deleted above, so the focus goes to its successor; a keyboard user can then
    // press it again at once.
    if (chipFocused)
        chip->setFocus(Qt::OtherFocusReason);
}

// Opens the save path from the state chip with the values stored in the selected form, without
// asking the page for what it holds. A form without an id is turned away, as it has no saved state
// to change.
QCoro::Task<> FormTab::_editStateOfSelected()
{
    if (!m_list.selected())
        co_return;
    if (m_list.selected()->id.value_or(0) < 1) {
        Helper::showToaster(
            ToasterColor::orange, QStringLiteral("Le formulaire n'est pas encore créé"));
        co_return;
    }
    co_await _handleSave(m_list.selected()->html);
}

void FormTab::_showNewFormDialog()
{
    const std::optional<ReferenceData> reference
        = m_container->records()->referenceDataNotifierProvider()->getReferenceData();
    // Both lists stay empty when the reference data is absent, and the dialog opens all the same.
    QList<Category> categories;
    QList<FormModel> templates;
    if (reference) {
        for (const Category& category : reference->lstCategories) {
            if (category.resource == QLatin1String("form"))
                categories.append(category);
        }
        templates = reference->lstForms;
    }
    auto* dialog = new NewFormDialog(categories, templates, this);
    runFor(
        this, openAndAwaitResult(dialog),
        [this, dialog](int result) {
            // Accepting is not enough: chosen() is tested too, because it is dereferenced right
            // after.
            if (result == QDialog::Accepted && dialog->chosen())
                createFromTemplate(*dialog->chosen());
        },
        QStringLiteral("Nouveau formulaire"));
}

// The forms are taken by value, since the coroutine outlives the caller's expression. After each
// co_await, self is tested before a member is touched, because the tab may have been closed
// meanwhile.
QCoro::Task<> FormTab::_showExportDialog(QList<FormModel> forms, bool filtered)
{
    if (forms.isEmpty() || !record())
        co_return;
    QPointer<FormTab> self(this);
    QString namePart;
    if (const auto* contact = dynamic_cast<const Contact*>(record().get()))
        namePart
            = contact->lastname.value_or(QString()) + u'_' + contact->firstname.value_or(QString());
    else
        namePart = record()->getFullname();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmm"));
    // Spaces become underscores and commas are dropped once the whole name is put together. A
    // contact with last name "A B" and first name "C" gives "Formulaires_A_B_C_", then the stamp
    // and ".pdf". The form's name is added only when a single form is exported.
    QString fileName = filtered
        ? QStringLiteral("Formulaires_") + namePart + u'_' + stamp + QStringLiteral(".pdf")
        : QStringLiteral("Formulaire_") + forms.first().name + u'_' + namePart + u'_' + stamp
            + QStringLiteral(".pdf");
    fileName.replace(u' ', u'_');
    fileName.remove(u',');
    const QString proposed = co_await Helper::getExportPathOf(m_container, fileName);
    if (!self)
        co_return;
    auto* dialog
        = new FormExportDialog(filtered ? QStringLiteral("Exporter les formulaires filtrés")
                                        : QStringLiteral("Exporter le formulaire"),
            int(forms.size()), proposed, this);
    const int result = co_await openAndAwaitResult(dialog);
    // self is tested first: the dialog is a child of the tab and goes with it, so its path may be
    // read only while the tab exists.
    if (!self || result != QDialog::Accepted)
        co_return;
    co_await exportPdf(forms, dialog->path());
}

// Writes the PDF off the UI thread and answers whether the file was written, even when the tab has
// gone meanwhile. Until the co_await it may use members; after it, only locals and parameters
// until self has been tested.
QCoro::Task<bool> FormTab::exportPdf(QList<FormModel> forms, QString path)
{
    QPointer<FormTab> self(this);
    m_exporting = true;
    m_exportButton->setEnabled(false);
    // Being local, the guard lives in the coroutine's frame and holds until the coroutine ends, on
    // the failing paths as well.
    BusyGuard busy(m_container->spinnerNotifierProvider(), QStringLiteral("Génération du PDF..."));
    bool written = false;
    try {
        FormPdf::Setup setup;
        setup.recordName = record() ? record()->getFullname() : QString();
        setup.login = m_container->signedInSession()->connectedUser().key;
        setup.exportedAt = QDateTime::currentDateTime();
        // The PDF is written off the UI thread, with a copy of the texts it needs: its pictures
        // take their time to read, one after the other.
        const QString language = Helper::languageOf(m_container);
        // The language and its texts are captured by value, so the lookup on the other thread does
        // not reach into the container or the environment.
        setup.translate
            = [language, texts = Environment::current().languageTexts().byLanguage.value(language)](
                  const QString& key) { return LanguageProperties::lookup(texts, language, key); };
        // forms and setup are copied into the worker's function, so nothing it reads belongs to
        // the tab.
        QCoro::Task<QByteArray> writing
            = runOffThread([forms, setup] { return FormPdf::write(forms, setup); });
        const QByteArray pdf = co_await std::move(writing);
        // The tab may be gone: the file is written all the same.
        QFile file(path);
        // A file that cannot be opened and a write that falls short are both thrown, so they take
        // the same way out as a failure in the PDF itself: logged below, with written left false.
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            throw std::runtime_error(file.errorString().toStdString());
        written = true;
    } catch (const std::exception& error) {
        AppLogger::error(
            QStringLiteral("Erreur export PDF Form : ") + QString::fromUtf8(error.what()));
    }
    // Without the tab there is no button to restore, and no toast or bar is shown; the caller
    // still learns the result.
    if (!self)
        co_return written;
    m_exporting = false;
    // The list may have been reloaded during the export, so the button follows the rows as they
    // are now rather than its earlier state.
    m_exportButton->setEnabled(!m_shownForms.isEmpty());
    if (written) {
        // The bar of the written file stays as long as the other exports' bars do.
        constexpr int exportBarSeconds = 8;
        Helper::showToaster(ToasterColor::green, QStringLiteral("PDF généré avec succès"));
        // The path is captured by value, because the bar's button can be pressed long after this
        // coroutine has ended.
        Helper::showSnackBar(ToasterColor::green,
            QStringLiteral("Fichier : ") + QFileInfo(path).fileName(), exportBarSeconds,
            QStringLiteral("OUVRIR"),
            [path] { runDetached(Helper::openFile(path), QStringLiteral("Ouverture du PDF")); });
    } else {
        Helper::showToaster(ToasterColor::red, QStringLiteral("Erreur lors de l'export"));
    }
    co_return written;
}
