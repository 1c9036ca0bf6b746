/*
 * Drives a scroll area's horizontal bar from two buttons and derives their state back from that
 * bar. Clicks change the bar or go to the caller's step function; the bar's range and value
 * signals then refresh the buttons, so scrolling by other means keeps them right too.
 */
#include "presentation/kit/strip_arrows.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

QToolButton* stripArrow(Qt::ArrowType arrow, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setFocusPolicy(Qt::NoFocus);
    // Hidden until _update() finds something to scroll.
    button->hide();
    return button;
}

} // namespace

StripArrows::StripArrows(QScrollArea* strip, QWidget* parent, Step step)
    : QObject(parent)
    , m_strip(strip)
    , m_stepBy(std::move(step))
    , m_back(stripArrow(Qt::LeftArrow, QStringLiteral("Onglets précédents"), parent))
    , m_forward(stripArrow(Qt::RightArrow, QStringLiteral("Onglets suivants"), parent))
{
    QScrollBar* sideways = strip->horizontalScrollBar();
    connect(sideways, &QScrollBar::rangeChanged, this, &StripArrows::_update);
    connect(sideways, &QScrollBar::valueChanged, this, &StripArrows::_update);
    connect(m_back, &QToolButton::clicked, this, [this] { _step(-1); });
    connect(m_forward, &QToolButton::clicked, this, [this] { _step(1); });
    // The bar may already have a range, for which no signal would come.
    _update();
}

void StripArrows::_update()
{
    const QScrollBar* sideways = m_strip->horizontalScrollBar();
    const bool cut = sideways->maximum() > sideways->minimum();
    m_back->setVisible(cut);
    m_forward->setVisible(cut);
    m_back->setEnabled(sideways->value() > sideways->minimum());
    m_forward->setEnabled(sideways->value() < sideways->maximum());
}

void StripArrows::_step(int direction)
{
    // A given step function replaces the default scrolling entirely.
    if (m_stepBy) {
        m_stepBy(direction);
        return;
    }
    QScrollBar* sideways = m_strip->horizontalScrollBar();
    // Three quarters of the view keeps some content in sight: 400 pixels move by 300. At least 1,
    // so that a tiny view still moves; setValue() clamps at both ends.
    const int page = std::max(m_strip->viewport()->width() * 3 / 4, 1);
    sideways->setValue(sideways->value() + direction * page);
}
