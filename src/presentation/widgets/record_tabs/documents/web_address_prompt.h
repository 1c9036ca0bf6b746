#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// What the viewer shows for a document kept at a web address: the address, as plain text, and a
// button that fetches it. Nothing is fetched until the user presses it.
class WebAddressPrompt : public QWidget
{
    Q_OBJECT
public:
    explicit WebAddressPrompt(QWidget* parent = nullptr);

    void setAddress(const QString& address);

    QLabel* addressLabel() const { return m_address; }
    QPushButton* openButton() const { return m_open; }

signals:
    void openRequested();

private:
    QLabel* m_address;
    QPushButton* m_open;
};
