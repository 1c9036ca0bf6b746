/*
 * Builds the head of a record's tab once from a Look, then fills it with Values as often as
 * needed. The constructor creates the labels, the photo circle and the box, and the look decides
 * which optional parts are visible. show() only changes texts, photo and ink, pairing box values
 * with labels by position. The text getters read back from the labels, so they return what is
 * currently displayed.
 */
#include "presentation/widgets/record/record_header.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/look_ink.h"
#include "data/models/readable_ink.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// Draws the photo cropped to a circle, or the placeholder icon while m_image is null.
class RecordHeader::PhotoCircle : public QWidget
{
public:
    PhotoCircle(AppIcon::Symbol placeholder, QWidget* parent)
        : QWidget(parent)
        , m_placeholder(placeholder)
    {
        setFixedSize(120, 120);
    }

    void setPhoto(const std::optional<QByteArray>& bytes)
    {
        // Emptied first, so that absent bytes or bytes that do not decode lead to the placeholder
        // instead of leaving the previous photo.
        m_image = QImage();
        if (bytes)
            m_image.loadFromData(*bytes);
        update();
    }

    bool hasPhoto() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        // Painted in both cases, so it also shows behind the placeholder and through transparent
        // parts of a photo.
        painter.fillPath(circle, LookInk::faint(palette(), 10));
        if (m_image.isNull()) {
            // Insets of 30 on each side of the 120-pixel square leave 60 by 60, the size of the
            // requested pixmap.
            painter.drawPixmap(rect().adjusted(30, 30, -30, -30),
                AppIcon::symbol(m_placeholder, LookInk::dim(palette(), 54), 60).pixmap(60, 60));
            return;
        }
        // Scaled to cover the circle, centred.
        const QImage scaled
            = m_image.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // A 400 by 200 photo is scaled to 240 by 120 and drawn at x = (120 - 240) / 2 = -60, y =
        // 0; the clip cuts off what lies outside the circle.
        painter.setClipPath(circle);
        painter.drawImage(
            QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    }

private:
    AppIcon::Symbol m_placeholder;
    QImage m_image;
};

namespace {
QLabel* dimLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Keeps Qt from detecting markup in the text and rendering it as rich text.
    label->setTextFormat(Qt::PlainText);
    InkKeeper::keepText(label, LookInk::dimmed(54));
    return label;
}

} // namespace

RecordHeader::RecordHeader(const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_name(plainTextLabel(QString(), this))
    , m_photo(new PhotoCircle(look.placeholder, this))
    , m_photoButton(new QPushButton(m_photo))
    , m_active(new QLabel(this))
    , m_boxLabels(look.boxLabels)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QFont nameFont = m_name->font();
    nameFont.setPointSize(18);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    layout->addWidget(m_name);
    layout->addWidget(m_photo, 0, Qt::AlignHCenter);
    m_photoButton->setFixedSize(32, 32);
    // The pencil is a child of the photo circle, so this is relative to it: 88 + 32 = 120 puts the
    // button in the bottom right corner.
    m_photoButton->move(88, 88);
    m_photoButton->setToolTip(QStringLiteral("Changer la photo"));
    // Filled with the look's main colour, its pencil in white or black, whichever reads on it.
    InkKeeper::keepColour(m_photoButton, QPalette::Button,
        [](const QPalette& palette) { return palette.color(QPalette::Highlight); });
    // The symbol set below takes the button-text ink, so this colour is what keeps the pencil
    // readable when the highlight colour changes.
    InkKeeper::keepColour(m_photoButton, QPalette::ButtonText, [](const QPalette& palette) {
        return ReadableInk::on(palette.color(QPalette::Highlight), Qt::white);
    });
    InkKeeper::keepSymbol(m_photoButton, AppIcon::Symbol::pencil, LookInk::buttonText(), 16);
    connect(m_photoButton, &QPushButton::clicked, this, &RecordHeader::pickPhotoRequested);
    m_active->setAlignment(Qt::AlignCenter);
    QFont activeFont = m_active->font();
    activeFont.setBold(true);
    m_active->setFont(activeFont);
    layout->addWidget(m_active);
    m_photoButton->setVisible(look.photoPencil);
    m_active->setVisible(look.activeLine);
    layout->addWidget(_box(look));
}

// Hides QWidget::show() for calls made through a RecordHeader, so showing the widget itself needs
// setVisible(true) or a call through QWidget.
void RecordHeader::show(const Values& values)
{
    m_name->setText(values.name);
    m_photo->setPhoto(values.photo);
    m_active->setText(values.activeText);
    // Set again on each call, because the ink depends on whether the record is active.
    InkKeeper::keepText(m_active,
        LookInk::readableOf(values.active ? FixedPalette::greenAccent() : FixedPalette::red()));
    // Missing values give empty texts, clearing what an earlier record left there; values beyond
    // the number of labels are ignored.
    for (int line = 0; line < m_boxValues.size(); ++line)
        m_boxValues[line]->setText(values.boxValues.value(line));
}

RecordHeader::Look RecordHeader::ownerLook(AppIcon::Symbol placeholder)
{
    return { placeholder, true, true, QStringLiteral("DÉTAILS DU DOSSIER"),
        { QStringLiteral("Créé le"), QStringLiteral("Par"), QStringLiteral("Mis à jour") }, true };
}

// Appends one value label per entry of boxLabels, in order; show() and boxValue() rely on
// m_boxValues and m_boxLabels sharing their indexes. It is meant to run once, from the
// constructor.
QWidget* RecordHeader::_box(const Look& look)
{
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(12, 10, 12, 10);
    int row = 0;
    if (!look.boxTitle.isEmpty()) {
        QLabel* title = dimLabel(look.boxTitle, box);
        QFont font = title->font();
        font.setBold(true);
        font.setPointSize(8);
        title->setFont(font);
        grid->addWidget(title, row++, 0, 1, 2);
    }
    for (int line = 0; line < look.boxLabels.size(); ++line) {
        if (look.dividerBeforeLast && line > 0 && line == look.boxLabels.size() - 1) {
            auto* divider = new QFrame(box);
            divider->setFrameShape(QFrame::HLine);
            grid->addWidget(divider, row++, 0, 1, 2);
        }
        grid->addWidget(dimLabel(look.boxLabels[line], box), row, 0);
        QLabel* value = plainTextLabel(QString(), box);
        grid->addWidget(value, row++, 1, Qt::AlignRight);
        m_boxValues.append(value);
    }
    return box;
}

QString RecordHeader::fullname() const
{
    return m_name->text();
}

QString RecordHeader::activeText() const
{
    return m_active->text();
}

// Finds the first line with exactly this label; an unknown label gives an empty text, which makes
// creator() empty for a look without "Par".
QString RecordHeader::boxValue(const QString& label) const
{
    const qsizetype line = m_boxLabels.indexOf(label);
    return line < 0 ? QString() : m_boxValues.value(line)->text();
}
