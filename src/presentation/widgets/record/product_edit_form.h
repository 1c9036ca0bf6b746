#pragma once

#include "presentation/widgets/record/product_form_values.h"

#include <QWidget>

class ChoiceBox;
class EditArea;
class EditField;

// The edit form of the card "Informations du Produit": "Référence" beside "Nom"; "Prix Vente"
// beside "Prix Achat"; the warranty (digits only) beside the dropdown of its five units;
// "Description", three lines high. The dropdown shows the selected unit, or "s.o" when the
// selected unit is none of the five. It validates nothing.
class ProductEditForm : public QWidget
{
    Q_OBJECT
public:
    // The warranty's label and units are in `language`.
    explicit ProductEditForm(const QString& language, QWidget* parent = nullptr);

    ProductTexts texts() const;
    // Sets every text, with no selection; not an edit.
    void setTexts(const ProductTexts& texts);
    const QString& selectedUnit() const { return m_unit; }
    // Selects `unit`; not an edit.
    void setUnit(const QString& unit);

    EditField* field(const QString& label) const;
    EditField* warrantyField() const { return m_warranty; }
    EditArea* descriptionField() const { return m_description; }
    ChoiceBox* unitBox() const { return m_unitBox; }

signals:
    // The user changed a text or chose a unit.
    void edited();

private:
    EditField* _field(const QString& label);

    QList<EditField*> m_fields;
    EditField* m_ref;
    EditField* m_name;
    EditField* m_priceSell;
    EditField* m_priceBuy;
    EditField* m_warranty;
    ChoiceBox* m_unitBox;
    EditArea* m_description;
    QString m_unit;
};
