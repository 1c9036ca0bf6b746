#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class TabButton;

// The bar over a record view's sub-tabs: 56 pixels high on near-black with a faint bottom line,
// its buttons in a row that scrolls sideways, 8 pixels apart.
class SubTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit SubTabBar(QWidget* parent = nullptr);

    // Appends a button; the bar owns it.
    void addButton(TabButton* button);
    const QList<TabButton*>& buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    QList<TabButton*> m_buttons;
};
