// Which key belongs to which control. Both directions walk these tables from the top, and a new section gets its
// keys in this order.

#include "config/sections.h"

#include "config/boot_arguments.h"
#include "config/list_binding.h"
#include "config/xmp_detection.h"
#include "pages/pages.h"

namespace {

// clang-format off
Binding acpiBindings(const QString& section, const AcpiPage& page)
{
    return dictionary(section, {
        flag("DropHPET", page.drophpet),
        flag("DropECDT", page.dropecdt),
        flag("EnableC4", page.enablec4),
        flag("DropMCFG", page.dropmcfg),
        flag("PatchAPIC", page.patchapic),
        flag("DropAPIC", page.dropapic),
        flag("smartUPS", page.smartups),
        flag("EnableC6", page.enablec6),
        flag("EnableISS", page.enableiss),
        // Checking this applies a preset. The keys below it are read afterwards, and so overrule the preset.
        flag("GenerateIvyStates", page.generateivystates),
        flag("GeneratePStates", page.generatepstates),
        flag("GenerateCStates", page.generatecstates),
        flag("DropDMAR", page.dropdmar),
        flag("DropOemSSDT", page.dropoemssdt),
        flag("DoubleFirstState", page.doublefirststate),
        flag("DropBGRT", page.dropbgrt),
        flag("EnableC2", page.enablec2),
        numberMenu("PluginType", page.plugintype),
        numberMenu("PLimitDict", page.plimitdict),
        numberMenu("UnderVoltStep", page.undervoltstep),
        integer("MinMultiplier", page.minmultiplier),
        integer("MaxMultiplier", page.maxmultiplier),
        text("C3Latency", page.c3latency),
        text("ResetAddress", page.resetaddress),
        text("ResetValue", page.resetvalue),
        text("FixDsdtMask", page.fixdsdtmask),
        text("DsdtName", page.dsdtname),
        patchList("PatchesDSDT", page.ListPatchesDSDT),
    });
}

Binding cpuBindings(const QString& section, const CpuPage& page)
{
    return dictionary(section, {
        integer("CpuFrequencyMHz", page.cpufrequency),
        integer("QPI", page.qpi),
        integer("BusSpeedkHz", page.busspeed),
        text("ProcessorType", page.processortype),
    });
}

Binding disableDriversBindings(const QString& section, const DisableDriversPage& page)
{
    return textList(section, page.ListDisableDrivers);
}

Binding guiBindings(const QString& section, const GuiPage& page)
{
    return dictionary(section, {
        integer("Timeout", page.timeout),
        text("DefaultBootVolume", page.defaultbootvolume),
        text("ScreenResolution", page.screenresolution),
        text("Theme", page.theme),
        flag("DebugLog", page.debuglog),
        flag("TextOnly", page.textonly),
        // Checking this empties the timeout read above.
        flag("FastBoot", page.fastboot),
        dictionary("HideEntries", {
            flag("Duplicate", page.duplicate),
            flag("ExternalUEFI", page.externaluefi),
            flag("Gentoo", page.gentoo),
            flag("Grub", page.grub),
            flag("InternalUEFI", page.internaluefi),
            flag("OSXInstall", page.osxinstall),
            flag("OpticalUEFI", page.opticaluefi),
            flag("Recovery", page.recovery),
            flag("Ubuntu", page.ubuntu),
            flag("WindowsEFI", page.windowsefi),
        }),
        dictionary("Mouse", {
            integer("DoubleClick", page.doubleclick),
            numberMenu("Speed", page.speed),
            flag("Mirror", page.mirror),
            flag("Enabled", page.enabledmouse),
        }),
        dictionary("Volumes", {
            textList("Hide", page.ListHideVolumes),
            wordMenu("Legacy", page.legacyfirst),
        }),
    });
}

Binding graphicsBindings(const QString& section, const GraphicsPage& page)
{
    return dictionary(section, {
        hexadecimal("CustomEDID", page.customedid),
        numberMenu("DualLink", page.duallink),
        integer("VideoPorts", page.videoports),
        integer("VRAM", page.vram),
        text("display-cfg", page.displaycfg),
        text("NVCAP", page.nvcap),
        text("ig-platform-id", page.igplatformid),
        text("FBName", page.fbname),
        flag("LoadVBios", page.loadvbios),
        flag("InjectEDID", page.injectedid),
        flag("PatchVBios", page.patchvbios),
        patchList("PatchVBiosBytes", page.ListPatchVBios),
        flag("InjectIntel", page.injectintel),
        flag("InjectATI", page.injectati),
        flag("InjectNVidia", page.injectnvidia),
    });
}

Binding kernelkextBindings(const QString& section, const KernelkextPage& page)
{
    return dictionary(section, {
        text("ATIConnectorsController", page.aticontroller),
        text("ATIConnectorsData", page.atidata),
        text("ATIConnectorsPatch", page.atipatch),
        flag("AppleRTC", page.applertc),
        flag("AsusAICPUPM", page.asus),
        flag("Debug", page.debug),
        flag("KernelCpu", page.kernelcpu),
        flag("KernelLapic", page.kernellapic),
        dictionaryList("KextsToPatch", page.ListKernelkext, {
            {"Name", ElementKey::Text},
            {"Find", ElementKey::Bytes},
            {"Replace", ElementKey::Bytes},
            {"Comment", ElementKey::Text, ElementKey::OmitKey},
            {"InfoPlistPatch", ElementKey::Flag, ElementKey::OmitKey},
        }),
    });
}

Binding pciBindings(const QString& section, const PciPage& page)
{
    return dictionary(section, {
        text("DeviceProperties", page.deviceproperties),
        text("HDAInjection", page.hdainjection),
        flag("LpcTune", page.lpctune),
        flag("StringInjector", page.stringinjector),
        flagOnByDefault("USBInjection", page.usbinjection),
        flagOnByDefault("USBFixOwnership", page.usbfix),
        flagOnByDefault("InjectClockID", page.injectclock),
        dictionary("FakeID", {
            text("ATI", page.ATIfakeid),
            text("IntelGFX", page.Intelfakeid),
            text("NVidia", page.Nvidiafakeid),
            text("LAN", page.LANfakeid),
            text("SATA", page.SATAfakeid),
            text("WIFI", page.WIFIfakeid),
            text("XHCI", page.XHCIfakeid),
        }),
    });
}

Binding rtVariablesBindings(const QString& section, const RtVariablesPage& page)
{
    return dictionary(section, {
        text("LogEveryBoot", page.logevery),
        integer("LogLineCount", page.logline),
        flag("MountEFI", page.mountefirt),
    });
}

Binding smbiosBindings(const QString& section, const SmbiosPage& page)
{
    return dictionary(section, {
        integer("BoardType", page.boardtype),
        integer("ChassisType", page.chassistype),
        text("SmUUID", page.smuuid),
        text("BiosReleaseDate", page.biosrelease),
        text("FirmwareFeatures", page.firmware),
        text("Version", page.version),
        text("SerialNumber", page.serialnumber),
        text("Manufacturer", page.manufacturer),
        text("BoardManufacturer", page.boardmanuf),
        text("BoardSerialNumber", page.boardsn),
        text("ChassisAssetTag", page.chassisasset),
        text("BiosVendor", page.biosvendor),
        text("ChassisManufacturer", page.chassismanuf),
        text("BiosVersion", page.biosver),
        text("Board-ID", page.boardid),
        text("Family", page.family),
        text("ProductName", page.prodname),
        text("LocationInChassis", page.location),
        text("BoardVersion", page.boardver),
        flag("Mobile", page.mobile),
        flag("Trust", page.trust),
        nonZeroInteger("SlotCount", page.slotcount),
        rowMenu("Channels", page.channels),
        dictionaryList("Modules", page.listsmbios, {
            {"Slot", ElementKey::Number},
            {"Size", ElementKey::Number},
            {"Frequency", ElementKey::Number},
            {"Vendor", ElementKey::Text, ElementKey::StoreEmpty},
            {"Part", ElementKey::Text, ElementKey::StoreEmpty},
            {"Serial", ElementKey::Text, ElementKey::StoreEmpty},
            {"Type", ElementKey::Text, ElementKey::StoreEmpty},
        }),
    });
}

Binding systemParametersBindings(const QString& section, const SystemParametersPage& page)
{
    return dictionary(section, {
        text("BacklightLevel", page.backlight),
        text("CustomUUID", page.customuuid),
        wordMenu("LegacyBoot", page.legacyboot),
        bootArguments("boot-args", page),
        wordMenu("prev-lang:kbd", page.prevlang, ":0"),
        flag("InjectSystemID", page.injectsystem),
        flag("InjectKexts", page.injectkexts),
        flag("NoCaches", page.nocaches),
        xmpDetection("XMPDetection", page),
    });
}
// clang-format on

template <typename SectionPage, typename Table>
Section section(const QString& name, SectionPage& page, Table bindings)
{
    return {name, &page, bindings(name, page)};
}

} // namespace

std::vector<Section> sectionsOf(const Pages& pages)
{
    return {
        section("ACPI", pages.acpi, acpiBindings),
        section("CPU", pages.cpu, cpuBindings),
        section("DisableDrivers", pages.disabledrivers, disableDriversBindings),
        section("GUI", pages.gui, guiBindings),
        section("Graphics", pages.graphics, graphicsBindings),
        section("KernelAndKextPatches", pages.kernelkext, kernelkextBindings),
        section("PCI", pages.pci, pciBindings),
        section("RtVariables", pages.rtvariables, rtVariablesBindings),
        section("SMBIOS", pages.smbios, smbiosBindings),
        section("SystemParameters", pages.systemparameters, systemParametersBindings),
    };
}
