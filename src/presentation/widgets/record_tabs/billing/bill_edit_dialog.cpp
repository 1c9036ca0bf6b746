/*
 * Shows one bill in a form, proposes a number for a new one and saves it. The widgets hold what is
 * typed; draft() gathers it, and _makeAttempt turns it into a request when the write is about to
 * go out. sendBillAttempt sends the request, records the run in a shared BillAttemptRun and gives
 * the stored ids back to the editor through _adoptStored. _tellSaveOutcome then closes the editor
 * or reports the failure. m_saving holds off a second save meanwhile, and m_stored carries the
 * bill's id from one attempt to the next.
 */
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/record_look.h"
#include "data/models/decimal_text.h"
#include "data/models/json_readers.h"
#include "data/models/ordered_text_map.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/bill_editor_source.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/run_for.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/float_below.h"
#include "presentation/kit/search_field.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/widgets/record_tabs/billing/bill_account_picker.h"
#include "presentation/widgets/record_tabs/billing/bill_attachments_panel.h"
#include "presentation/widgets/record_tabs/billing/bill_lines_table.h"
#include "presentation/widgets/record_tabs/billing/bill_numbering.h"
#include "presentation/widgets/record_tabs/billing/bill_party_picker.h"
#include "presentation/widgets/record_tabs/billing/bill_stored_ids.h"
#include "presentation/widgets/record_tabs/billing/bill_totals.h"
#include "presentation/widgets/shared/save_under_way.h"
#include "utils/helper.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

const QString billLengthKey = QStringLiteral("bill.length");
// The server's answer to a sale or quote number that another bill holds.
constexpr int takenNumberStatus = 409;
const QString latestNumberError
    = QStringLiteral("Erreur lors de la récupération du dernier numéro de facture : ");

// How the list of unsaved work names a bill: by its name, else its number.
QString unsavedBillLabel(const QString& name, const QString& number)
{
    return QStringLiteral("la facture « ")
        + (name.isEmpty() ? QStringLiteral("n° ") + number : name) + QStringLiteral(" »");
}

QString unsavedBillLabel(const Bill& sent)
{
    return unsavedBillLabel(sent.name.value_or(QString()), sent.billno.value_or(QString()));
}

void paintBillKindBadge(QLabel* badge, const QColor& color)
{
    QPalette palette = badge->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::WindowText, Qt::black);
    badge->setPalette(palette);
    // A label does not paint its palette's background by itself, so the color would not show
    // without this.
    badge->setAutoFillBackground(true);
    badge->setContentsMargins(8, 2, 8, 2);
    QFont font = badge->font();
    font.setBold(true);
    badge->setFont(font);
}

// The first number after `taken` that no other sale or quote of the tenant holds (`self` is
// the edited bill's id); none when the numbers cannot be counted on or the search fails.
QCoro::Task<std::optional<QString>> firstFreeBillNumber(
    BillEditorSource* source, int tenant, QString taken, int width, std::optional<int> self)
{
    QString candidate = std::move(taken);
    for (int tries = 0; tries < BillNumbering::freeNumberTries; ++tries) {
        const QString next = BillNumbering::incrementBillNo(candidate, width);
        // An increment that leaves the text as it was would make the loop ask about the same
        // number at each try, so the search gives up.
        if (next == candidate)
            co_return std::nullopt;
        candidate = next;
        try {
            if (!co_await source->hasBill(
                    BillNumbering::takenNumberCondition(tenant, candidate, self)))
                co_return candidate;
        } catch (const std::exception& error) {
            // A number that could not be checked is not proposed: the failure is logged and the
            // user's number stays.
            AppLogger::error(latestNumberError + exceptionText(error));
            co_return std::nullopt;
        }
    }
    // All the tries met numbers already taken.
    co_return std::nullopt;
}

// The number proposed for a new bill: the one after the newest bill's (else after `start`),
// `bill.length` wide (set to the default width when unset).
QCoro::Task<QString> proposedBillNumber(
    SettingsNotifier2* settings, QPointer<BillEditorSource> source, QString start, int tenant)
{
    // An unset width reads as 0, which here also means that the default has to be stored.
    int width = settings->getSetting<int>(billLengthKey, 0);
    if (width == 0) {
        OrderedTextMap change;
        change.insert(billLengthKey, QString::number(BillNumbering::defaultWidth));
        // Awaited outside the try below, so a failure to store the width ends the proposal without
        // a number, while a failed search for the newest bill still yields one.
        co_await settings->saveSettingsLocalServer(std::move(change));
        width = BillNumbering::defaultWidth;
    }
    // The fallback: it stays in place when no bill is found, when the source is gone or when the
    // search fails.
    QString last = std::move(start);
    QString condition = BillNumbering::latestBillCondition(tenant);
    try {
        // The source may have been destroyed while the settings were being saved, so it is tested
        // here, after that wait.
        if (source) {
            const std::optional<QString> newest
                = co_await source->latestBillNumber(std::move(condition));
            if (newest)
                last = *newest;
        }
    } catch (const std::exception& error) {
        AppLogger::error(latestNumberError + exceptionText(error));
    }
    co_return BillNumbering::incrementBillNo(last, width);
}

// An attempt that sends nothing: its editor has gone.
QCoro::Task<WriteAction::Outcome> noBillAttempt(WriteKey)
{
    co_return WriteAction::Outcome {};
}

// How a save of the bill ended for its action: stored whole, or as its first failure says; a
// part refused after the bill was stored refuses the attempt.
WriteAction::End billSaveEnd(const BillSaveOutcome& outcome)
{
    // Completeness is tested first, then the failure. What is left, an incomplete save without a
    // failure, counts as refused.
    if (outcome.complete())
        return WriteAction::End::confirmed;
    if (outcome.failure)
        return WriteAction::endOf(*outcome.failure);
    return WriteAction::End::refused;
}

} // namespace

// One run of an attempt: the request as it went, and how far it got.
struct BillEditDialog::BillAttemptRun
{
    // None until an attempt ran.
    std::optional<BillSaveRequest> request;
    // Written when a run ends. While a run is under way, it still tells how the one before it
    // went, though the request above is already the new one.
    BillSaveOutcome outcome;
};

// Takes everything by value, since the coroutine can outlive both the editor and the lambda that
// started it. The source and the editor are held as QPointers and tested before use.
QCoro::Task<WriteAction::Outcome> BillEditDialog::sendBillAttempt(QPointer<BillEditorSource> source,
    QPointer<BillEditDialog> editor, std::shared_ptr<BillAttemptRun> last, BillSaveRequest request,
    WriteKey key)
{
    // The key handed in for this sending replaces the one the request was built with, and the
    // run's record is made after that, so it shows the request as it went.
    request.key = std::move(key);
    last->request = request;
    if (!source) {
        last->outcome = BillSaveOutcome();
        // Without this, the shared run would still show the result of an earlier attempt beside
        // this request.
        last->outcome.failure = RequestFailure::fromText(QStringLiteral("bill editor gone"));
        co_return WriteAction::Outcome {};
    }
    last->outcome = co_await source->save(request);
    // The ids stored by this attempt go to the editor before the next attempt is built.
    if (editor)
        editor->_adoptStored(request, last->outcome);
    co_return WriteAction::Outcome { billSaveEnd(last->outcome), last->outcome.billId };
}

// The order matters: m_initial is made before the sections, which fill their fields from it, and
// the footer makes m_save and the total labels before EditorKeys and _renderTotals use them.
BillEditDialog::BillEditDialog(
    AppContainer* container, BillEditorSource* source, BillEditorInput input, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_input(std::move(input))
    , m_owner(BillOwner::of(*m_input.record))
    , m_stored(m_input.bill)
    , m_source(source)
    , m_closeQuestion(new UnsavedChangesQuestion(this,
          QStringLiteral("Fermer la facture sans enregistrer les modifications ?"),
          [this] { return m_changed; }))
{
    // What the open editor holds is typed work until it closes.
    m_work = new WorkEntry(
        container->unsavedWork(), EditorKind::bill,
        [this] { return unsavedBillLabel(m_name->text(), m_billNo->text()); }, this);
    m_work->setUnsaved(true);
    // Runs for a successful save as well as for a cancelled or confirmed close. After a save that
    // has ended m_saving is already false, so the message is for a close that overtakes its save.
    connect(this, &QDialog::finished, m_work, [this] {
        // Tells _tellSaveOutcome, which may still come, not to accept a dialog that is already
        // closed.
        m_closed = true;
        m_work->setUnsaved(false);
        // Closed during its save: the bill may be stored already; the save tells how it ends.
        if (m_saving)
            SaveUnderWay::tellClosedDuringSave(unsavedBillLabel(m_name->text(), m_billNo->text()));
    });
    const QDate today = QDate::currentDate();
    // Kept for the editor's life: it fills the fields now, and draft() later starts from it.
    m_initial = m_input.bill
        ? BillDraft::fromBill(*m_input.bill, today, m_input.isExpense, m_input.isQuote)
        : BillDraft::fresh(today, m_input.isExpense, m_input.isQuote);

    setWindowTitle(QStringLiteral("FACTURE : ") + m_input.record->getFullname());
    resize(1000, 860);
    // The content and its sections are made without a parent; the layouts and the scroll area take
    // ownership as they are added.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(_buildHeader());
    column->addWidget(_buildInfoSection());
    m_attachments = new BillAttachmentsPanel(m_initial.attachments);
    column->addWidget(m_attachments);
    m_lines = new BillLinesTable(m_source, m_initial.lines);
    column->addWidget(m_lines, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll, 1);
    outer->addWidget(_buildFooter());
    // Each result list floats over the form under its field: shown, it moves no field.
    FloatBelow::attach(m_party->results(), m_party->searchField());
    FloatBelow::attach(m_account->results(), m_account->field());

    // Ctrl+S saves from anywhere in the editor, as "ENREGISTRER" does.
    EditorKeys::install(this, m_save, [this] { return m_saving; });

    connect(m_attachments, &BillAttachmentsPanel::edited, this, &BillEditDialog::_markChanged);
    // Lines change the amounts, so they also refresh the totals; an attachment change just marks
    // the editor as changed.
    connect(m_lines, &BillLinesTable::edited, this, [this] {
        _markChanged();
        _renderTotals();
    });
    _renderTotals();
    // Comes last so that the widgets built above are in place. Attachment rows built later get the
    // look in their own panel.
    applyRecordLook(this);
}

BillEditDialog::~BillEditDialog() = default;

// The quote is tested first, so a quote shows as "SOUMISSION" even if it is also marked as an
// expense. The badge color in _buildHeader follows the same order.
QString BillEditDialog::kindBadge() const
{
    if (m_input.isQuote == 1)
        return QStringLiteral("SOUMISSION");
    return m_input.isExpense ? QStringLiteral("DÉPENSE") : QStringLiteral("VENTE");
}

QWidget* BillEditDialog::_buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    auto* title = new QLabel(QStringLiteral("FACTURE : ") + m_input.record->getFullname(), header);
    // The name is data: as plain text, characters such as "<" or "&" in it are shown and not read
    // as markup.
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    auto* badge = new QLabel(kindBadge(), header);
    const QColor color = m_input.isQuote == 1 ? FixedPalette::amber()
        : m_input.isExpense                   ? FixedPalette::orange()
                                              : FixedPalette::green();
    paintBillKindBadge(badge, color);
    row->addWidget(title, 1);
    row->addWidget(badge);
    return header;
}

QWidget* BillEditDialog::_buildInfoSection()
{
    auto* section = new QWidget;
    auto* grid = new QGridLayout(section);
    m_billNo = new EditField(QStringLiteral("N° Facture"), section);
    m_billNo->setText(m_initial.billno);
    m_party = new BillPartyPicker(m_source, m_initial, section, this);
    auto* searchColumn = new QVBoxLayout;
    searchColumn->addStretch();
    searchColumn->addWidget(m_party->searchField());
    m_date = new DateField(QStringLiteral("Date Facture"),
        QDate::fromString(m_initial.dateBilled, QStringLiteral("yyyy-MM-dd")), section);
    m_date->setRange(QDate(2020, 1, 1), QDate(2100, 1, 1));
    m_name = new EditField(QStringLiteral("Nom de la facture"), section);
    m_name->setText(m_initial.name);
    m_account = new BillAccountPicker(m_source, m_initial.account, section, this);
    m_paid = new QCheckBox(QStringLiteral("Payé"), section);
    m_paid->setChecked(m_initial.paid);

    grid->addWidget(m_billNo, 0, 0);
    grid->addWidget(m_party->kindBox(), 0, 1);
    grid->addLayout(searchColumn, 0, 2);
    grid->addWidget(m_party->nameField(), 1, 0);
    grid->addWidget(m_party->phoneField(), 1, 1);
    grid->addWidget(m_party->emailField(), 1, 2);
    grid->addWidget(m_party->addressField(), 2, 0, 1, 2);
    grid->addWidget(m_date, 2, 2);
    grid->addWidget(m_name, 3, 0);
    grid->addWidget(m_account->field(), 3, 1);
    grid->addWidget(m_paid, 3, 2, Qt::AlignBottom);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    // The signals are connected after the fields have their initial values, so filling the form
    // does not count as a change.
    for (EditField* field : { m_billNo, m_name })
        connect(field, &EditField::edited, this, &BillEditDialog::_markChanged);
    connect(m_party, &BillPartyPicker::edited, this, &BillEditDialog::_markChanged);
    connect(m_account, &BillAccountPicker::edited, this, &BillEditDialog::_markChanged);
    connect(m_paid, &QCheckBox::toggled, this, &BillEditDialog::_markChanged);
    connect(m_date, &DateField::dateChanged, this, &BillEditDialog::_markChanged);
    return section;
}

QWidget* BillEditDialog::_buildFooter()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    auto* cancel = new QPushButton(QStringLiteral("ANNULER"), footer);
    m_save = new QPushButton(QStringLiteral("ENREGISTRER"), footer);
    m_save->setDefault(true);
    // A child of the button, so that it is drawn over it and placed in the button's own
    // coordinates.
    m_saveRing = new BusyIndicator(m_save);
    m_saveRing->setFixedSize(20, 20);
    m_saveRing->hide();
    auto* totals = new QVBoxLayout;
    m_subtotal = new QLabel(footer);
    m_tps = new QLabel(footer);
    m_tvh = new QLabel(footer);
    m_total = new QLabel(footer);
    QFont bold = m_total->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_total->setFont(bold);
    for (QLabel* label : { m_subtotal, m_tps, m_tvh, m_total }) {
        label->setAlignment(Qt::AlignRight);
        totals->addWidget(label);
    }
    row->addWidget(cancel);
    row->addWidget(m_save);
    row->addStretch();
    row->addLayout(totals);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &BillEditDialog::_saveBill);
    return footer;
}

BillDraft BillEditDialog::draft() const
{
    // Starting from the draft the editor opened with keeps what no widget here edits, such as
    // isExpense and isQuote. The party picker fills in its own part.
    BillDraft draft = m_initial;
    draft.billno = m_billNo->text();
    draft.name = m_name->text();
    draft.dateBilled = m_date->text();
    m_party->fillDraft(draft);
    draft.account = m_account->account();
    draft.paid = m_paid->isChecked();
    draft.lines = m_lines->lines();
    draft.attachments = m_attachments->attachments();
    return draft;
}

// An id that is missing, 0 or negative counts as not stored, in keeping with toBill, which sends 0
// for a new bill.
std::optional<int> BillEditDialog::billId() const
{
    if (!m_stored || m_stored->id.value_or(0) <= 0)
        return std::nullopt;
    return m_stored->id;
}

QTableWidget* BillEditDialog::lineTable() const
{
    return m_lines->table();
}

QPushButton* BillEditDialog::addLineButton() const
{
    return m_lines->addButton();
}

QPushButton* BillEditDialog::addAttachmentButton() const
{
    return m_attachments->addButton();
}

QList<QPushButton*> BillEditDialog::attachmentPreviewButtons() const
{
    return m_attachments->previewButtons();
}

QList<QPushButton*> BillEditDialog::attachmentRemoveButtons() const
{
    return m_attachments->removeButtons();
}

QString BillEditDialog::subtotalText() const
{
    return m_subtotal->text();
}

QString BillEditDialog::totalText() const
{
    return m_total->text();
}

void BillEditDialog::removeLine(int index)
{
    m_lines->removeLine(index);
}

// Nothing in these methods clears the mark, so after a failed save the close question still comes.
void BillEditDialog::_markChanged()
{
    m_changed = true;
}

void BillEditDialog::_renderTotals()
{
    // The same calculation over the same lines as in _makeAttempt, so the totals shown are those
    // that a save sends.
    const BillTotals totals = BillTotals::of(m_lines->lines());
    m_subtotal->setText(QStringLiteral("Sous-total : ") + moneyText(totals.subtotal));
    m_tps->setText(QStringLiteral("TPS (5%) : ") + moneyText(totals.tps));
    m_tvh->setText(QStringLiteral("TVH (9.975%) : ") + moneyText(totals.tvh));
    m_total->setText(QStringLiteral("TOTAL : ") + moneyText(totals.total));
}

void BillEditDialog::_renderSaving()
{
    m_save->setEnabled(!m_saving);
    m_save->setText(m_saving ? QString() : QStringLiteral("ENREGISTRER"));
    // Placed at the start of each save, when the button has its laid-out size. On a button of 120
    // by 30, the ring of 20 by 20 goes to (120 - 20) / 2 = 50 and (30 - 20) / 2 = 5.
    if (m_saving)
        m_saveRing->move((m_save->width() - m_saveRing->width()) / 2,
            (m_save->height() - m_saveRing->height()) / 2);
    m_saveRing->setVisible(m_saving);
}

// A dialog can be shown more than once, so the flag keeps a second showing from asking again and
// replacing the number in the field. An existing bill keeps its own number.
void BillEditDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_proposalStarted || m_input.bill)
        return;
    m_proposalStarted = true;
    _initNextBillNumber();
}

void BillEditDialog::_initNextBillNumber()
{
    runFor(
        this,
        proposedBillNumber(m_container->appSettingsProvider(), m_source, m_input.startValue,
            m_container->tenant()),
        [this](const QString& number) { m_billNo->setText(number); },
        QStringLiteral("Numéro de facture"));
}

// Sends the bill through the write of m_work, which calls `make` for the attempt. The button and
// Ctrl+S lead here; m_saving turns away a second call until _tellSaveOutcome lowers it.
void BillEditDialog::_saveBill()
{
    if (m_saving)
        return;
    m_saving = true;
    _renderSaving();
    // Shared by every attempt of the editor: an earlier attempt sent again tells its run here.
    if (!m_lastRun)
        m_lastRun = std::make_shared<BillAttemptRun>();
    // The lambdas hold their own share of the run, so it stays valid even if the editor is
    // destroyed before the reply.
    const std::shared_ptr<BillAttemptRun> last = m_lastRun;
    const QPointer<BillEditDialog> editor(this);
    // Built only when it is sent: after an earlier attempt without a reply has been answered,
    // whose stored ids the editor has taken in.
    const WriteAction::MakeAttempt make = [editor, last](std::optional<int> earlierId) {
        // With the editor gone there is no draft to read, so the write gets an attempt that does
        // nothing.
        if (!editor)
            return WriteAction::Attempt(noBillAttempt);
        return editor->_makeAttempt(earlierId, last, editor);
    };
    runFor(
        this, m_work->write().send(make),
        [this, last](const WriteAction::Outcome& outcome) { _tellSaveOutcome(*last, outcome); },
        QStringLiteral("Enregistrement de facture"));
}

// Freezes the form into a request and returns the function that sends it. That function holds the
// request by value, so calling it again sends the same bill, lines and times, whatever was typed
// since.
WriteAction::Attempt BillEditDialog::_makeAttempt(std::optional<int> earlierId,
    std::shared_ptr<BillAttemptRun> last, QPointer<BillEditDialog> editor)
{
    // An earlier attempt stored the bill, but the editor has no id for it yet. Taking the id in
    // makes this attempt update that bill instead of creating a second one: with earlierId 52,
    // toBill sends id 52 and not 0.
    if (earlierId && !billId()) {
        m_stored = m_stored.value_or(Bill());
        m_stored->id = earlierId;
    }
    const BillDraft current = draft();
    // One time for the whole request, so the bill's update time and the request's own time agree.
    const QDateTime now = QDateTime::currentDateTime();
    BillSaveRequest request { current.toBill(m_stored, m_owner, BillTotals::of(current.lines),
                                  m_container->tenant(), m_container->userId(), now),
        current.lines, m_lines->removedLines(), current.attachments,
        m_attachments->removedAttachments(), m_work->write().key(), now };
    const QPointer<BillEditorSource> source(m_source);
    return [source, editor, last, request](WriteKey key) {
        return sendBillAttempt(source, editor, last, request, std::move(key));
    };
}

// Merges the ids into the lists as they are now, not as they were sent: saving disables just the
// save button, so the user may have gone on editing lines or attachments, and putting the sent
// lists back would lose that work.
void BillEditDialog::_adoptStored(const BillSaveRequest& sent, const BillSaveOutcome& outcome)
{
    m_lines->adoptSaved(BillStoredIds::lines(m_lines->lines(), outcome.lines),
        BillStoredIds::removedLines(
            m_lines->removedLines(), sent.removedLines, outcome.removedLines));
    m_attachments->adoptSaved(
        BillStoredIds::attachments(m_attachments->attachments(), outcome.attachments),
        BillStoredIds::removedAttachments(m_attachments->removedAttachments(),
            sent.removedAttachments, outcome.removedAttachments));
    // The lines and attachments have been merged by now; without a bill id there is no stored bill
    // to remember or to announce.
    if (!outcome.billId)
        return;
    // Happens on the first store of a new bill. Keeping the sent bill gives later attempts its
    // creation time along with its id; a bill that already had an id leaves m_stored alone.
    if (!billId()) {
        m_stored = sent.bill;
        m_stored->id = outcome.billId;
    }
    // The billing tab reads the bills again.
    emit saved();
}

void BillEditDialog::_tellSaveOutcome(
    const BillAttemptRun& last, const WriteAction::Outcome& outcome)
{
    // Must come before accept() below: accept() emits finished, whose handler would otherwise take
    // m_saving to mean a close during the save.
    m_saving = false;
    _renderSaving();
    // The messages name the bill as it was sent, since the fields may have changed during the
    // save.
    const Bill sent = last.request ? last.request->bill : Bill();
    // Both are needed: the write must be confirmed, and the last recorded run must have stored the
    // parts of the bill as well.
    if (outcome.end == WriteAction::End::confirmed && last.outcome.complete()) {
        // Saved after all: a refusal of the ended session no longer lists it.
        m_container->failureReporter()->resolved(unsavedBillLabel(sent));
        Helper::showToaster(
            ToasterColor::green, QStringLiteral("Facture et documents enregistrés"));
        // If the user closed the editor during the save, the toast is enough.
        if (!m_closed)
            QDialog::accept();
        return;
    }
    // An attempt can end incomplete without a failure of its own, so a general text stands in for
    // it.
    RequestFailure failure = last.outcome.failure.value_or(
        RequestFailure::fromText(QStringLiteral("Sauvegarde de facture incomplète")));
    // The write was refused because of the session while the recorded failure says something else,
    // or nothing. It is replaced so that the report treats it as an ended session.
    if (outcome.end == WriteAction::End::sessionRefused && !failure.endsSession())
        failure = RequestFailure::fromText(QStringLiteral("Session expirée (401)"));
    AppLogger::error(QStringLiteral("Erreur sauvegarde facture : ") + failure.logText());
    // When some parts were not saved, the heading lists them, joined by commas.
    const QString heading = last.outcome.unsaved.isEmpty()
        ? QStringLiteral("Erreur sauvegarde :")
        : QStringLiteral("Erreur sauvegarde : non enregistré : ")
            + last.outcome.unsaved.join(QStringLiteral(", "));
    m_container->failureReporter()->report(failure, heading, unsavedBillLabel(sent));
    // The server may have stored the bill: the billing tab reads the bills again.
    if (m_work->write().isUnconfirmed() || failure.storedAlready())
        emit saved();
    // The 409 is read as a taken number just when the outcome has no bill id; with an id, the bill
    // itself got through.
    if (!last.outcome.billId && failure.status() == takenNumberStatus)
        _proposeFreeNumber(sent.billno.value_or(QString()));
}

void BillEditDialog::_proposeFreeNumber(const QString& taken)
{
    const int width = m_container->appSettingsProvider()->getSetting<int>(billLengthKey, 0);
    // Passing billId() keeps an edited bill from being counted as the holder of its own number.
    runFor(
        this, firstFreeBillNumber(m_source, m_container->tenant(), taken, width, billId()),
        [this, taken](const std::optional<QString>& free) {
            // The search takes time, so the field is looked at again: a number typed meanwhile
            // stays. The text is trimmed because `taken` comes from the sent bill, whose number
            // toBill trimmed.
            if (free && m_billNo->text().trimmed() == taken)
                m_billNo->setText(*free);
        },
        QStringLiteral("Numéro de facture libre"));
}

// Reached by "ANNULER", by Escape and by the window's close button. During a save the dialog
// closes without the question, as the typed work is already on its way, and the finished handler
// tells the user about the save. Otherwise m_closeQuestion decides, asking if m_changed is set.
void BillEditDialog::reject()
{
    if (m_saving) {
        QDialog::reject();
        return;
    }
    m_closeQuestion->closeOrAsk();
}
