#pragma once

#include <QWidget>

// Stands in the place of a screen that this build does not have yet: its name, centred, with the
// name of the view that will take its place underneath.
class ScreenPlaceholder : public QWidget
{
    Q_OBJECT
public:
    ScreenPlaceholder(const QString& name, const QString& viewName, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    QString viewName() const { return m_viewName; }

private:
    QString m_name;
    QString m_viewName;
};
