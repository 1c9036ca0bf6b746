#pragma once

#include "data/providers/async_list_notifier.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

// One column of a table of records: its header, how a record's cell reads, and its alignment.
// `sortValue`, when given, is what the column sorts by (Qt::UserRole); otherwise the shown value.
template<typename T> struct TableColumn
{
    using Getter = std::function<QVariant(const T&)>;

    TableColumn(QString columnHeader, Getter getter,
        Qt::Alignment cellAlignment = Qt::AlignLeft | Qt::AlignVCenter, Getter sortGetter = nullptr)
        : header(std::move(columnHeader))
        , value(std::move(getter))
        , alignment(cellAlignment)
        , sortValue(std::move(sortGetter))
    { }

    QString header;
    Getter value;
    Qt::Alignment alignment;
    Getter sortValue;
};

// The model of a list of records of type T shown as a table, one row per record and one column
// per declared TableColumn. The cells are read by the columns' typed getters; the default
// delegate shows them as plain text. Fed either directly (setRecords) or by an AsyncListNotifier
// that it follows: while the holder loads the rows stay as they were, a loaded list replaces
// them, and a failure empties the table (the view shows the holder's error).
//
//     RecordTableModel<Contact> model({
//         { "Nom", [](const Contact& c) { return c.getFullname(); } },
//         { "Créé le", [](const Contact& c) { return c.createDate; }, Qt::AlignRight },
//     });
template<typename T> class RecordTableModel : public QAbstractTableModel
{
public:
    using Column = TableColumn<T>;

    explicit RecordTableModel(QList<Column> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent)
        , m_columns(std::move(columns))
    { }

    // Follows `holder` from now on, starting with its current value.
    void follow(AsyncListNotifier<T>* holder)
    {
        if (m_holder)
            QObject::disconnect(m_holder, nullptr, this, nullptr);
        m_holder = holder;
        if (!holder)
            return;
        QObject::connect(holder, &NotifierBase::changed, this, [this] { apply(); });
        apply();
    }

    void setRecords(QList<T> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }

    const QList<T>& records() const { return m_records; }
    // The record shown on the row of `index`; `index` must be valid.
    const T& recordAt(const QModelIndex& index) const { return m_records.at(index.row()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_records.size());
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        const Column& column = m_columns.at(index.column());
        const T& record = m_records.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return column.value(record);
        case Qt::TextAlignmentRole:
            return column.alignment.toInt();
        case Qt::UserRole:
            return column.sortValue ? column.sortValue(record) : column.value(record);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns.at(section).header;
        if (role == Qt::TextAlignmentRole)
            return m_columns.at(section).alignment.toInt();
        return {};
    }

private:
    void apply()
    {
        const AsyncValue<QList<T>>& state = m_holder->state();
        if (state.hasValue())
            setRecords(state.value());
        else if (state.hasError())
            setRecords({});
    }

    QList<Column> m_columns;
    QList<T> m_records;
    QPointer<AsyncListNotifier<T>> m_holder;
};
