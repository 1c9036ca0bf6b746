/*
 * Asks for one new setting value in a dialog and hands it back to a waiting coroutine.
 * showInputDialog() opens the dialog and waits; submit() accepts it only once SettingValueRules
 * has no objection, and otherwise shows the refusal and leaves it open. Cancelling runs through
 * reject(), where UnsavedChangesQuestion decides with the help of a comparison between the field
 * and m_current.
 */
#include "presentation/pages/settings/setting_value_dialog.h"

#include "config/themes/look_ink.h"
#include "config/themes/visual_theme.h"
#include "data/services/app_logger.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/pages/settings/setting_value_rules.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

SettingValueDialog::SettingValueDialog(
    const QString& current, const QString& title, QWidget* parent)
    : QDialog(parent)
    , m_current(current)
    , m_field(new QLineEdit(current, this))
    , m_error(new QLabel(this))
{
    setWindowTitle(title);
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    auto* pencil = new QLabel(this);
    pencil->setPixmap(AppIcon::symbol(AppIcon::Symbol::pencil,
        LookInk::readable(palette(), palette().color(QPalette::Highlight)), 22)
                          .pixmap(22, 22));
    QLabel* titleLabel = plainTextLabel(title, this);
    titleLabel->setProperty("textStyle", QStringLiteral("subtitle"));
    heading->addWidget(pencil);
    heading->addWidget(titleLabel, 1);
    layout->addLayout(heading);
    layout->addWidget(new QLabel(QStringLiteral("Valeur"), this));
    layout->addWidget(m_field);
    m_error->setProperty("textStyle", QStringLiteral("caption"));
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, lightTheme().error);
    m_error->setPalette(errorPalette);
    m_error->hide();
    layout->addWidget(m_error);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QPushButton* save
        = buttons->addButton(QStringLiteral("Enregistrer"), QDialogButtonBox::AcceptRole);
    save->setDefault(true);
    // reject() is virtual, so this signal reaches the override below and its question, not
    // QDialog's plain close.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected to submit() rather than accept(), so that a click cannot close the dialog before
    // the value is validated.
    connect(save, &QPushButton::clicked, this, &SettingValueDialog::submit);
    layout->addWidget(buttons);
    m_field->setFocus();
    EditorKeys::install(this, save);
    m_closeQuestion = new UnsavedChangesQuestion(this,
        QStringLiteral("Fermer sans enregistrer la nouvelle valeur ?"),
        [this] { return value() != m_current; });
}

void SettingValueDialog::reject()
{
    m_closeQuestion->closeOrAsk();
}

QString SettingValueDialog::errorText() const
{
    // isHidden() reports the explicit hide(), so the answer holds even before the dialog is on
    // screen, when isVisible() would be false.
    return m_error->isHidden() ? QString() : m_error->text();
}

QString SettingValueDialog::value() const
{
    return m_field->text();
}

void SettingValueDialog::submit()
{
    const std::optional<QString> refusal = SettingValueRules::validate(m_current, value());
    if (refusal) {
        m_error->setText(*refusal);
        m_error->show();
        return;
    }
    AppLogger::info(QStringLiteral("New value: ") + value());
    accept();
}

// The strings are taken by value so that the coroutine frame owns them across the wait. An empty
// optional means cancelled, which keeps that case apart from any text in the field.
QCoro::Task<std::optional<QString>> showInputDialog(QWidget* parent, QString current, QString title)
{
    // The QPointer turns null if the dialog is destroyed during the wait, for instance with its
    // parent; the check below then treats that as a cancel.
    QPointer<SettingValueDialog> dialog = new SettingValueDialog(current, title, parent);
    const int result = co_await openAndAwaitResult(dialog);
    if (result != QDialog::Accepted || !dialog)
        co_return std::nullopt;
    co_return dialog->value();
}
