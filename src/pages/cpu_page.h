#pragma once

#include "pages/page.h"

class CpuPage : public Page {
public:
    explicit CpuPage(QWidget* panel);

    TextField* const cpufrequency = textField(this, "cpufrequency", {26, 41, 95, 20}).cue("3200").size(12);
    TextField* const busspeed = textField(this, "busspeed", {211, 41, 95, 20}).cue("133330").size(12);
    TextField* const qpi = textField(this, "qpi", {396, 41, 95, 20}).cue("4800").size(12);
    TextField* const processortype = textField(this, "processortype", {581, 41, 95, 20}).cue("0x0201").size(12);
};
