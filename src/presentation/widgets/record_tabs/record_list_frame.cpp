/*
 * Builds the list pane and turns the user's actions into changes of the shared filter and requests
 * to reload. The frame loads nothing itself: a change is written to the filter first, then
 * reloadRequested() goes out, and the rows come back through setRows(). Failures and successes of
 * a followed holder arrive by signal and set or clear m_failed. That flag and the model's row
 * count decide in _showState() whether the list, the empty text or the failure panel is seen.
 */
#include "presentation/widgets/record_tabs/record_list_frame.h"

#include "config/themes/fixed_palette.h"
#include "data/models/readable_ink.h"
#include "data/providers/record_list_holder.h"
#include "data/services/run_for.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/widgets/record_tabs/date_window_dialog.h"
#include "presentation/widgets/record_tabs/record_list_delegate.h"
#include "presentation/widgets/record_tabs/record_list_model.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Both dates are written year first with padded numbers, so month 3 reads "03" and the text keeps
// the same width whatever the locale.
QString listWindowText(const RecordListWindow& window)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    return window.start.toString(format) + QStringLiteral(" - ") + window.end.toString(format);
}
} // namespace

// The filter is read while the members are being initialised, so it must not be null and must
// already have its setup and window. The clear button is a child of the window button, so
// m_windowButton has to stay declared before m_clear.
RecordListFrame::RecordListFrame(RecordListFilter* filter, QWidget* parent)
    : QWidget(parent)
    , m_filter(filter)
    , m_model(new RecordListModel(this))
    , m_new(new QPushButton(QStringLiteral("+ Nouveau"), this))
    , m_refresh(new QToolButton(this))
    , m_extras(new QVBoxLayout)
    , m_windowButton(new QPushButton(this))
    , m_clear(new QToolButton(m_windowButton))
    , m_inactiveBox(new QCheckBox(this))
    , m_list(new QListView(this))
    , m_empty(new QLabel(filter->setup().emptyText, this))
    , m_failure(new FailedLoadPanel(this))
{
    // White on the green where it reads, black where it does not.
    QPalette greenButton = m_new->palette();
    greenButton.setColor(QPalette::Button, FixedPalette::green600());
    greenButton.setColor(
        QPalette::ButtonText, ReadableInk::on(FixedPalette::green600(), Qt::white));
    m_new->setPalette(greenButton);
    m_new->setAutoFillBackground(true);
    InkKeeper::keepGlyph(m_refresh, AppIcon::Glyph::restore, LookInk::buttonText(), 18);
    m_refresh->setToolTip(QStringLiteral("Rafraîchir"));
    m_refresh->setAutoRaise(true);

    m_windowButton->setMinimumHeight(40);
    InkKeeper::keepGlyph(m_windowButton, AppIcon::Glyph::calendarMonth, LookInk::buttonText(), 18);
    InkKeeper::keepGlyph(m_clear, AppIcon::Glyph::close, LookInk::buttonText(), 16);
    m_clear->setToolTip(QStringLiteral("Effacer le filtre"));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::ArrowCursor);
    // This layout lies inside the window button and pushes the clear button to its right end. A
    // click there reaches the clear button alone and does not open the date dialog.
    auto* clearLayout = new QHBoxLayout(m_windowButton);
    clearLayout->setContentsMargins(0, 0, 6, 0);
    clearLayout->addStretch();
    clearLayout->addWidget(m_clear);

    auto* inactiveLabel = new QLabel(QStringLiteral("Inactifs"), this);
    inactiveLabel->setBuddy(m_inactiveBox);
    m_inactiveBox->setAccessibleName(QStringLiteral("Inactifs"));

    m_list->setModel(m_model);
    m_list->setItemDelegate(new RecordListDelegate(m_list));
    // Lets the view measure one row and reuse the size for the others; this holds only while the
    // delegate gives each row the same height.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    // Rows take the list's width and cut their texts: nothing lies past the right edge. However
    // narrow the tab's panes, three rows stay in view.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMinimumHeight(RecordListDelegate::shownRowsHeight);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    InkKeeper::keepText(m_empty, LookInk::dimmed(54));

    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(m_new);
    firstRow->addStretch();
    firstRow->addWidget(m_refresh);
    auto* secondRow = new QHBoxLayout;
    secondRow->addWidget(m_windowButton, 1);
    secondRow->addWidget(inactiveLabel);
    secondRow->addWidget(m_inactiveBox);
    auto* toolbar = new QWidget(this);
    // A shade apart from the list, in the look the tab stands in.
    toolbar->setAutoFillBackground(true);
    toolbar->setBackgroundRole(QPalette::AlternateBase);
    auto* toolbarLayout = new QVBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(8, 8, 8, 8);
    toolbarLayout->addLayout(firstRow);
    toolbarLayout->addLayout(m_extras);
    toolbarLayout->addLayout(secondRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_failure);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_empty, 1);
    // There are no rows yet, so the frame starts as _showState() would leave it for an empty list:
    // the empty text shown, the list hidden.
    m_list->hide();

    connect(m_new, &QPushButton::clicked, this, &RecordListFrame::newRequested);
    connect(m_refresh, &QToolButton::clicked, this, &RecordListFrame::reloadRequested);
    connect(m_failure, &FailedLoadPanel::retryRequested, this, &RecordListFrame::reloadRequested);
    connect(m_clear, &QToolButton::clicked, this, &RecordListFrame::clearWindow);
    connect(m_windowButton, &QPushButton::clicked, this, &RecordListFrame::_pickWindow);
    connect(m_inactiveBox, &QCheckBox::toggled, this, &RecordListFrame::setInactive);
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) {
        const auto row = index.data(RecordListModel::rowRole).value<RecordListRow>();
        emit rowActivated(row.id);
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A click activates on some styles already; the tab treats a second activation as a
        // fresh read of the same row, which is harmless.
        if (!style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, m_list))
            emit rowActivated(index.data(RecordListModel::rowRole).value<RecordListRow>().id);
    });
    _showWindow();
}

void RecordListFrame::setRecord(const MotherObject& record)
{
    // Unlike the window and inactive setters, this does not emit reloadRequested(); the caller has
    // to start the load for the new record.
    m_filter->setRecord(record);
}

void RecordListFrame::setWindow(const RecordListWindow& window)
{
    // The filter must change before the signal goes out, because a listener that reads condition()
    // while handling it would otherwise load with the old window. The request is sent even when
    // the window is unchanged.
    m_filter->setWindow(window);
    _showWindow();
    emit reloadRequested();
}

void RecordListFrame::setInactive(bool inactive)
{
    m_filter->setInactive(inactive);
    // Reached from the box's own toggle, where the states already agree, and from direct calls,
    // where the box must be brought into line. Without the blocker, the latter would emit toggled,
    // enter this method again and ask for two reloads.
    if (m_inactiveBox->isChecked() != inactive) {
        const QSignalBlocker quiet(m_inactiveBox);
        m_inactiveBox->setChecked(inactive);
    }
    emit reloadRequested();
}

void RecordListFrame::clearWindow()
{
    m_filter->clearWindow();
    _showWindow();
    emit reloadRequested();
}

void RecordListFrame::setRows(QList<RecordListRow> rows)
{
    // The model takes the rows first because _showState() reads its count. m_failed is left alone,
    // so rows set after a failure do not remove the panel.
    m_model->setRows(std::move(rows));
    _showState();
}

void RecordListFrame::showLoadFailure(const QString& text)
{
    // Has to be set before _showState(), which clears the panel whenever the flag is false.
    m_failed = true;
    m_failure->showFailure(text);
    _showState();
}

void RecordListFrame::clearLoadFailure()
{
    m_failed = false;
    _showState();
}

void RecordListFrame::follow(const RecordListHolderBase* holder)
{
    // The failure is read from the holder when the signal arrives, and nothing is shown if it
    // holds none. Each call adds connections without removing earlier ones, so a holder should be
    // followed once.
    connect(holder, &RecordListHolderBase::loadFailed, this, [this, holder] {
        if (holder->loadFailure())
            showLoadFailure(
                QStringLiteral("Le chargement a échoué.\n") + holder->loadFailure()->userText());
    });
    connect(holder, &RecordListHolderBase::rowsLoaded, this, &RecordListFrame::clearLoadFailure);
}

const QList<RecordListRow>& RecordListFrame::rows() const
{
    return m_model->rows();
}

void RecordListFrame::setSelectedId(std::optional<int> id)
{
    m_model->setSelectedId(id);
}

std::optional<int> RecordListFrame::selectedId() const
{
    return m_model->selectedId();
}

void RecordListFrame::_pickWindow()
{
    // The result arrives later, when the dialog may already have been destroyed, hence the guarded
    // pointer that is tested before use. Here window() is the frame's date window, which hides
    // QWidget::window(). Any result other than Accepted leaves the filter untouched and asks for
    // no reload.
    const QPointer<DateWindowDialog> dialog(
        new DateWindowDialog(window(), m_filter->now().date(), this));
    runFor(
        this, openAndAwaitResult(dialog),
        [this, dialog](int result) {
            if (dialog && result == QDialog::Accepted)
                setWindow(dialog->window());
        },
        QStringLiteral("RecordListFrame::_pickWindow"));
}

void RecordListFrame::_showState()
{
    // With rows, the list shows whether or not the load failed. With none, the empty text shows
    // after a success, while after a failure both are hidden and only the panel speaks, so a
    // failed load is not mistaken for an empty result.
    const bool empty = m_model->rows().isEmpty();
    m_list->setVisible(!empty);
    m_empty->setVisible(empty && !m_failed);
    if (!m_failed)
        m_failure->clear();
}

QWidget* RecordListFrame::failureBox() const
{
    // Defined here because the header only forward-declares FailedLoadPanel, and the conversion to
    // QWidget needs the full class.
    return m_failure;
}

QLabel* RecordListFrame::failureLabel() const
{
    return m_failure->label();
}

QPushButton* RecordListFrame::retryButton() const
{
    return m_failure->retryButton();
}

void RecordListFrame::_showWindow()
{
    m_windowButton->setText(listWindowText(window()));
}

void RecordListFrame::addToolbarExtra(QWidget* extra)
{
    // The tab chain grows from the last extra, or from the refresh button for the first: adding A
    // then B gives refresh, A, B. Reading the last item must come before addWidget(), or it would
    // be the new widget itself. Adding to the layout also puts the widget in this window, which
    // setTabOrder() needs.
    QWidget* before = m_refresh;
    if (m_extras->count() > 0)
        before = m_extras->itemAt(m_extras->count() - 1)->widget();
    m_extras->addWidget(extra);
    QWidget::setTabOrder(before, extra);
}
