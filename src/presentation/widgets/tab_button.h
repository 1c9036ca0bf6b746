#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// One button of a record view's sub-tab bar: the sub-tab's name (shown unchanged), whether it is
// the sub-tab shown, and after the name one mark: a green check circle while its part was just
// saved, else an orange dot while its part has unsaved edits, else nothing (the check wins over
// the dot). Colours come from the window's palette: the accent is its highlight colour.
//
//     auto* general = new TabButton(QStringLiteral("GÉNÉRALE"), index == 0, tab.generalDirty,
//         tab.generalJustSaved, [this] { showSubTab(0); }, bar);
//
// The look follows the setters: a change of selection animates the background and underline over
// 200 ms; a change of mark fades and shrinks the old one out while the new one grows in over
// 300 ms. A click anywhere on the button runs `onTap` and emits tapped(); so does Space, Enter or
// Return while the button holds the keyboard focus, which the Tab key gives it.
class TabButton : public QWidget
{
    Q_OBJECT
public:
    enum class Mark { none, dirty, saved };

    TabButton(const QString& label, bool isSelected, bool isDirty, bool justSaved,
        std::function<void()> onTap, QWidget* parent = nullptr);

    // The mark that the two flags call for.
    static Mark markFor(bool isDirty, bool justSaved);

    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    bool isDirty() const { return m_dirty; }
    // The mark shown (or growing in).
    Mark mark() const { return markFor(m_dirty, m_justSaved); }
    // True while a change of mark is being animated.
    bool isMarkChanging() const;

    void setSelected(bool selected);
    void setDirty(bool dirty);
    void setJustSaved(bool justSaved);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setMarkFlags(bool dirty, bool justSaved);
    QFont labelFont() const;
    QColor plainTextColor() const;
    void paintMark(QPainter& painter, Mark mark, QPointF centre, qreal amount) const;

    QString m_label;
    bool m_selected;
    bool m_dirty;
    bool m_justSaved;
    Mark m_previousMark = Mark::none;
    // 0 (plain look) to 1 (selected look).
    QVariantAnimation* m_selection;
    // 0 (old mark fully shown) to 1 (new mark fully shown).
    QVariantAnimation* m_markChange;
};
