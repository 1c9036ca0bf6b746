#include "presentation/pages/home_page.h"

#include "data/models/decimal_text.h"
#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/detached_task.h"
#include "data/services/window_manager.h"
#include "utils/app_logger.h"
#include "utils/widgets/dialog_helper.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

HomePage::HomePage(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Aumira One+"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size:28px; font-weight:bold;"));
    layout->addWidget(label);

    if (WindowManager* window = WindowManager::instance()) {
        connect(window, &WindowManager::closeRequested, this,
            [this] { runDetached(_handleAppClosing(), QStringLiteral("Fermeture")); });
    }
}

QCoro::Task<> HomePage::_handleAppClosing()
{
    QPointer<HomePage> self(this);
    AppLogger::info(QStringLiteral("_handleAppClosing"));
    AppLogger::info(QStringLiteral("Sauvegarde et nettoyage des ressources..."));
    WindowManager* window = WindowManager::instance();
    const QSize size = window->size();
    OrderedTextMap changes;
    changes.insert(QStringLiteral("mainPrefWidth"), decimalText(size.width()));
    changes.insert(QStringLiteral("mainPrefHeight"), decimalText(size.height()));
    co_await m_container->appSettingsProvider()->saveSettingsOnLocalFile(changes);
    if (!self || !self->isVisible())
        co_return;
    const bool confirmed = co_await DialogHelper::showConfirmationDialog(self,
        QStringLiteral("Quitter l'application"),
        QStringLiteral("Êtes-vous sûr de vouloir fermer l'Aumira ? Toutes les sessions actives "
                       "seront fermées."),
        QStringLiteral("Quitter"), QColor(0xF4, 0x43, 0x36));
    if (confirmed)
        window->destroy();
}
