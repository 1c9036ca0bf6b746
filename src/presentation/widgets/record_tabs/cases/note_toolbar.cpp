/*
 * Builds a row of buttons and a heading list that format the text of a QTextEdit owned elsewhere.
 * Each control calls a method that reads the format at the editor's cursor, derives the new one
 * and writes it back, so the bar stores no formatting state of its own. Character styles go
 * through the editor's current format, which also governs the text typed next. Paragraph styles go
 * through a copy of the text cursor, which changes the document without moving the user's cursor
 * or selection. The editor must outlive the bar's use, since the button actions use its pointer
 * unchecked.
 */
#include "presentation/widgets/record_tabs/cases/note_toolbar.h"

#include "presentation/kit/dialog_outcome.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

#include <algorithm>

namespace {
// Fixed colours offered for the text and its background.
const QList<QColor>& noteColours()
{
    static const QList<QColor> colours { QColor(0x00, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF),
        QColor(0xE5, 0x39, 0x35), QColor(0xFB, 0x8C, 0x00), QColor(0xFD, 0xD8, 0x35),
        QColor(0x43, 0xA0, 0x47), QColor(0x1E, 0x88, 0xE5), QColor(0x8E, 0x24, 0xAA),
        QColor(0x75, 0x75, 0x75) };
    return colours;
}

// The left margin of a block quote.
constexpr int noteQuoteIndent = 16;
} // namespace

NoteToolbar::NoteToolbar(QTextEdit* editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_heading(new QComboBox(this))
{
    // The layout has to be installed first, because _addButton and _addDivider append to layout().
    // The order of the calls below is therefore the order on screen.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    _addButton(
        QStringLiteral("↶"), QStringLiteral("Annuler la saisie"), [this] { m_editor->undo(); });
    _addButton(QStringLiteral("↷"), QStringLiteral("Rétablir"), [this] { m_editor->redo(); });
    _addButton(QStringLiteral("B"), QStringLiteral("Gras"), [this] {
        // Weights heavier than bold count as bold too, so the button switches them back to normal.
        _toggleCharFormat([](QTextCharFormat& format,
                              bool on) { format.setFontWeight(on ? QFont::Bold : QFont::Normal); },
            [](const QTextCharFormat& format) { return format.fontWeight() >= QFont::Bold; });
    });
    _addButton(QStringLiteral("I"), QStringLiteral("Italique"), [this] {
        _toggleCharFormat([](QTextCharFormat& format, bool on) { format.setFontItalic(on); },
            [](const QTextCharFormat& format) { return format.fontItalic(); });
    });
    _addButton(QStringLiteral("U"), QStringLiteral("Souligné"), [this] {
        _toggleCharFormat([](QTextCharFormat& format, bool on) { format.setFontUnderline(on); },
            [](const QTextCharFormat& format) { return format.fontUnderline(); });
    });
    _addButton(QStringLiteral("S"), QStringLiteral("Barré"), [this] {
        _toggleCharFormat([](QTextCharFormat& format, bool on) { format.setFontStrikeOut(on); },
            [](const QTextCharFormat& format) { return format.fontStrikeOut(); });
    });
    _addButton(
        QStringLiteral("A"), QStringLiteral("Couleur du texte"), [this] { _chooseColour(false); });
    _addButton(
        QStringLiteral("Fond"), QStringLiteral("Couleur de fond"), [this] { _chooseColour(true); });
    _addButton(QStringLiteral("Tx"), QStringLiteral("Effacer la mise en forme"),
        [this] { _clearFormatting(); });
    _addDivider();
    // The position of an item is the heading level given to _setHeading, with 0 for normal text.
    // The order must match the sizes table there.
    m_heading->addItems({ QStringLiteral("Normal"), QStringLiteral("Titre 1"),
        QStringLiteral("Titre 2"), QStringLiteral("Titre 3") });
    m_heading->setToolTip(QStringLiteral("Style de titre"));
    // The activated signal comes from a user's choice only, and also when the same item is chosen
    // again, so a heading can be applied to several paragraphs in turn.
    connect(m_heading, &QComboBox::activated, this, &NoteToolbar::_setHeading);
    layout->addWidget(m_heading);
    _addDivider();
    _addButton(QStringLiteral("1."), QStringLiteral("Liste numérotée"),
        [this] { _setList(QTextListFormat::ListDecimal, false); });
    _addButton(QStringLiteral("•"), QStringLiteral("Liste à puces"),
        [this] { _setList(QTextListFormat::ListDisc, false); });
    // A check list is a disc list whose paragraphs carry a check marker; the second argument asks
    // for that marker.
    _addButton(QStringLiteral("[x]"), QStringLiteral("Liste de tâches"),
        [this] { _setList(QTextListFormat::ListDisc, true); });
    _addButton(
        QStringLiteral("</>"), QStringLiteral("Bloc de code"), [this] { _toggleCodeBlock(); });
    _addDivider();
    _addButton(QStringLiteral("«»"), QStringLiteral("Citation"), [this] { _toggleQuote(); });
    _addButton(QStringLiteral("→"), QStringLiteral("Augmenter le retrait"), [this] { _indent(1); });
    _addButton(QStringLiteral("←"), QStringLiteral("Diminuer le retrait"), [this] { _indent(-1); });
    _addDivider();
    _addButton(QStringLiteral("Lien"), QStringLiteral("Lien"), [this] { _insertLink(); });
    layout->addStretch();
}

void NoteToolbar::_addButton(
    const QString& text, const QString& toolTip, std::function<void()> action)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus in the editor, so typing goes on with the new format. The
    // button can still be reached with the Tab key.
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QToolButton::clicked, this, std::move(action));
    layout()->addWidget(button);
}

void NoteToolbar::_addDivider()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(42);
    layout()->addWidget(line);
}

void NoteToolbar::_toggleCharFormat(const std::function<void(QTextCharFormat&, bool)>& apply,
    const std::function<bool(const QTextCharFormat&)>& isOn)
{
    // The format starts empty and receives only the toggled property. Merging it leaves the others
    // as they are: making red italic text bold keeps it red and italic.
    QTextCharFormat format;
    // The format at the cursor decides the new state for the whole selection, so a mixed selection
    // becomes uniform.
    apply(format, !isOn(m_editor->currentCharFormat()));
    m_editor->mergeCurrentCharFormat(format);
}

void NoteToolbar::_chooseColour(bool background)
{
    QMenu menu(this);
    for (const QColor& colour : noteColours()) {
        QPixmap swatch(16, 16);
        swatch.fill(colour);
        QAction* action = menu.addAction(QIcon(swatch), colour.name());
        // The colour and the flag are captured by value because the loop variable is gone when an
        // action is triggered.
        connect(action, &QAction::triggered, this, [this, colour, background] {
            QTextCharFormat format;
            if (background)
                format.setBackground(colour);
            else
                format.setForeground(colour);
            m_editor->mergeCurrentCharFormat(format);
        });
    }
    // The call blocks until the menu closes, which keeps the local menu and its actions alive
    // while a choice is handled. Closing it without a choice changes nothing.
    menu.exec(QCursor::pos());
}

void NoteToolbar::_clearFormatting()
{
    QTextCursor cursor = m_editor->textCursor();
    // Setting an empty format, unlike merging one, drops every character property of the
    // selection. Paragraph properties such as heading level, list or indent are not touched.
    cursor.setCharFormat(QTextCharFormat());
    // The cursor above is a copy, so the editor needs its own reset for the text typed next.
    m_editor->setCurrentCharFormat(QTextCharFormat());
}

void NoteToolbar::_setHeading(int level)
{
    QTextCursor cursor = m_editor->textCursor();
    QTextBlockFormat block = cursor.blockFormat();
    // The level marks the paragraph as a heading but does not restyle the characters already in
    // it, hence the explicit weight and size below.
    block.setHeadingLevel(level);
    cursor.setBlockFormat(block);
    QTextCharFormat characters;
    // Heading sizes as the HTML importer gives them.
    static const qreal sizes[] = { 0, 2.0, 1.5, 1.17 };
    // Sizes derive from the document's default font and not from the current text, so repeated
    // changes do not add up. With a base of 10 points, levels 1 to 3 give 20, 15 and 11.7, and
    // level 0 returns to 10.
    const qreal base = m_editor->document()->defaultFont().pointSizeF();
    characters.setFontWeight(level > 0 ? QFont::Bold : QFont::Normal);
    characters.setFontPointSize(level > 0 ? base * sizes[level] : base);
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.mergeCharFormat(characters);
}

void NoteToolbar::_setList(QTextListFormat::Style style, bool checkList)
{
    QTextCursor cursor = m_editor->textCursor();
    // The edit block groups all the changes into one undo step.
    cursor.beginEditBlock();
    // Asking for the style the paragraph already has takes it out of its list. A different style
    // moves it to a new list, so the numbered button turns a bulleted item into a numbered one.
    if (QTextList* list = cursor.currentList(); list && list->format().style() == style) {
        // The format is read before the removal and written back after it, without list membership
        // or marker, so the paragraph keeps its other settings.
        QTextBlockFormat plain = cursor.blockFormat();
        plain.setObjectIndex(-1);
        plain.setMarker(QTextBlockFormat::MarkerType::NoMarker);
        list->remove(cursor.block());
        cursor.setBlockFormat(plain);
    } else {
        QTextListFormat format;
        format.setStyle(style);
        cursor.createList(format);
        if (checkList) {
            QTextBlockFormat block = cursor.blockFormat();
            block.setMarker(QTextBlockFormat::MarkerType::Unchecked);
            cursor.setBlockFormat(block);
        }
    }
    cursor.endEditBlock();
}

void NoteToolbar::_toggleCodeBlock()
{
    QTextCursor cursor = m_editor->textCursor();
    QTextBlockFormat block = cursor.blockFormat();
    // The non-breakable flag doubles as the record that the paragraph is a code block; the grey
    // background and the font follow it.
    const bool on = !block.nonBreakableLines();
    block.setNonBreakableLines(on);
    block.setBackground(on ? QBrush(QColor(0xF0, 0xF0, 0xF0)) : QBrush());
    cursor.setBlockFormat(block);
    QTextCharFormat characters;
    characters.setFontFamilies({ on ? QStringLiteral("monospace") : QString() });
    characters.setFontFixedPitch(on);
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.mergeCharFormat(characters);
}

void NoteToolbar::_toggleQuote()
{
    QTextCursor cursor = m_editor->textCursor();
    QTextBlockFormat block = cursor.blockFormat();
    // An unset property reads as 0, so a paragraph that was never quoted counts as not quoted and
    // the first click turns the quote on.
    const bool on = block.intProperty(QTextFormat::BlockQuoteLevel) == 0;
    block.setProperty(QTextFormat::BlockQuoteLevel, on ? 1 : 0);
    block.setLeftMargin(on ? noteQuoteIndent : 0);
    cursor.setBlockFormat(block);
}

void NoteToolbar::_indent(int delta)
{
    QTextCursor cursor = m_editor->textCursor();
    QTextBlockFormat block = cursor.blockFormat();
    // The indent stops at 0: decreasing 2 gives 1, and decreasing 0 leaves 0.
    block.setIndent(std::max(0, block.indent() + delta));
    cursor.setBlockFormat(block);
}

void NoteToolbar::_insertLink()
{
    auto* ask = new QInputDialog(this);
    ask->setWindowTitle(QStringLiteral("Lien"));
    ask->setLabelText(QStringLiteral("Adresse du lien"));
    ask->setTextEchoMode(QLineEdit::Normal);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    // The signal is sent on acceptance only, so cancelling leaves the text alone. The link goes
    // where the cursor stands at that moment.
    connect(ask, &QInputDialog::textValueSelected, this, &NoteToolbar::_applyLink);
    openDialog(ask);
}

void NoteToolbar::_applyLink(const QString& typed)
{
    const QString address = typed.trimmed();
    if (address.isEmpty())
        return;
    QTextCursor cursor = m_editor->textCursor();
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(address);
    // The anchor properties alone do not change how the text looks, so the underline and the
    // colour are set here.
    link.setFontUnderline(true);
    link.setForeground(QColor(0x1E, 0x88, 0xE5));
    // Without a selection the address itself becomes the visible text; with one, the selected
    // words stay and gain the link.
    if (!cursor.hasSelection())
        cursor.insertText(address, link);
    else
        cursor.mergeCharFormat(link);
}
