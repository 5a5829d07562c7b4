#pragma once

#include "pages/page.h"

class RtVariablesPage : public Page {
public:
    explicit RtVariablesPage(QWidget* panel);

    QCheckBox* const mountefirt = checkBox(this, "mountefirt", {26, 44, 100, 22}, "Mount EFI");
    TextField* const logevery = textField(this, "logevery", {190, 44, 120, 22}).cue("Yes").right();
    TextField* const logline = textField(this, "logline", {460, 44, 110, 22}).cue("3000").right();
};
