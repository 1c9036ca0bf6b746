#include "presentation/widgets/admin_frame/admin_editor_dialog.h"

#include "data/providers/app_container.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"

#include "presentation/kit/editor_keys.h"
#include "presentation/kit/focus_chain.h"
#include "presentation/kit/typed_fields.h"
#include "presentation/kit/unsaved_changes_question.h"

#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/shared/plain_text.h"
#include "presentation/widgets/shared/save_under_way.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

AdminEditorDialog::AdminEditorDialog(
    AppContainer* container, const QString& title, int width, int height, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
{
    setWindowTitle(title);
    setModal(true);
    m_work = new WorkEntry(
        container ? container->unsavedWork() : nullptr, EditorKind::adminEditor,
        [this] { return unsavedWork(); }, this);
    connect(this, &QDialog::finished, this, [this] { m_closed = true; });
    // Closed while its save is on its way: the save goes on, and may be stored already.
    connect(this, &QDialog::rejected, this, [this] {
        if (m_saving)
            SaveUnderWay::tellClosedDuringSave(unsavedWork());
    });
    auto* column = new QVBoxLayout(this);
    QLabel* heading = plainTextLabel(title, this);
    heading->setProperty("textStyle", QStringLiteral("title"));
    column->addWidget(heading);
    m_heading = heading;
    auto* scroller = new QScrollArea(this);
    m_scroller = scroller;
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setFocusPolicy(Qt::NoFocus);
    auto* box = new QWidget;
    m_box = box;
    box->setFixedWidth(width);
    m_fields = new QVBoxLayout(box);
    m_fields->setContentsMargins(0, 0, 0, 0);
    m_fields->setSpacing(10);
    scroller->setWidget(box);
    scroller->setMinimumWidth(width + scroller->verticalScrollBar()->sizeHint().width());
    if (height > 0)
        scroller->setFixedHeight(height);
    column->addWidget(scroller, 1);
    auto* buttons = new QDialogButtonBox(this);
    m_buttons = buttons;
    m_cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_save = buttons->addButton(QStringLiteral("Enregistrer"), QDialogButtonBox::AcceptRole);
    m_save->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] {
        AdminSave::run(m_container, _saveAndClose(), QStringLiteral("AdminEditorDialog::save"));
    });
    column->addWidget(buttons);
    EditorKeys::install(this, m_save, [this] { return m_saving; });
    auto* typed = new TypedFields(this);
    // What the user changed in the fields is unsaved work until the editor closes.
    m_work->setUnsavedTest([this, typed] { return !m_closed && typed->changed(); });
    m_closeQuestion = new UnsavedChangesQuestion(this,
        QStringLiteral("Fermer la fenêtre « ") + title
            + QStringLiteral(" » sans enregistrer les modifications ?"),
        [typed] { return typed->changed(); });
}

void AdminEditorDialog::reject()
{
    m_closeQuestion->closeOrAsk();
}

void AdminEditorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The fields come from the subclass after the buttons: the whole order is set once they
    // all stand. The button box places its buttons as the platform wants them: Tab meets them
    // from left to right as they are shown.
    QList<QWidget*> stops = FocusChain::stopsWithin(m_box);
    const bool cancelFirst = m_cancel->x() <= m_save->x();
    stops << (cancelFirst ? m_cancel : m_save) << (cancelFirst ? m_save : m_cancel);
    FocusChain::link(stops);
    // Shown, the box hands the focus on to its default button from its own place in the chain,
    // ahead of the fields made after it: Tab from the last field would go there, to
    // "Enregistrer", over the other button. The buttons are the stops, not the box.
    m_buttons->setFocusProxy(nullptr);
}

QString AdminEditorDialog::unsavedWork() const
{
    return QStringLiteral("la fenêtre « ") + windowTitle() + QStringLiteral(" »");
}

void AdminEditorDialog::fitDialogTo(const QSize& whole)
{
    const QMargins margins = layout()->contentsMargins();
    const int bar = m_scroller->verticalScrollBar()->sizeHint().width();
    const int width = whole.width() - margins.left() - margins.right() - bar;
    m_box->setFixedWidth(width);
    m_scroller->setMinimumWidth(width + bar);
    const int spacing = qMax(0, layout()->spacing());
    const int around = margins.top() + margins.bottom() + m_heading->sizeHint().height()
        + m_buttons->sizeHint().height() + 2 * spacing;
    m_scroller->setFixedHeight(whole.height() - around);
    resize(whole);
}

QCoro::Task<> AdminEditorDialog::_saveAndClose()
{
    if (m_saving)
        co_return;
    m_saving = true;
    QPointer<AdminEditorDialog> self(this);
    bool saved = false;
    try {
        saved = co_await save();
    } catch (...) {
        if (self)
            self->m_saving = false;
        throw;
    }
    if (!self)
        co_return;
    m_saving = false;
    if (saved)
        accept();
}
