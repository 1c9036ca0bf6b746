#pragma once

#include <QTextListFormat>
#include <QWidget>

#include <functional>

class QComboBox;
class QTextCharFormat;
class QTextEdit;

// The formatting bar of the note editor, acting on `editor`, in groups: undo, redo, bold,
// italic, underline, strike-through, text colour, background colour, clear formatting; the
// heading level; numbered, bulleted and check lists, code block; block quote, more and less
// indent; link.
class NoteToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit NoteToolbar(QTextEdit* editor, QWidget* parent = nullptr);

private:
    void _addButton(const QString& text, const QString& toolTip, std::function<void()> action);
    void _addDivider();
    void _toggleCharFormat(const std::function<void(QTextCharFormat&, bool)>& apply,
        const std::function<bool(const QTextCharFormat&)>& isOn);
    void _chooseColour(bool background);
    void _clearFormatting();
    void _setHeading(int level);
    void _setList(QTextListFormat::Style style, bool checkList);
    void _toggleCodeBlock();
    void _toggleQuote();
    void _indent(int delta);
    // Asks for an address; the one typed, trimmed, becomes a link over the selection, or is
    // written as a link where there is none.
    void _insertLink();
    void _applyLink(const QString& typed);

    QTextEdit* m_editor;
    QComboBox* m_heading;
};
