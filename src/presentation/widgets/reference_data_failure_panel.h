#pragma once

#include "data/services/request_failure.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

// Stands in the place of the tabs when the reference data could not be loaded: "Les données de
// référence n'ont pas pu être chargées.", the reason in plain words and one action, "Réessayer",
// or "Se reconnecter" when the server refused the session. It never shows the technical cause.
class ReferenceDataFailurePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ReferenceDataFailurePanel(QWidget* parent = nullptr);

    // Shows `failure` in the user's words; without one, the headline alone, with "Réessayer".
    // A refused session offers "Se reconnecter" in place of "Réessayer".
    void showFailure(const std::optional<RequestFailure>& failure);
    // A new fetch runs: the reason says so and the action waits for its end.
    void showRetrying();

    // The texts shown, the headline first.
    QStringList texts() const;
    QPushButton* actionButton() const { return m_action; }

signals:
    void retryRequested();
    void signInRequested();

private:
    QLabel* m_headline;
    QLabel* m_reason;
    QPushButton* m_action;
    bool m_sessionRefused = false;
};
