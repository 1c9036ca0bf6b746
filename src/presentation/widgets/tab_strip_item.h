#pragma once

#include "data/providers/app_tab.h"
#include "presentation/kit/app_icon.h"

#include <QWidget>

// One item of the app bar's tab strip: the kind's icon, the tab's title and, unless the tab is
// the permanent agenda tab, a close mark. The active item is white and bold over a light veil
// with a deep-purple underline; the others are dimmed.
class TabStripItem : public QWidget
{
    Q_OBJECT
public:
    TabStripItem(const AppTab& tab, bool active, QWidget* parent = nullptr);

    static AppIcon::Glyph glyphFor(TabType type);

    QString tabId() const { return m_tabId; }
    QString title() const { return m_title; }
    bool isActive() const { return m_active; }
    bool hasCloseMark() const { return m_closable; }
    // Where a click closes the tab; empty without a close mark.
    QRect closeMarkRect() const;

    QSize sizeHint() const override;

signals:
    void activateRequested();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont titleFont() const;

    QString m_tabId;
    QString m_title;
    AppIcon::Glyph m_glyph;
    bool m_active;
    bool m_closable;
};
