/*
 * Builds the card of one row and routes its button clicks outwards as signals. The constructor
 * fixes the look from the deleted flag and lays out header, divider, body and bottom row; the
 * caller then fills the body and calls addRowActions(), which picks the buttons by the same flag.
 * A click becomes a signal of the card, and onRequests() ties those signals to the screen's
 * callbacks. The background colour lives in the card's palette, where paintEvent() reads it.
 */
#include "presentation/widgets/admin_frame/admin_card.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/elided_label.h"
#include "presentation/kit/fade_veil.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

AdminCard::AdminCard(
    AppIcon::Glyph glyph, const QString& name, bool deleted, qreal deletedOpacity, QWidget* parent)
    : QFrame(parent)
    , m_deleted(deleted)
{
    setFrameShape(QFrame::StyledPanel);
    QPalette look = palette();
    const QColor base = look.color(QPalette::Window);
    // The tint is mixed into the window colour by hand so that the fill stays opaque. For a live
    // card with black text on a white window, each channel becomes 1.0 * 0.96 + 0.0 * 0.04, about
    // 0.96; a deleted card takes 0.16 of the red instead.
    QColor tint = deleted ? FixedPalette::red() : look.color(QPalette::WindowText);
    tint.setAlphaF(deleted ? 0.16f : 0.04f);
    QColor fill = base;
    const float mix = static_cast<float>(tint.alphaF());
    fill.setRgbF(base.redF() * (1 - mix) + tint.redF() * mix,
        base.greenF() * (1 - mix) + tint.greenF() * mix,
        base.blueF() * (1 - mix) + tint.blueF() * mix);
    look.setColor(QPalette::Window, fill);
    setPalette(look);
    // The veil gets `base`, the window's colour read before the tint was mixed in. A live card has
    // no veil, so `deletedOpacity` counts for nothing there.
    if (deleted)
        new FadeVeil(deletedOpacity, base, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 10);
    column->setSpacing(6);
    m_header = new QHBoxLayout;
    m_header->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(
        AppIcon::pixmap(glyph, 22, palette().color(QPalette::WindowText), devicePixelRatioF()));
    m_header->addWidget(icon);
    m_name = new ElidedLabel(this);
    m_name->setText(name);
    showAsPlainText(m_name);
    QFont bold = m_name->font();
    bold.setBold(true);
    bold.setStrikeOut(deleted);
    m_name->setFont(bold);
    // The name alone stretches, so the deleted mark and whatever is added through header() later
    // stand at the right end.
    m_header->addWidget(m_name, 1);
    if (deleted) {
        m_deletedMark = plainTextLabel(QStringLiteral("SUPPRIMÉ"), this);
        QPalette red = m_deletedMark->palette();
        red.setColor(QPalette::WindowText, FixedPalette::red());
        m_deletedMark->setPalette(red);
        QFont small = m_deletedMark->font();
        small.setBold(true);
        small.setPointSizeF(small.pointSizeF() * 0.8);
        m_deletedMark->setFont(small);
        m_header->addWidget(m_deletedMark);
    }
    column->addLayout(m_header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    m_body = new QVBoxLayout;
    m_body->setSpacing(4);
    column->addLayout(m_body);
    // The stretch takes the spare height, which keeps the buttons at the bottom however few lines
    // the body has.
    column->addStretch();
    m_actions = new QHBoxLayout;
    // This stretch comes first, so buttons appended after it gather at the right, in the order
    // they were added.
    m_actions->addStretch();
    column->addLayout(m_actions);
}

void AdminCard::paintEvent(QPaintEvent* event)
{
    // The tinted background is painted here rather than filled by Qt: a card that Qt fills counts
    // as opaque, and at each paint of the grid Qt works out the region that all its opaque cards
    // hide, which costs more with every card the grid holds.
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(QPalette::Window));
    // Ended before the base class opens its own painter on the card, since a widget takes one
    // active painter at a time. The frame is drawn after the fill, or the fill would cover it.
    painter.end();
    QFrame::paintEvent(event);
}

void AdminCard::markDeletedWithBin()
{
    // The mark exists on a deleted row's card alone; on a live card the call does nothing.
    if (!m_deletedMark)
        return;
    InkKeeper::keepGlyph(
        m_deletedMark, AppIcon::Glyph::deleteBin, LookInk::readableOf(FixedPalette::red()), 18);
    // The bin carries no word, so the tooltip and the accessible name say it.
    m_deletedMark->setToolTip(QStringLiteral("Supprimé"));
    m_deletedMark->setAccessibleName(QStringLiteral("Supprimé"));
}

// Nothing is cleared first: a second call would append a second set of buttons. The order of the
// tests matters, as the first that holds decides alone.
void AdminCard::addRowActions(const AdminRowActions& actions)
{
    // Tested before the deleted flag, so a system row that is deleted gets the lock and no restore
    // button.
    if (actions.systemRow) {
        showSystemLock();
        return;
    }
    // `deletable` is not looked at here: a deleted row offers its restoration and nothing else.
    if (m_deleted) {
        connect(addAction(AppIcon::Glyph::restore, actions.restoreToolTip, FixedPalette::green()),
            &QToolButton::clicked, this, &AdminCard::restoreRequested);
        return;
    }
    connect(addAction(AppIcon::Glyph::edit, QStringLiteral("Modifier"),
                palette().color(QPalette::WindowText)),
        &QToolButton::clicked, this, &AdminCard::editRequested);
    if (actions.deletable)
        connect(
            addAction(AppIcon::Glyph::deleteBin, QStringLiteral("Supprimer"), FixedPalette::red()),
            &QToolButton::clicked, this, &AdminCard::deleteRequested);
}

// Each call adds connections to those already made, so calling it twice runs the callbacks twice
// per click. Both functions must hold something callable, as an empty std::function throws when it
// is called.
void AdminCard::onRequests(
    const QObject* receiver, const std::function<void()>& edit, const std::function<void()>& remove)
{
    connect(this, &AdminCard::editRequested, receiver, edit);
    connect(this, &AdminCard::restoreRequested, receiver, edit);
    connect(this, &AdminCard::deleteRequested, receiver, remove);
}

// Leaves the click unconnected: the caller connects the button it gets back. The tooltip is also
// the key by which action() finds the button, so changing its wording changes what action() must
// be asked for.
QToolButton* AdminCard::addAction(AppIcon::Glyph glyph, const QString& toolTip, const QColor& color)
{
    auto* button = new QToolButton(this);
    // The action's colour, darkened or lightened where it would not stand out from the card.
    InkKeeper::keepGlyph(button, glyph, LookInk::readableOf(color));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    m_actions->addWidget(button);
    return button;
}

// The lock is a label, not a button, so it emits no click and action() does not find it.
QLabel* AdminCard::showSystemLock()
{
    auto* lock = new QLabel(this);
    InkKeeper::keepGlyph(lock, AppIcon::Glyph::lock, LookInk::readableOf(FixedPalette::grey()), 20);
    lock->setToolTip(QStringLiteral("Donnée système (non modifiable)"));
    lock->setAccessibleName(lock->toolTip());
    m_actions->addWidget(lock);
    return lock;
}

QToolButton* AdminCard::action(const QString& toolTip) const
{
    // The search goes through nested children too, so a tool button that the screen put in the
    // body can match. The text must be equal to the letter, and with two equal tooltips the first
    // one found is returned.
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}
