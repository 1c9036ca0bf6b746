#pragma once

#include "record_fixture.h"
#include "web_form_support.h"

#include "data/platform/form_page.h"
#include "data/providers/tab_notifier.h"
#include "generous_waits.h"
#include "presentation/widgets/record_tabs/forms/form_tab.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "row_store.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

inline constexpr int formTemplateId = 50;

inline constexpr char formTabTemplate[] = "<html><head><title>Accueil</title></head><body>"
                                          "<input name=\"person.lastname\">"
                                          "<textarea name=\"motif\"></textarea>"
                                          "<input type=\"checkbox\" name=\"accord\">"
                                          "</body></html>";

// What the field `name` of `page` holds.
inline QString pageFieldValue(FormPage* page, const char* name)
{
    return WebFormProbe::evaluate(
        page, QStringLiteral("document.getElementsByName('%1')[0].value").arg(QLatin1String(name)))
        .toString();
}

// Types `text` into the field `name` of `page`, as a user does, and waits until the field holds
// it: the keys reach the page on another channel than the scripts run after them.
inline void typeIntoPage(FormPage* page, const char* name, const QString& text)
{
    WebFormProbe::evaluate(page,
        QStringLiteral("document.getElementsByName('%1')[0].focus(); true")
            .arg(QLatin1String(name)));
    QTest::keyClicks(WebFormProbe::keyTarget(page), text);
    if (!QTest::qWaitFor(
            [&] { return pageFieldValue(page, name).endsWith(text); }, TestWaits::receiptMs))
        qWarning("The typed text did not reach the field %s", name);
}

// The stored forms filled from the template `templateId`.
inline std::vector<Json> filledFormsOf(testserver::RowStore& store, int templateId)
{
    std::vector<Json> filled;
    for (const Json& row : store.list("public.form", std::nullopt, {}, std::nullopt)) {
        if (row.value("id_form", 0) == templateId)
            filled.push_back(row);
    }
    return filled;
}

// Stores a form template of `tenant`, `html` in the category `categoryId` (stored with it).
inline void storeFormTemplate(testserver::RowStore& store, int tenant, int id, int categoryId,
    const char* name, const char* html)
{
    store.insert("public.category",
        { { "id", categoryId }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Bilans" },
            { "resource", "form" } });
    store.insert("public.form",
        { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", name },
            { "html", html }, { "id_form", 0 }, { "id_category", categoryId }, { "lang", "fr" } });
}

// A contact with the forms tab of its record tab, its template stored and the reference data read.
class FormTabFixture : public RecordFixture
{
public:
    explicit FormTabFixture(const char* templateHtml = formTabTemplate)
        : templateText(templateHtml)
    {
        storeFormTemplate(server().store(), tenant, formTemplateId, 5, "Accueil", templateHtml);
        loadReferenceData();
        contact = seedContact(12, { { "lastname", "Bernard" } });
        tabId = openTab(contact).id;
        reopenTab();
    }
    ~FormTabFixture() { tab.reset(); }

    AppTab appTab() const
    {
        const TabState& tabs
            = const_cast<FormTabFixture*>(this)->container().tabProvider()->state();
        return tabs.openedTabs.at(tabs.indexOf(tabId));
    }
    std::vector<Json> filledForms() { return filledFormsOf(server().store(), formTemplateId); }
    FormModel formTemplate() const
    {
        FormModel form;
        form.id = formTemplateId;
        form.name = QStringLiteral("Accueil");
        form.html = QString::fromUtf8(templateText);
        form.idCategory = 5;
        return form;
    }
    // Opens the template as a new form and waits for its page.
    bool openNew()
    {
        QSignalSpy loaded(tab.get(), &FormTab::pageLoaded);
        tab->createFromTemplate(formTemplate());
        return loaded.wait(TestWaits::heavyReceiptMs) || !loaded.isEmpty();
    }
    void typeInto(const char* name, const QString& text) { typeIntoPage(tab->page(), name, text); }
    QString fieldValue(const char* name) { return pageFieldValue(tab->page(), name); }

    // Stores a filled form of the contact, made from the template on `day`.
    void storeForm(int id, const QDate& day, int author = 4)
    {
        server().store().insert("public.form",
            { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 },
                { "name", "Rempli " + std::to_string(id) }, { "html", "{}" },
                { "id_form", formTemplateId }, { "resource", "person" }, { "id_resource", 12 },
                { "userid_create", author }, { "date", day.toString(Qt::ISODate).toStdString() } });
    }
    // A new tab for the contact (the one it replaces is gone), once its first list has loaded.
    void reopenTab()
    {
        tab = std::make_unique<FormTab>(
            &container(), contact, tabId, QStringLiteral("form_webview_") + tabId);
        QSignalSpy firstList(tab.get(), &FormTab::formsLoaded);
        tab->resize(1200, 800);
        tab->show();
        if (!firstList.wait(TestWaits::receiptMs))
            qWarning("The forms did not load in time");
    }
    QList<int> listedIds() const
    {
        QList<int> ids;
        for (const RecordListRow& row : tab->frame()->rows())
            ids << row.id;
        return ids;
    }

    const char* templateText;
    InstalledWebFormPages pages;
    std::shared_ptr<const Contact> contact;
    QString tabId;
    std::unique_ptr<FormTab> tab;
};
