/*
 * Edits an existing category, or a new one when no row is given. The constructor fills the fields
 * from the row, while m_picture and m_parent hold the two values that have no text field of their
 * own. The picture buttons change m_picture and then call _showPicture(), which brings the preview
 * and both buttons in line with it. save() gathers the fields and these members into a JSON map,
 * awaits the write and, when it succeeds, invalidates the reference data.
 */
#include "presentation/pages/admin/category_editor_dialog.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/look_ink.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_data_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/work_entry.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/admin_frame/color_field.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

// The base class is initialised first, so the title can still test `row` before it is moved. The
// later initialisers read m_row instead, which works only because m_row is declared before
// m_picture, m_parent and m_color. A new category starts without a picture, with parent 0 and with
// the default colour, which an existing category without a colour gets too.
CategoryEditorDialog::CategoryEditorDialog(AppContainer* container, std::optional<Category> row,
    QString resource, QList<Category> candidates, QWidget* parent)
    : AdminEditorDialog(container,
        row ? QStringLiteral("Modifier Catégorie") : QStringLiteral("Nouvelle Catégorie"), 400, 0,
        parent)
    , m_row(std::move(row))
    , m_resource(std::move(resource))
    , m_picture(m_row ? m_row->bytePhotos : std::nullopt)
    , m_parent(m_row ? m_row->idParent : 0)
    , m_preview(new QLabel(this))
    , m_pick(new QToolButton(this))
    , m_remove(new QToolButton(this))
    , m_name(new EditField(QStringLiteral("Nom"), this))
    , m_alias(new EditField(QStringLiteral("Alias"), this))
    , m_description(new EditField(QStringLiteral("Description"), this))
    , m_parentBox(new ChoiceBox(QStringLiteral("Catégorie Parente"), this))
    , m_color(new ColorField(QStringLiteral("Couleur"),
          m_row ? m_row->color.value_or(QStringLiteral("#FFC107")) : QStringLiteral("#FFC107"),
          this))
{
    // The picture's box, with its buttons on its corners: remove at the upper right, pick at the
    // lower right.
    constexpr int boxSide = 100;
    constexpr int pickSide = 30;
    constexpr int removeSide = 22;
    auto* pictureBox = new QWidget(this);
    pictureBox->setFixedSize(boxSide, boxSide);
    m_preview->setParent(pictureBox);
    m_preview->setGeometry(0, 0, boxSide, boxSide);
    m_preview->setAlignment(Qt::AlignCenter);
    m_remove->setParent(pictureBox);
    m_remove->setIcon(AppIcon::icon(AppIcon::Glyph::close, FixedPalette::red(), 14));
    m_remove->setToolTip(QStringLiteral("Retirer l'image"));
    m_remove->setAccessibleName(m_remove->toolTip());
    // Positions are relative to the picture's box, hence the new parent above. Here 100 - 22 puts
    // the left edge at 78, and the button ends at 22 from the top, well clear of the pick button,
    // which starts at 70.
    m_remove->setGeometry(boxSide - removeSide, 0, removeSide, removeSide);
    m_pick->setParent(pictureBox);
    m_pick->setAccessibleName(QStringLiteral("Choisir une image"));
    m_pick->setToolTip(m_pick->accessibleName());
    m_pick->setGeometry(boxSide - pickSide, boxSide - pickSide, pickSide, pickSide);
    // The preview covers the whole box, so both buttons must lie above it to be seen and clicked.
    m_pick->raise();
    m_remove->raise();
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addStretch();
    pictureRow->addWidget(pictureBox);
    pictureRow->addStretch();
    fields()->addLayout(pictureRow);
    // Only the member is cleared here; the stored picture is untouched until save() writes.
    connect(m_remove, &QToolButton::clicked, this, [this] {
        m_picture.reset();
        _showPicture();
    });
    connect(m_pick, &QToolButton::clicked, this, [this] {
        // The constructor's parameter is also called container and isn't captured, so the method
        // has to be reached through `this`.
        AdminSave::run(this->container(), _pickPicture(), QStringLiteral("CategoryEditorDialog"));
    });
    if (m_row) {
        m_name->setText(m_row->name.value_or(QString()));
        m_alias->setText(m_row->alias.value_or(QString()));
        m_description->setText(m_row->description);
    }
    // The value 0 means no parent, the same value m_parent has for a new category.
    QList<ChoiceBox::Item> items { { QStringLiteral("Aucune (Parent)"), 0 } };
    for (const Category& candidate : candidates)
        items.append({ candidate.name.value_or(QString()), candidate.id.value_or(0) });
    m_parentBox->setItems(items, m_parent);
    // Connected after setItems, so filling the box can't change m_parent. A stored parent that
    // isn't among the candidates therefore stays in m_parent until the user chooses another entry.
    connect(m_parentBox, &ChoiceBox::chosen, this,
        [this](const QVariant& value) { m_parent = value.toInt(); });
    fields()->addWidget(m_name);
    fields()->addWidget(m_alias);
    fields()->addWidget(m_description);
    fields()->addWidget(m_parentBox);
    fields()->addWidget(m_color);
    // Sets the first state of the preview and the buttons; until this call the pick button has no
    // icon.
    _showPicture();
}

// The dialog can be destroyed while the image picker is open, so a guarded pointer is taken before
// the await and tested before any member is used.
QCoro::Task<> CategoryEditorDialog::_pickPicture()
{
    QPointer<CategoryEditorDialog> self(this);
    const std::optional<QByteArray> bytes = co_await Helper::pickImage();
    // `self` has to be tested first. No image or an empty one leaves the current picture as it is.
    if (!self || !bytes || bytes->isEmpty())
        co_return;
    m_picture = bytes;
    _showPicture();
}

// Called after each change of m_picture, as nothing else refreshes the preview and the buttons.
void CategoryEditorDialog::_showPicture()
{
    QPixmap picture;
    const bool shown = m_picture && !m_picture->isEmpty() && picture.loadFromData(*m_picture);
    if (shown)
        m_preview->setPixmap(
            picture.scaled(100, 100, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    else
        m_preview->setPixmap(AppIcon::pixmap(AppIcon::Glyph::folderOpen, 48,
            LookInk::readable(palette(), FixedPalette::grey()), devicePixelRatioF()));
    // Judged by the bytes and not by `shown`: a picture that can't be decoded shows the folder
    // glyph, yet it is still held for saving, so it must remain removable.
    const bool hasPicture = m_picture && !m_picture->isEmpty();
    m_remove->setVisible(hasPicture);
    m_pick->setIcon(AppIcon::icon(hasPicture ? AppIcon::Glyph::edit : AppIcon::Glyph::add,
        LookInk::readable(palette(), palette().color(QPalette::Highlight)), 18));
}

// Everything needed from the dialog is read before the await. After it only local variables are
// used, so the last steps don't depend on the dialog's members.
QCoro::Task<bool> CategoryEditorDialog::save()
{
    // The values are matched by position, and name, alias and description are all texts, so
    // swapping two of them would compile and store them in the wrong place.
    AdminDataRules::CategoryFields typed { m_name->text(), m_alias->text(), m_description->text(),
        m_parent, m_color->text(), m_picture };
    AppContainer* app = container();
    SignedInSession* session = app->signedInSession();
    Json map = AdminDataRules::categorySaveMap(m_row, typed, m_resource, session->clientId(),
        session->connectedUser().id.value_or(0), QDateTime::currentDateTime());
    ReferenceDataNotifier* reference = app->records()->referenceDataNotifierProvider();
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    RowWrite::BuildRow build = [map = std::move(map)](std::optional<int> storedId) {
        // The lambda isn't mutable, so its captured map can't change, and each call starts from
        // the same values.
        return RowWrite::withId(map, storedId);
    };
    const WriteAction write = work()->write();
    const bool saved = co_await AdminSave::save(
        app, write, std::move(build), AdminTables::categories, unsavedWork());
    // A failed write leaves the reference data as loaded and shows no success message; the caller
    // learns of it from the false returned.
    if (saved) {
        reference->invalidate();
        Helper::showToaster(ToasterColor::green, QStringLiteral("Catégorie enregistrée"));
    }
    co_return saved;
}
