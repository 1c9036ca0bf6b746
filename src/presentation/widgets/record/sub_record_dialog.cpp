/*
 * Builds the frame that the sub-record editors fill: a title row, a scrolling column and the two
 * actions. A subclass adds its fields to column() and then calls applyLook(), which needs them in
 * place to set the focus order and the height. The accept button goes through mayAccept(), while
 * every rejection goes through reject() to the close question, which consults hasTypedWork().
 */
#include "presentation/widgets/record/sub_record_dialog.h"

#include "config/themes/record_look.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/typed_fields.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int dialogColumnWidth = 500;
constexpr int tallestColumn = 560;
} // namespace

SubRecordDialog::SubRecordDialog(const QString& title, QWidget* parent, const QString& acceptLabel)
    : QDialog(parent)
    , m_column(new QVBoxLayout)
    , m_scroll(new QScrollArea(this))
    , m_titleRow(new QWidget(this))
    , m_accept(new QPushButton(acceptLabel, this))
    , m_cancel(new QPushButton(QStringLiteral("Annuler"), this))
    , m_actions(new QHBoxLayout)
    , m_typed(new TypedFields(this))
    , m_closeQuestion(new UnsavedChangesQuestion(this,
          QStringLiteral("Fermer la fenêtre « ") + title
              + QStringLiteral(" » sans enregistrer les modifications ?"),
          [this] { return hasTypedWork(); }))
{
    setWindowTitle(title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* titleLayout = new QHBoxLayout(m_titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* heading = plainTextLabel(title, m_titleRow);
    QFont font = heading->font();
    font.setPointSize(font.pointSize() + 3);
    font.setBold(true);
    heading->setFont(font);
    titleLayout->addWidget(heading, 1);
    layout->addWidget(m_titleRow);

    auto* content = new QWidget;
    content->setFixedWidth(dialogColumnWidth);
    // m_column was created without a parent; from here `content` owns it, and fields added to it
    // become children of `content`.
    content->setLayout(m_column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    QScrollArea* scroll = m_scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes through the fields, which scroll into view as they take the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // At least 524 wide for a column of 500: with the horizontal bar off, a clipped edge could not
    // be scrolled to.
    scroll->setMinimumWidth(dialogColumnWidth + 24);
    layout->addWidget(scroll, 1);

    auto* actions = m_actions;
    actions->addStretch();
    m_cancel->setFlat(true);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
    // press one.
    m_cancel->setAutoDefault(false);
    m_accept->setAutoDefault(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_accept);
    layout->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_accept, &QPushButton::clicked, this, [this] {
        if (mayAccept())
            accept();
    });
    EditorKeys::install(this, m_accept);
}

// QDialog sends Escape and the window's close button here too, so they get the same question as
// "Annuler".
void SubRecordDialog::reject()
{
    m_closeQuestion->closeOrAsk();
}

bool SubRecordDialog::hasTypedWork() const
{
    return m_typed->changed();
}

void SubRecordDialog::setTitleControl(QWidget* control)
{
    control->setParent(m_titleRow);
    m_titleRow->layout()->addWidget(control);
}

void SubRecordDialog::applyLook()
{
    _putActionsLast();
    applyRecordLook(this);
    // A column with a height hint of 300 asks for 304; one of 700 is held to 560 and scrolls.
    m_scroll->setMinimumHeight(qMin(m_scroll->widget()->sizeHint().height() + 4, tallestColumn));
}

void SubRecordDialog::_putActionsLast()
{
    // Fields added since stand after the actions in the focus chain. Taken out of the dialog and
    // put back, the actions go to its end, in the order they stand: "Annuler", then the accept
    // button; the keyboard then starts on the first field.
    for (QPushButton* action : { m_cancel, m_accept }) {
        m_actions->removeWidget(action);
        // The button has no parent only until addWidget() on the next line gives it back to the
        // dialog.
        action->setParent(nullptr);
        m_actions->addWidget(action);
    }
}
