#pragma once

#include "controls/placing.h"
#include "controls/sheet.h"
#include "shell/texts.h"
#include "smbios/model_table.h"

#include <QPushButton>

class SmbiosPage;

/// Fills the SMBIOS page from a premade Mac model, and composes serial numbers.
class smbios : public Sheet {
    Q_OBJECT

public:
    explicit smbios(SmbiosPage& page);

private:
    void arrangeModel();
    void arrangeSerial();
    void Event_Open();
    void PopupMenu1_Change();
    void PopupMenu2_Change();
    void generate_Action();
    void okbutton_Action();
    void BevelButton1_Action();
    void UpdateSerial();
    /// Whether the premade model and the serial's model are different products.
    bool showMismatch();
    /// Whether it copied anything.
    bool copyAllData();
    const MacModel* premadeModel() const;
    const MacModel* serialModel() const;

    // In keyboard order.
    GroupBox* const modelGroup = named<GroupBox>(this, "modelGroup", "Model");
    QComboBox* const PopupMenu1 = named<PopupMenu>(modelGroup, "PopupMenu1");
    TextField* const product = named<TextField>(modelGroup, "product");
    TextField* const family = named<TextField>(modelGroup, "family");
    TextField* const manuf = named<TextField>(modelGroup, "manuf");
    TextField* const idboard = named<TextField>(modelGroup, "idboard");
    TextField* const biosven = named<TextField>(modelGroup, "biosven");
    TextField* const biosver = named<TextField>(modelGroup, "biosver");
    TextField* const sysver = named<TextField>(modelGroup, "sysver");
    TextField* const biosdate = named<TextField>(modelGroup, "biosdate");
    GroupBox* const serialGroup = named<GroupBox>(this, "serialGroup", "Serial Number");
    QComboBox* const PopupMenu2 = named<PopupMenu>(serialGroup, "PopupMenu2");
    QComboBox* const PopupMenu3 = named<PopupMenu>(serialGroup, "PopupMenu3");
    QComboBox* const PopupMenu4 = named<PopupMenu>(serialGroup, "PopupMenu4");
    TextField* const week = named<TextField>(serialGroup, "week");
    TextField* const unit = named<TextField>(serialGroup, "unit");
    TextField* const newserial = named<TextField>(serialGroup, "newserial");
    QPushButton* const generate = named<QPushButton>(serialGroup, "generate");
    QPushButton* const BevelButton1 = named<QPushButton>(this, "BevelButton1", "x");
    QPushButton* const okbutton = named<QPushButton>(this, "okbutton", "OK");

    Canvas* const warningcanvas = named<Canvas>(modelGroup, "warningcanvas", "warning.png");
    Canvas* const warningcanvas2 = named<Canvas>(serialGroup, "warningcanvas2", "warning.png");
    QLabel* const warning =
        named<QLabel>(this, "warning", "The serial number is for another model than the premade one.");
    const std::array<QWidget*, 3> warningSigns{warningcanvas, warningcanvas2, warning};

    SmbiosPage& m_page;
    ModelTable m_table;
};
