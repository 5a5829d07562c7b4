#include "pages/graphics_page.h"

GraphicsPage::GraphicsPage(QWidget* panel) : Page(panel, {4, "graphics", "Graphics", 430, "panelGraphicsButton"})
{
    label(this, "Label5", {596, 44, 100, 20}, "Custom EDID").names(customedid);
    label(this, "Label6", {33, 107, 54, 20}, "Dual Link").size(10).centred().names(duallink);
    label(this, "Label7", {138, 107, 54, 20}, "FB Name").size(10).centred().names(fbname);
    label(this, "Label8", {261, 108, 54, 20}, "NVCAP").size(10).centred().names(nvcap);
    label(this, "Label9", {367, 107, 54, 20}, "VRAM").size(10).centred().names(vram);
    label(this, "Label10", {430, 107, 54, 20}, "Video Ports").size(9).centred().names(videoports);
    label(this, "Label11", {505, 107, 56, 20}, "Display-cfg").size(10).centred().names(displaycfg);
    label(this, "Label12", {599, 106, 74, 20}, "ig-platform-id").size(10).centred().names(igplatformid);

    customedid->setPlaceholderText("00FFFFFF FFFFFF00 320C00DF 00000000 00120103 80211578 0AE9D599 59538E28 "
                                   "26505400 00000101 01010101 01010101 01010101 0101DE21 A0705084 1F302020 "
                                   "56004BCF 10000018 DE21A070 50841F30 20205600 4BCF1000 00000000 00FE0057 "
                                   "36353747 00313534 5750310A 000000FE 0023333D 486584AA FF02010A 2020009A ");
}
