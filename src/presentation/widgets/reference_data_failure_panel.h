#pragma once

#include "data/services/reference_data_error.h"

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

    // The reason shown for a failure of `kind`.
    static QString reasonText(ReferenceDataError::Kind kind);

    // Shows a failure of `kind`; without a kind, the headline alone, with "Réessayer".
    void showFailure(std::optional<ReferenceDataError::Kind> kind);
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
