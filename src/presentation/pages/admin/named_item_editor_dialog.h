#pragma once

#include "data/providers/admin_data_rules.h"
#include "presentation/widgets/admin_frame/admin_editor_dialog.h"

#include <QString>

#include <optional>

class ColorField;
class EditField;

// The editor of a type or a status ("Nouveau TYPE", "Modifier STATUS (Supprimé)", ...): the
// three names, the alias (typed once) and the colour, saved to the given table under the
// resource code selected at the moment of saving. A successful save reloads the reference data.
class NamedItemEditorDialog : public AdminEditorDialog
{
    Q_OBJECT
public:
    NamedItemEditorDialog(AppContainer* container, std::optional<AdminDataRules::NamedRow> row,
        QString table, QWidget* parent = nullptr);

    static QString titleFor(const NamedReferenceItem* row, const QString& table);

    EditField* nameFrField() const { return m_nameFr; }
    EditField* aliasField() const { return m_alias; }
    ColorField* colorField() const { return m_color; }

protected:
    QCoro::Task<bool> save() override;

private:
    std::optional<AdminDataRules::NamedRow> m_row;
    const NamedReferenceItem* _row() const;
    QString m_table;
    EditField* m_nameFr;
    EditField* m_nameEn;
    EditField* m_nameEs;
    EditField* m_alias;
    ColorField* m_color;
};
