#include "config/themes/record_look.h"

#include "config/themes/fixed_palette.h"

#include <QChildEvent>
#include <QWidget>

namespace {
QPalette recordPalette(const QPalette& window)
{
    QPalette palette = window;
    palette.setColor(QPalette::Window, FixedPalette::panel());
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, FixedPalette::white(38));
    palette.setColor(QPalette::Mid, FixedPalette::white(10));
    for (const QPalette::ColorRole role :
        { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, FixedPalette::white(38));
    return palette;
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

    RecordLookKeeper(QWidget* root, const QPalette& look)
        : QObject(root)
        , m_look(look)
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
            giveRecordLook(static_cast<QWidget*>(watched), m_look);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void _take(QWidget* widget)
    {
        const QList<QWidget*> below = widget->findChildren<QWidget*>();
        for (QWidget* each : QList<QWidget*> { widget } + below) {
            giveRecordLook(each, m_look);
            // Installing again moves the filter to the front; it is never called twice.
            each->installEventFilter(this);
        }
    }

    const QPalette m_look;
};
} // namespace

void applyRecordLook(QWidget* root)
{
    if (root->findChild<QObject*>(
            QLatin1String(RecordLookKeeper::name), Qt::FindDirectChildrenOnly))
        return;
    new RecordLookKeeper(root, recordPalette(root->palette()));
}
