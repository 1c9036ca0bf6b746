/*
 * Compares the installed version with the server's latest one and shows the result as a busy ring,
 * an update chip, a line of text or nothing. Both notifiers lead to rebuild(), which picks a kind
 * with kindFor() and swaps the single content widget when needed. The latest version's notifier
 * may come later through watchLatest(); until then the badge shows the busy ring. A click on the
 * chip passes through eventFilter() to clickChip(), which sends out the record to install.
 */
#include "presentation/widgets/version_badge.h"

#include "presentation/kit/app_icon.h"
#include "presentation/kit/busy_indicator.h"
#include "utils/helper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The badge's text of `key` in `language`; the French one until that language's texts are
// loaded.
QString badgeText(const QString& key, const QString& language)
{
    static const QHash<QString, QString> french {
        { QStringLiteral("version.install"), QStringLiteral("Action requise : installer la v") },
        { QStringLiteral("version.up_to_date"), QStringLiteral("À jour") },
        { QStringLiteral("version.server_unknown"),
            QStringLiteral("Version du serveur : inconnue") },
    };
    const QString text = Helper::getTraductionIn(key, language);
    // A result equal to the key means that no translation was found. A key missing from the French
    // table as well gives an empty text.
    return text == key ? french.value(key) : text;
}

const QColor badgeOrange(0xFF, 0x98, 0x00);
const QColor upToDateGreen(0x4C, 0xAF, 0x50);

// The rounded orange frame of the update chip.
class ChipFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(badgeOrange, 1));
        // The fill is the frame's orange at alpha 25 of 255, about 10 %.
        painter.setBrush(QColor(badgeOrange.red(), badgeOrange.green(), badgeOrange.blue(), 25));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

QLabel* badgeIconLabel(AppIcon::Glyph glyph, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The pixmap is made for the screen's pixel ratio, so it stays sharp on dense displays.
    label->setPixmap(AppIcon::pixmap(glyph, size, colour, label->devicePixelRatioF()));
    return label;
}

QLabel* textLabel(const QString& text, const QColor& colour, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The version is part of the chip's text, and plain format keeps any markup in it from being
    // interpreted.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}
} // namespace

VersionBadge::VersionBadge(
    LocalVersionNotifier* installed, LatestVersionNotifier* latest, QWidget* parent)
    : QWidget(parent)
    , m_installed(installed)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(installed, &NotifierBase::changed, this, &VersionBadge::rebuild);
    // Each branch ends in rebuild(), so the badge has its first content when the constructor
    // returns.
    if (latest)
        watchLatest(latest);
    else
        rebuild();
}

void VersionBadge::watchLatest(LatestVersionNotifier* latest)
{
    // Cuts the old notifier off first, so it can no longer trigger a rebuild. It also prevents a
    // double connection if the same notifier is given again.
    if (m_latest)
        disconnect(m_latest, nullptr, this, nullptr);
    m_latest = latest;
    // Tells a notifier that was never given, which shows the busy ring, from one that was given
    // and is now gone.
    m_latestGiven = true;
    connect(latest, &NotifierBase::changed, this, &VersionBadge::rebuild);
    rebuild();
}

// The order of the tests matters. A latest version still loading gives the busy ring, even if the
// installed one is known; a missing value on either side, or no record, gives nothing. The
// versions are then compared as exact text, not by rank: "2.1" against "2.1.0" shows the chip, and
// so does an installed version newer than the server's.
VersionBadge::Kind VersionBadge::kindFor(
    const AsyncValue<QString>& installed, const AsyncValue<std::optional<SoftwareVersion>>& latest)
{
    if (latest.isLoading())
        return Kind::loading;
    if (!latest.hasValue() || !installed.hasValue())
        return Kind::nothing;
    const std::optional<SoftwareVersion>& record = latest.value();
    if (!record)
        return Kind::nothing;
    if (!record->version)
        return Kind::unknownServerVersion;
    return *record->version == installed.value() ? Kind::upToDate : Kind::updateChip;
}

// Joins the texts of the labels in the content. Icon labels hold a pixmap and add nothing, so the
// busy ring and the empty content give an empty string.
QString VersionBadge::text() const
{
    QString shown;
    if (m_content) {
        for (const QLabel* label : m_content->findChildren<QLabel*>())
            shown += label->text();
    }
    return shown;
}

void VersionBadge::clickChip()
{
    // The kind is tested first because the chip is chosen only when a record with a version
    // exists.
    if (m_kind == Kind::updateChip && m_latest && m_latest->state().hasValue())
        emit updateRequested(*m_latest->state().value());
}

// Watches the chip, which is a plain widget without a click signal. A left release counts as the
// click and stops here; other events go on as usual.
bool VersionBadge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chip && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        clickChip();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VersionBadge::rebuild()
{
    // With a notifier gone there is nothing to compare, so the present content is left as it is.
    if (!m_installed || (m_latestGiven && !m_latest))
        return;
    // Not asked for yet: about to be.
    const Kind kind = m_latest ? kindFor(m_installed->state(), m_latest->state()) : Kind::loading;
    if (m_content && kind == m_kind)
        return;
    m_kind = kind;
    // Deleting the widget also takes it out of the layout. The chip is this widget or null, so its
    // pointer is cleared too and eventFilter() never compares with a deleted one.
    delete m_content;
    m_content = nullptr;
    m_chip = nullptr;
    switch (kind) {
    case Kind::loading: {
        auto* indicator = new BusyIndicator(this, palette().color(QPalette::Highlight));
        indicator->setFixedSize(16, 16);
        m_content = indicator;
        break;
    }
    case Kind::updateChip:
        // Both the record and its version are known to be present here, since kindFor() returns
        // updateChip only after testing them.
        m_content = buildChip(*m_latest->state().value()->version);
        break;
    case Kind::upToDate:
        m_content = buildUpToDate();
        break;
    case Kind::unknownServerVersion:
        m_content = buildUnknown();
        break;
    case Kind::nothing:
        // An empty widget of no height stands in, so m_content is set for this kind as well.
        m_content = new QWidget(this);
        m_content->setFixedHeight(0);
        break;
    }
    layout()->addWidget(m_content);
    layout()->setAlignment(m_content, Qt::AlignHCenter);
}

void VersionBadge::setLanguage(const QString& language)
{
    m_language = language;
    // Built again in the new language, whatever it showed.
    delete m_content;
    // The pointer must be null before rebuild(), which would otherwise take the content as still
    // there and return early when the kind is unchanged.
    m_content = nullptr;
    m_chip = nullptr;
    rebuild();
}

QWidget* VersionBadge::buildChip(const QString& version)
{
    auto* chip = new ChipFrame(this);
    chip->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(6);
    row->addWidget(badgeIconLabel(AppIcon::Glyph::notifications, badgeOrange, 16, chip));
    row->addWidget(textLabel(badgeText(QStringLiteral("version.install"), m_language) + version,
        badgeOrange, true, chip));
    chip->installEventFilter(this);
    // The icon and text cover most of the chip. Making them transparent to the mouse sends their
    // clicks to the chip, where the event filter is installed; this must run after both labels are
    // created.
    for (QWidget* child : chip->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chip = chip;
    return chip;
}

QWidget* VersionBadge::buildUpToDate()
{
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(badgeIconLabel(AppIcon::Glyph::checkCircle, upToDateGreen, 16, line));
    row->addWidget(textLabel(
        badgeText(QStringLiteral("version.up_to_date"), m_language), upToDateGreen, false, line));
    return line;
}

// Used when the server has a record but that record names no version; the line is grey and does
// not react to clicks.
QWidget* VersionBadge::buildUnknown()
{
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(textLabel(
        badgeText(QStringLiteral("version.server_unknown"), m_language), Qt::gray, false, line));
    return line;
}
