#include "pages/cpu_page.h"

CpuPage::CpuPage(QWidget* panel) : Page(panel, {1, "cpu", "Cpu", 140, "panelCpuButton", 20})
{
    label(this, "cpufreqlabel", {25, 59, 101, 20}, "Cpu Frequency MHz").size(10).names(cpufrequency);
    label(this, "Buscpulabel", {215, 59, 88, 20}, "Bus Speed kHz").size(12).names(busspeed);
    label(this, "qpilabel", {433, 59, 20, 20}, "QPI").size(12).names(qpi);
    label(this, "processortypelabel", {585, 59, 91, 20}, "Processor Type").size(12).names(processortype);
}
