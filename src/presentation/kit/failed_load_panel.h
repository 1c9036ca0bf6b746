#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Says in a pane that what it shows could not be loaded, in the user's words, with one action,
// "Réessayer", that asks for the load again. Hidden until a failure is shown.
class FailedLoadPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FailedLoadPanel(QWidget* parent = nullptr);

    // Shows `text` (plain text) and the retry.
    void showFailure(const QString& text);
    // Hides the panel: the load succeeded or is asked again.
    void clear();

    QString text() const;
    QLabel* label() const { return m_text; }
    QPushButton* retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    QLabel* m_text;
    QPushButton* m_retry;
};
