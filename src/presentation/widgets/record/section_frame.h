#pragma once

#include <QIcon>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The frame that every card of a general tab shares: a faint translucent fill of the look's ink,
// corners rounded by 12, a thin border (deep-purple accent when highlighted, faint otherwise), and
// a header line with the icon and the title in capitals on the left, then a thin divider. What a
// card shows on the right of its header and under the divider is its own.
class SectionFrame : public QWidget
{
    Q_OBJECT
public:
    SectionFrame(const QString& title, const QIcon& icon, QWidget* parent = nullptr);

    QString title() const { return m_title; }

protected:
    // The right end of the header line.
    QHBoxLayout* headerActions() const { return m_headerActions; }
    // The place under the divider.
    QVBoxLayout* body() const { return m_body; }
    void setHighlighted(bool highlighted);

    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QHBoxLayout* m_headerActions;
    QVBoxLayout* m_body;
    bool m_highlighted = false;
};
