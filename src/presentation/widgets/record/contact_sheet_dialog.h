#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// "Exporter le dossier contact": the nine sections of the contact sheet, all ticked, in the
// default order each time it opens; the user ticks and drags them into the order wanted.
// "Générer le PDF" closes it with the ticked sections in the list's order (accepted, even with
// none ticked); "Annuler" or a dismissal exports nothing.
class ContactSheetDialog : public QDialog
{
    Q_OBJECT
public:
    struct Section
    {
        QString id;
        QString label;
    };

    explicit ContactSheetDialog(QWidget* parent = nullptr);

    // The nine sections in their default order.
    static const QList<Section>& defaultSections();

    // The codes of the ticked sections, in the list's order.
    QStringList chosenSections() const;
    // Moves the entry at `from` to `to` as a drag of the handle does.
    void moveEntry(int from, int to);
    void setTicked(int row, bool ticked);

    QListWidget* list() const { return m_list; }
    QPushButton* generateButton() const { return m_generate; }

private:
    QListWidget* m_list;
    QPushButton* m_generate;
};
