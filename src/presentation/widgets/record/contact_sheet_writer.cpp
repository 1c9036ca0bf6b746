#include "presentation/widgets/record/contact_sheet_writer.h"

#include "data/services/app_exception.h"
#include "utils/helper.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <functional>
#include <vector>

namespace {
// Lengths in points: the writer works at 72 dots per inch.
constexpr int resolution = 72;
constexpr qreal margin = 32;
constexpr qreal labelColumn = 120;
constexpr qreal photoSize = 100;

QFont sheetFont(qreal size, bool bold = false)
{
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

bool active(const MotherObject& record)
{
    return record.isDeleted.value_or(0) == 0;
}

// One piece of the body, painted at the top `y` of the space it was given.
struct Block
{
    qreal height = 0;
    std::function<void(QPainter&, qreal y)> paint;
};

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
        m_blocks.push_back({ height, [](QPainter&, qreal) {} });
    }

    void header(const Contact& contact)
    {
        const QFont left = sheetFont(18, true);
        const QFont right = sheetFont(12);
        const QString title = QStringLiteral("Dossier Client : ") + contact.getFullname();
        const std::optional<QString> chart = contact.chartno;
        const qreal rowHeight = std::max(textHeight(title, left, m_width),
            chart ? textHeight(QStringLiteral("No Dossier: ") + *chart, right, m_width) : 0.0);
        const qreal width = m_width;
        // The row, 1 mm of padding, the rule, 5 mm of margin.
        m_blocks.push_back({ rowHeight + 2.83 + 1 + 14.17, [=](QPainter& painter, qreal y) {
                                painter.setPen(Qt::black);
                                painter.setFont(left);
                                painter.drawText(QRectF(0, y, width, rowHeight),
                                    Qt::AlignLeft | Qt::AlignVCenter, title);
                                if (chart) {
                                    painter.setFont(right);
                                    painter.drawText(QRectF(0, y, width, rowHeight),
                                        Qt::AlignRight | Qt::AlignVCenter,
                                        QStringLiteral("No Dossier: ") + *chart);
                                }
                                const qreal rule = y + rowHeight + 2.83 + 0.5;
                                painter.setPen(QPen(Qt::black, 1));
                                painter.drawLine(QPointF(0, rule), QPointF(width, rule));
                            } });
        space(20);
    }

    void photo(const QImage& image)
    {
        const qreal width = m_width;
        m_blocks.push_back(
            { photoSize + 20, [=](QPainter& painter, qreal y) {
                 const QRectF circle((width - photoSize) / 2, y, photoSize, photoSize);
                 QPainterPath clip;
                 clip.addEllipse(circle);
                 painter.save();
                 painter.setClipPath(clip);
                 // Scaled to cover the circle, centred, the overflow cut off.
                 const QSizeF cover
                     = QSizeF(image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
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
        m_blocks.push_back({ 12 + inner + 8 + 8, [=](QPainter& painter, qreal y) {
                                const QRectF box(0, y + 12, width, inner + 8);
                                painter.fillRect(box, QColor(0xEE, 0xEE, 0xEE));
                                painter.setPen(Qt::black);
                                painter.setFont(font);
                                painter.drawText(box.adjusted(4, 4, -4, -4),
                                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, upper);
                            } });
    }

    void row(const QString& label, const QString& value)
    {
        const QFont labelFont = sheetFont(9, true);
        const QFont valueFont = sheetFont(9);
        const QString labelText = label + QStringLiteral(" :");
        const qreal valueWidth = m_width - labelColumn;
        const qreal height = std::max(textHeight(labelText, labelFont, labelColumn),
            textHeight(value, valueFont, valueWidth));
        m_blocks.push_back({ 2 + height + 2, [=](QPainter& painter, qreal y) {
                                painter.setPen(Qt::black);
                                painter.setFont(labelFont);
                                painter.drawText(QRectF(0, y + 2, labelColumn, height),
                                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, labelText);
                                painter.setFont(valueFont);
                                painter.drawText(QRectF(labelColumn, y + 2, valueWidth, height),
                                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, value);
                            } });
    }

    void item(const QString& title, const QString& subtitle)
    {
        const QFont titleFont = sheetFont(9, true);
        const QFont subtitleFont = sheetFont(8);
        const qreal width = m_width - 10;
        const qreal titleHeight = textHeight(title, titleFont, width);
        const qreal subtitleHeight = textHeight(subtitle, subtitleFont, width);
        m_blocks.push_back({ titleHeight + subtitleHeight + 4, [=](QPainter& painter, qreal y) {
                                painter.setPen(Qt::black);
                                painter.setFont(titleFont);
                                painter.drawText(QRectF(10, y, width, titleHeight),
                                    Qt::AlignLeft | Qt::TextWordWrap, title);
                                painter.setPen(QColor(0x42, 0x42, 0x42));
                                painter.setFont(subtitleFont);
                                painter.drawText(QRectF(10, y + titleHeight, width, subtitleHeight),
                                    Qt::AlignLeft | Qt::TextWordWrap, subtitle);
                            } });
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

void addSection(SheetLayout& layout, const QString& code, const ContactSheetWriter::Input& input)
{
    const Contact& contact = input.contact;
    if (code == QLatin1String("photo")) {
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
            Helper::getTraduction(contact.status.value_or(QStringLiteral("---"))));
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
        listSection(layout, QStringLiteral("Informations Supplémentaires"), contact.lstExtraInfo,
            active, [](const ExtraInfo& info) {
                QString subtitle = text(info.value) + QLatin1Char(' ');
                if (info.date)
                    subtitle += QLatin1Char('(') + Helper::getStringFromDatetime(info.date)
                        + QLatin1Char(')');
                return std::pair { Helper::getTraduction(
                                       info.description.value_or(QStringLiteral("Info"))),
                    subtitle };
            });
    } else if (code == QLatin1String("comm")) {
        listSection(layout, QStringLiteral("Communications"), contact.lstCommunication, active,
            [](const Communication& communication) {
                return std::pair { text(communication.value),
                    QStringLiteral("Type: ") + Helper::getTraduction(text(communication.key))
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

// The footer: 10 of space, the rule, 5 of padding, one line of size 8.
qreal footerHeight(QPaintDevice* device)
{
    return 10 + 0.5 + 5 + QFontMetricsF(sheetFont(8), device).height();
}

// The first block of each page.
std::vector<std::size_t> paginate(const std::vector<Block>& blocks, qreal pageHeight)
{
    std::vector<std::size_t> starts { 0 };
    qreal used = 0;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        if (used > 0 && used + blocks[index].height > pageHeight) {
            starts.push_back(index);
            used = 0;
        }
        used += blocks[index].height;
    }
    return starts;
}
} // namespace

QString ContactSheetWriter::footerText(const Input& input, int page, int pages)
{
    return QStringLiteral("Exporté par ") + input.login + QStringLiteral(" le ")
        + input.exportedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" - Page ")
        + QString::number(page) + QLatin1Char('/') + QString::number(pages);
}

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

    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRect(QPageLayout::Point).size());
    const qreal footer = footerHeight(&writer);
    const qreal bodyHeight = area.height() - footer;

    // First pass: the blocks and the pages they fall on.
    SheetLayout layout(&writer, area.width());
    layout.header(input.contact);
    for (const QString& code : input.sections)
        addSection(layout, code, input);
    const std::vector<Block>& blocks = layout.blocks();
    const std::vector<std::size_t> starts = paginate(blocks, bodyHeight);
    const int pages = int(starts.size());

    // Second pass: the pages, each with its footer.
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        const std::size_t end
            = std::size_t(page + 1) < starts.size() ? starts[std::size_t(page + 1)] : blocks.size();
        qreal y = 0;
        for (std::size_t index = starts[std::size_t(page)]; index < end; ++index) {
            blocks[index].paint(painter, y);
            y += blocks[index].height;
        }
        const qreal rule = area.height() - footer + 10;
        painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 0.5));
        painter.drawLine(QPointF(0, rule), QPointF(area.width(), rule));
        painter.setPen(QColor(0x61, 0x61, 0x61));
        painter.setFont(sheetFont(8));
        painter.drawText(QRectF(0, rule + 5, area.width(), footer - 15.5),
            Qt::AlignRight | Qt::AlignTop, footerText(input, page + 1, pages));
    }
    painter.end();
    return bytes;
}
