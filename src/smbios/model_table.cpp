#include "smbios/model_table.h"

#include "platform/folders.h"
#include "plist/document.h"

namespace {

MacModel modelFrom(const plistDict& entry)
{
    const plistValue* mobile = entry.find("SMmobile");
    MacModel model{.show = entry.textOf("Show"),
                   .product = entry.textOf("SMproductname"),
                   .family = entry.textOf("SMfamily"),
                   .manufacturer = entry.textOf("SMmanufacturer"),
                   .boardId = entry.textOf("SMboardproduct"),
                   .biosVersion = entry.textOf("SMbiosversion"),
                   .biosDate = entry.textOf("SMbiosdate"),
                   .biosVendor = entry.textOf("SMbiosvendor"),
                   .systemVersion = entry.textOf("SMsystemversion"),
                   .serial = entry.textOf("SMserial"),
                   .boardType = entry.textOf("SMboardtype"),
                   .chassisType = entry.textOf("SMchassistype"),
                   .chassisAssetTag = entry.textOf("SMchassisassettag"),
                   .mobile = mobile ? std::optional(mobile->isTrue()) : std::nullopt,
                   .code = entry.textOf("Number")};
    if (const plistDict* years = entry.findNode("Years", ValueType::Array))
        for (const plistDict::Entry& year : years->entries())
            model.years << year.value.text();
    return model;
}

QList<MacModel> ScanSMbios(const plistDict& root, const QString& key)
{
    QList<MacModel> models;
    if (const plistDict* array = root.findNode(key, ValueType::Array))
        for (const plistDict::Entry& entry : array->entries())
            if (entry.value.type() == ValueType::Dict)
                models << modelFrom(*entry.value.node());
    return models;
}

} // namespace

Result<ModelTable> readModelTable()
{
    const plist table(folders::resource("smbioses.plist"));
    if (table.error())
        return Failure{table.errorMessage()};
    ModelTable models{ScanSMbios(table.root(), "Premade"), ScanSMbios(table.root(), "Serials")};
    if (models.premade.isEmpty() && models.serials.isEmpty())
        return Failure{table.savePath() + " lists no models"};
    return models;
}
