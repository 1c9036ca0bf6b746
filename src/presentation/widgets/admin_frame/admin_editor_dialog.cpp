#include "presentation/widgets/admin_frame/admin_editor_dialog.h"

#include "presentation/widgets/admin_frame/admin_save.h"
#include "utils/widgets/plain_text.h"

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
    auto* column = new QVBoxLayout(this);
    QLabel* heading = plainTextLabel(title, this);
    heading->setProperty("textStyle", QStringLiteral("title"));
    column->addWidget(heading);
    auto* scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* box = new QWidget;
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
    m_cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_save = buttons->addButton(QStringLiteral("Enregistrer"), QDialogButtonBox::AcceptRole);
    m_save->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] {
        AdminSave::run(m_container, _saveAndClose(), QStringLiteral("AdminEditorDialog::save"));
    });
    column->addWidget(buttons);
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
