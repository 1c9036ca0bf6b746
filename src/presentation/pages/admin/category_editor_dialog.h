#pragma once

#include "data/models/category.h"
#include "presentation/widgets/admin_frame/admin_editor_dialog.h"

#include <QByteArray>
#include <QList>

#include <optional>

class ChoiceBox;
class ColorField;
class EditField;
class QLabel;
class QToolButton;

// "Nouvelle Catégorie" / "Modifier Catégorie": the picture (chosen, replaced or removed), the
// name, alias and description, the parent category and the colour, saved to "public.category"
// under the resource code read when the editor opened. The parents offered leave out the
// category itself and its descendants; a parent not offered is kept as it was.
class CategoryEditorDialog : public AdminEditorDialog
{
    Q_OBJECT
public:
    CategoryEditorDialog(AppContainer* container, std::optional<Category> row, QString resource,
        QList<Category> candidates, QWidget* parent = nullptr);

    EditField* nameField() const { return m_name; }
    EditField* aliasField() const { return m_alias; }
    EditField* descriptionField() const { return m_description; }
    ChoiceBox* parentBox() const { return m_parentBox; }
    ColorField* colorField() const { return m_color; }
    QToolButton* pickButton() const { return m_pick; }
    QToolButton* removeButton() const { return m_remove; }
    const std::optional<QByteArray>& picture() const { return m_picture; }

protected:
    QCoro::Task<bool> save() override;

private:
    QCoro::Task<> _pickPicture();
    void _showPicture();

    std::optional<Category> m_row;
    QString m_resource;
    std::optional<QByteArray> m_picture;
    int m_parent;
    QLabel* m_preview;
    QToolButton* m_pick;
    QToolButton* m_remove;
    EditField* m_name;
    EditField* m_alias;
    EditField* m_description;
    ChoiceBox* m_parentBox;
    ColorField* m_color;
};
