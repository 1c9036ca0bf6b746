#pragma once

#include "presentation/widgets/shared/dialog_icon_disc.h"

#include <QColor>
#include <QDialog>
#include <QPixmap>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// A modal question over the whole window of its parent: the window dims under a black veil at
// 54 % and blurs, and a card of at most 450 pixels shows an icon in a disc of the confirm colour,
// the title, the message, and the buttons "Annuler" (rejects) and the confirm label (accepts).
// The card fades in and grows to its size with a slight overshoot in 300 milliseconds. A click
// outside the card leaves the question open. The card is dark in every theme, so that the white
// label of "Annuler" always reads.
class ConfirmationDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int entranceMs = 300;
    static constexpr qreal veilOpacity = 0.54;
    // The standard deviation of the blur of the window once the entrance is over.
    static constexpr qreal blurSigma = 5.0;

    ConfirmationDialog(const QString& title, const QString& message, const QString& confirmLabel,
        const QColor& confirmColor, DialogIconDisc::Icon icon, QWidget* parent = nullptr);

    const DialogIconDisc* iconDisc() const { return m_icon; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildCard(const QString& confirmLabel, const QColor& confirmColor);
    void coverParentWindow();
    void setProgress(qreal progress);
    void placeCard();

    QString m_title;
    QString m_message;
    DialogIconDisc* m_icon;
    QWidget* m_card;
    QGraphicsOpacityEffect* m_fade;
    QVariantAnimation* m_entrance;
    // The window under the dialog, as it was when the dialog opened: sharp and blurred.
    QPixmap m_sharp;
    QPixmap m_blurred;
    qreal m_progress = 0;
    qreal m_scale = 1;
};
