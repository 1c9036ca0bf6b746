#pragma once

#include <QTextCursor>
#include <QVarLengthArray>
#include <QWidget>

#include <utility>

class QTextDocument;
class SafeTextDocument;

// Rich text that a colleague wrote, drawn read-only at the height of its text for the width it
// is given (no frame, no scroll bars), from a SafeTextDocument: it loads nothing from files or the
// network. It draws the text rather than holding an editor, so that a long column of notes costs
// what as many labels would; the mouse selects text, which the copy shortcut copies.
class NoteTextView : public QWidget
{
    Q_OBJECT
public:
    explicit NoteTextView(QWidget* parent = nullptr);

    // Shows `html`; its resources other than inline `data:` images draw nothing.
    void showHtml(const QString& html);
    QString toPlainText() const;
    // The text selected with the mouse, as plain text.
    QString selectedText() const;
    const QTextDocument* document() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Lays the text out for `width` when it is not already.
    void _layOutFor(int width) const;
    int _positionAt(const QPoint& point) const;

    SafeTextDocument* m_document;
    QTextCursor m_selection;
    // The height of the text for the widths last asked (width, height), the latest last: layouts
    // ask for their width and for the width of their size hint in turn, and the text is laid
    // out for each once.
    mutable QVarLengthArray<std::pair<int, int>, 4> m_heights;
};
