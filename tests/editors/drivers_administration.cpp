/*
 * Drives the editor of an administration type through its real widgets, from opening the tab to
 * pressing its buttons. open() adds the administration tab, waits for its screen, presses the add
 * button and types the name. The later steps look up the dialog that is shown at that moment, so
 * no pointer to it is kept between calls. The result is judged by the rows holding the text, not
 * by the screen.
 */
#include "editor_driver.h"
#include "editor_world.h"

#include "data/providers/tab_notifier.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/admin/admin_data_view.h"
#include "presentation/pages/admin/named_item_editor_dialog.h"
#include "presentation/pages/admin/reference_tab_frame.h"
#include "presentation/pages/home_page.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A type of the data administration, made with its editor ("Nouveau type").
class AdminTypeDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::adminEditor; }
    QString name() const override { return QStringLiteral("administration type"); }

    void open(EditorWorld& world, const QString& text) override
    {
        AppTab tab;
        tab.id = QString::fromLatin1(AdminDataView::tabId);
        tab.title = QStringLiteral("Admin. Données");
        tab.type = TabType::administration;
        world.container().tabProvider()->addTab(tab);
        AdminDataView* view = nullptr;
        // The view is looked up again on each try, and a failed wait returns before view is used.
        QTRY_VERIFY((view = world.home()->findChild<AdminDataView*>())
            && view->page() == AdminDataView::Page::screen);
        view->frame(AdminDataView::typesTab)->addButton()->click();
        QTRY_VERIFY(dialog());
        type(text);
    }
    void correct(EditorWorld&, const QString& text) override { type(text); }
    void save(EditorWorld&) override { dialog()->saveButton()->click(); }
    void retry(EditorWorld& world) override
    {
        // The save button is pressed again only once the earlier save has ended with the dialog
        // still shown.
        QTRY_VERIFY(dialog() && !dialog()->isSaving());
        save(world);
    }
    void cancel(EditorWorld&) override { dialog()->cancelButton()->click(); }
    bool isOpen(EditorWorld&) override { return dialog() != nullptr; }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("public.type", "name_fr", text);
    }

private:
    static NamedItemEditorDialog* dialog() { return shownDialog<NamedItemEditorDialog>(); }
    static void type(const QString& text)
    {
        QLineEdit* field = dialog()->nameFrField()->lineEdit();
        // Selecting first makes the typed text replace the old name, which correct() relies on.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

} // namespace

AUMIRA_EDITOR_DRIVER(AdminTypeDriver)
