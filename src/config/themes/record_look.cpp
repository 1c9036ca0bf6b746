#include "config/themes/record_look.h"

#include "config/themes/look_ink.h"
#include "data/models/readable_ink.h"

#include <QApplication>
#include <QChildEvent>
#include <QWidget>

#include <optional>

namespace {
bool darkLook(const QPalette& window)
{
    const QColor background = window.color(QPalette::Window);
    return ReadableInk::contrastRatio(Qt::white, background)
        > ReadableInk::contrastRatio(Qt::black, background);
}

// The roles `widget` set itself over the record look.
void giveRecordLook(QWidget* widget, const QPalette& look)
{
    if (!widget->testAttribute(Qt::WA_SetPalette)) {
        widget->setPalette(look);
        return;
    }
    const QPalette own = widget->palette();
    QPalette merged = own.resolve(look);
    merged.setResolveMask(own.resolveMask() | look.resolveMask());
    if (merged != own || merged.resolveMask() != own.resolveMask())
        widget->setPalette(merged);
}

// Watches a record view's widgets and gives each widget added under them the record look.
class RecordLookKeeper : public QObject
{
public:
    static constexpr const char* name = "recordLookKeeper";

    explicit RecordLookKeeper(QWidget* root)
        : QObject(root)
    {
        setObjectName(QLatin1String(name));
        _take(root);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                _take(static_cast<QWidget*>(child));
        } else if (event->type() == QEvent::StyleChange && watched->isWidgetType()) {
            // A new window look polishes every widget again, and the style sheet's polish puts
            // back the palette a widget had when it was first polished: for a widget polished
            // before it joined the record view, a palette without the record look.
            giveRecordLook(static_cast<QWidget*>(watched), _look());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void _take(QWidget* widget)
    {
        const QPalette& look = _look();
        const QList<QWidget*> below = widget->findChildren<QWidget*>();
        for (QWidget* each : QList<QWidget*> { widget } + below) {
            giveRecordLook(each, look);
            // Installing again moves the filter to the front; it is never called twice.
            each->installEventFilter(this);
        }
    }

    // The record look of the window's look now: made again when the window's look has changed.
    const QPalette& _look()
    {
        const QPalette window = QApplication::palette();
        if (!m_window || window.cacheKey() != *m_window) {
            m_window = window.cacheKey();
            m_look = recordPalette(window);
        }
        return m_look;
    }

    // The window's look the record look was made from.
    std::optional<qint64> m_window;
    QPalette m_look;
};
} // namespace

QPalette recordPalette(const QPalette& window)
{
    if (!darkLook(window))
        return window;
    QPalette palette = window;
    const QColor white(Qt::white);
    palette.setColor(QPalette::Window, QColor(0x12, 0x12, 0x12));
    palette.setColor(QPalette::WindowText, white);
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    palette.setColor(QPalette::Text, white);
    palette.setColor(QPalette::Button, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::ButtonText, white);
    palette.setColor(QPalette::PlaceholderText, LookInk::dim(palette, 38));
    palette.setColor(QPalette::Mid, LookInk::faint(palette, 10));
    for (const QPalette::ColorRole role :
        { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, LookInk::shade(palette, 38));
    // The quiet selection of the window's look, on this panel.
    const QColor quiet = ReadableInk::blended(
        palette.color(QPalette::Base), palette.color(QPalette::Active, QPalette::Highlight), 0.25);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, quiet);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, ReadableInk::on(quiet, white));
    return palette;
}

void applyRecordLook(QWidget* root)
{
    if (root->findChild<QObject*>(
            QLatin1String(RecordLookKeeper::name), Qt::FindDirectChildrenOnly))
        return;
    new RecordLookKeeper(root);
}
