#pragma once

#include "presentation/widgets/record/sub_record_row_data.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <array>

class QPushButton;

// One row of a section list card: the optional leading dot or star, the title over the subtitle
// (a tap on them edits), the optional trailing text, the edit pencil and the deactivate-or-restore
// button. An inactive row shows dimmed, struck-through texts and the amber restore icon in place
// of the red delete icon.
//
// A card lists many rows, so a row draws its marks and texts itself (the title and subtitle wrap
// at word boundaries, as word-wrapped labels do); only its two buttons are widgets of their own.
class SubRecordRow : public QWidget
{
    Q_OBJECT
public:
    explicit SubRecordRow(SubRecordRowData data, QWidget* parent = nullptr);

    const SubRecordRowData& data() const { return m_data; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* toggleButton() const { return m_toggle; }
    // Where the title and subtitle are drawn, in the row's coordinates.
    QRect textRect() const;
    bool isSubtitleShown() const;
    QFont titleFont() const { return m_titleFont; }
    QFont subtitleFont() const { return m_subtitleFont; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where each part lies across a row of a given width.
    struct Columns
    {
        int dotX = -1;
        int starX = -1;
        int textX = 0;
        int textWidth = 0;
        int trailingX = -1;
        int editX = 0;
        int toggleX = 0;
    };
    struct TextHeights
    {
        int width = -1;
        int title = 0;
        int subtitle = 0;
    };

    void _takeFonts();
    // The leading star in the ink of the look the row stands in.
    void _drawStar();
    // The texts' sizes on lines as long as they need.
    QSize _titleNatural() const;
    QSize _subtitleNatural() const;
    // The width of everything but the texts, spacing included.
    int _fixedWidth() const;
    Columns _columns(int width) const;
    const TextHeights& _textHeights(int textWidth) const;
    int _textsHeight(const TextHeights& heights) const;
    int _contentHeight(int textWidth) const;
    // An inactive row dims and strikes its subtitle, unless its texts are inert.
    bool _dimsSubtitle() const;
    // The top of a part `size` pixels high centred in the row.
    int _centred(int size) const;
    QRect _dotRect() const;

    SubRecordRowData m_data;
    QPushButton* m_edit;
    QPushButton* m_toggle;
    QFont m_titleFont;
    QFont m_subtitleFont;
    QFont m_trailingFont;
    QPixmap m_star;
    int m_trailingWidth = 0;
    mutable QSize m_titleNatural;
    mutable QSize m_subtitleNatural;
    mutable std::array<TextHeights, 4> m_heights;
    mutable std::size_t m_nextHeight = 0;
    mutable QSize m_minimumSize;
};
