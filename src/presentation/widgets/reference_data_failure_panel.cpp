#include "presentation/widgets/reference_data_failure_panel.h"

#include "presentation/widgets/shared/plain_text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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

QString ReferenceDataFailurePanel::reasonText(ReferenceDataError::Kind kind)
{
    using Kind = ReferenceDataError::Kind;
    switch (kind) {
    case Kind::sessionRefused:
        return QStringLiteral("Votre session a expiré.");
    case Kind::refused:
        return QStringLiteral("Le serveur a refusé la demande.");
    case Kind::serverError:
        return QStringLiteral("Le serveur a rencontré une erreur.");
    case Kind::noAnswer:
        return QStringLiteral("La réponse du serveur n'a pas pu être reçue.");
    case Kind::unreadable:
        return QStringLiteral("La réponse du serveur est illisible.");
    }
    return QString();
}

void ReferenceDataFailurePanel::showFailure(std::optional<ReferenceDataError::Kind> kind)
{
    m_sessionRefused = kind == ReferenceDataError::Kind::sessionRefused;
    m_reason->setText(kind ? reasonText(*kind) : QString());
    m_reason->setVisible(kind.has_value());
    m_action->setText(
        m_sessionRefused ? QStringLiteral("Se reconnecter") : QStringLiteral("Réessayer"));
    m_action->setEnabled(true);
}

void ReferenceDataFailurePanel::showRetrying()
{
    m_reason->setText(QStringLiteral("Chargement des données initiales..."));
    m_reason->show();
    m_action->setEnabled(false);
}

QStringList ReferenceDataFailurePanel::texts() const
{
    QStringList shown { m_headline->text() };
    if (!m_reason->isHidden())
        shown << m_reason->text();
    shown << m_action->text();
    return shown;
}
