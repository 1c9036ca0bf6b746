#include "presentation/kit/dialog_outcome.h"

#include "presentation/kit/dialog_opener.h"

#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QPointer>

namespace {
// Relays the end of one dialog: its result when it finishes, a rejection when it is destroyed.
// It lives in the awaiting coroutine, so the awaited signal always has a live sender.
class DialogOutcome : public QObject
{
    Q_OBJECT
public:
    explicit DialogOutcome(QDialog* dialog)
    {
        connect(dialog, &QDialog::finished, this, &DialogOutcome::decided);
        connect(dialog, &QObject::destroyed, this, [this] { emit decided(QDialog::Rejected); });
    }

signals:
    void decided(int result);
};
} // namespace

void openDialog(QDialog* dialog)
{
    if (DialogOpener* opener = DialogOpener::instance())
        opener->open(dialog);
    else
        dialog->open();
}

QCoro::Task<int> openAndAwaitResult(QDialog* dialog)
{
    QPointer<QDialog> guarded(dialog);
    DialogOutcome outcome(dialog);
    openDialog(dialog);
    const int result = co_await qCoro(&outcome, &DialogOutcome::decided);
    if (guarded)
        guarded->deleteLater();
    co_return result;
}

#include "dialog_outcome.moc"
