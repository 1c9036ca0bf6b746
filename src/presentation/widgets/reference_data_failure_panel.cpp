/*
 * Shows why the reference data could not be loaded and offers one button whose meaning depends on
 * the failure. showFailure() records whether the session was refused, and the click handler reads
 * that flag to ask for a new sign-in or a retry. The owner acts on the signal and may call
 * showRetrying() meanwhile.
 */
#include "presentation/widgets/reference_data_failure_panel.h"

#include "presentation/widgets/shared/plain_text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The button has no text until showFailure() is called.
ReferenceDataFailurePanel::ReferenceDataFailurePanel(QWidget* parent)
    : QWidget(parent)
    , m_headline(plainTextLabel(
          QStringLiteral("Les données de référence n'ont pas pu être chargées."), this))
    , m_reason(plainTextLabel(QString(), this))
    , m_action(new QPushButton(this))
{
    QFont headlineFont = m_headline->font();
    headlineFont.setBold(true);
    headlineFont.setPointSizeF(headlineFont.pointSizeF() * 1.2);
    m_headline->setFont(headlineFont);
    for (QLabel* label : { m_headline, m_reason }) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
    }
    // Enter presses the button as Space does.
    m_action->setAutoDefault(true);
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(m_headline);
    column->addWidget(m_reason);
    column->addSpacing(12);
    column->addWidget(m_action, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_action, &QPushButton::clicked, this, [this] {
        if (m_sessionRefused)
            emit signInRequested();
        else
            emit retryRequested();
    });
}

void ReferenceDataFailurePanel::showFailure(const std::optional<RequestFailure>& failure)
{
    // The flag and the button's text are set together, so a click does what the label says. No
    // failure means an ordinary retry with the reason hidden.
    m_sessionRefused = failure && failure->endsSession();
    m_reason->setText(failure ? failure->userText() : QString());
    m_reason->setVisible(failure.has_value());
    m_action->setText(
        m_sessionRefused ? QStringLiteral("Se reconnecter") : QStringLiteral("Réessayer"));
    m_action->setEnabled(true);
}

void ReferenceDataFailurePanel::showRetrying()
{
    m_reason->setText(QStringLiteral("Chargement des données initiales..."));
    m_reason->show();
    // Prevents a second request during the load; the next showFailure() enables the button again.
    m_action->setEnabled(false);
}

QStringList ReferenceDataFailurePanel::texts() const
{
    QStringList shown { m_headline->text() };
    // isHidden() tells an explicit hide, so the answer is right even before the panel itself is on
    // screen.
    if (!m_reason->isHidden())
        shown << m_reason->text();
    shown << m_action->text();
    return shown;
}
