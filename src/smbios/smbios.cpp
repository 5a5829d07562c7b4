#include "smbios/smbios.h"

#include "controls/dialogs.h"
#include "pages/smbios_page.h"
#include "platform/text.h"
#include "smbios/serial_number.h"

#include <QGridLayout>
#include <QTimer>

namespace {

void addField(QGridLayout& grid, int row, int column, const QString& caption, QWidget* control, int span = 1)
{
    control->setAccessibleName(caption);
    grid.addWidget(new QLabel(caption), row, column, Qt::AlignRight);
    grid.addWidget(control, row, column + 1, 1, span);
}

void fill(QComboBox& menu, const QList<MacModel>& models)
{
    // With a placeholder a menu selects no row by itself.
    menu.setPlaceholderText("Choose a model");
    menu.setMaxVisibleItems(20);
    for (const MacModel& model : models)
        menu.addItem(model.show);
}

const MacModel* chosenIn(const QComboBox& menu, const QList<MacModel>& models)
{
    return menu.currentIndex() < 0 ? nullptr : &models.at(menu.currentIndex());
}

// A value that the sheet or the model lacks must not erase what the configuration holds.
bool copyIfFilled(const QString& value, TextField& to)
{
    if (value.isEmpty())
        return false;
    to.setText(value);
    return true;
}

void showAsWrong(TextField& field, bool isWrong)
{
    field.setBackColor(isWrong ? look::warning : Qt::white);
}

} // namespace

smbios::smbios(SmbiosPage& page) : Sheet(page.window(), "smbios", "SMBIOS"), m_page(page)
{
    for (QWidget* sign : warningSigns)
        hideKeepingRoom(*sign);
    warningcanvas->setFixedSize(18, 18);
    warningcanvas2->setFixedSize(18, 18);
    BevelButton1->setFixedWidth(32);
    BevelButton1->setToolTip(Texts::kClose());

    arrangeModel();
    arrangeSerial();
    auto* foot = new QHBoxLayout;
    foot->addWidget(BevelButton1);
    foot->addWidget(warning, 1, Qt::AlignCenter);
    foot->addWidget(okbutton);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 16);
    column->setSpacing(10);
    column->addStrut(640);
    column->addWidget(modelGroup);
    column->addWidget(serialGroup);
    column->addLayout(foot);

    Event_Open();
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, &smbios::PopupMenu1_Change);
    connect(PopupMenu2, &QComboBox::currentIndexChanged, this, &smbios::PopupMenu2_Change);
    for (QComboBox* menu : {PopupMenu1, PopupMenu2})
        connect(menu, &QComboBox::currentIndexChanged, this,
                [this] { generate->setEnabled(premadeModel() || serialModel()); });
    for (QComboBox* menu : {PopupMenu3, PopupMenu4})
        connect(menu, &QComboBox::currentIndexChanged, this, &smbios::UpdateSerial);
    for (TextField* field : {week, unit})
        connect(field, &TextField::textChanged, this, &smbios::UpdateSerial);
    connect(generate, &QPushButton::clicked, this, &smbios::generate_Action);
    connect(okbutton, &QPushButton::clicked, this, &smbios::okbutton_Action);
    connect(BevelButton1, &QPushButton::clicked, this, &smbios::BevelButton1_Action);
}

void smbios::arrangeModel()
{
    auto* grid = new QGridLayout(modelGroup);
    addField(*grid, 0, 0, "Premade", PopupMenu1, 3);
    grid->addWidget(warningcanvas, 0, 4);
    const std::pair<const char*, TextField*> fields[] = {
        {"Product Name", product}, {"Family", family},        {"Manufacturer", manuf}, {"Board-ID", idboard},
        {"Bios Vendor", biosven},  {"Bios Version", biosver}, {"Version", sysver},     {"Bios Date", biosdate},
    };
    int place = 0;
    for (const auto& [caption, field] : fields) {
        addField(*grid, 1 + place / 2, 2 * (place % 2), caption, field);
        ++place;
    }
    grid->setColumnMinimumWidth(0, 90);
    grid->setColumnMinimumWidth(3, 250);
}

void smbios::arrangeSerial()
{
    week->setFixedWidth(44);
    week->setToolTip("1 to 53");
    unit->setFixedWidth(56);
    unit->setToolTip("Three digits or letters, but no I or O");
    generate->setIcon(picture("shuffle.png"));
    generate->setAccessibleName(Texts::kGeneratenewserial());
    auto* generating = new QHBoxLayout;
    generating->addWidget(named<QLabel>(this, "Label11", Texts::kGeneratenewserial()), 1, Qt::AlignRight);
    generating->addWidget(generate);

    auto* grid = new QGridLayout(serialGroup);
    addField(*grid, 0, 0, "Model", PopupMenu2, 7);
    grid->addWidget(warningcanvas2, 0, 8);
    addField(*grid, 1, 0, "Location", PopupMenu3);
    addField(*grid, 1, 2, "Year", PopupMenu4);
    addField(*grid, 1, 4, "Week", week);
    addField(*grid, 1, 6, "Unit", unit);
    addField(*grid, 2, 0, "Serial Number", newserial);
    grid->addLayout(generating, 2, 2, 1, 6);
    grid->setColumnMinimumWidth(0, 90);
    grid->setColumnStretch(1, 1);
}

void smbios::Event_Open()
{
    if (Result<ModelTable> table = readModelTable())
        m_table = std::move(*table);
    else
        QTimer::singleShot(0, this, [this, why = table.message()] {
            MsgBox(this, "The table of Mac models could not be read.", why);
        });
    fill(*PopupMenu1, m_table.premade);
    fill(*PopupMenu2, m_table.serials);
    generate->setEnabled(false);
}

const MacModel* smbios::premadeModel() const
{
    return chosenIn(*PopupMenu1, m_table.premade);
}

const MacModel* smbios::serialModel() const
{
    return chosenIn(*PopupMenu2, m_table.serials);
}

bool smbios::showMismatch()
{
    const bool differ = premadeModel() && serialModel() && !sameText(premadeModel()->product, serialModel()->product);
    for (QWidget* sign : warningSigns)
        sign->setVisible(differ);
    showAsWrong(*product, differ);
    return differ;
}

void smbios::PopupMenu1_Change()
{
    showMismatch();
    const MacModel* model = premadeModel();
    if (!model)
        return;
    product->setText(model->product);
    family->setText(model->family);
    manuf->setText(model->manufacturer);
    idboard->setText(model->boardId);
    biosver->setText(model->biosVersion);
    biosdate->setText(model->biosDate);
    biosven->setText(model->biosVendor);
    sysver->setText(model->systemVersion);
    newserial->setText(model->serial);
}

void smbios::PopupMenu2_Change()
{
    const bool mismatch = showMismatch();
    PopupMenu3->clear();
    PopupMenu4->clear();
    const MacModel* model = serialModel();
    if (!model)
        return;
    product->setText(model->product);
    if (week->text().isEmpty())
        week->setText(randomWeek());
    if (unit->text().isEmpty())
        unit->setText(randomUnit());
    if (!mismatch)
        BevelButton1->setFocus();
    for (const SerialLocation& location : locationsFor(model->code))
        PopupMenu3->addItem(location.code + ": " + location.place, location.code);
    PopupMenu4->addItems(model->years);
    // The serial so far is another model's.
    UpdateSerial();
}

void smbios::UpdateSerial()
{
    showAsWrong(*week, !week->text().isEmpty() && !isValidWeek(week->text()));
    showAsWrong(*unit, !unit->text().isEmpty() && !isValidUnit(unit->text()));
    // Parts that do not compose leave no serial, or the one of earlier parts would be taken for theirs.
    if (const MacModel* model = serialModel())
        newserial->setText(composeSerial({PopupMenu3->currentData().toString(), PopupMenu4->currentText().toInt(),
                                          week->text(), unit->text(), model->code})
                               .value_or(QString()));
}

void smbios::generate_Action()
{
    // With no model chosen for the serial, the premade one is meant.
    for (int row = 0; row < m_table.serials.size() && premadeModel() && !serialModel(); ++row)
        if (sameText(m_table.serials[row].product, premadeModel()->product))
            PopupMenu2->setCurrentIndex(row);
    week->setText(randomWeek());
    unit->setText(randomUnit());
    generate->setFocus();
}

void smbios::okbutton_Action()
{
    const MessageDialog choice{.icon = QMessageBox::Question,
                               .message = Texts::kChooseproceed(),
                               .action = Texts::kCopyalldata(),
                               .alternate = Texts::kCopyserial(),
                               .cancel = Texts::kCancel()};
    const MessageDialog::Answer answer = choice.ShowModal(this);
    if (answer == MessageDialog::Cancel)
        return;
    bool copied = answer == MessageDialog::Action && copyAllData();
    copied |= copyIfFilled(newserial->text(), *m_page.serialnumber);
    // Or the save would leave out what was copied. With nothing copied, the configuration stays as it was.
    if (copied) {
        m_page.sectionToggle->setChecked(true);
        m_page.window()->setWindowModified(true);
    }
    accept();
}

bool smbios::copyAllData()
{
    const MacModel* chosen = premadeModel() ? premadeModel() : serialModel();
    const MacModel model = chosen ? *chosen : MacModel();
    const std::pair<QString, TextField*> copies[] = {
        {product->text(), m_page.prodname},
        {family->text(), m_page.family},
        {manuf->text(), m_page.manufacturer},
        {manuf->text(), m_page.boardmanuf},
        {manuf->text(), m_page.chassismanuf},
        {idboard->text(), m_page.boardid},
        {biosver->text(), m_page.biosver},
        {biosdate->text(), m_page.biosrelease},
        {biosven->text(), m_page.biosvendor},
        {sysver->text(), m_page.version},
        {model.boardType, m_page.boardtype},
        {model.chassisType, m_page.chassistype},
        {model.chassisAssetTag, m_page.chassisasset},
    };
    bool copied = false;
    for (const auto& [value, to] : copies)
        copied |= copyIfFilled(value, *to);
    if (model.mobile) {
        m_page.mobile->setChecked(*model.mobile);
        copied = true;
    }
    m_page.init_imagewell(family->text());
    return copied;
}

void smbios::BevelButton1_Action()
{
    const MessageDialog choice{.icon = QMessageBox::Question,
                               .message = Texts::kChooseproceed(),
                               .action = Texts::kClose(),
                               .alternate = Texts::kErasedata(),
                               .cancel = Texts::kCancel()};
    const MessageDialog::Answer answer = choice.ShowModal(this);
    if (answer == MessageDialog::Action) {
        reject();
    } else if (answer == MessageDialog::Alternate) {
        PopupMenu1->setCurrentIndex(-1);
        PopupMenu2->setCurrentIndex(-1);
        for (TextField* field : findChildren<TextField*>())
            field->clear();
    }
}
