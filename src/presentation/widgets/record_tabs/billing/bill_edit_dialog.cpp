#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/record_look.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/decimal_text.h"
#include "data/models/json_readers.h"
#include "data/models/ordered_text_map.h"
#include "data/platform/file_picker.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/bill_save_service.h"
#include "data/services/detached_task.h"
#include "data/services/entity_api_service.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/search_field.h"
#include "presentation/widgets/record_tabs/billing/attachment_preview_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_line_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_numbering.h"
#include "presentation/widgets/record_tabs/billing/bill_totals.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "utils/helper.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

const QString billLengthKey = QStringLiteral("bill.length");
const QString latestNumberError
    = QStringLiteral("Erreur lors de la récupération du dernier numéro de facture : ");

QString accountSearchCondition(QString text)
{
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString like = QStringLiteral(" LIKE '%") + text + QStringLiteral("%'");
    return QStringLiteral("(account") + like + QStringLiteral(" OR description_fr") + like
        + QStringLiteral(" OR description_en") + like + QStringLiteral(" OR description_es") + like
        + QStringLiteral(") AND is_deleted = 0");
}

QLabel* billSectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* billIconButton(AppIcon::Glyph glyph, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(AppIcon::icon(glyph, Qt::white));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFlat(true);
    return button;
}

void paintBillKindBadge(QLabel* badge, const QColor& color)
{
    QPalette palette = badge->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::WindowText, Qt::black);
    badge->setPalette(palette);
    badge->setAutoFillBackground(true);
    badge->setContentsMargins(8, 2, 8, 2);
    QFont font = badge->font();
    font.setBold(true);
    badge->setFont(font);
}

} // namespace

BillEditDialog::BillEditDialog(AppContainer* container, BillEditorInput input, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_input(std::move(input))
    , m_owner(BillOwner::of(*m_input.record))
    , m_stored(m_input.bill)
    , m_saver(new BillSaveService(container->apiServiceProvider(), container, this))
{
    const QDate today = QDate::currentDate();
    m_initial = m_input.bill
        ? BillDraft::fromBill(*m_input.bill, today, m_input.isExpense, m_input.isQuote)
        : BillDraft::fresh(today, m_input.isExpense, m_input.isQuote);
    m_lineItems = m_initial.lines;
    m_attachments = m_initial.attachments;

    setWindowTitle(QStringLiteral("FACTURE : ") + m_input.record->getFullname());
    resize(1000, 860);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(_buildHeader());
    column->addWidget(_buildInfoSection());
    column->addWidget(_buildDocumentsSection());
    column->addWidget(_buildItemsSection(), 1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll, 1);
    outer->addWidget(_buildFooter());

    _renderAttachments();
    _renderLines();
    applyRecordLook(this);
}

BillEditDialog::~BillEditDialog() = default;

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
    m_otherPartyKind = new ChoiceBox(QStringLiteral("Type Ressource"), section);
    m_otherPartyKind->setItems({ { QStringLiteral("Compagnie"), QStringLiteral("company") },
                                   { QStringLiteral("Client"), QStringLiteral("person") } },
        m_initial.otherPartyKind);
    m_entitySearch = new SearchField(QStringLiteral("Rechercher une entité..."), section);
    m_entityResults = new QListWidget(section);
    m_entityResults->setMaximumHeight(200);
    m_entityResults->hide();
    auto* searchColumn = new QVBoxLayout;
    searchColumn->addStretch();
    searchColumn->addWidget(m_entitySearch);

    m_customerName = new EditField(QStringLiteral("Nom"), section);
    m_customerName->setText(m_initial.customerName);
    m_customerPhone = new EditField(QStringLiteral("Téléphone"), section);
    m_customerPhone->setText(m_initial.customerPhone);
    m_customerEmail = new EditField(QStringLiteral("Courriel"), section);
    m_customerEmail->setText(m_initial.customerEmail);
    m_customerAddress = new EditField(QStringLiteral("Adresse"), section);
    m_customerAddress->setText(m_initial.customerAddress);
    m_date = new DateField(QStringLiteral("Date Facture"),
        QDate::fromString(m_initial.dateBilled, QStringLiteral("yyyy-MM-dd")), section);
    m_date->setRange(QDate(2020, 1, 1), QDate(2100, 1, 1));
    m_name = new EditField(QStringLiteral("Nom de la facture"), section);
    m_name->setText(m_initial.name);
    m_account = new EditField(QStringLiteral("Compte Comptable"), section);
    m_account->setText(m_initial.account);
    m_account->lineEdit()->setPlaceholderText(QStringLiteral("Saisir 3 lettres..."));
    m_accountResults = new QListWidget(section);
    m_accountResults->setMaximumHeight(200);
    m_accountResults->hide();
    m_paid = new QCheckBox(QStringLiteral("Payé"), section);
    m_paid->setChecked(m_initial.paid);

    // Each result list has a row of its own under its field: shown, it makes no other field of
    // its row taller, so that no caption drifts away from its field.
    grid->addWidget(m_billNo, 0, 0);
    grid->addWidget(m_otherPartyKind, 0, 1);
    grid->addLayout(searchColumn, 0, 2);
    grid->addWidget(m_entityResults, 1, 2);
    grid->addWidget(m_customerName, 2, 0);
    grid->addWidget(m_customerPhone, 2, 1);
    grid->addWidget(m_customerEmail, 2, 2);
    grid->addWidget(m_customerAddress, 3, 0, 1, 2);
    grid->addWidget(m_date, 3, 2);
    grid->addWidget(m_name, 4, 0);
    grid->addWidget(m_account, 4, 1);
    grid->addWidget(m_paid, 4, 2, Qt::AlignBottom);
    grid->addWidget(m_accountResults, 5, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    for (EditField* field :
        { m_billNo, m_customerName, m_customerPhone, m_customerEmail, m_customerAddress, m_name })
        connect(field, &EditField::edited, this, &BillEditDialog::_markChanged);
    connect(m_account, &EditField::edited, this, [this](const QString& text) {
        _markChanged();
        runDetached(performAccountSearch(text), QStringLiteral("Recherche de compte"));
    });
    connect(m_otherPartyKind, &ChoiceBox::chosen, this, &BillEditDialog::_markChanged);
    connect(m_paid, &QCheckBox::toggled, this, &BillEditDialog::_markChanged);
    connect(m_date, &DateField::dateChanged, this, &BillEditDialog::_markChanged);
    connect(m_entitySearch->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        runDetached(performSearch(text), QStringLiteral("Recherche d'entité"));
    });
    connect(m_entityResults, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { selectEntity(m_entityResults->row(item)); });
    connect(m_accountResults, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { selectAccount(m_accountResults->row(item)); });
    return section;
}

QWidget* BillEditDialog::_buildDocumentsSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(billSectionTitle(QStringLiteral("DOCUMENTS JOINTS"), section));
    m_addAttachment
        = billIconButton(AppIcon::Glyph::attach, QStringLiteral("Ajouter un document"), section);
    titleRow->addWidget(m_addAttachment);
    titleRow->addStretch();
    column->addLayout(titleRow);
    m_attachmentRows = new QVBoxLayout;
    column->addLayout(m_attachmentRows);
    connect(m_addAttachment, &QPushButton::clicked, this,
        [this] { runDetached(pickDocument(), QStringLiteral("Pièce jointe")); });
    return section;
}

QWidget* BillEditDialog::_buildItemsSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(billSectionTitle(QStringLiteral("PRODUITS ET SERVICES"), section));
    m_addLine = billIconButton(AppIcon::Glyph::add, QStringLiteral("Ajouter un produit"), section);
    titleRow->addWidget(m_addLine);
    titleRow->addStretch();
    column->addLayout(titleRow);
    m_lines = new QTableWidget(0, 7, section);
    m_lines->setHorizontalHeaderLabels({ QStringLiteral("Produit"), QStringLiteral("Description"),
        QStringLiteral("Qté"), QStringLiteral("Prix (HT)"), QStringLiteral("Taxes"),
        QStringLiteral("Total"), QString() });
    m_lines->verticalHeader()->hide();
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->setSelectionMode(QAbstractItemView::NoSelection);
    m_lines->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_lines->setMinimumHeight(180);
    column->addWidget(m_lines, 1);
    connect(m_addLine, &QPushButton::clicked, this,
        [this] { runDetached(showAddItemDialog(), QStringLiteral("Ajout de ligne")); });
    return section;
}

QWidget* BillEditDialog::_buildFooter()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    m_cancel = new QPushButton(QStringLiteral("ANNULER"), footer);
    m_save = new QPushButton(QStringLiteral("ENREGISTRER"), footer);
    m_save->setDefault(true);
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
    row->addWidget(m_cancel);
    row->addWidget(m_save);
    row->addStretch();
    row->addLayout(totals);
    connect(m_cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(m_save, &QPushButton::clicked, this,
        [this] { runDetached(saveBill(), QStringLiteral("Enregistrement de facture")); });
    return footer;
}

BillDraft BillEditDialog::draft() const
{
    BillDraft draft = m_initial;
    draft.billno = m_billNo->text();
    draft.name = m_name->text();
    draft.dateBilled = m_date->text();
    draft.customerName = m_customerName->text();
    draft.customerPhone = m_customerPhone->text();
    draft.customerEmail = m_customerEmail->text();
    draft.customerAddress = m_customerAddress->text();
    draft.account = m_account->text();
    draft.otherPartyKind = m_otherPartyKind->selectedValue().toString();
    draft.paid = m_paid->isChecked();
    draft.lines = m_lineItems;
    draft.attachments = m_attachments;
    return draft;
}

std::optional<int> BillEditDialog::billId() const
{
    if (!m_stored || m_stored->id.value_or(0) <= 0)
        return std::nullopt;
    return m_stored->id;
}

QString BillEditDialog::subtotalText() const
{
    return m_subtotal->text();
}

QString BillEditDialog::tpsText() const
{
    return m_tps->text();
}

QString BillEditDialog::tvhText() const
{
    return m_tvh->text();
}

QString BillEditDialog::totalText() const
{
    return m_total->text();
}

void BillEditDialog::_markChanged()
{
    m_changed = true;
}

void BillEditDialog::_renderLines()
{
    m_lines->setRowCount(0);
    m_lines->setRowCount(static_cast<int>(m_lineItems.size()));
    for (int row = 0; row < m_lineItems.size(); ++row)
        _fillLineRow(row);
    _renderTotals();
}

void BillEditDialog::_fillLineRow(int row)
{
    const BillItem& line = m_lineItems.at(row);
    auto* name = new QTableWidgetItem(line.name);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    // The columns cut long texts: their tooltips hold them whole, as plain text.
    name->setToolTip(Qt::convertFromPlainText(line.name));
    m_lines->setItem(row, 0, name);
    if (line.unreadable) {
        _fillUnreadableLineRow(row);
    } else {
        auto* description = new QTableWidgetItem(line.description);
        description->setToolTip(Qt::convertFromPlainText(line.description));
        m_lines->setItem(row, 1, description);
        m_lines->setItem(row, 2, new QTableWidgetItem(decimalText(line.quantity)));
        m_lines->setItem(row, 3, new QTableWidgetItem(moneyText(line.unitPrice)));
        auto* taxes = new QTableWidgetItem;
        taxes->setFlags(Qt::ItemIsEnabled);
        taxes->setCheckState(line.taxable ? Qt::Checked : Qt::Unchecked);
        m_lines->setItem(row, 4, taxes);
        m_lines->setItem(row, 5, new QTableWidgetItem(moneyText(line.amount())));
    }
    auto* remove = new QPushButton;
    remove->setIcon(AppIcon::icon(AppIcon::Glyph::deleteBin, FixedPalette::redAccent()));
    remove->setToolTip(QStringLiteral("Supprimer"));
    remove->setFlat(true);
    // Rows move up when a line above is removed: the button finds its row when clicked.
    connect(
        remove, &QPushButton::clicked, this, [this, remove] { removeLine(_lineRowOf(remove)); });
    m_lines->setCellWidget(row, 6, remove);
    applyRecordLook(remove);
}

void BillEditDialog::_fillUnreadableLineRow(int row)
{
    auto* description = new QTableWidgetItem(QStringLiteral("Ligne illisible"));
    description->setToolTip(QStringLiteral("Cette ligne ne peut pas être lue : elle est exclue des "
                                           "totaux et n'est pas modifiée à l'enregistrement."));
    description->setForeground(FixedPalette::redAccent());
    m_lines->setItem(row, 1, description);
    for (int column = 2; column <= 5; ++column)
        m_lines->setItem(row, column, new QTableWidgetItem(QStringLiteral("—")));
}

int BillEditDialog::_lineRowOf(const QWidget* removeButton) const
{
    for (int row = 0; row < m_lines->rowCount(); ++row) {
        if (m_lines->cellWidget(row, 6) == removeButton)
            return row;
    }
    return -1;
}

void BillEditDialog::_renderTotals()
{
    const BillTotals totals = BillTotals::of(m_lineItems);
    m_subtotal->setText(QStringLiteral("Sous-total : ") + moneyText(totals.subtotal));
    m_tps->setText(QStringLiteral("TPS (5%) : ") + moneyText(totals.tps));
    m_tvh->setText(QStringLiteral("TVH (9.975%) : ") + moneyText(totals.tvh));
    m_total->setText(QStringLiteral("TOTAL : ") + moneyText(totals.total));
}

void BillEditDialog::_renderAttachments()
{
    while (QLayoutItem* item = m_attachmentRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_attachmentPreviews.clear();
    m_attachmentRemoves.clear();
    for (int index = 0; index < m_attachments.size(); ++index) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* preview = new QPushButton(
            m_attachments.at(index).name + QStringLiteral("  —  Cliquez pour prévisualiser"), row);
        preview->setFlat(true);
        preview->setStyleSheet(QStringLiteral("text-align: left"));
        auto* remove = new QPushButton(row);
        remove->setIcon(AppIcon::icon(AppIcon::Glyph::deleteBin, FixedPalette::redAccent()));
        remove->setToolTip(QStringLiteral("Supprimer"));
        remove->setFlat(true);
        layout->addWidget(preview, 1);
        layout->addWidget(remove);
        connect(preview, &QPushButton::clicked, this, [this, index] { viewDocument(index); });
        connect(remove, &QPushButton::clicked, this, [this, index] { removeAttachment(index); });
        m_attachmentPreviews.append(preview);
        m_attachmentRemoves.append(remove);
        m_attachmentRows->addWidget(row);
    }
    applyRecordLook(this);
}

void BillEditDialog::_renderSaving()
{
    m_save->setEnabled(!m_saving);
    m_save->setText(m_saving ? QString() : QStringLiteral("ENREGISTRER"));
    if (m_saving)
        m_saveRing->move((m_save->width() - m_saveRing->width()) / 2,
            (m_save->height() - m_saveRing->height()) / 2);
    m_saveRing->setVisible(m_saving);
}

void BillEditDialog::removeLine(int index)
{
    if (index < 0 || index >= m_lineItems.size())
        return;
    const BillItem line = m_lineItems.takeAt(index);
    if (line.id)
        m_removedLines.append(line);
    _markChanged();
    m_lines->removeRow(index);
    _renderTotals();
}

void BillEditDialog::removeAttachment(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    const BillAttachment attachment = m_attachments.takeAt(index);
    if (attachment.storedId)
        m_removedAttachments.append(attachment);
    _markChanged();
    _renderAttachments();
}

QCoro::Task<> BillEditDialog::showAddItemDialog()
{
    const QPointer<BillEditDialog> alive(this);
    auto* dialog = new BillLineDialog(m_container->apiServiceProvider(), this);
    const QPointer<BillLineDialog> lineDialog(dialog);
    const int result = co_await openAndAwaitResult(dialog);
    if (!alive || !lineDialog || result != QDialog::Accepted)
        co_return;
    m_lineItems.append(lineDialog->line());
    _markChanged();
    const int row = m_lines->rowCount();
    m_lines->insertRow(row);
    _fillLineRow(row);
    _renderTotals();
}

QCoro::Task<> BillEditDialog::pickDocument()
{
    const QPointer<BillEditDialog> alive(this);
    try {
        FilePicker* picker = FilePicker::instance();
        if (!picker)
            throw AppException(QStringLiteral("Aucun sélecteur de fichiers"));
        const std::optional<PickedFile> picked
            = co_await picker->pickFile(FilePicker::Kind::anyFile);
        if (!alive || !picked || picked->content.isEmpty())
            co_return;
        BillAttachment attachment;
        attachment.name = picked->name;
        attachment.content = picked->content;
        m_attachments.append(attachment);
        _markChanged();
        _renderAttachments();
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur sélection fichier : ") + exceptionText(error));
        Helper::showToaster(ToasterColor::red, QStringLiteral("Erreur sélection fichier"));
    }
}

void BillEditDialog::viewDocument(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    const BillAttachment& attachment = m_attachments.at(index);
    if (attachment.content.isEmpty()) {
        Helper::showToaster(ToasterColor::orange,
            QStringLiteral("Le contenu du document est vide ou inaccessible."));
        return;
    }
    auto* preview = new AttachmentPreviewDialog(attachment.name, attachment.content, this);
    runDetached(
        [](QDialog* dialog) -> QCoro::Task<> { co_await openAndAwaitResult(dialog); }(preview),
        QStringLiteral("Aperçu"));
}

QCoro::Task<> BillEditDialog::performSearch(QString text)
{
    if (text.size() <= 2)
        co_return;
    const QPointer<BillEditDialog> alive(this);
    const QString kind = m_otherPartyKind->selectedValue().toString() == QLatin1String("company")
        ? QStringLiteral("company")
        : QStringLiteral("person");
    try {
        QList<std::shared_ptr<Entity>> found
            = co_await m_container->records()->entityApiServiceProvider()->searchEntity(text, kind);
        if (!alive)
            co_return;
        m_entities = std::move(found);
        m_entityResults->clear();
        for (const auto& entity : std::as_const(m_entities))
            m_entityResults->addItem(entity->getFullname());
        m_entityResults->setVisible(!m_entities.isEmpty());
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Search error: ") + exceptionText(error));
    }
}

void BillEditDialog::selectEntity(int index)
{
    if (index < 0 || index >= m_entities.size())
        return;
    const Entity& entity = *m_entities.at(index);
    if (const auto* contact = dynamic_cast<const Contact*>(&entity)) {
        m_customerName->setText(contact->getFullname());
        m_customerPhone->setText(contact->phone.value_or(QString()));
        m_customerEmail->setText(contact->email.value_or(QString()));
        m_customerAddress->setText(contact->street.value_or(QString()) + QStringLiteral(", ")
            + contact->city.value_or(QString()));
    } else if (const auto* company = dynamic_cast<const Company*>(&entity)) {
        m_customerName->setText(company->name.value_or(QString()));
        m_customerPhone->setText(company->phone.value_or(QString()));
        m_customerEmail->setText(company->email.value_or(QString()));
        m_customerAddress->setText(QStringList { company->street.value_or(QString()),
            company->postalCode.value_or(QString()), company->city.value_or(QString()) }
                                       .join(QStringLiteral(", ")));
    }
    m_entities.clear();
    m_entityResults->clear();
    m_entityResults->hide();
    m_entitySearch->lineEdit()->clear();
    _markChanged();
}

QCoro::Task<> BillEditDialog::performAccountSearch(QString text)
{
    if (text.size() <= 2) {
        m_accounts.clear();
        m_accountResults->clear();
        m_accountResults->hide();
        co_return;
    }
    const QPointer<BillEditDialog> alive(this);
    try {
        std::vector<Json> rows;
        const auto asRow = [](const Json& row) { return std::optional<Json>(row); };
        for (Json& row : co_await m_container->apiServiceProvider()->getListObject<Json>(
                 QStringLiteral("account.account"), accountSearchCondition(text), asRow))
            rows.push_back(std::move(row));
        if (!alive)
            co_return;
        m_accounts = std::move(rows);
        m_accountResults->clear();
        for (const Json& row : m_accounts)
            m_accountResults->addItem(JsonRead::textForm(row.value("account", Json()))
                + QStringLiteral(" - ") + JsonRead::textOr(row, "description_fr", QString()));
        m_accountResults->setVisible(!m_accounts.empty());
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Account search error: ") + exceptionText(error));
    }
}

void BillEditDialog::selectAccount(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_accounts.size())
        return;
    m_account->setText(JsonRead::textForm(
        m_accounts.at(static_cast<std::size_t>(index)).value("account", Json())));
    m_accounts.clear();
    m_accountResults->clear();
    m_accountResults->hide();
    _markChanged();
}

void BillEditDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_proposalStarted || m_input.bill)
        return;
    m_proposalStarted = true;
    runDetached(initNextBillNumber(), QStringLiteral("Numéro de facture"));
}

QCoro::Task<> BillEditDialog::initNextBillNumber()
{
    const QPointer<BillEditDialog> alive(this);
    SettingsNotifier2* settings = m_container->appSettingsProvider();
    ApiService* api = m_container->apiServiceProvider();
    int width = settings->getSetting<int>(billLengthKey, 0);
    if (width == 0) {
        OrderedTextMap change;
        change.insert(billLengthKey, QString::number(BillNumbering::defaultWidth));
        co_await settings->saveSettingsLocalServer(std::move(change));
        if (!alive)
            co_return;
        width = BillNumbering::defaultWidth;
    }
    QString last = m_input.startValue;
    QString table = QStringLiteral("account.bill");
    QString condition = BillNumbering::latestBillCondition(m_container->tenant());
    try {
        const auto billnoOf = [](const Json& row) { return JsonRead::optionalText(row, "billno"); };
        const QList<QString> newest = co_await api->getListObject<QString>(
            std::move(table), std::move(condition), billnoOf, 1);
        if (!newest.isEmpty())
            last = newest.first();
    } catch (const std::exception& error) {
        AppLogger::error(latestNumberError + exceptionText(error));
    }
    if (!alive)
        co_return;
    m_billNo->setText(BillNumbering::incrementBillNo(last, width));
}

QCoro::Task<> BillEditDialog::saveBill()
{
    if (m_saving)
        co_return;
    const QPointer<BillEditDialog> alive(this);
    m_saving = true;
    _renderSaving();
    const BillDraft current = draft();
    BillSaveRequest request { current.toBill(m_stored, m_owner, BillTotals::of(current.lines),
                                  m_container->tenant(), m_container->userId(),
                                  QDateTime::currentDateTime()),
        current.lines, m_removedLines, current.attachments, m_removedAttachments };
    Bill sent = request.bill;
    BillSaveOutcome outcome = co_await m_saver->save(std::move(request));
    if (!alive)
        co_return;
    m_saving = false;
    _renderSaving();
    m_lineItems = outcome.lines;
    m_removedLines = outcome.removedLines;
    m_attachments = outcome.attachments;
    m_removedAttachments = outcome.removedAttachments;
    if (outcome.billId) {
        sent.id = outcome.billId;
        m_stored = sent;
        emit saved();
    }
    if (outcome.error) {
        Helper::showToaster(
            ToasterColor::red, QStringLiteral("Erreur sauvegarde : ") + *outcome.error);
    } else if (!outcome.complete()) {
        Helper::showToaster(ToasterColor::red,
            QStringLiteral("Erreur sauvegarde : non enregistré : ")
                + outcome.unsaved.join(QStringLiteral(", ")));
    } else {
        Helper::showToaster(
            ToasterColor::green, QStringLiteral("Facture et documents enregistrés"));
        QDialog::accept();
    }
}

void BillEditDialog::reject()
{
    if (!m_changed) {
        QDialog::reject();
        return;
    }
    if (!m_askingToClose)
        runDetached(_confirmClose(), QStringLiteral("Fermeture de facture"));
}

QCoro::Task<> BillEditDialog::_confirmClose()
{
    const QPointer<BillEditDialog> alive(this);
    m_askingToClose = true;
    const bool discard = co_await DialogHelper::showConfirmationDialog(this,
        QStringLiteral("Modifications non enregistrées"),
        QStringLiteral("Fermer la facture sans enregistrer les modifications ?"),
        QStringLiteral("Fermer"), FixedPalette::amber());
    if (!alive)
        co_return;
    m_askingToClose = false;
    if (discard)
        QDialog::reject();
}
