#pragma once

#include "presentation/kit/app_icon.h"

#include <QFrame>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// Which buttons a row's card offers.
struct AdminRowActions
{
    // A shared row of the whole installation: only the lock, never a button.
    bool systemRow = false;
    // Whether a row that is not deleted offers the delete button.
    bool deletable = true;
    QString restoreToolTip = QStringLiteral("Restaurer");
};

// The card of one row of an administration grid: an icon and the row's name in bold over a
// divider, the lines that the screen adds, and at the bottom right the row's buttons. A deleted
// row's card is tinted red, drawn faded, shows its name struck through and the mark "SUPPRIMÉ".
class AdminCard : public QFrame
{
    Q_OBJECT
public:
    AdminCard(AppIcon::Glyph glyph, const QString& name, bool deleted, qreal deletedOpacity,
        QWidget* parent = nullptr);

    bool isDeleted() const { return m_deleted; }
    QLabel* nameLabel() const { return m_name; }
    // A deleted row's mark: the text "SUPPRIMÉ", or after markDeletedWithBin() a red bin.
    QLabel* deletedMark() const { return m_deletedMark; }
    // Shows a deleted row's mark as a red bin, as the cards of day types, sites and rooms do.
    void markDeletedWithBin();
    // The header line, for marks after the name.
    QHBoxLayout* header() const { return m_header; }
    // Where the screen adds the card's lines.
    QVBoxLayout* body() const { return m_body; }

    // The row's buttons at the bottom right: the lock for a system row; "Restaurer" for a deleted
    // row; "Modifier" and (when deletable) "Supprimer" otherwise. They emit the signals below.
    void addRowActions(const AdminRowActions& actions);
    // Runs `edit` on "Modifier" and on "Restaurer" (a row is restored through its editor), and
    // `remove` on "Supprimer", while `receiver` lives.
    void onRequests(const QObject* receiver, const std::function<void()>& edit,
        const std::function<void()>& remove);
    // Adds a button at the bottom right, after those added before.
    QToolButton* addAction(AppIcon::Glyph glyph, const QString& toolTip, const QColor& color);
    // In place of buttons: the lock of a shared system row.
    QLabel* showSystemLock();
    // The button whose tooltip is `toolTip`, or null.
    QToolButton* action(const QString& toolTip) const;

signals:
    void editRequested();
    void deleteRequested();
    void restoreRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_deleted;
    QLabel* m_name;
    QLabel* m_deletedMark = nullptr;
    QHBoxLayout* m_header;
    QVBoxLayout* m_body;
    QHBoxLayout* m_actions;
};
