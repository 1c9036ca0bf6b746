#pragma once

#include "data/providers/app_tab.h"
#include "presentation/kit/app_icon.h"

#include <QWidget>

// One item of the app bar's tab strip: the kind's icon, the tab's title and, unless the tab is
// the permanent agenda tab, a close mark. The active item is white and bold over a light veil
// with a deep-purple underline; the others are dimmed. Where white would not read on the bar
// behind the item, the ink turns black; dimmed names stay readable. Tab reaches an item (a ring
// shows it); Space or Enter activates it and Delete closes it, as the clicks do.
class TabStripItem : public QWidget
{
    Q_OBJECT
public:
    TabStripItem(const AppTab& tab, bool active, const QColor& bar, QWidget* parent = nullptr);

    static AppIcon::Glyph glyphFor(TabType type);

    QString tabId() const { return m_tabId; }
    QString title() const { return m_title; }
    bool isActive() const { return m_active; }
    bool hasCloseMark() const { return m_closable; }
    // Where a click closes the tab; empty without a close mark.
    QRect closeMarkRect() const;

    // The colour of the bar the item is drawn on.
    void setBar(const QColor& bar);

    QSize sizeHint() const override;

signals:
    void activateRequested();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QFont titleFont() const;
    // The item's ink at full strength, on the bar or on the active item's veil.
    QColor fullInk() const;
    // The ink of the title and the icon: the full ink, dimmed on an item that is not active.
    QColor titleInk() const;

    QString m_tabId;
    QString m_title;
    QColor m_bar;
    AppIcon::Glyph m_glyph;
    bool m_active;
    bool m_closable;
};
