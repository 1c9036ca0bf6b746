#pragma once

#include <QColor>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QObject;

// The icon of a prominent question: a question mark in a circle outline, or a dustbin with a
// cross.
enum class DialogIcon { help, deleteForever };

// A question answered by yes or no, with the look of its confirm button.
struct ConfirmationRequest
{
    // prominent: the question over the whole window with the icon in a disc of the confirm
    // colour; plain: the standard alert of the toolkit.
    enum class Style { prominent, plain };

    QString title;
    QString message;
    QString confirmLabel;
    QColor confirmColor;
    DialogIcon icon = DialogIcon::help;
    Style style = Style::prominent;
};

// The name, description, note and active flag of a form or document, as its edit dialog shows
// and answers them.
struct FormInfo
{
    QString name;
    QString description;
    QString note;
    bool isActive = true;

    bool operator==(const FormInfo&) const = default;
};

// A message that the user only reads and closes.
struct MessageRequest
{
    QString title;
    QString message;
};

// Shows the program's modal dialogs over the window of the view that asks (`context`) and
// answers when they close. Views and services reach dialogs only through the installed
// presenter, so that a test can answer them. A question whose context is destroyed while it is
// open answers as cancelled.
class DialogPresenter
{
public:
    virtual ~DialogPresenter() = default;

    // True only when the user confirms.
    virtual QCoro::Task<bool> confirm(QObject* context, ConfirmationRequest request) = 0;
    // The edited values, or none when the user cancels.
    virtual QCoro::Task<std::optional<FormInfo>> editFormInfo(QObject* context, FormInfo initial)
        = 0;
    // Completes when the user has closed the message.
    virtual QCoro::Task<> showMessage(QObject* context, MessageRequest request) = 0;

    // The one of the environment's seams (Environment::installSeams); null when none is
    // installed.
    static DialogPresenter* instance();
};
