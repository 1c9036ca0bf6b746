/*
 * Builds the table that lists the selected clients of an appointment and turns a tap on a name
 * into a signal. The constructor sets up an empty table of five columns once; setClients() then
 * overwrites the rows on each call. The underline of a name cell is also its state: setClients()
 * sets it for the clients that may be edited, and the click handler reads it back instead of
 * keeping a list of its own.
 */
#include "presentation/widgets/agenda/rdv_creation_dialog/contact_details_table.h"

#include "presentation/widgets/agenda/rdv_creation_dialog/client_rules.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int nameColumn = 0;

// Enabled is the one flag left, so a cell can be neither selected nor edited in place, yet clicks
// on it still arrive.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}
} // namespace

ContactDetailsTable::ContactDetailsTable(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(0, 5, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* title = plainTextLabel(QStringLiteral("Informations des contacts"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    m_table->setHorizontalHeaderLabels({ QStringLiteral("Nom"), QStringLiteral("Date de Naissance"),
        QStringLiteral("Adresse"), QStringLiteral("Téléphone"), QStringLiteral("Courriel") });
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab moves on to the next field instead of through the cells.
    m_table->setTabKeyNavigation(false);
    column->addWidget(m_table);
    // The row sent is the position in the list last given to setClients(), so the receiver must
    // look it up in that same list.
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int clicked) {
        if (clicked == nameColumn && m_table->item(row, nameColumn)->font().underline())
            emit nameClicked(row);
    });
}

void ContactDetailsTable::setClients(
    const QList<Contact>& clients, const std::function<bool(const Contact&)>& editable)
{
    m_table->setRowCount(static_cast<int>(clients.size()));
    for (int row = 0; row < clients.size(); ++row) {
        const Contact& client = clients.at(row);
        QTableWidgetItem* name = cell(client.getFullname());
        if (editable(client)) {
            QFont underlined = name->font();
            underlined.setUnderline(true);
            name->setFont(underlined);
            name->setForeground(Helper::primaryColor());
        }
        m_table->setItem(row, nameColumn, name);
        m_table->setItem(row, 1, cell(client.ddn.value_or(QString())));
        m_table->setItem(row, 2, cell(ClientRules::addressText(client)));
        m_table->setItem(row, 3, cell(client.phone.value_or(QString())));
        m_table->setItem(row, 4, cell(client.email.value_or(QString())));
    }
    // Grows with the rows: with a header of 25, a frame of 1 and three rows of 30 the height is 25
    // + 2 + 90 + 20 = 137.
    const int height = m_table->horizontalHeader()->height() + 2 * m_table->frameWidth()
        + m_table->verticalHeader()->defaultSectionSize() * static_cast<int>(clients.size()) + 20;
    m_table->setFixedHeight(height);
}
