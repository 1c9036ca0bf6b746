#pragma once

#include <QIcon>
#include <QToolButton>

#include <functional>

// A small flat icon button of a reminder card: the icon in its colour, the word of its action as
// tooltip; a tap runs the action.
class ActionButton : public QToolButton
{
    Q_OBJECT
public:
    ActionButton(const QIcon& icon, const QString& tooltip, std::function<void()> action,
        QWidget* parent = nullptr);
};
