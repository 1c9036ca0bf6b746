/*
 * Builds the entry form for one kind of record, checks what is typed and hands the main row to a
 * QuickEntityCreation, which also holds the pending extra information and product rows. The fields
 * are registered under their visible labels, and validation, reading and locking all go through
 * that registry. The lists of pending rows are redrawn from the creation after each change instead
 * of being edited in place. A save runs as a coroutine: it validates, locks the form, awaits the
 * creation, reports the outcome and then closes the dialog or reopens it for a retry. Since the
 * dialog may be gone by the time the save ends, the creation is shared and the report needs no
 * dialog.
 */
#include "presentation/widgets/quick_add/quick_entity_add_dialog.h"

#include "config/themes/look_ink.h"
#include "config/themes/visual_theme.h"
#include "data/models/decimal_text.h"
#include "data/models/user.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/entity_api_service.h"
#include "data/services/run_for.h"
#include "data/services/unconfirmed_write.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/typed_fields.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/widgets/quick_add/product_picker_dialog.h"
#include "presentation/widgets/quick_add/quick_add_rules.h"
#include "presentation/widgets/quick_add/quick_extra_info_dialog.h"
#include "presentation/widgets/shared/horizontal_rule.h"
#include "presentation/widgets/shared/plain_text.h"
#include "presentation/widgets/shared/save_under_way.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {
const QString required = QStringLiteral("Requis");
// How the lists of unsaved work and the notices name what the dialog creates.
const QString unsavedName = QStringLiteral("la nouvelle fiche");
const QString notANumber = QStringLiteral("Doit être un nombre");

// The numbers are stretch factors: { street, 2 } beside { city, 1 } shares the spare width two to
// one. The row has no parent yet, so the caller has to put it in a layout with addLayout.
QHBoxLayout* sideBySide(std::initializer_list<std::pair<QWidget*, int>> widgets)
{
    auto* row = new QHBoxLayout;
    for (const auto& [widget, stretch] : widgets)
        row->addWidget(widget, stretch);
    return row;
}

// UTF-8, which is the encoding the JSON library expects for its strings; accented names depend on
// it.
std::string text(const QString& value)
{
    return value.toStdString();
}
} // namespace

// The two lambdas given to m_work and m_closeQuestion read m_creation and m_typed later on, so
// both members have to live as long as the dialog does.
QuickEntityAddDialog::QuickEntityAddDialog(
    AppContainer* container, SearchType kind, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_creation(std::make_shared<QuickEntityCreation>(container, kind))
    , m_typed(new TypedFields(this))
    , m_work(new WorkEntry(
          container->unsavedWork(), EditorKind::quickAdd, [] { return unsavedName; }, this))
    , m_closeQuestion(new UnsavedChangesQuestion(this,
          QStringLiteral("Fermer sans créer la fiche ? Ce qui a été saisi sera perdu."),
          [this] { return _hasTypedWork(); }))
{
    // Pending rows stay in m_creation after the user agrees to drop them, so without m_finished a
    // closed dialog would still count as unsaved work.
    m_work->setUnsavedTest([this] { return !m_finished && _hasTypedWork(); });
    connect(this, &QDialog::finished, this, [this] { m_finished = true; });
    // Closed while its save is on its way: the save goes on, and may be stored already.
    connect(this, &QDialog::rejected, this, [this] {
        // Still true here when the dialog is closed in mid-save, as _handleSave resets it only
        // after the creation has answered.
        if (m_saving)
            SaveUnderWay::tellClosedDuringSave(unsavedName);
    });
    setObjectName(QStringLiteral("QuickEntityAddDialog"));
    setWindowTitle(QuickAddRules::title(kind));
    // Fixes the width, so the 640 below is a starting height that the user can still change.
    setFixedWidth(600);
    resize(600, 640);
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QuickAddRules::title(kind), this);
    title->setProperty("textStyle", QStringLiteral("title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Parent of all the inputs and pending lines, but not of the two action buttons. _setSaving
    // can therefore disable the whole form through this one widget while "Annuler" stays usable.
    m_content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(m_content);
    _buildGeneralInfoSection(layout);

    layout->addWidget(horizontalRule(m_content, QFrame::Sunken));
    layout->addWidget(_buildSubSectionTitle(QStringLiteral("Informations Supplémentaires"),
        AppIcon::icon(AppIcon::Glyph::info,
            LookInk::readable(palette(), palette().color(QPalette::Highlight)), 18)));
    // Starts empty; _showPendingLines fills and refills it.
    m_infoLines = new QVBoxLayout;
    layout->addLayout(m_infoLines);
    m_addInfo = new QPushButton(QStringLiteral("Ajouter une info"), m_content);
    m_addInfo->setFlat(true);
    connect(m_addInfo, &QPushButton::clicked, this, &QuickEntityAddDialog::_addExtraInfo);
    layout->addWidget(m_addInfo, 0, Qt::AlignLeft);

    // Where the kind takes no products, m_productLines and m_addProduct stay null, and
    // _showPendingLines tests for that before it draws product lines.
    if (QuickAddRules::offersProducts(kind)) {
        layout->addWidget(horizontalRule(m_content, QFrame::Sunken));
        layout->addWidget(_buildSubSectionTitle(QStringLiteral("Produits / Services liés"),
            AppIcon::symbol(AppIcon::Symbol::inventory,
                LookInk::readable(palette(), palette().color(QPalette::Highlight)), 18)));
        m_productLines = new QVBoxLayout;
        layout->addLayout(m_productLines);
        m_addProduct = new QPushButton(QStringLiteral("Lier un produit"), m_content);
        m_addProduct->setFlat(true);
        connect(m_addProduct, &QPushButton::clicked, this, &QuickEntityAddDialog::_addProduct);
        layout->addWidget(m_addProduct, 0, Qt::AlignLeft);
    }
    // Takes up the spare height, so that a short form stays at the top of the scroll area.
    layout->addStretch(1);
    scroll->setWidget(m_content);
    outer->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_create = new QPushButton(QStringLiteral("Créer l'entité"), this);
    // Enter in a text field then triggers the creation.
    m_create->setDefault(true);
    // reject is virtual, so this reaches the override below, with its question about unsaved work.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // _handleSave is a coroutine, so the click starts it and returns to the event loop; the label
    // names the task.
    connect(m_create, &QPushButton::clicked, this,
        [this] { runDetached(_handleSave(), QStringLiteral("QuickEntityAddDialog::save")); });
    actions->addWidget(m_cancel);
    actions->addWidget(m_create);
    outer->addLayout(actions);
    EditorKeys::install(this, m_create, [this] { return m_saving; });

    // The pending lines name their descriptions by the reference types in the interface
    // language.
    connect(container->records()->referenceDataNotifierProvider(), &NotifierBase::changed, this,
        &QuickEntityAddDialog::_showPendingLines);
    connect(container->currentLocaleProvider(), &NotifierBase::changed, this,
        &QuickEntityAddDialog::_showPendingLines);
}

// ---- Building ----

void QuickEntityAddDialog::_buildGeneralInfoSection(QVBoxLayout* layout)
{
    // The labels passed here are also the keys by which _validate and _mainRow find the fields.
    // Renaming one means changing it in those places too, or the lookup gives a null field.
    switch (kind()) {
    case SearchType::client: {
        layout->addLayout(sideBySide({ { _buildTextField(QStringLiteral("Nom"), true), 1 },
            { _buildTextField(QStringLiteral("Prénom"), true), 1 } }));
        auto* genderBox = new QWidget(m_content);
        auto* genderColumn = new QVBoxLayout(genderBox);
        genderColumn->setContentsMargins(0, 0, 0, 0);
        genderColumn->addWidget(new QLabel(QStringLiteral("Genre"), genderBox));
        m_gender = new QComboBox(genderBox);
        // The second argument is the value that _mainRow sends as "sex"; the first is only what
        // the user sees.
        m_gender->addItem(QStringLiteral("Masculin"), QStringLiteral("male"));
        m_gender->addItem(QStringLiteral("Féminin"), QStringLiteral("female"));
        m_gender->addItem(QStringLiteral("Autre"), QStringLiteral("other"));
        // A combo box selects its first item by itself; -1 leaves the gender unchosen, which
        // _mainRow sends as null.
        m_gender->setCurrentIndex(-1);
        genderColumn->addWidget(m_gender);
        m_birthDate = DateField::forBirthDate(m_content);
        // A date picked in the field has to reach m_birth, because _mainRow reads that member and
        // not the widget.
        connect(m_birthDate, &DateField::chosen, this,
            [this](const QDate& date) { setBirthDate(date); });
        layout->addLayout(sideBySide({ { genderBox, 1 }, { m_birthDate, 1 } }));
        layout->addLayout(sideBySide({ { _buildTextField(QStringLiteral("Téléphone"), false), 1 },
            { _buildTextField(QStringLiteral("Email"), false), 1 } }));
        _buildAddressFields(layout);
        break;
    }
    case SearchType::company:
        layout->addWidget(_buildTextField(QStringLiteral("Nom de l'entreprise"), true));
        layout->addLayout(sideBySide({ { _buildTextField(QStringLiteral("Téléphone"), false), 1 },
            { _buildTextField(QStringLiteral("Email"), false), 1 } }));
        _buildAddressFields(layout);
        break;
    case SearchType::product:
        layout->addLayout(
            sideBySide({ { _buildTextField(QStringLiteral("Nom du produit"), true), 1 },
                { _buildTextField(QStringLiteral("Référence"), true), 1 } }));
        // Prefilled, so a product can be created at a price of zero without typing one. Emptying
        // the field brings up "Requis".
        layout->addWidget(
            _buildTextField(QStringLiteral("Prix de vente"), true, QStringLiteral("0.00")));
        break;
    }
}

// Used for clients and companies. _mainRow reads these five labels for the same two kinds and
// returns before them for a product.
void QuickEntityAddDialog::_buildAddressFields(QVBoxLayout* layout)
{
    layout->addLayout(sideBySide({ { _buildTextField(QStringLiteral("Rue"), false), 2 },
        { _buildTextField(QStringLiteral("Ville"), false), 1 } }));
    layout->addLayout(sideBySide({ { _buildTextField(QStringLiteral("Code Postal"), false), 1 },
        { _buildTextField(QStringLiteral("Province"), false), 1 },
        { _buildTextField(QStringLiteral("Pays"), false), 1 } }));
}

// Returns a box with caption, input and hidden message, and registers the input and the message
// under the bare label, without the " *" shown for a required field. A label can serve once per
// form: a second insert would replace the first field in the maps.
QWidget* QuickEntityAddDialog::_buildTextField(
    const QString& label, bool isRequired, const QString& initial)
{
    auto* box = new QWidget(m_content);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new QLabel(isRequired ? label + QStringLiteral(" *") : label, box));
    auto* edit = new QLineEdit(initial, box);
    column->addWidget(edit);
    auto* error = new QLabel(box);
    error->setProperty("textStyle", QStringLiteral("caption"));
    QPalette red = error->palette();
    red.setColor(QPalette::WindowText, lightTheme().error);
    error->setPalette(red);
    // Hidden means "no error": _validate switches this flag and fieldError reads it.
    error->hide();
    column->addWidget(error);
    m_fields.insert(label, edit);
    m_errors.insert(label, error);
    if (isRequired)
        m_required.append(label);
    return box;
}

// The returned row belongs to m_content, so it is disabled along with the rest of the form during
// a save.
QWidget* QuickEntityAddDialog::_buildSubSectionTitle(const QString& title, const QIcon& icon)
{
    auto* row = new QWidget(m_content);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* mark = new QLabel(row);
    mark->setPixmap(icon.pixmap(18, 18));
    auto* label = new QLabel(title.toUpper(), row);
    // Keeps QLabel from guessing whether the title is rich text.
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(mark);
    layout->addWidget(label, 1);
    return row;
}

QString QuickEntityAddDialog::_getResourceType() const
{
    return QuickAddRules::extraInfoResource(kind());
}

// ---- Reading ----

QLineEdit* QuickEntityAddDialog::field(const QString& label) const
{
    // QMap gives a null pointer for a label that this kind of form does not have.
    return m_fields.value(label);
}

QString QuickEntityAddDialog::fieldError(const QString& label) const
{
    const QLabel* error = m_errors.value(label);
    // isHidden tells whether the label itself was hidden. isVisible would also be false while the
    // dialog is not on screen, and a message already set would then read as empty.
    return error && !error->isHidden() ? error->text() : QString();
}

void QuickEntityAddDialog::setBirthDate(const std::optional<QDate>& date)
{
    // The date is kept even where there is no date field; only a client's row uses it.
    m_birth = date;
    if (m_birthDate)
        m_birthDate->setDate(date);
}

// Looks for the type that has both this alias and the resource of the current kind, so an equal
// alias under another resource is not taken. While the reference data is not loaded, or when
// nothing matches, the alias itself is shown; no alias gives an empty text.
QString QuickEntityAddDialog::_descriptionName(const std::optional<QString>& alias) const
{
    const std::optional<ReferenceData>& bundle
        = m_container->records()->referenceDataNotifierProvider()->state().bundle;
    if (bundle && alias) {
        for (const Type& type : bundle->lstTypes) {
            if (type.resource == _getResourceType() && type.alias == alias)
                return QuickAddRules::typeName(type, Helper::languageOf(m_container));
        }
    }
    return alias.value_or(QString());
}

// Throws away all the lines and builds them again from m_creation, so the position of a line is
// the index of its row in the creation. Anything that changes those rows has to call this
// afterwards, or the remove buttons would point at the wrong ones.
void QuickEntityAddDialog::_showPendingLines()
{
    const auto refill = [this](QVBoxLayout* list, const QStringList& texts, auto remove) {
        // takeAt hands over the layout item, and deleting that item does not delete its widget,
        // hence the two deletes.
        while (QLayoutItem* item = list->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < texts.size(); ++i) {
            auto* line = new QWidget(m_content);
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(8, 0, 0, 0);
            row->addWidget(plainTextLabel(texts.at(i), line), 1);
            auto* drop = new QToolButton(line);
            drop->setAutoRaise(true);
            drop->setIcon(AppIcon::symbol(
                AppIcon::Symbol::deleteBin, palette().color(QPalette::WindowText), 16));
            drop->setToolTip(QStringLiteral("Retirer"));
            // Copies the index as it is now. It holds until the next refill, which replaces this
            // button as well.
            connect(drop, &QToolButton::clicked, this, [remove, i] { remove(i); });
            row->addWidget(drop);
            list->addWidget(line);
        }
    };
    QStringList infos;
    for (const ExtraInfo& info : m_creation->extraInfos()) {
        // A note "urgent" with a date gives "urgent (...)", on a second line under "description:
        // value". The space is added even when there is no date.
        QString subtitle = info.note.value_or(QString()) + QLatin1Char(' ');
        if (info.date)
            subtitle += QStringLiteral("(") + Helper::getStringFromDatetime(info.date)
                + QStringLiteral(")");
        infos << _descriptionName(info.description) + QStringLiteral(": ")
                + info.value.value_or(QString()) + QLatin1Char('\n') + subtitle;
    }
    refill(m_infoLines, infos, [this](int i) {
        // Queued because _showPendingLines deletes the button whose click is still being
        // delivered. The removal waits until the signal has returned to the event loop.
        QMetaObject::invokeMethod(
            this,
            [this, i] {
                m_creation->removeExtraInfo(i);
                _showPendingLines();
            },
            Qt::QueuedConnection);
    });
    // Null for a kind without linked products.
    if (!m_productLines)
        return;
    QStringList products;
    // A line without a price shows nothing between the dash and the dollar sign: "Qté: 1 - $".
    for (const ItemResource& line : m_creation->products())
        products << line.itemName.value_or(QString()) + QStringLiteral("\nQté: ")
                + QString::number(line.quantity.value_or(0)) + QStringLiteral(" - ")
                + (line.price ? decimalText(*line.price) : QString()) + QStringLiteral("$");
    refill(m_productLines, products, [this](int i) {
        // Queued for the same reason as the removal of an information line: the clicked button is
        // deleted by the redraw.
        QMetaObject::invokeMethod(
            this,
            [this, i] {
                m_creation->removeProduct(i);
                _showPendingLines();
            },
            Qt::QueuedConnection);
    });
}

// ---- Pending rows ----

void QuickEntityAddDialog::_addExtraInfo()
{
    const std::optional<ReferenceData>& bundle
        = m_container->records()->referenceDataNotifierProvider()->state().bundle;
    // Without loaded reference data the dialog still opens, with an empty list of descriptions.
    const auto choices = bundle ? QuickAddRules::descriptionChoices(
                             bundle->lstTypes, _getResourceType(), Helper::languageOf(m_container))
                                : QList<std::pair<QString, QString>>();
    // The dialog is a child of this one and can be destroyed with it, so the handler tests the
    // pointer before reading the value.
    QPointer<QuickExtraInfoDialog> dialog = new QuickExtraInfoDialog(choices, _getResourceType(),
        m_container->tenant(), m_container->signedInSession()->connectedUser().id, this);
    runFor(
        this, openAndAwaitResult(dialog),
        [this, dialog](int result) {
            if (!dialog || result != QDialog::Accepted)
                return;
            // Nothing is sent yet: the row waits in the creation until "Créer l'entité".
            m_creation->addExtraInfo(dialog->value());
            _showPendingLines();
        },
        QStringLiteral("QuickEntityAddDialog::info"));
}

void QuickEntityAddDialog::_addProduct()
{
    EntityApiService* entities = m_container->records()->entityApiServiceProvider();
    // The picker gets its search as a function, narrowed here to entities of type "product".
    QPointer<ProductPickerDialog> dialog = new ProductPickerDialog(
        [entities](QString text) {
            return entities->searchEntity(std::move(text), QStringLiteral("product"));
        },
        this);
    runFor(
        this, openAndAwaitResult(dialog),
        [this, dialog](int result) {
            // chosen() is tested as well as the result, since it is dereferenced just below.
            if (!dialog || result != QDialog::Accepted || !dialog->chosen())
                return;
            const Item& product = *dialog->chosen();
            ItemResource line;
            line.id = 0;
            line.idItem = product.id;
            line.itemName = product.name;
            line.quantity = 1;
            // A product without a sale price gives a line at 0.
            line.price = product.priceUnitSell.value_or(0.0);
            // Computed from the same quantity and price as set above; a change to either must be
            // made here too.
            line.total = ItemResource::totalOf(1, *line.price);
            line.tickler = 1;
            line.idClient = m_container->tenant();
            line.isDeleted = 0;
            // As the creation date is set here, addProduct keeps it. The tenant and the user are
            // written again when the row is prepared for sending.
            line.createDate = Helper::updateDate();
            line.updateDate = line.createDate;
            line.useridCreate = m_container->signedInSession()->connectedUser().id;
            m_creation->addProduct(line);
            _showPendingLines();
        },
        QStringLiteral("QuickEntityAddDialog::product"));
}

// ---- Creating ----

bool QuickEntityAddDialog::_validate()
{
    // Goes through all the fields without stopping at the first refusal, so that every message is
    // brought up to date and those of corrected fields disappear.
    bool valid = true;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        QString refusal;
        // The required test comes first: an empty price says "Requis", and a price that parsePrice
        // cannot read says "Doit être un nombre".
        if (m_required.contains(it.key()) && it.value()->text().isEmpty())
            refusal = required;
        else if (it.key() == QLatin1String("Prix de vente")
            && !QuickAddRules::parsePrice(it.value()->text()))
            refusal = notANumber;
        QLabel* error = m_errors.value(it.key());
        error->setText(refusal);
        error->setVisible(!refusal.isEmpty());
        valid = valid && refusal.isEmpty();
    }
    return valid;
}

// Builds the row from the widgets as they stand. The id of 0 and the two dates do not count as
// content: QuickEntityCreation leaves them out when it compares this row with the one stored.
Json QuickEntityAddDialog::_mainRow() const
{
    // Dereferences the field directly, so the label must match one built for this kind, accents
    // included.
    const auto typed = [this](const char* label) {
        return text(m_fields.value(QString::fromUtf8(label))->text());
    };
    // Read once, so that the creation and update dates are equal.
    const QString now = Helper::nowWithTime();
    Json row = Json::object();
    row["id"] = 0;
    row["id_client"] = m_container->tenant();
    row["is_deleted"] = 0;
    row["userid_create"] = m_container->signedInSession()->connectedUser().id.value_or(0);
    row["create_date"] = text(now);
    row["update_date"] = text(now);
    switch (kind()) {
    case SearchType::client:
        row["lastname"] = typed("Nom");
        row["firstname"] = typed("Prénom");
        row["phone"] = typed("Téléphone");
        row["email"] = typed("Email");
        if (m_gender->currentIndex() >= 0)
            row["sex"] = text(m_gender->currentData().toString());
        else
            row["sex"] = nullptr;
        // A client without a birth date sends an empty text, not null as for the gender. A date
        // goes out as "1990-03-07".
        row["ddn"] = m_birth ? text(m_birth->toString(QStringLiteral("yyyy-MM-dd"))) : "";
        break;
    case SearchType::company:
        row["name"] = typed("Nom de l'entreprise");
        row["phone"] = typed("Téléphone");
        row["email"] = typed("Email");
        break;
    case SearchType::product:
        row["ref"] = typed("Référence");
        row["name"] = typed("Nom du produit");
        // _handleSave gets here only after _validate has accepted the price, so the 0.0 is not
        // reached on that path.
        row["price_unit_sell"]
            = QuickAddRules::parsePrice(m_fields.value(QStringLiteral("Prix de vente"))->text())
                  .value_or(0.0);
        // A product form has no address fields, and reading them below would dereference null.
        return row;
    }
    row["street"] = typed("Rue");
    row["city"] = typed("Ville");
    row["postal_code"] = typed("Code Postal");
    row["province"] = typed("Province");
    row["country"] = typed("Pays");
    return row;
}

// Nothing unlocks the fields again in the life of the dialog. Read-only text can still be selected
// and copied.
void QuickEntityAddDialog::_lockGeneralFields()
{
    // The record exists: only its pending rows may still change.
    for (QLineEdit* edit : std::as_const(m_fields))
        edit->setReadOnly(true);
    // Both widgets exist for a client only. Having been disabled themselves, they stay so when
    // _setSaving enables their parent again.
    if (m_gender)
        m_gender->setEnabled(false);
    if (m_birthDate)
        m_birthDate->setEnabled(false);
}

// Example: the record is stored and one row was refused, so closing asks first. Once that row is
// removed, the dialog closes without a question, whatever the fields show.
bool QuickEntityAddDialog::_hasTypedWork() const
{
    // Once the record is stored, only its pending rows may still be lost.
    return m_creation->hasPendingRows() || (!m_creation->isRecordSaved() && m_typed->changed());
}

// QDialog sends Escape and the closing of the window through reject too, so this one override
// covers them along with "Annuler".
void QuickEntityAddDialog::reject()
{
    m_closeQuestion->closeOrAsk();
}

// Leaves "Annuler" enabled, so the dialog can be closed while a save is running.
void QuickEntityAddDialog::_setSaving(bool saving)
{
    m_saving = saving;
    m_create->setEnabled(!saving);
    m_create->setText(saving ? QStringLiteral("…") : QStringLiteral("Créer l'entité"));
    m_content->setEnabled(!saving);
}

QCoro::Task<> QuickEntityAddDialog::_handleSave()
{
    // The m_saving test stops a second start, by key or click, while the first save is still
    // waiting. A refused form has its messages showing by the time this returns.
    if (m_saving || !_validate())
        co_return;
    // The dialog may be destroyed during the co_await. After it, members may be reached only
    // through this pointer, once tested.
    const QPointer<QuickEntityAddDialog> self(this);
    // The creation outlives the dialog while it runs.
    const std::shared_ptr<QuickEntityCreation> creation = m_creation;
    // Read before the run, which takes the stored rows off the list.
    const bool hadPendingRows = creation->hasPendingRows();
    _setSaving(true);
    Json row = _mainRow();
    // The write action and the container are copied to locals while the dialog surely exists; the
    // container is needed again after the wait.
    const WriteAction write = m_work->write();
    AppContainer* container = m_container;
    const QuickEntityCreation::Result result = co_await creation->run(write, std::move(row));
    // Told whether the dialog is still open or was closed during the save.
    _tellOutcome(container, *creation, result, hadPendingRows);
    if (!self)
        co_return;
    self->_setSaving(false);
    if (creation->isRecordSaved())
        self->_lockGeneralFields();
    // Rows that the server confirmed have left the creation, so the lists now show what a retry
    // would send.
    self->_showPendingLines();
    // accept does not pass through the question in reject. That matters for createdWithoutId,
    // where rows may still be pending but have no record id to be linked to.
    if (result == QuickEntityCreation::Result::created
        || result == QuickEntityCreation::Result::createdWithoutId)
        self->accept();
}

// Static, with all it needs passed in, so that it works after the dialog is gone. Failed,
// unconfirmed and partly created saves return early; the two created results go on to the success
// notice at the end.
void QuickEntityAddDialog::_tellOutcome(AppContainer* container,
    const QuickEntityCreation& creation, QuickEntityCreation::Result result, bool hadPendingRows)
{
    const QString failureHeading = QStringLiteral("Erreur lors de la création");
    switch (result) {
    case QuickEntityCreation::Result::failed: {
        const RequestFailure failure = creation.recordFailure().value_or(
            RequestFailure::fromText(QStringLiteral("record not saved")));
        AppLogger::error(QStringLiteral("Quick creation refused: ") + failure.logText());
        container->failureReporter()->report(failure, failureHeading, unsavedName);
        return;
    }
    case QuickEntityCreation::Result::unconfirmed: {
        // The exception is not thrown; it is built just to get the matching RequestFailure.
        const RequestFailure failure = RequestFailure::fromException(UnconfirmedWrite(QString()));
        AppLogger::error(QStringLiteral("Quick creation not confirmed"));
        container->failureReporter()->report(failure, failureHeading, unsavedName);
        return;
    }
    case QuickEntityCreation::Result::partlyCreated:
        // With three rows of which one was refused, this reports 1. That row is still pending,
        // which is why the text points to the same button again.
        Helper::showToaster(ToasterColor::orange,
            QStringLiteral("Entité créée, mais %1 élément(s) lié(s) non enregistré(s) : "
                           "« Créer l'entité » les enregistre à nouveau")
                .arg(creation.failedRows()));
        return;
    case QuickEntityCreation::Result::createdWithoutId:
        // Leaves the switch without returning, so the success notice follows this warning. With no
        // pending row there was nothing to lose, and the warning is left out.
        if (hadPendingRows)
            Helper::showToaster(ToasterColor::orange,
                QStringLiteral("Entité créée sans identifiant lisible : les éléments liés n'ont "
                               "pas été enregistrés"));
        break;
    case QuickEntityCreation::Result::created:
        break;
    }
    // Uses the name under which the failures above are reported, so both concern the same entry.
    container->failureReporter()->resolved(unsavedName);
    Helper::showToaster(ToasterColor::green, QStringLiteral("Entité créée avec succès"));
}
