#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;

// A message bar across the bottom of the window with a button at its end ("OUVRIR") and a close
// button that dismisses it. The text is plain text; its ink (black or white) is chosen for
// readability on the background.
class SnackBar : public QWidget
{
    Q_OBJECT
public:
    explicit SnackBar(QWidget* parent = nullptr);

    void show(const QColor& background, const QString& message, const QString& actionLabel);
    QString message() const;
    QPushButton* actionButton() const { return m_action; }
    QPushButton* dismissButton() const { return m_dismiss; }

signals:
    // The button was pressed; the bar has hidden itself.
    void actionTriggered();
    // The close button was pressed; the bar has hidden itself.
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QLabel* m_text;
    QPushButton* m_action;
    QPushButton* m_dismiss;
};
