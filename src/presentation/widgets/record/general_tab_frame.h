#pragma once

#include "presentation/kit/app_icon.h"

#include <QColor>
#include <QList>
#include <QString>

class GeneralTabOperations;
class LinearProgressBar;
class QCheckBox;
class QPushButton;
class QVBoxLayout;
class QWidget;
class SectionListCard;

// The frame that the general tabs share: one column that scrolls vertically, headed by the thin
// progress bar, over the two columns of header and cards (one above the other where the view is
// too narrow for both); the coloured action buttons; the line of the switch "Afficher les
// éléments inactifs".
class GeneralTabFrame
{
public:
    GeneralTabFrame() = delete;

    // Fills `tab` with the scrolling column: the progress bar (answered in `progress`), then the
    // row of `left` (three tenths of the width) and `right` (seven tenths), 24 apart, or `left`
    // above `right` where the width does not hold both. Answers the column's layout, for what
    // follows the row.
    static QVBoxLayout* build(
        QWidget* tab, QWidget* left, QWidget* right, LinearProgressBar** progress);
    static QPushButton* actionButton(
        const QString& text, AppIcon::Symbol icon, const QColor& color, QWidget* parent = nullptr);
    // "Rafraîchir": the announced reload of `operations`.
    static QPushButton* refreshButton(GeneralTabOperations* operations);
    // The right column: the action buttons in a right-aligned row over `card`.
    static QWidget* actionsOver(const QList<QPushButton*>& buttons, QWidget* card);
    struct SectionLook
    {
        const char* title;
        AppIcon::Symbol icon;
    };
    // The section grid with one empty section list card per look, in order (answered in
    // `cards`).
    static QWidget* sectionGrid(const QList<SectionLook>& looks, QList<SectionListCard*>* cards);
    // A line with the switch "Afficher les éléments inactifs" (answered in `box`) at its right.
    static QWidget* inactiveSwitchRow(QCheckBox** box);
};
