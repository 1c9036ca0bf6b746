/*
 * Shows two centred labels, the screen's name above the view's name, between equal stretches that
 * keep the pair in the middle of the height.
 */
#include "presentation/widgets/screen_placeholder.h"

#include "presentation/widgets/shared/plain_text.h"

#include <QLabel>
#include <QVBoxLayout>

ScreenPlaceholder::ScreenPlaceholder(const QString& name, const QString& viewName, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_viewName(viewName)
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    QLabel* title = plainTextLabel(name, this);
    title->setProperty("textStyle", QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    QLabel* caption = plainTextLabel(viewName, this);
    caption->setProperty("textStyle", QStringLiteral("caption"));
    caption->setAlignment(Qt::AlignCenter);
    // Disabled for its look alone, so that it takes the palette's disabled text colour.
    caption->setEnabled(false);
    layout->addWidget(caption);
    layout->addStretch();
}
