/*
 * Measures, lays out and paints one row by arithmetic instead of nested labels and layouts.
 * _takeFonts() derives the fonts from the widget's font and empties every cached measure, so it
 * runs before anything is measured and again when the font or style changes. _columns() turns a
 * row width into horizontal positions, which painting, button placement and tap detection share,
 * so what is drawn and what reacts stay in step. Heights go from _textHeights() through
 * _contentHeight() to heightForWidth(), with the title and subtitle sizes cached, since layouts
 * ask for them repeatedly.
 */
#include "presentation/widgets/record/sub_record_row.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/look_ink.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/plain_tool_tip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>

namespace {
// Kept free both above and below the content, so heights add it twice.
constexpr int verticalMargin = 4;
constexpr int spacing = 8;
constexpr int buttonSize = 28;
constexpr int rowDotSize = 8;
constexpr int starSize = 16;
constexpr int textSpacing = 2;
// The room a text is measured in when no width bounds it, as word-wrapped labels measure.
constexpr int unbounded = 2000;
// Used both to measure and to draw the title and subtitle. With different flags in the two places,
// texts would break lines elsewhere than measured and overflow the height reserved for them.
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;

// A flat button showing `symbol` in `ink`, of the look the row stands in.
QPushButton* rowIconButton(AppIcon::Symbol symbol, LookInk::Ink ink, int size, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    InkKeeper::keepSymbol(button, symbol, std::move(ink), size);
    button->setFlat(true);
    button->setFixedSize(buttonSize, buttonSize);
    return button;
}

QRect measured(const QFont& font, int width, const QString& text)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, unbounded), textFlags, text);
}

// The size of a text on lines as long as it needs: it wraps at no width from that size's width
// on, so its height holds at every such width.
QSize naturalSize(const QFont& font, const QString& text)
{
    return measured(font, unbounded, text).size();
}

// The height of a text wrapped at the width, measured only when it does wrap there.
int wrappedHeight(const QFont& font, const QSize& natural, int width, const QString& text)
{
    // With a natural size of 120 x 16, a width of 150 gives 16 without measuring again, while a
    // width of 100 has the text laid out anew.
    return width >= natural.width() ? natural.height() : measured(font, width, text).height();
}

// The width a text needs at least: its longest word.
int longestWordWidth(const QFont& font, const QString& text)
{
    // At width 0 a line breaks wherever wrapping allows, but words are not split, so the widest
    // line left is the longest word.
    return measured(font, 0, text).width();
}

int lineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}
} // namespace

// m_data is declared before the buttons and so initialised first, which lets m_toggle's
// initialiser read m_data.inactive. The parameter has been moved from by then, so everything after
// reads m_data.
SubRecordRow::SubRecordRow(SubRecordRowData data, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_edit(rowIconButton(AppIcon::Symbol::pencil, LookInk::dimmed(54), 16, this))
    , m_toggle(m_data.inactive ? rowIconButton(
                   AppIcon::Symbol::restore, LookInk::readableOf(FixedPalette::amber()), 18, this)
                               : rowIconButton(AppIcon::Symbol::deleteBin,
                                   LookInk::readableOf(FixedPalette::redAccent()), 16, this))
{
    // The texts are painted, not held by labels, so assistive tools learn them only through these
    // properties.
    setAccessibleName(m_data.title);
    setAccessibleDescription(m_data.subtitle);
    _drawStar();
    _takeFonts();

    m_edit->setToolTip(QStringLiteral("Modifier"));
    // An empty std::function converts to false, which disables the button.
    m_edit->setEnabled(bool(m_data.onEdit));
    m_toggle->setToolTip(
        m_data.inactive ? QStringLiteral("Réactiver") : QStringLiteral("Désactiver"));
    m_toggle->setEnabled(bool(m_data.onToggle));
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (m_data.onEdit)
            m_data.onEdit();
    });
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        if (m_data.onToggle)
            m_data.onToggle();
    });
}

// Covers the full height between the margins, not just the lines of text, so a tap beside or above
// a short title also falls inside it.
QRect SubRecordRow::textRect() const
{
    const Columns columns = _columns(width());
    return QRect(columns.textX, verticalMargin, columns.textWidth, height() - 2 * verticalMargin);
}

bool SubRecordRow::isSubtitleShown() const
{
    return m_data.textsInert || !m_data.subtitle.isEmpty();
}

// A 16 pixel title over a 14 pixel subtitle needs 16 + 2 + 14 = 32, plus two margins of 4, so 40.
// A lone 16 pixel title is raised to the button's 28 and gives 36.
int SubRecordRow::heightForWidth(int width) const
{
    return _contentHeight(_columns(width).textWidth) + 2 * verticalMargin;
}

QSize SubRecordRow::sizeHint() const
{
    // Long texts wrap at 80 average characters, as word-wrapped labels suggest.
    int texts = _titleNatural().width();
    if (isSubtitleShown())
        texts = std::max(texts, _subtitleNatural().width());
    // With an average character of 7 pixels the texts ask for at most 560; the height is then
    // computed for that capped width, so the wrapped lines are counted.
    texts = std::min(texts, QFontMetrics(m_titleFont).averageCharWidth() * 80);
    const int width = _fixedWidth() + texts;
    return { width, heightForWidth(width) };
}

QSize SubRecordRow::minimumSizeHint() const
{
    // A default QSize is invalid, which marks the value as not computed since the last
    // _takeFonts().
    if (m_minimumSize.isValid())
        return m_minimumSize;
    // The narrowest row still fits the longest word of each text. Its height counts a single line
    // per text; the height for wrapped lines comes from heightForWidth().
    int texts = longestWordWidth(m_titleFont, m_data.title);
    int oneLine = lineHeight(m_titleFont);
    if (isSubtitleShown()) {
        texts = std::max(texts, longestWordWidth(m_subtitleFont, m_data.subtitle));
        oneLine += textSpacing + lineHeight(m_subtitleFont);
    }
    m_minimumSize
        = QSize(_fixedWidth() + texts, std::max(buttonSize, oneLine) + 2 * verticalMargin);
    return m_minimumSize;
}

bool SubRecordRow::event(QEvent* event)
{
    // The dot is painted, not a widget, so its tooltip has to be matched by position. Elsewhere on
    // the row the event goes on to QWidget.
    if (event->type() == QEvent::ToolTip && m_data.leading && !m_data.leading->tooltip.isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QRect dot = _dotRect();
        if (dot.contains(help->pos())) {
            // Passing the dot's rectangle makes Qt hide the tip once the pointer leaves the dot,
            // even if it stays on the row.
            QToolTip::showText(help->globalPos(), plainToolTip(m_data.leading->tooltip), this, dot);
            return true;
        }
    }
    return QWidget::event(event);
}

void SubRecordRow::changeEvent(QEvent* event)
{
    // A new style may change the texts' metrics without changing the fonts they resolve.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        _takeFonts();
        // The size hints may have changed with the fonts, so the parent layout must ask for them
        // again.
        updateGeometry();
    }
    // The star's colour is baked into its pixmap, so it must be rendered again; the painted texts
    // read the palette at each paint.
    if (event->type() == QEvent::PaletteChange)
        _drawStar();
    QWidget::changeEvent(event);
}

void SubRecordRow::_drawStar()
{
    // The optional has three cases: absent draws no star, false an outline, true a filled star.
    // When absent, m_star stays null and is not painted, because _columns() leaves starX at -1.
    if (!m_data.leadingStar)
        return;
    const bool favourite = *m_data.leadingStar;
    const QColor ink = favourite ? LookInk::readable(palette(), FixedPalette::amber())
                                 : LookInk::dim(palette(), 24);
    m_star = AppIcon::symbol(
        favourite ? AppIcon::Symbol::starFilled : AppIcon::Symbol::starOutline, ink, starSize)
                 .pixmap(starSize, starSize);
}

void SubRecordRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Columns columns = _columns(width());

    // A position of -1 means the part is absent. dotX is set only when m_data.leading holds a
    // value, so reading it here is valid; trailingX guards m_data.trailing in the same way.
    if (columns.dotX >= 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_data.leading->color);
        painter.drawEllipse(_dotRect());
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (columns.starX >= 0)
        painter.drawPixmap(columns.starX, _centred(starSize), m_star);

    // The reference points into the cache, so no other width may be measured while it is in use.
    const TextHeights& heights = _textHeights(columns.textWidth);
    // The title and subtitle are centred as one block, then drawn downwards from y.
    int y = _centred(_textsHeight(heights));
    painter.setFont(m_titleFont);
    painter.setPen(m_data.inactive ? LookInk::dim(palette(), 38) : LookInk::text()(palette()));
    painter.drawText(
        QRect(columns.textX, y, columns.textWidth, heights.title), textFlags, m_data.title);
    if (isSubtitleShown()) {
        y += heights.title + textSpacing;
        painter.setFont(m_subtitleFont);
        painter.setPen(_dimsSubtitle() ? LookInk::dim(palette(), 30) : LookInk::dim(palette(), 60));
        painter.drawText(QRect(columns.textX, y, columns.textWidth, heights.subtitle), textFlags,
            m_data.subtitle);
    }
    if (columns.trailingX >= 0) {
        painter.setFont(m_trailingFont);
        painter.setPen(LookInk::dim(palette(), 54));
        // Uses the width measured in _takeFonts() and no word wrap, so the trailing text keeps its
        // lines whatever the row's width.
        painter.drawText(QRect(columns.trailingX, verticalMargin, m_trailingWidth,
                             height() - 2 * verticalMargin),
            Qt::AlignLeft | Qt::AlignVCenter, *m_data.trailing);
    }
}

// No layout manager holds the buttons, so they are placed here, from the same columns that
// paintEvent() draws by.
void SubRecordRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Columns columns = _columns(width());
    const int y = _centred(buttonSize);
    m_edit->setGeometry(columns.editX, y, buttonSize, buttonSize);
    m_toggle->setGeometry(columns.toggleX, y, buttonSize, buttonSize);
}

void SubRecordRow::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Inert texts ignore the tap even when an edit action exists; the pencil still runs it.
    if (event->button() == Qt::LeftButton && textRect().contains(event->position().toPoint())
        && m_data.onEdit && !m_data.textsInert)
        m_data.onEdit();
}

// The title is struck through on each inactive row, the subtitle only when _dimsSubtitle() agrees.
// Whatever depends on a font must be measured or reset here, or the row would keep sizes of the
// former font.
void SubRecordRow::_takeFonts()
{
    m_titleFont = font();
    m_titleFont.setStrikeOut(m_data.inactive);
    m_subtitleFont = font();
    m_subtitleFont.setPointSize(9);
    m_subtitleFont.setStrikeOut(_dimsSubtitle());
    m_trailingFont = font();
    m_trailingFont.setPointSize(8);
    m_trailingWidth = m_data.trailing
        ? QFontMetrics(m_trailingFont)
              .boundingRect(QRect(0, 0, unbounded, unbounded), Qt::AlignLeft, *m_data.trailing)
              .width()
        : 0;
    m_titleNatural = QSize();
    m_subtitleNatural = QSize();
    // Resets each entry's width to -1, which no lookup matches because _columns() keeps text
    // widths at 0 or more. m_nextHeight may stay as it is, since any slot can be filled first.
    m_heights.fill({});
    m_minimumSize = QSize();
}

QSize SubRecordRow::_titleNatural() const
{
    if (!m_titleNatural.isValid())
        m_titleNatural = naturalSize(m_titleFont, m_data.title);
    return m_titleNatural;
}

QSize SubRecordRow::_subtitleNatural() const
{
    if (!m_subtitleNatural.isValid())
        m_subtitleNatural = naturalSize(m_subtitleFont, m_data.subtitle);
    return m_subtitleNatural;
}

// Must add up the same parts as _columns(). The two spacings counted first are the one after the
// texts and the one between the buttons; each optional part brings its own.
int SubRecordRow::_fixedWidth() const
{
    int width = 2 * buttonSize + 2 * spacing;
    if (m_data.leading)
        width += rowDotSize + spacing;
    if (m_data.leadingStar)
        width += starSize + spacing;
    if (m_data.trailing)
        width += m_trailingWidth + spacing;
    return width;
}

// For a row 300 wide with only a dot, the fixed width is 72 + 16 = 88, so the texts start at 16
// and get 212. The pencil then stands at 236 and the toggle at 272, ending exactly at 300.
SubRecordRow::Columns SubRecordRow::_columns(int width) const
{
    Columns columns;
    int x = 0;
    if (m_data.leading) {
        columns.dotX = x;
        x += rowDotSize + spacing;
    }
    if (m_data.leadingStar) {
        columns.starX = x;
        x += starSize + spacing;
    }
    columns.textX = x;
    // A row narrower than its fixed parts gets no text width instead of a negative one; the later
    // parts then run past its right edge.
    columns.textWidth = std::max(0, width - _fixedWidth());
    x += columns.textWidth + spacing;
    if (m_data.trailing) {
        columns.trailingX = x;
        x += m_trailingWidth + spacing;
    }
    columns.editX = x;
    columns.toggleX = x + buttonSize + spacing;
    return columns;
}

// Keeps the heights of the last four widths measured, as a ring: a fifth new width overwrites the
// oldest entry. A returned reference therefore holds only until its slot is refilled or
// _takeFonts() clears the cache.
const SubRecordRow::TextHeights& SubRecordRow::_textHeights(int textWidth) const
{
    for (const TextHeights& heights : m_heights) {
        if (heights.width == textWidth)
            return heights;
    }
    TextHeights& heights = m_heights[m_nextHeight];
    m_nextHeight = (m_nextHeight + 1) % m_heights.size();
    heights.width = textWidth;
    heights.title = wrappedHeight(m_titleFont, _titleNatural(), textWidth, m_data.title);
    heights.subtitle = isSubtitleShown()
        ? wrappedHeight(m_subtitleFont, _subtitleNatural(), textWidth, m_data.subtitle)
        : 0;
    return heights;
}

int SubRecordRow::_textsHeight(const TextHeights& heights) const
{
    return isSubtitleShown() ? heights.title + textSpacing + heights.subtitle : heights.title;
}

// The row is never lower than its buttons, nor than a line of the trailing text when there is one.
int SubRecordRow::_contentHeight(int textWidth) const
{
    int content = std::max(buttonSize, _textsHeight(_textHeights(textWidth)));
    if (m_data.trailing)
        content = std::max(content, lineHeight(m_trailingFont));
    return content;
}

bool SubRecordRow::_dimsSubtitle() const
{
    return m_data.inactive && !m_data.textsInert;
}

int SubRecordRow::_centred(int size) const
{
    // In a row 60 high, a 28 pixel button starts at 4 + (60 - 8 - 28) / 2 = 16.
    return verticalMargin + (height() - 2 * verticalMargin - size) / 2;
}

QRect SubRecordRow::_dotRect() const
{
    // The left edge of 0 must match dotX in _columns(), where the dot comes first.
    return QRect(0, _centred(rowDotSize), rowDotSize, rowDotSize);
}
