#pragma once

#include <QTextEdit>

// Rich text that a colleague wrote, shown read-only at the height of its text (no frame, no
// scroll bars) and drawn by a SafeTextDocument: it loads nothing from files or the network.
class RichNoteView : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichNoteView(QWidget* parent = nullptr);

    // Shows `html`; its resources other than inline `data:` images draw nothing.
    void showHtml(const QString& html);

private:
    void _fitHeight();
};
