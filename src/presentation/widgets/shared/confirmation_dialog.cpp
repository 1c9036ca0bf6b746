/*
 * Shows a question on a card and, when it has a parent, lays itself over the parent's whole
 * window. The constructor builds the card and sets the starting progress; showEvent takes a
 * picture of the window and starts the entrance. Each animation value goes through setProgress,
 * which sets the card's opacity, scale and place and repaints the backdrop. Without a parent there
 * is neither picture nor animation: the card is simply the content of an ordinary dialog.
 */
#include "presentation/widgets/shared/confirmation_dialog.h"

#include <QEasingCurve>
#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr int cardMaximumWidth = 450;

// `source` blurred with a Gaussian of the given standard deviation.
QPixmap blurred(const QPixmap& source, qreal sigma)
{
    // A null pixmap has no surface to paint on, so it is handed back as it is.
    if (source.isNull())
        return source;
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(source);
    auto* blur = new QGraphicsBlurEffect;
    // The effect's radius covers about two standard deviations on each side.
    blur->setBlurRadius(sigma * 2);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);
    // The scene now owns the item, and the item owns the effect, so both are freed when the
    // function returns.
    scene.addItem(item);
    QPixmap result(source.size());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    scene.render(&painter, QRectF(), QRectF(QPointF(), source.size()));
    return result;
}

QString colorName(const QColor& color)
{
    // Style sheets get the plain "#rrggbb" form; any alpha is dropped.
    return color.name(QColor::HexRgb);
}
} // namespace

ConfirmationDialog::ConfirmationDialog(const QString& title, const QString& message,
    const QString& confirmLabel, const QColor& confirmColor, DialogIconDisc::Icon icon,
    QWidget* parent)
    : QDialog(parent)
    , m_title(title)
    , m_message(message)
    , m_icon(new DialogIconDisc(icon, confirmColor))
    , m_card(nullptr)
    , m_fade(new QGraphicsOpacityEffect(this))
    , m_entrance(new QVariantAnimation(this))
{
    setModal(true);
    setWindowTitle(title);
    // Only the covering form loses its frame and opaque background; without a parent the dialog
    // keeps its normal window.
    if (parent) {
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // buildCard reads m_title, m_message and m_icon, which the initialiser list has set by now.
    // Until this line m_card is null, which placeCard checks for.
    m_card = buildCard(confirmLabel, confirmColor);
    // The effect acts on the card with its children, so icon, texts and buttons fade as one. The
    // card takes ownership of the effect.
    m_card->setGraphicsEffect(m_fade);

    m_entrance->setDuration(entranceMs);
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    connect(m_entrance, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setProgress(value.toReal()); });
    // Progress 0 hides the card until the entrance runs, and showEvent reads it as "not yet
    // shown". Without a parent no animation follows, so the card starts complete.
    setProgress(parent ? 0.0 : 1.0);
}

QWidget* ConfirmationDialog::buildCard(const QString& confirmLabel, const QColor& confirmColor)
{
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("confirmationCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#confirmationCard { background: #2B2B2F; border-radius: 16px; }"
                       " QLabel { color: white; } QLabel#confirmationMessage { color: #A0A0A8; }"));
    card->setMaximumWidth(cardMaximumWidth);
    const QColor ink = m_icon->ink();

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    // The disc was created without a parent; from here the card owns it.
    m_icon->setParent(card);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);

    auto* titleLabel = new QLabel(m_title, card);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    layout->addWidget(titleLabel);

    auto* messageLabel = new QLabel(m_message, card);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setObjectName(QStringLiteral("confirmationMessage"));
    layout->addWidget(messageLabel);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), card);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: transparent; border: 1px solid grey;"
        " border-radius: 8px; padding: 8px; }"));
    auto* confirm = new QPushButton(confirmLabel, card);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; font-weight: bold;"
                       " border: none; border-radius: 8px; padding: 8px; }")
            .arg(colorName(confirmColor), colorName(ink)));
    // Equal stretch factors share the spare width evenly between the two buttons.
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirm, 1);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    return card;
}

void ConfirmationDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The entrance plays once: when the dialog is shown again after it, progress is above 0, and
    // the finished card and the first picture are kept.
    if (!parentWidget() || m_entrance->state() == QAbstractAnimation::Running || m_progress > 0)
        return;
    coverParentWindow();
    m_entrance->start();
}

void ConfirmationDialog::coverParentWindow()
{
    // The parent may be a widget deep inside a window, so its top-level window is the one covered.
    // grab() renders that window itself rather than the screen, so this dialog does not appear in
    // the picture.
    QWidget* window = parentWidget()->window();
    m_sharp = window->grab();
    m_blurred = blurred(m_sharp, blurSigma);
    // The origin is that of the window's content, without its frame, which matches the area
    // grabbed.
    setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
}

void ConfirmationDialog::setProgress(qreal progress)
{
    m_progress = progress;
    m_fade->setOpacity(progress);
    // Grows from 80 % to full size, overshooting a little before it settles.
    static const QEasingCurve overshoot(QEasingCurve::OutBack);
    // At progress 0 the scale is 0.8 and at 1 it is 1.0; between them the curve rises to about
    // 1.1, a scale of about 1.02. The opacity uses the plain progress, which stays within 0 and 1.
    // The scale must be set before placeCard, which reads it.
    m_scale = 0.8 + 0.2 * overshoot.valueForProgress(progress);
    placeCard();
    update();
}

void ConfirmationDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeCard();
}

void ConfirmationDialog::placeCard()
{
    if (!m_card)
        return;
    const int margin = parentWidget() ? 24 : 0;
    // With a parent, a dialog 1000 wide gives min(450, 952) = 450 and one 300 wide gives 252. The
    // inner qMax keeps a dialog narrower than its margins from giving a negative width.
    const int width = qMin(cardMaximumWidth, qMax(0, this->width() - 2 * margin));
    // The texts wrap, so the height depends on the width chosen. heightForWidth gives -1 when a
    // layout has no such dependence, and the size hint then serves.
    const QSize full(width,
        m_card->heightForWidth(width) > 0 ? m_card->heightForWidth(width)
                                          : m_card->sizeHint().height());
    // Here the card sits in the top left corner and the minimum size makes the dialog large enough
    // to hold it.
    if (!parentWidget()) {
        m_card->setGeometry(QRect(QPoint(), full));
        setMinimumSize(full);
        return;
    }
    // The scale changes the card's real geometry, not its painting, so the layout is redone at
    // each step: 450 by 300 at 0.8 becomes 360 by 240, centred in the dialog.
    const QSize scaled = (QSizeF(full) * m_scale).toSize();
    QRect box(QPoint(), scaled);
    box.moveCenter(rect().center());
    m_card->setGeometry(box);
}

void ConfirmationDialog::paintEvent(QPaintEvent*)
{
    if (!parentWidget())
        return;
    QPainter painter(this);
    // What lies behind sharpens into its blurred form as the dialog comes in.
    painter.drawPixmap(rect(), m_sharp);
    // The blurred picture is laid over the sharp one with the progress as its opacity: at 0.5 the
    // two mix evenly, at 1 only the blurred one is left.
    painter.setOpacity(m_progress);
    painter.drawPixmap(rect(), m_blurred);
    // The veil's alpha already contains the progress; without this reset it would be applied twice
    // and the veil would darken too late.
    painter.setOpacity(1.0);
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * veilOpacity * m_progress)));
}
