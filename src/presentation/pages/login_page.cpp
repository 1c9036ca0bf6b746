/*
 * Runs the sign-in view, from showing the form to handing a session token to the auth notifier.
 * The constructor builds the widgets, and notifier signals then drive what is shown: settings
 * choose the visible page, the locale sets the texts, and the spinner enables or disables the
 * button. Submitting starts one detached coroutine that posts the credentials, applies the user,
 * merges server settings with choices made here, saves, and publishes the token last. Any co_await
 * may outlive the page, so coroutines hold guarded pointers or keep to locals after it. Closing
 * the window and launching an update are separate coroutines that end by destroying the window.
 */
#include "presentation/pages/login_page.h"

#include "data/api_client/api_client.h"
#include "data/api_client/login_reply.h"
#include "data/api_client/server_reason.h"
#include "data/models/app_theme.h"
#include "data/models/decimal_text.h"
#include "data/models/ordered_text_map.h"
#include "data/platform/dialog_presenter.h"
#include "data/platform/toast_host.h"
#include "data/platform/user_folders.h"
#include "data/platform/window_manager.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/api_client_notifier.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/busy_guard.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/spinner_notifier.h"
#include "data/providers/theme_notifier.h"
#include "data/providers/version_providers.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/installer_address.h"
#include "data/services/run_for.h"
#include "data/services/update_launcher.h"
#include "generated/s.h"
#include "presentation/kit/after_first_paint.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/widgets/language_selector.h"
#include "presentation/widgets/shared/horizontal_rule.h"
#include "presentation/widgets/theme_switcher.h"
#include "presentation/widgets/version_badge.h"
#include "utils/bundled_assets.h"
#include "utils/helper.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {
using namespace std::chrono_literals;

// Given to the POST as milliseconds, so 30s becomes 30000.
constexpr auto loginTimeout = 30s;
// The wait between lowering the busy state and showing the failure toast.
constexpr auto failurePause = 300ms;
// An upper bound, not a fixed width: the column shrinks with a narrower window and stays centred
// in a wider one.
constexpr int loginColumnWidth = 320;
// The longest the published version's question waits for the badge's first frame.
constexpr auto versionQuestionLimit = 1s;
// triggerUpdate looks for exactly this name in the downloads folder; a copy saved under another
// name is left alone.
const QString installerFileName = QStringLiteral("AumiraOne_Setup.exe");
const QColor loginUpdateOrange(0xFF, 0x98, 0x00);

// The label is made without text: retranslate() supplies it, on construction and at each language
// change.
QLabel* fieldLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setProperty("textStyle", QStringLiteral("caption"));
    return label;
}

QString windowSizeText(const QSize& size, const QString& separator)
{
    return decimalText(size.width()) + separator + decimalText(size.height());
}

// The window's size: the window manager's, or the view's own window without one.
QSize windowSize(const QWidget* view)
{
    // The instance can be null, as when no window manager is set up; the size then comes from the
    // top-level widget that holds the view.
    if (const WindowManager* window = WindowManager::instance())
        return window->size();
    return view->window()->size();
}

// Makes `user` the signed-in user of `container`: the agenda's user and professional name, the
// tenant and the connected user.
void setSignedInUser(AppContainer& container, const User& user)
{
    container.authNotifierProvider()->beginSignIn(user);
    container.userProvider()->setState(user);
    container.agenda()->professionalNameProvider()->setState(user.key);
    const Contact person = user.contact.value_or(Contact());
    AppLogger::info(QStringLiteral("Utilisateur connecté : ") + person.firstname.value_or(QString())
        + QStringLiteral(" ") + person.lastname.value_or(QString()));
    container.signedInSession()->setClientId(user.idClient);
    container.signedInSession()->setConnectedUser(user);
}

// The text of `key` in `language`; `french` until that language's texts are loaded.
QString languageText(const QString& key, const QString& language, const QString& french)
{
    // A missing text is recognised by the lookup returning the key itself. For "version.label"
    // with nothing loaded, the result equals the key and the caller's "Version" is shown instead.
    const QString text = Helper::getTraductionIn(key, language);
    return text == key ? french : text;
}

// The agenda shows every professional again ("Tous") when that was the choice stored last: the
// stored professional 0.
void followStoredEverybody(AppContainer& container)
{
    // This must run after the server settings are read, since it looks at the merged raw settings.
    // An absent professionalId becomes an empty string, which differs from "0", so the signed-in
    // user stays selected.
    const auto& settings = container.appSettingsProvider()->state();
    if (!settings.hasValue()
        || settings.value()
                .appSettings.rawSettings.value(QStringLiteral("professionalId"))
                .value_or(QString())
            != QLatin1String("0"))
        return;
    // Only the agenda's selection is replaced. The connected user and the tenant that
    // setSignedInUser put in the session are untouched.
    const User& everybody = container.signedInSession()->userTous();
    container.userProvider()->setState(everybody);
    container.agenda()->professionalNameProvider()->setState(everybody.key);
}

// Whether the signed-in user's preferences row was found at sign-in.
bool hasServerRow(const SettingsNotifier2& settings)
{
    // The state may still be loading or in error, so hasValue() has to be tested before value() is
    // read.
    return settings.state().hasValue() && settings.state().value().serverSetting.has_value();
}

// What a failed sign-in shows: a toast of `kind` for `seconds`.
struct LoginFailure
{
    ToasterColor kind = ToasterColor::red;
    QString text;
    int seconds = 4;
};

// A refusal (403) shows the server's reason as a warning, long enough to be read: the reason of a
// refusal outside the user's permitted hours is the window's own text for it.
LoginFailure refusal(const ApiClientReply& reply)
{
    // The reason may be absent. The log then says "sans motif" while the toast falls back to its
    // own sentence with the 403 in it.
    const std::optional<QString> reason = ServerReason::of(reply);
    AppLogger::warning(QStringLiteral("Connexion refusée (403): ")
        + reason.value_or(QStringLiteral("sans motif")));
    return { ToasterColor::orange,
        reason.value_or(QStringLiteral("Connexion refusée par le serveur (403).")), 10 };
}

// The toast and log lines of a sign-in that failed with `error`.
LoginFailure loginFailure(const std::exception& error, const QString& baseUrl)
{
    const QString unexpected = QStringLiteral("Une erreur inattendue est survenue.");
    // The pointer form of the cast gives null for other exception types instead of throwing. Those
    // did not come from the API client, so the user sees the general message and the details go to
    // the log.
    const auto* clientError = dynamic_cast<const ApiClientError*>(&error);
    if (!clientError) {
        AppLogger::error(unexpected + QStringLiteral(" \n") + exceptionText(error));
        return { ToasterColor::red, unexpected, 4 };
    }
    QString text;
    // An error that carries a reply means the server answered, and its status picks the text: 403
    // goes to refusal(), 401 blames the credentials, and another code such as 500 gives "Erreur
    // serveur (500)". Without a reply the server was not reached, so the text names the address
    // that was tried.
    if (const std::optional<ApiClientReply>& reply = clientError->reply()) {
        if (reply->statusCode == 403)
            return refusal(*reply);
        if (reply->statusCode == 401) {
            AppLogger::warning(
                QStringLiteral("Erreur 401: Identifiants invalides ou session expirée."));
            text = QStringLiteral("Erreur d'identification. Veuillez vérifier vos informations.");
        } else {
            text = QStringLiteral("Erreur serveur (") + QString::number(reply->statusCode)
                + QStringLiteral("). Veuillez réessayer.");
        }
    } else {
        text = QStringLiteral("Erreur de réseau ou serveur inaccessible: (") + baseUrl
            + QStringLiteral(" - ") + exceptionText(error) + QStringLiteral(").");
        AppLogger::error(QStringLiteral("Erreur réseau: ") + text);
    }
    AppLogger::error(text + QStringLiteral(" \n") + exceptionText(error));
    return { ToasterColor::red, text, 4 };
}
} // namespace

// buildForm() runs inside the initialiser list, so it may use only members declared before m_form,
// such as m_container. It also assigns pointers declared after m_form (m_title, m_badge, the
// fields), which works because they have no initialiser of their own: giving one "= nullptr" in
// the class would wipe the value buildForm() had just stored. The language and theme are noted
// here for _performLogin to compare with later.
LoginPage::LoginPage(AppContainer* container, QWidget* parent, Role role, SpinnerNotifier* spinner)
    : QWidget(parent)
    , m_container(container)
    , m_spinner(spinner ? spinner : container->spinnerNotifierProvider())
    , m_pages(new QStackedLayout(this))
    , m_waiting(new QWidget(this))
    , m_configError(new QLabel(this))
    , m_form(buildForm())
    , m_shownLanguage(container->currentLocaleProvider()->languageCode())
    , m_shownTheme(container->appThemeProvider()->state())
{
    auto* waitingLayout = new QVBoxLayout(m_waiting);
    waitingLayout->addWidget(
        new BusyIndicator(m_waiting, palette().color(QPalette::Highlight)), 0, Qt::AlignCenter);
    m_configError->setAlignment(Qt::AlignCenter);
    // The error text is shown literally; QLabel's automatic detection could otherwise take
    // characters such as "<" for markup.
    m_configError->setTextFormat(Qt::PlainText);
    m_configError->setWordWrap(true);
    m_pages->addWidget(m_waiting);
    m_pages->addWidget(m_configError);
    m_pages->addWidget(m_form);

    SettingsNotifier2* settings = container->appSettingsProvider();
    connect(settings, &NotifierBase::changed, this, &LoginPage::refresh);
    connect(
        container->currentLocaleProvider(), &NotifierBase::changed, this, &LoginPage::retranslate);
    // The button follows the spinner whoever raises it, so other work behind the same spinner also
    // blocks a sign-in.
    connect(m_spinner, &NotifierBase::changed, this, &LoginPage::updateLoginButton);
    VersionProviders* versions = container->versions();
    connect(versions->localVersionProvider(), &NotifierBase::changed, this,
        &LoginPage::updateVersionLine);
    WindowManager* window = WindowManager::instance();
    // In the lock role the close request is left alone, so the closing save and the window's
    // destruction are not started from this page.
    if (window && role == Role::window) {
        connect(window, &WindowManager::closeRequested, this,
            [this] { runDetached(onWindowClose(), QStringLiteral("Fermeture")); });
    }
    // The signals connected above report later changes only, so the present state is applied by
    // hand. refresh() comes last: if the settings are already loaded it shows the form and fills
    // it at once.
    retranslate();
    updateVersionLine();
    refresh();
}

QWidget* LoginPage::buildForm()
{
    auto* form = new QWidget(this);
    auto* titleBar = new QWidget(form);
    m_title = new QLabel(titleBar);
    m_title->setProperty("textStyle", QStringLiteral("title"));
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(16, 12, 16, 12);
    titleLayout->addWidget(m_title);
    QFrame* rule = horizontalRule(form, QFrame::Sunken);

    // Each widget is made in its final place, so that it takes its style once.
    auto* scroll = new QScrollArea(form);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // It has no parent for a moment only: setWidget() on the next line hands its ownership to the
    // scroll area.
    auto* centred = new QWidget;
    scroll->setWidget(centred);
    auto* column = new QWidget(centred);
    column->setMaximumWidth(loginColumnWidth);
    auto* logo = new QLabel(column);
    logo->setPixmap(
        QPixmap::fromImage(BundledAssets::logo().scaledToHeight(100, Qt::SmoothTransformation)));
    logo->setAlignment(Qt::AlignCenter);
    m_versionLine = new QLabel(column);
    m_versionLine->setProperty("textStyle", QStringLiteral("caption"));
    // The version string comes from a provider and is shown as it is, without rich text detection.
    m_versionLine->setTextFormat(Qt::PlainText);
    m_versionLine->setAlignment(Qt::AlignCenter);
    m_versionLine->setForegroundRole(QPalette::PlaceholderText);
    VersionProviders* versions = m_container->versions();
    // The badge starts with the installed version alone. The null stands for the published
    // version's provider, which watchLatest hands over later, so building the form asks the
    // network nothing.
    m_badge = new VersionBadge(versions->localVersionProvider(), nullptr, column);
    const auto watchLatest
        = [this, versions] { m_badge->watchLatest(versions->latestVersionProvider()); };
    // The run's first question for the published version leaves once the badge is on screen:
    // starting the network does not hold back the login window's first frame.
    if (versions->latestVersionAsked())
        watchLatest();
    else
        new AfterFirstPaint(m_badge, versionQuestionLimit, watchLatest);
    connect(m_badge, &VersionBadge::updateRequested, this, [this](const SoftwareVersion& latest) {
        runDetached(triggerUpdate(latest), QStringLiteral("Mise à jour"));
    });

    // Qt's default Tab order follows the order in which widgets are created, so moving these
    // blocks changes how the keyboard walks from e-mail to password, client code and the buttons.
    m_emailLabel = fieldLabel(column);
    m_email = new QLineEdit(column);
    // This is a hint to input methods such as on-screen keyboards. It does not filter or validate
    // what is typed.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_passwordLabel = fieldLabel(column);
    m_password = new QLineEdit(column);
    m_password->setEchoMode(QLineEdit::Password);
    m_codeClientLabel = fieldLabel(column);
    m_codeClient = new QLineEdit(column);
    // Enter submits from the password and the client code. The e-mail field has no such
    // connection, so Enter there does not start a sign-in.
    connect(m_password, &QLineEdit::returnPressed, this, &LoginPage::submitLogin);
    connect(m_codeClient, &QLineEdit::returnPressed, this, &LoginPage::submitLogin);

    m_loginButton = new QPushButton(column);
    // Inside a dialog, a default or auto-default button is also clicked by Enter, which the two
    // fields already handle through returnPressed.
    m_loginButton->setDefault(false);
    m_loginButton->setAutoDefault(false);
    m_loginButton->setMinimumHeight(40);
    connect(m_loginButton, &QPushButton::clicked, this, &LoginPage::submitLogin);
    m_forgotten = new QPushButton(column);
    m_forgotten->setFlat(true);
    m_forgotten->setCursor(Qt::PointingHandCursor);
    connect(m_forgotten, &QPushButton::clicked, this, &LoginPage::showPasswordForgotten);

    m_languages = new LanguageSelector(m_container->currentLocaleProvider(), column);
    m_themeSwitch = new ThemeSwitcher(m_container->appThemeProvider(), column);
    auto* choices = new QHBoxLayout;
    choices->addWidget(m_languages);
    choices->addStretch();
    choices->addWidget(m_themeSwitch);

    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 24, 0, 24);
    columnLayout->setSpacing(6);
    columnLayout->addStretch();
    columnLayout->addWidget(logo);
    columnLayout->addSpacing(8);
    columnLayout->addWidget(m_versionLine);
    columnLayout->addWidget(m_badge, 0, Qt::AlignHCenter);
    columnLayout->addSpacing(16);
    // The pairs are laid out in this order, each label above its field, with 8 pixels added after
    // each pair.
    for (auto [label, field] : { std::pair<QLabel*, QLineEdit*> { m_emailLabel, m_email },
             { m_passwordLabel, m_password }, { m_codeClientLabel, m_codeClient } }) {
        columnLayout->addWidget(label);
        columnLayout->addWidget(field);
        columnLayout->addSpacing(8);
    }
    columnLayout->addSpacing(8);
    columnLayout->addWidget(m_loginButton);
    columnLayout->addWidget(m_forgotten, 0, Qt::AlignHCenter);
    columnLayout->addSpacing(16);
    columnLayout->addLayout(choices);
    columnLayout->addStretch();

    // The column has the only non-zero stretch, so it takes extra width first. Once it reaches its
    // 320 maximum, the two equal stretches share the rest and keep it centred.
    auto* centring = new QHBoxLayout(centred);
    centring->addStretch();
    centring->addWidget(column, 1);
    centring->addStretch();

    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(rule);
    layout->addWidget(scroll, 1);
    return form;
}

// Shows what the settings allow: a progress indicator while they load, their failure, or the
// form, filled from them the first time.
void LoginPage::refresh()
{
    // This runs at every settings change, so a reload that reports loading hides the form again.
    // The form is swapped out, not rebuilt, and the typed texts survive.
    const auto& settings = m_container->appSettingsProvider()->state();
    if (settings.isLoading()) {
        m_pages->setCurrentWidget(m_waiting);
    } else if (settings.hasError()) {
        m_configError->setText(QStringLiteral("Erreur de config: ") + settings.error());
        m_pages->setCurrentWidget(m_configError);
    } else {
        m_pages->setCurrentWidget(m_form);
        fillFieldsOnce();
    }
}

void LoginPage::fillFieldsOnce()
{
    // Settings change again during a sign-in, when the server's copy is read. Without this flag
    // that change would overwrite the fields and clear the password. The flag also tells showEvent
    // that the focus may be set.
    if (m_fieldsFilled)
        return;
    SettingsNotifier2* settings = m_container->appSettingsProvider();
    m_email->setText(settings->getSetting<QString>(QStringLiteral("login.email"), QString()));
    m_codeClient->setText(
        settings->getSetting<QString>(QStringLiteral("login.codeClient"), QString()));
    m_password->clear();
    m_fieldsFilled = true;
    focusFirstEmptyField();
}

// The keyboard starts in the first field still to be typed. The password is never remembered, so
// that is the e-mail when none is remembered and the password otherwise: typing it and pressing
// Enter then signs in.
QLineEdit* LoginPage::firstEmptyField() const
{
    // Only the e-mail is tested. With an e-mail present the password is returned, even if it
    // already has text or the client code is empty.
    return m_email->text().isEmpty() ? m_email : m_password;
}

void LoginPage::focusFirstEmptyField()
{
    firstEmptyField()->setFocus(Qt::OtherFocusReason);
}

// A focus given before the page was placed in its window went with the move: it is given again.
void LoginPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They are skipped so that the focus stays where the user left it.
    if (m_fieldsFilled && !event->spontaneous())
        focusFirstEmptyField();
}

void LoginPage::retranslate()
{
    // buildForm() leaves the labels and buttons without text, so a new one needs its line here to
    // show anything and to follow the language.
    const S& texts = lookupS(m_container->currentLocaleProvider()->state());
    m_title->setText(texts.appTitle());
    m_emailLabel->setText(texts.email());
    m_passwordLabel->setText(texts.password());
    m_codeClientLabel->setText(texts.client_code());
    m_loginButton->setText(texts.loginButton());
    m_forgotten->setText(texts.passwordForgotten());
    if (m_badge)
        m_badge->setLanguage(m_container->currentLocaleProvider()->languageCode());
    updateVersionLine();
}

void LoginPage::updateVersionLine()
{
    // The provider has three states. While loading, the line reads "Version: ..."; with a value
    // such as 1.4.2 it reads "Version: 1.4.2"; after an error it ends in the word for unknown. The
    // provider's change signal and retranslate() both lead here.
    const AsyncValue<QString>& installed = m_container->versions()->localVersionProvider()->state();
    const QString language = m_container->currentLocaleProvider()->languageCode();
    const QString shown = installed.hasValue() ? installed.value()
        : installed.hasError()
        ? languageText(QStringLiteral("version.unknown"), language, QStringLiteral("inconnue"))
        : QStringLiteral("...");
    m_versionLine->setText(
        languageText(QStringLiteral("version.label"), language, QStringLiteral("Version"))
        + QStringLiteral(": ") + shown);
}

void LoginPage::updateLoginButton()
{
    // Both conditions are needed: _performLogin lowers the spinner well before it ends, and from
    // then on m_signingIn alone keeps the button disabled.
    m_loginButton->setEnabled(!m_signingIn && !m_spinner->state().visible);
}

void LoginPage::submitLogin()
{
    // Enter in a field arrives here even while the button is disabled, so the button's condition
    // is tested again. This is what keeps a second sign-in from starting.
    if (m_signingIn || m_spinner->state().visible)
        return;
    runDetached(_performLogin(m_email->text(), m_password->text(), m_codeClient->text()),
        QStringLiteral("Connexion"));
}

void LoginPage::showPasswordForgotten()
{
    DialogPresenter* dialogs = DialogPresenter::instance();
    if (!dialogs)
        return;
    MessageRequest request {
        lookupS(m_container->currentLocaleProvider()->state()).passwordForgotten(),
        QStringLiteral("Formulaire de récupération à implémenter.")
    };
    runDetached(dialogs->showMessage(this, std::move(request)), QStringLiteral("Mot de passe"));
}

// The sign-in. After each co_await the view may be gone (the window closed, or the token handed
// over): from there on only locals are touched until `self` says it is still here.
QCoro::Task<> LoginPage::_performLogin(QString email, QString password, QString codeClient)
{
    // The three texts are taken by value because the coroutine outlives the caller's temporaries;
    // as references they would dangle after the first suspension.
    QPointer<LoginPage> self(this);
    QPointer<AppContainer> container(m_container);
    m_signingIn = true;
    updateLoginButton();
    // The guard runs on every way out, including the early co_returns and an exception, so the
    // button cannot stay disabled after a failure. It is declared before the BusyGuard and so runs
    // after that one is destroyed: the button's state is worked out once the guard on the spinner
    // is gone.
    auto finished = qScopeGuard([self] {
        if (!self)
            return;
        self->m_signingIn = false;
        self->updateLoginButton();
    });
    BusyGuard busy(m_spinner, QStringLiteral("Connexion en cours..."));
    // The address in use for this sign-in; the settings fetched from the server do not move it.
    const QString baseUrl = Helper::baseUrl(container);
    AppLogger::info(
        QStringLiteral("Tentative de connexion à l'API: ") + baseUrl + QStringLiteral("/login"));

    // The failure is kept in a variable because C++ does not allow co_await inside a catch
    // handler, and showing it needs a pause. Past the failure check, the reply surely holds a
    // value: a caught exception and an unreadable answer both set the failure.
    std::optional<LoginFailure> failure;
    std::optional<LoginReply> reply;
    try {
        // The local shared pointer keeps this client alive across the request, even if the
        // provider changes its client meanwhile.
        const std::shared_ptr<ApiClient> client = container->apiClientProvider()->state();
        // The e-mail travels under the key "value". toStdString() encodes the texts as UTF-8.
        const Json body { { "value", email.toStdString() }, { "password", password.toStdString() },
            { "client", codeClient.toStdString() } };
        const ApiClientReply answer = co_await client->post(
            baseUrl + QStringLiteral("/login"), body, std::chrono::milliseconds(loginTimeout));
        reply = LoginReply::read(answer);
        if (!reply) {
            AppLogger::error(QStringLiteral("Réponse de connexion inattendue (statut ")
                + QString::number(answer.statusCode) + QStringLiteral(")."));
            failure = LoginFailure { ToasterColor::red,
                QStringLiteral("Une erreur inattendue est survenue."), 4 };
        }
    } catch (const std::exception& error) {
        failure = loginFailure(error, baseUrl);
    }
    if (failure) {
        // m_signingIn is still true during the pause, so the button stays disabled until the toast
        // has been asked for.
        busy.lower();
        co_await QCoro::sleepFor(failurePause);
        Helper::showToaster(failure->kind, failure->text, failure->seconds);
        co_return;
    }
    // If the page or the container went away during the request, the token is dropped here, before
    // anything of the user has been put in place.
    if (!self || !container)
        co_return;

    AppLogger::info(QStringLiteral("I get a valid token!"));
    if (!reply->user) {
        Helper::showToaster(
            ToasterColor::red, QStringLiteral("Erreur: Profil utilisateur invalide ou incomplet."));
        co_return;
    }
    const User user = *reply->user;
    // The server has accepted the credentials, but the user's permitted hours are checked here as
    // well. It comes before the gate and the session changes, so a refusal leaves nothing to undo.
    if (!Helper::isLoginPermitted(user)) {
        AppLogger::error(QStringLiteral(
            "Erreur de connexion : Connexion non autorisée à cette heure ou ce jour."));
        busy.lower();
        Helper::showToaster(ToasterColor::orange,
            QStringLiteral("Non autorisé à cette heure ou ce jour!. \n"
                           "Veuillez contacter votre administrateur."),
            10);
        co_return;
    }

    // The gate is optional; without one the sign-in goes straight on. It may wait for an answer,
    // so the page and the container are both checked again afterwards.
    if (m_gate) {
        const bool goOn = co_await m_gate(user);
        if (!goOn || !self || !container)
            co_return;
    }
    Helper::showToaster(ToasterColor::green, QStringLiteral("Connexion réussie."), 5);
    // What the new user sets off from here (the agenda reads again) asks with the new token,
    // never with the one that an ended session keeps while its last writes finish.
    container->signedInSession()->setSignInToken(reply->token);
    setSignedInUser(*container, user);
    AppLogger::info(QStringLiteral(
        "Connexion réussie. Chargement des préférences utilisateur depuis le serveur."));
    busy.setMessage(QStringLiteral("Sauvegarde des préférences en cours..."));
    // The size is read once, before the waits below, and the same value is saved at the end.
    // Resizing the window in between does not change what is stored.
    const QSize size = windowSize(this);
    AppLogger::info(QStringLiteral("Taille de la fenêtre de login: ") + windowSizeText(size, "x"));

    const QString language = container->currentLocaleProvider()->languageCode();
    co_await Helper::loadLanguageProperties(language);
    busy.lower();
    if (!self || !container)
        co_return;
    SettingsNotifier2* settings = container->appSettingsProvider();
    // The token is passed explicitly because the auth notifier receives it only at the very end of
    // the sign-in.
    co_await settings->refreshSettingsFromServer(reply->token);
    if (!self || !container)
        co_return;
    followStoredEverybody(*container);
    OrderedTextMap changes { { QStringLiteral("login.email"), m_email->text() },
        { QStringLiteral("login.codeClient"), m_codeClient->text() } };
    // Only what the person signing in changed on this view is theirs to store: the language and
    // look it came with are the last session's (or the last run's). Otherwise the person's own
    // stored settings apply, the defaults for someone without a row.
    bool chosenHere = language != m_shownLanguage;
    // For example, a page that came up in "fr" and was switched to "en" stores "en" as localeCode.
    // If it is still "fr", nothing is stored and the language of the settings just read is taken.
    if (chosenHere)
        changes.insert(QStringLiteral("localeCode"), language);
    else
        co_await _takeStoredLanguage(container);
    if (!self || !container)
        co_return;
    // The theme follows the same rule as the language: a different one is stored, an unchanged one
    // gives way to the stored settings. Either change sets chosenHere, which decides below whether
    // the server is written to.
    const AppTheme theme = container->appThemeProvider()->state();
    if (theme != m_shownTheme) {
        chosenHere = true;
        changes.insert(QStringLiteral("theme"), appThemeName(theme));
    } else if (settings->state().hasValue()) {
        container->appThemeProvider()->seedFrom(settings->state().value().appSettings);
    }
    // The address is the one read before the request, so the stored value is the server that
    // accepted this sign-in, whatever the fetched settings contain.
    changes.insert(QStringLiteral("api.baseUrl"), baseUrl);
    changes.insert(QStringLiteral("loginPrefWidth"), decimalText(size.width()));
    changes.insert(QStringLiteral("loginPrefHeight"), decimalText(size.height()));
    // Signing in alone makes no row: without one, what the sign-in notes stays in the file.
    if (chosenHere || hasServerRow(*settings))
        co_await settings->saveSettingsLocalServer(changes);
    else
        co_await settings->saveSettingsOnLocalFile(changes);
    if (!self || !container)
        co_return;
    AppLogger::info(
        QStringLiteral("Dimensions de login sauvegardées: ") + windowSizeText(size, "x"));
    // Publishing the token replaces this view with the main window.
    runDetached(container->authNotifierProvider()->login(reply->token),
        QStringLiteral("Ouverture de la session"));
}

// The function is static and receives the container through a guarded pointer, so it does not
// depend on the page surviving the wait. The container must exist on entry; it is checked again
// after the texts are loaded.
QCoro::Task<> LoginPage::_takeStoredLanguage(QPointer<AppContainer> container)
{
    SettingsNotifier2* settings = container->appSettingsProvider();
    if (!settings->state().hasValue())
        co_return;
    // Only the two-letter language part is kept: a locale named "fr_FR" gives "fr".
    const QString stored
        = LocaleNotifier::storedLocale(settings->state().value().appSettings).name().left(2);
    // The texts are loaded before the locale changes, because that change makes retranslate() look
    // them up straight away.
    co_await Helper::loadLanguageProperties(stored);
    if (container)
        container->currentLocaleProvider()->seedFrom(settings->state().value().appSettings);
}

QCoro::Task<> LoginPage::triggerUpdate(SoftwareVersion latest)
{
    // Only the confirmation is followed by a check of the page. The steps from there to the launch
    // do not suspend, so m_container can still be used to choose the address.
    QPointer<LoginPage> self(this);
    const QString version = latest.version.value_or(QString());
    const bool confirmed = co_await Helper::showConfirmationDialog(this,
        QStringLiteral("Une nouvelle version (") + version
            + QStringLiteral(") est prête. \n\nL'application va se fermer pour lancer le "
                             "téléchargement de l'installateur."),
        QStringLiteral("Mise à jour disponible"), QStringLiteral("Mettre à jour"),
        loginUpdateOrange);
    if (!confirmed || !self)
        co_return;

    const QString downloads = UserFolders::current().downloadsFolder();
    // Without a known downloads folder the clean-up is skipped. A removal that fails is logged and
    // shown, but the update goes on either way.
    if (!downloads.isEmpty()) {
        const QString oldInstaller = QDir(downloads).filePath(installerFileName);
        QFile file(oldInstaller);
        if (file.exists()) {
            AppLogger::info(
                QStringLiteral("Suppression de l'ancien fichier d'installation : ") + oldInstaller);
            if (file.remove()) {
                Helper::showToaster(ToasterColor::green,
                    QStringLiteral("Ancienne version de l'installeur supprimée."));
            } else {
                AppLogger::error(QStringLiteral("Erreur lors de la suppression de l'ancien fichier "
                                                "d'installation : ")
                    + file.errorString());
                Helper::showToaster(ToasterColor::red,
                    QStringLiteral("Échec lors de la tentative de suppression de l'ancien "
                                   "installeur."));
            }
        }
    }

    const QString address = InstallerAddress::choose(latest.value,
        m_container->appSettingsProvider()->getSetting<QString>(
            InstallerAddress::defaultSettingKey(), InstallerAddress::builtInDefault()));
    // After this wait only locals and the window manager are used, so it does not matter whether
    // the page still exists.
    const bool launched = co_await UpdateLauncher::launch(address);
    if (!launched) {
        AppLogger::warning(QStringLiteral("Impossible de lancer la mise à jour : ") + address);
        co_return;
    }
    // The window is destroyed directly, without going through onWindowClose(), so this path does
    // not itself call handleAppClosing().
    if (WindowManager* window = WindowManager::instance())
        window->destroy();
}

QCoro::Task<> LoginPage::handleAppClosing()
{
    AppLogger::info(QStringLiteral("_handleAppClosing"));
    AppLogger::info(QStringLiteral("Sauvegarde et nettoyage des ressources..."));
    // Every value is collected before the single co_await at the end, so no member is read once
    // the save has been started and awaited.
    const QSize size = windowSize(this);
    AppLogger::info(
        QStringLiteral("Dimensions de login à la fermeture: ") + windowSizeText(size, " - "));
    OrderedTextMap changes;
    changes.insert(QStringLiteral("loginPrefWidth"), decimalText(size.width()));
    changes.insert(QStringLiteral("loginPrefHeight"), decimalText(size.height()));
    // Unlike the sign-in, the language and theme are written whether or not they were changed
    // here: the file keeps the look this run ended with.
    changes.insert(
        QStringLiteral("localeCode"), m_container->currentLocaleProvider()->languageCode());
    changes.insert(QStringLiteral("theme"), appThemeName(m_container->appThemeProvider()->state()));
    changes.insert(QStringLiteral("api.baseUrl"), Helper::baseUrl(m_container));
    changes.insert(QStringLiteral("login.codeClient"), m_codeClient->text());
    changes.insert(QStringLiteral("login.email"), m_email->text());
    co_await m_container->appSettingsProvider()->saveSettingsOnLocalFile(changes);
}

QCoro::Task<> LoginPage::onWindowClose()
{
    // The save is awaited first, because destroying the window ends the program and could cut the
    // writing short.
    co_await handleAppClosing();
    if (WindowManager* window = WindowManager::instance())
        window->destroy();
}
