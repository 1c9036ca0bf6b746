/*
 * Lays out a contact as an A4 PDF and returns its bytes. SheetLayout first measures the header and
 * the chosen sections into a list of blocks, paginate then divides these into slices per page, and
 * only after that does a painter draw them. The order matters because each footer is given the
 * total number of pages, known only once all blocks are placed. A block carries its height, the
 * places where it may be cut and a function that draws a part of it, so the drawing pass measures
 * nothing again.
 */
#include "presentation/widgets/record/contact_sheet_writer.h"

#include "data/services/app_exception.h"
#include "presentation/widgets/shared/pdf_page_footer.h"
#include "utils/helper.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {
// Lengths in points: the writer works at 72 dots per inch.
constexpr int resolution = 72;
// On each side: of A4's 595 by 842 points, 531 by 778 remain for body and footer.
constexpr qreal margin = 32;
constexpr qreal labelColumn = 120;
constexpr qreal photoSize = 100;
// Between the title and the chart number of the header.
constexpr qreal headerGap = 12;

QFont sheetFont(qreal size, bool bold = false)
{
    // At 72 dots per inch one point is one unit, so font sizes and layout lengths share a scale.
    // The style hint asks for a similar face where Helvetica is not installed.
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::Helvetica);
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

QString text(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

// An absent mark counts as active. Taking the base type lets one function filter lists of
// different record types.
bool active(const MotherObject& record)
{
    return record.isDeleted.value_or(0) == 0;
}

// One piece of the body. A page may end inside it only at one of its breaks (the bottoms of its
// lines); `paint` draws the part from `from` to `to` of it with its top at `top`.
struct Block
{
    qreal height = 0;
    // In the block's own coordinates and in ascending order, since paginate keeps the last one
    // that fits.
    std::vector<qreal> breaks;
    std::function<void(QPainter&, qreal top, qreal from, qreal to)> paint;
};

// A text wrapped to a width, drawn line by line so that a page may end between two lines.
class Paragraph
{
public:
    // Qt lays lines out one at a time: the width must be set before height() means anything and
    // before the next line is created. `device` makes the measures those of the PDF instead of the
    // screen.
    Paragraph(const QString& text, const QFont& font, qreal width, QPaintDevice* device)
        : m_layout(std::make_shared<QTextLayout>(text, font, device))
    {
        QTextOption option;
        // Breaks inside a word when it is wider than the column, so a long text without spaces
        // does not run off the page.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout->setTextOption(option);
        m_layout->beginLayout();
        qreal y = 0;
        for (QTextLine line = m_layout->createLine(); line.isValid();
             line = m_layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        m_layout->endLayout();
        m_height = y;
    }

    qreal height() const { return m_height; }

    // The bottom of each line.
    std::vector<qreal> lineBottoms() const
    {
        std::vector<qreal> bottoms;
        for (int index = 0; index < m_layout->lineCount(); ++index)
            bottoms.push_back(m_layout->lineAt(index).rect().bottom());
        return bottoms;
    }

    // Draws the lines that lie between `from` and `to` of the paragraph, its top left at `at`.
    void draw(QPainter& painter, QPointF at, qreal from, qreal to) const
    {
        for (int index = 0; index < m_layout->lineCount(); ++index) {
            const QTextLine line = m_layout->lineAt(index);
            // Only whole lines are drawn, so a cut at a line's bottom puts each line in just one
            // slice. The 0.01 absorbs the rounding left when a padding is added to a cut and taken
            // off again.
            if (line.y() >= from - 0.01 && line.rect().bottom() <= to + 0.01)
                line.draw(&painter, at);
        }
    }

private:
    // Shared, as the paint functions hold copies of the paragraph and a QTextLayout cannot be
    // copied.
    std::shared_ptr<QTextLayout> m_layout;
    qreal m_height = 0;
};

// Gathers the blocks of one sheet from top to bottom, so the order of calls is the order on paper.
// Its methods draw nothing themselves: they store functions that copy the values they need.
class SheetLayout
{
public:
    SheetLayout(QPaintDevice* device, qreal width)
        : m_device(device)
        , m_width(width)
    { }

    std::vector<Block>& blocks() { return m_blocks; }

    qreal textHeight(const QString& value, const QFont& font, qreal width) const
    {
        const QFontMetricsF metrics(font, m_device);
        return metrics
            .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, value)
            .height();
    }

    void space(qreal height)
    {
        // The function does nothing but must be there, because write calls `paint` for blank
        // slices too.
        m_blocks.push_back({ height, {}, [](QPainter&, qreal, qreal, qreal) {} });
    }

    // The title on the left, elided to leave the chart number on the right its place.
    void header(const Contact& contact)
    {
        const QFont left = sheetFont(18, true);
        const QFont right = sheetFont(12);
        const QFontMetricsF leftMetrics(left, m_device);
        const QFontMetricsF rightMetrics(right, m_device);
        const std::optional<QString> chart = contact.chartno;
        const QString chartText = chart ? QStringLiteral("No Dossier: ") + *chart : QString();
        // The number gets at most half the width, so a very long one still leaves the title room:
        // at 531, a number 90 wide leaves 531 - 90 - 12 = 429, and the widest leaves 253.5.
        const qreal chartWidth
            = chart ? std::min(rightMetrics.horizontalAdvance(chartText), m_width / 2) : 0.0;
        const qreal titleWidth = m_width - (chart ? chartWidth + headerGap : 0.0);
        const QString title
            = leftMetrics.elidedText(QStringLiteral("Dossier Client : ") + contact.getFullname(),
                Qt::ElideRight, titleWidth);
        const QString shownChart = rightMetrics.elidedText(chartText, Qt::ElideRight, chartWidth);
        const qreal rowHeight = std::max(leftMetrics.height(), chart ? rightMetrics.height() : 0.0);
        // Copied to a local, so that the lambda captures the number and not `this`.
        const qreal width = m_width;
        // The row, 1 mm of padding, the rule, 5 mm of margin.
        m_blocks.push_back(
            { rowHeight + 2.83 + 1 + 14.17, {}, [=](QPainter& painter, qreal y, qreal, qreal) {
                 painter.setPen(Qt::black);
                 painter.setFont(left);
                 painter.drawText(
                     QRectF(0, y, titleWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
                 if (chart) {
                     painter.setFont(right);
                     painter.drawText(QRectF(width - chartWidth, y, chartWidth, rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, shownChart);
                 }
                 // The pen is centred on its line, so the extra 0.5 puts the 1-point rule within
                 // the point reserved for it.
                 const qreal rule = y + rowHeight + 2.83 + 0.5;
                 painter.setPen(QPen(Qt::black, 1));
                 painter.drawLine(QPointF(0, rule), QPointF(width, rule));
             } });
        space(20);
    }

    void photo(const QImage& image)
    {
        // The 20 added to the height is empty space below the circle. Without breaks, the photo
        // moves whole to the next page when the room runs out.
        const qreal width = m_width;
        m_blocks.push_back(
            { photoSize + 20, {}, [=](QPainter& painter, qreal y, qreal, qreal) {
                 const QRectF circle((width - photoSize) / 2, y, photoSize, photoSize);
                 QPainterPath clip;
                 clip.addEllipse(circle);
                 // setClipPath replaces the clip that write set for the slice; restore brings it
                 // back, so the circle does not cut what is drawn next.
                 painter.save();
                 painter.setClipPath(clip);
                 // Scaled to cover the circle, centred, the overflow cut off.
                 const QSizeF cover
                     = QSizeF(image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
                 // A 300 by 200 image has become 150 by 100 here; centred, it loses 25 on either
                 // side.
                 QRectF target(QPointF(0, 0), cover);
                 target.moveCenter(circle.center());
                 painter.drawImage(target, image);
                 painter.restore();
             } });
    }

    void sectionTitle(const QString& title)
    {
        const QFont font = sheetFont(11, true);
        const QString upper = title.toUpper();
        const qreal inner = textHeight(upper, font, m_width - 8);
        const qreal width = m_width;
        // 12 above the box, the box with 4 of padding above and below its text, then 8. Having no
        // breaks, a title that does not fit moves to the next page whole.
        m_blocks.push_back({ 12 + inner + 8 + 8, {}, [=](QPainter& painter, qreal y, qreal, qreal) {
                                const QRectF box(0, y + 12, width, inner + 8);
                                painter.fillRect(box, QColor(0xEE, 0xEE, 0xEE));
                                painter.setPen(Qt::black);
                                painter.setFont(font);
                                painter.drawText(box.adjusted(4, 4, -4, -4),
                                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, upper);
                            } });
    }

    // A long value may go on over the next page, a line at a time; the label stays centred on
    // the part of the row that holds its first lines.
    void row(const QString& label, const QString& value)
    {
        const QFont labelFont = sheetFont(9, true);
        const QString labelText = label + QStringLiteral(" :");
        const Paragraph labelLines(labelText, labelFont, labelColumn, m_device);
        const Paragraph valueLines(value, sheetFont(9), m_width - labelColumn, m_device);
        const qreal height = std::max(labelLines.height(), valueLines.height());
        // Centres a value shorter than its label; it is 0 when the value is the taller one, and so
        // 0 whenever there are breaks.
        const qreal valueTop = (height - valueLines.height()) / 2;
        Block block { 2 + height + 2, {}, {} };
        // Only a value taller than its label may be cut at its lines. With a label of 11 and a
        // value of three lines of 11, the block is 37 high with breaks at 13, 24 and 35.
        if (valueLines.height() > labelLines.height()) {
            for (const qreal bottom : valueLines.lineBottoms())
                block.breaks.push_back(2 + bottom);
        }
        block.paint = [=](QPainter& painter, qreal y, qreal from, qreal to) {
            painter.setPen(Qt::black);
            // The label is centred on the value lines of this first slice, not on the whole row:
            // cut at 24, the span is 22 and a label of 11 starts 5.5 further down. Later slices,
            // with `from` above 0, carry no label.
            const qreal labelSpan = std::min(to, 2 + height) - 2;
            if (from <= 0)
                labelLines.draw(painter, QPointF(0, y + 2 + (labelSpan - labelLines.height()) / 2),
                    0, labelLines.height());
            // Turns `from` and `to` into the paragraph's own measure by taking off the padding and
            // the offset: a second slice from 24 starts at 22, the top of the third line.
            valueLines.draw(painter, QPointF(labelColumn, y + 2 + valueTop), from - 2 - valueTop,
                to - 2 - valueTop);
        };
        m_blocks.push_back(std::move(block));
    }

    void item(const QString& title, const QString& subtitle)
    {
        const qreal width = m_width - 10;
        const Paragraph titleLines(title, sheetFont(9, true), width, m_device);
        const Paragraph subtitleLines(subtitle, sheetFont(8), width, m_device);
        const qreal titleHeight = titleLines.height();
        // The title's breaks come first, then the subtitle's, moved down by the title's height: a
        // title of 11 and two subtitle lines of 10 give breaks at 11, 21 and 31 in a block of 35.
        Block block { titleHeight + subtitleLines.height() + 4, titleLines.lineBottoms(), {} };
        for (const qreal bottom : subtitleLines.lineBottoms())
            block.breaks.push_back(titleHeight + bottom);
        block.paint = [=](QPainter& painter, qreal y, qreal from, qreal to) {
            painter.setPen(Qt::black);
            titleLines.draw(painter, QPointF(10, y), from, to);
            painter.setPen(QColor(0x42, 0x42, 0x42));
            subtitleLines.draw(
                painter, QPointF(10, y + titleHeight), from - titleHeight, to - titleHeight);
        };
        m_blocks.push_back(std::move(block));
    }

private:
    QPaintDevice* m_device;
    qreal m_width;
    std::vector<Block> m_blocks;
};

QString sexText(const std::optional<QString>& sex)
{
    if (sex == QStringLiteral("male"))
        return QStringLiteral("Masculin");
    if (sex == QStringLiteral("female"))
        return QStringLiteral("Féminin");
    return QStringLiteral("---");
}

// The items of a list section, or none when no record is left once filtered.
template<typename T, typename Keep, typename Fill>
void listSection(SheetLayout& layout, const QString& title, const std::optional<QList<T>>& records,
    Keep keep, Fill fill)
{
    // Collected before anything is laid out, so that a section without items shows no title
    // either. An absent list counts as an empty one.
    QList<std::pair<QString, QString>> items;
    for (const T& record : records.value_or(QList<T>())) {
        if (keep(record))
            items.append(fill(record));
    }
    if (items.isEmpty())
        return;
    layout.sectionTitle(title);
    for (const auto& [itemTitle, subtitle] : items)
        layout.item(itemTitle, subtitle);
}

// Appends the blocks of one section; a code that matches no branch adds nothing. write calls this
// in the order of `sections`, which is the order the user dragged them into.
void addSection(SheetLayout& layout, const QString& code, const ContactSheetWriter::Input& input)
{
    const Contact& contact = input.contact;
    if (code == QLatin1String("photo")) {
        // A missing photo is left out quietly, but bytes that do not decode stop the whole sheet:
        // the exception passes through write to its caller.
        if (!contact.bytePhotos || contact.bytePhotos->isEmpty())
            return;
        const QImage image = QImage::fromData(*contact.bytePhotos);
        if (image.isNull())
            throw AppException(QStringLiteral("La photo n'est pas une image lisible"));
        layout.photo(image);
    } else if (code == QLatin1String("general")) {
        layout.sectionTitle(QStringLiteral("Informations Générales"));
        layout.row(QStringLiteral("Nom complet"), contact.getFullname());
        layout.row(QStringLiteral("Sexe"), sexText(contact.sex));
        layout.row(
            QStringLiteral("Date de naissance"), contact.ddn.value_or(QStringLiteral("---")));
        layout.row(QStringLiteral("Statut"),
            Helper::getTraductionIn(
                contact.status.value_or(QStringLiteral("---")), input.language));
        layout.row(QStringLiteral("Note"), contact.note.value_or(QStringLiteral("---")));
    } else if (code == QLatin1String("emplacement")) {
        layout.sectionTitle(QStringLiteral("Emplacement"));
        layout.row(QStringLiteral("Site"), input.siteName);
        layout.row(QStringLiteral("Local"), input.localName);
    } else if (code == QLatin1String("items")) {
        listSection(
            layout, QStringLiteral("Produits / Services"), contact.lstItemResource,
            [](const ItemResource& line) { return line.tickler == 1 && line.isDeleted == 0; },
            [](const ItemResource& line) {
                return std::pair { text(line.category) + QStringLiteral(" - ")
                        + text(line.itemName),
                    QStringLiteral("Qté: ") + QString::number(line.quantity.value_or(0))
                        + QStringLiteral(" | Total: ")
                        + QString::number(line.total.value_or(0.0), 'f', 2) + QLatin1Char('$') };
            });
    } else if (code == QLatin1String("extra")) {
        // A reference to `input` is enough: listSection calls the lambda before it returns, and
        // the blocks keep only the finished texts.
        listSection(layout, QStringLiteral("Informations Supplémentaires"), contact.lstExtraInfo,
            active, [&input](const ExtraInfo& info) {
                QString subtitle = text(info.value) + QLatin1Char(' ');
                if (info.date)
                    subtitle += QLatin1Char('(') + Helper::getStringFromDatetime(info.date)
                        + QLatin1Char(')');
                const QString title = input.extraInfoTitle
                    ? input.extraInfoTitle(info)
                    : Helper::getTraductionIn(
                        info.description.value_or(QStringLiteral("Info")), input.language);
                return std::pair { title, subtitle };
            });
    } else if (code == QLatin1String("comm")) {
        listSection(layout, QStringLiteral("Communications"), contact.lstCommunication, active,
            [&language = input.language](const Communication& communication) {
                return std::pair { text(communication.value),
                    QStringLiteral("Type: ")
                        + Helper::getTraductionIn(text(communication.key), language)
                        + QStringLiteral(" | Note: ") + text(communication.note) };
            });
    } else if (code == QLatin1String("address")) {
        listSection(layout, QStringLiteral("Adresses"), contact.lstAddress, active,
            [](const Address& address) {
                return std::pair { text(address.street) + QStringLiteral(", ") + text(address.city),
                    text(address.postalCode) + QLatin1Char(' ') + text(address.province) };
            });
    } else if (code == QLatin1String("relations")) {
        const std::optional<int> shown = contact.id;
        listSection(layout, QStringLiteral("Relations"), contact.lstRelation, active,
            [shown](const Relation& relation) {
                return std::pair { text(relation.idContactA == shown ? relation.contactbName
                                                                     : relation.contactaName),
                    QStringLiteral("Rel: ") + text(relation.relation) + QStringLiteral(" | Tél: ")
                        + text(relation.phone) };
            });
    } else if (code == QLatin1String("companies")) {
        listSection(layout, QStringLiteral("Compagnies"), contact.lstContactCompany, active,
            [](const ContactCompany& link) {
                return std::pair { link.companyName.value_or(QStringLiteral("Compagnie")),
                    QStringLiteral("Fonction: ") + text(link.function) };
            });
    }
}

// The part of a block that one page shows.
struct Slice
{
    // An index into the block list, which must therefore stay unchanged until the last page is
    // painted.
    std::size_t block = 0;
    qreal from = 0;
    qreal to = 0;
};

// The slices of each page. A block that does not fit in what is left of a page goes on over the
// next one from its last break that fits; one with no such break starts the next page, and one
// taller than a whole page with no break at all is cut at the page's end.
std::vector<std::vector<Slice>> paginate(const std::vector<Block>& blocks, qreal pageHeight)
{
    std::vector<std::vector<Slice>> pages(1);
    qreal used = 0;
    const auto nextPage = [&] {
        pages.emplace_back();
        used = 0;
    };
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const Block& block = blocks[index];
        qreal from = 0;
        while (true) {
            // With pages of 100, 70 of it used, and a block of 60 with breaks at 20, 40 and 60: 30
            // is left, the cut falls at 20, and the other 40 open the next page.
            const qreal room = pageHeight - used;
            if (block.height - from <= room) {
                pages.back().push_back({ index, from, block.height });
                used += block.height - from;
                break;
            }
            std::optional<qreal> cut;
            for (const qreal at : block.breaks) {
                if (at > from && at - from <= room)
                    cut = at;
            }
            if (cut) {
                pages.back().push_back({ index, from, *cut });
                from = *cut;
                nextPage();
            } else if (used > 0) {
                // The same block is tried again with a whole page before it, so it is cut without
                // a break only when even that is too little.
                nextPage();
            } else {
                // A block of 250 without breaks on pages of 100 becomes 0 to 100, 100 to 200 and
                // 200 to 250. The loop advances only with a `pageHeight` above 0.
                pages.back().push_back({ index, from, std::min(block.height, from + room) });
                from = std::min(block.height, from + room);
                if (from >= block.height)
                    break;
                nextPage();
            }
        }
    }
    return pages;
}
} // namespace

QByteArray ContactSheetWriter::write(const Input& input)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(margin, margin, margin, margin), QPageLayout::Point));
    writer.setCreator(QStringLiteral("Aumira One+"));
    writer.setTitle(QStringLiteral("Dossier Client : ") + input.contact.getFullname());

    // The origin is 0, 0 because the painter's coordinates already start inside the margins; only
    // the size of the paintable area is taken.
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRect(QPageLayout::Point).size());
    const qreal footer = PdfPageFooter::height(&writer);
    const PdfPageFooter pageFooter(input.login, input.exportedAt);
    const qreal bodyHeight = area.height() - footer;

    // First pass: the blocks and the pages they fall on.
    SheetLayout layout(&writer, area.width());
    // No painter is open yet: the writer serves only as the device to measure with.
    layout.header(input.contact);
    for (const QString& code : input.sections)
        addSection(layout, code, input);
    const std::vector<Block>& blocks = layout.blocks();
    const std::vector<std::vector<Slice>> slices = paginate(blocks, bodyHeight);
    const int pages = int(slices.size());

    // Second pass: the pages, each with its footer.
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int page = 0; page < pages; ++page) {
        // The painter opens the first page by itself; a newPage there would leave a blank one in
        // front.
        if (page > 0)
            writer.newPage();
        qreal y = 0;
        for (const Slice& slice : slices[std::size_t(page)]) {
            painter.save();
            // Cuts off what a block draws outside its slice, which matters for one cut without a
            // break.
            painter.setClipRect(QRectF(0, y, area.width(), slice.to - slice.from));
            // A slice from 40 is painted with its block's top 40 above `y`, so the part wanted
            // begins exactly at `y`.
            blocks[slice.block].paint(painter, y - slice.from, slice.from, slice.to);
            painter.restore();
            y += slice.to - slice.from;
        }
        pageFooter.paint(painter, area, page + 1, pages);
    }
    // Completes the PDF in the buffer; `bytes` would lack the end of the document if it were
    // returned before this.
    painter.end();
    return bytes;
}
