#include "presentation/widgets/record/editable_section_card.h"

#include "config/themes/look_ink.h"
#include "data/providers/work_entry.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/widgets/shared/save_under_way.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace {
QIcon pencilIcon(const QPalette& palette)
{
    return AppIcon::symbol(AppIcon::Symbol::pencil, LookInk::dim(palette, 70), 18);
}
} // namespace

EditableSectionCard::EditableSectionCard(const QString& title, const QIcon& icon, QWidget* parent)
    : SectionFrame(title, icon, parent)
    , m_pencil(new QPushButton(this))
    , m_stack(new QStackedWidget(this))
    , m_viewPage(new QWidget(m_stack))
    , m_editPage(new QWidget(m_stack))
    , m_cancelButton(new QPushButton(QStringLiteral("Annuler"), m_editPage))
    , m_saveButton(new QPushButton(m_editPage))
    , m_saveIndicator(
          new BusyIndicator(m_saveButton, m_saveButton->palette().color(QPalette::ButtonText)))
    , m_work(new WorkEntry(nullptr, EditorKind::recordCard, {}, this))
{
    m_pencilIcon = pencilIcon(m_pencil->palette());
    m_pencil->setIcon(m_pencilIcon);
    m_pencil->setFlat(true);
    m_pencil->setToolTip(QStringLiteral("Modifier"));
    m_pencil->setAccessibleName(QStringLiteral("Modifier"));
    // Drawn or not, the pencil keeps its place, so that Tab reaches it.
    m_pencil->setFixedSize(m_pencil->sizeHint());
    m_pencil->setFocusPolicy(Qt::StrongFocus);
    m_pencil->installEventFilter(this);
    headerActions()->addWidget(m_pencil);
    connect(m_pencil, &QPushButton::clicked, this, &EditableSectionCard::startEditing);

    auto* viewLayout = new QVBoxLayout(m_viewPage);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    auto* editLayout = new QVBoxLayout(m_editPage);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->setSpacing(16);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancelButton->setFlat(true);
    buttons->addWidget(m_cancelButton);
    m_saveButton->setMinimumSize(120, 40);
    buttons->addWidget(m_saveButton);
    editLayout->addLayout(buttons);
    m_saveIndicator->setFixedSize(20, 20);
    auto* indicatorLayout = new QHBoxLayout(m_saveButton);
    indicatorLayout->setContentsMargins(0, 0, 0, 0);
    indicatorLayout->addWidget(m_saveIndicator, 0, Qt::AlignCenter);
    connect(m_cancelButton, &QPushButton::clicked, this, &EditableSectionCard::cancel);
    connect(m_saveButton, &QPushButton::clicked, this,
        [this] { runDetached(save(), QStringLiteral("EditableSectionCard::save")); });

    m_stack->addWidget(m_viewPage);
    m_stack->addWidget(m_editPage);
    body()->addWidget(m_stack);
    _apply();
}

void EditableSectionCard::setViewContent(QWidget* content)
{
    delete m_viewContent;
    m_viewContent = content;
    static_cast<QVBoxLayout*>(m_viewPage->layout())->insertWidget(0, content);
}

void EditableSectionCard::setEditContent(QWidget* content)
{
    delete m_editContent;
    m_editContent = content;
    static_cast<QVBoxLayout*>(m_editPage->layout())->insertWidget(0, content);
    // Tab goes from the form's last field to "Annuler", then "Sauvegarder".
    const QList<QWidget*> fields = content->findChildren<QWidget*>();
    for (auto field = fields.crbegin(); field != fields.crend(); ++field) {
        // Not a drop-down's list: that one lives in a window of its own.
        if (((*field)->focusPolicy() & Qt::TabFocus) && !(*field)->focusProxy()
            && (*field)->window() == content->window() && (*field)->isVisibleTo(content)) {
            QWidget::setTabOrder(*field, m_cancelButton);
            break;
        }
    }
    QWidget::setTabOrder(m_cancelButton, m_saveButton);
}

void EditableSectionCard::setWork(
    UnsavedWorkList* list, std::function<QString()> name, const QString& tabId)
{
    auto* work = new WorkEntry(list, EditorKind::recordCard, std::move(name), this);
    work->setTabId(tabId);
    work->continueWith(m_work->write());
    work->setUnsaved(m_work->isUnsaved());
    delete std::exchange(m_work, work);
}

bool EditableSectionCard::isPencilShown() const
{
    return (m_hovered || m_pencilFocused) && !m_editing;
}

void EditableSectionCard::startEditing()
{
    AppLogger::info(QStringLiteral("_editField edit clicked!"));
    const bool fromKeyboard = m_pencilFocused;
    m_editing = true;
    _apply();
    // The pencil goes with edit mode: the keyboard goes on in the form's first field.
    if (fromKeyboard)
        _focusFirstField();
}

void EditableSectionCard::_focusFirstField()
{
    if (!m_editContent)
        return;
    for (QWidget* field : m_editContent->findChildren<QWidget*>()) {
        if ((field->focusPolicy() & Qt::TabFocus) && field->isVisibleTo(m_editPage)
            && field->isEnabled() && !field->focusProxy() && field->window() == window()) {
            field->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void EditableSectionCard::cancel()
{
    // The save goes on without the card's form: it may be stored already, and is told when
    // its answer comes.
    if (m_saving)
        SaveUnderWay::tellClosedDuringSave(m_work->name());
    m_editing = false;
    m_work->setUnsaved(false);
    // Another edit is another action.
    m_work->continueWith(WriteAction(this));
    _apply();
    if (m_onCancel)
        m_onCancel();
}

QCoro::Task<> EditableSectionCard::save()
{
    if (m_saving || !m_onSave)
        co_return;
    m_saving = true;
    _apply();
    const QPointer<EditableSectionCard> self(this);
    // The save and the write action are copied: the card may be gone, or given another
    // action, while it runs.
    const SaveAction action = m_onSave;
    const WriteAction write = m_work->write();
    bool saved = false;
    try {
        saved = co_await action(write);
    } catch (...) {
        if (self) {
            self->m_saving = false;
            self->_apply();
        }
        throw;
    }
    if (!self)
        co_return;
    m_saving = false;
    // A save that the server did not confirm keeps the form and what was typed in it, unless
    // "Annuler" was pressed meanwhile.
    m_editing = m_editing && !saved;
    if (saved)
        m_work->setUnsaved(false);
    _apply();
}

void EditableSectionCard::markTyped()
{
    if (m_editing)
        m_work->setUnsaved(true);
}

void EditableSectionCard::enterEvent(QEnterEvent* event)
{
    SectionFrame::enterEvent(event);
    _setHovered(true);
}

void EditableSectionCard::leaveEvent(QEvent* event)
{
    SectionFrame::leaveEvent(event);
    _setHovered(false);
}

bool EditableSectionCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pencil
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_pencilFocused = event->type() == QEvent::FocusIn;
        _apply();
    } else if (watched == m_pencil && event->type() == QEvent::PaletteChange) {
        // Drawn in the ink of the look the card stands in.
        m_pencilIcon = pencilIcon(m_pencil->palette());
        _apply();
    }
    return SectionFrame::eventFilter(watched, event);
}

void EditableSectionCard::_setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    _apply();
}

void EditableSectionCard::_apply()
{
    m_pencil->setVisible(!m_editing);
    m_pencil->setIcon(isPencilShown() ? m_pencilIcon : QIcon());
    QWidget* page = m_editing ? m_editPage : m_viewPage;
    if (m_stack->currentWidget() != page) {
        // Leaving the form from the keyboard ("Annuler", a save), the focus goes back to the
        // pencil it started from rather than to whatever follows the hidden form.
        const bool formFocused
            = !m_editing && m_editPage->isAncestorOf(QApplication::focusWidget());
        m_stack->setCurrentWidget(page);
        _fadeIn(page);
        if (formFocused)
            m_pencil->setFocus(Qt::TabFocusReason);
    }
    m_saveButton->setEnabled(!m_saving);
    m_saveButton->setText(m_saving ? QString() : QStringLiteral("Sauvegarder"));
    m_saveIndicator->setVisible(m_saving);
    setHighlighted(m_editing);
}

void EditableSectionCard::_fadeIn(QWidget* page)
{
    auto* effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(200);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // The effect is dropped once the page is fully shown, so that it costs nothing afterwards.
    connect(animation, &QPropertyAnimation::finished, page,
        [page] { page->setGraphicsEffect(nullptr); });
    animation->start();
}
