#pragma once

#include <QWidget>

class QToolButton;

// The "Actions" cell of a reference table row: the lock of a shared system row; else an edit
// pencil (a restore arrow for a deleted row) and, for a row in use, a red delete button.
class ReferenceActionsCell : public QWidget
{
    Q_OBJECT
public:
    ReferenceActionsCell(bool systemRow, bool deleted, QWidget* parent = nullptr);

    // The button whose tooltip is `toolTip`, or null.
    QToolButton* action(const QString& toolTip) const;

signals:
    void editRequested();
    void deleteRequested();

private:
    QToolButton* _add(int glyph, const QString& toolTip, const QColor& color);

    bool m_lock = false;
};
