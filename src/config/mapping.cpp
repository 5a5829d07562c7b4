#include "config/mapping.h"

#include "config/sections.h"
#include "pages/page.h"

void readSections(const plistDict& root, const Pages& pages)
{
    for (const Section& section : sectionsOf(pages)) {
        section.page->sectionToggle->setChecked(root.Exists(section.name));
        section.binding.read(root);
    }
}

Problems writeSections(plistDict& root, const Pages& pages)
{
    Problems problems;
    for (const Section& section : sectionsOf(pages)) {
        if (!section.page->sectionToggle->isChecked()) {
            removeKey(root, section.name);
            continue;
        }
        for (const QString& problem : section.binding.write(root))
            problems << "Page \"" + section.page->info.caption + "\", " + problem + '.';
    }
    return problems;
}
