// FormTab's keyboard path: the tab's own Tab order through the list, the page, the details and
// the page's buttons, and the focus given to a page as it is shown.
#include "presentation/widgets/record_tabs/forms/form_tab.h"

#include "data/platform/form_page.h"
#include "presentation/kit/focus_chain.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"

#include <QApplication>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

void FormTab::showEvent(QShowEvent* event)
{
    RecordSubTab::showEvent(event);
    // The web view may take the focus as it is first shown and leave it on nothing: looked at
    // once the showing is over.
    QTimer::singleShot(0, this, &FormTab::_recoverLostFocus);
}

void FormTab::_recoverLostFocus()
{
    if (!isVisible() || !window()->isActiveWindow())
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused && focused->isVisible() && focused->window() == window())
        return;
    for (QWidget* stop : FocusChain::stopsWithin(this)) {
        if (stop->isVisible() && stop->isEnabled()) {
            stop->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

QList<QWidget*> FormTab::_tabStops() const
{
    QList<QWidget*> order = FocusChain::stopsWithin(m_frame);
    if (m_page)
        order << FocusChain::target(m_page->widget());
    order << FocusChain::stopsWithin(m_details->parentWidget());
    order << m_printButton << m_exportOneButton << m_saveButton;
    QList<QWidget*> stops;
    for (QWidget* stop : std::as_const(order)) {
        if (stop && stop->isVisible() && stop->isEnabled() && (stop->focusPolicy() & Qt::TabFocus))
            stops << stop;
    }
    return stops;
}

void FormTab::_orderTabStops()
{
    // The list's own controls keep their order; what follows them is set here.
    const QList<QWidget*> frameStops = FocusChain::stopsWithin(m_frame);
    QList<QWidget*> stops;
    if (!frameStops.isEmpty())
        stops << frameStops.constLast();
    if (m_page)
        stops << m_page->widget();
    stops << FocusChain::stopsWithin(m_details->parentWidget());
    stops << m_printButton << m_exportOneButton << m_saveButton;
    FocusChain::link(stops);
}

QWidget* FormTab::_neighbourOutside(bool next) const
{
    auto* self = const_cast<FormTab*>(this);
    for (QWidget* each = next ? self->nextInFocusChain() : self->previousInFocusChain();
         each && each != this;
         each = next ? each->nextInFocusChain() : each->previousInFocusChain()) {
        if (isAncestorOf(each) || each->window() != window() || each->focusProxy())
            continue;
        if (each->isVisible() && each->isEnabled() && (each->focusPolicy() & Qt::TabFocus))
            return each;
    }
    return nullptr;
}

bool FormTab::focusNextPrevChild(bool next)
{
    const QList<QWidget*> stops = _tabStops();
    const QWidget* focused = QApplication::focusWidget();
    // The stop that has the focus, else the one holding it (the web view round its page);
    // a control inside another stop (a button on a button) is a stop of its own.
    qsizetype at = stops.indexOf(const_cast<QWidget*>(focused));
    for (qsizetype index = 0; index < stops.size() && at < 0; ++index) {
        if (stops.at(index)->isAncestorOf(focused))
            at = index;
    }
    if (at < 0)
        return RecordSubTab::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const qsizetype to = at + (next ? 1 : -1);
    QWidget* reached = to >= 0 && to < stops.size() ? stops.at(to) : _neighbourOutside(next);
    if (!reached)
        return RecordSubTab::focusNextPrevChild(next);
    reached->setFocus(reason);
    return true;
}

void FormTab::_focusShownPage()
{
    if (!m_page || !isVisible())
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused && focused->isVisible() && focused->window() == window() && !isAncestorOf(focused))
        return;
    FocusChain::target(m_page->widget())->setFocus(Qt::OtherFocusReason);
}
