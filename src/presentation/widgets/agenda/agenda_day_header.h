#pragma once

#include "data/models/day_template.h"
#include "data/models/user.h"
#include "presentation/kit/elided_label.h"

#include <QList>
#include <QWidget>

#include <optional>

class AgendaDayTitle;
class AgendaStepButton;
class AppContainer;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The header of the week and room views: the focused date with the choice of the professional,
// refresh and "Sauvegarder"; the focused day's message; the row of day titles.
class AgendaDayHeader : public QWidget
{
    Q_OBJECT
public:
    AgendaDayHeader(double columnWidth, AppContainer* container, QWidget* parent = nullptr);

    QLabel* dateLabel() const { return m_date; }
    // The arrows to the previous and the next week (day in the room view).
    AgendaStepButton* previousButton() const { return m_previous; }
    AgendaStepButton* nextButton() const { return m_next; }
    QComboBox* professionals() const { return m_professionals; }
    QToolButton* refreshButton() const { return m_refresh; }
    QPushButton* saveButton() const { return m_save; }
    QPlainTextEdit* messageField() const { return m_message; }
    QLabel* messageLabel() const { return m_messageLabel; }
    AgendaDayTitle* titles() const { return m_titles; }

    // Chooses the professional at `index` of the list, as the user does.
    void chooseProfessional(int index);
    // The message field's text when it shows `day`; none otherwise.
    std::optional<QString> messageFor(const DayTemplate& day) const;
    // "Sauvegarder": saves the header's day with the message field's text.
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildDailyHeader();
    QWidget* _buildDailyMessage();
    void _refreshHeader();
    void _refreshMessage();
    QString _messageKey() const;
    void _showMessageLabel();
    void _saveMessageTemplate();
    void _refreshView();

    AppContainer* m_container;
    ElidedLabel* m_date = nullptr;
    AgendaStepButton* m_previous = nullptr;
    AgendaStepButton* m_next = nullptr;
    QComboBox* m_professionals = nullptr;
    QList<User> m_choices;
    QToolButton* m_refresh = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_messageLabel = nullptr;
    QPlainTextEdit* m_message = nullptr;
    DayTemplate m_messageDay;
    // The shown day's message as the server holds it.
    QString m_storedMessage;
    AgendaDayTitle* m_titles = nullptr;
};
