#pragma once

#include "pages/acpi_page.h"
#include "pages/cpu_page.h"
#include "pages/disable_drivers_page.h"
#include "pages/graphics_page.h"
#include "pages/gui_page.h"
#include "pages/kernelkext_page.h"
#include "pages/pci_page.h"
#include "pages/rt_variables_page.h"
#include "pages/smbios_page.h"
#include "pages/system_parameters_page.h"

#include <array>

/// The ten pages, made in and owned by `panel`.
struct Pages {
    QWidget* panel;
    AcpiPage& acpi = *new AcpiPage(panel);
    CpuPage& cpu = *new CpuPage(panel);
    DisableDriversPage& disabledrivers = *new DisableDriversPage(panel);
    GuiPage& gui = *new GuiPage(panel);
    GraphicsPage& graphics = *new GraphicsPage(panel);
    KernelkextPage& kernelkext = *new KernelkextPage(panel);
    PciPage& pci = *new PciPage(panel);
    RtVariablesPage& rtvariables = *new RtVariablesPage(panel);
    SmbiosPage& smbios = *new SmbiosPage(panel);
    SystemParametersPage& systemparameters = *new SystemParametersPage(panel);

    std::array<Page*, 10> all() const
    {
        return {&acpi,       &cpu, &disabledrivers, &gui,    &graphics,
                &kernelkext, &pci, &rtvariables,    &smbios, &systemparameters};
    }
};
