#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class NotifierBase;
template<typename T> class StateNotifier;

// The box that follows the pointer while an appointment is dragged: "Déplacement du Rdv pour..",
// the start under the pointer (held by the drag start holder, else `fallbackStart`) and the
// customer. It lets every pointer event pass.
class DragCursorBox : public QWidget
{
    Q_OBJECT
public:
    DragCursorBox(StateNotifier<std::optional<QString>>* dragStart, QString fallbackStart,
        QString customerName, QSize size, QPoint grabOffset, QWidget* window);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _follow();

    QPointer<StateNotifier<std::optional<QString>>> m_dragStart;
    QString m_fallbackStart;
    QString m_customerName;
    QPoint m_grabOffset;
    QTimer m_follow;
};
