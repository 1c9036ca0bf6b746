/*
 * Builds a hidden column of a message and a retry button, then shows or hides both together. A
 * click is passed on as retryRequested() and does not itself hide the panel.
 */
#include "presentation/kit/failed_load_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FailedLoadPanel::FailedLoadPanel(QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
    , m_retry(new QPushButton(QStringLiteral("Réessayer"), this))
{
    setObjectName(QStringLiteral("failedLoadPanel"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_retry, 0, Qt::AlignCenter);
    connect(m_retry, &QPushButton::clicked, this, &FailedLoadPanel::retryRequested);
    hide();
}

void FailedLoadPanel::showFailure(const QString& text)
{
    m_text->setText(text);
    show();
}

void FailedLoadPanel::clear()
{
    m_text->clear();
    hide();
}

QString FailedLoadPanel::text() const
{
    // isHidden() rather than isVisible(), so the text is still answered while only a parent is
    // hidden.
    return isHidden() ? QString() : m_text->text();
}
