/*
 * Lets the user create or edit a role and choose its rights. The list m_rights is the working
 * state: a tick box changes it through its toggled signal, while the two buttons replace it and
 * then redraw the boxes. The boxes in m_ticks stand in the same order as m_actions, and that
 * shared index links a box to its right. On save, the name, description and m_rights go into one
 * JSON map, written through AdminSave::save.
 */
#include "presentation/pages/admin/role_editor_dialog.h"

#include "data/platform/toast_host.h"
#include "data/providers/admin_frame_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/work_entry.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/admin/role_editor_rules.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The actions are sorted once, here, with a function that translates keys into the current
// language; the order must not change after the boxes are built. m_rights is a copy, so ticking
// leaves the rights in m_role untouched.
RoleEditorDialog::RoleEditorDialog(AppContainer* container, std::optional<Role> role,
    QList<ActionPermission> actions, QWidget* parent)
    : AdminEditorDialog(container,
        role ? QStringLiteral("Modifier Rôle") : QStringLiteral("Nouveau Rôle"), 600, 500, parent)
    , m_role(std::move(role))
    , m_actions(RoleEditorRules::sortedActions(std::move(actions),
          [language = Helper::languageOf(container)](
              const QString& key) { return Helper::getTraductionIn(key, language); }))
    , m_rights(m_role ? m_role->rights : QStringList())
    , m_name(new EditField(QStringLiteral("Nom du rôle"), this))
    , m_description(new EditField(QStringLiteral("Description"), this))
{
    if (m_role) {
        m_name->setText(m_role->name);
        m_description->setText(m_role->description.value_or(QString()));
    }
    fields()->addWidget(m_name);
    fields()->addWidget(m_description);
    auto* heading = new QHBoxLayout;
    QLabel* caption = plainTextLabel(QStringLiteral("Permissions autorisées"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    heading->addWidget(caption, 1);
    auto* all = new QPushButton(QStringLiteral("Tout cocher"), this);
    auto* none = new QPushButton(QStringLiteral("Tout décocher"), this);
    connect(all, &QPushButton::clicked, this, &RoleEditorDialog::tickAll);
    connect(none, &QPushButton::clicked, this, &RoleEditorDialog::untickAll);
    heading->addWidget(all);
    heading->addWidget(none);
    fields()->addLayout(heading);
    fields()->addWidget(_buildActionList(), 1);
    fitDialogTo(QSize(600, 500));
}

// Replaces the list rather than adding to it, so the result depends on the listed actions alone.
void RoleEditorDialog::tickAll()
{
    m_rights = RoleEditorRules::allRights(m_actions);
    _showTicks();
}

// Empties the list completely, including any right that has no box here.
void RoleEditorDialog::untickAll()
{
    m_rights.clear();
    _showTicks();
}

// Builds one row per action and appends its box to m_ticks, so it must run once, after m_actions
// and m_rights are set.
QWidget* RoleEditorDialog::_buildActionList()
{
    auto* frame = new QScrollArea(this);
    frame->setWidgetResizable(true);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setMinimumHeight(220);
    // The list's boxes take the focus, not the list itself, which would show no mark of it.
    frame->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setSpacing(0);
    const QString language = Helper::languageOf(container());
    for (const ActionPermission& action : m_actions) {
        // m_ticks is still empty at the first action, so dividers fall between rows only: three
        // actions get two.
        if (!m_ticks.isEmpty()) {
            auto* divider = new QFrame(list);
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Sunken);
            rows->addWidget(divider);
        }
        const QString key = action.action.value_or(QString());
        auto* line = new QWidget(list);
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(4, 4, 4, 4);
        auto* tick = new QCheckBox(line);
        tick->setObjectName(key);
        tick->setAccessibleName(Helper::getTraductionIn(key, language));
        lineLayout->addWidget(tick, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(plainTextLabel(Helper::getTraductionIn(key, language), line));
        QLabel* detail = plainTextLabel(
            Helper::getTraductionIn(action.description.value_or(QString()), language), line);
        detail->setProperty("textStyle", QStringLiteral("caption"));
        detail->setWordWrap(true);
        texts->addWidget(detail);
        lineLayout->addLayout(texts, 1);
        // The key is captured by value because it is a local of the loop. An action without a key
        // has a box, but ticking it changes no right.
        connect(tick, &QCheckBox::toggled, this, [this, key](bool on) {
            if (!key.isEmpty())
                m_rights = AdminFrameRules::toggled(m_rights, key, on);
        });
        m_ticks.append(tick);
        rows->addWidget(line);
    }
    rows->addStretch();
    frame->setWidget(list);
    // The boxes start unticked; this sets them from m_rights once they all exist.
    _showTicks();
    return frame;
}

// Signals are blocked while a box is set, otherwise each change would run the toggled handler and
// rewrite m_rights during the loop that reads it.
void RoleEditorDialog::_showTicks()
{
    for (int index = 0; index < m_ticks.size(); ++index) {
        const QSignalBlocker quiet(m_ticks[index]);
        m_ticks[index]->setChecked(m_rights.contains(m_actions[index].action.value_or(QString())));
    }
}

QCoro::Task<bool> RoleEditorDialog::save()
{
    const QString name = m_name->text();
    // An empty name ends the save before anything is built or written, and the caller gets false.
    if (name.isEmpty()) {
        Helper::showToaster(ToasterColor::orange, QStringLiteral("Le nom est obligatoire"));
        co_return false;
    }
    AppContainer* app = container();
    SignedInSession* session = app->signedInSession();
    // Only the id is taken from the stored role; the other values come from the fields and
    // m_rights. A new role has no id.
    const std::optional<int> roleId = m_role ? std::optional<int>(m_role->id) : std::nullopt;
    Json map = RoleEditorRules::saveMap(roleId, session->clientId(), name, m_description->text(),
        m_rights, session->connectedUser().id.value_or(0), QDateTime::currentDateTime());
    AdminRolesHolder* roles = app->administration()->adminRolesProvider();
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    RowWrite::BuildRow build = [map = std::move(map)](std::optional<int> storedId) {
        return RowWrite::withId(map, storedId);
    };
    const WriteAction write = work()->write();
    const bool saved
        = co_await AdminSave::save(app, write, std::move(build), AdminTables::roles, unsavedWork());
    // The roles are reloaded only after a successful write, through the holder fetched before the
    // wait.
    if (saved)
        roles->invalidate();
    co_return saved;
}
