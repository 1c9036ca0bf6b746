#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;
class QPushButton;

// The framed line of an editor that shows the record chosen by a search: an icon, the name in
// bold and a red close button that gives the choice up (cleared()).
class ChosenRecordLine : public QWidget
{
    Q_OBJECT
public:
    ChosenRecordLine(const QIcon& icon, const QString& closeTooltip, QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const;
    QPushButton* closeButton() const { return m_close; }

signals:
    void cleared();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_name;
    QPushButton* m_close;
};
