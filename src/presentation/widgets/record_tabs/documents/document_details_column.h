#pragma once

#include "data/models/document.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QScrollArea;
class QStackedLayout;

// The details of the selected document under the list: "DÉTAILS DU DOCUMENT", its name, creation,
// author, update and note, and the chip "ACTIF" or "INACTIF" whose button deactivates or
// reactivates it. Empty while no document is selected.
class DocumentDetailsColumn : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentDetailsColumn(QWidget* parent = nullptr);

    // `author` is the login of the document's creator, or none when the reference users lack it
    // ("S/O" is shown).
    void setDocument(const std::optional<Document>& document, const std::optional<QString>& author);

    QPushButton* chip() const { return m_chip; }
    // The value of the row captioned `caption` ("Par:"); empty when there is none.
    QString valueOf(const QString& caption) const;

signals:
    void toggleRequested();

private:
    QStackedLayout* m_stack;
    QWidget* m_rows;
    QScrollArea* m_rowsScroll;
    QPushButton* m_chip;
};
