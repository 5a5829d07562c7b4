/*
 * Ties one key's text to two controls at once, a check box and a row of segments, with the checked
 * box outranking the segments.
 */
#include "config/xmp_detection.h"

#include "config/conversions.h"
#include "pages/system_parameters_page.h"
#include "platform/text.h"

namespace {

// Whatever is neither "1", "2" nor a "Yes" becomes "No", so "-" reads as "No".
QString wordFor(const QString& text)
{
    if (text == "1" || text == "2")
        return text;
    return sameText(text, "Yes") ? "Yes" : "No";
}

} // namespace

Binding xmpDetection(const QString& key, const SystemParametersPage& page)
{
    QCheckBox* box = page.xmpdetection;
    SegmentedControl* segments = page.xmpcontrol;
    // "2" unchecks the box and selects that segment, while "Yes" checks it and hands "-" to the
    // segments.
    const auto show = [=](const QString& word) {
        box->setChecked(word == "Yes");
        segments->select(word == "1" || word == "2" ? word : "-");
    };
    return byRule(key, {.control = segments,
                        .shown = [=] { return box->isChecked() ? "Yes" : wordFor(segments->text()); },
                        .show = show,
                        .shownFor = [](const plistValue& stored) { return wordFor(stored.text()); },
                        .valueFor = unlessEmpty(stringValue),
                        .start = "Yes"});
}
