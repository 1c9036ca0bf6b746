#include "presentation/widgets/language_selector.h"

#include "data/providers/locale_notifier.h"
#include "data/services/run_for.h"
#include "utils/helper.h"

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

void paintFlag(QPainter& painter, const QString& code, const QRectF& area)
{
    const QColor blue(0x00, 0x26, 0x54);
    const QColor red(0xC8, 0x10, 0x2E);
    if (code == QLatin1String("fr")) {
        const qreal third = area.width() / 3;
        painter.fillRect(
            QRectF(area.left(), area.top(), third, area.height()), QColor(0x00, 0x23, 0x95));
        painter.fillRect(QRectF(area.left() + third, area.top(), third, area.height()), Qt::white);
        painter.fillRect(QRectF(area.left() + 2 * third, area.top(), third, area.height()),
            QColor(0xED, 0x29, 0x39));
    } else if (code == QLatin1String("es")) {
        const qreal quarter = area.height() / 4;
        painter.fillRect(area, QColor(0xAA, 0x15, 0x1B));
        painter.fillRect(QRectF(area.left(), area.top() + quarter, area.width(), 2 * quarter),
            QColor(0xF1, 0xBF, 0x00));
    } else {
        const qreal stripe = area.height() / 13;
        painter.fillRect(area, Qt::white);
        for (int row = 0; row < 13; row += 2)
            painter.fillRect(
                QRectF(area.left(), area.top() + row * stripe, area.width(), stripe), red);
        painter.fillRect(QRectF(area.left(), area.top(), area.width() * 0.4, stripe * 7), blue);
    }
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

// A drawn flag with room for its underline beneath it.
QPixmap flagPixmap(const QString& code, bool underlined, const QColor& lineColour)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize size(paintedFlagSize.width(), paintedFlagSize.height() + underlineGap + 2);
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintFlag(painter, code, QRectF(QPointF(0, 0), paintedFlagSize));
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
    return std::any_of(families.cbegin(), families.cend(), [](const QString& family) {
        return family.contains(QLatin1String("Color Emoji"), Qt::CaseInsensitive);
    });
}

QToolButton* LanguageSelector::flagButton(const QString& code) const
{
    const qsizetype index = languageCodes().indexOf(code);
    return index < 0 ? nullptr : m_flags.at(index);
}

void LanguageSelector::choose(const QString& code)
{
    QPointer<LocaleNotifier> locale = m_locale;
    runFor(
        this, Helper::loadLanguageProperties(code),
        [this, locale, code] {
            if (!locale)
                return;
            locale->setState(LocaleNotifier::localeOf(code));
            emit languageChanged(code);
        },
        QStringLiteral("Choix de la langue"));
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
            flag->setIconSize(pixmap.deviceIndependentSize().toSize());
            flag->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}
