/*
 * Edits one user account, new or existing, and saves it as a JSON map. m_values starts from the
 * user's data; the day chips, role chips and date fields write their changes back to it through
 * signals, while the text fields are read only when values() puts the two together. Saving checks
 * that combined result, enciphers a typed password, builds the map and awaits the write. The list
 * of users is invalidated only if the write succeeds.
 */
#include "presentation/pages/admin/user_editor_dialog.h"

#include "config/themes/look_ink.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_frame_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/work_entry.h"
#include "data/services/app_exception.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/edit_field.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Gives one label per role in the same order, so that a chip's position is also its role's
// position in the list.
QStringList roleNames(const QList<Role>& roles)
{
    QStringList names;
    for (const Role& role : roles)
        names.append(UserEditorRules::roleLabel(role));
    return names;
}

// Keeps the order of dayNames(), which the constructor relies on to pair each chip with its
// untranslated day.
QStringList translatedDayNames(const QString& language)
{
    QStringList labels;
    for (const QString& day : UserEditorRules::dayNames())
        labels.append(Helper::getTraductionIn(day, language));
    return labels;
}
} // namespace

// The title tests `user` before it is moved into m_user. m_values is then computed from m_user, so
// m_user has to be declared ahead of it.
UserEditorDialog::UserEditorDialog(
    AppContainer* container, std::optional<User> user, QList<Role> roles, QWidget* parent)
    : AdminEditorDialog(container,
        user ? QStringLiteral("Modifier Utilisateur") : QStringLiteral("Nouvel Utilisateur"), 500,
        0, parent)
    , m_user(std::move(user))
    , m_roles(std::move(roles))
    , m_values(UserEditorRules::initialValues(m_user, QDateTime::currentDateTime()))
{
    _addField(QStringLiteral("Identifiant / Nom"), m_values.key);
    _addField(QStringLiteral("Email"), m_values.email);
    m_password
        = _addField(m_user ? QStringLiteral("Nouveau mot de passe (laisser vide pour inchangé)")
                           : QStringLiteral("Mot de passe (obligatoire)"),
            QString());
    // Added without an icon; _showPasswords() supplies the icon and the tooltip.
    m_eye = m_password->lineEdit()->addAction(QIcon(), QLineEdit::TrailingPosition);
    connect(m_eye, &QAction::triggered, this, [this] { _showPasswords(!m_passwordHidden); });
    m_confirmation = _addField(QStringLiteral("Confirmer le mot de passe"), QString());
    // Must come after both password fields and the eye action exist, since it uses all three.
    _showPasswords(true);
    fields()->addWidget(_buildDates());
    auto* hours = new QHBoxLayout;
    // _addField() has already put the field in the dialog's column. Adding it to this row moves it
    // there, as a widget sits in one layout at a time.
    hours->addWidget(_addField(QStringLiteral("Heure début (HH:mm)"), m_values.startTime));
    hours->addWidget(_addField(QStringLiteral("Heure fin (HH:mm)"), m_values.endTime));
    fields()->addLayout(hours);
    fields()->addWidget(_buildChips(QStringLiteral("Jours de travail autorisés"),
        translatedDayNames(Helper::languageOf(container)), m_dayChips, 4));
    // m_roles is narrowed to the offered roles before the chips are built, because the loop
    // further down finds each chip's role by its index in m_roles.
    m_roles = UserEditorRules::offeredRoles(m_roles, m_values.roleIds);
    fields()->addWidget(
        _buildChips(QStringLiteral("Rôles assignés"), roleNames(m_roles), m_roleChips, 3));
    fields()->addStretch();

    const QStringList& days = UserEditorRules::dayNames();
    for (int index = 0; index < m_dayChips.size(); ++index) {
        const QString day = days[index];
        // The state is set before the connection is made, so showing the stored days does not
        // write to m_values. The icon handler from _buildChips() is already connected, so the chip
        // still gets its tick.
        m_dayChips[index]->setChecked(m_values.days.contains(day));
        // Captures the untranslated day by value: m_values holds these keys, not the labels shown
        // on the chips.
        connect(m_dayChips[index], &QAbstractButton::toggled, this, [this, day](bool on) {
            m_values.days = AdminFrameRules::toggled(m_values.days, day, on);
        });
    }
    for (int index = 0; index < m_roleChips.size(); ++index) {
        // The id is copied into the handler, which then does not depend on the position of the
        // role in m_roles.
        const int id = m_roles[index].id;
        m_roleChips[index]->setChecked(m_values.roleIds.contains(id));
        connect(m_roleChips[index], &QAbstractButton::toggled, this, [this, id](bool on) {
            m_values.roleIds = AdminFrameRules::toggled(m_values.roleIds, id, on);
        });
    }
    resize(sizeHint().width(), 700);
}

EditField* UserEditorDialog::field(const QString& label) const
{
    for (EditField* shown : m_fields) {
        if (shown->label() == label)
            return shown;
    }
    return nullptr;
}

// Starts from a copy of m_values, already up to date for days, roles and dates, and replaces the
// texts with what the fields hold now. m_values itself keeps its initial texts, so code that needs
// what was typed has to call this method.
UserEditorValues UserEditorDialog::values() const
{
    UserEditorValues now = m_values;
    now.key = field(QStringLiteral("Identifiant / Nom"))->text();
    now.email = field(QStringLiteral("Email"))->text();
    now.password = m_password->text();
    now.confirmation = m_confirmation->text();
    now.startTime = field(QStringLiteral("Heure début (HH:mm)"))->text();
    now.endTime = field(QStringLiteral("Heure fin (HH:mm)"))->text();
    return now;
}

QCoro::Task<bool> UserEditorDialog::save()
{
    const UserEditorValues typed = values();
    const bool isNew = !m_user.has_value();
    // The first check to fail ends the save with an orange notice, before anything is enciphered
    // or sent.
    if (const std::optional<QString> problem = UserEditorRules::problem(typed, isNew)) {
        Helper::showToaster(ToasterColor::orange, *problem);
        co_return false;
    }
    // Stays empty when no password was typed, so the map builder can tell "no new password" from
    // an enciphered one.
    std::optional<QString> ciphered;
    if (!typed.password.isEmpty()) {
        // Nothing reaches the server when the password cannot be enciphered here: the notice
        // says so, and the editor keeps what was typed.
        try {
            ciphered = Helper::encryptPassword(typed.password);
        } catch (const AppException& error) {
            Helper::showToaster(ToasterColor::red,
                QStringLiteral("L'utilisateur n'a pas été enregistré : ") + error.message());
            co_return false;
        }
    }
    AppContainer* app = container();
    SignedInSession* session = app->signedInSession();
    Json map
        = UserEditorRules::saveMap(typed, m_user ? m_user->id : std::nullopt, session->clientId(),
            session->connectedUser().id.value_or(0), QDateTime::currentDateTime(), ciphered);
    // Fetched before the await, so that the code after it needs no member of the dialog.
    AdminUsersHolder* users = app->administration()->adminUsersProvider();
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    RowWrite::BuildRow build = [map = std::move(map)](std::optional<int> storedId) {
        // The lambda is not mutable: its map survives the call, and every call starts from the
        // same values.
        return RowWrite::withId(map, storedId);
    };
    const WriteAction write = work()->write();
    const bool saved
        = co_await AdminSave::save(app, write, std::move(build), AdminTables::users, unsavedWork());
    // A write that does not succeed leaves the list of users as it was, and the caller receives
    // false.
    if (saved)
        users->invalidate();
    co_return saved;
}

// Registers the field under its label for field() and places it at the end of the column, so the
// order of the calls is the order on screen.
EditField* UserEditorDialog::_addField(const QString& label, const QString& text)
{
    auto* edit = new EditField(label, this);
    edit->setText(text);
    m_fields.append(edit);
    fields()->addWidget(edit);
    return edit;
}

// Both date fields belong to the returned row. Their handlers are the only way a picked date
// reaches the save, since values() does not read the date fields.
QWidget* UserEditorDialog::_buildDates()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto makeDate = [row](const QString& label, const std::optional<QDate>& date) {
        auto* field = new DateField(label, FieldStyle::Dialog, row);
        field->setDate(date);
        field->setRange(QDate(2020, 1, 1), QDate(2100, 1, 1));
        field->setEmptyStart(QDate::currentDate());
        field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return field;
    };
    m_startDate = makeDate(QStringLiteral("Date début"), m_values.startDate);
    m_endDate = makeDate(QStringLiteral("Date fin (Expiration)"), m_values.endDate);
    connect(m_startDate, &DateField::chosen, this,
        [this](const QDate& date) { m_values.startDate = date; });
    connect(m_endDate, &DateField::chosen, this,
        [this](const QDate& date) { m_values.endDate = date; });
    layout->addWidget(m_startDate);
    layout->addWidget(m_endDate);
    return row;
}

// Appends the new chips to the caller's list in the order of `labels`; callers count on this to
// match a chip to its day or role by index.
QWidget* UserEditorDialog::_buildChips(
    const QString& caption, const QStringList& labels, QList<QAbstractButton*>& chips, int columns)
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plainTextLabel(caption, box));
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    for (int index = 0; index < labels.size(); ++index) {
        auto* chip = new QPushButton(labels[index], box);
        chip->setCheckable(true);
        chip->setAccessibleName(labels[index]);
        // A chosen chip carries a tick, whatever the look's button colours.
        connect(chip, &QPushButton::toggled, chip, [chip](bool on) {
            // The palette is read at each toggle, so the tick takes the colours in force at that
            // moment.
            const QPalette& look = chip->palette();
            chip->setIcon(on ? AppIcon::icon(AppIcon::Glyph::checkCircle,
                              LookInk::readable(look, look.color(QPalette::Highlight)), 16)
                             : QIcon());
        });
        chips.append(chip);
        // Fills the grid row by row: with 4 columns, index 5 lands in row 1, column 1, both
        // counted from 0.
        grid->addWidget(chip, index / columns, index % columns);
    }
    column->addLayout(grid);
    return box;
}

// Switches both password fields together, so the two entries are either both readable or both
// masked.
void UserEditorDialog::_showPasswords(bool hidden)
{
    m_passwordHidden = hidden;
    const QLineEdit::EchoMode mode = hidden ? QLineEdit::Password : QLineEdit::Normal;
    m_password->lineEdit()->setEchoMode(mode);
    m_confirmation->lineEdit()->setEchoMode(mode);
    // The icon and tooltip tell what the next click does, not the current state: while the text is
    // hidden they offer "Afficher".
    m_eye->setIcon(
        AppIcon::icon(hidden ? AppIcon::Glyph::visibility : AppIcon::Glyph::visibilityOff,
            palette().color(QPalette::Text), 18));
    m_eye->setToolTip(hidden ? QStringLiteral("Afficher") : QStringLiteral("Masquer"));
}
