/*
 * Attaches to a widget a child object that works out an ink from the widget's palette and hands it
 * to a callback, at once and after each palette change. The public functions differ in that
 * callback, which writes a palette role, an icon or a pixmap, and in the part name under which a
 * follower is found and replaced.
 */
#include "presentation/kit/ink_keeper.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>

#include <optional>

namespace {
// Gives its widget one part (`apply`) from the widget's palette, now and at every change of it.
class InkFollower : public QObject
{
public:
    InkFollower(QWidget* widget, const char* part, LookInk::Ink ink,
        std::function<void(const QColor&)> apply)
        : QObject(widget)
        , m_widget(widget)
        , m_ink(std::move(ink))
        , m_apply(std::move(apply))
    {
        setObjectName(QLatin1String(part));
        widget->installEventFilter(this);
        _follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::PaletteChange)
            _follow();
        return QObject::eventFilter(watched, event);
    }

private:
    void _follow()
    {
        const QColor ink = m_ink(m_widget->palette());
        if (m_given && *m_given == ink)
            return;
        // Stored before the callback runs: a callback that sets the palette brings a PaletteChange
        // straight back here, and the test above must already find the new ink to end the loop.
        m_given = ink;
        m_apply(ink);
    }

    QWidget* m_widget;
    LookInk::Ink m_ink;
    std::function<void(const QColor&)> m_apply;
    std::optional<QColor> m_given;
};

void follow(
    QWidget* widget, const char* part, LookInk::Ink ink, std::function<void(const QColor&)> apply)
{
    // With no earlier follower this deletes null, which does nothing. Otherwise the old one goes
    // first and its event filter with it, so two inks never compete for one part.
    delete widget->findChild<InkFollower*>(QLatin1String(part), Qt::FindDirectChildrenOnly);
    new InkFollower(widget, part, std::move(ink), std::move(apply));
}
} // namespace

namespace InkKeeper {

void keepText(QWidget* widget, LookInk::Ink ink)
{
    keepColour(widget, QPalette::WindowText, std::move(ink));
}

void keepColour(QWidget* widget, QPalette::ColorRole role, LookInk::Ink ink)
{
    // A name for each role lets a widget keep several roles at once. The follower copies the name,
    // so this local need not outlive the call.
    const QByteArray part = "inkKeeper.role." + QByteArray::number(int(role));
    follow(widget, part.constData(), std::move(ink), [widget, role](const QColor& colour) {
        // An equal colour is skipped only when the widget has a palette of its own; a merely
        // inherited one could still change with the parent's.
        if (widget->testAttribute(Qt::WA_SetPalette) && widget->palette().color(role) == colour)
            return;
        QPalette own = widget->palette();
        own.setColor(role, colour);
        widget->setPalette(own);
    });
}

void keepIcon(QAbstractButton* button, LookInk::Ink ink, std::function<QIcon(const QColor&)> draw)
{
    // Glyphs and symbols share this part, so the later call on a button replaces the earlier.
    follow(button, "inkKeeper.icon", std::move(ink),
        [button, draw = std::move(draw)](const QColor& colour) { button->setIcon(draw(colour)); });
}

void keepPixmap(QLabel* label, LookInk::Ink ink, std::function<QPixmap(const QColor&)> draw)
{
    follow(label, "inkKeeper.pixmap", std::move(ink),
        [label, draw = std::move(draw)](const QColor& colour) { label->setPixmap(draw(colour)); });
}

void keepGlyph(QAbstractButton* button, AppIcon::Glyph glyph, LookInk::Ink ink, int size)
{
    keepIcon(button, std::move(ink),
        [glyph, size](const QColor& colour) { return AppIcon::icon(glyph, colour, size); });
}

void keepSymbol(QAbstractButton* button, AppIcon::Symbol symbol, LookInk::Ink ink, int size)
{
    keepIcon(button, std::move(ink),
        [symbol, size](const QColor& colour) { return AppIcon::symbol(symbol, colour, size); });
}

void keepGlyph(QLabel* label, AppIcon::Glyph glyph, LookInk::Ink ink, int size)
{
    keepPixmap(label, std::move(ink), [label, glyph, size](const QColor& colour) {
        return AppIcon::pixmap(glyph, size, colour, label->devicePixelRatioF());
    });
}

} // namespace InkKeeper
