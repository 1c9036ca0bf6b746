/*
 * Builds the export dialog and turns what it shows into a Request for the exporter. The list
 * widget is the one store of the columns' order and ticks: columnOrder and tickedColumns read it
 * again at each call, so a drag or a tick leaves no copy to bring up to date. The period is held
 * in m_firstDay and m_lastDay, which the date fields overwrite when a date changes. Both export
 * buttons end in exportAs, which gathers the request, starts the run and accepts the dialog from
 * the run's callback.
 */
#include "presentation/widgets/shared/report_export_dialog.h"

#include "data/services/run_for.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/date_field.h"
#include "presentation/widgets/shared/horizontal_rule.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <memory>

namespace {
// Draws each row's icon, the drag handle, at the right end of the row.
class HandleOnTheRight : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills in the icon, text and check box of the row; only the icon's side is
        // changed here.
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Right;
    }
};
} // namespace

// Members are initialised in the order the class declares them, so m_firstDay and m_lastDay must
// stay declared before the date fields, which read them here.
ReportExportDialog::ReportExportDialog(const Setup& setup, Exporter exporter, QWidget* parent)
    : QDialog(parent)
    , m_firstDay(setup.firstDay)
    , m_lastDay(setup.lastDay)
    , m_exporter(std::move(exporter))
    , m_from(new DateField(QStringLiteral("Du"), m_firstDay.date(), this))
    , m_to(new DateField(QStringLiteral("Au"), m_lastDay.date(), this))
    , m_columns(new QListWidget(this))
    , m_pdf(new QPushButton(QStringLiteral("PDF"), this))
    , m_excel(new QPushButton(QStringLiteral("Excel"), this))
{
    setWindowTitle(setup.title);
    setMinimumWidth(450);
    auto* column = new QVBoxLayout(this);
    QLabel* period = plainTextLabel(QStringLiteral("Période à exporter :"), this);
    QFont bold = period->font();
    bold.setBold(true);
    period->setFont(bold);
    column->addWidget(period);
    auto* days = new QHBoxLayout;
    days->addWidget(m_from, 1);
    days->addWidget(m_to, 1);
    column->addLayout(days);
    column->addWidget(plainTextLabel(setup.columnsHint, this));
    column->addWidget(horizontalRule(this));

    // InternalMove keeps drags inside this list, so a drop reorders the rows and brings in nothing
    // from elsewhere.
    m_columns->setDragDropMode(QAbstractItemView::InternalMove);
    m_columns->setDefaultDropAction(Qt::MoveAction);
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    m_columns->setItemDelegate(new HandleOnTheRight(m_columns));
    for (const QString& name : setup.columns) {
        auto* item = new QListWidgetItem(name, m_columns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(Qt::Checked);
        item->setIcon(style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton));
    }
    // Makes room for the rows without scrolling, taking the first row's height for each: with rows
    // of 24, five columns and a frame of 1, 24 * 5 + 2 + 4 = 126. With no columns the product is 0
    // and only the frame and the 4 remain.
    m_columns->setMinimumHeight(
        m_columns->sizeHintForRow(0) * m_columns->count() + 2 * m_columns->frameWidth() + 4);
    column->addWidget(m_columns, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_pdf->setIcon(AppIcon::symbol(AppIcon::Symbol::pdf, palette().color(QPalette::ButtonText)));
    m_excel->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    // With ActionRole a click does not make the button box emit accepted or rejected, so the
    // dialog stays open until the run's callback closes it.
    buttons->addButton(m_pdf, QDialogButtonBox::ActionRole);
    buttons->addButton(m_excel, QDialogButtonBox::ActionRole);
    column->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A picked date is stored as its midnight. Until a date is changed, the value from the setup
    // stays, with its time of day.
    connect(m_from, &DateField::dateChanged, this,
        [this](const QDate& date) { m_firstDay = QDateTime(date, QTime(0, 0)); });
    connect(m_to, &DateField::dateChanged, this,
        [this](const QDate& date) { m_lastDay = QDateTime(date, QTime(0, 0)); });
    // Connected after the list is filled, so setting up the items does not call the slot. Later it
    // runs for the user's ticks and for those made by setTicked.
    connect(m_columns, &QListWidget::itemChanged, this, &ReportExportDialog::_refreshButtons);
    connect(m_pdf, &QPushButton::clicked, this, [this] { exportAs(Format::pdf); });
    connect(m_excel, &QPushButton::clicked, this, [this] { exportAs(Format::excel); });
}

QString ReportExportDialog::formatWord(Format format)
{
    return format == Format::pdf ? QStringLiteral("PDF") : QStringLiteral("Excel");
}

QStringList ReportExportDialog::columnOrder() const
{
    QStringList names;
    for (int row = 0; row < m_columns->count(); ++row)
        names << m_columns->item(row)->text();
    return names;
}

QStringList ReportExportDialog::tickedColumns() const
{
    QStringList names;
    for (int row = 0; row < m_columns->count(); ++row) {
        if (m_columns->item(row)->checkState() == Qt::Checked)
            names << m_columns->item(row)->text();
    }
    return names;
}

void ReportExportDialog::setTicked(const QString& column, bool ticked)
{
    for (int row = 0; row < m_columns->count(); ++row) {
        if (m_columns->item(row)->text() == column)
            m_columns->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void ReportExportDialog::moveColumn(int from, int to)
{
    // `to` may equal the row count, which means a drop below the last row; `from` must be an
    // existing row.
    if (from < 0 || from >= m_columns->count() || to < 0 || to > m_columns->count())
        return;
    QListWidgetItem* item = m_columns->takeItem(from);
    // Taking the item out shifts the rows below it up by one, hence the `to - 1` when moving down.
    // In A B C D, moving 0 to 3 leaves B C D and inserts at 2, giving B C A D; moving 3 to 1 gives
    // A D B C.
    m_columns->insertItem(from < to ? to - 1 : to, item);
}

void ReportExportDialog::_refreshButtons()
{
    const bool any = !tickedColumns().isEmpty();
    m_pdf->setEnabled(any);
    m_excel->setEnabled(any);
}

void ReportExportDialog::exportAs(Format format)
{
    Request request { format, m_firstDay, m_lastDay, tickedColumns() };
    // exportAs is public, so it can be called with no column ticked even though the buttons are
    // then disabled.
    if (request.columns.isEmpty())
        return;
    m_pdf->setEnabled(false);
    m_excel->setEnabled(false);
    // The run keeps its own exporter: the dialog may be gone before the export ends.
    const auto exporter = std::make_shared<const Exporter>(m_exporter);
    // A lambda that is a coroutine reads its captures from the function object, not from its own
    // frame, so that object must outlive the task. The callback holds the shared pointer for this.
    runFor(
        this, (*exporter)(std::move(request)), [this, exporter] { accept(); }, windowTitle());
}
