/*
 * Builds the context menu of one record, wholly in the constructor, and reports a choice through
 * signals that carry the record the menu holds. It opens or moves nothing itself: the owner
 * connects to openChosen and roomChosen and acts on them. The room sub-menu is added just for a
 * record that is a Contact.
 */
#include "presentation/widgets/search/search_record_menu.h"

#include "config/themes/visual_theme.h"
#include "data/models/contact.h"
#include "presentation/kit/app_icon.h"

#include <QPainter>

namespace {
constexpr int menuIconSize = 18;

// The mark of a room that is not the contact's.
QIcon emptyCircle(const QColor& color)
{
    // A new pixmap has undefined content, so it is cleared first. The circle is 12 wide in the 18
    // pixel square, which leaves 3 pixels around it for the pen's outer half.
    QPixmap pixmap(menuIconSize, menuIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6));
    painter.drawEllipse(QRectF(3, 3, menuIconSize - 6, menuIconSize - 6));
    return QIcon(pixmap);
}
} // namespace

SearchRecordMenu::SearchRecordMenu(
    std::shared_ptr<const Entity> record, const QList<Local>& rooms, QWidget* parent)
    : QMenu(parent)
    , m_record(std::move(record))
{
    // The menu must be created with new, and a caller must not use its pointer after it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    const QColor text = palette().color(QPalette::WindowText);
    QAction* open = addAction(
        AppIcon::icon(AppIcon::Glyph::folderOpen, text, menuIconSize), QStringLiteral("Ouvrir"));
    connect(open, &QAction::triggered, this, [this] { emit openChosen(m_record); });
    addAction(
        AppIcon::symbol(AppIcon::Symbol::pencil, text, menuIconSize), QStringLiteral("Éditer"))
        ->setEnabled(false);

    if (const auto* contact = dynamic_cast<const Contact*>(m_record.get())) {
        addSeparator();
        _addRoomMenu(contact->idLocal.value_or(0), rooms);
    }

    addSeparator();
    // A missing isDeleted counts as 0, so such a record is active and gets "Supprimer". The record
    // itself must not be null.
    const bool active = m_record->isDeleted.value_or(0) == 0;
    const VisualTheme& theme = lightTheme();
    QAction* toggle = active
        ? addAction(AppIcon::symbol(AppIcon::Symbol::deleteBin, theme.error, menuIconSize),
            QStringLiteral("Supprimer"))
        : addAction(AppIcon::symbol(AppIcon::Symbol::add, theme.success, menuIconSize),
            QStringLiteral("Activer"));
    toggle->setEnabled(false);
}

void SearchRecordMenu::_addRoomMenu(int currentRoom, const QList<Local>& rooms)
{
    const QColor text = palette().color(QPalette::WindowText);
    m_roomMenu = addMenu(AppIcon::symbol(AppIcon::Symbol::locationPin, text, menuIconSize),
        QStringLiteral("Emplacement"));
    const QColor accent = palette().color(QPalette::Highlight);
    for (const Local& room : rooms) {
        // Missing ids count as 0 on both sides. For a contact in room 7 the entry with id 7 gets
        // the check mark and bold type; a contact without a room marks no room that has a non-zero
        // id.
        const bool current = room.id.value_or(0) == currentRoom;
        const QString name = room.name.value_or(QString());
        QAction* entry = m_roomMenu->addAction(current
                ? AppIcon::symbol(AppIcon::Symbol::check, accent, menuIconSize)
                : emptyCircle(text),
            name.isEmpty() ? QStringLiteral("Sans nom") : name);
        QFont font = entry->font();
        font.setBold(current);
        entry->setFont(font);
        // The room is captured by value: the action fires long after the constructor, when the
        // caller's list may be gone.
        connect(
            entry, &QAction::triggered, this, [this, room] { emit roomChosen(m_record, room); });
    }
}
