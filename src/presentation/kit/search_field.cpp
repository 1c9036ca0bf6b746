/*
 * Builds a one-line search row and keeps the busy indicator and the clear button at its end in
 * step with two flags. Each setter stores its flag and runs the same render step, so they may be
 * called in any order. A click on the cross is only passed on as clearRequested(); nothing here
 * empties the text.
 */
#include "presentation/kit/search_field.h"

#include "presentation/kit/app_icon.h"
#include "presentation/kit/busy_indicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SearchField::SearchField(const QString& hint, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_busy(new BusyIndicator(this))
    , m_clear(new QPushButton(this))
{
    const QColor ink = palette().color(QPalette::PlaceholderText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* mark = new QLabel(this);
    mark->setPixmap(AppIcon::pixmap(AppIcon::Glyph::search, 18, ink, devicePixelRatioF()));
    layout->addWidget(mark);
    m_edit->setPlaceholderText(hint);
    layout->addWidget(m_edit, 1);
    m_busy->setFixedSize(18, 18);
    layout->addWidget(m_busy);
    m_clear->setFlat(true);
    m_clear->setFixedSize(24, 24);
    m_clear->setIcon(AppIcon::icon(AppIcon::Glyph::close, ink, 16));
    m_clear->setIconSize(QSize(16, 16));
    layout->addWidget(m_clear);
    connect(m_clear, &QPushButton::clicked, this, &SearchField::clearRequested);
    _render();
}

void SearchField::setSearching(bool searching)
{
    m_searching = searching;
    _render();
}

void SearchField::setClearable(bool clearable)
{
    m_clearable = clearable;
    _render();
}

void SearchField::_render()
{
    m_busy->setVisible(m_searching);
    // Searching wins over clearable: with both flags set the cross stays hidden, and it returns
    // when the search ends because m_clearable was kept.
    m_clear->setVisible(!m_searching && m_clearable);
}
