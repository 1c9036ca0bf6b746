#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

// A rounded chip that names one chosen person, with a delete mark that asks for its removal.
class RemovableChip : public QFrame
{
    Q_OBJECT
public:
    explicit RemovableChip(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    QToolButton* deleteButton() const { return m_delete; }

signals:
    void removeRequested();

private:
    QLabel* m_text;
    QToolButton* m_delete;
};
