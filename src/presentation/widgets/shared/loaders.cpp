/*
 * Builds the loading views out of a few common pieces. Each view starts as a widget without a
 * parent, gets its message and its indicator or bar as children, stacks them in a column, and
 * passes through centred(), which installs the layout and returns the same widget. The two panels
 * also paint their own background, while the spinner view leaves its background alone.
 */
#include "presentation/widgets/shared/loaders.h"

#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/linear_progress_bar.h"
#include "utils/helper.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Material's blue accent and grey 300.
const QColor blueAccent(0x44, 0x8A, 0xFF);
const QColor lightGrey(0xE0, 0xE0, 0xE0);

// Both steps are needed: a plain child widget does not paint its palette's Window colour unless it
// fills its background automatically.
void fill(QWidget* panel, const QColor& color)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

// The message is taken as plain text, so angle brackets in it are not read as HTML, and it wraps
// when the view is narrower than the text.
QLabel* messageLabel(const QString& text, const QColor& color, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// An empty family keeps the application's default font. Otherwise the families are tried in order:
// "Segoe UI", then Open Sans, Arial and the generic sans-serif where the earlier ones are not
// installed.
QFont sizedFont(const QString& family, int pixelSize, QFont::Weight weight)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamilies({ family, QStringLiteral("Open Sans"), QStringLiteral("Arial"),
            QStringLiteral("sans-serif") });
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// A panel that shows `content` centred and as small as it is.
QWidget* centred(QWidget* panel, QVBoxLayout* content)
{
    // The two stretches share the spare height equally, which centres the content vertically.
    // Horizontally the content keeps the full width, so centring across is left to the alignment
    // of its items. The outer layout belongs to the panel and takes `content` over.
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch();
    outer->addLayout(content);
    outer->addStretch();
    return panel;
}

} // namespace

QWidget* Loaders::showSpinnerForWidget(
    AppContainer* container, bool visible, const QString& message)
{
    // `visible` matters to the overlay only: the view below is built the same way when it is
    // false, and also when there is no container.
    if (container)
        Helper::showSpinner(container, visible, message);
    // The view gets no fill, so its white message needs a dark surface behind it to be readable.
    auto* view = new QWidget;
    auto* content = new QVBoxLayout;
    content->setSpacing(16);
    content->addWidget(new BusyIndicator(view), 0, Qt::AlignHCenter);
    content->addWidget(
        messageLabel(message, Qt::white, sizedFont(QString(), 16, QFont::DemiBold), view));
    return centred(view, content);
}

QWidget* Loaders::buildCircularLoader(const QString& message)
{
    auto* panel = new QWidget;
    fill(panel, Qt::black);
    auto* content = new QVBoxLayout;
    content->setSpacing(24);
    auto* indicator = new BusyIndicator(panel, blueAccent);
    indicator->setFixedSize(50, 50);
    content->addWidget(indicator, 0, Qt::AlignHCenter);
    content->addWidget(messageLabel(
        message, Qt::white, sizedFont(QStringLiteral("Segoe UI"), 16, QFont::Medium), panel));
    return centred(panel, content);
}

QWidget* Loaders::buildBarLoader()
{
    auto* panel = new QWidget;
    fill(panel, Qt::white);
    auto* content = new QVBoxLayout;
    // The side margins keep the message and the bar 40 pixels away from the panel's edges.
    content->setContentsMargins(40, 0, 40, 0);
    content->setSpacing(20);
    QColor ink(Qt::black);
    // The message is black at 54 % opacity, which shows as grey on the white panel.
    ink.setAlphaF(0.54f);
    content->addWidget(messageLabel(QStringLiteral("Chargement du formulaire..."), ink,
        sizedFont(QStringLiteral("Segoe UI"), 15, QFont::Normal), panel));
    content->addWidget(new LinearProgressBar(lightGrey, blueAccent, panel));
    return centred(panel, content);
}
