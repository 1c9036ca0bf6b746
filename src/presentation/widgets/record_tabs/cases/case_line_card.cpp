#include "presentation/widgets/record_tabs/cases/case_line_card.h"

#include "config/themes/fixed_palette.h"
#include "data/models/pure_helper.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/note_text_view.h"
#include "presentation/widgets/record_tabs/cases/case_line_filter.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLabel* lineCardLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

CaseLineCard::CaseLineCard(const CaseHistory& line, QWidget* parent)
    : QFrame(parent)
    , m_line(line)
    , m_edit(new QToolButton(this))
    , m_delete(new QToolButton(this))
{
    setAutoFillBackground(true);
    QPalette card = palette();
    card.setColor(QPalette::Window, FixedPalette::white(5));
    setPalette(card);
    setFrameShape(QFrame::StyledPanel);

    auto* clock = new QLabel(this);
    clock->setPixmap(AppIcon::pixmap(AppIcon::Glyph::schedule, 16, FixedPalette::white(70)));
    auto* date = lineCardLabel(PureHelper::getStringFromDatetimeWithtime(line.updateDate), this);
    QFont bold = date->font();
    bold.setBold(true);
    date->setFont(bold);
    m_edit->setText(QStringLiteral("Éditer"));
    m_edit->setToolTip(QStringLiteral("Éditer la note"));
    m_edit->setAccessibleName(QStringLiteral("Éditer la note"));
    m_edit->setAutoRaise(true);
    m_delete->setIcon(AppIcon::icon(AppIcon::Glyph::deleteBin, FixedPalette::redAccent(), 18));
    m_delete->setToolTip(QStringLiteral("Supprimer la note"));
    m_delete->setAccessibleName(QStringLiteral("Supprimer la note"));
    m_delete->setAutoRaise(true);
    auto* author = lineCardLabel(line.resourceName.value_or(QStringLiteral("Système")), this);
    QPalette dim = author->palette();
    dim.setColor(QPalette::WindowText, FixedPalette::white(54));
    author->setPalette(dim);
    QFont small = author->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    author->setFont(small);

    auto* top = new QHBoxLayout;
    top->addWidget(clock);
    top->addWidget(date);
    top->addStretch();
    top->addWidget(m_edit);
    top->addWidget(m_delete);
    top->addWidget(author);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(divider);
    const QString subject = line.description.value_or(QString());
    if (!subject.isEmpty()) {
        auto* title = lineCardLabel(subject, this);
        QFont semiBold = title->font();
        semiBold.setWeight(QFont::DemiBold);
        title->setFont(semiBold);
        title->setWordWrap(true);
        layout->addWidget(title);
    }
    if (!line.note.value_or(QString()).isEmpty()) {
        // The note is formatted text that any colleague may have written: drawn without loading
        // anything it points to.
        m_note = new NoteTextView(this);
        m_note->showHtml(NoteHtml::decode(line.note));
        QPalette light = m_note->palette();
        light.setColor(QPalette::Text, FixedPalette::white(87));
        m_note->setPalette(light);
        layout->addWidget(m_note);
    }
    // A deleted line, shown among the inactive items, is no longer edited nor deleted again.
    const bool deleted = CaseLineFilter::isDeleted(line);
    m_edit->setEnabled(!deleted);
    m_delete->setEnabled(!deleted);
    connect(m_edit, &QToolButton::clicked, this, [this] { emit editRequested(m_line); });
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteRequested(m_line); });
}
