/*
 * Shows one flat button per language code and marks the current one. A click runs choose(), which
 * loads that language's texts and then sets the notifier's state; the notifier's changed signal
 * leads back to applyState(), which redraws the flags. The underline therefore follows the
 * notifier and not the click. Each button carries its code as object name, and m_flags keeps the
 * order of languageCodes(), which flagButton() relies on.
 */
#include "presentation/widgets/language_selector.h"

#include "data/providers/locale_notifier.h"
#include "data/services/run_for.h"
#include "presentation/widgets/flag_painter.h"
#include "utils/helper.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int flagFontSize = 28;
const QSize paintedFlagSize(36, 24);
constexpr int underlineGap = 4;

QString emojiFlag(const QString& code)
{
    if (code == QLatin1String("fr"))
        return QStringLiteral("🇫🇷");
    if (code == QLatin1String("en"))
        return QStringLiteral("🇺🇸");
    return QStringLiteral("🇪🇸");
}

// A drawn flag with room for its underline beneath it.
QPixmap flagPixmap(const QString& code, bool underlined, const QColor& lineColour)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize size(paintedFlagSize.width(), paintedFlagSize.height() + underlineGap + 2);
    QPixmap pixmap(size * ratio);
    // With the ratio set before painting, the painter works in logical units: at ratio 2 the
    // pixmap has 72 by 60 pixels and the line still goes at y 28.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    FlagPainter::paint(painter, code, QRectF(QPointF(0, 0), paintedFlagSize));
    if (underlined)
        painter.fillRect(
            QRectF(0, paintedFlagSize.height() + underlineGap, size.width(), 2), lineColour);
    return pixmap;
}
} // namespace

LanguageSelector::LanguageSelector(LocaleNotifier* locale, QWidget* parent)
    : QWidget(parent)
    , m_locale(locale)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString& code : languageCodes()) {
        auto* flag = new QToolButton(this);
        flag->setObjectName(code);
        flag->setAutoRaise(true);
        flag->setCursor(Qt::PointingHandCursor);
        flag->setAccessibleName(code.toUpper());
        connect(flag, &QToolButton::clicked, this, [this, code] { choose(code); });
        layout->addWidget(flag);
        m_flags << flag;
    }
    layout->addStretch();
    connect(locale, &NotifierBase::changed, this, &LanguageSelector::applyState);
    applyState();
}

QStringList LanguageSelector::languageCodes()
{
    return { QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("es") };
}

bool LanguageSelector::hasEmojiFont()
{
    const QStringList families = QFontDatabase::families();
    // Goes by the family name: "Noto Color Emoji" matches, while "Segoe UI Emoji" does not and
    // leads to the drawn flags.
    return std::any_of(families.cbegin(), families.cend(), [](const QString& family) {
        return family.contains(QLatin1String("Color Emoji"), Qt::CaseInsensitive);
    });
}

QToolButton* LanguageSelector::flagButton(const QString& code) const
{
    const qsizetype index = languageCodes().indexOf(code);
    // An unknown code has index -1 and gives null; "en" has index 1, the second button.
    return index < 0 ? nullptr : m_flags.at(index);
}

void LanguageSelector::choose(const QString& code)
{
    // The notifier may be gone by the time the texts have loaded, so the callback holds a guarded
    // pointer and tests it.
    QPointer<LocaleNotifier> locale = m_locale;
    runFor(
        this, Helper::loadLanguageProperties(code),
        [this, locale, code] {
            if (!locale)
                return;
            locale->setState(LocaleNotifier::localeOf(code));
        },
        QStringLiteral("Choix de la langue"));
}

void LanguageSelector::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colour of a drawn underline is fixed in its pixmap, so a new palette shows only once the
    // pixmap is painted again.
    if (event->type() == QEvent::PaletteChange)
        applyState();
}

void LanguageSelector::applyState()
{
    if (!m_locale)
        return;
    m_underlined = m_locale->languageCode();
    const bool emoji = hasEmojiFont();
    const QColor lineColour = palette().color(QPalette::WindowText);
    for (QToolButton* flag : std::as_const(m_flags)) {
        const QString code = flag->objectName();
        const bool underlined = code == m_underlined;
        if (emoji) {
            QFont font = flag->font();
            font.setPixelSize(flagFontSize);
            font.setUnderline(underlined);
            flag->setFont(font);
            flag->setText(emojiFlag(code));
            flag->setToolButtonStyle(Qt::ToolButtonTextOnly);
        } else {
            const QPixmap pixmap = flagPixmap(code, underlined, lineColour);
            flag->setIcon(pixmap);
            // Without this the button would fit the picture to the style's default icon size.
            flag->setIconSize(pixmap.deviceIndependentSize().toSize());
            flag->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}
