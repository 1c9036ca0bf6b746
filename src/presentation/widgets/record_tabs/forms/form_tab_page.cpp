// FormTab's web page: made when the tab opens its first form (the web engine starts then, not
// when the record opens), and what the tab says when the host stops the page or when it does not
// answer a save.
#include "presentation/widgets/record_tabs/forms/form_tab.h"

#include "data/platform/form_page.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/services/app_logger.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/widgets/shared/save_under_way.h"
#include "utils/helper.h"

#include <QStackedWidget>

#include <utility>

FormTab::~FormTab()
{
    Helper::hideSnackBar(m_unansweredBar);
    // Closed while a save is on its way: it may be stored already.
    if (!m_storing.isEmpty())
        SaveUnderWay::tellClosedDuringSave(m_storing);
}

bool FormTab::_ensurePage()
{
    if (m_page)
        return true;
    if (FormPageFactory* pages = FormPageFactory::instance())
        m_page = pages->create(this);
    if (!m_page)
        return false;
    m_page->setDialogRunner(openAndAwaitResult);
    m_webArea->addWidget(m_page->widget());
    connect(m_page, &FormPage::messagePosted, this, &FormTab::_onPageMessage);
    // The web view makes its inner view as the page loads: the order is set again then.
    connect(m_page, &FormPage::loadFinished, this, &FormTab::_orderTabStops);
    connect(m_page, &FormPage::stopped, this, &FormTab::_pageStopped);
    connect(m_page, &FormPage::unresponsive, this, &FormTab::_pageUnresponsive);
    AppLogger::info(QStringLiteral("WebView prête pour Windows"));
    return true;
}

void FormTab::_pageStopped(FormPage::StopReason reason)
{
    const std::optional<FormModel>& shown = m_list.selected();
    const QString why = reason == FormPage::StopReason::tooManyMessages
        ? QStringLiteral("sa page envoyait trop de messages")
        : QStringLiteral("sa page a dépassé la mémoire permise ou s'est interrompue");
    m_stoppedNotice = QStringLiteral("Le formulaire « %1 » a été arrêté : %2.\nSes modifications "
                                     "non sauvegardées sont perdues.")
                          .arg(shown ? shown->name : QString(), why);
    m_valuesAsked = false;
    Helper::hideSnackBar(std::exchange(m_unansweredBar, 0));
    _showSelected();
    _orderTabStops();
}

void FormTab::_pageUnresponsive()
{
    const std::optional<FormModel>& shown = m_list.selected();
    if (!m_valuesAsked || !shown)
        return;
    Helper::hideSnackBar(m_unansweredBar);
    // The bar goes with the tab (~FormTab): while it shows, the tab is there.
    m_unansweredBar = Helper::showSnackBar(ToasterColor::red,
        QStringLiteral("Le formulaire « %1 » ne répond pas : ses valeurs ne peuvent pas être "
                       "lues pour la sauvegarde.")
            .arg(shown->name),
        0, QStringLiteral("RECHARGER"), [this] { _reloadShown(); });
}

void FormTab::_reloadShown()
{
    const std::optional<FormModel> shown = m_list.selected();
    if (!shown)
        return;
    const std::optional<FormModel> formTemplate
        = m_container->records()->referenceDataNotifierProvider()->getFormById(shown->idForm);
    if (!formTemplate) {
        Helper::showToaster(ToasterColor::orange,
            QStringLiteral("Le modèle de ce formulaire n'est plus disponible"));
        return;
    }
    openForm(*shown, formTemplate->html);
}
