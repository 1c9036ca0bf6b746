#include "presentation/pages/login_page.h"

#include "data/models/app_theme.h"
#include "data/models/decimal_text.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/theme_notifier.h"
#include "data/services/detached_task.h"
#include "data/services/window_manager.h"
#include "generated/s.h"
#include "utils/app_logger.h"
#include "utils/helper.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LoginPage::LoginPage(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_email(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_codeClient(new QLineEdit(this))
{
    SettingsNotifier2* settings = container->appSettingsProvider();
    m_email->setText(settings->getSetting<QString>(QStringLiteral("login.email"), QString()));
    m_codeClient->setText(
        settings->getSetting<QString>(QStringLiteral("login.codeClient"), QString()));
    m_password->setEchoMode(QLineEdit::Password);

    const S& texts = lookupS(container->currentLocaleProvider()->state());
    auto* title = new QLabel(texts.appTitle(), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size:28px; font-weight:bold;"));
    auto* form = new QFormLayout;
    form->addRow(texts.email(), m_email);
    form->addRow(texts.password(), m_password);
    form->addRow(texts.client_code(), m_codeClient);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addStretch();
    layout->addWidget(title);
    layout->addSpacing(24);
    layout->addLayout(form);
    layout->addStretch();

    if (WindowManager* window = WindowManager::instance()) {
        connect(window, &WindowManager::closeRequested, this,
            [this] { runDetached(_handleAppClosing(), QStringLiteral("Fermeture")); });
    }
}

QCoro::Task<> LoginPage::_handleAppClosing()
{
    AppLogger::info(QStringLiteral("_handleAppClosing"));
    AppLogger::info(QStringLiteral("Sauvegarde et nettoyage des ressources..."));
    WindowManager* window = WindowManager::instance();
    const QSize size = window->size();
    AppLogger::info(QStringLiteral("Dimensions de login à la fermeture: ")
        + decimalText(size.width()) + QStringLiteral(" - ") + decimalText(size.height()));
    OrderedTextMap changes;
    changes.insert(QStringLiteral("loginPrefWidth"), decimalText(size.width()));
    changes.insert(QStringLiteral("loginPrefHeight"), decimalText(size.height()));
    changes.insert(
        QStringLiteral("localeCode"), m_container->currentLocaleProvider()->languageCode());
    changes.insert(QStringLiteral("theme"), appThemeName(m_container->appThemeProvider()->state()));
    changes.insert(QStringLiteral("api.baseUrl"), Helper::baseUrl());
    changes.insert(QStringLiteral("login.codeClient"), m_codeClient->text());
    changes.insert(QStringLiteral("login.email"), m_email->text());
    co_await m_container->appSettingsProvider()->saveSettingsOnLocalFile(changes);
    window->destroy();
}
