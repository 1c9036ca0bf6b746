#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>

class QLabel;
class QPushButton;
class QTimer;
class SpinnerNotifier;

// Shows its view and, while the busy state is visible, an opaque layer over the whole of it
// with a turning progress indicator and the state's message underneath. A layer still up after
// cancelDelay offers "Annuler" (focused; Enter, Space or Escape): it takes the layer down for
// the work under way, which runs on and ends as usual, and gives the window back. While a modal
// editor is open above the window the layer stays down: the editor shows the wait and offers
// the cancel itself.
class FullScreenSpinner : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds cancelDelay { 5000 };

    FullScreenSpinner(QWidget* view, SpinnerNotifier* spinner, QWidget* parent = nullptr);
    // Without its view yet: make the view with this object as its parent, then give it to
    // setView, so that a large view is not restyled as it moves in.
    explicit FullScreenSpinner(SpinnerNotifier* spinner, QWidget* parent = nullptr);

    void setView(QWidget* view);
    // How long the layer stays up before it offers "Annuler"; cancelDelay unless set here.
    void setCancelDelay(std::chrono::milliseconds delay);

    QWidget* view() const { return m_view; }
    // True while the overlay covers the view.
    bool isOverlayShown() const;
    QString overlayMessage() const;
    // True while "Annuler" is offered on the overlay.
    bool isCancelOffered() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyState();
    void showOverlay();
    bool _modalEditorAbove() const;
    void hideOverlay();
    void offerCancel();
    void cancel();

    QWidget* m_view = nullptr;
    QPointer<SpinnerNotifier> m_spinner;
    QWidget* m_overlay;
    QLabel* m_message;
    QPushButton* m_cancel;
    QTimer* m_cancelTimer;
    // Where the keyboard was when "Annuler" took it, to give it back when the layer goes.
    QPointer<QWidget> m_focusBefore;
};
