#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class SpinnerNotifier;

// Shows its view and, while the busy state is visible, an opaque layer over the whole of it
// with a turning progress indicator and the state's message underneath.
class FullScreenSpinner : public QWidget
{
    Q_OBJECT
public:
    FullScreenSpinner(QWidget* view, SpinnerNotifier* spinner, QWidget* parent = nullptr);
    // Without its view yet: make the view with this object as its parent, then give it to
    // setView, so that a large view is not restyled as it moves in.
    explicit FullScreenSpinner(SpinnerNotifier* spinner, QWidget* parent = nullptr);

    void setView(QWidget* view);

    QWidget* view() const { return m_view; }
    // True while the overlay covers the view.
    bool isOverlayShown() const;
    QString overlayMessage() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyState();

    QWidget* m_view = nullptr;
    QPointer<SpinnerNotifier> m_spinner;
    QWidget* m_overlay;
    QLabel* m_message;
};
