/*
 * Draws a bar whose place follows a phase counter: each timer tick advances the phase and asks for
 * a repaint. The ticks run only between show and hide, and the phase outlives a hide, so the bar
 * resumes where it stopped.
 */
#include "presentation/kit/linear_progress_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
constexpr int phaseSteps = 120;
constexpr qreal barCornerRadius = 10.0;
} // namespace

LinearProgressBar::LinearProgressBar(QColor track, QColor bar, QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_track(track)
    , m_bar(bar)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Wraps from 119 to 0: a pass takes about 1.9 seconds.
        m_phase = (m_phase + 1) % phaseSteps;
        update();
    });
}

void LinearProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), barCornerRadius, barCornerRadius);
    painter.setClipPath(track);
    painter.fillRect(rect(), m_track);
    // A bar a third of the track long, entering on the left and leaving on the right.
    const qreal length = width() / 3.0;
    // Track 300 wide: the bar, 100 long, starts at -100 in phase 0 and at 100, centred, in phase
    // 60.
    const qreal start = -length + (width() + length) * m_phase / phaseSteps;
    QPainterPath bar;
    bar.addRoundedRect(QRectF(start, 0, length, height()), barCornerRadius, barCornerRadius);
    painter.fillPath(bar, m_bar);
}

void LinearProgressBar::showEvent(QShowEvent*)
{
    m_timer->start();
}

void LinearProgressBar::hideEvent(QHideEvent*)
{
    m_timer->stop();
}
