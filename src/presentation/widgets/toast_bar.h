#pragma once

#include <QColor>
#include <QLabel>

// One floating message bar: the text, as plain text, on a rounded background whose ink (black
// or white) is chosen for readability.
class ToastBar : public QLabel
{
    Q_OBJECT
public:
    explicit ToastBar(QWidget* parent = nullptr);

    void setBackground(const QColor& background);
    QColor background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
};
